/*
 * Searches copies of two lists of the health-plan screen, with one base class for the common work
 * and one dialog per list. Each derived constructor sets up its widgets, calls Prepara to build
 * the table dados_ and wire the buttons, and then copies the screen's rows into it. A search only
 * changes the filter on that copy, with the text that MontaFiltro of the derived class returns.
 * The grid is attached to the data only while results are showing, and Linhas relies on this to
 * tell "not searched" from "found".
 */
#include "entry/FPesquisarPlanoSaude.h"

#include <QRegularExpressionValidator>

#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/uxClientDataSet.h"
#include "entry/FiltroPesquisaPlanoSaude.h"
#include "entry/GradeLista.h"
#include "model/Contribuinte.h"
#include "model/Erros.h"
#include "platform/dataset/Field.h"
#include "ui/Aparencia.h"
#include "ui/Excecoes.h"
#include "ui/TeclasDaLista.h"
#include "ui_FPesquisarPlanoSaude.h"
#include "ui_FPesquisarPlanoSaudeTitular.h"

namespace {

const QString kLinha = QStringLiteral("LINHA");

// Each row of the screen's list through `linha`; the list's current row is
// kept.
void PercorreLista(TDataSet *lista, const std::function<void()> &linha)
{
    // A missing or empty list gives no rows, and the window still opens.
    if (!lista || lista->RecordCount() == 0)
        return;
    // The list belongs to the screen, so walking it moves the screen's own cursor. The position is
    // saved here and set again after the loop; the callback itself must not move the list.
    const int atual = lista->RecNo();
    for (lista->First(); !lista->Eof(); lista->Next())
        linha();
    if (atual > 0)
        lista->SetRecNo(atual);
}

// Takes a number without check digits and its kind, and returns the text shown in the grid. The
// callers keep it in fields of 18 and 14 characters, the length of a punctuated CNPJ and CPF.
QString NumeroFormatado(const QString &numero, quint8 tipo)
{
    TContribuinte c(tipo);
    c.AtribuiNiSemDV(numero);
    return c.GetNiFormatado();
}

} // namespace

TPesquisaListaPlanoSaude::TPesquisaListaPlanoSaude(TPosiciona posiciona, QWidget *parent)
    : QDialog(parent), posiciona_(std::move(posiciona))
{
}

TPesquisaListaPlanoSaude::~TPesquisaListaPlanoSaude()
{
    // The derived ui object is already gone here, but it held only pointers: the grid itself lives
    // until the QWidget destructor. It would outlive fonte_ and dados_, so it is detached first.
    // grade_ is null if Prepara never ran.
    if (grade_)
        grade_->SetDataSource(nullptr);
}

// To be called once from the derived constructor, after setupUi has made the widgets and before
// any row is appended. The first of `caixas` gets the focus after a clear.
void TPesquisaListaPlanoSaude::Prepara(TuxDBGrid *grade, QPushButton *executar, QPushButton *limpar,
                                       QPushButton *localizar, QWidget *inativo,
                                       const QList<QPair<QString, int>> &campos, const QStringList &colunas,
                                       const QList<QLineEdit *> &caixas)
{
    aparencia::AplicaDialogo(this);
    grade_ = grade;
    localizar_ = localizar;
    inativo_ = inativo;
    caixas_ = caixas;
    dados_ = std::make_unique<TuxClientDataSet>();
    // LINHA and id come first in every row, so AppendRecord in the derived classes must give the
    // line number, the key and then the values in the order of `campos`.
    dados_->AddFieldDef(kLinha, ftInteger);
    dados_->AddFieldDef(QStringLiteral("id"), ftInteger);
    for (const auto &c : campos)
        dados_->AddFieldDef(c.first, ftString, c.second);
    dados_->CreateDataSet();
    fonte_ = std::make_unique<TDataSource>(dados_.get());

    PreparaGradeLista(grade, dados_.get(), colunas);
    // Enter on the list goes to its line, as a double click does.
    const auto posiciona = [this] {
        // The keyboard and the double click don't pass through the button, so its state is tested
        // here as well.
        if (Linhas() > 0 && localizar_->isEnabled())
            Protegido([this] { btnTbLocalizarClick(); });
    };
    grade->OnDblClick = posiciona;
    connect(executar, &QPushButton::clicked, this, [this] { Protegido([this] { btnTbExecutarClick(); }); });
    connect(limpar, &QPushButton::clicked, this, [this] { Protegido([this] { btnTbLimparClick(); }); });
    connect(localizar, &QPushButton::clicked, this, [this] { Protegido([this] { btnTbLocalizarClick(); }); });
    LigaAtalhosPesquisa(this, executar, limpar, localizar);
    teclasdalista::Liga(grade, posiciona);
    // The grid stays empty until the first search.
    AtivaPosicionar(false);
}

