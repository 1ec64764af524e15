// The program's long jobs started from the keyboard, with keys typed at once
// behind the key that starts them: a key typed before the job's window (or
// page) was on the screen is not the job's. The job is done whole, and the
// keys go, in order, to the window that has the keyboard after it. The same
// jobs stopped on purpose by their button once the progress shows stop as
// their windows say, and leave no file that no list shows.
#include "Passos.h"
#include "ServidorCups.h"

#include "BancosInstalados.h"

#include <QDirIterator>
#include <QProcess>

namespace {

using janela::Condutor;
using janela::Linhas;

// What is typed at once behind the key that starts the job.
struct Adiante {
    const char *nome;
    QStringList teclas;
};

const Adiante kAdiante[] = {
    {"Return", {QStringLiteral("Return")}},
    {"Space", {QStringLiteral("space")}},
    {"Esc", {QStringLiteral("Escape")}},
    // Enter ends the page the job leaves up, and the letters follow it.
    {"Word", {QStringLiteral("Return"), QStringLiteral("s"), QStringLiteral("i"), QStringLiteral("l"),
              QStringLiteral("v"), QStringLiteral("a")}},
};

const QString kCnpj = QStringLiteral("11222333000181");
const QString kCopiaTitulo = QStringLiteral("Gravação de cópia de segurança");
const QString kRestauraTitulo = QStringLiteral("Restauração de cópia de segurança");
const QString kImportaTitulo = QStringLiteral("Importação de declaração");

// A company's declaration of 2013 with three persons under 0561.
const char kArquivoImportado[] = "ZORV|2014|2013|N||F8UCL6S|\n"
                                 "RESPO|12345678909|JOAO DA SILVA|61|33334444||||\n"
                                 "DECPJ|12345678000195|EMPRESA MODELO LTDA|0|12345678909|N|N|N|N|N|N|N||\n"
                                 "IDREC|0561|\n"
                                 "BPFDEC|11144477735|MARIA SOUZA||\n"
                                 "RTRT|200000|||||||||||||\n"
                                 "BPFDEC|22233344405|BEATRIZ REIS||\n"
                                 "RTRT|100000|||||||||||||\n"
                                 "BPFDEC|33344455508|CARLOS LIMA||\n"
                                 "RTRT|150000|||||||||||||\n"
                                 "FIMZORV|\n";
const QString kImportadoCnpj = QStringLiteral("12345678000195");

bool Visivel(Condutor &c, const QString &nome)
{
    return !Condutor::Retangulo(c.Pergunta(QStringLiteral("onde ") + nome)).isEmpty();
}

bool Ativa(Condutor &c, const QString &titulo) { return c.Pergunta(QStringLiteral("ativa")).contains(titulo); }

// The program on a new folder with a declaration open, its field with the
// cursor named in `foco`.
void ComDeclaracao(Condutor &c, QString &foco)
{
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, kCnpj, QStringLiteral("EMPRESA ABERTA LTDA")));
    ASSERT_TRUE(c.EsperaTeclas());
    foco = c.Pergunta(QStringLiteral("foco")).section(u'\t', 0, 0);
    ASSERT_FALSE(foco.isEmpty());
}

// Every declaration file of DADOS is one the program's list shows (read
// once the program ended).
void SoArquivosListados(const janela::Programa &programa)
{
    QStringList listados;
    for (const QStringList &l : Linhas(programa.Arquivo(QStringLiteral("DADOS/Zorv.FDB")),
                                       QStringLiteral("SELECT ARQUIVO FROM ZORVS")))
        listados << l.value(0).trimmed().toUpper();
    static const QRegularExpression declaracao(QStringLiteral("^ZORV2014\\d+\\.FDB$"), QRegularExpression::CaseInsensitiveOption);
    QDirIterator it(programa.Arquivo(QStringLiteral("DADOS")), QDir::Files);
    while (it.hasNext()) {
        const QString nome = QFileInfo(it.next()).fileName();
        if (declaracao.match(nome).hasMatch()) {
            EXPECT_TRUE(listados.contains(nome.toUpper())) << nome.toStdString() << " fica em DADOS sem lista que o mostre";
        }
    }
}

// Ends the program from the main window, the automatic backup cancelled by
// no one.
void Sai(Condutor &c)
{
    ASSERT_TRUE(c.EsperaTeclas());
    c.Tecla(QStringLiteral("alt+F4"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Sair do programa")));
    c.Tecla(QStringLiteral("alt+s"));
    ASSERT_TRUE(c.EsperaFim());
}

// Every key typed ahead handled by a page or box that takes none of them,
// none passed it: a mark typed too soon after it showed is dropped with
// them, the next one lands.
::testing::AssertionResult MarcaChega(Condutor &c, const QString &onde)
{
    const int marcas = c.Pergunta(QStringLiteral("marcas")).toInt();
    return c.Ate(QStringLiteral("nenhuma marca chegou ") + onde, [&] {
        c.Tecla(QStringLiteral("XF86Launch5"));
        return c.Pergunta(QStringLiteral("marcas")).toInt() > marcas;
    });
}

class Trabalho : public ::testing::TestWithParam<int> {
protected:
    const Adiante &adiante() const { return kAdiante[GetParam()]; }
};

std::string NomeDoCaso(const ::testing::TestParamInfo<int> &info) { return kAdiante[info.param].nome; }

// --- exit with the automatic backup ------------------------------------------------

// Alt+D, S, the question's Return and the key typed at once: the backup
// window takes no key typed before it was up; the copy is written whole.
TEST_P(Trabalho, ExitWritesTheAutomaticBackupWhole)
{
    JANELA_INICIA();
    QString foco;
    ASSERT_NO_FATAL_FAILURE(ComDeclaracao(c, foco)); // an empty list has no automatic backup
    const QString copia = programa.Arquivo(QStringLiteral("CopSeg/copsegauto.cmp"));
    QFile::remove(copia);
    c.Teclas(QStringList{QStringLiteral("alt+d"), QStringLiteral("s"), QStringLiteral("Return")} + adiante().teclas);
    ASSERT_TRUE(c.EsperaFim());
    EXPECT_EQ(programa.Codigo(), 0);
    EXPECT_GT(QFileInfo(copia).size(), 0) << "a cópia automática não foi gravada";
}

// --- backup --------------------------------------------------------------------------

// Alt+F, I and the wizard's letter; Enter past its first page.
void AbreAssistente(Condutor &c, const QString &letra, const QString &titulo)
{
    c.Teclas({QStringLiteral("alt+f"), QStringLiteral("i"), letra});
    ASSERT_TRUE(c.EsperaJanela(titulo));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("Panel1")));
    c.Tecla(QStringLiteral("Return"));
}

// Alt+F, I, G; Enter twice: the backup of the database to its usual file.
void ComecaCopia(Condutor &c, const QStringList &adiante)
{
    ASSERT_NO_FATAL_FAILURE(AbreAssistente(c, QStringLiteral("g"), kCopiaTitulo));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("Panel2")));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Teclas(QStringList{QStringLiteral("Return")} + adiante);
}

