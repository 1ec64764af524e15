#pragma once
// The catalogue lists of the declaration dialogs: the rows of one query on the
// catalogue database (ZORVS), read under the dialog's own transaction
// ("read_committed", "rec_version", "nowait") and shown as columns, with the
// calculated number with check digits ("CPF_CNPJ"), the status picture index
// ("ImgSituacao") and, for the delete dialog, a check-box column ("SELECTED").
// Rows alternate #D1DCE2 (odd record numbers) and #DCE5EC (even); the current
// row is drawn black and bold (TDelegadoCatalogo).
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace fb {
class Dataset;
class Transaction;
}

class TModeloCatalogo : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Coluna {
        QString campo;  // field name, or CPF_CNPJ / SELECTED / ImgSituacao
        QString titulo;
        int largura = 10; // in characters
        Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    };

    explicit TModeloCatalogo(QObject *parent = nullptr);
    ~TModeloCatalogo() override;

    void SetColunas(const QList<Coluna> &colunas);
    const QList<Coluna> &Colunas() const { return colunas_; }

    // The statement (its text is kept as the list's statement).
    QString Sql() const { return sql_; }
    // Runs the statement on the catalogue database (TColecao::TentaAbrirConsulta
    // shows a failure and sets the declaration failure flag); false on failure,
    // and the list is then empty.
    bool Abre(const QString &sql);
    bool Reabre() { return Abre(sql_); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;
    bool setData(const QModelIndex &indice, const QVariant &valor, int papel = Qt::EditRole) override;

    // A field of a row (the stored text; CPF_CNPJ and ImgSituacao calculated).
    QVariant Campo(int linha, const QString &campo) const;

    // Ticked rows of the SELECTED column, in the order they were ticked.
    const QList<int> &Marcadas() const { return marcadas_; }
    void Marca(int linha, bool marcada);
    void LimpaMarcas();

    // The number with its check digits, formatted by its length (9 or 12 digits).
    static QString NumeroFormatado(const QString &numeroSemDV);

signals:
    void marcasMudaram();

private:
    QList<Coluna> colunas_;
    QString sql_;
    std::vector<QVariantMap> linhas_;
    QList<int> marcadas_;
};

// Draws the catalogue rows with the shell's colours: odd and even record
// numbers on their colours, the current row in black bold, others #525252.
class TDelegadoCatalogo : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override;
    void paint(QPainter *pintor, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override;
};

class QTableView;
// Sets a view up for a catalogue list (whole-row selection, titles, widths,
// the delegate and the colours).
void PreparaGradeCatalogo(QTableView *grade, TModeloCatalogo *modelo);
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
