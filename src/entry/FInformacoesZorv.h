#pragma once
// The declarant and responsible screen: the declarant's identification (its
// number read-only, its name), the legal nature and the indicators of a
// company, the special situation with its event, whether the declaration is
// rectifying with the receipt number, the person responsible before the CNPJ,
// and the person who fills in the declaration (chosen from, or added to, the
// list of responsible people of the common database). The edits are bound to
// the open declaration's value objects; the declaration record is stored
// through the catalogue collection when the responsible person changes and
// when the user leaves the screen.
#include <QDate>
#include <QString>
#include <QVector>
#include <QWidget>
#include <memory>

class TZorv;
class TColecaoZorv;
class TuxClientDataSet;
class TFrDeclaracao;
namespace Ui { class TFrInformacoesZorv; }

class TFrInformacoesZorv : public QWidget {
    Q_OBJECT
public:
    explicit TFrInformacoesZorv(QWidget *parent = nullptr);
    ~TFrInformacoesZorv() override;

    Ui::TFrInformacoesZorv *Interface() const { return ui.get(); }

    TZorv *Zorv = nullptr;
    TColecaoZorv *Colecao = nullptr;
    TFrDeclaracao *Declaracao = nullptr;
    bool Carregado = false;
    QString DataAnterior;

    void Abrir(TFrDeclaracao *declaracao);
    void Fechar();
    // Whether the user may leave the screen; stores the declaration record.
    // `destino` is where the focus goes (without it, where it is).
    bool PodeSair();
    bool PodeSair(const QWidget *destino);
    void AssociaDeclarante();
    void AssociaResponsavel();
    QWidget *ControleAtivo() const;

    // One row of the list of responsible people.
    struct TLinhaResponsavel {
        QString nrPf, cpf, nome, ddd, telefone, ramal, fax, email;
    };
    const QVector<TLinhaResponsavel> &Responsaveis() const { return responsaveis_; }
    // The list the CPF field offers (NR_PF, NM_RESP, ED_DDD, ED_TELEFONE,
    // ED_RAMAL, ED_FAX, ED_EMAIL and the formatted CPF).
    TuxClientDataSet *IBQryReponsaveis() const { return IBQryReponsaveis_.get(); }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool PessoaFisica() const;
    bool RespIgualDeclarante() const;
    void MostraIndicadores();
    void AjustaTipoDeclarante();
    void AjustaNatureza();
    void CarregaResponsaveis();
    const TLinhaResponsavel *ProcuraResponsavel(const QString &texto) const;
    void CopiaResponsavel(const TLinhaResponsavel &linha);
    void LimpaResponsavel();
    void RegraNomeResponsavel();
    void SalvaDeclaracao();

    bool DeNomeExit();
    void DeNomeChange();
    void RetificadoraClick();
    // The receipt number takes the focus (when it can).
    void FocaRecibo();
    void EdDataEventoEnter();
    bool EdDataEventoExit();
    void DblcResponsavelChange(const QString &texto);
    void DblcResponsavelDropDown();
    void DblcResponsavelCloseUp();
    void DblcResponsavelKeyUp();
    void MostraCpfResponsavel(const QString &texto);
    void SegueParaNomeResponsavel(QWidget *destino);
    void EdDataEventoKeyUp();
    bool DblcResponsavelExit(QWidget *destino);
    bool DeNomeRespExit(const QWidget *destino);
    // Whether a move to `destino` leaves the page (the window, the tree, another page).
    bool SaiDaPagina(const QWidget *destino) const;
    // A responsible CPF stored without the name the clerk has to type.
    bool FaltaNomeResponsavel() const;
    bool GbExit();
    bool FrameExit(const QWidget *destino);

    std::unique_ptr<Ui::TFrInformacoesZorv> ui;
    QVector<TLinhaResponsavel> responsaveis_;
    std::unique_ptr<TuxClientDataSet> IBQryReponsaveis_;
    bool preenchendoCombo_ = false;
    // The CPF wiped out: the Tab that clears the person leaves the cursor
    // in the CPF.
    bool apagandoResponsavel_ = false;
    // An arrow key is being handled by a rectifying button; the receipt
    // number was asked for by the click it made.
    bool setaNosBotoes_ = false;
    bool reciboPedido_ = false;
    QDate anoMinimo_, anoMaximo_;
};
