// The import wizard driven through its pages on a real catalogue: a valid file
// imported to the end, a file whose analysis stops (report, nothing stored), a
// second import of the same beneficiaries answered on the duplicate-item page
// with each choice (stored values checked), and the cancel on the declarant
// page and on the duplicate-item page.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QStyleOptionButton>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include "VerificaTela.h"
#include "AssistenteImportacaoTeste.h"
#include "SemImpressoras.h"
#include "database/IBColecaoZorv.h"
#include "ui/Centraliza.h"
#include "ui/ZorvEdit.h"
#include "model/ZorvItem.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "model/Erros.h"
#include "platform/os/Printers.h"
#include "PdfLido.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/FileDialogs.h"
#include "model/Zorv.h"
#include "validador/gui/FAssistImportacao2010.h"
#include "ui_FAssistImportacao2010.h"
#include "ui_FrDecideAcaoBeneficiario.h"
#include "validador/ArquivoDados.h"
#include "validador/ItemConflito.h"
#include "validador/RelatoErrosImp.h"
#include "validador/gui/FrDecideAcaoBeneficiario.h"

using namespace assistenteteste;

namespace {

// What a run says it brought into the declaration's file, as its result page
// and its report show it: operators, holders and dependants, funds, the three
// kinds of court process, accumulated income of the declarant and by process,
// payments abroad, beneficiaries added, replaced and summed.
std::string Importados(const TArquivoDados &d)
{
    const qint64 contagens[] = {d.Operadoras, qint64(d.Titulares) + d.Dependentes, d.Fundos, d.ProcessosTrabalho,
                                d.ProcessosFederal, d.ProcessosEstadual, d.RraDeclarante, d.RraProcesso, d.Remessas,
                                d.BeneficiariosAdicionados, d.BeneficiariosSubstituidos, d.BeneficiariosConsolidados};
    std::string texto;
    for (const qint64 n : contagens)
        texto += std::to_string(n) + ' ';
    return texto;
}
// A run that kept nothing of what it wrote.
const std::string kNadaImportado = "0 0 0 0 0 0 0 0 0 0 0 0 ";

// The same counts as the import report prints them on its first page (the
// three kinds of process in one), "?" for a line not found.
std::string ImportadosNoRelatorio(const QString &pagina)
{
    static const char *const kRotulos[] = {
        "Operadoras de plano de saúde empresarial:", "Titulares/dependentes adicionados:",
        "Fundos ou clubes de investimento:", "Processos da justiça do trabalho:", "Processos da justiça federal:",
        "Processos da justiça estadual e do Distrito Federal:", "Rendimentos recebidos acumuladamente declarante:",
        "Rendimentos recebidos acumuladamente processo:", "Rendimentos pagos a residentes ou domiciliados no exterior:",
        "Beneficiário(s) adicionado(s):", "Beneficiário(s) substituído(s):", "Beneficiário(s) consolidado(s):"};
    const QStringList linhas = pagina.split(u'\n');
    std::string texto;
    for (const char *rotulo : kRotulos) {
        const QString inicio = QString::fromUtf8(rotulo) + u' ';
        QString valor = QStringLiteral("?");
        for (const QString &linha : linhas)
            if (linha.startsWith(inicio))
                valor = linha.mid(inicio.size());
        texto += valor.toStdString() + ' ';
    }
    return texto;
}

TEST_F(AssistenteImportacaoTest, ArquivoValidoImportadoAteOFim)
{
    bool relatorio = true;
    int quantidade = -1;
    // With no error and no warning the result page says nothing of errors.
    EXPECT_TRUE(Importa(QStringLiteral("validador/importa_b.txt"), relatorio, quantidade, QStringLiteral("valido"),
                        [](TFoAssistImportacao2010 *a) {
                            EXPECT_EQ(a->Interface()->VlErros->text(), QStringLiteral("0"));
                            EXPECT_EQ(a->Interface()->VlAvisos->text(), QStringLiteral("0"));
                            EXPECT_FALSE(a->Interface()->lblMnsErro->isVisibleTo(a));
                            EXPECT_FALSE(a->Interface()->CheckMostrRel->isVisibleTo(a));
                        }));
    EXPECT_FALSE(relatorio);
    EXPECT_EQ(quantidade, 0);
    EXPECT_EQ(FoAssistImportacao2010(), nullptr);
    ASSERT_EQ(dialogos.asked.size(), 1u);
    // The open dialog adds "Todos os arquivos (*.*)" before it, once.
    EXPECT_EQ(dialogos.asked[0].filter.toStdString(), "Zorv original (*.dec)");
    // Stored in the declaration's file and listed in the catalogue.
    EXPECT_EQ(Linhas(QStringLiteral("select E_NR_PF_PJ, VL_RENDIME_JAN from ZORV_ITENS order by 1")).join(u'|').toStdString(),
              "111444777 2000.0000|222333444 1000.0000");
    catalogo->Atualizar();
    EXPECT_FALSE(catalogo->Vazia());
    const TArquivoDados &d = TArquivoDados::Instancia();
    EXPECT_EQ(d.BeneficiariosAdicionados, 2);
    EXPECT_TRUE(programa.dir.messages.shown.empty());
}

// A file whose lines bring warnings and no error is imported whole: the
// result page offers the report of the warnings but does not say that errors
// were found.
TEST_F(AssistenteImportacaoTest, SoAvisosOferecemORelatorioSemFalarEmErros)
{
    bool relatorio = false;
    int quantidade = -1;
    EXPECT_TRUE(Importa(QStringLiteral("validador/importa_avisos.txt"), relatorio, quantidade,
                        QStringLiteral("so_avisos"), [](TFoAssistImportacao2010 *a) {
                            Ui::TFoAssistImportacao2010 *ui = a->Interface();
                            EXPECT_EQ(ui->VlErros->text(), QStringLiteral("0"));
                            EXPECT_NE(ui->VlAvisos->text(), QStringLiteral("0"));
                            EXPECT_FALSE(ui->lblMnsErro->isVisibleTo(a));
                            EXPECT_TRUE(ui->CheckMostrRel->isVisibleTo(a));
                            EXPECT_TRUE(ui->CheckMostrRel->isChecked());
                            ui->CheckMostrRel->setChecked(false);
                        }));
    EXPECT_EQ(Linhas(QStringLiteral("select E_NR_PF_PJ from ZORV_ITENS")).join(u'|').toStdString(), "111444777");
}

TEST_F(AssistenteImportacaoTest, DeclarantePaginaMostraOsDadosDoArquivo)
{
    dialogos.answers.push_back(testsupport::fixture(QStringLiteral("validador/importa_b.txt")));
    QuandoAbrir<TFoAssistImportacao2010>([](TFoAssistImportacao2010 *a) {
        EscolheArquivo(a);
        Ui::TFoAssistImportacao2010 *ui = a->Interface();
        EXPECT_EQ(ui->DENome->text().toStdString(), "EMPRESA MODELO LTDA");
        EXPECT_EQ(ui->LbNome->text().toStdString(), "Nome Empresarial");
        EXPECT_EQ(ui->CbAnoCalendario->currentText().toStdString(), "2013");
        EXPECT_EQ(ui->LAlteracaoDados->text().toStdString(), "Dados da declaração para importação:");
        EXPECT_TRUE(ui->chkEspecial->isVisibleTo(a));
        EXPECT_TRUE(a->BotaoVoltar()->isEnabled());
        // The keyboard is on the year, not on Cancelar.
        EXPECT_EQ(a->focusWidget(), ui->CbAnoCalendario);
        // Voltar to the file step and forward again: the pre-scan runs anew.
        a->BtnRetornarClick();
        EXPECT_EQ(a->IndiceAtual(), TFoAssistImportacao2010::PassoArquivo);
        EXPECT_TRUE(a->BotaoAvancar()->isEnabled());
        a->BotaoAvancarOnClick();
        EXPECT_EQ(a->IndiceAtual(), TFoAssistImportacao2010::PassoDeclarante);
        EXPECT_EQ(ui->DENome->text().toStdString(), "EMPRESA MODELO LTDA");
        a->BotaoCancelarOnClick();
    });
    bool relatorio = true;
    EXPECT_FALSE(Executa(relatorio));
    EXPECT_FALSE(relatorio);
    ConfereParadoPeloUsuario();
    EXPECT_EQ(TArquivoDados::Instancia().Versao, 0);
}

// Another establishment of the same company (a private-law nature) has a
// declaration of the year: message 184 on Avançar, the wizard stays.
TEST_F(AssistenteImportacaoTest, MesmaRaizDeCnpjRecusada)
{
    {
        TZorv outra;
        outra.ValidaESetAnoCalendario(QStringLiteral("2013"));
        outra.GetContribuinte()->SetNiSemDV(QStringLiteral("123456780002"));
        outra.GetContribuinte()->Nome().SetTexto(QStringLiteral("EMPRESA MODELO FILIAL"));
        outra.SelecionaNaturezas();
        outra.SetCodigoNatureza(0);
        catalogo->NovaDeclaracao(outra);
        TColecao::FechaBancoDeclaracao();
        catalogo->Atualizar();
    }
    dialogos.answers.push_back(testsupport::fixture(QStringLiteral("validador/importa_b.txt")));
    QuandoAbrir<TFoAssistImportacao2010>([](TFoAssistImportacao2010 *a) {
        EscolheArquivo(a);
        a->BotaoAvancarOnClick();
        EXPECT_EQ(a->IndiceAtual(), TFoAssistImportacao2010::PassoDeclarante);
        EXPECT_TRUE(a->Interface()->PnDeclarante->isVisible());
        a->BotaoCancelarOnClick();
    });
    bool relatorio = false;
    EXPECT_FALSE(Executa(relatorio));
    const auto &mostradas = programa.dir.messages.shown;
    ASSERT_EQ(mostradas.size(), 1u);
    EXPECT_EQ(mostradas[0].text.toStdString(),
              "Não é permitida mais de uma declaração com o mesmo CNPJ: (12.345.678/0001-95).");
    programa.dir.messages.clear();
    EXPECT_FALSE(QFile::exists(AppPaths::join(AppPaths::dataDir(), kArquivoDeclaracao)));
}

// A declaration of the declarant already catalogued: the page says so and
// keeps its options; a year whose declaration exists is asked about, and Não
// puts the year back.
TEST_F(AssistenteImportacaoTest, DeclaracaoExistenteEMudancaDeAno)
{
    bool relatorio = false;
    int quantidade = 0;
    ASSERT_TRUE(Importa(QStringLiteral("validador/importa_b.txt"), relatorio, quantidade));
    TArquivoDados::Libera();
    dialogos.answers.push_back(testsupport::fixture(QStringLiteral("validador/importa_a.txt")));
    programa.dir.messages.answers.push_back(MessageService::No);
    QuandoAbrir<TFoAssistImportacao2010>([](TFoAssistImportacao2010 *a) {
        EscolheArquivo(a);
        Ui::TFoAssistImportacao2010 *ui = a->Interface();
        EXPECT_TRUE(ui->LAlteracaoDados->text().startsWith(QStringLiteral("Já existe Zorv para o declarante")));
        EXPECT_FALSE(ui->PnOpcoes->isEnabled());
        SalvaTela(a, QStringLiteral("assistente_importacao"), QStringLiteral("declarante_existente"));
        // 2014 has no declaration: taken without a question.
        ui->CbAnoCalendario->setCurrentIndex(1);
        a->CbAnoCalendarioChange();
        EXPECT_FALSE(TArquivoDados::Instancia().DeclaracaoExistente);
        EXPECT_EQ(TArquivoDados::Instancia().AnoCalendario.toStdString(), "2014");
        EXPECT_TRUE(ui->PnOpcoes->isEnabled());
        // Back to 2013, which exists: the question, answered Não.
        ui->CbAnoCalendario->setCurrentIndex(0);
        a->CbAnoCalendarioChange();
        EXPECT_EQ(ui->CbAnoCalendario->currentText().toStdString(), "2014");
        EXPECT_EQ(TArquivoDados::Instancia().AnoCalendario.toStdString(), "2014");
        a->BotaoCancelarOnClick();
    });
    EXPECT_FALSE(Executa(relatorio, quantidade));
    const auto &mostradas = programa.dir.messages.shown;
    ASSERT_EQ(mostradas.size(), 1u);
    EXPECT_EQ(mostradas[0].caption.toStdString(), "Alterar ano-calendário");
    EXPECT_TRUE(mostradas[0].text.startsWith(QStringLiteral("Já existe Zorv para o declarante no ano-calendário.")));
    programa.dir.messages.clear();
}

// The file step's checks: backup copies are refused with their message, an
// unknown layout shows the red text, a name with "*" only turns Avançar off.
TEST_F(AssistenteImportacaoTest, PassoDoArquivoRecusaCopiasELeiauteDesconhecido)
{
    const QString desconhecido = AppPaths::join(programa.dir.path(), QStringLiteral("outro.txt"));
    testsupport::writeBytes(desconhecido, "ZORV|2014|2013|N||XXXXXXX|\r\nFIMZORV|\r\n");
    const QString minusculas = AppPaths::join(programa.dir.path(), QStringLiteral("minusculas.txt"));
    testsupport::writeBytes(minusculas, "zorv|2014|2013|n||f8ucl6s|\r\n");
    QuandoAbrir<TFoAssistImportacao2010>([&](TFoAssistImportacao2010 *a) {
        QLineEdit *edicao = a->Interface()->EdArquivo;
        edicao->setText(QStringLiteral("/tmp/copia.CMP"));
        EXPECT_FALSE(a->BotaoAvancar()->isEnabled());
        edicao->setText(QStringLiteral("/tmp/copia.dbk"));
        EXPECT_FALSE(a->BotaoAvancar()->isEnabled());
        edicao->setText(QStringLiteral("/tmp/*.txt"));
        EXPECT_FALSE(a->BotaoAvancar()->isEnabled());
        edicao->setText(desconhecido);
        EXPECT_FALSE(a->BotaoAvancar()->isEnabled());
        EXPECT_TRUE(a->Interface()->LbLeiaute->isVisibleTo(a));
        SalvaTela(a, QStringLiteral("assistente_importacao"), QStringLiteral("leiaute_desconhecido"));
        edicao->setText(minusculas);
        EXPECT_TRUE(a->BotaoAvancar()->isEnabled());
        EXPECT_EQ(a->Versao(), 4);
        EXPECT_FALSE(a->Interface()->LbLeiaute->isVisibleTo(a));
        a->BotaoCancelarOnClick();
    });
    bool relatorio = false;
    EXPECT_FALSE(Executa(relatorio));
    const auto &mostradas = programa.dir.messages.shown;
    ASSERT_EQ(mostradas.size(), 2u);
    EXPECT_TRUE(mostradas[0].text.startsWith(QStringLiteral("O arquivo selecionado é uma cópia de segurança.")));
    EXPECT_TRUE(mostradas[0].text.contains(QStringLiteral("restaurar: /tmp/copia.CMP"))) << mostradas[0].text.toStdString();
    EXPECT_TRUE(mostradas[1].text.startsWith(QStringLiteral("Arquivo com extensão \"dbk\" é uma cópia de segurança.")));
    programa.dir.messages.clear();
}

// A name typed key by key that passes through folders ("/", "/tmp") shows
// the state of what it names in the page, never a box, and loses no key; a
// device, a fifo, an empty, UTF-16 or binary file says why it is refused.
TEST_F(AssistenteImportacaoTest, PassoDoArquivoDizPorQueRecusaSemCaixas)
{
    const QString fila = AppPaths::join(programa.dir.path(), QStringLiteral("fila"));
    ASSERT_EQ(::mkfifo(fila.toLocal8Bit().constData(), 0600), 0);
    const QString vazio = AppPaths::join(programa.dir.path(), QStringLiteral("vazio.txt"));
    testsupport::writeBytes(vazio, "");
    const QString utf16 = AppPaths::join(programa.dir.path(), QStringLiteral("utf16.txt"));
    testsupport::writeBytes(utf16, QByteArray("\xFF\xFEZ\0O\0R\0V\0|\0", 12));
    const QString linhaVazia = AppPaths::join(programa.dir.path(), QStringLiteral("linha_vazia.txt"));
    testsupport::writeBytes(linhaVazia, "\r\nZORV|2014|2013|N||F8UCL6S|\r\n");
    const QString valido = testsupport::fixture(QStringLiteral("validador/importa_a.txt"));
    QuandoAbrir<TFoAssistImportacao2010>([&](TFoAssistImportacao2010 *a) {
        QLineEdit *edicao = a->Interface()->EdArquivo;
        QLabel *estado = a->Interface()->LbLeiaute;
        edicao->setFocus();
        QTest::keyClicks(edicao, QStringLiteral("/tmp"));
        EXPECT_EQ(edicao->text(), QStringLiteral("/tmp"));
        EXPECT_TRUE(estado->isVisibleTo(a));
        EXPECT_EQ(estado->text(), QStringLiteral("O nome indicado é uma pasta. Indique um arquivo."));
        EXPECT_FALSE(a->BotaoAvancar()->isEnabled());
        SalvaTela(a, QStringLiteral("assistente_importacao"), QStringLiteral("arquivo_pasta"));
        const struct {
            QString nome, texto;
        } casos[] = {
            {QStringLiteral("/dev/zero"), QStringLiteral("O nome indicado não é um arquivo comum.")},
            {fila, QStringLiteral("O nome indicado não é um arquivo comum.")},
            {vazio, QStringLiteral("O arquivo está vazio.")},
            {utf16, QStringLiteral("O arquivo está gravado em UTF-16; o leiaute pede texto em Windows-1252 (ANSI).")},
            {valido + QStringLiteral(".nao"), QStringLiteral("Arquivo não encontrado.")},
            {linhaVazia, QStringLiteral("O arquivo não obedece o leiaute definido pela VRQ.")},
        };
        for (const auto &c : casos) {
            SCOPED_TRACE(c.nome.toStdString());
            edicao->setText(c.nome);
            EXPECT_TRUE(estado->isVisibleTo(a));
            EXPECT_EQ(estado->text(), c.texto);
            EXPECT_FALSE(a->BotaoAvancar()->isEnabled());
        }
        edicao->setText(utf16);
        SalvaTela(a, QStringLiteral("assistente_importacao"), QStringLiteral("arquivo_utf16"));
        edicao->setText(valido);
        EXPECT_FALSE(estado->isVisibleTo(a));
        EXPECT_TRUE(a->BotaoAvancar()->isEnabled());
        a->BotaoCancelarOnClick();
    });
    bool relatorio = false;
    EXPECT_FALSE(Executa(relatorio));
    EXPECT_TRUE(programa.dir.messages.shown.empty());
}

TEST_F(AssistenteImportacaoTest, AnaliseComErrosMostraRelatorioENaoImporta)
{
    dialogos.answers.push_back(testsupport::fixture(QStringLiteral("validador/v4_estrutura.txt")));
    QuandoAbrir<TFoAssistImportacao2010>([](TFoAssistImportacao2010 *a) {
        EscolheArquivo(a);
        a->BotaoAvancarOnClick();
        ASSERT_EQ(a->IndiceAtual(), TFoAssistImportacao2010::PassoResultado);
        Ui::TFoAssistImportacao2010 *ui = a->Interface();
        EXPECT_TRUE(ui->lblMnsErro->isVisibleTo(a));
        EXPECT_TRUE(ui->CheckMostrRel->isChecked());
        EXPECT_EQ(ui->VlErros->text().toStdString(), "10");
        EXPECT_EQ(ui->VlAdicionados->text().toStdString(), "0");
        EXPECT_FALSE(a->BotaoCancelar()->isEnabled());
        EXPECT_TRUE(a->BotaoConcluir()->isEnabled());
        SalvaTela(a, QStringLiteral("assistente_importacao"), QStringLiteral("erros_resultado"));
        a->BtnOKClick();
    });
    EXPECT_FALSE(ImportaDeclaracao(*catalogo, nullptr));
    // The report of the run was shown in the preview; nothing was stored.
    EXPECT_EQ(preview.previews, 1);
    const std::vector<QString> paginas = preview.pageTexts();
    ASSERT_FALSE(paginas.empty());
    EXPECT_TRUE(paginas.front().contains(QStringLiteral("EMPRESA MODELO LTDA")));
    EXPECT_FALSE(TArquivoDados::Existe());
    EXPECT_FALSE(QFile::exists(AppPaths::join(AppPaths::dataDir(), kArquivoDeclaracao)));
    catalogo->Atualizar();
    EXPECT_TRUE(catalogo->Vazia());
}

// The report asked for on the result page, by what the machine can print to:
// without any printer the report cannot go anywhere and the user is told as
// information (the import itself went as it went); an unavailable default
// printer is warned about and the preview still comes.
TEST_F(AssistenteImportacaoTest, RelatorioPedidoConformeAsImpressoras)
{
    struct Caso {
        const char *nome;
        bool semImpressora;
        bool indisponivel;
        const char *mensagem; // caption and message number; empty: none
        int previews;
    };
    const Caso casos[] = {
        {"sem impressora", true, false, "Informação 104", 0},
        {"padrão indisponível", false, true, "Aviso 301", 1},
        {"padrão disponível", false, false, "", 1},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        SemImpressoras nenhuma;
        FakePrinters sala;
        sala.systemPrinters = {QStringLiteral("Sala")};
        sala.systemDefault = QStringLiteral("Sala");
        if (caso.indisponivel)
            sala.unavailable = {QStringLiteral("Sala")};
        Printers::setInstance(caso.semImpressora ? static_cast<Printers *>(&nenhuma) : &sala);
        struct Restaura {
            ~Restaura() { Printers::setInstance(nullptr); }
        } restaura;
        programa.dir.messages.clear();
        preview.previews = 0;
        dialogos.answers.push_back(testsupport::fixture(QStringLiteral("validador/v4_estrutura.txt")));
        QuandoAbrir<TFoAssistImportacao2010>([](TFoAssistImportacao2010 *a) {
            [a] {
                EscolheArquivo(a);
                a->BotaoAvancarOnClick();
                ASSERT_EQ(a->IndiceAtual(), TFoAssistImportacao2010::PassoResultado);
                EXPECT_TRUE(a->Interface()->CheckMostrRel->isChecked());
            }();
            if (a->IndiceAtual() == TFoAssistImportacao2010::PassoResultado)
                a->BtnOKClick();
            else
                a->BotaoCancelarOnClick();
        });
        EXPECT_FALSE(ImportaDeclaracao(*catalogo, nullptr));
        QStringList mostradas;
        for (const auto &m : programa.dir.messages.shown)
            mostradas << m.caption + u' ' + m.text;
        const QString esperada = QString::fromUtf8(caso.mensagem);
        if (esperada.isEmpty()) {
            EXPECT_TRUE(mostradas.isEmpty()) << mostradas.join(u'|').toStdString();
        } else {
            const QStringList partes = esperada.split(u' ');
            const QString texto = partes[0] + u' ' + TErro::FormataMensagem(partes[1].toInt(), QString());
            EXPECT_EQ(mostradas.join(u'|').toStdString(), texto.toStdString());
        }
        EXPECT_EQ(preview.previews, caso.previews);
        EXPECT_FALSE(TArquivoDados::Existe());
    }
    programa.dir.messages.clear();
}

// A file with accumulated income imported into a declaration that holds
// some already: the question; Não writes nothing and ends the wizard as a
// cancel, the analysis' warnings still offered in the report; Sim imports
// them again.
TEST_F(AssistenteImportacaoTest, RraJaGuardadoPerguntaAntesDeImportar)
{
    const QString fixture = QStringLiteral("delivery/secao_rra.txt");
    const QString arquivo = QStringLiteral("ZORV2014112223330001812014.FDB");
    const QString contagem = QStringLiteral("select count(*) from RRA_ITEM");
    struct Caso {
        int resposta;
        bool resultado;
        int parado;
        const char *itens; // RRA_ITEM rows afterwards
    };
    const Caso casos[] = {{MessageService::No, false, 1, "1"}, {MessageService::Yes, true, 0, "2"}};
    bool relatorio = false;
    int quantidade = 0;
    ASSERT_TRUE(Importa(fixture, relatorio, quantidade));
    ASSERT_EQ(Linhas(contagem, arquivo).join(u'|').toStdString(), "1");
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.resposta);
        TArquivoDados::Libera();
        programa.dir.messages.clear();
        programa.dir.messages.answers.push_back(caso.resposta);
        dialogos.answers.push_back(testsupport::fixture(fixture));
        QuandoAbrir<TFoAssistImportacao2010>([](TFoAssistImportacao2010 *a) {
            [a] {
                EscolheArquivo(a);
                a->BotaoAvancarOnClick();
            }();
            if (a->isVisible() && a->IndiceAtual() == TFoAssistImportacao2010::PassoResultado)
                a->BtnOKClick();
            else if (a->isVisible())
                a->BotaoCancelarOnClick();
        });
        relatorio = false;
        EXPECT_EQ(Executa(relatorio, quantidade), caso.resultado);
        // The file's own warnings (indicators without their records) are counted either way.
        EXPECT_TRUE(relatorio);
        EXPECT_EQ(TArquivoDados::Instancia().Parado, caso.parado);
        const auto &mostradas = programa.dir.messages.shown;
        ASSERT_EQ(mostradas.size(), 1u);
        EXPECT_EQ(mostradas[0].caption.toStdString(), "Aviso de Importação de RRA");
        EXPECT_EQ(mostradas[0].text.toStdString(),
                  "Já constam informações de Rendimentos Recebidos Acumuladamente - RRA na base de dados. "
                  "O brelnac não verifica a duplicidade desses registros.\r\rDeseja continuar?");
        TColecao::FechaBancoDeclaracao();
        EXPECT_EQ(Linhas(contagem, arquivo).join(u'|').toStdString(), caso.itens);
    }
    programa.dir.messages.clear();
}

