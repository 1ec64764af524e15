/*
 * Asks for a printer and a page range, and reduces the three radio buttons to one from..to pair.
 * The caller fills the dialog with setPrinters() and setPages() before showing it, and reads
 * printer(), fromPage() and toPage() once it is accepted.
 */
#include "platform/report/gui/FImprimir.h"

#include "ui_FImprimir.h"

TFoImprimir::TFoImprimir(QWidget *parent) : QDialog(parent), ui_(std::make_unique<Ui::TFoImprimir>())
{
    ui_->setupUi(this);
    // Typing a page number chooses the page range.
    auto choosePages = [this] { ui_->rbPaginas->setChecked(true); };
    connect(ui_->edDe, &QSpinBox::valueChanged, this, choosePages);
    connect(ui_->edAte, &QSpinBox::valueChanged, this, choosePages);
}

TFoImprimir::~TFoImprimir() = default;

void TFoImprimir::setPrinters(const QStringList &names, const QString &current)
{
    ui_->cbImpressora->clear();
    ui_->cbImpressora->addItems(names);
    // A current printer missing from the list gives -1, raised to 0 to select the first entry.
    ui_->cbImpressora->setCurrentIndex(std::max(0, int(names.indexOf(current))));
}

void TFoImprimir::setPages(int last, int current)
{
    // At least 1, so that the clamp below has a valid range even for 0 pages.
    last_ = std::max(1, last);
    current_ = std::clamp(current, 1, last_);
    // setRange() and setValue() can emit valueChanged, which would choose the page range; the
    // signals stay blocked until the values are in.
    for (QSpinBox *box : {ui_->edDe, ui_->edAte}) {
        const QSignalBlocker block(box);
        box->setRange(1, last_);
    }
    const QSignalBlocker blockFrom(ui_->edDe);
    const QSignalBlocker blockTo(ui_->edAte);
    ui_->edDe->setValue(1);
    ui_->edAte->setValue(last_);
    ui_->rbTodas->setChecked(true);
}

QString TFoImprimir::printer() const
{
    return ui_->cbImpressora->currentText();
}

int TFoImprimir::fromPage() const
{
    if (ui_->rbPaginaAtual->isChecked())
        return current_;
    // The ends may be typed in either order: 7 and 3 give 3 to 7.
    if (ui_->rbPaginas->isChecked())
        return std::min(ui_->edDe->value(), ui_->edAte->value());
    return 1;
}

int TFoImprimir::toPage() const
{
    if (ui_->rbPaginaAtual->isChecked())
        return current_;
    if (ui_->rbPaginas->isChecked())
        return std::max(ui_->edDe->value(), ui_->edAte->value());
    return last_;
}
