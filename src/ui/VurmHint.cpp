/*
 * Shows tool tips as balloons with a pointer and a dotted shadow. TVurmHint filters the events of
 * the application: a ToolTip request yields a text, shown at once or after an extra wait, and
 * mouse, key and wheel events can take the balloon away. MostraDica measures the text, lets
 * Posiciona pick a side that fits the screen and creates a TNewHint, which paints itself;
 * EscondeDica ends both the balloon and a pending wait. Radius, width and active state are also
 * kept in globals shared by the instances.
 */
#include "ui/VurmHint.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

namespace {

// The last setter called wins for all instances: a balloon takes its corner radius from here when
// it paints, not from its owner.
int raioGlobal = 18;
bool ativoGlobal = false;
int larguraGlobal = 350;

bool EhCima(THintDirection d)
{
    return d == THintDirection::hdUpRight || d == THintDirection::hdUpLeft;
}

} // namespace

// ---------------------------------------------------------------------------
// TVurmHint
// ---------------------------------------------------------------------------

TVurmHint::TVurmHint(QObject *parent) : QObject(parent)
{
    fonte_ = QFont(QStringLiteral("Arial"));
    fonte_.setPointSize(8);
    fonte_.setItalic(true);
    esconde_.setSingleShot(true);
    connect(&esconde_, &QTimer::timeout, this, &TVurmHint::EscondeDica);
    espera_.setSingleShot(true);
    connect(&espera_, &QTimer::timeout, this, [this] {
        // The control may have been hidden during the extra wait.
        if (!controlePendente_ || !controlePendente_->isVisible())
            return;
        MostraDica(textoPendente_, cursorPendente_, controlePendente_);
        // Set after MostraDica, which clears the area through EscondeDica.
        areaDica_ = areaPendente_;
    });
    pausaCurta_.setSingleShot(true);
    connect(&pausaCurta_, &QTimer::timeout, this, [this] {
        if (!sobMouse_ || !sobMouse_->isVisible() || janela_ || !ativo_)
            return;
        // The request is sent as if the platform had made it, so it passes through eventFilter
        // below and finds its text in the same way.
        QHelpEvent ajuda(QEvent::ToolTip, posicaoMouse_, sobMouse_->mapToGlobal(posicaoMouse_));
        QApplication::sendEvent(sobMouse_, &ajuda);
    });
    qApp->installEventFilter(this);
    SetHintActive(true);
}

TVurmHint::~TVurmHint()
{
    EscondeDica();
    if (qApp)
        qApp->removeEventFilter(this);
}

int TVurmHint::RaioGlobal() { return raioGlobal; }
bool TVurmHint::AtivoGlobal() { return ativoGlobal; }
int TVurmHint::LarguraGlobal() { return larguraGlobal; }

void TVurmHint::SetHintFont(const QFont &f)
{
    fonte_ = f;
    if (janela_)
        janela_->setFont(fonte_);
}

void TVurmHint::SetHintRadius(int r)
{
    raio_ = r;
    raioGlobal = r;
}

void TVurmHint::SetHintActive(bool a)
{
    ativo_ = a;
    ativoGlobal = a;
    if (!a)
        EscondeDica();
}

void TVurmHint::SetAbout(const QString &a)
{
    if (a != about_)
        about_ = QStringLiteral("Hint");
}

void TVurmHint::SetHintWidth(int w)
{
    largura_ = std::min(w, 300);
    larguraGlobal = largura_;
}

// Qt sends its ToolTip event after the style's own delay, so only the rest of the pause is still
// to be waited. With a pause of 1000 and a style delay of 700 the answer is 300; with a pause of
// 500 it is 0.
int TVurmHint::EsperaAdicional() const
{
    const int qt = QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
    return std::max(0, pausa_ - qt);
}

