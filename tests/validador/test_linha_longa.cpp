// A line longer than the reader keeps (a name of megabytes, a file whose line
// ends went missing) fails as its record: the record is rejected with the
// line's length, and what a rejected record of its kind takes with it goes,
// no more; the records around it are kept. The import of such a file stores
// every sound beneficiary.
#include <gtest/gtest.h>

#include "AnaliseTeste.h"
#include "ImportacaoTeste.h"
#include "TestSupport.h"
#include "database/IBColecao.h"
#include "model/Contribuinte.h"
#include "validador/Analisador.h"
#include "validador/Importacao.h"
#include "validador/Linha.h"

namespace {

const QByteArray kLongaDeclarante = "DECPJ|12345678000195|EMPRESA MODELO LTDA|0|12345678909|N|N|N|N|N|N|N||";

// Over the reader's limit, as a name of megabytes makes a line.
constexpr qsizetype kLonga = 5'000'000;

QByteArray LongaMeses(const QByteArray &primeiro = "1000")
{
    QByteArray meses = primeiro + '|';
    for (int m = 1; m < 13; ++m)
        meses += "1000|";
    return meses;
}

// The lines of the person `i` (a beneficiary, its income and its tax), its
// name `nome` or one of its own.
QList<QByteArray> LongaPessoa(int i, const QByteArray &nome = QByteArray())
{
    const QString base = QString::number(100000000 + i * 11111);
    return {"BPFDEC|" + (base + TCpf::CalculaDV(base)).toLatin1() + '|'
                + (nome.isEmpty() ? "PESSOA " + QByteArray(1, char('A' + i)) : nome) + "||",
            "RTRT|" + LongaMeses(), "RTIRF|" + LongaMeses()};
}

// A company declarant; under 0561 the persons 0 .. `sob0561` - 1, under 0588
// the next `sob0588`; the trailer. `troca` (line number, from 1) puts its
// text in place of that line.
QByteArray LongaArquivo(int sob0561, int sob0588, std::pair<int, QByteArray> troca = {})
{
    QList<QByteArray> linhas = {"ZORV|2014|2013|N||F8UCL6S|", "RESPO|12345678909|JOAO DA SILVA|61|33334444||||",
                                kLongaDeclarante, "IDREC|0561|"};
    for (int i = 0; i < sob0561; ++i)
        linhas += LongaPessoa(i);
    linhas += "IDREC|0588|";
    for (int i = sob0561; i < sob0561 + sob0588; ++i)
        linhas += LongaPessoa(i);
    linhas += "FIMZORV|";
    if (troca.first > 0)
        linhas[troca.first - 1] = troca.second;
    return linhas.join("\r\n") + "\r\n";
}

// The message of a line of `bytes` bytes.
std::string LongaMensagem(int linha, const char *registro, qsizetype bytes)
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    return QStringLiteral("Linha: %1  Registro: %2 Campo: XXXXX Valor: XXXXX      Erro: Linha com %3 bytes, acima do "
                          "limite de %4 bytes por linha; verifique se o arquivo tem uma quebra de linha ao fim de "
                          "cada registro.\r\n")
        .arg(linha, 2, 10, QLatin1Char('0'))
        .arg(QString::fromLatin1(registro).leftJustified(7))
        .arg(brasil.toString(bytes))
        .arg(brasil.toString(qint64(TLeitorLinhas::kMaxLinha)))
        .toStdString();
}

struct CasoLonga {
    const char *nome;
    int linha;            // the over-long line
    QByteArray texto;     // its text
    const char *registro; // its record type as the log names it
    bool abortado;
    const char *importaveis; // one digit a line of the file: 1 kept, 0 rejected
    int rejeitados, beneficiariosRejeitados;
    const char *depois; // the log after the length's line
};

