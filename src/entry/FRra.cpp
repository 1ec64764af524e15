/*
 * Edits one record at a time, read and written through dao_. The fields are bound by pointer to
 * rra_, the item being worked on, while rraGuardado_ is the copy that undo returns to. The four
 * navigation buttons share one path: take in what is being typed, save the item if it changed,
 * load another, clear the change flags, then let AtualizaTela rebind the fields, recount and renew
 * the copy. AssociaZorv must run first, since most methods use rra_ and dao_ without a check;
 * Desassocia ends the work.
 */
#include "entry/FRra.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>

#include "controlsuite/Uxdbcomb.h"
#include "controlsuite/uxdbdatetimepicker.h"
#include "database/qmtRraDAO.h"
#include "entry/GlifosBotoes.h"
#include "entry/RoteadorFoco.h"
#include "model/Erros.h"
#include "model/Zorv.h"
#include "model/qmtRra.h"
#include "model/qmtRraFactory.h"
#include "platform/text/DateTimeValue.h"
#include "platform/os/WaitCursor.h"
#include "ui/Digitacao.h"
#include "ui/ZorvButton.h"
#include "ui/ZorvEdit.h"
#include "ui/ZorvGridMeses.h"
#include "ui_FRra.h"

namespace {

const QString kCodigoReceita = QStringLiteral("1889");
// This text parses as a valid date, yet AtualizaTela treats it as no date, so it has to be
// compared by name.
const QString kSemData = QStringLiteral("30/12/1899");
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

} // namespace

TfrmRra::TfrmRra(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TfrmRra>())
{
    ui->setupUi(this);
    uxAbreSemEscolha(ui->cmbCodReceita);
    ui->cmbCodReceita->addItem(kCodigoReceita);
    ui->edtCpfBeneficiario->SetTipoDeDado(TTipoDeDado::ApenasNumeros);
    // A CPF has 11 digits. The lawyer's field takes 14, which leaves room for a CNPJ as well.
    ui->edtCpfBeneficiario->setMaxLength(11);
    ui->edtNIAdvogado->SetTipoDeDado(TTipoDeDado::ApenasNumeros);
    ui->edtNIAdvogado->setMaxLength(14);
    ui->edtNomeAdvogado->setMaxLength(60);
    ui->cmbDataMolestia->SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ui->cmbDataMolestia->SetEpoch(1950);
    ui->cmbDataMolestia->setContextMenuPolicy(Qt::NoContextMenu);
    for (TZorvCustomEdit *e : {static_cast<TZorvCustomEdit *>(ui->edtCpfBeneficiario),
                               static_cast<TZorvCustomEdit *>(ui->edtNomeBeneficiario),
                               static_cast<TZorvCustomEdit *>(ui->edtNaturezaRra),
                               static_cast<TZorvCustomEdit *>(ui->edtNrProcesso),
                               static_cast<TZorvCustomEdit *>(ui->edtNIAdvogado),
                               static_cast<TZorvCustomEdit *>(ui->edtNomeAdvogado)}) {
        // Enter, or a key the field refuses (the one after a full CPF), goes on.
        e->SetAutoAvanco(true);
        e->SetAvancaNaRecusa(true);
    }
    // The form's Tab order puts the record bar above the beneficiary's CPF,
    // reached from it with Shift+Tab, and the lawyer's buttons before the
    // lawyer's CPF (off while there is no lawyer, so a new record's typing
    // runs from field to field and into the grid); a click leaves the focus
    // where it is. The button the cursor stands on shows it.
    CriaBotoes();
    LigaEventos();
}

TfrmRra::~TfrmRra()
{
    Desassocia();
}

