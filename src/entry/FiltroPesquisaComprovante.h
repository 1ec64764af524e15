#pragma once
// The income-statement search: what the boxes of the search window hold,
// turned into the statement the window opens and the values of its
// parameters. Typed numbers and names are always bound as parameters, never
// spliced into the text, so an apostrophe in a name is just a letter.
#include <QList>
#include <QPair>
#include <QString>

struct TCriteriosPesquisaComprovante {
    // Number criteria, in the order of the window's list.
    enum { Completo = 0, ParteInicialCpf = 1, ParteInicialCnpj = 2, SomentePF = 3, SomentePJ = 4 };
    // Name criteria, in the order of the window's list.
    enum { Exato = 0, Inicio = 1, PrimeiraPalavra = 2, TodasAsPalavras = 3 };

    QString ni;
    int criterioNi = Completo; // -1: none selected, read as Completo
    QString nome;
    int criterioNome = Inicio; // -1: none selected, read as Inicio
};

struct TPesquisaComprovante {
    QString sql;
    // Name (without the colon) and value of each parameter of the statement.
    QList<QPair<QString, QString>> parametros;
};

// The statement of a window with nothing searched yet: an empty result.
QString SqlPesquisaComprovanteVazia();

// Raises the number's TErro when a "Completo" number is not a valid CPF or
// CNPJ, and the name's when an exact name breaks the name rules; the search
// does not run then.
TPesquisaComprovante MontaPesquisaComprovante(const TCriteriosPesquisaComprovante &c);
