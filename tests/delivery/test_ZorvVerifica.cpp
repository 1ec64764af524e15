/*
 * Runs the verification frame the way its caller does: title and text rows go straight in,
 * findings are put in an error list, and TransfereErros turns that list into rows and counts. The
 * fixture starts a run on its own list before each test, and the tests then compare the data set
 * as flat text. A transfer leaves the findings in the list, so whoever transfers twice in one run
 * must empty it in between. The last test does without the fixture because it follows the global
 * VerificacaoPendenciasAtiva past the end of the frame's life.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "TestSupport.h"
#include "delivery/ZorvVerifica.h"
#include "model/Erros.h"

// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

// One row as "code|owner|who|object|severity" to compare whole lists at once.
QStringList Linhas(TFrZorvVerifica &frame)
{
    QStringList linhas;
    TClientDataSet &cds = frame.CdsVerifica();
    // Moves the frame's own cursor and leaves it at the end; First() lets a test read the list
    // again.
    for (cds.First(); !cds.Eof(); cds.Next())
        linhas << cds.FieldByName(QStringLiteral("DESCRICAO"))->AsString() + u'|' +
                      cds.FieldByName(QStringLiteral("A_QUEM_PERTENCE"))->AsString() + u'|' +
                      cds.FieldByName(QStringLiteral("QUEM_EH"))->AsString() + u'|' +
                      QString::number(cds.FieldByName(QStringLiteral("OBJETO"))->AsInteger()) + u'|' +
                      QString::number(cds.FieldByName(QStringLiteral("GRAVIDADE"))->AsInteger());
    return linhas;
}

// Fixes the button and the zero after it, so a test varies only what shows in a row: codigo and
// args give the text, gravidade the two-character prefix and the last column.
TErro Pendencia(quint16 codigo, const QString &args, quint8 gravidade, const QString &dono, const QString &quem,
                quint8 objeto)
{
    return TErro::CreatePendencia(codigo, args, gravidade, TErro::BotaoOk, 0, dono, quem, objeto);
}

class FrZorvVerifica : public ::testing::Test {
protected:
    testsupport::TempProgramDir dir;
    TErros erros{true};
    // Declared after erros, so it is destroyed first and the list pointer given in SetUp never
    // outlives its target.
    TFrZorvVerifica frame;
    void SetUp() override { frame.IniciaVerificacao(&erros); }
};

TEST_F(FrZorvVerifica, TitleRowsAndFindingsKeepTheirOrderAndKeys)
{
    frame.IncluiTituloDeclaracao(QStringLiteral("11.222.333/0001-81"), QStringLiteral("EMPRESA"), QStringLiteral("2014"));
    EXPECT_TRUE(VerificacaoPendenciasAtiva);
    frame.IncluiLinha(QStringLiteral("10Identificação do declarante"));
    // The argument lands inside the message of code 34: "123" gives "CPF/CNPJ inválido: 123.", an
    // empty one leaves ": ." in the next rows.
    erros.Adiciona(Pendencia(34, QStringLiteral("123"), TErro::Erro, QStringLiteral("1"), QStringLiteral("X"), 9));
    // The responsible person's fields belong to the declaration as a whole.
    erros.Adiciona(Pendencia(34, QString(), TErro::Erro, QStringLiteral("7"), QStringLiteral("Y"), 21));
    // Owner 7 stays 7 here, while object 21 above comes out under owner 1: the owner alone does
    // not cause the change.
    erros.Adiciona(Pendencia(34, QString(), TErro::Aviso, QStringLiteral("7"), QString(), 22));
    EXPECT_FALSE(frame.TransfereErros());
    EXPECT_EQ(erros.Quantidade(), 3); // the caller empties the list
    // An empty text adds no row, whereas the blanks passed last do add one.
    frame.IncluiLinha(QString());
    frame.IncluiTituloRemessa();
    frame.IncluiTituloBeneficiario(QStringLiteral("JOHN"));
    frame.IncluiTituloPlanoSaude(QStringLiteral("11.222.333/0001-81"));
    frame.IncluiTituloRra(QStringLiteral("Justiça"));
    frame.IncluiTituloBeneficiarioRra(QStringLiteral("111.222.333-96 - ANA"));
    frame.IncluiTituloFundo(QStringLiteral("N"), QStringLiteral("FUNDO"));
    frame.IncluiTituloProcesso(QStringLiteral("123"), QStringLiteral("VARA"), true);
    frame.IncluiLinha(QStringLiteral("                  "));
    // The first two characters are the row's code, so "0811.222.333/0001-81" reads as 08 followed
    // by the CNPJ. Rows that are not findings carry 255 as object and severity, which keeps them
    // apart from warnings (0) and errors (1).
    const QStringList esperado = {
        QStringLiteral("0811.222.333/0001-81     EMPRESA     Ano-calendário: 2014|||255|255"),
        QStringLiteral("10Identificação do declarante|||255|255"),
        QStringLiteral("01CPF/CNPJ inválido: 123.|1|X|9|1"),
        QStringLiteral("01CPF/CNPJ inválido: .|1|Y|21|1"),
        QStringLiteral("00CPF/CNPJ inválido: .|7||22|0"),
        QStringLiteral("09Rendimentos pagos a residentes ou domiciliados no exterior|||255|255"),
        QStringLiteral("10Beneficiário - JOHN|||255|255"),
        QStringLiteral("3011.222.333/0001-81  Plano privado de assistência à saúde - coletivo empresarial|||255|255"),
        QStringLiteral("11Rendimentos recebidos acumuladamente - Justiça|||255|255"),
        QStringLiteral("13111.222.333-96 - ANA|||255|255"),
        QStringLiteral("09N     FUNDO     Fundos ou clubes de investimentos|||255|255"),
        QStringLiteral("11123     Processo VARA|1|2|255|255"),
        QStringLiteral("                  |||255|255"),
    };
    EXPECT_EQ(Linhas(frame), esperado);
    EXPECT_EQ(frame.NumErros(), 2);
    EXPECT_EQ(frame.NumAvisos(), 1);
    EXPECT_FALSE(frame.SemErros());
}

TEST_F(FrZorvVerifica, HiddenWarningsAreCountedNotListed)
{
    frame.SetMostraAvisos(false);
    erros.Adiciona(Pendencia(34, QString(), TErro::Aviso, QStringLiteral("1"), QString(), 22));
    frame.TransfereErros();
    EXPECT_TRUE(Linhas(frame).isEmpty());
    EXPECT_EQ(frame.NumAvisos(), 1);
    // Warnings do not spoil SemErros, whether listed or hidden.
    EXPECT_TRUE(frame.SemErros());
}

TEST_F(FrZorvVerifica, ErrorLimitStopsTheRunAndListsOneLess)
{
    for (int i = 0; i < TErros::LimiteErros() + 3; ++i)
        erros.Adiciona(Pendencia(34, QString(), TErro::Erro, QStringLiteral("1"), QString(), 9));
    frame.TransfereErros();
    EXPECT_TRUE(frame.Interrompida());
    EXPECT_EQ(frame.NumErros(), TErros::LimiteErros());
    // Of 5003 errors 5000 are counted and 4999 listed: the one that reaches the limit stops the
    // run without getting a row.
    EXPECT_EQ(frame.CdsVerifica().RecordCount(), TErros::LimiteErros() - 1);
    EXPECT_EQ(frame.TextoInterrupcao(), QStringLiteral("Verificação interrompida! Limite de 5000 erros para uma declaração"));
    EXPECT_FALSE(frame.SemErros());
}

TEST_F(FrZorvVerifica, WarningLimitAddsItsRowOnceAndErrorsGoOn)
{
    for (int i = 0; i < TErros::LimiteAvisos() + 5; ++i)
        erros.Adiciona(Pendencia(34, QString(), TErro::Aviso, QStringLiteral("1"), QString(), 22));
    EXPECT_TRUE(frame.TransfereErros());
    // Without this the second transfer would go through the first 5005 warnings again.
    erros.Limpa();
    // One more warning past the limit must bring neither a row nor a second notice.
    erros.Adiciona(Pendencia(34, QString(), TErro::Aviso, QStringLiteral("1"), QString(), 22));
    erros.Adiciona(Pendencia(34, QString(), TErro::Erro, QStringLiteral("1"), QString(), 9));
    EXPECT_FALSE(frame.TransfereErros());
    const QStringList linhas = Linhas(frame);
    // 5000 warnings, the notice and one error make 5002 rows. The assertion is fatal because at()
    // below needs the notice's index, 5000, to exist.
    ASSERT_EQ(linhas.size(), TErros::LimiteAvisos() + 2);
    EXPECT_EQ(linhas.at(TErros::LimiteAvisos()),
              QStringLiteral("08ATINGIDOS 5000 AVISOS! AGORA SOMENTE ERROS SERÃO MOSTRADOS.|||255|255"));
    EXPECT_EQ(linhas.last(), QStringLiteral("01CPF/CNPJ inválido: .|1||9|1"));
    EXPECT_EQ(frame.NumAvisos(), TErros::LimiteAvisos());
    EXPECT_FALSE(frame.Interrompida());
}

TEST_F(FrZorvVerifica, StopAndNewRunReset)
{
    frame.SetInterrompida(true);
    EXPECT_EQ(frame.TextoInterrupcao(), QStringLiteral("Verificação de pendências interrompida pelo usuário! "));
    // A stopped run is not free of errors, even with none counted.
    EXPECT_FALSE(frame.SemErros());
    frame.SetConcluida(true);
    EXPECT_TRUE(frame.Concluida());
    frame.IncluiLinha(QStringLiteral("20Beneficiários"));
    frame.IniciaVerificacao(&erros);
    EXPECT_FALSE(frame.Interrompida());
    EXPECT_FALSE(frame.Concluida());
    EXPECT_TRUE(Linhas(frame).isEmpty());
    EXPECT_TRUE(frame.SemErros());
}

TEST(FrZorvVerificaVida, DestroyingTheFrameEndsTheActiveVerification)
{
    {
        TFrZorvVerifica frame;
        // The title alone raises the global flag; no run was started on this frame.
        frame.IncluiTituloDeclaracao(QStringLiteral("1"), QStringLiteral("N"), QStringLiteral("2014"));
        EXPECT_TRUE(VerificacaoPendenciasAtiva);
    }
    EXPECT_FALSE(VerificacaoPendenciasAtiva);
}

} // namespace
