#pragma once
// A text field the clerk is not in shows the start of its text.
//
// A line edit keeps its text scrolled so that the caret shows; after typing a
// name longer than the field, or once a record is loaded into it (setText
// leaves the caret at the end), the caret is at the end, and a field the
// clerk has left shows "…LTDA" without the name's start. Every line edit of
// the program is watched here, whatever its class: when the focus leaves it
// for another widget, and when its text changes while the focus is elsewhere,
// its caret goes to the start, so the field shows its text from the start.
//
// Nothing the clerk types is changed by it: the caret it moved is put back as
// it was when the focus comes back for a reason that does not place the caret
// itself (a screen's own setFocus, the window becoming active again), so keys
// typed then land where they did before. Tab selects the whole text and a
// click puts the caret where the clerk clicked, as Qt does. A field that loses
// the focus only because its window did (a message box, another program) is
// still its window's focus and is left as it is.
#include <QObject>

class QLineEdit;

class InicioVisivel : public QObject {
public:
    // Installs the watch once for the application (later calls do nothing).
    static void Instala();
    // Takes the watch off again (the focus guard's removal, for tests).
    static void Remove();

    // Whether `campo` has been left: the focus of its window is elsewhere.
    static bool Deixado(const QLineEdit *campo);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    explicit InicioVisivel(QObject *parent);
    static void Liga(QLineEdit *campo);
    static void MostraInicio(QLineEdit *campo);
    static void DevolveCursor(QLineEdit *campo);
};
