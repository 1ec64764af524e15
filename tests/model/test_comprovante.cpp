// The income statement: sections filled item by item, partial incomes, the
// deduction check, the complementary texts of the printout, and a company's
// monthly lines.
#include <gtest/gtest.h>

#include "model/Comprovante.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"

namespace {

// One centavo is 100 units of Money, next to MoneyUnidade for one real. The second argument counts
// cents, so R(1234, 5) is 1.234 reais plus 500 units and prints as 1.234,05, not 1.234,50.
Money R(qint64 reais, qint64 centavos = 0) { return reais * MoneyUnidade + centavos * 100; }

// Sets the year before any item or statement is built. Tests declare it first so that it is
// destroyed last, after the beneficiary and the items that were given its address.
struct Declaracao {
    TZorv zorv;
    Declaracao() { zorv.SetAnoCalendario(QStringLiteral("2013")); }
};

// An item of the declarant's source under a code of the regime.
std::unique_ptr<TZorvItem> Item(TZorv &zorv, const QString &codigo, const QString &regime, const QString &resumo)
{
    auto item = std::make_unique<TZorvItem>(&zorv, &zorv);
    item->CodigoRetencao().SetCodigo(codigo);
    // The regime decides where a person's statement puts the amounts: C goes to the taxable lines,
    // E to exclusive taxation, P opens a partial line to be typed, and F brings no amount at all.
    item->CodigoRetencao().SetRegime(regime);
    item->CodigoRetencao().SetResumo(resumo);
    return item;
}

// Takes a pointer because the accessors by month return one. Slot 13 is the 13th salary and is
// totalled apart from the months.
void Valor(TMonetario *m, Money v) { m->SetValor(v); }

} // namespace

