#pragma once
// The new-declaration dialog. A small picker first asks whether the declarant
// is a company (CNPJ) or a person (CPF); the dialog then collects number, name,
// calendar year, special situation with its event, legal nature (companies)
// and the indicator flags, checks them against the rules and the catalogue,
// asks for confirmation and has the catalogue create the declaration and its
// file. The declaration just created is then opened the way the open dialog
// opens one, so that its file name is known before anything asks for it.
#include <QDate>
#include <QDialog>
#include <memory>

class TZorv;
class TColecaoZorv;
class QCheckBox;
class QFrame;
namespace Ui {
class TFoNovaDeclaracao;
class TfrmTipoDeclarante;
} // namespace Ui

class TfrmTipoDeclarante : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTipoDeclarante(QWidget *dono);
    ~TfrmTipoDeclarante() override;
    bool PessoaJuridica() const;
    bool PessoaFisica() const;
    Ui::TfrmTipoDeclarante *Interface() const { return ui.get(); }

private:
    std::unique_ptr<Ui::TfrmTipoDeclarante> ui;
};

class TFoNovaDeclaracao : public QDialog {
    Q_OBJECT
public:
    TFoNovaDeclaracao(QWidget *dono, TZorv *declaracao, TColecaoZorv *catalogo);
    ~TFoNovaDeclaracao() override;

    // Layout per declarant kind and per legal nature.
    void ConfiguraPessoaJuridica();
    void ConfiguraPessoaFisica();
    void ConfiguraNatureza(int codigo);
    void AtualizaBotaoOk();
    bool EhPessoaFisica() const { return pessoaFisica_; }

    // The handlers (public so that tests can run them as the user would).
    void BbOkClick();
    void CbAnoRetChange();
    void cbbCbTipoDeclaranteChange();
    void SituacaoEspecialClick(bool sim);
    // The exit checks of the number and the name for the widget the focus
    // goes to (false keeps the focus); none towards the cancel button.
    bool edtNIExit(const QWidget *destino);
    bool DeNomeExit(const QWidget *destino);
    void edtNIEnter();
    void edtDataEventoKeyUp();
    // A complete date that does not exist (31/02) is refused with the date
    // message: the date held before comes back and the focus stays.
    bool edtDataEventoExit();
    // The event date typed, or empty when the text is not a valid date.
    QString DataEventoValida() const;
    QDate DataEvento() const;
    // The legal nature chosen (its code; -1 when none), and choosing one as
    // the user does.
    int Natureza() const;
    void SelecionaNatureza(int codigo);

    Ui::TFoNovaDeclaracao *Interface() const { return ui.get(); }

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    bool RegraMesmaRaiz(bool aposNumero, bool naConfirmacao);
    void LiberaNaturezaEMarcas(bool liberadas);
    void RegraNotarialPlanoSaude();
    void ArmazenaMarcas();
    bool CancelarAtivo() const;
    void AjustaAltura();
    QString TextoNi() const;

    std::unique_ptr<Ui::TFoNovaDeclaracao> ui;
    TZorv *declaracao_;
    TColecaoZorv *catalogo_;
    bool pessoaFisica_ = false;
    bool criando_ = false;
    QDate dataEventoAnterior_; // the last date that passed its check
};

// True when a declaration was created and opened into `declaracao` (its file
// attached, the wait window still shown for the caller to remove); false when
// cancelled, and at once when the dialog is already open.
bool ExecutaNovaDeclaracao(TZorv &declaracao, TColecaoZorv &catalogo, QWidget *dono = nullptr);
TFoNovaDeclaracao *FoNovaDeclaracao();
// The declarant-type picker while it is shown (tests answer it).
TfrmTipoDeclarante *FrmTipoDeclarante();
