// Paying sources and summaries of a declaration made through the catalogue on
// copies of the installed databases: funds and processes stored, found again,
// navigated, searched and deleted with what belongs to them; summaries stored
// and loaded.
#include <gtest/gtest.h>

#include <QFile>
#include <QScopeGuard>
#include <csignal>
#include <unistd.h>

#include "BancosInstalados.h"
#include "TestSupport.h"
#include "database/IBColecaoAnexo.h"
#include "database/IBColecaoCodigoRetencao.h"
#include "database/IBColecaoResumo.h"
#include "database/IBColecaoZorv.h"
#include "model/Resumo.h"
#include "model/Zorv.h"
#include "platform/os/AppPaths.h"

namespace {

// A fund, club or process as the collection sees it: an owner, a kind and a lawyer.
class TFonteTeste : public TZorvAnexo {
public:
    explicit TFonteTeste(qint16 tipo) : TZorvAnexo(std::make_unique<TContribuinte>()), tipoAnexo(tipo)
    {
        GetContribuinte()->SetCodigoTipo(static_cast<quint16>(tipo));
        if (tipo == 1)
            GetContribuinte()->SetTipo(TipoNiProcesso);
    }
    TColecaoZorvItem *GetColecaoItens() override { return nullptr; }
    void SetErros(TErros *erros) override { erros_ = erros; }
    void Limpa() override
    {
        TZorvAnexo::Limpa();
        advogado.Limpa();
    }

    qint16 tipoAnexo;
    TContribuinte advogado;
    int posicao = 0;
};

void InstalaExtensao()
{
    TExtensaoAnexoFC &x = TColecaoAnexo::ExtensaoAnexoFC();
    x.TipoAnexo = [](const TZorvAnexo &a) { return static_cast<const TFonteTeste &>(a).tipoAnexo; };
    x.SetTipoAnexo = [](TZorvAnexo &a, qint16 t) { static_cast<TFonteTeste &>(a).tipoAnexo = t; };
    x.Advogado = [](TZorvAnexo &a) -> TContribuinte * { return &static_cast<TFonteTeste &>(a).advogado; };
    x.SetPosicao = [](TZorvAnexo &a, int p) { static_cast<TFonteTeste &>(a).posicao = p; };
}

const QString kProcesso = QStringLiteral("00012345620134010000");

fb::Value Le(const QString &sql)
{
    return bancos::Le(TColecao::BancoDeclaracao()->databaseName(), sql);
}

class FontesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FalhaBancoComum = false;
        FalhaBancoDeclaracao = false;
        ASSERT_TRUE(bancos::CopiaInstalacao()) << qPrintable(bancos::DadosConstruidos());
        catalogo = std::make_unique<TColecaoZorv>();
        // After the catalogue, which installs the program's own extension.
        InstalaExtensao();
        declaracao = std::make_unique<TZorv>();
        declaracao->ValidaESetAnoCalendario(QStringLiteral("2013"));
        declaracao->GetContribuinte()->SetNiSemDV(QStringLiteral("112223330001"));
        declaracao->GetContribuinte()->Nome().SetTexto(QStringLiteral("ADMINISTRADORA UM SA"));
        declaracao->SelecionaNaturezas();
        declaracao->SetCodigoNatureza(0);
        catalogo->NovaDeclaracao(*declaracao);
        ASSERT_FALSE(FalhaBancoComum || FalhaBancoDeclaracao);
    }
    void TearDown() override
    {
        declaracao.reset();
        catalogo.reset();
        TColecao::LiberaConexoes();
        TColecaoAnexo::ExtensaoAnexoFC() = TExtensaoAnexoFC{};
    }

    std::unique_ptr<TFonteTeste> Fundo(const QString &cnpjSemDV, const QString &nome)
    {
        auto f = std::make_unique<TFonteTeste>(0);
        f->GetContribuinte()->SetNiSemDV(cnpjSemDV);
        f->GetContribuinte()->Nome().SetTexto(nome);
        return f;
    }
    std::unique_ptr<TFonteTeste> Processo(const QString &numero, quint8 tribunal, const QString &cpfAdvogado)
    {
        auto p = std::make_unique<TFonteTeste>(1);
        p->GetContribuinte()->AtribuiNi(numero);
        p->SetTipoProcesso(tribunal);
        p->advogado.SetNiSemDV(cpfAdvogado);
        p->advogado.Nome().SetTexto(QStringLiteral("ADVOGADO UM"));
        return p;
    }

    testsupport::TempProgramDir dir;
    std::unique_ptr<TColecaoZorv> catalogo;
    std::unique_ptr<TZorv> declaracao;
};

