#pragma once
// The screen of the collective business health plans the declarant pays for
// its employees: the operators, the holders of the operator on screen and the
// dependants of the holder on screen with the total paid. The lists mirror
// the declaration's tables and every record is written as soon as the user
// leaves its panel or confirms it; there is no save command.
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class TfrmPlanoSaude;
}
class TDataSource;
class TuxClientDataSet;
class TZorv;
class TqmtPlanoSaude;
class TqmtPlanoSaudeDAO;
class TqmtTitularPlanoSaude;
class TqmtTitularPlanoSaudeDAO;
class TqmtDependentePlanoSaude;
class TqmtDependentePlanoSaudeDAO;
class TqmtRelacaoDependenciaDAO;

class TfrmPlanoSaude : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPlanoSaude(QWidget *parent = nullptr);
    ~TfrmPlanoSaude() override;

    Ui::TfrmPlanoSaude *Interface() const { return ui.get(); }

    // Business objects, lists and fields for the open declaration; the
    // operators are read. Called once.
    void AssociaZorv(TZorv *zorv);
    // Unbinds the fields (before the declaration goes away).
    void Desassocia();
    void MostraFicha();
    // The positioning of the pending-error list and of the searches: "53"
    // the operator's CNPJ, "54" an operator's key, "55" a holder's, "56" a
    // dependant's; `campo` names the field ("cnpj", "ans", "nome", "cpf",
    // "valor", or a dependant's column).
    void Posiciona(const QString &chave, const QString &local, const QString &campo);

    // The checks and writes of the panels; false when a check refused (its
    // message shown, the focus on the field to mend).
    bool SalvaOperadora();
    bool SalvaTitular();
    // Whether the screen may be left: the focused field is taken and its
    // panel left as the user would, and a record typed on another panel and
    // not stored yet is checked and stored as leaving its panel does (its
    // message shown, the cursor on the field to mend each time). What holds
    // the user is what the panels hold now, never an earlier refusal.
    bool PodeSair();

    TqmtPlanoSaude *Operadora() const { return operadora_.get(); }
    TqmtTitularPlanoSaude *Titular() const { return titular_.get(); }
    TuxClientDataSet *cdsOperadora() const { return cdsOperadora_.get(); }
    TuxClientDataSet *cdsTitular() const { return cdsTitular_.get(); }
    TuxClientDataSet *cdsDependente() const { return cdsDependente_.get(); }

    // Set by the frame: the tree's node selection (answers its description).
    std::function<QString(qint32 codigo)> SelecionaNoArvore;

    void btnOperadoraClick(QObject *botao);
    void btnTitularClick(QObject *botao);
    void btnExcluiDependenteClick();
    void btnIncluiDependenteClick();
    void btnDesfazDependenteClick();
    // Writes the dependant being typed (a row left blank is dropped); false
    // when a check refused it.
    bool ConfirmaDependente();
    bool EditandoDependente() const { return editandoDependente_; }
    // The "+" of the panel that has the focus (operator, holder or
    // dependants), for Alt+Insert: the buttons themselves take no focus.
    void IncluiNoPainelAtivo();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    bool focusNextPrevChild(bool proximo) override;
    void showEvent(QShowEvent *evento) override;

