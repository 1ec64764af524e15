#pragma once
// The condition of the payments-abroad search: what the filter boxes hold,
// turned into the text that follows the search's select and the values of
// its parameters. Typed values are bound as parameters, never spliced in.
#include <QList>
#include <QPair>
#include <QString>

struct TCriteriosPesquisaRemessa {
    int tipo = 0;  // 0 any kind, 1 person, 2 company
    QString pais;  // country code; empty: any
    QString nif;   // prefixes
    QString ni;
    QString nome;
};

struct TFiltroRemessa {
    QString condicao;
    QList<QPair<QString, QString>> parametros;
};

// A beneficiary's number as TB_REMESSA keeps it: a whole CPF (11 digits) or
// CNPJ (14) without its check digits; any other text as it is.
QString NiGuardado(const QString &ni);

TFiltroRemessa MontaFiltroRemessa(const TCriteriosPesquisaRemessa &c);
