/*
 * Checks the rules for taxpayer numbers, names, receipt numbers and process numbers, both in
 * static functions that return a code, with 0 for accepted, and in objects that hold a text. The
 * objects have two ways in: SetNi and SetTexto validate first and raise, keeping the old content,
 * while the Atribui methods store the text anyway and report to the TErros list linked by
 * SetErros. Verifica methods instead add their findings to a list passed in the call. A
 * contributor joins a number and a name, and the kind of the number selects the rules for the
 * name.
 */
#include <gtest/gtest.h>

#include "model/Contribuinte.h"
#include "model/NumeroRecibo.h"
#include "model/qmtNrProcesso.h"

namespace {
// Reads up to the terminating zero, so a null pointer must not be passed. The tables use UTF-16
// literals to carry accented letters intact.
QString Q(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// Runs f and answers the code of the EContribuinteInvalido it raises (0 when none).
template <class F>
int codigoLevantado(F f, QString *mensagem = nullptr)
{
    try {
        f();
    } catch (const EContribuinteInvalido &e) {
        // The message is written only when something is raised, so a string reused over several
        // calls keeps the earlier message after a call that succeeds. Exceptions of other types
        // pass through and fail the test.
        if (mensagem)
            *mensagem = e.Message();
        return e.Codigo();
    }
    return 0;
}
} // namespace

TEST(Cpf, ValidaCpf)
{
    // The check wants exactly 11 bare digits, so a masked number is refused with 35 and callers
    // must strip the mask first. 00000000191 is refused although 91 are the right check digits for
    // 000000001, and so are numbers of one repeated digit. Only the empty text depends on
    // aceitaVazio.
    struct {
        const char16_t *texto;
        bool aceitaVazio;
        int codigo;
    } casos[] = {
        {u"11144477735", false, 0},  {u"12345678909", false, 0},  {u"11144477736", false, 35},
        {u"111444777", false, 35},   {u"", false, 38},            {u"", true, 0},
        {u"11111111111", false, 35}, {u"00000000000", false, 35}, {u"00000000191", false, 35},
        {u"1114447773a", false, 35}, {u"111.444.777-35", false, 35},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TCpf::ValidaCpf(Q(c.texto), c.aceitaVazio), c.codigo) << Q(c.texto).toStdString();
    EXPECT_EQ(TCpf::CalculaDV(QStringLiteral("111444777")), QStringLiteral("35"));
    // Eight digits, or a character that is not a digit, give an empty text instead of an error. A
    // caller that appends the result must expect the number to stay short.
    EXPECT_EQ(TCpf::CalculaDV(QStringLiteral("11144477")), QString());
    EXPECT_EQ(TCpf::CalculaDV(QStringLiteral("11144477x")), QString());
}

TEST(Cnpj, ValidaCnpj)
{
    // A CNPJ is eight digits of root, four of branch and two check digits. With matriz on, 0002 is
    // refused with 20 although its digits 62 are right. The root of eight twos also has right
    // check digits, 91, and is refused for the repetition alone, while a root of eight zeros is
    // accepted.
    struct {
        const char16_t *texto;
        bool matriz;
        bool aceitaVazio;
        int codigo;
    } casos[] = {
        {u"11222333000181", false, false, 0},  {u"11222333000181", true, false, 0},
        {u"11222333000262", false, false, 0},  {u"11222333000262", true, false, 20},
        {u"11222333000182", false, false, 36}, {u"1122233300018", false, false, 36},
        {u"11222333000000", false, false, 36}, // branch 0000
        {u"22222222000191", false, false, 36}, // root of eight equal digits
        {u"00000000000191", false, false, 0},  {u"", false, false, 39},
        {u"", false, true, 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TCnpj::ValidaCnpj(Q(c.texto), c.matriz, c.aceitaVazio), c.codigo) << Q(c.texto).toStdString();
    EXPECT_EQ(TCnpj::CalculaDV(QStringLiteral("112223330001")), QStringLiteral("81"));
}

TEST(Ni, MasksAndKinds)
{
    QString t = QStringLiteral("11144477735");
    TCpf::FormataCpf(t);
    EXPECT_EQ(t, QStringLiteral("111.444.777-35"));
    // The mask functions change the text in place and leave a text of the wrong length as it was,
    // here ten digits.
    t = QStringLiteral("1114447773");
    TCpf::FormataCpf(t);
    EXPECT_EQ(t, QStringLiteral("1114447773"));
    t = QStringLiteral("11222333000181");
    TCnpj::FormataCnpj(t);
    EXPECT_EQ(t, QStringLiteral("11.222.333/0001-81"));
    TNi::RemoveMascara(t);
    EXPECT_EQ(t, QStringLiteral("11222333000181"));
    t = QStringLiteral("123456789012");
    // Formatting looks at the shape only: the check digits of 1234567890 are 91, yet 12 is masked
    // without complaint.
    TNumeroRecibo::Formata(t);
    EXPECT_EQ(t, QStringLiteral("12.34.56.78.90-12"));
    TNumeroRecibo::RetiraMascara(t);
    EXPECT_EQ(t, QStringLiteral("123456789012"));

    // The kind is told by length alone, with or without check digits: 9 or 11 is a CPF, 12 or 14 a
    // CNPJ, 15 and 20 a process. The value 0 means undetermined.
    const struct {
        int tamanho;
        int tipo;
    } tipos[] = {{9, 1}, {10, 0}, {11, 1}, {12, 2}, {14, 2}, {15, 3}, {20, 3}, {21, 0}, {0, 0}};
    for (auto c : tipos)
        EXPECT_EQ(TNiContribuinte::TipoNi(QString(c.tamanho, u'1')), c.tipo) << c.tamanho;
    EXPECT_EQ(TNiContribuinte::ValidaNi(QStringLiteral("1234567890"), 0, false, false), 34);
    // In the automatic kind an empty text has no length to go by, so it gives 34 even though empty
    // is allowed by the last argument.
    EXPECT_EQ(TNiContribuinte::ValidaNi(QString(), 0, false, true), 34);
    EXPECT_EQ(TNiContribuinte::ValidaNi(QStringLiteral("11222333000262"), 0, true, false), 20);
    // A kind given by the caller wins over the length: a valid CPF checked as kind 2 is a wrong
    // CNPJ.
    EXPECT_EQ(TNiContribuinte::ValidaNi(QStringLiteral("11144477735"), 2, false, false), 36);

    EXPECT_EQ(TNi::FilialCnpj(QStringLiteral("11.222.333/0002-62"), false), QStringLiteral("0002"));
    EXPECT_EQ(TNi::FilialCnpj(QStringLiteral("11.222.333/0002-62"), true), QString());
    EXPECT_EQ(TNi::FilialCnpj(QStringLiteral("111.444.777-35"), false), QString());
}

TEST(Processo, ValidaProcessoAndNrProcesso)
{
    struct {
        const char16_t *texto;
        int processo; // class-level check of a judicial process
        int nr;       // the accumulated-income process number
    } casos[] = {
        {u"0000", 37, 0},
        {u"12345AB", 0, 0},
        {u"ABC12", 174, 174},
        {u"123-45", 173, 173},
        {u"12 345", 173, 173},
        {u"12345678901234567890", 0, 0},
        {u"123456789012345678901", 37, 37},
        {u"12345678901234567890-", 173, 37}, // the length comes first for the number
        {u"", 40, 40},
        {u"Ç123", 173, 173},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(TNiProcesso::ValidaProcesso(Q(c.texto), false), c.processo) << Q(c.texto).toStdString();
        EXPECT_EQ(TNrProcesso::ValidaNumero(Q(c.texto), false), c.nr) << Q(c.texto).toStdString();
    }
    EXPECT_EQ(TNiProcesso::ValidaProcesso(QString(), true), 0);
}

TEST(NumeroRecibo, Valida)
{
    // A receipt number is ten digits plus two check digits, so 1234567890 becomes 123456789091.
    // One digit fewer, a wrong last digit and all zeros share code 42.
    EXPECT_EQ(TNumeroRecibo::CalculaDV(QStringLiteral("1234567890")), QStringLiteral("91"));
    EXPECT_EQ(TNumeroRecibo::Valida(QStringLiteral("123456789091")), 0);
    EXPECT_EQ(TNumeroRecibo::Valida(QStringLiteral("123456789092")), 42);
    EXPECT_EQ(TNumeroRecibo::Valida(QStringLiteral("12345678909")), 42);
    EXPECT_EQ(TNumeroRecibo::Valida(QStringLiteral("000000000000")), 42);
}

TEST(TNi, RaisingSetterStoresNothingOnFailure)
{
    TCpf cpf;
    // The mask is taken off before validating and storing; GetNiFormatado puts it back when asked.
    cpf.SetNi(QStringLiteral("111.444.777-35"));
    EXPECT_EQ(cpf.GetNi(), QStringLiteral("11144477735"));
    EXPECT_EQ(cpf.GetNiFormatado(), QStringLiteral("111.444.777-35"));
    EXPECT_EQ(cpf.GetTextoExibicao(), QStringLiteral("111.444.777-35"));
    EXPECT_EQ(cpf.GetNiSemDV(), QStringLiteral("111444777"));
    cpf.SetAlterado(false);

    QString mensagem;
    // The refused number appears masked in the message although it was typed bare. Neither the
    // stored number nor the changed flag moves, so a failed entry does not mark the data as
    // modified.
    EXPECT_EQ(codigoLevantado([&] { cpf.SetNi(QStringLiteral("11144477736")); }, &mensagem), 35);
    EXPECT_EQ(mensagem, QStringLiteral("CPF inválido: 111.444.777-36."));
    EXPECT_EQ(cpf.GetNi(), QStringLiteral("11144477735"));
    EXPECT_FALSE(cpf.Alterado());

    // Check digits computed again from the number without them.
    TCpf outro;
    outro.SetNiSemDV(QStringLiteral("123456789"));
    EXPECT_EQ(outro.GetNi(), QStringLiteral("12345678909"));
    EXPECT_EQ(codigoLevantado([&] { outro.SetNiSemDV(QStringLiteral("12345678")); }), 35);
    EXPECT_EQ(outro.GetNi(), QStringLiteral("12345678909"));

    TRespCnpj resp;
    // This type answers 192 both for an empty text and for a wrong number, where the plain CNPJ
    // check gives 39 and 36.
    EXPECT_EQ(codigoLevantado([&] { resp.SetNi(QString()); }), 192);
    EXPECT_EQ(codigoLevantado([&] { resp.SetNi(QStringLiteral("11144477736")); }), 192);

    TCnpj cnpj;
    // The partial mask is stripped first, then 81 is computed for 112223330001 and appended.
    cnpj.SetNiSemDV(QStringLiteral("11.222.333/0001"));
    EXPECT_EQ(cnpj.GetNiFormatado(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(cnpj.RaizCnpj(), QStringLiteral("11222333"));
    EXPECT_EQ(cnpj.GetNiSemDV(), QStringLiteral("112223330001"));
    cnpj.SetMatriz(true);
    // The number is a valid branch, so 20 comes only from the head-office restriction switched on
    // just before.
    EXPECT_EQ(codigoLevantado([&] { cnpj.SetNi(QStringLiteral("11222333000262")); }), 20);

    cnpj.Limpa();
    EXPECT_TRUE(cnpj.GetNi().isEmpty());
    EXPECT_TRUE(cnpj.GetNiFormatado().isEmpty());
}

TEST(TNi, CollectingSetterStoresAndReportsToTheLinkedList)
{
    TErros erros;
    TCpf cpf;
    cpf.AtribuiNi(QStringLiteral("11144477736")); // no list linked: stored, nothing reported
    EXPECT_EQ(cpf.GetNi(), QStringLiteral("11144477736"));
    // The list is linked by address, so it is declared before the number and outlives it. Linking
    // does not bring in the earlier failure, which is why one error is expected after two refused
    // numbers.
    cpf.SetErros(&erros);
    cpf.AtribuiNi(QStringLiteral("111.444.777-36"));
    EXPECT_EQ(cpf.GetNiFormatado(), QStringLiteral("111.444.777-36"));
    EXPECT_TRUE(cpf.Alterado());
    ASSERT_EQ(erros.Quantidade(), 1);
    EXPECT_EQ(erros.Item(0)->Codigo(), 35);
    EXPECT_EQ(erros.Item(0)->Argumentos(), QStringLiteral("111.444.777-36"));
    EXPECT_NE(dynamic_cast<EContribuinteInvalido *>(erros.Item(0)), nullptr);
    cpf.AtribuiNiSemDV(QStringLiteral("111444777"));
    EXPECT_EQ(cpf.GetNi(), QStringLiteral("11144477735"));
    // The computed digits make the number valid, so the count stays at one.
    EXPECT_EQ(erros.Quantidade(), 1);
}

TEST(TNiContribuinte, KindsByCreation)
{
    // A fixed head-office CNPJ refuses a valid branch; a fixed CNPJ takes it.
    TNiContribuinte matriz(TCriacaoNi::CreateCnpjMatriz);
    EXPECT_EQ(codigoLevantado([&] { matriz.SetNi(QStringLiteral("11.222.333/0002-62")); }), 20);
    TNiContribuinte cnpj(TCriacaoNi::CreateCnpj);
    cnpj.SetNi(QStringLiteral("11.222.333/0002-62"));
    EXPECT_EQ(cnpj.Tipo(), 2);
    // A fixed CNPJ treats a CPF text as a CNPJ.
    EXPECT_EQ(codigoLevantado([&] { cnpj.SetNi(QStringLiteral("11144477735")); }), 36);

    // Kind 2 meeting a short text falls back to the automatic kind for good.
    TNiContribuinte automatico;
    automatico.SetTipo(2);
    // The 11 digits do not fit kind 2, so the length decides from now on, and the 14 digits that
    // follow turn the kind back to 2. The object created as a fixed CNPJ above refuses the same
    // text with 36.
    automatico.SetNi(QStringLiteral("11144477735"));
    EXPECT_EQ(automatico.Tipo(), 1);
    automatico.SetNi(QStringLiteral("11222333000181"));
    EXPECT_EQ(automatico.Tipo(), 2);
    EXPECT_EQ(automatico.GetNiFormatado(), QStringLiteral("11.222.333/0001-81"));

    // Automatic kind: empty is 41, an undetermined length 34 with the text.
    TNiContribuinte livre;
    EXPECT_EQ(codigoLevantado([&] { livre.SetNi(QString()); }), 41);
    QString mensagem;
    EXPECT_EQ(codigoLevantado([&] { livre.SetNi(QStringLiteral("1234567890")); }, &mensagem), 34);
    EXPECT_EQ(mensagem, QStringLiteral("CPF/CNPJ inválido: 1234567890."));
    livre.SetNiSemDV(QStringLiteral("112223330001"));
    EXPECT_EQ(livre.GetNi(), QStringLiteral("11222333000181"));
    EXPECT_EQ(livre.GetNiSemDV(), QStringLiteral("112223330001"));

    // The quint8 constructor takes the kind number, here a process. Its text has no mask and keeps
    // its leading zeros, but zeros alone are refused with 37.
    TNiContribuinte processo(quint8(3));
    processo.SetNi(QStringLiteral("0001234567ABC"));
    EXPECT_EQ(processo.GetNiFormatado(), QStringLiteral("0001234567ABC"));
    EXPECT_EQ(codigoLevantado([&] { processo.SetNi(QStringLiteral("000")); }), 37);
}

TEST(TNomeContribuinte, ValidaNome)
{
    // ValidaNome also normalizes its argument, trimming the ends and reducing inner blanks to one;
    // a null normal means the resulting text is not compared. The table brackets the limits for a
    // person: 15 parts pass and 16 give 76, a word of 21 letters gives 78, and four equal letters
    // in a row give 79. AaAa passes because upper and lower case count as different.
    struct {
        const char16_t *texto;
        int tipo;
        int codigo;
        const char16_t *normal;
    } casos[] = {
        {u"  José  da   Silva ", 1, 0, u"José da Silva"},
        {u"Jose 2 Silva", 1, 80, u"Jose 2 Silva"},
        {u"Silva, Jose", 1, 81, u"Silva, Jose"},
        {u"J", 1, 75, u"J"},
        {u"A B C D E F G H I J K L M N O P", 1, 76, nullptr},
        {u"A B C D E F G H I J K L M N O", 1, 0, nullptr},
        {u"Abcdefghijabcdefghija Silva", 1, 78, nullptr},
        {u"Maria Daaaa", 1, 79, nullptr},
        {u"Maria AaAa", 1, 0, nullptr},
        {u"ABC", 2, 50, nullptr},
        {u"1234", 2, 50, nullptr},
        {u"ACME  S/A", 2, 0, u"ACME S/A"},
        {u"ACME 3M & Cia.", 0, 0, nullptr},
        {u"ACME #1", 2, 81, nullptr},
        {u"ACME\\1", 2, 81, nullptr},
        {u"qualquer #", 3, 0, nullptr},
    };
    for (const auto &c : casos) {
        QString t = Q(c.texto);
        EXPECT_EQ(TNomeContribuinte::ValidaNome(t, quint8(c.tipo), false), c.codigo) << Q(c.texto).toStdString();
        if (c.normal) {
            EXPECT_EQ(t, Q(c.normal));
        }
    }
    QString vazio;
    EXPECT_EQ(TNomeContribuinte::ValidaNome(vazio, 1, true), 0);
    EXPECT_EQ(TNomeContribuinte::ValidaNome(vazio, 1, false), 75);
}

TEST(TNomeContribuinte, SetTextoCodesAndCollectingSetter)
{
    TNomeContribuinte pessoa(1);
    pessoa.SetTexto(QString()); // accepted: it switches AceitaVazio on
    EXPECT_TRUE(pessoa.AceitaVazio());
    QString mensagem;
    // ValidaNome answers 81 for a forbidden character; the setter turns it into 82 for a person
    // and 83 for a company, with the characters found listed in the message. The digit code 80
    // passes unchanged and quotes the whole name.
    EXPECT_EQ(codigoLevantado([&] { pessoa.SetTexto(QStringLiteral("Silva, Jose")); }, &mensagem), 82);
    EXPECT_EQ(mensagem, QStringLiteral("Caracteres inválidos no nome:  , ."));
    EXPECT_EQ(codigoLevantado([&] { pessoa.SetTexto(QStringLiteral("Jose 2")); }, &mensagem), 80);
    EXPECT_EQ(mensagem, QStringLiteral("Não são válidos algarismos (0,1 ... 9) no Nome: Jose 2."));
    pessoa.SetTexto(QStringLiteral(" Ana  Luz "));
    EXPECT_EQ(pessoa.GetTexto(), QStringLiteral("Ana Luz"));

    TNomeContribuinte empresa(2);
    EXPECT_EQ(codigoLevantado([&] { empresa.SetTexto(QStringLiteral("ACME #1 %")); }, &mensagem), 83);
    EXPECT_EQ(mensagem, QStringLiteral("Caracteres inválidos no nome empresarial:  # % ."));
    // A backslash is refused but not listed.
    EXPECT_EQ(codigoLevantado([&] { empresa.SetTexto(QStringLiteral("ACME\\1")); }, &mensagem), 83);
    EXPECT_EQ(mensagem, QStringLiteral("Caracteres inválidos no nome empresarial:  ."));

    TErros erros;
    empresa.SetErros(&erros);
    // The name is stored trimmed even though it is refused, and the list receives the code 50 that
    // ValidaNome gives for a short company name.
    empresa.AtribuiNome(QStringLiteral(" AB "));
    EXPECT_EQ(empresa.GetTexto(), QStringLiteral("AB"));
    ASSERT_EQ(erros.Quantidade(), 1);
    EXPECT_EQ(erros.Item(0)->Codigo(), 50);
}

TEST(TContribuinte, NameFollowsTheKindOfTheNumber)
{
    TContribuinte c;
    c.SetNi(QStringLiteral("11144477735"));
    EXPECT_EQ(c.Nome().Tipo(), 1);
    // A digit is refused in a person's name. Once a CNPJ is set, the same Loja 2 is accepted, so
    // the number must be set before the name is validated.
    EXPECT_EQ(codigoLevantado([&] { c.Nome().SetTexto(QStringLiteral("Loja 2")); }), 80);
    c.SetNi(QStringLiteral("11222333000181"));
    EXPECT_EQ(c.Nome().Tipo(), 2);
    c.Nome().SetTexto(QStringLiteral("Loja 2"));
    EXPECT_EQ(c.Valida(), 0);

    TContribuinte cnpj(TCriacaoNi::CreateCnpj);
    EXPECT_EQ(cnpj.Nome().Tipo(), 2); // the kind is in force from the start
    TContribuinte cpf(TCriacaoNi::CreateCpf);
    EXPECT_EQ(cpf.Nome().Tipo(), 1);

    cpf.SetAlterado(false);
    cpf.Nome().SetTexto(QStringLiteral("Ana"));
    // A change in the name alone marks the contributor as changed, and clearing the flag on the
    // contributor clears the name's flag too.
    EXPECT_TRUE(cpf.Alterado());
    cpf.SetAlterado(false);
    EXPECT_FALSE(cpf.Alterado());
    EXPECT_FALSE(cpf.Nome().Alterado());
}

TEST(TContribuinte, VerificaAndCopy)
{
    TErros erros;
    TContribuinte c(TCriacaoNi::CreateCpf);
    c.AtribuiNi(QStringLiteral("11144477736"));
    c.Nome().AtribuiNome(QStringLiteral("J"));
    // Number and name are both wrong, and Valida answers the number's code first. VerificaNi and
    // VerificaNome report one problem each, with the owner and object code given by the caller.
    EXPECT_EQ(c.Valida(), 35);
    c.VerificaNi(&erros, QStringLiteral("1"), QStringLiteral("x"), 15);
    c.VerificaNome(&erros, QStringLiteral("1"), QStringLiteral("x"), 16);
    ASSERT_EQ(erros.Quantidade(), 2);
    EXPECT_EQ(erros.Item(0)->Codigo(), 35);
    EXPECT_EQ(erros.Item(0)->Argumentos(), QStringLiteral("11144477736"));
    EXPECT_EQ(erros.Item(0)->Objeto(), 15);
    EXPECT_EQ(erros.Item(1)->Codigo(), 75);
    // The name's error carries the name followed by the masked number, while the number's own
    // error carries the bare digits.
    EXPECT_EQ(erros.Item(1)->Argumentos(), QStringLiteral("J 111.444.777-36"));
    EXPECT_EQ(erros.Item(1)->AQuemPertence(), QStringLiteral("1"));

    TContribuinte destino;
    destino.SetNi(QStringLiteral("11222333000181"));
    destino.Nome().SetTexto(QStringLiteral("ACME"));
    TContribuinte vazio;
    // Copying replaces the destination completely: an empty source clears it instead of leaving
    // ACME. The second copy shows that refused values are carried over unchecked.
    vazio.CopiaPara(destino);
    EXPECT_TRUE(destino.GetNi().isEmpty());
    EXPECT_TRUE(destino.Nome().GetTexto().isEmpty());
    c.CopiaPara(destino);
    EXPECT_EQ(destino.GetNi(), QStringLiteral("11144477736"));
    EXPECT_EQ(destino.Nome().GetTexto(), QStringLiteral("J"));
}

TEST(TNiContribuinte, VerificaEvento)
{
    const QString semData = QStringLiteral("30/12/1899");
    struct {
        const char16_t *ni;
        const char16_t *data;
        int tipoEvento;
        bool especial;
        // The codes are compared in order. A date of 30/12/1899 stands for no date, and an empty
        // text does the same. A CPF needs both a valid event type and a date: type 0 without a
        // date gives 128 and 130, type -1 with a date only 130. A CNPJ needs just the date, and
        // nothing is checked when especial is false.
        std::vector<int> codigos;
    } casos[] = {
        {u"11144477735", u"30/12/1899", 0, true, {128, 130}},
        {u"11144477735", u"30/12/1899", 1, true, {129}},
        {u"11144477735", u"30/12/1899", 2, true, {129}},
        {u"11144477735", u"15/03/2014", -1, true, {130}},
        {u"11144477735", u"30/12/1899", 0, false, {}},
        {u"11222333000181", u"30/12/1899", 0, true, {127}},
        {u"11222333000181", u"", 0, true, {127}},
        {u"11222333000181", u"15/03/2014", 0, true, {}},
    };
    for (const auto &c : casos) {
        TNiContribuinte ni;
        ni.SetNi(Q(c.ni));
        TErros erros;
        ni.VerificaEvento(&erros, QStringLiteral("1"), ni.GetNiFormatado(), 46, Q(c.data), qint16(c.tipoEvento),
                          c.especial, QStringLiteral("2014"));
        std::vector<int> achados;
        for (int i = 0; i < erros.Quantidade(); ++i) {
            achados.push_back(erros.Item(i)->Codigo());
            EXPECT_EQ(erros.Item(i)->Objeto(), 46);
            EXPECT_NE(dynamic_cast<ETipoDataEventoInvalida *>(erros.Item(i)), nullptr);
        }
        EXPECT_EQ(achados, c.codigos) << Q(c.ni).toStdString() << " " << c.tipoEvento;
    }
    TNiContribuinte ni;
    ni.SetNi(QStringLiteral("11144477735"));
    TErros erros;
    // Type 2 is the definitive departure from the country, so the missing date is reported with
    // the wording for that case.
    ni.VerificaEvento(&erros, {}, {}, 46, semData, 2, true, {});
    EXPECT_EQ(erros.Item(0)->Message(), QStringLiteral("Para declaração de saída definitiva do país a data deve ser informada."));
}

TEST(TNrProcesso, RefusedTextLeavesThePreviousNumber)
{
    TNrProcesso p;
    p.SetTexto(QStringLiteral("12345AB"));
    p.SetAlterado(false);
    try {
        p.SetTexto(QStringLiteral("ABC12"));
        // Ends the test at once when no exception arrives; otherwise the checks after the block
        // would pass judgement on a number that was accepted.
        FAIL();
    } catch (const TErro &e) {
        EXPECT_EQ(e.Codigo(), 174);
        EXPECT_EQ(e.Argumentos(), QStringLiteral("ABC12"));
    }
    EXPECT_EQ(p.GetTexto(), QStringLiteral("12345AB"));
    EXPECT_FALSE(p.Alterado());

    p.AtribuiTexto(QStringLiteral("A-1"));
    // The collecting setter keeps the refused text, so Valida can report the hyphen afterwards
    // with 173.
    EXPECT_EQ(p.GetTexto(), QStringLiteral("A-1"));
    EXPECT_EQ(p.Valida(), 173);
    EXPECT_EQ(p.ValidaTexto(QString()), 40);
    p.SetAceitaVazio(true);
    EXPECT_EQ(p.Valida(), 0);
    p.SetTexto(QString());
    EXPECT_TRUE(p.GetTexto().isEmpty());
}
