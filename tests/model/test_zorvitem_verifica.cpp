// The item rules: the pre-store answers of the beneficiaries screen and the
// findings of the full check, with their codes, objects and arguments.
#include <gtest/gtest.h>

#include <QMap>

#include "model/AnexoFC.h"
#include "model/VerificaPendencias.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"

namespace {

// A centavo counts 100 base units, so R(10, 1) is ten times MoneyUnidade plus 100: the 10,01 used
// on the far side of the 5706 limit.
Money R(qint64 reais, qint64 centavos = 0) { return reais * MoneyUnidade + centavos * 100; }
// Takes the nine digits without their check digits and appends the computed ones: "123456789"
// becomes the 11-digit 12345678909. Cnpj does the same from twelve digits to fourteen.
QString Cpf(const QString &nove) { return nove + TCpf::CalculaDV(nove); }
QString Cnpj(const QString &doze) { return doze + TCnpj::CalculaDV(doze); }

const QString kDeclarante = Cnpj(QStringLiteral("112223330001"));
const QString kBeneficiario = Cpf(QStringLiteral("123456789"));

// A row of the revenue-code table as the test wants it.
struct Linha {
    // The defaults describe a code that the 2013 declaration set up below accepts, so a test names
    // just the field that must fail. Designated initializers have to follow the order of these
    // fields.
    QString anexo = QStringLiteral("0");
    // "A" lets both a CPF and a CNPJ through; "J" refuses the CPF beneficiary with 67.
    QString pfPj = QStringLiteral("A");
    // One character for each admitted nature of the declarant. The fixture declares nature 0, so
    // "9" alone makes code 3208 answer 69.
    QString naturezas = QStringLiteral("0123456789");
    // Compared with the calendar year of the declaration, 2013 here; a row of 2012 answers 73.
    QString ano = QStringLiteral("2013");
    // Non-zero on the courts' codes. A code with 1 is refused under ProcessoTrabalhista (177) and
    // one with 2 under ProcessoFederal (176).
    quint8 especial = 0;
};

// Replaces the revenue-code lookup with one that reads the map "tabela", so a test decides which
// codes exist and what they admit. Items from Item() point to the shared zorv, so a change to it
// between two calls changes what the next check answers.
class ItemVerifica : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The accessors are global to the process. The whole set is copied before the change
        // because the new lookup captures this fixture and would dangle once the test ends;
        // TearDown puts the copy back.
        salvo_ = AcessoVerificacao();
        AcessoVerificacao().BuscaCodigoRetencao = [this](TZorvAnexo *, TCodigoRetencao &c) {
            // Must come before the subscript: QMap's operator[] inserts a default row for an
            // absent key, which would make an unknown code such as 9999 valid instead of answering
            // 72.
            if (!tabela.contains(c.GetCodigo()))
                return false;
            const Linha &l = tabela[c.GetCodigo()];
            c.SetAnexo(l.anexo);
            c.SetPfPjAmbos(l.pfPj);
            c.NatDeclarante = l.naturezas;
            c.Ano = l.ano;
            c.CodigoAnoRecebimento = l.especial;
            return true;
        };
        // The baseline that the checks accept: a declarant with valid check digits, the year of
        // the default row, and a key that is not empty, since Valida answers 8 without one.
        zorv.GetContribuinte()->SetNi(kDeclarante);
        zorv.SetAnoCalendario(QStringLiteral("2013"));
        zorv.SetChaveDeclaracao(QStringLiteral("1"));
        zorv.SetCodigoNatureza(0);
    }
    void TearDown() override { AcessoVerificacao() = salvo_; }

    // Without a source the item hangs from the declaration itself; the process tests pass an
    // annex, which must outlive the item. The length of the number picks a matching name: 11
    // digits get a person's, others a company's.
    std::unique_ptr<TZorvItem> Item(const QString &codigo, const QString &ni = kBeneficiario,
                                    TZorvAnexo *fonte = nullptr)
    {
        auto item = std::make_unique<TZorvItem>(&zorv, fonte ? fonte : &zorv);
        item->SetChave(QStringLiteral("10"));
        item->Beneficiario().AtribuiNi(ni);
        item->Beneficiario().Nome().AtribuiNome(ni.size() == 11 ? QStringLiteral("JOSE DA SILVA")
                                                                : QStringLiteral("EMPRESA LTDA"));
        item->CodigoRetencao().SetCodigo(codigo);
        return item;
    }

    // Code, severity, object and argument of every finding.
    static QStringList Achados(TZorvItem &item)
    {
        TErros erros;
        // The findings keep the order in which they were reported, so comparing the whole list
        // also proves that nothing else was found.
        item.Verifica(erros);
        QStringList r;
        for (int i = 0; i < erros.Quantidade(); ++i) {
            const TErro *e = erros.Item(i);
            // The arguments go in last because each arg() call scans the text built so far; a
            // percent sign in them cannot be taken for a marker.
            r << QStringLiteral("%1/%2/%3/%4").arg(e->Codigo()).arg(e->Gravidade()).arg(e->Objeto()).arg(e->Argumentos());
        }
        return r;
    }

    QMap<QString, Linha> tabela;
    TZorv zorv;
    TAcessoVerificacao salvo_;
};