TEST_F(FontesTest, FundsAreStoredFoundAgainAndDeletedWithTheirSummary)
{
    TColecaoAnexo col(declaracao.get(), 0);
    const int antes = col.Total();
    auto f = Fundo(QStringLiteral("778889990001"), QStringLiteral("FUNDO ALFA"));
    col.Grava(*f);
    ASSERT_FALSE(f->GetChaveFonte().isEmpty());
    const int chave = f->GetChaveFonte().toInt();
    EXPECT_GT(chave, 1);
    EXPECT_EQ(col.Total(), antes + 1);
    EXPECT_EQ(Le(QStringLiteral("select count(*) from RESUMOS where E_FONTE_DK = %1").arg(chave)).asInt(), 1);

    // Saved again (found by key): updated, not inserted, its summary kept.
    f->GetResumo()->TotalRendimento.SetValor(123450000);
    declaracao->GetColecaoResumo()->Grava(*f->GetResumo());
    f->GetContribuinte()->Nome().SetTexto(QStringLiteral("FUNDO ALFA RENOMEADO"));
    col.Grava(*f);
    EXPECT_EQ(f->GetChaveFonte().toInt(), chave);
    EXPECT_EQ(Le(QStringLiteral("select count(*) from FONTES where FONTE_DK > 1")).asInt(), 1);
    EXPECT_EQ(Le(QStringLiteral("select NM_NM_EMPR from FONTES where FONTE_DK = %1").arg(chave)).asString(),
              QStringLiteral("FUNDO ALFA RENOMEADO"));
    EXPECT_EQ(Le(QStringLiteral("select TOT_REND from RESUMOS where E_FONTE_DK = %1").arg(chave)).asMoney(), 123450000);

    // Loaded by key, with its summary.
    TFonteTeste lido(0);
    lido.SetChaveFonte(QString::number(chave));
    ASSERT_TRUE(col.Carrega(lido));
    EXPECT_EQ(lido.GetContribuinte()->GetNiSemDV(), QStringLiteral("778889990001"));
    EXPECT_EQ(lido.GetResumo()->TotalRendimento.GetValor(), 123450000);

    auto g = Fundo(QStringLiteral("778889990002"), QStringLiteral("CLUBE BETA"));
    col.Grava(*g);
    QString nome;
    col.NomesFundoRaiz(QStringLiteral("77888999000100"), nome);
    EXPECT_FALSE(nome.isEmpty());
    EXPECT_NE(nome, QStringLiteral("SemErro"));
    col.NomesFundoRaiz(QStringLiteral("99999999000100"), nome);
    EXPECT_EQ(nome, QStringLiteral("SemErro"));
    QString tipos;
    col.TiposMesmaRaiz(QStringLiteral("77888999"), tipos);
    EXPECT_EQ(tipos, QStringLiteral("JaTemFundo"));
    col.TiposMesmaRaiz(QStringLiteral("7788'99"), tipos); // a quote is a value, not SQL
    EXPECT_EQ(tipos, QStringLiteral("SemErro"));

    // Navigation among the funds in key order.
    TFonteTeste nav(0);
    col.NavegaFundo(nav, QStringLiteral("PRI"));
    EXPECT_EQ(nav.GetChaveFonte().toInt(), chave);
    col.NavegaFundo(nav, QStringLiteral("NEXT"));
    EXPECT_EQ(nav.GetChaveFonte(), g->GetChaveFonte());
    col.NavegaFundo(nav, QStringLiteral("NEXT"));
    EXPECT_EQ(nav.GetChaveFonte(), g->GetChaveFonte());
    EXPECT_EQ(col.PosicaoFonte(*g), 2);

    // Search by name with a callback.
    QStringList achados;
    col.PesquisaFundo(-1, 1, [&](void *, int k, const QString &, const QString &n) {
        achados << QString::number(k) + u':' + n;
    }, nullptr, QStringLiteral("CLUBE"), QString());
    EXPECT_EQ(achados, QStringList{g->GetChaveFonte() + QStringLiteral(":CLUBE BETA")});

    const int total = col.Total();
    col.Exclui(*f);
    EXPECT_EQ(col.Total(), total - 1);
    EXPECT_EQ(Le(QStringLiteral("select count(*) from FONTES where FONTE_DK = %1").arg(chave)).asInt(), 0);
    EXPECT_EQ(Le(QStringLiteral("select count(*) from RESUMOS where E_FONTE_DK = %1").arg(chave)).asInt(), 0);
    EXPECT_EQ(Le(QStringLiteral("select count(*) from FONTES where FONTE_DK = 1")).asInt(), 1);
    EXPECT_EQ(col.TotalTipo(0), 1);
    EXPECT_EQ(col.TotalTipo(2), 0);
    EXPECT_TRUE(dir.fatal.calls.empty());
}

