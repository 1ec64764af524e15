/*
 * Decides whether a key may act on a memo of limited size. ClassificaTeclaMemo first sorts the key
 * into Enter, editing or adding text; the PF or PJ rule then judges that kind against the memo's
 * text and either refuses it with a message or raises no objection.
 */
#include "entry/LimitesMemoComprovante.h"

#include <QKeyEvent>

namespace {

constexpr int MaximoLinhas = 15;
constexpr int MaximoCaracteres = 200;

int Linhas(const QString &texto)
{
    // An empty text counts as one line; two breaks make three.
    return int(texto.count(u'\n')) + 1;
}

TRespostaTeclaMemo Recusa(const QString &mensagem, int linhasMantidas = -1)
{
    return {false, mensagem, linhasMantidas};
}

const QString LimiteLinhas = QStringLiteral("Limite de linhas ultrapassado.");
const QString LimiteCaracteres = QStringLiteral("Limite de caracteres ultrapassado.");

} // namespace

TTeclaMemo ClassificaTeclaMemo(const QKeyEvent &tecla)
{
    switch (tecla.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return TTeclaMemo::Enter;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return TTeclaMemo::Edita;
    default:
        break;
    }
    // Copying, selecting and other shortcuts add nothing; pasting does.
    if (tecla.matches(QKeySequence::Paste))
        return TTeclaMemo::Acrescenta;
    // Tested after pasting, which holds Ctrl too and would otherwise count as an edit.
    if (tecla.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return TTeclaMemo::Edita;
    return tecla.text().isEmpty() ? TTeclaMemo::Edita : TTeclaMemo::Acrescenta;
}

TRespostaTeclaMemo AvaliaTeclaInfComplPF(const QString &texto, TTeclaMemo tecla)
{
    // Moving and deleting are never refused, so a full memo can still be shortened.
    if (tecla == TTeclaMemo::Edita)
        return {};
    const int linhas = Linhas(texto);
    // A text pasted over the limit is cut back to its first fifteen lines.
    if (linhas > MaximoLinhas)
        return Recusa(LimiteLinhas, MaximoLinhas);
    // At 15 lines Enter would open a sixteenth; at 14 it passes.
    if (tecla == TTeclaMemo::Enter && linhas >= MaximoLinhas)
        return Recusa(LimiteLinhas);
    // A text of 200 characters still passes, line breaks counted; one of 201 is refused.
    if (texto.size() > MaximoCaracteres)
        return Recusa(LimiteCaracteres);
    return {};
}

// Unlike the PF rule, this one neither counts characters nor asks for pasted lines to be cut.
TRespostaTeclaMemo AvaliaTeclaInfComplPJ(const QString &texto, TTeclaMemo tecla)
{
    // Only a new line can pass the limit; the user's text is never deleted.
    if (tecla == TTeclaMemo::Enter && Linhas(texto) >= MaximoLinhas)
        return Recusa(LimiteLinhas);
    return {};
}
