// Items of a declaration's own source on a fresh declaration file: an item
// stored and read back cell by cell through both row paths (values fetched
// from JUDICIAIS / ISENTOS and values travelling in the row), changed and
// deleted; a new item of a stored code and beneficiary saved over it, and
// the refusal of a change of identity onto an existing item; block
// navigation across block edges both ways, back from no item, and on an
// empty source in both modes; the sequential read of every order kind
// against the procedure of its kind, with the court-suspended and exempt
// rows of some items. The big sources are stored through the import's load.
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

#include "BancosInstalados.h"
#include "CargaImportacao.h"
#include "SqlTeste.h"
#include "TestSupport.h"
#include "database/Gravacao.h"
#include "database/IBColecaoCodigoRetencao.h"
#include "database/IBColecaoResumo.h"
#include "database/IBColecaoZorvItem.h"
#include "database/LeituraItens.h"
#include "database/LinhaItem.h"
#include "platform/fb/FbApi.h"
#include "platform/os/AppPaths.h"
#include "model/Resumo.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"

namespace {

// Every cell of the four grids an item stores, with a name for the messages.
struct Celula {
    QString nome;
    std::function<TMonetario *(TZorvItem &)> de;
};

std::vector<Celula> CelulasDoItem()
{
    std::vector<Celula> r;
    for (quint8 p = 1; p <= 13; ++p) {
        const QString m = QString::number(p);
        auto add = [&](const QString &n, std::function<TMonetario *(TZorvItem &)> f) { r.push_back({n + m, f}); };
        add("rend", [p](TZorvItem &i) { return i.Tributaveis().Rendimento(p); });
        add("po", [p](TZorvItem &i) { return i.Tributaveis().PrevidenciaOficial(p); });
        add("pp", [p](TZorvItem &i) { return i.Tributaveis().PrevidenciaPrivada(p); });
        add("dp", [p](TZorvItem &i) { return i.Tributaveis().Dependentes(p); });
        add("pa", [p](TZorvItem &i) { return i.Tributaveis().PensaoAlimenticia(p); });
        add("ded", [p](TZorvItem &i) { return i.Tributaveis().Deducoes(p); });
        add("irrf", [p](TZorvItem &i) { return i.Tributaveis().ImpostoRetido(p); });
        add("molestia", [p](TZorvItem &i) { return i.Tributaveis().MolestiaGrave(p); });
        add("sj-rend", [p](TZorvItem &i) { return i.SubJudice().Rendimento(p); });
        add("sj-po", [p](TZorvItem &i) { return i.SubJudice().PrevidenciaOficial(p); });
        add("sj-pp", [p](TZorvItem &i) { return i.SubJudice().PrevidenciaPrivada(p); });
        add("sj-dp", [p](TZorvItem &i) { return i.SubJudice().Dependentes(p); });
        add("sj-pa", [p](TZorvItem &i) { return i.SubJudice().PensaoAlimenticia(p); });
        add("sj-irrf", [p](TZorvItem &i) { return i.SubJudice().ImpostoRetido(p); });
        add("sj-dep", [p](TZorvItem &i) { return i.SubJudice().DepositoJudicial(p); });
        add("comp-atual", [p](TZorvItem &i) { return i.Compensacao().GetAnoAtual(p); });
        add("comp-anterior", [p](TZorvItem &i) { return i.Compensacao().GetAnoAnterior(p); });
        add("is-65", [p](TZorvItem &i) { return i.Isentos().GetParcelaIsenta65(p); });
        add("is-bolsa", [p](TZorvItem &i) { return i.Isentos().GetBolsaMedicoResidente(p); });
        add("is-diarias", [p](TZorvItem &i) { return i.Isentos().GetDiarias(p); });
        add("is-indeniz", [p](TZorvItem &i) { return i.Isentos().GetIndenizacaoRescisao(p); });
        add("is-abono", [p](TZorvItem &i) { return i.Isentos().GetAbonoPecuniario(p); });
        add("is-copa", [p](TZorvItem &i) { return i.Isentos().GetVoluntarioCopa(p); });
    }
    r.push_back({"is-lucros", [](TZorvItem &i) { return i.Isentos().AnualLucrosDividendos(); }});
    r.push_back({"is-titular", [](TZorvItem &i) { return i.Isentos().AnualTitularSocio(); }});
    r.push_back({"is-outros", [](TZorvItem &i) { return i.Isentos().AnualOutros(); }});
    return r;
}

class ColecaoZorvItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FalhaBancoComum = false;
        FalhaBancoDeclaracao = false;
        ASSERT_TRUE(bancos::CopiaInstalacao()) << qPrintable(bancos::DadosConstruidos());
        FabricasColecoes().ColecaoCodigoRetencao = [](TZorvAnexo *fonte) {
            return CriaColecao<TColecaoCodigoRetencao>(fonte, QStringLiteral("2014"), false, QStringLiteral("J"),
                                                       quint8(8));
        };
        NovaDeclaracao();
    }
    // The declaration object, made anew (its collections and transaction on
    // the connections of the moment).
    void NovaDeclaracao()
    {
        declaracao.reset();
        declaracao = std::make_unique<TZorv>();
        declaracao->GetContribuinte()->AtribuiNiSemDV(QStringLiteral("123456780001"));
        declaracao->ValidaESetAnoCalendario(QStringLiteral("2014"));
        declaracao->SetChaveDeclaracao(QStringLiteral("1"));
        declaracao->SetChaveFonte(QStringLiteral("1"));
        declaracao->GetResumo()->Zera();
        declaracao->GetResumoDeclaracao()->Zera();
    }
    void TearDown() override
    {
        declaracao.reset();
        TColecao::LiberaConexoes();
        FabricasColecoes().ColecaoCodigoRetencao = nullptr;
        FabricasColecoes().ColecaoResumo = nullptr;
    }

    std::unique_ptr<TColecaoZorvItem> Colecao()
    {
        auto c = std::make_unique<TColecaoZorvItem>(declaracao.get(), declaracao.get());
        EXPECT_FALSE(FalhaBancoDeclaracao);
        return c;
    }

    std::unique_ptr<TZorvItem> Item(const QString &cpfSemDv, const QString &codigo = QStringLiteral("0588"))
    {
        auto i = std::make_unique<TZorvItem>(declaracao.get(), declaracao.get());
        i->Beneficiario().AtribuiNiSemDV(cpfSemDv);
        i->Beneficiario().Nome().AtribuiNome(QStringLiteral("BENEFICIARIO ") + cpfSemDv);
        i->CodigoRetencao().SetCodigo(codigo);
        return i;
    }

    // `n` items stored through the import's load, the beneficiaries
    // 100000000 + primeiro, the next one..., the i-th with an income of
    // 100.00 * (i + 1) in January.
    void GravaItens(int n, int primeiro = 0)
    {
        const QString falha = cargaimportacao::Carrega(*declaracao, n, [&](TZorvItem &item, int i) {
            item.Limpa();
            const QString cpf = QString::number(100000000 + primeiro + i);
            item.Beneficiario().AtribuiNiSemDV(cpf);
            item.Beneficiario().Nome().AtribuiNome(QStringLiteral("BENEFICIARIO ") + cpf);
            item.CodigoRetencao().SetCodigo(QStringLiteral("0588"));
            item.Tributaveis().Rendimento(1)->SetValor(10000 * (primeiro + i + 1));
        });
        ASSERT_TRUE(falha.isEmpty()) << qPrintable(falha);
    }

    // A distinct amount in every cell; the deduction totals are the sums of their details.
    static void Preenche(TZorvItem &item, Money base)
    {
        const auto celulas = CelulasDoItem();
        Money v = base;
        for (const Celula &c : celulas) {
            if (!c.nome.startsWith(QStringLiteral("ded")))
                c.de(item)->SetValor(v);
            v += 10000 + 37;
        }
        item.Tributaveis().SomaDeducoes();
        item.SubJudice().SomaDeducoes();
        item.Isentos().EspecificarOutros()->SetTexto(QStringLiteral("Bolsa de estudo"));
    }

    static void ComparaCelulas(TZorvItem &esperado, TZorvItem &lido, const char *caminho)
    {
        for (const Celula &c : CelulasDoItem())
            EXPECT_NE(c.de(esperado)->GetValor(), 0) << caminho << " " << qPrintable(c.nome);
        for (const Celula &c : CelulasDoItem())
            EXPECT_EQ(c.de(esperado)->GetValor(), c.de(lido)->GetValor()) << caminho << " " << qPrintable(c.nome);
        EXPECT_EQ(esperado.Isentos().EspecificarOutros()->GetTexto(), lido.Isentos().EspecificarOutros()->GetTexto());
    }

    int ContaSql(const QString &sql)
    {
        fb::Statement q(TColecao::BancoDeclaracao(), declaracao->TransacaoDeclaracao().get());
        q.setSql(sql);
        q.open();
        return q.eof() ? -1 : q.field(0).asInt();
    }

    testsupport::TempProgramDir dir;
    std::unique_ptr<TZorv> declaracao;
};

