/*
 * Runs the about box and the picture animated in it. One timer drives Passo, which advances
 * through four phases (logo, particles, wave, fade) and calls Reinicia to begin again; a second
 * drives PassoCreditos, which scrolls the credits. Both just change fields and request a repaint,
 * and paintEvent draws whatever those fields say. ExibeSobre keeps the dialog on its stack and
 * publishes it through Referencia while exec runs.
 */
#include "shell/Sobreu.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>
#include <cmath>

#include "ui/Aparencia.h"
#include "shell/Emblema.h"
#include "ui_Sobreu.h"

namespace {

// Returned by reference so that ExibeSobre can set and clear it; a QPointer also turns null by
// itself if the dialog is destroyed.
QPointer<TFormSobre> &Referencia()
{
    static QPointer<TFormSobre> janela;
    return janela;
}

// The four-character mark at the front is cut off by paintEvent and makes the line bold; <F1> also
// enlarges it. Empty entries still take up a line's height.
const QStringList kCreditos = {
    QStringLiteral("<F1>Programa Zorv 2014"),
    QString(),
    QStringLiteral("<F2>Declaração do imposto sobre a renda"),
    QStringLiteral("<F2>retido na fonte"),
    QString(),
    QStringLiteral("<F3>Norvalia"),
    QStringLiteral("Coordenação da declaração"),
    QStringLiteral("Equipe de especificação"),
    QStringLiteral("Equipe de desenvolvimento"),
    QStringLiteral("Equipe de testes"),
    QString(),
    QStringLiteral("<F5>Agradecemos a todos que contribuíram"),
    QStringLiteral("<F5>para esta versão do programa."),
};

} // namespace

TAnimacaoSobre::TAnimacaoSobre(QWidget *parent) : QWidget(parent)
{
    creditos_ = kCreditos;
    timer_.setInterval(30);
    connect(&timer_, &QTimer::timeout, this, &TAnimacaoSobre::Passo);
    timerCreditos_.setInterval(40);
    connect(&timerCreditos_, &QTimer::timeout, this, &TAnimacaoSobre::PassoCreditos);
    Reinicia();
}

// Rebuilds the particles and returns to the first phase. The credits' state is left alone, so a
// restart doesn't disturb them.
void TAnimacaoSobre::Reinicia()
{
    const QSize caixa = minimumSize().expandedTo(QSize(170, 240));
    emblema_ = EmblemaZorv(QSize(130, 130)).toImage().convertToFormat(QImage::Format_RGB32);
    tela_ = QImage(caixa, QImage::Format_RGB32);
    tela_.fill(Qt::white);
    particulas_.clear();
    // Centres the emblem: 130 x 130 in a 170 x 240 box gives margins of 20 and 55.
    const QPointF margem((caixa.width() - emblema_.width()) / 2.0, (caixa.height() - emblema_.height()) / 2.0);
    // The particles leave from points along the foot of the box.
    auto *aleatorio = QRandomGenerator::global();
    // Each particle carries a 2 x 2 block, hence the steps of 2; stopping one short keeps x + 1
    // and y + 1 inside the image.
    for (int y = 0; y < emblema_.height() - 1; y += 2) {
        for (int x = 0; x < emblema_.width() - 1; x += 2) {
            Particula p;
            p.cores[0] = emblema_.pixel(x, y);
            p.cores[1] = emblema_.pixel(x + 1, y);
            p.cores[2] = emblema_.pixel(x, y + 1);
            p.cores[3] = emblema_.pixel(x + 1, y + 1);
            // Near-white blocks, judged by two opposite corners, get no particle; paintEvent
            // applies the same 0xF0 limit to single pixels.
            if (qGray(p.cores[0]) >= 0xF0 && qGray(p.cores[3]) >= 0xF0)
                continue;
            p.casa = margem + QPointF(x, y);
            p.inicio = QPointF(aleatorio->bounded(caixa.width()), caixa.height() - 4 - aleatorio->bounded(20));
            // Flight time in ticks. In a box 240 high the start lies at y 217 to 236, so t runs
            // from 68.5 to 137, about 2 to 4 seconds at 30 ms. The added 20 keeps the division
            // below away from zero.
            const double t = aleatorio->bounded(60) + 2 * std::abs(p.inicio.y() - caixa.height() / 2.0) / 4 + 20;
            p.passo = (p.casa - p.inicio) / t;
            p.atual = p.inicio;
            particulas_.push_back(p);
        }
    }
    fase_ = FaseLogo;
    pausa_ = 0;
    tique_ = 0;
    faseOnda_ = 2.4;
    amplitude_ = 1.0;
    passoAmplitude_ = 0.03;
    opacidade_ = 0;
    update();
}