TEST(ComprovantePF, SectionsFromItemsOfSeveralRegimes)
{
    Declaracao d;
    TBeneficiarioZorv beneficiario(&d.zorv);
    TComprovantePF c(&beneficiario);

    // Salary: 1.000 + 2.000 in the year, 500 of 13th salary with 50 of tax.
    auto a = Item(d.zorv, QStringLiteral("0561"), QStringLiteral("C"), QStringLiteral("Trabalho assalariado"));
    TRendimentosTributaveis &ta = a->Tributaveis();
    Valor(ta.Rendimento(1), R(1000));
    Valor(ta.Rendimento(2), R(2000));
    Valor(ta.ImpostoRetido(1), R(100));
    Valor(ta.PrevidenciaOficial(1), R(110));
    Valor(ta.Deducoes(1), R(110));
    Valor(ta.Rendimento(13), R(500));
    Valor(ta.ImpostoRetido(13), R(50));
    // The contribution on suspended income still reaches the total of section 3, 110 + 5 = 115,
    // but not the declared deductions, which stay at 110.
    Valor(a->SubJudice().PrevidenciaOficial(2), R(5));
    Valor(a->Isentos().GetVoluntarioCopa(1), R(30));
    Valor(a->Isentos().AnualOutros(), R(40));
    a->Isentos().EspecificarOutros()->SetTexto(QStringLiteral("Auxilio X"));
    // Profit sharing, exclusive taxation.
    auto b = Item(d.zorv, QStringLiteral("3562"), QStringLiteral("E"), QStringLiteral("PLR"));
    Valor(b->Tributaveis().Rendimento(3), R(5000));
    Valor(b->Tributaveis().ImpostoRetido(3), R(500));
    // Partial income.
    auto p = Item(d.zorv, QStringLiteral("1889"), QStringLiteral("P"), QStringLiteral("Acumulados"));
    Valor(p->Tributaveis().Rendimento(4), R(2000));
    Valor(p->Tributaveis().ImpostoRetido(4), R(200));
    // Regime "F": counted only.
    auto f = Item(d.zorv, QStringLiteral("0473"), QStringLiteral("F"), QStringLiteral("Exterior"));
    // If this amount reached a total, 99.999 would swamp the sums below and would also replace PLR
    // as the nature of the income.
    Valor(f->Tributaveis().Rendimento(1), R(99999));

    for (TZorvItem *i : {a.get(), b.get(), p.get(), f.get()})
        c.AdicionaItem(*i);

    EXPECT_EQ(c.QuantidadeItens(), 4);
    EXPECT_TRUE(c.PossuiItemDeclarante());
    // The regime F item is among the four counted but has no entry in the totals by code, which
    // leaves 0561, 3562 and 1889.
    EXPECT_EQ(c.TotaisItens.size(), 3u);
    ASSERT_EQ(c.QuantidadeRendimentosParciais(), 1);
    // AdicionaItem opened this line with nothing typed. The amounts typed here are the share that
    // goes to section 3; the rest of the item's 2.000 and 200 goes to section 5, so the totals are
    // read only afterwards.
    c.GetRendimentoParcial(0)->Rendimento.SetValor(R(800));
    c.GetRendimentoParcial(0)->Imposto.SetValor(R(100));

    // Salary of 1.000 + 2.000 plus the typed 800. The 13th salary stays out because it has its own
    // line in section 5, net of its tax: 500 - 50 = 450.
    EXPECT_EQ(c.Quadro3.TotalRendimentos.GetValor(), R(3800));
    EXPECT_EQ(c.Quadro3.TotalImpostoRetido.GetValor(), R(200));
    EXPECT_EQ(c.Quadro3.TotalPrevidenciaOficial->GetValor(), R(115));
    EXPECT_EQ(c.Quadro3.DeducoesDeclaradas.GetValor(), R(110));
    EXPECT_EQ(c.Quadro5.DecimoTerceiro.GetValor(), R(450));
    // 4.500 of profit sharing + 1.200 left of the partial income - 100 of its tax.
    EXPECT_EQ(c.Quadro5.TotalOutros.GetValor(), R(5600));
    EXPECT_EQ(c.Quadro4.VoluntarioCopa.GetValor(), R(30));
    EXPECT_EQ(c.Quadro4.OutrosAnuais.GetValor(), R(40));
    EXPECT_EQ(c.Quadro4.Outros.GetValor(), R(70));
    // The fixed text for volunteers comes first and the item's own text follows after a comma.
    // This wording uses the plural, while the complement printed below uses the singular, so the
    // two literals cannot be shared.
    EXPECT_EQ(c.Quadro4.DescricaoOutros.GetTexto(),
              QStringLiteral("Benefícios indiretos e reembolso de despesas recebidos por Voluntários da Fifa, da "
                             "Subsidiária Fifa no Brasil ou do LOC, Auxilio X"));
    // The nature comes from the code with the largest income: 5.000 of PLR against 3.000 of salary
    // and 2.000 of partial income.
    EXPECT_EQ(c.NaturezaRendimento.GetTexto(), QStringLiteral("PLR"));
    EXPECT_TRUE(c.NaturezaRendimentoPadrao());
    EXPECT_TRUE(c.PossuiPLR);
    EXPECT_EQ(c.ValorPLR, R(4500));
    EXPECT_EQ(c.ValidaDeducoes(), 0);
    EXPECT_TRUE(c.PodeImprimir());

    QStringList linhas;
    // Each call appends to the same list, so the order of the calls is the order of the printout.
    // The suspended income and pension calls add none of their wording here, although the salary
    // item has 5 under SubJudice and 40 in AnualOutros.
    c.ComplementaIsentosOutros(linhas);
    c.ComplementaRendimentosPorCodigo(linhas);
    c.ComplementaExigibilidadeSuspensa(linhas);
    c.ComplementaPrevidencia8995(linhas);
    c.ComplementaPLR(linhas);
    // Amounts by code are gross and leave out slot 13: salary shows 3.000 and PLR 5.000, while the
    // PLR note shows the net 4.500. The comparison is exact down to the blanks: the volunteers'
    // line has no space after R$, the others have one.
    const QStringList esperado = {
        QStringLiteral("Rendimentos isentos outros:"),
        QStringLiteral(" - Benefícios indiretos e reembolso de despesas recebidos por Voluntário da Fifa, da "
                       "Subsidiária Fifa no Brasil ou do LOC: R$30,00"),
        QStringLiteral("Os rendimentos seguintes estão informados na linha 01, quadro 3 e/ou linha 02, quadro 05:"),
        QStringLiteral(" - Trabalho assalariado: R$ 3.000,00"),
        QStringLiteral(" - PLR: R$ 5.000,00"),
        QStringLiteral(" - Acumulados: R$ 2.000,00"),
        QString(),
        QStringLiteral("O total informado na linha 02 do Quadro 5 já inclui o valor total pago a título de PLR"),
        QStringLiteral(" correspondente a R$ 4.500,00."),
    };
    EXPECT_EQ(linhas, esperado);

    // After Limpa the partial income no longer counts in line 01.
    c.Limpa();
    EXPECT_EQ(c.Quadro3.TotalRendimentos.GetValor(), 0);
    EXPECT_EQ(c.QuantidadeItens(), 0);
    EXPECT_FALSE(c.PossuiValores());
    // The new amount must be the whole total; a typed 800 left over from before would make it 810.
    c.Quadro3.Rendimentos.SetValor(R(10));
    EXPECT_EQ(c.Quadro3.TotalRendimentos.GetValor(), R(10));
}

