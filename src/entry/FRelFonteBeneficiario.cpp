/*
 * Holds the fixed table of codes and sentences for how a paying source relates to a beneficiary
 * abroad, and the dialog that picks one of them. Both the dialog's grid and the code-to-text
 * lookup read that one table, so they cannot disagree. The constructor fills the grid in table
 * order and selects the first row; the arrows, Home and End or a double click then choose. The
 * caller reads the chosen code from the grid's current row.
 */
#include "entry/FRelFonteBeneficiario.h"

#include <algorithm>

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>

#include "ui/Aparencia.h"

#include "ui_FRelFonteBeneficiario.h"

const QList<QPair<QString, QString>> &RelacaoFonteBeneficiario()
{
    // Built on the first call and kept for the life of the program, so the reference returned
    // stays valid. The order here is the order of the rows in the dialog.
    static const QList<QPair<QString, QString>> relacoes = {
        {QStringLiteral("500"), QStringLiteral("Fonte pagadora é matriz da beneficiária no exterior.")},
        {QStringLiteral("510"),
         QStringLiteral("Fonte pagadora é filial, sucursal ou agência de beneficiária no exterior.")},
        {QStringLiteral("520"),
         QStringLiteral("A fonte pagadora é controlada ou coligada da beneficiária no exterior, na forma dos §§ 1º e 2º "
                        "do art. 243 da Lei nº 6.404, de 15 de dezembro de 1976.")},
        {QStringLiteral("530"),
         QStringLiteral("A fonte pagadora é controladora ou coligada da beneficiária no exterior, na forma dos §§ 1º e "
                        "2º do art. 243 da Lei nº 6.404, de 15 de dezembro de 1976.")},
        {QStringLiteral("540"),
         QStringLiteral("A fonte pagadora e a beneficiária no exterior estão sob o controle societário ou "
                        "administrativo comum ou quando pelo menos 10% do capital de cada uma, pertencer a uma mesma "
                        "pessoa física ou jurídica.")},
        {QStringLiteral("550"),
         QStringLiteral("A fonte pagadora e a beneficiária no exterior têm participação societária no capital de uma "
                        "terceira pessoa jurídica, cuja soma as caracterize como controladoras ou coligadas na forma "
                        "dos §§ 1º e 2º do art. 243 da Lei nº 6.404, de 15 de dezembro de 1976.")},
        {QStringLiteral("560"),
         QStringLiteral("A fonte pagadora ou a beneficiária no exterior mantenha contrato de exclusividade como agente, "
                        "distribuidor ou concessionário nas operações com bens, serviços e direitos.")},
        {QStringLiteral("570"), QStringLiteral("A fonte pagadora e a beneficiária mantém acordo de atuação conjunta.")},
        {QStringLiteral("900"), QStringLiteral("Não há relação entre a fonte pagadora e a beneficiária no exterior.")},
    };
    return relacoes;
}

// Only the code passed in is trimmed, then compared whole: " 510 " finds the second sentence,
// while "51" finds nothing. An unknown or blank code gives an empty string, not an error.
QString TextoRelacao(const QString &codigo)
{
    for (const auto &r : RelacaoFonteBeneficiario())
        if (r.first == codigo.trimmed())
            return r.second;
    return QString();
}

TfrmRelFonteBeneficiario::TfrmRelFonteBeneficiario(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmRelFonteBeneficiario>())
{
    ui->setupUi(this);
    // The house looks: the list on the panel colour in its frame, the
    // buttons on the window colour.
    aparencia::AplicaDialogo(this);
    ui->grdRelacao->setStyleSheet(QStringLiteral("QTableView { background: #DFE8ED; color: #525252;"
                                                 " border: 1px solid #B9D0DE; gridline-color: #B9D0DE; }"));
    for (QPushButton *b : {ui->btnOk, ui->btnCancelar})
        b->setProperty("comando", true);
    QTableWidget *grade = ui->grdRelacao;
    const auto &relacoes = RelacaoFonteBeneficiario();
    grade->setColumnCount(2);
    grade->setHorizontalHeaderLabels({QStringLiteral("Codigo"), QStringLiteral("Descricao")});
    // The rows must exist before the loop, since setItem does not place an item outside the
    // table's current size.
    grade->setRowCount(int(relacoes.size()));
    for (int i = 0; i < relacoes.size(); ++i) {
        // The table takes ownership of the items, so nothing here deletes them.
        grade->setItem(i, 0, new QTableWidgetItem(relacoes[i].first));
        grade->setItem(i, 1, new QTableWidgetItem(relacoes[i].second));
    }
    grade->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // With word wrap on, each row grows to the height of its sentence in the stretched second
    // column, so the long ones show on several lines.
    grade->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grade->setWordWrap(true);
    // A plain list: no title row, no row numbers.
    grade->horizontalHeader()->hide();
    grade->verticalHeader()->hide();
    // A row is current from the start, so accepting at once yields "500".
    grade->setCurrentCell(0, 0);
    // A list to choose from, not to edit: the arrows choose, Tab goes on
    // to the buttons.
    grade->setTabKeyNavigation(false);
    // The double click has already made its row current, so the cell's position is not needed.
    connect(grade, &QTableWidget::cellDoubleClicked, this, [this](int, int) { accept(); });
    grade->installEventFilter(this);
}

bool TfrmRelFonteBeneficiario::eventFilter(QObject *objeto, QEvent *evento)
{
    // A list of whole rows: Home and End go to the first and the last
    // relation, where a table would only go to the first and last column.
    if (objeto == ui->grdRelacao && evento->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        const bool inicio = tecla->key() == Qt::Key_Home, fim = tecla->key() == Qt::Key_End;
        // Ctrl is not excluded, so Ctrl+Home and Ctrl+End act the same; with Alt or Shift the key
        // goes on to the table.
        if ((inicio || fim) && !(tecla->modifiers() & (Qt::AltModifier | Qt::ShiftModifier))
            && ui->grdRelacao->rowCount() > 0) {
            // End goes to row 8 of the nine. The column is kept, and max turns the -1 of a grid
            // with no current cell into 0.
            ui->grdRelacao->setCurrentCell(inicio ? 0 : ui->grdRelacao->rowCount() - 1,
                                           std::max(0, ui->grdRelacao->currentColumn()));
            // Stops the key here, or the table would then make its own move along the row.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Defined where the generated form class is complete, which the unique_ptr needs to delete it.
TfrmRelFonteBeneficiario::~TfrmRelFonteBeneficiario() = default;

// Reads the current row whatever way the dialog closed, so after a cancel it still returns a code;
// the caller must check the dialog's result first. With no current row it returns an empty string.
QString TfrmRelFonteBeneficiario::CodigoSelecionado() const
{
    const int linha = ui->grdRelacao->currentRow();
    return linha < 0 ? QString() : ui->grdRelacao->item(linha, 0)->text();
}
