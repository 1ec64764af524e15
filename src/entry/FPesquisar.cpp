#include "entry/FPesquisar.h"

#include <QCloseEvent>
#include <QPointer>

#include "model/Erros.h"
#include "ui/Aparencia.h"
#include "ui_FPesquisar.h"

namespace {

QPointer<TFoPesquisar> &Janela()
{
    static QPointer<TFoPesquisar> janela;
    return janela;
}

} // namespace

TFoPesquisar *FoPesquisar()
{
    return Janela();
}

TFoPesquisar::TFoPesquisar(QWidget *dono) : QDialog(dono), ui(std::make_unique<Ui::TFoPesquisar>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FoPesquisar"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The design's 748 pixels hold the columns at the original's font; a
    // little more keeps the source column in view at ours.
    resize(960, 467);
    aparencia::AplicaDialogo(this);
}

TFoPesquisar::~TFoPesquisar()
{
    if (Janela() == this)
        Janela() = nullptr;
}

TFrPesquisarZorv *TFoPesquisar::FrPesquisarZorv() const
{
    return ui->FrPesquisarZorv;
}

void TFoPesquisar::showEvent(QShowEvent *evento)
{
    // At the foot of the main window, centred on it.
    if (QWidget *dono = parentWidget()) {
        const QRect area = dono->frameGeometry();
        move(area.left() + (area.width() - frameGeometry().width()) / 2,
             area.top() + area.height() - frameGeometry().height() - 12);
    }
    QDialog::showEvent(evento);
}

bool TFoPesquisar::FormCloseQuery()
{
    ui->FrPesquisarZorv->Finaliza();
    if (Janela() == this)
        Janela() = nullptr;
    return true;
}

void TFoPesquisar::closeEvent(QCloseEvent *evento)
{
    FormCloseQuery();
    QDialog::closeEvent(evento);
}

void ExibePesquisar(TZorv *declaracao, int tipo, TFrPesquisarZorv::TPosicionar posicionar, QWidget *principal)
{
    if (!Janela()) {
        auto *janela = new TFoPesquisar(principal);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->setWindowTitle(TituloPesquisa(tipo));
        janela->FrPesquisarZorv()->TipoPesquisa = tipo;
        janela->FrPesquisarZorv()->Inicializa(declaracao, std::move(posicionar), principal);
        Janela() = janela;
        // Messages shown while the window exists leave it as it is: they open
        // over the active window, this one, and a desktop hides the message
        // boxes of a minimised window with it, which would leave the user
        // before a blocked program.
        FoPesquisarMinimiza = nullptr;
    }
    QPointer<TFoPesquisar> janela = Janela();
    janela->setWindowState(janela->windowState() & ~Qt::WindowMinimized);
    janela->exec();
    if (janela)
        janela->close();
}

void FechaPesquisar()
{
    if (QPointer<TFoPesquisar> janela = Janela()) {
        janela->FormCloseQuery();
        janela->reject();
    }
}