TEST_F(ColecaoZorvItemTest, ANewCollectionStoresBeforeAnyModeIsChosen)
{
    auto col = Colecao();
    auto item = Item(QStringLiteral("987654321"));
    Preenche(*item, 10000);
    EXPECT_EQ(col->Grava(*item), 1);
    EXPECT_FALSE(item->GetChave().isEmpty());
    EXPECT_FALSE(FalhaBancoDeclaracao);
    EXPECT_TRUE(dir.fatal.calls.empty());
}

TEST_F(ColecaoZorvItemTest, AnItemIsStoredReadBackCellByCellChangedAndDeleted)
{
    auto col = Colecao();
    col->SetLeituraSequencial(false);
    auto item = Item(QStringLiteral("123456789"));
    item->InMolestia().SetTexto(QStringLiteral("S"));
    item->DataLaudo().SetTexto(QStringLiteral("15/03/2014"));
    Preenche(*item, 1234567);
    ASSERT_EQ(col->Grava(*item), 1);
    ASSERT_FALSE(item->GetChave().isEmpty());
    EXPECT_EQ(ContaSql(QStringLiteral("select count(*) from judiciais")), 1);
    EXPECT_EQ(ContaSql(QStringLiteral("select count(*) from isentos")), 1);
    // The calendar-year compensation is stored in its own column.
    EXPECT_EQ(ContaSql(QStringLiteral("select cast(vl_anoatual_jan * 10000 as integer) from judiciais")),
              item->Compensacao().GetAnoAtual(1)->GetValor());

    // Editable path: the judicial and exempt rows are read apart.
    auto lido = Item(QStringLiteral("123456789"));
    lido->Beneficiario().Nome().AtribuiNome(QString());
    ASSERT_TRUE(col->Carrega(*lido));
    ComparaCelulas(*item, *lido, "editable");
    EXPECT_EQ(lido->GetChave(), item->GetChave());
    EXPECT_EQ(lido->Beneficiario().Nome().GetTexto(), QStringLiteral("BENEFICIARIO 123456789"));
    EXPECT_EQ(lido->DataLaudo().GetTexto(), QStringLiteral("15/03/2014"));
    EXPECT_EQ(lido->InMolestia().GetTexto(), QStringLiteral("S"));

    // Sequential path: the values come in the passes beside the item rows.
    auto leitor = TColecaoZorvItem::CreateLeitura(declaracao.get(), declaracao.get());
    leitor->SetOrdem(3);
    leitor->SetLeituraSequencial(true);
    auto sequencial = Item(QStringLiteral("000000000"));
    leitor->CarregaPrimeiro(*sequencial);
    ASSERT_FALSE(leitor->Vazia());
    ComparaCelulas(*item, *sequencial, "sequential");
    leitor->CarregaProximo(*sequencial);
    EXPECT_TRUE(leitor->EhFim());

    // Changed: the same item again, one cell and the compensation moved.
    lido->Tributaveis().Rendimento(5)->SetValor(999990000);
    lido->Compensacao().GetAnoAnterior(2)->SetValor(30000);
    EXPECT_EQ(col->Grava(*lido), 2);
    auto relido = Item(QStringLiteral("123456789"));
    ASSERT_TRUE(col->Carrega(*relido));
    EXPECT_EQ(relido->Tributaveis().Rendimento(5)->GetValor(), 999990000);
    EXPECT_EQ(relido->Compensacao().GetAnoAnterior(2)->GetValor(), 30000);
    EXPECT_EQ(relido->Compensacao().GetAnoAtual(2)->GetValor(), item->Compensacao().GetAnoAtual(2)->GetValor());
    EXPECT_EQ(col->TotalItens(), 1);

    // Deleted: the item, its judicial and exempt rows and its beneficiary go.
    col->Exclui(*relido);
    EXPECT_EQ(col->TotalItens(), 0);
    EXPECT_EQ(ContaSql(QStringLiteral("select count(*) from judiciais")), 0);
    EXPECT_EQ(ContaSql(QStringLiteral("select count(*) from beneficiarios")), 0);
    EXPECT_EQ(declaracao->GetResumo()->TotalRendimento.GetValor(), 0);
    EXPECT_EQ(declaracao->GetResumo()->TotalBeneficiarios.GetValor(), 0);
}

// The beneficiaries screen makes the collection as it opens: the procedures
// of a save are compiled by the first save, and that save stores everything.
TEST_F(ColecaoZorvItemTest, TheSaveProceduresAreCompiledByTheFirstSave)
{
    auto col = Colecao();
    col->SetLeituraSequencial(false);
    const std::vector<fb::StoredProc *> procedimentos{col->Procedimento.get(), col->ProcJudicial.get(),
                                                      col->ProcIsento.get()};
    for (fb::StoredProc *p : procedimentos)
        EXPECT_FALSE(p->prepared()) << qPrintable(p->storedProcName());
    auto item = Item(QStringLiteral("123456789"));
    Preenche(*item, 7654321);
    ASSERT_EQ(col->Grava(*item), 1);
    for (fb::StoredProc *p : procedimentos)
        EXPECT_TRUE(p->prepared()) << qPrintable(p->storedProcName());
    auto lido = Item(QStringLiteral("123456789"));
    ASSERT_TRUE(col->Carrega(*lido));
    ComparaCelulas(*item, *lido, "first save");
    EXPECT_TRUE(dir.fatal.calls.empty());
}

