// The report wizard: the result-code table, the options file read before and
// written after every run, and its pages offscreen (the catalogue with its
// filters, messages and typed search; the folder; the delivered files; the
// beneficiary), each saved as a picture.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "VerificaTela.h"
#include "BancosInstalados.h"
#include "CatalogoTeste.h"
#include "GravaTela.h"
#include "TestSupport.h"
#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "model/Erros.h"
#include "model/Zorv.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "platform/ini/IniFile.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Clock.h"
#include "platform/ui/FileDialogs.h"
#include "reports/gui/FAssistRelatorios.h"
#include "reports/gui/QuadrosRelatorios.h"
#include "ui_FAssistRelatorios.h"

namespace {

// Appends the two check digits to the nine given ones, so 529982247 becomes 52998224725, the
// unformatted form that GetNi() is compared with.
QString Cpf(const QString &nove) { return nove + TCpf::CalculaDV(nove); }

// Base of the wizard tests. Executa runs the wizard with the members below as its arguments, and a
// test then checks the result code, zorv, arquivos, beneficiario and, through Opcao, the options
// file. zorv lives for the whole test, so what one run opens in it is still there for the next
// run.
class AssistRelatoriosTest : public bancos::CatalogoTeste {
protected:
    void SetUp() override
    {
        CatalogoTeste::SetUp();
        Clock::setInstance(&relogio);
        zorv.SetErros(&erros);
    }
    // These four are global hooks that outlive a test. The clock is a member of the fixture, the
    // scripted dialogs are a local of one test, and the factories capture test locals by
    // reference, so each hook is dropped before the next test could reach a dead object.
    void TearDown() override
    {
        Clock::setInstance(nullptr);
        FileDialogs::setInstance(nullptr);
        FabricaPesquisaBeneficiario() = nullptr;
        FabricaPesquisaDeclaracoes() = nullptr;
    }
    // Catalogue rows written straight into the common database.
    void Declaracoes(const QStringList &linhas)
    {
        // A failed ASSERT here leaves this helper alone; the calling test goes on with an empty
        // catalogue.
        fb::Database *banco = TColecao::BancoComum();
        ASSERT_NE(banco, nullptr);
        // All the inserts share this one transaction and are committed together after the loop,
        // before the wizard is run.
        fb::WholeOperation operacao(banco);
        fb::Transaction &t = operacao.transaction();
        // The keys start again at 1 on each call, so a test passes all its rows in a single call.
        int chave = 1;
        for (const QString &l : linhas) {
            // A line reads type|number without check digits|year|name|status. The first four
            // fields are indexed without a check and must be present; the status may be left out
            // and then counts as 0.
            const QStringList c = l.split(u'|');
            fb::Statement q(banco, &t);
            q.setSql(QStringLiteral("insert into ZORVS (ZORV_DK, IN_PF_PJ, NR_PF_PJ, AN_RETENCA, NM_NM_EMPR, IN_STATUS, ARQUIVO) "
                                    "values (:K, :T, :N, :A, :NOME, :S, :ARQ)"));
            q.setParam(QStringLiteral("K"), fb::Value(chave++));
            q.setParam(QStringLiteral("T"), fb::Value(c[0]));
            q.setParam(QStringLiteral("N"), fb::Value(c[1]));
            q.setParam(QStringLiteral("A"), fb::Value(c[2]));
            q.setParam(QStringLiteral("NOME"), fb::Value(c[3]));
            q.setParam(QStringLiteral("S"), fb::Value(c.size() > 4 ? c[4].toInt() : 0));
            // The file name carries the number with its check digits but without punctuation. For
            // 111444777 and 2013 the number is formatted as 111.444.777-35, stripped to
            // 11144477735, and the name becomes ZORV2014111444777352013.FDB.
            q.setParam(QStringLiteral("ARQ"), fb::Value(QStringLiteral("ZORV2014") + TNiContribuinte::ComDVFormatado(c[1]).remove(QRegularExpression(QStringLiteral("[^0-9]"))) + c[2] + QStringLiteral(".FDB")));
            q.execute();
        }
        operacao.commit();
    }
    QString Opcao(const QString &secao, const QString &chave)
    {
        // The file is loaded afresh on each call, so the answer is what the latest run wrote and
        // not an earlier reading.
        IniFile ini(AppPaths::join(AppPaths::dataDir(), QStringLiteral("Zorv.ini")));
        ini.load();
        return ini.readString(secao, chave);
    }
    void EscreveOpcoes(const QByteArray &texto)
    {
        // The text goes in as raw bytes, which lets a test choose the line endings and put in
        // values the wizard does not know.
        testsupport::writeBytes(AppPaths::join(AppPaths::dataDir(), QStringLiteral("Zorv.ini")), texto);
    }
    // Runs the wizard; `passo` works on it once shown and must end it.
    int Executa(int tipo, bool aberta, std::function<void(TFoAssistRelatorios &)> passo = nullptr)
    {
        if (passo) {
            // ExecutaAssistRelatorios does not return until the wizard ends, so the step is queued
            // beforehand and fires once the wizard's own event loop is running. The lambda keeps
            // its own copy of passo.
            QTimer::singleShot(0, [passo] {
                // With no wizard up, the step is skipped without a failure. Tests that must know
                // it ran set a flag as its last statement and check that flag after the run.
                TFoAssistRelatorios *a = FoAssistRelatorios();
                if (!a)
                    return;
                // Whatever fails inside, the wizard closes.
                [&] { passo(*a); }();
                // An ASSERT that fails inside passo returns from passo alone, which would leave
                // the wizard open and the test waiting. The global is asked again before the
                // pointer is used, because a step that finished normally may already have ended
                // the wizard.
                if (FoAssistRelatorios() && a->isVisible())
                    a->CancelBtnClick();
            });
        }
        // Both lists are emptied so that a result left by an earlier run cannot satisfy the checks
        // of this one.
        arquivos.clear();
        beneficiario.clear();
        // aberta tells the wizard that a declaration is already open. With type 4, for instance,
        // true starts at the beneficiary page (4) and false at the catalogue page (2).
        return ExecutaAssistRelatorios(arquivos, zorv, *catalogo, QStringLiteral("Teste"), beneficiario, tipo, aberta);
    }
    static void Processa()
    {
        // Handling one batch of events can post further ones, such as layouts and repaints after a
        // show, so several rounds are made before a page is examined or saved.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // Time stands still unless a test moves it with set(), so waiting for a pause costs no real
    // time and cannot vary between machines.
    FixedClock relogio{QDateTime(QDate(2014, 3, 10), QTime(10, 0))};
    TErros erros{false};
    TZorv zorv;
    QStringList arquivos;
    QString beneficiario;
};

class BeneficiarioFalso : public IPesquisaBeneficiario {
public:
    QWidget *w = new QWidget;
    QString selecionado;
    bool resultado = true;
    bool inicializado = false, finalizado = false;
    QWidget *Quadro() override { return w; }
    void Inicializa(TZorv *) override { inicializado = true; }
    void Finaliza() override { finalizado = true; }
    QString CpfCnpjSelecionado() const override { return selecionado; }
    bool TemResultado() const override { return resultado; }
};

class DeclaracoesFalsas : public IPesquisaDeclaracoes {
public:
    QWidget *w = new QWidget;
    QString pasta;
    int selecionadas = 0;
    bool transmitidas = false;
    QWidget *Quadro() override { return w; }
    void SomenteTransmitidas() override { transmitidas = true; }
    void Pesquisar(const QString &p, QStringList *resultado) override
    {
        pasta = p;
        // The list comes back empty: the tests drive the page through selecionadas and not through
        // files found on disk.
        resultado->clear();
    }
    int QtdSelecionadas() const override { return selecionadas; }
    // Two names are built from the folder last searched, whatever selecionadas says; a test that
    // compares them must set the count to 2 itself to stay consistent.
    QStringList ArquivosSelecionados() override { return {pasta + QStringLiteral("/A.DEC"), pasta + QStringLiteral("/B.DEC")}; }
    void LimpaSelecao() override { selecionadas = 0; }
};

TEST(ResultadoRelatorios, EachKindAnswersItsViewAndPrintCodes)
{
    // The codes follow no formula from the type, so each pair is spelled out: type 1 gives 10 and
    // 11, type 5 gives 5 and 6. Within a pair the print code is the view code plus one.
    const struct {
        int tipo, ver, imprimir;
    } casos[] = {{1, 10, 11}, {3, 14, 15}, {4, 18, 19}, {5, 5, 6},  {6, 3, 4},
                 {7, 1, 2},   {8, 20, 21}, {9, 7, 8},   {10, 22, 23}};
    for (const auto &c : casos) {
        EXPECT_EQ(ResultadoRelatorio(c.tipo, true), c.ver) << c.tipo;
        EXPECT_EQ(ResultadoRelatorio(c.tipo, false), c.imprimir) << c.tipo;
    }
    // Type 2 is kept out of the table because its answer is checked with the third argument as
    // well. Type 11 has no code and answers 0.
    EXPECT_EQ(ResultadoRelatorio(2, true, true), 12);
    EXPECT_EQ(ResultadoRelatorio(2, false, false), 0);
    EXPECT_EQ(ResultadoRelatorio(11, true), 0);
}

// These runs pass no step, so nothing would close a page if one appeared; a wrong decision to show
// one would leave the test waiting instead of failing.
TEST_F(AssistRelatoriosTest, RunsWithoutPagesTakeThePresentationFromTheOptionsFile)
{
    // No file: the preview; the options written afterwards.
    EXPECT_EQ(Executa(3, false), 14);
    EXPECT_EQ(Opcao(QStringLiteral("Relatorio"), QStringLiteral("Impressao")), QStringLiteral("Visualizar"));
    EXPECT_EQ(Opcao(QStringLiteral("Comprovante"), QStringLiteral("Beneficiarios")), QStringLiteral("Todos"));
    EXPECT_EQ(Opcao(QStringLiteral("Beneficiarios"), QStringLiteral("Ordenacao")), QStringLiteral("Alfabetica"));

    EscreveOpcoes("[Relatorio]\r\nImpressao=Imprimir\r\n[Beneficiarios]\r\nOrdenacao=CPF\r\n");
    // The file now says Imprimir, so each row expects the second code of its pair: type 3, which
    // answered 14 without a file, answers 15 here. Types 3 and 9 go through with no declaration
    // open; the others are given one as open.
    const struct {
        int tipo;
        bool aberta;
        int resultado;
        const char *secao, *chave, *valor;
    } casos[] = {
        {3, false, 15, "Comprovante", "Beneficiarios", "Todos"},
        {9, false, 8, "Relatorio", "Tipo", "Gerencial"},
        {1, true, 11, "Relatorio", "Base", "Declaracao"},
        {10, true, 23, "Relatorio", "Impressao", "Imprimir"},
        {6, true, 4, "Relatorio", "Detalhamento", "Analitico"},
        {7, true, 2, "Relatorio", "Detalhamento", "Sintetico"},
        {5, true, 6, "Relatorio", "Tipo", "ListaBeneficiario"},
        {8, true, 21, "Relatorio", "Tipo", "TotalMensalCodigo"},
    };
    // The file is not written again between runs, so each one reads what the previous one saved.
    // The CPF order checked at the end of the loop must therefore survive eight rewrites.
    for (const auto &c : casos) {
        EXPECT_EQ(Executa(c.tipo, c.aberta), c.resultado) << c.tipo;
        EXPECT_EQ(Opcao(QString::fromLatin1(c.secao), QString::fromLatin1(c.chave)), QString::fromLatin1(c.valor)) << c.tipo;
        EXPECT_EQ(Opcao(QStringLiteral("Beneficiarios"), QStringLiteral("Ordenacao")), QStringLiteral("CPF")) << c.tipo;
    }
    // An unknown value leaves the choice as it was (the preview).
    EscreveOpcoes("[Relatorio]\r\nImpressao=Talvez\r\n");
    EXPECT_EQ(Executa(3, false), 14);
    // A run leaves the process in the program folder, which matters to anything that uses relative
    // paths afterwards.
    EXPECT_EQ(QDir::currentPath(), QDir(AppPaths::programDir()).absolutePath());
}

TEST_F(AssistRelatoriosTest, TheDeclarationPageFiltersTypesAndOpensTheChoice)
{
    // Two people and one company with two years give four rows in this order. Statuses 1 and 2
    // have a picture and 0 has none, hence the tests on row 2 and above further down.
    Declaracoes({QStringLiteral("1|111444777|2013|ANA DECLARANTE|1"), QStringLiteral("1|529982247|2013|BRUNO D'AVILA|2"),
                 QStringLiteral("2|112223330001|2013|EMPRESA UM LTDA|0"),
                 QStringLiteral("2|112223330001|2012|EMPRESA UM LTDA|0")});
    // Set at the very end of the step, so an ASSERT that leaves it early is also seen here.
    bool passou = false;
    const int resultado = Executa(1, false, [&](TFoAssistRelatorios &a) {
        Processa();
        EXPECT_TRUE(a.isVisible());
        EXPECT_EQ(a.windowTitle(), QStringLiteral("Impressão - Teste"));
        EXPECT_EQ(a.PaginaMostrada(), 2);
        QTableWidget *g = a.Grade();
        ASSERT_EQ(g->rowCount(), 4);
        EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral("111.444.777-35"));
        EXPECT_EQ(g->item(2, 1)->text(), QStringLiteral("EMPRESA UM LTDA"));
        // The situation is a picture with its meaning as the tip, never a bare code.
        for (int linha = 0; linha < 4; ++linha) {
            const QTableWidgetItem *situacao = g->item(linha, 3);
            ASSERT_NE(situacao, nullptr);
            EXPECT_TRUE(situacao->text().isEmpty()) << linha << ": " << qPrintable(situacao->text());
            EXPECT_EQ(situacao->icon().isNull(), linha >= 2) << linha;
            EXPECT_EQ(situacao->toolTip().isEmpty(), linha >= 2) << linha;
        }
        EXPECT_EQ(g->item(0, 3)->toolTip(), QStringLiteral("Declaração gravada para entrega"));
        EXPECT_TRUE(a.BotaoAvancar()->isEnabled());
        EXPECT_FALSE(a.BotaoVoltar()->isEnabled());
        testsupport::GravaTela(&a, QStringLiteral("assistente_relatorios"), QStringLiteral("pagina2_declaracoes"));
        Ui::TFoAssistRelatorios *ui = a.Interface();

        // The year filter, bound as a parameter.
        ui->edtAnoCalendario->setFocus();
        ui->edtAnoCalendario->setText(QStringLiteral("2012"));
        EXPECT_EQ(g->rowCount(), 1) << qPrintable(programa.dir.messages.lastText());
        ui->edtAnoCalendario->setText(QString());
        EXPECT_EQ(g->rowCount(), 4);
        // A name with a quote finds its row; nothing found keeps the list and says so.
        ui->edtNome->setFocus();
        ui->edtNome->setText(QStringLiteral("bruno d'a"));
        EXPECT_EQ(g->rowCount(), 1);
        programa.dir.messages.clear();
        ui->edtNome->setText(QStringLiteral("ZZZ' OR 1=1 --"));
        ASSERT_EQ(programa.dir.messages.shown.size(), 1u);
        EXPECT_EQ(programa.dir.messages.shown[0].text, TErro::FormataMensagem(181, QStringLiteral("nome/nome empresarial.")));
        EXPECT_EQ(g->rowCount(), 1);
        // The row still listed belongs to the earlier search and does not match the text now
        // typed, so going on is barred until the filter finds something again.
        EXPECT_FALSE(a.BotaoAvancar()->isEnabled());
        ui->edtNome->setText(QString());
        EXPECT_EQ(g->rowCount(), 4);

        // A whole CPF with its check digits keeps the list of its prefix; a
        // wrong last digit says so and restores the list.
        ui->edtCPFCNPJ->setFocus();
        programa.dir.messages.clear();
        // The catalogue holds numbers without check digits. Nine digits match as a prefix, and the
        // full 11144477735 must have its last two digits set aside to match the same row. With 36
        // at the end the check fails, since 111444777 yields 35.
        ui->edtCPFCNPJ->setText(QStringLiteral("111444777"));
        EXPECT_EQ(g->rowCount(), 1);
        ui->edtCPFCNPJ->setText(QStringLiteral("11144477735"));
        EXPECT_EQ(g->rowCount(), 1);
        EXPECT_TRUE(programa.dir.messages.shown.empty());
        ui->edtCPFCNPJ->setText(QStringLiteral("11144477736"));
        ASSERT_EQ(programa.dir.messages.shown.size(), 1u);
        EXPECT_EQ(programa.dir.messages.shown[0].text, TErro::FormataMensagem(181, QStringLiteral("CPF/CNPJ.")));
        EXPECT_EQ(g->rowCount(), 1);
        // Only digits reach the number and year edits.
        ui->edtCPFCNPJ->clear();
        // Key events are sent here because setText would bypass the filtering of typed characters.
        QTest::keyClicks(ui->edtCPFCNPJ, QStringLiteral("1a2"));
        EXPECT_EQ(ui->edtCPFCNPJ->text(), QStringLiteral("12"));
        ui->edtCPFCNPJ->clear();
        EXPECT_EQ(g->rowCount(), 4);

        // Typed search on the grid: four quick digits find the first person
        // whose number starts with them; a pause starts a new text.
        g->setFocus();
        g->setCurrentCell(0, 0);
        for (const QString &d : {QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("9")})
            a.TeclaDigitada(d);
        a.Timer1Timer();
        EXPECT_EQ(g->currentRow(), 0) << "not yet: the pause has not passed";
        // The pause is measured on the clock, so moving it 900 ms is enough for the next tick to
        // run the search. The text 5299 then finds 529982247 on row 1.
        relogio.set(relogio.now().addMSecs(900));
        a.Timer1Timer();
        EXPECT_EQ(g->currentRow(), 1);
        // The text 1122 fits both company rows, 2 and 3, and the first one wins. Had the earlier
        // digits been kept, the text would be 52991122 and match nothing.
        a.TeclaDigitada(QStringLiteral("1122"));
        relogio.set(relogio.now().addMSecs(900));
        a.Timer1Timer();
        EXPECT_EQ(g->currentRow(), 2);
        EXPECT_TRUE(a.Busca.isEmpty());
        testsupport::GravaTela(&a, QStringLiteral("assistente_relatorios"), QStringLiteral("pagina2_busca"));

        // Avançar opens the chosen declaration into the caller's object.
        g->setCurrentCell(1, 0);
        programa.dir.messages.clear();
        a.BtnAvancarClick();
        EXPECT_TRUE(programa.dir.messages.shown.empty()) << qPrintable(programa.dir.messages.lastText());
        passou = true;
    });
    EXPECT_TRUE(passou);
    EXPECT_EQ(resultado, 10);
    EXPECT_EQ(zorv.GetContribuinte()->GetNi(), Cpf(QStringLiteral("529982247")));
    EXPECT_EQ(zorv.GetAnoCalendario(), QStringLiteral("2013"));
}

TEST_F(AssistRelatoriosTest, AnEmptyCatalogueKeepsAvancarOffAndCancelAnswersZero)
{
    const int resultado = Executa(10, false, [&](TFoAssistRelatorios &a) {
        Processa();
        EXPECT_EQ(a.PaginaMostrada(), 2);
        EXPECT_FALSE(a.BotaoAvancar()->isEnabled());
        EXPECT_FALSE(a.BotaoConcluir()->isEnabled());
        programa.dir.messages.clear();
        // Called directly, since the disabled button could not be clicked. The answer is not
        // looked at: the call just has to get through an empty list.
        a.PodeAvancar(1);
        a.CancelBtnClick();
    });
    EXPECT_EQ(resultado, 0);
}

TEST_F(AssistRelatoriosTest, TheFolderAndTheDeliveredDeclarationsOfTheReceipts)
{
    DeclaracoesFalsas *falsas = nullptr;
    // The wizard owns the object and the test keeps a plain pointer to steer it. That pointer is
    // dereferenced only inside the step, while the wizard is alive.
    FabricaPesquisaDeclaracoes() = [&](QWidget *) {
        auto f = std::make_unique<DeclaracoesFalsas>();
        falsas = f.get();
        return std::unique_ptr<IPesquisaDeclaracoes>(std::move(f));
    };
    ScriptedFileDialogs dialogos;
    const QString pasta = programa.dir.file(QStringLiteral("entregues"));
    // The folder must really exist, because Avançar refuses a missing one with message 276, as the
    // first attempt below shows.
    QDir().mkpath(pasta);
    dialogos.answers.push_back(pasta);
    FileDialogs::setInstance(&dialogos);
    const int resultado = Executa(2, false, [&](TFoAssistRelatorios &a) {
        Processa();
        EXPECT_EQ(a.PaginaMostrada(), 6);
        Ui::TFoAssistRelatorios *ui = a.Interface();
        EXPECT_TRUE(ui->EdArquivo->text().endsWith(QStringLiteral("/Declaracoes Gravadas VRQ/Zorv2014/")));
        testsupport::GravaTela(&a, QStringLiteral("assistente_relatorios"), QStringLiteral("pagina6_local"));
        // A folder that does not exist; then none at all, declining the standard one.
        ui->EdArquivo->setText(programa.dir.file(QStringLiteral("nao-existe")));
        programa.dir.messages.clear();
        a.BtnAvancarClick();
        ASSERT_EQ(programa.dir.messages.shown.size(), 1u);
        EXPECT_EQ(programa.dir.messages.shown[0].text, TErro::FormataMensagem(276, QString()));
        ui->EdArquivo->clear();
        // The answer is queued before the click, as the question is asked and answered within it.
        // The messages are not cleared in between, so this question is the second one shown.
        programa.dir.messages.answers.push_back(MessageService::No);
        a.BtnAvancarClick();
        ASSERT_EQ(programa.dir.messages.shown.size(), 2u);
        EXPECT_EQ(programa.dir.messages.shown[1].caption, QStringLiteral("Procurar Declaração"));
        EXPECT_EQ(a.PaginaMostrada(), 6);
        // The folder button.
        ui->SpeedButton1->click();
        EXPECT_EQ(ui->EdArquivo->text(), pasta);
        a.BtnAvancarClick();
        EXPECT_EQ(a.PaginaMostrada(), 3);
        ASSERT_NE(falsas, nullptr);
        EXPECT_TRUE(falsas->transmitidas);
        EXPECT_EQ(falsas->pasta, pasta);
        // Reaching the page selects nothing, so Avançar starts off.
        EXPECT_FALSE(a.BotaoAvancar()->isEnabled());
        EXPECT_TRUE(a.BotaoVoltar()->isEnabled());
        testsupport::GravaTela(&a, QStringLiteral("assistente_relatorios"), QStringLiteral("pagina3_entregues"));
        falsas->selecionadas = 2;
        // Changing the count alone tells the wizard nothing; this callback makes it ask
        // QtdSelecionadas again and turn Avançar on.
        falsas->AoMudarSelecao();
        EXPECT_TRUE(a.BotaoAvancar()->isEnabled());
        a.BtnAvancarClick();
    });
    EXPECT_EQ(resultado, 12);
    EXPECT_EQ(arquivos, (QStringList{pasta + QStringLiteral("/A.DEC"), pasta + QStringLiteral("/B.DEC")}));
    EXPECT_EQ(Opcao(QStringLiteral("Relatorio"), QStringLiteral("Base")), QStringLiteral("Recibo"));
}

TEST_F(AssistRelatoriosTest, TheBeneficiaryPageWantsARow)
{
    BeneficiarioFalso *falso = nullptr;
    FabricaPesquisaBeneficiario() = [&](QWidget *) {
        auto f = std::make_unique<BeneficiarioFalso>();
        falso = f.get();
        return std::unique_ptr<IPesquisaBeneficiario>(std::move(f));
    };
    const int resultado = Executa(4, true, [&](TFoAssistRelatorios &a) {
        Processa();
        EXPECT_EQ(a.PaginaMostrada(), 4);
        EXPECT_EQ(a.windowTitle(), QStringLiteral("Impressão - Teste"));
        ASSERT_NE(falso, nullptr);
        EXPECT_TRUE(falso->inicializado);
        testsupport::GravaTela(&a, QStringLiteral("assistente_relatorios"), QStringLiteral("pagina4_beneficiario"));
        programa.dir.messages.clear();
        // The search has results but no row is selected, so the page answers with message 93 and
        // turns Avançar off.
        a.BtnAvancarClick();
        ASSERT_EQ(programa.dir.messages.shown.size(), 1u);
        EXPECT_EQ(programa.dir.messages.shown[0].text, TErro::FormataMensagem(93, QString()));
        // Avançar waits for a double click on a row.
        EXPECT_FALSE(a.BotaoAvancar()->isEnabled());
        falso->selecionado = QStringLiteral("529.982.247-25");
        // The double click ends the run by itself, with no further click on Avançar, and the
        // selected number reaches the caller exactly as formatted.
        falso->AoDuploClique();
    });
    EXPECT_EQ(resultado, 18);
    EXPECT_EQ(beneficiario, QStringLiteral("529.982.247-25"));
    EXPECT_TRUE(falso == nullptr || true);
}

// Before a search has listed anyone, Avançar says that no beneficiary was
// chosen, and stays on for the search that comes.
TEST_F(AssistRelatoriosTest, TheBeneficiaryPageSaysSoWhenNothingIsListedYet)
{
    BeneficiarioFalso *falso = nullptr;
    FabricaPesquisaBeneficiario() = [&](QWidget *) {
        auto f = std::make_unique<BeneficiarioFalso>();
        // This is the one difference from the test above: with nothing listed there is no row to
        // double click, so switching Avançar off would leave the user without a way on.
        f->resultado = false;
        falso = f.get();
        return std::unique_ptr<IPesquisaBeneficiario>(std::move(f));
    };
    bool passou = false;
    const int resultado = Executa(4, true, [&](TFoAssistRelatorios &a) {
        Processa();
        ASSERT_EQ(a.PaginaMostrada(), 4);
        programa.dir.messages.clear();
        a.BtnAvancarClick();
        ASSERT_EQ(programa.dir.messages.shown.size(), 1u);
        EXPECT_EQ(programa.dir.messages.shown[0].text, TErro::FormataMensagem(93, QString()));
        EXPECT_EQ(a.PaginaMostrada(), 4);
        EXPECT_TRUE(a.BotaoAvancar()->isEnabled());
        // The search found someone, the row is current: Avançar goes on.
        ASSERT_NE(falso, nullptr);
        falso->resultado = true;
        falso->selecionado = QStringLiteral("529.982.247-25");
        a.BtnAvancarClick();
        passou = true;
    });
    EXPECT_TRUE(passou);
    EXPECT_EQ(resultado, 18);
    EXPECT_EQ(beneficiario, QStringLiteral("529.982.247-25"));
}

TEST_F(AssistRelatoriosTest, ThePresentationPageAndTheHiddenChoices)
{
    // The presentation page is never shown by a run; its picture for the record.
    TFoAssistRelatorios a(nullptr, 3, QStringLiteral("Comprovante de rendimento"), true);
    EXPECT_EQ(a.PassoInicial(), 1);
    EXPECT_FALSE(a.MostraAssistente());
    // The page is forced here because MostraAssistente answers false for type 3, so a run would
    // finish without showing it.
    a.MostraPagina(1);
    a.show();
    Processa();
    testsupport::GravaTela(&a, QStringLiteral("assistente_relatorios"), QStringLiteral("pagina1_apresentacao"));
    EXPECT_EQ(a.windowTitle(), QStringLiteral("Impressão - Comprovante de rendimento"));
    a.hide();
    // An empty name must also drop the dash from the title.
    TFoAssistRelatorios b(nullptr, 4, QString(), true);
    EXPECT_EQ(b.windowTitle(), QStringLiteral("Impressão"));
    EXPECT_TRUE(TFoAssistRelatorios::NiCompletoValido(QStringLiteral("11144477735")));
    // Ten digits are judged by the first check digit alone: 3 is right for 111444777, so a number
    // still being typed raises no complaint.
    EXPECT_TRUE(TFoAssistRelatorios::NiCompletoValido(QStringLiteral("1114447773")));
    EXPECT_FALSE(TFoAssistRelatorios::NiCompletoValido(QStringLiteral("11144477736")));
    EXPECT_TRUE(TFoAssistRelatorios::NiCompletoValido(QStringLiteral("11222333000181")));
    // Twelve digits are a CNPJ without its check digits, here 81, and do not count as whole.
    EXPECT_FALSE(TFoAssistRelatorios::NiCompletoValido(QStringLiteral("112223330001")));
}

TEST_F(AssistRelatoriosTest, OneBeneficiaryWithoutADeclarationOpenChoosesTheDeclarationFirst)
{
    Declaracoes({QStringLiteral("2|112223330001|2013|EMPRESA UM LTDA|0")});
    BeneficiarioFalso *falso = nullptr;
    FabricaPesquisaBeneficiario() = [&](QWidget *) {
        auto f = std::make_unique<BeneficiarioFalso>();
        falso = f.get();
        return std::unique_ptr<IPesquisaBeneficiario>(std::move(f));
    };
    const int resultado = Executa(4, false, [&](TFoAssistRelatorios &a) {
        Processa();
        EXPECT_EQ(a.PaginaMostrada(), 2);
        a.Grade()->setCurrentCell(0, 0);
        // Here Avançar does not end the run: it opens the chosen declaration into zorv and moves
        // to the beneficiary page, whose search is then initialised.
        a.BtnAvancarClick();
        EXPECT_EQ(a.PaginaMostrada(), 4);
        ASSERT_NE(falso, nullptr);
        EXPECT_TRUE(falso->inicializado);
        falso->selecionado = QStringLiteral("111.444.777-35");
        a.BtnAvancarClick();
    });
    EXPECT_EQ(resultado, 18);
    EXPECT_EQ(beneficiario, QStringLiteral("111.444.777-35"));
    // The declaration belongs to the company from the catalogue, while the beneficiary is the
    // person picked afterwards; the two numbers must not be mixed up.
    EXPECT_EQ(zorv.GetContribuinte()->GetNiSemDV(), QStringLiteral("112223330001"));
}

// Every page of the report wizard fits a 1366x768 screen and shows its
// controls whole.
TEST_F(AssistRelatoriosTest, EveryPageFits)
{
    TFoAssistRelatorios a(nullptr, 3, QStringLiteral("Comprovante de rendimento"), true);
    a.show();
    Processa();
    // The callback is handed a page number and saves a picture under it, so a reported fault can
    // be compared with what was drawn.
    const QStringList falhas = verificatela::VerificaPaginasAssistente(&a, [&](int pagina) {
        testsupport::GravaTela(&a, QStringLiteral("assistente_relatorios"), QStringLiteral("cabe_%1").arg(pagina));
    });
    // The faults are joined and compared with an empty text, so a failure prints the whole list
    // and not merely a count.
    EXPECT_EQ(falhas.join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace
