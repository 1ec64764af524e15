// The identification part of the attachment instances of the beneficiaries
// screen: the fund or club (CNPJ and company name) or the judicial process
// (number, court and lawyer) whose items are listed below. The user moves
// among the sources, adds, deletes and undoes them; a source is written when
// the focus leaves the identification part.
#include "entry/FBeneficiariosZorv.h"
#include "platform/ui/TrabalhoProprio.h"

#include <QApplication>
#include <QPointer>
#include <QComboBox>
#include <QTimer>

#include "database/IBColecao.h"
#include "database/IBColecaoAnexo.h"
#include "database/IBColecaoCodigoRetencao.h"
#include "database/IBColecaoZorvItem.h"
#include "entry/FPesquisarFundo.h"
#include "entry/FPesquisarProcesso.h"
#include "entry/GlifosBotoes.h"
#include "entry/LeituraConsulta.h"
#include "entry/RoteadorFoco.h"
#include "model/AnexoFC.h"
#include "model/Contribuinte.h"
#include "model/Erros.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "platform/fb/FbStatement.h"
#include "platform/ui/gui/FocusGuard.h"
#include "ui/Digitacao.h"
#include "ui/ZorvButton.h"
#include "ui/ZorvEdit.h"
#include "ui_FBeneficiariosZorv.h"
#include "platform/ui/gui/OrdemTeclas.h"

namespace {

// The number of the process last reached by navigation; emptied when a new
// source starts.
QString UltimoProcessoExibido;

// The codes the items of a process take by its court.
QString CodigoDaJustica(int indice)
{
    switch (indice) {
    case ProcessoFederal: return QStringLiteral("5928");
    case ProcessoTrabalhista: return QStringLiteral("5936");
    case ProcessoEstadual: return QStringLiteral("1895");
    default: return QString();
    }
}

QString SoDigitos(const QString &texto)
{
    QString d;
    for (QChar c : texto)
        if (c.isDigit())
            d.append(c);
    return d;
}

// Shows a refusal of the identification as its catalogue message: an empty
// or wrong CNPJ as "CNPJ não informado" or "CNPJ inválido".
void MostraErroCnpj(const TErro &e)
{
    const quint16 codigo = e.Codigo() == 41 ? 39 : e.Codigo() == 34 ? 36 : e.Codigo();
    TErro::ExibeMensagem(TErro::FormataMensagem(codigo, e.Argumentos()), TErro::Erro);
}

// Tab on from the empty key of a blank record (nothing typed, nothing
// stored): the fields that wait for the key would refuse or send the cursor
// back, and there is nothing to keep, so the cursor passes over them to what
// follows `ultimo`, the last of them, without a word.
void PassaSobreOsQueEsperam(QWidget *ultimo)
{
    QPointer<QWidget> depois = FocusGuard::nextInTabOrder(ultimo, true);
    TRoteadorFoco::AoFimDaSaida([depois] {
        if (depois)
            depois->setFocus(Qt::TabFocusReason);
    });
}

// A stored number as the user reads it (a number loaded from the file may
// not carry its formatted text yet).
QString Formatado(const TContribuinte &c)
{
    QString ni = c.GetNiFormatado();
    if (ni.isEmpty() && !c.GetNi().isEmpty()) {
        ni = c.GetNi();
        TNiContribuinte::FormataNi(ni);
    }
    return ni;
}

// A number shown formatted: the edit takes its punctuation while the focus
// is elsewhere, and only the digits while it is typed.
void MostraNi(TZorvCustomEdit *e, const QString &formatado)
{
    e->setMaxLength(18);
    e->setText(formatado);
}

} // namespace

// --- opening and closing --------------------------------------------------------

void TFrBeneficiarios::CriaBotoesAnexo()
{
    const struct {
        TZorvButton *botao;
        char glifo;
    } botoes[] = {{ui->btnPesquisar, 's'}, {ui->btnPrimProc, 'f'}, {ui->btnPrevProc, 'p'}, {ui->btnNextProc, 'n'},
                  {ui->btnUltProc, 'l'},   {ui->BbAddFundo, 'a'},  {ui->BbDeleteFundo, 'd'}, {ui->BbDesfazerFundo, 'u'},
                  {ui->BbDeleteAdv, 'd'},  {ui->BbDesfazerAdv, 'u'}};
    for (const auto &b : botoes)
        PreparaBotaoBarra(b.botao, b.glifo);
    const auto liga = [this](TZorvButton *b, std::function<void()> acao) {
        connect(b, &TZorvButton::clicked, this, [acao = std::move(acao)] { TRoteadorFoco::Protege(acao); });
    };
    liga(ui->btnPrimProc, [this] { NavegaAnexo(QStringLiteral("PRI")); });
    liga(ui->btnPrevProc, [this] { NavegaAnexo(QStringLiteral("PREV")); });
    liga(ui->btnNextProc, [this] { NavegaAnexo(QStringLiteral("NEXT")); });
    liga(ui->btnUltProc, [this] { NavegaAnexo(QStringLiteral("ULT")); });
    liga(ui->BbAddFundo, [this] { BbAddFundoClick(ui->BbAddFundo); });
    liga(ui->BbDeleteFundo, [this] { BbDeleteFundoClick(ui->BbDeleteFundo); });
    liga(ui->BbDesfazerFundo, [this] { BbDesfazerFundoClick(ui->BbDesfazerFundo); });
    liga(ui->btnPesquisar, [this] { btnPesquisarClick(); });
    liga(ui->BbDeleteAdv, [this] { BbDeleteAdvClick(); });
    liga(ui->BbDesfazerAdv, [this] { BbDesfazerAdvClick(); });
}