// Milliseconds on screen, growing with the length: 50 characters give 3700, while 10 would give
// 900 and are raised to the floor of 1300.
int TVurmHint::TempoDica(const QString &texto)
{
    return std::max(1300, 70 * static_cast<int>(texto.size()) + 200);
}

// A text of 100 by 20 needs a window of 122 by 40 above the cursor, or 122 by 49 below it. The
// width is 6 more than Posiciona counts, because the rightmost 6 pixels hold only shadow.
QSize TVurmHint::TamanhoJanela(const QSize &texto, THintDirection direcao)
{
    return QSize(texto.width() + 22, texto.height() + (EhCima(direcao) ? 20 : 29));
}

// Tries the direction asked for and flips it sideways when the width does not fit, or else
// vertically when the height does not. On a screen of 1000 by 800 at the origin, with the cursor
// at (950, 20), a text of 100 by 30 and hdUpRight: 950 + 116 passes the right edge, so hdUpLeft;
// 20 - 10 - 50 is above the top, so hdDownLeft; that fits, with its corner at (840, 50).
QPoint TVurmHint::Posiciona(const QPoint &cursor, const QSize &texto, const QRect &tela, THintDirection pedida,
                            THintDirection &usada)
{
    const int x = cursor.x();
    const int y = cursor.y();
    const int largura = texto.width() + 16;
    const int alturaCima = texto.height() + 20;
    const int alturaBaixo = texto.height() + 29;
    // Left plus width, since QRect::right() is one less; a balloon may end exactly on this edge.
    const int direita = tela.left() + tela.width();
    const int fundo = tela.top() + tela.height();

    auto canto = [&](THintDirection d) {
        switch (d) {
        case THintDirection::hdUpRight: return QPoint(x, y - 10 - alturaCima);
        // The 6 matches the pointer drawn by paintEvent, whose tip for the left directions falls
        // at x + 6; for the right ones it falls at x.
        case THintDirection::hdUpLeft: return QPoint(x + 6 - largura, y - 10 - alturaCima);
        case THintDirection::hdDownRight: return QPoint(x, y + 30);
        case THintDirection::hdDownLeft: return QPoint(x + 6 - largura, y + 30);
        }
        return QPoint(x, y);
    };

    // Keeps the search finite: on a screen too narrow for the text, left and right would send it
    // back and forth for ever.
    QSet<int> tentadas;
    THintDirection d = pedida;
    for (;;) {
        tentadas.insert(static_cast<int>(d));
        THintDirection outra = d;
        bool cabe = false;
        switch (d) {
        case THintDirection::hdUpRight:
            if (x + largura > direita) outra = THintDirection::hdUpLeft;
            else if (y - 10 - alturaCima < tela.top()) outra = THintDirection::hdDownRight;
            else cabe = true;
            break;
        case THintDirection::hdUpLeft:
            if (x + 6 - largura < tela.left()) outra = THintDirection::hdUpRight;
            else if (y - 10 - alturaCima < tela.top()) outra = THintDirection::hdDownLeft;
            else cabe = true;
            break;
        case THintDirection::hdDownRight:
            if (x + largura > direita) outra = THintDirection::hdDownLeft;
            else if (y + 30 + alturaBaixo > fundo) outra = THintDirection::hdUpRight;
            else cabe = true;
            break;
        case THintDirection::hdDownLeft:
            if (x + 6 - largura < tela.left()) outra = THintDirection::hdDownRight;
            else if (y + 30 + alturaBaixo > fundo) outra = THintDirection::hdUpLeft;
            else cabe = true;
            break;
        }
        if (cabe) {
            usada = d;
            return canto(d);
        }
        if (tentadas.contains(static_cast<int>(outra)))
            break;
        d = outra;
    }
    // Fits nowhere (larger than the screen): the direction asked for, kept
    // inside the screen as far as it goes.
    usada = pedida;
    QPoint c = canto(pedida);
    // The left and top limits are applied last, so a balloon larger than the screen shows its
    // beginning and runs over the far edge.
    c.setX(std::max(tela.left(), std::min(c.x(), direita - largura)));
    c.setY(std::max(tela.top(), std::min(c.y(), fundo - (EhCima(pedida) ? alturaCima : alturaBaixo))));
    return c;
}