// Both codes carry 10, so a later code takes over the nature only with strictly more income. A
// greater-or-equal comparison would choose Segundo.
TEST(ComprovantePF, EqualIncomeKeepsTheFirstNatureAndRegimeFOnlyCounts)
{
    Declaracao d;
    TBeneficiarioZorv beneficiario(&d.zorv);
    TComprovantePF c(&beneficiario);
    auto a = Item(d.zorv, QStringLiteral("0561"), QStringLiteral("C"), QStringLiteral("Primeiro"));
    auto b = Item(d.zorv, QStringLiteral("0588"), QStringLiteral("C"), QStringLiteral("Segundo"));
    Valor(a->Tributaveis().Rendimento(1), R(10));
    Valor(b->Tributaveis().Rendimento(2), R(10));
    c.AdicionaItem(*a);
    c.AdicionaItem(*b);
    EXPECT_EQ(c.NaturezaRendimento.GetTexto(), QStringLiteral("Primeiro"));

    TComprovantePF so(&beneficiario);
    auto f = Item(d.zorv, QStringLiteral("0473"), QStringLiteral("F"), QStringLiteral("Exterior"));
    so.AdicionaItem(*f);
    EXPECT_EQ(so.QuantidadeItens(), 1);
    EXPECT_FALSE(so.PossuiValores());
}

TEST(ComprovantePF, ManyPartialLinesAreAllReachable)
{
    // More than 127 entries: every line is found and freed with the statement.
    Declaracao d;
    TBeneficiarioZorv beneficiario(&d.zorv);
    TComprovantePF c(&beneficiario);
    for (int i = 0; i < 300; ++i) {
        // A different code in each pass gives each item its own line. The item is destroyed at the
        // end of the pass, so the lines and totals used after the loop must not depend on it.
        auto item = Item(d.zorv, QString::number(1000 + i), QStringLiteral("P"), QStringLiteral("P"));
        Valor(item->Tributaveis().Rendimento(1), R(1));
        c.AdicionaItem(*item);
    }
    EXPECT_EQ(c.QuantidadeRendimentosParciais(), 300);
    // Lines keep the order of insertion, so code 1000 + i sits at index i. An unknown code gives
    // -1, which callers must test before using it as an index.
    EXPECT_EQ(c.IndiceRendimentoParcial(QStringLiteral("1299")), 299);
    EXPECT_EQ(c.IndiceRendimentoParcial(QStringLiteral("9999")), -1);
    c.GetRendimentoParcial(299)->Rendimento.SetValor(R(1));
    EXPECT_EQ(c.Quadro3.TotalRendimentos.GetValor(), R(1));
    QStringList linhas;
    c.ComplementaRendimentosPorCodigo(linhas);
    // One heading plus one line for each of the 300 codes.
    EXPECT_EQ(linhas.size(), 301);
}

