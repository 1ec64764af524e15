// Zorv 2014: the program's entry point.
#include <QApplication>
#include <QMainWindow>

#include "platform/os/gui/QtPrinters.h"
#include "platform/report/gui/FPreview.h"
#include "platform/text/FormatSettings.h"
#include "platform/ui/gui/QtFileDialogs.h"
#include "platform/ui/gui/QtMessageService.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorv 2014"));
    FormatSettings::global().forceProgramValues();

    QtMessageService messages;
    MessageService::setInstance(&messages);
    QtPrinters printers;
    Printers::setInstance(&printers);
    QtFileDialogs fileDialogs;
    FileDialogs::setInstance(&fileDialogs);
    InstallPreviewWindow();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zorv 2014"));
    window.resize(1024, 700);
    window.show();
    const int rc = app.exec();
    PreviewHost::setInstance(nullptr);
    FileDialogs::setInstance(nullptr);
    Printers::setInstance(nullptr);
    MessageService::setInstance(nullptr);
    return rc;
}
