#include "entry/FInformacoesZorv.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTimer>
#include <utility>

#include "controlsuite/Uxdbcomb.h"
#include "controlsuite/uxClientDataSet.h"
#include "controlsuite/uxdbdatetimepicker.h"
#include "controlsuite/uxdblook.h"
#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "entry/FDeclaracao.h"
#include "entry/LeituraConsulta.h"
#include "entry/RoteadorFoco.h"
#include "ui/ZorvEdit.h"
#include "model/Erros.h"
#include "model/Zorv.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/text/DateTimeValue.h"
#include "platform/ui/gui/FocusGuard.h"
#include "ui_FInformacoesZorv.h"

namespace {

const QString kSemData = QStringLiteral("30/12/1899");
const QString kSemDataPonto = QStringLiteral("30.12.1899");

const char *const kMeses[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho",
                              "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};

QString SimNao(bool valor)
{
    return valor ? QStringLiteral("Sim") : QStringLiteral("Não");
}

bool SomenteDigitosSeparadores(const QString &texto)
{
    for (QChar c : texto)
        if (!c.isDigit() && c != QLatin1Char('-') && c != QLatin1Char('.') && c != QLatin1Char('/'))
            return false;
    return true;
}

QString SemMascara(QString texto)
{
    TNi::RemoveMascara(texto);
    return texto;
}

void SomenteLeitura(QLineEdit *edit, bool sim)
{
    edit->setReadOnly(sim);
    edit->setFocusPolicy(sim ? Qt::NoFocus : Qt::StrongFocus);
    edit->setProperty("somenteLeitura", sim);
    edit->style()->unpolish(edit);
    edit->style()->polish(edit);
}

} // namespace

TFrInformacoesZorv::TFrInformacoesZorv(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TFrInformacoesZorv>())
{
    ui->setupUi(this);
    uxAbreSemEscolha(ui->CbTipoEvento);
    ui->PnInformacoes->hide();
    ui->DeCpfCnpj->SetTipoDeDado(TTipoDeDado::ApenasNumeros);
    // The list of responsible people behind the CPF field.
    IBQryReponsaveis_ = std::make_unique<TuxClientDataSet>();
    TuxClientDataSet &lista = *IBQryReponsaveis_;
    lista.AddFieldDef(QStringLiteral("NR_PF"), ftString, 9, true);
    lista.AddFieldDef(QStringLiteral("NM_RESP"), ftString, 85);
    lista.AddFieldDef(QStringLiteral("ED_DDD"), ftString, 4);
    lista.AddFieldDef(QStringLiteral("ED_TELEFONE"), ftString, 9);
    lista.AddFieldDef(QStringLiteral("ED_RAMAL"), ftString, 6);
    lista.AddFieldDef(QStringLiteral("ED_FAX"), ftString, 9);
    lista.AddFieldDef(QStringLiteral("ED_EMAIL"), ftString, 80);
    lista.AddFieldDef(QStringLiteral("CPF"), ftString, 14);
    lista.CreateDataSet();
    TuxDBLookupCombo *combo = ui->DblcResponsavel;
    combo->setMaxLength(14);
    combo->SetButtonStyle(cbsDownArrow);
    combo->SetLookupTable(&lista);
    combo->SetSelected({QStringLiteral("CPF\t14\tCPF"), QStringLiteral("NM_RESP\t44\tNome")});
    combo->SetLookupField(QStringLiteral("NR_PF"));
    combo->SetShowButton(false);
    // A CPF not in the list is a new person: the typed text stays.
    combo->OnNotInList = [](QObject *, TDataSet *, const QString &, bool &aceita) { aceita = true; };
    combo->OnBeforeDropDown = [this](QObject *) { TRoteadorFoco::Protege([this] { DblcResponsavelDropDown(); }); };
    combo->OnCloseUp = [this](QObject *, TDataSet *, TDataSet *, bool mudou) {
        if (mudou)
            TRoteadorFoco::Protege([this] { DblcResponsavelCloseUp(); });
        else
            TRoteadorFoco::Protege([this] { RegraNomeResponsavel(); });
    };
    combo->installEventFilter(this);
    // Enter goes on and Ctrl+B goes back on the controls that are not own edits;
    // the responsible person's edits take Ctrl+B too.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->EdDataEvento, ui->CbTipoEvento, ui->RbNaoRetificadora,
                                                        ui->RbSimRetificadora, ui->DeNomeResp, ui->DeDDD,
                                                        ui->DeTelefone, ui->DeRamal, ui->DeFax, ui->DeEmail})
        w->installEventFilter(this);
    // A date only: typed day, month and year, field by field.
    ui->EdDataEvento->SetUnboundDataType(uxDTEdtDate);
    ui->EdDataEvento->SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ui->EdDataEvento->SetEpoch(1950);
    for (QLineEdit *e : {static_cast<QLineEdit *>(ui->DeNomeResp), static_cast<QLineEdit *>(ui->DeDDD),
                         static_cast<QLineEdit *>(ui->DeTelefone), static_cast<QLineEdit *>(ui->DeRamal),
                         static_cast<QLineEdit *>(ui->DeFax), static_cast<QLineEdit *>(ui->DeEmail)})
        e->setProperty("Tag", 5);
    // The telephone parts show more than is typed: the area code in
    // brackets, a dash before the number's last four digits.
    ui->DeDDD->SetTextoMaisLongo(QStringLiteral("(99)"));
    for (TZorvEdit *e : {ui->DeTelefone, ui->DeFax})
        e->SetTextoMaisLongo(QStringLiteral("99999-9999"));
    ui->DeRespNoCnpj->SetTextoMaisLongo(QStringLiteral("999.999.999-99"));
    SomenteLeitura(ui->DeCpfCnpj, true);
    SomenteLeitura(ui->edtNatureza, true);

    connect(ui->DeNome, &QLineEdit::textEdited, this, [this] { DeNomeChange(); });
    connect(ui->RbSimRetificadora, &QRadioButton::clicked, this, [this] { TRoteadorFoco::Protege([this] { RetificadoraClick(); }); });
    connect(ui->RbNaoRetificadora, &QRadioButton::clicked, this, [this] { TRoteadorFoco::Protege([this] { RetificadoraClick(); }); });
    connect(ui->CbTipoEvento, &QComboBox::currentIndexChanged, this, [this](int indice) {
        if (Zorv && Carregado)
            Zorv->SetTipoEvento(static_cast<qint16>(indice));
    });
    connect(ui->DblcResponsavel, &QLineEdit::textChanged, this,
            [this](const QString &texto) { TRoteadorFoco::Protege([&] { DblcResponsavelChange(texto); }); });
    ui->DeEmail->OnPressEnter = [this](QObject *) { ui->DeNome->setFocus(Qt::TabFocusReason); };

    // Exit steps: field, then the responsible person's group, then the screen.
    TRoteadorFoco::AoSair(ui->DeNome, [this](QWidget *) { return DeNomeExit(); });
    TRoteadorFoco::AoSair(ui->DblcResponsavel, [this](QWidget *destino) { return DblcResponsavelExit(destino); });
    TRoteadorFoco::AoSair(ui->DeNomeResp, [this](QWidget *destino) { return DeNomeRespExit(destino); });
    TRoteadorFoco::AoSair(ui->EdDataEvento, [this](QWidget *) { return EdDataEventoExit(); });
    TRoteadorFoco::AoSairDaArea(ui->Panel4, [this](QWidget *) { return GbExit(); });
    TRoteadorFoco::AoSairDaArea(this, [this](QWidget *destino) { return FrameExit(destino); });
    TRoteadorFoco::AoEntrar(ui->EdDataEvento, [this] { EdDataEventoEnter(); });
    // The person's data wait for a CPF.
    for (QWidget *w : {static_cast<QWidget *>(ui->DeNomeResp), static_cast<QWidget *>(ui->DeDDD),
                       static_cast<QWidget *>(ui->DeTelefone), static_cast<QWidget *>(ui->DeRamal),
                       static_cast<QWidget *>(ui->DeFax), static_cast<QWidget *>(ui->DeEmail)})
        TRoteadorFoco::AoEntrar(w, [this] {
            if (ui->DblcResponsavel->text().trimmed().isEmpty())
                ui->DblcResponsavel->setFocus(Qt::OtherFocusReason);
        });
}

TFrInformacoesZorv::~TFrInformacoesZorv()
{
    Fechar();
}

QWidget *TFrInformacoesZorv::ControleAtivo() const
{
    // Inside an exit check, where the focus goes.
    if (QWidget *destino = FocusGuard::instance().destination())
        return destino;
    QWidget *janela = window();
    return janela ? janela->focusWidget() : nullptr;
}

bool TFrInformacoesZorv::PessoaFisica() const
{
    return Zorv && Zorv->GetContribuinte()->Tipo() == TipoNiCpf;
}

bool TFrInformacoesZorv::RespIgualDeclarante() const
{
    return PessoaFisica() && !Zorv->GetResponsavel()->GetNi().isEmpty()
        && Zorv->GetResponsavel()->GetNi() == Zorv->GetContribuinte()->GetNi();
}

void TFrInformacoesZorv::Abrir(TFrDeclaracao *declaracao)
{
    Declaracao = declaracao;
    if (!Zorv)
        return;
    CarregaResponsaveis();
    const bool pessoa = PessoaFisica();
    ui->lblNatureza->setVisible(!pessoa);
    ui->edtNatureza->setVisible(!pessoa);
    ui->LbCpfCnpj->setText(pessoa ? QStringLiteral("CPF") : QStringLiteral("CNPJ"));
    ui->LbNome->setText(pessoa ? QStringLiteral("Nome") : QStringLiteral("Nome empresarial"));
    ui->DeNome->setMaxLength(pessoa ? 60 : 150);
    const bool especial = Zorv->GetSituacaoEspecial();
    ui->pnlDtEvento->setVisible(especial);
    ui->PnTipoEvento->setVisible(especial && pessoa);
    if (pessoa) {
        ui->pnlEspecial->show();
        ui->pnlServicoNotarial->show();
        ui->pnlPlanoSaude->show();
        ui->pnlRemessa->show();
        for (QWidget *w : {ui->pnlFC, ui->pnlDepositario, ui->pnlSocioOstensivo, ui->pnlCopa})
            w->hide();
        MostraIndicadores();
    } else {
        ui->pnlServicoNotarial->hide();
        AjustaNatureza();
    }
    AjustaTipoDeclarante();
    ui->PnInformacoes->show();

    AssociaDeclarante();
    AssociaResponsavel();
    ui->edtNatureza->setText(Zorv->GetNatureza() ? Zorv->GetNatureza()->Descricao() : QString());
    Carregado = false;

    // The event date, limited to the calendar year.
    const QString dataEvento = Zorv->GetDataEvento();
    ui->EdDataEvento->SetMinDate(0);
    ui->EdDataEvento->SetMaxDate(0);
    ui->EdDataEvento->ClearDate();
    const QString ano = Zorv->GetAnoCalendario();
    const QDate minimo(ano.toInt(), 1, 1);
    const QDate maximo(ano.toInt(), 12, 31);
    if (!dataEvento.isEmpty() && dataEvento != kSemData && dataEvento != kSemDataPonto) {
        const QDate data = QDate::fromString(QString(dataEvento).replace(QLatin1Char('.'), QLatin1Char('/')),
                                             QStringLiteral("dd/MM/yyyy"));
        if (data.isValid() && data >= minimo && data <= maximo)
            TRoteadorFoco::Protege([&] { ui->EdDataEvento->StoreDateTime(datetimevalue::fromDate(data)); });
    }
    // The calendar year bounds the date. The picker is given no limits of its
    // own: it refuses digits that pass a limit on the way to a whole date, and
    // the typing goes astray; a date typed in another year takes the calendar
    // year instead (EdDataEventoKeyUp), and one still outside it is refused on
    // leaving the field.
    anoMinimo_ = minimo;
    anoMaximo_ = maximo;
    {
        const QSignalBlocker bloqueio(ui->CbTipoEvento);
        ui->CbTipoEvento->setCurrentIndex(qBound(0, int(Zorv->TipoEvento()), 2));
    }
    const bool retificadora = Zorv->GetTipoDeclaracao() == TipoRetificadora;
    ui->RbSimRetificadora->setChecked(retificadora);
    ui->RbNaoRetificadora->setChecked(!retificadora);
    ui->DeNrRecibo->setEnabled(retificadora);
    if (!retificadora)
        ui->DeNrRecibo->clear();
    Carregado = true;

    if (Declaracao) {
        Declaracao->HabilitaFundos(Zorv->AdministradorFC());
        Declaracao->HabilitaProcessos(Zorv->Advogado());
    }
}

