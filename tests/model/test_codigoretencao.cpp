/*
 * Checks retention codes, the table of declarant natures, and the validated and free texts that
 * accompany them. The retention code tests share one table of setter and getter pointers, so
 * copying, clearing, compatibility and loading are tried flag by flag in loops. A helper fills a
 * code with non-default values, which makes a skipped field show up after a copy or a clear. The
 * text tests attach a counting observer to tell which calls notify and which only store.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "model/CodigoRetencao.h"
#include "model/Erros.h"
#include "model/NaturezaDeclarante.h"
#include "model/Processo.h"
#include "model/qmtNaturezaRra.h"

namespace {

using Setter = void (TCodigoRetencao::*)(bool);
using Getter = bool (TCodigoRetencao::*)() const;

// Describes one flag through pointers to its setter and getter, which a loop calls as
// (c.*f.set)(true).
struct Flag {
    // Used in failure messages and also as a key: the loading test matches it against the names in
    // its own table, so the spellings must agree.
    const char *nome;
    Setter set;
    Getter get;
    // True when CompativelCom must refuse a code that lacks this flag while the other code has it.
    bool contaParaCompatibilidade;
};

// A flag missing from this table is tested by none of the loops. The last four rows take no part
// in compatibility.
const Flag flags[] = {
    {"RTPO", &TCodigoRetencao::SetDeducaoRTPO, &TCodigoRetencao::GetDeducaoRTPO, true},
    {"RTPP", &TCodigoRetencao::SetDeducaoRTPP, &TCodigoRetencao::GetDeducaoRTPP, true},
    {"RTDP", &TCodigoRetencao::SetDeducaoRTDP, &TCodigoRetencao::GetDeducaoRTDP, true},
    {"RTPA", &TCodigoRetencao::SetDeducaoRTPA, &TCodigoRetencao::GetDeducaoRTPA, true},
    {"RIP65", &TCodigoRetencao::SetIsentoRIP65, &TCodigoRetencao::GetIsentoRIP65, true},
    {"RIDAC", &TCodigoRetencao::SetIsentoRIDAC, &TCodigoRetencao::GetIsentoRIDAC, true},
    {"RIBMR", &TCodigoRetencao::SetIsentoRIBMR, &TCodigoRetencao::GetIsentoRIBMR, true},
    {"RIIRP", &TCodigoRetencao::SetIsentoRIIRP, &TCodigoRetencao::GetIsentoRIIRP, true},
    {"RIAP", &TCodigoRetencao::SetIsentoRIAP, &TCodigoRetencao::GetIsentoRIAP, true},
    {"RIVC", &TCodigoRetencao::SetIsentoRIVC, &TCodigoRetencao::GetIsentoRIVC, true},
    {"RIO", &TCodigoRetencao::SetIsentoRIO, &TCodigoRetencao::GetIsentoRIO, true},
    {"RIMOG", &TCodigoRetencao::SetIsentoRIMOG, &TCodigoRetencao::GetIsentoRIMOG, true},
    {"RIL96", &TCodigoRetencao::SetIsentoRIL96, &TCodigoRetencao::GetIsentoRIL96, false},
    {"DeducaoTotal", &TCodigoRetencao::SetDeducaoTotal, &TCodigoRetencao::GetDeducaoTotal, false},
    {"In4", &TCodigoRetencao::SetIn4, &TCodigoRetencao::GetIn4, false},
    {"DecimoTerceiro", &TCodigoRetencao::SetDecimoTerceiro, &TCodigoRetencao::GetDecimoTerceiro, false},
};

// Gives each field a value that differs from its cleared state and switches on each flag in the
// table.
void preenche(TCodigoRetencao &c)
{
    c.SetCodigo(QStringLiteral("0561"));
    c.Ano = QStringLiteral("2014");
    c.SetPfPjAmbos(QStringLiteral("F"));
    c.SetResumo(QStringLiteral("Trabalho assalariado"));
    c.SetRegime(QStringLiteral("R"));
    c.SetComprovante(QStringLiteral("C"));
    c.SetAnexo(QStringLiteral("1"));
    for (const Flag &f : flags)
        (c.*f.set)(true);
    c.SubJudice = true;
    c.PossuiIsentos = true;
    c.NatDeclarante = QStringLiteral("012348");
    c.CodigoAnoRecebimento = 2;
}

} // namespace

TEST(TCodigoRetencao, CopiaParaCopiesEveryFieldAndLimpaClearsThem)
{
    TCodigoRetencao a, b;
    preenche(a);
    a.CopiaPara(b);
    EXPECT_EQ(b.GetCodigo(), QStringLiteral("0561"));
    EXPECT_EQ(b.Ano, QStringLiteral("2014"));
    EXPECT_EQ(b.GetPfPjAmbos(), QStringLiteral("F"));
    EXPECT_EQ(b.GetResumo(), QStringLiteral("Trabalho assalariado"));
    EXPECT_EQ(b.GetRegime(), QStringLiteral("R"));
    EXPECT_EQ(b.GetComprovante(), QStringLiteral("C"));
    EXPECT_EQ(b.GetAnexo(), QStringLiteral("1"));
    EXPECT_EQ(b.NatDeclarante, QStringLiteral("012348"));
    EXPECT_EQ(b.CodigoAnoRecebimento, 2);
    EXPECT_TRUE(b.SubJudice);
    EXPECT_TRUE(b.PossuiIsentos);
    for (const Flag &f : flags)
        EXPECT_TRUE((b.*f.get)()) << f.nome;

    // Clearing is tried on the filled copy, because on a fresh object these checks would pass even
    // if Limpa did nothing.
    b.Limpa();
    EXPECT_TRUE(b.GetCodigo().isEmpty());
    EXPECT_TRUE(b.Ano.isEmpty());
    EXPECT_TRUE(b.NatDeclarante.isEmpty());
    EXPECT_EQ(b.CodigoAnoRecebimento, 0);
    EXPECT_FALSE(b.SubJudice);
    EXPECT_FALSE(b.PossuiIsentos);
    for (const Flag &f : flags)
        EXPECT_FALSE((b.*f.get)()) << f.nome;
}

// Compatibility is one-sided: the object must have each counting flag that the argument has, while
// extra flags on the object do no harm. With RTPO, a code having it accepts an empty one, but the
// empty one refuses it; with RIL96 both directions pass.
TEST(TCodigoRetencao, CompativelComEachFlag)
{
    TCodigoRetencao tudo;
    preenche(tudo);
    for (const Flag &f : flags) {
        TCodigoRetencao so;
        (so.*f.set)(true);
        TCodigoRetencao nada;
        EXPECT_TRUE(tudo.CompativelCom(so)) << f.nome;
        EXPECT_TRUE(so.CompativelCom(nada)) << f.nome;
        // Without the flag, a code is compatible with one having it only
        // when the flag takes no part.
        EXPECT_EQ(nada.CompativelCom(so), !f.contaParaCompatibilidade) << f.nome;
        // Everything matches except one flag, so a refusal here can come only from that flag. This
        // shows that each counting flag is required by itself and isn't outweighed by the others.
        TCodigoRetencao semEsta;
        preenche(semEsta);
        (semEsta.*f.set)(false);
        EXPECT_EQ(semEsta.CompativelCom(tudo), !f.contaParaCompatibilidade) << f.nome;
    }
}

TEST(TCodigoRetencao, LoadingHelpers)
{
    struct Caso {
        const char16_t *isentos;
        quint8 natureza;
        const char *ligados; // flags expected set, by name
        bool possuiIsentos;
    };
    // Each entry of the semicolon-separated list may switch on a flag, and for some entries the
    // nature decides: 7 sets RIL96 with nature 0 but nothing with nature 1, and A sets RIBMR with
    // nature 2 but not with 3. Entry 6 alone sets RIMOG and still leaves PossuiIsentos false,
    // whereas 1;5;6 makes it true.
    const Caso casos[] = {
        {u"1;5;6", 0, "RIP65 RIO RIMOG", true},
        {u"6", 0, "RIMOG", false},
        {u"7", 1, "", false},
        {u"7", 0, "RIL96", true},
        {u"8", 4, "RIL96", true},
        {u"A", 3, "", false},
        {u"A", 2, "RIBMR", true},
        {u"B", 1, "", false},
        {u"B", 8, "RIVC", true},
        {u"2;3;4", 9, "RIDAC RIIRP RIAP", true},
    };
    for (const Caso &c : casos) {
        TCodigoRetencao cr;
        cr.SetIsentoRIO(true); // earlier flags do not survive
        cr.AtribuiIsentos(QString::fromUtf16(c.isentos), c.natureza);
        const QString ligados = QString::fromLatin1(c.ligados);
        for (const Flag &f : flags) {
            // The expected names cover only the flags starting with RI, so deductions and the
            // remaining flags are passed over.
            if (!QString::fromLatin1(f.nome).startsWith(QStringLiteral("RI")))
                continue;
            // Compares whole names. An empty string splits into a single empty word, which equals
            // no flag name, so all flags are then expected off.
            const bool esperado = ligados.split(u' ').contains(QString::fromLatin1(f.nome));
            EXPECT_EQ((cr.*f.get)(), esperado) << f.nome << " for " << QString::fromUtf16(c.isentos).toStdString();
        }
        EXPECT_EQ(cr.PossuiIsentos, c.possuiIsentos);
    }

    TCodigoRetencao cr;
    // The list 1;3 must set RTPO and RTDP only; the total deduction flag stays off too.
    cr.AtribuiDeducoes(QStringLiteral("1;3"));
    EXPECT_TRUE(cr.GetDeducaoRTPO());
    EXPECT_FALSE(cr.GetDeducaoRTPP());
    EXPECT_TRUE(cr.GetDeducaoRTDP());
    EXPECT_FALSE(cr.GetDeducaoRTPA());
    EXPECT_FALSE(cr.GetDeducaoTotal());

    // Both the year and the code decide the result: 5928 gives 0 for 2004 and 1 for 2005, while in
    // 2014 the codes 5936, 1895 and 0561 give 2, 3 and 0.
    EXPECT_EQ(TCodigoRetencao::CalculaCodigoAnoRecebimento(QStringLiteral("2004"), QStringLiteral("5928")), 0);
    EXPECT_EQ(TCodigoRetencao::CalculaCodigoAnoRecebimento(QStringLiteral("2005"), QStringLiteral("5928")), 1);
    EXPECT_EQ(TCodigoRetencao::CalculaCodigoAnoRecebimento(QStringLiteral("2014"), QStringLiteral("5936")), 2);
    EXPECT_EQ(TCodigoRetencao::CalculaCodigoAnoRecebimento(QStringLiteral("2014"), QStringLiteral("1895")), 3);
    EXPECT_EQ(TCodigoRetencao::CalculaCodigoAnoRecebimento(QStringLiteral("2014"), QStringLiteral("0561")), 0);
}

TEST(TNaturezas, TheTenNaturesAndTheirFlags)
{
    // code, described, notary, health plan, funds, depositary, abroad, partner, cup
    const int tabela[10][9] = {
        {0, 1, 0, 1, 1, 1, 1, 1, 1}, {1, 1, 0, 1, 0, 0, 1, 0, 0}, {2, 1, 0, 1, 0, 0, 1, 0, 0},
        {3, 1, 0, 1, 1, 1, 1, 0, 0}, {4, 1, 0, 1, 1, 1, 1, 0, 0}, {5, 0, 0, 0, 0, 0, 0, 0, 0},
        {6, 0, 0, 0, 0, 0, 0, 0, 0}, {7, 0, 0, 0, 0, 0, 0, 0, 0}, {8, 1, 0, 1, 1, 1, 1, 1, 1},
        {9, 1, 1, 1, 0, 0, 1, 0, 0},
    };
    TNaturezas n;
    // Has to stop the test on failure, since the loop below indexes the list by nature code.
    ASSERT_EQ(n.Lista().size(), 10u);
    EXPECT_TRUE(n.Disponiveis().empty());
    for (const auto &linha : tabela) {
        const TNatureza *nat = n.Busca(linha[0]);
        ASSERT_NE(nat, nullptr);
        // Busca returns the very object held in the list, and the position in the list equals the
        // code.
        EXPECT_EQ(nat, n.Lista()[static_cast<std::size_t>(linha[0])].get());
        EXPECT_EQ(!nat->Descricao().isEmpty(), linha[1] == 1) << linha[0];
        // The order must follow columns 2 to 8 of the table, because f[i] is compared with linha[2
        // + i]. For nature 9, f[0] is the notary flag and is checked against linha[2], which is 1.
        const bool f[7] = {nat->PermiteServicoNotarial, nat->PermitePlanoSaude, nat->PermiteFundoClube,
                           nat->PermiteDepositario, nat->PermiteRemessa, nat->PermiteSocioOstensivo,
                           nat->PermiteCopa};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(f[i], linha[2 + i] == 1) << "nature " << linha[0] << " flag " << i;
    }
    // Codes just outside 0 to 9 on either side give null, so callers have to test the result
    // before using it.
    EXPECT_EQ(n.Busca(10), nullptr);
    EXPECT_EQ(n.Busca(-1), nullptr);
    EXPECT_EQ(n.Busca(0)->Descricao(), QStringLiteral("Pessoa jurídica de direito privado"));
    EXPECT_EQ(n.Busca(2)->Descricao(), QStringLiteral("Órgãos, autarquias e fundações da administração pública "
                                                      "estadual, municipal ou do distrito federal"));
    EXPECT_EQ(n.Busca(NaturezaInicial)->Descricao(),
              QStringLiteral("Entidade com alteração de natureza jurídica (uso restrito)"));
    EXPECT_EQ(n.Busca(9)->Descricao(), QStringLiteral("Pessoa Física"));

    // The available natures form a separate list: emptying it leaves the full list at ten entries.
    n.AdicionaDisponivel(n.Busca(9));
    ASSERT_EQ(n.Disponiveis().size(), 1u);
    n.LimpaDisponiveis();
    EXPECT_TRUE(n.Disponiveis().empty());
    EXPECT_EQ(n.Lista().size(), 10u);
}

TEST(TNaturezaRra, Valida)
{
    struct Caso {
        const char16_t *texto;
        quint16 codigo;
    };
    // Valida returns a number instead of throwing, and empty text counts as valid. Blanks are
    // ignored when counting repeats, so "ca a a asa" has four a's in a row and fails, while "caaa
    // sa" has three and passes. At least one letter from A to Z is needed: "ação" has a and o,
    // "ÇÃÕÉ" has none. The limit is 50 characters.
    const Caso casos[] = {
        {u"", 0},
        {u"ab", 279},                 // too short
        {u"1234", 279},               // digits only
        {u"12-34/5", 279},            // no letter
        {u"caaaasa", 279},            // four equal letters in a row
        {u"ca a a asa", 279},         // also with blanks between them
        {u"caaa sa", 0},              // three are fine
        {u"a..b", 279},               // the same punctuation twice
        {u"ab,,cd", 279},
        {u"ab; ;cd", 279},
        {u"ab!!cd", 0},               // not one of the watched marks
        {u"ab|cd", 279},
        {u"ação", 0},
        {u"ÇÃÕÉ", 279},               // no letter A-Z
        {u"salario atrasado", 0},
        {u"abcdefghijabcdefghijabcdefghijabcdefghijabcdefghij", 0},   // 50
        {u"abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijk", 279}, // 51
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TNaturezaRra::Valida(QString::fromUtf16(c.texto)), c.codigo)
            << QString::fromUtf16(c.texto).toStdString();
}

// Contrasts three ways of storing a text. SetTexto throws on a bad one and keeps the old text;
// ValidaTexto stores it, returns the code and notifies nobody; AtribuiTexto stores it without
// raising and does notify.
TEST(TNaturezaRra, RefusedTextKeepsThePreviousOneCollectingPathsStoreAnyway)
{
    struct Contador : IObservavel {
        int n = 0;
        void Atualiza(IDadoBasico *) override { ++n; }
        void Desliga(IDadoBasico *) override {}
    } obs;
    TNaturezaRra n;
    n.AdicionaObservador(&obs);
    n.SetTexto(QStringLiteral("salario atrasado"));
    EXPECT_EQ(obs.n, 1);
    try {
        n.SetTexto(QStringLiteral("ab|cd"));
        // Reached only if SetTexto accepts the text, which would otherwise let the test pass
        // without checking the error.
        ADD_FAILURE();
    } catch (const TErro &e) {
        EXPECT_EQ(e.Codigo(), 279);
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Natureza dos rendimentos recebidos acumuladamente inválida: ab|cd."));
    }
    EXPECT_EQ(n.GetTexto(), QStringLiteral("salario atrasado"));
    EXPECT_EQ(obs.n, 1);

    EXPECT_EQ(n.ValidaTexto(QStringLiteral("1234")), 279);
    EXPECT_EQ(n.GetTexto(), QStringLiteral("1234"));
    EXPECT_EQ(obs.n, 1); // no notification
    // Without an argument, Valida judges the stored text, here the "1234" that ValidaTexto kept.
    EXPECT_EQ(n.Valida(), 279);
    // Two characters are too short to be valid, yet the text is stored and the observer count goes
    // from 1 to 2.
    n.AtribuiTexto(QStringLiteral("xx"));
    EXPECT_EQ(n.GetTexto(), QStringLiteral("xx"));
    EXPECT_EQ(obs.n, 2);
    // Clearing counts as a change and brings the third notification.
    n.Limpa();
    EXPECT_TRUE(n.GetTexto().isEmpty());
    EXPECT_EQ(obs.n, 3);
    n.RemoveObservador(&obs);
}

TEST(Processo, FreeTextsWithInformado)
{
    struct Contador : IObservavel {
        int n = 0;
        void Atualiza(IDadoBasico *) override { ++n; }
        void Desliga(IDadoBasico *) override {}
    } obs;
    TMunicipio m;
    m.AdicionaObservador(&obs);
    EXPECT_FALSE(m.Informado());
    // The surrounding blanks, the bar and the semicolons must come back unchanged: this text is
    // neither trimmed nor validated.
    m.SetTexto(QStringLiteral(" São Paulo|;; "));
    EXPECT_EQ(m.GetTexto(), QStringLiteral(" São Paulo|;; "));
    EXPECT_TRUE(m.Informado());
    // Unlike the text class above, a change here reaches no observer and shows only through
    // Alterado.
    EXPECT_EQ(obs.n, 0);
    EXPECT_TRUE(m.Alterado()); // so the item holding it is stored again
    m.SetAlterado(false);
    // Setting an equal text must not raise the flag again, so a holder isn't stored again for
    // nothing.
    m.SetTexto(m.GetTexto());
    EXPECT_FALSE(m.Alterado());
    TMunicipio outro;
    // The copy takes the text and marks the target as altered, but Informado stays behind, so the
    // target still counts as not informed.
    m.CopiaPara(outro);
    EXPECT_EQ(outro.GetTexto(), m.GetTexto());
    EXPECT_FALSE(outro.Informado());
    EXPECT_TRUE(outro.Alterado());
    m.Limpa();
    EXPECT_TRUE(m.GetTexto().isEmpty());
    // Informado survives Limpa: once a text has been set, clearing it doesn't return the object to
    // its initial state.
    EXPECT_TRUE(m.Informado());
    m.RemoveObservador(&obs);

    TProcesso p;
    TVara v;
    p.SetTexto(QStringLiteral("0001234-56.2014"));
    v.SetTexto(QStringLiteral("1ª Vara"));
    EXPECT_EQ(p.GetTexto(), QStringLiteral("0001234-56.2014"));
    EXPECT_EQ(v.GetTexto(), QStringLiteral("1ª Vara"));
}
