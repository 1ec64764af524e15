/*
 * Lets the user pick a declaration from the catalogue and rebuilds its database file in steps that
 * end in one rename. AbreLista fills the grid, whose row number Iniciar later uses to find the
 * file, so it runs before the dialog is shown. OKBtnClick guards and confirms the run and Iniciar
 * carries it out, while the validation in use, the copy and the restore call Continua, which keeps
 * the window answering and hands back the stop flag. While Iniciar runs, reject asks the stop
 * question. An engine error in the checks is logged and the run goes on; one in the copy or the
 * restore ends it.
 */
#include "shell/FoRepararBanco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QHash>
#include <QKeyEvent>
#include <QRegularExpression>
#include <filesystem>

#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbServices.h"
#include "platform/os/AppPaths.h"
#include "platform/os/WaitCursor.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TrabalhoProprio.h"
#include "ui/Aparencia.h"
#include "ui/Excecoes.h"
#include "ui/FormMessageZorv.h"
#include "ui_FoRepararBanco.h"

namespace {

const QString kTitulo = QStringLiteral("Verificação de consistência");
// Written when the user stops any of three steps: the validation in use, the copy or the restore.
const QString kCancelada = QStringLiteral("   ... restauração cancelada !");

QString ComExtensao(const QString &arquivo, const QString &extensao)
{
    // completeBaseName drops only the last suffix, so "A.B.FDB" with ".GBK" becomes "A.B.GBK". The
    // result stays in the folder of the original, which lets the final rename work within one
    // folder.
    const QFileInfo info(arquivo);
    return AppPaths::join(info.path(), info.completeBaseName() + extensao);
}

// Why a step failed, when the engine's failure is of a known kind (a full
// disk, a service that stopped answering): its words, in a paragraph after
// the message.
QString Causa(const fb::Error &e)
{
    return e.kind() == fb::Error::Kind::Other ? QString() : QStringLiteral("\n\n") + e.text();
}

} // namespace

TFoRepararBanco::TFoRepararBanco(QWidget *dono) : QDialog(dono), ui(std::make_unique<Ui::TFoRepararBanco>())
{
    ui->setupUi(this);
    aparencia::AplicaDialogo(this);
    ui->Memo1->setStyleSheet(QStringLiteral("background: #DFE8ED; color: #525252;"));
    ui->Splitter1->setStyleSheet(QStringLiteral("QSplitter::handle { background: #5CA0C7; }"));
    // The stop button is shown only while OKBtnClick has a run in hand; BitBtn2 is hidden for the
    // same time.
    ui->SpeedButton1->hide();
    auto *grade = ui->DBGrDeclaracao;
    grade->setColumnCount(3);
    grade->setHorizontalHeaderLabels({QStringLiteral("CPF/CNPJ"), QStringLiteral("Ano-calendário"), QStringLiteral("Nome/Nome empresarial")});
    grade->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grade->verticalHeader()->hide();
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(ui->SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    // A double click takes the same path as the button, so the enabled test in OKBtnClick also
    // keeps it from starting a second run inside the first.
    connect(grade, &QTableWidget::cellDoubleClicked, this, [this] { OKBtnClick(); });
}

// Defined here, where ui_FoRepararBanco.h is included, because unique_ptr needs the complete Ui
// type to delete it and the header only declares it.
TFoRepararBanco::~TFoRepararBanco() = default;

// The query must bring NR_PF_PJ, from which Campo makes the CPF_CNPJ column, and ARQUIVO, which is
// not displayed but is what Iniciar reads. Grid row and catalogue row share one index, so the grid
// must not be sorted or filtered by itself.
bool TFoRepararBanco::AbreLista()
{
    if (!catalogo_.Abre(QStringLiteral("select ZORV_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, AN_RETENCA, ARQUIVO from ZORVS\n"
                                       "order by IN_PF_PJ, NR_PF_PJ")))
        return false;
    MostraCatalogo(ui->DBGrDeclaracao, catalogo_, {QStringLiteral("CPF_CNPJ"), QStringLiteral("AN_RETENCA"), QStringLiteral("NM_NM_EMPR")});
    return true;
}

// An Enter that reaches the dialog starts the check instead of going to QDialog's default button.
// During a run it does nothing, because OKBtnClick returns while OKBtn is disabled.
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

// In spite of its name, the answer is true when the run must stop. The flag stays set once the
// user has confirmed, so a later step that asks stops as well.
bool TFoRepararBanco::Continua()
{
    // Its stop button (and Esc) asks whether to stop between two lines.
    TrabalhoProprio::Processa(this);
    // Called after the events and before the flag is read, so a script that presses the stop
    // button here takes effect in this same call.
    if (AoLerLinha)
        AoLerLinha();
    return parar_;
}

// Only raises the flag; the step in progress ends when it next asks Continua. Answering No leaves
// the flag as it was, and the run goes on.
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
    // The button, Enter and the double click all arrive here. A disabled OKBtn means that a run is
    // under way or has ended, and a current row of -1 means that nothing is selected.
    if (!ui->OKBtn->isEnabled() || ui->DBGrDeclaracao->currentRow() < 0)
        return;
    // Clears a stop confirmed in an earlier run; otherwise the first question of the new run would
    // end it at once.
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
    // False means that the user declined or stopped the run, so OKBtn comes back for another try.
    // In the other case OKBtn stays disabled and BitBtn2 becomes the way out of the dialog.
    if (!completo) {
        ui->OKBtn->setEnabled(true);
    } else {
        ui->BitBtn2->setText(QStringLiteral("Fechar"));
        ui->BitBtn2->setIcon(QIcon());
    }
    ui->SpeedButton1->hide();
    ui->BitBtn2->show();
}

