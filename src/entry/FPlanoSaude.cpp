#include "entry/FPlanoSaude.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QScrollArea>
#include <QStyleOptionComboBox>

#include "controlsuite/Uxdbcomb.h"
#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/uxClientDataSet.h"
#include "database/qmtDependentePlanoSaudeDAO.h"
#include "database/qmtPlanoSaudeDAO.h"
#include "database/qmtRelacaoDependenciaDAO.h"
#include "database/qmtTitularPlanoSaudeDAO.h"
#include "entry/FPesquisarPlanoSaude.h"
#include "entry/GlifosBotoes.h"
#include "entry/GradeLista.h"
#include "entry/RoteadorFoco.h"
#include "model/Erros.h"
#include "model/Monetario.h"
#include "model/RegistroAns.h"
#include "model/Zorv.h"
#include "model/qmtDependentePlanoSaude.h"
#include "model/qmtPlanoSaude.h"
#include "model/qmtTitularPlanoSaude.h"
#include "platform/dataset/Field.h"
#include "platform/fb/FbStoredProc.h"
#include "platform/os/WaitCursor.h"
#include "platform/ui/gui/FocusGuard.h"
#include "ui/Aparencia.h"
#include "ui/Digitacao.h"
#include "ui/FormMessageZorv.h"
#include "ui/ZorvButton.h"
#include "ui/ZorvEdit.h"
#include "ui_FPlanoSaude.h"

namespace {

const QString kId = QStringLiteral("Id");

int Pergunta(quint16 codigo, const QString &argumentos)
{
    return TErro::ExibeMensagem(TErro::FormataMensagem(codigo, argumentos), TErro::Confirmacao,
                                TErro::BotaoSim | TErro::BotaoNao);
}

void Erro(quint16 codigo, const QString &argumentos = QString())
{
    TErro::ExibeMensagem(TErro::FormataMensagem(codigo, argumentos), TErro::Erro);
}

// The move a navigation button asks for: 'f' first, 'p' previous, 'n' next,
// 'l' last; 0 for any other button.
char Passo(QObject *botao, QObject *primeiro, QObject *anterior, QObject *proximo, QObject *ultimo)
{
    return botao == primeiro ? 'f' : botao == anterior ? 'p' : botao == proximo ? 'n' : botao == ultimo ? 'l' : 0;
}

// Previous from a new record goes to the last one.
void Move(TDataSet *lista, char passo, bool gravado)
{
    if (passo == 'f')
        lista->First();
    else if (passo == 'n')
        lista->Next();
    else if (passo == 'p' && gravado)
        lista->Prior();
    else
        lista->Last();
}

QString Contador(int posicao, int total)
{
    return QString::number(posicao) + u'/' + QString::number(total);
}

} // namespace

TfrmPlanoSaude::TfrmPlanoSaude(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TfrmPlanoSaude>())
{
    ui->setupUi(this);
    // Tab from an amount stores its record before the focus moves on
    // (focusNextPrevChild), so that the dependants' bar it goes to is there.
    ui->edtTitularValor->setProperty(FocusGuard::TabProprio, true);
    // Tab from the operator's name of a new operator stores it and goes on
    // to its holder's CPF (the holder's fields take Tab only once there is
    // an operator stored: see HabilitaBotoes).
    ui->edtNomeOperadora->setProperty(FocusGuard::TabProprio, true);
    ui->edtValorDependente->setProperty(FocusGuard::TabProprio, true);
    uxAbreSemEscolha(ui->cmbRelacaoDependencia);
    ui->edtCNPJOperadora->SetTipoDeDado(TTipoDeDado::ApenasNumeros);
    ui->edtCNPJOperadora->setMaxLength(14);
    ui->edtRegistroANS->SetTipoDeDado(TTipoDeDado::ApenasNumeros);
    // A registration with a wrong check digit stays to be corrected: leaving
    // the field again refuses it again, it is never emptied behind the
    // clerk's back (the save would then call it missing).
    ui->edtRegistroANS->SetMantemRecusado(true);
    ui->edtCPFTitular->SetTipoDeDado(TTipoDeDado::ApenasNumeros);
    ui->edtCPFTitular->setMaxLength(11);
    ui->edtTitularValor->SetTipoDeDado(TTipoDeDado::Numerico);
    ui->edtTitularValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (TZorvCustomEdit *e : {static_cast<TZorvCustomEdit *>(ui->edtCNPJOperadora),
                               static_cast<TZorvCustomEdit *>(ui->edtRegistroANS),
                               static_cast<TZorvCustomEdit *>(ui->edtNomeOperadora),
                               static_cast<TZorvCustomEdit *>(ui->edtCPFTitular),
                               static_cast<TZorvCustomEdit *>(ui->edtNomeTitular),
                               static_cast<TZorvCustomEdit *>(ui->edtTitularValor)}) {
        // Enter, or a key the field refuses (the one after a full CNPJ), goes on.
        e->SetAutoAvanco(true);
        e->SetAvancaNaRecusa(true);
    }
    ui->edtCPFDependente->SetTipoDeDado(TTipoDeDado::ApenasNumeros);
    ui->edtCPFDependente->setMaxLength(11);
    ui->edtValorDependente->SetTipoDeDado(TTipoDeDado::Numerico);
    ui->edtValorDependente->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui->edtDtNascimento->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]{0,10}")), ui->edtDtNascimento));
    ui->cmbRelacaoDependencia->setInsertPolicy(QComboBox::NoInsert);
    for (QWidget *w : {static_cast<QWidget *>(ui->edtCPFDependente), static_cast<QWidget *>(ui->edtNomeDependente),
                       static_cast<QWidget *>(ui->edtDtNascimento), static_cast<QWidget *>(ui->cmbRelacaoDependencia),
                       static_cast<QWidget *>(ui->edtValorDependente)})
        w->installEventFilter(this);
    // Enter or a double click on a dependant of the list takes the cursor to
    // its fields below.
    ui->grdDependente->installEventFilter(this);
    ui->grdDependente->viewport()->installEventFilter(this);
    CriaListas();
    CriaBotoes();
    LigaEventos();
}

TfrmPlanoSaude::~TfrmPlanoSaude()
{
    ui->grdDependente->SetDataSource(nullptr);
    Desassocia();
}

void TfrmPlanoSaude::CriaListas()
{
    cdsOperadora_ = std::make_unique<TuxClientDataSet>();
    cdsOperadora_->AddFieldDef(kId, ftInteger);
    cdsOperadora_->AddFieldDef(QStringLiteral("CNPJ"), ftString, 12);
    cdsOperadora_->AddFieldDef(QStringLiteral("RegistroAns"), ftString, 7);
    cdsOperadora_->AddFieldDef(QStringLiteral("Nome"), ftString, 150);
    cdsOperadora_->CreateDataSet();

    cdsTitular_ = std::make_unique<TuxClientDataSet>();
    cdsTitular_->AddFieldDef(kId, ftInteger);
    cdsTitular_->AddFieldDef(QStringLiteral("CPF"), ftString, 11);
    cdsTitular_->AddFieldDef(QStringLiteral("Nome"), ftString, 60);
    cdsTitular_->AddFieldDef(QStringLiteral("Valor"), ftCurrency);
    cdsTitular_->AddFieldDef(QStringLiteral("Operadora_Id"), ftInteger);
    cdsTitular_->CreateDataSet();

    cdsDependente_ = std::make_unique<TuxClientDataSet>();
    cdsDependente_->AddFieldDef(QStringLiteral("LINHA"), ftInteger);
    cdsDependente_->AddFieldDef(kId, ftInteger);
    cdsDependente_->AddFieldDef(QStringLiteral("Titular_id"), ftInteger);
    cdsDependente_->AddFieldDef(QStringLiteral("cpf"), ftString, 14);
    cdsDependente_->AddFieldDef(QStringLiteral("nome"), ftString, 60);
    cdsDependente_->AddFieldDef(QStringLiteral("dt_nascimento"), ftString, 10);
    cdsDependente_->AddFieldDef(QStringLiteral("relacao_dependencia"), ftString, 27);
    cdsDependente_->AddFieldDef(QStringLiteral("valor"), ftString, 20);
    cdsDependente_->AddFieldDef(QStringLiteral("valor_pago"), ftCurrency);
    cdsDependente_->AddFieldDef(QStringLiteral("CdRelacaoDependencia"), ftString, 2);
    cdsDependente_->CreateDataSet();
    fonteDependente_ = std::make_unique<TDataSource>(cdsDependente_.get());

    TuxDBGrid *grade = ui->grdDependente;
    PreparaGradeLista(grade, cdsDependente_.get(),
                      {QStringLiteral("cpf\t14\tCPF"), QStringLiteral("nome\t26\tNome"),
                       QStringLiteral("dt_nascimento\t12\tData de~nascimento"),
                       QStringLiteral("relacao_dependencia\t24\tRelação de~dependência"),
                       QStringLiteral("valor\t14\tValor pago~no ano")});
    // Amounts stand to the right as in every other grid, and the name takes
    // the width the others leave. On the smallest screen the name and then the
    // relation give way, wrapping in rows grown to show them whole (the
    // relation "03 - Cônjuge/Companheiro(a)" ended in "…"), and the titles
    // stand on two lines, so that every column stays in view.
    cdsDependente_->FieldByName(QStringLiteral("valor"))->SetAlignment(Qt::AlignRight);
    // The list's rows are chosen with the arrows and typed in the editors
    // below it: Tab and Shift+Tab go on from it, as from every field.
    grade->SetOptions((grade->Options() | dgBit(dgWordWrap)) & ~dgBit(dgTabs));
    grade->SetRowsFitText(true);
    grade->SetTitleLines(2);
    grade->SetDataSource(fonteDependente_.get());
    // The date and the amount give way to their own texts first, and the
    // relation to its longest chosen, before a name is cut: the list keeps
    // no room to spare while a name ends in "…".
    const int data = CaracteresPara(grade, {QStringLiteral("nascimento"), QStringLiteral("00/00/0000")});
    AjustaColunasAoEspaco(grade, {{1, 9, [this] { return larguras_.nome; }},
                                  {3, 11, [this] { return larguras_.relacao; }},
                                  {2, data},
                                  {4, 8, [this] { return larguras_.valor; }}});
}

