#pragma once
// The rows of the catalogue lists of the declaration dialogs: one query on the
// catalogue database (ZORVS), read under the dialog's own transaction
// ("read_committed", "rec_version", "nowait"), with the calculated number with
// check digits ("CPF_CNPJ") and status picture index ("ImgSituacao").
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

class TModeloCatalogo {
public:
    // The statement (its text is kept as the list's statement).
    QString Sql() const { return sql_; }
    // Runs the statement on the catalogue database (TColecao::TentaAbrirConsulta
    // shows a failure and sets the declaration failure flag); false on failure,
    // and the list is then empty.
    bool Abre(const QString &sql);

    int rowCount() const { return static_cast<int>(linhas_.size()); }
    // A field of a row (the stored text; CPF_CNPJ and ImgSituacao calculated).
    QVariant Campo(int linha, const QString &campo) const;

    // The number with its check digits, formatted by its length (9 or 12 digits).
    static QString NumeroFormatado(const QString &numeroSemDV);

private:
    QString sql_;
    std::vector<QVariantMap> linhas_;
};

// SQL text literal: embedded quotes doubled, enclosed in single quotes.
QString TextoSql(const QString &texto);

// The condition of the catalogue filters: the number, the upper-case name and
// the year, each as "begins with", joined by " AND "; with an exercise year,
// " AN_RETENCA <= '<year>'" comes first. Empty edits add nothing.
QString MontaFiltroCatalogo(const QString &numero, const QString &nome, const QString &ano, const QString &exercicio);
// True when the text (the number edit's, which must be the active control)
// holds a complete number whose typed check digit is right: 10 or 11
// characters against the digits of the first 9, 13 or 14 against the first 12.
bool NumeroComDVCorreto(const QString &texto, bool edicaoAtiva);
// The keys the number and year filter edits take: digits and the control keys.
class QLineEdit;
void SomenteDigitosFiltro(QLineEdit *edicao);
// Shows the rows' `campos` in a plain table (the calendar year centred) and
// selects the first row.
class QTableWidget;
void MostraCatalogo(QTableWidget *grade, const TModeloCatalogo &catalogo, const QStringList &campos);