TEST_F(ColecaoZorvItemTest, TheSequentialReadOfEveryKindGivesTheRowsOfItsProcedureWithTheirOtherRows)
{
    auto col = Colecao();
    col->SetLeituraSequencial(false);
    // Stored out of order; some items with court-suspended values, exempt
    // values, both or neither; an exempt row left on an item whose code has
    // none (read past, never loaded).
    struct Entrada {
        const char *cpf;
        const char *codigo;
        bool judiciais;
        bool isentos;
    };
    const Entrada entradas[] = {
        {"300000003", "0588", true, true},  {"100000001", "0561", false, false}, {"200000002", "0588", true, false},
        {"100000001", "3208", false, false}, {"400000004", "0561", false, true},  {"200000002", "0561", true, true},
        {"100000001", "0588", false, true},
    };
    Money base = 10000;
    for (const Entrada &e : entradas) {
        auto item = Item(QString::fromLatin1(e.cpf), QString::fromLatin1(e.codigo));
        Preenche(*item, base += 7770000);
        if (!e.judiciais) {
            item->SubJudice().LimpaTudo();
            item->Compensacao().Limpa();
        }
        if (!e.isentos)
            item->Isentos().Limpa();
        ASSERT_EQ(col->Grava(*item), 1) << e.cpf << " " << e.codigo;
    }
    {
        TGravacao gravacao(*col, true);
        fb::Statement s(TColecao::BancoDeclaracao(), declaracao->TransacaoDeclaracao().get());
        s.setSql(QStringLiteral("INSERT INTO ISENTOS (E_ZORV_ITEM_DK, VL_RIP65_JAN) SELECT ZORV_ITEM_DK, 12 FROM "
                                "ZORV_ITENS WHERE TRIB_TRIBU = '3208'"));
        s.execute();
        gravacao.Conclui();
    }
    ASSERT_EQ(ContaSql(QStringLiteral("select count(*) from judiciais")), 3);
    ASSERT_EQ(ContaSql(QStringLiteral("select count(*) from isentos")), 5);

    auto chavesDoProcedimento = [&](const QString &procedimento) {
        std::vector<QString> chaves;
        fb::Statement q(TColecao::BancoDeclaracao(), declaracao->TransacaoDeclaracao().get());
        q.setSql(QStringLiteral("SELECT ZORV_ITEM_DK FROM ") + procedimento + QStringLiteral("(1)"));
        for (q.open(); !q.eof(); q.next())
            chaves.push_back(q.field(0).asString());
        return chaves;
    };
    struct Tipo {
        quint8 ordem;
        const char *procedimento;
        bool todasFontes;
    };
    const Tipo tipos[] = {{1, "BUSCA_ZORV_ITENS_CHAVE", false},
                          {2, "BUSCA_ZORV_ITENS_BENEF", false},
                          {3, "BUSCA_ZORV_ITENS", false},
                          {0, "BUSCA_ZORV_ITENS", false},
                          // The source's key gone after the statements were made: every source.
                          {3, "BUSCA_ZORV_ITENS", true}};
    for (const Tipo &tipo : tipos) {
        SCOPED_TRACE(tipo.procedimento);
        SCOPED_TRACE(tipo.todasFontes ? "every source" : "the declarant's source");
        const std::vector<QString> esperadas = chavesDoProcedimento(QString::fromLatin1(tipo.procedimento));
        ASSERT_EQ(esperadas.size(), std::size(entradas));
        std::vector<QString> lidas;
        {
            TLeituraItens leitura(declaracao.get(), declaracao.get(), tipo.ordem);
            if (tipo.todasFontes)
                declaracao->SetChaveFonte(QString());
            TZorvItem lido(declaracao.get(), declaracao.get());
            bool ha = leitura.Primeiro(lido);
            declaracao->SetChaveFonte(QStringLiteral("1"));
            for (; ha; ha = leitura.Proximo(lido)) {
                lidas.push_back(lido.GetChave());
                // The same item through the editable path, which reads each row apart.
                auto avulso = Item(lido.Beneficiario().GetNiSemDV(), lido.CodigoRetencao().GetCodigo());
                ASSERT_TRUE(col->Carrega(*avulso));
                ASSERT_EQ(avulso->GetChave(), lido.GetChave());
                for (const Celula &c : CelulasDoItem())
                    EXPECT_EQ(c.de(*avulso)->GetValor(), c.de(lido)->GetValor())
                        << qPrintable(lido.GetChave()) << " " << qPrintable(c.nome);
                EXPECT_EQ(avulso->Isentos().EspecificarOutros()->GetTexto(),
                          lido.Isentos().EspecificarOutros()->GetTexto());
                EXPECT_EQ(lido.Beneficiario().Nome().GetTexto(),
                          QStringLiteral("BENEFICIARIO ") + lido.Beneficiario().GetNiSemDV());
            }
        }
        EXPECT_EQ(lidas, esperadas);
    }

    // A row loaded again after its passes moved on: its other rows are read
    // alone, with the same values.
    auto leitor = TColecaoZorvItem::CreateLeitura(declaracao.get(), declaracao.get());
    leitor->SetOrdem(3);
    leitor->SetLeituraSequencial(true);
    TZorvItem passo(declaracao.get(), declaracao.get());
    TZorvItem denovo(declaracao.get(), declaracao.get());
    leitor->CarregaPrimeiro(passo);
    leitor->CarregaProximo(passo); // 0561 of 200000002: court-suspended and exempt rows
    ASSERT_EQ(passo.Beneficiario().GetNiSemDV(), QStringLiteral("200000002"));
    leitor->CarregaAtual(denovo);
    EXPECT_NE(denovo.SubJudice().Rendimento(1)->GetValor(), 0);
    EXPECT_NE(denovo.Isentos().GetParcelaIsenta65(1)->GetValor(), 0);
    for (const Celula &c : CelulasDoItem())
        EXPECT_EQ(c.de(passo)->GetValor(), c.de(denovo)->GetValor()) << qPrintable(c.nome);
}

TEST_F(ColecaoZorvItemTest, NothingWrittenAnswersZeroNotSuccess)
{
    auto col = Colecao();
    col->SetLeituraSequencial(false);
    auto semCodigo = Item(QStringLiteral("123456789"), QString());
    EXPECT_EQ(col->Grava(*semCodigo), 0);
    auto semNumero = Item(QString());
    EXPECT_EQ(col->Grava(*semNumero), 0);
    // While the common database has failed the procedure does not run.
    FalhaBancoComum = true;
    auto bloqueado = Item(QStringLiteral("123456789"));
    EXPECT_EQ(col->Grava(*bloqueado), 0);
    FalhaBancoComum = false;
    EXPECT_EQ(col->TotalItens(), 0);
}