private:
    // The dependant's five fields on one line under the grid's columns, or,
    // where the page's view is narrower than that line, the relation and the
    // amount on a second line.
    // The relation box as wide as its longest relation.
    void LarguraRelacao();
    void ArrumaDependente();
    void CriaListas();
    void CriaBotoes();
    void LigaEventos();
    void AssociaCampos(bool liga);
    bool PodeFocar(QWidget *w) const;
    bool Foca(QWidget *w);
    // Shows the message of the code and puts the focus on the field to mend;
    // answers false.
    bool Recusa(quint16 codigo, QWidget *campo);
    // Stores the focused field and leaves its panel as the user would; false
    // when a check refused.
    bool DeixaPaineis();
    // The page's save over its panels (its exit, the dependants' "+"): one
    // save of the three DAOs' shared transaction, committed when every panel
    // `paineis` leaves has stored; a refusal or an exception rolls back every
    // panel's write, and the page takes back what those writes changed in it
    // (keys, its copies of what is stored, the lists' rows), so that it shows
    // stored only what the file holds and keeps what was typed on screen,
    // pending, for the next save.
    bool GravaPagina(const std::function<bool()> &paineis);
    // What a panel's write changes in the page, taken back if the page's
    // save that holds the write is rolled back (nothing outside one).
    void AoDesfazer(std::function<void()> volta);
    // The list's row of a record written in a page's save that is rolled
    // back: a row added (`chaveAntes` 0) goes, a changed one gets `linha`
    // back. `linha`: the row's values before the write (empty for none).
    static void VoltaLinha(TuxClientDataSet &lista, int chaveAntes, int chaveNova, const QVariantList &linha);
    // The take-back of a write of `registro` (the operator or the holder on
    // screen), registered while a page's save is open: its key and its row
    // in `lista` as they were, and `voltaCopia` puts the page's copy of it as
    // stored back.
    template <class Registro>
    void AoDesfazerEscrita(Registro &registro, TuxClientDataSet &lista, std::function<void()> voltaCopia);
    static QVariantList LinhaGuardada(TuxClientDataSet &lista, int chave);

    bool SaiCnpjOperadora();
    bool SaiRegistroAns();
    bool SaiPainelOperadora();
    bool SaiCpfTitular();
    bool SaiPainelTitular();
    // The panel's record differs from what is stored (or from nothing, for
    // a new one).
    bool OperadoraPendente() const;
    bool TitularPendente() const;
    void FocaPendente();

    void CarregaOperadoras();
    void CarregaOperadora();
    void CarregaTitulares();
    void CarregaTitular();
    void CarregaDependentes();
    // The row the grid stands on, in the editing fields.
    void MostraDependente();
    void CancelaDependente();
    // A new row with nothing typed in any of its fields.
    bool DependenteEmBranco() const;
    bool SaiCpfDependente();
    bool SaiDtNascimento();
    bool SaiRelacao();
    void VaiParaOperadora(int chave);
    void VaiParaTitular(int chave);
    void LimpaOperadora();
    void LimpaTitular();
    void GuardaOperadora();
    // The copy of a record kept as stored (only a whole one; else empty).
    static void CopiaOperadora(TqmtPlanoSaude &de, TqmtPlanoSaude &para);
    static void CopiaTitular(TqmtTitularPlanoSaude &de, TqmtTitularPlanoSaude &para);
    void RestauraOperadora();
    void GuardaTitular();
    void RestauraTitular();

    void AtualizaContadorOperadora();
    void AtualizaContadorTitular();
    void AtualizaContadorDependente();
    void AtualizaTotalPago();
    void HabilitaBotoes();

    std::unique_ptr<Ui::TfrmPlanoSaude> ui;
    TZorv *zorv_ = nullptr;
    std::unique_ptr<TqmtPlanoSaude> operadora_;
    std::unique_ptr<TqmtPlanoSaude> operadoraGuardada_;
    std::unique_ptr<TqmtTitularPlanoSaude> titular_;
    std::unique_ptr<TqmtTitularPlanoSaude> titularGuardado_;
    std::unique_ptr<TqmtDependentePlanoSaude> dependente_;
    std::unique_ptr<TqmtPlanoSaudeDAO> operadoraDao_;
    std::unique_ptr<TqmtTitularPlanoSaudeDAO> titularDao_;
    std::unique_ptr<TqmtDependentePlanoSaudeDAO> dependenteDao_;
    std::unique_ptr<TuxClientDataSet> cdsOperadora_;
    std::unique_ptr<TuxClientDataSet> cdsTitular_;
    std::unique_ptr<TuxClientDataSet> cdsDependente_;
    std::unique_ptr<TDataSource> fonteDependente_;
    QList<QPair<QString, QString>> relacoes_;
    // Set while a button of the screen moves the focus itself: the panels'
    // exit steps have run already.
    bool movendo_ = false;
    QWidget *vista_ = nullptr;
    bool dependenteEmUmaLinha_ = true;
    int larguraUmaLinha_ = 0;
    // The editing fields hold a row being typed (new when its key is 0).
    bool editandoDependente_ = false;
    // While a page's save is open: what its writes changed in the page.
    std::optional<std::vector<std::function<void()>>> desfazer_;
    qint64 totalDependentes_ = 0; // ten-thousandths
    // The characters the dependants' widest name, relation and amount ask
    // for in the list, so that the list fits them before it cuts one.
    struct {
        int nome = 0, relacao = 0, valor = 0;
    } larguras_;
};