void TfrmPlanoSaude::CriaBotoes()
{
    const struct {
        TZorvButton *botao;
        char glifo;
        int painel; // 0 operator, 1 holder, 2 dependant
    } botoes[] = {{ui->btnPesquisaOperadora, 's', 0},       {ui->btnPrimeiroOperadoraAtivo, 'f', 0},
                  {ui->btnAnteriorOperadoraAtivo, 'p', 0},  {ui->btnProximoOperadoraAtivo, 'n', 0},
                  {ui->btnUltimoOperadoraAtivo, 'l', 0},    {ui->btnIncluiOperadora, 'a', 0},
                  {ui->btnExcluiOperadora, 'd', 0},         {ui->btnDesfazOperadora, 'u', 0},
                  {ui->btnPesquisaTitular, 's', 1},         {ui->btnPrimeiroTitularAtivo, 'f', 1},
                  {ui->btnAnteriorTitularAtivo, 'p', 1},    {ui->btnProximoTitularAtivo, 'n', 1},
                  {ui->btnUltimoTitularAtivo, 'l', 1},      {ui->btnIncluiTitular, 'a', 1},
                  {ui->btnExcluiTitular, 'd', 1},           {ui->btnDesfazTitular, 'u', 1},
                  {ui->btnIncluiDependente, 'a', 2},        {ui->btnExcluiDependenteAtivo, 'd', 2},
                  {ui->btnDesfazDependente, 'u', 2}};
    for (const auto &b : botoes) {
        // Each button a tab stop, before the fields of its panel.
        PreparaBotaoBarra(b.botao, b.glifo);
        TZorvButton *botao = b.botao;
        const int painel = b.painel;
        connect(botao, &TZorvButton::clicked, this, [this, botao, painel] {
            if (!operadora_)
                return;
            TRoteadorFoco::Protege([&] {
                if (painel == 0)
                    btnOperadoraClick(botao);
                else if (painel == 1)
                    btnTitularClick(botao);
                else if (botao == ui->btnExcluiDependenteAtivo)
                    btnExcluiDependenteClick();
                else if (botao == ui->btnIncluiDependente)
                    btnIncluiDependenteClick();
                else if (botao == ui->btnDesfazDependente)
                    btnDesfazDependenteClick();
            });
        });
    }
}

void TfrmPlanoSaude::LigaEventos()
{
    TRoteadorFoco::AoSair(ui->edtCNPJOperadora, [this](QWidget *) { return SaiCnpjOperadora(); });
    TRoteadorFoco::AoSair(ui->edtRegistroANS, [this](QWidget *) { return SaiRegistroAns(); });
    TRoteadorFoco::AoSair(ui->edtCPFTitular, [this](QWidget *) { return SaiCpfTitular(); });
    TRoteadorFoco::AoSair(ui->edtTitularValor, [this](QWidget *) {
        if (titular_ && titular_->ValorPago()->GetValor() < 100)
            titular_->ValorPago()->SetValor(0);
        return true;
    });
    // A refused save has put the focus on the field to mend itself.
    TRoteadorFoco::AoSairDaArea(ui->pnlOperadora, [this](QWidget *destino) {
        return TRoteadorFoco::SaiDoRegistro(this, destino, [this] { return SaiPainelOperadora(); });
    });
    TRoteadorFoco::AoSairDaArea(ui->pnlTitular, [this](QWidget *destino) {
        return TRoteadorFoco::SaiDoRegistro(this, destino, [this] { return SaiPainelTitular(); });
    });
    TRoteadorFoco::AoSair(ui->edtCPFDependente, [this](QWidget *) { return SaiCpfDependente(); });
    TRoteadorFoco::AoSair(ui->edtNomeDependente, [](QWidget *) { return true; });
    TRoteadorFoco::AoSair(ui->edtDtNascimento, [this](QWidget *) { return SaiDtNascimento(); });
    TRoteadorFoco::AoSair(ui->cmbRelacaoDependencia, [this](QWidget *) { return SaiRelacao(); });
    TRoteadorFoco::AoSair(ui->edtValorDependente, [](QWidget *) { return true; });
    // The row in the fields is written as the cursor leaves them, for the
    // list above them too, as a grid posts its row: the list then stands
    // on what is stored and its arrows show each row in the fields. A row
    // refused keeps the cursor in the fields, on the one to mend. Leaving
    // the whole panel (or a command's check) is the panel's own step.
    TRoteadorFoco::AoSairDaArea(ui->pnlEdicaoDependente, [this](QWidget *destino) {
        if (!destino || !ui->pnlDependente->isAncestorOf(destino) || ui->pnlEdicaoDependente->isAncestorOf(destino))
            return true;
        const QWidget *deixado = window()->focusWidget();
        return movendo_ || ConfirmaDependente() || window()->focusWidget() != deixado;
    });
    TRoteadorFoco::AoSairDaArea(ui->pnlDependente, [this](QWidget *destino) {
        return TRoteadorFoco::SaiDoRegistro(this, destino, [this] { return movendo_ || ConfirmaDependente(); });
    });
    const auto marca = [this] {
        if (titular_ && titular_->Id() > 0 && !editandoDependente_) {
            editandoDependente_ = true;
            AtualizaContadorDependente();
        }
    };
    for (QLineEdit *e : {static_cast<QLineEdit *>(ui->edtCPFDependente), static_cast<QLineEdit *>(ui->edtNomeDependente),
                         ui->edtDtNascimento, static_cast<QLineEdit *>(ui->edtValorDependente)})
        connect(e, &QLineEdit::textEdited, this, marca);
    connect(ui->cmbRelacaoDependencia, &QComboBox::currentTextChanged, this, [this, marca] {
        if (ui->cmbRelacaoDependencia->hasFocus())
            marca();
    });
    ui->grdDependente->OnRowChanged = [this] {
        if (!editandoDependente_)
            MostraDependente();
        AtualizaContadorDependente();
    };
    TRoteadorFoco::AoEntrar(ui->edtRegistroANS, [this] {
        // Typed without its hyphen: five digits and the check digit. Entered
        // with Tab the field had its whole text selected, so that a clerk
        // types a stored registration over; the new text keeps that, or the
        // first digit would find the field full and go on to the name.
        QLineEdit *ans = ui->edtRegistroANS;
        const bool tudo = ans->hasSelectedText() && ans->selectedText() == ans->text();
        ans->setText(TRegistroAns::RetiraMascara(ans->text()));
        ans->setMaxLength(6);
        if (tudo)
            ans->selectAll();
    });
    const auto entraOperadora = [this] {
        if (operadora_ && !movendo_ && operadora_->Id() <= 0 && ui->edtCNPJOperadora->text().isEmpty()
            && ui->edtRegistroANS->text().isEmpty() && ui->edtNomeOperadora->text().isEmpty())
            btnOperadoraClick(ui->btnIncluiOperadora);
    };
    TRoteadorFoco::AoEntrar(ui->edtCNPJOperadora, entraOperadora);
    for (QWidget *w : {static_cast<QWidget *>(ui->edtCPFTitular), static_cast<QWidget *>(ui->edtNomeTitular),
                       static_cast<QWidget *>(ui->edtTitularValor), static_cast<QWidget *>(ui->grdDependente),
                       static_cast<QWidget *>(ui->edtCPFDependente), static_cast<QWidget *>(ui->edtNomeDependente),
                       static_cast<QWidget *>(ui->edtDtNascimento), static_cast<QWidget *>(ui->cmbRelacaoDependencia),
                       static_cast<QWidget *>(ui->edtValorDependente)})
        TRoteadorFoco::AoEntrar(w, [this] { FocaPendente(); });
}