TEST_P(Trabalho, ABackupIsWrittenWhole)
{
    JANELA_INICIA();
    QString foco;
    ASSERT_NO_FATAL_FAILURE(ComDeclaracao(c, foco));
    const QString copia = programa.Arquivo(QStringLiteral("CopSeg/CopSeg.cmp"));
    ASSERT_NO_FATAL_FAILURE(ComecaCopia(c, adiante().teclas));
    ASSERT_TRUE(c.EsperaArquivo(copia));
    // The keys typed at once close the page of success, or wait on it.
    ASSERT_TRUE(c.Ate(QStringLiteral("a cópia não terminou com sucesso"), [&] {
        return !Ativa(c, kCopiaTitulo) || Visivel(c, QStringLiteral("Panel5"));
    }));
    EXPECT_FALSE(Visivel(c, QStringLiteral("Panel6"))) << "a cópia foi cancelada";
    c.Foto(QStringLiteral("copia"));
    // The backup closed the declaration: no field has the cursor after it.
    EXPECT_GT(QFileInfo(copia).size(), 0);
}

// A copy of that name there already: the question whether to overwrite it
// takes none of the keys typed at once behind the Enter that brought it up;
// "Não" leaves the copy as it was.
TEST_P(Trabalho, TheQuestionToOverwriteABackupTakesNoKeyTypedAhead)
{
    JANELA_INICIA();
    QString foco;
    ASSERT_NO_FATAL_FAILURE(ComDeclaracao(c, foco));
    const QString copia = programa.Arquivo(QStringLiteral("CopSeg/CopSeg.cmp"));
    const QByteArray anterior("uma cópia anterior");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(copia).path()));
    ASSERT_FALSE(janela::Escreve(QFileInfo(copia).path(), QFileInfo(copia).fileName(), anterior).isEmpty());
    ASSERT_NO_FATAL_FAILURE(ComecaCopia(c, adiante().teclas));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Confirmação")));
    ASSERT_TRUE(c.EsperaHabilitado(QStringLiteral("BtnNao")));
    c.Foto(QStringLiteral("pergunta"));
    EXPECT_TRUE(Ativa(c, QStringLiteral("Confirmação"))) << "a pergunta não ficou";
    c.Tecla(QStringLiteral("n"));
    ASSERT_TRUE(c.EsperaSumir(QStringLiteral("Confirmação")));
    QFile f(copia);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), anterior) << "a cópia anterior foi sobrescrita";
}

// --- restore --------------------------------------------------------------------------

// Alt+F, I, R; Enter; the backup's path; Enter and the keys typed at once.
void ComecaRestauracao(Condutor &c, const QString &copia, const QStringList &adiante)
{
    ASSERT_NO_FATAL_FAILURE(AbreAssistente(c, QStringLiteral("r"), kRestauraTitulo));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("EdArquivo")));
    c.Tecla(QStringLiteral("ctrl+a"));
    c.Digita(copia);
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("EdArquivo"), QRegularExpression::escape(copia)));
    c.Teclas(QStringList{QStringLiteral("Return")} + adiante);
}

// A backup of the database with the declaration, then the restore: the
// page that warns of the replacement takes none of the keys typed before it
// was on the screen; Avançar replaces the database.
TEST_P(Trabalho, ARestoreTakesNoKeyTypedBeforeItsWarning)
{
    JANELA_INICIA();
    QString foco;
    ASSERT_NO_FATAL_FAILURE(ComDeclaracao(c, foco));
    const QString copia = programa.Arquivo(QStringLiteral("CopSeg/CopSeg.cmp"));
    ASSERT_NO_FATAL_FAILURE(ComecaCopia(c, {}));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("Panel5")));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaSumir(kCopiaTitulo));
    ASSERT_TRUE(c.EsperaTeclas());

    ASSERT_NO_FATAL_FAILURE(ComecaRestauracao(c, copia, adiante().teclas));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("Panel6")));
    ASSERT_TRUE(c.EsperaHabilitado(QStringLiteral("btnNext")));
    c.Foto(QStringLiteral("aviso"));
    EXPECT_TRUE(Visivel(c, QStringLiteral("Panel6"))) << "o aviso não ficou";
    EXPECT_TRUE(c.Pergunta(QStringLiteral("texto Label9")).startsWith(QStringLiteral("A base de dados atual contém")));
    c.Tecla(QStringLiteral("alt+a"));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("Panel4")));
    EXPECT_EQ(c.Pergunta(QStringLiteral("texto Label7")).toStdString(), "Restauração de cópia de segurança efetuada com sucesso.");
}

// An Enter typed on reflex at the restore's warning: behind the Avançar that
// brings it up, or as soon as the warning is seen with its answers greyed. The
// warning takes no key in its first second and the database stays; the
// clerk's Enter once the answers are back replaces it. The reflex Enter is
// typed on what the screen shows, not after a fixed time: xdotool spaces the
// keys of a chord too ("alt+a" is four events), so a delay behind Avançar
// lands the Enter well past the second on a quick restore.
TEST(TrabalhoResguardado, AReflexEnterInTheRestoreWarningsFirstSecondReplacesNothing)
{
    JANELA_INICIA();
    QString foco;
    ASSERT_NO_FATAL_FAILURE(ComDeclaracao(c, foco));
    const QString copia = programa.Arquivo(QStringLiteral("CopSeg/CopSeg.cmp"));
    ASSERT_NO_FATAL_FAILURE(ComecaCopia(c, {}));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("Panel5")));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaSumir(kCopiaTitulo));
    ASSERT_TRUE(c.EsperaTeclas());

    enum Reflexo { Nenhum, AtrasDoAvancar, AoVerOAviso };
    const auto ateOAviso = [&](Reflexo reflexo) {
        ASSERT_NO_FATAL_FAILURE(AbreAssistente(c, QStringLiteral("r"), kRestauraTitulo));
        ASSERT_TRUE(c.EsperaFoco(QStringLiteral("EdArquivo")));
        c.Tecla(QStringLiteral("ctrl+a"));
        c.Digita(copia);
        ASSERT_TRUE(c.EsperaTexto(QStringLiteral("EdArquivo"), QRegularExpression::escape(copia)));
        if (reflexo == AtrasDoAvancar)
            c.Teclas({QStringLiteral("alt+a"), QStringLiteral("Return")});
        else
            c.Tecla(QStringLiteral("alt+a"));
        ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("Panel6")));
        if (reflexo == AoVerOAviso) {
            ASSERT_EQ(c.Pergunta(QStringLiteral("habilitado btnNext")), QLatin1String("0"))
                << "the warning's answers were back before it was seen";
            c.Tecla(QStringLiteral("Return"));
        }
    };
    for (const Reflexo reflexo : {AtrasDoAvancar, AoVerOAviso}) {
        const QString nome = reflexo == AtrasDoAvancar ? QStringLiteral("atras_do_avancar") : QStringLiteral("ao_ver");
        SCOPED_TRACE(::testing::Message() << "reflex Enter " << nome.toStdString());
        ASSERT_NO_FATAL_FAILURE(ateOAviso(reflexo));
        if (c.Pergunta(QStringLiteral("habilitado btnNext")) == QLatin1String("0"))
            c.Foto(QStringLiteral("aviso_cinza_") + nome);
        ASSERT_TRUE(c.EsperaHabilitado(QStringLiteral("btnNext")));
        ASSERT_TRUE(c.EsperaTeclas());
        EXPECT_TRUE(Visivel(c, QStringLiteral("Panel6"))) << "the Enter of the first second passed the warning";
        EXPECT_FALSE(Visivel(c, QStringLiteral("Panel4")));
        c.Tecla(QStringLiteral("Escape"));
        ASSERT_TRUE(c.EsperaSumir(kRestauraTitulo));
        ASSERT_TRUE(c.EsperaTeclas());
    }
    ASSERT_NO_FATAL_FAILURE(ateOAviso(Nenhum));
    ASSERT_TRUE(c.EsperaHabilitado(QStringLiteral("btnNext")));
    c.Foto(QStringLiteral("aviso_lido"));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("Panel4")));
    EXPECT_EQ(c.Pergunta(QStringLiteral("texto Label7")).toStdString(), "Restauração de cópia de segurança efetuada com sucesso.");
}

