#include "ui/Aparencia.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QProgressBar>

#include <QWidget>

#include "controlsuite/Uxdbgrid.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

namespace aparencia {

namespace {

// Draws a list again as it takes or loses the cursor. The list is read
// through the event's object, as what it is now: QWidget's destructor takes
// the focus away from a list already destroyed down to its QWidget part, and
// that FocusOut reaches this filter, a child of the list, still whole.
class RepintaNoFoco : public QObject {
public:
    explicit RepintaNoFoco(QAbstractScrollArea *lista) : QObject(lista) {}

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut)
            if (auto *lista = qobject_cast<QAbstractScrollArea *>(objeto))
                lista->viewport()->update();
        return false;
    }
};

} // namespace

QString FolhaDialogo()
{
    return QStringLiteral(
        "QDialog, QWidget#pnlBotoes, QWidget#PnInferior { background: #F2F2F2; }"
        "QLabel, QRadioButton, QCheckBox { color: #525252; font-family: Arial, 'Liberation Sans'; }"
        "QLabel[titulo=\"true\"] { color: #57879F; font-weight: bold; }"
        "QFrame[area=\"true\"] { background: #DFE8ED; border: 1px solid #B9D0DE; }"
        "QFrame[area=\"true\"] QLabel { background: transparent; border: none; }"
        "QFrame#LinhaRodape, QFrame[linha=\"true\"] { background: #B9D0DE; border: none; max-height: 1px; }"
        "QLineEdit, QComboBox, QDateEdit { color: #525252; background: white; border: 1px solid #B9D0DE;"
        "  padding: 2px; min-height: 18px; }"
        "QLineEdit:disabled, QComboBox:disabled, QDateEdit:disabled { background: #E1E1E1; }"
        // A list without an edit has no caret: its frame and shade show where the cursor is.
        "QComboBox:!editable:focus { border: 1px solid #336EB1; background: #E4EEF5; }"
        // Nor does a read-only text, a list, a table or a panel that scrolls:
        // their frame shows it.
        "QAbstractItemView, QPlainTextEdit[readOnly=\"true\"], QTextEdit[readOnly=\"true\"] { border: 1px solid #B9D0DE; }"
        "QScrollArea[rolagem=\"true\"] { border: 1px solid transparent; }"
        "QLineEdit:read-only:focus, QPlainTextEdit[readOnly=\"true\"]:focus, QTextEdit[readOnly=\"true\"]:focus,"
        "  QAbstractItemView:focus, QScrollArea[rolagem=\"true\"]:focus { border: 1px solid #336EB1; }"
        "QPushButton[comando=\"true\"] { color: #336EB1; background: #F2F2F2; border: 1px solid #B9D0DE;"
        "  border-radius: 3px; padding: 4px 12px; min-width: 72px; min-height: 19px; font-weight: bold; }"
        "QPushButton[comando=\"true\"]:hover { background: #E4EEF5; }"
        "QPushButton[comando=\"true\"]:pressed { background: #DFE8ED; }"
        "QPushButton[comando=\"true\"]:focus { border: 1px solid #336EB1; }"
        "QPushButton[comando=\"true\"]:disabled { color: #C6C6C6; border-color: #DDDDDD; }"
        "QTableView { background: #DFE8ED; alternate-background-color: #DCE5EC; gridline-color: #B9D0DE;"
        "  color: #525252; selection-background-color: #638FC0; selection-color: white; }"
        "QHeaderView::section { background: #638FC0; color: white; border: none; border-right: 1px solid #B9D0DE;"
        "  padding: 3px; font-weight: bold; }");
}

void AplicaDialogo(QWidget *janela)
{
    janela->setStyleSheet(FolhaDialogo());
}

void AplicaGradeLista(TuxDBGrid *grade, TDataSet *dados, const QString &campoLinha, std::function<void()> aoPintar)
{
    grade->SetColor(Area);
    grade->SetFixedColor(TituloGrade);
    grade->SetTitleColor(TituloGrade);
    grade->SetTitleTextColor(Qt::white);
    grade->SetTitleAlignment(Qt::AlignCenter);
    QFont titulo = grade->font();
    titulo.setBold(true);
    grade->SetTitleFont(titulo);
    // Below and beside the rows the list shows its own background, not the
    // titles' blue.
    grade->SetPadColumnStyle(pcsPadHeader);
    // A list has no caret: while it has the cursor its current row stands in
    // the titles' blue, so that the clerk sees where the arrows act.
    grade->installEventFilter(new RepintaNoFoco(grade));
    grade->OnCalcCellColors = [grade, dados, campoLinha, aoPintar](TField *, TGridDrawState, bool destaque, QFont &fonte,
                                                                   QColor &fundo, QColor &texto) {
        const int linha = dados->FieldByName(campoLinha)->AsInteger();
        const bool comCursor = destaque && grade->hasFocus();
        fundo = comCursor ? TituloGrade : linha % 2 == 0 ? LinhaImpar : LinhaPar;
        fonte.setBold(destaque);
        texto = !grade->isEnabled() ? QColor(0x9A, 0x9A, 0x9A)
                : comCursor         ? QColor(Qt::white)
                : destaque          ? QColor(Qt::black)
                                    : Texto;
        if (aoPintar)
            aoPintar();
    };
}

void AplicaBarra(QProgressBar *barra)
{
    barra->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid #B9D0DE; background: white; color: #525252; }"
                                        "QProgressBar::chunk { background: #D1DCE2; }"));
}

} // namespace aparencia