// A new piece of work on a transaction never stores what an earlier step
// wrote in it and left open (a save stopped half way): that is rolled back,
// and told; only the new work's own commit stores.
TEST_F(FontesTest, StartingAPieceOfWorkNeverStoresOneLeftOpen)
{
    TColecaoAnexo col(declaracao.get(), 0);
    auto f = Fundo(QStringLiteral("778889990001"), QStringLiteral("FUNDO ALFA"));
    col.Grava(*f);
    auto g = Fundo(QStringLiteral("778889990002"), QStringLiteral("CLUBE BETA"));
    col.Grava(*g);
    TColecaoResumo *resumos = declaracao->GetColecaoResumo();
    QStringList desfeito;
    TColecao::AoDesfazerPendente() = [&desfeito](const QStringList &pendente) { desfeito << pendente; };
    const auto semObservador = qScopeGuard([] { TColecao::AoDesfazerPendente() = nullptr; });
    f->GetResumo()->TotalRendimento.SetValor(111110000);
    // A step that writes and never reaches its save's end.
    ASSERT_TRUE(resumos->GravaEm(*f->GetResumo(), *resumos->TransacaoDeclaracao));
    g->GetResumo()->TotalRendimento.SetValor(222220000);
    resumos->Grava(*g->GetResumo());
    const QString rendimento = QStringLiteral("select TOT_REND from RESUMOS where E_FONTE_DK = %1");
    EXPECT_EQ(Le(rendimento.arg(f->GetChaveFonte())).asMoney(), 0);
    EXPECT_EQ(Le(rendimento.arg(g->GetChaveFonte())).asMoney(), 222220000);
    ASSERT_EQ(desfeito.size(), 1);
    EXPECT_TRUE(desfeito.front().contains(QLatin1String("INCLUI_ATU_RESUMO"))) << qPrintable(desfeito.front());
}