// The second import of the same beneficiaries: the page compares the stored,
// the imported and the summed item, and each answer reaches the file.
struct CasoDuplicado {
    quint8 decisao;
    bool todos;
    const char *maria;   // code and January, February of 111444777 afterwards
    const char *beatriz; // the same of 222333444
    int perguntas;
};

class AssistenteDuplicado : public AssistenteImportacaoTest, public ::testing::WithParamInterface<CasoDuplicado> {};

TEST_P(AssistenteDuplicado, RespostaGravadaNoItem)
{
    const CasoDuplicado c = GetParam();
    bool relatorio = false;
    int quantidade = 0;
    ASSERT_TRUE(Importa(QStringLiteral("validador/importa_b.txt"), relatorio, quantidade));
    TArquivoDados::Libera();

    int perguntas = 0;
    std::function<void(TFoAssistImportacao2010 *)> responde;
    responde = [&](TFoAssistImportacao2010 *a) {
        ++perguntas;
        TFrDecideAcaoBeneficiario *pagina = a->Duplicado();
        EXPECT_TRUE(pagina->isVisibleTo(a));
        EXPECT_FALSE(a->BotaoAvancar()->isEnabled());
        Ui::TFrDecideAcaoBeneficiario *ui = pagina->Interface();
        if (perguntas == 1) {
            // The keyboard is on the choices, not on Cancelar.
            EXPECT_EQ(a->focusWidget(), ui->RBManter);
            EXPECT_EQ(pagina->Texto().toStdString(),
                      "O beneficiário CPF 111.444.777-35 já consta na base para o código de receita 0561.");
            // Stored 2.000,00; imported 1.000,00 in January and February; the sum.
            EXPECT_EQ(Texto(a, "EdTrib1Base").toStdString(), "2.000,00");
            EXPECT_EQ(Texto(a, "EdTrib1Arquivo").toStdString(), "2.000,00");
            EXPECT_EQ(Texto(a, "EdTrib1Soma").toStdString(), "4.000,00");
            EXPECT_EQ(Texto(a, "EdTrib3Arquivo").toStdString(), "10,00");
            EXPECT_EQ(Texto(a, "EdTrib7Arquivo").toStdString(), "20,00");
            EXPECT_EQ(Texto(a, "EdIsen7Arquivo").toStdString(), "50,00");
            SalvaTela(a, QStringLiteral("assistente_importacao"), QStringLiteral("duplicado"));
            // The progress page under it, in the middle of the import pass.
            a->TrocaPagina(TFoAssistImportacao2010::PassoAnalise);
            EXPECT_EQ(a->Interface()->GaugeAnalise->value(), 1000);
            SalvaTela(a, QStringLiteral("assistente_importacao"), QStringLiteral("progresso"));
            a->TrocaPagina(TFoAssistImportacao2010::PaginaDuplicado);
            ui->PageControl1->setCurrentIndex(3);
            SalvaTela(a, QStringLiteral("assistente_importacao"), QStringLiteral("duplicado_isentos"));
            // Avançar without a choice: only the message.
            a->BotaoAvancarOnClick();
            EXPECT_TRUE(a->EsperandoDecisao());
        } else {
            EXPECT_EQ(Texto(a, "EdIsen1Base").toStdString(), "70,00");
            EXPECT_EQ(Texto(a, "EdTrib1Soma").toStdString(), "4.000,00");
        }
        QRadioButton *opcao = c.decisao == 1 ? ui->RBManter : c.decisao == 2 ? ui->RBSubstitui : ui->RBComplementa;
        opcao->click();
        EXPECT_TRUE(a->BotaoAvancar()->isEnabled());
        ui->CBTodosReg->setChecked(c.todos);
        a->BotaoAvancarOnClick();
        if (!c.todos && perguntas == 1)
            QuandoPerguntar(responde);
    };
    QuandoPerguntar(responde);
    EXPECT_TRUE(Importa(QStringLiteral("validador/importa_a.txt"), relatorio, quantidade));
    EXPECT_EQ(perguntas, c.perguntas);
    const QStringList itens =
        Linhas(QStringLiteral("select E_NR_PF_PJ, VL_RENDIME_JAN, VL_RENDIME_FEV from ZORV_ITENS order by 1"));
    ASSERT_EQ(itens.size(), 4);
    EXPECT_EQ(itens[0].toStdString(), c.maria);
    EXPECT_EQ(itens[1].toStdString(), c.beatriz);
    const TArquivoDados &d = TArquivoDados::Instancia();
    EXPECT_EQ(d.BeneficiariosAdicionados, 2);
    EXPECT_EQ(d.BeneficiariosSubstituidos, c.decisao == 2 ? 2 : 0);
    EXPECT_EQ(d.BeneficiariosConsolidados, c.decisao == 3 ? 2 : 0);
    ASSERT_EQ(programa.dir.messages.shown.size(), 1u);
    EXPECT_EQ(programa.dir.messages.shown[0].text.toStdString(), "Uma das opções de importação deve ser selecionada.");
    programa.dir.messages.clear();
}

