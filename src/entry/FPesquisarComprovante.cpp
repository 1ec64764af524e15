/*
 * Searches beneficiaries by CPF/CNPJ and by name, lists the matches and hands the selected one to
 * the callback received at construction. The criteria on screen become SQL and parameters through
 * MontaPesquisaComprovante, and the rows read from the declaration database are copied into the
 * in-memory cdsBeneficiarios_, which the grid shows through fonte_. That dataset's current record
 * is the state shared by the handlers: a search refills it, clearing empties it and locating reads
 * it.
 */
#include "entry/FPesquisarComprovante.h"

#include <QApplication>
#include <QKeyEvent>

#include "controlsuite/Uxdbcomb.h"
#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/uxClientDataSet.h"
#include "database/IBColecao.h"
#include "entry/GradeLista.h"
#include "entry/LeituraConsulta.h"
#include "model/Erros.h"
#include "platform/dataset/Field.h"
#include "platform/fb/FbStatement.h"
#include "ui/Aparencia.h"
#include "ui/TeclasDaLista.h"
#include "ui_FPesquisarComprovante.h"

// Qt::Window makes this a top-level window even with a parent, which still owns it.
TFrmPesquisarComprovante::TFrmPesquisarComprovante(TPosiciona posiciona, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), ui(std::make_unique<Ui::TFrmPesquisarComprovante>()),
      posiciona_(std::move(posiciona))
{
    ui->setupUi(this);
    // Closing destroys the object, so it has to be created with new and pointers to it must not be
    // used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    aparencia::AplicaDialogo(this);
    using C = TCriteriosPesquisaComprovante;
    // Criterios() passes on the position in the list, not the text: "Somente PF" gives 3. The
    // order here must therefore match the constants of TCriteriosPesquisaComprovante.
    ui->CbCriteriosCPFCNPJ->addItems({QStringLiteral("Completo"), QStringLiteral("Parte inicial do CPF"),
                                      QStringLiteral("Parte inicial do CNPJ"), QStringLiteral("Somente PF"),
                                      QStringLiteral("Somente PJ")});
    ui->CbCriteriosNome->addItems({QStringLiteral("Exatamente igual ao Nome/Nome empresarial"),
                                   QStringLiteral("Igual a parte inicial do Nome/Nome empresarial"),
                                   QStringLiteral("Primeira palavra igual  ao início do Nome/Nome empresarial"),
                                   QStringLiteral("Todas as palavras em qualquer parte do Nome/Nome empresarial")});
    ui->CbCriteriosCPFCNPJ->setCurrentIndex(C::Completo);
    ui->CbCriteriosNome->setCurrentIndex(C::Inicio);
    PreparaHistorico(ui->DbcbCPFCNPJ, QStringLiteral("PesquisasNI"));
    PreparaHistorico(ui->DbcbNome, QStringLiteral("PesquisasNome"));
    // Room for a formatted CNPJ: 14 digits plus 4 separators make 18; a formatted CPF needs 14.
    ui->DbcbCPFCNPJ->lineEdit()->setMaxLength(18);
    // The name is compared in a working copy of 200 characters.
    ui->DbcbNome->lineEdit()->setMaxLength(200);

    cdsBeneficiarios_ = std::make_unique<TuxClientDataSet>();
    // LINHA, IN_PF_PJ and NR_PF_PJ get no grid column; the last two are kept for TbLocalizarClick.
    cdsBeneficiarios_->AddFieldDef(QStringLiteral("LINHA"), ftInteger);
    cdsBeneficiarios_->AddFieldDef(QStringLiteral("IN_PF_PJ"), ftString, 1);
    cdsBeneficiarios_->AddFieldDef(QStringLiteral("NR_PF_PJ"), ftString, 12);
    cdsBeneficiarios_->AddFieldDef(QStringLiteral("CPF_CNPJ"), ftString, 18);
    cdsBeneficiarios_->AddFieldDef(QStringLiteral("NM_NM_EMPR"), ftString, 150);
    cdsBeneficiarios_->CreateDataSet();
    fonte_ = std::make_unique<TDataSource>(cdsBeneficiarios_.get());
    TuxDBGrid *grade = ui->DbgZorvItem;
    PreparaGradeLista(grade, cdsBeneficiarios_.get(),
                      {QStringLiteral("CPF_CNPJ\t18\tCPF/CNPJ"), QStringLiteral("NM_NM_EMPR\t115\tNome/Nome empresarial")});
    grade->SetDataSource(fonte_.get());
    LigaBotoesPesquisa(this, grade, ui->TbExecutar, ui->TbLimpar, ui->TbLocalizar,
                       [this] { TbExecutarClick(); }, [this] { TbLimparClick(); }, [this] { TbLocalizarClick(); });
    // Gives the window the same initial state as the clear button; it empties the dataset, so it
    // must come after CreateDataSet.
    TbLimparClick();
}