void TfrmPlanoSaude::AssociaCampos(bool liga)
{
    ui->edtCNPJOperadora->SetNi(liga ? operadora_->Operadora() : nullptr);
    ui->edtRegistroANS->setMaxLength(7);
    ui->edtRegistroANS->AssociaDado(liga ? operadora_->Registro() : nullptr);
    if (ui->edtRegistroANS->hasFocus()) {
        // Typed without its hyphen: five digits and the check digit.
        ui->edtRegistroANS->setText(TRegistroAns::RetiraMascara(ui->edtRegistroANS->text()));
        ui->edtRegistroANS->setMaxLength(6);
    }
    ui->edtNomeOperadora->AssociaDado(liga ? &operadora_->Operadora()->Nome() : nullptr);
    ui->edtCPFTitular->SetNi(liga ? titular_->Titular() : nullptr);
    ui->edtNomeTitular->AssociaDado(liga ? &titular_->Titular()->Nome() : nullptr);
    ui->edtTitularValor->AssociaDado(liga ? titular_->ValorPago() : nullptr);
    ui->edtCPFDependente->SetNi(liga ? dependente_->Dependente() : nullptr);
    ui->edtNomeDependente->AssociaDado(liga ? &dependente_->Dependente()->Nome() : nullptr);
    ui->edtValorDependente->AssociaDado(liga ? dependente_->ValorPago() : nullptr);
}

void TfrmPlanoSaude::AssociaZorv(TZorv *zorv)
{
    zorv_ = zorv;
    operadora_ = std::make_unique<TqmtPlanoSaude>(zorv);
    operadoraGuardada_ = std::make_unique<TqmtPlanoSaude>(zorv);
    titular_ = std::make_unique<TqmtTitularPlanoSaude>(operadora_.get());
    titularGuardado_ = std::make_unique<TqmtTitularPlanoSaude>(operadora_.get());
    dependente_ = std::make_unique<TqmtDependentePlanoSaude>(titular_.get());
    // A dependant's CPF and name may stay empty while it is typed.
    dependente_->Dependente()->SetAceitaVazio(true);
    dependente_->Dependente()->Nome().SetAceitaVazio(true);
    operadoraDao_ = std::make_unique<TqmtPlanoSaudeDAO>();
    // One transaction for the three: the page's save of an operator, its
    // holder and a dependant commits once.
    titularDao_ = std::make_unique<TqmtTitularPlanoSaudeDAO>(*operadoraDao_);
    dependenteDao_ = std::make_unique<TqmtDependentePlanoSaudeDAO>(*operadoraDao_);
    AssociaCampos(true);
    CarregaOperadoras();
    relacoes_.clear();
    TqmtRelacaoDependenciaDAO relacoes;
    for (const auto &r : relacoes.Lista())
        relacoes_ << qMakePair(r->Codigo.trimmed(), r->Descricao.trimmed());
    ui->cmbRelacaoDependencia->clear();
    ui->cmbRelacaoDependencia->addItem(QString());
    for (const auto &r : relacoes_)
        ui->cmbRelacaoDependencia->addItem(r.first + QStringLiteral(" - ") + r.second);
    LarguraRelacao();
    ui->edtTotalPago->setText(QStringLiteral("0,00"));
    // What is stored comes first: the last operator with its last holder are
    // on screen, so that entering the page starts a new operator only on an
    // empty list.
    CarregaOperadora();
    CarregaTitular();
    AtualizaContadorOperadora();
}

void TfrmPlanoSaude::Desassocia()
{
    if (!operadora_)
        return;
    AssociaCampos(false);
    cdsDependente_->EmptyDataSet();
    titularGuardado_.reset();
    dependente_.reset();
    titular_.reset();
    operadoraGuardada_.reset();
    operadora_.reset();
    dependenteDao_.reset();
    titularDao_.reset();
    operadoraDao_.reset();
}

