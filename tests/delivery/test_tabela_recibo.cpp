// The receipt of a declaration filled to the brim, and what prints with it:
// a company's and a person's declaration with every section in several rows
// (see DeclaracaoCheiaTeste.h), filled with the longest value each field
// validly takes (the writing refuses a declaration with errors: a person's
// name of at most fifteen parts, its words longer so that it reaches its
// width; a valid DDD and e-mail), written and transmitted through the writing
// wizard as the clerk does, received with a notice, a summons and pending
// years, and printed to PDF (its payment form after it): no word past its page's
// edge or over another, no amount cut, every stored text the pages show at
// all shown whole, and the declarant's and the responsible person's texts
// shown.
#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "AssistGeracaoTeste.h"
#include "DeclaracaoCheiaTeste.h"
#include "ImpressoCheio.h"
#include "RecepcaoTeste.h"
#include "delivery/FRelatoRecibo.h"
#include "delivery/gui/AssistGeracao.h"
#include "delivery/gui/FrZorvVerifica.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Printers.h"
#include "platform/os/Volumes.h"
#include "platform/ui/FileDialogs.h"
#include "ui_AssistGeracao.h"

namespace tabelarecibo {

struct Declarante {
    const char *nome;
    const char *ni; // 12 digits a company, 9 a person
};

void PrintTo(const Declarante &d, std::ostream *os) { *os << d.nome; }

class TabelaRecibo : public relatorioteste::DeclaracaoCheiaTeste, public ::testing::WithParamInterface<Declarante> {
protected:
    TabelaRecibo()
    {
        niDeclarante = QString::fromLatin1(GetParam().ni);
        preenchimentoValido = true;
    }

    void SetUp() override
    {
        Printers::setInstance(&impressoras); // no printer: the PDF printer is the default
        homeAntigo = qgetenv("HOME");
        home = programa.dir.file(QStringLiteral("home"));
        QDir().mkpath(home);
        qputenv("HOME", home.toLocal8Bit());
        volumes.volumes.insert(QStringLiteral("/"), FakeVolumes::Volume{qint64(1) << 40, false});
        Volumes::setInstance(&volumes);
        DeclaracaoCheiaTeste::SetUp();
        if (HasFatalFailure())
            return;
        // A reception that answers with a notice and a summons, pending years
        // and the longest texts its record holds.
        entregateste::InstalaRecepcao({{QStringLiteral("DataHora"), QStringLiteral("10/04/2014 08:00:00")},
                                       {QStringLiteral("Notificacao"), QStringLiteral("5")},
                                       {QStringLiteral("Multa"), QStringLiteral("999999999999999")},
                                       {QStringLiteral("ImpostoDeclarado"), QStringLiteral("999999999999999")},
                                       {QStringLiteral("Quantidade1"), QStringLiteral("999999999")},
                                       {QStringLiteral("Quantidade2"), QStringLiteral("999999998")},
                                       {QStringLiteral("Grupos"), QStringLiteral("999999")},
                                       {QStringLiteral("Auditor"), testsupport::TextoCheio(60, 9001).toUpper()},
                                       {QStringLiteral("AnosRejeitados"), QStringLiteral("2009 2010 2011 2012")},
                                       {QStringLiteral("AnosBatimentoPagamentos"), QStringLiteral("2010 2011 2012")},
                                       {QStringLiteral("AnosBatimentoPessoaFisica"), QStringLiteral("2011 2012")}});
    }
    void TearDown() override
    {
        assistente.reset();
        Volumes::setInstance(nullptr);
        qputenv("HOME", homeAntigo);
        Printers::setInstance(nullptr);
        DeclaracaoCheiaTeste::TearDown();
    }

    QString Erros() { return ErrosDaGeracao(*assistente); }

