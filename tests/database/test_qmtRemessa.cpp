// Payments abroad: the field checks by number, the data-access objects and
// template caches, and both controllers against fake views.
#include "qmtBancoTeste.h"

#include <csignal>
#include <unistd.h>

#include "BancosInstalados.h"

#include "database/qmtCdRetencaoRemessaDAO.h"
#include "database/qmtFormaTributacaoDAO.h"
#include "database/qmtPaisDAO.h"
#include "database/qmtRelFonteBeneficiarioDAO.h"
#include "database/qmtRemessaControlador.h"
#include "database/qmtRemessaDAO.h"
#include "database/qmtTipoRendimentoDAO.h"
#include "database/qmtValorRemessaDAO.h"

namespace {

using namespace qmtteste;

// Gives the tests a beneficiary and a payment that pass their checks, so a test spoils one value
// and knows where the error comes from. Nothing is stored here; tests that need rows save the two
// objects themselves.
class Remessa : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // The chain runs from payment to beneficiary to declaration, and some checks follow it to
        // the end, so both links have to be set before a check runs.
        remessa.SetDeclaracao(&declaracao);
        remessa.SetTipoBeneficiario(QStringLiteral("2"));
        remessa.SetCodigoPais(QStringLiteral("586"));
        remessa.SetBeneficiarioDispensaNif(QStringLiteral("N"));
        remessa.SetPaisDispensaNif(QStringLiteral("N"));
        remessa.SetNif(QStringLiteral("AB-123"));
        remessa.Nome().AtribuiNome(QStringLiteral("Transportes Assuncion SA"));
        remessa.SetRelacaoFonteBeneficiario(QStringLiteral("900"));
        valor.SetRemessa(&remessa);
        valor.SetData(QStringLiteral("10/05/2013"));
        valor.SetCodigoRetencao(QStringLiteral("0610"));
        valor.SetTipoRendimento(QStringLiteral("110"));
        valor.SetFormaTributacao(QStringLiteral("10"));
        // Amounts are given as text with a decimal comma, and they are read back in the same form.
        valor.SetValorPago(QStringLiteral("1500,5"));
        valor.SetValorIrrf(QStringLiteral("225"));
    }

    // Checks one field and turns the outcome into a single number, 0 for no error. It can be
    // called again on the same object: a field that failed and was then corrected gives 0.
    quint16 Campo(quint8 campo)
    {
        remessa.ValidaCampo(campo);
        return remessa.Valida() ? 0 : remessa.PrimeiroErro().Codigo();
    }
    quint16 CampoValor(quint8 campo)
    {
        valor.ValidaCampo(campo);
        return valor.Valida() ? 0 : valor.PrimeiroErro().Codigo();
    }

    TqmtRemessa remessa;
    // Declared after remessa, and so destroyed before it: the payment keeps a pointer to the
    // beneficiary.
    TqmtValorRemessa valor;
};

TEST_F(Remessa, BeneficiaryFieldsByNumber)
{
    // The starting values must pass as a whole first; otherwise an error in the table below could
    // come from them and not from the change of the case.
    remessa.ValidaTudo();
    EXPECT_TRUE(remessa.Valida()) << qPrintable(remessa.PrimeiroErro().Mensagem());
    struct Caso {
        quint8 campo;
        // Applied to a fresh, valid beneficiary just before the check.
        std::function<void(TqmtRemessa &)> muda;
        // The expected error code, with 0 meaning that the check must pass.
        quint16 codigo;
        // The field the error points at, which can differ from the field checked: checking 2 with
        // an unknown country reports field 1.
        qint32 campoErro;
    };
    // Several rows come in pairs that show where a rule ends. Relation 123 fails on field 6 and
    // passes on 7, the state of dots fails on 17 and passes on 18, and house number 123B is
    // accepted while 12 B, with a space, is not. Names made of one repeated letter fail, but "aa.
    // aa" passes.
    const std::vector<Caso> casos = {
        {0, [](TqmtRemessa &r) { r.SetTipoBeneficiario(QString()); }, 193, 0},
        {1, [](TqmtRemessa &r) { r.SetCodigoPais(QString()); }, 195, 1},
        {1, [](TqmtRemessa &r) { r.SetCodigoPais(QStringLiteral("999")); }, 229, 1},
        {2, [](TqmtRemessa &r) { r.SetCodigoPais(QStringLiteral("999")); }, 229, 1},
        {3, [](TqmtRemessa &r) { r.SetNif(QString()); }, 290, 3},
        {3, [](TqmtRemessa &r) { r.SetPaisDispensaNif(QStringLiteral("S")); }, 290, 3},
        {3, [](TqmtRemessa &r) { r.SetNif(QString()); r.SetPaisDispensaNif(QStringLiteral("S")); }, 0, 0},
        {3, [](TqmtRemessa &r) {
             // The NIF and the waivers are judged together. An empty NIF gives 290 with no waiver
             // and passes with the country's; a filled NIF with the country's waiver gives 290
             // again. With both waivers set, as here, the error is 280 and points at field 1.
             r.SetNif(QString());
             r.SetPaisDispensaNif(QStringLiteral("S"));
             r.SetBeneficiarioDispensaNif(QStringLiteral("S"));
         }, 280, 1},
        {3, [](TqmtRemessa &r) { r.SetNif(QStringLiteral("A|B")); }, 196, 3},
        {4, [](TqmtRemessa &r) { r.SetBeneficiarioDispensaNif(QStringLiteral("X")); }, 0, 0},
        {6, [](TqmtRemessa &r) { r.SetRelacaoFonteBeneficiario(QString()); }, 197, 6},
        {6, [](TqmtRemessa &r) { r.SetRelacaoFonteBeneficiario(QStringLiteral("123")); }, 197, 6},
        {7, [](TqmtRemessa &r) { r.SetRelacaoFonteBeneficiario(QStringLiteral("123")); }, 0, 0},
        {8, [](TqmtRemessa &r) { r.AtribuiNi(Cpf(QStringLiteral("123456789"))); }, 220, 8},
        {8, [](TqmtRemessa &r) { r.AtribuiNi(QStringLiteral("11222333000100")); }, 36, 8},
        {9, [](TqmtRemessa &r) { r.Nome().AtribuiNome(QStringLiteral("aaaa")); }, 198, 9},
        {9, [](TqmtRemessa &r) { r.Nome().AtribuiNome(QStringLiteral("aa. aa")); }, 0, 0},
        {9, [](TqmtRemessa &r) { r.Nome().AtribuiNome(QStringLiteral("Nome,,")); }, 198, 9},
        {9, [](TqmtRemessa &r) { r.Nome().AtribuiNome(QStringLiteral("12345")); }, 198, 9},
        {9, [](TqmtRemessa &r) { r.Nome().AtribuiNome(QStringLiteral("ÉÉ ÁÁ")); }, 198, 9},
        {9, [](TqmtRemessa &r) { r.Nome().AtribuiNome(QStringLiteral("Nome | Sa")); }, 287, 9},
        {10, [](TqmtRemessa &r) { r.SetComplemento(QStringLiteral("Sala|2")); }, 287, 10},
        {10, [](TqmtRemessa &r) { r.SetComplemento(QStringLiteral("1234")); }, 199, 10},
        {11, [](TqmtRemessa &r) { r.SetCaixaPostal(QStringLiteral("12A")); }, 200, 11},
        {12, [](TqmtRemessa &r) { r.SetNumero(QStringLiteral("123B")); }, 0, 0},
        {12, [](TqmtRemessa &r) { r.SetNumero(QStringLiteral("12 B")); }, 201, 12},
        {12, [](TqmtRemessa &r) { r.SetNumero(QStringLiteral("1/2")); }, 201, 12},
        {12, [](TqmtRemessa &r) { r.SetNumero(QStringLiteral("ABC")); }, 201, 12},
        {13, [](TqmtRemessa &r) { r.SetCidade(QStringLiteral("aa aa")); }, 202, 13},
        {14, [](TqmtRemessa &r) { r.SetLogradouro(QStringLiteral("Rua|X")); }, 287, 14},
        {15, [](TqmtRemessa &r) { r.SetTelefone(QStringLiteral("555-1234")); }, 204, 15},
        {16, [](TqmtRemessa &r) { r.SetBairro(QStringLiteral("9999")); }, 205, 16},
        {17, [](TqmtRemessa &r) { r.SetEstado(QStringLiteral("....")); }, 218, 17},
        {18, [](TqmtRemessa &r) { r.SetEstado(QStringLiteral("....")); }, 0, 0},
    };
    for (const Caso &c : casos) {
        // A new object for each case keeps errors and changed values of one case out of the next.
        TqmtRemessa r;
        r.SetDeclaracao(&declaracao);
        r.SetTipoBeneficiario(remessa.TipoBeneficiario());
        r.SetCodigoPais(remessa.CodigoPais());
        r.SetBeneficiarioDispensaNif(QStringLiteral("N"));
        r.SetPaisDispensaNif(QStringLiteral("N"));
        r.SetNif(remessa.Nif());
        r.Nome().AtribuiNome(remessa.Nome().Nome());
        r.SetRelacaoFonteBeneficiario(QStringLiteral("900"));
        // The change comes after the valid values, so that it overrides them, and before the check
        // that has to see it.
        c.muda(r);
        r.ValidaCampo(c.campo);
        // Read even when the check passed, so it means something only if Valida is false; the
        // comparison below looks at Valida first.
        const TqmtErro erro = r.PrimeiroErro();
        EXPECT_EQ(r.Valida() ? 0 : erro.Codigo(), c.codigo) << "field " << int(c.campo);
        // With no error expected there is no field to compare.
        if (c.codigo) {
            EXPECT_EQ(erro.Campo(), c.campoErro) << "field " << int(c.campo);
        }
    }
}

