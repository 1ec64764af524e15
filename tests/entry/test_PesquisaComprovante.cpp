// The income-statement search built from the window's boxes (each typed value
// bound as a parameter) and the typing limits of the statement's memos.
#include <gtest/gtest.h>

#include "entry/FiltroPesquisaComprovante.h"
#include "entry/LimitesMemoComprovante.h"
#include "model/Erros.h"

#include <QKeyEvent>

namespace {

using C = TCriteriosPesquisaComprovante;
using Parametros = QList<QPair<QString, QString>>;

// Values go through UTF-8 and names through Latin-1; the pair is compared as a whole, so a right
// value under a wrong parameter name fails.
QPair<QString, QString> P(const char *nome, const char *valor)
{
    return qMakePair(QString::fromLatin1(nome), QString::fromUtf8(valor));
}

// The line break at the end is dropped when the expected text is put together, because the middle
// part brings its own.
const char *const Cabeca = "Select distinct * from BUSCA_BENEFICIARIO_RRA_PROX(:IN_PF_PJ_IN, :NR_PF_PJ_IN)\n";
const char *const Fim = "\norder by in_pf_pj, nr_pf_pj";

TEST(PesquisaComprovante, EachCriterionGivesItsLinesAndBoundValues)
{
    // One row of typed boxes with the lines and values they must add. Whatever is the same in
    // every search, the head, the order and the procedure's two parameters, is left out and added
    // by the loop.
    struct Caso {
        const char *descricao;
        const char *ni;
        int criterioNi;
        const char *nome;
        int criterioNome;
        const char *linhas; // between the head and the order
        Parametros parametros; // after the procedure's two
    };
    // The number criteria bound a range by padding: nothing typed for a CPF start runs from nine
    // zeros to nine nines, while twelve typed digits of a CNPJ leave nothing to pad, so both ends
    // are 112223330001. The first condition opens with WHERE and later ones with AND, whichever
    // box they come from. The spacing after AND varies between rows and is compared exactly.
    const Caso casos[] = {
        {"nothing typed", "", C::Completo, "", C::Inicio, "", {}},
        {"only companies: the number is ignored", "123", C::SomentePJ, "", C::Inicio,
         "    WHERE  IN_PF_PJ = '2'\n    AND  NR_PF_PJ >= '000000000000'", {}},
        {"every person", "", C::ParteInicialCpf, "", C::Inicio,
         "    WHERE  IN_PF_PJ = '1'\n    AND  NR_PF_PJ >= :NR_DE\n    AND  NR_PF_PJ <= :NR_ATE",
         {P("NR_DE", "000000000"), P("NR_ATE", "999999999")}},
        {"a whole CNPJ root as its start", "11.222.333/0001", C::ParteInicialCnpj, "", C::Inicio,
         "    WHERE  IN_PF_PJ = '2'\n    AND  NR_PF_PJ >= :NR_DE\n    AND  NR_PF_PJ <= :NR_ATE",
         {P("NR_DE", "112223330001"), P("NR_ATE", "112223330001")}},
        {"a whole CPF, without its check digits", "111.444.777-35", C::Completo, "", C::Inicio,
         "    WHERE  IN_PF_PJ = :IN_PF_PJ\n    AND  NR_PF_PJ = :NR_PF_PJ",
         {P("IN_PF_PJ", "1"), P("NR_PF_PJ", "111444777")}},
        {"start of a name with an apostrophe and accents, after a number", "", C::SomentePF, "joão d'ávila",
         C::Inicio,
         "    WHERE  IN_PF_PJ = '1'\n    AND  NR_PF_PJ >= '000000000'\n"
         "    AND  UPPER(NM_NM_EMPR) >= :NOME\n    AND UPPER(NM_NM_EMPR) <= :NOME_ATE",
         {P("NOME", "JOAO D'AVILA"), P("NOME_ATE", "JOAO D'AVILAzzzzzzzzzzz")}},
        {"first word alone: the range only", "", C::Completo, "Silva", C::PrimeiraPalavra,
         "    WHERE  UPPER(NM_NM_EMPR) >= :NOME\n    AND  UPPER(NM_NM_EMPR) <= :NOME_ATE",
         {P("NOME", "SILVA"), P("NOME_ATE", "SILVAzzzzzzzzzzz")}},
        {"first word of two: the range and the pattern", "", C::Completo, "jose da silva", C::PrimeiraPalavra,
         "    WHERE  UPPER(NM_NM_EMPR) >= :NOME\n    AND  UPPER(NM_NM_EMPR) <= :NOME_ATE\n"
         "    AND  UPPER(NM_NM_EMPR) LIKE :PADRAO",
         {P("NOME", "JOSE"), P("NOME_ATE", "JOSEzzzzzzzzzzz"), P("PADRAO", "JOSE%DA%SILVA%")}},
        {"all words anywhere", "", C::Completo, "jose silva", C::TodasAsPalavras,
         "    WHERE  UPPER(NM_NM_EMPR) LIKE :PADRAO", {P("PADRAO", "%JOSE%SILVA%")}},
        {"exact name", "", C::Completo, "Maria Souza", C::Exato, "    WHERE  NM_NM_EMPR = :NOME",
         {P("NOME", "MARIA SOUZA")}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.descricao);
        C c;
        // UTF-8 matters for the row with "joão d'ávila": its accents must arrive intact for the
        // search to turn them into "JOAO D'AVILA".
        c.ni = QString::fromUtf8(caso.ni);
        c.criterioNi = caso.criterioNi;
        c.nome = QString::fromUtf8(caso.nome);
        c.criterioNome = caso.criterioNome;
        const TPesquisaComprovante p = MontaPesquisaComprovante(c);
        const QString meio = QString::fromUtf8(caso.linhas);
        // The head loses its closing line break, and one is put back only when there are condition
        // lines. With nothing typed the result is the head followed directly by the order clause,
        // without an empty line between them.
        EXPECT_EQ(p.sql, QString::fromLatin1(Cabeca).chopped(1) + (meio.isEmpty() ? QString() : u'\n' + meio) +
                             QString::fromLatin1(Fim));
        // The procedure's own arguments come first and stay "1" and nine zeros even when the
        // search is for companies; the kind wanted is filtered by the WHERE lines instead.
        Parametros esperados{P("IN_PF_PJ_IN", "1"), P("NR_PF_PJ_IN", "000000000")};
        esperados << caso.parametros;
        EXPECT_EQ(p.parametros, esperados);
    }
}

TEST(PesquisaComprovante, AWrongWholeNumberStopsTheSearch)
{
    C c;
    // With check digits 35 this number is accepted in the table above, so only the final 00 can
    // cause the error.
    c.ni = QStringLiteral("111.444.777-00");
    EXPECT_THROW(MontaPesquisaComprovante(c), TErro);
}

TEST(PesquisaComprovante, NothingSearchedIsAnEmptyResult)
{
    // The statement selects the same kind of columns but asks for in_pf_pj = 0, whereas the
    // searches above use kinds '1' and '2'.
    EXPECT_EQ(SqlPesquisaComprovanteVazia(),
              QStringLiteral("select Beneficiarios.in_pf_pj, beneficiarios.nr_pf_pj, beneficiarios.nm_nm_empr\n"
                             "from   Beneficiarios where in_pf_pj = 0"));
}

// Builds n lines of equal width with n - 1 line breaks and none at the end, so the line count is
// exact. Linhas(15, 80) is 15 * 80 + 14 = 1214 characters; Linhas(17) is only 33, which keeps the
// character limit out of the line tests.
QString Linhas(int n, int largura = 1)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QString(largura, u'x');
    return l.join(u'\n');
}

