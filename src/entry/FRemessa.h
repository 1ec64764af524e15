#pragma once
// The screen of income paid to beneficiaries abroad: one record per
// beneficiary (TB_REMESSA) with the payments made to it. The identification
// panel is the record: it is written as soon as the user leaves the panel,
// moves to another beneficiary, adds one or searches; there is no save
// command. The controller gives the country list and checks single fields
// through the handler it registers; everything else is the screen's own.
#include <QDate>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "database/qmtRemessaVisaoItf.h"
#include "database/qmtValorRemessaDAO.h"
#include "model/Monetario.h"

namespace Ui {
class TfrmRemessa;
}
class QComboBox;
class TZorv;
class TField;
class TDataSet;
class TDataSource;
class TuxClientDataSet;
class TuxDBDateTimePicker;
class TuxDBLookupCombo;
class TuxDBEdit;
class TqmtRemessa;
class TfrmRelFonteBeneficiario;
class TfrmPesquisarRemessa;

// TREM_ID of the current beneficiary abroad: the screen comes back to it
// after its list is read again; it outlives the closing of a declaration.
extern QString RemessaAtual;

class TfrmRemessa : public QWidget, public IqmtRemessaVisao {
    Q_OBJECT
public:
    explicit TfrmRemessa(QWidget *parent = nullptr);
    ~TfrmRemessa() override;

    Ui::TfrmRemessa *Interface() const { return ui.get(); }
    TfrmRelFonteBeneficiario *FormRelacao() const { return formRelacao_; }

    // Binds the open declaration (its database must be open) and reads the
    // stored beneficiaries.
    void AssociaZorv(TZorv *zorv);
    void Desassocia();
    // Tree node 600: the kind of beneficiary; node 601: the NI when a kind
    // is chosen.
    void MostraFicha();
    void MostraBeneficiario();
    // Writes a record being edited when kind and country are chosen; false
    // when a check refused it (its message shown, the field focused).
    bool SalvaRemessa();
    // Whether the record on the screen holds anything the clerk chose or typed.
    bool AlgoDigitado() const;
    // The declaration frame's leave check.
    bool PodeSair() { return SalvaRemessa(); }
    // Focuses the control of a field number (0-18); any other does nothing.
    void FocaCampo(int campo);
    // The field check of the controller, unless the focus is going where the
    // screen does not check (the panel's buttons, the NIF box, other windows).
    void VerificaCampo(quint8 campo, const QWidget *destino);
    QString Contador() const;
    bool Inserindo() const { return estado_ == Estado::Inserindo; }
    bool Editando() const { return estado_ != Estado::Navegando; }
    int Total() const { return int(lista_.size()); }
    // The footer of the payments: "Total:" under the kind of income, the
    // sums of the amount paid and of the tax withheld under theirs.
    QString Totais() const;
    QString Rodape(const QString &campo) const;
    // The payments of the beneficiary shown (the grid's dataset).
    TuxClientDataSet *TabelaValores() const { return IBTable1_.get(); }
    QDate DataMinima() const { return dataMinima_; }
    QDate DataMaxima() const { return dataMaxima_; }
    // The declarant screen changed the event date: the payments and the date
    // limits are read again.
    void atualizaFormExterno();
    // The amount editors' text as it is stored on leaving them: two decimals
    // at most, no thousands separators, at most eleven integer digits, "0"
    // for nothing.
    static QString AjustaTextoValor(const QString &texto);
    // The column widths fitted to the grid (always ends).
    void AjustaColunas();
    // The payments grid's least height: two rows of the longest descriptions
    // at the columns' widths, within the view its page scrolls in.
    void AjustaAlturaGrade();

    void btnBbFirstClick();
    void btnBbPriorClick();
    void btnBbNextClick();
    void btnBbLastClick();
    void btnBbAddClick();
    void btnBbDeleteClick();
    void btnBbDesfazerClick();
    void btnRelacaoClick();
    // Starts a payment row; deletes the current one after the confirmation;
    // drops what the row being typed holds.
    void btnIncluiValorClick();
    void btnExcluiValorClick();
    void btnDesfazValorClick();
    // Opens a new search window; nullptr when the record being edited was
    // refused.
    TfrmPesquisarRemessa *btnPesquisarClick();

