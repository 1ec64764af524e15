// The rule mechanism: message formatting, the log line, the look-up of rules
// by name, severities and categories.
#include <gtest/gtest.h>

#include "AnaliseTeste.h"
#include "TestSupport.h"
#include "validador/Campo.h"
#include "validador/Regras.h"

namespace {

// Exercises the validator's rule table and the field checks that use it, first as static look-ups
// and then through whole runs. The run tests set up a temporary program directory and a new
// execution, give a field its value and rules, call Valida, then read the outcome from the field's
// state, the execution's warning and error counters, the log text or the messages shown. The
// counters and the log belong to the execution and not to the field, so they add up over repeated
// calls to Valida.
struct TFormato {
    const char *mensagem;
    const char *parametros;
    const char *esperado;
};

TEST(Regras, FormataMensagem)
{
    // Arguments are split at semicolons and fill the placeholders from left to right, so
    // "CPF;CNPJ" fills two. A final full stop is added unless the text already ends in one or in a
    // question mark; a trailing space is kept, hence "linha 9 .".
    const TFormato casos[] = {
        {"Código de receita fora de ordem %s", "0561", "Código de receita fora de ordem 0561."},
        // An empty argument takes the placeholder and the character after it.
        {"Código de receita fora de ordem %s", "", "Código de receita fora de ordem ."},
        {"O %s do advogado não pode ser igual ao %s do declarante", "CPF",
         "O CPF do advogado não pode ser igual ao do declarante."},
        {"O %s do advogado não pode ser igual ao %s do declarante", "CPF;CNPJ",
         "O CPF do advogado não pode ser igual ao CNPJ do declarante."},
        {"Tentar Novamente?", "", "Tentar Novamente?"},
        {"Já termina.", "", "Já termina."},
        {" Registro não importado devido a erro na linha %s ", "9",
         " Registro não importado devido a erro na linha 9 ."},
    };
    for (const TFormato &c : casos)
        EXPECT_EQ(TListaValidadores::FormataMensagem(QString::fromUtf8(c.mensagem), QString::fromUtf8(c.parametros))
                      .toStdString(),
                  c.esperado)
            << c.mensagem << " / " << c.parametros;
}

TEST(Regras, TabelaTemCentoEQuarentaESeteRegrasComSeveridades)
{
    // Both totals pin the whole table: adding or removing a rule changes 147, and moving one into
    // or out of severity 1, the warnings, changes 17.
    EXPECT_EQ(TListaValidadores::Quantidade(), 147);
    int avisos = 0;
    for (int i = 0; i < TListaValidadores::Quantidade(); ++i)
        avisos += TListaValidadores::Regra(i).Severidade == 1;
    EXPECT_EQ(avisos, 17);
    // Names are found whatever their case.
    EXPECT_EQ(TListaValidadores::IndiceRegra(QStringLiteral("er_data_valida")),
              TListaValidadores::IndiceRegra(QStringLiteral("Er_Data_Valida")));
    EXPECT_EQ(TListaValidadores::IndiceRegra(QStringLiteral("NaoExiste")), -1);
}

// A field whose line number and contexts we control.
class CampoDeTeste : public TCampo {
public:
    // The fixed arguments describe an optional field of format 1 with variable length up to 9. The
    // short digit strings used below therefore get past the basic checks, and the outcome depends
    // on the rules passed in and on tipo.
    CampoDeTeste(quint8 tipo, const QStringList &regras)
        : TCampo(QStringLiteral("Telefone"), 1, true, 9, QString(), true, tipo, regras)
    {
    }
};

TEST(Regras, LinhaDoLogEAvisoAntesDeErro)
{
    testsupport::TempProgramDir programa;
    TArquivoDados &d = analiseteste::NovaExecucao();
    // The log takes its line number from this counter, so seven calls give "07", padded to two
    // digits.
    for (int i = 0; i < 7; ++i)
        d.Flags.ContaLinha();
    // A warning rule that fails before an error rule: both lines, the element invalid.
    CampoDeTeste campo(1, {QStringLiteral("RN_TELEFONE_VALIDO"), QStringLiteral("RN_CPF_valido")});
    campo.Valor = QStringLiteral("1234567");
    campo.NumeroCampo = QStringLiteral("5");
    campo.ContextoRegistro = QStringLiteral(" Registro: RESPO");
    campo.Valida();
    EXPECT_FALSE(campo.Valido);
    // Adds 116 lines to the 7 already counted, which gives 123 and shows that a longer number is
    // printed whole.
    for (int i = 7; i < 123; ++i)
        d.Flags.ContaLinha();
    campo.Valida();
    EXPECT_EQ(d.QtdAvisos, 2);
    EXPECT_EQ(d.QtdErros, 2u);
    // The failed CPF rule logs XXXXX in place of the value, while the telephone warning quotes it.
    // With tipo 1 each call writes both lines, so two calls make four.
    EXPECT_EQ(analiseteste::LeLog(d).toStdString(),
              "Linha: 07  Registro: RESPO   Campo: 5  Valor: 1234567     Aviso: Campo com tamanho inválido.\r\n"
              "Linha: 07  Registro: RESPO   Campo: 5  Valor: XXXXX      Erro: CPF inválido.\r\n"
              "Linha: 123  Registro: RESPO   Campo: 5  Valor: 1234567     Aviso: Campo com tamanho inválido.\r\n"
              "Linha: 123  Registro: RESPO   Campo: 5  Valor: XXXXX      Erro: CPF inválido.\r\n");
}

// With tipo 2 the telephone warning ends the validation. The CPF rule, which the same value fails
// in the test above, is never reached, so the error count stays at zero while the field is still
// invalid.
TEST(Regras, CampoDeAvisoParaNaPrimeiraFalha)
{
    testsupport::TempProgramDir programa;
    TArquivoDados &d = analiseteste::NovaExecucao();
    CampoDeTeste campo(2, {QStringLiteral("RN_Telefone_valido"), QStringLiteral("RN_CPF_valido")});
    campo.Valor = QStringLiteral("1234567");
    campo.Valida();
    EXPECT_FALSE(campo.Valido);
    EXPECT_EQ(d.QtdAvisos, 1);
    EXPECT_EQ(d.QtdErros, 0u);
}

TEST(Regras, RegraSemMetodoAvisaEDesligaAsFalhas)
{
    testsupport::TempProgramDir programa;
    TArquivoDados &d = analiseteste::NovaExecucao();
    // RN_NIF_Dispensa is a record rule: a field has no such check.
    CampoDeTeste campo(1, {QStringLiteral("RN_NIF_Dispensa"), QStringLiteral("RN_CPF_valido")});
    // This value would also fail the CPF rule listed second, so a zero error count shows that the
    // missing check silenced the rules after it.
    campo.Valor = QStringLiteral("123");
    campo.Valida();
    ASSERT_EQ(programa.messages.shown.size(), 1u);
    EXPECT_EQ(programa.messages.lastText(),
              QStringLiteral("Erro. Validador não implementado nesta classe RN_NIF_Dispensa TCampo"));
    EXPECT_EQ(campo.Habilitado, 0);
    // From then on its failures are silent, and the name is looked up again.
    EXPECT_TRUE(campo.Valido);
    EXPECT_EQ(d.QtdErros, 0u);
    campo.Valida();
    EXPECT_EQ(programa.messages.shown.size(), 2u);
}

// Registering a rule that can't be used throws at once, unlike a rule the class doesn't implement,
// which is reported by a message during Valida. A category can be set once; a different second
// value throws.
TEST(Regras, RegistrarRegraSemMensagemEErroDeProgramacao)
{
    TPrimitivo p;
    EXPECT_THROW(p.RegistraRegra(QStringLiteral("ER_RegraInicial")), std::logic_error);
    EXPECT_THROW(p.RegistraRegra(QStringLiteral("NaoExiste")), std::logic_error);
    p.DefineCategoria(1);
    EXPECT_THROW(p.DefineCategoria(2), std::logic_error);
}

struct TCasoCampo {
    // Format 1 refuses the letter in "12A4", format 2 accepts "2013AB01", and format 0 takes text
    // but not the "|" separator.
    quint8 formato;
    // When false, tamanho is the exact length, so 10 and 12 characters both fail against 11; when
    // true, shorter values are accepted.
    bool variavel;
    quint8 tamanho;
    // Allowed values separated by "|", compared without regard to case; empty means no such
    // restriction.
    const char *conteudo;
    bool opcional;
    const char *valor;
    bool valido;
    const char *mensagem; // the log line's message when invalid
};

TEST(Regras, ChecagensBasicasDoCampo)
{
    const TCasoCampo casos[] = {
        {1, false, 11, "", false, "1234567890", false, "Tamanho de campo menor que o esperado."},
        {1, false, 11, "", false, "123456789012", false, "Tamanho máximo do campo excedido."},
        {1, false, 11, "", false, "12345678901", true, ""},
        {0, false, 1, "S|N", true, "", true, ""},
        {0, false, 1, "S|N", false, "", false, "Campo obrigatório e não informado."},
        {0, false, 1, "S|N", false, "s", true, ""},
        {0, false, 1, "S|N", false, "X", false, "Campo não foi preenchido com o valor previsto."},
        // A part of an allowed entry passes the content check; the length check refuses it.
        {0, false, 4, "2013|2014", false, "013", false, "Tamanho de campo menor que o esperado."},
        {1, true, 13, "", true, "12A4", false, "Campo contém  caracteres não permitidos."},
        {0, true, 60, "", true, "A|B", false, "Campo contém  caracteres não permitidos."},
        {2, false, 8, "", true, "2013AB01", true, ""},
    };
    for (const TCasoCampo &c : casos) {
        // A new directory and execution for each case keep one case's log lines out of the next
        // one's check.
        testsupport::TempProgramDir programa;
        TArquivoDados &d = analiseteste::NovaExecucao();
        TCampo campo(QStringLiteral("X"), c.formato, c.variavel, c.tamanho, QString::fromUtf8(c.conteudo), c.opcional,
                     1, {});
        campo.Valor = QString::fromUtf8(c.valor);
        campo.NumeroCampo = QStringLiteral("2");
        campo.Valida();
        EXPECT_EQ(campo.Valido, c.valido) << c.valor;
        const QString log = analiseteste::LeLog(d);
        // A valid case has an empty message, so this tests for a bare line break: any complete
        // line in the log would make it fail.
        EXPECT_EQ(log.endsWith(QString::fromUtf8(c.mensagem) + QStringLiteral("\r\n")), !c.valido)
            << c.valor << " " << log.toStdString();
    }
}

} // namespace