// --- import --------------------------------------------------------------------------

// Ctrl+I, the file's path, Avançar to the declarant's data, then Avançar
// and the keys typed at once.
// `clique`: Avançar clicked instead of Alt+A.
void ComecaImportacao(Condutor &c, const QString &arquivo, const QStringList &adiante, bool clique = false)
{
    c.Tecla(QStringLiteral("ctrl+i"));
    c.Digita(arquivo);
    ASSERT_TRUE(c.EsperaJanela(kImportaTitulo));
    c.Tecla(QStringLiteral("alt+a"));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("PnDeclarante")));
    ASSERT_TRUE(c.EsperaTeclas());
    if (clique) {
        ASSERT_TRUE(c.ClicaEm(QStringLiteral("btnNext"), adiante));
    } else {
        c.Teclas(QStringList{QStringLiteral("alt+a")} + adiante);
    }
}

QString Importado(const janela::Programa &programa, const QByteArray &conteudo = kArquivoImportado)
{
    const QString caminho = programa.Home() + QStringLiteral("/IMPORTA.DEC");
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size() ? caminho : QString();
}

// The program on a new folder, `conteudo` imported from the main window, and
// its declaration opened (Ctrl+A, Enter on the first of the list).
void ComImportadaAberta(Condutor &c, const janela::Programa &programa, const QByteArray &conteudo)
{
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    c.Tecla(QStringLiteral("Escape")); // the start dialog, to the main window
    ASSERT_TRUE(c.EsperaJanela(janela::kPrincipal));
    const QString arquivo = Importado(programa, conteudo);
    ASSERT_FALSE(arquivo.isEmpty());
    ASSERT_NO_FATAL_FAILURE(janela::Importa(c, arquivo));
    c.Tecla(QStringLiteral("ctrl+a"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Abrir declaração")));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Zorv 2014 - .* - Versão 1\\.2")));
    ASSERT_TRUE(c.EsperaTeclas());
}

void ImportaTudo(Condutor &c, const janela::Programa &programa, const QStringList &adiante, bool clique)
{
    QString foco;
    ASSERT_NO_FATAL_FAILURE(ComDeclaracao(c, foco));
    const QString arquivo = Importado(programa);
    ASSERT_FALSE(arquivo.isEmpty());
    ASSERT_NO_FATAL_FAILURE(ComecaImportacao(c, arquivo, adiante, clique));
    ASSERT_TRUE(c.Ate(QStringLiteral("a importação não terminou"), [&] {
        return !Ativa(c, kImportaTitulo) || Visivel(c, QStringLiteral("PnResultado"));
    }));
    c.Foto(QStringLiteral("importacao"));
    // Done, its result shown or ended by the Enter typed ahead; cancelled,
    // it would offer its report.
    ASSERT_TRUE(Ativa(c, kImportaTitulo) || Ativa(c, QStringLiteral("Zorv 2014 - Versão 1.2")))
        << c.JanelaAtiva().toStdString() << ": a importação foi cancelada";
    if (Ativa(c, kImportaTitulo)) {
        EXPECT_TRUE(c.EsperaTexto(QStringLiteral("VlAdicionados"), QStringLiteral("3")));
        c.Tecla(QStringLiteral("alt+o"));
        ASSERT_TRUE(c.EsperaSumir(kImportaTitulo));
    }
    // The wizard's Concluir leaves the main window without a declaration
    // open: no field has the cursor after it.
    ASSERT_NO_FATAL_FAILURE(Sai(c));
    ASSERT_TRUE(QFileInfo::exists(programa.Declaracao(kImportadoCnpj, 2013))) << "a importação foi cancelada";
    const auto itens = Linhas(programa.Declaracao(kImportadoCnpj, 2013),
                              QStringLiteral("SELECT E_NR_PF_PJ FROM ZORV_ITENS ORDER BY E_NR_PF_PJ"));
    EXPECT_EQ(itens.size(), 3u) << "a importação não gravou todos os beneficiários";
    SoArquivosListados(programa);
}

TEST_P(Trabalho, AnImportStoresEveryRow)
{
    JANELA_INICIA();
    ImportaTudo(c, programa, adiante().teclas, false);
}

// Avançar clicked: no release of a key that started the job comes before
// the keys typed at once, and the first of them is the first the running
// page is asked about, before it could be seen.
TEST_P(Trabalho, AnImportStartedByAClickStoresEveryRow)
{
    JANELA_INICIA();
    ImportaTudo(c, programa, adiante().teclas, true);
}

// --- repair --------------------------------------------------------------------------

const QString kReparoTitulo = QStringLiteral("Verificação de consistência do banco de dados");

