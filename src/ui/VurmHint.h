#pragma once
// The program's balloon hints. TVurmHint, placed once on the main window,
// takes over the application's tooltips: each hint shows in a TNewHint, a
// balloon with rounded corners, a pointer towards the mouse and a dithered
// shadow; it stays 70 ms a character plus 200 ms, at least 1300 ms. A widget
// that gives a hint per cell (the own grids) implements IDicaCelula and is
// asked for the hint of the cell under the mouse.
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

enum class THintDirection : quint8 { hdUpRight, hdUpLeft, hdDownRight, hdDownLeft };

// A control with a hint of its own for each part of it (a grid's cells).
class IDicaCelula {
public:
    virtual ~IDicaCelula() = default;
    // Asked with the mouse position in the control's coordinates. Sets the
    // hint text and the area (control coordinates) within which the hint
    // stays the same; answers whether a hint shows.
    virtual bool InformaDica(const QPoint &posicao, QString &texto, QRect &area) = 0;
};

class TNewHint;

class TVurmHint : public QObject {
    Q_OBJECT
public:
    using TOnSelectHintDirection = std::function<void(QWidget *controle, THintDirection &direcao)>;

    // Installs itself (HintActive) as the application's hint display.
    explicit TVurmHint(QObject *parent = nullptr);
    ~TVurmHint() override;

    THintDirection HintDirection() const { return direcao_; }
    void SetHintDirection(THintDirection d) { direcao_ = d; }
    QColor HintColor() const { return cor_; }
    void SetHintColor(const QColor &c) { cor_ = c; }
    QColor HintShadowColor() const { return corSombra_; }
    void SetHintShadowColor(const QColor &c) { corSombra_ = c; }
    QFont HintFont() const { return fonte_; }
    void SetHintFont(const QFont &f);
    // How long the mouse rests before a hint shows. Qt asks for the hint
    // after its own wake-up delay; the balloon waits for the rest.
    int HintPauseTime() const { return pausa_; }
    void SetHintPauseTime(int ms) { pausa_ = ms; }
    // What the balloon still waits after Qt's tooltip event.
    int EsperaAdicional() const;
    int HintRadius() const { return raio_; }
    void SetHintRadius(int r);
    bool HintActive() const { return ativo_; }
    void SetHintActive(bool a);
    QString About() const { return about_; }
    void SetAbout(const QString &a);
    int HintWidth() const { return largura_; }
    // At most 300.
    void SetHintWidth(int w);
    TOnSelectHintDirection OnSelectHintDirection;

    // How long a hint of that text stays, in milliseconds.
    static int TempoDica(const QString &texto);

    // Where the balloon of a text of `texto` (the text's width and height)
    // goes for a cursor at `cursor` on a screen `tela`: the window's
    // top-left corner, and the direction finally used. Tries the other
    // directions when the balloon does not fit; when none fits, the first
    // direction asked for is used anyway.
    static QPoint Posiciona(const QPoint &cursor, const QSize &texto, const QRect &tela, THintDirection pedida,
                            THintDirection &usada);
    // The size of the balloon window for a text size and a direction.
    static QSize TamanhoJanela(const QSize &texto, THintDirection direcao);

    // Shows a balloon with the text for a cursor position (global), as the
    // tooltip handling does; hides it after TempoDica.
    void MostraDica(const QString &texto, const QPoint &cursor, QWidget *controle);
    void EscondeDica();
    TNewHint *Janela() const { return janela_; }

    // The values the hint windows read.
    static int RaioGlobal();
    static bool AtivoGlobal();
    static int LarguraGlobal();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    THintDirection direcao_ = THintDirection::hdUpRight;
    QColor cor_ = QColor(0xFF, 0xFF, 0x00);
    QColor corSombra_ = QColor(0x80, 0x00, 0x80);
    QFont fonte_;
    int pausa_ = 1000;
    int raio_ = 18;
    bool ativo_ = false;
    QString about_;
    int largura_ = 350;
    QPointer<TNewHint> janela_;
    QTimer esconde_;
    QPointer<QWidget> controleDica_;
    QRect areaDica_;
    // A hint waiting for the rest of the pause.
    QTimer espera_;
    QString textoPendente_;
    QPoint cursorPendente_;
    QPointer<QWidget> controlePendente_;
    QRect areaPendente_;
    // A pause shorter than the platform's wait for a tooltip: the mouse at
    // rest over a control for that long asks for its hint itself.
    QTimer pausaCurta_;
    QPointer<QWidget> sobMouse_;
    QPoint posicaoMouse_;
};

// The balloon window.
class TNewHint : public QWidget {
    Q_OBJECT
public:
    TNewHint(TVurmHint *dono, const QString &texto, THintDirection direcao);

    QString Texto() const { return texto_; }
    THintDirection Direcao() const { return direcao_; }
    // The picture of the screen behind the window, painted under the balloon
    // (where the screen cannot be read, the window is translucent instead).
    void SetFundo(const QPixmap &fundo) { fundo_ = fundo; }
    // The text's size for the font, at most 250 pixels wide.
    static QSize TamanhoTexto(const QString &texto, const QFont &fonte);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TVurmHint *dono_;
    QString texto_;
    THintDirection direcao_;
    QPixmap fundo_;
};
