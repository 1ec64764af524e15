// The declaration item and its beneficiary, the cell rules of a month row,
// the item totals and the summary that follows the items as they change.
#include <gtest/gtest.h>

#include "model/TotaisZorvItem.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "model/ZorvItemGridValida.h"

namespace {

// Exercises the declaration item in memory: each test builds a TZorv, hangs items on it or on an
// attachment, sets amounts by period and reads back sums, flags or message codes. Periods 1 to 12
// are months and 13 is the 13th salary, which some totals include and others leave out. Row checks
// put codes in a queue that the tests drain through Fila(). The summary is fed with pairs of
// items, the state before a change and the state after it, so the before copy must be taken ahead
// of the edit.
QString Cpf(const QString &nove) { return nove + TCpf::CalculaDV(nove); }
// The first eight digits are the root: 112223330001 and 112223330002 share 11222333, which the
// fund test relies on.
QString Cnpj(const QString &doze) { return doze + TCnpj::CalculaDV(doze); }

// Reais and centavos as money.
Money R(qint64 reais, qint64 centavos = 0) { return reais * MoneyUnidade + centavos * 100; }

// An attachment of the declaration: a fund or club (no court) or a process.
class TAnexoTeste : public TZorvAnexo {
public:
    // The base class is handed a new taxpayer, which the body then fills with the number; the
    // process type decides whether the attachment counts as a fund or a court process.
    TAnexoTeste(const QString &cnpj, quint8 tipoProcesso) : TZorvAnexo(std::make_unique<TContribuinte>())
    {
        GetContribuinte()->SetNi(cnpj);
        SetTipoProcesso(tipoProcesso);
    }
    // The attachment has no collection of its own; the tests build items on it directly.
    TColecaoZorvItem *GetColecaoItens() override { return nullptr; }
    void SetErros(TErros *erros) override { erros_ = erros; }
};

// Turns the refusal into a number, so accepted and refused cases compare alike: 0 means the number
// was taken, otherwise it is the code of the exception. Any other kind of exception passes through
// and fails the test.
int CodigoNi(TBeneficiarioZorv &b, const QString &ni)
{
    try {
        b.SetNi(ni);
    } catch (const EContribuinteInvalido &e) {
        return e.Codigo();
    }
    return 0;
}

// Takes messages in queue order until none are left, so the same validator can go on to the next
// row without old codes.
std::vector<int> Fila(TZorvItemGridValida &v)
{
    std::vector<int> out;
    while (v.PossuiMensagens())
        out.push_back(v.ProximaMensagem());
    return out;
}

// A revenue code with the given flags.
std::unique_ptr<TCodigoRetencao> Codigo(const QString &codigo, bool deducoes, bool dependentes = false,
                                        bool subJudice = false)
{
    auto c = std::make_unique<TCodigoRetencao>();
    c->SetCodigo(codigo);
    // The two flags are independent: a code may allow deductions without allowing dependants, as
    // most 0561 rows below do.
    c->SetDeducaoRTPO(deducoes);
    c->SetDeducaoRTDP(dependentes);
    c->SubJudice = subJudice;
    return c;
}

} // namespace