// Ferramentas > "Verificação de consistência do banco de dados", Enter on
// the declaration the list shows, "Sim" to its warning and the keys typed at
// once: the run, which Esc and its stop button interrupt by a question once it
// is on the screen, asks nothing and ends; then the keys reach the window: an
// Esc closes it.
TEST_P(Trabalho, ARepairRunsWhole)
{
    JANELA_INICIA();
    QString foco;
    ASSERT_NO_FATAL_FAILURE(ComDeclaracao(c, foco));
    c.Teclas({QStringLiteral("alt+f"), QStringLiteral("b")});
    ASSERT_TRUE(c.EsperaJanela(kReparoTitulo));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Verificação de consistência")));
    c.Teclas(QStringList{QStringLiteral("alt+s")} + adiante().teclas);
    // Ended, or its window closed by the Esc typed ahead once it ended; a
    // question to stop it would be on the screen instead.
    ASSERT_TRUE(c.Ate(QStringLiteral("o reparo não terminou"), [&] {
        const QString ativa = c.JanelaAtiva();
        const QString registro = c.Pergunta(QStringLiteral("texto Memo1"));
        return registro.contains(QStringLiteral("... concluída !")) || QRegularExpression(janela::kPrincipal).match(ativa).hasMatch()
               || (ativa == QStringLiteral("Verificação de consistência") && registro.startsWith(QStringLiteral("ARQUIVO")));
    }));
    c.Foto(QStringLiteral("reparo"));
    const QString ativa = c.JanelaAtiva();
    ASSERT_TRUE(ativa == kReparoTitulo || QRegularExpression(janela::kPrincipal).match(ativa).hasMatch())
        << ativa.toStdString() << ": uma tecla digitada antes perguntou se o reparo para";
    ASSERT_TRUE(c.EsperaTeclas()); // the keys typed ahead, handed on after the run
    if (adiante().teclas == QStringList{QStringLiteral("Escape")}) {
        EXPECT_TRUE(c.EsperaSumir(kReparoTitulo)) << "o Esc digitado antes se perdeu";
    } else {
        EXPECT_EQ(c.JanelaAtiva(), kReparoTitulo);
    }
}

// --- printing ------------------------------------------------------------------------

// The program started with one of the probe's switches set.
#define JANELA_INICIA_COM(variavel, valor)                                                                             \
    janela::TelaX tela;                                                                                                \
    ASSERT_TRUE(tela.Erro().isEmpty()) << tela.Erro().toStdString();                                                   \
    janela::Programa programa(tela);                                                                                   \
    janela::Condutor c(tela, programa);                                                                                \
    programa.Define(QStringLiteral(variavel), QStringLiteral(valor));                                                  \
    ASSERT_TRUE(programa.Inicia()) << janela::Programa::Executavel().toStdString()

const QString kPreviewTitulo = QStringLiteral("Visualizar Impressão");

// Ctrl+M, G: the management report goes straight to its preview, which
// makes its pages once it is on the screen, reading its stop button between
// them; the keys typed at once wait for the pages, then reach the preview:
// an Esc closes it.
TEST_P(Trabalho, APreviewMakesItsPagesWhole)
{
    // Its pages begun a second after it is shown: the keys typed at once
    // have reached it before.
    JANELA_INICIA_COM("ZORV_SONDA_VISUALIZACAO", "1000");
    QString foco;
    ASSERT_NO_FATAL_FAILURE(ComDeclaracao(c, foco));
    ASSERT_NO_FATAL_FAILURE(janela::FechaDeclaracao(c));
    c.Teclas(QStringList{QStringLiteral("ctrl+m"), QStringLiteral("g")} + adiante().teclas);
    if (adiante().teclas == QStringList{QStringLiteral("Escape")}) {
        // Shown, then closed by the Esc once its pages are made.
        ASSERT_TRUE(c.Ate(QStringLiteral("a visualização não apareceu"),
                          [&] { return c.Pergunta(QStringLiteral("vistas")).split(u'\t').contains(kPreviewTitulo); }));
        EXPECT_TRUE(c.EsperaSumir(kPreviewTitulo)) << "o Esc digitado antes se perdeu";
        return;
    }
    ASSERT_TRUE(c.Ate(QStringLiteral("as páginas não ficaram prontas"),
                      [&] { return c.Pergunta(QStringLiteral("habilitado Print")) == QLatin1String("1"); }));
    ASSERT_TRUE(c.EsperaTeclas()); // the keys typed ahead, handed on after the pages
    c.Foto(QStringLiteral("visualizacao"));
    EXPECT_EQ(c.JanelaAtiva(), kPreviewTitulo);
}

// --- totals ------------------------------------------------------------------------

