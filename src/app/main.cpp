// Zorv 2014: the program's entry point.
#include <QApplication>
#include <QMainWindow>

#include "platform/os/gui/QtPrinters.h"
#include "platform/text/FormatSettings.h"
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

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zorv 2014"));
    window.resize(1024, 700);
    window.show();
    const int rc = app.exec();
    Printers::setInstance(nullptr);
    MessageService::setInstance(nullptr);
    return rc;
}
