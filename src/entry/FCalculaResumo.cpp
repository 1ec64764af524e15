#include "entry/FCalculaResumo.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

#include "ui/Centraliza.h"
#include "database/IBColecao.h"
#include "database/IBColecaoAnexo.h"
#include "database/IBColecaoResumo.h"
#include "database/LeituraItens.h"
#include "model/AnexoFC.h"
#include "model/Resumo.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "platform/ui/TrabalhoProprio.h"
#include "ui/Aparencia.h"
#include "ui_FCalculaResumo.h"

namespace {

// The items of each paying source are read forward in code order.
constexpr quint8 kOrdemCodigo = 3;

QPointer<TFoCalculaResumo> &Referencia()
{
    static QPointer<TFoCalculaResumo> dialogo;
    return dialogo;
}

} // namespace

TFoCalculaResumo::TFoCalculaResumo(TZorv *declaracao, QWidget *dono)
    : QDialog(dono), ui(std::make_unique<Ui::TFoCalculaResumo>()), declaracao_(declaracao)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FoCalculaResumo"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    aparencia::AplicaDialogo(this);
    setStyleSheet(styleSheet()
                  + QStringLiteral("QDialog#FoCalculaResumo, QWidget#pnl1, QWidget#pnlTopo { background: #F2F2F2; }"
                                   "QFrame#Shape1 { background: #DFE8ED; border: 1px solid #B9D0DE; }"
                                   "QFrame#Shape6 { color: #B9D0DE; }"
                                   "QProgressBar#Gauge { background: #F2F2F2; color: #525252; border: 1px solid #B9D0DE;"
                                   " text-align: center; }"
                                   "QProgressBar#Gauge::chunk { background: #638FC0; }"));
    ui->Gauge->setFormat(QStringLiteral("%p%"));
    connect(ui->BbCancelar, &QPushButton::clicked, this, [this] { BbCancelarClick(); });
    if (dono)
        TCentralizaJanelas::Centraliza(this, dono->window());
}

TFoCalculaResumo::~TFoCalculaResumo() = default;

void TFoCalculaResumo::Executa()
{
    // Modal, without an event loop of its own: the work's loop reads the
    // clicks on "Cancelar" and the keys typed once the dialog is on the
    // screen; those typed before (an Esc or a Return behind the command that
    // opened it) wait for the window that has the keyboard after the work.
    setWindowModality(Qt::ApplicationModal);
    show();
    TrabalhoProprio::Processa(this);
    try {
        Recalcula();
    } catch (...) {
        // The database layer has told its failure already; nothing was replaced.
        cancelado_ = true;
        trabalhando_ = false;
        QDialog::reject();
    }
}

void TFoCalculaResumo::BbCancelarClick()
{
    cancelado_ = true;
    // Before the work starts there is no loop to stop: close at once.
    if (!trabalhando_)
        QDialog::reject();
}

void TFoCalculaResumo::reject()
{
    // Esc and the window's close button cancel as the button does.
    BbCancelarClick();
}