// A declaration whose stored totals are not current (an import, a rebuild
// cancelled before): opening it (Ctrl+A, Enter) rebuilds them in a window of
// their own with its "Cancelar". The keys typed at once behind the Enter are
// not that window's: the totals are rebuilt whole, and the keys reach the
// main window after it.
TEST_P(Trabalho, OpeningRebuildsTheTotalsWhole)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    c.Tecla(QStringLiteral("Escape")); // the start dialog, to the main window
    ASSERT_TRUE(c.EsperaJanela(janela::kPrincipal));
    const QString arquivo = Importado(programa);
    ASSERT_FALSE(arquivo.isEmpty());
    ASSERT_NO_FATAL_FAILURE(janela::Importa(c, arquivo));
    ASSERT_NO_FATAL_FAILURE(Sai(c));
    // Its totals not current, as a rebuild cancelled leaves them; the
    // program started again.
    bancos::Executa(programa.Declaracao(kImportadoCnpj, 2013),
                    QStringLiteral("update RESUMOS set TOT_BENEF = 0, TOT_REND = 0, TOT_IRRF = 0, OK = 0"));
    ASSERT_TRUE(programa.Inicia());
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    c.Tecla(QStringLiteral("Escape"));
    ASSERT_TRUE(c.EsperaJanela(janela::kPrincipal));
    c.Tecla(QStringLiteral("ctrl+a"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Abrir declaração")));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Teclas(QStringList{QStringLiteral("Return")} + adiante().teclas);
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Zorv 2014 - .* - Versão 1\\.2")));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("totais"));
    // The company's name has the cursor, its text selected: a Space or the
    // word typed ahead lands in it (in the order of kAdiante).
    static const char *const kNome[] = {"EMPRESA MODELO LTDA", " ", "EMPRESA MODELO LTDA", "silva"};
    EXPECT_EQ(c.Pergunta(QStringLiteral("foco")).toStdString(), "DeNome\tZorv2014");
    EXPECT_EQ(c.Pergunta(QStringLiteral("texto DeNome")).toStdString(), kNome[GetParam()]);
    c.Tecla(QStringLiteral("Escape")); // the stored name again, for the way out
    ASSERT_NO_FATAL_FAILURE(Sai(c));
    const auto resumo = Linhas(programa.Declaracao(kImportadoCnpj, 2013),
                               QStringLiteral("SELECT OK, TOT_BENEF FROM RESUMOS WHERE E_FONTE_DK = 1"));
    ASSERT_EQ(resumo.size(), 1u);
    EXPECT_EQ(resumo[0].value(0), QStringLiteral("1")) << "os totais não foram refeitos";
    EXPECT_EQ(resumo[0].value(1).toDouble(), 3.0);
}

// --- transmission ------------------------------------------------------------------

const QString kTransmissaoTitulo = QStringLiteral("Transmissão de declaração");

// The delivery files' folder of the declaration, under the home.
QString PastaEntrega(const janela::Programa &programa)
{
    return programa.Home() + QStringLiteral("/Declaracoes Gravadas VRQ/Zorv2014/") + kCnpj + QStringLiteral("/2013/");
}

// The declaration with its responsible persons and one beneficiary, the
// cursor in the beneficiary's grid.
void ComBeneficiario(Condutor &c, const QString &nome = QStringLiteral("ANA PAULA SOUZA"))
{
    ASSERT_NO_FATAL_FAILURE(janela::PrimeiroInicio(c));
    ASSERT_NO_FATAL_FAILURE(janela::NovaDeclaracaoPJ(c, kCnpj, QStringLiteral("EMPRESA TRANSMITE LTDA"), {}, [&c] {
        c.Tecla(QStringLiteral("Tab"));
        c.Digita(QStringLiteral("52998224725"));
    }));
    c.Teclas({QStringLiteral("Tab"), QStringLiteral("Tab")});
    for (const QString &campo : {QStringLiteral("11144477735"), QStringLiteral("MARIA DAS DORES"), QStringLiteral("61"),
                                 QStringLiteral("33334444"), QStringLiteral("12"), QStringLiteral("33335555"),
                                 QStringLiteral("maria@transmite.com.br")}) {
        c.Digita(campo);
        c.Tecla(QStringLiteral("Tab"));
    }
    c.Tecla(QStringLiteral("alt+b"));
    c.Digita(QStringLiteral("52998224725"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(nome);
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("0561"));
    c.Tecla(QStringLiteral("Tab"));
    c.Valor(QStringLiteral("4000,00"));
    c.Valor(QStringLiteral("60,00"));
    ASSERT_TRUE(c.EsperaTeclas());
}

// The reception stand-in named for the transmission, with `recepcao`'s
// switches (read again for each file sent).
void Recepcao(const janela::Programa &programa, const QByteArray &recepcao)
{
    QFile ini(programa.Arquivo(QStringLiteral("quorvex.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Quorvex]\r\nVersao=201401\r\nPath=" + janela::Plugins().toLocal8Bit()
              + "\r\n[Recepcao]\r\nDataHora=31/12/2013 23:59:58\r\n" + recepcao);
}

// Ctrl+G on the open declaration, the first unit, the pending-error check,
// the default folder: the delivery file's writing starts.
void ComecaGravacao(Condutor &c)
{
    c.Tecla(QStringLiteral("ctrl+g"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Gravação da declaração")));
    c.Teclas({QStringLiteral("Down"), QStringLiteral("Return")});
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("FrZorvVerifica")));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("EdArquivo")));
    c.Tecla(QStringLiteral("Return"));
}

// That declaration written to its delivery file (Ctrl+G, "Não" to
// transmitting at once), and the reception stand-in named for the
// transmission, with `recepcao`'s switches.
void ComEntregaGravada(Condutor &c, const janela::Programa &programa, QString &dec, const QByteArray &recepcao = {})
{
    ASSERT_NO_FATAL_FAILURE(ComBeneficiario(c));
    dec = PastaEntrega(programa) + kCnpj + QStringLiteral("-ZORV-2014-2013-ORIGI-NORMAL.DEC");
    ASSERT_NO_FATAL_FAILURE(ComecaGravacao(c));
    ASSERT_TRUE(c.EsperaArquivo(dec));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("RBNao")));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("Label16")));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaSumir(QStringLiteral("Gravação da declaração")));
    ASSERT_NO_FATAL_FAILURE(Recepcao(programa, recepcao));
}

// Ctrl+T, the note's Enter, then Shift+Down to choose the two files the list
// found, and Enter with the keys typed at once. The reception holds its
// answer to the first file until the test lets it go, so that the keys are
// waiting while the files go: the sending is neither stopped ("Parar" has
// the keyboard while it runs) nor skipped; both files go and their receipts
// are written, and the keys reach the wizard after it: the Return goes on to
// the closing question (the word's "s" answers it), an Esc ends the wizard.
TEST_P(Trabalho, ATransmissionSendsTheFileWhole)
{
    JANELA_INICIA();
    QString dec;
    const QString segue = programa.Arquivo(QStringLiteral("segue"));
    ASSERT_NO_FATAL_FAILURE(ComEntregaGravada(c, programa, dec, "Espera=" + segue.toLocal8Bit() + "\r\n"));
    const QString copia = PastaEntrega(programa) + kCnpj + QStringLiteral("-ZORV-2014-2013-ORIGI-COPIA.DEC");
    ASSERT_TRUE(QFile::copy(dec, copia));
    const QStringList recibos{dec.left(dec.size() - 4) + QStringLiteral(".REC"), copia.left(copia.size() - 4) + QStringLiteral(".REC")};
    c.Tecla(QStringLiteral("ctrl+t"));
    ASSERT_TRUE(c.EsperaJanela(kTransmissaoTitulo));
    c.Tecla(QStringLiteral("Return")); // the note on the transmission program
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DbgGeradas")));
    c.Tecla(QStringLiteral("shift+Down"));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Teclas(QStringList{QStringLiteral("Return")} + adiante().teclas);
    // The first file answered, the keys typed ahead queued behind it.
    ASSERT_TRUE(c.Ate(QStringLiteral("nenhum arquivo foi recebido"),
                      [&] { return QFileInfo::exists(recibos[0]) || QFileInfo::exists(recibos[1]); }));
    ASSERT_TRUE(QFile(segue).open(QIODevice::WriteOnly)); // lets the reception answer
    for (const QString &recibo : recibos)
        ASSERT_TRUE(c.EsperaArquivo(recibo)) << "a transmissão foi interrompida ou pulada";
    ASSERT_TRUE(c.EsperaTeclas()); // the keys typed ahead, handed on after the sending
    c.Foto(QStringLiteral("transmissao"));
    const QString ativa = c.JanelaAtiva();
    const QStringList &teclas = adiante().teclas;
    if (teclas.size() > 1) {
        // The word's "s" answers the closing question: the receipt's printing.
        EXPECT_EQ(ativa.toStdString(), "Impressão - Recibo de entrega") << "a palavra digitada antes se perdeu";
    } else if (teclas.first() == QLatin1String("Return")) {
        EXPECT_EQ(ativa.toStdString(), "Confirmação") << "o Enter digitado antes se perdeu";
    } else if (teclas.first() == QLatin1String("Escape")) {
        EXPECT_TRUE(c.EsperaSumir(kTransmissaoTitulo)) << "o Esc digitado antes se perdeu";
    } else {
        EXPECT_EQ(ativa.toStdString(), kTransmissaoTitulo.toStdString());
    }
}

// --- printing straight to the printer ----------------------------------------------

