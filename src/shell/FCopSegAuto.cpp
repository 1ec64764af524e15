/*
 * Runs the backup in one blocking call while a small window shows its progress. Executa hands
 * Grava a callback that moves the bar and processes events, which is how a press on Cancelar gets
 * through during the work. The outcome stays in resultado_, and only a failure brings up a
 * message.
 */
#include "shell/FCopSegAuto.h"
#include "platform/ui/TrabalhoProprio.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <functional>

#include "ui/Centraliza.h"
#include "model/Erros.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Registro.h"
#include "shell/CopiaSeguranca.h"
#include "ui/Aparencia.h"
#include "ui_FCopSegAuto.h"

namespace {
const QString kFalhou = QStringLiteral("A cópia de segurança automática falhou.");
} // namespace

TFormCopSegAuto::TFormCopSegAuto(QWidget *dono) : QDialog(dono), ui(std::make_unique<Ui::TFormCopSegAuto>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    aparencia::AplicaDialogo(this);
    ui->LbDiretorio->setStyleSheet(QStringLiteral("color: #57879F;"));
    ui->Shape2->setStyleSheet(QStringLiteral("QFrame#Shape2 { border: 1px solid #B9D0DE; }"));
    ui->Shape1->setStyleSheet(QStringLiteral("background: #B9D0DE; border: none; max-height: 1px;"));
    ui->GaugeTotal->setRange(0, 100);
    ui->GaugeTotal->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: #F2F2F2; color: #525252; }"
                                                 "QProgressBar::chunk { background: #57879F; }"));
    connect(ui->BotaoCancelar, &QPushButton::clicked, this, [this] { BotaoCancelarClick(); });
}

TFormCopSegAuto::~TFormCopSegAuto() = default;

QString TFormCopSegAuto::PastaDestino()
{
    return AppPaths::join(AppPaths::programDir(), QStringLiteral("CopSeg"));
}

QString TFormCopSegAuto::ArquivoDestino()
{
    return AppPaths::join(PastaDestino(), QStringLiteral("copsegauto.cmp"));
}

// Only passes the request on; the window stays until Grava returns to Executa.
void TFormCopSegAuto::BotaoCancelarClick()
{
    copiaseguranca::Cancela();
}

void TFormCopSegAuto::keyPressEvent(QKeyEvent *evento)
{
    switch (evento->key()) {
    // These keys cancel wherever the focus is; the others keep the dialog's usual handling.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Space:
        BotaoCancelarClick();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

// The order matters: the window and folder text appear first, then waiting events are processed,
// then the file list is taken and the databases are disconnected before their files are copied.
void TFormCopSegAuto::Executa()
{
    show();
    const QString pasta = PastaDestino();
    QDir().mkpath(pasta);
    ui->LbDiretorio->setText(QStringLiteral("Gravando em ") + QDir::toNativeSeparators(pasta) + QStringLiteral("..."));
    // Enter, Esc and Space cancel once this window is on the screen; the keys
    // typed before it (a second Return after the question that closes the
    // program) are not its own.
    TrabalhoProprio::Processa(this);
    const QStringList arquivos = copiaseguranca::ArquivosBanco();
    copiaseguranca::DesconectaBancos();
    ui->GaugeTotal->setValue(0);
    QString erro;
    resultado_ = copiaseguranca::Grava(arquivos, ArquivoDestino(), false,
                                       [this](int percentual) {
                                           ui->GaugeTotal->setValue(percentual);
                                           TrabalhoProprio::Processa(this);
                                           // The hook is optional, and calling an empty
                                           // std::function would throw.
                                           if (AoProgredir)
                                               AoProgredir(percentual);
                                       },
                                       erro);
    // The folder is remembered only after a complete backup. A cancelled one matches neither
    // branch and ends without a message.
    if (resultado_ == copiaseguranca::Gravada) {
        TRegistro::GravaValor(TRegistro::ChavePrograma(), QStringLiteral("DirCsDefault"), pasta);
    } else if (resultado_ == copiaseguranca::Falhou) {
        // Hidden first, as this window stays on top and would cover the message.
        hide();
        TErro::ExibeMensagem(erro.isEmpty() ? kFalhou : kFalhou + QStringLiteral("\n\n") + erro, TErro::Erro);
    }
    hide();
}

void ExecutaCopiaAutomatica(QWidget *dono)
{
    TFormCopSegAuto janela(dono);
    // The main window takes no input meanwhile; disabling it would disable
    // this window's Cancelar with it.
    janela.setWindowModality(Qt::ApplicationModal);
    if (dono) {
        // Gives the window its final size before it is shown, so that centring uses the right
        // measures.
        janela.adjustSize();
        TCentralizaJanelas::Centraliza(&janela, dono->window());
    }
    janela.Executa();
}
