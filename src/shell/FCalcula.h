#pragma once
// The desk calculator: modeless and on top, with a paper tape, memory, sign
// change, 2, 4 or free decimal places for results, keyboard entry, copy and
// paste, and the display's amount carried into a money field by dragging it.
// Amounts are limited to 11 integer digits. Its state lives while the program
// runs, also after the window is closed.
#include <QDialog>
#include <QPoint>
#include <memory>

namespace Ui { class TFoCalcula; }
class QPushButton;

// The program-wide state of the calculator.
struct TEstadoCalculadora {
    QString entrada;
    long double valor = 0;
    long double acumulador = 0;
    QString operacao;
    long double memoria = 0;
    bool novaEntrada = false;
    bool prefixoMemoria = false;
    bool memoriaUsada = false;
};
TEstadoCalculadora &EstadoCalculadora();

// The display pattern: |value| rounded to the pattern's decimals, integer
// digits right to left; where the digits run out "Z" is a blank, "9" a "0",
// and "." stays only after a "9". The sign is not written.
QString FormataMascara(const QString &mascara, long double valor);

class TFoCalcula : public QDialog {
    Q_OBJECT
public:
    explicit TFoCalcula(QWidget *dono);
    ~TFoCalcula() override;

    void AtualizaVisor(bool digitando);
    bool Calcula();
    void NumeroClick(int digito);
    void VirgulaClick();
    void OperacaoClick(const QString &operacao);
    void ResultadoClick();
    void LimpaTudoClick();
    void LimpaClick();
    void LimpaMemoriaClick();
    void OperacaoMemoriaClick(QChar operacao);
    void RecuperaMemoriaClick();
    void TrocaSinalClick();
    void CopiaEntrada();
    void ColaEntrada();
    // One key of the keyboard (already upper-cased).
    void Tecla(QChar tecla);
    // Starts carrying the display's amount (the drag itself).
    void IniciaArraste();

    QString TextoVisor() const;
    // The display's text without its blanks, as the tape writes it.
    QString TextoFita() const;
    bool VisorEmErro() const;
    QString Fita() const;
    Ui::TFoCalcula *Interface() const { return ui.get(); }

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void Fita(const QString &linha);
    void MostraIndicador(const QString &operacao);

    std::unique_ptr<Ui::TFoCalcula> ui;
    QPoint inicioArraste_;
    bool arrastando_ = false;
};

// Shows the calculator (nothing when it is open already).
void ExibeCalculadora(QWidget *dono);
// Releases the window (the state stays).
void FechaCalculadora();
void FecharCalculadora();
TFoCalcula *FoCalcula();