// The program with the print server's PDF queue as its default printer.
#define JANELA_INICIA_COM_IMPRESSORA()                                                                                 \
    if (::geteuid() != 0)                                                                                              \
        GTEST_SKIP() << "the PDF queue's backend (cups-pdf) runs only for root; ./test.sh runs the tests as root";    \
    testsupport::ServidorCups servidor;                                                                                \
    const QString falha = servidor.Inicia();                                                                           \
    if (!falha.isEmpty())                                                                                              \
        GTEST_SKIP() << "no print server for this test: " << qPrintable(falha);                                        \
    const QString fila = testsupport::AdicionaFilaPdf(servidor);                                                       \
    ASSERT_TRUE(fila.isEmpty()) << qPrintable(fila);                                                                   \
    janela::TelaX tela;                                                                                                \
    ASSERT_TRUE(tela.Erro().isEmpty()) << tela.Erro().toStdString();                                                   \
    janela::Programa programa(tela);                                                                                   \
    janela::Condutor c(tela, programa);                                                                                \
    programa.Define(QStringLiteral("CUPS_SERVER"), servidor.Socket());                                                 \
    ASSERT_TRUE(programa.Inicia()) << janela::Programa::Executavel().toStdString()

// The reports' option "Imprimir": to the printer, no preview.
void ImprimeNaImpressora(const janela::Programa &programa)
{
    QFile opcoes(programa.Arquivo(QStringLiteral("DADOS/Zorv.ini")));
    ASSERT_TRUE(opcoes.open(QIODevice::Append));
    opcoes.write("[Relatorio]\r\nImpressao=Imprimir\r\n");
}

// Ctrl+M, C, T with the reports' option "Imprimir": the statements go to the
// print server's PDF queue (the server's default printer) behind a progress
// window whose "Cancelar" stops them. The keys typed at once, and a mark
// after them, are not the progress window's: the statements are printed
// whole, and the keys and the mark reach the declaration's window after.
TEST_P(Trabalho, PrintingToThePrinterPrintsEveryStatement)
{
    JANELA_INICIA_COM_IMPRESSORA();
    // The beneficiary named after the case: the queue's folder is shared.
    const QString nome = QStringLiteral("ANA IMPRESSA ") + QString::fromLatin1(adiante().nome).toUpper();
    ASSERT_NO_FATAL_FAILURE(ComBeneficiario(c, nome));
    ASSERT_NO_FATAL_FAILURE(ImprimeNaImpressora(programa));
    const int marcas = c.Pergunta(QStringLiteral("marcas")).toInt();
    const QDateTime inicio = QDateTime::currentDateTime().addSecs(-1);
    c.Teclas(QStringList{QStringLiteral("ctrl+m"), QStringLiteral("c"), QStringLiteral("t")} + adiante().teclas
             + QStringList{QStringLiteral("XF86Launch5")});
    const QStringList pdfs =
        testsupport::EsperaPdfs(inicio, [&](const QString &pdf) { return janela::TextoPdf(pdf).contains(nome); });
    ASSERT_FALSE(pdfs.isEmpty()) << "a impressão foi cancelada; o servidor disse:\n" << qPrintable(servidor.Registro());
    for (const QString &pdf : pdfs)
        QFile::remove(pdf);
    ASSERT_TRUE(c.EsperaTeclas()); // the keys typed ahead, handed on after the printing
    c.Foto(QStringLiteral("impressao"));
    EXPECT_GT(c.Pergunta(QStringLiteral("marcas")).toInt(), marcas) << "as teclas digitadas antes se perderam";
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Zorv 2014 - .* - Versão 1\\.2$")).match(c.JanelaAtiva()).hasMatch())
        << c.JanelaAtiva().toStdString();
}

// The name of the person of no amount `i` of the case.
QString Zerada(const QByteArray &caso, int i)
{
    return QString::fromLatin1("ZERADA " + caso + ' ' + janela::Letras(i));
}

// A company's declaration of 2013 with `zerados` persons whose every amount
// is zero and one person paid, named after `caso` (the queue's folder is
// shared), in the order of their numbers: the statements are made in that
// order, so the persons of no amount come first.
QByteArray ComZerados(const QByteArray &caso, int zerados)
{
    QByteArray texto = "ZORV|2014|2013|N||F8UCL6S|\n"
                       "RESPO|12345678909|JOAO DA SILVA|61|33334444||||\n"
                       "DECPJ|11444777000161|EMPRESA ZERADA LTDA|0|12345678909|N|N|N|N|N|N|N||\n"
                       "IDREC|0561|\n";
    for (int i = 0; i < zerados; ++i)
        texto += "BPFDEC|" + janela::Cpf(200000000 + i * 7919).toLatin1() + '|' + Zerada(caso, i).toLatin1()
                 + "||\nRTRT|0|||||||||||||\n";
    texto += "BPFDEC|52998224725|MARIA PAGA " + caso + "||\nRTRT|200000|||||||||||||\n";
    return texto + "FIMZORV|\n";
}

// Ctrl+M, C, T to the printer on a declaration whose persons with no amount
// above zero get no statement: they are written to a text file a line each
// as the statements are made, and that file, read back a line each, is
// printed as the list of statements not printed. The persons of no amount
// come first and are many, so that the progress window takes the keyboard
// while their lines are written: the keys typed at once, held since it came
// up, must not reach its "Cancelar" then, nor the keys typed on while it
// shows (read between two lines, they would hand it those typed ahead, which
// cancel the printing). They are not the job's: the list comes out whole,
// the file holds every such person, and the keys reach the declaration's
// window after: the word lands in the field with the cursor.
TEST_P(Trabalho, PrintingTheStatementsWritesTheListOfThoseNotPrintedWhole)
{
    JANELA_INICIA_COM_IMPRESSORA();
    const QByteArray caso = QByteArray(adiante().nome).toUpper();
    constexpr int kZerados = 300;
    ASSERT_NO_FATAL_FAILURE(ComImportadaAberta(c, programa, ComZerados(caso, kZerados)));
    ASSERT_NO_FATAL_FAILURE(ImprimeNaImpressora(programa));
    const QDateTime inicio = QDateTime::currentDateTime().addSecs(-1);
    c.Teclas(QStringList{QStringLiteral("ctrl+m"), QStringLiteral("c"), QStringLiteral("t")} + adiante().teclas);
    // And on while the progress shows, as a clerk types on: keys read between
    // two lines would hand the progress window those typed ahead.
    ASSERT_TRUE(c.Ate(QStringLiteral("o andamento da impressão não apareceu"), [&] {
        return c.Pergunta(QStringLiteral("vistas")).split(u'\t').contains(QStringLiteral("Impressão"));
    }));
    ASSERT_TRUE(MarcaChega(c, QStringLiteral("depois da impressão")));
    const QString ultimo = Zerada(caso, kZerados - 1);
    const QStringList pdfs =
        testsupport::EsperaPdfs(inicio, [&](const QString &pdf) { return janela::TextoPdf(pdf).contains(ultimo); });
    ASSERT_FALSE(pdfs.isEmpty()) << "a lista dos comprovantes não impressos não saiu inteira (a impressão foi "
                                    "cancelada?); o servidor disse:\n"
                                 << qPrintable(servidor.Registro());
    const QString paga = QStringLiteral("MARIA PAGA ") + QString::fromLatin1(caso);
    for (const QString &pdf : pdfs + testsupport::EsperaPdfs(inicio, [&](const QString &pdf) {
                                  return janela::TextoPdf(pdf).contains(paga);
                              }))
        QFile::remove(pdf);
    ASSERT_TRUE(c.EsperaTeclas()); // the keys typed ahead, handed on after the printing
    c.Foto(QStringLiteral("impressao"));
    QFile lista(programa.Arquivo(QStringLiteral("DADOS/ErroImp/ImprComp.err")));
    ASSERT_TRUE(lista.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(lista.readAll()).count(QStringLiteral(";ZERADA ")), kZerados);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Zorv 2014 - .* - Versão 1\\.2$")).match(c.JanelaAtiva()).hasMatch())
        << c.JanelaAtiva().toStdString();
    if (adiante().teclas.size() > 1) {
        const QString campo = c.Pergunta(QStringLiteral("foco")).section(u'\t', 0, 0);
        EXPECT_TRUE(c.EsperaTexto(campo, QStringLiteral("(?i).*silva"))) << "a palavra digitada antes se perdeu";
    }
}

