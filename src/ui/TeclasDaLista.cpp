#include "ui/TeclasDaLista.h"

#include <QDialog>
#include <QKeyEvent>
#include <QWidget>

namespace teclasdalista {

namespace {

class TTeclasDaLista final : public QObject {
public:
    TTeclasDaLista(QWidget *lista, std::function<void()> aoEnter)
        : QObject(lista), lista_(lista), aoEnter_(std::move(aoEnter))
    {
        lista->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto != lista_ || evento->type() != QEvent::KeyPress)
            return false;
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->modifiers() & ~Qt::KeypadModifier)
            return false;
        if (tecla->key() == Qt::Key_Escape) {
            QWidget *janela = lista_->window();
            if (auto *dialogo = qobject_cast<QDialog *>(janela))
                dialogo->reject();
            else
                janela->close();
            return true;
        }
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && aoEnter_) {
            aoEnter_();
            return true;
        }
        return false;
    }

private:
    QWidget *lista_;
    std::function<void()> aoEnter_;
};

} // namespace

void Liga(QWidget *lista, std::function<void()> aoEnter)
{
    if (lista)
        new TTeclasDaLista(lista, std::move(aoEnter));
}

} // namespace teclasdalista