TEST_F(ColecaoZorvItemTest, ANewItemOfAStoredCodeAndBeneficiaryReplacesItAndAMovedOneIsRefused)
{
    auto col = Colecao();
    col->SetLeituraSequencial(false);
    auto a = Item(QStringLiteral("123456789"), QStringLiteral("0561"));
    a->Tributaveis().Rendimento(1)->SetValor(10000);
    ASSERT_EQ(col->Grava(*a), 1);
    auto b = Item(QStringLiteral("123456789"), QStringLiteral("3533"));
    ASSERT_EQ(col->Grava(*b), 1);

    // No key, same code and beneficiary: saved over the stored item, no message.
    auto semChave = Item(QStringLiteral("123456789"), QStringLiteral("0561"));
    semChave->Tributaveis().Rendimento(1)->SetValor(70000);
    EXPECT_EQ(col->Grava(*semChave), 2);
    EXPECT_EQ(semChave->GetChave(), a->GetChave());
    EXPECT_EQ(col->TotalItens(), 2);

    // A loaded item moved onto the code its beneficiary already has: message 48.
    auto carregado = Item(QStringLiteral("123456789"), QStringLiteral("3533"));
    ASSERT_TRUE(col->Carrega(*carregado));
    carregado->CodigoRetencao().SetCodigo(QStringLiteral("0561"));
    try {
        col->Grava(*carregado);
        FAIL() << "no refusal";
    } catch (const EColecaoError &e) {
        EXPECT_EQ(e.Codigo(), 48);
    }
    EXPECT_EQ(col->TotalItens(), 2);
}

TEST_F(ColecaoZorvItemTest, BlockNavigationCrossesTheBlockEdgesBothWays)
{
    constexpr int N = 250; // blocks of 100: two edges each way
    ASSERT_NO_FATAL_FAILURE(GravaItens(N));
    auto col = Colecao();
    col->SetLeituraSequencial(false);
    auto item = Item(QStringLiteral("000000000"));
    QStringList adiante;
    col->CarregaPrimeiro(*item);
    EXPECT_TRUE(col->EhInicio());
    while (true) {
        adiante << item->Beneficiario().GetNiSemDV();
        EXPECT_LE(col->ConsultaNavegacao->recordCount(), 100) << "a whole source fetched";
        col->CarregaProximo(*item);
        if (col->EhFim())
            break;
    }
    ASSERT_EQ(adiante.size(), N);
    for (int i = 0; i < N; ++i)
        EXPECT_EQ(adiante[i], QString::number(100000000 + i));

    QStringList atras;
    col->CarregaUltimo(*item);
    EXPECT_TRUE(col->EhFim());
    while (true) {
        atras.prepend(item->Beneficiario().GetNiSemDV());
        col->CarregaAnterior(*item);
        if (col->EhInicio())
            break;
    }
    EXPECT_EQ(atras, adiante);
    EXPECT_EQ(col->Total(), N);
    EXPECT_EQ(col->PosicaoItem(1, item->GetChave().toInt()), 1);
}

// Rows of ZORV_ITENS the declaration's connection has read so far,
// sequentially and by index, as the engine counts them for each table.
qint64 ItensLidosPelaConexao()
{
    fb::Database *banco = TColecao::BancoDeclaracao();
    int tabela = -1;
    {
        fb::WholeOperation operacao(banco);
        fb::Transaction &t = operacao.transaction();
        fb::Statement q(banco, &t);
        q.setSql(QStringLiteral("select rdb$relation_id from rdb$relations where rdb$relation_name = 'ZORV_ITENS'"));
        q.open();
        tabela = q.field(0).asInt();
        q.close();
        operacao.commit();
    }
    const unsigned char itens[] = {isc_info_read_seq_count, isc_info_read_idx_count, isc_info_end};
    unsigned char resposta[4096] = {};
    fb::detail::Status status;
    banco->handle()->getInfo(&status, sizeof itens, itens, sizeof resposta, resposta);
    // Each item: its code, a 2-byte length, then pairs of a 2-byte table id
    // and a 4-byte count, little-endian.
    qint64 lidos = 0;
    for (const unsigned char *p = resposta; *p != isc_info_end && p < resposta + sizeof resposta - 3;) {
        const int tamanho = p[1] | (p[2] << 8);
        for (const unsigned char *par = p + 3; par + 6 <= p + 3 + tamanho; par += 6)
            if ((par[0] | (par[1] << 8)) == tabela)
                lidos += qint64(par[2]) | (qint64(par[3]) << 8) | (qint64(par[4]) << 16) | (qint64(par[5]) << 24);
        p += 3 + tamanho;
    }
    return lidos;
}

// A new item typed into a big source joins the browse as its last row, and
// the screen's counter places it, without reading the source's items again:
// what one such save reads does not grow with the source. Going back from it
// crosses into the items stored before, in order.
TEST_F(ColecaoZorvItemTest, ANewItemJoinsTheBrowseWithoutReadingTheSourceAgain)
{
    constexpr int N = 400;
    ASSERT_NO_FATAL_FAILURE(GravaItens(N));
    auto col = Colecao();
    col->SetLeituraSequencial(false);
    constexpr int Novos = 4;
    std::vector<qint64> lidos;
    for (int k = 0; k < Novos; ++k) {
        SCOPED_TRACE(k);
        auto item = Item(QString::number(200000000 + k));
        item->Tributaveis().Rendimento(1)->SetValor(10000 * (k + 1));
        const qint64 antes = ItensLidosPelaConexao();
        ASSERT_EQ(col->Grava(*item), 1);
        const int chave = item->GetChave().toInt();
        EXPECT_EQ(col->PosicaoItem(1, chave), N + k + 1);
        lidos.push_back(ItensLidosPelaConexao() - antes);
        ASSERT_EQ(col->ConsultaNavegacao, col->ConsultaUltimoBloco());
        EXPECT_EQ(col->ConsultaNavegacao->field(0).asInt(), chave);
        EXPECT_EQ(col->ConsultaNavegacao->recNo(), col->ConsultaNavegacao->recordCount() - 1);
    }
    // The first new item counts the source's items once; the later ones read
    // a handful of item rows each, whatever the source holds.
    for (int k = 1; k < Novos; ++k)
        EXPECT_LT(lidos[k], 10) << "new item " << k << " read " << lidos[k] << " item rows";

    auto item = Item(QStringLiteral("000000000"));
    QStringList atras;
    col->CarregaUltimo(*item);
    while (true) {
        atras.prepend(item->Beneficiario().GetNiSemDV());
        col->CarregaAnterior(*item);
        if (col->EhInicio())
            break;
    }
    ASSERT_EQ(atras.size(), N + Novos);
    for (int i = 0; i < N; ++i)
        EXPECT_EQ(atras[i], QString::number(100000000 + i));
    for (int k = 0; k < Novos; ++k)
        EXPECT_EQ(atras[N + k], QString::number(200000000 + k));
    EXPECT_EQ(col->Total(), N + Novos);
}