bool TfrmPlanoSaude::PodeFocar(QWidget *w) const
{
    return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

bool TfrmPlanoSaude::Foca(QWidget *w)
{
    if (!PodeFocar(w))
        return false;
    w->setFocus(Qt::OtherFocusReason);
    return QApplication::focusWidget() == w && !FocusGuard::instance().pendingRestore();
}

void TfrmPlanoSaude::MostraFicha()
{
    Foca(ui->edtCNPJOperadora);
    // Reloading the operator reloads its holders: the one on screen stays.
    const int titular = titular_->Id();
    if (operadora_->Id() > 0)
        CarregaOperadora();
    if (titular > 0)
        VaiParaTitular(titular);
    AtualizaContadorOperadora();
}

// ---- operator ----

bool TfrmPlanoSaude::SaiCnpjOperadora()
{
    if (!operadora_ || movendo_ || operadora_->Operadora()->GetNi().isEmpty())
        return true;
    TContribuinte *c = operadora_->Operadora();
    if (zorv_ && zorv_->AdministradorFC() && operadoraDao_->CnpjEmFundo(c->GetNi())) {
        Erro(261, c->GetNiFormatado());
        if (ui->edtNomeOperadora->text().isEmpty() && ui->edtRegistroANS->text().isEmpty())
            c->Limpa();
        return false;
    }
    const int k = operadoraDao_->JaExiste(*operadora_);
    if (k > 0 && k != operadora_->Id()) {
        VaiParaOperadora(k);
        Foca(ui->edtRegistroANS);
        return true;
    }
    if (c->Nome().Nome().isEmpty()) {
        const QString nome = operadoraDao_->BuscaNome(c->GetNiSemDV(), 2);
        if (!nome.isEmpty())
            c->Nome().SetTexto(nome);
    }
    return true;
}

bool TfrmPlanoSaude::SaiRegistroAns()
{
    if (!operadora_)
        return true;
    // The edit has stored what was typed (or refused it) by now; the
    // registration is read from where it was stored.
    ui->edtRegistroANS->setMaxLength(7);
    const QString texto = TRegistroAns::RetiraMascara(operadora_->Registro()->GetTexto());
    if (TRegistroAns::Valida(texto) != 0) {
        Erro(253);
        return false;
    }
    operadora_->Registro()->SetValor(TRegistroAns::AplicaMascara(texto));
    ui->edtRegistroANS->setText(operadora_->Registro()->GetTexto());
    return true;
}

bool TfrmPlanoSaude::SaiPainelOperadora()
{
    if (!operadora_ || movendo_)
        return true;
    if (ui->edtCNPJOperadora->text().isEmpty() && ui->edtRegistroANS->text().isEmpty()
        && ui->edtNomeOperadora->text().isEmpty())
        return true;
    return SalvaOperadora();
}

bool TfrmPlanoSaude::Recusa(quint16 codigo, QWidget *campo)
{
    Erro(codigo);
    {
        const QScopedValueRollback<bool> guarda(movendo_, true);
        Foca(campo);
    }
    // A field the refused move passed through shows its value again.
    AssociaCampos(true);
    return false;
}

bool TfrmPlanoSaude::SalvaOperadora()
{
    TContribuinte *c = operadora_->Operadora();
    if (c->GetNiFormatado().isEmpty())
        return Recusa(39, ui->edtCNPJOperadora);
    if (operadora_->Registro()->GetTexto().trimmed().isEmpty())
        return Recusa(245, ui->edtRegistroANS);
    if (c->Nome().Nome().isEmpty())
        return Recusa(244, ui->edtNomeOperadora);
    const auto escreveLinha = [&] {
        cdsOperadora_->FieldByName(kId)->SetAsInteger(operadora_->Id());
        cdsOperadora_->FieldByName(QStringLiteral("CNPJ"))->SetAsString(c->GetNiSemDV());
        cdsOperadora_->FieldByName(QStringLiteral("RegistroAns"))->SetAsString(
            TRegistroAns::AplicaMascara(TRegistroAns::RetiraMascara(operadora_->Registro()->GetTexto())));
        cdsOperadora_->FieldByName(QStringLiteral("Nome"))->SetAsString(c->Nome().Nome());
        cdsOperadora_->Post();
    };
    const auto aoDesfazer = [this] {
        if (!desfazer_)
            return;
        auto antes = std::make_shared<TqmtPlanoSaude>(zorv_);
        CopiaOperadora(*operadoraGuardada_, *antes);
        AoDesfazerEscrita(*operadora_, *cdsOperadora_, [this, antes] { CopiaOperadora(*antes, *operadoraGuardada_); });
    };
    if (operadora_->Id() <= 0) {
        aoDesfazer();
        const int id = operadoraDao_->Inclui(*operadora_);
        if (id <= 0)
            return false;
        operadora_->SetId(id);
        cdsOperadora_->Append();
        escreveLinha();
    } else {
        const int k = operadoraDao_->JaExiste(*operadora_);
        if (k > 0 && k != operadora_->Id()) {
            VaiParaOperadora(k);
            AtualizaContadorOperadora();
            return true;
        }
        // Its own number unchanged or a new number: the registration and the
        // name typed are kept either way.
        aoDesfazer();
        operadoraDao_->Atualiza(*operadora_);
        if (cdsOperadora_->Locate(kId, operadora_->Id(), {})) {
            cdsOperadora_->Edit();
            escreveLinha();
        }
    }
    GuardaOperadora();
    AtualizaContadorOperadora();
    return true;
}

void TfrmPlanoSaude::CarregaOperadoras()
{
    cdsOperadora_->DisableControls();
    cdsOperadora_->EmptyDataSet();
    for (const auto &o : operadoraDao_->Lista())
        cdsOperadora_->AppendRecord({o->Id(), o->Operadora()->GetNiSemDV(),
                                     TRegistroAns::AplicaMascara(TRegistroAns::RetiraMascara(o->Registro()->GetTexto())),
                                     o->Operadora()->Nome().Nome()});
    cdsOperadora_->Last();
    cdsOperadora_->EnableControls();
}

void TfrmPlanoSaude::CarregaOperadora()
{
    if (cdsOperadora_->RecordCount() == 0)
        return;
    operadora_->Limpa();
    operadora_->SetId(cdsOperadora_->FieldByName(kId)->AsInteger());
    TContribuinte *c = operadora_->Operadora();
    c->AtribuiNiSemDV(cdsOperadora_->FieldByName(QStringLiteral("CNPJ"))->AsString().trimmed());
    operadora_->Registro()->SetValor(cdsOperadora_->FieldByName(QStringLiteral("RegistroAns"))->AsString().trimmed());
    const QString nome = operadoraDao_->BuscaNome(c->GetNiSemDV(), 2);
    c->Nome().AtribuiNome(!nome.isEmpty() ? nome : cdsOperadora_->FieldByName(QStringLiteral("Nome"))->AsString());
    c->SetAlterado(false);
    GuardaOperadora();
    CarregaTitulares();
}

void TfrmPlanoSaude::VaiParaOperadora(int chave)
{
    if (!cdsOperadora_->Locate(kId, chave, {}))
        return;
    CarregaOperadora();
    AtualizaContadorOperadora();
}

void TfrmPlanoSaude::LimpaOperadora()
{
    operadora_->Limpa();
    ui->edtRegistroANS->clear();
    LimpaTitular();
    cdsTitular_->EmptyDataSet();
}

void TfrmPlanoSaude::GuardaOperadora()
{
    CopiaOperadora(*operadora_, *operadoraGuardada_);
}

void TfrmPlanoSaude::CopiaOperadora(TqmtPlanoSaude &de, TqmtPlanoSaude &para)
{
    TContribuinte *c = de.Operadora();
    TContribuinte *g = para.Operadora();
    para.Limpa();
    if (!c->GetNi().isEmpty() && !c->Nome().Nome().isEmpty() && !de.Registro()->GetTexto().isEmpty()) {
        g->AtribuiNi(c->GetNi());
        g->Nome().AtribuiNome(c->Nome().Nome());
        para.Registro()->SetValor(de.Registro()->GetTexto());
    }
}

void TfrmPlanoSaude::RestauraOperadora()
{
    TContribuinte *g = operadoraGuardada_->Operadora();
    if (g->GetNi().isEmpty()) {
        operadora_->Limpa();
        ui->edtRegistroANS->clear();
        return;
    }
    operadora_->Operadora()->AtribuiNi(g->GetNi());
    operadora_->Operadora()->Nome().AtribuiNome(g->Nome().Nome());
    operadora_->Registro()->SetValor(operadoraGuardada_->Registro()->GetTexto());
}

bool TfrmPlanoSaude::OperadoraPendente() const
{
    const TContribuinte *c = operadora_->Operadora();
    const TContribuinte *g = operadoraGuardada_->Operadora();
    return c->GetNi() != g->GetNi() || c->Nome().Nome() != g->Nome().Nome()
           || operadora_->Registro()->GetTexto() != operadoraGuardada_->Registro()->GetTexto();
}

bool TfrmPlanoSaude::TitularPendente() const
{
    const TContribuinte *c = titular_->Titular();
    const TContribuinte *g = titularGuardado_->Titular();
    return c->GetNi() != g->GetNi() || c->Nome().Nome() != g->Nome().Nome()
           || titular_->ValorPago()->GetValor() != titularGuardado_->ValorPago()->GetValor();
}

bool TfrmPlanoSaude::PodeSair()
{
    if (!operadora_ || !titular_)
        return true;
    // The field the cursor was in, and its panels, have been left already
    // by the one check every way off the page runs.
    // The page's save: what its panels store commits at its end, all or
    // nothing.
    return GravaPagina([this] {
        return (!OperadoraPendente() || SaiPainelOperadora()) && (!TitularPendente() || SaiPainelTitular())
               && ConfirmaDependente();
    });
}

bool TfrmPlanoSaude::GravaPagina(const std::function<bool()> &paineis)
{
    if (desfazer_)
        return paineis(); // part of the page's save already open
    TGravacao gravacao(*operadoraDao_);
    desfazer_.emplace();
    const auto fim = qScopeGuard([this] {
        if (!desfazer_)
            return;
        // Left without its end (a refusal, an exception): the writes are
        // rolled back as the save goes, and the page takes back, latest
        // first, what they changed in it.
        std::vector<std::function<void()>> voltas = std::move(*desfazer_);
        desfazer_.reset();
        for (auto volta = voltas.rbegin(); volta != voltas.rend(); ++volta)
            (*volta)();
        if (!voltas.empty())
            AtualizaContadorOperadora();
    });
    if (!paineis() || !TqmtDAO::ConcluiGravacao(gravacao))
        return false;
    desfazer_.reset();
    return true;
}

void TfrmPlanoSaude::AoDesfazer(std::function<void()> volta)
{
    if (desfazer_)
        desfazer_->push_back(std::move(volta));
}

template <class Registro>
void TfrmPlanoSaude::AoDesfazerEscrita(Registro &registro, TuxClientDataSet &lista, std::function<void()> voltaCopia)
{
    if (!desfazer_)
        return;
    const int chave = registro.Id();
    AoDesfazer([&registro, &lista, chave, linha = LinhaGuardada(lista, chave), voltaCopia = std::move(voltaCopia)] {
        VoltaLinha(lista, chave, registro.Id(), linha);
        registro.SetId(chave);
        voltaCopia();
    });
}

QVariantList TfrmPlanoSaude::LinhaGuardada(TuxClientDataSet &lista, int chave)
{
    QVariantList linha;
    if (chave > 0 && lista.Locate(kId, chave, {}))
        for (int i = 0; i < lista.FieldCount(); ++i)
            linha << lista.Fields(i)->Value();
    return linha;
}

void TfrmPlanoSaude::VoltaLinha(TuxClientDataSet &lista, int chaveAntes, int chaveNova, const QVariantList &linha)
{
    if (chaveAntes <= 0) {
        if (chaveNova > 0 && lista.Locate(kId, chaveNova, {}))
            lista.Delete();
        lista.Last();
    } else if (!linha.isEmpty() && lista.Locate(kId, chaveAntes, {})) {
        lista.Edit();
        for (int i = 0; i < lista.FieldCount() && i < linha.size(); ++i)
            lista.Fields(i)->SetValue(linha.at(i));
        lista.Post();
    }
}

bool TfrmPlanoSaude::DeixaPaineis()
{
    QWidget *ativo = QApplication::focusWidget();
    if (!ativo || !isAncestorOf(ativo))
        return true;
    if (auto *edit = qobject_cast<TZorvCustomEdit *>(ativo); edit && !edit->ValidaConteudo())
        return false;
    if (ativo == ui->edtCNPJOperadora && !SaiCnpjOperadora())
        return false;
    if (ativo == ui->edtRegistroANS && !SaiRegistroAns())
        return false;
    if (ativo == ui->edtCPFTitular && !SaiCpfTitular())
        return false;
    if (ui->pnlDependente->isAncestorOf(ativo))
        return ConfirmaDependente();
    if (ui->pnlTitular->isAncestorOf(ativo))
        return SaiPainelTitular();
    if (ui->pnlOperadora->isAncestorOf(ativo))
        return SaiPainelOperadora();
    return true;
}

void TfrmPlanoSaude::btnOperadoraClick(QObject *botao)
{
    const bool descarta = botao == ui->btnExcluiOperadora || botao == ui->btnDesfazOperadora;
    // Delete and undo never check the fields they throw away; undo drops
    // what is being typed.
    if (botao == ui->btnDesfazOperadora)
        digitacao::Descarta(this);
    if (!descarta && !DeixaPaineis())
        return;
    const QScopedValueRollback<bool> guarda(movendo_, true);
    // Delete and undo replace what the field holds before the focus leaves
    // it, so that its own check never speaks first.
    if (!descarta)
        Foca(ui->edtCNPJOperadora);
    const bool gravada = operadora_->Id() > 0;
    if (const char passo = Passo(botao, ui->btnPrimeiroOperadoraAtivo, ui->btnAnteriorOperadoraAtivo,
                                 ui->btnProximoOperadoraAtivo, ui->btnUltimoOperadoraAtivo)) {
        if (cdsOperadora_->RecordCount() == 0)
            return;
        Move(cdsOperadora_.get(), passo, gravada);
        CarregaOperadora();
    } else if (botao == ui->btnIncluiOperadora) {
        LimpaOperadora();
        cdsDependente_->EmptyDataSet();
        cdsOperadora_->Last();
        GuardaOperadora();
    } else if (botao == ui->btnExcluiOperadora) {
        if (gravada) {
            if (Pergunta(246, QStringLiteral(" (CNPJ ") + operadora_->Operadora()->GetNiFormatado() + u')') != 6)
                return;
            operadoraDao_->Exclui(*operadora_);
            if (cdsOperadora_->Locate(kId, operadora_->Id(), {}))
                cdsOperadora_->Delete();
        }
        LimpaOperadora();
        cdsOperadora_->Last();
        CarregaOperadora();
    } else if (botao == ui->btnPesquisaOperadora) {
        movendo_ = false;
        TfrmPesquisarPlanoSaude::Abre(
            cdsOperadora_.get(),
            [this](qint32 chave) { Posiciona(QString::number(chave), QStringLiteral("54"), QStringLiteral("cnpj")); },
            window());
        return;
    } else if (botao == ui->btnDesfazOperadora) {
        if (cdsOperadora_->RecordCount() == 0 || !gravada) {
            LimpaOperadora();
            cdsOperadora_->Last();
            CarregaOperadora();
        } else {
            RestauraOperadora();
        }
    }
    if (operadora_->Id() <= 0) {
        LimpaTitular();
        cdsTitular_->EmptyDataSet();
        CarregaDependentes();
    }
    AtualizaContadorOperadora();
    if (descarta)
        Foca(ui->edtCNPJOperadora);
}

// ---- holder ----

void TfrmPlanoSaude::FocaPendente()
{
    if (!operadora_ || movendo_)
        return;
    if (operadora_->Id() <= 0)
        Foca(ui->edtCNPJOperadora);
    else if (titular_->Id() <= 0 && !ui->pnlTitular->isAncestorOf(QApplication::focusWidget()))
        Foca(ui->edtCPFTitular);
}

bool TfrmPlanoSaude::SaiCpfTitular()
{
    if (!titular_ || movendo_ || titular_->Titular()->GetNi().isEmpty())
        return true;
    TContribuinte *c = titular_->Titular();
    if (titular_->Id() > 0 && dependenteDao_->JaExiste(c->GetNiSemDV(), titular_->Id()) > 0) {
        Erro(259, c->GetNiFormatado());
        return false;
    }
    const int k = titularDao_->JaExiste(*titular_);
    if (k > 0 && k != titular_->Id()) {
        VaiParaTitular(k);
        return true;
    }
    if (c->Nome().Nome().isEmpty()) {
        const QString nome = operadoraDao_->BuscaNome(c->GetNiSemDV(), 1);
        if (!nome.isEmpty())
            c->Nome().SetTexto(nome);
    }
    return true;
}

bool TfrmPlanoSaude::SaiPainelTitular()
{
    if (!titular_ || movendo_ || operadora_->Id() <= 0)
        return true;
    if (ui->edtCPFTitular->text().isEmpty() && ui->edtNomeTitular->text().isEmpty()
        && titular_->ValorPago()->GetValor() <= 0)
        return true;
    return SalvaTitular();
}

bool TfrmPlanoSaude::SalvaTitular()
{
    TContribuinte *c = titular_->Titular();
    if (c->GetNiFormatado().isEmpty())
        return Recusa(38, ui->edtCPFTitular);
    if (c->Nome().Nome().isEmpty())
        return Recusa(247, ui->edtNomeTitular);
    titular_->SetOperadora(operadora_.get());
    const auto escreveLinha = [&] {
        cdsTitular_->FieldByName(kId)->SetAsInteger(titular_->Id());
        cdsTitular_->FieldByName(QStringLiteral("Operadora_Id"))->SetAsInteger(operadora_->Id());
        cdsTitular_->FieldByName(QStringLiteral("CPF"))->SetAsString(c->GetNi());
        cdsTitular_->FieldByName(QStringLiteral("Nome"))->SetAsString(c->Nome().Nome());
        cdsTitular_->FieldByName(QStringLiteral("Valor"))->SetAsScaled(titular_->ValorPago()->GetValor());
        cdsTitular_->Post();
    };
    if (desfazer_) {
        auto antes = std::make_shared<TqmtTitularPlanoSaude>(operadora_.get());
        CopiaTitular(*titularGuardado_, *antes);
        AoDesfazerEscrita(*titular_, *cdsTitular_, [this, antes] { CopiaTitular(*antes, *titularGuardado_); });
    }
    if (titular_->Id() > 0) {
        titularDao_->Atualiza(*titular_);
        if (cdsTitular_->Locate(kId, titular_->Id(), {})) {
            cdsTitular_->Edit();
            escreveLinha();
        }
    } else {
        const int id = titularDao_->Inclui(*titular_);
        if (id <= 0)
            return false;
        titular_->SetId(id);
        cdsTitular_->Append();
        escreveLinha();
    }
    GuardaTitular();
    AtualizaContadorTitular();
    return true;
}

void TfrmPlanoSaude::CarregaTitulares()
{
    WaitCursor espera;
    LimpaTitular();
    cdsTitular_->DisableControls();
    cdsTitular_->EmptyDataSet();
    titularDao_->PreencheDataSet(operadora_->Id(), cdsTitular_.get());
    cdsTitular_->Last();
    cdsTitular_->EnableControls();
    CarregaDependentes();
    AtualizaContadorTitular();
}

void TfrmPlanoSaude::CarregaTitular()
{
    if (cdsTitular_->RecordCount() == 0)
        return;
    titular_->Limpa();
    titular_->SetId(cdsTitular_->FieldByName(kId)->AsInteger());
    TContribuinte *c = titular_->Titular();
    c->AtribuiNi(cdsTitular_->FieldByName(QStringLiteral("CPF"))->AsString().trimmed());
    const QString nome = operadoraDao_->BuscaNome(c->GetNiSemDV(), 1);
    c->Nome().AtribuiNome(!nome.isEmpty() ? nome : cdsTitular_->FieldByName(QStringLiteral("Nome"))->AsString());
    titular_->ValorPago()->SetValor(cdsTitular_->FieldByName(QStringLiteral("Valor"))->AsScaled());
    c->SetAlterado(false);
    GuardaTitular();
    CarregaDependentes();
}

void TfrmPlanoSaude::VaiParaTitular(int chave)
{
    if (!cdsTitular_->Locate(kId, chave, {}))
        return;
    CarregaTitular();
    AtualizaContadorTitular();
}

void TfrmPlanoSaude::LimpaTitular()
{
    titular_->Limpa();
    titular_->SetOperadora(operadora_.get());
}

void TfrmPlanoSaude::GuardaTitular()
{
    CopiaTitular(*titular_, *titularGuardado_);
}

void TfrmPlanoSaude::CopiaTitular(TqmtTitularPlanoSaude &de, TqmtTitularPlanoSaude &para)
{
    TContribuinte *c = de.Titular();
    para.Limpa();
    if (!c->GetNi().isEmpty() && !c->Nome().Nome().isEmpty()) {
        para.Titular()->AtribuiNi(c->GetNi());
        para.Titular()->Nome().AtribuiNome(c->Nome().Nome());
        para.ValorPago()->SetValor(de.ValorPago()->GetValor());
    }
}

void TfrmPlanoSaude::RestauraTitular()
{
    TContribuinte *g = titularGuardado_->Titular();
    if (g->GetNi().isEmpty()) {
        LimpaTitular();
        return;
    }
    titular_->Titular()->AtribuiNi(g->GetNi());
    titular_->Titular()->Nome().AtribuiNome(g->Nome().Nome());
    titular_->ValorPago()->SetValor(titularGuardado_->ValorPago()->GetValor());
}

void TfrmPlanoSaude::btnTitularClick(QObject *botao)
{
    if (operadora_->Id() <= 0)
        return;
    const bool descarta = botao == ui->btnExcluiTitular || botao == ui->btnDesfazTitular;
    if (botao == ui->btnDesfazTitular)
        digitacao::Descarta(this);
    if (!descarta && !DeixaPaineis())
        return;
    const QScopedValueRollback<bool> guarda(movendo_, true);
    if (!descarta)
        Foca(ui->edtCPFTitular);
    const bool gravado = titular_->Id() > 0;
    if (const char passo = Passo(botao, ui->btnPrimeiroTitularAtivo, ui->btnAnteriorTitularAtivo,
                                 ui->btnProximoTitularAtivo, ui->btnUltimoTitularAtivo)) {
        Move(cdsTitular_.get(), passo, gravado);
        CarregaTitular();
    } else if (botao == ui->btnIncluiTitular) {
        LimpaTitular();
        cdsTitular_->Last();
        CarregaDependentes();
        GuardaTitular();
    } else if (botao == ui->btnExcluiTitular) {
        if (gravado) {
            if (Pergunta(249, titular_->Titular()->GetNiFormatado()) != 6)
                return;
            titularDao_->Exclui(*titular_);
            if (cdsTitular_->Locate(kId, titular_->Id(), {}))
                cdsTitular_->Delete();
        }
        LimpaTitular();
        cdsTitular_->Last();
        CarregaTitular();
        if (titular_->Id() <= 0)
            CarregaDependentes();
    } else if (botao == ui->btnPesquisaTitular) {
        movendo_ = false;
        const bool completa = !operadora_->Operadora()->GetNi().isEmpty()
                              && !operadora_->Registro()->GetTexto().trimmed().isEmpty()
                              && !operadora_->Operadora()->Nome().Nome().isEmpty();
        if (completa && cdsTitular_->RecordCount() > 0)
            TfrmPesquisarPlanoSaudeTitular::Abre(
                cdsTitular_.get(), operadora_->Id(),
                [this](qint32 chave) { Posiciona(QString::number(chave), QStringLiteral("55"), QStringLiteral("cpf")); },
                window());
        return;
    } else if (botao == ui->btnDesfazTitular) {
        if (!gravado) {
            LimpaTitular();
            cdsTitular_->Last();
            CarregaTitular();
        } else {
            RestauraTitular();
        }
    }
    AtualizaContadorTitular();
    if (descarta)
        Foca(ui->edtCPFTitular);
}

// ---- dependants ----

void TfrmPlanoSaude::CarregaDependentes()
{
    WaitCursor espera;
    cdsDependente_->DisableControls();
    cdsDependente_->EmptyDataSet();
    totalDependentes_ = 0;
    QStringList nomes, relacoes, valores{QStringLiteral("Valor pago")};
    if (titular_ && titular_->Id() > 0) {
        int linha = 0;
        for (const auto &d : dependenteDao_->Lista(*titular_)) {
            QString relacao = d->Relacao().trimmed();
            for (const auto &r : relacoes_)
                if (r.first == relacao)
                    relacao = r.first + QStringLiteral(" - ") + r.second;
            TMonetario valor;
            valor.SetValor(d->ValorPago()->GetValor());
            totalDependentes_ += d->ValorPago()->GetValor();
            nomes << d->Dependente()->Nome().Nome();
            relacoes << relacao;
            valores << valor.GetTextoExibicao();
            cdsDependente_->AppendRecord(
                {++linha, d->Id(), titular_->Id(), d->Dependente()->GetNiFormatado(), d->Dependente()->Nome().Nome(),
                 TqmtDependentePlanoSaude::AplicaBarras(TqmtDependentePlanoSaude::AnoMesDiaParaData(d->DataNascimento())),
                 relacao, valor.GetTextoExibicao(), QVariant::fromValue(d->ValorPago()->GetValor()), d->Relacao()});
        }
    }
    cdsDependente_->First();
    cdsDependente_->EnableControls();
    TuxDBGrid *grade = ui->grdDependente;
    larguras_ = {CaracteresPara(grade, nomes), CaracteresPara(grade, relacoes), CaracteresPara(grade, valores)};
    ReajustaColunas(grade);
    editandoDependente_ = false;
    MostraDependente();
    AtualizaContadorDependente();
}

void TfrmPlanoSaude::MostraDependente()
{
    if (!dependente_)
        return;
    dependente_->Limpa();
    dependente_->SetTitular(titular_.get());
    QString data;
    QString relacao;
    if (cdsDependente_->RecordCount() > 0) {
        dependente_->SetId(cdsDependente_->FieldByName(kId)->AsInteger());
        const QString cpf = cdsDependente_->FieldByName(QStringLiteral("cpf"))->AsString();
        if (!cpf.isEmpty())
            dependente_->Dependente()->AtribuiNi(cpf);
        dependente_->Dependente()->Nome().AtribuiNome(cdsDependente_->FieldByName(QStringLiteral("nome"))->AsString());
        dependente_->ValorPago()->SetValor(cdsDependente_->FieldByName(QStringLiteral("valor_pago"))->AsScaled());
        data = cdsDependente_->FieldByName(QStringLiteral("dt_nascimento"))->AsString();
        relacao = cdsDependente_->FieldByName(QStringLiteral("relacao_dependencia"))->AsString();
    }
    dependente_->Dependente()->SetAlterado(false);
    ui->edtDtNascimento->setText(data);
    {
        // Showing a row is not typing in it, even with the cursor in the box
        // (Esc there puts the row back).
        const QSignalBlocker bloqueio(ui->cmbRelacaoDependencia);
        ui->cmbRelacaoDependencia->setCurrentText(relacao);
    }
    ui->edtCPFDependente->SetNi(dependente_->Dependente());
    ui->edtNomeDependente->AssociaDado(&dependente_->Dependente()->Nome());
    ui->edtValorDependente->AssociaDado(dependente_->ValorPago());
}

void TfrmPlanoSaude::CancelaDependente()
{
    editandoDependente_ = false;
    MostraDependente();
    AtualizaContadorDependente();
}

bool TfrmPlanoSaude::SaiCpfDependente()
{
    if (!dependente_ || movendo_ || !editandoDependente_)
        return true;
    TContribuinte *c = dependente_->Dependente();
    if (c->GetNi().isEmpty())
        return true;
    if (c->GetNi() == titular_->Titular()->GetNi()) {
        Erro(252, c->GetNiFormatado());
        return false;
    }
    const int k = dependenteDao_->JaExiste(c->GetNiSemDV(), titular_->Id());
    if (k > 0 && k != dependente_->Id()) {
        Erro(258, c->GetNiFormatado());
        return false;
    }
    if (c->Nome().Nome().isEmpty()) {
        const QString nome = operadoraDao_->BuscaNome(c->GetNiSemDV(), 1);
        if (!nome.isEmpty())
            c->Nome().SetTexto(nome);
    }
    return true;
}

bool TfrmPlanoSaude::SaiDtNascimento()
{
    if (!dependente_ || movendo_)
        return true;
    const QString texto = ui->edtDtNascimento->text().trimmed();
    if (texto.isEmpty())
        return true;
    // Typed with a two-digit year it gets its century here, and what is
    // checked is what is stored.
    const QString data = TqmtDependentePlanoSaude::ComSeculo(texto);
    const quint16 codigo = TqmtDependentePlanoSaude::ValidaDataNascimento(
        data, zorv_ ? zorv_->GetAnoCalendario().toInt() : 0, zorv_ ? zorv_->GetDataEvento() : QString(),
        zorv_ && zorv_->GetSituacaoEspecial());
    if (codigo != 0 && codigo != 265 && codigo != 271) {
        Erro(codigo, texto);
        return false;
    }
    ui->edtDtNascimento->setText(TqmtDependentePlanoSaude::AplicaBarras(data));
    if (codigo == 271)
        TErro::ExibeMensagem(TErro::FormataMensagem(271, ui->edtDtNascimento->text()), TErro::Aviso);
    return true;
}

bool TfrmPlanoSaude::SaiRelacao()
{
    if (!dependente_ || movendo_)
        return true;
    const QString texto = ui->cmbRelacaoDependencia->currentText().trimmed();
    if (texto.isEmpty())
        return true;
    const QString codigo = texto.left(2);
    for (const auto &r : relacoes_) {
        if (r.first.compare(codigo, Qt::CaseInsensitive) == 0) {
            ui->cmbRelacaoDependencia->setCurrentText(r.first + QStringLiteral(" - ") + r.second);
            return true;
        }
    }
    Erro(257);
    return false;
}

bool TfrmPlanoSaude::DependenteEmBranco() const
{
    // What the fields show, the one being typed in included (its value is
    // taken only as the cursor leaves it).
    const TContribuinte *c = dependente_->Dependente();
    QString valor = ui->edtValorDependente->text();
    valor.remove(QRegularExpression(QStringLiteral("[0,. ]")));
    return dependente_->Id() <= 0 && c->GetNi().isEmpty() && c->Nome().Nome().isEmpty()
           && ui->edtCPFDependente->text().trimmed().isEmpty() && ui->edtNomeDependente->text().trimmed().isEmpty()
           && ui->edtDtNascimento->text().trimmed().isEmpty()
           && ui->cmbRelacaoDependencia->currentText().trimmed().isEmpty() && dependente_->ValorPago()->GetValor() == 0
           && valor.isEmpty();
}

bool TfrmPlanoSaude::ConfirmaDependente()
{
    if (!dependente_ || !editandoDependente_)
        return true;
    TContribuinte *c = dependente_->Dependente();
    const QString relacao = ui->cmbRelacaoDependencia->currentText().trimmed();
    const QString data = ui->edtDtNascimento->text().trimmed();
    // A row left blank goes away silently.
    if (DependenteEmBranco()) {
        CancelaDependente();
        return true;
    }
    const auto recusa = [this](quint16 codigo, const QString &argumento, QWidget *campo) {
        if (SelecionaNoArvore)
            SelecionaNoArvore(801);
        Erro(codigo, argumento);
        {
            const QScopedValueRollback<bool> guarda(movendo_, true);
            Foca(campo);
        }
        // A field the refused move passed through shows its value again.
        AssociaCampos(true);
        return false;
    };
    if (c->Nome().Nome().isEmpty())
        return recusa(49, QString(), ui->edtNomeDependente);
    if (dependente_->ValorPago()->GetValor() <= 0)
        return recusa(256, c->Nome().Nome(), ui->edtValorDependente);
    dependente_->SetTitular(titular_.get());
    dependente_->SetDataNascimento(data.isEmpty() ? QString()
                                                  : TqmtDependentePlanoSaude::DataParaAnoMesDia(
                                                        TqmtDependentePlanoSaude::ComSeculo(data)));
    dependente_->SetRelacao(relacao.left(2));
    if (dependente_->Id() <= 0)
        dependente_->SetId(dependenteDao_->Inclui(*dependente_));
    else
        dependenteDao_->Atualiza(*dependente_);
    const int id = dependente_->Id();
    CarregaDependentes();
    cdsDependente_->Locate(kId, id, {});
    MostraDependente();
    AtualizaContadorDependente();
    return true;
}

void TfrmPlanoSaude::btnIncluiDependenteClick()
{
    if (!titular_ || titular_->Id() <= 0)
        return;
    if (!GravaPagina([this] { return DeixaPaineis() && ConfirmaDependente(); }))
        return;
    editandoDependente_ = true;
    dependente_->Limpa();
    dependente_->SetId(0);
    ui->edtDtNascimento->clear();
    ui->cmbRelacaoDependencia->setCurrentText(QString());
    AssociaCampos(true);
    AtualizaContadorDependente();
    const QScopedValueRollback<bool> guarda(movendo_, true);
    Foca(ui->edtCPFDependente);
}

// Going on from an amount stores its record first. From the holder's, the
// cursor goes on in the screen's order to the dependants' bar, their list and
// their fields. From a dependant's: a new row just written is followed by a
// new one, as in a grid, so that dependants typed one after the other land
// in their own rows; a stored row, or a new one left blank (dropped), lets
// the cursor go on out of the panel, so that Tab never holds the clerk in the
// dependants' fields.
bool TfrmPlanoSaude::focusNextPrevChild(bool proximo)
{
    QWidget *foco = QApplication::focusWidget();
    if (proximo && operadora_ && foco == ui->edtNomeOperadora && operadora_->Id() <= 0
        && !(ui->edtCNPJOperadora->text().isEmpty() && ui->edtRegistroANS->text().isEmpty()
             && ui->edtNomeOperadora->text().isEmpty())) {
        // A new operator typed: stored (a refusal has put the cursor on the
        // field to mend), its holder comes next.
        TRoteadorFoco::Protege([&] {
            if (!ui->edtNomeOperadora->ValidaConteudo() || !SaiPainelOperadora() || operadora_->Id() <= 0)
                return;
            const QScopedValueRollback<bool> guarda(movendo_, true);
            Foca(ui->edtCPFTitular);
        });
        return true;
    }
    if (!proximo || !dependente_ || !titular_ || !operadora_
        || (foco != ui->edtTitularValor && foco != ui->edtValorDependente))
        return QWidget::focusNextPrevChild(proximo);
    TRoteadorFoco::Protege([&] {
        if (foco == ui->edtTitularValor) {
            if (!ui->edtTitularValor->ValidaConteudo() || !SaiPainelTitular())
                return;
        } else {
            const bool novo = editandoDependente_ && dependente_->Id() <= 0;
            const int antes = cdsDependente_->RecordCount();
            if (!ui->edtValorDependente->ValidaConteudo() || !ConfirmaDependente())
                return;
            if (novo && cdsDependente_->RecordCount() > antes) {
                btnIncluiDependenteClick();
                return;
            }
        }
        // The record is stored: the panels' exit steps have nothing left to do.
        const QScopedValueRollback<bool> guarda(movendo_, true);
        QWidget::focusNextPrevChild(true);
    });
    return true;
}

void TfrmPlanoSaude::IncluiNoPainelAtivo()
{
    if (!operadora_)
        return;
    QWidget *foco = QApplication::focusWidget();
    TRoteadorFoco::Protege([&] {
        if (foco && ui->pnlDependente->isAncestorOf(foco))
            btnIncluiDependenteClick();
        else if (foco && ui->pnlTitular->isAncestorOf(foco))
            btnTitularClick(ui->btnIncluiTitular);
        else
            btnOperadoraClick(ui->btnIncluiOperadora);
    });
}

void TfrmPlanoSaude::btnDesfazDependenteClick()
{
    digitacao::Descarta(this);
    CancelaDependente();
}

void TfrmPlanoSaude::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    if (!vista_) {
        for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(w)) {
                vista_ = area->viewport();
                vista_->installEventFilter(this);
                break;
            }
        }
    }
    ArrumaDependente();
}

