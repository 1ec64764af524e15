// An import killed in the middle: a child process (this test program run
// again with one case selected) imports a file of a few thousand
// beneficiaries and is killed with SIGKILL when its reader reaches the line
// the parent chose (20 %, 50 % or 90 % of the file). The parent then opens
// the declaration: the engine's validation finds nothing, forced writes are
// on, the stored items are those of before the import, and importing again
// stores what a clean import stores. So too when the program ends the way a
// termination signal ends it (its connections closed with the import's
// transaction open), in the middle of the writing or at the duplicate
// question: closing a connection never commits. An import that makes its declaration
// killed after each of its last two commits leaves it listed at the next
// start, or at the first start that can write its file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <unistd.h>

#include "AnaliseTeste.h"
#include "BancosInstalados.h"
#include "DiscoDeTeste.h"
#include "ImportacaoTeste.h"
#include "TestSupport.h"
#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "model/Contribuinte.h"
#include "model/Zorv.h"
#include "platform/os/AppPaths.h"
#include "validador/DataAccess.h"
#include "validador/Importacao.h"

namespace {

constexpr int kBeneficiarios = 2000;
constexpr int kLinhasPorBeneficiario = 3;
const QString kArquivoBanco = QStringLiteral("ZORV2014MORTE.FDB");

// Which line the child dies at, and the program folder it shares with the parent.
const char *const kVarLinha = "ZORV_TESTE_MORTE_LINHA";
const char *const kVarPasta = "ZORV_TESTE_MORTE_PASTA";
// Set: the child ends as the program does when a termination signal closes
// its window in the middle of an import (its connections closed, as its
// exit does, with the import's transaction still open), at the line or at
// the first duplicate question (line 0).
const char *const kVarEncerra = "ZORV_TESTE_MORTE_ENCERRA";

// Header lines, three lines per beneficiary, the trailer.
int LinhasDoArquivo() { return 5 + kBeneficiarios * kLinhasPorBeneficiario; }

void GeraArquivo(const QString &nome, int valor)
{
    importacaoteste::GeraArquivoPessoas(nome, 0, kBeneficiarios, valor, "BENEFICIARIO ", 16, 100000000, 7);
}

TFimImportacao Importa(const QString &nome, quint8 resposta, std::function<void(qint64)> aoLer = {})
{
    return importacaoteste::ImportaEmLotes(nome, kArquivoBanco, resposta, std::move(aoLer));
}

using importacaoteste::Estado;

// The rows of the list of declarations that name the test's file.
int NoCatalogo()
{
    return bancos::Le(AppPaths::findNoCase(AppPaths::dataDir(), QStringLiteral("Zorv.FDB")),
                      QStringLiteral("select count(*) from ZORVS where upper(ARQUIVO) = '%1'").arg(kArquivoBanco))
        .asInt();
}

class TAbreArquivo : public TColecao {
public:
    explicit TAbreArquivo(const QString &arquivo) { AbrirBancoDeclaracao(arquivo, false); }
};

// The child's part: imports and dies at the chosen line. Skipped when the
// test program runs normally.
TEST(MorteImportacaoFilho, ImportaEMorre)
{
    const qint64 linha = qEnvironmentVariableIntValue(kVarLinha);
    const bool encerra = qEnvironmentVariableIsSet(kVarEncerra);
    if (linha <= 0 && !encerra)
        GTEST_SKIP() << "run by MorteImportacao only";
    AppPaths::setProgramDir(qEnvironmentVariable(kVarPasta));
    ScriptedMessageService mensagens;
    ScopedMessageService escopo(&mensagens);
    const QString nome = AppPaths::join(AppPaths::programDir(), QStringLiteral("morte.txt"));
    const auto morre = [encerra] {
        if (encerra)
            TColecao::LiberaConexoes();
        ::kill(::getpid(), SIGKILL);
    };
    importacaoteste::ImportaEmLotes(
        nome, kArquivoBanco, 3,
        [linha, morre](qint64 atual) {
            if (atual == linha)
                morre();
        },
        [linha, morre] {
            if (linha == 0)
                morre();
        });
    ADD_FAILURE() << "the import ended before line " << linha;
}

struct Morte {
    int porcento;            // of the file's lines; 0 with `encerra`: at the first duplicate question
    bool declaracaoComItens; // the import meets what an earlier one stored
    quint8 resposta = 3;     // its answer to each duplicate: 3 sum, 2 replace
    bool encerra = false;    // the program's exit path before the kill (kVarEncerra)
};

class MorteImportacao : public importacaoteste::ProgramaComBancos<::testing::TestWithParam<Morte>> {};

TEST_P(MorteImportacao, DeixaADeclaracaoComoEraEUmaNovaImportacaoCompleta)
{
    const Morte m = GetParam();
    const QString nome = dir.file(QStringLiteral("morte.txt"));
    GeraArquivo(nome, 1000);
    // At the duplicate question the earlier import stored the file's second
    // half only: the import has written the first half when it asks.
    const bool metade = m.porcento == 0;
    QString antes;
    {
        TAbreArquivo abre(kArquivoBanco);
        if (m.declaracaoComItens) {
            const QString anterior = metade ? dir.file(QStringLiteral("metade.txt")) : nome;
            if (metade)
                importacaoteste::GeraArquivoPessoas(anterior, kBeneficiarios / 2, kBeneficiarios / 2, 1000,
                                                    "BENEFICIARIO ", 16, 100000000, 7);
            ASSERT_EQ(Importa(anterior, 3), TFimImportacao::Concluida);
        }
        antes = Estado(TColecao::BancoDeclaracao());
    }
    const int catalogoAntes = NoCatalogo();
    EXPECT_EQ(catalogoAntes, m.declaracaoComItens ? 1 : 0);
    TArquivoDados::Libera();
    TColecao::LiberaConexoes();

    const qint64 linha = qint64(LinhasDoArquivo()) * m.porcento / 100;
    QStringList variaveis{QLatin1String(kVarLinha) + u'=' + QString::number(linha),
                          QLatin1String(kVarPasta) + u'=' + dir.path()};
    if (m.encerra)
        variaveis << QLatin1String(kVarEncerra) + QStringLiteral("=1");
    ASSERT_TRUE(testsupport::FilhoMorto(QStringLiteral("MorteImportacaoFilho.ImportaEMorre"), variaveis))
        << "the child was not killed";
    EXPECT_EQ(bancos::ErrosDeValidacao(AppPaths::findNoCase(AppPaths::dataDir(), kArquivoBanco)).toStdString(), "");

    TAbreArquivo abre(kArquivoBanco);
    fb::Database *banco = TColecao::BancoDeclaracao();
    EXPECT_TRUE(importacaoteste::EscritaForcada());
    EXPECT_EQ(Estado(banco).toStdString(), antes.toStdString());
    EXPECT_EQ(NoCatalogo(), catalogoAntes);

    // Run again to the end: the state of a clean import (once, or with the
    // amounts added to those of the earlier one).
    ASSERT_EQ(Importa(nome, m.resposta), TFimImportacao::Concluida);
    const int somados = m.declaracaoComItens && m.resposta == 3 ? (metade ? kBeneficiarios / 2 : kBeneficiarios) : 0;
    const QString esperado = QStringLiteral("%1 %2.0000 %1 1 %1 %3.0000")
                                 .arg(kBeneficiarios)
                                 .arg(10 * (kBeneficiarios + somados))
                                 .arg(130 * (kBeneficiarios + somados));
    EXPECT_EQ(Estado(TColecao::BancoDeclaracao()).toStdString(), esperado.toStdString());
    EXPECT_EQ(NoCatalogo(), 1);
}

INSTANTIATE_TEST_SUITE_P(Pontos, MorteImportacao,
                         ::testing::Values(Morte{20, false}, Morte{50, false}, Morte{90, false}, Morte{50, true},
                                           Morte{50, true, 2}, Morte{50, false, 3, true}, Morte{90, true, 3, true},
                                           Morte{0, true, 3, true}),
                         [](const auto &info) {
                             return QStringLiteral("%1%2%3%4")
                                 .arg(info.param.porcento ? QString::number(info.param.porcento) + QStringLiteral("porcento")
                                                          : QStringLiteral("NaPerguntaDeDuplicado"))
                                 .arg(info.param.declaracaoComItens ? QStringLiteral("Reimportando") : QString())
                                 .arg(info.param.resposta == 2 ? QStringLiteral("Substituindo") : QString())
                                 .arg(info.param.encerra ? QStringLiteral("EncerrandoOPrograma") : QString())
                                 .toStdString();
                         });

// An import that makes its declaration, killed once the declaration file has
// committed and once the catalogue row has: the next start lists it whole.
const char *const kVarEtapa = "ZORV_TESTE_MORTE_ETAPA";
constexpr int kPoucos = 40;
// The name the program gives the file of the generated file's declarant.
const QString kArquivoDoDeclarante = QStringLiteral("ZORV2014123456780001952013.FDB");

using EtapaConfirmacao = TDataAccess::TEtapaConfirmacao;

TEST(MorteConfirmacaoFilho, ImportaEMorre)
{
    const int etapa = qEnvironmentVariableIntValue(kVarEtapa);
    if (etapa <= 0)
        GTEST_SKIP() << "run by MorteConfirmacao only";
    AppPaths::setProgramDir(qEnvironmentVariable(kVarPasta));
    ScriptedMessageService mensagens;
    ScopedMessageService escopo(&mensagens);
    TDataAccess::AposEtapaConfirmacao() = [etapa](EtapaConfirmacao feita) {
        if (int(feita) + 1 == etapa)
            ::kill(::getpid(), SIGKILL);
    };
    importacaoteste::ImportaEmLotes(AppPaths::join(AppPaths::programDir(), QStringLiteral("poucos.txt")),
                                    kArquivoDoDeclarante, 3);
    ADD_FAILURE() << "the import ended before step " << etapa;
}

// Kills the child's import of the few beneficiaries' file once `etapa` is done.
::testing::AssertionResult ImportaEMorreApos(const testsupport::TempProgramDir &dir, EtapaConfirmacao etapa)
{
    importacaoteste::GeraArquivoPessoas(dir.file(QStringLiteral("poucos.txt")), 0, kPoucos, 1000, "BENEFICIARIO ", 16,
                                        100000000, 7);
    if (testsupport::FilhoMorto(QStringLiteral("MorteConfirmacaoFilho.ImportaEMorre"),
                                {QLatin1String(kVarEtapa) + u'=' + QString::number(int(etapa) + 1),
                                 QLatin1String(kVarPasta) + u'=' + dir.path()}))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the child was not killed";
}

QString Comum()
{
    return AppPaths::findNoCase(AppPaths::dataDir(), QStringLiteral("Zorv.FDB"));
}

// At the next start (the catalogue made again): the declaration is listed
// once, naming its file, which holds every beneficiary and opens without a
// word; no mark is left beside it.
void ListadaInteira(const testsupport::TempProgramDir &dir)
{
    const QString arquivo = AppPaths::findNoCase(AppPaths::dataDir(), kArquivoDoDeclarante);
    auto catalogo = std::make_unique<TColecaoZorv>();
    ASSERT_FALSE(FalhaBancoComum);
    EXPECT_EQ(bancos::Le(Comum(), QStringLiteral("select count(*) from ZORVS")).asInt(), 1);
    EXPECT_EQ(bancos::Le(Comum(), QStringLiteral("select upper(ARQUIVO) || '/' || NM_NM_EMPR from ZORVS")).asString().trimmed(),
              kArquivoDoDeclarante + QStringLiteral("/EMPRESA MODELO LTDA"));
    EXPECT_EQ(QDir(AppPaths::dataDir()).entryList({QStringLiteral("*.IMPORTACAO")}, QDir::Files), QStringList());
    TErros erros;
    TZorv declaracao;
    declaracao.SetErros(&erros);
    declaracao.ValidaESetAnoCalendario(QStringLiteral("2013"));
    declaracao.GetContribuinte()->SetNiSemDV(QStringLiteral("123456780001"));
    EXPECT_TRUE(catalogo->AbrirDeclaracao(declaracao));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(declaracao.GetContribuinte()->Nome().Nome().trimmed(), QStringLiteral("EMPRESA MODELO LTDA"));
    catalogo.reset();
    TColecao::FechaBancoDeclaracao();
    EXPECT_EQ(bancos::Le(arquivo, QStringLiteral("select count(*) from BENEFICIARIOS")).asInt(), kPoucos);
}

class MorteConfirmacao : public importacaoteste::ProgramaComBancos<::testing::TestWithParam<EtapaConfirmacao>> {};

TEST_P(MorteConfirmacao, DeixaADeclaracaoNaLista)
{
    ASSERT_TRUE(ImportaEMorreApos(dir, GetParam()));
    EXPECT_EQ(bancos::ErrosDeValidacao(AppPaths::findNoCase(AppPaths::dataDir(), kArquivoDoDeclarante)).toStdString(), "");
    ListadaInteira(dir);
}

INSTANTIATE_TEST_SUITE_P(Etapas, MorteConfirmacao,
                         ::testing::Values(EtapaConfirmacao::Arquivo, EtapaConfirmacao::Catalogo),
                         [](const auto &info) {
                             return std::string(info.param == EtapaConfirmacao::Arquivo ? "AposArquivo" : "AposCatalogo");
                         });

// The same import killed after its file's commit, its file read-only at the
// next start (the engine attaches a file for writing only): the file is not
// damaged, so its mark stays, nothing is listed, and the clerk is told why
// and what to do; the start after the file can be written again lists the
// declaration whole.
const char *const kVarSaida = "ZORV_TESTE_MORTE_SAIDA";
const char *const kVarSomenteLeitura = "ZORV_TESTE_MORTE_SOMENTE_LEITURA";

// The child's part: the next start, where its namespace shows the file
// read-only; what it was told goes to the file named in kVarSaida.
TEST(MorteConfirmacaoFilho, IniciaComOArquivoSomenteLeitura)
{
    const QString saida = qEnvironmentVariable(kVarSaida);
    if (saida.isEmpty())
        GTEST_SKIP() << "run by MorteConfirmacaoSomenteLeitura only";
    AppPaths::setProgramDir(qEnvironmentVariable(kVarPasta));
    ScriptedMessageService mensagens;
    ScopedMessageService escopo(&mensagens);
    std::make_unique<TColecaoZorv>().reset();
    TColecao::LiberaConexoes();
    QStringList textos;
    for (const auto &m : mensagens.shown)
        textos << m.text;
    testsupport::writeBytes(saida, textos.join(u'\n').toUtf8());
}

class MorteConfirmacaoSomenteLeitura : public importacaoteste::ProgramaComBancos<::testing::Test> {};

TEST_F(MorteConfirmacaoSomenteLeitura, ADeclaracaoEsperaOArquivoPoderSerGravado)
{
    if (!discoteste::TemUnshare())
        GTEST_SKIP() << "no user namespaces here: a read-only file of the test's own cannot be mounted";
    ASSERT_TRUE(ImportaEMorreApos(dir, EtapaConfirmacao::Arquivo));
    const QString arquivo = AppPaths::findNoCase(AppPaths::dataDir(), kArquivoDoDeclarante);
    const QString saida = dir.file(QStringLiteral("saida.txt"));
    ASSERT_EQ(discoteste::FilhoComMontagem(QStringLiteral("MorteConfirmacaoFilho.IniciaComOArquivoSomenteLeitura"),
                                           discoteste::SomenteLeitura(QLatin1String(kVarSomenteLeitura)),
                                           {QLatin1String(kVarSomenteLeitura) + u'=' + arquivo,
                                            QLatin1String(kVarPasta) + u'=' + dir.path(),
                                            QLatin1String(kVarSaida) + u'=' + saida}),
              0);
    EXPECT_EQ(QString::fromUtf8(testsupport::readBytes(saida)).toStdString(),
              (QStringLiteral("A declaração do arquivo ") + arquivo
               + QStringLiteral(" ainda não está na lista de declarações: uma importação foi interrompida antes de "
                                "incluí-la, e o arquivo não pode ser aberto para gravação agora (está somente para "
                                "leitura, sem permissão de gravação para o seu usuário ou numa unidade que só permite "
                                "leitura). O arquivo não está danificado e nada foi apagado. Dê permissão de gravação a "
                                "esse arquivo e abra o programa novamente: a declaração será incluída na lista."))
                  .toStdString());
    EXPECT_TRUE(QFile::exists(arquivo + QStringLiteral(".IMPORTACAO")));
    EXPECT_EQ(bancos::Le(Comum(), QStringLiteral("select count(*) from ZORVS")).asInt(), 0);
    ListadaInteira(dir);
}

} // namespace