void TFrBeneficiarios::LigaEventosAnexo()
{
    ui->DeCnpjFundo->SetTipoDeDado(TTipoDeDado::ApenasNumeros);
    ui->DeCnpjFundo->setMaxLength(14);
    ui->DeNomeFundo->setMaxLength(150);
    ui->DeNrProcesso->setMaxLength(20);
    // A process number is letters and digits: punctuation copied with it
    // from a court's paper stays out of the field, and out of the file.
    ui->DeNrProcesso->SetCaracteresAceitos([](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    });
    ui->DeCpfCnpjAdvogado->SetTipoDeDado(TTipoDeDado::ApenasNumeros);
    ui->DeCpfCnpjAdvogado->setMaxLength(14);
    ui->DeNomeAdvogado->setMaxLength(150);
    ui->cmbTipoProcesso->addItems(
        {QStringLiteral("Federal"), QStringLiteral("Trabalho"), QStringLiteral("Estadual/Distrito Federal")});
    ui->cmbTipoProcesso->setCurrentIndex(-1);

    TRoteadorFoco::AoSair(ui->DeCnpjFundo, [this](QWidget *destino) { return DeCnpjFundoExit(destino); });
    TRoteadorFoco::AoSair(ui->DeNomeFundo, [this](QWidget *destino) { return DeNomeFundoExit(destino); });
    TRoteadorFoco::AoSair(ui->DeNrProcesso, [this](QWidget *destino) { return DeNrProcessoExit(destino); });
    TRoteadorFoco::AoSair(ui->cmbTipoProcesso, [this](QWidget *destino) { return cmbTipoProcessoExit(destino); });
    TRoteadorFoco::AoSair(ui->DeCpfCnpjAdvogado, [this](QWidget *destino) { return DeCpfCnpjAdvogadoExit(destino); });
    TRoteadorFoco::AoSair(ui->DeNomeAdvogado, [this](QWidget *destino) { return DeNomeAdvogadoExit(destino); });
    TRoteadorFoco::AoSairDaArea(ui->grpFCProcesso, [this](QWidget *destino) { return PnIdentificacaoFundoExit(destino); });
    TRoteadorFoco::AoEntrar(ui->DeNrProcesso, [this] { PnIdentificacaoFundoEnter(); });
    TRoteadorFoco::AoEntrar(ui->DeCnpjFundo, [this] {
        ui->DeCnpjFundo->setText(SoDigitos(ui->DeCnpjFundo->text()));
        ui->DeCnpjFundo->setMaxLength(14);
        PnIdentificacaoFundoEnter();
    });

    // The name only after the fund's number; the court, then the lawyer,
    // only after the process number. The cursor goes there within the step
    // itself, so that the keys read after it are that field's.
    TRoteadorFoco::AoEntrar(ui->DeNomeFundo, [this] {
        if (ui->DeCnpjFundo->text().trimmed().isEmpty())
            Foca(ui->DeCnpjFundo);
    });
    const auto ordem = [this](bool precisaJustica) {
        if (ui->DeNrProcesso->text().trimmed().isEmpty())
            Foca(ui->DeNrProcesso);
        else if (precisaJustica && ui->cmbTipoProcesso->currentIndex() < 0)
            Foca(ui->cmbTipoProcesso);
    };
    TRoteadorFoco::AoEntrar(ui->cmbTipoProcesso, [this, ordem] {
        UltimaJustica = ui->cmbTipoProcesso->currentIndex();
        ordem(false);
    });
    TRoteadorFoco::AoEntrar(ui->DeCpfCnpjAdvogado, [this, ordem] {
        ui->DeCpfCnpjAdvogado->setText(SoDigitos(ui->DeCpfCnpjAdvogado->text()));
        ui->DeCpfCnpjAdvogado->setMaxLength(14);
        ordem(true);
    });
    TRoteadorFoco::AoEntrar(ui->DeNomeAdvogado, [this, ordem] {
        ordem(true);
        DeNomeAdvogadoEnter();
    });
    connect(ui->cmbTipoProcesso, &QComboBox::activated, this,
            [this] { TRoteadorFoco::Protege([this] { cmbTipoProcessoChange(); }); });
    for (TZorvCustomEdit *e : {ui->DeCpfCnpjAdvogado, ui->DeNomeAdvogado})
        connect(e, &QLineEdit::textEdited, this, [this] {
            AdvogadoEditado = true;
            AtualizaBotoesAnexo();
        });
    for (TZorvCustomEdit *e : {ui->DeCnpjFundo, ui->DeNrProcesso})
        connect(e, &QLineEdit::textEdited, this, [this] { AtualizaBotoesAnexo(); });
    // A number typed again lets the court of the process be chosen again.
    connect(ui->DeNrProcesso, &QLineEdit::textEdited, this, [this] { ui->cmbTipoProcesso->setEnabled(true); });
    ui->DeNomeFundo->OnPressEnter = [this](QObject *) { Foca(ui->DeCpfCnpjBenef); };
    ui->DeNomeAdvogado->OnPressEnter = [this](QObject *) { Foca(ui->DeCpfCnpjBenef); };
    ui->DeCpfCnpjAdvogado->OnPressEnter = [this](QObject *) {
        Foca(ui->DeCpfCnpjAdvogado->text().trimmed().isEmpty() ? static_cast<QWidget *>(ui->DeCpfCnpjBenef)
                                                              : ui->DeNomeAdvogado);
    };
}

void TFrBeneficiarios::AbrirAnexo()
{
    const qint16 tipo = EhAdv() ? AnexoProcesso : AnexoFundoClube;
    AnexoTela = std::make_unique<TAnexoFC>(Zorv, tipo);
    AnexoReserva = std::make_unique<TAnexoFC>(Zorv, tipo);
    anexoItens_ = std::make_unique<TAnexoFC>(Zorv, tipo);
    AnexoTela->Limpa();
    colecaoAnexos_ = std::make_unique<TColecaoAnexo>(Zorv, tipo);
    ColecaoAnexos = colecaoAnexos_.get();
    AnexoItens = anexoItens_.get();
    PrimeiraEntrada = true;
    AvisoJusticaExibido = false;
    PosicaoFundo = PosicaoProcesso = -1;
    AjustaLayout();
    ui->PnIdentificacaoFundo->setWhatsThis(QString());
    aberto_ = true;
    MostraUltimoOuNovo();
}

// The stored sources come first: the last one is shown, and a new source is
// started only when there is none, so that opening the page never hides what
// is stored behind an empty record.
void TFrBeneficiarios::MostraUltimoOuNovo()
{
    qint32 &total = EhAdv() ? TotalProcessos : TotalFundos;
    total = EhAdv() ? ColecaoAnexos->TotalProcessos() : ColecaoAnexos->TotalTipo(AnexoFundoClube);
    AnexoTela->Limpa();
    if (total == 0)
        BbAddFundoClick(nullptr);
    else if (EhAdv())
        NavegaProcesso(QStringLiteral("ULT"));
    else
        NavegaFundo(QStringLiteral("ULT"));
}

void TFrBeneficiarios::AjustaLayout()
{
    const bool processo = EhAdv();
    ui->pnlCnpjFC->setVisible(!processo);
    ui->pnlNomeFundo->setVisible(!processo);
    ui->pnlNomeFundo->setEnabled(!processo);
    ui->pnlNProcesso->setVisible(processo);
    ui->pnlTipoProcesso->setVisible(processo);
    ui->grpAdvogado->setVisible(processo);
    ui->grpAdvogado->setEnabled(processo);
    EhProcesso = processo;
    if (processo) {
        ui->BbAddFundo->setToolTip(QStringLiteral("Incluir novo processo"));
        ui->BbDeleteFundo->setToolTip(QStringLiteral("Exclui processo"));
        ui->BbDesfazerFundo->setToolTip(QStringLiteral("Desfaz as últimas alterações no campo processo"));
    }
}