TEST(ZorvItem, BeneficiarioDeFundoRecusaOProprioFundo)
{
    TZorv z;
    const QString fundo = Cnpj("112223330001");
    TAnexoTeste fc(fundo, ProcessoNenhum);
    // An item on an attachment has type "1"; further down, one on the declaration itself has type
    // "0".
    TZorvItem item(&z, &fc);
    EXPECT_EQ(item.TipoItem(), "1");
    EXPECT_EQ(CodigoNi(item.Beneficiario(), fundo), 133);
    EXPECT_EQ(CodigoNi(item.Beneficiario(), Cnpj("112223330002")), 133) << "same root";
    // Another root, 99888777, is accepted, so the refusal is not about companies in general.
    EXPECT_EQ(CodigoNi(item.Beneficiario(), Cnpj("998887770001")), 0);
    EXPECT_EQ(CodigoNi(item.Beneficiario(), Cpf("111444777")), 0);
    // The item object is reused record after record: the refusal stays.
    item.Limpa();
    EXPECT_EQ(CodigoNi(item.Beneficiario(), fundo), 133);

    // Same number as the fund but with a court type: the item type stays "1" and the number is
    // accepted, so it is the process type that brings the refusal.
    TAnexoTeste processo(fundo, ProcessoFederal);
    TZorvItem judicial(&z, &processo);
    EXPECT_EQ(judicial.TipoItem(), "1");
    EXPECT_EQ(CodigoNi(judicial.Beneficiario(), fundo), 0);

    // Passing the declaration as its own attachment makes this one of its own items. The two
    // defaults read next are what the summary tests change with AcaoImportacaoSomar and
    // SetDeducaoEspecializada(false).
    TZorvItem proprio(&z, &z);
    EXPECT_EQ(proprio.TipoItem(), "0");
    EXPECT_EQ(proprio.AcaoImportacao(), AcaoImportacaoSubstituir);
    EXPECT_TRUE(proprio.DeducaoEspecializada());
}

TEST(ZorvItem, BeneficiarioSemDeclaracao)
{
    // Same number and name as the second beneficiary, so the missing declaration alone accounts
    // for code 11.
    TBeneficiarioZorv sem(nullptr);
    sem.SetNi(Cpf("111444777"));
    sem.Nome().SetTexto("MARIA DA SILVA");
    EXPECT_EQ(sem.Valida(), 11);
    TZorv z;
    TBeneficiarioZorv com(&z);
    com.SetNi(Cpf("111444777"));
    com.Nome().SetTexto("MARIA DA SILVA");
    EXPECT_EQ(com.Valida(), 0);
}

TEST(ZorvItem, ImpostoDoMesAcompanhaAsCelulas)
{
    TZorv z;
    TZorvItem item(&z, &z);
    // The month's tax adds tax withheld and both compensations: 10 + 2 + 1 = 13.
    item.Tributaveis().ImpostoRetido(3)->SetValor(R(10));
    item.Compensacao().GetAnoAtual(3)->SetValor(R(2));
    item.Compensacao().GetAnoAnterior(3)->SetValor(R(1));
    EXPECT_EQ(item.GetImpostoMes(3)->GetValor(), R(13));
    EXPECT_EQ(item.ImpostoTotal()->GetValor(), R(13));

    // Period 13 has its own sum, 5 + 4 = 9, but ImpostoTotal() stays at 13 because it adds months
    // only.
    item.Tributaveis().ImpostoRetido(13)->SetValor(R(5));
    item.Compensacao().GetAnoAnterior(13)->SetValor(R(4));
    EXPECT_EQ(item.GetImpostoMes(13)->GetValor(), R(9));
    EXPECT_EQ(item.ImpostoTotal()->GetValor(), R(13)) << "the 13th salary is no month";

    // Net amount of March: 1000 less 100 pension, 50 for dependants and the month's tax of 13
    // leaves 837. The tax taken off includes the compensations, not just the 10 withheld.
    item.Tributaveis().Rendimento(3)->SetValor(R(1000));
    item.Tributaveis().PrevidenciaOficial(3)->SetValor(R(100));
    item.Tributaveis().Dependentes(3)->SetValor(R(50));
    TMonetario liquido;
    item.CalculaLiquidoMes(3, liquido);
    EXPECT_EQ(liquido.GetValor(), R(837));
}

