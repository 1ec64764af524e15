#pragma once
// The Tab cycle a clerk walks inside a page or a window: from the control
// with the keyboard, Tab visits every enabled control in view once (fields,
// lists, grids, each button of each bar) and comes back to where it started,
// and Shift+Tab walks the same controls back; each control visited has the
// keyboard and shows it. The keys go to the focused control through the
// application, as a clerk's do, so every field's exit check runs on the way.
#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QPushButton>
#include <QToolButton>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "ShellTeste.h"
#include "ui/ZorvButton.h"

namespace tabulacao {

using namespace shellteste;

inline QString Nome(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(ninguém)");
    if (!w->objectName().isEmpty())
        return w->objectName();
    return QString::fromLatin1(w->metaObject()->className()) + u'<' + Nome(w->parentWidget()) + u'>';
}

// A widget that takes Tab as a whole: its own parts (a list's edit, a grid's
// cell editor, a spin box's edit) are the control.
inline bool Composto(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) && !w->isWindow() && !qobject_cast<const QScrollArea *>(w)
           && !qobject_cast<const QTabWidget *>(w) && !qobject_cast<const QStackedWidget *>(w);
}

// The control the focused widget is part of, inside `dentro`.
inline QWidget *Controle(QWidget *w, const QWidget *dentro)
{
    if (!w || !dentro || !dentro->isAncestorOf(w))
        return w;
    QWidget *controle = w;
    for (QWidget *p = w->parentWidget(); p && p != dentro; p = p->parentWidget())
        if (Composto(p))
            controle = p;
    return controle;
}

// A button a clerk presses (the house's, a push or a tool button; not a
// choice, whose group may be chosen by another control): Tab must reach it
// whatever focus it was given, unless it is a part of a field that has the
// keyboard for it (a picker's "...", whose field is its focus proxy).
inline bool Botao(const QWidget *w)
{
    return qobject_cast<const TZorvButton *>(w) || qobject_cast<const QPushButton *>(w)
           || qobject_cast<const QToolButton *>(w);
}

// The controls of `dentro` a clerk types in or presses: shown, enabled,
// taken by Tab, and every button whether it takes Tab or not (the walk
// fails on a button Tab does not reach), except in a window that keeps the
// keyboard itself (`dentro` has it) and presses its buttons by their keys;
// of a group of choices the one chosen (the arrows choose the others). A
// read-only text may be visited and need not be.
inline QList<QWidget *> Controles(const QWidget *dentro, QList<QWidget *> *opcionais)
{
    const bool botoes = Foco() != dentro;
    QList<QWidget *> controles;
    for (QWidget *w : dentro->findChildren<QWidget *>()) {
        if (!w->isVisible() || !w->isEnabled() || !((w->focusPolicy() & Qt::TabFocus) || (botoes && Botao(w)))
            || w->focusProxy()
            || Controle(w, dentro) != w || qobject_cast<QScrollArea *>(w) || qobject_cast<QTabWidget *>(w))
            continue;
        if (auto *opcao = qobject_cast<QRadioButton *>(w); opcao && opcao->autoExclusive() && !opcao->isChecked())
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(w); edit && edit->isReadOnly()) {
            *opcionais << w;
            continue;
        }
        controles << w;
    }
    return controles;
}

// The walk of Tab (or Shift+Tab) from the control with the keyboard until it
// comes back to it: the controls in the order visited, the start first, and
// what went wrong. A control keeps the keyboard for several presses where it
// moves among its own cells. Each control visited has the keyboard and draws
// itself otherwise than once left: that is its focus mark. The start shows
// its mark before the first Tab (a window just opened draws it on the control
// it gives the keyboard) and again when the walk comes back to it. A window or
// page whose only control is the start (a message's button,
// a progress page's "Cancelar", a window that takes its keys itself) is a
// cycle of one: Tab stays on it, and having no other place for the keyboard it
// is not judged on a mark.
struct Volta {
    QList<QWidget *> ordem;
    QStringList falhas;
};