TEST_F(FontesTest, ProcessesAreFoundAgainByNumberAndCourt)
{
    TColecaoAnexo col(declaracao.get(), 1);
    auto federal = Processo(kProcesso, ProcessoFederal, QStringLiteral("123456789"));
    col.GravaProcesso(*federal);
    auto trabalhista = Processo(kProcesso, ProcessoTrabalhista, QStringLiteral("123456789"));
    col.GravaProcesso(*trabalhista);
    ASSERT_FALSE(federal->GetChaveFonte().isEmpty());
    EXPECT_NE(federal->GetChaveFonte(), trabalhista->GetChaveFonte());
    EXPECT_EQ(col.TotalProcessos(), 2);

    // The same number and court again: written over the first.
    auto deNovo = Processo(kProcesso, ProcessoFederal, QStringLiteral("987654321"));
    col.GravaProcesso(*deNovo);
    EXPECT_EQ(deNovo->GetChaveFonte(), federal->GetChaveFonte());
    EXPECT_EQ(col.TotalProcessos(), 2);
    EXPECT_EQ(Le(QStringLiteral("select NR_ADVOGADO from FONTES where FONTE_DK = ") + federal->GetChaveFonte()).asString(),
              QStringLiteral("987654321"));

    TFonteTeste busca(1);
    busca.GetContribuinte()->AtribuiNi(kProcesso);
    busca.SetTipoProcesso(ProcessoTrabalhista);
    ASSERT_TRUE(col.BuscaProcesso(busca));
    EXPECT_EQ(busca.GetChaveFonte(), trabalhista->GetChaveFonte());
    EXPECT_EQ(busca.posicao, 2);
    EXPECT_EQ(busca.advogado.GetNiSemDV(), QStringLiteral("123456789"));

    TFonteTeste nav(1);
    col.NavegaProcesso(nav, QStringLiteral("ULT"));
    EXPECT_EQ(nav.GetChaveFonte(), trabalhista->GetChaveFonte());
    EXPECT_EQ(nav.TipoProcesso(), ProcessoTrabalhista);
    col.NavegaProcesso(nav, QStringLiteral("PREV"));
    EXPECT_EQ(nav.GetChaveFonte(), federal->GetChaveFonte());
    EXPECT_EQ(nav.TipoProcesso(), ProcessoFederal);
    EXPECT_EQ(nav.GetContribuinte()->GetNi(), kProcesso);

    QList<int> tribunais;
    col.PesquisaProcesso(0, -1, [&](void *, int, const QString &numero, const QString &, const QString &,
                                    const QString &, int tribunal) {
        EXPECT_EQ(numero, kProcesso);
        tribunais << tribunal;
    }, nullptr, QString(), QString(), 0, kProcesso, -1);
    EXPECT_EQ(tribunais, (QList<int>{1, 2}));

    // Browsing the process list loads each with its court.
    col.ListaFontesTipo(1);
    TFonteTeste lido(1);
    col.CarregaPrimeiro(&lido);
    EXPECT_EQ(lido.GetContribuinte()->GetNiSemDV(), kProcesso);
    EXPECT_FALSE(col.EhFim());
    EXPECT_EQ(lido.TipoProcesso(), ProcessoFederal);
    col.CarregaProximo(&lido);
    EXPECT_EQ(lido.TipoProcesso(), ProcessoTrabalhista);
    col.CarregaProximo(&lido); // past the last row: the last again, at the end
    EXPECT_EQ(lido.GetChaveFonte(), trabalhista->GetChaveFonte());
    EXPECT_TRUE(col.EhFim());
}

// A process number has no check digits, whatever its length: read back by
// the list, the browsing and the search, it is the number written, and
// written again from what was read it stays whole (11 characters were taken
// for a CPF's and 13 or 14 for a CNPJ's, and lost their last ones).
TEST_F(FontesTest, AProcessNumberOfAnyLengthReadsBackWhole)
{
    TColecaoAnexo col(declaracao.get(), 1);
    // The program's process objects start with a number of no kind, as
    // the page's do: what is read must give the number its kind.
    const auto semTipo = [] {
        auto f = std::make_unique<TFonteTeste>(1);
        f->GetContribuinte()->SetTipo(TipoNiIndefinido);
        return f;
    };
    for (const QString &numero : {QStringLiteral("12345678901"), QStringLiteral("123456789012"),
                                  QStringLiteral("8v82h802kj369"), QStringLiteral("8v82h802kj3686"), kProcesso}) {
        SCOPED_TRACE(numero.toStdString());
        auto processo = Processo(numero, ProcessoFederal, QStringLiteral("123456789"));
        col.GravaProcesso(*processo);
        const QString onde = QStringLiteral(" from FONTES where FONTE_DK = ") + processo->GetChaveFonte();
        auto nav = semTipo();
        col.NavegaProcesso(*nav, QStringLiteral("ULT"));
        EXPECT_EQ(nav->GetContribuinte()->GetNi().toStdString(), numero.toStdString());
        col.GravaFonte(*nav);
        EXPECT_EQ(Le(QStringLiteral("select NR_PF_PJ") + onde).asString().toStdString(), numero.toStdString());
        col.ListaFontesTipo(1);
        auto lido = semTipo();
        col.CarregaPrimeiro(lido.get());
        EXPECT_EQ(lido->GetContribuinte()->GetNi().toStdString(), numero.toStdString());
        EXPECT_EQ(lido->GetContribuinte()->GetNiSemDV().toStdString(), numero.toStdString());
        auto busca = semTipo();
        busca->GetContribuinte()->AtribuiNi(numero);
        busca->SetTipoProcesso(ProcessoFederal);
        EXPECT_TRUE(col.BuscaProcesso(*busca));
        EXPECT_EQ(busca->GetChaveFonte(), processo->GetChaveFonte());
        col.Exclui(*processo);
        ASSERT_EQ(col.TotalProcessos(), 0);
    }
}