void TfrmRra::CriaBotoes()
{
    // One row for each button: the widget, its glyph and the method a click runs. The loop below
    // does the wiring, so a new button needs only its row.
    const struct {
        TZorvButton *botao;
        char glifo;
        void (TfrmRra::*acao)();
    } botoes[] = {{ui->btnPesquisaBeneficiario, 's', &TfrmRra::btnPesquisaClick},
                  {ui->btnPrimeiroBeneficiarioAtivo, 'f', &TfrmRra::btnPrimeiroClick},
                  {ui->btnAnteriorBeneficiarioAtivo, 'p', &TfrmRra::btnAnteriorClick},
                  {ui->btnProximoBeneficiarioAtivo, 'n', &TfrmRra::btnProximoClick},
                  {ui->btnUltimoBeneficiarioAtivo, 'l', &TfrmRra::btnUltimoClick},
                  {ui->btnIncluiBeneficiario, 'a', &TfrmRra::btnIncluiClick},
                  {ui->btnExcluiBeneficiario, 'd', &TfrmRra::btnExcluiClick},
                  {ui->btnDesfazBeneficiario, 'u', &TfrmRra::btnDesfazClick},
                  {ui->btnExcluiAdvogado, 'd', &TfrmRra::btnExcluiAdvogadoClick},
                  {ui->btnDesfazAdvogado, 'u', &TfrmRra::btnDesfazAdvogadoClick}};
    for (const auto &b : botoes) {
        PreparaBotaoBarra(b.botao, b.glifo);
        // Copied by value into the lambda, because the table is local and gone by the time of a
        // click.
        const auto acao = b.acao;
        connect(b.botao, &TZorvButton::clicked, this, [this, acao] {
            // Several of these methods use rra_ unchecked, so a click after Desassocia has to stop
            // here.
            if (rra_)
                TRoteadorFoco::Protege([&] { (this->*acao)(); });
        });
    }
}

void TfrmRra::LigaEventos()
{
    TRoteadorFoco::AoSair(ui->edtCpfBeneficiario, [this](QWidget *) {
        // The name is looked up only for a number that is filled in and a beneficiary flagged as
        // changed, so passing through the field of a freshly loaded record leaves its name alone.
        if (rra_ && !ui->edtCpfBeneficiario->text().trimmed().isEmpty() && rra_->Beneficiario()->Alterado())
            NomeConhecido(false);
        return true;
    });
    TRoteadorFoco::AoSair(ui->edtNIAdvogado, [this](QWidget *) {
        if (rra_ && !ui->edtNIAdvogado->text().trimmed().isEmpty() && rra_->Advogado()->Alterado())
            NomeConhecido(true);
        // The lawyer buttons depend on whether there is a lawyer's number, which may just have
        // been typed or erased.
        HabilitaBotoes();
        return true;
    });
    TRoteadorFoco::AoSair(ui->edtNomeAdvogado, [this](QWidget *) {
        HabilitaBotoes();
        return true;
    });
    TRoteadorFoco::AoSair(ui->cmbDataMolestia, [this](QWidget *) {
        if (!rra_)
            return true;
        const double valor = ui->cmbDataMolestia->Value();
        // Values up to 1 stand for an empty date and become an empty text. The record is written
        // only when the text differs, so merely passing through the field does not touch it.
        const QString texto = valor > 1 ? datetimevalue::toDate(valor).toString(kFormatoData) : QString();
        if (texto != rra_->DataLaudo()->GetTexto())
            rra_->DataLaudo()->SetTexto(texto);
        return true;
    });
    TRoteadorFoco::AoSair(ui->ZorvGridRra1, {});
    // Leaving the identification or the grid writes the item; a refusal has
    // put its message up and the focus on the field to mend.
    TRoteadorFoco::AoSairDaArea(ui->pnlIdentificacao, [this](QWidget *destino) {
        // SalvaRra returns true when there is nothing to save, so only a failed validation counts
        // as a refusal.
        return TRoteadorFoco::SaiDoRegistro(this, destino, [this] { return SalvaRra(); });
    });
    TRoteadorFoco::AoSairDaArea(ui->ZorvGridRra1, [this](QWidget *destino) {
        return TRoteadorFoco::SaiDoRegistro(this, destino, [this] { return SalvaRra(); });
    });
    connect(ui->chkMolestia, &QCheckBox::clicked, this, [this](bool marcado) {
        if (!rra_)
            return;
        const QString indicador = marcado ? QStringLiteral("S") : QStringLiteral("N");
        // Set only on a real difference, as with the date, because Modificado looks at this
        // field's own flag.
        if (rra_->Molestia()->GetTexto() != indicador)
            rra_->Molestia()->SetTexto(indicador);
        // Unticking also empties the date in the record; AtualizaMolestia below clears only the
        // control.
        if (!marcado)
            rra_->DataLaudo()->SetTexto(QString());
        AtualizaMolestia();
        HabilitaBotoes();
    });
    ui->cmbDataMolestia->OnDropDown = [this](QObject *) {
        // With no date chosen yet, the calendar opens on 1 January of the declaration's year:
        // "2010" gives 01/01/2010. A year that does not read as a number becomes 0, which QDate
        // rejects, and nothing is stored.
        if (ui->cmbDataMolestia->Value() <= 1 && zorv_) {
            const QDate inicio(zorv_->GetAnoCalendario().toInt(), 1, 1);
            if (inicio.isValid())
                ui->cmbDataMolestia->StoreDateTime(datetimevalue::fromDate(inicio));
        }
    };
}

