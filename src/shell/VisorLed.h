#pragma once
// The calculator's display: a text drawn in seven-segment digits (digits, the
// blank, "-", "." and "," as points), right-aligned, in the colour of its lit
// segments; while the error flag is set it shows the word "Erro".
#include <QColor>
#include <QWidget>

class TVisorLed : public QWidget {
    Q_OBJECT
public:
    explicit TVisorLed(QWidget *parent = nullptr);

    QString Texto() const { return texto_; }
    void SetText(const QString &texto);
    QColor CorAcesa() const { return cor_; }
    void SetOnColor(const QColor &cor);
    bool Erro() const { return erro_; }
    void SetError(bool erro);

    QSize sizeHint() const override { return {220, 36}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString texto_ = QStringLiteral("0");
    QColor cor_ = Qt::black;
    bool erro_ = false;
};
