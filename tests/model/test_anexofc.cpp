// Funds, clubs and processes: the refusals of the owner's and the lawyer's
// numbers, and the walks of the pending-error check over funds and processes.
#include <gtest/gtest.h>

#include <deque>

#include "model/AnexoFC.h"
#include "model/VerificaPendencias.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"

namespace {

// Appends the check digits that TCpf computes, so the tests need only the nine leading digits and
// still work with a consistent number.
QString Cpf(const QString &nove) { return nove + TCpf::CalculaDV(nove); }
// The twelve digits are the eight-digit root followed by the four-digit branch: 112223330001 is
// root 11222333, branch 0001. Changing only the last four digits gives another establishment of
// the same company, which the root checks below rely on.
QString Cnpj(const QString &doze) { return doze + TCnpj::CalculaDV(doze); }

const QString kDeclarante = Cnpj(QStringLiteral("112223330001"));

// Turns a TErro thrown by the callable into its number, with 0 standing for no throw. Exceptions
// of other types pass through and fail the test.
template <class F>
int Codigo(F &&f)
{
    try {
        f();
    } catch (const TErro &e) {
        return e.Codigo();
    }
    return 0;
}

// A declaration ready for the checks: it has a declarant number to compare against, a year, and an
// attached error list. Findings from the non-raising loading calls can be read back from erros.
struct Declaracao {
    TZorv zorv;
    TErros erros;
    Declaracao()
    {
        zorv.SetErros(&erros);
        zorv.GetContribuinte()->SetNi(kDeclarante);
        zorv.SetAnoCalendario(QStringLiteral("2013"));
    }
};

// Records what the walk writes into the frame.
class FrameTeste : public IVerificaFrame {
public:
    bool Interrompida() const override { return false; }
    bool MostraAvisos() const override { return avisos; }
    // Writes each error as a line holding just its number, in list order, so a test can compare
    // titles, headings and codes as one sequence. The list itself is left as it was.
    bool TransfereErros(TErros &erros) override
    {
        for (int i = 0; i < erros.Quantidade(); ++i)
            linhas.push_back(QString::number(erros.Item(i)->Codigo()));
        return false;
    }
    void IncluiLinha(const QString &texto) override { linhas.push_back(texto); }
    void SetVerificados(int) override {}
    // The T and P prefixes tell fund titles from process titles in linhas. The fund's second
    // argument and the process's last one are dropped, so no test here depends on them.
    void IncluiTituloFundo(const QString &numero, const QString &) override { linhas.push_back(QStringLiteral("T ") + numero); }
    void IncluiTituloProcesso(const QString &numero, const QString &vara, bool) override
    {
        linhas.push_back(QStringLiteral("P ") + numero + u' ' + vara);
    }
    // False by default, so the walks run with warnings hidden unless a test switches them on.
    bool avisos = false;
    QStringList linhas;
};

// Serves items from a queue of functions, each of which fills one item. It can be walked once
// only, so a hook has to build a new cursor on each call.
class CursorTeste : public ICursorItens {
public:
    explicit CursorTeste(std::deque<std::function<void(TZorvItem &)>> itens) : itens_(std::move(itens)) {}
    bool Proximo(TZorvItem &item) override
    {
        if (itens_.empty())
            return false;
        // The caller may pass the same item again, so it is cleared before filling; otherwise
        // fields that a function doesn't set would keep the previous row's values.
        item.Limpa();
        itens_.front()(item);
        itens_.pop_front();
        return true;
    }

private:
    std::deque<std::function<void(TZorvItem &)>> itens_;
};

// AcessoVerificacao() hands out shared hooks that the tests overwrite. The fixture saves them
// before each test and puts them back afterwards, so a replaced hook, or one that captured a
// test's locals, can't reach the next test.
class AcessoTeste : public ::testing::Test {
protected:
    void SetUp() override { salvo_ = AcessoVerificacao(); }
    void TearDown() override { AcessoVerificacao() = salvo_; }
    TAcessoVerificacao salvo_;
};

TEST(AnexoFC, OwnerAndLawyerRefuseTheDeclarantsNumber)
{
    Declaracao d;
    TAnexoFC fundo(&d.zorv);
    EXPECT_EQ(Codigo([&] { fundo.Titular()->SetNi(kDeclarante); }), 16);
    // A fund must be a head office.
    EXPECT_EQ(Codigo([&] { fundo.Titular()->SetNi(Cnpj(QStringLiteral("445556660002"))); }), 20);
    EXPECT_EQ(Codigo([&] { fundo.Titular()->SetNi(Cnpj(QStringLiteral("445556660001"))); }), 0);

    TAnexoFC processo(&d.zorv, AnexoProcesso);
    EXPECT_EQ(Codigo([&] { processo.Titular()->SetNi(kDeclarante); }), 137);
    // For a process, the declarant's exact number gives 137, while another branch of its root
    // (11222333, 0002) gives 138.
    EXPECT_EQ(Codigo([&] { processo.Titular()->SetNi(Cnpj(QStringLiteral("112223330002"))); }), 138);
    // Seventeen digits fit neither a CPF nor a CNPJ, yet a process accepts them as its number.
    EXPECT_EQ(Codigo([&] { processo.Titular()->SetNi(QStringLiteral("12345678901234567")); }), 0);

    // Loading does not raise: the finding joins the declaration's list.
    d.erros.Limpa();
    fundo.Titular()->AtribuiNi(kDeclarante);
    ASSERT_EQ(d.erros.Quantidade(), 1);
    EXPECT_EQ(d.erros.Item(0)->Codigo(), 16);

    TAdvogadoAnexo *adv = processo.Advogado();
    // The lawyer check does not separate the two cases as the owner check does: another branch of
    // the declarant's root gives 137 here, not 138.
    EXPECT_EQ(Codigo([&] { adv->ValidaESetNi(Cnpj(QStringLiteral("112223330005")), &d.zorv); }), 137);
    // The CPF is well formed, but the lawyer has no name yet, hence 172. The same call succeeds
    // once the name is set, so the name has to come first.
    EXPECT_EQ(Codigo([&] { adv->ValidaESetNi(Cpf(QStringLiteral("123456789")), &d.zorv); }), 172);
    EXPECT_FALSE(adv->Preenchido());
    adv->Nome().SetTexto(QStringLiteral("Fulano de Tal"));
    EXPECT_EQ(Codigo([&] { adv->ValidaESetNi(Cpf(QStringLiteral("123456789")), &d.zorv); }), 0);
    EXPECT_TRUE(adv->Preenchido());
    adv->Limpa();
    EXPECT_FALSE(adv->Preenchido());
    EXPECT_TRUE(adv->GetNi().isEmpty());
}

TEST(AnexoFC, LimpaAndCopy)
{
    Declaracao d;
    TAnexoFC a(&d.zorv, AnexoProcesso);
    a.SetChaveFonte(QStringLiteral("7"));
    a.SetTipoProcesso(ProcessoTrabalhista);
    a.Titular()->SetNi(QStringLiteral("12345678901234567"));
    a.Advogado()->Nome().SetTexto(QStringLiteral("Escritorio Silva"));
    a.Advogado()->SetNi(Cnpj(QStringLiteral("998887770001")));
    TAnexoFC b(&d.zorv, AnexoProcesso);
    a.CopiaPara(b);
    EXPECT_EQ(b.GetChaveFonte(), QStringLiteral("7"));
    EXPECT_EQ(b.TipoProcesso(), ProcessoTrabalhista);
    EXPECT_EQ(b.Advogado()->GetNi(), a.Advogado()->GetNi());
    EXPECT_EQ(b.Advogado()->Nome().Nome(), QStringLiteral("Escritorio Silva"));
    // The copy was checked before this point; clearing the source must also return the process
    // type to ProcessoNenhum, not just empty the texts.
    a.Limpa();
    EXPECT_EQ(a.TipoProcesso(), ProcessoNenhum);
    EXPECT_TRUE(a.Advogado()->GetNi().isEmpty());
    EXPECT_TRUE(a.GetChaveFonte().isEmpty());
    EXPECT_EQ(TAnexoFC::NomeVara(ProcessoEstadual), QStringLiteral("Justiça estadual e do Distrito Federal"));
}

TEST_F(AcessoTeste, FundWithoutItemsGets88UnderItsTitle)
{
    Declaracao d;
    TAnexoFC fundo(&d.zorv);
    fundo.SetChaveFonte(QStringLiteral("2"));
    fundo.Titular()->SetNi(Cnpj(QStringLiteral("445556660001")));
    fundo.Titular()->Nome().SetTexto(QStringLiteral("FUNDO UM"));
    // An empty queue makes the first Proximo return false, which is how the walk learns that the
    // fund has no items.
    AcessoVerificacao().ItensAnexo = [](TAnexoFC &) {
        return std::make_unique<CursorTeste>(std::deque<std::function<void(TZorvItem &)>>{});
    };
    FrameTeste frame;
    TErros erros;
    int contador = 0;
    fundo.Verifica(erros, frame, contador);
    const QString titulo = QStringLiteral("T ") + fundo.Titular()->GetNiFormatado();
    // Compares the whole list, so the order counts as well: title, section heading, then the code.
    EXPECT_EQ(frame.linhas, QStringList({titulo, QStringLiteral("10Beneficiários"), QStringLiteral("88")}));
    EXPECT_FALSE(d.zorv.AnexosFCValidos());
}

TEST_F(AcessoTeste, FundItemOfTheFundsOwnRootGets133)
{
    Declaracao d;
    // Set to true beforehand so that the false expected at the end can only come from the walk.
    d.zorv.SetAnexosFCValidos(true);
    TAnexoFC fundo(&d.zorv);
    fundo.SetChaveFonte(QStringLiteral("2"));
    fundo.Titular()->SetNi(Cnpj(QStringLiteral("445556660001")));
    fundo.Titular()->Nome().SetTexto(QStringLiteral("FUNDO UM"));
    // Stands in for the retention code lookup; returning true reports the code as found, with the
    // fields filled here.
    AcessoVerificacao().BuscaCodigoRetencao = [](TZorvAnexo *, TCodigoRetencao &c) {
        c.SetAnexo(QStringLiteral("1"));
        c.SetPfPjAmbos(QStringLiteral("A"));
        c.NatDeclarante = QStringLiteral("0123456789");
        return true;
    };
    AcessoVerificacao().ItensAnexo = [](TAnexoFC &) {
        return std::make_unique<CursorTeste>(std::deque<std::function<void(TZorvItem &)>>{[](TZorvItem &item) {
            // Shares root 44555666 with the fund and differs only in the branch, 0002 against
            // 0001, which is what brings 133. AtribuiNi is the loading route, so the number goes
            // in without raising.
            item.Beneficiario().AtribuiNi(Cnpj(QStringLiteral("445556660002")));
            item.Beneficiario().Nome().AtribuiNome(QStringLiteral("EMPRESA DOIS"));
            item.CodigoRetencao().SetCodigo(QStringLiteral("6800"));
            item.Tributaveis().Rendimento(1)->SetValor(1000 * MoneyUnidade);
        }});
    };
    FrameTeste frame;
    TErros erros;
    int contador = 0;
    fundo.Verifica(erros, frame, contador);
    // Guards the two at() calls below, which need those positions to exist.
    ASSERT_GE(frame.linhas.size(), 3);
    EXPECT_EQ(frame.linhas.at(0), QStringLiteral("T ") + fundo.Titular()->GetNiFormatado());
    EXPECT_EQ(frame.linhas.at(1), QStringLiteral("10Beneficiários do fundo ou clube de investimento"));
    // Looks for the code anywhere in the list, so further findings on the same item don't break
    // the test.
    EXPECT_TRUE(frame.linhas.contains(QStringLiteral("133")));
    EXPECT_EQ(contador, 1);
    EXPECT_FALSE(d.zorv.AnexosFCValidos());
}

// One process source with one row per item (or one row without item).
class LinhasTeste : public ILinhasProcesso {
public:
    struct Linha {
        QString fonte, item, numero, tipo, advogado, nomeAdvogado;
    };
    explicit LinhasTeste(std::vector<Linha> linhas) : linhas_(std::move(linhas)) {}
    // Starts from -1 and advances before comparing, so the first call lands on row 0. The other
    // methods index linhas_ directly and are valid only after a call that returned true.
    bool Proxima() override { return ++i_ < static_cast<int>(linhas_.size()); }
    QString FonteDk() const override { return linhas_[i_].fonte; }
    QString ItemDk() const override { return linhas_[i_].item; }
    bool AdvogadoEhFundo() const override { return false; }
    QString TipoProcesso() const override { return linhas_[i_].tipo; }
    // Clears the annex first, so a lawyer from an earlier process can't remain when this row has
    // none. The owner's type is set before the number because texts such as 12A#34 are process
    // numbers, not a CPF or CNPJ.
    void CarregaFonte(TAnexoFC &anexo) override
    {
        const Linha &l = linhas_[i_];
        anexo.Limpa();
        anexo.SetChaveFonte(l.fonte);
        anexo.Titular()->SetTipo(TipoNiProcesso);
        anexo.Titular()->AtribuiNi(l.numero);
        if (!l.advogado.isEmpty())
            anexo.Advogado()->AtribuiNi(l.advogado);
        if (!l.nomeAdvogado.isEmpty())
            anexo.Advogado()->Nome().AtribuiNome(l.nomeAdvogado);
    }
    void CarregaItem(TZorvItem &) override {}

private:
    std::vector<Linha> linhas_;
    int i_ = -1;
};

TEST_F(AcessoTeste, ProcessWalkLawyerAndNumberFindings)
{
    Declaracao d;
    const QString adv = Cpf(QStringLiteral("123456789"));
    // Both rows have an empty item key, so each process ends with 167 under its heading. The first
    // has a lawyer number without a name; the second has no lawyer. Types 2 and 1 become the court
    // names in the titles.
    AcessoVerificacao().LinhasProcesso = [&](TZorv &) {
        return std::make_unique<LinhasTeste>(std::vector<LinhasTeste::Linha>{
            {QStringLiteral("3"), QString(), QStringLiteral("12A#34"), QStringLiteral("2"), adv, QString()},
            {QStringLiteral("4"), QString(), QStringLiteral("ABC12"), QStringLiteral("1"), QString(), QString()},
        });
    };
    FrameTeste frame;
    TErros erros;
    int contador = 0;
    TAnexoFC trabalho(&d.zorv, AnexoProcesso);
    trabalho.VerificaProcessos(erros, frame, contador);
    const QStringList esperado = {
        QStringLiteral("P 12A#34 Justiça do trabalho"), QStringLiteral("230"), QStringLiteral("173"),
        QStringLiteral("10Beneficiários"), QStringLiteral("167"),
        // The second process has only a warning (172) and warnings are hidden,
        // then the 174 error brings its title.
        QStringLiteral("P ABC12 Justiça federal"), QStringLiteral("172"), QStringLiteral("174"),
        QStringLiteral("10Beneficiários"), QStringLiteral("167")};
    EXPECT_EQ(frame.linhas, esperado);
}

} // namespace
