#include "ui/MessageBoxZorv.h"

#include <QTimer>

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QColor CorFundo(242, 242, 242);
const QColor CorLinha(185, 208, 222);
const QColor CorTexto(82, 82, 82);
const QColor CorBotao(51, 110, 177);

QString NormalizaQuebras(QString texto)
{
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texto;
}

QFont FonteMensagem()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    return f;
}

// A flat button on a stretched light-blue face, the caption in the house blue.
QPushButton *CriaBotao(const QString &texto, const QString &nome, QWidget *dono)
{
    auto *b = new QPushButton(texto, dono);
    b->setObjectName(nome);
    // No Tab stop: the dialog takes every key itself (MessageBoxZorv::eventFilter),
    // and the button Enter and Space answer with holds the focus to show it.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(75, 25);
    b->setFont(FonteMensagem());
    b->setStyleSheet(QStringLiteral(
        "QPushButton { color: #336EB1; border: 1px solid #91B0D2; border-radius: 2px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #F4F8FB, stop:1 #C9DAE7); }"
        "QPushButton:focus { border: 1px dotted #336EB1; }"
        "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 #D6E4EE); }"
        "QPushButton:pressed { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #C9DAE7, stop:1 #F4F8FB); }"
        // Greyed while a question that replaces stored data is being read.
        "QPushButton:disabled { color: #A0AAB4; border: 1px solid #C8D2DC; background: #EEF1F4; }"));
    return b;
}

// A panel of 75 x 25 holding one button.
QWidget *PainelBotao(QPushButton *botao, const QString &nome, QWidget *dono)
{
    auto *p = new QWidget(dono);
    p->setObjectName(nome);
    auto *l = new QHBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(botao);
    botao->setParent(p);
    return p;
}

} // namespace

MessageBoxZorv::Icone MessageBoxZorv::IconeDasFlags(unsigned flags)
{
    if ((flags & 0x40) && flags >= 64)
        return IconeInformacao;
    if ((flags & 0x10) && (flags & 0x20) && flags >= 48)
        return IconeAviso;
    if ((flags & 0x20) && flags >= 32)
        return IconeDuvida;
    if ((flags & 0x10) && flags >= 16)
        return IconeErro;
    return SemIcone;
}

namespace {

// The flag word without its icon value: the button value.
unsigned BotoesDasFlags(unsigned flags)
{
    switch (MessageBoxZorv::IconeDasFlags(flags)) {
    case MessageBoxZorv::IconeInformacao: return flags - 0x40;
    case MessageBoxZorv::IconeAviso: return flags - 0x30;
    case MessageBoxZorv::IconeDuvida: return flags - 0x20;
    case MessageBoxZorv::IconeErro: return flags - 0x10;
    case MessageBoxZorv::SemIcone: break;
    }
    return flags;
}

} // namespace

bool MessageBoxZorv::SimNaoDasFlags(unsigned flags)
{
    const unsigned botoes = BotoesDasFlags(flags);
    return botoes == 4 || botoes == 3;
}

bool MessageBoxZorv::CancelarDasFlags(unsigned flags)
{
    return BotoesDasFlags(flags) == 3;
}

MessageBoxZorv::Geometria MessageBoxZorv::CalculaGeometria(const QString &texto, const QFontMetrics &fm)
{
    const QStringList linhas = NormalizaQuebras(texto).split(QLatin1Char('\n'));
    int maisLarga = 0;
    for (const QString &l : linhas)
        maisLarga = std::max(maisLarga, fm.horizontalAdvance(l));

    Geometria g;
    g.alturaLinha = std::max(AlturaLinhaMinima, fm.lineSpacing());
    // A few pixels beyond the widest line, so that it does not wrap.
    g.larguraTexto = maisLarga + 4;
    g.largura = g.larguraTexto + LarguraIcones + 30;
    if (g.largura > LarguraMaxima) {
        g.largura = LarguraLimitada;
        g.larguraTexto = g.largura - LarguraIcones - 30;
    }
    if (g.largura < LarguraMinima) {
        g.largura = LarguraMinima;
        g.larguraTexto = g.largura - LarguraIcones - 30;
    }
    // Every line counts, wrapped ones as often as they wrap: a long line must
    // not be cut off at the bottom of the box.
    g.linhas = 0;
    for (const QString &l : linhas) {
        if (l.trimmed().isEmpty() || fm.horizontalAdvance(l) <= g.larguraTexto) {
            ++g.linhas;
            continue;
        }
        const QRect r = fm.boundingRect(QRect(0, 0, g.larguraTexto, 100000),
                                        Qt::TextWordWrap | Qt::AlignHCenter, l);
        g.linhas += std::max(1, (r.height() + fm.lineSpacing() / 2) / fm.lineSpacing());
    }
    g.altura = g.linhas * g.alturaLinha + AlturaBotoes + 90;
    return g;
}

