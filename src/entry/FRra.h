#pragma once
// The screen of income received accumulatedly (revenue code 1889): one item
// per beneficiary with its process, nature, lawyer, serious-illness data and
// monthly values. The declaration frame keeps two of them: kind 1, the
// declarant's own items (tree node 150), and kind 2, items paid by court
// order (node 450). An item is written as soon as the user leaves its
// identification panel or its grid, moves to another item, searches or adds
// one; there is no save command.
#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class TfrmRra;
}
class QObject;
class TZorv;
class TqmtRra;
class TqmtRraDAO;

class TfrmRra : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRra(QWidget *parent = nullptr);
    ~TfrmRra() override;

    Ui::TfrmRra *Interface() const { return ui.get(); }

    // Makes the item of the kind (1 or 2) for the open declaration, binds the
    // fields and shows the last stored item's counter. Called once.
    void AssociaZorv(TZorv *zorv, quint8 tipo);
    // Unbinds the fields (before the declaration goes away).
    void Desassocia();
    void MostraFicha();
    // Loads the stored item of that key (when above 0) and focuses the field
    // of the key ("cpfBeneficiario", ..., "valores", "valores:N" for the line
    // of month N; "" or "-1": the CPF).
    void Posiciona(qint32 chave, const QString &campo);
    // Whether the item may be left: what the focused field holds is taken
    // and the item's check runs, as leaving its panel does (the message
    // shown, the cursor on the field to mend each time); an untouched or
    // stored item passes.
    bool PodeSair();
    // Loads a stored item again from the database.
    void RecarregaItem();

    // Writes the item when something changed and the check passes; false
    // when the check refused it (its message shown, the field focused).
    bool SalvaRra();
    void FocaCampo(const QString &campo);

    TqmtRra *Rra() const { return rra_.get(); }
    quint8 Tipo() const { return tipo_; }

    // Set by the frame: the tree's node selection (answers its description).
    std::function<QString(qint32 codigo)> SelecionaNoArvore;
    // Set by the frame: opens the search of the mode (0 kind 1, 1 kind 2).
    std::function<void(int modo)> OnPesquisar;

    void btnPrimeiroClick();
    void btnAnteriorClick();
    void btnProximoClick();
    void btnUltimoClick();
    void btnIncluiClick();
    void btnExcluiClick();
    void btnDesfazClick();
    void btnExcluiAdvogadoClick();
    void btnDesfazAdvogadoClick();
    void btnPesquisaClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CriaBotoes();
    void LigaEventos();
    void AssociaCampos(bool liga);
    // Stores the text of the focused own edit of the screen; false when it
    // was refused.
    bool DeixaCampo();
    bool Vazio() const;
    bool Modificado() const;
    void MarcaNaoAlterado();
    bool Valida();
    void Navega(const std::function<void()> &carrega);
    void AtualizaTela();
    void AtualizaMolestia();
    void AtualizaContador();
    void HabilitaBotoes();
    void AtualizaTitulo();
    void GuardaCopia();
    void DesfazRra();
    void NomeConhecido(bool advogado);
    bool PodeFocar(QWidget *w) const;

    std::unique_ptr<Ui::TfrmRra> ui;
    std::unique_ptr<TqmtRra> rra_;
    std::unique_ptr<TqmtRra> rraGuardado_;
    std::unique_ptr<TqmtRraDAO> dao_;
    TZorv *zorv_ = nullptr;
    quint8 tipo_ = 1;
    int total_ = 0;
    int posicao_ = 0;
};