TEST(ComprovantePF, PartialIncomeAdjustment)
{
    Declaracao d;
    TBeneficiarioZorv beneficiario(&d.zorv);
    TComprovantePF c(&beneficiario);
    auto p = Item(d.zorv, QStringLiteral("1889"), QStringLiteral("P"), QStringLiteral("Acumulados"));
    Valor(p->Tributaveis().Rendimento(1), R(1000));
    Valor(p->Tributaveis().ImpostoRetido(1), R(300));
    c.AdicionaItem(*p);
    TRendimentoParcial *l = c.GetRendimentoParcial(0);
    // Typed tax above the typed income is lowered to the income.
    l->Rendimento.SetValor(R(100));
    l->Imposto.SetValor(R(150));
    c.AjustaRendimentoParcial(0);
    // The item would allow 300 of tax, so here it is the typed income of 100 that cuts the 150. In
    // the next case the item's 300 is the lower limit, because the income has been cut to 1.000.
    EXPECT_EQ(l->Imposto.GetValor(), R(100));
    // Typed amounts above the item's are lowered to the item's.
    l->Rendimento.SetValor(R(2000));
    l->Imposto.SetValor(R(900));
    c.AjustaRendimentoParcial(0);
    EXPECT_EQ(l->Rendimento.GetValor(), R(1000));
    EXPECT_EQ(l->Imposto.GetValor(), R(300));
}

TEST(ComprovantePF, DeductionCheckOfTypedLines)
{
    Declaracao d;
    TBeneficiarioZorv beneficiario(&d.zorv);
    TComprovantePF c(&beneficiario);
    // The detailed lines are in use: nothing to compare.
    c.Quadro3.DeducoesDeclaradas.SetValor(R(50));
    EXPECT_EQ(c.ValidaDeducoes(), 0);

    // The typed variant: more typed than declared is 110; less is the
    // dependants' difference (175 only without detailed deductions, so 0 here).
    TQuadroRendTributaveis typed(false);
    // Built with false, the section has only the plain contribution line and answers null for the
    // total. The statement's own section has the total, which the first test dereferences, so code
    // serving both variants must test the pointer.
    EXPECT_EQ(typed.GetTotalPrevidenciaOficial(), nullptr);
    ASSERT_NE(typed.GetPrevidenciaOficial(), nullptr);
}

TEST(ComprovantePF, SuspendedIncomeText)
{
    Declaracao d;
    TBeneficiarioZorv beneficiario(&d.zorv);
    TComprovantePF c(&beneficiario);
    auto a = Item(d.zorv, QStringLiteral("0561"), QStringLiteral("C"), QStringLiteral("Salario"));
    Valor(a->SubJudice().Rendimento(1), R(1000));
    Valor(a->SubJudice().DepositoJudicial(1), R(100));
    Valor(a->SubJudice().Rendimento(13), R(300));
    c.AdicionaItem(*a);
    QStringList linhas;
    c.ComplementaExigibilidadeSuspensa(linhas);
    // The 232 leading blanks belong to the heading. Each item then gives its summary and its
    // amounts, and a part without an amount is dropped: no deposit was set for the 13th salary, so
    // that line ends at 300,00.
    const QStringList esperado = {
        QString(232, u' ') +
            QStringLiteral("Os rendimentos e os impostos depositados judicialmente, se for o caso, a seguir "
                           "discriminados não foram adicionados às linhas 01 e 05 do Quadro 3, e linha 01 do Quadro "
                           "5, em razão de estarem com exigibilidade suspensa por determinação judicial."),
        QStringLiteral(" - Salario:"),
        QStringLiteral("    Rendimento Tributável: R$ 1.000,00   Depósito Judicial: R$ 100,00"),
        QStringLiteral("    Décimo Terceiro Salário: R$ 300,00"),
    };
    EXPECT_EQ(linhas, esperado);
}

