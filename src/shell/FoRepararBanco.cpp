#include "shell/FoRepararBanco.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <filesystem>

#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbServices.h"
#include "platform/os/AppPaths.h"
#include "platform/os/WaitCursor.h"
#include "platform/ui/MessageService.h"
#include "ui/Aparencia.h"
#include "ui/Excecoes.h"
#include "ui/FormMessageZorv.h"
#include "ui_FoRepararBanco.h"

namespace {

const QString kTitulo = QStringLiteral("Verificação de consistência");
const QString kCancelada = QStringLiteral("   ... restauração cancelada !");

QString ComExtensao(const QString &arquivo, const QString &extensao)
{
    const QFileInfo info(arquivo);
    return AppPaths::join(info.path(), info.completeBaseName() + extensao);
}

} // namespace

TFoRepararBanco::TFoRepararBanco(QWidget *dono) : QDialog(dono), ui(std::make_unique<Ui::TFoRepararBanco>())
{
    ui->setupUi(this);
    aparencia::AplicaDialogo(this);
    ui->Memo1->setStyleSheet(QStringLiteral("background: #DFE8ED; color: #525252;"));
    ui->Splitter1->setStyleSheet(QStringLiteral("QSplitter::handle { background: #5CA0C7; }"));
    ui->SpeedButton1->hide();
    auto *grade = ui->DBGrDeclaracao;
    grade->setColumnCount(3);
    grade->setHorizontalHeaderLabels({QStringLiteral("CPF/CNPJ"), QStringLiteral("Ano-calendário"), QStringLiteral("Nome/Nome empresarial")});
    grade->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grade->verticalHeader()->hide();
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(ui->SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(grade, &QTableWidget::cellDoubleClicked, this, [this] { OKBtnClick(); });
}

TFoRepararBanco::~TFoRepararBanco() = default;

bool TFoRepararBanco::AbreLista()
{
    if (!catalogo_.Abre(QStringLiteral("select ZORV_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, AN_RETENCA, ARQUIVO from ZORVS\n"
                                       "order by IN_PF_PJ, NR_PF_PJ")))
        return false;
    MostraCatalogo(ui->DBGrDeclaracao, catalogo_, {QStringLiteral("CPF_CNPJ"), QStringLiteral("AN_RETENCA"), QStringLiteral("NM_NM_EMPR")});
    return true;
}

void TFoRepararBanco::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        OKBtnClick();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TFoRepararBanco::reject()
{
    // Esc during a run asks the stop question instead of closing.
    if (rodando_) {
        SpeedButton1Click();
        return;
    }
    QDialog::reject();
}

void TFoRepararBanco::Adiciona(const QString &linha)
{
    ui->Memo1->appendPlainText(linha);
}

bool TFoRepararBanco::Continua()
{
    QCoreApplication::processEvents();
    if (AoLerLinha)
        AoLerLinha();
    return parar_;
}

void TFoRepararBanco::SpeedButton1Click()
{
    if (MessageService::instance().show(QStringLiteral("O cancelamento da verificação de consistência\npoderá ocasionar a perda "
                                                       "permanente de dados.\nConfirma o cancelamento da verificação?"),
                                        kTitulo, MessageService::IconQuestion | MessageService::YesNo)
        == MessageService::Yes)
        parar_ = true;
}

void TFoRepararBanco::OKBtnClick()
{
    if (!ui->OKBtn->isEnabled() || ui->DBGrDeclaracao->currentRow() < 0)
        return;
    parar_ = false;
    ui->OKBtn->setEnabled(false);
    ui->BitBtn2->hide();
    ui->SpeedButton1->show();
    bool completo = false;
    const QString aviso = QStringLiteral(
        "Esta opção deve ser utilizada nos casos em que o programa não consegue abrir a base de dados por algum problema "
        "ocorrido anteriormente (queda de luz, término anormal da aplicação, etc.), ou se, devido à continuidade de uso "
        "(inclusões, exclusões, etc.) a base de dados assumir um volume de dados maior que o necessário. No primeiro caso, a "
        "rotina tentará recuperar a declaração selecionada na base. Ocorrendo insucesso na operação, será necessário "
        "restaurar a última cópia de segurança ou reimportar os dados. No segundo caso, o programa realizará uma verificação "
        "de consistência e otimização da base através de rotinas internas de desfragmentação e reindexação dos dados.\n\n"
        "Atenção: Esta opção poderá demorar para ser concluída em função do tamanho do banco de dados, não podendo ser "
        "interrompida sob pena de perda permanente de dados. Certifique-se que tenha uma cópia de segurança atualizada em "
        "local seguro.\n\nConfirma verificação de consistência do banco?\n\n");
    if (MessageService::instance().show(aviso, kTitulo, MessageService::IconQuestion | MessageService::YesNo) == MessageService::Yes) {
        // An exception ends the run as a completed one would (Fechar).
        completo = true;
        Protegido([&] { completo = Iniciar(); });
    }
    if (!completo) {
        ui->OKBtn->setEnabled(true);
    } else {
        ui->BitBtn2->setText(QStringLiteral("Fechar"));
        ui->BitBtn2->setIcon(QIcon());
    }
    ui->SpeedButton1->hide();
    ui->BitBtn2->show();
}

bool TFoRepararBanco::Iniciar()
{
    concluido_ = false;
    const int linha = ui->DBGrDeclaracao->currentRow();
    const QString nome = catalogo_.Campo(linha, QStringLiteral("ARQUIVO")).toString();
    const QString achado = AppPaths::findNoCase(AppPaths::dataDir(), nome);
    const QString banco = achado.isEmpty() ? AppPaths::join(AppPaths::dataDir(), nome) : achado;
    const QString copia = ComExtensao(banco, QStringLiteral(".GBK"));
    const QString novo = ComExtensao(banco, QStringLiteral(".FBK"));
    WaitCursor espera;
    rodando_ = true;
    struct AoSair {
        TFoRepararBanco *form;
        QString copia, novo;
        ~AoSair()
        {
            form->rodando_ = false;
            QFile::remove(copia);
            QFile::remove(novo);
        }
    } aoSair{this, copia, novo};

    ui->Memo1->clear();
    QCoreApplication::processEvents();
    Adiciona(QStringLiteral("ARQUIVO: ") + QDir::toNativeSeparators(banco));
    TColecao::FechaBancoDeclaracao();
    Adiciona(QStringLiteral("Iniciando Validação"));
    Adiciona(QStringLiteral("   procurando registros corrompidos ..."));
    fb::Services::mend(banco);
    Adiciona(QStringLiteral("   validando estrutura de páginas ..."));
    fb::Services::validate(banco);
    Adiciona(QStringLiteral("Iniciando Cópia"));
    const auto continua = [this] { return Continua(); };
    if (!fb::Services::backup(banco, copia, {}, continua)) {
        Adiciona(kCancelada);
        return false;
    }
    Adiciona(QStringLiteral("Iniciando Restauração"));
    if (!fb::Services::restore(copia, novo, false, 0, {}, continua)) {
        Adiciona(kCancelada);
        return false;
    }
    // The rebuilt file takes the declaration's place only once it stands and
    // attaches; one rename replaces it.
    {
        fb::Database teste(novo);
        teste.setParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=plumtreed")});
        teste.connect();
        teste.disconnect();
    }
    std::error_code falha;
    std::filesystem::rename(QFile::encodeName(novo).toStdString(), QFile::encodeName(banco).toStdString(), falha);
    if (falha)
        throw fb::Error(QStringLiteral("Não foi possível substituir o arquivo ") + QDir::toNativeSeparators(banco) + QLatin1Char('.'));
    Adiciona(QStringLiteral("... concluída !"));
    concluido_ = true;
    return true;
}

bool ExecutaRepararBanco(TColecaoZorv &, QWidget *dono)
{
    static bool aberto = false;
    if (aberto)
        return false;
    TFoRepararBanco dialogo(dono);
    if (!dialogo.AbreLista())
        return false;
    aberto = true;
    TColecao::FechaBancoDeclaracao();
    const bool ok = dialogo.exec() == QDialog::Accepted;
    aberto = false;
    return ok;
}
