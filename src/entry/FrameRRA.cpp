/*
 * Fills the frame of one accumulated-income block: Mostra copies the block's texts and amounts
 * into the labels and boxes, and must be called again when the block changes.
 */
#include "entry/FrameRRA.h"

#include "model/QuadroRRA.h"
#include "ui/ZorvEdit.h"
#include "ui_FrameRRA.h"

TTFrameRRA::TTFrameRRA(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TTFrameRRA>())
{
    ui->setupUi(this);
    for (TZorvEdit *e : {ui->ZorvEdit01, ui->ZorvEdit02, ui->ZorvEdit03, ui->ZorvEdit04, ui->ZorvEdit05,
                         ui->ZorvEdit06, ui->ZorvEditMeses})
        e->setFocusPolicy(Qt::NoFocus);
}

// Defined here, where Ui::TTFrameRRA is complete: the header only declares it, and unique_ptr
// needs the whole type to delete it.
TTFrameRRA::~TTFrameRRA() = default;

void TTFrameRRA::Mostra(TQuadroRRA &quadro)
{
    ui->lbNaturezaProcesso->setText(QStringLiteral("Número do processo: ") + quadro.Processo.GetTexto());
    ui->lbNatureza->setText(QStringLiteral("Natureza do rendimento: ") + quadro.Natureza.GetTexto());
    // Paired by position with edits below, so both orders must change together.
    const TMonetario *valores[] = {&quadro.TotalRendimentos, &quadro.DespesasAcaoJudicial, &quadro.PrevidenciaOficial,
                                   &quadro.PensaoAlimenticia, &quadro.ImpostoRetido,        &quadro.MolestiaGrave};
    TZorvEdit *edits[] = {ui->ZorvEdit01, ui->ZorvEdit02, ui->ZorvEdit03, ui->ZorvEdit04, ui->ZorvEdit05, ui->ZorvEdit06};
    for (int i = 0; i < 6; ++i)
        edits[i]->setText(valores[i]->GetTextoExibicao());
    // Kept outside the call so that whatever GetMesesLimitado stores in it lives until the text is
    // read.
    std::unique_ptr<TMonetario> limitado;
    ui->ZorvEditMeses->setText(quadro.GetMesesLimitado(limitado)->GetTextoExibicao());
}
