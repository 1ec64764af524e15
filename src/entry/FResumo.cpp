#include "entry/FResumo.h"

#include <QHeaderView>
#include <QTableWidget>

#include "controlsuite/uxdbdatetimepicker.h"
#include "database/IBColecao.h"
#include "entry/RoteadorFoco.h"
#include "entry/controls/ZorvEdit.h"
#include "model/Erros.h"
#include "model/Resumo.h"
#include "model/Zorv.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "ui_FResumo.h"

TFrResumo::TFrResumo(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TFrResumo>())
{
    ui->setupUi(this);
    ui->DtpDataGera->SetEpoch(1950);
    ui->DtpDataGera->SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ui->DtpDataGera->SetReadOnly(true);
    ui->DeTotBen->SetTipoDeDado(TTipoDeDado::ApenasNumeros);
    ui->DeQtdVolumes->SetTipoDeDado(TTipoDeDado::ApenasNumeros);
    ui->uxDBGrid2->setColumnCount(2);
    ui->uxDBGrid2->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
}

TFrResumo::~TFrResumo()
{
    Fechar();
}

void TFrResumo::Abrir()
{
    if (!Zorv)
        return;
    TResumo *r = Zorv->GetResumoDeclaracao();
    ui->DeTotBen->AssociaDado(&r->TotalBeneficiarios);
    ui->DeTotRend->AssociaDado(&r->TotalRendimento);
    ui->DeTotDed->AssociaDado(&r->TotalDeducoes);
    ui->DeTotIrrf->AssociaDado(&r->TotalIrrf);
    ui->DeTotAnoAtual->AssociaDado(&r->TotalAnoAtual);
    ui->DeTotAnosAnteriores->AssociaDado(&r->TotalAnoAnterior);
    ui->DeTotRendSubJud->AssociaDado(&r->TotalRendimentoSubJudice);
    ui->DeTotDedSubJud->AssociaDado(&r->TotalDeducoesSubJudice);
    ui->DeTotIrrfSubJud->AssociaDado(&r->TotalIrrfSubJudice);
    ui->DeTotDepSubJud->AssociaDado(&r->TotalDepositoSubJudice);
    ui->DeQtdVolumes->AssociaDado(Zorv->ValorDisquetes());
}

void TFrResumo::Fechar()
{
    for (TZorvEdit *e : {ui->DeTotBen, ui->DeTotRend, ui->DeTotDed, ui->DeTotIrrf, ui->DeTotAnoAtual,
                         ui->DeTotAnosAnteriores, ui->DeTotRendSubJud, ui->DeTotDedSubJud, ui->DeTotIrrfSubJud,
                         ui->DeTotDepSubJud, ui->DeQtdVolumes})
        e->AssociaDado(nullptr);
    ui->uxDBGrid2->setRowCount(0);
}

void TFrResumo::DtpDataGeraChange()
{
    const double data = Zorv ? Zorv->GetDataGeracao() : 0;
    ui->DtpDataGera->SetShowButton(data > 0);
    ui->DtpDataGera->ClearDate();
    if (data > 0)
        ui->DtpDataGera->StoreDateTime(data);
}

void TFrResumo::FrameEnter()
{
    if (!Zorv)
        return;
    ui->PgResumo->setCurrentWidget(ui->TsGeral);
    try {
        DtpDataGeraChange();
    } catch (...) {
        // A writing date that cannot show leaves the field empty.
    }
    const bool judiciais = Zorv->GetResumoDeclaracao()->PossuiValoresJudiciais();
    for (QWidget *g : {static_cast<QWidget *>(ui->GbCompensacao), static_cast<QWidget *>(ui->GbSubJud)}) {
        g->setEnabled(judiciais);
        g->setVisible(judiciais);
    }
    CarregaCodigos();
}

void TFrResumo::CarregaCodigos()
{
    QTableWidget *grade = ui->uxDBGrid2;
    grade->setRowCount(0);
    fb::Database *banco = TColecao::BancoDeclaracao();
    if (!banco || banco->databaseName().isEmpty())
        return;
    try {
        fb::Transaction transacao(banco, {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                          QStringLiteral("nowait")});
        fb::Statement consulta(banco, &transacao);
        consulta.setSql(QStringLiteral("SELECT * FROM BUSCA_CODIGOS_DEC"));
        consulta.open();
        while (!consulta.eof()) {
            const int linha = grade->rowCount();
            grade->insertRow(linha);
            grade->setItem(linha, 0, new QTableWidgetItem(consulta.field(QStringLiteral("COD_RETENCAO")).asString().trimmed()));
            grade->setItem(linha, 1, new QTableWidgetItem(consulta.field(QStringLiteral("RESUMO")).asString().trimmed()));
            consulta.next();
        }
        consulta.close();
        transacao.commit();
    } catch (const fb::Error &e) {
        TErro::ExibeMensagem(QStringLiteral("Não foi possível abrir a consulta. Mensagem retornada: ") + e.text(),
                             TErro::Erro);
    }
}
