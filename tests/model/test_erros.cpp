/*
 * Follows a message from its code to the screen. A code selects a text in the catalogue,
 * FormataMensagem works the arguments into it, and TErro carries the result together with kind,
 * buttons and owner. TErros collects such errors and shares one warning count among all lists, so
 * constructing a list anywhere restarts the count for the others. Boxes are not really shown:
 * TempProgramDir records them in its messages member and supplies the queued answers. TqmtErro
 * draws on the same catalogue and formatting.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "model/Erros.h"
#include "model/Mensagens.h"
#include "model/Util.h"
#include "model/qmtErro.h"

namespace {

// Plain pointers to UTF-16 literals let the table be constant data; each text becomes a QString
// only when its case runs.
struct CasoFormato {
    quint16 codigo;
    const char16_t *argumentos;
    const char16_t *esperado;
};

// Arguments are separated by ";" and fill the %s markers from the left; what is left over follows
// after ": ". Code 34 with "1;22;33" puts 1 in its marker and appends ": 22;33" and the period.
// Filling works on the text as it then stands: for code 288, "x%s" brings in a new marker, y fills
// that one, z fills the next original marker, and the last marker is removed with the blank after
// it.
const CasoFormato casosFormato[] = {
    // One placeholder filled, period added.
    {34, u"123", u"CPF/CNPJ inválido: 123."},
    // Two placeholders; the "?" suppresses the period.
    {13, u"JOSE;0561", u"Confirma a exclusão do beneficiário JOSE para o código 0561?"},
    // No placeholder: the whole argument text after ": ".
    {108, u"X", u"Valor excede o máximo permitido pelo programa: 99.999.999.999,99: X."},
    {35, u"a;b", u"CPF inválido: a;b."},
    // Missing second argument: the placeholder goes with the "?" after it.
    {13, u"JOSE", u"Confirma a exclusão do beneficiário JOSE para o código ."},
    // Empty argument text: every placeholder goes with the character after it.
    {13, u"", u"Confirma a exclusão do beneficiário para o código ."},
    {35, u"", u"CPF inválido."},
    {1, u"", u"O declarante não pode ser beneficiário dele mesmo: ."},
    // Leftover arguments, separators included.
    {34, u"1;22;33", u"CPF/CNPJ inválido: 1: 22;33."},
    // A rest of one character is appended like a longer one.
    {34, u"1;2", u"CPF/CNPJ inválido: 1: 2."},
    // A trailing ";" appends nothing.
    {34, u"1;", u"CPF/CNPJ inválido: 1."},
    // An empty argument between two ";" and a leftover after it.
    {13, u"A;;B", u"Confirma a exclusão do beneficiário A para o código : B."},
    // A leading ";" empties the first placeholder.
    {288, u";a;b", u"O do a não pode ser igual ao b do declarante."},
    // A placeholder that comes in with an argument is filled in turn.
    {288, u"x%s;y;z", u"O xy do z não pode ser igual ao do declarante."},
    // A "?" that comes in through an argument suppresses the period.
    {34, u"ok?", u"CPF/CNPJ inválido: ok?"},
    {129, u"encerramento de espólio", u"Para declaração de encerramento de espólio a data deve ser informada."},
    // Texts that end in a blank keep it before the period.
    {106, u"", u"Houve um erro de inicialização do banco de dados. Mensagem retornada: ."},
    {0, u"", u"Sem erro."},
};

} // namespace

TEST(FormataMensagem, Casos)
{
    for (const CasoFormato &c : casosFormato) {
        // Names the failing row by its arguments, since several rows share a code.
        SCOPED_TRACE(QString::fromUtf16(c.argumentos).toStdString());
        EXPECT_EQ(TErro::FormataMensagem(c.codigo, QString::fromUtf16(c.argumentos)),
                  QString::fromUtf16(c.esperado))
            << "code " << c.codigo;
    }
}

TEST(TabelaMensagens, SpotChecks)
{
    // Codes run from 0 to 314, so 315, checked further down, is the first one past the end and
    // answers an empty text.
    EXPECT_EQ(TabelaMensagens.size(), 315u);
    EXPECT_EQ(TErro::TextoMensagem(0), QStringLiteral("Sem erro"));
    EXPECT_EQ(TErro::TextoMensagem(314), QStringLiteral("Mensagem de fim"));
    // The blank at the end belongs to the text; trimming the catalogue would change what
    // FormataMensagem builds from it.
    EXPECT_TRUE(TErro::TextoMensagem(106).endsWith(QStringLiteral("retornada: ")));
    EXPECT_EQ(TErro::TextoMensagem(140),
              QStringLiteral("Arquivo com extensão \"dbk\" é uma cópia de segurança. Utilize a opção ferramentas - "
                             "cópia de segurança - restaurar "));
    EXPECT_EQ(TErro::TextoMensagem(296),
              QStringLiteral("Já existe Zorv para o declarante no ano-calendário. As informações constantes do "
                             "registro DECPJ serão desconsideradas."));
    EXPECT_TRUE(TErro::TextoMensagem(301).endsWith(QStringLiteral("impressão.")));
    EXPECT_EQ(TErro::TextoMensagem(28),
              QStringLiteral("Indicador de tipo de declaração diferente de \"O\" (original) ou \"R\" (retificadora)"));
    EXPECT_TRUE(TErro::TextoMensagem(233).endsWith(QStringLiteral("em \"C:\\Declaracoes Gravadas VRQ\"")));
    EXPECT_EQ(TErro::TextoMensagem(293).count(QLatin1Char('\r')), 2);
    EXPECT_TRUE(TErro::TextoMensagem(293).contains(QStringLiteral("%s.\rPara restaurar")));
    EXPECT_TRUE(TErro::TextoMensagem(315).isEmpty());

    // Counts texts, not markers: a text with two %s adds one. A marker lost from a text would send
    // its argument to the leftovers at the end.
    int comMarcador = 0;
    for (int c = 0; c < QuantidadeMensagens; ++c)
        if (TErro::TextoMensagem(quint16(c)).contains(QStringLiteral("%s")))
            ++comMarcador;
    EXPECT_EQ(comMarcador, 72);
    // These pairs of codes carry identical texts, so a text does not identify its code.
    const std::pair<int, int> iguais[] = {{1, 179}, {19, 133}, {22, 23}, {45, 74}, {46, 238},
                                          {49, 198}, {70, 71}, {131, 169}, {134, 170}, {137, 171}};
    for (auto [a, b] : iguais)
        EXPECT_EQ(TErro::TextoMensagem(quint16(a)), TErro::TextoMensagem(quint16(b))) << a << " " << b;
}

TEST(TErro, FactoriesButtonsAndMessage)
{
    TErro e = TErro::Create(108, QStringLiteral("X"), 0);
    // The last argument only matters as zero or not: a nonzero one sets 0x400 in the buttons. So 5
    // gives 4 | 0x400 = 0x404, and further down 7 gives 3 | 0x400 = 0x403.
    EXPECT_EQ(e.Botoes(), 4);
    EXPECT_EQ(e.Gravidade(), 1);
    EXPECT_EQ(e.Message(), e.Mensagem());
    EXPECT_STREQ(e.what(), e.Message().toUtf8().constData());
    EXPECT_EQ(TErro::Create(108, QStringLiteral("X"), 5).Botoes(), 0x404);
    EXPECT_EQ(TErro::CreateTipo(15, QString(), 3, 3, 0).Botoes(), 3);
    EXPECT_EQ(TErro::CreateTipo(15, QString(), 3, 3, 7).Botoes(), 0x403);

    TErros lista(false);
    TErro p = TErro::CreatePendencia(35, QStringLiteral("123"), 1, 4, 0, QStringLiteral("1"), QStringLiteral("2"), 15);
    EXPECT_EQ(p.AQuemPertence(), QStringLiteral("1"));
    EXPECT_EQ(p.QuemEh(), QStringLiteral("2"));
    EXPECT_EQ(p.Objeto(), 15);
    // Texto is the bare catalogue text, without the argument and the closing period that Message
    // has.
    EXPECT_EQ(p.Texto(), QStringLiteral("CPF inválido"));
    EXPECT_EQ(p.Message(), QStringLiteral("CPF inválido: 123."));
}

TEST(TErro, DescendantsKeepTheirClassWhenRaisedAndCollected)
{
    try {
        // A throw uses the static type of its expression, so Create must return the descendant
        // itself. If it returned a TErro, the class would be lost and the cast in the handler
        // would give null.
        throw EContribuinteInvalido::Create(35, QStringLiteral("123.456.789-00"), 0);
    } catch (const TErro &e) {
        EXPECT_NE(dynamic_cast<const EContribuinteInvalido *>(&e), nullptr);
        EXPECT_EQ(e.Message(), QStringLiteral("CPF inválido: 123.456.789-00."));
    }
    TErros lista;
    lista.Adiciona(EFoneInvalido::CreatePendencia(53, QString(), 1, 4, 0, {}, {}, 17));
    ASSERT_EQ(lista.Quantidade(), 1);
    // The list must store a copy of the descendant's own type; copying it as a TErro would make
    // this cast fail.
    EXPECT_NE(dynamic_cast<EFoneInvalido *>(lista.Item(0)), nullptr);
    // Item counts from 0 and answers null past the end, so index 1 of a one-entry list is null.
    EXPECT_EQ(lista.Item(1), nullptr);
    EXPECT_FALSE(lista.SemErros());
}

namespace {
// Counts live objects, to see that a list frees what it drops.
struct EContado : TErroDe<EContado> {
    static inline int vivos = 0;
    EContado() { ++vivos; }
    // The implicit copy constructor would not count, while the destructor counts down for copies
    // too, and vivos would drift below the true number.
    EContado(const EContado &o) : TErroDe<EContado>(o) { ++vivos; }
    ~EContado() override { --vivos; }
};
// Builds an entry of kind 0, a warning. The result depends on the shared count: once the limit has
// been passed it comes back empty, with code 0.
TErro aviso(quint16 codigo = 52)
{
    return TErro::CreatePendencia(codigo, QString(), 0, 4, 0, QStringLiteral("1"), QStringLiteral("x"), 21);
}
} // namespace

TEST(TErros, WarningLimitIsProgramWideAndRestartedByEveryNewList)
{
    TErros limitada(true);
    TErros livre(false);
    // Fills the list exactly to the limit. LimiteAtingido is still false at 5000 and turns true
    // with the next warning, which is the first one dropped.
    for (int i = 0; i < 5000; ++i)
        limitada.Adiciona(aviso());
    EXPECT_EQ(limitada.Quantidade(), 5000);
    EXPECT_EQ(TErros::ContagemAvisos(), 5000);
    EXPECT_FALSE(TErros::LimiteAtingido());
    EXPECT_TRUE(limitada.SemErros());

    {
        // Taken before the call, so that an equal number afterwards proves that neither the
        // temporary nor a copy in the list is still alive.
        const int antes = EContado::vivos;
        limitada.Adiciona(EContado::CreatePendencia(52, QString(), 0, 4, 0, {}, {}, 21)); // the 5001st warning
        EXPECT_EQ(EContado::vivos, antes); // dropped and freed
    }
    EXPECT_TRUE(TErros::LimiteAtingido());
    EXPECT_EQ(limitada.Quantidade(), 5000);
    // The dropped warning was counted as well, so the count is one more than the number of
    // entries.
    EXPECT_EQ(TErros::ContagemAvisos(), 5001);

    // The limit holds back warnings only. This entry is of kind 1, so it is stored as number 5001
    // and SemErros turns false.
    limitada.Adiciona(TErro::CreatePendencia(35, QString(), 1, 4, 0, {}, {}, 15));
    EXPECT_EQ(limitada.Quantidade(), 5001);
    EXPECT_FALSE(limitada.SemErros());

    // Past the limit a warning is left empty; an error is still made.
    TErro vazio = aviso();
    EXPECT_EQ(vazio.Codigo(), 0);
    EXPECT_TRUE(vazio.Message().isEmpty());
    EXPECT_TRUE(vazio.AQuemPertence().isEmpty());
    EXPECT_EQ(TErro::CreatePendencia(35, QString(), 1, 4, 0, {}, {}, 15).Codigo(), 35);

    // A list without the limit keeps its warnings; they are no longer counted.
    livre.Adiciona(aviso());
    // The limit is still reached at this point, so aviso() delivered an empty object; the list
    // without the limit stores it as an entry all the same.
    EXPECT_EQ(livre.Quantidade(), 1);
    EXPECT_EQ(TErros::ContagemAvisos(), 5001);

    // A new list restarts the counting for every list.
    TErros nova(true);
    EXPECT_FALSE(TErros::LimiteAtingido());
    EXPECT_EQ(TErros::ContagemAvisos(), 0);
    limitada.Adiciona(aviso(52));
    // What decides is the shared count and not the length of the list: after the restart limitada
    // accepts a warning again, though it already holds 5000 of them.
    EXPECT_EQ(limitada.Quantidade(), 5002);
    EXPECT_EQ(TErros::LimiteErros(), 5000);
    EXPECT_EQ(TErros::LimiteAvisos(), 5000);

    limitada.Limpa();
    EXPECT_EQ(limitada.Quantidade(), 0);
    EXPECT_TRUE(limitada.SemErros());
    EXPECT_EQ(TErros::ContagemAvisos(), 1); // Limpa does not restart the count
}

TEST(TErros, RemoveCodigoTakesOutAndFreesEveryEntryOfTheCode)
{
    const int antes = EContado::vivos;
    {
        TErros lista;
        // Two entries of the code stand side by side and a third follows a survivor. A removal
        // loop that steps forward after each deletion would skip the second one.
        lista.Adiciona(EContado::CreatePendencia(51, QString(), 1, 4, 0, {}, {}, 21));
        lista.Adiciona(EContado::CreatePendencia(51, QString(), 1, 4, 0, {}, {}, 21));
        lista.Adiciona(aviso(52));
        lista.Adiciona(EContado::CreatePendencia(51, QString(), 1, 4, 0, {}, {}, 21));
        // Only the three EContado entries are counted; the one from aviso is a plain TErro.
        EXPECT_EQ(EContado::vivos, antes + 3);
        EXPECT_TRUE(lista.ContemCodigo(51));
        lista.RemoveCodigo(51);
        EXPECT_EQ(EContado::vivos, antes);
        ASSERT_EQ(lista.Quantidade(), 1);
        EXPECT_EQ(lista.Item(0)->Codigo(), 52);
        EXPECT_FALSE(lista.ContemCodigo(51));
        // Stays in the list when the block ends, so the last check also covers what the list's
        // destructor frees.
        lista.Adiciona(EContado::Create(98));
    }
    EXPECT_EQ(EContado::vivos, antes);
}

TEST(CaixaMensagem, KindDecidesCaptionIconAndButtons)
{
    testsupport::TempProgramDir dir;
    // Confirmation is listed twice because its answer comes from the user: both 6 and 7 must be
    // returned as given. The other kinds return 1.
    struct Caso {
        quint8 tipo;
        const char16_t *titulo;
        unsigned flags;
        int resposta;
    } casos[] = {
        {0, u"Aviso", 0x40, 1},
        {1, u"Erro", 0x10, 1},
        {2, u"Informação", 0x40, 1},
        {3, u"Confirmação", 0x24, 6},
        {3, u"Confirmação", 0x24, 7},
    };
    for (const Caso &c : casos) {
        // Drops the box recorded in the previous round, so that shown[0] belongs to this case.
        dir.messages.clear();
        if (c.tipo == 3)
            dir.messages.answers = {c.resposta};
        // The last two arguments are the same in every round, so differences in caption, flags and
        // answer come from the kind alone.
        EXPECT_EQ(CaixaMensagem(QStringLiteral("texto"), c.tipo, 4, 99), c.resposta);
        ASSERT_EQ(dir.messages.shown.size(), 1u);
        EXPECT_EQ(dir.messages.shown[0].caption, QString::fromUtf16(c.titulo));
        EXPECT_EQ(dir.messages.shown[0].flags, c.flags);
        EXPECT_EQ(dir.messages.shown[0].text, QStringLiteral("texto"));
    }
}

TEST(ExibeMensagem, SilentWhileThePendingWindowChecksAndCallsTheErrorHandler)
{
    testsupport::TempProgramDir dir;
    bool pendencias = false;
    int minimizada = 0;
    int pendenciasMinimizada = 0;
    int tratador = 0;
    // The hooks are global and the lambdas refer to locals of this test, so they are all reset at
    // the end; a message shown by a later test would otherwise reach variables that no longer
    // exist.
    FoPendenciasVerificando = [&] { return pendencias; };
    FoPendenciasMinimiza = [&] { ++pendenciasMinimizada; };
    FoPesquisarMinimiza = [&] { ++minimizada; };
    TErro::DefineTratadorErro([&] { ++tratador; });

    TErro e = TErro::Create(35, QStringLiteral("1"), 0);
    // An error box does three things besides showing: it minimises both windows through the hooks
    // and calls the registered error handler once.
    EXPECT_EQ(e.Exibe(), 1);
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.shown[0].caption, QStringLiteral("Erro"));
    EXPECT_EQ(dir.messages.shown[0].text, QStringLiteral("CPF inválido: 1."));
    EXPECT_EQ(tratador, 1);
    EXPECT_EQ(minimizada, 1);

    EXPECT_EQ(TErro::ExibeMensagem(QStringLiteral("aviso"), 0), 1);
    EXPECT_EQ(tratador, 1); // only after error boxes

    // Shown, a message first minimises the pending-errors window, which
    // stays on top; suppressed while its check runs, a confirmation answers
    // 0 (not Yes).
    EXPECT_EQ(pendenciasMinimizada, 2);
    pendencias = true;
    // The queued 6 makes the suppression visible: a box that was really shown would return it,
    // while the suppressed one returns 0.
    dir.messages.answers = {6};
    EXPECT_EQ(TErro::ExibeMensagem(TErro::FormataMensagem(15, QString()), 3, 3, 0), 0);
    EXPECT_EQ(dir.messages.shown.size(), 2u);
    // The search window is minimised even for the suppressed message, so its counter goes from 2
    // to 3 while the count of boxes stays at 2.
    EXPECT_EQ(minimizada, 3);
    EXPECT_EQ(pendenciasMinimizada, 2);

    FoPendenciasVerificando = nullptr;
    FoPendenciasMinimiza = nullptr;
    FoPesquisarMinimiza = nullptr;
    TErro::DefineTratadorErro(nullptr);
}

TEST(TqmtErro, MessageFromCatalogue)
{
    // The arguments are code, value and field, in that order. The text passes through the same
    // formatting as in TErro, which is where the closing period comes from.
    TqmtErro a = TqmtErro::Create(312, 0, 3);
    EXPECT_EQ(a.Mensagem(), QStringLiteral("Código de receita não permitido para o país informado."));
    EXPECT_EQ(a.Campo(), 3);
    EXPECT_EQ(a.Codigo(), 312);
    TqmtErro b = TqmtErro::CreateArgumento(34, QStringLiteral("1"), 1, 8);
    EXPECT_EQ(b.Mensagem(), QStringLiteral("CPF/CNPJ inválido: 1."));
    EXPECT_EQ(b.Argumento(), QStringLiteral("1"));
    EXPECT_EQ(b.Valor(), 1);
    // A text set by hand replaces the formatted one as it stands, with no period added.
    b.SetMensagem(QStringLiteral("outro"));
    EXPECT_EQ(b.Mensagem(), QStringLiteral("outro"));
}
