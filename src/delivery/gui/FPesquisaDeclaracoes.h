#pragma once
// The delivery files already written: a search of a folder for the
// declarations' ".dec" files (the standard folder with all its subfolders,
// any other folder alone), the ones with or without their receipt beside
// them, listed with the data of their first lines; the user picks several.
// The transmission and report wizards place it.
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/dataset/ClientDataSet.h"

namespace Ui {
class TFrPesquisaDeclaracoes;
}
class TDataSource;
class TuxDBGrid;

class TFrPesquisaDeclaracoes : public QWidget {
    Q_OBJECT
public:
    explicit TFrPesquisaDeclaracoes(QWidget *parent = nullptr);
    ~TFrPesquisaDeclaracoes() override;

    // The folder to search; empty: the standard folder.
    QString Pasta;
    // Result texts: 0 files to transmit, 1 transmitted files, other all.
    quint8 Modo = 0;
    // Only files with a receipt (true) or only files without one (false).
    bool Transmitidas = false;
    int QtdSelecionadas = 0;
    // Fired with the frame's owner whenever the selection changes.
    std::function<void(QObject *)> OnChangeSelection;

    // The standard folder: "Declaracoes Gravadas VRQ/Zorv2014" of the default drive.
    static QString PastaPadrao();

    // Searches Pasta; `resultado` is cleared and receives the chosen files
    // through ArquivosSelecionados.
    void Pesquisar(QStringList *resultado);
    // The full path of every selected row, in the order of selection.
    QStringList ArquivosSelecionados();
    void LimpaSelecao();
    void SetModo(quint8 modo) { Modo = modo; }
    void MostraNumeroRecibo(bool mostra);

    TClientDataSet &CdsGeradas() { return cdsGeradas_; }
    TuxDBGrid *DbgGeradas() const;
    QString TextoResultado() const;
    // What the last search said of the empty or cut receipts it met (shown
    // under the list), one text a receipt.
    QStringList RecibosIncompletos() const;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void MostraResultado();
    void ProcuraArquivos(const QString &pasta, bool recursivo);
    void AjustaColunas();
    // The current row alone is chosen.
    void EscolheAtual();

    std::unique_ptr<Ui::TFrPesquisaDeclaracoes> ui;
    TClientDataSet cdsGeradas_;
    std::unique_ptr<TDataSource> fonte_;
    QStringList *listaResultado_ = nullptr;
    QStringList recibosIncompletos_;
    bool mostraRecibo_ = true;
    bool movendo_ = false;
};