// Each row breaks a chosen rule, and ValidaCodigoRetencao returns the number of one message, or 0
// when the code is accepted. Where a row breaks two rules, the answer shows which is tested first.
TEST_F(ItemVerifica, RevenueCodeRules)
{
    tabela[QStringLiteral("0561")] = Linha{};
    tabela[QStringLiteral("0588")] = Linha{.ano = QStringLiteral("2012")};
    // Wrong on two counts, kind of beneficiary and year, to fix which answer wins.
    tabela[QStringLiteral("0589")] = Linha{.pfPj = QStringLiteral("J"), .ano = QStringLiteral("2012")};
    // This row equals that of 1889, yet the answers are 18 and 291, so the code's own number
    // decides between them.
    tabela[QStringLiteral("6800")] = Linha{.anexo = QStringLiteral("1")};
    tabela[QStringLiteral("1889")] = Linha{.anexo = QStringLiteral("1")};
    // The courts' codes admit natures 1 to 6 only, not the declarant's 0.
    tabela[QStringLiteral("5928")] =
        Linha{.anexo = QStringLiteral("2"), .naturezas = QStringLiteral("123456"), .especial = 1};
    tabela[QStringLiteral("5936")] =
        Linha{.anexo = QStringLiteral("2"), .naturezas = QStringLiteral("123456"), .especial = 2};
    tabela[QStringLiteral("1895")] =
        Linha{.anexo = QStringLiteral("2"), .naturezas = QStringLiteral("123456"), .especial = 3};
    tabela[QStringLiteral("3208")] = Linha{.naturezas = QStringLiteral("9")};

    EXPECT_EQ(Item(QStringLiteral("0561"))->ValidaCodigoRetencao(), 0);
    EXPECT_EQ(Item(QStringLiteral("9999"))->ValidaCodigoRetencao(), 72);
    // An empty code has its own answer, distinct from the 72 of a code the table lacks.
    EXPECT_EQ(Item(QString())->ValidaCodigoRetencao(), 231);
    EXPECT_EQ(Item(QStringLiteral("0588"))->ValidaCodigoRetencao(), 73);
    EXPECT_EQ(Item(QStringLiteral("0588"))->ValidaAnoCodigo(), 73);
    // The beneficiary's kind outranks the year.
    EXPECT_EQ(Item(QStringLiteral("0589"))->ValidaCodigoRetencao(), 67);
    EXPECT_EQ(Item(QStringLiteral("6800"))->ValidaCodigoRetencao(), 18);
    EXPECT_EQ(Item(QStringLiteral("1889"))->ValidaCodigoRetencao(), 291);
    EXPECT_EQ(Item(QStringLiteral("3208"))->ValidaCodigoRetencao(), 69);

    const struct {
        quint8 vara;
        const char *codigo;
        quint16 esperado;
    } processos[] = {{ProcessoTrabalhista, "5928", 177}, {ProcessoFederal, "5936", 176}, {ProcessoEstadual, "1895", 0},
                     {ProcessoFederal, "5928", 0}, {ProcessoTrabalhista, "5936", 0}};
    // A declarant that reports processes: a court's code on its own process
    // page is never sent to the court page (143), whatever its nature.
    zorv.SetAdvogado(true);
    for (const auto &p : processos) {
        SCOPED_TRACE(p.codigo);
        // Declared before the item, so it is destroyed after the item that points to it.
        TAnexoFC processo(&zorv, AnexoProcesso);
        processo.SetChaveFonte(QStringLiteral("3"));
        processo.SetTipoProcesso(p.vara);
        auto item = Item(QString::fromLatin1(p.codigo), kBeneficiario, &processo);
        item->SetTipoAnexoItem(1);
        EXPECT_EQ(item->ValidaCodigoRetencao(), p.esperado);
    }
    // A declarant's code in a process: 123.
    TAnexoFC processo(&zorv, AnexoProcesso);
    processo.SetTipoProcesso(ProcessoFederal);
    auto item = Item(QStringLiteral("0561"), kBeneficiario, &processo);
    item->SetTipoAnexoItem(1);
    EXPECT_EQ(item->ValidaCodigoRetencao(), 123);
}

