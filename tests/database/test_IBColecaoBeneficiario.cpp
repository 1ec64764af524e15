// Beneficiaries of a declaration file filled through the import's load:
// the look-up of a typed number (known, unknown, kept as typed), the browse in
// number order across run edges both ways (CPFs before CNPJs) and back from
// no beneficiary to the last, the sequential read by name, and the walk over
// beneficiaries with items.
#include <gtest/gtest.h>

#include "BancosInstalados.h"
#include "CargaImportacao.h"
#include "TestSupport.h"
#include "database/IBColecaoBeneficiario.h"
#include "database/IBColecaoCodigoRetencao.h"
#include "database/IBColecaoZorvItem.h"
#include "model/BeneficiarioZorv.h"
#include "model/Resumo.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"

namespace {

// Loads 210 beneficiaries into a fresh copy of the databases, with numbers and names computed from
// an index, so the tests can work out what the collection must return. SetUp goes from the copied
// databases to the code factory, then the declaration, then the load; TearDown undoes what is
// shared program-wide, the connections and the factory. The tests drive TColecaoBeneficiario,
// which writes the row it reaches into the beneficiary object it is handed, while EhInicio and
// EhFim tell that a step went past an edge.
class ColecaoBeneficiarioTest : public ::testing::Test {
protected:
    // With indexes up to 149 the names run from 999 down to 850, so they keep three digits and
    // their text order is the exact reverse of the number order within each kind.
    static constexpr int Cpfs = 150;
    static constexpr int Cnpjs = 60;

    void SetUp() override
    {
        // These flags are global, so a failure left by an earlier test would otherwise still be
        // set here.
        FalhaBancoComum = false;
        FalhaBancoDeclaracao = false;
        ASSERT_TRUE(bancos::CopiaInstalacao()) << qPrintable(bancos::DadosConstruidos());
        // The fixed year, "J" and nature 8 ignore the source passed in. The factory is global too,
        // which is why TearDown clears it.
        FabricasColecoes().ColecaoCodigoRetencao = [](TZorvAnexo *fonte) {
            return CriaColecao<TColecaoCodigoRetencao>(fonte, QStringLiteral("2014"), false, QStringLiteral("J"),
                                                       quint8(8));
        };
        declaracao = std::make_unique<TZorv>();
        declaracao->GetContribuinte()->AtribuiNiSemDV(QStringLiteral("123456780001"));
        declaracao->ValidaESetAnoCalendario(QStringLiteral("2014"));
        declaracao->SetChaveDeclaracao(QStringLiteral("1"));
        declaracao->GetResumo()->Zera();
        declaracao->GetResumoDeclaracao()->Zera();

        // Names in the reverse order of the numbers.
        const QString falha = cargaimportacao::Carrega(*declaracao, Cpfs + Cnpjs, [](TZorvItem &item, int i) {
            const bool cpf = i < Cpfs;
            // The index restarts for companies: item 152 gives k = 2, number 400000000026 and name
            // EMPRESA 997.
            const int k = cpf ? i : i - Cpfs;
            item.Limpa();
            item.Beneficiario().AtribuiNiSemDV(cpf ? Cpf(k) : Cnpj(k));
            item.Beneficiario().Nome().AtribuiNome(
                (cpf ? QStringLiteral("PESSOA %1") : QStringLiteral("EMPRESA %1")).arg(999 - k));
            item.CodigoRetencao().SetCodigo(cpf ? QStringLiteral("0561") : QStringLiteral("1708"));
            item.Tributaveis().Rendimento(1)->SetValor(10000);
        });
        // The load reports failure as text, and an empty string means success.
        ASSERT_TRUE(falha.isEmpty()) << qPrintable(falha);
    }
    void TearDown() override
    {
        // The declaration goes before the connections are released, so nothing it owns outlives
        // them.
        declaracao.reset();
        TColecao::LiberaConexoes();
        FabricasColecoes().ColecaoCodigoRetencao = nullptr;
    }

    static QString Cpf(int i) { return QString::number(300000000 + 7 * i); }
    // Twelve digits do not fit a 32-bit int, hence the 64-bit sum. Neither base starts with a
    // zero, which a number turned into text would lose.
    static QString Cnpj(int i) { return QString::number(400000000000LL + 13 * i); }

