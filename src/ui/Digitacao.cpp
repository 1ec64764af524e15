#include "ui/Digitacao.h"

#include <QApplication>
#include <QWidget>

#include "ui/ZorvCustomGrid.h"
#include "ui/ZorvEdit.h"

namespace digitacao {

namespace {

// The focused control under `raiz`, or the grid whose cell editor has the focus.
QWidget *ControleDigitado(QWidget *raiz)
{
    QWidget *foco = QApplication::focusWidget();
    if (!raiz || !foco || !(foco == raiz || raiz->isAncestorOf(foco)))
        return nullptr;
    for (QWidget *w = foco; w && w != raiz->parentWidget(); w = w->parentWidget())
        if (qobject_cast<TZorvCustomGrid *>(w))
            return w;
    return foco;
}

} // namespace

bool Confirma(QWidget *raiz)
{
    QWidget *w = ControleDigitado(raiz);
    if (auto *grade = qobject_cast<TZorvCustomGrid *>(w))
        return grade->ValidaConteudo();
    if (auto *edit = qobject_cast<TZorvCustomEdit *>(w))
        return edit->ValidaConteudo();
    if (auto *memo = qobject_cast<TZorvMemo *>(w))
        return memo->ValidaConteudo();
    return true;
}

void Descarta(QWidget *raiz)
{
    QWidget *w = ControleDigitado(raiz);
    if (auto *grade = qobject_cast<TZorvCustomGrid *>(w))
        grade->DescartaEdicao();
    else if (auto *edit = qobject_cast<TZorvCustomEdit *>(w))
        edit->DescartaTexto();
    else if (auto *memo = qobject_cast<TZorvMemo *>(w))
        memo->DescartaTexto();
}

} // namespace digitacao