INSTANTIATE_TEST_SUITE_P(
    Respostas, AssistenteDuplicado,
    ::testing::Values(CasoDuplicado{1, false, "111444777 2000.0000 0.0000", "222333444 1000.0000 0.0000", 2},
                      CasoDuplicado{2, false, "111444777 1000.0000 1000.0000", "222333444 3000.0000 0.0000", 2},
                      CasoDuplicado{3, true, "111444777 3000.0000 1000.0000", "222333444 4000.0000 0.0000", 1}));

// The duplicate-item page comes up in the middle of the import: the window
// keeps the size it had on the file page.
TEST_F(AssistenteImportacaoTest, PaginaDoDuplicadoNaoMudaOTamanho)
{
    TFoAssistImportacao2010 assistente(nullptr, catalogo.get());
    assistente.show();
    QCoreApplication::processEvents();
    const QSize inicial = assistente.size();
    assistente.TrocaPagina(TFoAssistImportacao2010::PaginaDuplicado);
    QCoreApplication::processEvents();
    EXPECT_EQ(assistente.size(), inicial);
    assistente.TrocaPagina(TFoAssistImportacao2010::PassoResultado);
    QCoreApplication::processEvents();
    EXPECT_EQ(assistente.size(), inicial);
    assistente.hide();
}