int TPesquisaListaPlanoSaude::Linhas() const
{
    // The table is full from the start, so its count alone would be misleading: with 40 rows
    // copied, this gives 0 before the first search, then the number of matches, and 0 again after
    // a clear.
    return grade_ && grade_->DataSource() ? dados_->RecordCount() : 0;
}

void TPesquisaListaPlanoSaude::AtivaPosicionar(bool ativo)
{
    localizar_->setEnabled(ativo);
    localizar_->setVisible(ativo);
    inativo_->setVisible(!ativo);
}

void TPesquisaListaPlanoSaude::btnTbExecutarClick()
{
    dados_->DisableControls();
    // Detached while the filter changes, and attached again below even when nothing was found.
    grade_->SetDataSource(nullptr);
    // The old filter goes off before the new text is set, so each search starts from the whole
    // copy and not from the previous matches.
    dados_->SetFiltered(false);
    dados_->SetFilter(MontaFiltro());
    dados_->SetFiltered(true);
    // The row that was current may have been filtered out, so the cursor moves to the first match.
    dados_->First();
    grade_->SetDataSource(fonte_.get());
    dados_->EnableControls();
    const bool achou = dados_->RecordCount() > 0;
    AtivaPosicionar(achou);
    if (!achou)
        TErro::ExibeMensagem(TErro::FormataMensagem(292, QString()), TErro::Aviso);
}

void TPesquisaListaPlanoSaude::btnTbLimparClick()
{
    for (QLineEdit *caixa : caixas_)
        caixa->clear();
    // Only the grid is detached. The rows are loaded just once, in the constructor, so emptying
    // the table here would leave later searches nothing to find.
    grade_->SetDataSource(nullptr);
    AtivaPosicionar(false);
    if (!caixas_.isEmpty())
        caixas_.first()->setFocus();
}

void TPesquisaListaPlanoSaude::btnTbLocalizarClick()
{
    if (Linhas() == 0)
        return;
    // The key is read first, then the dialog is accepted, and the screen moves last, when this
    // window is already hidden. The object still exists at that point, because exec in Abre
    // returns only after this handler has ended.
    const qint32 chave = dados_->FieldByName(QStringLiteral("id"))->AsInteger();
    accept();
    if (posiciona_)
        posiciona_(chave);
}

// ---- operators ----

