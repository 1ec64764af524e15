#include "platform/ui/gui/Acelerador.h"

#include <QAbstractButton>
#include <QApplication>
#include <QShortcutEvent>

namespace {

class CliqueImediato : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() != QEvent::Shortcut)
            return false;
        auto *botao = qobject_cast<QAbstractButton *>(objeto);
        const auto *atalho = static_cast<QShortcutEvent *>(evento);
        if (!botao || !botao->isEnabled() || atalho->isAmbiguous()
            || atalho->key() != QKeySequence::mnemonic(botao->text()))
            return false;
        botao->click();
        return true;
    }
};

} // namespace

void Acelerador::Instala()
{
    static CliqueImediato *filtro = nullptr;
    if (filtro)
        return;
    filtro = new CliqueImediato(qApp);
    qApp->installEventFilter(filtro);
}
