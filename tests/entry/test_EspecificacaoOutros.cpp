// The rule the description of other exempt income must meet.
#include <gtest/gtest.h>

#include "entry/FBeneficiariosZorv.h"

TEST(ValidaEspecificacao, ReadableDescriptionsPassOthersFail)
{
    const struct {
        const char *texto;
        bool valida;
    } casos[] = {
        {"Bolsa de estudo 2014", true},
        {"  Auxílio creche  ", true},
        {"Prêmio, sorteio", true},
        {"aaa bolsa", true},   // three equal letters are still a word
        {"", false},
        {"    ", false},
        {"aaaa bolsa", false}, // four equal letters in a row
        {"BOLSA AAAA", false}, // case does not matter
        {"bolsa,, estudo", false},
        {"bolsa.. estudo", false},
        {"bolsa:: estudo", false},
        {"bolsa;; estudo", false},
        {"20142014", false},   // digits only
        {"12-34/56", false},   // no letter at all
        {"bolsa|estudo", false},
        {"|", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TFrBeneficiarios::ValidaEspecificacao(QString::fromUtf8(c.texto)), c.valida) << c.texto;
}