// The result tells whether the run came to an end, not whether it succeeded: a failed copy or
// restore also answers true. Only concluido_ tells success, and it is set after the rename.
bool TFoRepararBanco::Iniciar()
{
    concluido_ = false;
    const int linha = ui->DBGrDeclaracao->currentRow();
    const QString nome = catalogo_.Campo(linha, QStringLiteral("ARQUIVO")).toString();
    // The name on disk may differ in case from the one in the catalogue, so the file found is
    // preferred; the catalogue's name is used when the search gives nothing.
    const QString achado = AppPaths::findNoCase(AppPaths::dataDir(), nome);
    const QString banco = achado.isEmpty() ? AppPaths::join(AppPaths::dataDir(), nome) : achado;
    const QString copia = ComExtensao(banco, QStringLiteral(".GBK"));
    const QString novo = ComExtensao(banco, QStringLiteral(".FBK"));
    WaitCursor espera;
    rodando_ = true;
    // Cleans up on every way out, including return and exception. It holds its own copies of the
    // two paths. After a successful rename the ".FBK" name no longer exists, so removing it does
    // nothing to the new declaration file.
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
    TrabalhoProprio::Processa(this);
    Adiciona(QStringLiteral("ARQUIVO: ") + QDir::toNativeSeparators(banco));
    // Iniciar is public and may be called without ExecutaRepararBanco, so the declaration's
    // database is closed here too before its file is worked on and replaced.
    TColecao::FechaBancoDeclaracao();
    Adiciona(QStringLiteral("Iniciando Validação"));
    Adiciona(QStringLiteral("   procurando registros corrompidos ..."));
    // The validation passes report what they find as a failure; the repair
    // goes on through the copy and the restore all the same, which keep what
    // can be read. What they found goes to the log, and the tables with
    // damaged records are named to the user at the end.
    QStringList danificadas;
    const auto registra = [](const QString &passo, const fb::Error &e) {
        qWarning("%s: %s", qPrintable(passo), qPrintable(e.text()));
    };
    const auto continua = [this] { return Continua(); };
    try {
        // Each output line is searched for a table name and its error count. For example,
        // "(ISENTOS) : 3 ERRORS found" adds ISENTOS to the list, while a count of 0 matches the
        // pattern but is passed over. A table reported twice is kept once.
        const bool validou = fb::Services::validateOnline(banco, [&danificadas](const QString &linha) {
            static const QRegularExpression erro(QStringLiteral("\\(([A-Z0-9_$]+)\\)\\s*:\\s*(\\d+) ERRORS? found"));
            const QRegularExpressionMatch m = erro.match(linha);
            if (m.hasMatch() && m.captured(2).toInt() > 0 && !danificadas.contains(m.captured(1)))
                danificadas << m.captured(1);
        }, continua);
        if (!validou) {
            Adiciona(kCancelada);
            return false;
        }
    } catch (const fb::Error &e) {
        registra(QStringLiteral("validação em uso"), e);
    }
    // Starts from the tables named by the validation. An exception from that validation is only
    // logged and does not count as damage, whereas one from mend or validate below does, even with
    // no table named.
    bool danificado = !danificadas.isEmpty();
    // Neither mend nor validate is handed the stop callback, so the run next asks about stopping
    // during the copy.
    try {
        fb::Services::mend(banco);
    } catch (const fb::Error &e) {
        registra(QStringLiteral("recuperação"), e);
        danificado = true;
    }
    Adiciona(QStringLiteral("   validando estrutura de páginas ..."));
    try {
        fb::Services::validate(banco);
    } catch (const fb::Error &e) {
        registra(QStringLiteral("validação"), e);
        danificado = true;
    }
    Adiciona(QStringLiteral("Iniciando Cópia"));
    // A copy or a restore the engine refuses leaves the declaration's file in
    // place; the user is told so in Portuguese, the engine's text goes to the
    // log. The run ends as an exception would (Fechar).
    const auto falhou = [&](const QString &passo, const fb::Error &e) {
        registra(passo, e);
        // The step name follows the article "a" here and in the message below, so it must be a
        // feminine noun such as "cópia" or "restauração".
        Adiciona(QStringLiteral("   ... não foi possível concluir a ") + passo);
        MessageService::instance().show(
            QStringLiteral("Não foi possível recuperar o banco de dados da declaração: a ") + passo +
                QStringLiteral(" dos dados falhou. O arquivo da declaração foi mantido como está. Restaure a última "
                               "cópia de segurança ou importe os dados outra vez.") + Causa(e),
            kTitulo, MessageService::IconError);
        // True makes OKBtnClick treat the run as ended and offer Fechar, while concluido_ stays
        // false.
        return true;
    };
    try {
        // False means stopped by the user; an engine failure comes as an exception instead. Either
        // way the original file has not been replaced.
        if (!fb::Services::backup(banco, copia, {}, continua)) {
            Adiciona(kCancelada);
            return false;
        }
    } catch (const fb::Error &e) {
        return falhou(QStringLiteral("cópia"), e);
    }
    Adiciona(QStringLiteral("Iniciando Restauração"));
    try {
        // The restore writes to the ".FBK" file and never over the declaration, so a stop or a
        // failure here costs only the new file.
        if (!fb::Services::restore(copia, novo, false, 0, {}, continua)) {
            Adiciona(kCancelada);
            return false;
        }
        // The rebuilt file takes the declaration's place only once it stands
        // and attaches; one rename replaces it.
        fb::Database teste(novo);
        teste.setParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=plumtreed")});
        // A file that was restored but cannot be attached throws here and is reported as a failed
        // restore. The connection is closed again before the rename, so that the file is not moved
        // while in use.
        teste.connect();
        teste.disconnect();
    } catch (const fb::Error &e) {
        return falhou(QStringLiteral("restauração"), e);
    }
    // The rename replaces an existing target, which QFile::rename would refuse to do. The
    // error_code form does not throw for a file system error, so the failure can be raised as
    // fb::Error with a message for the user.
    std::error_code falha;
    std::filesystem::rename(QFile::encodeName(novo).toStdString(), QFile::encodeName(banco).toStdString(), falha);
    if (falha)
        throw fb::Error(QStringLiteral("Não foi possível substituir o arquivo ") + QDir::toNativeSeparators(banco) + QLatin1Char('.'));
    Adiciona(QStringLiteral("... concluída !"));
    concluido_ = true;
    // Told only after the file has been replaced, since the message says that the damaged records
    // are no longer in the declaration.
    if (danificado)
        InformaPerdas(danificadas);
    return true;
}

