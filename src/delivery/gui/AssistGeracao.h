#pragma once
// The writing wizard "Gravação da declaração": the federative unit of
// transmission, the pending-error check, the folder, the writing of the
// delivery file with its gauges and cancel, the offer to transmit it at once
// (the results frame sends it), and the result with "Imprimir Recibo" when the
// transmission left a receipt.
// The settings of the folder live in the program's settings file.
#include <QString>
#include <QStringList>
#include <memory>

#include "delivery/ArquivoZorv.h"
#include "ui/AssistenteNovo.h"

class TZorv;
class TColecaoZorv;
class TFrZorvVerificaTela;
namespace Ui {
class TFoAssistGeracao;
}

class TFoAssistGeracao : public TFormAssistNovo {
    Q_OBJECT
public:
    TFoAssistGeracao(QWidget *dono, TZorv *declaracao, TColecaoZorv *catalogo);
    ~TFoAssistGeracao() override;

    Ui::TFoAssistGeracao *Interface() const { return ui.get(); }
    TFrZorvVerificaTela *FrZorvVerifica() const;

    void MostraPagina(int pagina) override;
    bool ExecutaPasso(int pagina) override;
    bool PodeAvancar(int indice) override;

    // The 27 federative units (any case).
    static bool UFValida(const QString &uf);

    // The default names: the declarant's folder for the calendar year under
    // the default drive, and the delivery file's name.
    QString PastaPadrao() const;
    QString NomePadrao() const;

    // The folder check of the place page; messages as error boxes.
    bool VerificaLocal();
    void btnLocalizarClick();
    void EdArquivoChange();
    void BotaoCancelarOnClick();
    void RBSimClick();
    void RBNaoClick();

    // Step work, called by the steps.
    void EntraVerificacao();
    void EntraLocal();
    void EntraGravacao();
    // Sends the file just written (the results frame of page 7).
    void EntraTransmissao();
    // The next step after the writing (6 or 8).
    int DecideGravacao();
    // The next step after the check (3 or 6), with the error texts.
    int DecideVerificacao();
    void ConcluiNao();

    void GravaDadosIni();

    qint16 Resultado = 101;
    QString Caminho;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void reject() override;
    void showEvent(QShowEvent *evento) override;

private:
    // The receipt notice as built, without the folder it names.
    QString textoRecibo_;
    void MostraErro(const QString &texto);
    QString TextoSucesso() const;
    QString Pasta() const;

    std::unique_ptr<Ui::TFoAssistGeracao> ui;
    TZorv *declaracao_;
    TColecaoZorv *catalogo_;
    TArquivoZorv arquivo_;
    QStringList entradas_;
    int verificados_ = 0;
    // The writer runs (under the step that writes the file).
    bool gravando_ = false;
    QString unidade_;
    QString diretorio_;
};

// Runs the wizard over the open declaration; true when it ended with the
// delivery file written and the receipt to be printed (`caminho` then the
// file's path). Nothing when a writing wizard is open.
bool ExecutaAssistGeracao(QString &caminho, TZorv *declaracao, TColecaoZorv *catalogo, QWidget *principal);
