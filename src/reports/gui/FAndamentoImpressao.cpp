/*
 * Shows the progress of a direct print and carries the user's cancel back to the run. Inicia
 * clears the flag and shows the window, Atualiza redraws it and returns false once cancelado_ is
 * set, and Termina only hides it, so that one window serves run after run.
 */
#include "reports/gui/FAndamentoImpressao.h"

#include <QApplication>

#include "platform/ui/TrabalhoProprio.h"

#include "ui_FAndamentoImpressao.h"

TFoAndamentoImpressao::TFoAndamentoImpressao(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFoAndamentoImpressao>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FoAndamentoImpressao"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui->pbAndamento->setRange(0, 100);
    connect(ui->btnCancelar, &QPushButton::clicked, this, [this] { cancelado_ = true; });
}

TFoAndamentoImpressao::~TFoAndamentoImpressao() = default;

void TFoAndamentoImpressao::Inicia(const QString &titulo)
{
    cancelado_ = false;
    ui->lbTitulo->setText(QStringLiteral("Imprimindo: ") + titulo);
    ui->pbAndamento->setValue(0);
    ui->lbPaginas->clear();
    show();
    raise();
    TrabalhoProprio::Processa(this);
}

bool TFoAndamentoImpressao::Atualiza(int percentual, int paginas)
{
    ui->pbAndamento->setValue(std::clamp(percentual, 0, 100));
    ui->lbPaginas->setText(QStringLiteral("Páginas preparadas: ") + QString::number(paginas));
    // "Cancelar" stops the run between two statements.
    TrabalhoProprio::Processa(this);
    // Called before the flag is read, so that a Cancela() made inside the hook already counts in
    // this call's return value.
    if (AoAtualizar)
        AoAtualizar(*this);
    return !cancelado_;
}

bool TFoAndamentoImpressao::FimBloco(int bloco, int paginas)
{
    (void)bloco;
    // The end of a block brings no percentage, so the bar keeps its present value.
    return Atualiza(ui->pbAndamento->value(), paginas);
}

void TFoAndamentoImpressao::Termina()
{
    hide();
}

void InstalaAndamentoImpressao()
{
    static TFoAndamentoImpressao *janela = nullptr;
    if (!janela)
        janela = new TFoAndamentoImpressao(QApplication::activeWindow());
    TAndamentoImpressao::SetInstancia(janela);
}
