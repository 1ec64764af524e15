#include "platform/ui/gui/Resguardo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <optional>
#include <utility>

namespace {

std::function<qint64()> relogioDeTeste;

qint64 Agora()
{
    if (relogioDeTeste)
        return relogioDeTeste();
    static const QElapsedTimer inicio = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return inicio.elapsed();
}

// Greys a widget as a disabled one looks and acts (no key, no click), without
// Qt's setEnabled(false), which passes the focus on from the widget that
// holds it; set back only if nothing disabled it meanwhile.
void Cinza(QWidget *w, bool cinza)
{
    if (w->testAttribute(Qt::WA_Disabled) == cinza || (!cinza && w->testAttribute(Qt::WA_ForceDisabled)))
        return;
    w->setAttribute(Qt::WA_Disabled, cinza);
    QEvent mudou(QEvent::EnabledChange);
    QCoreApplication::sendEvent(w, &mudou);
    w->update();
}

// The second of one page: armed by Aplica, running from the page's show.
class Leitura final : public QObject {
public:
    explicit Leitura(QWidget *pagina) : QObject(pagina), pagina_(pagina)
    {
        setObjectName(QStringLiteral("zorvResguardo"));
        fim_.setSingleShot(true);
        fim_.setTimerType(Qt::PreciseTimer);
        // Only ungreys: the focus stays where it is.
        connect(&fim_, &QTimer::timeout, this, &Leitura::Confere);
    }
    // Going with its page: its answers go too.
    ~Leitura() override
    {
        if (armada_)
            qApp->removeEventFilter(this);
    }

    void Arma(std::initializer_list<QWidget *> respostas)
    {
        Termina();
        for (QWidget *w : respostas)
            if (w)
                respostas_.append(w);
        armada_ = true;
        qApp->installEventFilter(this);
        if (pagina_->isVisible())
            Comeca();
    }
    bool Lendo() const { return desde_.has_value(); }

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::Show:
            // A window's own show puts its focus on the answer it starts on:
            // greyed before, the answer would not take it.
            if (objeto == pagina_ && !pagina_->isWindow() && !desde_)
                Comeca();
            return false;
        case QEvent::ShowToParent:
            if (objeto == pagina_ && !desde_)
                Comeca();
            return false;
        case QEvent::Hide:
            if (objeto == pagina_)
                Termina();
            return false;
        case QEvent::WindowActivate:
            // The window comes to the keyboard in its second: Qt, next, gives
            // the focus to its focused widget only when that is enabled.
            if (desde_ && objeto == pagina_->window())
                if (QWidget *foco = pagina_->window()->focusWidget(); foco && cinzas_.contains(foco)) {
                    Cinza(foco, false);
                    foco->setFocus(Qt::ActiveWindowFocusReason);
                    Cinza(foco, true);
                }
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
            if (!desde_ || !DaPagina(objeto))
                return false;
            if (Agora() - *desde_ >= Resguardo::kLeituraMs) {
                Termina(); // the clerk's: it reaches the answers, enabled again
                return false;
            }
            evento->accept(); // a ShortcutOverride taken: no shortcut acts
            return true;
        default:
            return false;
        }
    }

private:
    bool DaPagina(QObject *objeto) const
    {
        QWidget *janela = pagina_->window();
        if (objeto->isWindowType())
            return objeto == janela->windowHandle();
        return objeto->isWidgetType() && static_cast<QWidget *>(objeto)->window() == janela;
    }

    void Comeca()
    {
        desde_ = Agora();
        for (const QPointer<QWidget> &w : std::as_const(respostas_))
            if (w && w->isEnabled()) {
                Cinza(w, true);
                cinzas_.append(w);
            }
        Confere();
    }

    // Ungreys once the clock says the second has passed: the timer may fire
    // a moment early, and a test's clock goes its own way.
    void Confere()
    {
        if (!desde_)
            return;
        const qint64 resta = *desde_ + Resguardo::kLeituraMs - Agora();
        if (resta > 0)
            fim_.start(static_cast<int>(resta));
        else
            Termina();
    }

    void Termina()
    {
        fim_.stop();
        desde_.reset();
        for (const QPointer<QWidget> &w : std::exchange(cinzas_, {}))
            if (w)
                Cinza(w, false);
        respostas_.clear();
        if (std::exchange(armada_, false))
            qApp->removeEventFilter(this);
    }

    QWidget *pagina_;
    QList<QPointer<QWidget>> respostas_, cinzas_;
    std::optional<qint64> desde_;
    QTimer fim_;
    bool armada_ = false;
};

Leitura *LeituraDe(const QWidget *pagina)
{
    return pagina ? pagina->findChild<Leitura *>(QStringLiteral("zorvResguardo"), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

void Resguardo::Aplica(QWidget *pagina, std::initializer_list<QWidget *> respostas)
{
    if (!pagina)
        return;
    Leitura *leitura = LeituraDe(pagina);
    if (!leitura)
        leitura = new Leitura(pagina);
    leitura->Arma(respostas);
}

bool Resguardo::Lendo(const QWidget *pagina)
{
    const Leitura *leitura = LeituraDe(pagina);
    return leitura && leitura->Lendo();
}

void Resguardo::UsaRelogio(std::function<qint64()> relogio)
{
    relogioDeTeste = std::move(relogio);
}
