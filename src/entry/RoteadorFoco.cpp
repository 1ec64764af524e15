#include "entry/RoteadorFoco.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <exception>
#include <vector>

#include "ui/ZorvEdit.h"
#include "model/Erros.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/gui/FocusGuard.h"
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

// The exit chains running, and the work their steps left for the end of the
// chain (the focus sent on from the field left, the enter step of the
// control it reaches).
int cadeias = 0;
std::vector<std::function<void()>> &AoFim()
{
    static std::vector<std::function<void()>> trabalhos;
    return trabalhos;
}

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
    // The field's own check may raise (the guard shows it and keeps the
    // user): the chain is over then too, and its work is dropped.
    ++cadeias;
    bool sai = false;
    try {
        sai = EncadeiaPassos(campo, destino);
    } catch (...) {
        if (--cadeias == 0)
            AoFim().clear();
        throw;
    }
    --cadeias;
    if (sai && edicao && edicao->hasFocus() && edicao->text() != antes
        && QApplication::mouseButtons() == Qt::NoButton)
        edicao->selectAll();
    if (cadeias > 0)
        return sai;
    // The work left for the end runs now, within the move the chain let
    // through: the key that asked is spent by the guard when it moved the
    // focus, and the keys typed after it reach the field it went to. A
    // chain that keeps the user drops it.
    std::vector<std::function<void()>> trabalhos;
    trabalhos.swap(AoFim());
    if (sai)
        for (const auto &trabalho : trabalhos)
            TRoteadorFoco::Protege(trabalho);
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

// The enter step of a control runs when Qt reports the move
// (`QApplication::focusChanged`), from a connection made after the guard's,
// which is created first: Qt sends the focus-in before it tells the move, and
// the guard checks the moves it did not decide beforehand (the program's own)
// from its own report, putting the focus back on a refusal. By the time this
// report comes, the focus stayed here or went back, and the step runs at once,
// before the keys typed after the one that moved the focus are read.
class PassoDeEntrada : public QObject {
public:
    PassoDeEntrada(QWidget *controle, TRoteadorFoco::Entrada passo) : QObject(controle), passo_(std::move(passo))
    {
        FocusGuard::instance();
        connect(qApp, &QApplication::focusChanged, this, &PassoDeEntrada::Mudou);
    }

private:
    void Mudou(QWidget *antes, QWidget *agora)
    {
        if (agora != parent())
            return;
        const FocusGuard &guarda = FocusGuard::instance();
        if (guarda.busy()) {
            // The focus being put back after a refusal, or coming back from
            // a check's message box, enters nothing. A check's step that sent
            // the focus here within the window does: once its chain is over.
            if (guarda.pendingRestore() || !antes || antes->window() != agora->window())
                return;
            if (cadeias > 0) {
                AoFim().push_back([filtro = QPointer<PassoDeEntrada>(this)] {
                    if (filtro)
                        filtro->Executa();
                });
                return;
            }
        }
        Executa();
    }

    void Executa()
    {
        QWidget *controle = static_cast<QWidget *>(parent());
        if (!controle->hasFocus() || FocusGuard::instance().pendingRestore())
            return;
        // A field the step fills (the name known for the number just
        // typed) is selected whole, as the exit steps leave it, so that
        // a name typed ahead replaces it instead of being appended. A field
        // whose text was selected whole keeps it so when the step writes
        // it again: a refused number the focus comes back to from its
        // message box is replaced by the correction typed next.
        QPointer<QLineEdit> campo(qobject_cast<QLineEdit *>(controle));
        const QString antes = campo ? campo->text() : QString();
        const bool inteiro = campo && !antes.isEmpty() && campo->selectedText() == antes;
        TRoteadorFoco::Protege(passo_);
        if (campo && campo->hasFocus() && ((campo->text() != antes && antes.isEmpty()) || inteiro)
            && QApplication::mouseButtons() == Qt::NoButton)
            campo->selectAll();
    }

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

bool TRoteadorFoco::SaiDoRegistro(QWidget *tela, QWidget *destino, const std::function<bool()> &salva)
{
    // Where the cursor stands is asked of the screen's window: the refusal's
    // box leaves no window of the program active until the window manager
    // gives this one back, and a cursor kept on the field left is no cursor
    // sent to the field to mend.
    QWidget *janela = tela->window();
    const QWidget *deixado = janela->focusWidget();
    if (salva())
        return true;
    return janela->focusWidget() != deixado || (destino && tela->isAncestorOf(destino));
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
    new PassoDeEntrada(controle, std::move(passo));
}

void TRoteadorFoco::AoFimDaSaida(std::function<void()> trabalho)
{
    if (cadeias > 0)
        AoFim().push_back(std::move(trabalho));
    else
        Protege(trabalho);
}
