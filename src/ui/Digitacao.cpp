/*
 * Finds the control being typed in from the application's focus, then stores or drops its pending
 * text. Confirma and Descarta both start from Digitado and pick the grid, edit or memo by cast.
 * Separately, an event filter turns a plain space on a non-editable list into a search character.
 */
#include "ui/Digitacao.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QWidget>

#include "ui/ZorvCustomGrid.h"
#include "ui/ZorvEdit.h"

namespace digitacao {

QWidget *Digitado(QWidget *raiz)
{
    QWidget *foco = QApplication::focusWidget();
    if (!raiz || !foco || !(foco == raiz || raiz->isAncestorOf(foco)))
        return nullptr;
    // The walk goes from the focus up through `raiz` itself, so a grid's cell editor yields the
    // grid, not the edit inside it; a grid that encloses `raiz` is not considered.
    for (QWidget *w = foco; w && w != raiz->parentWidget(); w = w->parentWidget())
        if (qobject_cast<TZorvCustomGrid *>(w))
            return w;
    return foco;
}

bool Confirma(QWidget *raiz)
{
    QWidget *w = Digitado(raiz);
    if (auto *grade = qobject_cast<TZorvCustomGrid *>(w))
        return grade->ValidaConteudo();
    if (auto *edit = qobject_cast<TZorvCustomEdit *>(w))
        return edit->ValidaConteudo();
    if (auto *memo = qobject_cast<TZorvMemo *>(w))
        return memo->ValidaConteudo();
    // Null or another kind of control has nothing to refuse, so the caller may go on.
    return true;
}

void Descarta(QWidget *raiz)
{
    DescartaEm(Digitado(raiz));
}

void DescartaEm(QWidget *w)
{
    if (auto *grade = qobject_cast<TZorvCustomGrid *>(w))
        grade->DescartaEdicao();
    else if (auto *edit = qobject_cast<TZorvCustomEdit *>(w))
        edit->DescartaTexto();
    else if (auto *memo = qobject_cast<TZorvMemo *>(w))
        memo->DescartaTexto();
}

namespace {

class FiltroEspaco : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        auto *lista = qobject_cast<QComboBox *>(objeto);
        if (!lista || lista->isEditable() || evento->type() != QEvent::KeyPress)
            return false;
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() != Qt::Key_Space || tecla->modifiers() != Qt::NoModifier)
            return false;
        // The box's search takes any printable character but the space,
        // which Qt keeps for opening the list: the same character under a
        // key the box has no use of its own for goes to the search.
        QKeyEvent busca(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, tecla->text(), tecla->isAutoRepeat());
        // The copy carries Key_unknown, so it fails this filter's Key_Space test and reaches the
        // list instead of recursing.
        QCoreApplication::sendEvent(lista, &busca);
        return true;
    }
};

} // namespace

void EspacoNaBusca(QComboBox *lista)
{
    // The list is the filter's parent and deletes it.
    lista->installEventFilter(new FiltroEspaco(lista));
}

} // namespace digitacao