TfrmPesquisarPlanoSaude::TfrmPesquisarPlanoSaude(TDataSet *operadoras, TPosiciona posiciona, QWidget *parent)
    : TPesquisaListaPlanoSaude(std::move(posiciona), parent), ui(std::make_unique<Ui::TfrmPesquisarPlanoSaude>())
{
    ui->setupUi(this);
    // Up to six digits, and an empty box is accepted too.
    ui->isfANS->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), this));
    Prepara(ui->grdDbgPS, ui->btnTbExecutar, ui->btnTbLimpar, ui->btnTbLocalizar, ui->TbLocalizarInativo,
            {{QStringLiteral("CNPJ"), 12}, {QStringLiteral("RegistroANS"), 7}, {QStringLiteral("Nome"), 150},
             {QStringLiteral("CNPJDV"), 18}},
            {QStringLiteral("CNPJDV\t21\t  CNPJ"), QStringLiteral("RegistroANS\t12\tRegistro ANS"),
             QStringLiteral("Nome\t60\t Nome empresarial")},
            {ui->isfCNPJ, ui->isfANS, ui->isfNome});
    int linha = 0;
    PercorreLista(operadoras, [&] {
        const QString cnpj = operadoras->FieldByName(QStringLiteral("CNPJ"))->AsString().trimmed();
        // One value per field in the order given to Prepara. The bare CNPJ is kept beside the
        // formatted one, which is the one the grid shows.
        dados_->AppendRecord({++linha, operadoras->FieldByName(QStringLiteral("Id"))->AsInteger(), cnpj,
                              operadoras->FieldByName(QStringLiteral("RegistroAns"))->AsString().trimmed(),
                              operadoras->FieldByName(QStringLiteral("Nome"))->AsString().trimmed(),
                              NumeroFormatado(cnpj, TipoNiCnpj)});
    });
}

TfrmPesquisarPlanoSaude::~TfrmPesquisarPlanoSaude() = default;

// Modal: it returns when the window closes. The operators are read only while the dialog is being
// built, so later changes to the screen's list don't reach an open search.
void TfrmPesquisarPlanoSaude::Abre(TDataSet *operadoras, TPosiciona posiciona, QWidget *parent)
{
    TfrmPesquisarPlanoSaude janela(operadoras, std::move(posiciona), parent);
    janela.exec();
}

QString TfrmPesquisarPlanoSaude::MontaFiltro() const
{
    return MontaFiltroOperadora(ui->isfCNPJ->text().trimmed(), ui->isfANS->text().trimmed(),
                                ui->isfNome->text().trimmed());
}

// ---- holders ----

TfrmPesquisarPlanoSaudeTitular::TfrmPesquisarPlanoSaudeTitular(TDataSet *titulares, TPosiciona posiciona,
                                                               QWidget *parent)
    : TPesquisaListaPlanoSaude(std::move(posiciona), parent),
      ui(std::make_unique<Ui::TfrmPesquisarPlanoSaudeTitular>())
{
    ui->setupUi(this);
    Prepara(ui->grdDbgPS, ui->btnTbExecutar, ui->btnTbLimpar, ui->btnTbLocalizar, ui->TbLocalizarInativo,
            {{QStringLiteral("CPF"), 11}, {QStringLiteral("Nome"), 60}, {QStringLiteral("CPFDV"), 14}},
            {QStringLiteral("CPFDV\t23\t  CPF"), QStringLiteral("Nome\t60\t Nome")}, {ui->isfCPF, ui->isfNome});
    int linha = 0;
    PercorreLista(titulares, [&] {
        // Keeps the nine base digits, as NumeroFormatado wants no check digits: "12345678909"
        // becomes "123456789". The list must hold the CPF without punctuation for this cut to be
        // right.
        const QString cpf = titulares->FieldByName(QStringLiteral("CPF"))->AsString().trimmed().left(9);
        dados_->AppendRecord({++linha, titulares->FieldByName(QStringLiteral("Id"))->AsInteger(), cpf,
                              titulares->FieldByName(QStringLiteral("Nome"))->AsString().trimmed(),
                              NumeroFormatado(cpf, TipoNiCpf)});
    });
}

TfrmPesquisarPlanoSaudeTitular::~TfrmPesquisarPlanoSaudeTitular() = default;

// The operator key is only compared with 0 and selects nothing: the caller must pass `titulares`
// already limited to that operator.
void TfrmPesquisarPlanoSaudeTitular::Abre(TDataSet *titulares, qint32 operadora, TPosiciona posiciona,
                                          QWidget *parent)
{
    if (operadora == 0)
        return;
    TfrmPesquisarPlanoSaudeTitular janela(titulares, std::move(posiciona), parent);
    janela.exec();
}

QString TfrmPesquisarPlanoSaudeTitular::MontaFiltro() const
{
    return MontaFiltroTitular(ui->isfCPF->text().trimmed(), ui->isfNome->text().trimmed());
}