    FakePrinters impressoras;
    FakeVolumes volumes;
    QByteArray homeAntigo;
    QString home;
    std::unique_ptr<TFoAssistGeracao> assistente;
};

TEST_P(TabelaRecibo, TheReceiptAndWhatPrintsWithItPrintEveryStoredValueWholeInsideItsPage)
{
    // Written and transmitted through the writing wizard, as the clerk does.
    ASSERT_TRUE(catalogo->AbrirDeclaracao(*declaracao));
    assistente = std::make_unique<TFoAssistGeracao>(nullptr, declaracao.get(), catalogo.get());
    assistente->show();
    QApplication::processEvents();
    Ui::TFoAssistGeracao *i = assistente->Interface();
    i->DBLCUF->setEditText(QStringLiteral("DF"));
    assistente->BtnAvancarClick();
    ASSERT_EQ(assistente->PaginaMostrada(), 2);
    ASSERT_EQ(assistente->FrZorvVerifica()->Verifica().NumErros(), 0) << qPrintable(Erros());
    assistente->BtnAvancarClick();
    ASSERT_EQ(assistente->PaginaMostrada(), 3);
    assistente->BtnAvancarClick();
    ASSERT_EQ(assistente->PaginaMostrada(), 8) << qPrintable(i->LErro->text());
    i->RBSim->click();
    assistente->BtnAvancarClick();
    ASSERT_EQ(assistente->PaginaMostrada(), 7);
    assistente->BtnAvancarClick();
    ASSERT_EQ(assistente->PaginaMostrada(), 5);
    assistente->BotaoConcluir()->click();
    const QString caminho = assistente->Caminho;
    assistente.reset();
    TColecao::FechaBancoDeclaracao();

    // The receipt, as the main window prints it after the wizard; its
    // payment form after it.
    QStringList arquivos;
    for (const char *nome : {"recibo.pdf", "recibo-guia.pdf"})
        arquivos << programa.dir.file(QLatin1String(nome));
    ScriptedFileDialogs dialogos;
    for (const QString &a : arquivos)
        dialogos.answers.push_back(a);
    {
        ScopedFileDialogs guarda(&dialogos);
        ImprimeRecibo({AppPaths::join(AppPaths::dataDir(), QStringLiteral("Recibo.Ini"))}, true, caminho);
    }
    ASSERT_TRUE(QFile::exists(arquivos.front())) << programa.dir.messages.lastText().toStdString();
    // The payment form is drawn by the payment-form library from the texts
    // the program gives it (here its stand-in): it is not read as a page of
    // the program's.
    EXPECT_TRUE(QFile::exists(arquivos.back()));
    const testsupport::DocumentoLido lido = testsupport::LeDocumento(QStringLiteral("recibo"), {arquivos.front()});
    const QString paginas = lido.paginas.join(u' ');
    for (const char *t : {"RECIBO DE ENTREGA", "NOTIFICAÇÃO DE LANÇAMENTO- Zorv 2014", "INTIMAÇÃO - Zorv 2014",
                          "PENDÊNCIAS:"})
        EXPECT_TRUE(paginas.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ((testsupport::FaltasDasPalavras(lido) + testsupport::FaltasDosTextos(lido, guardados))
                  .join(u'\n')
                  .toStdString(),
              "");
    // What the receipt shows of the declaration: the declarant's name, the
    // responsible person's name and e-mail.
    QStringList ausentes;
    for (const testsupport::ValorGuardado &g : guardados)
        if (g.tabela == QLatin1String("ZORVS") &&
            (g.coluna == QLatin1String("NM_NM_EMPR") || g.coluna == QLatin1String("NM_RESP") ||
             g.coluna == QLatin1String("ED_EMAIL")) &&
            !paginas.contains(g.texto, Qt::CaseInsensitive))
            ausentes << g.coluna + QStringLiteral(" \"") + g.texto + u'"';
    EXPECT_EQ(ausentes.join(u'\n').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Declarantes, TabelaRecibo,
                         ::testing::Values(Declarante{"Empresa", "112223330001"}, Declarante{"Pessoa", "123456789"}),
                         [](const ::testing::TestParamInfo<Declarante> &i) { return std::string(i.param.nome); });

} // namespace tabelarecibo
