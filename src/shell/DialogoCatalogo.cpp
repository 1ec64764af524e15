/*
 * Runs a catalogue list with filters and a quick search for the dialogs derived from it. The rows
 * live twice: the model holds the result of the SQL, and a client data set holds the copy the grid
 * shows, tied to the model by the row number in LINHA. A typed filter builds a new statement,
 * reopens the model and copies its rows again through MostraLista. Prepara has to run once, after
 * the derived dialog has built its widgets, since the list, the OK button and the events are
 * connected there.
 */
#include "shell/DialogoCatalogo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/uxClientDataSet.h"
#include "model/Util.h"
#include "ui/Aparencia.h"
#include "ui/Excecoes.h"
#include "ui/TeclasDaLista.h"

const QString SqlOrdemCatalogo = QStringLiteral("order by IN_PF_PJ, NR_PF_PJ");

namespace {

// The grid's data: the row number of the catalogue list, then what it shows.
const QString kLinha = QStringLiteral("LINHA");
// MostraLista appends the values by position, so this order must match the fields that Prepara
// defines after LINHA.
const QStringList kCamposMostrados = {QStringLiteral("CPF_CNPJ"), QStringLiteral("NM_NM_EMPR"), QStringLiteral("AN_RETENCA")};

} // namespace

TDialogoCatalogo::TDialogoCatalogo(QWidget *dono) : QDialog(dono)
{
    // The short tick only checks whether the typing pause is over; the pause itself is measured by
    // ultimaTecla_.
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &TDialogoCatalogo::TimerBusca);
}

TDialogoCatalogo::~TDialogoCatalogo()
{
    // The members dados_ and fonte_ are destroyed before the QWidget base deletes the child
    // widgets, so the grid would be left pointing at a dead source and at a callback into a
    // half-destroyed dialog. Both links are cut first. A dialog that never ran Prepara has no grid
    // to detach.
    if (grade_) {
        grade_->OnAfterLayout = nullptr;
        grade_->SetDataSource(nullptr);
    }
}

void TDialogoCatalogo::Prepara(TuxDBGrid *grade, QLineEdit *numero, QLineEdit *nome, QLineEdit *ano, QPushButton *ok,
                               const QList<Coluna> &colunas, bool marcas)
{
    grade_ = grade;
    edtNumero_ = numero;
    edtNome_ = nome;
    edtAno_ = ano;
    btnOk_ = ok;
    colunas_ = colunas;

    dados_ = std::make_unique<TuxClientDataSet>();
    dados_->AddFieldDef(kLinha, ftInteger);
    dados_->AddFieldDef(QStringLiteral("CPF_CNPJ"), ftString, 18);
    dados_->AddFieldDef(QStringLiteral("NM_NM_EMPR"), ftString, 150);
    dados_->AddFieldDef(QStringLiteral("AN_RETENCA"), ftString, 4);
    // SELECTED is a calculated field, so the records that MostraLista appends carry no value for
    // it.
    if (marcas) {
        dados_->AddCalculatedField(QStringLiteral("SELECTED"), ftBoolean);
        dados_->SetControlType({QStringLiteral("SELECTED;CheckBox;True;False")});
    }
    dados_->CreateDataSet();
    fonte_ = std::make_unique<TDataSource>(dados_.get());

    QStringList selecionados;
    // Each column becomes field, tab, width, tab, title: the first one of the open dialog gives
    // CPF_CNPJ, 17 and CPF/CNPJ.
    for (const Coluna &c : colunas_)
        selecionados << c.campo + QLatin1Char('\t') + QString::number(c.largura) + QLatin1Char('\t') + c.titulo;
    grade_->SetUseTFields(false);
    grade_->SetSelected(selecionados);
    if (marcas)
        grade_->SetControlType({QStringLiteral("SELECTED;CheckBox;True;False")});
    TuxDBGridOptions opcoes = dgBit(dgTitles) | dgBit(dgIndicator) | dgBit(dgColLines) | dgBit(dgRowLines) | dgBit(dgTabs) | dgBit(dgRowSelect)
        | dgBit(dgAlwaysShowSelection) | dgBit(dgConfirmDelete) | dgBit(dgCancelOnExit) | dgBit(dgTrailingEllipsis);
    if (marcas) {
        opcoes |= dgBit(dgMultiSelect);
        grade_->SetMultiSelectOptions(msoBit(msoAutoUnselect) | msoBit(msoShiftSelect));
    }
    grade_->SetOptions(opcoes);
    grade_->SetReadOnly(true);
    aparencia::AplicaGradeLista(grade_, dados_.get(), kLinha, [this] { AoPintar(); });
    // Without a name column colunaNome_ stays -1 and AjustaColunaNome does nothing.
    for (int i = 0; i < colunas_.size(); ++i)
        if (colunas_.at(i).campo == QLatin1String("NM_NM_EMPR"))
            colunaNome_ = i;
    grade_->OnAfterLayout = [this] { AjustaColunaNome(); };
    grade_->OnDblClick = [this] {
        if (OkHabilitado())
            Protegido([this] { Confirma(); });
    };
    grade_->SetDataSource(fonte_.get());

    SomenteDigitosFiltro(edtNumero_);
    SomenteDigitosFiltro(edtAno_);
    // textEdited comes from the user's typing only, so a text set by the program does not run the
    // query again.
    for (QLineEdit *edicao : {edtNumero_, edtNome_, edtAno_})
        connect(edicao, &QLineEdit::textEdited, this, [this] { Protegido([this] { AplicaFiltro(); }); });
    // The grid gets the keys and its viewport gets resizes of its own, so the filter watches both.
    grade_->installEventFilter(this);
    grade_->viewport()->installEventFilter(this);
    // The dialog answers Enter and Esc from its list as from anywhere else.
    teclasdalista::Liga(grade_, [this] { Enter(); });
    connect(btnOk_, &QPushButton::clicked, this, [this] { Protegido([this] { Confirma(); }); });
}