// The duplicate-item question taken away each way a clerk can take it away,
// the second time it is asked (the first answered "Substituir pelo
// importado"): the wait ends, the run stops, the wizard returns false, and
// the declaration is as it was before the import, the item replaced at the
// first question included, and what the run says it brought in (on its
// result page and in its report) is nothing. "sem o gancho" is the window
// closed under the wizard's own Cancelar (the framework's bare cancel): the
// wait ends with the window all the same.
TEST_F(AssistenteImportacaoTest, PerguntaQueSomeParaAImportacaoSemGravarNada)
{
    bool relatorio = false;
    int quantidade = 0;
    // Esc on the result page, on the control with the focus, is the wizard's
    // own Cancelar there, which ends as Concluir: the import stands.
    ASSERT_TRUE(Importa(QStringLiteral("validador/importa_b.txt"), relatorio, quantidade, QString(),
                        [](TFoAssistImportacao2010 *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }));
    TArquivoDados::Libera();
    const QString consulta = QStringLiteral("select E_NR_PF_PJ, VL_RENDIME_JAN, VL_RENDIME_FEV from ZORV_ITENS order by 1");
    const std::string antes = Linhas(consulta).join(u'\n').toStdString();
    ASSERT_EQ(Linhas(consulta).size(), 2);
    const struct {
        const char *modo;
        std::function<void(TFoAssistImportacao2010 *)> sai;
    } modos[] = {
        {"Cancelar", [](TFoAssistImportacao2010 *a) { a->BotaoCancelar()->click(); }},
        {"Esc", [](TFoAssistImportacao2010 *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"caixa de fechar", [](TFoAssistImportacao2010 *a) { a->close(); }},
        {"sem o gancho", [](TFoAssistImportacao2010 *a) { a->TAssistenteBase::CancelBtnClick(); }},
    };
    for (const auto &m : modos) {
        SCOPED_TRACE(m.modo);
        int perguntas = 0;
        std::function<void(TFoAssistImportacao2010 *)> responde;
        responde = [&](TFoAssistImportacao2010 *a) {
            if (++perguntas == 1) {
                a->Duplicado()->Interface()->RBSubstitui->click();
                a->BotaoAvancarOnClick();
                QuandoPerguntar(responde);
                return;
            }
            // Should the wait outlive the window, the run is ended here
            // rather than waited on for good.
            QTimer::singleShot(10000, [] {
                TFoAssistImportacao2010 *aberto = FoAssistImportacao2010();
                if (aberto && aberto->EsperandoDecisao()) {
                    ADD_FAILURE() << "the import still waits on a question whose window is gone";
                    aberto->BotaoCancelarOnClick();
                }
            });
            m.sai(a);
        };
        QuandoPerguntar(responde);
        EXPECT_FALSE(Importa(QStringLiteral("validador/importa_a.txt"), relatorio, quantidade));
        EXPECT_EQ(perguntas, 2);
        const TArquivoDados &d = TArquivoDados::Instancia();
        EXPECT_EQ(d.Parado, 1);
        EXPECT_EQ(d.EscolhaConflito, 1);
        // What the page and the report say it brought: nothing, as stored.
        EXPECT_EQ(Importados(d), kNadaImportado);
        preview.previews = 0;
        ImprimeErrosImp2010(true, d.CaminhoLog, d.NiDeclarante, d.NomeDeclarante, TContagensImportacao::De(d),
                            d.ResultadoImportacao(), false);
        const std::vector<QString> paginas = preview.pageTexts();
        EXPECT_EQ(preview.previews, 1);
        EXPECT_EQ(ImportadosNoRelatorio(paginas.empty() ? QString() : paginas.front()), kNadaImportado);
        TArquivoDados::Libera();
        EXPECT_EQ(Linhas(consulta).join(u'\n').toStdString(), antes);
    }
}

// Cancelar while the analysis runs: the pass ends at its next line, the
// wizard closes without the result page, nothing is imported and the report
// is offered.
TEST_F(AssistenteImportacaoTest, CancelarDuranteAAnalise)
{
    dialogos.answers.push_back(testsupport::fixture(QStringLiteral("validador/importa_a.txt")));
    QuandoAbrir<TFoAssistImportacao2010>([](TFoAssistImportacao2010 *a) {
        EscolheArquivo(a);
        // Runs at the analysis' first look at pending events.
        QTimer::singleShot(0, a, [a] {
            EXPECT_EQ(a->IndiceAtual(), TFoAssistImportacao2010::PassoAnalise);
            EXPECT_EQ(a->EstadoPasso(), 1);
            a->BotaoCancelarOnClick();
        });
        a->BotaoAvancarOnClick();
        EXPECT_FALSE(a->Interface()->PnResultado->isVisible());
    });
    bool relatorio = false;
    EXPECT_FALSE(Executa(relatorio));
    EXPECT_TRUE(relatorio);
    ConfereParadoPeloUsuario();
}

// The template of new declarations refuses the second person of
// importa_b.txt ('falha de teste'): the import pass fails.
void FalhaAoGravarASegundaPessoa()
{
    fb::Database modelo(AppPaths::join(AppPaths::dataDir(), QStringLiteral("ZORV2014PD.FDB")));
    modelo.connect();
    fb::WholeOperation operacao(&modelo);
    fb::Transaction &t = operacao.transaction();
    t.start();
    fb::Statement ddl(&modelo, &t);
    ddl.setRawSql(QStringLiteral("CREATE EXCEPTION TESTE_FALHA 'falha de teste'"));
    ddl.execute();
    operacao.commit();
    t.start();
    ddl.setRawSql(QStringLiteral("CREATE TRIGGER TESTE_FALHA_RESUMO FOR ZORV_ITENS BEFORE INSERT AS BEGIN "
                                 "IF (NEW.E_NR_PF_PJ = '222333444') THEN EXCEPTION TESTE_FALHA; END"));
    ddl.execute();
    operacao.commit();
}

// A database failure in the import pass: shown, the wizard does not answer
// success, and nothing is said to have been brought in.
TEST_F(AssistenteImportacaoTest, FalhaDoBancoNaoEhSucesso)
{
    FalhaAoGravarASegundaPessoa();
    // The first person is written before the second fails; the run keeps
    // neither, and its result page says so (the report reads the same counts).
    bool relatorio = false;
    int quantidade = 0;
    EXPECT_FALSE(Importa(QStringLiteral("validador/importa_b.txt"), relatorio, quantidade, QString(),
                         [](TFoAssistImportacao2010 *a) {
                             EXPECT_EQ(a->Interface()->VlAdicionados->text().toStdString(), "0");
                         }));
    EXPECT_TRUE(relatorio);
    EXPECT_EQ(Importados(TArquivoDados::Instancia()), kNadaImportado);
    bool mostrada = false;
    for (const auto &m : programa.dir.messages.shown)
        mostrada = mostrada || m.text.contains(QStringLiteral("falha de teste"));
    for (const auto &f : programa.dir.fatal.calls)
        mostrada = mostrada || f.reason.contains(QStringLiteral("falha de teste"));
    EXPECT_TRUE(mostrada);
    programa.dir.fatal.calls.clear();
    programa.dir.messages.clear();
}

// A failed import of a file without errors or warnings: the result page
// offers the report ticked, and the clerk who keeps it ticked gets it, saying
// that nothing was stored and why.
TEST_F(AssistenteImportacaoTest, UmaImportacaoQueFalhaImprimeORelatorioComACausa)
{
    FalhaAoGravarASegundaPessoa();
    dialogos.answers.push_back(testsupport::fixture(QStringLiteral("validador/importa_b.txt")));
    QuandoAbrir<TFoAssistImportacao2010>([](TFoAssistImportacao2010 *a) {
        EscolheArquivo(a);
        a->BotaoAvancarOnClick();
        ASSERT_EQ(a->IndiceAtual(), TFoAssistImportacao2010::PassoResultado);
        EXPECT_EQ(a->Interface()->VlAvisos->text().toStdString(), "0");
        EXPECT_TRUE(a->Interface()->CheckMostrRel->isVisibleTo(a));
        EXPECT_TRUE(a->Interface()->CheckMostrRel->isChecked());
        a->BtnOKClick();
    });
    preview.previews = 0;
    EXPECT_FALSE(ImportaDeclaracao(*catalogo, nullptr));
    EXPECT_EQ(preview.previews, 1);
    const std::vector<QString> paginas = preview.pageTexts();
    const QString texto = testsupport::EspacosSimples(paginas.empty() ? QString() : paginas.front(), true);
    EXPECT_TRUE(texto.contains(QStringLiteral("A importação não foi concluída e nenhum dado foi gravado."))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QStringLiteral("falha de teste"))) << qPrintable(texto);
    programa.dir.fatal.calls.clear();
    programa.dir.messages.clear();
}

