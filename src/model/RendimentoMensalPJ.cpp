/*
 * Takes a month's income and tax from an item once, at construction, so later changes to the item
 * do not reach this line. The code is used through a pointer and must outlive the line.
 */
#include "model/RendimentoMensalPJ.h"

#include "model/ZorvItem.h"

TRendimentoMensalPJ::TRendimentoMensalPJ(TZorvItem &item, TCodigoRetencao *codigo, int mes)
    : CodigoRetencao(codigo), Mes(mes)
{
    const auto periodo = static_cast<quint8>(mes);
    Rendimento.SetValor(item.Tributaveis().Rendimento(periodo)->GetValor());
    Imposto.SetValor(item.Tributaveis().ImpostoRetido(periodo)->GetValor());
}

void TRendimentoMensalPJ::SetDescricao(const QString &texto)
{
    const QString t = texto.trimmed();
    // An empty text lands here too when the code has a description; GetDescricao then falls back
    // to the code's own.
    if (t.toUpper() != CodigoRetencao->GetResumo().toUpper()) {
        Descricao = t;
        Alterado = true;
    } else if (!Descricao.isEmpty()) {
        Descricao.clear();
        Alterado = true;
    }
}

QString TRendimentoMensalPJ::GetDescricao() const
{
    return Descricao.isEmpty() ? CodigoRetencao->GetResumo() : Descricao;
}