TEST_F(Remessa, ValidaTudoKeepsTheCheckOrder)
{
    // Three values are spoiled in the order type, telephone, waiver, but the errors are expected
    // as 193, 281 and 204, with the waiver ahead of the telephone. The order comes from ValidaTudo
    // and not from the order in which the values were set.
    remessa.SetTipoBeneficiario(QString());
    remessa.SetTelefone(QStringLiteral("x"));
    remessa.SetPaisDispensaNif(QStringLiteral("?"));
    remessa.ValidaTudo();
    ASSERT_EQ(remessa.Erros().size(), 3u);
    EXPECT_EQ(remessa.PrimeiroErro().Codigo(), 193);
    EXPECT_EQ(remessa.Erros()[1].Codigo(), 281);
    EXPECT_EQ(remessa.Erros()[2].Codigo(), 204);
    remessa.ValidaCampo(15);
    EXPECT_EQ(remessa.PrimeiroErro().Codigo(), 204); // the last field error comes first
}

TEST_F(Remessa, FundBranchOnlyWhileVerifying)
{
    // The twelve digits end in the branch, 0002 here. The declaration is already a fund
    // administrator with a fund when field 8 first passes, so the verification flag alone brings
    // the 294 that follows.
    remessa.AtribuiNi(Cnpj(QStringLiteral("112223330002")));
    declaracao.administrador = true;
    declaracao.fundos = QStringLiteral("Fundo Alfa");
    EXPECT_EQ(Campo(8), 0);
    declaracao.verificacao = true;
    EXPECT_EQ(Campo(8), 294);
    // Still verifying, but now with branch 0001: the same field passes, so the error hangs on the
    // branch as well as on the flag.
    remessa.AtribuiNi(Cnpj(QStringLiteral("112223330001")));
    EXPECT_EQ(Campo(8), 0);
}

