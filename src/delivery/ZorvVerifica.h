#pragma once
// The pending-error list of the verification frame, without its window: the
// rows the declaration's check writes (title rows, section rows, errors and
// warnings with the keys that lead back to the faulty field), the counters,
// the stop flag and the "&Mostrar avisos" switch. The window that shows this
// list, prints it and jumps to a row drives one instance of it.
#include <QString>
#include <QStringList>
#include <functional>

#include "model/ZorvVerificaItf.h"

class QWidget;
#include "platform/dataset/ClientDataSet.h"

// Process-wide: a verification run has written the title row of a declaration;
// cleared when a verification frame is destroyed. (Declared with the
// accumulated-income item, whose value check reads it.)
extern bool VerificacaoPendenciasAtiva;
inline bool VerificacaoEmCurso() { return VerificacaoPendenciasAtiva; }

class TFrZorvVerifica : public IZorvVerifica {
public:
    // Severity of title and text rows, and their object code.
    static constexpr int SemGravidade = 255;

    TFrZorvVerifica();
    ~TFrZorvVerifica() override;
    TFrZorvVerifica(const TFrZorvVerifica &) = delete;
    TFrZorvVerifica &operator=(const TFrZorvVerifica &) = delete;

    // The pending-error list: DESCRICAO, A_QUEM_PERTENCE, QUEM_EH, GRAVIDADE, OBJETO.
    TClientDataSet &CdsVerifica() { return cdsVerifica_; }

    // Starts a run: the list empty and open, counters at 0, not stopped, not
    // finished, the warning-limit mark cleared; the list the check fills is
    // handed in (owned by the caller).
    void IniciaVerificacao(TErros *erros);

    // --- what the check writes and reads ------------------------------------
    TErros *Erros() const override { return erros_; }
    void SetErros(TErros *erros) { erros_ = erros; }
    bool Interrompida() const override { return interrompida_; }
    // The stop: sets the flag and the stop text ("Verificação de pendências
    // interrompida pelo usuário! " unless the error limit set another).
    void SetInterrompida(bool interrompida);
    bool MostraAvisos() const override { return mostraAvisos_; }
    void SetMostraAvisos(bool mostra) { mostraAvisos_ = mostra; }
    int NumErros() const override { return numErros_; }
    int NumAvisos() const { return numAvisos_; }
    int Verificados() const { return verificados_; }
    bool Concluida() const { return concluida_; }
    // No error listed and the run not stopped.
    bool SemErros() const { return numErros_ == 0 && !interrompida_; }
    // The text shown in place of the explanation once the run stopped.
    QString TextoInterrupcao() const { return textoInterrupcao_; }

    // Moves the entries of a list into rows, without emptying it.
    bool TransfereErros(TErros &erros) override;
    bool TransfereErros() override;
    void IncluiLinha(const QString &texto) override;
    void SetVerificados(int verificados) override;
    void SetConcluida(bool concluida) override;
    // "08" + formatted number, 5 blanks, name, 5 blanks, "Ano-calendário: " + year.
    void IncluiTituloDeclaracao(const QString &ni, const QString &nome, const QString &ano);
    void IncluiTituloRemessa() override;
    void IncluiTituloBeneficiario(const QString &texto) override;
    void IncluiTituloPlanoSaude(const QString &texto) override;
    void IncluiTituloRra(const QString &dono) override;
    void IncluiTituloBeneficiarioRra(const QString &texto) override;
    void IncluiTituloFundo(const QString &ni, const QString &nome) override;
    void IncluiTituloProcesso(const QString &numero, const QString &vara, bool flag) override;
    void ProcessaMensagens() override;
    void CursorAmpulheta() override;

    // --- the run over several declarations ----------------------------------
    // One entry per declaration: the 4-digit calendar year and the declarant's
    // number without check digits. Set by the caller before a run.
    QStringList Declaracoes;
    // The stop button is offered; the jump is offered (set by the caller:
    // whether a row allows it is LinhaPosicionavel's, so that a title row
    // current at the end of one run never takes the button from the next);
    // jumping is switched off altogether; the printed list goes to the preview.
    bool PodeParar = true;
    // The window whose stop button stops the run (set by the window that
    // shows the list): its clicks, and the keys typed once it was on the
    // screen, reach it while the run works.
    QWidget *JanelaParar = nullptr;
    bool PodePosicionar = true;
    bool SemPosicionamento = false;
    bool Visualizar = true;
    // The SCP-ostensive indicator of the last declaration checked.
    bool IndicadorOstensivo() const { return indicadorOstensivo_; }

    // Checks every entry of Declaracoes, each opened through the catalogue,
    // into a new list (also saved as "Verifica.xml" in the data folder);
    // `verificados` counts the items checked. Establishments of one company
    // must agree on their legal nature. A declaration not catalogued is
    // skipped. An exception still ends the run (finished, cursor restored)
    // and goes on to the caller.
    void VerificaDeclaracoes(int &verificados);

    // The "Mostrar avisos" setting of the settings file: shown unless "0".
    static bool LeMostraAvisos();
    static void GravaMostraAvisos(bool mostra);

    // --- the jump ------------------------------------------------------------
    // The main window's navigation: fund or process key, beneficiary key,
    // location code, and the month of a monthly finding (0 for the others).
    std::function<void(const QString &dono, const QString &quem, int objeto, int periodo)> AoPosicionar;
    // The current row is an error or a warning with a text.
    bool LinhaPosicionavel() const;
    // The current row's keys go to AoPosicionar when jumping is allowed and
    // no run is going; answers whether it went. `antes` runs just before the
    // call (the window minimises itself there).
    bool Posiciona(const std::function<void()> &antes = {});

    // The window's hooks: shows the counters and the cursor; unset means nothing is shown.
    std::function<void()> AoAtualizar;
    std::function<void(bool ampulheta)> AoCursor;

private:
    void AdicionaLinha(const QString &descricao, const QString &aQuemPertence, const QString &quemEh, int objeto,
                       int gravidade, int periodo = 0);
    void Atualiza();

    TClientDataSet cdsVerifica_;
    TErros *erros_ = nullptr;
    int numErros_ = 0;
    int numAvisos_ = 0;
    int verificados_ = 0;
    bool interrompida_ = false;
    bool concluida_ = true;
    bool mostraAvisos_ = true;
    bool limiteAvisosIncluido_ = false;
    bool indicadorOstensivo_ = false;
    QString textoInterrupcao_;
};