// The steps the beneficiaries screen takes on one record of a big source (the
// last one, the first one, a deletion), each by a collection just made, as
// the screen's first step after the page opens: what each asks the engine is
// the same in a source of 200 items and in one of 2,000. It reads as many item
// rows, and no statement of it collects the source's items through an index
// range (the cost a row count does not see: the engine walks every entry of
// the range before its first row).
TEST_F(ColecaoZorvItemTest, AStepOnOneRecordAsksTheEngineAsMuchInABigSourceAsInASmallOne)
{
    struct Passo {
        const char *nome;
        std::function<void(TColecaoZorvItem &, TZorvItem &)> faz;
    };
    const Passo passos[] = {
        {"last", [](TColecaoZorvItem &c, TZorvItem &i) { c.CarregaUltimo(i); }},
        {"first", [](TColecaoZorvItem &c, TZorvItem &i) { c.CarregaPrimeiro(i); }},
        {"delete", [](TColecaoZorvItem &c, TZorvItem &i) { c.Exclui(i); }},
    };
    // Rows of ZORV_ITENS read by each step, at each size.
    std::map<std::string, std::vector<qint64>> lidos;
    int guardados = 0;
    for (const int n : {200, 2000}) {
        ASSERT_NO_FATAL_FAILURE(GravaItens(n - guardados, guardados));
        guardados = n;
        for (const Passo &p : passos) {
            SCOPED_TRACE(testing::Message() << p.nome << " among " << n << " items");
            auto col = Colecao();
            col->SetLeituraSequencial(false);
            auto item = Item(QStringLiteral("000000000"));
            // A deletion is of an item the screen shows, in the middle.
            if (p.nome == std::string("delete")) {
                col->CarregaPrimeiro(*item);
                col->CarregaProximo(*item);
            }
            const qint64 antes = ItensLidosPelaConexao();
            fb::Diagnostics::recordPlans(true);
            p.faz(*col, *item);
            fb::Diagnostics::recordPlans(false);
            lidos[p.nome].push_back(ItensLidosPelaConexao() - antes);
            EXPECT_FALSE(item->GetChave().isEmpty());
            for (const QString &plano : fb::Diagnostics::recordedPlans())
                EXPECT_FALSE(testsupport::ColheFaixaDeItens(plano)) << qPrintable(plano);
        }
    }
    for (const Passo &p : passos)
        EXPECT_EQ(lidos[p.nome][0], lidos[p.nome][1]) << p.nome << ": item rows read among 200 items, then 2,000";
}

