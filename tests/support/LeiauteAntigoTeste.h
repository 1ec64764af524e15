#pragma once
// Fixed-width records of earlier years' declaration files, for the reader's
// and the earlier-year wizard's tests.
#include <QString>
#include <QStringList>

namespace leiauteantigoteste {

// The line with `texto` written from the 1-based position on, blanks elsewhere.
inline QString Poe(QString linha, int posicao, const QString &texto)
{
    if (linha.size() < posicao - 1 + texto.size())
        linha = linha.leftJustified(posicao - 1 + texto.size(), u' ');
    linha.replace(posicao - 1, texto.size(), texto);
    return linha;
}

// A header line giving the preview year at 37-40.
inline QString Cabecalho(const QString &ano)
{
    return Poe(QStringLiteral("ZORV"), 37, ano);
}

// A data record: order, type, NIs, code, beneficiary kind, name and the first
// amount where the variant puts them (variant C: three positions on), and
// "X" in the last column.
inline QString Dados(const char *tipo, int deslocamento,
                     const QString &primeiroValor = QStringLiteral("000000000012345"),
                     const QString &nome = QStringLiteral("MARIA SOUZA"))
{
    QString l = Poe(QString(), 1, QStringLiteral("00000002"));
    l = Poe(l, 9, QLatin1String(tipo));
    l = Poe(l, 10, QStringLiteral("12345678000195"));
    l = Poe(l, 24 + deslocamento, QStringLiteral("0561"));
    l = Poe(l, 28 + deslocamento, QStringLiteral("1"));
    l = Poe(l, 32 + deslocamento, QStringLiteral("11144477735"));
    l = Poe(l, 43 + deslocamento, nome);
    l = Poe(l, 103 + deslocamento, primeiroValor);
    return Poe(l, 689 + deslocamento, QStringLiteral("X"));
}

// A declarant record of a legal person ("2") or natural person ("1").
inline QString Declarante(const char *situacao, const char *tipoNi, const char *ano = "2009",
                          const char *natureza = "3", const char *depositario = "1",
                          const QString &nome = QStringLiteral("EMPRESA MODELO LTDA"))
{
    QString l = Poe(QString(), 1, QStringLiteral("00000001"));
    l = Poe(l, 9, QStringLiteral("1"));
    l = Poe(l, 10, QStringLiteral("12345678000195"));
    l = Poe(l, 24, QStringLiteral("zorv"));
    l = Poe(l, 28, QLatin1String(ano));
    l = Poe(l, 33, QLatin1String(situacao));
    l = Poe(l, 34, QLatin1String(tipoNi));
    l = Poe(l, 35, QLatin1String(natureza));
    l = Poe(l, 41, QLatin1String(depositario));
    return Poe(l, 43, nome);
}

} // namespace leiauteantigoteste
