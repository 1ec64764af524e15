// The declaration object: the setters and their refusals, the natures offered
// by kind of declarant, the event month that closes later periods, the
// collections made on first use, and Limpa between two declarations.
#include <gtest/gtest.h>

#include "model/NumeroRecibo.h"
#include "model/Zorv.h"
#include "platform/os/Clock.h"

namespace {

// These helpers append computed check digits so that the test numbers pass validation: 9 digits
// become 11, 12 become 14, and the 10 of a receipt become 12.
QString Cpf(const QString &nove) { return nove + TCpf::CalculaDV(nove); }
QString Cnpj(const QString &doze) { return doze + TCnpj::CalculaDV(doze); }
QString Recibo(const QString &dez) { return dez + TNumeroRecibo::CalculaDV(dez); }

// Runs f and turns a refusal into its code, with 0 meaning that nothing was thrown. Exceptions of
// other types pass through and fail the test.
template <class F>
int Codigo(F f)
{
    try {
        f();
    } catch (const EZorvError &e) {
        return e.Codigo();
    }
    return 0;
}

// Keeps the order in which the natures are offered, so the comparisons below check order as well
// as content.
std::vector<int> Oferecidas(const TZorv &z)
{
    std::vector<int> out;
    for (const TNatureza *n : z.Naturezas()->Disponiveis())
        out.push_back(n->Codigo());
    return out;
}

// Codes in the order they were reported, which lets a test compare a whole error list at once.
std::vector<int> CodigosErros(const TErros &erros)
{
    std::vector<int> out;
    for (int i = 0; i < erros.Quantidade(); ++i)
        out.push_back(erros.Item(i)->Codigo());
    return out;
}

// The revenue-code table stands for every collection: the test's factory
// makes tokens and counts the ones freed.
int g_criadas = 0;
// Raised by the deleters below. When it equals g_criadas, no collection made by the factories is
// still held.
int g_liberadas = 0;
// Installs factories for the lifetime of one test. What they return are plain integers behind a
// collection pointer, so a test may compare or release them but must not call a method on them.
struct FabricaDeTeste {
    FabricaDeTeste()
    {
        // The counters are globals shared by the tests, so each test using them starts from zero.
        g_criadas = g_liberadas = 0;
        FabricasColecoes().ColecaoCodigoRetencao = [](TZorvAnexo *) {
            ++g_criadas;
            return TColecaoPosse<TColecaoCodigoRetencao>(reinterpret_cast<TColecaoCodigoRetencao *>(new int(0)),
                                                         +[](TColecaoCodigoRetencao *p) {
                                                             // The token was allocated as an int, so it has to be
                                                             // cast back before deletion; deleting it as a
                                                             // collection would be undefined behaviour.
                                                             delete reinterpret_cast<int *>(p);
                                                             ++g_liberadas;
                                                         });
        };
        FabricasColecoes().ColecaoBeneficiario = [](TZorv *) {
            ++g_criadas;
            return TColecaoPosse<TColecaoBeneficiario>(reinterpret_cast<TColecaoBeneficiario *>(new int(0)),
                                                       +[](TColecaoBeneficiario *p) {
                                                           delete reinterpret_cast<int *>(p);
                                                           ++g_liberadas;
                                                       });
        };
    }
    // Puts the default factories back. ValoresIniciais relies on having none installed, and would
    // otherwise depend on the order of the tests.
    ~FabricaDeTeste() { FabricasColecoes() = TFabricasColecoes(); }
};

} // namespace

TEST(Zorv, ValoresIniciais)
{
    TZorv z;
    EXPECT_EQ(z.GetAnoCalendario(), "2013");
    EXPECT_EQ(z.GetTipoDeclaracao(), "O");
    EXPECT_EQ(z.GetChaveFonte(), "1");
    EXPECT_EQ(z.GetCodigoNatureza(), 8);
    // 99 is larger than any period number and so closes no month.
    EXPECT_EQ(z.MesEvento(), 99);
    EXPECT_EQ(z.Exercicio(), "2014");
    EXPECT_FALSE(z.GetSituacaoEspecial());
    // With no declarant number yet, the natures for persons and for companies are offered
    // together.
    EXPECT_EQ(Oferecidas(z), (std::vector<int>{0, 1, 2, 3, 4, 8, 9}));
    EXPECT_NE(z.GetResumo(), nullptr);
    EXPECT_NE(z.GetResumoDeclaracao(), nullptr);
    // Without the database layer's factories nothing is made.
    EXPECT_EQ(z.GetColecaoItens(), nullptr);
}