void TfrmRra::AssociaCampos(bool liga)
{
    // The fields get addresses inside rra_, or null to let go of them. Calling it again with true
    // is also how AtualizaTela makes the fields show an item that was refilled in place.
    TqmtRra *r = liga ? rra_.get() : nullptr;
    ui->edtCpfBeneficiario->SetNi(r ? r->Beneficiario() : nullptr);
    ui->edtNomeBeneficiario->AssociaDado(r ? &r->Beneficiario()->Nome() : nullptr);
    ui->edtNaturezaRra->AssociaDado(r ? r->Natureza() : nullptr);
    ui->edtNrProcesso->AssociaDado(r ? r->Processo() : nullptr);
    ui->edtNIAdvogado->SetNi(r ? r->Advogado() : nullptr);
    ui->edtNomeAdvogado->AssociaDado(r ? &r->Advogado()->Nome() : nullptr);
    ui->ZorvGridRra1->SetRra(r);
}

void TfrmRra::AssociaZorv(TZorv *zorv, quint8 tipo)
{
    // zorv must not be null. Both records are created with the same type, so that GuardaCopia and
    // DesfazRra can copy field by field between them.
    zorv_ = zorv;
    tipo_ = tipo;
    rra_ = TRraTipoFactory::CriaRra(zorv, tipo);
    rraGuardado_ = TRraTipoFactory::CriaRra(zorv, tipo);
    dao_ = std::make_unique<TqmtRraDAO>();
    const bool pessoa = zorv->GetContribuinte()->Tipo() == TipoNiCpf;
    // A person declarant has no serious-illness data on this screen.
    ui->pnlMolestia->setVisible(!pessoa);
    ui->ZorvGridRra1->SetMostraMolestia(!pessoa);
    const int ano = zorv->GetAnoCalendario().toInt();
    // The calendar goes no further than 31 December of the declaration's year; without a readable
    // year no limit is set.
    if (ano > 0)
        ui->cmbDataMolestia->SetMaxDate(datetimevalue::fromDate(QDate(ano, 12, 31)));
    const bool justica = tipo == 2;
    ui->lblIdentificacaoProcesso->setText(justica ? QStringLiteral("Identificação do processo")
                                                  : QStringLiteral("Identificação do processo/requerimento"));
    ui->lblNrProcesso->setText(justica ? QStringLiteral("Número do processo")
                                       : QStringLiteral("Número do processo/requerimento"));
    AssociaCampos(true);
    // The screen opens on a new item; the stored ones are a move away.
    MarcaNaoAlterado();
    AtualizaTela();
}

void TfrmRra::Desassocia()
{
    if (!rra_)
        return;
    // The fields must let go before the records they point into are destroyed.
    AssociaCampos(false);
    rra_.reset();
    rraGuardado_.reset();
    dao_.reset();
}

void TfrmRra::MostraFicha()
{
    // Needs AssociaZorv to have run, since the counter reads through dao_ and rra_.
    FocaCampo(QStringLiteral("cpfBeneficiario"));
    AtualizaContador();
    AtualizaTitulo();
}

