#pragma once
// What the shell's tests share: driving modal windows (a script run on the
// window once it is shown), saving pictures of windows under
// build/screens/<test>/<name>.png, and a program folder with the installed
// databases.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "../database/BancosInstalados.h"
#include "TestSupport.h"
#include "database/IBColecao.h"
#include "platform/fb/FbError.h"

namespace shellteste {

// Runs `script` on the first shown window of class T (polling every 20 ms,
// for at most 10 s); the script runs inside the window's own event loop.
template <class T>
void QuandoAbrir(std::function<void(T *)> script)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    auto inicio = std::make_shared<QElapsedTimer>();
    inicio->start();
    QObject::connect(timer, &QTimer::timeout, [timer, inicio, script] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *janela = qobject_cast<T *>(w); janela && janela->isVisible()) {
                timer->stop();
                timer->deleteLater();
                script(janela);
                return;
            }
        }
        if (inicio->elapsed() > 10000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "a window of " << T::staticMetaObject.className() << " never opened";
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        }
    });
    timer->start();
}

inline void SalvaTela(QWidget *janela, const QString &teste, const QString &nome)
{
    QString build = qEnvironmentVariable("ZORV_BUILD_DIR");
    if (build.isEmpty())
        build = QCoreApplication::applicationDirPath() + QStringLiteral("/../..");
    const QString pasta = build + QStringLiteral("/screens/") + teste;
    QDir().mkpath(pasta);
    QApplication::processEvents();
    janela->grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

// A program folder with copies of the installed databases and clean flags.
class ProgramaComBancos {
public:
    ProgramaComBancos()
    {
        FalhaBancoComum = false;
        FalhaBancoDeclaracao = false;
        fb::Diagnostics::clearFaults();
        ok = bancos::CopiaInstalacao();
    }
    ~ProgramaComBancos()
    {
        TColecao::LiberaConexoes();
        FalhaBancoComum = false;
        FalhaBancoDeclaracao = false;
    }
    testsupport::TempProgramDir dir;
    bool ok = false;
};

} // namespace shellteste
