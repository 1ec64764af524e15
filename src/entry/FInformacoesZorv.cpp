#include "entry/FInformacoesZorv.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>

#include "controlsuite/uxdbdatetimepicker.h"
#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "entry/FDeclaracao.h"
#include "entry/RoteadorFoco.h"
#include "entry/controls/ZorvEdit.h"
#include "model/Erros.h"
#include "model/Zorv.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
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
    ui->PnInformacoes->hide();
    ui->DeCpfCnpj->SetTipoDeDado(TTipoDeDado::ApenasNumeros);
    ui->DblcResponsavel->lineEdit()->setMaxLength(14);
    ui->DblcResponsavel->setInsertPolicy(QComboBox::NoInsert);
    ui->EdDataEvento->SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ui->EdDataEvento->SetEpoch(1950);
    for (QLineEdit *e : {static_cast<QLineEdit *>(ui->DeNomeResp), static_cast<QLineEdit *>(ui->DeDDD),
                         static_cast<QLineEdit *>(ui->DeTelefone), static_cast<QLineEdit *>(ui->DeRamal),
                         static_cast<QLineEdit *>(ui->DeFax), static_cast<QLineEdit *>(ui->DeEmail)})
        e->setProperty("Tag", 5);
    SomenteLeitura(ui->DeCpfCnpj, true);
    SomenteLeitura(ui->edtNatureza, true);

    connect(ui->DeNome, &QLineEdit::textEdited, this, [this] { DeNomeChange(); });
    connect(ui->RbSimRetificadora, &QRadioButton::clicked, this, [this] { TRoteadorFoco::Protege([this] { RetificadoraClick(); }); });
    connect(ui->RbNaoRetificadora, &QRadioButton::clicked, this, [this] { TRoteadorFoco::Protege([this] { RetificadoraClick(); }); });
    connect(ui->CbTipoEvento, &QComboBox::currentIndexChanged, this, [this](int indice) {
        if (Zorv && Carregado)
            Zorv->SetTipoEvento(static_cast<qint16>(indice));
    });
    connect(ui->DblcResponsavel, &QComboBox::editTextChanged, this,
            [this](const QString &texto) { TRoteadorFoco::Protege([&] { DblcResponsavelChange(texto); }); });
    connect(ui->DblcResponsavel, &QComboBox::activated, this,
            [this](int indice) { TRoteadorFoco::Protege([&] { DblcResponsavelEscolhido(indice); }); });
    ui->DeEmail->OnPressEnter = [this](QObject *) { ui->DeNome->setFocus(Qt::TabFocusReason); };

    // Exit steps: field, then the responsible person's group, then the screen.
    TRoteadorFoco::AoSair(ui->DeNome, [this] { return DeNomeExit(); });
    TRoteadorFoco::AoSair(ui->DblcResponsavel, [this] { return DblcResponsavelExit(); });
    TRoteadorFoco::AoSair(ui->DeNomeResp, [this] { return DeNomeRespExit(); });
    TRoteadorFoco::AoSair(ui->EdDataEvento, [this] { return EdDataEventoExit(); });
    TRoteadorFoco::AoSairDaArea(ui->Panel4, [this] { return GbExit(); });
    TRoteadorFoco::AoSairDaArea(this, [this] { return FrameExit(); });
    TRoteadorFoco::AoEntrar(ui->EdDataEvento, [this] { EdDataEventoEnter(); });
    // The person's data wait for a CPF.
    for (QWidget *w : {static_cast<QWidget *>(ui->DeNomeResp), static_cast<QWidget *>(ui->DeDDD),
                       static_cast<QWidget *>(ui->DeTelefone), static_cast<QWidget *>(ui->DeRamal),
                       static_cast<QWidget *>(ui->DeFax), static_cast<QWidget *>(ui->DeEmail)})
        TRoteadorFoco::AoEntrar(w, [this] {
            if (ui->DblcResponsavel->currentText().trimmed().isEmpty())
                ui->DblcResponsavel->setFocus(Qt::OtherFocusReason);
        });
}

TFrInformacoesZorv::~TFrInformacoesZorv()
{
    Fechar();
}

QWidget *TFrInformacoesZorv::ControleAtivo() const
{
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
    if (minimo.isValid()) {
        ui->EdDataEvento->SetMinDate(datetimevalue::fromDate(minimo));
        ui->EdDataEvento->SetMaxDate(datetimevalue::fromDate(maximo));
    }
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
    if (!Zorv || !Zorv->GetContribuinte())
        return;
    TResponsavel *r = Zorv->GetResponsavel();
    {
        const QSignalBlocker bloqueio(ui->DblcResponsavel);
        preenchendoCombo_ = true;
        ui->DblcResponsavel->clear();
        for (const TLinhaResponsavel &linha : responsaveis_)
            ui->DblcResponsavel->addItem(linha.cpf + QStringLiteral("  ") + linha.nome, linha.cpf);
        ui->DblcResponsavel->setCurrentIndex(-1);
        ui->DblcResponsavel->setEditText(r->GetNiFormatado());
        preenchendoCombo_ = false;
    }
    ui->DeNomeResp->AssociaDado(&r->Nome());
    ui->DeDDD->AssociaDado(&r->Fone().DDD());
    ui->DeTelefone->AssociaDado(&r->Fone().Numero());
    ui->DeRamal->AssociaDado(&r->Fone().Ramal());
    ui->DeFax->AssociaDado(&r->Fax().Numero());
    r->Email().SetAceitaVazio(true);
    ui->DeEmail->AssociaDado(&r->Email());
    RegraNomeResponsavel();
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
    fb::Database *banco = TColecao::BancoComum();
    if (!banco)
        return;
    try {
        fb::Transaction transacao(banco, {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                          QStringLiteral("nowait")});
        fb::Statement consulta(banco, &transacao);
        consulta.setSql(QStringLiteral("select * from RESPONSAVEIS order by nr_pf"));
        consulta.open();
        while (!consulta.eof()) {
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
            consulta.next();
        }
        consulta.close();
        transacao.commit();
    } catch (const fb::Error &e) {
        // The lookup then offers no rows; typing a CPF still works.
        TErro::ExibeMensagem(QStringLiteral("Não foi possível abrir a consulta. Mensagem retornada: ") + e.text(),
                             TErro::Erro);
    }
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
        if (Carregado)
            TErro::ExibeMensagem(TErro::FormataMensagem(PessoaFisica() ? 23 : 22, QString()), TErro::Aviso);
        ui->DeNrRecibo->setEnabled(true);
    } else {
        Zorv->SetTipoDeclaracao(TipoOriginal);
        Zorv->NrRecibo()->Limpa();
        ui->DeNrRecibo->clear();
        ui->DeNrRecibo->setEnabled(false);
    }
}