TEST_F(Remessa, PaymentFieldsByNumber)
{
    valor.ValidaTudo();
    EXPECT_TRUE(valor.Valida()) << qPrintable(valor.PrimeiroErro().Mensagem());
    struct Caso {
        quint8 campo;
        // A payment's checks also read the beneficiary and the declaration behind it, so a case
        // may change any of the three.
        std::function<void(TqmtValorRemessa &, TqmtRemessa &, TDeclaracaoFalsa &)> muda;
        quint16 codigo;
    };
    // Some codes depend on the declaration: 0490 gives 208 until the declaration is a fund
    // administrator, and 0422 gives 69 under nature 5. Form 40 with the starting tax of 225 gives
    // 216. Income type 240 shows that checks 7 and 8 differ: 212 on the first, 308 on the second,
    // and 309 on the second when the beneficiary is of type 1.
    const std::vector<Caso> casos = {
        {0, [](auto &v, auto &, auto &) { v.SetData(QString()); }, 206},
        {1, [](auto &v, auto &, auto &) { v.SetValorPago(QStringLiteral("0")); }, 213},
        {1, [](auto &v, auto &, auto &) { v.SetValorPago(QStringLiteral("0,5")); }, 0},
        {3, [](auto &v, auto &, auto &) { v.SetCodigoRetencao(QStringLiteral("9999")); }, 208},
        {2, [](auto &, auto &r, auto &) { r.SetCodigoPais(QStringLiteral("23")); }, 312},
        {2, [](auto &v, auto &, auto &d) { v.SetCodigoRetencao(QStringLiteral("0422")); d.natureza = 5; }, 69},
        {2, [](auto &v, auto &, auto &) { v.SetCodigoRetencao(QStringLiteral("0490")); }, 208},
        {2, [](auto &v, auto &, auto &d) { v.SetCodigoRetencao(QStringLiteral("0490")); d.administrador = true; }, 0},
        {2, [](auto &, auto &r, auto &) { r.SetTipoBeneficiario(QStringLiteral("1")); }, 67},
        {4, [](auto &v, auto &, auto &) { v.SetValorIrrf(QString()); }, 215},
        {4, [](auto &v, auto &, auto &) { v.SetFormaTributacao(QStringLiteral("40")); }, 216},
        {5, [](auto &v, auto &, auto &) { v.SetFormaTributacao(QStringLiteral("40")); v.SetValorIrrf(QStringLiteral("0")); }, 0},
        {4, [](auto &v, auto &, auto &) { v.SetFormaTributacao(QStringLiteral("x")); }, 0},
        {6, [](auto &v, auto &, auto &) { v.SetValorIrrf(QString()); }, 211},
        {7, [](auto &v, auto &, auto &) { v.SetTipoRendimento(QStringLiteral("99")); }, 212},
        {7, [](auto &v, auto &, auto &) { v.SetTipoRendimento(QStringLiteral("240")); }, 212},
        {7, [](auto &v, auto &, auto &) { v.SetTipoRendimento(QStringLiteral("999")); }, 217},
        {8, [](auto &v, auto &, auto &) { v.SetTipoRendimento(QStringLiteral("240")); }, 308},
        {8, [](auto &v, auto &r, auto &) { v.SetTipoRendimento(QStringLiteral("240")); r.SetTipoBeneficiario(QStringLiteral("1")); }, 309},
        {8, [](auto &v, auto &, auto &) { v.SetTipoRendimento(QStringLiteral("120")); }, 313},
        {8, [](auto &v, auto &, auto &) { v.SetTipoRendimento(QStringLiteral("999")); }, 217},
        {9, [](auto &v, auto &, auto &) { v.SetData(QString()); }, 0},
    };
    for (const Caso &c : casos) {
        // Each case has its own declaration, because some cases change its nature or its
        // administrator flag. The three objects are created in the order declaration, beneficiary,
        // payment, so each one outlives the one that points at it.
        TDeclaracaoFalsa d;
        d.declarante.AtribuiNi(declaracao.declarante.GetNi());
        TqmtRemessa r;
        // NIF, name and relation stay empty on purpose: only the payment is checked here, and
        // these cases do not need them.
        r.SetDeclaracao(&d);
        r.SetTipoBeneficiario(QStringLiteral("2"));
        r.SetCodigoPais(QStringLiteral("586"));
        TqmtValorRemessa v;
        v.SetRemessa(&r);
        v.SetData(valor.Data());
        v.SetCodigoRetencao(valor.CodigoRetencao());
        v.SetTipoRendimento(valor.TipoRendimento());
        v.SetFormaTributacao(valor.FormaTributacao());
        v.SetValorPago(valor.ValorPago());
        v.SetValorIrrf(valor.ValorIrrf());
        c.muda(v, r, d);
        v.ValidaCampo(c.campo);
        // Only the code is compared; unlike the beneficiary's table, this one has no column for
        // the field reported.
        EXPECT_EQ(v.Valida() ? 0 : v.PrimeiroErro().Codigo(), c.codigo) << "field " << int(c.campo);
    }
}

TEST_F(Remessa, TemplateLookups)
{
    EXPECT_FALSE(TqmtRelFonteBeneficiarioDAO::ExisteNoModelo(QString()));
    EXPECT_TRUE(TqmtRelFonteBeneficiarioDAO::ExisteNoModelo(QStringLiteral("900")));
    EXPECT_TRUE(TqmtPaisDAO::ExisteNoModelo(586));
    EXPECT_FALSE(TqmtPaisDAO::ExisteNoModelo(999));
    // The second argument is the tax withheld. Form 40 is valid without any, form 10 needs some,
    // and 0,01 is enough for it; a blank form is refused even with a tax given.
    EXPECT_TRUE(TqmtFormaTributacaoDAO::ValidaNoModelo(QStringLiteral("40"), QString()));
    EXPECT_FALSE(TqmtFormaTributacaoDAO::ValidaNoModelo(QStringLiteral("10"), QString()));
    EXPECT_TRUE(TqmtFormaTributacaoDAO::ValidaNoModelo(QStringLiteral("10"), QStringLiteral("0,01")));
    EXPECT_FALSE(TqmtFormaTributacaoDAO::ValidaNoModelo(QStringLiteral(" "), QStringLiteral("1")));
    TCodigoRetencao codigo;
    codigo.SetCodigo(QStringLiteral("0490"));
    // The object is both question and answer: a known code gets its remaining data filled in,
    // while an unknown one has its code emptied, which is how the caller learns that it was not
    // found.
    TqmtCdRetencaoRemessaDAO::ExisteNoModelo(codigo);
    EXPECT_EQ(codigo.GetAnexo(), QStringLiteral("S"));
    EXPECT_EQ(codigo.NatDeclarante, QStringLiteral("0348"));
    codigo.SetCodigo(QStringLiteral("1234"));
    TqmtCdRetencaoRemessaDAO::ExisteNoModelo(codigo);
    EXPECT_TRUE(codigo.GetCodigo().isEmpty());
    EXPECT_TRUE(TqmtTipoRendimentoDAO::ExisteNoModelo(QStringLiteral("110")));

    // The caches keep what they read first, whatever happens to the template.
    QFile::remove(AppPaths::join(AppPaths::dataDir(), QStringLiteral("ZORV2014PD.FDB")));
    EXPECT_TRUE(TqmtPaisDAO::ExisteNoModelo(586));
    // Type 250 was not asked for earlier in this test, only 110, so the answer needs a cache that
    // took in more than the keys requested.
    EXPECT_TRUE(TqmtTipoRendimentoDAO::ExisteNoModelo(QStringLiteral("250")));
}