TEST(Zorv, AnoCalendario)
{
    TZorv z;
    z.SetAnoCalendario("2014");
    EXPECT_TRUE(z.GetSituacaoEspecial()) << "2014 is only declared in a special situation";
    // The refusal leaves the flag as it was, so year and special situation stay consistent.
    EXPECT_EQ(Codigo([&] { z.SetSituacaoEspecial(false); }), 25);
    EXPECT_TRUE(z.GetSituacaoEspecial());

    for (const char *ano : {"2002", "2015", "abcd", ""}) {
        // A new object each time: its year starts as "2013", so the empty text afterwards shows
        // that the refused value cleared it.
        TZorv y;
        EXPECT_EQ(Codigo([&] { y.SetAnoCalendario(ano); }), 74) << ano;
        EXPECT_EQ(y.GetAnoCalendario(), "") << ano;
    }
    // The second argument says whether an empty year is accepted. 2003 passes and 2002 above does
    // not, which fixes the lower edge of the range.
    EXPECT_EQ(z.ValidaAnoCalendario("", true), 0);
    EXPECT_EQ(z.ValidaAnoCalendario("2003", false), 0);

    // The collecting setter reports, and never turns the special situation on.
    TErros erros;
    TZorv c;
    c.SetErros(&erros);
    c.ValidaESetAnoCalendario("2014");
    EXPECT_EQ(c.GetAnoCalendario(), "2014");
    EXPECT_FALSE(c.GetSituacaoEspecial());
    c.ValidaESetAnoCalendario("1999");
    EXPECT_EQ(c.GetAnoCalendario(), "");
    // Only "1999" is reported. "2014" was stored without an error even though the special
    // situation is off.
    EXPECT_EQ(CodigosErros(erros), std::vector<int>{74});
}

TEST(Zorv, AnoNovoLiberaTabelaDeCodigos)
{
    FabricaDeTeste fabrica;
    TZorv z;
    auto *tabela = z.GetColecaoCodigoRetencao();
    ASSERT_NE(tabela, nullptr);
    // The table is made by the first call and returned again by later ones, so callers share one
    // object.
    EXPECT_EQ(z.GetColecaoCodigoRetencao(), tabela);
    z.SetAnoCalendario("2013");
    EXPECT_EQ(g_liberadas, 0) << "the same year keeps the table";
    z.SetAnoCalendario("2014");
    EXPECT_EQ(g_liberadas, 1);
    // Asks whether the table exists without making it; calling the getter here would create a new
    // one and hide the release.
    EXPECT_FALSE(z.PossuiColecaoCodigoRetencao());
}

TEST(Zorv, NaturezasPorTipoDeDeclarante)
{
    TErros erros;
    TZorv pf;
    pf.SetErros(&erros);
    // The kind of declarant follows from the number: a person's number leaves nature 9 alone, and
    // a company's number leaves the other six.
    pf.GetContribuinte()->SetNi(Cpf("111444777"));
    pf.SelecionaNaturezas();
    EXPECT_EQ(Oferecidas(pf), std::vector<int>{9});
    pf.SetCodigoNatureza(3);
    pf.SetCodigoNatureza(9);
    EXPECT_EQ(pf.GetCodigoNatureza(), 9);

    TZorv pj;
    pj.SetErros(&erros);
    pj.GetContribuinte()->SetNi(Cnpj("112223330001"));
    pj.SelecionaNaturezas();
    EXPECT_EQ(Oferecidas(pj), (std::vector<int>{0, 1, 2, 3, 4, 8}));
    pj.SetCodigoNatureza(9);
    // A nature that exists but is not offered gives 190, while an unknown code gives 27. Neither
    // changes the current nature, which stays 8.
    pj.SetCodigoNatureza(12);
    EXPECT_EQ(pj.GetCodigoNatureza(), 8);
    // Both declarations report to the same list, so the first 190 is the person's refused nature
    // 3.
    EXPECT_EQ(CodigosErros(erros), (std::vector<int>{190, 190, 27}));

    // A nature without description is refused while several are offered.
    EXPECT_EQ(Codigo([&] { pj.SetNatureza(pj.Naturezas()->Busca(5)); }), 0) << "empty accepted";
    EXPECT_EQ(pj.ValidaNatureza(pj.Naturezas()->Busca(5), false), 189);
}