void TFrInformacoesZorv::EdDataEventoEnter()
{
    if (!Zorv)
        return;
    const QString data = Zorv->GetDataEvento();
    DataAnterior = (!data.isEmpty() && data != kSemData) ? data : kSemData;
}

bool TFrInformacoesZorv::EdDataEventoExit()
{
    if (!Zorv)
        return true;
    TuxDBDateTimePicker *campo = ui->EdDataEvento;
    const QDate data = campo->Value() == 0 ? QDate() : datetimevalue::toDate(campo->Value());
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
                                      TErro::BotaoSim | TErro::BotaoNao) == 6;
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
    } else {
        Zorv->SetDataEvento(DataAnterior);
        campo->ClearDate();
        const QDate anterior = QDate::fromString(DataAnterior, QStringLiteral("dd/MM/yyyy"));
        if (DataAnterior != kSemData && anterior.isValid())
            campo->StoreDateTime(datetimevalue::fromDate(anterior));
        campo->UpdateDisplayText();
    }
    return true;
}

void TFrInformacoesZorv::DblcResponsavelChange(const QString &texto)
{
    if (preenchendoCombo_)
        return;
    if (!texto.isEmpty() && !SomenteDigitosSeparadores(texto)) {
        // A pasted text with letters empties the field.
        const QSignalBlocker bloqueio(ui->DblcResponsavel);
        ui->DblcResponsavel->setEditText(QString());
    }
    if (Zorv)
        RegraNomeResponsavel();
}

void TFrInformacoesZorv::DblcResponsavelEscolhido(int indice)
{
    if (!Zorv || indice < 0 || indice >= responsaveis_.size())
        return;
    const TLinhaResponsavel linha = responsaveis_.at(indice);
    {
        const QSignalBlocker bloqueio(ui->DblcResponsavel);
        ui->DblcResponsavel->setEditText(linha.cpf);
    }
    TResponsavel *r = Zorv->GetResponsavel();
    if (linha.cpf != r->GetNiFormatado()) {
        r->SetNi(linha.cpf);
        CopiaResponsavel(linha);
    }
    AssociaResponsavel();
}

bool TFrInformacoesZorv::DblcResponsavelExit()
{
    if (!Zorv)
        return true;
    TResponsavel *r = Zorv->GetResponsavel();
    const QString texto = ui->DblcResponsavel->currentText().trimmed();
    if (texto.isEmpty()) {
        r->Limpa();
        LimpaResponsavel();
        AssociaResponsavel();
        return true;
    }
    if (texto != r->GetNiFormatado()) {
        try {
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
            ui->DblcResponsavel->lineEdit()->selectAll();
            return false;
        }
        AssociaResponsavel();
    }
    if (RespIgualDeclarante() && r->Nome().Nome().isEmpty())
        r->Nome().AtribuiNome(Zorv->GetContribuinte()->Nome().Nome());
    return true;
}

bool TFrInformacoesZorv::DeNomeRespExit()
{
    if (!Zorv)
        return true;
    TResponsavel *r = Zorv->GetResponsavel();
    const QString nome = r->Nome().Nome();
    if (RespIgualDeclarante() && !nome.isEmpty() && nome != Zorv->GetContribuinte()->Nome().Nome())
        Zorv->GetContribuinte()->Nome().AtribuiNome(nome);
    if (ui->DeNomeResp->text().trimmed().isEmpty() && !r->GetNi().isEmpty()) {
        TErro::ExibeMensagem(TErro::FormataMensagem(191, QString()), TErro::Erro);
        QWidget *destino = QApplication::focusWidget();
        if (destino && destino->property("Tag").toInt() == 5)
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

bool TFrInformacoesZorv::FrameExit()
{
    PodeSair();
    return true;
}

bool TFrInformacoesZorv::PodeSair()
{
    QWidget *ativo = ControleAtivo();
    if (ativo && ativo->objectName() != QLatin1String("tArvore")) {
        const qint16 codigo = TErroEdit::RetiraCodigo();
        // A value refused on this screen keeps the user here unless the
        // focus is already back in one of the screen's own edits, where the
        // edit itself holds the user until the value is mended.
        if (codigo != 0 && !(qobject_cast<TZorvCustomEdit *>(ativo) && isAncestorOf(ativo)))
            return false;
    }
    if (!Zorv || !Colecao)
        return false;
    try {
        SalvaDeclaracao();
    } catch (...) {
    }
    return true;
}