void TFrBeneficiarios::FecharAnexo()
{
    ui->DeCnpjFundo->clear();
    ui->DeNomeFundo->clear();
    ui->DeNrProcesso->clear();
    ui->cmbTipoProcesso->setCurrentIndex(-1);
    ui->DeCpfCnpjAdvogado->clear();
    ui->DeNomeAdvogado->clear();
    AnexoItens = nullptr;
    ColecaoAnexos = nullptr;
    colecaoAnexos_.reset();
    anexoItens_.reset();
    AnexoReserva.reset();
    AnexoTela.reset();
    UltimoProcessoExibido.clear();
}

// The items below follow the source on screen.
void TFrBeneficiarios::TrocaAnexo()
{
    if (!AnexoTela || !anexoItens_)
        return;
    // The item and the collection pointer go before the source frees its
    // collection: nothing on the screen may count through the old one.
    SoltaItem();
    anexoItens_->Limpa();
    AnexoTela->CopiaPara(*anexoItens_);
    AbrirItens();
    habdesabbotoesbenef(!SemFonte());
    AtualizaContador();
    AtualizaBotoes();
    AplicaJusticaDoProcesso();
}

void TFrBeneficiarios::AplicaJusticaDoProcesso()
{
    if (EhAdv() && AnexoTela) // the source may have closed while the page was painted
        SetaJustica(CodigoDaJustica(AnexoTela->TipoProcesso()));
}

bool TFrBeneficiarios::SemFonte() const
{
    return (EhAnexo() || EhAdv()) && (!AnexoItens || AnexoItens->GetChaveFonte().isEmpty());
}

QWidget *TFrBeneficiarios::CampoFonte() const
{
    return EhAdv() ? static_cast<QWidget *>(ui->DeNrProcesso) : ui->DeCnpjFundo;
}

bool TFrBeneficiarios::FocoNaIdentificacao() const
{
    QWidget *ativo = ControleAtivo();
    return ativo && ui->grpFCProcesso->isAncestorOf(ativo);
}

// --- counter and buttons ----------------------------------------------------------

void TFrBeneficiarios::ContaAnexos()
{
    if (!ColecaoAnexos || !AnexoTela)
        return;
    qint32 &total = EhAdv() ? TotalProcessos : TotalFundos;
    qint32 &posicao = EhAdv() ? PosicaoProcesso : PosicaoFundo;
    total = EhAdv() ? ColecaoAnexos->TotalProcessos() : ColecaoAnexos->TotalTipo(AnexoFundoClube);
    if (AnexoTela->GetChaveFonte().isEmpty())
        posicao = total + 1;
    else if (posicao < 0 || posicao > total)
        posicao = total;
    MostraContadorAnexo();
}

void TFrBeneficiarios::MostraContadorAnexo()
{
    const qint32 total = EhAdv() ? TotalProcessos : TotalFundos;
    const qint32 posicao = EhAdv() ? PosicaoProcesso : PosicaoFundo;
    if (AnexoTela && AnexoTela->GetChaveFonte().isEmpty())
        ui->lblContadorFC->setText(QStringLiteral("%1/%1").arg(total + 1));
    else
        ui->lblContadorFC->setText(QStringLiteral("%1/%2").arg(posicao).arg(total));
    AtualizaBotoesAnexo();
}

void TFrBeneficiarios::AtualizaBotoesAnexo()
{
    if (!AnexoTela)
        return;
    const qint32 total = EhAdv() ? TotalProcessos : TotalFundos;
    const qint32 posicao = EhAdv() ? PosicaoProcesso : PosicaoFundo;
    const bool novo = AnexoTela->GetChaveFonte().isEmpty();
    ui->btnPrimProc->setEnabled(posicao > 1 && total > 0);
    ui->btnPrevProc->setEnabled(posicao > 1 && total > 0);
    ui->btnNextProc->setEnabled(!novo && posicao < total);
    ui->btnUltProc->setEnabled(posicao < total || (novo && total > 0));
    ui->BbDeleteFundo->setEnabled(!novo);
    ui->btnPesquisar->setEnabled(total != 0);
    const bool advogado = !ui->DeCpfCnpjAdvogado->text().trimmed().isEmpty();
    ui->BbDeleteAdv->setEnabled(advogado && !novo);
    ui->BbDesfazerAdv->setEnabled(advogado || AdvogadoEditado);
}

// What the source on screen holds, in the identification fields.
void TFrBeneficiarios::MostraAnexo()
{
    if (!AnexoTela)
        return;
    TDeclaranteAnexo *titular = AnexoTela->Titular();
    if (EhAdv()) {
        ui->DeNrProcesso->setText(titular->GetNi());
        const quint8 tribunal = AnexoTela->TipoProcesso();
        ui->cmbTipoProcesso->setCurrentIndex(tribunal <= ProcessoEstadual ? int(tribunal) : -1);
        TAdvogadoAnexo *advogado = AnexoTela->Advogado();
        MostraNi(ui->DeCpfCnpjAdvogado, Formatado(*advogado));
        ui->DeNomeAdvogado->setText(advogado->Nome().Nome());
        AdvogadoNiGuardado = ui->DeCpfCnpjAdvogado->text();
        AdvogadoNomeGuardado = ui->DeNomeAdvogado->text();
    } else {
        MostraNi(ui->DeCnpjFundo, Formatado(*titular));
        ui->DeNomeFundo->setText(titular->Nome().Nome());
    }
}

// --- navigation ----------------------------------------------------------------------

void TFrBeneficiarios::NavegaAnexo(const QString &direcao)
{
    if (!ColecaoAnexos || !AnexoTela)
        return;
    // What is being typed is stored with the item it was typed in.
    if (!digitacao::Confirma(this) || SalvaZorvItem() != 0)
        return;
    QString d = direcao;
    // Going back from a source not yet written goes to the last one.
    if (d == QLatin1String("PREV") && AnexoTela->GetChaveFonte().isEmpty())
        d = QStringLiteral("ULT");
    if (EhAdv())
        NavegaProcesso(d);
    else
        NavegaFundo(d);
    if (EhAdv())
        UltimoProcessoExibido = AnexoTela->Titular()->GetNi();
}

void TFrBeneficiarios::NavegaFundo(const QString &direcao)
{
    ColecaoAnexos->NavegaFundo(*AnexoTela, direcao);
    TotalFundos = ColecaoAnexos->TotalTipo(AnexoFundoClube);
    if (direcao == QLatin1String("ULT"))
        PosicaoFundo = TotalFundos;
    else if (direcao == QLatin1String("PRI"))
        PosicaoFundo = 1;
    else if (direcao == QLatin1String("NEXT"))
        PosicaoFundo = qMin(PosicaoFundo + 1, TotalFundos);
    else if (direcao == QLatin1String("PREV"))
        PosicaoFundo = qMax(PosicaoFundo - 1, 1);
    MostraAnexo();
    MostraContadorAnexo();
    TrocaAnexo();
    Foca(ui->DeCnpjFundo);
}

