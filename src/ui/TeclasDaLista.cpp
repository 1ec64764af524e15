#include "ui/TeclasDaLista.h"

#include <QKeyEvent>
#include <QWidget>

namespace teclasdalista {

namespace {

bool SemModificador(const QKeyEvent *tecla)
{
    return !(tecla->modifiers() & ~Qt::KeypadModifier);
}

// A child of the list, destroyed with it: it reads nothing but the event.
class TTeclasDaLista final : public QObject {
public:
    TTeclasDaLista(QWidget *lista, std::function<void()> aoEnter) : QObject(lista), aoEnter_(std::move(aoEnter))
    {
        lista->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto != parent() || evento->type() != QEvent::KeyPress)
            return false;
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (!SemModificador(tecla))
            return false;
        const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        if (enter && aoEnter_) {
            aoEnter_();
            return true;
        }
        // Filtered and left unaccepted, the key is not given to the list and
        // Qt hands it to the list's parent, and on up to the window.
        if (enter || tecla->key() == Qt::Key_Escape) {
            tecla->ignore();
            return true;
        }
        return false;
    }

private:
    std::function<void()> aoEnter_;
};

} // namespace

void Liga(QWidget *lista, std::function<void()> aoEnter)
{
    if (lista)
        new TTeclasDaLista(lista, std::move(aoEnter));
}

bool FechaNoEsc(QWidget *janela, QKeyEvent *tecla)
{
    if (tecla->key() != Qt::Key_Escape || !SemModificador(tecla))
        return false;
    janela->close();
    return true;
}

} // namespace teclasdalista