TEST_F(Remessa, StoresListsAndDeletesBeneficiariesAndPayments)
{
    TqmtRemessaDAO dao;
    remessa.AtribuiNi(Cnpj(QStringLiteral("112223330001")));
    // The beneficiary has no key yet, and Atualiza stores it as a new row: the total goes to 1.
    dao.Atualiza(remessa);
    EXPECT_EQ(dao.Total(), 1);
    EXPECT_EQ(Le(QStringLiteral("SELECT TREM_NI FROM TB_REMESSA")).asString(), QStringLiteral("112223330001"));
    EXPECT_TRUE(dao.JaExiste(remessa));
    auto lista = dao.Lista();
    ASSERT_EQ(lista.size(), 1u);
    TqmtRemessa &lida = *lista.front();
    EXPECT_EQ(lida.GetNi(), remessa.GetNi());
    EXPECT_EQ(lida.Nome().Nome(), QStringLiteral("Transportes Assuncion SA"));
    EXPECT_EQ(lida.CodigoPais(), QStringLiteral("586"));
    EXPECT_EQ(lida.RelacaoFonteBeneficiario(), QStringLiteral("900"));
    // A listed beneficiary comes without a declaration. A caller that wants the checks that read
    // one has to set it first.
    EXPECT_EQ(lida.Declaracao(), nullptr);

    TqmtValorRemessaDAO valores;
    // The payment is stored under the key of the beneficiary it points at, so it is moved from the
    // fixture's object to the listed one, which has the stored key.
    valor.SetRemessa(&lida);
    const int id = valores.Inclui(valor);
    ASSERT_GT(id, 0);
    // The same object is inserted twice and gives two rows. The first key is kept in id, and the
    // object then takes the second, so the update and the delete further down hit different rows.
    valor.SetData(QString());
    valor.SetId(valores.Inclui(valor));
    auto pagamentos = valores.Lista(lida.Id());
    ASSERT_EQ(pagamentos.size(), 2u);
    EXPECT_EQ(pagamentos[0]->Data(), QString()); // the zero date comes first and back empty
    EXPECT_EQ(pagamentos[1]->Data(), QStringLiteral("10/05/2013"));
    EXPECT_EQ(pagamentos[1]->ValorPago(), QStringLiteral("1500,5"));
    EXPECT_EQ(pagamentos[1]->ValorIrrf(), QStringLiteral("225"));
    EXPECT_EQ(pagamentos[1]->TipoRendimento(), QStringLiteral("110"));
    EXPECT_EQ(pagamentos[1]->IdRemessa(), lida.Id());

    valor.SetValorIrrf(QStringLiteral("0"));
    // This updates the payment without a date, and the next line deletes the dated one. The one
    // row left must therefore show the tax of 0, and the query needs no WHERE.
    valores.Atualiza(valor);
    valores.Exclui(id);
    EXPECT_EQ(Le(QStringLiteral("SELECT COUNT(*) FROM TB_VALOR_REMESSA")).asInt(), 1);
    EXPECT_EQ(Le(QStringLiteral("SELECT TVRE_VL_IRRF FROM TB_VALOR_REMESSA")).asMoney(), 0);

    // One payment is still stored at this point, so the second count shows that the beneficiary's
    // delete takes its payments along.
    dao.Exclui(lida);
    EXPECT_EQ(Le(QStringLiteral("SELECT COUNT(*) FROM TB_REMESSA")).asInt(), 0);
    EXPECT_EQ(Le(QStringLiteral("SELECT COUNT(*) FROM TB_VALOR_REMESSA")).asInt(), 0);
}

// Each key a new payment row is given comes from the engine: two rows added
// before either is stored get keys of their own, none of a stored row.
TEST_F(Remessa, NewPaymentRowsGetKeysOfTheirOwnFromTheEngine)
{
    TqmtRemessaDAO dao;
    remessa.AtribuiNi(Cnpj(QStringLiteral("112223330001")));
    dao.Atualiza(remessa);
    auto lista = dao.Lista();
    ASSERT_EQ(lista.size(), 1u);
    TqmtValorRemessaDAO valores;
    // A raw pointer into the list, which has to stay alive while the payment is used.
    valor.SetRemessa(lista.front().get());
    const int guardado = valores.Inclui(valor);
    ASSERT_GT(guardado, 0);
    // Asking for a key uses it up even though nothing is stored. Were it worked out from the
    // stored rows, both calls would give the same number.
    const int primeira = valores.ProximoId();
    const int segunda = valores.ProximoId();
    EXPECT_NE(primeira, segunda);
    EXPECT_NE(primeira, guardado);
    EXPECT_NE(segunda, guardado);
}

// A new beneficiary's key is the engine's: never one a beneficiary stored
// by an older version holds (those took theirs by hand, ahead of the
// sequence), nor one given before and since deleted; and the payment rows
// saved with it take it.
TEST_F(Remessa, NewBeneficiariesGetKeysOfTheirOwnFromTheEngine)
{
    TqmtRemessaDAO dao;
    // The key comes back as the return value only. A caller that goes on working with the object
    // has to put the key in it, or the next save counts as a new beneficiary.
    const int primeira = dao.Grava(remessa);
    ASSERT_GT(primeira, 0);
    EXPECT_EQ(remessa.Id(), 0) << "the object keeps the key it had";
    // These rows are inserted with explicit keys right after the first one, where the sequence
    // would go next. If the first key is 1, they take 2 and 3, and the next save must get past
    // both.
    for (const int chave : {primeira + 1, primeira + 2})
        bancos::Executa(Caminho(), QStringLiteral("insert into TB_REMESSA (TREM_ID, TREM_NOME) values (%1, 'ANTIGA')")
                                       .arg(chave));
    remessa.SetNif(QStringLiteral("AB-456"));
    TqmtValorRemessaDAO::TLinha linha;
    linha.nova = true;
    // A new payment gets its key before the save, so the row can be found by that key afterwards.
    linha.id = TqmtValorRemessaDAO().ProximoId();
    linha.data = QDate(2013, 5, 10);
    linha.cdRetencao = QStringLiteral("0610");
    linha.tipoRendimento = 110;
    linha.formaTributacao = 10;
    // Amounts in a row are scaled integers, unlike the comma texts that TqmtValorRemessa takes.
    linha.valorPago = 15005000;
    linha.valorIrrf = 2250000;
    const int segunda = dao.Grava(remessa, {linha});
    // Greater than the second key inserted by hand, so the save neither failed on the taken keys
    // nor reused one.
    EXPECT_GT(segunda, primeira + 2);
    EXPECT_EQ(Le(QStringLiteral("select TREM_NIF from TB_REMESSA where TREM_ID = %1").arg(segunda)).asString(),
              QStringLiteral("AB-456"));
    // The row was passed in without any beneficiary key; Grava has to fill in the one it has just
    // obtained.
    EXPECT_EQ(Le(QStringLiteral("select TREM_ID from TB_VALOR_REMESSA where TVRE_ID = %1").arg(linha.id)).asInt(),
              segunda);
    TqmtRemessa guardada;
    // The key alone is enough for the delete, so the other fields stay empty.
    guardada.SetId(segunda);
    dao.Exclui(guardada);
    remessa.SetNif(QStringLiteral("AB-789"));
    const int terceira = dao.Grava(remessa);
    EXPECT_GT(terceira, 0);
    // The deleted key was the highest in the table. With keys 1 to 4 given and 4 deleted, taking
    // the highest plus one would hand out 4 again, and that is what this rules out.
    EXPECT_NE(terceira, segunda) << "a key given before";
    // The four are the first beneficiary, the two inserted by hand and the last one; the second
    // was deleted.
    EXPECT_EQ(Le(QStringLiteral("select count(*) from TB_REMESSA")).asInt(), 4);
}

