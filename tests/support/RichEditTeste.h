#pragma once
// A small test window holding one rich-text control, and a way to act on a
// modal dialog once it shows (from inside its exec()).
#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "controlsuite/uxrichedit.h"

namespace testsupport {

struct RichEditWindow {
    TempProgramDir home;
    QWidget top;
    TuxCustomRichEdit *edit = nullptr;
    explicit RichEditWindow(TuxCustomRichEdit *control = nullptr)
    {
        auto *l = new QVBoxLayout(&top);
        edit = control ? control : new TuxCustomRichEdit;
        edit->setParent(&top);
        l->addWidget(edit);
        top.resize(420, 260);
        top.show();
        edit->setFocus();
        QCoreApplication::processEvents();
    }
};

// Runs `act` on the modal dialog of class Dialog once it is shown.
template <typename Dialog>
void WhenModal(std::function<void(Dialog *)> act)
{
    QTimer::singleShot(0, [act] {
        auto *d = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "no modal " << Dialog::staticMetaObject.className();
            return;
        }
        act(d);
    });
}

} // namespace testsupport