bool TDialogoCatalogo::AbreLista(const QString &sql)
{
    // The rows are copied even when the statement failed, so that the grid shows what the model
    // holds now and not the rows of an earlier list.
    const bool ok = modelo_.Abre(sql);
    MostraLista();
    return ok;
}

void TDialogoCatalogo::MostraLista()
{
    if (!dados_)
        return;
    // The row numbers start again from 0 with each fill, so ticks kept from the old records would
    // point at other declarations.
    grade_->UnselectAll();
    // The grid is held still while the records are replaced; EnableControls must follow, or it
    // would stay frozen on the old picture.
    dados_->DisableControls();
    dados_->EmptyDataSet();
    for (int linha = 0; linha < modelo_.rowCount(); ++linha) {
        QVariantList valores{linha};
        for (const QString &campo : kCamposMostrados)
            valores << modelo_.Campo(linha, campo).toString();
        dados_->AppendRecord(valores);
    }
    dados_->First();
    dados_->EnableControls();
    AjustaColunaNome();
}

// Gives the name column what the other columns leave. With a viewport of 600, the others taking
// 170 with their lines and a line of 1, it gets 429; a minimum of 36 characters of 7 pixels plus
// 4, which is 256, would win only in a narrower grid.
void TDialogoCatalogo::AjustaColunaNome()
{
    if (!grade_ || colunaNome_ < 0)
        return;
    // The indicator column comes before the data columns, so the index in colunas_ is shifted by
    // it.
    const int coluna = grade_->IndicatorColCount() + colunaNome_;
    if (coluna >= grade_->ColCount())
        return;
    const int linha = grade_->HasOption(dgColLines) ? grade_->GridLineWidth() : 0;
    int outras = 0;
    for (int c = 0; c < grade_->ColCount(); ++c)
        if (c != coluna)
            outras += grade_->ColWidths(c) + linha;
    // Never narrower than the width the dialog gives it in characters.
    const int minima = colunas_.at(colunaNome_).largura * grade_->fontMetrics().horizontalAdvance(QLatin1Char('0')) + 4;
    const int largura = std::max(minima, grade_->viewport()->width() - outras - linha);
    // Setting a width can lay the grid out again and call this method through OnAfterLayout; an
    // unchanged width is left alone so that this comes to an end.
    if (grade_->ColWidths(coluna) != largura)
        grade_->SetColWidths(coluna, largura);
}

int TDialogoCatalogo::LinhaAtual() const
{
    if (!dados_ || dados_->RecordCount() == 0)
        return -1;
    // The answer is the row in the model, read from the record itself, so it can be passed
    // straight to modelo_.Campo.
    return dados_->FieldByName(kLinha)->AsInteger();
}

void TDialogoCatalogo::SetLinhaAtual(int linha)
{
    if (!dados_ || linha < 0 || linha >= modelo_.rowCount())
        return;
    dados_->Locate(kLinha, linha, {});
}

void TDialogoCatalogo::HabilitaOk(bool valor)
{
    if (btnOk_)
        btnOk_->setEnabled(valor);
}

bool TDialogoCatalogo::OkHabilitado() const
{
    return btnOk_ && btnOk_->isEnabled();
}

