/*
 * Checks the phone, e-mail and responsible-person classes along the three routes a bad value can
 * take. Valida returns a code, with 0 for an accepted text; SetTexto throws that code as an
 * exception; the Atribui setters store the text and report to a TErros list if one is linked.
 * Verifica works on an object already filled and adds its findings to a list handed to it. The
 * last test combines these: TResponsavel runs the checks of its contained phone, fax and e-mail,
 * and the findings are compared by code, object number and order.
 */
#include <gtest/gtest.h>

#include "model/Responsavel.h"

namespace {
// No length is passed, so reading stops at the first zero unit; a test text cannot contain one.
// The u"" literals carry accented letters such as the one in "joão" as UTF-16.
QString Q(const char16_t *s)
{
    return QString::fromUtf16(s);
}
} // namespace

// Two rows differ only in the flag: an empty area code gives 53 when it is false and 0 when it is
// true. "01" has the right length and fails for its leading zero, while "1" fails for its length.
// For numbers the two faults have separate codes, 239 for the leading zero and 85 for length or
// letters. An empty extension passes even with the flag false.
TEST(TFone, PartChecks)
{
    TFoneDDD ddd;
    TFoneNumero numero;
    TFoneRamal ramal;
    struct {
        TFoneParte *parte;
        bool aceitaVazio;
        const char16_t *texto;
        int codigo;
    } casos[] = {
        {&ddd, false, u"11", 0},          {&ddd, false, u" 11 ", 0},       {&ddd, false, u"011", 53},
        {&ddd, false, u"01", 53},         {&ddd, false, u"1", 53},         {&ddd, false, u"1a", 53},
        {&ddd, false, u"", 53},           {&ddd, true, u"", 0},            {&numero, false, u"12345678", 0},
        {&numero, false, u"123456789", 0}, {&numero, false, u"01234567", 239}, {&numero, false, u"1234567", 85},
        {&numero, false, u"1234567a", 85}, {&numero, false, u"", 85},      {&numero, true, u"", 0},
        {&ramal, false, u"", 0},          {&ramal, false, u"123", 0},      {&ramal, false, u"12a", 87},
    };
    for (const auto &c : casos) {
        // The rows share three part objects, so the flag is set again on each pass; otherwise a
        // row's result would depend on the rows before it.
        c.parte->SetAceitaVazio(c.aceitaVazio);
        EXPECT_EQ(c.parte->Valida(Q(c.texto)), c.codigo) << Q(c.texto).toStdString();
    }
}

// SetTexto throws on a refusal, so each refused call sits in a try block or EXPECT_THROW. The
// steps share one TFone: the values accepted first are what the refusals must later empty or keep.
TEST(TFone, RaisingSettersAndDisplay)
{
    TFone fone;
    fone.DDD().SetTexto(QStringLiteral("11"));
    EXPECT_EQ(fone.DDD().GetTextoExibicao(), QStringLiteral("(11)"));
    fone.Numero().SetTexto(QStringLiteral("12345678"));
    EXPECT_EQ(fone.Numero().GetTextoExibicao(), QStringLiteral("1234-5678"));
    fone.Ramal().SetTexto(QStringLiteral("12"));

    // Area code and number are emptied on a refusal; the extension is kept.
    try {
        fone.DDD().SetTexto(QStringLiteral("011"));
        // Reached only if the setter did not throw. FAIL also leaves the test, so the checks on
        // the emptied text do not run on a wrong state.
        FAIL();
    } catch (const EFoneInvalido &e) {
        EXPECT_EQ(e.Codigo(), 53);
        EXPECT_TRUE(e.Argumentos().isEmpty());
    }
    EXPECT_TRUE(fone.DDD().GetTexto().isEmpty());
    EXPECT_TRUE(fone.DDD().GetTextoExibicao().isEmpty());
    EXPECT_THROW(fone.Numero().SetTexto(QStringLiteral("01234567")), EFoneInvalido);
    EXPECT_TRUE(fone.Numero().GetTexto().isEmpty());
    try {
        fone.Ramal().SetTexto(QStringLiteral("x1"));
        FAIL();
    } catch (const EFoneInvalido &e) {
        EXPECT_EQ(e.Codigo(), 87);
        // The extension's exception carries the refused text as its argument, whereas the area
        // code's exception carries none.
        EXPECT_EQ(e.Argumentos(), QStringLiteral("x1"));
    }
    EXPECT_EQ(fone.Ramal().GetTexto(), QStringLiteral("12"));

    // With four digits the display text gets no hyphen: "1234" stays as it is, while "12345678"
    // was shown as "1234-5678".
    TFoneNumero curto;
    curto.AtribuiNumero(QStringLiteral("1234"));
    EXPECT_EQ(curto.GetTextoExibicao(), QStringLiteral("1234"));
}

