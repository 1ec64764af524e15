#pragma once
// One monthly line of a legal entity's income statement: income and tax of
// one revenue code in one month, with a description that may replace the
// code's own.
#include <QString>

#include "model/CodigoRetencao.h"
#include "model/Monetario.h"

class TZorvItem;

class TRendimentoMensalPJ {
public:
    // `codigo` is the statement's copy of the item's code (not owned).
    TRendimentoMensalPJ(TZorvItem &item, TCodigoRetencao *codigo, int mes);
    TRendimentoMensalPJ(const TRendimentoMensalPJ &) = delete;
    TRendimentoMensalPJ &operator=(const TRendimentoMensalPJ &) = delete;

    // Keeps the trimmed text when it differs (in upper case) from the code's
    // description; the code's own description clears an override.
    void SetDescricao(const QString &texto);
    QString GetDescricao() const;
    bool DescricaoPadrao() const { return Descricao.isEmpty(); }
    QString GetCodigoRetencao() const { return CodigoRetencao->GetCodigo(); }
    bool GetIndicadorIN4() const { return CodigoRetencao->GetIn4(); }

    TCodigoRetencao *CodigoRetencao;
    int Mes;
    QString Descricao;
    TMonetario Rendimento;
    TMonetario Imposto;
    bool Alterado = false;
};
