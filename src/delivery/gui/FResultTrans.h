#pragma once
// The results frame of a transmission: one list item per delivery file with
// its status ("30" being sent, "20" accepted, "40" accepted with a warning,
// "10" refused) before its path, the library's message of each file in the
// memo below, a progress bar and "Parar" (the files not yet sent stay
// unsent), and the download panel that says why nothing was sent (the
// transmission program missing or outdated, nothing selected). The writing
// wizard and the transmission wizard place it.
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class TFrResultTrans;
}
class QListWidgetItem;

class TFrResultTrans : public QWidget {
    Q_OBJECT
public:
    explicit TFrResultTrans(QWidget *parent = nullptr);
    ~TFrResultTrans() override;

    Ui::TFrResultTrans *Interface() const { return ui.get(); }

    // The list's items: bare paths before the sending, status and path after.
    QStringList Arquivos() const;
    void SetArquivos(const QStringList &arquivos);
    // The library's message of each file, in list order.
    const QStringList &MensagensEnvio() const { return mensagens_; }
    // Some file was answered 0 or 2: a receipt may exist.
    bool HaRecibos() const { return haRecibos_; }
    // The paths of the files answered 0 or 2.
    QStringList ArquivosComRecibo() const { return comRecibo_; }

    // Sends every item through the transmission library.
    void Transmite();
    // Clears the memo and the messages.
    void Limpa();
    // Asks the sending to stop before its next file.
    void Parar() { parar_ = true; }
    bool Enviando() const { return enviando_; }

    // Whether the results panel (true) or the download panel is shown.
    bool ResultadoVisivel() const;
    QString TextoDownLoad() const;

    // Called with the item's index after each file (tests stop the sending).
    std::function<void(int)> AoEnviarArquivo;

    void LbxResultadoClick();

private:
    void EnviaDeclaracoes();
    void Falha(const QString &texto);
    void MostraItem(int linha);

    std::unique_ptr<Ui::TFrResultTrans> ui;
    QStringList mensagens_;
    QStringList comRecibo_;
    bool haRecibos_ = false;
    bool parar_ = false;
    bool enviando_ = false;
};