// The sum of the page: a negative amount counts as 0.
TEST(ConsolidaItens, SomaPeriodoAPeriodoComNegativoComoZero)
{
    TZorvItem atual(nullptr, nullptr), importado(nullptr, nullptr), soma(nullptr, nullptr);
    atual.Tributaveis().Rendimento(1)->SetValor(100 * 10000);
    importado.Tributaveis().Rendimento(1)->SetValor(-50 * 10000);
    atual.Tributaveis().PrevidenciaOficial(2)->SetValor(10 * 10000);
    importado.Tributaveis().Dependentes(2)->SetValor(5 * 10000);
    importado.SubJudice().DepositoJudicial(13)->SetValor(7 * 10000);
    atual.Compensacao().GetAnoAnterior(3)->SetValor(3 * 10000);
    importado.Isentos().GetVoluntarioCopa(12)->SetValor(4 * 10000);
    atual.Isentos().AnualOutros()->SetValor(1 * 10000);
    importado.Isentos().AnualOutros()->SetValor(2 * 10000);
    ConsolidaItens(atual, importado, soma);
    EXPECT_EQ(soma.Tributaveis().Rendimento(1)->GetValor(), 100 * 10000);
    EXPECT_EQ(soma.Tributaveis().Deducoes(2)->GetValor(), 15 * 10000);
    EXPECT_EQ(soma.SubJudice().DepositoJudicial(13)->GetValor(), 7 * 10000);
    EXPECT_EQ(soma.Compensacao().GetAnoAnterior(3)->GetValor(), 3 * 10000);
    EXPECT_EQ(soma.Isentos().GetVoluntarioCopa(12)->GetValor(), 4 * 10000);
    EXPECT_EQ(soma.Isentos().AnualOutros()->GetValor(), 3 * 10000);
    EXPECT_EQ(soma.Tributaveis().TotalRendimento()->GetValor(), 100 * 10000);
}

