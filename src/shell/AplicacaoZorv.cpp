#include "shell/AplicacaoZorv.h"

#include <QTimer>

#include "database/IBColecao.h"
#include "model/Util.h"
#include "platform/os/AppPaths.h"
#include "platform/os/SingleInstance.h"
#include "platform/text/FormatSettings.h"
#include "ui/Excecoes.h"
#include "shell/FPrincipal.h"
#include "ui/geral.h"

TAplicacaoZorv::TAplicacaoZorv(int &argc, char **argv) : QApplication(argc, argv) {}

bool TAplicacaoZorv::notify(QObject *receptor, QEvent *evento)
{
    bool resultado = false;
    Protegido([&] { resultado = QApplication::notify(receptor, evento); });
    return resultado;
}

int ExecutaPrograma(TAplicacaoZorv &aplicacao)
{
    // One running program per program folder: a second start brings the
    // running window to the front and ends without showing anything.
    SingleInstance instancia(QStringLiteral("Zorv 2014|") + AppPaths::programDir());
    if (!instancia.tryRun())
        return 0;
    QApplication::processEvents();
    QApplication::setApplicationName(QStringLiteral("Zorv 2014"));
    FormatSettings::global().forceProgramValues();
    TDmGeral::Instancia();

    TZorv2014 janela;
    QObject::connect(&instancia, &SingleInstance::activationRequested, &janela, [&janela] {
        janela.setWindowState((janela.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        janela.show();
        janela.raise();
        janela.activateWindow();
    });
    janela.setEnabled(false);
    bool iniciou = false;
    Protegido([&] { iniciou = janela.FormCreate(); });
    if (!iniciou || InicioRecusado)
        return 1;
    QApplication::processEvents();
    janela.setEnabled(true);
    janela.show();
    QTimer::singleShot(0, &janela, [&janela] {
        if (!FalhaBancoComum)
            janela.AbrirDialogoInicial();
    });
    return aplicacao.exec();
}
