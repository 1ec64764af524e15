#pragma once
// The condition of the accumulated-income search: what the boxes of the
// search window hold, turned into the text that follows the search's select
// and the values of its parameters. Typed values are always bound as
// parameters, never spliced into the text.
#include <QList>
#include <QPair>
#include <QString>

struct TCriteriosPesquisaRra {
    // Number criteria.
    enum { Completo = 0, ParteInicialCpf = 1, ParteInicialCnpj = 2, SomentePF = 3, SomentePJ = 4 };
    // Name criteria.
    enum { Exato = 0, Inicio = 1, TodasAsPalavras = 2 };

    int modo = 0; // 0: the declarant's own items (kind 1); 1: paid by court order (kind 2)
    QString cpf;
    int criterioCpf = Completo; // Completo or ParteInicialCpf
    QString nome;
    int criterioNome = Inicio;
    QString processo;
    QString niAdvogado;
    int criterioNiAdvogado = Completo;
    QString nomeAdvogado;
    int criterioNomeAdvogado = Inicio;
};

struct TFiltroRra {
    QString condicao;
    // Name (without the colon) and value of each parameter of the condition.
    QList<QPair<QString, QString>> parametros;
};

// The number typed without "-", "." and "/": the first 12 characters of a
// longer text, the first 9 of a text of 10 to 12 characters.
QString SomenteDigitosNi(const QString &texto);

// Raises the number's TErro when a "Completo" number is not a valid CPF or
// CNPJ; the search does not run then.
TFiltroRra MontaFiltroRra(const TCriteriosPesquisaRra &c);
