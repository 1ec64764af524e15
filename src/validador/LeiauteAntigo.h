#pragma once
// The fixed-width declaration files of earlier years: one record per line,
// fields at fixed 1-based positions, amounts as digit strings in cents. The
// import of earlier years reads the declarant record of such a file and shows
// its first beneficiary records in a preview. Pure functions over lines; a
// record shorter than the positions read gives empty (or cut) fields.
#include <QString>
#include <QStringList>
#include <functional>

namespace leiauteantigo {

constexpr int QtdColunas = 48;
// At most 19 data records are previewed (rows 1 to 19 of the grid).
constexpr int MaximoLinhasPrevia = 19;

// The characters at positions inicio..fim (1-based, inclusive); what lies
// past the end of the line is missing.
QString Campo(const QString &linha, int inicio, int fim);
// A header line: its first four characters, upper-cased, are "ZORV".
bool EhCabecalho(const QString &linha);
// The record type, the character at position 9 (a space when the line is shorter).
QChar Tipo(const QString &linha);
// A data record previewed: types "2", "5" and "8".
bool EhRegistroDados(const QString &linha);

// The declarant record (type "1"), the fields the program reads.
struct TDeclaranteAntigo {
    QString Cnpj;         // 10-23
    QString Cpf;          // 13-23
    QString Marca;        // 24-27, upper-cased
    QString Ano;          // 28-31, the calendar year of the file
    QChar Situacao;       // 33: "1" normal, "2" special
    QChar TipoNi;         // 34: "1" CPF, "2" CNPJ
    QChar Natureza;       // 35: one digit, for a legal person
    QChar Depositario;    // 41: "1" judicial-depositary payments
    QString Nome;         // 43-102
    // The NI by its kind: the CPF for "1", else the CNPJ.
    QString Ni() const;
    // Position 35 as a number; -1 when it is no digit.
    int CodigoNatureza() const;
};

TDeclaranteAntigo LeDeclarante(const QString &linha);
// Type "1", mark "ZORV", situation "1" or "2", NI kind "1" or "2".
bool DeclaranteValido(const QString &linha);

// A line source: 1 a line was read, 0 the end of the file, -1 a read error.
using TLeLinha = std::function<int(QString &linha)>;

// The declarant record of a file read from its start: past a header line,
// then past every line whose type is none of 1, 2, 4 and 5. `achou` false when
// the file ended or failed first; the line returned is the one to examine.
QString ProcuraDeclarante(const TLeLinha &le, bool &achou);

// The preview year of the file: positions 37-40 of its first line when that
// line is no data record, four spaces when it is.
QString AnoPrevia(const QString &primeiraLinha);

// The position variant: 'A' before "2007" (text comparison), 'C' for type "8"
// records from "2007" on, 'B' for the others.
char Variante(const QString &anoPrevia, QChar tipo);

// The title of a preview column (0..47).
QString TituloColuna(int coluna);

// The 48 preview texts of one data record: the fields as they stand, the
// amount columns (7 to 45) through the model's amount extraction.
QStringList LinhaPrevia(const QString &linha, const QString &anoPrevia);

// The preview of a file read from its start.
struct TPrevia {
    QString Ano = QStringLiteral("    ");
    QList<QStringList> Linhas; // at most 19, in file order
    bool FalhaLeitura = false; // a line after the first could not be read
};
TPrevia LePrevia(const TLeLinha &le);

} // namespace leiauteantigo