TEST(ZorvItem, ZeraDecimoTerceiroEAlteracao)
{
    TZorv z;
    TZorvItem item(&z, &z);
    // First month, last month and 13th salary, so that clearing one period too many or the wrong
    // one would show.
    for (quint8 p : {quint8(1), quint8(12), quint8(13)}) {
        item.Tributaveis().Rendimento(p)->SetValor(R(100));
        item.SubJudice().DepositoJudicial(p)->SetValor(R(7));
        item.Isentos().GetDiarias(p)->SetValor(R(3));
        item.Compensacao().GetAnoAtual(p)->SetValor(R(2));
    }
    item.ZeraDecimoTerceiro();
    EXPECT_EQ(item.Tributaveis().Rendimento(13)->GetValor(), 0);
    EXPECT_EQ(item.SubJudice().DepositoJudicial(13)->GetValor(), 0);
    EXPECT_EQ(item.Isentos().GetDiarias(13)->GetValor(), 0);
    EXPECT_EQ(item.Compensacao().GetAnoAtual(13)->GetValor(), 0);
    // January and December remain: 100 + 100 here, and 7 + 7 for the deposits.
    EXPECT_EQ(item.Tributaveis().TotalRendimento()->GetValor(), R(200));
    EXPECT_EQ(item.SubJudice().TotalDepositoJudicial()->GetValor(), R(14));

    // The amounts set above raised the flag, so it is lowered before finding out what raises it
    // again.
    item.SetAlterado(false);
    item.InMolestia().SetTexto("S");
    item.DataLaudo().SetTexto("01/02/2013");
    // Filling in the illness mark and the report date does not count as a change of the item,
    // although the mark does become informed. An amount or a new revenue code does count.
    EXPECT_FALSE(item.FoiAlterado());
    EXPECT_TRUE(item.InMolestia().GetInformado());
    item.Isentos().GetDiarias(4)->SetValor(R(1));
    EXPECT_TRUE(item.FoiAlterado());
    item.SetAlterado(false);
    EXPECT_FALSE(item.FoiAlterado());
    item.SetCodigoRetencao(Codigo("0561", true));
    EXPECT_TRUE(item.FoiAlterado());
    EXPECT_EQ(item.CodigoRetencao().GetCodigo(), "0561");
}

// --- cell rules --------------------------------------------------------------------

struct Linha {
    // Printed when a row fails, as the loop runs all cases in one test.
    const char *nome;
    const char *ano;
    const char *codigo;
    bool deducoes;
    bool dependentes;
    const char *molestia;
    quint8 periodo;
    // The rows below are filled by position, so these amounts must keep this order.
    Money rendimento, deducao, dependente, imposto, compensacao, molestiaGrave;
    // Codes in the order they are queued; an empty list means the row is accepted.
    std::vector<int> esperado;
};