void TFrBeneficiarios::NavegaProcesso(const QString &direcao)
{
    const bool muitos = TotalProcessos > 80000;
    if (muitos)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    ColecaoAnexos->NavegaProcesso(*AnexoTela, direcao);
    TotalProcessos = ColecaoAnexos->TotalProcessos();
    if (direcao == QLatin1String("ULT"))
        PosicaoProcesso = TotalProcessos;
    else if (direcao == QLatin1String("PRI"))
        PosicaoProcesso = 1;
    else if (direcao == QLatin1String("NEXT"))
        PosicaoProcesso = qMin(PosicaoProcesso + 1, TotalProcessos);
    else if (direcao == QLatin1String("PREV"))
        PosicaoProcesso = qMax(PosicaoProcesso - 1, 1);
    MostraAnexo();
    AdvogadoEditado = false;
    ui->cmbTipoProcesso->setEnabled(false);
    MostraContadorAnexo();
    TrocaAnexo();
    Foca(ui->DeNrProcesso);
    if (muitos)
        QApplication::restoreOverrideCursor();
}

void TFrBeneficiarios::PosicionaAnexo(const QString &chave, qint16 tipo)
{
    if (!ColecaoAnexos || !AnexoTela || (tipo == AnexoProcesso) != EhAdv())
        return;
    if (CarregaAnexo(chave))
        Foca(CampoFonte());
}

bool TFrBeneficiarios::CarregaAnexo(const QString &chave)
{
    const qint16 tipo = EhAdv() ? AnexoProcesso : AnexoFundoClube;
    TAnexoFC busca(Zorv, tipo);
    busca.SetChaveFonte(chave);
    if (!ColecaoAnexos->Localiza(busca))
        return false;
    AnexoTela->Limpa();
    AnexoTela->SetChaveFonte(chave);
    ColecaoAnexos->Carrega(*AnexoTela);
    if (EhAdv()) {
        TAnexoFC posicao(Zorv, AnexoProcesso);
        AnexoTela->CopiaPara(posicao);
        PosicaoProcesso = ColecaoAnexos->BuscaProcesso(posicao) && posicao.Posicao() > 0 ? posicao.Posicao() : -1;
        TotalProcessos = ColecaoAnexos->TotalProcessos();
        if (PosicaoProcesso < 0)
            PosicaoProcesso = TotalProcessos;
        ui->cmbTipoProcesso->setEnabled(false);
        AdvogadoEditado = false;
    } else {
        TotalFundos = ColecaoAnexos->TotalTipo(AnexoFundoClube);
        PosicaoFundo = ColecaoAnexos->PosicaoFonte(*AnexoTela);
    }
    MostraAnexo();
    MostraContadorAnexo();
    TrocaAnexo();
    return true;
}

void TFrBeneficiarios::AoPosicionarFundo(qint32 chave)
{
    PosicionaAnexo(QString::number(chave), AnexoFundoClube);
}

void TFrBeneficiarios::AoPosicionarProcesso(qint32 chave)
{
    PosicionaAnexo(QString::number(chave), AnexoProcesso);
}

void TFrBeneficiarios::btnPesquisarClick()
{
    if (!Zorv)
        return;
    // What is being typed is checked and written before the search moves away.
    if (FocoNaIdentificacao() && !PnIdentificacaoFundoExit(ControleAtivo()))
        return;
    if (EhAdv()) {
        TfrmPesquisarProcesso dialogo(Zorv, [this](qint32 chave) { AoPosicionarProcesso(chave); }, window());
        dialogo.exec();
    } else {
        TfrmPesquisarFundo dialogo(Zorv, [this](qint32 chave) { AoPosicionarFundo(chave); }, window());
        dialogo.exec();
    }
}

// --- new, delete, undo ----------------------------------------------------------------

void TFrBeneficiarios::BbAddFundoClick(QObject *)
{
    if (!AnexoTela)
        return;
    if (!digitacao::Confirma(this) || SalvaZorvItem() != 0)
        return;
    AnexoTela->CopiaPara(*AnexoReserva);
    AnexoTela->Limpa();
    UltimoProcessoExibido.clear();
    if (EhAdv()) {
        AnexoTela->SetTipoProcesso(ProcessoNenhum);
        ui->DeNrProcesso->clear();
        ui->cmbTipoProcesso->setEnabled(true);
        ui->cmbTipoProcesso->setCurrentIndex(-1);
        ui->DeCpfCnpjAdvogado->clear();
        ui->DeNomeAdvogado->clear();
        AdvogadoNiGuardado.clear();
        AdvogadoNomeGuardado.clear();
        AdvogadoEditado = false;
        MostraCodigo(QString());
    } else {
        ui->DeCnpjFundo->clear();
        ui->DeNomeFundo->clear();
        AdvogadoEditado = true;
    }
    MostraPaginaItem(ui->TSRendimentosTrib);
    TrocaAnexo();
    ContaAnexos();
    Foca(CampoFonte());
}

void TFrBeneficiarios::BbDeleteFundoClick(QObject *)
{
    if (!AnexoTela || !ColecaoAnexos || AnexoTela->GetChaveFonte().isEmpty())
        return;
    TDeclaranteAnexo *titular = AnexoTela->Titular();
    // Up to 2005 a process is deleted after the same question as later.
    const QString pergunta =
        EhAdv() ? TErro::FormataMensagem(168, titular->Nome().Nome().trimmed() + QStringLiteral(" ( ")
                                                  + titular->GetNi() + QStringLiteral(" )"))
                : TErro::FormataMensagem(14, Formatado(*titular) + QStringLiteral(" - ") + titular->Nome().Nome());
    const QPointer<QWidget> digitado(digitacao::Digitado(this));
    if (TErro::ExibeMensagem(pergunta, TErro::Confirmacao, TErro::BotaoSim | TErro::BotaoNao) != 6)
        return;
    digitacao::DescartaEm(digitado);
    ColecaoAnexos->Exclui(*AnexoTela);
    ColecaoAnexos->Atualizar();
    // Its beneficiaries went with it: the one on screen, stored or half
    // typed, is neither written again nor left on the screen.
    SoltaItem();
    MostraUltimoOuNovo();
}