TEST(TFone, CollectingSettersReportOnlyToALinkedList)
{
    TFone fone;
    fone.Numero().SetAceitaVazio(true);
    // With empty accepted, a number made only of zeros is stored as empty text.
    fone.Numero().AtribuiNumero(QStringLiteral("0000"));
    EXPECT_TRUE(fone.Numero().GetTexto().isEmpty());
    // No list linked: stored without reporting.
    fone.DDD().AtribuiDDD(QStringLiteral("0x"));
    EXPECT_EQ(fone.DDD().GetTexto(), QStringLiteral("0x"));

    TErros erros;
    // Linking the list on the phone reaches its three parts, as the errors below come from each of
    // them. The "0x" stored earlier is not reported afterwards.
    fone.SetErros(&erros);
    fone.DDD().AtribuiDDD(QStringLiteral("011"));
    fone.Numero().AtribuiNumero(QStringLiteral("123"));
    fone.Ramal().AtribuiRamal(QStringLiteral("r"));
    ASSERT_EQ(erros.Quantidade(), 3);
    EXPECT_EQ(erros.Item(0)->Codigo(), 53);
    EXPECT_EQ(erros.Item(1)->Codigo(), 85);
    EXPECT_EQ(erros.Item(2)->Codigo(), 87);
    // Unlike SetTexto, the collecting setter keeps the refused value, so the text and its error
    // exist side by side.
    EXPECT_EQ(fone.Numero().GetTexto(), QStringLiteral("123"));

    // The flag is lowered first, so a true value after Limpa could only come from Limpa itself.
    fone.DDD().SetAlterado(false);
    fone.Limpa();
    EXPECT_TRUE(fone.DDD().GetTexto().isEmpty());
    EXPECT_FALSE(fone.DDD().Alterado()); // emptied without notifying
}

// Each refused address gives the same code, 51, whichever rule it breaks. Spaces are accepted
// inside a quoted local part but not outside one, and a carriage return is refused even within
// quotes.
TEST(TEmail, Valida)
{
    struct {
        const char16_t *texto;
        int codigo;
    } casos[] = {
        {u"joao@exemplo.com", 0},
        {u"joao.silva@mail.exemplo.com.br", 0},
        {u"j+o_a!o@a1-b.c2", 0},
        {u"\"jo\\\"ao\"@exemplo.com", 0}, // quoted local part with an escaped quote
        {u"\"jo ao\".x@exemplo.com", 0},
        {u"joão@exemplo.com", 0},
        {u"joao@exemplo", 51},     // no dot in the domain
        {u"joao@1exemplo.com", 51}, // label starting with a digit
        {u"joao@exemplo-.com", 51}, // label ending in "-"
        {u"joao@exemplo.com-", 51},
        {u"joao..silva@exemplo.com", 51},
        {u"joao@exemplo..com", 51},
        {u"joao@exemplo.com.", 51},
        {u".joao@exemplo.com", 51},
        {u"jo ao@exemplo.com", 51},
        {u"joao", 51},
        {u"", 51},
        {u"\"jo\rao\"@exemplo.com", 51},
    };
    TEmail email;
    for (const auto &c : casos)
        EXPECT_EQ(email.Valida(Q(c.texto)), c.codigo) << Q(c.texto).toStdString();
    // The length limit is tested at its edge: 38 letters plus the 12 characters of "@exemplo.com"
    // make 50, which passes, and one more letter makes 51, which is refused.
    const QString cinquenta = QString(38, u'a') + QStringLiteral("@exemplo.com");
    ASSERT_EQ(cinquenta.size(), 50);
    EXPECT_EQ(email.Valida(cinquenta), 0);
    EXPECT_EQ(email.Valida(u'a' + cinquenta), 51);
    email.SetAceitaVazio(true);
    EXPECT_EQ(email.Valida(QString()), 0);
}