INSTANTIATE_TEST_SUITE_P(Adiante, Trabalho, ::testing::Range(0, 4), NomeDoCaso);

// --- stopped on purpose by the button, once the progress shows ---------------------

// Each step of the job slowed down, so that the click lands while it runs.
#define JANELA_INICIA_LENTO(ms) JANELA_INICIA_COM("ZORV_SONDA_PASSO", ms)

// The automatic backup stopped: the program ends and leaves no half copy.
TEST(TrabalhoCancelado, TheAutomaticBackupStoppedLeavesNoHalfCopy)
{
    JANELA_INICIA_LENTO("150");
    QString foco;
    ASSERT_NO_FATAL_FAILURE(ComDeclaracao(c, foco));
    const QString copia = programa.Arquivo(QStringLiteral("CopSeg/copsegauto.cmp"));
    QFile::remove(copia);
    c.Teclas({QStringLiteral("alt+d"), QStringLiteral("s")});
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Sair do programa")));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.ClicaEm(QStringLiteral("BotaoCancelar")));
    ASSERT_TRUE(c.EsperaFim());
    EXPECT_EQ(programa.Codigo(), 0);
    EXPECT_FALSE(QFileInfo::exists(copia + QStringLiteral(".tmp"))) << "ficou o arquivo de trabalho da cópia";
    // The job ends whole or as if not begun: on a loaded machine the click
    // can reach the window as its last step ends, and a whole copy is no
    // half copy. Whatever stands under the copy's name reads back whole.
    if (QFileInfo::exists(copia)) {
        QProcess teste;
        teste.start(QStringLiteral("python3"), {QStringLiteral("-m"), QStringLiteral("zipfile"), QStringLiteral("-t"), copia});
        ASSERT_TRUE(teste.waitForFinished(60000));
        EXPECT_EQ(teste.exitCode(), 0) << "ficou uma cópia pela metade: " << teste.readAllStandardError().toStdString();
        EXPECT_TRUE(QString::fromUtf8(teste.readAllStandardOutput()).contains(QStringLiteral("Done testing")))
            << "a cópia não foi lida inteira";
    }
}

TEST(TrabalhoCancelado, ABackupStoppedLeavesNoHalfCopy)
{
    JANELA_INICIA_LENTO("150");
    QString foco;
    ASSERT_NO_FATAL_FAILURE(ComDeclaracao(c, foco));
    const QString copia = programa.Arquivo(QStringLiteral("CopSeg/CopSeg.cmp"));
    ASSERT_NO_FATAL_FAILURE(ComecaCopia(c, {}));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("Panel4")));
    ASSERT_TRUE(c.ClicaEm(QStringLiteral("btnCancel"))); // the wizard ends, cancelled
    // On this small database the click may land once the archive is whole
    // already: the page of success shows then, its "Cancelar" off, and
    // "Concluir" closes it with the copy kept whole.
    ASSERT_TRUE(c.Ate(QStringLiteral("a cópia nem parou nem terminou"), [&] {
        return !c.Janelas().contains(kCopiaTitulo) || Visivel(c, QStringLiteral("Panel5"));
    }));
    if (c.Janelas().contains(kCopiaTitulo)) {
        c.Foto(QStringLiteral("inteira"));
        EXPECT_GT(QFileInfo(copia).size(), 0) << "a página de sucesso sem a cópia";
        c.Tecla(QStringLiteral("Return"));
    }
    ASSERT_TRUE(c.EsperaSumir(kCopiaTitulo));
    c.Foto(QStringLiteral("cancelada"));
    // The archive is written beside its name and takes it once whole: a
    // stop leaves no work file.
    const QStringList restos = QDir(QFileInfo(copia).path()).entryList(QDir::Files);
    EXPECT_TRUE(restos.isEmpty() || restos == QStringList{QStringLiteral("CopSeg.cmp")}) << restos.join(u' ').toStdString();
}

TEST(TrabalhoCancelado, ARestoreStoppedKeepsTheDatabase)
{
    JANELA_INICIA_LENTO("150");
    QString foco;
    ASSERT_NO_FATAL_FAILURE(ComDeclaracao(c, foco));
    const QString copia = programa.Arquivo(QStringLiteral("CopSeg/CopSeg.cmp"));
    ASSERT_NO_FATAL_FAILURE(ComecaCopia(c, {}));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("Panel5")));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaSumir(kCopiaTitulo));
    ASSERT_NO_FATAL_FAILURE(ComecaRestauracao(c, copia, {}));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("Panel3")));
    ASSERT_TRUE(c.ClicaEm(QStringLiteral("btnCancel"))); // the wizard ends, cancelled
    ASSERT_TRUE(c.EsperaSumir(kRestauraTitulo));
    c.Foto(QStringLiteral("cancelada"));
    ASSERT_NO_FATAL_FAILURE(Sai(c));
    EXPECT_EQ(Linhas(programa.Arquivo(QStringLiteral("DADOS/Zorv.FDB")), QStringLiteral("SELECT ARQUIVO FROM ZORVS")).size(), 1u);
    SoArquivosListados(programa);
}

