// The analysis pass as a whole: run outcome, stops, malformed input, callbacks,
// the declarant's data, the record builders of each layout version.
#include <gtest/gtest.h>

#include <QFile>

#include "AnaliseTeste.h"
#include "TestSupport.h"
#include "validador/Fabricas.h"

namespace {

const QByteArray kInicio = "ZORV|2014|2013|N||F8UCL6S|\r\n"
                           "RESPO|12345678909|JOAO DA SILVA|61|33334444||||\r\n"
                           "DECPJ|12345678000195|EMPRESA MODELO LTDA|0|12345678909|N|N|N|N|N|N|N||\r\n";

// The name is the same for each call, so a second call in one folder replaces the earlier
// declaration; write the next file only once the previous one has been analysed.
QString Grava(testsupport::TempProgramDir &programa, const QByteArray &conteudo)
{
    const QString nome = programa.file(QStringLiteral("declaracao.txt"));
    testsupport::writeBytes(nome, conteudo);
    return nome;
}

// Drives the run state by hand, without a file, to pin which call wins when several ask for a stop
// and which counters survive a discard.
TEST(ArquivoDados, ResultadoEMotivoDeParada)
{
    testsupport::TempProgramDir programa;
    TArquivoDados &d = analiseteste::NovaExecucao();
    EXPECT_EQ(d.ResultadoImportacao(), 0);
    d.DefineMotivoParada(2);
    d.CancelaProcessamento(); // the first reason wins
    EXPECT_EQ(d.MotivoParada, 2);
    d.PlanoSaudeJaExiste = true;
    // The health-plan flag takes precedence over the stop reason: reason 2 is still recorded here,
    // yet the result is 5.
    EXPECT_EQ(d.ResultadoImportacao(), 5);
    d.Fundos = 3;
    d.QtdAvisos = 4;
    // Discarding resets block counters such as Fundos (3 becomes 0) but leaves the warning count
    // at 4, because warnings describe the run and not the data given up.
    d.DescartaContadores();
    EXPECT_EQ(d.Fundos, 0);
    EXPECT_EQ(d.QtdAvisos, 4);

    TArquivoDados &e = analiseteste::NovaExecucao();
    e.AbortaProcessamento();
    e.CancelaProcessamento(); // after an abort no reason is recorded
    EXPECT_EQ(e.MotivoParada, 0);
    // Stopped and stop reason are separate facts: an abort sets Parado while MotivoParada stays 0,
    // so code that needs to know whether the run stopped must not test the reason.
    EXPECT_EQ(e.Parado, 1);
    // A line beyond the bits marked so far was never analysed.
    e.PreparaAnalise(300);
    e.MarcaLinhaImportavel(3, true);
    EXPECT_TRUE(e.LinhaImportavel(3));
    EXPECT_FALSE(e.LinhaImportavel(4));
    // Line numbers far beyond the marked range, or negative, must answer false and not index
    // outside the stored bits.
    EXPECT_FALSE(e.LinhaImportavel(1000000));
    EXPECT_FALSE(e.LinhaImportavel(-1));
    TArquivoDados::Libera();
}

// The log file's fate is decided in FechaLog: an empty log of a completed run is deleted, while
// the log of a stopped run stays on disk. Both halves therefore close the log before looking for
// the file.
TEST(Analise, LogVazioApagadoNumaExecucaoNormalEGuardadoQuandoParada)
{
    testsupport::TempProgramDir programa;
    const QString nome = Grava(programa, kInicio + "FIMZORV|\r\n");
    TArquivoDados &d = analiseteste::NovaExecucao();
    ASSERT_TRUE(AnalisaArquivoCompleto(nome));
    EXPECT_EQ(d.Concluido, 1);
    EXPECT_EQ(d.QtdErros, 0u);
    const QString log = d.CaminhoLog;
    d.FechaLog();
    EXPECT_FALSE(QFile::exists(log));

    TArquivoDados &e = analiseteste::NovaExecucao();
    // The callback belongs to the instance, so it has to be set after NovaExecucao. It answers
    // true from the first time it is asked, which stops the run with reason 1.
    e.Cancelado = [] { return true; };
    // A cancelled run still returns true; only Concluido, Parado and the result code tell it apart
    // from a completed one.
    ASSERT_TRUE(AnalisaArquivoCompleto(Grava(programa, kInicio + "IDREC|0561|\r\nFIMZORV|\r\n")));
    EXPECT_EQ(e.Parado, 1);
    EXPECT_EQ(e.MotivoParada, 1);
    EXPECT_EQ(e.Concluido, 0);
    EXPECT_EQ(e.ResultadoImportacao(), 1);
    e.FechaLog();
    EXPECT_TRUE(QFile::exists(e.CaminhoLog));
    TArquivoDados::Libera();
}

// Pins the exact point of the error limit: the stop comes with the count at 5001, not at 5000, and
// its message is the last thing written.
TEST(Analise, ParaAosCincoMilErros)
{
    testsupport::TempProgramDir programa;
    QByteArray conteudo = kInicio;
    // 5100 junk lines are more than the limit needs, so the run has to stop by itself before it
    // meets the trailer.
    for (int i = 0; i < 5100; ++i)
        conteudo += "lixo|\r\n";
    conteudo += "FIMZORV|\r\n";
    TArquivoDados &d = analiseteste::NovaExecucao();
    ASSERT_TRUE(AnalisaArquivoCompleto(Grava(programa, conteudo)));
    EXPECT_EQ(d.MotivoParada, 2);
    EXPECT_EQ(d.Parado, 1);
    EXPECT_EQ(d.QtdErros, 5001u);
    EXPECT_EQ(d.LinhaAtual(), 3 + 5001);
    const QString log = analiseteste::LeLog(d);
    // The interruption is reported a single time; the check after this one adds that no text
    // follows it and that it carries the number of the line where the run stopped.
    EXPECT_EQ(log.count(QStringLiteral("A importação foi interrompida, pois atingiu 5.000 erros.")), 1);
    EXPECT_TRUE(log.endsWith(QStringLiteral("Linha: 5004  Registro: XXXXX   Campo: XXXXX Valor: XXXXX      Erro: A "
                                            "importação foi interrompida, pois atingiu 5.000 erros.\r\n")));
    TArquivoDados::Libera();
}

// One malformed input and the ending expected of it. A message means the run must abort with that
// text last in the log; a null message means the run must reach the end with errors counted. Empty
// content is the exception: it has no message but must abort.
struct TMalformado {
    const char *nome;
    // A QByteArray and not a C string, because the binary case contains NUL bytes that would cut a
    // C string short.
    QByteArray conteudo;
    const char *ultimaMensagem;
};

TEST(Analise, EntradaMalformadaTerminaEmFalhasRegistradas)
{
    // Control and high bytes, a line end, then three NULs: every byte of the
    // literal but its terminator.
    static const char kBinario[] = "\x00\x01\x02\xff\xfe|\x80\x81|\r\n\x00\x00\x00";
    // The count is 5 bytes, a bar, 2 bytes, a bar, the line end and 3 NULs: 5 + 1 + 2 + 1 + 2 + 3
    // = 14. The array's size has to be passed on explicitly, since its first byte is NUL and a
    // plain conversion would give empty content.
    static_assert(sizeof kBinario - 1 == 14);
    const TMalformado casos[] = {
        {"vazio", QByteArray(), nullptr},
        {"sem RESPO",
         "ZORV|2014|2013|N||F8UCL6S|\r\nDECPJ|12345678000195|EMPRESA MODELO LTDA|0|12345678909|N|N|N|N|N|N|N||\r\n",
         "Não foi encontrada sequência válida de registros ZORV + RESPO + DECPJ ou DECPF no início do arquivo."},
        {"sem trailer", kInicio + "IDREC|0561|\r\n", "Registro não encontrado no arquivo."},
        {"binario", kInicio + QByteArray(kBinario, sizeof kBinario - 1) + "\r\nFIMZORV|\r\n", nullptr},
        {"linha de 1 MB", kInicio + "RTRT|" + QByteArray(1024 * 1024, '9') + "|\r\nFIMZORV|\r\n", nullptr},
        {"cabecalho estranho", "ZORV|2014|2013|N||F8UCL6S|\xff|\r\n", "O número de campos do registro não é o esperado."},
    };
    for (const TMalformado &c : casos) {
        testsupport::TempProgramDir programa;
        TArquivoDados &d = analiseteste::NovaExecucao();
        const QString nome = Grava(programa, c.conteudo);
        // Layout 4 is passed in because some inputs have no usable first line to take a version
        // from. The return value is not checked: the outcome is read from the flags and the log.
        AnalisaArquivoCompleto(nome, 4);
        const QString log = analiseteste::LeLog(d);
        // Must come before the message test: this case has a null message too, and would otherwise
        // be expected to conclude.
        if (c.conteudo.isEmpty()) {
            EXPECT_EQ(d.Abortado, 1) << c.nome;
            continue;
        }
        if (c.ultimaMensagem) {
            EXPECT_EQ(d.Abortado, 1) << c.nome;
            // Trimming removes the line end after the last log entry, so that the message text
            // itself can be matched at the end.
            EXPECT_TRUE(log.trimmed().endsWith(QString::fromUtf8(c.ultimaMensagem))) << c.nome << log.toStdString();
        } else {
            // Junk in the body is not fatal: errors are counted, but the analysis goes on to the
            // trailer and concludes.
            EXPECT_GT(d.QtdErros, 0u) << c.nome;
            EXPECT_EQ(d.Concluido, 1) << c.nome << log.toStdString();
        }
        TArquivoDados::Libera();
    }
}

// Follows the header and a DECPF record into the fields of the run, and checks that progress is
// reported up to the full size of the file.
TEST(Analise, DeclaranteLidoNoCabecalhoEProgresso)
{
    testsupport::TempProgramDir programa;
    const QByteArray conteudo = "ZORV|2014|2013|S||F8UCL6S|\r\n"
                                "RESPO|12345678909|JOAO DA SILVA|61|33334444||||\r\n"
                                "DECPF|11144477735|MARIA SOUZA|S|N|S|N||X|\r\n"
                                "FIMZORV|\r\n";
    TArquivoDados &d = analiseteste::NovaExecucao();
    // Both start at -1, so a progress callback that is never called fails the checks at the end.
    qint64 ultimo = -1, maximo = -1;
    d.AoProgredir = [&](qint64 p, qint64 m) {
        ultimo = p;
        maximo = m;
    };
    ASSERT_TRUE(AnalisaArquivoCompleto(Grava(programa, conteudo)));
    EXPECT_EQ(d.TipoDeclarante, 1) << analiseteste::LeLog(d).toStdString();
    EXPECT_EQ(d.NiDeclarante, QStringLiteral("11144477735"));
    // The key is the declarant's number followed by the calendar year: 11144477735 and 2013. The
    // year comes from the third field of the header, not from the 2014 before it.
    EXPECT_EQ(d.ChaveDeclaracao, QStringLiteral("111444777352013"));
    EXPECT_EQ(d.Natureza, 9);
    EXPECT_TRUE(d.IndNaoResidentes);
    EXPECT_TRUE(d.IndPlanoSaude);
    EXPECT_FALSE(d.IndSituacaoEspecial);
    EXPECT_TRUE(d.Retificadora);
    // The record brings no event date, and the month then reads 99, not 0.
    EXPECT_EQ(d.MesEvento, 99);
    // An event type that is no number draws a warning and reads as no type.
    EXPECT_EQ(d.TipoEvento, 0);
    // Besides, payments abroad and health plans are declared and none is sent:
    // one warning each at the end of the file.
    EXPECT_EQ(d.QtdAvisos, 3);
    // Progress is measured in bytes of the file, and the last call must report the maximum itself,
    // so that a progress bar ends full.
    EXPECT_EQ(maximo, conteudo.size());
    EXPECT_EQ(ultimo, maximo);
    TArquivoDados::Libera();
}

// State kept between PROC lines would show here: the first line is of kind 2 with a 14-digit
// number, the second has an 11-digit one that would not fit a leftover kind 2.
TEST(Analise, AdvogadoDeCadaLinhaNaoHerdaOTipoDaAnterior)
{
    testsupport::TempProgramDir programa;
    // The second process's lawyer kind "3" is refused (a warning); its CPF is
    // then judged by its length, not by the first line's kind 2.
    const QByteArray conteudo = "ZORV|2014|2013|N||F8UCL6S|\r\n"
                                "RESPO|12345678909|JOAO DA SILVA|61|33334444||||\r\n"
                                "DECPJ|12345678000195|EMPRESA MODELO LTDA|0|12345678909|N|S|N|N|N|N|N||\r\n"
                                "PROC|3|00012345620135010001|2|11222333000181|ESCRITORIO LTDA|\r\n"
                                "PROC|3|00012345620135010002|3|11144477735|ANA ADVOGADA|\r\n"
                                "FIMZORV|\r\n";
    TArquivoDados &d = analiseteste::NovaExecucao();
    ASSERT_TRUE(AnalisaArquivoCompleto(Grava(programa, conteudo)));
    // The whole log is compared: one warning for the refused kind and nothing about the CPF, which
    // an inherited kind would have added.
    EXPECT_EQ(analiseteste::LeLog(d).toStdString(),
              "Linha: 05  Registro: PROC    Campo: 4  Valor: 3     Aviso: Campo não foi preenchido com o valor "
              "previsto.\r\n");
    EXPECT_TRUE(d.LinhaImportavel(5));
    TArquivoDados::Libera();
}

// Refusing the DECPF record has a second effect: the start sequence is then incomplete, so one bad
// field yields two errors and the run does not conclude.
TEST(Analise, DataDeEventoSemSituacaoEspecial)
{
    // "N" with an event date is refused (the date is the value shown); the
    // indicator is compared as written, so "n" lets the date through.
    const std::pair<const char *, const char *> casos[] = {
        {"N", "Linha: 03  Registro: DECPF   Campo:8 Valor: 20130520      Erro: Campo preenchido indevidamente.\r\n"
              "Linha: 03  Registro: XXXXX   Campo: XXXXX Valor: XXXXX      Erro: Não foi encontrada sequência "
              "válida de registros ZORV + RESPO + DECPJ ou DECPF no início do arquivo.\r\n"},
        {"n", ""},
    };
    for (const auto &[indicador, esperado] : casos) {
        testsupport::TempProgramDir programa;
        const QByteArray conteudo = QByteArray("ZORV|2014|2013|N||F8UCL6S|\r\n"
                                               "RESPO|12345678909|JOAO DA SILVA|61|33334444||||\r\n"
                                               "DECPF|11144477735|MARIA SOUZA|N|N|N|") +
                                    indicador + "|20130520||\r\nFIMZORV|\r\n";
        TArquivoDados &d = analiseteste::NovaExecucao();
        ASSERT_TRUE(AnalisaArquivoCompleto(Grava(programa, conteudo)));
        EXPECT_EQ(analiseteste::LeLog(d).toStdString(), esperado) << indicador;
        // Tests the first character of the expected text: an empty expected log means the run must
        // conclude, a filled one that it must not.
        EXPECT_EQ(d.Concluido, *esperado ? 0 : 1) << indicador;
        TArquivoDados::Libera();
    }
}

TEST(Analise, BlocoDeclaradoSemRegistrosAvisaUmaVezNoFim)
{
    // DECPJ indicators in field order: socio ostensivo, depositário, fundo,
    // não residentes, plano de saúde.
    struct Caso {
        // The first five of the DECPJ record's seven indicators; the content built in the loop
        // appends the other two as N, so they never add a warning of their own.
        const char *indicadores;
        // Whole lines with their line ends, placed between the declarant and the trailer; empty
        // when the declared block is left out.
        const char *blocos;
        const char *esperado;
    };
    const Caso casos[] = {
        {"N|S|N|N|N", "", "Registro: PROC    Campo: XXXXX Valor: XXXXX     Aviso: Indicador de declarante depositário de crédito decorrente de decisão judicial igual a \"S\", mas nenhum registro PROC foi informado.\r\n"},
        {"N|N|S|N|N", "", "Registro: FCI     Campo: XXXXX Valor: XXXXX     Aviso: Indicador de declarante instituição financeira administradora ou intermediadora de fundo ou clube de investimento igual a \"S\", mas nenhum registro FCI foi informado.\r\n"},
        {"N|N|N|S|N", "", "Registro: RPDE    Campo: XXXXX Valor: XXXXX     Aviso: Indicador de declarante de rendimentos pagos a residentes ou domiciliados no exterior igual a \"S\", mas nenhum registro RPDE foi informado.\r\n"},
        {"N|N|N|N|S", "", "Registro: PSE     Campo: XXXXX Valor: XXXXX     Aviso: Indicador de plano privado de assistência à saúde - coletivo empresarial igual a \"S\", mas nenhum registro PSE foi informado.\r\n"},
        // A block that was sent and accepted draws nothing.
        {"N|S|N|N|N", "PROC|3|00012345620135010001|2|11222333000181|ESCRITORIO LTDA|\r\n", ""},
        {"N|N|N|N|N", "", ""},
    };
    for (const Caso &c : casos) {
        testsupport::TempProgramDir programa;
        const QByteArray conteudo = QByteArray("ZORV|2014|2013|N||F8UCL6S|\r\n"
                                               "RESPO|12345678909|JOAO DA SILVA|61|33334444||||\r\n"
                                               "DECPJ|12345678000195|EMPRESA MODELO LTDA|0|12345678909|") +
                                    c.indicadores + "|N|N||\r\n" + c.blocos + "FIMZORV|\r\n";
        TArquivoDados &d = analiseteste::NovaExecucao();
        ASSERT_TRUE(AnalisaArquivoCompleto(Grava(programa, conteudo)));
        const QString log = analiseteste::LeLog(d);
        const QString esperado = QString::fromUtf8(c.esperado);
        if (esperado.isEmpty()) {
            EXPECT_EQ(log.toStdString(), "") << c.indicadores;
        } else {
            // Once, on the trailer's line, as a warning: the run still ends well.
            const QString linha = QStringLiteral("Linha: %1  ").arg(conteudo.count('\n'), 2, 10, QLatin1Char('0'));
            // The trailer is the last line and has a line end, so counting line ends gives its
            // number. Without blocks there are four, and the prefix becomes "Linha: 04  ", padded
            // to two digits.
            EXPECT_EQ(log.toStdString(), (linha + esperado).toStdString()) << c.indicadores;
        }
        EXPECT_EQ(d.QtdAvisos, esperado.isEmpty() ? 0 : 1) << c.indicadores;
        EXPECT_EQ(d.QtdErros, 0u) << c.indicadores;
        EXPECT_EQ(d.Concluido, 1) << c.indicadores;
        TArquivoDados::Libera();
    }
}

// Checks that the factory fits a record's fields and rules to the layout version: the same record
// type can gain fields from one version to the next, and versions outside 1 to 4 give no record at
// all.
TEST(Fabricas, RegistrosDeCadaVersao)
{
    testsupport::TempProgramDir programa;
    TArquivoDados &d = analiseteste::NovaExecucao();
    // Lists the rule names by index, so that tests can compare the positions of two rules as well
    // as their presence.
    auto regras = [](const TRegistro &r) {
        QStringList l;
        for (int i = 0; i < r.QuantidadeRegras(); ++i)
            l << r.NomeRegra(i);
        return l;
    };
    auto v4 = TRegistroFactory::CriaRegistroVersao(4, BPFFCI, &d.CamposBranco());
    EXPECT_EQ(v4->NumeroCampos, 4);
    EXPECT_EQ(TRegistroFactory::CriaRegistroVersao(3, BPFFCI, &d.CamposBranco())->NumeroCampos, 3);
    const QStringList ribmr = regras(*TRegistroFactory::CriaRegistroVersao(4, RIBMR, &d.CamposBranco()));
    // Position matters: the declarant check has to stand before the check of the code's values.
    EXPECT_LT(ribmr.indexOf(QStringLiteral("RN_Declarante_PJ")), ribmr.indexOf(QStringLiteral("ER_CodretValores")));
    auto rraV1 = TRegistroFactory::CriaRegistroVersao(1, RRA, &d.CamposBranco());
    // In layout 1 this record is built with no fields, yet with seven rules; a field count of zero
    // does not mean that the factory failed.
    EXPECT_EQ(rraV1->NumeroCampos, 0);
    EXPECT_EQ(rraV1->QuantidadeRegras(), 7);
    EXPECT_EQ(TRegistroFactory::CriaRegistroVersao(2, DECPJ, &d.CamposBranco())->NumeroCampos, 12);
    EXPECT_EQ(TRegistroFactory::CriaRegistroVersao(1, BRPDE, &d.CamposBranco())->NumeroCampos, 15);
    EXPECT_TRUE(TRegistroFactory::CriaRegistroVersao(4, DECPJ, &d.CamposBranco())
                    ->Campo(0)
                    ->NomeCampo.startsWith(QStringLiteral("Identificador")));
    for (int versao : {0, 5}) {
        // CriaRegistro takes the layout from the current run, unlike CriaRegistroVersao, which is
        // told it. Both neighbours of the valid range, 0 and 5, must give a null pointer, so
        // callers have to test for it.
        d.Versao = quint8(versao);
        EXPECT_EQ(TRegistroFactory::CriaRegistro(BPFDEC), nullptr);
    }
    // A rule of a later layout is not found on an earlier layout's record.
    auto brpdeV1 = TRegistroFactory::CriaRegistroVersao(1, BRPDE, &d.CamposBranco());
    // Asking for an unknown rule returns false and shows a message naming the rule, without
    // throwing.
    EXPECT_FALSE(brpdeV1->ExecutaRegra(QStringLiteral("RN_NIF_Dispensa")));
    EXPECT_EQ(programa.messages.lastText(),
              QStringLiteral("Erro. Validador não implementado nesta classe RN_NIF_Dispensa TRegistroAnterior"));
    auto brpdeV4 = TRegistroFactory::CriaRegistroVersao(4, BRPDE, &d.CamposBranco());
    // Still the single message from the failed lookup: building the layout 4 record adds none.
    EXPECT_EQ(programa.messages.shown.size(), 1u);
    TArquivoDados::Libera();
}

} // namespace