void TAnimacaoSobre::Passo()
{
    ++tique_;
    if (pausa_ > 0) {
        --pausa_;
        return;
    }
    switch (fase_) {
    case FaseLogo:
        // The box brightens to the light background, then the particles start.
        opacidade_ = qMin(255, opacidade_ + 12);
        // Steps of 12 reach 255 on the 22nd tick; the pause then holds the picture for 10 more.
        if (opacidade_ >= 255) {
            fase_ = FaseParticulas;
            pausa_ = 10;
        }
        break;
    case FaseParticulas: {
        bool moveu = false;
        for (Particula &p : particulas_) {
            const QPointF falta = p.casa - p.atual;
            if (std::abs(falta.x()) > 0.1 || std::abs(falta.y()) > 0.1) {
                p.atual += p.passo;
                // A remaining distance that points against the one before the step means the
                // target was reached or passed. With 3 to go and a step of 4, the product is -1 *
                // 3, so the particle snaps home; otherwise it would fly on and the phase would
                // never end.
                if (QPointF::dotProduct(p.casa - p.atual, falta) <= 0)
                    p.atual = p.casa;
                moveu = true;
            }
        }
        // True on the first tick that finds every particle already home.
        if (!moveu) {
            fase_ = FaseOnda;
            passoAmplitude_ = 0.3;
        }
        break;
    }
    case FaseOnda:
        faseOnda_ += 0.07;
        amplitude_ += passoAmplitude_;
        // The wave swells past 7, turns and shrinks; dropping below 0 ends it.
        if (amplitude_ > 7)
            passoAmplitude_ = -passoAmplitude_;
        if (amplitude_ < 0) {
            fase_ = FaseEsmaece;
            opacidade_ = 255;
        }
        break;
    case FaseEsmaece:
        // The same value sets the background's alpha, so the restart at 0 shows no jump.
        opacidade_ = qMax(0, opacidade_ - 7);
        if (opacidade_ == 0)
            Reinicia();
        break;
    }
    update();
}

void TAnimacaoSobre::PassoCreditos()
{
    --topoCreditos_;
    // One line more than the list holds, as slack for the larger title. The text re-enters from
    // the bottom edge once it is wholly above the top.
    const int altura = (creditos_.size() + 1) * (fontMetrics().height() + 2);
    if (topoCreditos_ < -altura - 15)
        topoCreditos_ = height();
    update();
}

// The picture's timer keeps running, so the animation advances behind the credits.
void TAnimacaoSobre::AlternaCreditos()
{
    creditosVisiveis_ = !creditosVisiveis_;
    if (creditosVisiveis_) {
        topoCreditos_ = 1;
        timerCreditos_.start();
    } else {
        timerCreditos_.stop();
        topoCreditos_ = 1;
    }
    update();
}