void TFrBeneficiarios::BbDesfazerFundoClick(QObject *)
{
    if (!AnexoTela || !ColecaoAnexos)
        return;
    // What is being typed is dropped, never posted into the source shown next.
    digitacao::Descarta(this);
    const qint32 total = EhAdv() ? TotalProcessos : TotalFundos;
    if (AnexoTela->GetChaveFonte().isEmpty()) {
        // A source not yet written: the last one comes back, or the fields empty.
        if (total > 0) {
            NavegaAnexo(QStringLiteral("ULT"));
            return;
        }
        AnexoTela->Limpa();
        if (EhAdv())
            AnexoTela->SetTipoProcesso(ProcessoNenhum);
        MostraAnexo();
        if (EhAdv())
            ui->cmbTipoProcesso->setEnabled(true);
        // No court, no code: the court undone takes its code off the box,
        // the item and the grid's columns.
        AplicaJusticaDoProcesso();
        AtualizaBotoesAnexo();
        Foca(CampoFonte());
        return;
    }
    // A stored source shows what is stored again.
    const QString chave = AnexoTela->GetChaveFonte();
    AnexoTela->Limpa();
    AnexoTela->SetChaveFonte(chave);
    ColecaoAnexos->Carrega(*AnexoTela);
    MostraAnexo();
    AplicaJusticaDoProcesso();
    AtualizaBotoesAnexo();
    Foca(CampoFonte());
}

// --- entering and leaving ---------------------------------------------------------

void TFrBeneficiarios::PnIdentificacaoFundoEnter()
{
    if (PrimeiraEntrada && AnexoTela && AnexoTela->GetChaveFonte().isEmpty())
        PrimeiraEntrada = false;
    SelecionaNo(EhAdv() ? 400 : 300);
    if (EhAdv() && ui->DeNrProcesso->text().isEmpty()) {
        ui->cmbTipoProcesso->setEnabled(true);
        ui->cmbTipoProcesso->setCurrentIndex(-1);
    }
}

bool TFrBeneficiarios::DeCnpjFundoExit(QWidget *destino)
{
    if (!AnexoTela || !ColecaoAnexos || EhAdv())
        return true;
    const QString digitos = SoDigitos(ui->DeCnpjFundo->text());
    TDeclaranteAnexo *titular = AnexoTela->Titular();
    bool operadora = false;
    const bool paraItens = destino
                           && (destino == ui->DeNomeFundo || ui->grpBeneficiario->isAncestorOf(destino)
                               || ui->PCZorvItem->isAncestorOf(destino));
    if (digitos.isEmpty() && !paraItens)
        return true;
    if (digitos.isEmpty() && AnexoTela->GetChaveFonte().isEmpty() && titular->GetNi().isEmpty()
        && ui->DeNomeFundo->text().trimmed().isEmpty()
        && !(Item && Item->FoiAlterado()) && destino == FocusGuard::nextInTabOrder(ui->DeCnpjFundo, true)) {
        PassaSobreOsQueEsperam(ui->DblcCodRet);
        return true;
    }
    // The number of the stored fund on screen, untouched.
    if (!AnexoTela->GetChaveFonte().isEmpty() && digitos == titular->GetNi())
        return true;
    try {
        // Up to 2005 a person's number is told apart from a wrong CNPJ.
        if (Zorv && !Zorv->Posterior2005() && digitos.size() == 11 && TCpf::ValidaCpf(digitos, false) == 0) {
            QString formatado = digitos;
            TNiContribuinte::FormataNi(formatado);
            throw EAnexoInvalido::Create(185, formatado);
        }
        titular->SetNi(digitos);
        if (Zorv && Zorv->AdministradorFC() && ColecaoAnexos->OperadoraExiste(titular->GetNiSemDV())) {
            TErro::ExibeMensagem(TErro::FormataMensagem(268, titular->GetNiFormatado()), TErro::Erro);
            operadora = true;
        }
        if (Zorv && Zorv->Posterior2005()) {
            if (TCnpj::ValidaCnpj(digitos, true, false) != 0)
                throw EAnexoInvalido::Create(34, digitos);
            // A law office of the same root already stands in a process.
            bool advogado = false;
            LeLinhasConsulta(TColecao::BancoDeclaracao(),
                             QStringLiteral("select NR_ADVOGADO from FONTES\n"
                                            "where  SUBSTRING(NR_ADVOGADO FROM 1 FOR 8) = :NR_ADVOGADO\n"
                                            "and IN_PF_PJ_ADVOGADO = '2'"),
                             {qMakePair(QStringLiteral("NR_ADVOGADO"), digitos.left(8))},
                             [&](const fb::Statement &) { advogado = true; });
            if (advogado)
                throw EAnexoInvalido::Create(135, titular->GetNiFormatado().left(10));
        } else if (titular->Tipo() != TipoNiCpf && ColecaoAnexos->ExisteFonte(*AnexoTela)) {
            throw EAnexoInvalido::Create(135, titular->GetNiFormatado().left(10));
        }
        if (titular->Tipo() == TipoNiCpf)
            throw EAnexoInvalido::Create(185, titular->GetNiFormatado());
    } catch (const TErro &e) {
        // In the later regime a branch is a wrong CNPJ for a fund.
        if (e.Codigo() == 20 && Zorv && Zorv->Posterior2005())
            MostraErroCnpj(EAnexoInvalido::Create(34, digitos));
        else
            MostraErroCnpj(e);
        titular->AtribuiNi(QString());
        return false;
    }
    // A fund already stored under this number comes onto the screen, and the
    // clerk going on goes on to its beneficiaries: the cursor is put there
    // now, from within the exit (the key or click that asked is spent), so
    // that the number typed next is the beneficiary's.
    if (AnexoTela->GetChaveFonte().isEmpty()) {
        TAnexoFC guardado(Zorv, AnexoFundoClube);
        guardado.Titular()->AtribuiNi(digitos);
        if (ColecaoAnexos->Carrega(guardado) && !guardado.GetChaveFonte().isEmpty()) {
            CarregaAnexo(guardado.GetChaveFonte());
            if (paraItens && destino != ui->DeCpfCnpjBenef)
                Foca(ui->DeCpfCnpjBenef);
            AtualizaBotoesAnexo();
            return true;
        }
    }
    AtualizaBotoesAnexo();
    // An operator's number is kept, and the cursor stays on it, its digits
    // selected, for the clerk to correct it; nothing else is written meanwhile
    // (a command that checks the field goes on).
    if (operadora && destino != ui->DeCnpjFundo)
        return false;
    MostraNi(ui->DeCnpjFundo, Formatado(*titular));
    return true;
}