// A file of a version without the sequences: the keys after the highest
// stored, for the beneficiary and for its payment row.
TEST_F(Remessa, AFileWithoutTheSequencesGetsTheKeysAfterTheHighest)
{
    // The triggers go before the sequences, since Firebird refuses to drop an object that another
    // one still depends on. The rows come last, with explicit keys.
    for (const char *ddl : {"drop trigger TB_REMESSA_BI", "drop trigger TB_VALOR_REMESSA_BI",
                            "drop sequence GEN_TB_REMESSA", "drop sequence GEN_TB_VALOR_REMESSA",
                            "insert into TB_REMESSA (TREM_ID, TREM_NOME) values (7, 'ANTIGA')",
                            "insert into TB_VALOR_REMESSA (TVRE_ID, TREM_ID) values (9, 7)"})
        bancos::Executa(Caminho(), QString::fromLatin1(ddl));
    TqmtValorRemessaDAO::TLinha linha;
    linha.nova = true;
    linha.id = TqmtValorRemessaDAO().ProximoId();
    // The highest stored payment is 9, so the next key is 10.
    EXPECT_EQ(linha.id, 10);
    linha.data = QDate(2013, 5, 10);
    linha.cdRetencao = QStringLiteral("0610");
    // The highest stored beneficiary is 7, so the save returns 8, and the query below finds
    // payment 10 under it.
    EXPECT_EQ(TqmtRemessaDAO().Grava(remessa, {linha}), 8);
    EXPECT_EQ(Le(QStringLiteral("select TREM_ID from TB_VALOR_REMESSA where TVRE_ID = 10")).asInt(), 8);
}

TEST_F(Remessa, ReferenceLists)
{
    TqmtPaisDAO paises;
    // A lower bound and not an exact count, so the check does not depend on the precise number of
    // countries in the template.
    EXPECT_GT(paises.Lista().size(), 10u);
    EXPECT_TRUE(paises.Existe(105));
    TqmtRelFonteBeneficiarioDAO relacoes;
    EXPECT_TRUE(relacoes.Existe(QStringLiteral("500")));
    EXPECT_FALSE(relacoes.Existe(QStringLiteral("501")));
    TqmtCdRetencaoRemessaDAO codigos;
    const auto porNatureza = codigos.ListaPorNatureza(QStringLiteral("5"));
    // No code is listed for nature 5, which is an empty list and not a failure.
    EXPECT_TRUE(porNatureza.empty());
    const auto todos = codigos.Lista();
    ASSERT_FALSE(todos.empty());
    // The first entry is fixed here, and so is that of the forms below: a change in the order of
    // the lists would show up in these two checks.
    EXPECT_EQ(todos.front()->GetCodigo(), QStringLiteral("0422"));
    TqmtFormaTributacaoDAO formas;
    EXPECT_EQ(formas.Lista().front()->Codigo, 10);
    TqmtTipoRendimentoDAO tipos;
    EXPECT_TRUE(tipos.Existe(QStringLiteral("240")));
    EXPECT_FALSE(tipos.Existe(QStringLiteral("241")));
}

// --- controllers against fake views -----------------------------------------------

class TVisaoValoresFalsa : public IqmtValoresRemessaVisao {
public:
    // Keeps the pointer without owning it; the declaration belongs to the fixture and outlives the
    // view.
    explicit TVisaoValoresFalsa(IqmtDeclaracao *d) : declaracao(d) {}
    IqmtDeclaracao *declaracao;
    // What the controller sends to the view piles up in these lists, where the tests read it.
    QStringList codigos, tipos, formas, valores, erros;
    QString letra;
    bool edicao = false;
    int fimCarga = 0;
    // The handlers the controller registers are kept, so a test can call them the way the real
    // screen would on a click.
    TEvento incluir, atualizar, excluir;
    TEventoCampo validaCampo;
    // These stand for what the user has typed. The starting values make a payment that can be
    // saved, and a test changes one before it calls a handler.
    int id = 0, forma = 10, tipo = 110;
    QString codigo = QStringLiteral("0610"), data = QStringLiteral("01/02/2013");
    double irrf = 12.5, pago = 100;

    void Posicionar(const QString &, const QString &) override {}
    // Empties the payments only; the codes, types and forms loaded at creation remain.
    void LimpaValores() override { valores.clear(); }
    // Counts the loads, so that a test can tell a load that found nothing from one that never ran.
    void FimCarga() override { ++fimCarga; }
    void AdicionaValor(const TqmtValorRemessa &v) override { valores << v.ValorPago(); }
    void AdicionaCodigoRetencao(const TCodigoRetencao &c) override { codigos << c.GetCodigo(); }
    void AdicionaTipoRendimento(const TqmtTipoRendimento &t) override { tipos << QString::number(t.Codigo); }
    void AdicionaFormaTributacao(const TqmtFormaTributacao &f) override { formas << QString::number(f.Codigo); }
    void MostraErro(const TqmtErro &e) override { erros << e.Mensagem(); }
    void SetTipoBeneficiario(const QString &l) override { letra = l; }
    void SetOnIncluir(TEvento e) override { incluir = e; }
    void SetOnAtualizar(TEvento e) override { atualizar = e; }
    void SetOnExcluir(TEvento e) override { excluir = e; }
    void SetOnValidaCampo(TEventoCampo e) override { validaCampo = e; }
    void SetEdicao(bool e) override { edicao = e; }
    int GetFormaTributacao() override { return forma; }
    QString GetCodigoRetencao() override { return codigo; }
    int GetTipoRendimento() override { return tipo; }
    QString GetData() override { return data; }
    int GetId() override { return id; }
    double GetIrrf() override { return irrf; }
    double GetValorPago() override { return pago; }
    void SetId(int i) override { id = i; }
    IqmtDeclaracao *GetDeclaracao() override { return declaracao; }
    void SetDeclaracao(IqmtDeclaracao *d) override { declaracao = d; }
};