void TfrmRra::showEvent(QShowEvent *event)
{
    // AtualizaTitulo does nothing while the screen is hidden, so a title passed over until now is
    // set here.
    QWidget::showEvent(event);
    if (rra_)
        AtualizaTitulo();
}

void TfrmRra::Posiciona(qint32 chave, const QString &campo)
{
    if (!rra_)
        return;
    // A key above zero loads that record in place of the one shown, which is not saved first. Any
    // other key keeps the current item and only moves the focus.
    if (chave > 0) {
        rra_->Limpa();
        rra_->SetId(chave);
        {
            WaitCursor espera;
            dao_->Carrega(*rra_);
        }
        MarcaNaoAlterado();
        AtualizaTela();
    }
    FocaCampo(campo);
}

void TfrmRra::RecarregaItem()
{
    // A new item has an Id below 1 and nothing stored to read back. For a stored one the load
    // replaces the changes on the screen, and clearing the flags keeps it from being saved again.
    if (!rra_ || rra_->Id() < 1)
        return;
    dao_->Carrega(*rra_);
    MarcaNaoAlterado();
    AtualizaTela();
}

bool TfrmRra::PodeFocar(QWidget *w) const
{
    // Accepts null, which is what FocaCampo passes for a field name it does not know.
    return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

void TfrmRra::FocaCampo(const QString &campo)
{
    QWidget *alvo = nullptr;
    // "valores:N": the values of month N, the grid on that month's line.
    int mes = 0;
    // "valores:3" gives month 3, the digits starting after the 8 characters of the prefix. Plain
    // "valores" leaves mes at 0: the grid gets the focus and its cell is not changed.
    if (campo.startsWith(QLatin1String("valores:")))
        mes = campo.mid(8).toInt();
    if (campo.isEmpty() || campo == QLatin1String("-1") || campo == QLatin1String("cpfBeneficiario"))
        alvo = ui->edtCpfBeneficiario;
    else if (campo == QLatin1String("nomeBeneficiario"))
        alvo = ui->edtNomeBeneficiario;
    else if (campo == QLatin1String("natureza"))
        alvo = ui->edtNaturezaRra;
    else if (campo == QLatin1String("processo"))
        alvo = ui->edtNrProcesso;
    else if (campo == QLatin1String("niAdvogado"))
        alvo = ui->edtNIAdvogado;
    else if (campo == QLatin1String("nomeAdvogado"))
        alvo = ui->edtNomeAdvogado;
    else if (campo == QLatin1String("data"))
        alvo = ui->cmbDataMolestia;
    else if (campo == QLatin1String("valores") || mes > 0)
        alvo = ui->ZorvGridRra1;
    // The date, for one, is disabled while the illness box is unticked; the focus then stays where
    // it was.
    if (!PodeFocar(alvo))
        return;
    alvo->setFocus(Qt::OtherFocusReason);
    // The grid keeps its current column, but at least column 1, and goes to the row numbered like
    // the month.
    if (alvo == ui->ZorvGridRra1 && mes >= 1 && mes <= 12)
        ui->ZorvGridRra1->SelecionaCelula(qMax(1, ui->ZorvGridRra1->Col()), mes);
}

void TfrmRra::NomeConhecido(bool advogado)
{
    TContribuinte *c = advogado ? rra_->Advogado() : rra_->Beneficiario();
    // The lookup goes by the number without check digits and by its type. A number with no known
    // name leaves the name already typed.
    const QString nome = dao_->NomeBeneficiario(c->GetNiSemDV(), c->Tipo());
    if (!nome.isEmpty())
        c->Nome().SetTexto(nome);
}

bool TfrmRra::Vazio() const
{
    // "N" counts as empty because unticking the box writes it. A stored record is not empty even
    // with its fields erased, since its Id is above zero; it therefore goes on to validation.
    const QString molestia = rra_->Molestia()->GetTexto();
    return rra_->Beneficiario()->GetNi().isEmpty() && rra_->Beneficiario()->Nome().Nome().isEmpty()
           && rra_->Natureza()->GetTexto().isEmpty() && rra_->Processo()->GetTexto().isEmpty()
           && rra_->Advogado()->GetNi().isEmpty() && rra_->Advogado()->Nome().Nome().isEmpty()
           && (molestia.isEmpty() || molestia == QLatin1String("N")) && rra_->DataLaudo()->GetTexto().isEmpty()
           && rra_->Id() < 1;
}

bool TfrmRra::Modificado() const
{
    // Reads the same seven flags that MarcaNaoAlterado clears. A field added to one must be added
    // to the other, or its changes would go unsaved or the item would look changed forever.
    return rra_->Beneficiario()->Alterado() || rra_->Natureza()->Alterado() || rra_->Processo()->Alterado()
           || rra_->Advogado()->Alterado() || rra_->Molestia()->GetInformado() || rra_->DataLaudo()->GetInformado()
           || rra_->Valores()->Alterado();
}

void TfrmRra::MarcaNaoAlterado()
{
    rra_->Beneficiario()->SetAlterado(false);
    rra_->Natureza()->SetAlterado(false);
    rra_->Processo()->SetAlterado(false);
    rra_->Advogado()->SetAlterado(false);
    rra_->Molestia()->SetInformado(false);
    rra_->DataLaudo()->SetInformado(false);
    rra_->Valores()->SetAlterado(false);
}

bool TfrmRra::Valida()
{
    TErros erros(false);
    rra_->Valida(&erros);
    // Only the first entry of gravity Erro is shown; the others are passed over and do not stop
    // the saving. QuemEh supplies the field name that FocaCampo understands.
    for (int i = 0; i < erros.Quantidade(); ++i) {
        const TErro *e = erros.Item(i);
        if (e->Gravidade() != TErro::Erro)
            continue;
        TErro::ExibeMensagem(e->Mensagem(), TErro::Erro);
        FocaCampo(e->QuemEh());
        return false;
    }
    return true;
}

bool TfrmRra::SalvaRra()
{
    if (!rra_)
        return true;
    // An untouched new item loses its flags and so leaves through the next test, without
    // validation or a write.
    if (Vazio())
        MarcaNaoAlterado();
    if (!Modificado())
        return true;
    if (!Valida())
        return false;
    // Only these parts can make the item match another one, so a change to the illness data or the
    // monthly values skips the lookup.
    const bool chaveMudou = rra_->Beneficiario()->Alterado() || rra_->Natureza()->Alterado()
                            || rra_->Processo()->Alterado() || rra_->Advogado()->Alterado();
    // A match only warns: the record is written all the same.
    if (chaveMudou && dao_->Existe(*rra_))
        TErro::ExibeMensagem(TErro::FormataMensagem(282, rra_->Beneficiario()->GetNiFormatado() + QStringLiteral(" - ")
                                                             + rra_->Beneficiario()->Nome().Nome()),
                             TErro::Aviso);
    dao_->Grava(*rra_);
    // After the write the item counts as unchanged and becomes the state undo returns to. The
    // total may have grown, so the counter is read again.
    MarcaNaoAlterado();
    GuardaCopia();
    AtualizaContador();
    return true;
}

bool TfrmRra::PodeSair()
{
    // The field the cursor was in has been left already by the one check
    // every way off the page runs.
    return SalvaRra();
}

bool TfrmRra::DeixaCampo()
{
    QWidget *ativo = QApplication::focusWidget();
    // With the focus outside this screen there is nothing half typed to take in.
    if (!ativo || !isAncestorOf(ativo))
        return true;
    // An own field, or a month's cell whose editor is still open.
    if (!digitacao::Confirma(this))
        return false;
    // A click on a button leaves the focus in the date, so the handler for leaving that field has
    // not run; its value is taken into the record here, by the same rule.
    if (ativo == ui->cmbDataMolestia) {
        const double valor = ui->cmbDataMolestia->Value();
        const QString texto = valor > 1 ? datetimevalue::toDate(valor).toString(kFormatoData) : QString();
        if (texto != rra_->DataLaudo()->GetTexto())
            rra_->DataLaudo()->SetTexto(texto);
    }
    return true;
}

void TfrmRra::Navega(const std::function<void()> &carrega)
{
    // A refused field or a failed save stops the move, and the item stays on the screen as it is.
    if (!DeixaCampo() || !SalvaRra())
        return;
    {
        WaitCursor espera;
        // The loader refills rra_ itself, so the object is the same before and after; the flags
        // are cleared next, so the loaded data does not count as typed.
        carrega();
    }
    MarcaNaoAlterado();
    AtualizaTela();
    FocaCampo(QStringLiteral("cpfBeneficiario"));
}

void TfrmRra::btnPrimeiroClick()
{
    Navega([this] { dao_->CarregaPrimeiro(*rra_); });
}

void TfrmRra::btnAnteriorClick()
{
    Navega([this] {
        // A new item stands after the last stored one, as the counter shows it, so the one before
        // it is the last.
        if (rra_->Id() < 1)
            dao_->CarregaUltimo(*rra_);
        else
            dao_->CarregaAnterior(*rra_);
    });
}

void TfrmRra::btnProximoClick()
{
    Navega([this] { dao_->CarregaProximo(*rra_); });
}

void TfrmRra::btnUltimoClick()
{
    Navega([this] { dao_->CarregaUltimo(*rra_); });
}

void TfrmRra::btnIncluiClick()
{
    if (!DeixaCampo() || !SalvaRra())
        return;
    // Only the item is cleared, and nothing is stored yet. With 5 records stored the counter then
    // shows 6/6, and the empty copy makes a blank item the starting point.
    rra_->Limpa();
    MarcaNaoAlterado();
    FocaCampo(QStringLiteral("cpfBeneficiario"));
    AtualizaTela();
}

void TfrmRra::btnExcluiClick()
{
    if (rra_->Id() < 1)
        return;
    const QString argumentos = rra_->Beneficiario()->GetNiFormatado() + u';' + ui->cmbCodReceita->currentText();
    // Remembered before the question opens, since the message may take the focus away. The
    // QPointer turns null if the widget is destroyed meanwhile.
    const QPointer<QWidget> digitado(digitacao::Digitado(this));
    // An answer other than 6 leaves both the record and the typing untouched.
    if (TErro::ExibeMensagem(TErro::FormataMensagem(13, argumentos), TErro::Confirmacao,
                             TErro::BotaoSim | TErro::BotaoNao)
        != 6)
        return;
    // What was being typed goes with the record, not into the next.
    digitacao::DescartaEm(digitado);
    dao_->Exclui(*rra_);
    // Cleared before the last record is read, so nothing of the deleted one is left in the item.
    rra_->Limpa();
    MarcaNaoAlterado();
    {
        WaitCursor espera;
        dao_->CarregaUltimo(*rra_);
    }
    MarcaNaoAlterado();
    AtualizaTela();
    FocaCampo(QStringLiteral("cpfBeneficiario"));
}

void TfrmRra::btnDesfazClick()
{
    // Undo drops what is being typed: never stored, here or elsewhere.
    digitacao::Descarta(this);
    DesfazRra();
    FocaCampo(QStringLiteral("cpfBeneficiario"));
}

void TfrmRra::DesfazRra()
{
    // A new item has no stored state to return to: it is dropped and the last stored record takes
    // its place.
    if (rra_->Id() < 1) {
        rra_->Limpa();
        dao_->CarregaUltimo(*rra_);
        MarcaNaoAlterado();
        AtualizaTela();
        return;
    }
    if (!Modificado())
        return;
    // The copy was renewed when the record was last shown or saved, so undo goes back to that
    // point without reading the database.
    TqmtRra &c = *rraGuardado_;
    rra_->Beneficiario()->AtribuiNi(c.Beneficiario()->GetNi());
    rra_->Beneficiario()->Nome().AtribuiNome(c.Beneficiario()->Nome().Nome());
    rra_->Natureza()->AtribuiTexto(c.Natureza()->GetTexto());
    rra_->Processo()->AtribuiTexto(c.Processo()->GetTexto());
    // With no lawyer in the copy the whole lawyer is cleared, name included.
    if (c.Advogado()->GetNi().isEmpty()) {
        rra_->Advogado()->Limpa();
    } else {
        rra_->Advogado()->AtribuiNi(c.Advogado()->GetNi());
        rra_->Advogado()->Nome().AtribuiNome(c.Advogado()->Nome().Nome());
    }
    rra_->Molestia()->SetTexto(c.Molestia()->GetTexto());
    rra_->DataLaudo()->SetTexto(c.DataLaudo()->GetTexto());
    // The monthly values stay as they are: only a reload brings them back.
    const bool valores = rra_->Valores()->Alterado();
    // Clearing the flags would also hide edits to the months, so that flag is kept and put back.
    // If a process number and month 3 were both changed, the number returns, the month stays, and
    // the next save still writes it.
    MarcaNaoAlterado();
    rra_->Valores()->SetAlterado(valores);
    AtualizaTela();
}

void TfrmRra::btnExcluiAdvogadoClick()
{
    TContribuinte *a = rra_->Advogado();
    if (a->GetNi().isEmpty())
        return;
    if (TErro::ExibeMensagem(TErro::FormataMensagem(126, a->GetNiFormatado() + QStringLiteral(" - ") + a->Nome().Nome()),
                             TErro::Confirmacao, TErro::BotaoSim | TErro::BotaoNao)
        != 6)
        return;
    a->Limpa();
    // The removal is flagged by hand so that the next save writes it; until then the database
    // still has the lawyer.
    a->SetAlterado(true);
    HabilitaBotoes();
}

void TfrmRra::btnDesfazAdvogadoClick()
{
    TContribuinte *a = rra_->Advogado();
    TContribuinte *c = rraGuardado_->Advogado();
    // Only the lawyer goes back to the copy; changes in the rest of the record stay. When the copy
    // has no lawyer, the one typed since is cleared.
    if (c->GetNi().isEmpty()) {
        if (!a->GetNi().isEmpty())
            a->Limpa();
    } else if (a->Alterado()) {
        a->AtribuiNi(c->GetNi());
        a->Nome().AtribuiNome(c->Nome().Nome());
    }
    HabilitaBotoes();
}

void TfrmRra::btnPesquisaClick()
{
    // The current item is saved before the search is opened, and a refusal keeps the user here.
    if (!DeixaCampo() || !SalvaRra())
        return;
    if (OnPesquisar)
        OnPesquisar(tipo_ == 1 ? 0 : 1);
}

void TfrmRra::GuardaCopia()
{
    TqmtRra &c = *rraGuardado_;
    // Cleared first, so for a new item the copy stays blank and for a stored one no earlier lawyer
    // is left in it. The monthly values are not copied, which is why DesfazRra leaves them alone.
    c.Limpa();
    if (rra_->Id() < 1)
        return;
    c.SetId(rra_->Id());
    c.Beneficiario()->AtribuiNi(rra_->Beneficiario()->GetNi());
    c.Beneficiario()->Nome().AtribuiNome(rra_->Beneficiario()->Nome().Nome());
    c.Natureza()->AtribuiTexto(rra_->Natureza()->GetTexto());
    c.Processo()->AtribuiTexto(rra_->Processo()->GetTexto());
    if (!rra_->Advogado()->GetNi().isEmpty()) {
        c.Advogado()->AtribuiNi(rra_->Advogado()->GetNi());
        c.Advogado()->Nome().AtribuiNome(rra_->Advogado()->Nome().Nome());
    }
    c.Molestia()->SetTexto(rra_->Molestia()->GetTexto());
    c.DataLaudo()->SetTexto(rra_->DataLaudo()->GetTexto());
}

void TfrmRra::AtualizaTela()
{
    const bool molestia = rra_->Molestia()->GetTexto() == QLatin1String("S");
    ui->chkMolestia->setChecked(molestia);
    const QString laudo = rra_->DataLaudo()->GetTexto().trimmed();
    const QDate data = QDate::fromString(laudo, kFormatoData);
    // The date is shown only with the box ticked and a text that parses as dd/MM/yyyy; otherwise
    // the control is emptied.
    if (molestia && !laudo.isEmpty() && laudo != kSemData && data.isValid())
        ui->cmbDataMolestia->StoreDateTime(datetimevalue::fromDate(data));
    else
        ui->cmbDataMolestia->ClearDate();
    if (!molestia) {
        // Without the illness a leftover date is removed from the record as well. Its flag is
        // saved around the clearing, so that showing a record neither marks it as changed nor
        // loses a pending change.
        const bool informado = rra_->DataLaudo()->GetInformado();
        rra_->DataLaudo()->Limpa();
        rra_->DataLaudo()->SetInformado(informado);
    }
    AtualizaMolestia();
    // Loading and undo fill the item without notifying: the fields show it
    // again by binding.
    AssociaCampos(true);
    AtualizaContador();
    AtualizaTitulo();
    // Comes last, after the date may have been removed, so that the copy matches what is on the
    // screen.
    GuardaCopia();
}

void TfrmRra::AtualizaMolestia()
{
    const bool molestia = rra_->Molestia()->GetTexto() == QLatin1String("S");
    ui->cmbDataMolestia->setEnabled(molestia);
    // The focus policy goes with the enabling, so the Tab order passes over the date while it is
    // off.
    ui->cmbDataMolestia->setFocusPolicy(molestia ? Qt::StrongFocus : Qt::NoFocus);
    if (!molestia)
        ui->cmbDataMolestia->ClearDate();
    // isVisibleTo tells whether the panel would show along with the screen, so it also works
    // before the screen is first shown. For a person declarant the panel is hidden, and the grid
    // keeps the setting made in AssociaZorv.
    if (ui->pnlMolestia->isVisibleTo(this))
        ui->ZorvGridRra1->SetMostraMolestia(molestia);
}

void TfrmRra::AtualizaContador()
{
    total_ = dao_->Totais(*rra_);
    // With nothing stored, the new item is shown as 1/1 and the position is 0. With 5 stored, the
    // third shows 3/5, and a new item takes position 6 and shows 6/6.
    if (total_ <= 0) {
        posicao_ = 0;
        ui->lblContadorBeneficiario->setText(QStringLiteral("1/1"));
    } else if (rra_->Id() > 0) {
        posicao_ = dao_->Posicao(*rra_);
        ui->lblContadorBeneficiario->setText(QString::number(posicao_) + u'/' + QString::number(total_));
    } else {
        posicao_ = total_ + 1;
        ui->lblContadorBeneficiario->setText(QString::number(total_ + 1) + u'/' + QString::number(total_ + 1));
    }
    HabilitaBotoes();
}

void TfrmRra::HabilitaBotoes()
{
    // Works from the figures of the last AtualizaContador, without asking the database. On a new
    // item after 5 stored ones, p is 6: first and previous are on because 6 > 1, next and last are
    // off because 6 < 5 fails.
    const int n = total_;
    const int p = posicao_;
    const bool gravado = rra_->Id() > 0;
    ui->btnPrimeiroBeneficiarioAtivo->setEnabled(n > 0 && p > 1);
    ui->btnAnteriorBeneficiarioAtivo->setEnabled(n > 0 && p > 1);
    ui->btnProximoBeneficiarioAtivo->setEnabled(n > 0 && p < n);
    ui->btnUltimoBeneficiarioAtivo->setEnabled(n > 0 && p < n);
    ui->btnExcluiBeneficiario->setEnabled(n > 0 && gravado);
    ui->btnPesquisaBeneficiario->setEnabled(n > 0 && (gravado || (p == 1 && n > 1)));
    const bool advogado = !rra_->Advogado()->GetNi().isEmpty();
    ui->btnExcluiAdvogado->setEnabled(advogado);
    ui->btnDesfazAdvogado->setEnabled(advogado);
}

void TfrmRra::AtualizaTitulo()
{
    // The tree follows the screen only while the screen is the one shown.
    if (!SelecionaNoArvore || !isVisible())
        return;
    // The callback both selects the entry and returns its description; an empty answer keeps the
    // title already shown.
    const QString descricao = SelecionaNoArvore(tipo_ == 1 ? 150 : 450);
    if (!descricao.isEmpty())
        ui->pnlTitulo->setText(descricao);
}
