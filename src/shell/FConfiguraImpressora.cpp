/*
 * Lets the user pick the program's printer from a list and shows whether the highlighted one is
 * available. The list and the current choice come from the shared Printers object, which is
 * changed only when the dialog is accepted; cancelling leaves it untouched.
 */
#include "shell/FConfiguraImpressora.h"

#include <QPushButton>

#include "platform/os/Printers.h"
#include "ui/Aparencia.h"
#include "ui_FConfiguraImpressora.h"

TFoConfiguraImpressora::TFoConfiguraImpressora(QWidget *dono) : QDialog(dono), ui(std::make_unique<Ui::TFoConfiguraImpressora>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("PrinterSetupDialog1"));
    ui->Botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    ui->Botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    // The house's command buttons, whose frame shows the cursor: a plain
    // button with it looks the same as the default one without it.
    for (QAbstractButton *b : ui->Botoes->buttons())
        b->setProperty("comando", true);
    aparencia::AplicaDialogo(this);
    Printers &impressoras = Printers::instance();
    ui->CbImpressora->addItems(impressoras.installedPrinters());
    ui->CbImpressora->setCurrentIndex(impressoras.currentIndex());
    // Connected after the list is filled and positioned, so those steps do not trigger it; the
    // call below writes the first status.
    connect(ui->CbImpressora, &QComboBox::currentIndexChanged, this, [this] { MostraSituacao(); });
    MostraSituacao();
}

// Defined here because the unique_ptr needs the complete Ui class to delete it.
TFoConfiguraImpressora::~TFoConfiguraImpressora() = default;

void TFoConfiguraImpressora::MostraSituacao()
{
    const QString nome = ui->CbImpressora->currentText();
    ui->LbSituacao->setText(Printers::instance().isAvailable(nome) ? QStringLiteral("Pronta")
                                                                   : QStringLiteral("Indisponível"));
}

void TFoConfiguraImpressora::accept()
{
    Printers::instance().setCurrentPrinter(ui->CbImpressora->currentText());
    QDialog::accept();
}
