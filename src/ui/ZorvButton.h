#pragma once
// The command buttons of the entry screens: an owner-drawn button painted from
// a colour scheme (TSchemeColors: six colours for each of four states and the
// focus colour, or one of seven built-in palettes), with a vertical gradient,
// a glyph taken from a strip of up to four pictures, a flat or raised border
// and a focus rectangle. It tracks the mouse and behaves as a dialog button:
// Default (Enter), Cancel (Esc) and a modal result given to its window.
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class QDialog;

enum class TSchemeColor : quint8 { scCustom, scSystem, scBlue, scGreen, scRed, scSilver, scYellow, scZorv };
enum class TNewPenStyle : quint8 {
    npsDefault, npsSolid, npsDash, npsDot, npsDashDot, npsDashDotDot, npsClear, npsInsideFrame
};
enum class TButtonLayout : quint8 { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

class TSchemeColors {
public:
    // Colour indices of SetColor.
    enum Indice : int {
        ColorFace, ColorGrad, ColorDark, ColorLight, ColorBorder, ColorText,
        OverColorFace, OverColorGrad, OverColorDark, OverColorLight, OverColorBorder, OverColorText,
        DownColorFace, DownColorGrad, DownColorDark, DownColorLight, DownColorBorder, DownColorText,
        DisabledColorFace, DisabledColorGrad, DisabledColorDark, DisabledColorLight, DisabledColorBorder,
        DisabledColorText,
        ColorFocus,
        QuantidadeCores
    };
    // The six colours of a state start at these indices.
    enum Grupo : int { GrupoNormal = 0, GrupoOver = 6, GrupoDown = 12, GrupoDisabled = 18 };

    // scBlue, npsDefault.
    TSchemeColors();

    TSchemeColor SchemeColor() const { return schemeColor_; }
    // Applies the palette (scCustom changes no colour; scZorv also sets
    // StyleFocus to npsClear).
    void SetSchemeColor(TSchemeColor esquema);
    TNewPenStyle StyleFocus() const { return styleFocus_; }
    void SetStyleFocus(TNewPenStyle estilo);

    QColor Color(int indice) const;
    // An index outside 0..24 changes nothing.
    void SetColor(int indice, const QColor &cor);

    // Copies the palette name, the focus style and the 25 colours.
    void Assign(const TSchemeColors &outro);

    // Called after every change (the owning button repaints).
    std::function<void()> AoMudar;

private:
    void Mudou();
    TSchemeColor schemeColor_ = TSchemeColor::scBlue;
    TNewPenStyle styleFocus_ = TNewPenStyle::npsDefault;
    std::array<QColor, QuantidadeCores> cores_;
};

class TZorvButton : public QWidget {
    Q_OBJECT
    // For Designer forms, where the button is a promoted widget.
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_PROPERTY(bool Default READ Default WRITE SetDefault)
    Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    Q_PROPERTY(bool Gradient READ Gradient WRITE SetGradient)
    Q_PROPERTY(bool HotTrack READ HotTrack WRITE SetHotTrack)
    Q_PROPERTY(bool TransparentGlyph READ TransparentGlyph WRITE SetTransparentGlyph)
    Q_PROPERTY(int Spacing READ Spacing WRITE SetSpacing)
    Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE SetNumGlyphs)
    Q_PROPERTY(int Layout READ LayoutIndice WRITE SetLayoutIndice)
    Q_PROPERTY(int SchemeColor READ SchemeColorIndice WRITE SetSchemeColorIndice)
    Q_PROPERTY(QPixmap Glyph READ GlyphPixmap WRITE SetGlyphPixmap)
public:
    enum Estado : int { Normal = 0, Sobre = 1, Pressionado = 2 };

    explicit TZorvButton(QWidget *parent = nullptr);
    ~TZorvButton() override;

    TSchemeColors &Scheme() { return scheme_; }
    // Copies the scheme given; nullptr is ignored.
    void SetScheme(const TSchemeColors *scheme);

    QString Caption() const { return caption_; }
    void SetCaption(const QString &caption);

    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool v);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout v);
    const QImage &Glyph() const { return glyph_; }
    // Copies the strip; a strip whose width is a multiple of its height sets
    // NumGlyphs to width / height when that is below 5, and 1 otherwise.
    void SetGlyph(const QImage &glyph);
    bool TransparentGlyph() const { return transparentGlyph_; }
    void SetTransparentGlyph(bool v);
    bool Gradient() const { return gradient_; }
    void SetGradient(bool v);
    int Spacing() const { return spacing_; }
    void SetSpacing(int v);
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int v) { modalResult_ = v; }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool v);
    bool Default() const { return default_; }
    void SetDefault(bool v);
    bool HotTrack() const { return hotTrack_; }
    void SetHotTrack(bool v) { hotTrack_ = v; }
    int NumGlyphs() const { return numGlyphs_; }
    // 1 to 4 (larger values become 4).
    void SetNumGlyphs(int v);
    bool Flat() const { return flat_; }
    void SetFlat(bool v);

    // The enumerations and the strip as Designer sets them.
    int LayoutIndice() const { return static_cast<int>(layout_); }
    void SetLayoutIndice(int v) { SetLayout(static_cast<TButtonLayout>(std::clamp(v, 0, 3))); }
    int SchemeColorIndice() const { return static_cast<int>(scheme_.SchemeColor()); }
    void SetSchemeColorIndice(int v) { scheme_.SetSchemeColor(static_cast<TSchemeColor>(std::clamp(v, 0, 7))); }
    QPixmap GlyphPixmap() const { return QPixmap::fromImage(glyph_); }
    void SetGlyphPixmap(const QPixmap &p) { SetGlyph(p.toImage()); }

    Estado EstadoDesenho() const { return estado_; }
    // The picture of the strip drawn in the current state (0-based).
    int IndiceGlyph() const;
    // The picture as drawn in the current state (greyed on a disabled button
    // with a single picture; transparent colour applied).
    QImage GlyphDesenhado() const;

    // Sets the window's modal result (a dialog with a non-zero result closes
    // with it), goes back to normal and emits clicked().
    void Click();

    // A picture turned grey pixel by pixel (0.3 red + 0.6 green + 0.1 blue).
    static QImage Desbota(const QImage &imagem);
    // Fills the rectangle with horizontal lines from `de` at the top to `ate`
    // at the bottom.
    static void PintaGradiente(QPainter &p, const QRect &r, const QColor &de, const QColor &ate);

    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void InstalaTeclasDialogo();
    bool PodeReceberFoco() const;
    void AtualizaAtalho();

    TSchemeColors scheme_;
    bool focado_ = false;
    bool ctl3D_ = true;
    TButtonLayout layout_ = TButtonLayout::blGlyphLeft;
    QImage glyph_;
    bool transparentGlyph_ = true;
    bool gradient_ = true;
    int spacing_ = 4;
    int modalResult_ = 0;
    bool cancel_ = false;
    bool default_ = false;
    bool hotTrack_ = true;
    bool mouseSegurado_ = false;
    int numGlyphs_ = 1;
    bool flat_ = false;
    Estado estado_ = Normal;
    QString caption_;
    int atalho_ = 0;
    QPointer<QWidget> janelaFiltrada_;
};