void TFrInformacoesZorv::Fechar()
{
    for (TZorvEdit *e : {ui->DeNome, ui->DeNomeResp, ui->DeDDD, ui->DeTelefone, ui->DeRamal, ui->DeFax, ui->DeEmail,
                         ui->DeRespNoCnpj, ui->DeNrRecibo})
        e->AssociaDado(nullptr);
    ui->DeCpfCnpj->SetNi(nullptr);
    ui->PnInformacoes->hide();
    Carregado = false;
}

void TFrInformacoesZorv::AssociaDeclarante()
{
    TContribuinte *declarante = Zorv->GetContribuinte();
    ui->DeCpfCnpj->SetNi(declarante);
    ui->DeNome->AssociaDado(&declarante->Nome());
    ui->DeRespNoCnpj->AssociaDado(Zorv->GetRespCnpj());
    ui->DeNrRecibo->AssociaDado(Zorv->NrRecibo());
}

void TFrInformacoesZorv::AssociaResponsavel()
{
    ui->DblcResponsavel->SetShowButton(!responsaveis_.isEmpty());
    if (!Zorv || !Zorv->GetContribuinte())
        return;
    TResponsavel *r = Zorv->GetResponsavel();
    MostraCpfResponsavel(r->GetNiFormatado());
    ui->DeNomeResp->AssociaDado(&r->Nome());
    ui->DeDDD->AssociaDado(&r->Fone().DDD());
    ui->DeTelefone->AssociaDado(&r->Fone().Numero());
    ui->DeRamal->AssociaDado(&r->Fone().Ramal());
    ui->DeFax->AssociaDado(&r->Fax().Numero());
    r->Email().SetAceitaVazio(true);
    ui->DeEmail->AssociaDado(&r->Email());
    RegraNomeResponsavel();
}

void TFrInformacoesZorv::MostraCpfResponsavel(const QString &texto)
{
    TuxDBLookupCombo *combo = ui->DblcResponsavel;
    preenchendoCombo_ = true;
    struct Fim {
        bool &f;
        ~Fim() { f = false; }
    } fim{preenchendoCombo_};
    combo->setText(texto);
    // The list stands on the person's row when it has one.
    if (ProcuraResponsavel(texto))
        combo->RefreshLookupSearch();
    combo->PopupGrid()->SetLookupValueOnly(0, SemMascara(texto).left(9));
    if (combo->text() != texto)
        combo->setText(texto);
}

