#pragma once
// The transmission wizard "Transmissão de declaração": the note on the
// transmission program with the certificate box, the notice on the digital
// certificate (when the box is ticked), the folder with the delivery files
// written and not yet transmitted, and the sending of the chosen ones with
// their results. On closing, when some file was received, it offers to print
// the receipts.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "ui/AssistenteNovo.h"

class TFrPesquisaDeclaracoes;
class TFrResultTrans;
namespace Ui {
class TFoAssistTransmissao;
}

class TFoAssistTransmissao : public TFormAssistNovo {
    Q_OBJECT
public:
    explicit TFoAssistTransmissao(QWidget *dono);
    ~TFoAssistTransmissao() override;

    Ui::TFoAssistTransmissao *Interface() const { return ui.get(); }
    TFrPesquisaDeclaracoes *FrPesquisaDeclaracoes() const;
    TFrResultTrans *FrResultTrans() const;

    void MostraPagina(int pagina) override;
    bool ExecutaPasso(int pagina) override;
    bool PodeAvancar(int indice) override;

    // "Declaracoes Gravadas VRQ/Zorv2014/" under the default drive.
    static QString PastaPadrao();

    void AtualizaPesquisa();
    void SpeedButton1Click();
    void FrPesquisaDeclaracoesChangeSelection();

    // The folder was typed or picked since the last search.
    bool LocalAlterado = false;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    std::unique_ptr<Ui::TFoAssistTransmissao> ui;
    QStringList selecionados_;
};

// Runs the wizard modally. When some file was received and the user answers
// "Deseja imprimir o(s) recibo(s) de entrega?" with Sim, `imprimeRecibos`
// runs with the files that may have a receipt. Nothing when one is open.
void ExecutaAssistTransmissao(QWidget *principal, const std::function<void(const QStringList &arquivos)> &imprimeRecibos);