TEST_F(FontesTest, SummariesAreStoredAndLoaded)
{
    TColecaoResumo col(declaracao.get());
    TResumo *resumo = declaracao->GetResumo();
    resumo->TotalBeneficiarios.SetValor(30000);
    resumo->TotalRendimento.SetValor(1234567891);
    resumo->TotalIrrf.SetValor(55);
    resumo->TotalDepositoSubJudice.SetValor(10000);
    resumo->SetOk(0);
    col.Grava(*resumo);

    TColecaoResumo outra(declaracao.get());
    TResumo lido(declaracao.get());
    outra.Carrega(lido);
    EXPECT_EQ(lido.TotalBeneficiarios.GetValor(), 30000);
    EXPECT_EQ(lido.TotalRendimento.GetValor(), 1234567891);
    EXPECT_EQ(lido.TotalIrrf.GetValor(), 55);
    EXPECT_EQ(lido.TotalDepositoSubJudice.GetValor(), 10000);
    EXPECT_EQ(lido.Ok(), 0);
    EXPECT_EQ(outra.Total(), 1);

    // A summary without a row is not changed.
    TFonteTeste semLinha(0);
    semLinha.SetChaveFonte(QStringLiteral("99"));
    semLinha.GetResumo()->TotalIrrf.SetValor(70000);
    outra.Carrega(*semLinha.GetResumo());
    EXPECT_EQ(semLinha.GetResumo()->TotalIrrf.GetValor(), 70000);

    // An empty collection zeroes the summary it is asked to load.
    bancos::Executa(TColecao::BancoDeclaracao()->databaseName(), QStringLiteral("delete from RESUMOS"));
    TColecaoResumo vazia(declaracao.get());
    EXPECT_TRUE(vazia.Vazia());
    TResumo zerado(declaracao.get());
    zerado.TotalIrrf.SetValor(10000);
    vazia.CarregaObjeto(&zerado, vazia.ConsultaPrincipal.get());
    EXPECT_EQ(zerado.TotalIrrf.GetValor(), 0);

    // Recomputed from the (absent) items.
    outra.AtualizaResumos();
    outra.Carrega(lido);
    EXPECT_EQ(lido.TotalRendimento.GetValor(), 0);
    EXPECT_EQ(lido.Ok(), 1);
    EXPECT_TRUE(dir.fatal.calls.empty());
}

} // namespace

namespace {

TEST_F(FontesTest, TheDeclarationGetsTheCollectionsOfItsFile)
{
    ASSERT_NE(declaracao->GetColecaoAnexo(), nullptr);
    ASSERT_NE(declaracao->GetColecaoResumo(), nullptr);
    TColecaoCodigoRetencao *codigos = declaracao->GetColecaoCodigoRetencao();
    ASSERT_NE(codigos, nullptr);
    EXPECT_EQ(codigos->AnoDeclaracao, QStringLiteral("2013"));
    EXPECT_EQ(codigos->TipoOrigem, QStringLiteral("0"));
    EXPECT_EQ(codigos->PfPj, QStringLiteral("J"));
    EXPECT_EQ(codigos->CodigoNatureza, 0);
    TCodigoRetencao c;
    c.Ano = declaracao->GetAnoCalendario();
    c.SetAnexo(QStringLiteral("0"));
    c.SetCodigo(QStringLiteral("0588"));
    ASSERT_TRUE(codigos->BuscaCodigo(c));
    EXPECT_TRUE(c.GetIsentoRIVC()); // nature 0
    fb::Dataset lista;
    codigos->ListaCodigos(*declaracao, &lista, 1, QStringLiteral("0"));
    EXPECT_FALSE(lista.isEmpty());
}

} // namespace