void TFrInformacoesZorv::MostraIndicadores()
{
    ui->lblServicoNotarialSimNao->setText(SimNao(Zorv->GetIndicadorServicoNotarial()));
    ui->lblPlanoSaudeSimNao->setText(SimNao(Zorv->GetIndicadorPlanoSaude()));
    ui->lblInFC->setText(SimNao(Zorv->AdministradorFC()));
    ui->lblInDepositario->setText(SimNao(Zorv->Advogado()));
    ui->lblInRemessa->setText(SimNao(Zorv->IndicadorRemessa()));
    ui->lblSocioOstensivo->setText(SimNao(Zorv->IndicadorOstensivo()));
    ui->lblCopa->setText(SimNao(Zorv->GetIndicadorCopa()));
    ui->lblEspecial->setText(SimNao(Zorv->GetSituacaoEspecial()));
}

void TFrInformacoesZorv::AjustaTipoDeclarante()
{
    // A person has no one responsible before a CNPJ; the rectifying group
    // takes its place.
    ui->GbResponsavelCnpj->setVisible(!PessoaFisica());
    ui->Panel2->show();
    ui->Panel4->show();
}

void TFrInformacoesZorv::AjustaNatureza()
{
    MostraIndicadores();
    QWidget *planoSaude = ui->pnlPlanoSaude, *fc = ui->pnlFC, *depositario = ui->pnlDepositario,
            *remessa = ui->pnlRemessa, *ostensivo = ui->pnlSocioOstensivo, *copa = ui->pnlCopa,
            *especial = ui->pnlEspecial;
    const auto mostra = [&](std::initializer_list<QWidget *> visiveis) {
        for (QWidget *w : {planoSaude, fc, depositario, remessa, ostensivo, copa, especial})
            w->setVisible(std::find(visiveis.begin(), visiveis.end(), w) != visiveis.end());
    };
    switch (Zorv->GetCodigoNatureza()) {
    case 0:
    case 8: mostra({planoSaude, fc, depositario, remessa, ostensivo, copa, especial}); break;
    case 1:
    case 2: mostra({planoSaude, remessa, especial}); break;
    case 3:
    case 4: mostra({planoSaude, fc, depositario, remessa, especial}); break;
    case 5: mostra({planoSaude, fc, depositario, remessa, ostensivo, especial}); break;
    default: break;
    }
}

// --- the list of responsible people ------------------------------------------

void TFrInformacoesZorv::CarregaResponsaveis()
{
    responsaveis_.clear();
    TuxClientDataSet &lista = *IBQryReponsaveis_;
    // The list is read again whole; the combo shows no step of it.
    lista.DisableControls();
    struct Reabre {
        TuxClientDataSet &l;
        ~Reabre()
        {
            l.First();
            l.EnableControls();
        }
    } reabre{lista};
    lista.EmptyDataSet();
    fb::Database *banco = TColecao::BancoComum();
    if (!banco)
        return;
    // On a failure the lookup offers no rows; typing a CPF still works.
    LeLinhasConsulta(banco, QStringLiteral("select * from RESPONSAVEIS order by nr_pf"),
                     [&](const fb::Statement &consulta) {
        TLinhaResponsavel l;
        const auto campo = [&](const char *nome) { return consulta.field(QString::fromLatin1(nome)).asString().trimmed(); };
        l.nrPf = campo("NR_PF");
        QString cpf = l.nrPf + TCpf::CalculaDV(l.nrPf);
        TCpf::FormataCpf(cpf);
        l.cpf = cpf;
        l.nome = campo("NM_RESP");
        l.ddd = campo("ED_DDD");
        l.telefone = campo("ED_TELEFONE");
        l.ramal = campo("ED_RAMAL");
        l.fax = campo("ED_FAX");
        l.email = campo("ED_EMAIL");
        responsaveis_.push_back(l);
        lista.AppendRecord({l.nrPf, l.nome, l.ddd, l.telefone, l.ramal, l.fax, l.email, l.cpf});
    });
}

const TFrInformacoesZorv::TLinhaResponsavel *TFrInformacoesZorv::ProcuraResponsavel(const QString &texto) const
{
    const QString nr = SemMascara(texto).left(9);
    for (const TLinhaResponsavel &l : responsaveis_)
        if (l.nrPf == nr)
            return &l;
    return nullptr;
}

void TFrInformacoesZorv::CopiaResponsavel(const TLinhaResponsavel &l)
{
    TResponsavel *r = Zorv->GetResponsavel();
    r->Nome().AtribuiNome(l.nome);
    r->Fone().DDD().SetTexto(l.ddd);
    r->Fone().Numero().SetTexto(l.telefone);
    r->Fone().Ramal().SetTexto(l.ramal);
    r->Fax().DDD().SetTexto(l.ddd);
    r->Fax().Numero().SetTexto(l.fax);
    r->Email().SetAceitaVazio(true);
    r->Email().SetTexto(l.email);
}

void TFrInformacoesZorv::LimpaResponsavel()
{
    TResponsavel *r = Zorv->GetResponsavel();
    r->Nome().Limpa();
    for (TDadoBasico *d : {static_cast<TDadoBasico *>(&r->Fone().DDD()), static_cast<TDadoBasico *>(&r->Fone().Numero()),
                           static_cast<TDadoBasico *>(&r->Fone().Ramal()), static_cast<TDadoBasico *>(&r->Fax().DDD()),
                           static_cast<TDadoBasico *>(&r->Fax().Numero()), static_cast<TDadoBasico *>(&r->Email())}) {
        d->SetAceitaVazio(true);
        d->SetTexto(QString());
    }
}