// A file of three persons under 0561 (lines 5-13) and one under 0588 (15-17).
const CasoLonga kCasosLonga[] = {
    // The declarant cannot be read: the file is refused, nothing is imported.
    {"declarante", 3, "DECPJ|12345678000195|" + QByteArray(kLonga, 'E') + "|0|12345678909|N|N|N|N|N|N|N||", "DECPJ",
     true, "110", 0, 0, ""},
    // The revenue code's records go with it (as children of a rejected
    // parent); the next code's beneficiary is kept.
    {"codigo de receita", 4, "IDREC|" + QByteArray(kLonga, '0') + '|', "IDREC", false, "111000000000011111", 10, 3,
     "Linha: 05  Registro: BPFDEC  Campo: XXXXX Valor: XXXXX      Erro: Este registro precisa estar associado a um "
     "registro do tipo IDREC.\r\n"},
    // The beneficiary goes with its income and tax; the next beneficiaries
    // of the same code are kept.
    {"beneficiario", 8, LongaPessoa(1, QByteArray(kLonga, 'N'))[0], "BPFDEC", false, "111111100011111111", 3, 1,
     "Linha: 09  Registro: RTRT    Campo: XXXXX Valor: XXXXX      Erro:  Registro não importado devido a erro na "
     "linha 8 .\r\n"
     "Linha: 10  Registro: RTIRF   Campo: XXXXX Valor: XXXXX      Erro:  Registro não importado devido a erro na "
     "linha 8 .\r\n"},
    // An amount line goes alone.
    {"valores", 9, "RTRT|" + LongaMeses(QByteArray(kLonga, '1')), "RTRT", false, "111111110111111111", 1, 0, ""},
};

class LinhaLonga : public ::testing::TestWithParam<CasoLonga> {};

TEST_P(LinhaLonga, OnlyItsRecordAndWhatHangsOnItAreRejected)
{
    const CasoLonga &c = GetParam();
    ASSERT_GT(c.texto.size(), TLeitorLinhas::kMaxLinha);
    testsupport::TempProgramDir programa;
    const QString nome = programa.file(QStringLiteral("longa.txt"));
    testsupport::writeBytes(nome, LongaArquivo(3, 1, {c.linha, c.texto}));
    TArquivoDados &d = analiseteste::NovaExecucao();
    ASSERT_TRUE(AnalisaArquivoCompleto(nome));
    EXPECT_EQ(bool(d.Abortado), c.abortado);
    EXPECT_EQ(bool(d.Concluido), !c.abortado);
    QString importaveis;
    for (qint64 n = 1; n <= d.LinhaAtual(); ++n)
        importaveis += d.LinhaImportavel(n) ? QLatin1Char('1') : QLatin1Char('0');
    EXPECT_EQ(importaveis.toStdString(), c.importaveis);
    EXPECT_EQ(d.RegistrosRejeitados, c.rejeitados);
    EXPECT_EQ(d.BeneficiariosRejeitados, c.beneficiariosRejeitados);
    const std::string log = analiseteste::LeLog(d).toStdString();
    const std::string esperado = LongaMensagem(c.linha, c.registro, c.texto.size()) + c.depois;
    EXPECT_EQ(log.substr(0, esperado.size()), esperado) << log.substr(0, 2000);
    TArquivoDados::Libera();
}

INSTANTIATE_TEST_SUITE_P(Registros, LinhaLonga, ::testing::ValuesIn(kCasosLonga), [](const auto &info) {
    QString nome = QString::fromLatin1(info.param.nome);
    nome.replace(u' ', u'_');
    return nome.toStdString();
});

class LinhaLongaImportada : public importacaoteste::ProgramaComBancos<> {};

// Six persons under 0561, the third's name of megabytes, two under 0588: the
// import stores the seven others into the declaration file and the log says
// why the third was left out.
TEST_F(LinhaLongaImportada, TheOtherBeneficiariesAreStored)
{
    const QString nome = dir.file(QStringLiteral("longa.txt"));
    const QByteArray longa = LongaPessoa(2, QByteArray(kLonga, 'N'))[0];
    testsupport::writeBytes(nome, LongaArquivo(6, 2, {11, longa}));
    ASSERT_EQ(importacaoteste::ImportaEmLotes(nome, QStringLiteral("ZORV2014LONGA.FDB"), 3), TFimImportacao::Concluida);
    TArquivoDados &d = TArquivoDados::Instancia();
    EXPECT_EQ(d.BeneficiariosAdicionados, 7);
    EXPECT_EQ(d.BeneficiariosRejeitados, 1);
    EXPECT_EQ(d.RegistrosRejeitados, 3);
    // items, January's income, beneficiaries, declarants, the summary's
    // beneficiaries and income (10,00 a month)
    EXPECT_EQ(importacaoteste::Estado(TColecao::BancoDeclaracao()).toStdString(), "7 70.0000 7 1 7 910.0000");
    const std::string log = analiseteste::LeLog(d).toStdString();
    EXPECT_NE(log.find(LongaMensagem(11, "BPFDEC", longa.size())), std::string::npos) << log;
}

} // namespace