class TVisaoRemessaFalsa : public IqmtRemessaVisao {
public:
    IqmtDeclaracao *declaracao = nullptr;
    // posicionado takes three texts for each call, so it stays empty as long as the controller
    // passes nothing on.
    QStringList paises, erros, posicionado;
    int iniciada = 0, noArvore = 0, id = 0;
    IqmtValoresRemessaVisao *formValores = nullptr;
    TEvento salvar, excluir, novoValor, habilita, carrega, cancela;
    TEventoCampo validaCampo;
    TEventoJaExiste jaExiste;
    // Together with the fixed answers further down, such as N for both waivers, these make a
    // beneficiary that can be saved. The controller reads them through the getters when a handler
    // runs, so a change made here counts from the next call.
    QString tipo = QStringLiteral("2"), pais = QStringLiteral("586"), nif = QStringLiteral("N1"), ni,
            nome = QStringLiteral("Empresa Paraguaia SA"), relacao = QStringLiteral("900");

    void Posicionar(const QString &c, const QString &o, const QString &f) override { posicionado << c << o << f; }
    void Reservada1() override {}
    void AdicionaPais(const TqmtPais &p) override { paises << p.Nome; }
    void Inicia() override { ++iniciada; }
    QString GetBairro() override { return QString(); }
    QString GetCodigoPais() override { return pais; }
    QString GetCidade() override { return QStringLiteral("Assuncion"); }
    QString GetComplemento() override { return QString(); }
    QString GetCaixaPostal() override { return QString(); }
    int GetId() override { return id; }
    QString GetRelacaoFonteBeneficiario() override { return relacao; }
    QString GetTipoBeneficiario() override { return tipo; }
    QString GetLogradouro() override { return QStringLiteral("Calle Palma"); }
    QString GetNif() override { return nif; }
    QString GetBeneficiarioDispensaNif() override { return QStringLiteral("N"); }
    QString GetPaisDispensaNif() override { return QStringLiteral("N"); }
    QString GetNumero() override { return QStringLiteral("10"); }
    QString GetNi() override { return ni; }
    QString GetNome() override { return nome; }
    QString GetTelefone() override { return QString(); }
    QString GetEstado() override { return QString(); }
    void SetId(int i) override { id = i; }
    void SetOnSalvar(TEvento e) override { salvar = e; }
    void SetOnExcluir(TEvento e) override { excluir = e; }
    void SetOnNovoValor(TEvento e) override { novoValor = e; }
    void SetOnHabilitaValores(TEvento e) override { habilita = e; }
    void SetOnCarregaValores(TEvento e) override { carrega = e; }
    void SetOnCancelaValores(TEvento e) override { cancela = e; }
    void SetOnValidaCampo(TEventoCampo e) override { validaCampo = e; }
    void SetOnJaExiste(TEventoJaExiste e) override { jaExiste = e; }
    void FocaTipoBeneficiario() override {}
    void FocaPrimeiroCampo() override {}
    IqmtDeclaracao *GetDeclaracao() override { return declaracao; }
    void SetDeclaracao(IqmtDeclaracao *d) override { declaracao = d; }
    void SetFormValores(IqmtValoresRemessaVisao *f) override { formValores = f; }
    void MostraErro(const TqmtErro &e) override { erros << e.Mensagem(); }
    void SetNoArvore(int c) override { noArvore = c; }
    void Reservada2(int, int) override {}
};

class Controladores : public Remessa {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the controller fills its lists while it is being
        // built and needs the database for that.
        Remessa::SetUp();
        // Set before the controller is created, which passes this declaration on to its
        // beneficiary and to the payments view.
        visao.declaracao = &declaracao;
        controlador = std::make_unique<TqmtRemessaControlador>(&visao, [this](IqmtDeclaracao *d) {
            auto v = std::make_unique<TVisaoValoresFalsa>(d);
            // The controller takes ownership of the view, and the fixture keeps only this bare
            // pointer to look into it. It is valid until the controller is destroyed.
            valores = v.get();
            return v;
        });
    }
    void TearDown() override
    {
        // The controller and the view it owns go before the base class takes down what they work
        // on. From here on valores must not be used.
        controlador.reset();
        Remessa::TearDown();
    }
    // Declared before the controller, so the view still exists whenever the controller is
    // destroyed.
    TVisaoRemessaFalsa visao;
    TVisaoValoresFalsa *valores = nullptr;
    std::unique_ptr<TqmtRemessaControlador> controlador;
};

TEST_F(Controladores, CreationFillsListsAndRegistersHandlers)
{
    EXPECT_GT(visao.paises.size(), 10);
    EXPECT_EQ(visao.iniciada, 1);
    ASSERT_NE(valores, nullptr);
    // The beneficiary's view must receive the very payments view the factory made, not a second
    // one.
    EXPECT_EQ(visao.formValores, valores);
    EXPECT_EQ(valores->declaracao, &declaracao);
    EXPECT_EQ(controlador->Remessa()->Declaracao(), &declaracao);
    // Nature 8, not an administrator of funds: no fund-only code.
    EXPECT_TRUE(valores->codigos.contains(QStringLiteral("0422")));
    EXPECT_FALSE(valores->codigos.contains(QStringLiteral("0490")));
    EXPECT_FALSE(valores->tipos.isEmpty());
    EXPECT_FALSE(valores->formas.isEmpty());
    // An empty handler would leave a button of the real screen dead, so each of the six is tested
    // for being set.
    for (auto *h : {&visao.salvar, &visao.excluir, &visao.novoValor, &visao.habilita, &visao.carrega, &visao.cancela})
        EXPECT_TRUE(bool(*h));
    EXPECT_TRUE(visao.validaCampo && visao.jaExiste && valores->incluir && valores->validaCampo);
}

