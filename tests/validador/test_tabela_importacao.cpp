// The import's report of a file whose every field holds its longest value:
// a company's and a person's declaration with every section in several rows,
// filled to the brim with the longest value each field validly takes (see
// DeclaracaoCheiaTeste.h), written by the writer;
// its records analysed and imported into an empty declaration file, and the
// import's report printed to PDF and read back: no word past its page's edge
// or over another, no amount cut, every stored text the report shows at all
// shown whole (the values the log quotes among them), and the declarant's
// name shown.
#include <QDir>
#include <gtest/gtest.h>

#include "AnaliseTeste.h"
#include "DeclaracaoCheiaTeste.h"
#include "ImpressoCheio.h"
#include "database/IBColecao.h"
#include "delivery/ZorvGravacao.h"
#include "platform/os/Printers.h"
#include "platform/ui/FileDialogs.h"
#include "validador/ArquivoDados.h"
#include "validador/Importacao.h"
#include "validador/RelatoErrosImp.h"

namespace tabelaimportacao {

struct Declarante {
    const char *nome;
    const char *ni; // 12 digits a company, 9 a person
};

void PrintTo(const Declarante &d, std::ostream *os) { *os << d.nome; }

class TabelaImportacao : public relatorioteste::DeclaracaoCheiaTeste,
                         public ::testing::WithParamInterface<Declarante> {
protected:
    TabelaImportacao()
    {
        niDeclarante = QString::fromLatin1(GetParam().ni);
        preenchimentoValido = true;
    }

    void SetUp() override
    {
        Printers::setInstance(&impressoras); // no printer: the PDF printer is the default
        DeclaracaoCheiaTeste::SetUp();
    }
    void TearDown() override
    {
        TArquivoDados::Libera();
        TColecao::LiberaConexoes();
        Printers::setInstance(nullptr);
        DeclaracaoCheiaTeste::TearDown();
    }

    FakePrinters impressoras;
};

TEST_P(TabelaImportacao, TheImportsReportPrintsEveryStoredValueWholeInsideItsPage)
{
    // The delivery file of the full declaration.
    TfoGravacao w;
    w.ArquivoBanco = arquivo;
    w.AnoCalendario = w.AnoCodigos = 2013;
    w.Retificadora = QStringLiteral("O");
    w.UF = QStringLiteral("DF");
    const QString pasta = programa.dir.file(QStringLiteral("saida"));
    QDir().mkpath(pasta);
    QString caminho = pasta + QStringLiteral("/CHEIA.dec");
    TProgressoGravacao progresso;
    progresso.Maximo = 100;
    bool cancelado = false;
    ASSERT_EQ(w.GravaDeclaracao(caminho, cancelado, progresso, true), TfoGravacao::Gravado)
        << w.MensagemErro.toStdString();
    const QString registros = caminho.left(caminho.size() - 3) + QStringLiteral("TXT");
    // Kept with the PDFs (ZORV_IMPRESSOS_COPIA), to be imported by hand.
    testsupport::GuardaCopia(registros);

    // Analysed and imported into an empty declaration file, as the import
    // wizard runs it.
    TArquivoDados &d = analiseteste::NovaExecucao();
    ASSERT_TRUE(AnalisaArquivoCompleto(registros));
    d.ArquivoBanco = QStringLiteral("ZORV2014IMPORTADA.FDB");
    ImportaArquivoCompleto(registros);
    d.FechaLog();

    const QString pdf = programa.dir.file(QStringLiteral("importacao.pdf"));
    ScriptedFileDialogs dialogos;
    dialogos.answers = {pdf};
    {
        ScopedFileDialogs guarda(&dialogos);
        ImprimeErrosImp2010(false, d.CaminhoLog, d.NiDeclarante, d.NomeDeclarante, TContagensImportacao::De(d),
                            d.ResultadoImportacao(), false);
    }
    ASSERT_TRUE(QFile::exists(pdf)) << programa.dir.messages.lastText().toStdString();
    testsupport::DocumentoLido lido = testsupport::LeDocumento(QStringLiteral("importacao"), {pdf});
    EXPECT_EQ(testsupport::FaltasDasPalavras(lido).join(u'\n').toStdString(), "");
    // A line of the log quotes the first fifteen characters of the field it
    // refuses, before its kind: that quotation is the log's, not a cut.
    for (QString &pagina : lido.paginas)
        for (const testsupport::ValorGuardado &g : guardados)
            if (!g.valor && g.texto.size() > 15)
                for (const char *tipo : {" Erro ", " Aviso "})
                    pagina.replace(u' ' + g.texto.left(15).trimmed() + QLatin1String(tipo), QLatin1String(tipo),
                                   Qt::CaseInsensitive);
    EXPECT_EQ(testsupport::FaltasDosTextos(lido, guardados).join(u'\n').toStdString(), "");
    // The declarant's name, on every page's footer.
    QString nome;
    for (const testsupport::ValorGuardado &g : guardados)
        if (g.tabela == QLatin1String("ZORVS") && g.coluna == QLatin1String("NM_NM_EMPR"))
            nome = g.texto;
    ASSERT_FALSE(nome.isEmpty());
    for (int p = 0; p < lido.paginas.size(); ++p)
        EXPECT_TRUE(lido.paginas.at(p).contains(nome, Qt::CaseInsensitive)) << "page " << p + 1;
}

INSTANTIATE_TEST_SUITE_P(Declarantes, TabelaImportacao,
                         ::testing::Values(Declarante{"Empresa", "112223330001"}, Declarante{"Pessoa", "123456789"}),
                         [](const ::testing::TestParamInfo<Declarante> &i) { return std::string(i.param.nome); });

} // namespace tabelaimportacao
