#pragma once
// A clerk typing ahead: a whole record's keys are posted at once, before the
// program has handled any of them, as the window system queues what is typed
// while the program is busy. Each key goes, when its turn comes, to the
// window that has the focus at that moment, which gives it to its focused
// control (as a key from the window system goes), so that a focus the
// program moves too late sends the keys that follow to the wrong field.
// As on the desktop, a key waits, with those behind it, while the program
// works for itself (the window system keeps it queued) and while no shown
// window that a modal window leaves alone has the focus (the key keeper
// holds it until one has).
//
// The text is typed as written; these words stand for keys: {Tab},
// {BackTab}, {Enter}, {Esc}, {Up}, {Down}, {Left}, {Right}, {Home}, {End},
// {Del}, {Backspace}, {CtrlA}, {CtrlV}, {AltInsert}, {AltB}, {AltU}, {AltJ}, {F6},
// {ShiftF6}.
#include <QObject>
#include <QString>
#include <Qt>
#include <deque>
#include <memory>

class QKeyEvent;

namespace testsupport {

class DigitacaoAntecipada : public QObject {
public:
    explicit DigitacaoAntecipada(QObject *parent = nullptr);

    // Posts the keys of `teclas` (press and release of each); nothing is
    // handled yet.
    void Posta(const QString &teclas);
    // Handles events until every key posted was handed on and the program
    // has settled (at most `ms` milliseconds); false when keys are left.
    bool Espera(int ms = 10000);
    // Posts `teclas` and waits for them.
    bool Digita(const QString &teclas, int ms = 10000)
    {
        Posta(teclas);
        return Espera(ms);
    }

    int Pendentes() const { return pendentes_; }

protected:
    bool event(QEvent *evento) override;

private:
    void PostaTecla(int tecla, Qt::KeyboardModifiers modificadores, const QString &texto);
    void Entrega();

    int pendentes_ = 0;
    std::deque<std::unique_ptr<QKeyEvent>> esperando_;
};

} // namespace testsupport