TFrmPesquisarComprovante::~TFrmPesquisarComprovante()
{
    // The members are destroyed before QWidget deletes the child grid, so the grid must let go of
    // fonte_ first.
    ui->DbgZorvItem->SetDataSource(nullptr);
}

void TFrmPesquisarComprovante::keyPressEvent(QKeyEvent *evento)
{
    if (!teclasdalista::FechaNoEsc(this, evento))
        QWidget::keyPressEvent(evento);
}

TCriteriosPesquisaComprovante TFrmPesquisarComprovante::Criterios() const
{
    TCriteriosPesquisaComprovante c;
    c.ni = ui->DbcbCPFCNPJ->currentText();
    c.criterioNi = ui->CbCriteriosCPFCNPJ->currentIndex();
    c.nome = ui->DbcbNome->currentText();
    c.criterioNome = ui->CbCriteriosNome->currentIndex();
    return c;
}

int TFrmPesquisarComprovante::Linhas() const
{
    return cdsBeneficiarios_->RecordCount();
}

void TFrmPesquisarComprovante::TbExecutarClick()
{
    // A whole number or an exact name the rules refuse raises before any search.
    const TPesquisaComprovante pesquisa = MontaPesquisaComprovante(Criterios());
    // Reached only when the criteria were accepted, so refused ones do not enter the histories.
    GuardaHistoricos({ui->DbcbCPFCNPJ, ui->DbcbNome});
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cdsBeneficiarios_->DisableControls();
    // A new search replaces the previous result instead of adding to it.
    cdsBeneficiarios_->EmptyDataSet();
    int linha = 0;
    LeLinhasConsulta(TColecao::BancoDeclaracao(), pesquisa.sql, pesquisa.parametros, [&](const fb::Statement &q) {
        const QString tipo = q.field(QStringLiteral("IN_PF_PJ")).asString().trimmed();
        const QString numero = q.field(QStringLiteral("NR_PF_PJ")).asString().trimmed();
        // The increment comes first, so LINHA starts at 1 and linha ends as the number of rows
        // found.
        cdsBeneficiarios_->AppendRecord({++linha, tipo, numero, NiFormatado(numero, tipo.toInt()),
                                         q.field(QStringLiteral("NM_NM_EMPR")).asString().trimmed()});
    });
    // Appending leaves the last row current; going back to the first makes it the one located if
    // the user selects no other.
    cdsBeneficiarios_->First();
    cdsBeneficiarios_->EnableControls();
    // Restored before the message below, which would otherwise open under the wait cursor.
    QApplication::restoreOverrideCursor();
    AtivaPosicionar(ui->TbLocalizar, ui->TbLocalizarInativo, linha > 0);
    if (linha == 0)
        TErro::ExibeMensagem(TErro::FormataMensagem(292, QString()), TErro::Aviso);
}

void TFrmPesquisarComprovante::TbLimparClick()
{
    cdsBeneficiarios_->EmptyDataSet();
    ui->DbcbCPFCNPJ->setCurrentText(QString());
    ui->CbCriteriosCPFCNPJ->setCurrentIndex(TCriteriosPesquisaComprovante::Completo);
    ui->DbcbNome->setCurrentText(QString());
    ui->CbCriteriosNome->setCurrentIndex(TCriteriosPesquisaComprovante::Inicio);
    AtivaPosicionar(ui->TbLocalizar, ui->TbLocalizarInativo, false);
}

void TFrmPesquisarComprovante::TbLocalizarClick()
{
    // Without rows there is no current record to read, and an empty callback cannot be called.
    if (cdsBeneficiarios_->RecordCount() == 0 || !posiciona_)
        return;
    // Passes the unformatted number, not CPF_CNPJ, and leaves the window open so another row can
    // be located.
    posiciona_(cdsBeneficiarios_->FieldByName(QStringLiteral("IN_PF_PJ"))->AsString().toInt(),
               cdsBeneficiarios_->FieldByName(QStringLiteral("NR_PF_PJ"))->AsString(),
               cdsBeneficiarios_->FieldByName(QStringLiteral("NM_NM_EMPR"))->AsString());
}