namespace {

// What a table holds, in the user's words.
QString ConteudoDaTabela(const QString &tabela)
{
    static const QHash<QString, QString> nomes{
        {QStringLiteral("ZORVS"), QStringLiteral("identificação do declarante")},
        {QStringLiteral("BENEFICIARIOS"), QStringLiteral("beneficiários")},
        {QStringLiteral("ZORV_ITENS"), QStringLiteral("valores dos beneficiários")},
        {QStringLiteral("JUDICIAIS"), QStringLiteral("valores com exigibilidade suspensa")},
        {QStringLiteral("ISENTOS"), QStringLiteral("rendimentos isentos")},
        {QStringLiteral("FONTES"), QStringLiteral("fundos, clubes e processos judiciais")},
        {QStringLiteral("RESUMOS"), QStringLiteral("resumo da declaração")},
        {QStringLiteral("RRA_ITEM"), QStringLiteral("rendimentos recebidos acumuladamente")},
        {QStringLiteral("TB_PS_OPERADORA"), QStringLiteral("planos de saúde")},
        {QStringLiteral("TB_PS_TITULAR"), QStringLiteral("titulares de planos de saúde")},
        {QStringLiteral("TB_PS_DEPENDENTE"), QStringLiteral("dependentes de planos de saúde")},
        {QStringLiteral("TB_REMESSA"), QStringLiteral("beneficiários no exterior")},
        {QStringLiteral("TB_VALOR_REMESSA"), QStringLiteral("pagamentos a residentes no exterior")},
        {QStringLiteral("INFOCOMPS"), QStringLiteral("informações complementares")},
    };
    // A table without an entry is shown by its own name, so the user still sees where the damage
    // was.
    return nomes.value(tabela, tabela);
}

} // namespace

