#pragma once
// The seven-segment display of the program's calculator: the text drawn from
// its last character to its first, right to left from cell 12, one 16-pixel
// cell a digit; "," and "." light a comma or a point at the lower right of the
// cell the next digit takes, "-" the middle segment of that cell; other
// characters are skipped. With the error flag set it shows "Erro".
#include <QColor>
#include <QString>
#include <QWidget>
#include <map>

class TCLEDLabel : public QWidget {
    Q_OBJECT
public:
    // What one cell shows: the lit segments (bit 0 top, 1 upper right, 2 lower
    // right, 3 bottom, 4 lower left, 5 upper left, 6 middle), and a point or
    // comma at its lower right.
    struct Celula {
        quint8 segmentos = 0;
        bool ponto = false;
        bool virgula = false;
        bool operator==(const Celula &) const = default;
    };
    static constexpr int LarguraCelula = 16;
    static constexpr int UltimaCelula = 12;

    explicit TCLEDLabel(QWidget *parent = nullptr);

    QString Text() const { return text_; }
    void SetText(const QString &texto);
    QString Caption() const { return text_; }
    void SetCaption(const QString &texto) { SetText(texto); }
    QColor OnColor() const { return onColor_; }
    void SetOnColor(const QColor &cor);
    QColor OffColor() const { return offColor_; }
    void SetOffColor(const QColor &cor);
    QColor BackGroundColor() const { return fundo_; }
    void SetBackGroundColor(const QColor &cor);
    int BorderGap() const { return borderGap_; }
    void SetBorderGap(int v);
    bool Error() const { return erro_; }
    // Repaints only when set: cleared, the text shows again on the next SetText.
    void SetError(bool erro);

    // The segment mask of a digit "0" to "9".
    static quint8 MascaraDigito(QChar c);
    // The cells a text lights (cell index to what it shows); an error shows
    // "Erro" in cells 9 to 12.
    static std::map<int, Celula> Celulas(const QString &texto, bool erro);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString text_ = QStringLiteral("8");
    QColor onColor_ = Qt::black;
    QColor offColor_;
    QColor fundo_;
    int borderGap_ = 1;
    bool erro_ = false;
};