void TVurmHint::MostraDica(const QString &texto, const QPoint &cursor, QWidget *controle)
{
    // Comes before the test for an empty text, so that showing an empty text just hides the
    // current balloon. It also clears areaDica_, which callers that know the hint's area must set
    // after this returns.
    EscondeDica();
    if (texto.isEmpty())
        return;
    THintDirection pedida = direcao_;
    if (OnSelectHintDirection)
        OnSelectHintDirection(controle, pedida);
    const QSize tamanhoTexto = TNewHint::TamanhoTexto(texto, fonte_);
    QScreen *tela = controle ? controle->screen() : QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->geometry() : QRect(0, 0, 1024, 768);
    THintDirection usada = pedida;
    const QPoint canto = Posiciona(cursor, tamanhoTexto, area, pedida, usada);

    auto *janela = new TNewHint(this, texto, usada);
    janela->setFont(fonte_);
    // The size follows the direction used, not the one asked for, as the two heights differ by 9
    // pixels.
    const QRect geometria(canto, TamanhoJanela(tamanhoTexto, usada));
    // The screen behind the balloon, read before it shows, so that its
    // rounded corners and shadow lie over what was there.
    const QPixmap fundo = tela ? tela->grabWindow(0, geometria.x() - area.x(), geometria.y() - area.y(),
                                                  geometria.width(), geometria.height())
                               : QPixmap();
    // A grab can fail or come back in another size, as with scaled screens; the window is then
    // made translucent, which has to be settled before it is shown.
    if (!fundo.isNull() && fundo.size() == geometria.size())
        janela->SetFundo(fundo);
    else
        janela->setAttribute(Qt::WA_TranslucentBackground);
    janela->setGeometry(geometria);
    janela->show();
    janela_ = janela;
    controleDica_ = controle;
    esconde_.start(TempoDica(texto));
}

// Can be called with nothing showing. It leaves pausaCurta_ running, so the event branches that
// must cancel the short pause stop it themselves.
void TVurmHint::EscondeDica()
{
    esconde_.stop();
    espera_.stop();
    controlePendente_ = nullptr;
    if (janela_) {
        janela_->hide();
        // Deletion waits for the event loop, because this runs from inside event handling and
        // timers.
        janela_->deleteLater();
    }
    janela_ = nullptr;
    controleDica_ = nullptr;
    areaDica_ = QRect();
}