TEST(Zorv, TipoDeclaracaoERecibo)
{
    TErros erros;
    TZorv z;
    z.SetErros(&erros);
    // This setter throws and adds nothing to the linked list; the single 28 checked below comes
    // from the collecting setter.
    EXPECT_EQ(Codigo([&] { z.SetTipoDeclaracao("X"); }), 28);
    EXPECT_EQ(z.GetTipoDeclaracao(), "O");
    z.ValidaESetTipoDeclaracao("Z");
    EXPECT_EQ(z.GetTipoDeclaracao(), "O");
    z.SetTipoDeclaracao("R");
    EXPECT_EQ(z.GetTipoDeclaracao(), "R");
    EXPECT_EQ(CodigosErros(erros), std::vector<int>{28});

    const QString bom = Recibo("1234567890");
    QString ruim = bom;
    // Changes the last check digit to the next one, with 9 wrapping to 0, so the number is wrong
    // whatever digit was computed.
    ruim[11] = QChar(u'0' + (ruim[11].digitValue() + 1) % 10);
    z.NrRecibo()->SetTexto(bom);
    EXPECT_EQ(z.NrRecibo()->GetTexto(), bom);
    EXPECT_EQ(Codigo([&] { z.NrRecibo()->SetTexto(ruim); }), 42);
    // A refused receipt number empties the field, so the good number stored before is lost. Blanks
    // are accepted as no number.
    EXPECT_EQ(z.NrRecibo()->GetTexto(), "");
    EXPECT_EQ(Codigo([&] { z.NrRecibo()->SetTexto("   "); }), 0);
}

TEST(Zorv, DataEventoFechaMesesSeguintes)
{
    struct {
        const char *data;
        int mes;
    } casos[] = {
        {"15/12/2014", 99}, {"15/06/2014", 6}, {"30/12/1899", 99}, {"01/01/2014", 1},
        {"", 99},           {"  /  /    ", 99}, {"xx", 99},
    };
    // An event in December gives 99 because no month follows it, and 30/12/1899 counts as no date.
    // The text is kept as typed even when it cannot be read as a date. The setter does not compare
    // years: the declaration is for 2013 and the dates are in 2014.
    TZorv z;
    for (const auto &c : casos) {
        z.SetDataEvento("15/03/2014"); // a closed month from a previous event must not survive
        z.SetDataEvento(c.data);
        EXPECT_EQ(z.MesEvento(), c.mes) << c.data;
        EXPECT_EQ(z.GetDataEvento(), c.data);
    }
    z.SetDataEvento("15/06/2014");
    // The month of the event stays open and closing starts with the next one. Period 13 is never
    // closed by the event in June.
    EXPECT_FALSE(z.PeriodoFechado(6));
    EXPECT_TRUE(z.PeriodoFechado(7));
    EXPECT_TRUE(z.PeriodoFechado(12));
    EXPECT_FALSE(z.PeriodoFechado(13));
    z.SetDataEvento("");
    EXPECT_FALSE(z.PeriodoFechado(12));
}

TEST(Zorv, ValidaDataEvento)
{
    TZorv z;
    EXPECT_EQ(z.ValidaDataEvento("31/12/2013"), 0);
    EXPECT_EQ(z.ValidaDataEvento("01/01/2013"), 0);
    // The date must fall within the calendar year, 2013 by default, so the days just before and
    // after it give 132. Text that is no date gives 125, and blanks or 30/12/1899 count as no
    // date.
    EXPECT_EQ(z.ValidaDataEvento("01/01/2014"), 132);
    EXPECT_EQ(z.ValidaDataEvento("31/12/2012"), 132);
    EXPECT_EQ(z.ValidaDataEvento("32/13/2013"), 125);
    EXPECT_EQ(z.ValidaDataEvento("  /  /    "), 0);
    EXPECT_EQ(z.ValidaDataEvento("30/12/1899"), 0);
    EXPECT_EQ(z.ValidaDataEvento("30/12/99"), 0);
    // A refused year leaves the year empty. With nothing to compare against, a date from any year
    // then passes.
    TZorv semAno;
    EXPECT_EQ(Codigo([&] { semAno.SetAnoCalendario("1"); }), 74);
    EXPECT_EQ(semAno.ValidaDataEvento("01/01/2020"), 0);
}