TEST(LimitesMemoComprovante, EachMemoRefusesOnlyWhatPassesItsLimit)
{
    using T = TTeclaMemo;
    const QString linhas = QStringLiteral("Limite de linhas ultrapassado.");
    const QString caracteres = QStringLiteral("Limite de caracteres ultrapassado.");
    // The text is the memo's content before the key takes effect, which is why fifteen lines with
    // Enter already count as a sixteenth. An expected {} stands for the answer's default values,
    // used where the key is let through.
    struct Caso {
        const char *descricao;
        bool pf;
        QString texto;
        T tecla;
        TRespostaTeclaMemo esperada;
    };
    // Rows stand on each side of a limit. At fifteen lines a letter passes and Enter does not; at
    // seventeen the answer also asks for a cut to 15. The company rows of 1214 characters accept a
    // letter, so the limit that stops a person's memo at 201 characters does not apply there.
    // Editing keys pass even beyond a limit, otherwise an overfull memo could not be shortened.
    const Caso casos[] = {
        {"person, within limits", true, Linhas(3), T::Acrescenta, {}},
        {"person, a sixteenth line", true, Linhas(15), T::Enter, {false, linhas, -1}},
        {"person, a letter on the fifteenth line", true, Linhas(15), T::Acrescenta, {}},
        {"person, pasted over fifteen lines is cut back", true, Linhas(17), T::Acrescenta, {false, linhas, 15}},
        {"person, 201 characters refuse a letter", true, QString(201, u'a'), T::Acrescenta, {false, caracteres, -1}},
        {"person, 201 characters let Backspace through", true, QString(201, u'a'), T::Edita, {}},
        {"person, 17 lines let Delete through", true, Linhas(17), T::Edita, {}},
        {"company, a sixteenth line is refused", false, Linhas(15, 80), T::Enter, {false, linhas, -1}},
        {"company, a letter on the fifteenth line", false, Linhas(15, 80), T::Acrescenta, {}},
        {"company, editing at fifteen lines", false, Linhas(15), T::Edita, {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.descricao);
        const TRespostaTeclaMemo r = caso.pf ? AvaliaTeclaInfComplPF(caso.texto, caso.tecla)
                                             : AvaliaTeclaInfComplPJ(caso.texto, caso.tecla);
        EXPECT_EQ(r.aceita, caso.esperada.aceita);
        EXPECT_EQ(r.mensagem, caso.esperada.mensagem);
        // The value -1 means the text is left as it is; 15 is the number of lines to keep.
        EXPECT_EQ(r.linhasMantidas, caso.esperada.linhasMantidas);
    }
}

TEST(LimitesMemoComprovante, KeysAreToldApartByWhatTheyDo)
{
    // The event is built by hand and passed straight to the classifier, so no window or focus is
    // needed. Its text is given explicitly because some keys below carry control characters.
    const auto classe = [](int tecla, Qt::KeyboardModifiers m, const QString &texto) {
        return ClassificaTeclaMemo(QKeyEvent(QEvent::KeyPress, tecla, m, texto));
    };
    // Backspace carries the text "\b", so having text is not enough to count as adding some.
    EXPECT_EQ(classe(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b")), TTeclaMemo::Edita);
    EXPECT_EQ(classe(Qt::Key_Delete, Qt::NoModifier, QString()), TTeclaMemo::Edita);
    EXPECT_EQ(classe(Qt::Key_Left, Qt::NoModifier, QString()), TTeclaMemo::Edita);
    EXPECT_EQ(classe(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")), TTeclaMemo::Enter);
    EXPECT_EQ(classe(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")), TTeclaMemo::Acrescenta);
    // Ctrl+C also carries a control character but inserts nothing, while Ctrl+V does insert and
    // must meet the limits like a typed letter.
    EXPECT_EQ(classe(Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03")), TTeclaMemo::Edita);
    EXPECT_EQ(classe(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")), TTeclaMemo::Acrescenta);
}

} // namespace