namespace {

TEST_F(FontesTest, QuestionsAboutRootsLawyersAndOperators)
{
    TColecaoAnexo col(declaracao.get(), 0);
    auto fundo = Fundo(QStringLiteral("778889990001"), QStringLiteral("FUNDO ALFA"));
    col.Grava(*fundo);
    auto processo = Processo(kProcesso, ProcessoEstadual, QStringLiteral("123456789"));
    col.GravaProcesso(*processo);
    col.ListaFontes();

    // A process of the fund's root exists? None; a fund of a process lawyer's root? Only for a CNPJ lawyer.
    EXPECT_FALSE(col.ExisteFonte(*fundo));
    auto comCnpj = Processo(QStringLiteral("00099999920134010000"), ProcessoFederal, QStringLiteral("123456789"));
    comCnpj->advogado.Limpa();
    comCnpj->advogado.SetNiSemDV(QStringLiteral("778889990009"));
    EXPECT_TRUE(col.ExisteFonteNi(*comCnpj));
    EXPECT_FALSE(col.ExisteFonteNi(*processo)); // a CPF lawyer

    QString nome;
    col.NomeAdvogado(1, QStringLiteral("123456789"), nome);
    EXPECT_EQ(nome, QStringLiteral("ADVOGADO UM"));
    col.NomeAdvogado(1, QStringLiteral("1' or '1'='1"), nome);
    EXPECT_TRUE(nome.isEmpty());
    col.NomeBeneficiario(1, QStringLiteral("123456789"), nome);
    EXPECT_TRUE(nome.isEmpty());
    EXPECT_FALSE(col.OperadoraExiste(QStringLiteral("778889990001")));
    EXPECT_EQ(col.TipoFonte(fundo->GetChaveFonte()), 0);
    EXPECT_EQ(col.TipoFonte(processo->GetChaveFonte()), 1);
    QString tipos;
    col.TiposMesmaRaiz(kProcesso, tipos);
    EXPECT_EQ(tipos, QStringLiteral("JaTemProcesso"));
    EXPECT_TRUE(dir.messages.shown.empty());
}

} // namespace