// Handled ToolTip events are consumed, so Qt's own tip does not appear as well; the other events
// are only watched and go on to their widgets.
bool TVurmHint::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        if (!ativo_ || !watched->isWidgetType())
            break;
        auto *controle = static_cast<QWidget *>(watched);
        auto *ajuda = static_cast<QHelpEvent *>(event);
        QString texto;
        QRect area;
        // The control with a hint per part may be a parent of the widget
        // under the mouse (a grid of its viewport).
        IDicaCelula *celulas = nullptr;
        QWidget *dono = controle;
        // The climb stops at the window, so a dialog does not take hints from the window that owns
        // it.
        for (QWidget *w = controle; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            if ((celulas = dynamic_cast<IDicaCelula *>(w))) {
                dono = w;
                break;
            }
        }
        if (celulas) {
            // The event's position is relative to the widget under the mouse, while the control
            // answers in its own coordinates. With a viewport at (20, 15), the point (5, 5) is
            // asked for as (25, 20), and an area starting at (20, 15) is brought back to (0, 0)
            // for the later mouse test.
            const QPoint deslocamento = controle->mapTo(dono, QPoint(0, 0));
            if (!celulas->InformaDica(ajuda->pos() + deslocamento, texto, area))
                texto.clear();
            else if (area.isValid())
                area.translate(-deslocamento);
        } else {
            // The nearest widget with a tip of its own wins.
            for (QWidget *w = controle; w && texto.isEmpty(); w = w->isWindow() ? nullptr : w->parentWidget())
                texto = w->toolTip();
        }
        QToolTip::hideText();
        pausaCurta_.stop();
        if (texto.isEmpty()) {
            EscondeDica();
        } else if (janela_ && janela_->Texto() == texto && controleDica_ == controle) {
            // The platform's late request for the balloon the short pause showed.
        } else if (janela_ || EsperaAdicional() == 0) {
            // A balloon already shows: the next one follows at once.
            MostraDica(texto, ajuda->globalPos(), controle);
            areaDica_ = area;
        } else {
            // Kept until espera_ fires; a further request replaces them and restarts the wait.
            textoPendente_ = texto;
            cursorPendente_ = ajuda->globalPos();
            controlePendente_ = controle;
            areaPendente_ = area;
            espera_.start(EsperaAdicional());
        }
        return true;
    }
    case QEvent::MouseMove:
        // Needed only when the pause is shorter than the style's delay, where the platform's
        // request would come too late; longer pauses use espera_. Each move restarts the timer, so
        // with a pause of 300 it fires 300 ms after the last move.
        if (ativo_ && !janela_ && watched->isWidgetType() && pausa_ < QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay)) {
            auto *m = static_cast<QMouseEvent *>(event);
            if (m->buttons() == Qt::NoButton) {
                sobMouse_ = static_cast<QWidget *>(watched);
                posicaoMouse_ = m->position().toPoint();
                pausaCurta_.start(std::max(0, pausa_));
            }
        }
        // A hint per cell goes when the mouse leaves its cell.
        if (janela_ && watched == controleDica_ && areaDica_.isValid()) {
            auto *m = static_cast<QMouseEvent *>(event);
            if (!areaDica_.contains(m->position().toPoint()))
                EscondeDica();
        }
        break;
    case QEvent::Leave:
        if (watched == sobMouse_)
            pausaCurta_.stop();
        // A Leave counts only for the control whose hint is showing or waiting; those of other
        // widgets are ignored.
        if ((janela_ && watched == controleDica_) || (espera_.isActive() && watched == controlePendente_))
            EscondeDica();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        pausaCurta_.stop();
        if (janela_ || espera_.isActive())
            EscondeDica();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// TNewHint
// ---------------------------------------------------------------------------

TNewHint::TNewHint(TVurmHint *dono, const QString &texto, THintDirection direcao)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      dono_(dono), texto_(texto), direcao_(direcao)
{
    // Showing the balloon must not take the focus from the window in use, and mouse events have to
    // pass through to the control beneath, whose moves decide when the balloon goes.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("NewHint"));
}

// Wraps at 250 pixels and returns the space really taken, so a short text gets a narrow balloon.
// The font must be the one the balloon paints with.
QSize TNewHint::TamanhoTexto(const QString &texto, const QFont &fonte)
{
    const QFontMetrics fm(fonte);
    const QRect r = fm.boundingRect(QRect(0, 0, 250, 10000), Qt::TextWordWrap, texto);
    return QSize(r.width(), r.height());
}