// Every summed column, cell by cell; the deduction totals of the taxable and
// the court groups are their four kinds; the court group's illness column is
// not one of the summed.
TEST(ConsolidaItens, CadaColunaSomadaCelulaACelula)
{
    TZorvItem atual(nullptr, nullptr), importado(nullptr, nullptr), soma(nullptr, nullptr);
    using Celula = TMonetario *(*)(TZorvItem &, quint8);
    const struct {
        const char *nome;
        Celula celula;
    } colunas[] = {
        {"rendimento", [](TZorvItem &i, quint8 p) { return i.Tributaveis().Rendimento(p); }},
        {"previdencia oficial", [](TZorvItem &i, quint8 p) { return i.Tributaveis().PrevidenciaOficial(p); }},
        {"previdencia privada", [](TZorvItem &i, quint8 p) { return i.Tributaveis().PrevidenciaPrivada(p); }},
        {"dependentes", [](TZorvItem &i, quint8 p) { return i.Tributaveis().Dependentes(p); }},
        {"pensao", [](TZorvItem &i, quint8 p) { return i.Tributaveis().PensaoAlimenticia(p); }},
        {"imposto", [](TZorvItem &i, quint8 p) { return i.Tributaveis().ImpostoRetido(p); }},
        {"molestia", [](TZorvItem &i, quint8 p) { return i.Tributaveis().MolestiaGrave(p); }},
        {"sj rendimento", [](TZorvItem &i, quint8 p) { return i.SubJudice().Rendimento(p); }},
        {"sj previdencia oficial", [](TZorvItem &i, quint8 p) { return i.SubJudice().PrevidenciaOficial(p); }},
        {"sj previdencia privada", [](TZorvItem &i, quint8 p) { return i.SubJudice().PrevidenciaPrivada(p); }},
        {"sj dependentes", [](TZorvItem &i, quint8 p) { return i.SubJudice().Dependentes(p); }},
        {"sj pensao", [](TZorvItem &i, quint8 p) { return i.SubJudice().PensaoAlimenticia(p); }},
        {"sj imposto", [](TZorvItem &i, quint8 p) { return i.SubJudice().ImpostoRetido(p); }},
        {"sj deposito", [](TZorvItem &i, quint8 p) { return i.SubJudice().DepositoJudicial(p); }},
        {"ano atual", [](TZorvItem &i, quint8 p) { return i.Compensacao().GetAnoAtual(p); }},
        {"anos anteriores", [](TZorvItem &i, quint8 p) { return i.Compensacao().GetAnoAnterior(p); }},
        {"isenta 65", [](TZorvItem &i, quint8 p) { return i.Isentos().GetParcelaIsenta65(p); }},
        {"bolsa", [](TZorvItem &i, quint8 p) { return i.Isentos().GetBolsaMedicoResidente(p); }},
        {"diarias", [](TZorvItem &i, quint8 p) { return i.Isentos().GetDiarias(p); }},
        {"indenizacao", [](TZorvItem &i, quint8 p) { return i.Isentos().GetIndenizacaoRescisao(p); }},
        {"abono", [](TZorvItem &i, quint8 p) { return i.Isentos().GetAbonoPecuniario(p); }},
        {"copa", [](TZorvItem &i, quint8 p) { return i.Isentos().GetVoluntarioCopa(p); }},
    };
    // Cell n of the table: n,00 in the stored item and n centavos in the imported one.
    Money n = 0;
    for (const auto &c : colunas)
        for (quint8 p = 1; p <= 13; ++p) {
            ++n;
            c.celula(atual, p)->SetValor(n * 10000);
            c.celula(importado, p)->SetValor(n * 100);
        }
    atual.SubJudice().MolestiaGrave(5)->SetValor(9 * 10000);
    importado.SubJudice().MolestiaGrave(5)->SetValor(9 * 10000);
    ConsolidaItens(atual, importado, soma);
    n = 0;
    for (const auto &c : colunas)
        for (quint8 p = 1; p <= 13; ++p) {
            ++n;
            EXPECT_EQ(c.celula(soma, p)->GetValor(), n * 10100) << c.nome << " " << int(p);
        }
    for (TRendimentosTributaveis *t : {&soma.Tributaveis(), static_cast<TRendimentosTributaveis *>(&soma.SubJudice())})
        for (quint8 p = 1; p <= 13; ++p)
            EXPECT_EQ(t->Deducoes(p)->GetValor(),
                      t->PrevidenciaOficial(p)->GetValor() + t->PrevidenciaPrivada(p)->GetValor() +
                          t->Dependentes(p)->GetValor() + t->PensaoAlimenticia(p)->GetValor())
                << int(p);
    EXPECT_EQ(soma.SubJudice().MolestiaGrave(5)->GetValor(), 0);
}

} // namespace