QPixmap MessageBoxZorv::DesenhaIcone(Icone icone, int lado)
{
    QPixmap pm(lado, lado);
    pm.fill(Qt::transparent);
    if (icone == SemIcone)
        return pm;
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1, 1, lado - 2, lado - 2);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(lado * 2 / 3);
    p.setFont(f);
    auto circulo = [&](const QColor &claro, const QColor &escuro) {
        QRadialGradient g(r.center() - QPointF(lado / 6.0, lado / 6.0), lado * 0.7);
        g.setColorAt(0, claro);
        g.setColorAt(1, escuro);
        p.setPen(QPen(escuro.darker(120), 1));
        p.setBrush(g);
        p.drawEllipse(r);
    };
    switch (icone) {
    case IconeErro: {
        circulo(QColor(0xF2, 0x6D, 0x6D), QColor(0xC4, 0x1E, 0x1E));
        QPen cruz(Qt::white, lado / 9.0, Qt::SolidLine, Qt::RoundCap);
        p.setPen(cruz);
        const qreal m = lado * 0.32;
        p.drawLine(QPointF(m, m), QPointF(lado - m, lado - m));
        p.drawLine(QPointF(lado - m, m), QPointF(m, lado - m));
        break;
    }
    case IconeDuvida:
        circulo(QColor(0x8F, 0xBF, 0xF0), QColor(0x23, 0x6B, 0xB5));
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
        break;
    case IconeInformacao:
        circulo(QColor(0x8F, 0xBF, 0xF0), QColor(0x23, 0x6B, 0xB5));
        p.setPen(Qt::white);
        f.setFamily(QStringLiteral("Times New Roman"));
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("i"));
        break;
    case IconeAviso: {
        QPainterPath tri;
        tri.moveTo(lado / 2.0, 2);
        tri.lineTo(lado - 1.5, lado - 3);
        tri.lineTo(1.5, lado - 3);
        tri.closeSubpath();
        QLinearGradient g(0, 0, 0, lado);
        g.setColorAt(0, QColor(0xFF, 0xE8, 0x7C));
        g.setColorAt(1, QColor(0xF0, 0xB4, 0x00));
        p.setPen(QPen(QColor(0xA0, 0x78, 0x00), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(g);
        p.drawPath(tri);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, lado * 0.18, lado, lado * 0.8), Qt::AlignCenter, QStringLiteral("!"));
        break;
    }
    case SemIcone:
        break;
    }
    return pm;
}