TEST(ComprovantePF, HealthPlanText)
{
    Declaracao d;
    TBeneficiarioZorv beneficiario(&d.zorv);
    TComprovantePF c(&beneficiario);
    // A flat list in groups of four: mark, number without check digits, name and an amount already
    // formatted. The |D| group is a dependant printed under the |O| operator before it.
    c.PlanosSaude = {QStringLiteral("|O|"), QStringLiteral("112223330001"), QStringLiteral("OPERADORA A"),
                     QStringLiteral("1.200,00"),  QStringLiteral("|D|"), QStringLiteral("123456789"),
                     QStringLiteral("MARIA"),     QStringLiteral("300,00")};
    QStringList linhas = {QStringLiteral("info")};
    c.ComplementaPlanosSaude(linhas);
    const QString cnpj = QStringLiteral("11.222.333/0001-") + TCnpj::CalculaDV(QStringLiteral("112223330001"));
    const QString cpf = QStringLiteral("123.456.789-") + TCpf::CalculaDV(QStringLiteral("123456789"));
    // Names are padded to 60 columns: Nome with 56 blanks, MARIA with 55. Several printed rows
    // share one list entry, joined by line breaks, and the existing "info" entry stays in front.
    const QStringList esperado = {
        QStringLiteral("info"),
        QStringLiteral("\r\n"),
        QStringLiteral("Pagamentos a planos de saúde:"),
        QStringLiteral("  Operadora: ") + cnpj +
            QStringLiteral(" - OPERADORA A\r\n   Valor pago no ano referente ao titular: R$ 1.200,00          "),
        QStringLiteral("   Valor pago no ano referente aos dependentes:\r\n    CPF           \tNome") +
            QString(56, u' ') + QStringLiteral("\tValor\r\n    ") + cpf + QStringLiteral("\tMARIA") +
            QString(55, u' ') + QStringLiteral("\tR$        300,00"),
    };
    EXPECT_EQ(linhas, esperado);

    // Not whole groups of four: copied unchanged.
    c.PlanosSaude = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                     QStringLiteral("e")};
    QStringList copia;
    c.ComplementaPlanosSaude(copia);
    EXPECT_EQ(copia, c.PlanosSaude);
}

TEST(ComprovantePF, PensionText)
{
    Declaracao d;
    TBeneficiarioZorv beneficiario(&d.zorv);
    TComprovantePF c(&beneficiario);
    auto a = Item(d.zorv, QStringLiteral("3223"), QStringLiteral("C"), QStringLiteral("Previdencia"));
    // The paragraph depends on the item and not only on this field: the first test fills
    // AnualOutros under code 0561 and gets no such text.
    Valor(a->Isentos().AnualOutros(), R(1234, 5));
    c.AdicionaItem(*a);
    QStringList linhas;
    c.ComplementaPrevidencia8995(linhas);
    const QStringList esperado = {
        QString(),
        QStringLiteral("O total informado na linha 07 do Quadro 4 já inclui o valor abatido de imposto sobre a renda"),
        QStringLiteral(
            " relativo às contribuições efetuadas a título de previdência complementar no período compreendido"),
        QStringLiteral(" entre 1º de janeiro de 1989 a 31 de dezembro de 1995, correspondente a R$ 1.234,05."),
    };
    EXPECT_EQ(linhas, esperado);
}

