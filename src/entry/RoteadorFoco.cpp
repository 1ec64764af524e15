#include "entry/RoteadorFoco.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QTimer>
#include <exception>

#include "ui/ZorvEdit.h"
#include "model/Erros.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/gui/FocusGuard.h"
#include "platform/ui/gui/OrdemTeclas.h"
#include "platform/os/ErroSistema.h"

namespace {

struct Campo {
    FocusGuard::ExitCheck proprio; // the control's own check
    TRoteadorFoco::Passo passo;    // the screen's step for the field
};

QHash<const QWidget *, Campo> &Campos()
{
    static QHash<const QWidget *, Campo> campos;
    return campos;
}

QHash<const QWidget *, TRoteadorFoco::Passo> &PassosDeArea()
{
    static QHash<const QWidget *, TRoteadorFoco::Passo> passos;
    return passos;
}

bool Dentro(const QWidget *area, const QWidget *w)
{
    return w && (w == area || area->isAncestorOf(w));
}

bool EncadeiaPassos(QWidget *campo, QWidget *destino);

// The steps of leaving a field for `destino`. Qt has given the focus to the
// next field before they run: a field they fill (the name known for a number)
// is selected whole once they are over, as entering it after them would have,
// so that a name typed over it replaces it.
bool Encadeia(QWidget *campo, QWidget *destino)
{
    QPointer<QLineEdit> edicao(qobject_cast<QLineEdit *>(destino));
    if (edicao == campo)
        edicao = nullptr;
    const QString antes = edicao ? edicao->text() : QString();
    const bool sai = EncadeiaPassos(campo, destino);
    if (sai && edicao && edicao->hasFocus() && edicao->text() != antes
        && QApplication::mouseButtons() == Qt::NoButton)
        edicao->selectAll();
    return sai;
}

// Field, then each enclosing area the focus is leaving, innermost first.
bool EncadeiaPassos(QWidget *campo, QWidget *destino)
{
    const Campo c = Campos().value(campo);
    const TRoteadorFoco::Passo &proprio = c.proprio;
    const TRoteadorFoco::Passo &doCampo = c.passo;
    if (proprio && !proprio(destino))
        return false;
    bool sai = true;
    if (doCampo && !TRoteadorFoco::Protege([&] { sai = doCampo(destino); }))
        return false;
    if (!sai)
        return false;
    // The field's value is accepted: a refusal it left pending earlier is
    // over before the areas' steps run, which would hold the user for it.
    TErroEdit::RetiraCodigo();
    QWidget *fora = destino == campo ? nullptr : destino; // a command's check: every area is left
    // A field that is an area of its own (a grid whose editor is a child of
    // it) is left as an area too, whether the focus was in its editor or on
    // the grid itself.
    for (QWidget *area = campo; area; area = area->parentWidget()) {
        const auto it = PassosDeArea().constFind(area);
        if (it == PassosDeArea().constEnd() || Dentro(area, fora))
            continue;
        if (!TRoteadorFoco::Protege([&] { sai = (*it)(destino); }) || !sai)
            return false;
    }
    // Nor does a refusal the areas' steps told on the way, once they let
    // the user go.
    TErroEdit::RetiraCodigo();
    return true;
}

class FiltroEntrada : public QObject {
public:
    FiltroEntrada(QWidget *controle, TRoteadorFoco::Entrada passo) : QObject(controle), passo_(std::move(passo)) {}
    bool eventFilter(QObject *, QEvent *evento) override
    {
        // Qt delivers the focus-in before the exit checks of the control
        // left run: the step waits for them, and runs only when the focus
        // stayed here.
        if (evento->type() == QEvent::FocusIn && !FocusGuard::instance().busy()) {
            QPointer<QWidget> controle(static_cast<QWidget *>(parent()));
            OrdemTeclas::Depois(this, [this, controle] {
                if (!controle || !controle->hasFocus() || FocusGuard::instance().pendingRestore())
                    return;
                // A field the step fills (the name known for the number just
                // typed) is selected whole, as the exit steps leave it, so that
                // a name typed ahead replaces it instead of being appended.
                QPointer<QLineEdit> campo(qobject_cast<QLineEdit *>(controle.data()));
                const QString antes = campo ? campo->text() : QString();
                TRoteadorFoco::Protege(passo_);
                if (campo && campo->hasFocus() && campo->text() != antes && antes.isEmpty()
                    && QApplication::mouseButtons() == Qt::NoButton)
                    campo->selectAll();
            });
        }
        return false;
    }

private:
    TRoteadorFoco::Entrada passo_;
};

} // namespace

bool TRoteadorFoco::Protege(const std::function<void()> &trabalho)
{
    try {
        trabalho();
        return true;
    } catch (const EAbort &) {
    } catch (const TErro &erro) {
        erro.Exibe();
    } catch (const std::exception &e) {
        MessageService::instance().show(errosistema::TextoExcecao(e), QStringLiteral("Erro"), 0x10);
    }
    return false;
}

void TRoteadorFoco::AoSair(QWidget *campo, Passo passo)
{
    auto it = Campos().find(campo);
    if (it != Campos().end()) {
        it->passo = std::move(passo);
        return;
    }
    Campos().insert(campo, Campo{FocusGuard::instance().checkOf(campo), std::move(passo)});
    QObject::connect(campo, &QObject::destroyed, [campo] { Campos().remove(campo); });
    QPointer<QWidget> alvo(campo);
    FocusGuard::instance().watch(campo, [alvo](QWidget *destino) { return !alvo || Encadeia(alvo, destino); });
}

void TRoteadorFoco::AoSairDaArea(QWidget *area, Passo passo)
{
    PassosDeArea().insert(area, std::move(passo));
    QObject::connect(area, &QObject::destroyed, [area] { PassosDeArea().remove(area); });
    // Fields inside the area that are not watched yet get the chain too, so
    // that leaving the area from any of them runs its step.
    for (QWidget *w : area->findChildren<QWidget *>()) {
        if ((w->focusPolicy() & Qt::TabFocus) && !Campos().contains(w))
            AoSair(w, {});
    }
}

void TRoteadorFoco::AoEntrar(QWidget *controle, Entrada passo)
{
    controle->installEventFilter(new FiltroEntrada(controle, std::move(passo)));
}