TEST_F(Controladores, FieldChecksShowErrorsAndSetTheFlag)
{
    // The default name is valid, so the first call shows a passing check: the flag is true and no
    // message appears.
    visao.validaCampo(9);
    EXPECT_TRUE(UltimoCampoValido);
    EXPECT_TRUE(visao.erros.isEmpty());
    visao.nome = QStringLiteral("xxxx");
    visao.validaCampo(9);
    EXPECT_FALSE(UltimoCampoValido);
    EXPECT_EQ(visao.erros.last(), QStringLiteral("Nome empresarial inválido"));
    // The beneficiary type decides how field 8 is read. As type 1 the fourteen digits are refused
    // as a CPF; with no type the message names both kinds and shows the number formatted.
    visao.tipo = QStringLiteral("1");
    visao.ni = QStringLiteral("11222333000199");
    visao.validaCampo(8);
    EXPECT_EQ(visao.erros.last(), QStringLiteral("CPF inválido"));
    visao.tipo = QString();
    visao.validaCampo(8);
    EXPECT_TRUE(visao.erros.last().startsWith(QStringLiteral("CPF/CNPJ inválido"))) << qPrintable(visao.erros.last());
    EXPECT_TRUE(visao.erros.last().contains(QStringLiteral("11.222.333/0001-99")));

    // A payment check does not touch the beneficiary's flag.
    UltimoCampoValido = false;
    valores->data.clear();
    valores->validaCampo(0);
    EXPECT_EQ(valores->erros.last(), TErro::FormataMensagem(206, QString()));
    EXPECT_FALSE(UltimoCampoValido);
    // The flag is shared by the whole process, so it is put back to true for the tests that come
    // after.
    UltimoCampoValido = true;
}

TEST_F(Controladores, SavingLoadingAndDeleting)
{
    // With type 1 the save sends the letter F to the payments view.
    visao.tipo = QStringLiteral("1");
    visao.nome = QStringLiteral("Juan Perez");
    visao.salvar();
    EXPECT_EQ(valores->letra, QStringLiteral("F"));
    EXPECT_TRUE(visao.jaExiste());
    const int idRemessa = Le(QStringLiteral("SELECT TREM_ID FROM TB_REMESSA")).asInt();
    // The test does the screen's part here: the handlers that follow read the key from the view,
    // so the stored one is put there by hand.
    visao.id = idRemessa;
    visao.carrega(); // reads the beneficiary shown, with its key
    EXPECT_TRUE(valores->valores.isEmpty());

    // Opens the payments view for editing; the insert that follows takes its values from there and
    // writes the new key back with SetId.
    visao.novoValor();
    EXPECT_TRUE(valores->edicao);
    valores->incluir();
    EXPECT_GT(valores->id, 0);
    // Changed after the insert, so the 250,75 listed further down can only come from the update.
    // The view holds a double, and the list shows text with a decimal comma.
    valores->pago = 250.75;
    valores->atualizar();
    visao.carrega();
    EXPECT_EQ(controlador->ControladorValores()->IdRemessaCarregada(), idRemessa);
    EXPECT_EQ(valores->valores, QStringList{QStringLiteral("250,75")});
    // One load before there was a payment and one after it.
    EXPECT_EQ(valores->fimCarga, 2);
    // Cancelling clears the view and closes the editing but deletes nothing: the payment is still
    // stored, and the view still has its key for the delete below.
    visao.cancela();
    EXPECT_TRUE(valores->valores.isEmpty());
    EXPECT_FALSE(valores->edicao);

    valores->excluir();
    EXPECT_EQ(Le(QStringLiteral("SELECT COUNT(*) FROM TB_VALOR_REMESSA")).asInt(), 0);
    visao.excluir();
    EXPECT_EQ(Le(QStringLiteral("SELECT COUNT(*) FROM TB_REMESSA")).asInt(), 0);

    // A first argument of 0 is not passed on to the view; with 5 the three values arrive unchanged
    // and in the same order.
    controlador->Posicionar(QStringLiteral("0"), QStringLiteral("7"), QStringLiteral("1"));
    EXPECT_TRUE(visao.posicionado.isEmpty());
    controlador->Posicionar(QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("1"));
    EXPECT_EQ(visao.posicionado, (QStringList{QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("1")}));
    controlador->RepassaVisao(602);
    EXPECT_EQ(visao.noArvore, 602);
}

} // namespace