void TfrmPlanoSaude::LarguraRelacao()
{
    // The box is never narrower than its longest relation ("03 -
    // Cônjuge/Companheiro(a)") in its text field: the box less its arrow and
    // frame, less the field's own margins.
    QComboBox *lista = ui->cmbRelacaoDependencia;
    lista->ensurePolished();
    int maior = 0;
    for (int i = 0; i < lista->count(); ++i)
        maior = qMax(maior, lista->fontMetrics().horizontalAdvance(lista->itemText(i)));
    QStyleOptionComboBox opcao;
    opcao.initFrom(lista);
    opcao.editable = true;
    const int campo = lista->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, lista).width();
    const QMargins margens = lista->lineEdit() ? lista->lineEdit()->textMargins() : QMargins();
    lista->setMinimumWidth(qMax(170, maior + 2 * 2 + margens.left() + margens.right() + lista->width() - campo + 1));
}

void TfrmPlanoSaude::ArrumaDependente()
{
    if (!vista_)
        return;
    // The page's least width with the fields on one line, taken while they
    // are (the house style sets the labels' font).
    ensurePolished();
    if (dependenteEmUmaLinha_)
        larguraUmaLinha_ = minimumSizeHint().width();
    const bool umaLinha = vista_->width() >= larguraUmaLinha_;
    if (umaLinha == dependenteEmUmaLinha_)
        return;
    dependenteEmUmaLinha_ = umaLinha;
    QGridLayout *grade = ui->lay_pnlEdicaoDependente;
    const struct {
        QWidget *rotulo;
        QWidget *campo;
    } colunas[] = {{ui->lblCPFDependente, ui->edtCPFDependente},
                   {ui->lblNomeDependente, ui->edtNomeDependente},
                   {ui->lblDtNascimento, ui->edtDtNascimento},
                   {ui->lblRelacaoDependencia, ui->cmbRelacaoDependencia},
                   {ui->lblValorDependente, ui->edtValorDependente}};
    for (const auto &c : colunas) {
        grade->removeWidget(c.rotulo);
        grade->removeWidget(c.campo);
    }
    for (int i = 0; i < 5; ++i) {
        // On two lines: CPF, name and birth date; then the relation under the
        // first two and the amount under the date.
        const int linha = umaLinha || i < 3 ? 0 : 2;
        const int coluna = umaLinha ? i : i < 3 ? i : i == 3 ? 0 : 2;
        const int largura = !umaLinha && i == 3 ? 2 : 1;
        grade->addWidget(colunas[i].rotulo, linha, coluna, 1, largura);
        grade->addWidget(colunas[i].campo, linha + 1, coluna, 1, largura);
    }
}

