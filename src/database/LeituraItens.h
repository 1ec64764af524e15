#pragma once
// The items of one paying source read forward, one pass, in the given order
// of the item collection. A row is loaded while the forward cursor stands on
// one: the step past the last row leaves it at its end (and the collection's
// Fim set). A failed declaration database gives an empty reading.

#include <memory>

#include <QtGlobal>

class TColecaoZorvItem;
class TZorv;
class TZorvAnexo;
class TZorvItem;

class TLeituraItens {
public:
    TLeituraItens(TZorv *declaracao, TZorvAnexo *fonte, quint8 ordem);
    ~TLeituraItens();
    TLeituraItens(const TLeituraItens &) = delete;
    TLeituraItens &operator=(const TLeituraItens &) = delete;

    bool Primeiro(TZorvItem &item);
    bool Proximo(TZorvItem &item);
    int Total();

private:
    bool NaLinha() const;
    std::unique_ptr<TColecaoZorvItem> colecao_;
};