namespace {

// A new fund's or process's save killed after each of its steps: a child
// process (this test program run again with one case selected) opens the
// declaration in the parent's folder, saves the source and kills itself with
// SIGKILL once the chosen step is done. The parent then counts the rows:
// killed before the commit, the file is as it was (no source, no summary
// row); after it, it holds the source with its summary row.
const char *const kVarEtapaFonte = "ZORV_TESTE_ETAPA_FONTE";
const char *const kVarProcessoFonte = "ZORV_TESTE_FONTE_PROCESSO";
const char *const kVarPastaFonte = "ZORV_TESTE_PASTA_FONTE";

using EtapaFonte = TColecaoAnexo::TEtapaGravacao;

struct MorteNaFonte {
    const char *nome;
    bool processo;
    EtapaFonte etapa;
};

class GravacaoFonteInterrompida : public FontesTest, public ::testing::WithParamInterface<MorteNaFonte> {
protected:
    void TearDown() override
    {
        TColecaoAnexo::AposEtapaGravacao() = nullptr;
        FontesTest::TearDown();
    }
    // The catalogue made again and the declaration opened, as at a start.
    void Abre()
    {
        declaracao.reset();
        catalogo.reset();
        TColecao::LiberaConexoes();
        catalogo = std::make_unique<TColecaoZorv>();
        InstalaExtensao();
        declaracao = std::make_unique<TZorv>();
        declaracao->ValidaESetAnoCalendario(QStringLiteral("2013"));
        declaracao->GetContribuinte()->SetNiSemDV(QStringLiteral("112223330001"));
        ASSERT_TRUE(catalogo->AbrirDeclaracao(*declaracao));
    }
    void Salva(bool processo)
    {
        TColecaoAnexo col(declaracao.get(), processo ? 1 : 0);
        if (processo) {
            auto p = Processo(kProcesso, ProcessoEstadual, QStringLiteral("111444777"));
            col.GravaProcesso(*p);
        } else {
            auto f = Fundo(QStringLiteral("778889990001"), QStringLiteral("FUNDO ALFA"));
            col.Grava(*f);
        }
    }
    // Sources, summary rows, and sources that have theirs.
    std::vector<int> Linhas()
    {
        const QString arquivo = TColecao::BancoDeclaracao()->databaseName();
        declaracao.reset();
        catalogo.reset();
        TColecao::LiberaConexoes();
        std::vector<int> r;
        for (const char *sql : {"select count(*) from FONTES", "select count(*) from RESUMOS",
                                "select count(*) from FONTES f join RESUMOS r on r.E_FONTE_DK = f.FONTE_DK"})
            r.push_back(bancos::Le(arquivo, QString::fromLatin1(sql)).asInt());
        return r;
    }
};

TEST_F(GravacaoFonteInterrompida, Filho)
{
    const int etapa = qEnvironmentVariableIntValue(kVarEtapaFonte);
    if (etapa <= 0)
        GTEST_SKIP() << "run by GravacaoFonteInterrompida only";
    AppPaths::setProgramDir(qEnvironmentVariable(kVarPastaFonte));
    Abre();
    TColecaoAnexo::AposEtapaGravacao() = testsupport::MorreApos<EtapaFonte>(etapa);
    Salva(qEnvironmentVariableIntValue(kVarProcessoFonte) != 0);
    ADD_FAILURE() << "the save ended before step " << etapa;
}

TEST_P(GravacaoFonteInterrompida, DeixaOArquivoComoEraOuComAFonteEOSeuResumo)
{
    const MorteNaFonte caso = GetParam();
    const QString arquivo = TColecao::BancoDeclaracao()->databaseName();
    const std::vector<int> antes = Linhas();
    const QByteArray bytes = testsupport::readBytes(arquivo);
    Abre();
    Salva(caso.processo);
    const std::vector<int> depois = Linhas();
    ASSERT_EQ(depois, (std::vector<int>{antes[0] + 1, antes[1] + 1, antes[2] + 1}));
    testsupport::writeBytes(arquivo, bytes);

    ASSERT_TRUE(testsupport::FilhoMorto(QStringLiteral("GravacaoFonteInterrompida.Filho"),
                                        {QLatin1String(kVarEtapaFonte) + u'=' + QString::number(int(caso.etapa) + 1),
                                         QLatin1String(kVarProcessoFonte) + u'=' + (caso.processo ? u'1' : u'0'),
                                         QLatin1String(kVarPastaFonte) + u'=' + dir.path()}))
        << "the child was not killed";
    EXPECT_EQ(bancos::ErrosDeValidacao(arquivo).toStdString(), "");
    Abre();
    EXPECT_EQ(Linhas(), caso.etapa == EtapaFonte::Confirmada ? depois : antes);
}

INSTANTIATE_TEST_SUITE_P(Etapas, GravacaoFonteInterrompida,
                         ::testing::Values(MorteNaFonte{"FundoAposFonte", false, EtapaFonte::Fonte},
                                           MorteNaFonte{"FundoAposCommit", false, EtapaFonte::Confirmada},
                                           MorteNaFonte{"ProcessoAposFonte", true, EtapaFonte::Fonte},
                                           MorteNaFonte{"ProcessoAposCommit", true, EtapaFonte::Confirmada}),
                         [](const auto &info) { return std::string(info.param.nome); });

} // namespace