TEST(Zorv, IndicadoresERestricoesPorAno)
{
    TZorv z;
    // The indicator depends on the nature: under 9 the request is ignored without an error, under
    // 0 it is stored. The nature must therefore be set first.
    z.SetCodigoNatureza(9);
    z.SetIndicadorOstensivo(true);
    EXPECT_FALSE(z.IndicadorOstensivo());
    z.SetCodigoNatureza(0);
    z.SetIndicadorOstensivo(true);
    EXPECT_TRUE(z.IndicadorOstensivo());
    z.SetIndicadorOstensivo(false);
    EXPECT_FALSE(z.IndicadorOstensivo());

    z.SetAdministradorFC(true);
    z.SetAdvogado(true);
    EXPECT_TRUE(z.AdministradorFC());
    EXPECT_TRUE(z.Advogado());
    z.SetAnoCalendario("2003");
    // The same call that worked for 2013 has no effect for 2003, and the flag ends up false
    // although it was true before the year changed.
    z.SetAdvogado(true);
    EXPECT_FALSE(z.Advogado());

    z.SetNumeroDisquetes(3);
    // The count is also kept as a money value, scaled by MoneyUnidade, so 3 disks read as 3 whole
    // units.
    EXPECT_EQ(z.ValorDisquetes()->GetValor(), 3 * MoneyUnidade);
}

// One object serves several declarations in turn, so a field missed by Limpa would carry over into
// the next. A new field on TZorv should be set before Limpa here and checked after it.
TEST(Zorv, LimpaEntreDuasDeclaracoes)
{
    FabricaDeTeste fabrica;
    TErros erros;
    TZorv z;
    z.SetErros(&erros);
    // A first declaration: a company in a special situation closing in June,
    // rectifying, with every special section announced.
    z.SetChaveDeclaracao("7");
    z.GetContribuinte()->SetNi(Cnpj("112223330001"));
    // Choosing 2014 also turns on the special situation, which Limpa has to switch off again.
    z.SetAnoCalendario("2014");
    z.SetCodigoNatureza(0);
    z.SetTipoDeclaracao("R");
    z.NrRecibo()->SetTexto(Recibo("1234567890"));
    z.SetDataEvento("15/06/2014");
    z.SetTipoEvento(2);
    z.SetAdministradorFC(true);
    z.SetAdvogado(true);
    z.SetIndicadorPlanoSaude(true);
    z.SetIndicadorServicoNotarial(true);
    z.SetIndicadorCopa(true);
    z.SetIndicadorRemessa(true);
    z.SetIndicadorLucrosDividendos(true);
    z.SetIndicadorPagamentoTitular(true);
    z.SetIndicadorOstensivo(true);
    z.SetNumeroEstabelecimentos(4);
    z.SetArquivo("ZORV2014X.FDB");
    z.SetOrigem(1);
    z.SetAnexosFCValidos(true);
    z.GetResumo()->TotalRendimento.SetValor(5 * MoneyUnidade);
    z.GetResumoDeclaracao()->TotalRendimento.SetValor(5 * MoneyUnidade);
    // Called only to create the collections, so that there is something for Limpa to release.
    z.GetColecaoCodigoRetencao();
    z.GetColecaoBeneficiario();
    z.SetCodigoNatureza(9); // leaves an error in the list
    ASSERT_EQ(erros.Quantidade(), 1);

    z.Limpa();

    // Compares releases with creations instead of a fixed number, so it holds however many
    // collections the steps above made.
    EXPECT_EQ(g_liberadas, g_criadas);
    EXPECT_EQ(erros.Quantidade(), 0);
    EXPECT_EQ(z.GetChaveDeclaracao(), "");
    // The source key returns to its initial "1", not to empty as the declaration key does.
    EXPECT_EQ(z.GetChaveFonte(), "1");
    EXPECT_EQ(z.GetContribuinte()->GetNi(), "");
    EXPECT_EQ(z.GetAnoCalendario(), "2013");
    EXPECT_EQ(z.GetCodigoNatureza(), 8);
    EXPECT_EQ(Oferecidas(z), (std::vector<int>{0, 1, 2, 3, 4, 8, 9}));
    EXPECT_EQ(z.GetTipoDeclaracao(), "O");
    EXPECT_FALSE(z.GetSituacaoEspecial());
    EXPECT_EQ(z.NrRecibo()->GetTexto(), "");
    EXPECT_EQ(z.GetDataEvento(), "");
    EXPECT_EQ(z.MesEvento(), 99);
    EXPECT_FALSE(z.PeriodoFechado(12));
    EXPECT_EQ(z.TipoEvento(), 0);
    EXPECT_FALSE(z.AdministradorFC());
    EXPECT_FALSE(z.Advogado());
    EXPECT_FALSE(z.GetIndicadorPlanoSaude());
    EXPECT_FALSE(z.GetIndicadorServicoNotarial());
    EXPECT_FALSE(z.GetIndicadorCopa());
    EXPECT_FALSE(z.IndicadorRemessa());
    EXPECT_FALSE(z.IndicadorLucrosDividendos());
    EXPECT_FALSE(z.IndicadorPagamentoTitular());
    EXPECT_FALSE(z.IndicadorOstensivo());
    EXPECT_EQ(z.GetNumeroEstabelecimentos(), 0);
    EXPECT_EQ(z.ValorEstabelecimentos()->GetValor(), 0);
    EXPECT_EQ(z.Arquivo(), "");
    EXPECT_EQ(z.GetOrigem(), 0);
    EXPECT_FALSE(z.AnexosFCValidos());
    EXPECT_EQ(z.GetResumo()->TotalRendimento.GetValor(), 0);
    EXPECT_EQ(z.GetResumoDeclaracao()->TotalRendimento.GetValor(), 0);

    // The second declaration, a person in an ordinary year, starts clean.
    z.GetContribuinte()->SetNi(Cpf("111444777"));
    z.SetAnoCalendario("2013");
    EXPECT_FALSE(z.GetSituacaoEspecial());
    EXPECT_EQ(Oferecidas(z), std::vector<int>{9});
    // Would throw code 25 if the year were still 2014, so it passes only when no trace of the
    // first declaration remains.
    z.SetSituacaoEspecial(false);
}