// The same number on both sides gives 1 for nature 1 and 179 for nature 0, and is accepted once
// the indicator is set. For nature 0 the narrower check must agree with the full one, before and
// after.
TEST_F(ItemVerifica, DeclarantAsItsOwnBeneficiary)
{
    tabela[QStringLiteral("0561")] = Linha{};
    zorv.SetCodigoNatureza(1);
    EXPECT_EQ(Item(QStringLiteral("0561"), kDeclarante)->ValidaCodigoRetencao(), 1);
    zorv.SetCodigoNatureza(0);
    EXPECT_EQ(Item(QStringLiteral("0561"), kDeclarante)->ValidaCodigoRetencao(), 179);
    EXPECT_EQ(Item(QStringLiteral("0561"), kDeclarante)->ValidaBeneficiarioDeclarante(), 179);
    zorv.SetIndicadorOstensivo(true);
    EXPECT_EQ(Item(QStringLiteral("0561"), kDeclarante)->ValidaCodigoRetencao(), 0);
    EXPECT_EQ(Item(QStringLiteral("0561"), kDeclarante)->ValidaBeneficiarioDeclarante(), 0);
}

TEST_F(ItemVerifica, PreStoreCheck)
{
    tabela[QStringLiteral("0561")] = Linha{};
    tabela[QStringLiteral("6799")] = Linha{};
    auto item = Item(QStringLiteral("0561"));
    EXPECT_EQ(item->Valida(), 0);
    // Emptied after the item was built and accepted: the check reads the declaration's key at the
    // time of the call.
    zorv.SetChaveDeclaracao(QString());
    EXPECT_EQ(item->Valida(), 8);

    auto antigo = Item(QStringLiteral("6799"));
    // Income alone is accepted for 6799; adding a compensation, here in month 2, brings 118. The
    // key is still empty at this point and does not affect this check.
    antigo->Tributaveis().Rendimento(1)->SetValor(R(10));
    EXPECT_EQ(antigo->ValidaValoresPorCodigo(), 0);
    antigo->Compensacao().GetAnoAtual(2)->SetValor(R(1));
    EXPECT_EQ(antigo->ValidaValoresPorCodigo(), 118);
}

