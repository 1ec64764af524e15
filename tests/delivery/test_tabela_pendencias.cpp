// The pending-error list of a declaration filled to the brim (every section
// in several rows, every text column at its declared width, every amount the
// largest; see DeclaracaoCheiaTeste.h), checked by the pending-error window
// as the clerk opens it and printed with its "Relatório" to PDF: no word past
// its page's edge or over another, no amount cut, and every stored text the
// list shows at all shown whole.
#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "DeclaracaoCheiaTeste.h"
#include "ImpressoCheio.h"
#include "delivery/gui/FPendencias.h"
#include "delivery/gui/FrZorvVerifica.h"
#include "platform/os/Printers.h"
#include "platform/ui/FileDialogs.h"

namespace tabelapendencias {

class TabelaPendencias : public relatorioteste::DeclaracaoCheiaTeste {
protected:
    void SetUp() override
    {
        Printers::setInstance(&impressoras); // no printer: the PDF printer is the default
        DeclaracaoCheiaTeste::SetUp();
    }
    void TearDown() override
    {
        LiberaPendencias();
        Printers::setInstance(nullptr);
        DeclaracaoCheiaTeste::TearDown();
    }

    FakePrinters impressoras;
};

TEST_F(TabelaPendencias, ThePendingErrorListPrintsEveryStoredValueWholeInsideItsPage)
{
    QWidget principal;
    principal.resize(900, 700);
    principal.show();
    ASSERT_TRUE(catalogo->AbrirDeclaracao(*declaracao));
    ExibePendencias(declaracao.get(), {}, &principal);
    TFoPendencias *janela = FoPendencias();
    ASSERT_NE(janela, nullptr);
    TFrZorvVerifica &verifica = janela->FrZorvVerifica()->Verifica();
    QElapsedTimer relogio;
    relogio.start();
    while (!verifica.Concluida() || janela->Timer1.isActive()) {
        ASSERT_LT(relogio.elapsed(), 120000) << "the check did not end";
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_GT(verifica.NumErros() + verifica.NumAvisos(), 0);
    const QString pdf = programa.dir.file(QStringLiteral("pendencias.pdf"));
    ScriptedFileDialogs dialogos;
    dialogos.answers = {pdf};
    ScopedFileDialogs guarda(&dialogos);
    verifica.Visualizar = false;
    janela->FrZorvVerifica()->BbImprimirClick();
    ASSERT_TRUE(QFile::exists(pdf)) << programa.dir.messages.lastText().toStdString();
    const testsupport::DocumentoLido lido = testsupport::LeDocumento(QStringLiteral("pendencias"), {pdf});
    EXPECT_EQ((testsupport::FaltasDasPalavras(lido) + testsupport::FaltasDosTextos(lido, guardados))
                  .join(u'\n')
                  .toStdString(),
              "");
    TColecao::FechaBancoDeclaracao();
}

} // namespace tabelapendencias