// With BENEFICIARIOS and ISENTOS the message names "beneficiários, rendimentos isentos". With an
// empty list, when only mend or validate failed, the sentence about places is left out and the
// rest still stands.
void TFoRepararBanco::InformaPerdas(const QStringList &tabelas)
{
    QStringList partes;
    for (const QString &t : tabelas)
        partes << ConteudoDaTabela(t);
    const QString onde = partes.isEmpty() ? QString()
                                          : QStringLiteral(" Foram encontrados registros danificados em: ") +
                                                partes.join(QStringLiteral(", ")) + u'.';
    const QString texto = QStringLiteral("O banco de dados da declaração estava danificado.") + onde +
                          QStringLiteral(" Os registros danificados não puderam ser recuperados e não constam mais da "
                                         "declaração. Confira esses dados na declaração e, se faltarem, digite-os "
                                         "novamente, restaure a última cópia de segurança ou importe os dados outra vez.");
    Adiciona(QStringLiteral("   registros danificados não puderam ser recuperados"));
    MessageService::instance().show(texto, kTitulo, MessageService::IconWarning);
}

bool ExecutaRepararBanco(TColecaoZorv &, QWidget *dono)
{
    // The run handles events while it works, so the command could be reached again; the flag
    // refuses a second dialog.
    static bool aberto = false;
    if (aberto)
        return false;
    TFoRepararBanco dialogo(dono);
    // The list is read before the declaration's database is closed, so a failure here returns with
    // that database left as it was.
    if (!dialogo.AbreLista())
        return false;
    aberto = true;
    TColecao::FechaBancoDeclaracao();
    const bool ok = dialogo.exec() == QDialog::Accepted;
    aberto = false;
    return ok;
}
