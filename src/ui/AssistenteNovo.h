#pragma once
// The wizard framework. A wizard is a modal form whose pages are driven by one
// step object per page. The form keeps the ordered steps (at most 15) and the
// index of the current one and runs the protocol of its four buttons:
// Avançar and Concluir ask the current step's Transicao which step comes next
// (1..count a step, 0 end with success, -1 end as cancelled) and go on by
// themselves while it answers true; Voltar walks back along the steps actually
// visited without re-entering them; Cancelar ends as cancelled. A second click
// while a step works is ignored. Enter is Avançar and Esc Cancelar, whichever
// control of the page has the focus (the form sees the keys first); Esc or
// the close box while a step works on a page without Cancelar ends the
// wizard once the step is done. The buttons carry the accelerators of their
// captions (Alt+C, Alt+V, Alt+A, Alt+O).
//
// A derived wizard supplies its page panels (AdicionaPagina), one step class
// per page (overriding AoEntrar and Transicao) and MostraPagina and
// ExecutaPasso; PodeAvancar where a page must be checked before leaving it.
// The caller shows it modally: ModalResult() 1 (OK) or 2 (Cancel).
#include <functional>
#include <QDialog>
#include <array>
#include <memory>

class QPushButton;
namespace Ui { class TFormAssistNovo; }

class TAssistenteBase;

// What a step shares in both forms of the framework.
class TEstadoBase {
public:
    // Button events given to Transicao.
    enum : int { EventoCancela = 1, EventoAlternativo = 2, EventoAvancar = 3, EventoConcluir = 4 };

    TEstadoBase(TAssistenteBase *dono, int pagina) : dono_(dono), pagina_(pagina) {}
    virtual ~TEstadoBase() = default;

    virtual bool SemMarca() const { return !marca_; }
    virtual void Repete() {}
    virtual void MostraPagina();
    virtual void AoEntrar() {}
    virtual int GetAnterior() const { return anterior_; }
    virtual void SetAnterior(int indice) { anterior_ = indice; }
    virtual int GetProximo() const { return proximo_; }
    // Sets the next index for the event; true when the wizard must go on to
    // that step at once (only with a real step, 1 or more).
    virtual bool Transicao(int evento) = 0;
    virtual void Executa();
    virtual void SetMarca(bool marca) { marca_ = marca; }

    int Pagina() const { return pagina_; }
    TAssistenteBase *DonoBase() const { return dono_; }

protected:
    void SetProximo(int indice) { proximo_ = indice; }

private:
    bool marca_ = false;
    TAssistenteBase *dono_;
    int anterior_ = 0;
    int pagina_;
    int proximo_ = 0;
};

// The form's protocol, shared by both forms.
class TAssistenteBase : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaximoEstados = 15;
    enum : int { ResultadoNenhum = 0, ResultadoOk = 1, ResultadoCancela = 2 };

    explicit TAssistenteBase(QWidget *dono);
    ~TAssistenteBase() override;

    virtual void EntraEstado();
    virtual bool PodeAvancar(int indice);
    // Appends the step (owned by the form); at most MaximoEstados.
    virtual void AdicionaEstado(TEstadoBase *estado);
    virtual void MostraPagina(int pagina) = 0;
    virtual void Cancela() { cancelado_ = true; }
    virtual bool ExecutaPasso(int pagina) = 0;
    virtual void SetMarca(bool marca);

    // The page panels (page n at position n, 1-based), shown one at a time.
    void AdicionaPagina(QWidget *pagina);
    QWidget *Pagina(int n) const;
    // The usual MostraPagina: hides the page shown and shows page n, the
    // focus on its first control.
    void TrocaPagina(int n);

    int IndiceAtual() const { return indiceAtual_; }
    void SetIndiceAtual(int indice) { indiceAtual_ = indice; }
    int QuantidadeEstados() const { return quantidade_; }
    TEstadoBase *Estado(int indice) const;
    TEstadoBase *EstadoAtual() const { return estadoAtual_; }
    int PaginaMostrada() const { return paginaMostrada_; }
    bool Cancelado() const { return cancelado_; }
    bool Ocupado() const { return ocupado_; }
    // 0 while running, 1 OK, 2 Cancel.
    int ModalResult() const { return modalResult_; }

    // Closing the window (Esc of the older form, the close box) is Cancelar.
    void reject() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

    // The button handlers (public so that tests and derived forms press them).
    void BtnAvancarClick();
    void BtnOKClick();
    void BtnRetornarClick();
    void CancelBtnClick();

