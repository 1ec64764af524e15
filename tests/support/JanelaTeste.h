#pragma once
// Driving windows as a user does, for the tests of every folder with windows:
// a script run on a modal window once it is shown, pictures of windows under
// build/screens/<test>/<name>.png, and keys typed as a user types them.
#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "GravaTela.h"

namespace janelateste {

// The focus moves a widget sees within its window: each focus-in and
// focus-out but those of a message box, a dialog or a popup taking the
// window's focus and giving it back.
class MovimentosDoFoco : public QObject {
public:
    explicit MovimentosDoFoco(QWidget *w) { w->installEventFilter(this); }
    int movimentos = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
            const Qt::FocusReason razao = static_cast<QFocusEvent *>(e)->reason();
            if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason)
                ++movimentos;
        }
        return false;
    }
};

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

// The window's picture once the events waiting for it are handled.
inline void SalvaTela(QWidget *janela, const QString &teste, const QString &nome)
{
    QApplication::processEvents();
    testsupport::GravaTela(janela, teste, nome);
}

inline void Processa()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

inline QWidget *Foco()
{
    return QApplication::focusWidget();
}

// Replaces the focused field's text as a user does (select all, delete, type)
// and leaves it with Tab.
inline void Digita(const QString &texto)
{
    QWidget *w = Foco();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClicks(w, texto);
    Processa();
    QTest::keyClick(Foco(), Qt::Key_Tab);
    Processa();
}

// Keys to the focused grid (it opens its editor on the first one).
inline void DigitaGrade(const QString &texto)
{
    for (QChar c : texto) {
        QTest::keyClick(Foco(), c.toLatin1());
        QCoreApplication::processEvents();
    }
    Processa();
}

inline void Tecla(Qt::Key tecla)
{
    QTest::keyClick(Foco(), tecla);
    Processa();
}

} // namespace janelateste