    // Set by the frame: the tree's node selection (answers its description).
    std::function<QString(qint32 codigo)> SelecionaNoArvore;
    // Set by the frame: the main window's next write, verify or print command
    // only clears the flag (a record was refused); and its clearing.
    std::function<void()> IgnoraComando;
    std::function<void()> IgnoraComandoLimpa;

    // IqmtRemessaVisao
    void Posicionar(const QString &chave, const QString &objeto, const QString &campo) override;
    void Reservada1() override {}
    void AdicionaPais(const TqmtPais &pais) override;
    void Inicia() override;
    QString GetBairro() override;
    QString GetCodigoPais() override;
    QString GetCidade() override;
    QString GetComplemento() override;
    QString GetCaixaPostal() override;
    int GetId() override { return id_; }
    QString GetRelacaoFonteBeneficiario() override;
    QString GetTipoBeneficiario() override;
    QString GetLogradouro() override;
    QString GetNif() override;
    QString GetBeneficiarioDispensaNif() override;
    QString GetPaisDispensaNif() override;
    QString GetNumero() override;
    QString GetNi() override;
    QString GetNome() override;
    QString GetTelefone() override;
    QString GetEstado() override;
    void SetId(int id) override { id_ = id; }
    void SetOnSalvar(TEvento) override {}
    void SetOnExcluir(TEvento) override {}
    void SetOnNovoValor(TEvento) override {}
    void SetOnHabilitaValores(TEvento) override {}
    void SetOnCarregaValores(TEvento) override {}
    void SetOnCancelaValores(TEvento) override {}
    void SetOnValidaCampo(TEventoCampo evento) override { onValidaCampo_ = std::move(evento); }
    void SetOnJaExiste(TEventoJaExiste) override {}
    void FocaTipoBeneficiario() override { MostraFicha(); }
    void FocaPrimeiroCampo() override { MostraBeneficiario(); }
    IqmtDeclaracao *GetDeclaracao() override;
    void SetDeclaracao(IqmtDeclaracao *) override {}
    void SetFormValores(IqmtValoresRemessaVisao *) override {}
    void MostraErro(const TqmtErro &erro) override;
    void SetNoArvore(int) override {}
    void Reservada2(int, int) override {}

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    enum class Estado { Navegando, Editando, Inserindo };
    enum class Duplicidade { Nenhuma, Saltou, Recusada };

    void CriaBotoes();
    void LigaEventos();
    void Carrega();
    void MostraRegistro(const TqmtRemessa *r);
    void MostraRemessa();
    void VaiPara(int posicao);
    void Novo();
    void Alterou();
    // Writes the beneficiary, and the payment row being typed, as one piece
    // of work; false when a check refused it (said, the field focused).
    bool Grava(const std::optional<TqmtValorRemessaDAO::TLinha> &linha = std::nullopt);
    bool ChecaCampo(quint8 campo);
    bool Recusa(QWidget *campo, const QString &texto);
    bool ValidaNifOuMotivo();
    Duplicidade VerificaDuplicidade();
    void NomePeloNi();
    void AplicaTipo();
    void AtualizaNifMotivos();
    void AtualizaEstadoNif();
    void MostraRelacao();
    void AtualizaBotoes();
    void AtualizaContador();
    bool Completo() const;
    bool DeclaranteEmpresa() const;
    QWidget *ControleDoCampo(int campo) const;
    bool PodeFocar(QWidget *w) const;
    void Protege(const std::function<void()> &acao);
    // The payments grid.
    void CriaGradeValores();
    void CarregaListasValores();
    void DefineLimitesData(bool entrada);
    void AbreValores();
    void AtualizaTotais();
    void NovoValor(TDataSet &ds);
    void AntesGravarValor(TDataSet &ds);
    // The row's checks (a refusal is said, the cursor put on its cell, and
    // EAbort thrown); the row as it is to be written.
    TqmtValorRemessaDAO::TLinha LinhaChecada(TDataSet &ds);
    // A row being typed where nothing was typed is dropped: true.
    bool LinhaVazia();
    // The payment row being typed, checked, to be written with the
    // beneficiary: none when no row is being typed (an empty one is
    // dropped); false when it was refused.
    bool LinhaPendente(std::optional<TqmtValorRemessaDAO::TLinha> &linha);
    bool EditandoValor() const;
    [[noreturn]] void RecusaLinha(const QString &texto, const QString &titulo, int coluna);
    void RecusaValor(const QString &texto, const QString &titulo);
    void RecusaNegativo(const QString &texto, const QString &titulo, int coluna);
    void DesfazNegativo();
    void ValidaData(TField &f);
    void EntraGrade();
    // Leaving the payments: a row being typed is written, or dropped when
    // nothing was typed into it; false when it was refused.
    bool SaiGrade();
    void SaiCodigoRetencao();
    // A code typed in the code's cell that the list does not hold: told, the
    // cell kept with the row's code; aborts the assignment.
    [[noreturn]] void RecusaCodigoDigitado();
    void SaiTipoRendimento();
    void SaiFormaTributacao();
    void TeclaData(QChar &tecla);
    static void TeclaValor(TuxDBEdit *edit, QChar &tecla);
    static void RemovePontos(TuxDBEdit *edit);
    void SaiValor(TuxDBEdit *edit);
    void EscGrade();