// A new item deleted again (a beneficiary begun by mistake and undone): the
// browse's last item is the last stored one, and the count is what is
// stored, however the browse stood and whether the items were counted.
TEST_F(ColecaoZorvItemTest, ANewItemDeletedAgainLeavesTheLastStoredItemLastAndTheCountAsStored)
{
    constexpr int N = 3;
    ASSERT_NO_FATAL_FAILURE(GravaItens(N));
    enum class Antes { Nada, Primeiro, Ultimo };
    const struct {
        const char *caso;
        Antes antes;  // where the browse stood when the item was added
        bool contado; // the items counted before
    } casos[] = {
        {"browse not read, not counted", Antes::Nada, false},
        {"browse not read, counted", Antes::Nada, true},
        {"on the first item, not counted", Antes::Primeiro, false},
        {"on the last item, counted", Antes::Ultimo, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        auto col = Colecao();
        col->SetLeituraSequencial(false);
        auto tela = Item(QStringLiteral("000000000"));
        if (c.antes == Antes::Primeiro)
            col->CarregaPrimeiro(*tela);
        else if (c.antes == Antes::Ultimo)
            col->CarregaUltimo(*tela);
        if (c.contado) {
            ASSERT_EQ(col->Total(), N);
        }
        auto novo = Item(QStringLiteral("200000000"));
        ASSERT_EQ(col->Grava(*novo), 1);
        col->Exclui(*novo);
        EXPECT_EQ(col->Total(), N);
        EXPECT_EQ(col->TotalItens(), N);
        // The last item is found from the first one as from where the
        // deletion left the browse.
        col->CarregaPrimeiro(*tela);
        EXPECT_EQ(tela->Beneficiario().GetNiSemDV(), QStringLiteral("100000000"));
        col->CarregaUltimo(*tela);
        EXPECT_EQ(tela->Beneficiario().GetNiSemDV(), QString::number(100000000 + N - 1));
        EXPECT_EQ(col->PosicaoItem(1, tela->GetChave().toInt()), N);
        col->CarregaAnterior(*tela);
        EXPECT_EQ(tela->Beneficiario().GetNiSemDV(), QString::number(100000000 + N - 2));
    }
}

TEST_F(ColecaoZorvItemTest, StepsBackFromNoItemToTheLastAndNotAtAllInTheSequentialRead)
{
    ASSERT_NO_FATAL_FAILURE(GravaItens(3));
    auto col = Colecao();
    col->SetLeituraSequencial(false);
    auto item = Item(QStringLiteral("000000000"));
    EXPECT_FALSE(col->CarregaAnterior(*item));
    EXPECT_EQ(item->Beneficiario().GetNiSemDV(), QStringLiteral("100000002"));
    col->CarregaAnterior(*item);
    EXPECT_EQ(item->Beneficiario().GetNiSemDV(), QStringLiteral("100000001"));
    col->CarregaAtual(*item);
    EXPECT_EQ(item->Beneficiario().GetNiSemDV(), QStringLiteral("100000001"));

    auto leitor = TColecaoZorvItem::CreateLeitura(declaracao.get(), declaracao.get());
    leitor->SetOrdem(3);
    leitor->SetLeituraSequencial(true);
    auto lido = Item(QStringLiteral("000000000"));
    EXPECT_FALSE(leitor->CarregaPrimeiro(*lido));
    EXPECT_EQ(lido->Beneficiario().GetNiSemDV(), QStringLiteral("100000000"));
    leitor->CarregaAnterior(*lido);
    EXPECT_EQ(lido->Beneficiario().GetNiSemDV(), QStringLiteral("100000000"));
    leitor->CarregaProximo(*lido);
    EXPECT_EQ(lido->Beneficiario().GetNiSemDV(), QStringLiteral("100000001"));
    // Read to the end, the read loads nothing more and stands at the end.
    leitor->CarregaUltimo(*lido);
    EXPECT_EQ(lido->Beneficiario().GetNiSemDV(), QStringLiteral("100000001"));
    EXPECT_TRUE(leitor->EhFim());
}

TEST_F(ColecaoZorvItemTest, AnEmptySourceStandsAtBothEndsInBothModes)
{
    auto col = Colecao();
    col->SetLeituraSequencial(false);
    auto item = Item(QStringLiteral("123456789"));
    EXPECT_TRUE(col->CarregaPrimeiro(*item));
    EXPECT_TRUE(col->EhInicio());
    EXPECT_TRUE(col->EhFim());
    EXPECT_TRUE(col->CarregaProximo(*item));
    EXPECT_TRUE(col->EhFim());
    EXPECT_TRUE(col->CarregaAnterior(*item));
    EXPECT_TRUE(col->EhInicio());
    EXPECT_TRUE(col->CarregaUltimo(*item));
    EXPECT_TRUE(col->EhFim());
    EXPECT_EQ(item->Beneficiario().GetNiSemDV(), QStringLiteral("123456789"));

    auto leitor = TColecaoZorvItem::CreateLeitura(declaracao.get(), declaracao.get());
    leitor->SetOrdem(3);
    leitor->SetLeituraSequencial(true);
    EXPECT_TRUE(leitor->CarregaPrimeiro(*item));
    EXPECT_TRUE(leitor->EhInicio());
    EXPECT_TRUE(leitor->EhFim());
    EXPECT_TRUE(leitor->CarregaProximo(*item));
    EXPECT_TRUE(leitor->EhFim());
    EXPECT_EQ(item->Beneficiario().GetNiSemDV(), QStringLiteral("123456789"));
    EXPECT_FALSE(FalhaBancoDeclaracao);
}

// A file made by an older version, whose one-beneficiary selection list held
// only the beneficiaries with accumulated income, lists those with items too
// once the program has connected to it.
TEST_F(ColecaoZorvItemTest, AnOlderFilesSelectionListTakesTheBeneficiariesOfItems)
{
    {
        auto col = Colecao();
        ASSERT_EQ(col->Grava(*Item(QStringLiteral("111444777"))), 1);
    }
    fb::WholeOperation::executeImmediate(*TColecao::BancoDeclaracao(), QStringLiteral(
        "CREATE OR ALTER VIEW V_SELECIONABENEFRRA (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, NM_NM_EMPR_CV) AS "
        "SELECT B.IN_PF_PJ, B.NR_PF_PJ, B.NM_NM_EMPR, B.NM_NM_EMPR_CV FROM BENEFICIARIOS B "
        "WHERE EXISTS(SELECT 1 FROM RRA_ITEM R WHERE R.IN_PF_PJ = B.IN_PF_PJ AND R.NR_PF_PJ = B.NR_PF_PJ)"));
    TColecao::LiberaConexoes();
    auto col = Colecao();
    EXPECT_EQ(ContaSql(QStringLiteral("select count(*) from V_SELECIONABENEFRRA where NR_PF_PJ = '111444777'")), 1);
}

// A file made by an older version, without the indexes by which the
// screens walk a source's items, gets them once the program has connected to it.
TEST_F(ColecaoZorvItemTest, AnOlderFileGetsTheIndexesOfTheItemWalk)
{
    const QString contagem = QStringLiteral(
        "select count(*) from RDB$INDICES where RDB$INDEX_NAME in ('ZORV_ITENS_NAVEGA', 'ZORV_ITENS_NAVEGA_DESC')");
    {
        auto col = Colecao();
        ASSERT_EQ(ContaSql(contagem), 2);
    }
    fb::WholeOperation::executeImmediate(*TColecao::BancoDeclaracao(), QStringLiteral("DROP INDEX ZORV_ITENS_NAVEGA"));
    fb::WholeOperation::executeImmediate(*TColecao::BancoDeclaracao(), QStringLiteral("DROP INDEX ZORV_ITENS_NAVEGA_DESC"));
    TColecao::LiberaConexoes();
    NovaDeclaracao();
    auto col = Colecao();
    EXPECT_EQ(ContaSql(contagem), 2);
}

// A file made by an older version, whose block procedures join and sort
// every item of the source before cutting the block, gets the current ones
// once the program has connected to it: the last item is then reached by
// reading one block.
TEST_F(ColecaoZorvItemTest, AnOlderFileGetsTheBlockProceduresOfTheItemWalk)
{
    constexpr int N = 500;
    ASSERT_NO_FATAL_FAILURE(GravaItens(N));
    for (const BlocosItens::Procedimento &p : BlocosItens::Procedimentos) {
        const QString atual = QString::fromLatin1(p.criacao);
        QString antigo = atual;
        antigo.replace(QStringLiteral("CREATE PROCEDURE"), QStringLiteral("ALTER PROCEDURE"));
        antigo.replace(QStringLiteral(" ROWS 100) O"), QStringLiteral(") O"));
        antigo.replace(QRegularExpression(QStringLiteral("(\\n +ORDER BY [^\\n]+)(\\n +INTO)")),
                       QStringLiteral("\\1 ROWS 100\\2"));
        ASSERT_EQ(antigo.count(QStringLiteral("ROWS 100")), 1) << p.nome;
        ASSERT_FALSE(antigo.contains(QStringLiteral("ROWS 100) O"))) << p.nome;
        fb::WholeOperation::executeImmediate(*TColecao::BancoDeclaracao(), antigo);
    }
    TColecao::LiberaConexoes();
    NovaDeclaracao();
    auto col = Colecao();
    col->SetLeituraSequencial(false);
    auto item = Item(QStringLiteral("000000000"));
    const qint64 antes = ItensLidosPelaConexao();
    col->CarregaUltimo(*item);
    EXPECT_LE(ItensLidosPelaConexao() - antes, 210);
    EXPECT_EQ(item->Beneficiario().GetNiSemDV(), QString::number(100000000 + N - 1));
}

// The screen's steps on one item of a big source (the last, back across
// blocks, the first, on across blocks, a change saved, deletions in the
// middle and at the end, a new item) each read at most a block's keys and
// their rows (two hundred item rows, and a handful), its counter included:
// none sorts or counts the source's items.
// The place each reaches is the item's place among what is stored.
TEST_F(ColecaoZorvItemTest, EachStepOnOneItemReadsABlockAtMostWhateverTheSourceHolds)
{
    constexpr int N = 1000;
    constexpr int Passos = 150; // more than a block of 100 each way
    ASSERT_NO_FATAL_FAILURE(GravaItens(N));
    auto col = Colecao();
    col->SetLeituraSequencial(false);
    auto item = Item(QStringLiteral("000000000"));
    int total = N;
    // Runs the step, then asks the item's place as the counter does; fails
    // when the two read more than that, or when the place is not the one stored.
    auto passo = [&](const char *nome, int posicao, const std::function<void()> &acao) {
        SCOPED_TRACE(nome);
        const qint64 antes = ItensLidosPelaConexao();
        acao();
        const int lugar = col->PosicaoItem(1, item->GetChave().toInt());
        const qint64 lidos = ItensLidosPelaConexao() - antes;
        EXPECT_LE(lidos, 210) << nome << " read " << lidos << " item rows";
        EXPECT_EQ(lugar, posicao);
        EXPECT_EQ(ContaSql(QStringLiteral("select count(*) from ZORV_ITENS where ZORV_ITEM_DK <= ")
                           + item->GetChave()),
                  posicao);
        EXPECT_EQ(col->TotalBeneficiariosFonte(1), total);
    };
    passo("last", N, [&] { col->CarregaUltimo(*item); });
    for (int k = 1; k <= Passos; ++k)
        passo("previous", N - k, [&] { col->CarregaAnterior(*item); });
    passo("first", 1, [&] { col->CarregaPrimeiro(*item); });
    for (int k = 1; k <= Passos; ++k)
        passo("next", 1 + k, [&] { col->CarregaProximo(*item); });
    passo("a change saved", 1 + Passos, [&] {
        item->Tributaveis().Rendimento(1)->SetValor(123400);
        item->SetAlterado(true);
        ASSERT_EQ(col->Grava(*item), 2);
    });
    passo("deleted in the middle", 1 + Passos, [&] {
        --total;
        col->Exclui(*item);
    });
    col->CarregaUltimo(*item);
    passo("deleted at the end", total - 1, [&] {
        --total;
        col->Exclui(*item);
    });
    passo("a new one", total + 1, [&] {
        ++total;
        auto novo = Item(QStringLiteral("200000000"));
        ASSERT_EQ(col->Grava(*novo), 1);
        novo->CopiaPara(*item);
    });
}

// The walk's queries are compiled as each is first read (a screen opens in
// the editable mode at each opening and may read no block), and a block's
// rows hold the navigation columns only, not the court-suspended and exempt
// values that only a sequential read fills: a third of the row to read and
// copy. The item found alone has the same columns: it joins the last block.
TEST_F(ColecaoZorvItemTest, TheWalksQueriesAreCompiledWhenFirstReadAndHoldTheNavigationColumnsOnly)
{
    ASSERT_NO_FATAL_FAILURE(GravaItens(3));
    auto col = Colecao();
    col->SetLeituraSequencial(false);
    for (size_t i = 0; i < col->ConsultasExtras.size(); ++i)
        EXPECT_FALSE(col->ConsultasExtras[i]->prepared()) << "block " << i;
    EXPECT_FALSE(col->ConsultaPrincipal->prepared());
    auto item = Item(QStringLiteral("000000000"));
    col->CarregaUltimo(*item);
    EXPECT_EQ(item->Beneficiario().GetNiSemDV(), QStringLiteral("100000002"));
    EXPECT_FALSE(col->ConsultaPrimeiroBloco()->prepared());
    ASSERT_TRUE(col->ConsultaUltimoBloco()->prepared());
    EXPECT_EQ(col->ConsultaUltimoBloco()->fieldCount(), LinhaItem::ColunasNavegacao);
    ASSERT_TRUE(col->Localiza(*item));
    EXPECT_EQ(col->ConsultaPrincipal->fieldCount(), LinhaItem::ColunasNavegacao);
}

} // namespace