void TFoCalculaResumo::Recalcula()
{
    if (!declaracao_ || cancelado_) {
        QDialog::reject();
        return;
    }
    trabalhando_ = true;
    TZorv *d = declaracao_;
    TResumo total;
    total.Zera();
    TResumo *proprio = d->GetResumo();
    proprio->Zera();
    ui->Gauge->setValue(0);

    // One source's items added into its own summary and the declaration's
    // total; the source's summary is stored unless the user cancelled. The
    // declarant's own items, read first, give the gauge its scale.
    const auto somaFonte = [&](TZorvAnexo *fonte, TResumo *resumo) {
        {
            TLeituraItens leitura(d, fonte, kOrdemCodigo);
            if (fonte == d)
                ui->Gauge->setMaximum(qMax(1, static_cast<int>(leitura.Total() * 1.02)));
            TZorvItem atual(d, fonte);
            TZorvItem vazio(d, fonte);
            for (bool tem = leitura.Primeiro(atual); tem && !cancelado_; tem = leitura.Proximo(atual)) {
                // Its "Cancelar" stops the sum between two items.
                TrabalhoProprio::Processa(this);
                if (cancelado_)
                    break;
                resumo->AtualizaComItem(vazio, atual);
                total.AtualizaComItem(vazio, atual);
                ui->Gauge->setValue(qMin(ui->Gauge->value() + 1, ui->Gauge->maximum()));
            }
        }
        if (!cancelado_) {
            resumo->SetOk(1);
            if (TColecaoResumo *resumos = d->GetColecaoResumo())
                resumos->Grava(*resumo);
        }
    };
    somaFonte(d, proprio);

    // The funds or clubs and the judicial processes, each source on its own.
    const auto anexos = [&](qint16 tipo) {
        TColecaoAnexo fontes(d, tipo);
        if (FalhaBancoDeclaracao || FalhaBancoComum)
            return;
        fontes.ListaFontesTipo(tipo);
        TAnexoFC anexo(d, tipo);
        fontes.CarregaPrimeiro(&anexo);
        while (!fontes.Fim && !cancelado_) {
            TResumo *resumo = anexo.GetResumo();
            resumo->Zera();
            somaFonte(&anexo, resumo);
            anexo.Limpa();
            fontes.CarregaProximo(&anexo);
        }
    };
    if (d->AdministradorFC())
        anexos(AnexoFundoClube);
    if (d->Advogado())
        anexos(AnexoProcesso);
    ui->Gauge->setValue(ui->Gauge->maximum());
    trabalhando_ = false;
    if (cancelado_) {
        QDialog::reject();
        return;
    }
    total.SetOk(1);
    total.CopiaPara(*d->GetResumoDeclaracao());
    QDialog::accept();
}

TFoCalculaResumo *FoCalculaResumo()
{
    return Referencia();
}

int ExecutaCalculaResumo(TZorv *declaracao, QWidget *dono)
{
    if (Referencia())
        return 0;
    TFoCalculaResumo dialogo(declaracao, dono);
    Referencia() = &dialogo;
    dialogo.Executa();
    const int resultado = dialogo.result() == QDialog::Accepted ? 1 : 2;
    Referencia() = nullptr;
    return resultado;
}

void SomaResumosDasFontes(TZorv *declaracao)
{
    fb::Database *banco = TColecao::BancoDeclaracao();
    if (!declaracao || !banco || banco->databaseName().isEmpty() || FalhaBancoDeclaracao)
        return;
    TResumo *total = declaracao->GetResumoDeclaracao();
    QString sql = QStringLiteral("select count(*) as LINHAS, min(OK) as OK, sum(TOT_BENEF) as TOT_BENEF");
    for (const TColunaResumo &c : ColunasResumo())
        sql += QStringLiteral(", sum(%1) as %1").arg(QString::fromLatin1(c.nome));
    sql += QStringLiteral(" from RESUMOS");
    fb::Transaction transacao(banco, {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                      QStringLiteral("nowait")});
    fb::Statement consulta(banco, &transacao);
    consulta.setSql(sql);
    consulta.open();
    const auto valor = [&](const QString &coluna) {
        const fb::Value v = consulta.field(coluna);
        return v.isNull() ? Money(0) : v.asMoney();
    };
    if (!consulta.eof() && consulta.field(QStringLiteral("LINHAS")).asInt() > 0) {
        total->Zera();
        total->TotalBeneficiarios.SetValor(valor(QStringLiteral("TOT_BENEF")));
        for (const TColunaResumo &c : ColunasResumo())
            (total->*c.valor).SetValor(valor(QString::fromLatin1(c.nome)));
        total->SetOk(consulta.field(QStringLiteral("OK")).isNull() ? 1 : quint8(consulta.field(QStringLiteral("OK")).asInt()));
    }
    consulta.close();
    transacao.end();
}