    std::unique_ptr<Ui::TfrmRemessa> ui;
    TfrmRelFonteBeneficiario *formRelacao_;
    TZorv *zorv_ = nullptr;
    std::vector<std::unique_ptr<TqmtRemessa>> lista_;
    int posicao_ = -1; // index into lista_; -1 while a new record is on screen
    int id_ = 0;
    Estado estado_ = Estado::Navegando;
    bool mostrando_ = false;  // controls being filled: no change counts
    bool incluindo_ = false;  // the add button is running
    QString nifSalvo_;
    QString relacao_;
    std::unique_ptr<TuxClientDataSet> IBTable1_, cdsCdRetencao_, cdsTipoRendimento_, cdsFormaTributacao_;
    std::unique_ptr<TDataSource> dsValores_;
    TuxDBDateTimePicker *uxDBDateTimePicker1 = nullptr;
    TuxDBLookupCombo *uxDBLookupCombo1 = nullptr, *uxDBLookupCombo2 = nullptr, *uxDBLookupCombo3 = nullptr;
    TuxDBEdit *edttvre_vl_rendimento_pago = nullptr, *edttvre_vl_irrf = nullptr;
    QDate dataMinima_, dataMaxima_;
    bool carregando_ = false; // stored payments being read into the grid
    QString textoDigitado_;   // the text of the code list being left
    QString codigoNaCelula_;  // the row's code as the code's cell was entered
    bool codigoRecusado_ = false; // the code typed was refused within the key being handled
    bool escolhidoNaLista_ = false; // Enter pressed in the code list while open
    QString recusaRecente_;   // a value refused, said once until the user types again
    // The form-of-taxation editor refused its text on its last exit: the next
    // save of this payment row is refused without a message of its own. It
    // belongs to the row being typed: a row dropped or stored takes it along.
    bool FormaTributacaoInvalida = false;
    bool naGrade_ = false;    // the focus entered the payments and has not left them
    Qt::FocusReason entradaGrade_ = Qt::OtherFocusReason; // how the focus last came to the payments
    QDate dataIniciada_;      // the January date a first digit filled in, while its next key is awaited
    int digitoIniciado_ = -1; // that first digit
    // The column a list's exit sends the cursor to once the grid's move that
    // ran it is over (-1: none).
    int colunaPedida_ = -1;
    // The amount column whose negative value was refused: its row goes back
    // to what is stored once the refused assignment is over, within the key
    // that left the cell (-1: none; forgotten once the amount is typed again
    // or the row is written or dropped).
    int negativoRecusado_ = -1;
    bool trocandoColuna_ = false; // the grid is moving to another cell (its editor left for it)
    QWidget *vistaPagina_ = nullptr; // the viewport the page scrolls in, watched for its height
    int alturaGradeProjeto_ = 0;      // the grid's designed least height
    // The longest text (code and description) of each code list, in the
    // order of the grid's columns, measured once as the lists are loaded.
    QStringList maisLongas_;
    Money somaPago_ = 0;
    Money somaIrrf_ = 0;
    TEventoCampo onValidaCampo_;
};