// Compares deductions, tax and compensation with the month's income and expects one code for
// reaching it exactly and another for passing it.
TEST(ZorvItemGridValida, LinhaDeRendimentos)
{
    // Against an income of 1000, 400 + 500 passes, 400 + 600 gives 146 and one centavo more gives
    // 145. With compensation, 400 + 500 + 100 gives 148 and 101 instead of 100 gives 147.
    // Dependants must come to a multiple of the year's amount: 343.94 is 2 x 171.97 for 2013 and
    // 359.42 is 2 x 179.71 for 2014, so 343.94 is refused in 2014 with 149, and 350 in 2013 with
    // 150.
    const Linha linhas[] = {
        {"fits", "2013", "0561", true, false, "N", 3, R(1000), R(400), 0, R(500), 0, 0, {}},
        {"equal", "2013", "0561", true, false, "N", 3, R(1000), R(400), 0, R(600), 0, 0, {146}},
        {"above", "2013", "0561", true, false, "N", 3, R(1000), R(400), 0, R(600, 1), 0, 0, {145}},
        {"with compensation", "2013", "0561", true, false, "N", 3, R(1000), R(400), 0, R(500), R(100), 0, {148}},
        {"compensation above", "2013", "0561", true, false, "N", 3, R(1000), R(400), 0, R(500), R(101), 0, {147}},
        {"illness, no income", "2013", "3533", true, false, "S", 3, 0, R(700), R(100), 0, 0, R(500), {144}},
        {"illness, nothing", "2013", "3533", true, true, "S", 3, 0, R(700), R(171, 97), 0, 0, 0, {145, 144}},
        {"dependants 2013 ok", "2013", "0561", true, true, "N", 3, R(5000), R(343, 94), R(343, 94), 0, 0, 0, {}},
        {"dependants 2013 wrong", "2013", "0561", true, true, "N", 3, R(5000), R(350), R(350), 0, 0, 0, {150}},
        {"dependants 2014 ok", "2014", "0561", true, true, "N", 3, R(5000), R(359, 42), R(359, 42), 0, 0, 0, {}},
        {"dependants 2014 wrong", "2014", "0561", true, true, "N", 3, R(5000), R(343, 94), R(343, 94), 0, 0, 0,
         {149}},
        {"0561 in June", "2013", "0561", true, false, "N", 6, R(1000), 0, 0, 0, 0, R(10), {311}},
        {"0561 in April", "2013", "0561", true, false, "N", 4, R(1000), 0, 0, 0, 0, R(10), {}},
        {"limit", "2013", "0561", true, false, "N", 1, R(100000, 1), 0, 0, 0, 0, 0, {54}},
        {"no deductions, tax equal", "2013", "3208", false, false, "N", 2, R(100), 0, 0, R(100), 0, 0, {152}},
        {"no deductions, with comp.", "2013", "3208", false, false, "N", 2, R(100), 0, 0, R(90), R(20), 0, {153}},
        {"special code above", "2013", "5952", false, false, "N", 2, R(100), 0, 0, R(101), 0, 0, {163}},
        {"special code equal", "2013", "5952", false, false, "N", 2, R(100), 0, 0, R(100), 0, 0, {164}},
    };
    for (const Linha &l : linhas) {
        // A new declaration and item for each row, so no amount is left over from the row before.
        TZorv z;
        // Rows marked 2013 run with the year a new declaration already has; only other years are
        // set.
        if (QLatin1String(l.ano) != QLatin1String("2013"))
            z.SetAnoCalendario(l.ano);
        TZorvItem item(&z, &z);
        // Set before the check because the code decides which messages apply: tax equal to the
        // income gives 152 for 3208 but 164 for 5952.
        item.SetCodigoRetencao(Codigo(l.codigo, l.deducoes, l.dependentes));
        item.InMolestia().SetTexto(l.molestia);
        TRendimentosTributaveis &t = item.Tributaveis();
        t.Rendimento(l.periodo)->SetValor(l.rendimento);
        t.Deducoes(l.periodo)->SetValor(l.deducao);
        t.Dependentes(l.periodo)->SetValor(l.dependente);
        t.ImpostoRetido(l.periodo)->SetValor(l.imposto);
        item.Compensacao().GetAnoAtual(l.periodo)->SetValor(l.compensacao);
        t.MolestiaGrave(l.periodo)->SetValor(l.molestiaGrave);

        TZorvItemGridValida v;
        v.Adiciona(999); // a previous row's queue is emptied by the row check
        v.ValidaLinhaRendimentos(&item, l.periodo);
        EXPECT_EQ(Fila(v), l.esperado) << l.nome;
    }
}

