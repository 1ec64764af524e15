#pragma once
// The about box: the program's name and version beside an animation of the
// emblem (its particles fly in from the logo, the picture waves, fades out
// and starts again); a click on the animation shows or hides the scrolling
// credits. Enter, Esc and Space close it, as OK does.
#include <QDialog>
#include <QImage>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <vector>

namespace Ui { class TFormSobre; }

class TAnimacaoSobre : public QWidget {
    Q_OBJECT
public:
    explicit TAnimacaoSobre(QWidget *parent = nullptr);

    enum Fase { FaseLogo, FaseParticulas, FaseOnda, FaseEsmaece };
    Fase FaseAtual() const { return fase_; }
    bool CreditosVisiveis() const { return creditosVisiveis_; }
    int TopoCreditos() const { return topoCreditos_; }
    void SetCreditos(const QStringList &linhas) { creditos_ = linhas; }
    // One tick of each timer (the tests step them).
    void Passo();
    void PassoCreditos();
    void Reinicia();
    void AlternaCreditos();

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    struct Particula {
        QPointF inicio, casa, atual, passo;
        QRgb cores[4];
    };
    std::vector<Particula> particulas_;
    QImage emblema_;
    QImage tela_;
    Fase fase_ = FaseLogo;
    int pausa_ = 0;
    int tique_ = 0;
    double faseOnda_ = 2.4;
    double amplitude_ = 1.0;
    double passoAmplitude_ = 0.03;
    int opacidade_ = 0;
    bool creditosVisiveis_ = false;
    int topoCreditos_ = 1;
    QStringList creditos_;
    QTimer timer_;
    QTimer timerCreditos_;
};

class TFormSobre : public QDialog {
    Q_OBJECT
public:
    explicit TFormSobre(QWidget *dono);
    ~TFormSobre() override;
    Ui::TFormSobre *Interface() const { return ui.get(); }

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    std::unique_ptr<Ui::TFormSobre> ui;
};

// Shows the about box with the version text ("Versão 1.2") modally.
void ExibeSobre(const QString &versao, QWidget *dono = nullptr);
TFormSobre *FormSobre();