inline Volta Anda(const QWidget *dentro, bool paraTras, testsupport::TempProgramDir &dir, int limite = 600)
{
    Volta v;
    QWidget *inicio = Controle(Foco(), dentro);
    if (!inicio) {
        v.falhas << QStringLiteral("nenhum controle com o teclado no início");
        return v;
    }
    QList<QWidget *> outros;
    const QList<QWidget *> controles = Controles(dentro, &outros);
    outros << controles;
    const bool soUm = std::all_of(outros.cbegin(), outros.cend(), [&](QWidget *w) { return w == inicio; });
    QHash<QWidget *, QImage> comFoco;
    QImage inicioSemFoco;
    const auto marca = [&](QWidget *c) {
        if (!c->hasFocus() && !c->isAncestorOf(Foco()))
            v.falhas << Nome(c) + QStringLiteral(": sem o teclado (hasFocus falso)");
        comFoco.insert(c, c->grab().toImage());
    };
    const auto semFoco = [&](QWidget *c) {
        const QImage agora = c->grab().toImage();
        if (c == inicio) {
            inicioSemFoco = agora;
            if (comFoco.value(c) == agora)
                v.falhas << Nome(c) + QStringLiteral(": nenhuma marca do foco no início");
        } else if (comFoco.contains(c) && comFoco.value(c) == agora)
            v.falhas << Nome(c) + QStringLiteral(": nenhuma marca do foco");
    };
    v.ordem << inicio;
    marca(inicio);
    bool fechou = false;
    for (int i = 0; i < limite && !fechou; ++i) {
        dir.messages.clear();
        QTest::keyClick(Foco(), paraTras ? Qt::Key_Backtab : Qt::Key_Tab, paraTras ? Qt::ShiftModifier : Qt::NoModifier);
        Processa();
        if (!dir.messages.shown.empty()) {
            v.falhas << QStringLiteral("de %1: mensagem \"%2\"").arg(Nome(v.ordem.last()), dir.messages.lastText());
            return v;
        }
        QWidget *c = Controle(Foco(), dentro);
        if (!c) {
            v.falhas << QStringLiteral("de %1: o teclado foi a lugar nenhum").arg(Nome(v.ordem.last()));
            return v;
        }
        if (c == v.ordem.last()) {
            fechou = soUm;
            continue;
        }
        semFoco(v.ordem.last());
        if (c == inicio) {
            if (!inicioSemFoco.isNull() && inicioSemFoco == c->grab().toImage())
                v.falhas << Nome(c) + QStringLiteral(": nenhuma marca do foco");
            fechou = true;
            break;
        }
        if (v.ordem.contains(c)) {
            v.falhas << QStringLiteral("%1 de novo depois de %2 (volta: %3)")
                            .arg(Nome(c), Nome(v.ordem.last()),
                                 [&] {
                                     QStringList n;
                                     for (QWidget *w : std::as_const(v.ordem))
                                         n << Nome(w);
                                     return n.join(u' ');
                                 }());
            return v;
        }
        v.ordem << c;
        marca(c);
    }
    if (!fechou)
        v.falhas << QStringLiteral("não voltou a %1: preso em %2").arg(Nome(inicio), Nome(v.ordem.last()));
    return v;
}

// Both walks from the control with the keyboard, inside `dentro`: each
// closes, and together they visit every control of `dentro` (each walk
// every one, the backward one in the reverse order), but those named in
// `esperam`: fields of a blank record that wait for its key, which Tab
// passes over while the key is empty.
inline QStringList VerificaCiclo(const QWidget *dentro, testsupport::TempProgramDir &dir,
                                 const QStringList &esperam = {})
{
    QStringList falhas;
    QList<QWidget *> opcionais;
    const QList<QWidget *> controles = Controles(dentro, &opcionais);
    QWidget *inicio = Foco();
    for (const bool paraTras : {false, true}) {
        const QString sentido = paraTras ? QStringLiteral("Shift+Tab: ") : QStringLiteral("Tab: ");
        if (paraTras && Foco() != inicio && inicio) {
            inicio->setFocus(Qt::OtherFocusReason);
            Processa();
        }
        const Volta v = Anda(dentro, paraTras, dir);
        for (const QString &f : v.falhas)
            falhas << sentido + f;
        if (!v.falhas.isEmpty())
            continue;
        QStringList fora;
        for (QWidget *w : controles)
            if (!v.ordem.contains(w) && !esperam.contains(Nome(w)))
                fora << Nome(w);
        if (!fora.isEmpty())
            falhas << sentido + QStringLiteral("não visitados: ") + fora.join(u' ');
    }
    return falhas;
}

} // namespace tabulacao