// Every page of the import wizard fits a 1366x768 screen and shows its
// controls whole.
TEST_F(AssistenteImportacaoTest, TodasAsPaginasCabem)
{
    QStringList falhas;
    QuandoAbrir<TFoAssistImportacao2010>([&](TFoAssistImportacao2010 *a) {
        falhas = verificatela::VerificaPaginasAssistente(a, [&](int pagina) {
            testsupport::GravaTela(a, QStringLiteral("assistente_importacao"), QStringLiteral("cabe_%1").arg(pagina));
        });
        a->BotaoCancelarOnClick();
    });
    bool relatorio = true;
    Executa(relatorio);
    EXPECT_EQ(falhas.join(QLatin1Char('\n')).toStdString(), "");
}

// The duplicate-item question on the smallest screen, for items with the
// largest amount a field takes in every month of every column (the stored
// and the imported item, and their sum): every field of every tab shows its
// amount whole ("1.199.999.999.999,88", never "1.199.999.99"), the tab
// scrolling sideways to the fields beyond the window's edge.
TEST_F(AssistenteImportacaoTest, TheDuplicateQuestionShowsTheLargestAmountsWholeOnTheSmallestScreen)
{
    const TCentralizacaoInstalada centralizacao;
    const QRect tela(0, 0, 800, 600);
    const TAreaDeTela area(tela);
    TZorvItem atual(nullptr, nullptr), importado(nullptr, nullptr), soma(nullptr, nullptr);
    const Money maior = 9999999999999LL * 100; // 99.999.999.999,99
    for (TZorvItem *item : {&atual, &importado}) {
        for (quint8 p = 1; p <= 13; ++p)
            for (TMonetario *m : {item->Tributaveis().Rendimento(p), item->Tributaveis().MolestiaGrave(p),
                                  item->Tributaveis().PrevidenciaOficial(p), item->Tributaveis().PrevidenciaPrivada(p),
                                  item->Tributaveis().Dependentes(p), item->Tributaveis().PensaoAlimenticia(p),
                                  item->Tributaveis().ImpostoRetido(p), item->SubJudice().Rendimento(p),
                                  item->SubJudice().PrevidenciaOficial(p), item->SubJudice().PrevidenciaPrivada(p),
                                  item->SubJudice().Dependentes(p), item->SubJudice().PensaoAlimenticia(p),
                                  item->SubJudice().ImpostoRetido(p), item->SubJudice().DepositoJudicial(p),
                                  item->Compensacao().GetAnoAtual(p), item->Compensacao().GetAnoAnterior(p),
                                  item->Isentos().GetParcelaIsenta65(p), item->Isentos().GetBolsaMedicoResidente(p),
                                  item->Isentos().GetDiarias(p), item->Isentos().GetIndenizacaoRescisao(p),
                                  item->Isentos().GetAbonoPecuniario(p), item->Isentos().GetVoluntarioCopa(p)})
                m->SetValor(maior);
        for (TMonetario *m : {item->Isentos().AnualLucrosDividendos(), item->Isentos().AnualTitularSocio(),
                              item->Isentos().AnualOutros()})
            m->SetValor(maior);
    }
    ConsolidaItens(atual, importado, soma);
    // The wizard after the items: it lets go of them first.
    TFoAssistImportacao2010 a(nullptr, catalogo.get());
    a.show();
    QApplication::processEvents();
    a.TrocaPagina(TFoAssistImportacao2010::PaginaDuplicado);
    a.Duplicado()->Prepara(atual, importado, soma);
    Ui::TFrDecideAcaoBeneficiario *ui = a.Duplicado()->Interface();
    QStringList falhas = verificatela::CabeNaTela(&a, tela);
    for (int aba = 0; aba < ui->PageControl1->count(); ++aba) {
        ui->PageControl1->setCurrentIndex(aba);
        QApplication::processEvents();
        SalvaTela(&a, QStringLiteral("assistente_importacao"), QStringLiteral("duplicado_maior_%1").arg(aba));
        for (const QString &f : verificatela::VerificaTela(&a, true, false))
            falhas << ui->PageControl1->tabText(aba) + QStringLiteral(": ") + f;
    }
    EXPECT_EQ(Texto(&a, "EdTrib1Base").toStdString(), "1.199.999.999.999,88");
    EXPECT_EQ(falhas.join(QLatin1Char('\n')).toStdString(), "");
    a.Duplicado()->Desassocia();
    a.hide();
}