TEST_F(ItemVerifica, FullCheckFindings)
{
    tabela[QStringLiteral("0561")] = Linha{};
    tabela[QStringLiteral("5706")] = Linha{};

    // Nothing at all.
    auto vazio = Item(QStringLiteral("0561"));
    // The items below share this beneficiary, so the one formatted number serves in each expected
    // text.
    const QString n = vazio->Beneficiario().GetNiFormatado();
    EXPECT_EQ(Achados(*vazio), QStringList{QStringLiteral("59/1/25/0561 ") + n});

    // 13th-period values without the 13th-salary flag.
    auto treze = Item(QStringLiteral("0561"));
    treze->Tributaveis().Rendimento(13)->SetValor(R(100));
    EXPECT_EQ(Achados(*treze), QStringList{QStringLiteral("61/1/25/0561 ") + n + QStringLiteral(" 13º")});

    // Code 5706: 10,00 withheld in the year is a warning; 10,01 is not.
    auto baixo = Item(QStringLiteral("5706"));
    // The income keeps the item from being empty, and the tax sits exactly on the limit, which
    // still counts as low.
    baixo->Tributaveis().Rendimento(1)->SetValor(R(1000));
    baixo->Tributaveis().ImpostoRetido(1)->SetValor(R(10));
    EXPECT_TRUE(Achados(*baixo).contains(QStringLiteral("136/0/25/") + n));
    baixo->Tributaveis().ImpostoRetido(1)->SetValor(R(10, 1));
    // Joined first because contains() on a list compares whole entries; this way a finding 136
    // shows whatever its arguments are.
    EXPECT_FALSE(Achados(*baixo).join(u',').contains(QStringLiteral("136/")));

    // Other exempt income with a description that says nothing.
    for (const char *descricao : {"1234", "aaaa bbb", "ok..", "a|b"}) {
        SCOPED_TRACE(descricao);
        auto outros = Item(QStringLiteral("0561"));
        outros->Isentos().AnualOutros()->SetValor(R(100));
        outros->Isentos().EspecificarOutros()->SetTexto(QString::fromLatin1(descricao));
        EXPECT_EQ(Achados(*outros), QStringList{QStringLiteral("235/1/52/:  ") + n});
    }
    auto valido = Item(QStringLiteral("0561"));
    valido->Isentos().AnualOutros()->SetValor(R(100));
    valido->Isentos().EspecificarOutros()->SetTexto(QStringLiteral("Auxilio creche"));
    // The exempt amount alone is enough for the item not to count as empty (59).
    EXPECT_EQ(Achados(*valido), QStringList{});
    auto semValor = Item(QStringLiteral("0561"));
    // Gives the item a value, so that the description without its amount is the one thing left to
    // report.
    semValor->Tributaveis().Rendimento(1)->SetValor(R(100));
    semValor->Isentos().EspecificarOutros()->SetTexto(QStringLiteral("Auxilio"));
    EXPECT_EQ(Achados(*semValor), QStringList{QStringLiteral("236/1/51/:  ") + n});

    // A report date after the calendar year.
    auto laudo = Item(QStringLiteral("0561"));
    laudo->Tributaveis().Rendimento(1)->SetValor(R(100));
    // The first day past 2013, the nearest date that must be refused.
    laudo->DataLaudo().SetTexto(QStringLiteral("01/01/2014"));
    EXPECT_EQ(Achados(*laudo), QStringList{QStringLiteral("225/1/22/0561;") + n});
}

// Sick-leave amounts in March, April and May with a report of 15 May: the two earlier months are
// reported, one finding each, while May is accepted although it began before the report.
TEST_F(ItemVerifica, SeriousIllnessBeforeTheReport)
{
    Linha l;
    tabela[QStringLiteral("0561")] = l;
    auto item = Item(QStringLiteral("0561"));
    // Set on the item itself, since the fixture's lookup does not fill this flag.
    item->CodigoRetencao().SetIsentoRIMOG(true);
    item->InMolestia().SetTexto(QStringLiteral("S"));
    for (quint8 p : {3, 4, 5})
        item->Tributaveis().MolestiaGrave(p)->SetValor(R(100));
    item->DataLaudo().SetTexto(QStringLiteral("15/05/2013"));
    const QString n = item->Beneficiario().GetNiFormatado();
    EXPECT_EQ(Achados(*item), QStringList({QStringLiteral("224/1/25/0561 ") + n + QStringLiteral(" Mar"),
                                           QStringLiteral("224/1/25/0561 ") + n + QStringLiteral(" Abr")}));
    // No report date: one warning per item.
    item->DataLaudo().Limpa();
    EXPECT_EQ(Achados(*item), QStringList{QStringLiteral("226/0/25/0561 ") + n + u' '});
}

} // namespace
