#pragma once
// The program's data module: the two image lists of 24 x 20 pictures that the
// main window's menus and tool bar and the screens take their icons from.
// IlCor holds the menu pictures, IlCor2 the same pictures for the tool bar.
// The pictures are bundled (ui/icons), never taken from the desktop theme.
#include <QIcon>
#include <QList>
#include <QSize>

// Positions in both image lists.
enum TImagemGeral : int {
    ImgNova, ImgAbrir, ImgFechar, ImgExcluir, ImgImportar, ImgImprimir, ImgPendencias, ImgGravar,
    ImgTransmitir, ImgPesquisar, ImgCalculadora, ImgAjuda, ImgSobre, ImgCopia, ImgRestaurar, ImgOk,
    ImgCancelar, ImgVoltar, ImgAvancar, ImgConcluir, ImgSair, ImgImpressora, ImgInternet, ImgAssistente,
    ImgNovidades, ImgConteudo, ImgAnalisar,
    QuantidadeImagens
};

class TDmGeral {
public:
    static constexpr QSize TamanhoImagem{24, 20};

    // The one instance, made by the entry sequence before the main window
    // (and on first use).
    static TDmGeral &Instancia();

    const QList<QIcon> &IlCor() const { return ilCor_; }
    const QList<QIcon> &IlCor2() const { return ilCor2_; }
    QIcon Icone(int indice) const { return indice >= 0 && indice < ilCor_.size() ? ilCor_[indice] : QIcon(); }

private:
    TDmGeral();
    QList<QIcon> ilCor_;
    QList<QIcon> ilCor2_;
};
