#pragma once
// The program's own message box. Every message of the program (catalogue
// messages, confirmations, the screens' own texts) is shown in it, so that all
// boxes look alike: an icon column at the left, the text centred in the rest,
// a button bar at the bottom with "&Sim" and "&Não" or "&OK".
//
// The flag word is the program's usual one for message boxes: icon 0x10 error, 0x20
// question, 0x30 warning, 0x40 information, plus button value 4 for Yes/No or
// 3 for Yes/No/Cancel (anything else gives OK alone). Results: 6 "&Sim",
// 7 "&Não", 2 "&Cancelar", 1 "&OK", 0 when closed another way (the window's
// close button).
//
// Keys: Enter and Space choose "&Sim" (or "&OK"), Esc chooses "&Cancelar" when
// the box has it, else "&Não" (or "&OK"). The button Enter and Space choose
// holds the focus and shows its frame from the moment the box shows.
//
// The dialog sizes itself to the text: as wide as its widest line plus the icon
// column and margins, at most 590 pixels (longer lines wrap), never so narrow
// that its buttons do not fit; as high as its lines (wrapped lines counted)
// plus the button bar and margins.
#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QFontMetrics;
class QLabel;
class QPushButton;
class QWidget;

class MessageBoxZorv : public QDialog {
    Q_OBJECT
public:
    enum Icone { SemIcone, IconeErro, IconeDuvida, IconeAviso, IconeInformacao };

    // Sizes of the design at 96 dots per inch.
    static constexpr int LarguraIcones = 83;    // the icon column
    static constexpr int AlturaBotoes = 41;     // the button bar
    static constexpr int AlturaLinhaMinima = 13;
    static constexpr int LarguraMaxima = 600;   // above this the box becomes...
    static constexpr int LarguraLimitada = 590; // ...this wide and the text wraps
    static constexpr int LarguraMinima = 220;   // room for "&Sim" and "&Não"
    static constexpr int LarguraMinimaCancelar = 330; // ...and "&Cancelar"

    struct Geometria {
        int largura = 0;      // the dialog's client width
        int altura = 0;       // the dialog's client height
        int larguraTexto = 0; // the text label's width
        int linhas = 0;       // lines of the text once wrapped at larguraTexto
        int alturaLinha = 0;
    };

    MessageBoxZorv(const QString &texto, const QString &titulo, unsigned flags, QWidget *parent = nullptr);

    // Shows the box modally, centred on the screen; 6, 7, 2, 1 or 0.
    int Mostra();

    // The icon the flags ask for (the first that matches: 0x40 information,
    // 0x30 warning, 0x20 question, 0x10 error).
    static Icone IconeDasFlags(unsigned flags);
    // Whether the flags, their icon value taken away, ask for Yes and No (with
    // or without Cancel), and for Cancel beside them.
    static bool SimNaoDasFlags(unsigned flags);
    static bool CancelarDasFlags(unsigned flags);
    // The size of the box for a text in a font.
    static Geometria CalculaGeometria(const QString &texto, const QFontMetrics &fm);
    // The picture of an icon, `lado` pixels square.
    static QPixmap DesenhaIcone(Icone icone, int lado);

    Icone IconeMostrado() const { return icone_; }
    bool SimNao() const { return simNao_; }
    bool Cancelar() const { return cancelar_; }
    const Geometria &GeometriaAtual() const { return geometria_; }
    QPushButton *BotaoSim() const { return sim_; }
    QPushButton *BotaoNao() const { return nao_; }
    QPushButton *BotaoOk() const { return ok_; }
    QPushButton *BotaoCancelar() const { return cancela_; }
    // The button Enter and Space answer with ("&Sim" or "&OK"): it has the
    // focus, and shows it, while the box is up.
    QPushButton *Padrao() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    Icone icone_ = SemIcone;
    bool simNao_ = false;
    bool cancelar_ = false;
    Geometria geometria_;
    QLabel *label_ = nullptr;
    QPushButton *sim_ = nullptr;
    QPushButton *cancela_ = nullptr;
    QPushButton *nao_ = nullptr;
    QPushButton *ok_ = nullptr;
};