TEST(ComprovantePJ, MonthlyLines)
{
    Declaracao d;
    TBeneficiarioZorv beneficiario(&d.zorv);
    TComprovantePJ c(&beneficiario);
    auto a = Item(d.zorv, QStringLiteral("1708"), QStringLiteral("C"), QStringLiteral("Servicos"));
    Valor(a->Tributaveis().Rendimento(1), R(1000));
    Valor(a->Tributaveis().ImpostoRetido(1), R(15));
    Valor(a->Tributaveis().Rendimento(3), R(2000));
    Valor(a->Tributaveis().ImpostoRetido(3), R(30));
    Valor(a->Tributaveis().Rendimento(13), R(500));
    auto b = Item(d.zorv, QStringLiteral("6147"), QStringLiteral("C"), QStringLiteral("Orgaos"));
    b->CodigoRetencao().SetIn4(true);
    Valor(b->Tributaveis().Rendimento(3), R(700));
    auto n = Item(d.zorv, QStringLiteral("0000"), QStringLiteral("N"), QStringLiteral("Nada"));
    Valor(n->Tributaveis().Rendimento(3), R(700));
    for (TZorvItem *i : {a.get(), b.get(), n.get()})
        c.AdicionaItem(*i);

    // A line exists for each code and month with income: 1708 in months 1 and 3, 6147 in month 3.
    // Slot 13 and the regime N item open none; counting slot 13 would give four.
    ASSERT_EQ(c.QuantidadeRendimentosMensais(), 3);
    EXPECT_EQ(c.CodigosRetencao.size(), 2u);
    EXPECT_TRUE(c.PossuiIN4);
    EXPECT_TRUE(c.PossuiOutros);
    const int i = c.IndiceRendimentoMensal(QStringLiteral("1708"), 3);
    ASSERT_EQ(i, 1);
    EXPECT_EQ(c.GetRendimentoMensal(i)->Rendimento.GetValor(), R(2000));
    EXPECT_EQ(c.GetRendimentoMensal(i)->Imposto.GetValor(), R(30));
    EXPECT_EQ(c.IndiceRendimentoMensal(QStringLiteral("1708"), 2), -1);

    TRendimentoMensalPJ *l = c.GetRendimentoMensal(i);
    l->SetDescricao(QStringLiteral("  Consultoria "));
    EXPECT_EQ(l->GetDescricao(), QStringLiteral("Consultoria"));
    EXPECT_TRUE(c.FoiAlterado());
    c.SetAlterado(false);
    l->SetDescricao(QStringLiteral(" servicos "));
    // Trimmed and compared without regard to case, the text equals the code's summary, so the line
    // goes back to the standard description in the summary's spelling. It still counts as a
    // change.
    EXPECT_TRUE(l->DescricaoPadrao());
    EXPECT_EQ(l->GetDescricao(), QStringLiteral("Servicos"));
    EXPECT_TRUE(l->Alterado);
}

TEST(QuadrosComprovante, LimitsAndMonths)
{
    TMonetarioMais65 m;
    // Captures m by reference, so a year set between calls takes effect. The setter refuses by
    // raising, and the result is the code raised or 0.
    auto codigo = [&](const QString &texto) {
        try {
            m.SetTexto(texto);
        } catch (const TErro &e) {
            return static_cast<int>(e.Codigo());
        }
        return 0;
    };
    EXPECT_EQ(codigo(QStringLiteral("11.700,01")), 111);
    m.AnoCalendario = QStringLiteral("2006");
    EXPECT_EQ(codigo(QStringLiteral("16.249,45")), 113);
    m.AnoCalendario = QStringLiteral("2013");
    EXPECT_EQ(codigo(QStringLiteral("50.000,00")), 0);

    TQuadroRRA q;
    q.Meses.SetValor(1000 * MoneyUnidade);
    // GetMesesLimitado answers the field itself when it fits, and otherwise a separate value kept
    // alive by posse. The returned pointer must not be used once posse is gone or reused.
    std::unique_ptr<TMonetario> posse;
    TMonetario *limitado = q.GetMesesLimitado(posse);
    EXPECT_NE(limitado, &q.Meses);
    EXPECT_EQ(limitado->GetTexto(), QStringLiteral("999,9"));
    // Multiplying before dividing keeps 999,9 exact in integer units. It is the limit itself and
    // still fits, so no substitute is made.
    q.Meses.SetValor(9999 * MoneyUnidade / 10);
    EXPECT_EQ(q.GetMesesLimitado(posse), &q.Meses);
}