TEST(TEmail, SettersAndVerifica)
{
    TEmail email;
    email.SetTexto(QStringLiteral("a@b.cd"));
    try {
        email.SetTexto(QStringLiteral("a@b"));
        FAIL();
    } catch (const EEmailInvalido &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Correio eletrônico(e-mail) inválido: a@b."));
    }
    EXPECT_TRUE(email.GetTexto().isEmpty());

    email.AtribuiEmail(QStringLiteral("x@y")); // no list: stored only
    EXPECT_EQ(email.GetTexto(), QStringLiteral("x@y"));
    TErros erros;
    email.SetErros(&erros);
    // Only this call is reported. "x@y" was stored before the list was linked, so the count is 1
    // and not 2.
    email.AtribuiEmail(QStringLiteral("x@@y"));
    ASSERT_EQ(erros.Quantidade(), 1);
    EXPECT_EQ(erros.Item(0)->Codigo(), 51);

    // Verifica writes to the list given as its argument, separate from the linked one. The stored
    // "x@@y" gives 51 with severity 1; once emptied with empty accepted, the address gives 52 with
    // severity 0.
    TErros pend;
    email.Verifica(&pend, QStringLiteral("o"), QStringLiteral("s"), 21);
    email.Limpa();
    email.SetAceitaVazio(true);
    email.Verifica(&pend, QStringLiteral("o"), QStringLiteral("s"), 21);
    ASSERT_EQ(pend.Quantidade(), 2);
    EXPECT_EQ(pend.Item(0)->Codigo(), 51);
    EXPECT_EQ(pend.Item(0)->Gravidade(), 1);
    EXPECT_EQ(pend.Item(1)->Codigo(), 52);
    EXPECT_EQ(pend.Item(1)->Gravidade(), 0);
}

// The phone's area code and the e-mail are left unset on purpose, so two of the expected findings
// come from missing values and two from the bad numbers assigned here.
TEST(TResponsavel, Verifica)
{
    TResponsavel r;
    EXPECT_EQ(r.Nome().Tipo(), 1);
    r.SetNi(QStringLiteral("11144477735"));
    r.Nome().SetTexto(QStringLiteral("Maria Souza"));
    r.Fone().Numero().AtribuiNumero(QStringLiteral("1234567"));
    // "0123" is both too short and starts with zero. The expected code is 239, so the leading zero
    // is judged before the length.
    r.Fax().Numero().AtribuiNumero(QStringLiteral("0123"));
    r.Fax().DDD().AtribuiDDD(QStringLiteral("0")); // the fax area code is not examined

    TErros erros(true);
    r.Verifica(&erros);
    std::vector<std::pair<int, int>> achados; // code, object
    for (int i = 0; i < erros.Quantidade(); ++i) {
        achados.emplace_back(erros.Item(i)->Codigo(), erros.Item(i)->Objeto());
        EXPECT_EQ(erros.Item(i)->AQuemPertence(), QStringLiteral("111.444.777-35"));
        EXPECT_EQ(erros.Item(i)->QuemEh(), QStringLiteral("111.444.777-35"));
    }
    // The comparison includes order: phone area code, phone number, fax number, e-mail.
    const std::vector<std::pair<int, int>> esperado = {{53, 17}, {85, 18}, {239, 20}, {52, 21}};
    EXPECT_EQ(achados, esperado);

    TResponsavel vazio;
    TErros e2;
    vazio.Verifica(&e2);
    // Only the first two findings are fixed here, so a lower bound is enough. It must stop the
    // test when it fails, because Item(0) and Item(1) are read next.
    ASSERT_GE(e2.Quantidade(), 2);
    EXPECT_EQ(e2.Item(0)->Codigo(), 38);
    EXPECT_EQ(e2.Item(0)->Objeto(), 15);
    EXPECT_EQ(e2.Item(1)->Codigo(), 75);
    EXPECT_EQ(e2.Item(1)->Objeto(), 16);

    // Limpa must reach the contained name and phone, not just the object's own fields.
    r.Limpa();
    EXPECT_TRUE(r.GetNi().isEmpty());
    EXPECT_TRUE(r.Nome().GetTexto().isEmpty());
    EXPECT_TRUE(r.Fone().Numero().GetTexto().isEmpty());
}