bool TFrBeneficiarios::DeNomeFundoExit(QWidget *destino)
{
    if (!AnexoTela || EhAdv())
        return true;
    if (ui->DeCnpjFundo->text().trimmed().isEmpty() && destino == ui->DeCnpjFundo)
        return true;
    TDeclaranteAnexo *titular = AnexoTela->Titular();
    try {
        titular->Nome().SetTexto(ui->DeNomeFundo->text().trimmed());
    } catch (const TErro &e) {
        e.Exibe();
        return false;
    }
    if (ui->DeNomeFundo->text().trimmed().isEmpty() && !ui->DeCnpjFundo->text().trimmed().isEmpty()
        && destino && destino != ui->DeCnpjFundo) {
        const quint16 v = titular->Valida();
        TErro::ExibeMensagem(TErro::FormataMensagem(v ? v : 191, QString()), TErro::Erro);
        return false;
    }
    return true;
}

bool TFrBeneficiarios::DeNrProcessoExit(QWidget *destino)
{
    if (!AnexoTela || !ColecaoAnexos || !EhAdv())
        return true;
    const QString numero = ui->DeNrProcesso->text().trimmed();
    TDeclaranteAnexo *titular = AnexoTela->Titular();
    // A blank process left by Tab on into its court: the court, the lawyer
    // and the beneficiary wait for its number, and nothing was typed to keep.
    if (numero.isEmpty() && SemFonte() && AnexoTela->GetChaveFonte().isEmpty() && titular->GetNi().isEmpty()
        && ui->cmbTipoProcesso->currentIndex() < 0
        && ui->DeCpfCnpjAdvogado->text().trimmed().isEmpty() && !(Item && Item->FoiAlterado()) && destino
        && destino == FocusGuard::nextInTabOrder(ui->DeNrProcesso, true)) {
        PassaSobreOsQueEsperam(ui->DblcCodRet);
        return true;
    }
    // The items wait for their process, and no key reaches them before it
    // has a number: neither does a click, which is told the number's reason.
    if (numero.isEmpty() && SemFonte() && destino && ui->PCZorvItem->isAncestorOf(destino)) {
        TErro::ExibeMensagem(TErro::FormataMensagem(40, QString()), TErro::Erro);
        return false;
    }
    if (numero == titular->GetNi())
        return true;
    const bool paraDentro = destino && (ui->grpFCProcesso->isAncestorOf(destino) || ui->grpBeneficiario->isAncestorOf(destino)
                                        || ui->PCZorvItem->isAncestorOf(destino));
    // Off the page (the tree, a command, the window closing) a process whose
    // court is chosen is stored as the page shows it: its number erased is
    // the number's refusal, told, not the old number kept unseen.
    const bool deixaPagina = (!destino || !isAncestorOf(destino)) && ui->cmbTipoProcesso->currentIndex() >= 0;
    if (numero.isEmpty() && !paraDentro && !deixaPagina)
        return true;
    try {
        titular->SetTipo(TipoNiProcesso);
        titular->SetNi(numero);
        if (Zorv && !Zorv->Posterior2005() && titular->Tipo() != TipoNiCpf && ColecaoAnexos->ExisteFonte(*AnexoTela))
            throw EAnexoInvalido::Create(134, titular->GetNiFormatado().left(10));
    } catch (const TErro &e) {
        // A refusal always says why: the number erased is refused with its
        // reason whether the cursor goes on within the panel or off the page.
        e.Exibe();
        return false;
    }
    // The field shows the number as it is kept.
    if (ui->DeNrProcesso->text() != titular->GetNi())
        ui->DeNrProcesso->setText(titular->GetNi());
    // A changed number of a stored process starts it over without a court.
    if (!AnexoTela->GetChaveFonte().isEmpty()) {
        ui->cmbTipoProcesso->setEnabled(true);
    }
    // The court comes before the lawyer and the beneficiaries: going on to
    // them without one, the cursor goes to the court now, from within the
    // exit (the key or click that asked is spent). Tab goes there by itself.
    if (ui->cmbTipoProcesso->currentIndex() < 0) {
        ui->cmbTipoProcesso->setEnabled(true);
        if (destino && (ui->grpAdvogado->isAncestorOf(destino) || ui->grpBeneficiario->isAncestorOf(destino)
                        || ui->PCZorvItem->isAncestorOf(destino))) {
            // What entering the court does, which a move made within an exit passes over.
            UltimaJustica = ui->cmbTipoProcesso->currentIndex();
            Foca(ui->cmbTipoProcesso);
        }
    }
    AtualizaBotoesAnexo();
    return true;
}

quint16 TFrBeneficiarios::SetaJustica(const QString &codigo)
{
    if (!EhAdv())
        return 0;
    if (codigo.isEmpty() && Item && !Item->GetChave().isEmpty()) {
        // A stored beneficiary keeps its stored code until a court is
        // chosen again, and the box shows that code.
        MostraCodigo(Item->CodigoRetencao().GetCodigo());
        return 0;
    }
    MostraCodigo(codigo);
    if (!Item)
        return 0;
    const bool alterado = Item->FoiAlterado();
    quint16 r = 0;
    if (codigo.isEmpty()) {
        // No court, no code: the item not yet stored drops the one it took
        // from the court it had, and the grid drops that code's columns.
        if (!Item->CodigoRetencao().GetCodigo().isEmpty()) {
            Item->SetCodigoRetencao(std::make_unique<TCodigoRetencao>());
            RefazTela();
        }
    } else {
        r = AtualizaCodigo();
    }
    // A code alone does not make an empty item worth writing.
    if (Item->GetChave().isEmpty() && Item->Beneficiario().GetNi().isEmpty())
        Item->SetAlterado(alterado);
    return r;
}

void TFrBeneficiarios::cmbTipoProcessoChange()
{
    if (!AnexoTela || !ColecaoAnexos)
        return;
    const int indice = ui->cmbTipoProcesso->currentIndex();
    if (ui->DeNrProcesso->text().trimmed().isEmpty()) {
        ui->cmbTipoProcesso->setCurrentIndex(-1);
        Foca(ui->DeNrProcesso);
        return;
    }
    if (!AnexoTela->GetChaveFonte().isEmpty() && indice >= 0 && indice != UltimaJustica) {
        // The stored process moves to another court: another process of that
        // number and court is shown instead; otherwise its items take the
        // new court's code and the process is written under it.
        TAnexoFC outro(Zorv, AnexoProcesso);
        outro.Titular()->AtribuiNi(AnexoTela->Titular()->GetNi());
        outro.SetTipoProcesso(quint8(indice));
        if (ColecaoAnexos->BuscaProcesso(outro)) {
            PosicionaAnexo(outro.GetChaveFonte(), AnexoProcesso);
            UltimaJustica = indice;
            return;
        }
        if (SalvaZorvItem() != 0) {
            ui->cmbTipoProcesso->setCurrentIndex(UltimaJustica);
            return;
        }
        AnexoTela->SetTipoProcesso(quint8(indice));
        ColecaoAnexos->GravaFonte(*AnexoTela);
        ColecaoAnexos->Atualizar();
        RecodificaItensProcesso(CodigoDaJustica(indice));
    } else {
        const quint8 antes = AnexoTela->TipoProcesso();
        AnexoTela->SetTipoProcesso(indice >= 0 ? quint8(indice) : quint8(ProcessoNenhum));
        if (SetaJustica(CodigoDaJustica(indice)) == 243) {
            // "Não" to changing the code: the court stays the one whose code
            // the beneficiary keeps, on the screen as in the source.
            AnexoTela->SetTipoProcesso(antes);
            ui->cmbTipoProcesso->setCurrentIndex(antes <= ProcessoEstadual ? int(antes) : -1);
            UltimaJustica = ui->cmbTipoProcesso->currentIndex();
            return;
        }
    }
    UltimaJustica = indice;
}