TEST(ZorvItemGridValida, LinhaSuspensaECompensacao)
{
    TZorv z;
    TZorvItem item(&z, &z);
    item.SetCodigoRetencao(Codigo("5952", false));
    TSubJudice &s = item.SubJudice();
    // The deposit of 150 passes the income of 100 by itself, which has its own code, 159, apart
    // from that for the sum.
    s.Rendimento(2)->SetValor(R(100));
    s.ImpostoRetido(2)->SetValor(R(10));
    s.DepositoJudicial(2)->SetValor(R(150));
    TZorvItemGridValida v;
    v.ValidaLinhaSubJudice(&item, 2);
    EXPECT_EQ(Fila(v), std::vector<int>{159}) << "deposit alone above the income";

    // Now 90 + 10 of tax comes to exactly the income of 100, and the code changes to 162.
    s.DepositoJudicial(2)->SetValor(R(90));
    v.ValidaLinhaSubJudice(&item, 2);
    EXPECT_EQ(Fila(v), std::vector<int>{162});

    // Suspended rows of a code with deductions.
    TZorvItem comDeducoes(&z, &z);
    comDeducoes.SetCodigoRetencao(Codigo("0561", true));
    // With deductions, 60 + 40 equals the income and gives 156; raising the deposit to 41 makes
    // 101 and gives 155.
    comDeducoes.SubJudice().Rendimento(1)->SetValor(R(100));
    comDeducoes.SubJudice().Deducoes(1)->SetValor(R(60));
    comDeducoes.SubJudice().DepositoJudicial(1)->SetValor(R(40));
    v.ValidaLinhaSubJudice(&comDeducoes, 1);
    EXPECT_EQ(Fila(v), std::vector<int>{156});
    comDeducoes.SubJudice().DepositoJudicial(1)->SetValor(R(41));
    v.ValidaLinhaSubJudice(&comDeducoes, 1);
    // Reads the queue by hand to pin its edges: one message waiting, and 0 once nothing is left,
    // so 0 cannot serve as a real message code.
    EXPECT_EQ(v.Quantidade(), 1);
    EXPECT_EQ(v.ProximaMensagem(), 155);
    EXPECT_EQ(v.ProximaMensagem(), 0);

    // Compensation of 100 against income of 100 gives 148, the same code the income row gives when
    // compensation brings the sum to exactly the income.
    comDeducoes.Tributaveis().Rendimento(1)->SetValor(R(100));
    comDeducoes.Compensacao().GetAnoAnterior(1)->SetValor(R(100));
    v.ValidaLinhaCompensacao(&comDeducoes, 1);
    EXPECT_EQ(Fila(v), std::vector<int>{148});
}

TEST(ZorvItemGridValida, LinhaDeIsentos)
{
    struct {
        const char *nome;
        const char *ano;
        // When true the declarant gets a CNPJ. With code 0561 an amount in May then adds 310 after
        // 227, while April gives no message.
        bool pj;
        quint8 periodo;
        Money mais65, copa;
        std::vector<int> esperado;
    } casos[] = {
        {"2014 above", "2014", false, 3, R(1787, 78), 0, {227}},
        {"2014 limit", "2014", false, 3, R(1787, 77), 0, {}},
        {"2013 above", "2013", false, 3, R(1710, 79), 0, {228}},
        {"company 0561 in May", "2014", true, 5, R(1787, 78), 0, {227, 310}},
        {"company 0561 in April", "2014", true, 4, R(1), 0, {}},
        {"cup at the limit", "2013", false, 1, 0, R(3110), {}},
        {"cup above", "2013", false, 1, 0, R(3110, 1), {306}},
        {"cup, special situation", "2014", false, 1, 0, R(3374, 75), {}},
    };
    for (const auto &c : casos) {
        TZorv z;
        if (c.pj)
            z.GetContribuinte()->SetNi(Cnpj("112223330001"));
        if (QLatin1String(c.ano) != QLatin1String("2013"))
            z.SetAnoCalendario(c.ano);
        TZorvItem item(&z, &z);
        item.SetCodigoRetencao(Codigo("0561", true));
        item.Isentos().GetParcelaIsenta65(c.periodo)->SetValor(c.mais65);
        item.Isentos().GetVoluntarioCopa(c.periodo)->SetValor(c.copa);
        TZorvItemGridValida v;
        v.Adiciona(1); // the exempt row only appends
        v.ValidaLinhaIsentos(&item, c.periodo);
        // The code queued beforehand must still come first, which shows that this check adds to
        // the queue where the income check empties it.
        std::vector<int> esperado = {1};
        esperado.insert(esperado.end(), c.esperado.begin(), c.esperado.end());
        EXPECT_EQ(Fila(v), esperado) << c.nome;
    }
}

// --- totals -----------------------------------------------------------------------------