void TAnimacaoSobre::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xDF, 0xE8, 0xED));
    QColor fundo(0xF2, 0xF2, 0xF2);
    fundo.setAlpha(opacidade_);
    p.fillRect(rect(), fundo);
    p.setPen(QColor(0xB9, 0xD0, 0xDE));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (creditosVisiveis_) {
        int y = topoCreditos_;
        for (const QString &linha : creditos_) {
            QFont fonte = font();
            QString texto = linha;
            if (linha.startsWith(QLatin1Char('<')) && linha.size() >= 4) {
                const QString marca = linha.left(4);
                texto = linha.mid(4);
                fonte.setBold(true);
                if (marca == QLatin1String("<F1>"))
                    fonte.setPointSizeF(fonte.pointSizeF() * 1.2);
            }
            p.setFont(fonte);
            p.setPen(QColor(0x09, 0x41, 0x81));
            const int h = QFontMetrics(fonte).height() + 2;
            p.drawText(QRect(4, y, width() - 8, h), Qt::AlignHCenter | Qt::AlignVCenter, texto);
            y += h;
        }
        return;
    }
    if (fase_ == FaseLogo)
        return;
    // Drawn on a transparent layer so that the wave shifts the emblem without the background.
    QImage quadro(size(), QImage::Format_ARGB32_Premultiplied);
    quadro.fill(Qt::transparent);
    for (const Particula &pa : particulas_) {
        const int x = qRound(pa.atual.x());
        const int y = qRound(pa.atual.y());
        // Follows the order in which Reinicia stored the colours: 1 is to the right, 2 below, 3
        // diagonal.
        for (int i = 0; i < 4; ++i) {
            const int px = x + (i % 2);
            const int py = y + (i / 2);
            if (px >= 0 && py >= 0 && px < quadro.width() && py < quadro.height() && qGray(pa.cores[i]) < 0xF0)
                quadro.setPixel(px, py, pa.cores[i] | 0xFF000000);
        }
    }
    if (fase_ == FaseEsmaece)
        p.setOpacity(opacidade_ / 255.0);
    if (fase_ == FaseOnda || fase_ == FaseEsmaece) {
        // Each column of the picture shifted along a sine wave.
        const double base = std::sin(faseOnda_) * amplitude_;
        for (int x = 0; x < quadro.width(); ++x) {
            const int desvio = qRound(std::sin(faseOnda_ + 0.04 * x) * amplitude_ - base);
            p.drawImage(QPoint(x, desvio), quadro, QRect(x, 0, 1, quadro.height()));
        }
    } else {
        p.drawImage(0, 0, quadro);
    }
}

void TAnimacaoSobre::mouseReleaseEvent(QMouseEvent *)
{
    AlternaCreditos();
}

void TAnimacaoSobre::showEvent(QShowEvent *)
{
    timer_.start();
}

void TAnimacaoSobre::hideEvent(QHideEvent *)
{
    timer_.stop();
    timerCreditos_.stop();
}

TFormSobre::TFormSobre(QWidget *dono) : QDialog(dono), ui(std::make_unique<Ui::TFormSobre>())
{
    ui->setupUi(this);
    aparencia::AplicaDialogo(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    ui->Label7->setText(QStringLiteral("Desenvolvido pela equipe do programa Zorv para a Norvalia."));
    ui->Label8->setText(QStringLiteral("Todos os direitos reservados."));
}

// Defined here because unique_ptr needs the complete Ui::TFormSobre, which the header only
// declares.
TFormSobre::~TFormSobre() = default;

void TFormSobre::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter || evento->key() == Qt::Key_Escape
        || evento->key() == Qt::Key_Space) {
        accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void ExibeSobre(const QString &versao, QWidget *dono)
{
    // exec runs its own event loop, so a second call can arrive while the box is open; it is
    // ignored.
    if (Referencia())
        return;
    TFormSobre janela(dono);
    janela.Interface()->LabVersao->setText(versao);
    janela.Interface()->LabNomeEx->setText(QStringLiteral("Zorv 2014"));
    janela.Interface()->LabNomePrograma->setText(QStringLiteral("Programa Zorv 2014"));
    Referencia() = &janela;
    janela.exec();
    Referencia() = nullptr;
}

// Null when no box is open. The dialog belongs to ExibeSobre's stack, so callers must not delete
// or keep it.
TFormSobre *FormSobre()
{
    return Referencia();
}