void TFrInformacoesZorv::RegraNomeResponsavel()
{
    const bool segue = RespIgualDeclarante();
    SomenteLeitura(ui->DeNomeResp, segue);
    if (segue) {
        TResponsavel *r = Zorv->GetResponsavel();
        const QString nome = Zorv->GetContribuinte()->Nome().Nome();
        if (r->Nome().Nome() != nome)
            r->Nome().AtribuiNome(nome);
    }
}

void TFrInformacoesZorv::SalvaDeclaracao()
{
    if (Zorv && Colecao)
        Colecao->Salvar(*Zorv);
}

// --- handlers -----------------------------------------------------------------

bool TFrInformacoesZorv::DeNomeExit()
{
    if (!Zorv)
        return true;
    const QString nome = Zorv->GetContribuinte()->Nome().Nome();
    if (nome.trimmed().isEmpty()) {
        const quint16 codigo = Zorv->GetContribuinte()->Tipo() == TipoNiCnpj ? 50 : 49;
        TErroEdit::SetCodigo(static_cast<qint16>(codigo));
        throw EContribuinteInvalido::Create(codigo);
    }
    if (Declaracao && Declaracao->AoMudarDeclarante)
        Declaracao->AoMudarDeclarante();
    if (RespIgualDeclarante() && Zorv->GetResponsavel()->Nome().Nome() != nome)
        Zorv->GetResponsavel()->Nome().AtribuiNome(nome);
    return true;
}

void TFrInformacoesZorv::DeNomeChange()
{
    if (RespIgualDeclarante())
        ui->DeNomeResp->setText(ui->DeNome->text());
}

void TFrInformacoesZorv::RetificadoraClick()
{
    if (!Zorv)
        return;
    if (ui->RbSimRetificadora->isChecked()) {
        Zorv->SetTipoDeclaracao(TipoRetificadora);
        ui->DeNrRecibo->setEnabled(true);
        if (Carregado) {
            TErro::ExibeMensagem(TErro::FormataMensagem(PessoaFisica() ? 23 : 22, QString()), TErro::Aviso);
            // What the clerk types after the notice is the receipt number of
            // the declaration being rectified: the field takes the keyboard
            // now. An arrow key gives its button the focus after the click it
            // makes, so the field takes it right after that, within the same
            // key (eventFilter).
            if (setaNosBotoes_)
                reciboPedido_ = true;
            else
                FocaRecibo();
        }
    } else {
        Zorv->SetTipoDeclaracao(TipoOriginal);
        Zorv->NrRecibo()->Limpa();
        ui->DeNrRecibo->clear();
        ui->DeNrRecibo->setEnabled(false);
    }
}

void TFrInformacoesZorv::FocaRecibo()
{
    QWidget *campo = ui->DeNrRecibo;
    if (campo->isEnabled() && campo->isVisible())
        campo->setFocus(Qt::OtherFocusReason);
}

void TFrInformacoesZorv::EdDataEventoEnter()
{
    if (!Zorv)
        return;
    const QString data = Zorv->GetDataEvento();
    DataAnterior = (!data.isEmpty() && data != kSemData) ? data : kSemData;
    ui->EdDataEvento->Model().ForgetTypedDay();
}

bool TFrInformacoesZorv::EdDataEventoExit()
{
    if (!Zorv)
        return true;
    TuxDBDateTimePicker *campo = ui->EdDataEvento;
    // What the declaration held when the field was entered, back in the field.
    const auto restaura = [&] {
        Zorv->SetDataEvento(DataAnterior);
        campo->ClearDate();
        const QDate anterior = QDate::fromString(DataAnterior, QStringLiteral("dd/MM/yyyy"));
        if (DataAnterior != kSemData && anterior.isValid())
            campo->StoreDateTime(datetimevalue::fromDate(anterior));
        campo->UpdateDisplayText();
    };
    const QDate data = campo->Value() == 0 ? QDate() : datetimevalue::toDate(campo->Value());
    const int diaDigitado = campo->Model().TypedDay();
    if (data.isValid() && diaDigitado > 0 && diaDigitado != data.day()) {
        // A day the month does not have (31/02) was moved by the picker to
        // the month's last day: an impossible date is refused, never changed
        // into another one (whose month would empty the later amounts).
        const QString digitada = QStringLiteral("%1/%2/%3")
                                     .arg(diaDigitado, 2, 10, QLatin1Char('0'))
                                     .arg(data.month(), 2, 10, QLatin1Char('0'))
                                     .arg(data.year());
        campo->Model().ForgetTypedDay();
        TErro::ExibeMensagem(TErro::FormataMensagem(251, digitada), TErro::Erro);
        restaura();
        return false;
    }
    if (data.isValid() && anoMinimo_.isValid() && (data < anoMinimo_ || data > anoMaximo_)) {
        // A date of another year that escaped the replacement while typing
        // (chosen in the calendar, or by the arrow keys) is refused with its
        // message; the date the declaration held stays, and so does the focus.
        TErro::ExibeMensagem(TErro::FormataMensagem(132, QString()), TErro::Erro);
        restaura();
        return false;
    }
    if (!data.isValid()) {
        Zorv->SetDataEvento(kSemData);
        return true;
    }
    const QString texto = data.toString(QStringLiteral("dd/MM/yyyy"));
    if (texto == Zorv->GetDataEvento())
        return true;
    bool aplica = data.month() == 12;
    if (!aplica) {
        const QString mes = QString::fromUtf8(kMeses[data.month() - 1]).toLower();
        aplica = TErro::ExibeMensagem(TErro::FormataMensagem(277, mes), TErro::Confirmacao,
                                      TErro::BotaoSim | TErro::BotaoNao | TErro::Substitui) == 6;
    }
    if (aplica) {
        Zorv->SetDataEvento(texto);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restaura {
            ~Restaura() { QGuiApplication::restoreOverrideCursor(); }
        } restaura;
        SalvaDeclaracao();
        if (Colecao)
            Colecao->AtualizaEncerramento(data);
        // The payments abroad take their date limits from the event.
        if (Declaracao)
            Declaracao->AtualizaRemessa();
    } else {
        restaura();
    }
    return true;
}