MessageBoxZorv::MessageBoxZorv(const QString &texto, const QString &titulo, unsigned flags, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormMessageZorv"));
    setWindowTitle(titulo);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFocusPolicy(Qt::StrongFocus);
    setFont(FonteMensagem());

    QPalette pal = palette();
    pal.setColor(QPalette::Window, CorFundo);
    pal.setColor(QPalette::WindowText, CorTexto);
    setPalette(pal);
    setAutoFillBackground(true);

    icone_ = IconeDasFlags(flags);
    simNao_ = SimNaoDasFlags(flags);
    cancelar_ = CancelarDasFlags(flags);
    const QString textoNormal = NormalizaQuebras(texto);
    geometria_ = CalculaGeometria(textoNormal, QFontMetrics(FonteMensagem()));
    if (cancelar_ && geometria_.largura < LarguraMinimaCancelar) {
        // Three buttons want a wider bar; the text keeps its own width.
        geometria_.largura = LarguraMinimaCancelar;
    }

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    auto *corpo = new QHBoxLayout;
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->setSpacing(0);
    raiz->addLayout(corpo, 1);

    // Icon column.
    auto *panel2 = new QWidget(this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setFixedWidth(LarguraIcones);
    auto *l2 = new QVBoxLayout(panel2);
    l2->setContentsMargins(0, 0, 0, 0);
    const struct { Icone icone; const char *nome; } imagens[] = {
        {IconeErro, "ImageErro"}, {IconeAviso, "Imageaviso"},
        {IconeInformacao, "ImageInformacao"}, {IconeDuvida, "ImageDuvida"}};
    for (const auto &im : imagens) {
        auto *img = new QLabel(panel2);
        img->setObjectName(QLatin1String(im.nome));
        img->setAlignment(Qt::AlignCenter);
        img->setPixmap(DesenhaIcone(im.icone, 32));
        img->setVisible(im.icone == icone_);
        l2->addWidget(img);
    }
    panel2->setVisible(icone_ != SemIcone);
    corpo->addWidget(panel2);

    // Text area.
    auto *panel3 = new QWidget(this);
    panel3->setObjectName(QStringLiteral("Panel3"));
    auto *l3 = new QVBoxLayout(panel3);
    l3->setContentsMargins(5, 0, 5, 0);
    label_ = new QLabel(panel3);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    label_->setFixedWidth(geometria_.larguraTexto);
    label_->setText(textoNormal);
    label_->setFont(FonteMensagem());
    l3->addWidget(label_, 0, Qt::AlignCenter);
    corpo->addWidget(panel3, 1);

    // Button bar with its line at the top.
    auto *panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFixedHeight(AlturaBotoes);
    auto *l1 = new QVBoxLayout(panel1);
    l1->setContentsMargins(0, 0, 0, 0);
    l1->setSpacing(0);
    auto *shape1 = new QFrame(panel1);
    shape1->setObjectName(QStringLiteral("Shape1"));
    shape1->setFixedHeight(1);
    shape1->setAutoFillBackground(true);
    QPalette linha = shape1->palette();
    linha.setColor(QPalette::Window, CorLinha);
    shape1->setPalette(linha);
    l1->addWidget(shape1);
    auto *barra = new QHBoxLayout;
    barra->setContentsMargins(0, 0, 0, 0);
    barra->setSpacing(0);
    l1->addLayout(barra, 1);
    raiz->addWidget(panel1);

    sim_ = CriaBotao(QStringLiteral("&Sim"), QStringLiteral("BtnSim"), panel1);
    nao_ = CriaBotao(QStringLiteral("&Não"), QStringLiteral("BtnNao"), panel1);
    ok_ = CriaBotao(QStringLiteral("&OK"), QStringLiteral("BtnOk"), panel1);
    cancela_ = CriaBotao(QStringLiteral("&Cancelar"), QStringLiteral("BtnCancelar"), panel1);
    QWidget *panel4 = PainelBotao(sim_, QStringLiteral("Panel4"), panel1);
    QWidget *panel5 = PainelBotao(nao_, QStringLiteral("Panel5"), panel1);
    QWidget *panel6 = PainelBotao(ok_, QStringLiteral("Panel6"), panel1);
    QWidget *panel7 = PainelBotao(cancela_, QStringLiteral("Panel7"), panel1);
    if (simNao_) {
        // Each button centred in its share of the bar.
        for (QWidget *painel : {panel4, panel5, panel7}) {
            if (painel == panel7 && !cancelar_)
                continue;
            barra->addStretch(1);
            barra->addWidget(painel);
            barra->addStretch(1);
        }
        panel6->hide();
        panel7->setVisible(cancelar_);
    } else {
        barra->addStretch(1);
        barra->addWidget(panel6);
        barra->addStretch(1);
        panel4->hide();
        panel5->hide();
        panel7->hide();
    }
    for (QPushButton *b : {sim_, nao_, ok_, cancela_})
        b->installEventFilter(this);
    connect(sim_, &QPushButton::clicked, this, [this] { done(6); });
    connect(nao_, &QPushButton::clicked, this, [this] { done(7); });
    connect(ok_, &QPushButton::clicked, this, [this] { done(1); });
    connect(cancela_, &QPushButton::clicked, this, [this] { done(2); });

    setFixedSize(geometria_.largura, geometria_.altura);
}

void MessageBoxZorv::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        done(simNao_ ? 6 : 1);
        return;
    case Qt::Key_Escape:
        done(cancelar_ ? 2 : simNao_ ? 7 : 1);
        return;
    case Qt::Key_C:
        if (cancelar_) { done(2); return; }
        break;
    case Qt::Key_S:
        if (simNao_) { done(6); return; }
        break;
    case Qt::Key_N:
        if (simNao_) { done(7); return; }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void MessageBoxZorv::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QScreen *tela = screen()) {
        const QRect area = tela->availableGeometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    raise();
    activateWindow();
    // The answer Enter and Space give holds the focus, and so shows its
    // dotted frame (the buttons' own style) at once.
    Padrao()->setFocus(Qt::OtherFocusReason);
}

QPushButton *MessageBoxZorv::Padrao() const
{
    return simNao_ ? sim_ : ok_;
}

bool MessageBoxZorv::eventFilter(QObject *objeto, QEvent *evento)
{
    // A key typed on a button is the dialog's, as anywhere in the box: Enter
    // and Space give the answer marked, Tab moves nothing.
    if (evento->type() == QEvent::KeyPress && qobject_cast<QPushButton *>(objeto)) {
        keyPressEvent(static_cast<QKeyEvent *>(evento));
        evento->accept(); // handed on to the box, a Tab would give it the focus
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void MessageBoxZorv::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // While the box is up, a window it blocks may still be handed the
    // activation (a field given its focus back after a click in the tree, a
    // window manager that honours the click below): the box takes it back,
    // so that Enter and Esc keep answering it. Another program's window is
    // left alone.
    if (event->type() != QEvent::ActivationChange || !isVisible() || isActiveWindow())
        return;
    QWidget *ativa = QApplication::activeWindow();
    if (!ativa || ativa == this || QApplication::activeModalWidget() != this)
        return;
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !isActiveWindow() && QApplication::activeModalWidget() == this) {
            raise();
            activateWindow();
            Padrao()->setFocus(Qt::OtherFocusReason);
        }
    });
}

int MessageBoxZorv::Mostra()
{
    // The window that was active gets the activation back once the box has
    // closed, so that the focus returns to its field (not every platform
    // does it by itself).
    QPointer<QWidget> anterior = QApplication::activeWindow();
    const int r = exec();
    if (anterior && anterior != this && anterior->isVisible() && !QApplication::activeModalWidget())
        anterior->activateWindow();
    return (r == 1 || r == 2 || r == 6 || r == 7) ? r : 0;
}