// The duplicate-item page from the keyboard: the cursor starts on the first
// choice; Tab and Shift+Tab come back to the choices; the arrows move among
// them and choose the one they reach, which turns Avançar on; Enter then goes
// on with that choice.
TEST_F(AssistenteImportacaoTest, OsBotoesDoDuplicadoPeloTeclado)
{
    bool relatorio = false;
    int quantidade = 0;
    ASSERT_TRUE(Importa(QStringLiteral("validador/importa_b.txt"), relatorio, quantidade));
    TArquivoDados::Libera();
    int perguntas = 0;
    std::function<void(TFoAssistImportacao2010 *)> responde;
    responde = [&](TFoAssistImportacao2010 *a) {
        ++perguntas;
        Ui::TFrDecideAcaoBeneficiario *ui = a->Duplicado()->Interface();
        const auto foco = [] { return QApplication::focusWidget(); };
        EXPECT_EQ(foco(), ui->RBManter);
        // The clerk sees where the keys go before pressing any: the style
        // draws the focus mark.
        QStyleOptionButton opcaoFoco;
        opcaoFoco.initFrom(ui->RBManter);
        EXPECT_TRUE(opcaoFoco.state & QStyle::State_HasFocus);
        EXPECT_TRUE(opcaoFoco.state & QStyle::State_KeyboardFocusChange) << "no focus mark on the first choice";
        EXPECT_FALSE(a->BotaoAvancar()->isEnabled());
        // Tab goes round the window and back to the choices, one way and the other.
        for (const Qt::KeyboardModifiers volta : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            SCOPED_TRACE(volta == Qt::NoModifier ? "Tab" : "Shift+Tab");
            QStringList caminho;
            bool voltou = false;
            for (int i = 0; i < 12 && !voltou; ++i) {
                QTest::keyClick(foco(), Qt::Key_Tab, volta);
                caminho << (foco() ? foco()->objectName() : QStringLiteral("-"));
                voltou = foco() == ui->RBManter;
            }
            EXPECT_TRUE(voltou) << qPrintable(caminho.join(QStringLiteral(" > ")));
            EXPECT_FALSE(a->BotaoAvancar()->isEnabled()) << "Tab chooses nothing";
        }
        // The arrows choose.
        const struct {
            Qt::Key tecla;
            QRadioButton *opcao;
            quint8 decisao;
        } setas[] = {{Qt::Key_Down, ui->RBSubstitui, 2}, {Qt::Key_Down, ui->RBComplementa, 3},
                     {Qt::Key_Up, ui->RBSubstitui, 2}, {Qt::Key_Up, ui->RBManter, 1}};
        for (const auto &s : setas) {
            SCOPED_TRACE(s.opcao->text().toStdString());
            QTest::keyClick(foco(), s.tecla);
            EXPECT_EQ(foco(), s.opcao);
            EXPECT_TRUE(s.opcao->isChecked());
            EXPECT_EQ(a->Duplicado()->Decisao(), s.decisao);
            EXPECT_TRUE(a->BotaoAvancar()->isEnabled());
        }
        if (a->Duplicado()->Decisao() == 0)
            ui->RBManter->click(); // the run goes on to its end all the same
        ui->CBTodosReg->setChecked(true);
        ui->RBManter->setFocus();
        // Enter goes on; should it not, the run is ended here rather than waited on.
        QTimer::singleShot(10000, a, [a] {
            if (a->EsperandoDecisao()) {
                ADD_FAILURE() << "Enter did not go on from the duplicate-item page";
                a->BotaoAvancarOnClick();
            }
        });
        QTest::keyClick(foco(), Qt::Key_Return);
    };
    QuandoPerguntar(responde);
    EXPECT_TRUE(Importa(QStringLiteral("validador/importa_a.txt"), relatorio, quantidade));
    EXPECT_EQ(perguntas, 1);
    EXPECT_TRUE(programa.dir.messages.shown.empty()) << programa.dir.messages.lastText().toStdString();
    // "Manter o atual" for both: the stored amounts stay.
    const QStringList itens =
        Linhas(QStringLiteral("select E_NR_PF_PJ, VL_RENDIME_JAN, VL_RENDIME_FEV from ZORV_ITENS order by 1"));
    ASSERT_EQ(itens.size(), 4);
    EXPECT_EQ(itens[0].toStdString(), "111444777 2000.0000 0.0000");
    EXPECT_EQ(itens[1].toStdString(), "222333444 1000.0000 0.0000");
}