namespace {

// One beneficiary's save or deletion killed at each of its steps: a child
// process (this test program run again with one case selected) works from
// the entry screen's state (the first block on view, the program's summary
// collection): it saves a new beneficiary with court-suspended and exempt
// values, or the stored one under a new name with new values, or deletes the
// stored one, and kills itself with SIGKILL once the chosen step is done.
// The parent then reads the rows back: killed before the commit, the
// declaration is as it was; after it, it holds what the same work stores
// when it runs to its end.
const char *const kVarEtapa = "ZORV_TESTE_ETAPA_GRAVACAO";
const char *const kVarAcao = "ZORV_TESTE_GRAVACAO_ACAO";
const char *const kVarPastaGravacao = "ZORV_TESTE_PASTA_GRAVACAO";
const QString kCpfGuardado = QStringLiteral("111222333");
const QString kCpfNovo = QStringLiteral("444555666");
const QString kCpfOutro = QStringLiteral("777888999");

using Etapa = TColecaoZorvItem::TEtapaGravacao;

enum class Acao { Novo, Renomeado, Excluido };

struct MorteNaGravacao {
    const char *nome;
    Acao acao;
    Etapa etapa;
};

class GravacaoInterrompida : public ColecaoZorvItemTest, public ::testing::WithParamInterface<MorteNaGravacao> {
protected:
    void SetUp() override
    {
        ColecaoZorvItemTest::SetUp();
        FabricasColecoes().ColecaoResumo = [](TZorv *d) { return CriaColecao<TColecaoResumo>(d); };
    }
    void TearDown() override
    {
        TColecaoZorvItem::AposEtapaGravacao() = nullptr;
        ColecaoZorvItemTest::TearDown();
    }

    // The declaration's summary as stored, and the entry collection on the
    // first block, as the entry screen has them.
    void Salva(Acao acao)
    {
        declaracao->GetColecaoResumo()->Carrega(*declaracao->GetResumo());
        auto col = Colecao();
        col->SetLeituraSequencial(false);
        auto tela = Item(QStringLiteral("000000000"));
        ASSERT_FALSE(col->CarregaPrimeiro(*tela));
        ASSERT_EQ(tela->Beneficiario().GetNiSemDV(), kCpfGuardado);
        if (acao == Acao::Excluido) {
            col->Exclui(*tela);
            return;
        }
        if (acao == Acao::Novo) {
            auto item = Item(kCpfNovo);
            Preenche(*item, 5550000);
            ASSERT_EQ(col->Grava(*item), 1);
            return;
        }
        tela->Beneficiario().Nome().AtribuiNome(QStringLiteral("NOVO NOME"));
        tela->Tributaveis().Rendimento(1)->SetValor(7770000);
        tela->SubJudice().Rendimento(1)->SetValor(8880000);
        tela->SubJudice().SetAlterado(true);
        tela->Isentos().GetParcelaIsenta65(1)->SetValor(9990000);
        tela->Isentos().SetAlterado(true);
        ASSERT_EQ(col->Grava(*tela), 2);
    }