    testsupport::TempProgramDir dir;
    std::unique_ptr<TZorv> declaracao;
};

TEST_F(ColecaoBeneficiarioTest, NumberOrderBrowseCrossesRunEdgesBothWays)
{
    TColecaoBeneficiario col(declaracao.get());
    col.SetLeituraSequencial(false);
    TBeneficiarioZorv b(declaracao.get());
    QStringList adiante;
    col.CarregaPrimeiro(b);
    // The number is noted before stepping, and the end is checked after the step, so the last
    // beneficiary (400000000767) is listed once.
    while (true) {
        adiante << b.GetNiSemDV();
        col.CarregaProximo(b);
        if (col.EhFim())
            break;
    }
    QStringList esperado;
    for (int i = 0; i < Cpfs; ++i)
        esperado << Cpf(i);
    for (int i = 0; i < Cnpjs; ++i)
        esperado << Cnpj(i);
    EXPECT_EQ(adiante, esperado);

    QStringList atras;
    col.CarregaUltimo(b);
    while (true) {
        // Prepending turns the backward walk into ascending order, so both directions compare with
        // the same list.
        atras.prepend(b.GetNiSemDV());
        col.CarregaAnterior(b);
        if (col.EhInicio())
            break;
    }
    EXPECT_EQ(atras, esperado);
    EXPECT_EQ(col.Total(), Cpfs + Cnpjs);
}

TEST_F(ColecaoBeneficiarioTest, StepsBackFromNoBeneficiaryToTheLast)
{
    TColecaoBeneficiario col(declaracao.get());
    col.SetLeituraSequencial(false);
    TBeneficiarioZorv b(declaracao.get());
    // The result is false because there was nothing to step back from, yet the object is filled
    // with the last beneficiary, from which the next step goes on.
    EXPECT_FALSE(col.CarregaAnterior(b));
    EXPECT_EQ(b.GetNiSemDV(), Cnpj(Cnpjs - 1));
    col.CarregaAnterior(b);
    EXPECT_EQ(b.GetNiSemDV(), Cnpj(Cnpjs - 2));
    col.CarregaAtual(b);
    EXPECT_EQ(b.GetNiSemDV(), Cnpj(Cnpjs - 2));
}

TEST_F(ColecaoBeneficiarioTest, LookUpFindsKnownNumbersAndKeepsWhatWasTyped)
{
    TColecaoBeneficiario col(declaracao.get());
    col.SetLeituraSequencial(false);
    TBeneficiarioZorv b(declaracao.get());
    b.AtribuiNiSemDV(Cpf(42));
    EXPECT_TRUE(col.Carrega(b));
    // Index 42 is number 300000294, and 999 - 42 = 957.
    EXPECT_EQ(b.Nome().GetTexto(), QStringLiteral("PESSOA 957"));
    EXPECT_TRUE(col.TemItensOuRra());

    TBeneficiarioZorv desconhecido(declaracao.get());
    desconhecido.AtribuiNiSemDV(QStringLiteral("555555555"));
    desconhecido.Nome().AtribuiNome(QStringLiteral("DIGITADO"));
    EXPECT_FALSE(col.Carrega(desconhecido));
    // A failed Carrega wipes the typed name, so it is set again below to show that a failed
    // Posiciona leaves it alone.
    EXPECT_TRUE(desconhecido.Nome().GetTexto().isEmpty());
    desconhecido.Nome().AtribuiNome(QStringLiteral("DIGITADO"));
    EXPECT_FALSE(col.Posiciona(desconhecido));
    EXPECT_EQ(desconhecido.Nome().GetTexto(), QStringLiteral("DIGITADO"));
    EXPECT_EQ(desconhecido.GetNiSemDV(), QStringLiteral("555555555"));

    // Positioned on a known one, the browse goes on from it.
    TBeneficiarioZorv p(declaracao.get());
    p.AtribuiNiSemDV(Cpf(120));
    ASSERT_TRUE(col.Posiciona(p));
    EXPECT_EQ(p.Nome().GetTexto(), QStringLiteral("PESSOA 879"));
    col.CarregaProximo(p);
    EXPECT_EQ(p.GetNiSemDV(), Cpf(121));

    // A company's number is matched with its 12 digits.
    TBeneficiarioZorv empresa(declaracao.get());
    empresa.AtribuiNiSemDV(Cnpj(3));
    ASSERT_TRUE(col.Carrega(empresa));
    EXPECT_TRUE(col.TemItensOuRra());
}

TEST_F(ColecaoBeneficiarioTest, SequentialReadByNameAndTheStatementWalk)
{
    TColecaoBeneficiario col(declaracao.get());
    col.SetOrdemNome(1);
    col.SetLeituraSequencial(true);
    TBeneficiarioZorv b(declaracao.get());
    QStringList nomes;
    col.CarregaPrimeiro(b);
    while (!col.EhFim()) {
        nomes << b.Nome().GetTexto();
        col.CarregaProximo(b);
    }
    ASSERT_EQ(nomes.size(), Cpfs + Cnpjs);
    QStringList ordenados = nomes;
    ordenados.sort();
    // The order comes from the database and is checked against Qt's own sort.
    EXPECT_EQ(nomes, ordenados);
    EXPECT_TRUE(nomes.first().startsWith(QStringLiteral("EMPRESA")));

    // The walk over beneficiaries with an income statement.
    TBeneficiarioZorv w(declaracao.get());
    col.PrimeiroComprovante(w);
    // The walk goes by number even though the collection is set to name order, which would start
    // with an EMPRESA.
    EXPECT_EQ(w.GetNiSemDV(), Cpf(0));
    col.ProximoComprovante(w);
    EXPECT_EQ(w.GetNiSemDV(), Cpf(1));
    col.UltimoComprovante(w);
    EXPECT_EQ(w.GetNiSemDV(), Cnpj(Cnpjs - 1));
    col.AnteriorComprovante(w);
    EXPECT_EQ(w.GetNiSemDV(), Cnpj(Cnpjs - 2));
    EXPECT_EQ(col.NiExtremo(true), Cpf(0));
    EXPECT_EQ(col.NiExtremo(false), Cnpj(Cnpjs - 1));
}

} // namespace