TEST(TotaisZorvItem, CongelaOsTotais)
{
    TZorv z;
    TZorvItem item(&z, &z);
    item.SetCodigoRetencao(Codigo("0561", true));
    TRendimentosTributaveis &t = item.Tributaveis();
    // Month and 13th salary get separate amounts so that each total shows whether it includes
    // period 13.
    t.Rendimento(1)->SetValor(R(1000));
    t.Rendimento(13)->SetValor(R(1000));
    t.PrevidenciaOficial(13)->SetValor(R(110));
    t.ImpostoRetido(13)->SetValor(R(50));
    t.ImpostoRetido(1)->SetValor(R(40));
    item.Compensacao().GetAnoAnterior(1)->SetValor(R(5));
    item.Compensacao().GetAnoAnterior(13)->SetValor(R(3));
    item.Isentos().GetParcelaIsenta65(2)->SetValor(R(20));
    item.Isentos().GetParcelaIsenta65(13)->SetValor(R(20));

    TTotaisZorvItem totais(item);
    EXPECT_EQ(totais.CodigoRetencao.GetCodigo(), "0561");
    // Income and tax leave out the 13th: 1000, and 40 + 5 = 45. Previous-year compensation and the
    // exempt part include it: 5 + 3 = 8 and 20 + 20 = 40.
    EXPECT_EQ(totais.Rendimento.GetValor(), R(1000));
    EXPECT_EQ(totais.Imposto.GetValor(), R(45));
    EXPECT_EQ(totais.CompensacaoAnosAnteriores.GetValor(), R(8));
    // Takes 110 of pension and 53 of tax from 1000; the 53 is 50 withheld plus 3 of compensation
    // in period 13.
    EXPECT_EQ(totais.LiquidoDecimoTerceiro.GetValor(), R(1000 - 110 - 53));
    EXPECT_EQ(totais.IsentoMais65.GetValor(), R(40));
    // Changes the item after the totals were taken; they hold copies, so the 1000 must stay.
    t.Rendimento(1)->SetValor(R(1));
    EXPECT_EQ(totais.Rendimento.GetValor(), R(1000)) << "frozen";

    // Keeps to the totals it is given: what remains is the total less the part entered, 1000 - 300
    // = 700 of income and 45 - 5 = 40 of tax.
    TRendimentoParcial parcial(&totais);
    EXPECT_TRUE(parcial.EstaVazio());
    EXPECT_FALSE(parcial.FoiAlterado());
    parcial.Rendimento.SetValor(R(300));
    parcial.Imposto.SetValor(R(5));
    EXPECT_FALSE(parcial.EstaVazio());
    EXPECT_TRUE(parcial.FoiAlterado());
    EXPECT_EQ(parcial.RendimentoRestante.GetValor(), R(700));
    EXPECT_EQ(parcial.ImpostoRestante.GetValor(), R(40));
    EXPECT_EQ(parcial.GetCodigoRetencao(), "0561");
    parcial.SetAlterado(false);
    EXPECT_FALSE(parcial.FoiAlterado());
}

// --- summary ------------------------------------------------------------------------------