void TFrInformacoesZorv::DblcResponsavelChange(const QString &texto)
{
    if (preenchendoCombo_)
        return;
    if (!texto.isEmpty() && !SomenteDigitosSeparadores(texto)) {
        // A pasted text with letters empties the field.
        preenchendoCombo_ = true;
        ui->DblcResponsavel->setText(QString());
        preenchendoCombo_ = false;
    }
    if (Zorv)
        RegraNomeResponsavel();
}

void TFrInformacoesZorv::DblcResponsavelDropDown()
{
    // The list opens on the person typed, when the list has it.
    const TLinhaResponsavel *linha = ProcuraResponsavel(ui->DblcResponsavel->text());
    ui->DblcResponsavel->PopupGrid()->SetLookupValueOnly(0, linha ? linha->nrPf : QString());
}

void TFrInformacoesZorv::DblcResponsavelCloseUp()
{
    if (!Zorv)
        return;
    SalvaDeclaracao();
    const TLinhaResponsavel *escolhido = ProcuraResponsavel(ui->DblcResponsavel->text());
    const TLinhaResponsavel linha = escolhido ? *escolhido : TLinhaResponsavel{};
    TResponsavel *r = Zorv->GetResponsavel();
    if (linha.cpf != r->GetNiFormatado()) {
        if (!linha.cpf.isEmpty()) {
            r->SetNi(linha.cpf);
            CopiaResponsavel(linha);
        } else {
            r->Limpa();
        }
        CarregaResponsaveis();
    }
    AssociaResponsavel();
}

void TFrInformacoesZorv::DblcResponsavelKeyUp()
{
    // The CPF wiped out: leaving the field clears the person.
    if (Zorv && ui->DblcResponsavel->GetDisplayValue().trimmed().isEmpty()
        && !Zorv->GetResponsavel()->GetNi().isEmpty()) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        const QScopedValueRollback apagando(apagandoResponsavel_, true);
        QApplication::sendEvent(ui->DblcResponsavel, &tab);
    }
}

