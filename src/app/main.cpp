// Zorv 2014: the program's entry point.
#include "database/IBColecao.h"
#include "platform/os/gui/QtPrinters.h"
#include "platform/report/gui/FPreview.h"
#include "reports/gui/FAndamentoImpressao.h"
#include "ui/QmtFileDialogs.h"
#include "ui/QtMessageService.h"
#include "shell/AplicacaoZorv.h"
#ifdef ZORV_SONDA_TESTE
#include "app/SondaTeste.h"
#endif

int main(int argc, char **argv)
{
    // Declared before the services, app is destroyed after all of them.
    TAplicacaoZorv app(argc, argv);
    QtMessageService messages;
    MessageService::setInstance(&messages);
    QtPrinters printers;
    Printers::setInstance(&printers);
    TQmtFileDialogs fileDialogs;
    FileDialogs::setInstance(&fileDialogs);
    InstallPreviewWindow();
    InstalaAndamentoImpressao();
#ifdef ZORV_SONDA_TESTE
    SondaTeste::Inicia();
#endif

    // The exit code is held in rc so that the clean-up below still runs before main returns.
    const int rc = ExecutaPrograma(app);

    TColecao::LiberaConexoes();
    // The registered services are locals of main. Clearing each registration here keeps no pointer
    // to them once their destructors start.
    PreviewHost::setInstance(nullptr);
    TAndamentoImpressao::SetInstancia(nullptr);
    FileDialogs::setInstance(nullptr);
    Printers::setInstance(nullptr);
    MessageService::setInstance(nullptr);
    return rc;
}