// A court's own code in its process block passes whatever the declarant's
// legal nature, as the entry screen and the pending-error check take it: a
// private-law company that pays by court order gets its own file back.
TEST(Analise, CodigoDaJusticaNoProprioProcessoPassaEmQualquerNatureza)
{
    for (const char *natureza : {"0", "3"}) {
        SCOPED_TRACE(natureza);
        testsupport::TempProgramDir programa;
        // The second DECPJ indicator is S and a PROC block follows, so no warning about a missing
        // block can appear and the log stays empty unless the code itself is refused.
        const QByteArray conteudo = QByteArray("ZORV|2014|2013|N||F8UCL6S|\r\n"
                                               "RESPO|12345678909|JOAO DA SILVA|61|33334444||||\r\n"
                                               "DECPJ|12345678000195|EMPRESA MODELO LTDA|") +
                                    natureza +
                                    "|12345678909|N|S|N|N|N|N|N||\r\n"
                                    "PROC|1|00012345620134013400|1|55566677720|PEDRO ADVOGADO|\r\n"
                                    "IDREC|5928|\r\n"
                                    "BPFPROC|11144477735|JOAO DA SILVA||\r\n"
                                    "RTRT|||100000|||||||||||\r\n"
                                    "FIMZORV|\r\n";
        TArquivoDados &d = analiseteste::NovaExecucao();
        ASSERT_TRUE(AnalisaArquivoCompleto(Grava(programa, conteudo)));
        EXPECT_EQ(analiseteste::LeLog(d).toStdString(), "");
        EXPECT_EQ(d.Concluido, 1);
        TArquivoDados::Libera();
    }
}
