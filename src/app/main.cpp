// Zorv 2014: the program's entry point.
#include "database/IBColecao.h"
#include "platform/os/gui/QtPrinters.h"
#include "platform/report/gui/FPreview.h"
#include "platform/ui/gui/SondaTeste.h"
#include "reports/gui/FAndamentoImpressao.h"
#include "ui/QmtFileDialogs.h"
#include "ui/QtMessageService.h"
#include "shell/AplicacaoZorv.h"

int main(int argc, char **argv)
{
    TAplicacaoZorv app(argc, argv);
    QtMessageService messages;
    MessageService::setInstance(&messages);
    QtPrinters printers;
    Printers::setInstance(&printers);
    TQmtFileDialogs fileDialogs;
    FileDialogs::setInstance(&fileDialogs);
    InstallPreviewWindow();
    InstalaAndamentoImpressao();
    SondaTeste::Inicia();

    const int rc = ExecutaPrograma(app);

    TColecao::LiberaConexoes();
    PreviewHost::setInstance(nullptr);
    TAndamentoImpressao::SetInstancia(nullptr);
    FileDialogs::setInstance(nullptr);
    Printers::setInstance(nullptr);
    MessageService::setInstance(nullptr);
    return rc;
}