QWidget *TDialogoCatalogo::ControleAtivo() const
{
    QWidget *foco = QApplication::focusWidget();
    // A focus in another window counts as none, and AplicaFiltro then shows no message about an
    // empty result.
    return foco && foco->window() == this ? foco : nullptr;
}

void TDialogoCatalogo::AplicaFiltro()
{
    AntesDoFiltro();
    // On a true answer the filter stops here and the list stays as it was; the second argument
    // tells the check whether the number is being typed at this moment.
    if (NumeroComDVCorreto(edtNumero_->text(), ControleAtivo() == edtNumero_))
        return;
    // Taken before the new statement is opened, because it is the way back when nothing matches.
    const QString anterior = modelo_.Sql();
    const QString filtro = MontaFiltroCatalogo(edtNumero_->text(), edtNome_->text(), edtAno_->text(), Exercicio());
    QString sql = LinhaSelect();
    if (!filtro.isEmpty())
        sql += QStringLiteral("\nwhere ") + filtro;
    sql += QLatin1Char('\n') + SqlOrdemCatalogo;
    modelo_.Abre(sql);
    if (modelo_.rowCount() == 0) {
        // Nothing matches: the previous list comes back and the user is told
        // which filter found nothing.
        modelo_.Abre(anterior);
        // The old rows are back on screen before the message opens. The base ListaVazia still
        // turns OK off, and it stays off until the next filter passes through AntesDoFiltro.
        MostraLista();
        ListaVazia();
        QWidget *ativo = ControleAtivo();
        if (ativo == edtNumero_)
            AvisoDeclaracaoNaoEncontrada(0);
        else if (ativo == edtNome_)
            AvisoDeclaracaoNaoEncontrada(1);
        else if (ativo == edtAno_)
            AvisoDeclaracaoNaoEncontrada(2);
        return;
    }
    MostraLista();
}

void TDialogoCatalogo::BuscaRapida(const QString &texto)
{
    // Digits typed in quick succession add up, and each one restarts the pause: 1 and then 2
    // within it search for 12, not for 1 and then 2.
    buscaRapida_ += texto;
    ultimaTecla_.start();
    timer_.start();
}

void TDialogoCatalogo::TimerBusca()
{
    // Until more than 864 ms have passed since the last key, or while the grid is disabled, the
    // timer keeps ticking and the typed digits are kept.
    if (!grade_ || !grade_->isEnabled() || !ultimaTecla_.isValid() || ultimaTecla_.elapsed() <= 864)
        return;
    timer_.stop();
    const int n = modelo_.rowCount();
    const int atual = LinhaAtual();
    // Looks below the current row only, so typing the same digits again moves on to the next
    // match. From an empty selection, where LinhaAtual is -1, it starts at row 0.
    const auto procura = [&](const QString &tipo) {
        for (int linha = atual + 1; linha < n; ++linha)
            if (modelo_.Campo(linha, QStringLiteral("IN_PF_PJ")).toString() == tipo
                && modelo_.Campo(linha, QStringLiteral("NR_PF_PJ")).toString().startsWith(buscaRapida_))
                return linha;
        return -1;
    };
    // Rows of type 1 are tried before those of type 2. If neither has a match below, the whole
    // list is searched from the top by the number as shown.
    int achada = procura(QStringLiteral("1"));
    if (achada < 0)
        achada = procura(QStringLiteral("2"));
    if (achada < 0)
        for (int linha = 0; linha < n && achada < 0; ++linha)
            if (modelo_.Campo(linha, QStringLiteral("CPF_CNPJ")).toString().startsWith(buscaRapida_))
                achada = linha;
    if (achada >= 0)
        SetLinhaAtual(achada);
    // Cleared whether or not a row was found, so the next digit starts a new search.
    buscaRapida_.clear();
}

void TDialogoCatalogo::Enter()
{
    if (OkHabilitado())
        Protegido([this] { Confirma(); });
}

void TDialogoCatalogo::keyPressEvent(QKeyEvent *evento)
{
    // Enter stops here even while OK is inactive; passed on, QDialog would press its default
    // button.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        Enter();
        return;
    }
    QDialog::keyPressEvent(evento); // Esc: Cancelar
}

bool TDialogoCatalogo::eventFilter(QObject *objeto, QEvent *evento)
{
    if (grade_ && (objeto == grade_ || objeto == grade_->viewport())
        && (evento->type() == QEvent::Resize || evento->type() == QEvent::Show))
        AjustaColunaNome();
    if (objeto == grade_ && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        const QString texto = tecla->text();
        // A digit is consumed, so the grid does not handle it as well; other keys go on to the
        // usual handling.
        if (!texto.isEmpty() && texto.at(0).isDigit()) {
            BuscaRapida(texto);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