TEST(Zorv, CopiaPara)
{
    TZorv de;
    de.SetChaveDeclaracao("3");
    de.GetContribuinte()->SetNi(Cnpj("112223330001"));
    de.SetAnoCalendario("2013");
    de.SetCodigoNatureza(2);
    de.SetAdvogado(true);
    de.SetTipoDeclaracao("R");
    de.SetDataEvento("15/06/2013");
    de.GetResponsavel()->SetNi(Cpf("111444777"));
    // Set on a phone inside the responsible person, two levels down, to show that the copy goes
    // into contained objects.
    de.GetResponsavel()->Fone().DDD().AtribuiDDD("61");
    de.GetResumoDeclaracao()->TotalIrrf.SetValor(7);

    TZorv para;
    de.CopiaPara(para);
    EXPECT_EQ(para.GetChaveDeclaracao(), "3");
    EXPECT_EQ(para.GetContribuinte()->GetNi(), de.GetContribuinte()->GetNi());
    EXPECT_EQ(para.GetCodigoNatureza(), 2);
    EXPECT_TRUE(para.Advogado());
    EXPECT_EQ(para.GetResponsavel()->GetNi(), de.GetResponsavel()->GetNi());
    EXPECT_EQ(para.GetResponsavel()->Fone().DDD().DDD(), "61");
    EXPECT_EQ(para.GetResumoDeclaracao()->TotalIrrf.GetValor(), 7);
    // Never set in this test, so the true value on the target results from the copy.
    EXPECT_TRUE(para.DeducoesDetalhadas());
    // Not copied: kind and event.
    EXPECT_EQ(para.GetTipoDeclaracao(), "O");
    EXPECT_EQ(para.MesEvento(), 99);
}

TEST(Zorv, TempoDecorrido)
{
    const QDateTime inicio(QDate(2014, 3, 1), QTime(10, 0, 0));
    FixedClock relogio(inicio);
    Clock::setInstance(&relogio);
    TZorv z;
    // This first call only starts the count, and its result is ignored.
    z.TempoDecorrido();
    relogio.set(inicio.addDays(1).addSecs(2 * 3600 + 3 * 60 + 4));
    // The time is given as days and then hours, minutes and seconds. Each call also moves the
    // starting point, which is why the next one measures just the five seconds in between.
    EXPECT_EQ(z.TempoDecorrido(), "1d 02:03:04");
    relogio.set(inicio.addDays(1).addSecs(2 * 3600 + 3 * 60 + 9));
    EXPECT_EQ(z.TempoDecorrido(), "0d 00:00:05") << "the count restarts";
    // The clock is a local object, so the global pointer must be cleared before it goes out of
    // scope.
    Clock::setInstance(nullptr);
}

TEST(TZorv, IsTheDeclarationTheNewerObjectsRead)
{
    TZorv zorv;
    // Binding the reference needs no cast, since TZorv derives from the interface. The calls
    // through it must give the same declarant, year and nature as calls on the object itself.
    IqmtDeclaracao &visto = zorv;
    EXPECT_EQ(visto.GetContribuinte(), zorv.TZorvAnexo::GetContribuinte());
    EXPECT_EQ(visto.GetAnoCalendario(), zorv.GetAnoCalendario());
    EXPECT_EQ(visto.GetCodigoNatureza(), zorv.GetCodigoNatureza());
    // Without the database's answer installed, no fund is under any root.
    EXPECT_EQ(visto.NomesFundoRaiz(QStringLiteral("12345678")), QStringLiteral("SemErro"));
}