void TNewHint::paintEvent(QPaintEvent *)
{
    const int W = width();
    const int H = height();
    const int R = TVurmHint::RaioGlobal();
    const bool cima = EhCima(direcao_);
    const QColor cor = dono_ ? dono_->HintColor() : QColor(Qt::yellow);
    const QColor sombra = dono_ ? dono_->HintShadowColor() : QColor(0x80, 0x00, 0x80);

    QPainter p(this);
    if (!fundo_.isNull())
        p.drawPixmap(0, 0, fundo_);

    // The dithered shadow: every other pixel inside a rounded region.
    QPainterPath regiao;
    if (cima)
        regiao.addRoundedRect(QRectF(10, 8, W - 10, H - 16), (R - 1) / 2.0, (R - 1) / 2.0);
    else
        regiao.addRoundedRect(QRectF(10, 23, W - 10, H - 25), (R - 1) / 2.0, (R - 1) / 2.0);
    // Tests the centre of each pixel and draws those with an even x + y: (10, 8) can be drawn,
    // (11, 8) not. It runs before antialiasing is switched on, so the dots stay sharp.
    auto pontilha = [&](const QPainterPath &forma, int x0, int x1, int y0, int y1) {
        p.setPen(sombra);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (((x + y) % 2 == 0) && forma.contains(QPointF(x + 0.5, y + 0.5)))
                    p.drawPoint(x, y);
    };
    if (cima) {
        // Only the strips that show to the right of the balloon and below it are dotted, as the
        // balloon would cover the rest.
        pontilha(regiao, W - 14, W, 8, H - 14);
        pontilha(regiao, 10, W, H - 14, H - 9);
        QPainterPath ponta;
        if (direcao_ == THintDirection::hdUpRight)
            ponta.addPolygon(QPolygonF({QPointF(12, H - 15), QPointF(25, H - 15), QPointF(12, H)}));
        else
            ponta.addPolygon(QPolygonF({QPointF(W - 33, H - 15), QPointF(W - 11, H - 15), QPointF(W - 6, H)}));
        ponta.closeSubpath();
        const QRect caixa = ponta.boundingRect().toAlignedRect();
        pontilha(ponta, caixa.left(), caixa.right(), caixa.top(), caixa.bottom());
    } else {
        pontilha(regiao, W - 14, W, 23, H - 8);
        pontilha(regiao, 10, W, H - 8, H - 2);
    }

    // The balloon.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(cor);
    // The half pixels centre the 1-pixel pen on whole pixels. In a window of 122 by 40 above the
    // cursor the balloon ends at (116, 26), leaving room for the pointer below and the shadow at
    // the right.
    const QRectF balao = cima ? QRectF(0.5, 0.5, W - 6.5, H - 14.5) : QRectF(0.5, 15.5, W - 6.5, H - 23.5);
    p.drawRoundedRect(balao, R / 2.0, R / 2.0);

    // The pointer, opening the border where it joins the balloon.
    QPointF p1, p2, p3;
    // p1 and p2 are the base on the balloon's edge and p3 the tip, which touches the window's top
    // or bottom on the cursor's side.
    switch (direcao_) {
    case THintDirection::hdUpRight: p1 = {10, H - 15.0}; p2 = {20, H - 15.0}; p3 = {0, double(H)}; break;
    case THintDirection::hdUpLeft: p1 = {W - 26.0, H - 15.0}; p2 = {W - 16.0, H - 15.0}; p3 = {W - 6.0, double(H)}; break;
    case THintDirection::hdDownRight: p1 = {10, 15}; p2 = {20, 15}; p3 = {0, 0}; break;
    case THintDirection::hdDownLeft: p1 = {W - 26.0, 15}; p2 = {W - 16.0, 15}; p3 = {W - 6.0, 0}; break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    // The base is pushed 1.5 pixels into the balloon to paint over its border; then only the two
    // slanted sides get a line.
    p.drawPolygon(QPolygonF({p1 + QPointF(-0.5, cima ? -1.5 : 1.5), p2 + QPointF(0.5, cima ? -1.5 : 1.5), p3}));
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(p2, p3);
    p.drawLine(p3, p1);

    // The text.
    QRect areaTexto = rect().adjusted(8, 3, -8, 0);
    // Below the cursor the pointer takes the top 15 pixels, so the text starts at 18 instead of 3.
    if (!cima)
        areaTexto.setTop(areaTexto.top() + 15);
    p.setPen(Qt::black);
    p.setFont(font());
    p.drawText(areaTexto, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, texto_);
}