bool TFrBeneficiarios::cmbTipoProcessoExit(QWidget *destino)
{
    if (!AnexoTela || !ColecaoAnexos)
        return true;
    const int indice = ui->cmbTipoProcesso->currentIndex();
    if (indice < 0) {
        const bool adiante = destino && (ui->grpAdvogado->isAncestorOf(destino) || ui->grpBeneficiario->isAncestorOf(destino)
                                         || ui->PCZorvItem->isAncestorOf(destino));
        return !adiante || ui->DeNrProcesso->text().trimmed().isEmpty();
    }
    SetaJustica(CodigoDaJustica(indice));
    // One notice per visit of the page, shared with the code box (which
    // tells the same for 5936 accepted there).
    if (!AvisoJusticaExibido) {
        AvisoJusticaExibido = true;
        // Told once; the clerk types on past it, into the next field.
        const OrdemTeclas::Passagem passagem;
        TErro::ExibeMensagem(TErro::FormataMensagem(289, QString()), TErro::Informacao);
    }
    // A process of this number and court already stored comes onto the screen.
    if (AnexoTela->GetChaveFonte().isEmpty()) {
        TAnexoFC guardado(Zorv, AnexoProcesso);
        guardado.Titular()->AtribuiNi(AnexoTela->Titular()->GetNi());
        guardado.SetTipoProcesso(quint8(indice));
        if (ColecaoAnexos->BuscaProcesso(guardado)) {
            CarregaAnexo(guardado.GetChaveFonte());
            return true;
        }
    }
    return true;
}

void TFrBeneficiarios::RecodificaItensProcesso(const QString &codigo)
{
    if (!Zorv || !AnexoItens)
        return;
    // Painted now; the keys typed meanwhile wait, in order, for what follows.
    TrabalhoProprio::Processa();
    TColecaoZorvItem *colecao = AnexoItens->GetColecaoItens();
    if (!colecao)
        return;
    // The keys first: each write must not disturb the reading of the items.
    QStringList chaves;
    LeLinhasConsulta(TColecao::BancoDeclaracao(),
                     QStringLiteral("select ZORV_ITEM_DK from ZORV_ITENS where E_FONTE_DK = :FONTE order by ZORV_ITEM_DK"),
                     {qMakePair(QStringLiteral("FONTE"), AnexoItens->GetChaveFonte())},
                     [&](const fb::Statement &q) { chaves << q.field(QStringLiteral("ZORV_ITEM_DK")).asString(); });
    TColecaoCodigoRetencao *codigos = AnexoItens->GetColecaoCodigoRetencao();
    for (const QString &chave : chaves) {
        TZorvItem recodificado(Zorv, AnexoItens);
        recodificado.SetChave(chave);
        if (!colecao->Carrega(recodificado))
            continue;
        recodificado.CodigoRetencao().SetCodigo(codigo);
        if (codigos)
            codigos->BuscaCodigo(recodificado.CodigoRetencao());
        recodificado.SetAlterado(true);
        colecao->Grava(recodificado);
    }
    TrocaAnexo();
}

bool TFrBeneficiarios::DeCpfCnpjAdvogadoExit(QWidget *destino)
{
    if (!AnexoTela || !ColecaoAnexos || !EhAdv())
        return true;
    // The lawyer's buttons take the cursor only by Tab (a click leaves it
    // here): the number is checked on the way to them as on any way off.
    const QString digitos = SoDigitos(ui->DeCpfCnpjAdvogado->text());
    TAdvogadoAnexo *advogado = AnexoTela->Advogado();
    if (digitos.isEmpty()) {
        advogado->Limpa();
        // A name shown without its number is no lawyer (the file knows a
        // lawyer by the number): refused here as on leaving the name, the
        // cursor kept where the number goes, unless the clerk goes to the
        // name to mend it or to the lawyer's buttons, whose undo drops it;
        // never dropped unseen by a way off the page.
        if (!ui->DeNomeAdvogado->text().trimmed().isEmpty()) {
            if (destino == ui->DeNomeAdvogado || (destino && ui->Panel9->isAncestorOf(destino)))
                return true;
            TErro::ExibeMensagem(TErro::FormataMensagem(41, QString()), TErro::Erro);
            return false;
        }
        return true;
    }
    if (digitos == advogado->GetNi())
        return true;
    try {
        advogado->ValidaESetNi(digitos, Zorv);
    } catch (const TErro &e) {
        if (e.Codigo() != 172) {
            e.Exibe();
            advogado->Limpa();
            return false;
        }
    }
    // A law office whose root is a fund's.
    if (AnexoTela->Titular()->Tipo() != TipoNiCpf && ColecaoAnexos->ExisteFonteNi(*AnexoTela)) {
        TErro::ExibeMensagem(TErro::FormataMensagem(170, advogado->GetNiFormatado()), TErro::Erro);
        advogado->Limpa();
        return false;
    }
    MostraNi(ui->DeCpfCnpjAdvogado, Formatado(*advogado));
    AtualizaBotoesAnexo();
    return true;
}

void TFrBeneficiarios::DeNomeAdvogadoEnter()
{
    if (!AnexoTela || !ColecaoAnexos)
        return;
    TAdvogadoAnexo *advogado = AnexoTela->Advogado();
    if (advogado->GetNi().isEmpty() || !ui->DeNomeAdvogado->text().trimmed().isEmpty())
        return;
    // The name known for that number: a beneficiary's, else another process's lawyer's.
    QString nome;
    ColecaoAnexos->NomeBeneficiario(advogado->Tipo(), advogado->GetNiSemDV(), nome);
    if (nome.trimmed().isEmpty())
        ColecaoAnexos->NomeAdvogado(advogado->Tipo(), advogado->GetNiSemDV(), nome);
    ui->DeNomeAdvogado->setText(nome.trimmed());
}