TEST(Resumo, AcompanhaOsItens)
{
    TZorv z;
    TResumo resumo(&z);
    // Never filled in; it takes the place of the missing side when an item is created or deleted.
    TZorvItem vazio(&z, &z);
    TZorvItem antes(&z, &z);
    TZorvItem item(&z, &z);

    // A new item is stored.
    item.SetChave("10");
    item.Tributaveis().Rendimento(1)->SetValor(R(1000));
    item.Tributaveis().Rendimento(13)->SetValor(R(500));
    item.Tributaveis().Deducoes(2)->SetValor(R(30));
    item.Tributaveis().ImpostoRetido(13)->SetValor(R(70));
    item.Compensacao().GetAnoAnterior(4)->SetValor(R(9));
    item.SubJudice().DepositoJudicial(13)->SetValor(R(11));
    // Storing a new item: the empty one is the state before.
    resumo.AtualizaComItem(vazio, item);
    // The number of beneficiaries is kept as money too, so one person reads as one real.
    EXPECT_EQ(resumo.TotalBeneficiarios.GetValor(), R(1));
    // Unlike the totals of a single item, which leave the 13th salary out of the income.
    EXPECT_EQ(resumo.TotalRendimento.GetValor(), R(1500)) << "the 13th counts like a month";
    EXPECT_EQ(resumo.TotalDeducoes.GetValor(), R(30));
    EXPECT_EQ(resumo.TotalIrrf.GetValor(), R(70));
    EXPECT_EQ(resumo.TotalAnoAnterior.GetValor(), R(9));
    EXPECT_EQ(resumo.TotalDepositoSubJudice.GetValor(), R(11));
    EXPECT_TRUE(resumo.PossuiValoresJudiciais());

    // Edited and stored again: only the amounts move.
    item.CopiaPara(antes);
    item.Tributaveis().Rendimento(1)->SetValor(R(800));
    // Takes off the old amounts and adds the new ones: 1500 - 1000 + 800 = 1300. The count stays,
    // as the item existed before.
    resumo.AtualizaComItem(antes, item);
    EXPECT_EQ(resumo.TotalBeneficiarios.GetValor(), R(1));
    EXPECT_EQ(resumo.TotalRendimento.GetValor(), R(1300));

    // Deleted.
    item.CopiaPara(antes);
    // The empty item is now the state after, so every amount and the beneficiary are taken off
    // again.
    resumo.AtualizaComItem(antes, vazio);
    EXPECT_EQ(resumo.TotalBeneficiarios.GetValor(), 0);
    EXPECT_EQ(resumo.TotalRendimento.GetValor(), 0);
    EXPECT_EQ(resumo.TotalIrrf.GetValor(), 0);
    EXPECT_FALSE(resumo.PossuiValoresJudiciais());

    // An imported item summed into one already stored is no new beneficiary.
    TZorvItem importado(&z, &z);
    importado.SetChave("11");
    // The key alone would make it count as new, as with item "10"; the summing action keeps the
    // count at 0 while its amounts still go in.
    importado.SetAcaoImportacao(AcaoImportacaoSomar);
    importado.Tributaveis().Rendimento(5)->SetValor(R(100));
    resumo.AtualizaComItem(vazio, importado);
    EXPECT_EQ(resumo.TotalBeneficiarios.GetValor(), 0);
    EXPECT_EQ(resumo.TotalRendimento.GetValor(), R(100));
}

TEST(Resumo, DeducaoRecalculadaSemDeducaoEspecializada)
{
    TZorv z;
    TResumo resumo(&z);
    TZorvItem vazio(&z, &z);
    TZorvItem item(&z, &z);
    item.SetChave("1");
    // With this off the deduction total comes from the separate cells, 10 of official pension in
    // January and 5 of alimony in period 13, although no Deducoes cell was set.
    item.SetDeducaoEspecializada(false);
    item.Tributaveis().PrevidenciaOficial(1)->SetValor(R(10));
    item.Tributaveis().PensaoAlimenticia(13)->SetValor(R(5));
    resumo.AtualizaComItem(vazio, item);
    EXPECT_EQ(resumo.TotalDeducoes.GetValor(), R(15));
}

TEST(Resumo, ZeraECopia)
{
    // Neither summary has a declaration; clearing, copying and the judicial test work on the
    // amounts alone.
    TResumo a, b;
    a.TotalAnoAnterior.SetValor(R(1));
    EXPECT_TRUE(a.PossuiValoresJudiciais()) << "a previous-year compensation alone";
    EXPECT_TRUE(a.ValoresJudiciais());
    a.TotalTitulares.SetValor(R(2));
    // Copies from the object called into the argument, so b receives a's totals.
    a.CopiaPara(b);
    EXPECT_EQ(b.TotalTitulares.GetValor(), R(2));
    EXPECT_EQ(b.TotalAnoAnterior.GetValor(), R(1));
    a.Zera();
    // After clearing, the judicial values are gone too, since that answer follows the amounts.
    EXPECT_EQ(a.Ok(), 1);
    EXPECT_EQ(a.TotalTitulares.GetValor(), 0);
    EXPECT_FALSE(a.PossuiValoresJudiciais());
}
