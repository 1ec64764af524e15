/*
 * Edits the printing choices of a rich-text control in a modal dialog. Execute fills the fields
 * with Prepare, waits for the user, and calls WriteBack only after OK. The target must be set
 * before any of the three. The printer is chosen in the shared Printers object, not in the
 * control.
 */
#include "controlsuite/uxpagesetup.h"

#include <QScreen>

#include "controlsuite/Uxintl.h"
#include "controlsuite/uxrichedit.h"
#include "controlsuite/uxrichmeasure.h"
#include "platform/os/Printers.h"
#include "ui_uxpagesetup.h"

namespace {
const int kPaperNumbers[] = {1, 5, 7, 3, 8, 9, 11, 12, 13, 20, 27};
}

TuxPageSetupDialog::TuxPageSetupDialog(QWidget *parent)
    : QDialog(parent), ui_(std::make_unique<Ui::uxPageSetupDlg>())
{
    ui_->setupUi(this);
    // Each entry carries its paper number as item data, by which Prepare finds it and WriteBack
    // reads it back.
    for (int n : kPaperNumbers)
        ui_->PaperCombo->addItem(uxPageSizeOfPaper(n).name(), n);
    TuxIntl *intl = uxDefaultIntl();
    ui_->OKButton->setText(intl->BtnOKCaption());
    ui_->CancelButton->setText(intl->BtnCancelCaption());
    connect(ui_->OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because destroying ui_ needs the complete form class, which the header only
// declares.
TuxPageSetupDialog::~TuxPageSetupDialog() = default;

void TuxPageSetupDialog::Prepare()
{
    Printers &printers = Printers::instance();
    // Emptied first, so that opening the dialog again does not list the printers twice.
    ui_->PrinterCombo->clear();
    ui_->PrinterCombo->addItems(printers.installedPrinters());
    ui_->PrinterCombo->setCurrentIndex(printers.currentIndex());
    const bool printerWidth = target_->EditWidth() == rewPrinterSize;
    ui_->PaperCombo->setEnabled(printerWidth);
    const int paper = ui_->PaperCombo->findData(target_->PrintPageSize());
    // A paper number that is not in the list shows the first entry.
    ui_->PaperCombo->setCurrentIndex(paper >= 0 ? paper : 0);
    (target_->PrintLandscape() ? ui_->LandscapeRadio : ui_->PortraitRadio)->setChecked(true);
    // The margins go through thousandths of the unit (hundredths of a
    // millimetre for centimetres), as they are shown.
    const QString suffix = target_->MeasurementUnits() == muCentimeters ? QStringLiteral(" cm") : QStringLiteral("''");
    const TuxPrintMargins &m = target_->PrintMargins();
    const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    for (auto [spin, value] : {std::pair{ui_->LeftSpin, m.Left}, std::pair{ui_->RightSpin, m.Right},
                               std::pair{ui_->TopSpin, m.Top}, std::pair{ui_->BottomSpin, m.Bottom}}) {
        spin->setLocale(locale);
        spin->setSuffix(suffix);
        spin->setValue(uxMarginFromThousandths(uxMarginToThousandths(value)));
    }
}

void TuxPageSetupDialog::WriteBack()
{
    TuxPrintMargins &m = target_->PrintMargins();
    // Applies the same conversion as Prepare, so the stored margin matches the precision of the
    // one shown.
    auto back = [](const QDoubleSpinBox *spin) { return uxMarginFromThousandths(uxMarginToThousandths(spin->value())); };
    m.Left = back(ui_->LeftSpin);
    m.Right = back(ui_->RightSpin);
    m.Top = back(ui_->TopSpin);
    m.Bottom = back(ui_->BottomSpin);
    Printers::instance().setCurrentPrinter(ui_->PrinterCombo->currentText());
    target_->SetPrintLandscape(ui_->LandscapeRadio->isChecked());
    target_->SetPrintPageSize(ui_->PaperCombo->currentData().toInt());
}

bool TuxPageSetupDialog::Execute()
{
    Prepare();
    if (exec() != QDialog::Accepted)
        return false;
    WriteBack();
    return true;
}

void TuxPageSetupDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Centred across, a third of the free height from the top.
    if (QScreen *s = screen()) {
        const QRect g = s->geometry();
        // On a screen 1600 by 1000, a dialog of 600 by 400 goes 500 from the left and 200 from the
        // top.
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 3);
    }
}