// A transmission of two files, its window closed (the window manager's
// Alt+F4) while the first goes: the window, its "Parar" and its results stay
// while the second goes, and the wizard ends once the sending is done, both
// receipts written. The reception holds each answer until the test lets it
// go.
TEST(TrabalhoCancelado, ATransmissionClosedWhileItSendsKeepsItsWindowToTheEnd)
{
    JANELA_INICIA();
    QString dec;
    const QString segue = programa.Arquivo(QStringLiteral("segue"));
    const QString segue2 = programa.Arquivo(QStringLiteral("segue2"));
    ASSERT_NO_FATAL_FAILURE(ComEntregaGravada(c, programa, dec, "Espera=" + segue.toLocal8Bit() + "\r\n"));
    const QString copia = PastaEntrega(programa) + kCnpj + QStringLiteral("-ZORV-2014-2013-ORIGI-COPIA.DEC");
    ASSERT_TRUE(QFile::copy(dec, copia));
    const QStringList recibos{dec.left(dec.size() - 4) + QStringLiteral(".REC"), copia.left(copia.size() - 4) + QStringLiteral(".REC")};
    const auto recebidos = [&] { return int(QFileInfo::exists(recibos[0])) + int(QFileInfo::exists(recibos[1])); };
    c.Tecla(QStringLiteral("ctrl+t"));
    ASSERT_TRUE(c.EsperaJanela(kTransmissaoTitulo));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("DbgGeradas")));
    c.Tecla(QStringLiteral("shift+Down"));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.Ate(QStringLiteral("nenhum arquivo foi recebido"), [&] { return recebidos() == 1; }));
    ASSERT_NO_FATAL_FAILURE(Recepcao(programa, "Espera=" + segue2.toLocal8Bit() + "\r\n")); // the second held too
    c.Tecla(QStringLiteral("alt+F4"));
    ASSERT_TRUE(QFile(segue).open(QIODevice::WriteOnly));
    ASSERT_TRUE(c.Ate(QStringLiteral("o segundo arquivo não foi enviado"), [&] { return recebidos() == 2; }));
    c.Foto(QStringLiteral("fechada-no-envio"));
    EXPECT_TRUE(c.Janelas().contains(kTransmissaoTitulo)) << "a janela sumiu com o envio em curso";
    ASSERT_TRUE(QFile(segue2).open(QIODevice::WriteOnly));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Confirmação"))); // the receipts' printing offered
    c.Foto(QStringLiteral("recibos"));
    EXPECT_FALSE(c.Janelas().contains(kTransmissaoTitulo));
}

// An import stopped keeps what it committed, listed; no file stays that no
// list shows.
TEST(TrabalhoCancelado, AnImportStoppedLeavesNoUnlistedFile)
{
    // A line every two seconds: the click lands before the declarant is written.
    JANELA_INICIA_LENTO("2000");
    QString foco;
    ASSERT_NO_FATAL_FAILURE(ComDeclaracao(c, foco));
    const QString arquivo = Importado(programa);
    ASSERT_FALSE(arquivo.isEmpty());
    ASSERT_NO_FATAL_FAILURE(ComecaImportacao(c, arquivo, {}));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("PnAnalise")));
    ASSERT_TRUE(c.ClicaEm(QStringLiteral("btnCancel")));
    ASSERT_TRUE(c.Ate(QStringLiteral("a importação não parou"), [&] {
        return !Ativa(c, kImportaTitulo) || Visivel(c, QStringLiteral("PnResultado"));
    }));
    c.Foto(QStringLiteral("cancelada"));
    if (Ativa(c, kImportaTitulo)) {
        c.Tecla(QStringLiteral("alt+o"));
        ASSERT_TRUE(c.EsperaSumir(kImportaTitulo));
    }
    ASSERT_NO_FATAL_FAILURE(Sai(c));
    SoArquivosListados(programa);
}


// Persons enough that writing their delivery file lasts well beyond the
// test's look at it (over a second on a loaded machine).
constexpr int kPagosGravacaoLonga = 3000;

// A company's declaration of 2013 (the CNPJ of the delivery folder above)
// with `pagos` persons paid under 0561, in the order of their numbers.
QByteArray ComPagos(int pagos)
{
    QByteArray texto = "ZORV|2014|2013|N||F8UCL6S|\n"
                       "RESPO|12345678909|JOAO DA SILVA|61|33334444||||\n"
                       "DECPJ|" + kCnpj.toLatin1() + "|EMPRESA GRAVADA LTDA|0|12345678909|N|N|N|N|N|N|N||\n"
                       "IDREC|0561|\n";
    for (int i = 0; i < pagos; ++i)
        texto += "BPFDEC|" + janela::Cpf(300000000 + i * 7919).toLatin1() + "|PAGO " + janela::Letras(i)
                 + "||\nRTRT|100000|100000|100000|||||||||||\nRTIRF|1500|1500|1500|||||||||||\n";
    return texto + "FIMZORV|\n";
}

// The end of the session (SIGTERM) while the delivery file is written: the
// writing stops as its Cancelar stops it, with no question ("Ao cancelar a
// gravação ..." would wait for good), the half file goes, the program ends
// within seconds with code 0, and the catalogue does not count the
// declaration as written. The declaration is big enough that the writing
// lasts; the program is held (SIGSTOP) once the half file shows, so that
// the signal is sent while it is written, and then let go.
TEST(TrabalhoCancelado, ASignalWhileTheDeliveryFileIsWrittenStopsItAndEndsTheProgram)
{
    JANELA_INICIA();
    ASSERT_NO_FATAL_FAILURE(ComImportadaAberta(c, programa, ComPagos(kPagosGravacaoLonga)));

    const QString dec = PastaEntrega(programa) + kCnpj + QStringLiteral("-ZORV-2014-2013-ORIGI-NORMAL.DEC");
    const QString meio = dec + QStringLiteral(".gravando");
    ASSERT_NO_FATAL_FAILURE(ComecaGravacao(c));
    // Held the moment the half file shows (a look every two milliseconds):
    // the signal comes while the first records are written, far from the
    // file's end.
    QElapsedTimer inicio;
    inicio.start();
    while (!QFileInfo::exists(meio) && programa.Rodando() && inicio.elapsed() < janela::Espera())
        QThread::usleep(2000);
    ASSERT_TRUE(programa.Para(true)) << "o programa terminou antes da gravação";
    const bool escrevendo = QFileInfo::exists(meio) && !QFileInfo::exists(dec);
    if (!escrevendo)
        programa.Para(false);
    ASSERT_TRUE(escrevendo) << "a gravação não começou, ou terminou antes do sinal";
    c.Foto(QStringLiteral("gravando"));
    ASSERT_TRUE(programa.Sinal(SIGTERM));
    QElapsedTimer fim;
    fim.start();
    ASSERT_TRUE(programa.Para(false));
    const bool terminou = programa.EsperaFim(20000 * janela::Fator());
    if (!terminou)
        c.Foto(QStringLiteral("sem-fim"));
    ASSERT_TRUE(terminou) << "o programa ainda roda " << fim.elapsed() << " ms depois do sinal; janelas: "
                          << c.Janelas().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(programa.Codigo(), 0) << programa.Termino().toStdString();
    EXPECT_FALSE(QFileInfo::exists(meio)) << "ficou o arquivo pela metade";
    EXPECT_FALSE(QFileInfo::exists(dec)) << "a gravação foi até o fim";
    // The one declaration of the catalogue.
    const auto status = Linhas(programa.Arquivo(QStringLiteral("DADOS/Zorv.FDB")), QStringLiteral("SELECT IN_STATUS FROM ZORVS"));
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].value(0).toStdString(), "0") << "o catálogo conta a declaração como gravada";
}

} // namespace