    // What the parent compares: the rows and sums of everything a save writes.
    std::vector<int> Estado()
    {
        std::vector<int> r;
        for (const char *sql : {
                 "select count(*) from zorv_itens",
                 "select count(*) from judiciais",
                 "select count(*) from isentos",
                 "select count(*) from beneficiarios",
                 "select count(*) from beneficiarios where nm_nm_empr = 'NOVO NOME'",
                 "select cast(sum(vl_rendime_jan) * 100 as integer) from zorv_itens",
                 "select cast(sum(vl_rendime_jan) * 100 as integer) from judiciais",
                 "select cast(sum(vl_rip65_jan) * 100 as integer) from isentos",
                 "select tot_benef from resumos where e_fonte_dk = 1",
                 "select cast(tot_rend * 100 as integer) from resumos where e_fonte_dk = 1",
                 "select cast(tot_rend_subjud * 100 as integer) from resumos where e_fonte_dk = 1",
             })
            r.push_back(ContaSql(QString::fromLatin1(sql)));
        return r;
    }
    std::vector<int> EstadoDoArquivo()
    {
        NovaDeclaracao();
        auto col = Colecao();
        auto estado = Estado();
        col.reset();
        declaracao.reset();
        TColecao::LiberaConexoes();
        return estado;
    }
};

TEST_F(GravacaoInterrompida, Filho)
{
    const int etapa = qEnvironmentVariableIntValue(kVarEtapa);
    if (etapa <= 0)
        GTEST_SKIP() << "run by GravacaoInterrompida only";
    AppPaths::setProgramDir(qEnvironmentVariable(kVarPastaGravacao));
    NovaDeclaracao();
    TColecaoZorvItem::AposEtapaGravacao() = testsupport::MorreApos<Etapa>(etapa);
    Salva(static_cast<Acao>(qEnvironmentVariableIntValue(kVarAcao)));
    ADD_FAILURE() << "the save ended before step " << etapa;
}

TEST_P(GravacaoInterrompida, DeixaADeclaracaoComoEraOuComTodaAGravacao)
{
    const MorteNaGravacao caso = GetParam();
    {
        declaracao->GetResumo()->Zera();
        auto col = Colecao();
        col->SetLeituraSequencial(false);
        auto guardado = Item(kCpfGuardado);
        Preenche(*guardado, 1110000);
        ASSERT_EQ(col->Grava(*guardado), 1);
        // A deletion leaves a beneficiary for the summary to count.
        if (caso.acao == Acao::Excluido) {
            auto outro = Item(kCpfOutro);
            Preenche(*outro, 2220000);
            ASSERT_EQ(col->Grava(*outro), 1);
        }
    }
    const QString arquivo = TColecao::BancoDeclaracao()->databaseName();
    declaracao.reset();
    TColecao::LiberaConexoes();
    const QByteArray antesDaGravacao = testsupport::readBytes(arquivo);
    const std::vector<int> antes = EstadoDoArquivo();

    // What the whole save stores, then the file as it was again.
    NovaDeclaracao();
    Salva(caso.acao);
    declaracao.reset();
    TColecao::LiberaConexoes();
    const std::vector<int> depois = EstadoDoArquivo();
    ASSERT_NE(antes, depois);
    testsupport::writeBytes(arquivo, antesDaGravacao);

    ASSERT_TRUE(testsupport::FilhoMorto(QStringLiteral("GravacaoInterrompida.Filho"),
                                        {QLatin1String(kVarEtapa) + u'=' + QString::number(int(caso.etapa) + 1),
                                         QLatin1String(kVarAcao) + u'=' + QString::number(int(caso.acao)),
                                         QLatin1String(kVarPastaGravacao) + u'=' + dir.path()}))
        << "the child was not killed";
    EXPECT_EQ(bancos::ErrosDeValidacao(arquivo).toStdString(), "");
    EXPECT_EQ(EstadoDoArquivo(), caso.etapa == Etapa::Confirmada ? depois : antes);
}

INSTANTIATE_TEST_SUITE_P(
    Etapas, GravacaoInterrompida,
    ::testing::Values(MorteNaGravacao{"NovoAposItem", Acao::Novo, Etapa::Item},
                      MorteNaGravacao{"NovoAposTela", Acao::Novo, Etapa::Tela},
                      MorteNaGravacao{"NovoAposJudiciais", Acao::Novo, Etapa::Judiciais},
                      MorteNaGravacao{"NovoAposIsentos", Acao::Novo, Etapa::Isentos},
                      MorteNaGravacao{"NovoAposResumo", Acao::Novo, Etapa::Resumo},
                      MorteNaGravacao{"NovoAposCommit", Acao::Novo, Etapa::Confirmada},
                      MorteNaGravacao{"RenomeadoAposItem", Acao::Renomeado, Etapa::Item},
                      MorteNaGravacao{"RenomeadoAposJudiciais", Acao::Renomeado, Etapa::Judiciais},
                      MorteNaGravacao{"RenomeadoAposIsentos", Acao::Renomeado, Etapa::Isentos},
                      MorteNaGravacao{"RenomeadoAposResumo", Acao::Renomeado, Etapa::Resumo},
                      MorteNaGravacao{"RenomeadoAposCommit", Acao::Renomeado, Etapa::Confirmada},
                      MorteNaGravacao{"ExcluidoAposItem", Acao::Excluido, Etapa::Item},
                      MorteNaGravacao{"ExcluidoAposResumo", Acao::Excluido, Etapa::Resumo},
                      MorteNaGravacao{"ExcluidoAposCommit", Acao::Excluido, Etapa::Confirmada}),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace

namespace {

// A save left by an exception (thrown here after each of its steps, as a
// fault of the program would be) takes back all it wrote: the next save
// commits only its own rows, and the summary, in memory and stored, counts
// only what is stored.
TEST_F(GravacaoInterrompida, ASaveLeftByAnExceptionLeavesNothingOfItStored)
{
    declaracao->GetResumo()->Zera();
    auto col = Colecao();
    col->SetLeituraSequencial(false);
    auto guardado = Item(kCpfGuardado);
    Preenche(*guardado, 1110000);
    ASSERT_EQ(col->Grava(*guardado), 1);

    int cpf = 500000001;
    for (Etapa etapa : {Etapa::Item, Etapa::Tela, Etapa::Judiciais, Etapa::Isentos, Etapa::Resumo}) {
        SCOPED_TRACE(testing::Message() << "thrown after step " << int(etapa));
        // The first block on view, as the entry screen has it.
        auto tela = Item(QStringLiteral("000000000"));
        ASSERT_FALSE(col->CarregaPrimeiro(*tela));
        const QString lancado = QString::number(cpf++);
        TColecaoZorvItem::AposEtapaGravacao() = [etapa](Etapa feita) {
            if (feita == etapa)
                throw std::runtime_error("falha no meio da gravação");
        };
        auto item = Item(lancado);
        Preenche(*item, 3330000);
        EXPECT_THROW(col->Grava(*item), std::runtime_error);
        TColecaoZorvItem::AposEtapaGravacao() = nullptr;

        auto seguinte = Item(QString::number(cpf++));
        seguinte->Tributaveis().Rendimento(1)->SetValor(10000);
        ASSERT_EQ(col->Grava(*seguinte), 1);
        const QString doLancado = QStringLiteral(" where e_nr_pf_pj = '") + lancado + u'\'';
        EXPECT_EQ(ContaSql(QStringLiteral("select count(*) from zorv_itens") + doLancado), 0);
        EXPECT_EQ(ContaSql(QStringLiteral("select count(*) from beneficiarios where nr_pf_pj = '") + lancado + u'\''), 0);
        EXPECT_EQ(ContaSql(QStringLiteral("select count(*) from judiciais")), 1);
        EXPECT_EQ(ContaSql(QStringLiteral("select count(*) from isentos")), 1);
    }
    const int itens = ContaSql(QStringLiteral("select count(*) from zorv_itens"));
    EXPECT_EQ(itens, 6);
    EXPECT_EQ(ContaSql(QStringLiteral("select tot_benef from resumos where e_fonte_dk = 1")), itens);
    EXPECT_EQ(declaracao->GetResumo()->TotalBeneficiarios.GetValor(), Money(itens) * 10000);
    EXPECT_EQ(ContaSql(QStringLiteral("select cast(tot_rend * 100 as integer) from resumos where e_fonte_dk = 1")),
              (declaracao->GetResumo()->TotalRendimento.GetValor() + 50) / 100);
}

} // namespace