bool TFrBeneficiarios::DeNomeAdvogadoExit(QWidget *destino)
{
    if (!AnexoTela || !ColecaoAnexos || !EhAdv())
        return true;
    TAdvogadoAnexo *advogado = AnexoTela->Advogado();
    const QString nome = ui->DeNomeAdvogado->text().trimmed();
    if (!advogado->GetNi().isEmpty() && nome.isEmpty()) {
        if (destino == ui->DeCpfCnpjAdvogado || (destino && ui->Panel9->isAncestorOf(destino)))
            return true;
        TErro::ExibeMensagem(TErro::FormataMensagem(172, QString()), TErro::Erro);
        return false;
    }
    // A name without the number it belongs to is no lawyer: it is refused,
    // and never written with the process (the check and the file know a
    // lawyer by the number). Typing the number, erasing the name or the
    // lawyer's undo gets past it.
    if (advogado->GetNi().isEmpty() && !nome.isEmpty()) {
        if (destino == ui->DeCpfCnpjAdvogado || (destino && ui->Panel9->isAncestorOf(destino)))
            return true;
        TErro::ExibeMensagem(TErro::FormataMensagem(41, QString()), TErro::Erro);
        return false;
    }
    try {
        advogado->Nome().SetTexto(nome);
    } catch (const TErro &e) {
        e.Exibe();
        return false;
    }
    return true;
}

void TFrBeneficiarios::BbDeleteAdvClick()
{
    if (!AnexoTela || !ColecaoAnexos)
        return;
    TAdvogadoAnexo *advogado = AnexoTela->Advogado();
    if (advogado->GetNi().isEmpty())
        return;
    const QString texto = TErro::FormataMensagem(126, Formatado(*advogado) + QStringLiteral(" - ") + advogado->Nome().Nome());
    if (TErro::ExibeMensagem(texto, TErro::Confirmacao, TErro::BotaoSim | TErro::BotaoNao) == 6) {
        advogado->Limpa();
        ui->DeCpfCnpjAdvogado->clear();
        ui->DeNomeAdvogado->clear();
        if (!AnexoTela->GetChaveFonte().isEmpty()) {
            ColecaoAnexos->GravaFonte(*AnexoTela);
            ColecaoAnexos->Atualizar();
        }
        AdvogadoNiGuardado.clear();
        AdvogadoNomeGuardado.clear();
        AtualizaBotoesAnexo();
    }
    Foca(ui->DeCpfCnpjAdvogado);
}

void TFrBeneficiarios::BbDesfazerAdvClick()
{
    if (!AnexoTela)
        return;
    digitacao::Descarta(this);
    ui->DeCpfCnpjAdvogado->setText(AdvogadoNiGuardado);
    ui->DeNomeAdvogado->setText(AdvogadoNomeGuardado);
    TAdvogadoAnexo *advogado = AnexoTela->Advogado();
    advogado->Limpa();
    if (!AdvogadoNiGuardado.isEmpty()) {
        advogado->AtribuiNi(SoDigitos(AdvogadoNiGuardado));
        advogado->Nome().AtribuiNome(AdvogadoNomeGuardado);
    }
    AdvogadoEditado = false;
    AtualizaBotoesAnexo();
    Foca(ui->DeCpfCnpjAdvogado);
}

// Leaving the identification writes the source: a new one gets its key here.
bool TFrBeneficiarios::PnIdentificacaoFundoExit(QWidget *destino)
{
    if (!AnexoTela || !ColecaoAnexos)
        return true;
    return GravaIdentificacao(destino);
}

bool TFrBeneficiarios::GravaIdentificacao(QWidget *destino)
{
    TDeclaranteAnexo *titular = AnexoTela->Titular();
    if (titular->GetNi().isEmpty())
        return true; // nothing typed: nothing to write
    const bool novo = AnexoTela->GetChaveFonte().isEmpty();
    if (EhAdv()) {
        if (AnexoTela->TipoProcesso() == ProcessoNenhum)
            return true; // written once the court is chosen
        TAdvogadoAnexo *advogado = AnexoTela->Advogado();
        if (!advogado->GetNi().isEmpty() && advogado->Nome().Nome().trimmed().isEmpty()) {
            TErro::ExibeMensagem(TErro::FormataMensagem(172, QString()), TErro::Erro);
            Foca(ui->DeNomeAdvogado);
            return false;
        }
        if (novo)
            ColecaoAnexos->GravaProcesso(*AnexoTela);
        else
            ColecaoAnexos->GravaFonte(*AnexoTela);
        ColecaoAnexos->Atualizar();
        ui->cmbTipoProcesso->setEnabled(false);
        AdvogadoNiGuardado = ui->DeCpfCnpjAdvogado->text();
        AdvogadoNomeGuardado = ui->DeNomeAdvogado->text();
        AdvogadoEditado = false;
    } else {
        if (titular->Nome().Nome().trimmed().isEmpty()) {
            // Not yet complete: the name is still to come.
            if (destino == ui->DeNomeFundo)
                return true;
            TErro::ExibeMensagem(TErro::FormataMensagem(191, QString()), TErro::Erro);
            Foca(ui->DeNomeFundo);
            return false;
        }
        const quint16 v = titular->Valida();
        if (v != 0) {
            TErro::ExibeMensagem(TErro::FormataMensagem(v, titular->GetNiFormatado()), TErro::Erro);
            Foca(ui->DeCnpjFundo);
            return false;
        }
        ColecaoAnexos->Grava(*AnexoTela);
        ColecaoAnexos->Atualizar();
    }
    if (novo) {
        AnexoTela->CopiaPara(*AnexoReserva);
        if (EhAdv())
            PosicaoProcesso = -1;
        else
            PosicaoFundo = ColecaoAnexos->PosicaoFonte(*AnexoTela);
        TrocaAnexo();
    }
    ContaAnexos();
    return true;
}

bool TFrBeneficiarios::NumeroSemJustica() const
{
    return EhAdv() && !ui->DeNrProcesso->text().trimmed().isEmpty() && ui->cmbTipoProcesso->currentIndex() < 0;
}

// A process is written once its court is chosen: a number left without one
// would stay on the screen as if kept, and go nowhere when the declaration
// closes. Leaving the process so is refused, the cursor on the court; the
// clerk chooses it, erases the number or undoes the process.
bool TFrBeneficiarios::RecusaProcessoSemJustica()
{
    if (!AnexoTela || !isVisible() || !NumeroSemJustica())
        return false;
    TErro::ExibeMensagem(QStringLiteral("Justiça do processo %1 não informada. Escolha a justiça (Federal, Trabalho ou "
                                        "Estadual/Distrito Federal) ou apague o número do processo.")
                             .arg(ui->DeNrProcesso->text().trimmed()),
                         TErro::Erro);
    ui->cmbTipoProcesso->setEnabled(true);
    Foca(ui->cmbTipoProcesso);
    return true;
}