protected:
    void SetModalResult(int resultado);
    // Avançar's guard of the newer form.
    virtual bool AvancarPermitido() const { return true; }
    // Enter on the wizard: Avançar, or Concluir where it is the page's only
    // way on; a page with neither on keeps its place.
    virtual void TeclaEnter() = 0;
    virtual void AposVoltar() {}
    // The older form takes its result from EntraEstado alone.
    virtual bool CancelaRepeteResultado() const { return true; }
    // Whether the page offers Cancelar (the older form has no such state).
    virtual bool CancelarHabilitado() const { return true; }
    QWidget *AreaPaginas() const { return areaPaginas_; }
    void SetAreaPaginas(QWidget *area) { areaPaginas_ = area; }

private:
    void Avanca(int evento);
    void FocaPagina(QWidget *pagina);

    bool ocupado_ = false;
    bool cancelando_ = false;
    bool cancelaAdiada_ = false;
    bool continua_ = false;
    int paginaMostrada_ = 1;
    bool cancelado_ = false;
    TEstadoBase *estadoAtual_ = nullptr;
    int indiceAtual_ = 1;
    int quantidade_ = 0;
    std::array<std::unique_ptr<TEstadoBase>, MaximoEstados> estados_;
    std::array<QWidget *, MaximoEstados> paginas_{};
    int quantidadePaginas_ = 0;
    QWidget *areaPaginas_ = nullptr;
    int modalResult_ = ResultadoNenhum;
};

class TFormAssistNovo;

// A step of the newer form.
class TEstadoNovo : public TEstadoBase {
public:
    TEstadoNovo(TFormAssistNovo *dono, int pagina);
    TFormAssistNovo *Dono() const;
};

// A step of a wizard `Assistente` (a TFormAssistNovo) whose entering and
// transition are functions of the wizard: `transicao` answers the next index
// for the event and whether to go on at once.
template <class Assistente>
class TEstadoPorFuncao : public TEstadoNovo {
public:
    using Entrar = std::function<void(Assistente *)>;
    using Transicao_ = std::function<bool(Assistente *, int evento, int &proximo)>;
    TEstadoPorFuncao(Assistente *dono, int pagina, Entrar entrar, Transicao_ transicao)
        : TEstadoNovo(dono, pagina), entrar_(std::move(entrar)), transicao_(std::move(transicao))
    {
    }
    void AoEntrar() override
    {
        if (entrar_)
            entrar_(static_cast<Assistente *>(Dono()));
    }
    bool Transicao(int evento) override
    {
        int proximo = GetProximo();
        const bool segue = transicao_ ? transicao_(static_cast<Assistente *>(Dono()), evento, proximo) : false;
        SetProximo(proximo);
        return segue;
    }

private:
    Entrar entrar_;
    Transicao_ transicao_;
};

// The newer form: each button an active face with an inactive twin (a
// disabled button shows the inactive caption colour).
class TFormAssistNovo : public TAssistenteBase {
    Q_OBJECT
public:
    explicit TFormAssistNovo(QWidget *dono);
    ~TFormAssistNovo() override;

    void HabilitaCancelar(bool valor);
    void HabilitaVoltar(bool valor);
    void HabilitaAvancar(bool valor);
    void HabilitaConcluir(bool valor);
    bool ProximoPermitido() const { return proximoPermitido_; }

    QPushButton *BotaoCancelar() const;
    QPushButton *BotaoVoltar() const;
    QPushButton *BotaoAvancar() const;
    QPushButton *BotaoConcluir() const;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void TeclaEnter() override;
    bool AvancarPermitido() const override { return proximoPermitido_; }
    bool CancelarHabilitado() const override;
    void AposVoltar() override { proximoPermitido_ = true; }

private:
    std::unique_ptr<Ui::TFormAssistNovo> ui;
    bool proximoPermitido_ = true;
};
