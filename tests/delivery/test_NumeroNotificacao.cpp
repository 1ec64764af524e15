// Check digits of the notice and summons numbers.
#include <gtest/gtest.h>

#include "delivery/NumeroIntimacao.h"
#include "delivery/NumeroNotificacao.h"

namespace {

// Each number goes through both CalculaDV functions, which must agree: twelve digits give two
// check digits, zeros kept as in "00", while eleven or thirteen characters, a letter, a trailing
// space or an empty text give an empty string.
TEST(NumeroNotificacao, CheckDigits)
{
    struct Caso {
        const char *numero;
        const char *dv;
    } casos[] = {
        {"152017369489", "00"}, {"152017369485", "78"}, {"000000000000", "00"}, {"15201736948", ""},
        {"1520173694890", ""},  {"15201736948A", ""},   {"15201736948 ", ""},   {"", ""},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(TNumeroNotificacao::CalculaDV(QString::fromLatin1(c.numero)), QString::fromLatin1(c.dv)) << c.numero;
        EXPECT_EQ(TNumeroIntimacao::CalculaDV(QString::fromLatin1(c.numero)), QString::fromLatin1(c.dv)) << c.numero;
    }
}

} // namespace