bool TfrmPlanoSaude::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == vista_) {
        if (evento->type() == QEvent::Resize && isVisible())
            ArrumaDependente();
        return false;
    }
    if (objeto == ui->cmbRelacaoDependencia && evento->type() == QEvent::KeyPress) {
        // The relation is typed by its code: Backspace, Enter and the digits
        // that begin a code. Any other character (a Space over the selected
        // relation, a letter) would leave a text that no code matches, and an
        // empty one clears the relation on the way out: it changes nothing.
        auto *tecla = static_cast<QKeyEvent *>(evento);
        const QString texto = tecla->text();
        if (!texto.isEmpty() && texto.at(0).isPrint()
            && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            && !QStringLiteral("013468").contains(texto.at(0)))
            return true;
    }
    if (objeto == ui->grdDependente || objeto == ui->grdDependente->viewport()) {
        // Enter or a double click on a row of the list: its fields, where it
        // is changed.
        const bool enter = evento->type() == QEvent::KeyPress
                           && (static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Return
                               || static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Enter)
                           && !(static_cast<QKeyEvent *>(evento)->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
        if ((enter && objeto == ui->grdDependente)
            || (evento->type() == QEvent::MouseButtonDblClick && objeto == ui->grdDependente->viewport())) {
            Foca(ui->edtCPFDependente);
            return true;
        }
        return QWidget::eventFilter(objeto, evento);
    }
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Escape) {
        // Esc never leaves the screen; it asks before throwing a row away.
        // A new row with nothing typed in it has nothing to lose: it goes
        // without a question.
        if (editandoDependente_
            && (DependenteEmBranco()
                || TFormMessageZorv::MostraMensagem(QStringLiteral("Deseja cancelar as alterações?"),
                                                    QStringLiteral("Cancelar"), 0x20 | 4)
                       == 6))
            CancelaDependente();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void TfrmPlanoSaude::btnExcluiDependenteClick()
{
    if (editandoDependente_ && dependente_->Id() <= 0) {
        const QString nome = dependente_->Dependente()->Nome().Nome();
        if (Pergunta(260, nome) == 6)
            CancelaDependente();
        return;
    }
    if (cdsDependente_->RecordCount() == 0)
        return;
    const QString nome = cdsDependente_->FieldByName(QStringLiteral("nome"))->AsString();
    if (Pergunta(260, nome) != 6)
        return;
    const int id = cdsDependente_->FieldByName(kId)->AsInteger();
    if (id > 0) {
        TqmtDependentePlanoSaude dependente(titular_.get());
        dependente.SetId(id);
        dependenteDao_->Exclui(dependente);
    }
    const bool tinhaFoco = ui->btnExcluiDependenteAtivo->hasFocus();
    CarregaDependentes();
    // The last one gone, the button the cursor was on is no more: the cursor
    // stays on the list.
    if (tinhaFoco && !ui->btnExcluiDependenteAtivo->isEnabled())
        Foca(ui->grdDependente);
}

// ---- counters ----

void TfrmPlanoSaude::AtualizaContadorOperadora()
{
    // Loading and undo fill the objects without notifying: the fields show
    // them again by binding.
    AssociaCampos(true);
    const int total = cdsOperadora_->RecordCount();
    if (total == 0)
        ui->lblContadorOperadora->setText(QStringLiteral("1/1"));
    else if (operadora_->Id() <= 0)
        ui->lblContadorOperadora->setText(Contador(total + 1, total + 1));
    else
        ui->lblContadorOperadora->setText(Contador(cdsOperadora_->RecNo(), total));
    AtualizaContadorTitular();
}

void TfrmPlanoSaude::AtualizaContadorTitular()
{
    ui->edtCPFTitular->SetNi(titular_->Titular());
    ui->edtNomeTitular->AssociaDado(&titular_->Titular()->Nome());
    ui->edtTitularValor->AssociaDado(titular_->ValorPago());
    const int total = cdsTitular_->RecordCount();
    if (total == 0)
        ui->lblContadorTitular->setText(QStringLiteral("1/1"));
    else if (titular_->Id() <= 0)
        ui->lblContadorTitular->setText(Contador(total + 1, total + 1));
    else
        ui->lblContadorTitular->setText(Contador(cdsTitular_->RecNo(), total));
    AtualizaContadorDependente();
}

void TfrmPlanoSaude::AtualizaContadorDependente()
{
    const int total = cdsDependente_->RecordCount();
    if (editandoDependente_ && dependente_ && dependente_->Id() <= 0)
        ui->lblContadorDependente->setText(Contador(total + 1, total + 1));
    else
        ui->lblContadorDependente->setText(total == 0 ? QStringLiteral("1/1")
                                                      : Contador(cdsDependente_->RecNo(), total));
    HabilitaBotoes();
    AtualizaTotalPago();
}

void TfrmPlanoSaude::AtualizaTotalPago()
{
    // The dependants' sum is kept when the list is filled: walking the rows
    // here would move the grid.
    const Money total = titular_->ValorPago()->GetValor() + totalDependentes_;
    TMonetario soma;
    soma.SetValor(total);
    ui->edtTotalPago->setText(soma.GetTextoExibicao());
}

void TfrmPlanoSaude::HabilitaBotoes()
{
    const auto habilita = [](TZorvButton *primeiro, TZorvButton *anterior, TZorvButton *proximo, TZorvButton *ultimo,
                             TZorvButton *exclui, int total, int posicao, bool gravado) {
        primeiro->setEnabled(posicao > 1);
        anterior->setEnabled(posicao > 1);
        proximo->setEnabled(posicao < total);
        ultimo->setEnabled(posicao < total);
        exclui->setEnabled(gravado);
    };
    const int totalOp = cdsOperadora_->RecordCount();
    const bool opGravada = operadora_->Id() > 0;
    habilita(ui->btnPrimeiroOperadoraAtivo, ui->btnAnteriorOperadoraAtivo, ui->btnProximoOperadoraAtivo,
             ui->btnUltimoOperadoraAtivo, ui->btnExcluiOperadora, totalOp,
             opGravada ? cdsOperadora_->RecNo() : totalOp + 1, opGravada);
    const int totalTit = cdsTitular_->RecordCount();
    const bool titGravado = titular_->Id() > 0;
    habilita(ui->btnPrimeiroTitularAtivo, ui->btnAnteriorTitularAtivo, ui->btnProximoTitularAtivo,
             ui->btnUltimoTitularAtivo, ui->btnExcluiTitular, opGravada ? totalTit : 0,
             opGravada ? (titGravado ? cdsTitular_->RecNo() : totalTit + 1) : 1, opGravada && titGravado);
    ui->btnPesquisaOperadora->setEnabled(totalOp > 0);
    ui->btnPesquisaTitular->setEnabled(opGravada && totalTit > 0);
    ui->btnIncluiTitular->setEnabled(opGravada);
    ui->btnDesfazTitular->setEnabled(opGravada);
    // A holder being typed keeps the cursor in its panel (the bar is entered
    // only for a holder written): Tab from the operator goes on to its CPF,
    // and Alt+Insert and Alt+Backspace reach its "+" and undo meanwhile.
    for (TZorvButton *b : {ui->btnPesquisaTitular, ui->btnPrimeiroTitularAtivo, ui->btnAnteriorTitularAtivo,
                           ui->btnProximoTitularAtivo, ui->btnUltimoTitularAtivo, ui->btnIncluiTitular,
                           ui->btnExcluiTitular, ui->btnDesfazTitular})
        b->setFocusPolicy(opGravada && titGravado ? Qt::TabFocus : Qt::NoFocus);
    // A holder belongs to a stored operator: without one the holder's fields
    // take no Tab (entered, they would send the cursor back to the
    // operator's CNPJ, and Tab would go round the operator for ever), and
    // Tab from an operator left blank goes on out of the page. Only the
    // operator's being stored switches them, never its texts while typed.
    for (QWidget *w : {static_cast<QWidget *>(ui->edtCPFTitular), static_cast<QWidget *>(ui->edtNomeTitular),
                       static_cast<QWidget *>(ui->edtTitularValor)})
        w->setFocusPolicy(opGravada ? Qt::StrongFocus : Qt::ClickFocus);
    const bool titularGravado = titular_->Id() > 0;
    ui->btnIncluiDependente->setEnabled(titularGravado);
    ui->btnDesfazDependente->setEnabled(titularGravado);
    ui->btnExcluiDependenteAtivo->setEnabled(cdsDependente_->RecordCount() > 0
                                             || (editandoDependente_ && dependente_ && dependente_->Id() <= 0));
    // The list too: a holder not written has no dependants to choose.
    for (QWidget *w : {static_cast<QWidget *>(ui->grdDependente), static_cast<QWidget *>(ui->edtCPFDependente),
                       static_cast<QWidget *>(ui->edtNomeDependente), static_cast<QWidget *>(ui->edtDtNascimento),
                       static_cast<QWidget *>(ui->cmbRelacaoDependencia), static_cast<QWidget *>(ui->edtValorDependente)})
        w->setEnabled(titularGravado);
}

// ---- positioning ----

void TfrmPlanoSaude::Posiciona(const QString &chave, const QString &local, const QString &campo)
{
    if (!operadora_)
        return;
    const QScopedValueRollback<bool> guarda(movendo_, true);
    if (local == QLatin1String("53")) {
        if (campo == QLatin1String("cnpj"))
            Foca(ui->edtCNPJOperadora);
        return;
    }
    int operadora = 0;
    int titular = 0;
    if (local == QLatin1String("54")) {
        operadora = chave.toInt();
    } else if (local == QLatin1String("55")) {
        titular = chave.toInt();
        operadora = titularDao_->OperadoraDoTitular(chave);
    } else if (local == QLatin1String("56")) {
        auto proc = dependenteDao_->TitularDoDependente(chave.toInt());
        if (!proc)
            return;
        operadora = proc->param(QStringLiteral("TPT_TPO_ID_R")).asInt();
        titular = proc->param(QStringLiteral("TPT_ID_R")).asInt();
    } else {
        return;
    }
    VaiParaOperadora(operadora);
    if (titular > 0)
        VaiParaTitular(titular);
    if (local == QLatin1String("54")) {
        Foca(campo == QLatin1String("ans")    ? static_cast<QWidget *>(ui->edtRegistroANS)
             : campo == QLatin1String("nome") ? static_cast<QWidget *>(ui->edtNomeOperadora)
                                              : static_cast<QWidget *>(ui->edtCNPJOperadora));
    } else if (local == QLatin1String("55")) {
        Foca(campo == QLatin1String("nome")    ? static_cast<QWidget *>(ui->edtNomeTitular)
             : campo == QLatin1String("valor") ? static_cast<QWidget *>(ui->edtTitularValor)
                                               : static_cast<QWidget *>(ui->edtCPFTitular));
    } else {
        cdsDependente_->Locate(kId, chave.toInt(), {});
        ui->grdDependente->SetActiveFieldByName(campo);
        Foca(ui->grdDependente);
    }
}
