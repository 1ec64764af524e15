#pragma once
// The report wizard "Impressão": every print command of the main window goes
// through it. The main window names the kind of output (1 to 10); the wizard,
// when the kind needs it, lets the user choose the declaration (page 2: the
// catalogue with three filters and typed search), the folder and the
// delivered declarations (pages 6 and 3) or the beneficiary (page 4), and
// answers a result code that the main window dispatches. Its options live in
// "Zorv.ini" of the data folder, read before and written after every run.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "ui/AssistenteNovo.h"

class QTimer;
class QTableWidget;
class QTableWidgetItem;
class IniFile;
class TZorv;
class TColecaoZorv;
class IPesquisaBeneficiario;
class IPesquisaDeclaracoes;
namespace Ui {
class TFoAssistRelatorios;
}

class TFoAssistRelatorios : public TFormAssistNovo {
    Q_OBJECT
public:
    // `declaracaoAberta`: the main window has a declaration open.
    TFoAssistRelatorios(QWidget *dono, int tipo, const QString &titulo, bool declaracaoAberta);
    ~TFoAssistRelatorios() override;

    Ui::TFoAssistRelatorios *Interface() const { return ui.get(); }
    QTableWidget *Grade() const;

    // The step the run starts on (1, 2, 4 or 6) and whether it is shown.
    int PassoInicial() const { return passoInicial_; }
    int Tipo() const { return tipo_; }
    bool MostraAssistente() const;
    // The result code of the run (0 cancelled).
    int Resultado() const;

    void MostraPagina(int pagina) override;
    bool ExecutaPasso(int pagina) override { (void)pagina; return true; }
    bool PodeAvancar(int indice) override;

    // The options file.
    void BuscaInformacaoIni();
    void GravaDadosIni();

    // --- page 2: the catalogue
    bool CarregaDeclaracoes(); // the base query; false when it cannot be read
    void FiltraDeclaracoes();
    static bool NiCompletoValido(const QString &texto);
    void TeclaDigitada(const QString &texto);
    void Timer1Timer();
    // --- page 6: the folder
    void SpeedButton1Click();
    static QString PastaPadrao();
    // --- step work
    void EntraDeclaracoes();
    void EntraArquivos();
    void EntraBeneficiario();

    TZorv *Declaracao = nullptr;
    TColecaoZorv *Catalogo = nullptr;
    QString NiBeneficiario;
    QStringList ArquivosEncontrados;
    QString Busca;
    QDateTime UltimaTecla;

    IPesquisaBeneficiario *FrPesquisarZorv() const { return pesquisaBeneficiario_.get(); }
    IPesquisaDeclaracoes *FrPesquisaDeclaracoes1() const { return pesquisaDeclaracoes_.get(); }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    struct Linha {
        QString inPfPj, nrPfPj, nome, ano, cpfCnpj;
        int status = 0;
    };
    void MostraLinhas();
    static void MostraSituacao(QTableWidgetItem *item, int status);
    bool LeDeclaracoes(const QString &ni, const QString &nome, const QString &ano, std::vector<Linha> &linhas);

    std::unique_ptr<Ui::TFoAssistRelatorios> ui;
    int tipo_;
    bool declaracaoAberta_;
    int passoInicial_ = 1;
    std::vector<Linha> linhas_;
    std::unique_ptr<IniFile> ini_;
    std::unique_ptr<IPesquisaBeneficiario> pesquisaBeneficiario_;
    std::unique_ptr<IPesquisaDeclaracoes> pesquisaDeclaracoes_;
    QTimer *timer1_ = nullptr;
    bool aoFiltrar_ = false;
};

// The wizard of the print command: `tipo` the report kind (1 to 10),
// `declaracaoAberta` whether the main window holds a declaration (then
// `declaracao` is its copy). Answers the result code (0: nothing); fills the
// found files (kind 2) and the beneficiary's number (kind 4). 0 at once when
// the wizard is open already or the catalogue cannot be read.
int ExecutaAssistRelatorios(QStringList &arquivos, TZorv &declaracao, TColecaoZorv &catalogo, const QString &titulo,
                            QString &beneficiario, int tipo, bool declaracaoAberta, QWidget *dono = nullptr);

// The wizard open now (nullptr when none); tests drive it from a timer.
TFoAssistRelatorios *FoAssistRelatorios();

// The result code of a kind for the presentation chosen (view or print); for
// kind 2 the selection decides (12 or 0).
int ResultadoRelatorio(int tipo, bool visualizar, bool arquivosSelecionados = true);