bool TFrInformacoesZorv::DblcResponsavelExit(QWidget *destino)
{
    if (!Zorv)
        return true;
    TResponsavel *r = Zorv->GetResponsavel();
    const QString texto = ui->DblcResponsavel->text().trimmed();
    if (texto.isEmpty()) {
        r->Limpa();
        LimpaResponsavel();
        AssociaResponsavel();
        // Tab on with no CPF: the person's fields wait for it (entering one
        // would send the cursor back here without a word), so the cursor
        // passes over them to what follows them.
        const QWidget *pessoa[] = {ui->DeNomeResp, ui->DeDDD, ui->DeTelefone, ui->DeRamal, ui->DeFax, ui->DeEmail};
        if (destino && !apagandoResponsavel_
            && std::find(std::begin(pessoa), std::end(pessoa), destino) != std::end(pessoa)) {
            QPointer<QWidget> depois = FocusGuard::nextInTabOrder(ui->DeEmail, true);
            TRoteadorFoco::AoFimDaSaida([depois] {
                if (depois)
                    depois->setFocus(Qt::TabFocusReason);
            });
        }
        return true;
    }
    if (texto != r->GetNiFormatado()) {
        try {
            // The person responsible is a person: a number of any other
            // length (a CNPJ would pass the number's own check) is no CPF,
            // and would not fit the column that keeps it.
            QString digitos = texto;
            TNi::RemoveMascara(digitos);
            if (const quint16 codigo = TCpf::ValidaCpf(digitos, false); codigo != 0) {
                TNiContribuinte::FormataNi(digitos);
                throw EContribuinteInvalido::Create(codigo, digitos, 0);
            }
            const TLinhaResponsavel *linha = ProcuraResponsavel(texto);
            r->SetNi(texto);
            if (linha)
                CopiaResponsavel(*linha);
            else
                LimpaResponsavel();
        } catch (const EContribuinteInvalido &erro) {
            // An invalid number: shown, the person left as it was, the CPF
            // selected for correction.
            erro.Exibe();
            ui->DblcResponsavel->selectAll();
            return false;
        }
        AssociaResponsavel();
        SegueParaNomeResponsavel(destino);
    }
    if (RespIgualDeclarante() && r->Nome().Nome().isEmpty())
        r->Nome().AtribuiNome(Zorv->GetContribuinte()->Nome().Nome());
    // Off the page with a person still to be named: the same refusal as
    // leaving the empty name, the cursor in it.
    if (SaiDaPagina(destino) && FaltaNomeResponsavel()) {
        TErro::ExibeMensagem(TErro::FormataMensagem(191, QString()), TErro::Erro);
        ui->DeNomeResp->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

bool TFrInformacoesZorv::SaiDaPagina(const QWidget *destino) const
{
    return !destino || !isAncestorOf(destino);
}

bool TFrInformacoesZorv::FaltaNomeResponsavel() const
{
    return Zorv && !Zorv->GetResponsavel()->GetNi().isEmpty() && ui->DeNomeResp->text().trimmed().isEmpty()
           && !ui->DeNomeResp->isReadOnly() && ui->DeNomeResp->isEnabled();
}

void TFrInformacoesZorv::SegueParaNomeResponsavel(QWidget *destino)
{
    // Tab chose its target before the CPF decided whether the name is the
    // user's to type: a person of its own is named next, and the declarant
    // filling in its own declaration passes over its read-only name. The
    // focus goes there now, from within the exit: the Tab that asked is
    // spent, and the keys typed after it are read by the field it reaches.
    QWidget *novo = nullptr;
    if (destino == ui->DeNomeResp && ui->DeNomeResp->isReadOnly())
        novo = ui->DeDDD;
    else if (destino == ui->DeDDD && !ui->DeNomeResp->isReadOnly() && ui->DeNomeResp->text().trimmed().isEmpty())
        novo = ui->DeNomeResp;
    if (novo && novo->isVisible() && novo->isEnabled() && novo->focusPolicy() != Qt::NoFocus)
        novo->setFocus(Qt::TabFocusReason);
}

bool TFrInformacoesZorv::DeNomeRespExit(const QWidget *destino)
{
    if (!Zorv)
        return true;
    TResponsavel *r = Zorv->GetResponsavel();
    const QString nome = r->Nome().Nome();
    if (RespIgualDeclarante() && !nome.isEmpty() && nome != Zorv->GetContribuinte()->Nome().Nome())
        Zorv->GetContribuinte()->Nome().AtribuiNome(nome);
    if (ui->DeNomeResp->text().trimmed().isEmpty() && !r->GetNi().isEmpty()) {
        TErro::ExibeMensagem(TErro::FormataMensagem(191, QString()), TErro::Erro);
        // Kept for the person's other fields, and off the page: neither the
        // declaration's file nor the list of declarations keeps a CPF
        // without its name, and the clerk hears why whichever way he goes.
        if ((destino && destino->property("Tag").toInt() == 5) || SaiDaPagina(destino))
            return false;
    }
    return true;
}

bool TFrInformacoesZorv::GbExit()
{
    if (!Zorv || !Colecao)
        return true;
    SalvaDeclaracao();
    CarregaResponsaveis();
    AssociaResponsavel();
    return true;
}

bool TFrInformacoesZorv::FrameExit(const QWidget *destino)
{
    PodeSair(destino);
    return true;
}

bool TFrInformacoesZorv::PodeSair()
{
    // Whatever field the cursor is in, the page is not left with a person
    // still to be named.
    if (isVisible() && FaltaNomeResponsavel()) {
        TErro::ExibeMensagem(TErro::FormataMensagem(191, QString()), TErro::Erro);
        ui->DeNomeResp->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return PodeSair(ControleAtivo());
}

bool TFrInformacoesZorv::PodeSair(const QWidget *ativo)
{
    if (ativo && ativo->objectName() != QLatin1String("tArvore")) {
        const QString recusa = TErroEdit::Mensagem();
        const qint16 codigo = TErroEdit::RetiraCodigo();
        // A value refused on this screen keeps the user here unless the
        // focus is already back in one of the screen's own edits, where the
        // edit itself holds the user until the value is mended.
        if (codigo != 0 && !(qobject_cast<const TZorvCustomEdit *>(ativo) && isAncestorOf(ativo))) {
            // The user is held here: say why, with the refusal as it was
            // told, naming the text refused.
            TErro::ExibeMensagem(recusa, TErro::Erro);
            return false;
        }
    }
    if (!Zorv || !Colecao)
        return false;
    try {
        SalvaDeclaracao();
    } catch (...) {
    }
    return true;
}

// --- keys ---------------------------------------------------------------------

void TFrInformacoesZorv::EdDataEventoKeyUp()
{
    // A date typed in another year is taken as the same day and month of the
    // calendar year, the only year an event of this declaration can fall in.
    if (!Zorv)
        return;
    TuxDBDateTimePicker *campo = ui->EdDataEvento;
    const QString texto = campo->text();
    const QString ano = Zorv->GetAnoCalendario();
    if (texto.size() != 10 || texto.at(2) != QLatin1Char('/') || texto.at(5) != QLatin1Char('/') || ano.size() != 4
        || texto.mid(6, 4) == ano)
        return;
    const QDate data = QDate::fromString(texto.left(6) + ano, QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid())
        return;
    const int inicio = campo->selectionStart() >= 0 ? campo->selectionStart() : campo->cursorPosition();
    campo->StoreDateTime(datetimevalue::fromDate(data));
    campo->UpdateDisplayText();
    campo->setCursorPosition(qMin(inicio, int(campo->text().size())));
}

bool TFrInformacoesZorv::eventFilter(QObject *objeto, QEvent *evento)
{
    TuxDBLookupCombo *combo = ui->DblcResponsavel;
    if (objeto == combo && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        const int codigo = tecla->key();
        if (codigo == Qt::Key_Return || codigo == Qt::Key_Enter) {
            // Enter takes the row of an open list and goes on to the name.
            TRoteadorFoco::Protege([&] {
                if (combo->IsDroppedDown())
                    combo->CancelMode();
                FocusGuard::instance().moveTo(ui->DeNomeResp);
            });
            return true;
        }
        if (codigo == Qt::Key_Escape && !combo->IsDroppedDown() && !(tecla->modifiers() & Qt::AltModifier)) {
            // Esc undoes the typing: the field shows the CPF the declaration
            // keeps, as every field of the page does. The combo's own undo
            // goes back to the text it held when it last took the focus,
            // which after a refusal is the refused number (the message's
            // window took the focus and gave it back).
            static_cast<QObject *>(combo)->event(evento);
            if (Zorv)
                MostraCpfResponsavel(Zorv->GetResponsavel()->GetNiFormatado());
            combo->selectAll();
            return true;
        }
        const QString texto = tecla->text();
        // A character typed; not Delete, whose key brings the DEL control
        // character along and erases the character after the cursor.
        if (!texto.isEmpty() && texto.at(0).isPrint() && !(tecla->modifiers() & Qt::ControlModifier)) {
            // Only digits make a CPF; they close an open list first, taking its row.
            if (!texto.at(0).isDigit())
                return true;
            // A CPF has 11 digits; the field is wider only for its mask.
            QString restante = combo->text();
            if (combo->hasSelectedText())
                restante.remove(combo->selectionStart(), combo->selectedText().size());
            if (SemMascara(restante).size() >= 11)
                return true;
            if (combo->IsDroppedDown())
                TRoteadorFoco::Protege([&] { combo->CancelMode(); });
        }
        return false;
    }
    if (objeto == combo && evento->type() == QEvent::KeyRelease) {
        const int codigo = static_cast<QKeyEvent *>(evento)->key();
        if (codigo != Qt::Key_Tab && codigo != Qt::Key_Backtab && combo->hasFocus())
            TRoteadorFoco::Protege([this] { DblcResponsavelKeyUp(); });
        return false;
    }
    if (evento->type() == QEvent::KeyPress && objeto != combo) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        auto *w = static_cast<QWidget *>(objeto);
        const int codigo = tecla->key();
        if ((w == ui->RbNaoRetificadora || w == ui->RbSimRetificadora) && !setaNosBotoes_
            && (codigo == Qt::Key_Left || codigo == Qt::Key_Right || codigo == Qt::Key_Up || codigo == Qt::Key_Down)) {
            // The button handles its arrow here: it clicks its neighbour, then
            // gives it the focus; a receipt number asked for by that click
            // takes the focus after that, before the next key is read.
            const QScopedValueRollback<bool> seta(setaNosBotoes_, true);
            reciboPedido_ = false;
            static_cast<QObject *>(w)->event(evento);
            if (std::exchange(reciboPedido_, false))
                FocaRecibo();
            return evento->isAccepted();
        }
        const bool enter = (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
                           && !qobject_cast<TZorvEdit *>(w);
        const bool volta = tecla->key() == Qt::Key_B && (tecla->modifiers() & Qt::ControlModifier);
        if (enter && w == ui->CbTipoEvento && ui->CbTipoEvento->view()->isVisible())
            return false; // the open list takes its Enter
        if (enter && w == ui->EdDataEvento && ui->EdDataEvento->IsDroppedDown())
            return false; // so does the open calendar
        if (enter && w == ui->CbTipoEvento && PessoaFisica()) {
            FocusGuard::instance().moveTo(ui->EdDataEvento);
            return true;
        }
        if (enter || volta) {
            QKeyEvent tab(QEvent::KeyPress, volta ? Qt::Key_Backtab : Qt::Key_Tab,
                          volta ? Qt::ShiftModifier : Qt::NoModifier);
            QApplication::sendEvent(w, &tab);
            return true;
        }
    }
    if (objeto == ui->EdDataEvento && evento->type() == QEvent::KeyRelease) {
        TRoteadorFoco::Protege([this] { EdDataEventoKeyUp(); });
        return false;
    }
    return QWidget::eventFilter(objeto, evento);
}