namespace {

using namespace qmtteste;

// A beneficiary abroad's save killed after each of its steps: a child
// process (this test program run again with one case selected) opens the
// declaration in the parent's folder, saves and kills itself with SIGKILL
// once the chosen step is done. The parent then reads the file: killed
// before the commit, it is as it was; after it, it holds the beneficiary
// with its payment.
const char *const kVarEtapaRemessa = "ZORV_TESTE_ETAPA_REMESSA";
// Carries 1 for the renaming of the stored beneficiary and 0 for a new one.
const char *const kVarAlteraRemessa = "ZORV_TESTE_REMESSA_ALTERADA";
const char *const kVarPastaRemessa = "ZORV_TESTE_PASTA_REMESSA";

using EtapaRemessa = TqmtRemessaDAO::TEtapaGravacao;

// One way of dying: which kind of save is running and after which of its steps the process ends.
struct MorteNaRemessa {
    const char *nome;
    bool alterada; // the stored beneficiary renamed, else a new one
    EtapaRemessa etapa;
};

// GoogleTest finds this function by the type of its argument and prints the name of the case,
// where it would otherwise print the raw bytes of the struct.
void PrintTo(const MorteNaRemessa &caso, std::ostream *saida)
{
    *saida << caso.nome;
}

// Opens the declaration file that is there (no copy of the template over it).
class TReabreDeclaracao : public TColecao {
public:
    explicit TReabreDeclaracao(const QString &arquivo) { AbrirBancoDeclaracao(arquivo, false); }
};

// Used with a parameter by the parent test and without one by Filho, which therefore must not call
// GetParam.
class GravacaoRemessaInterrompida : public Remessa, public ::testing::WithParamInterface<MorteNaRemessa> {
protected:
    void TearDown() override
    {
        // The hook belongs to the class and not to one DAO. If a child outlived its step, a hook
        // left in place would also act on the saves of later tests.
        TqmtRemessaDAO::AposEtapaGravacao() = nullptr;
        Remessa::TearDown();
    }
    void Abre()
    {
        // The connections to the file opened before are released first, so the reopening does not
        // go on with one of them.
        TColecao::LiberaConexoes();
        TReabreDeclaracao abre(Arquivo());
        // An ASSERT in a helper leaves only the helper, which is why the callers wrap Abre in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(TColecao::BancoDeclaracao() && TColecao::BancoDeclaracao()->connected());
    }
    // The tax is a tenth of the amount paid: 20000000 gives 2000000.
    static TqmtValorRemessaDAO::TLinha Pagamento(int id, qint64 pago)
    {
        TqmtValorRemessaDAO::TLinha linha;
        linha.nova = true;
        linha.id = id;
        linha.data = QDate(2013, 5, 10);
        linha.cdRetencao = QStringLiteral("0610");
        linha.tipoRendimento = 110;
        linha.formaTributacao = 10;
        linha.valorPago = pago;
        linha.valorIrrf = pago / 10;
        return linha;
    }
    // The save of the case: the stored beneficiary (key 1) renamed, or a
    // new one, each with a new payment.
    void Salva(bool alterada)
    {
        TqmtRemessaDAO dao;
        if (alterada) {
            // Key 1 is the one the parent's first save is asserted to return. With a key set, the
            // save changes that row and adds none.
            remessa.SetId(1);
            remessa.Nome().AtribuiNome(QStringLiteral("Transportes Asuncion Ltda"));
        } else {
            // Another NIF and another name make it a different beneficiary; the key stays 0, so a
            // row is added.
            remessa.SetNif(QStringLiteral("CD-789"));
            remessa.Nome().AtribuiNome(QStringLiteral("Navegacion Del Sur SA"));
        }
        dao.Grava(remessa, {Pagamento(TqmtValorRemessaDAO().ProximoId(), 20000000)});
    }
    // Beneficiaries, those under the first one's name, payments, and
    // payments whose beneficiary is stored.
    std::vector<std::string> Estado()
    {
        // Releases this process's connections, so that the counts come from the file as stored and
        // the parent can copy or replace it afterwards.
        TColecao::LiberaConexoes();
        std::vector<std::string> r;
        for (const char *sql : {"select count(*) from TB_REMESSA",
                                "select count(*) from TB_REMESSA where TREM_NOME = 'Transportes Assuncion SA'",
                                "select count(*) from TB_VALOR_REMESSA",
                                "select count(*) from TB_VALOR_REMESSA v join TB_REMESSA r on r.TREM_ID = v.TREM_ID"})
            r.push_back(bancos::Le(Caminho(), QString::fromLatin1(sql)).asString().toStdString());
        return r;
    }
};

TEST_F(GravacaoRemessaInterrompida, Filho)
{
    // The parent sends the step plus one, which keeps 0 free for an unset variable: in an ordinary
    // run the case is skipped.
    const int etapa = qEnvironmentVariableIntValue(kVarEtapaRemessa);
    if (etapa <= 0)
        GTEST_SKIP() << "run by GravacaoRemessaInterrompida only";
    // Has to come before Abre, which looks for the file in the program folder.
    AppPaths::setProgramDir(qEnvironmentVariable(kVarPastaRemessa));
    ASSERT_NO_FATAL_FAILURE(Abre());
    // Put in place before the save, since Grava calls it as its steps are completed.
    TqmtRemessaDAO::AposEtapaGravacao() = testsupport::MorreApos<EtapaRemessa>(etapa);
    Salva(qEnvironmentVariableIntValue(kVarAlteraRemessa) != 0);
    // Reached only if no step of the save matched the number received.
    ADD_FAILURE() << "the save ended before step " << etapa;
}

TEST_P(GravacaoRemessaInterrompida, DeixaOArquivoComoEraOuComARemessaESeuPagamento)
{
    const MorteNaRemessa caso = GetParam();
    // What the file held before: a beneficiary with a payment.
    ASSERT_EQ(TqmtRemessaDAO().Grava(remessa, {Pagamento(1, 10000000)}), 1);
    // One beneficiary under the first name with one payment: the counts are 1, 1, 1, 1.
    const std::vector<std::string> antes = Estado();
    // Copied right after Estado released the connections, so the bytes are those of a file this
    // process no longer has open.
    const QByteArray bytes = testsupport::readBytes(Caminho());
    ASSERT_NO_FATAL_FAILURE(Abre());
    // The parent first makes the whole save itself to learn what the file looks like afterwards:
    // 2, 1, 2, 2 for a new beneficiary and 1, 0, 2, 2 for the renamed one.
    Salva(caso.alterada);
    const std::vector<std::string> depois = Estado();
    // If the save changed nothing, before and after would look the same and the last check could
    // not tell a kept save from a lost one.
    ASSERT_NE(depois, antes);
    ASSERT_EQ(depois[2], "2");
    // Two payments, and both with a stored beneficiary: neither is left without its parent.
    ASSERT_EQ(depois[3], "2");
    // Puts the earlier file back, so the child starts from the same state the parent's own save
    // started from.
    testsupport::writeBytes(Caminho(), bytes);

    ASSERT_TRUE(testsupport::FilhoMorto(QStringLiteral("GravacaoRemessaInterrompida.Filho"),
                                        {QLatin1String(kVarEtapaRemessa) + u'=' + QString::number(int(caso.etapa) + 1),
                                         QLatin1String(kVarAlteraRemessa) + u'=' + (caso.alterada ? u'1' : u'0'),
                                         QLatin1String(kVarPastaRemessa) + u'=' + dir.path()}))
        << "the child was not killed";
    // A kill in mid-save must not damage the file itself, so its structure is validated apart from
    // what it holds.
    EXPECT_EQ(bancos::ErrosDeValidacao(Caminho()).toStdString(), "");
    // Only a kill after the commit leaves the saved state. After the beneficiary's step or the
    // payment's step the counts must be those of before, with no renamed row and no extra payment.
    EXPECT_EQ(Estado(), caso.etapa == EtapaRemessa::Confirmada ? depois : antes);
}

// The three steps are run for both kinds of save, six cases in all. The names become the ends of
// the test names, where GoogleTest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Etapas, GravacaoRemessaInterrompida,
                         ::testing::Values(MorteNaRemessa{"NovaAposRemessa", false, EtapaRemessa::Remessa},
                                           MorteNaRemessa{"NovaAposPagamento", false, EtapaRemessa::Valores},
                                           MorteNaRemessa{"NovaAposCommit", false, EtapaRemessa::Confirmada},
                                           MorteNaRemessa{"AlteradaAposRemessa", true, EtapaRemessa::Remessa},
                                           MorteNaRemessa{"AlteradaAposPagamento", true, EtapaRemessa::Valores},
                                           MorteNaRemessa{"AlteradaAposCommit", true, EtapaRemessa::Confirmada}),
                         [](const auto &info) { return std::string(info.param.nome); });

} // namespace
