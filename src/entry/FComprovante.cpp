/*
 * Shows the income statement of one beneficiary at a time, a person's or a company's, and stores
 * the complementary text typed under it. Choosing a beneficiary, by the buttons, the search window
 * or a reload, positions beneficiario_; CarregaComprovante then takes the statement object of that
 * kind, binds the controls to it, fills it from the collection and leaves AtualizaTela to pick the
 * page. The two statement objects are built once per declaration and refilled for each
 * beneficiary, so typed text must reach SalvaComprovante before another one is loaded. Inicializa
 * opens a declaration and Libera lets go of it, unbinding the controls before their objects are
 * destroyed. Until Gerado is set, the screen stays on its empty page with the buttons off.
 */
#include "entry/FComprovante.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>

#include "database/IBColecaoBeneficiario.h"
#include "database/IBColecaoComprovante.h"
#include "entry/FPesquisarComprovante.h"
#include "entry/FrameRRA.h"
#include "entry/GlifosBotoes.h"
#include "entry/LimitesMemoComprovante.h"
#include "entry/RoteadorFoco.h"
#include "model/BeneficiarioZorv.h"
#include "model/Comprovante.h"
#include "model/NaturezaDeclarante.h"
#include "model/QuadroRRA.h"
#include "model/Util.h"
#include "model/Zorv.h"
#include "platform/ui/gui/FocusGuard.h"
#include "ui/ZorvButton.h"
#include "ui/ZorvEdit.h"
#include "ui/ZorvGridMeses.h"
#include "ui/geral.h"
#include "ui_FComprovante.h"

namespace {

const QString kTitulo = QStringLiteral("Comprovante de rendimentos");
const QString kInfCompl = QStringLiteral("Informações complementares");
// The company's grid is cut to this height after its lines are refreshed; a lower grid keeps the
// height it has.
constexpr int kAlturaMaximaGrade = 279;
// The company memo's least height when it fills its panel, and its fixed height when the note on
// separately informed codes is shown.
constexpr int kAlturaMemo = 100;

// The tree's statement nodes, switched off in this order when the screen
// lets go of a declaration.
constexpr qint32 kNosComprovante[] = {701, 702, 703, 704, 705, 706, 707};

// The note and heading of a company's lines of codes whose withholding is
// informed in a section of its own, by the declarant's legal nature.
struct TextoIN4 {
    // Serves twice: as the heading over the company's memo and as the memo's tooltip.
    QString titulo;
    QString observacao;
};

// Picks the texts by legal nature. Code 3 depends on the second argument: with funds or clubs
// administered it reads as code 0 (art. 30), without them it falls through to the last text (art.
// 64), as does a code not tested here.
TextoIN4 TextosIN4(int natureza, bool administrador)
{
    if (natureza == 0 || (natureza == 3 && administrador))
        return {QStringLiteral("Informações complementares - retenções de contribuições PJ para PJ - referentes aos códigos "
                               "de receita na forma do art. 30, da Lei nº 10.833, de 2003."),
                QStringLiteral("Obs: Informações complementares referentes aos códigos constantes na Lei nº 10.833/2003, "
                               "art. 30 devem ser informadas na ficha respectiva.")};
    if (natureza == 2)
        return {QStringLiteral("Informações complementares - retenções de órgãos públicos estaduais e municipais - referentes "
                               "aos códigos de receita na forma do art. 33, da Lei nº 10.833, de 2003."),
                QStringLiteral("Obs: Informações complementares referentes aos códigos constantes na Lei nº 10.833/2003, "
                               "art. 33 devem ser informadas na ficha respectiva.")};
    return {QStringLiteral("Informações complementares - retenções de órgãos públicos e estatais - referentes aos códigos "
                           "de receita na forma do art. 64, da Lei nº 9.430, de 1996."),
            QStringLiteral("Obs: Informações complementares referentes aos códigos constantes na Lei nº 9.430/1996, art. 64 "
                           "devem ser informadas na ficha respectiva.")};
}

// The typing limits of a complementary memo, applied before the key reaches it.
class FiltroMemo : public QObject {
public:
    // The memo is also the filter's parent, so the filter is destroyed with it and memo_ cannot
    // outlive its target. `pessoa` chooses between the person's and the company's typing rules.
    FiltroMemo(TZorvMemo *memo, bool pessoa) : QObject(memo), memo_(memo), pessoa_(pessoa) {}

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // Only key presses aimed at the memo itself are judged; other events go on untouched.
        if (evento->type() != QEvent::KeyPress || objeto != memo_)
            return false;
        const auto &tecla = *static_cast<QKeyEvent *>(evento);
        // The text as it stands before this key has any effect, since the filter runs ahead of the
        // memo.
        const QString texto = memo_->toPlainText();
        const TTeclaMemo tipo = ClassificaTeclaMemo(tecla);
        const TRespostaTeclaMemo r = pessoa_ ? AvaliaTeclaInfComplPF(texto, tipo) : AvaliaTeclaInfComplPJ(texto, tipo);
        // Zero or more is the number of lines to keep, a negative number means no cut. With 2, a
        // text of the lines "a", "b" and "c" becomes "a" and "b".
        if (r.linhasMantidas >= 0) {
            // A text pasted past the limit keeps its first lines; the cut is a change to store.
            memo_->setPlainText(texto.split(QLatin1Char('\n')).mid(0, r.linhasMantidas).join(QLatin1Char('\n')));
            // Replacing the whole text puts the cursor back at the start, so it is taken to the
            // end, where typing goes on.
            memo_->moveCursor(QTextCursor::End);
            // SalvaComprovante passes over a memo not marked as modified, so without this the cut
            // would not be stored.
            memo_->SetModified(true);
        }
        if (!r.mensagem.isEmpty())
            CaixaMensagem(r.mensagem, 0);
        // True swallows the key: a refused one never reaches the memo.
        return !r.aceita;
    }

private:
    TZorvMemo *memo_;
    bool pessoa_;
};

} // namespace

// Sets up what the form cannot state by itself, then wires buttons and memos. The closing
// AtualizaTela finds no beneficiary yet and so leaves the empty page showing.
TFrComprovante::TFrComprovante(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TFrComprovante>())
{
    ui->setupUi(this);
    for (QLabel *vazio : {ui->lbVazioBeneficiario, ui->lbVazioComprovante, ui->lbVazioNaoGerado}) {
        // The later text covers the earlier when both are on.
        vazio->setStyleSheet(QStringLiteral("background: #F2F2F2; font-weight: bold;"));
        vazio->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    ui->lblObsIN4->setStyleSheet(QStringLiteral("color: #B00000;"));
    // These fields only display data; without focus they are skipped by Tab and by the mouse.
    ui->edtNiBenef->setFocusPolicy(Qt::NoFocus);
    ui->edtNomeBenef->setFocusPolicy(Qt::NoFocus);
    ui->edtNatureza->setFocusPolicy(Qt::NoFocus);
    ui->edtIsentoTextoOutros->setFocusPolicy(Qt::NoFocus);
    ui->grdNatRendPJ->SetReadOnly(true);
    // Tab leaves the memo instead of typing a tab character into it, which also lets the leaving
    // handlers store the text.
    ui->edtInfComplPF->setTabChangesFocus(true);
    ui->edtInfComplPJ->setTabChangesFocus(true);
    // The amounts scroll, the memo keeps its height below them; the company's
    // lines take what they need and the memo the rest.
    static_cast<QBoxLayout *>(ui->RendTributaveis->layout())->setStretch(0, 1);
    // Maximum lets the panel shrink but not grow past its size hint, so spare height goes to the
    // scrolling amounts stretched above.
    ui->pnlInfComplPF->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    ui->shpGrade->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    static_cast<QBoxLayout *>(ui->NaturezaPJ->layout())->setStretch(1, 1);
    static_cast<QBoxLayout *>(ui->pnlInfComplPJ->layout())->addStretch(0);
    for (QLabel *titulo : {ui->lblInfComplPF, ui->Label24, ui->lblObsIN4})
        titulo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    ui->PageControl1->setCurrentWidget(ui->ComprovanteVazio);
    // The stack gives the sheet itself the keyboard the sheet left had when
    // the new one has no control to take it (no statement to show): there it
    // shows nowhere and types nothing. It goes on as Tab would take it.
    connect(ui->PageControl1, &QStackedWidget::currentChanged, this, [this] {
        QWidget *folha = ui->PageControl1->currentWidget();
        if (folha && QApplication::focusWidget() == folha)
            if (QWidget *proximo = FocusGuard::nextInTabOrder(folha, true))
                proximo->setFocus(Qt::TabFocusReason);
    });
    CriaBotoes();
    LigaMemos();
    AtualizaTela();
}

TFrComprovante::~TFrComprovante()
{
    // The tree may be gone already when the window closes.
    MostraNoArvore = nullptr;
    // With the callback emptied, this skips the tree nodes but still unbinds the controls before
    // the objects they point to are destroyed.
    Libera();
}

// Gives the bar its pictures and actions. The five buttons that share the click signature come
// from a table; search and print are wired one by one.
void TFrComprovante::CriaBotoes()
{
    const struct {
        TZorvButton *botao;
        char glifo;
        void (TFrComprovante::*acao)(QObject *);
    } botoes[] = {{ui->BbFirst, 'f', &TFrComprovante::BbFirstClick},
                  {ui->BbPrior, 'p', &TFrComprovante::BbPriorClick},
                  {ui->BbNext, 'n', &TFrComprovante::BbNextClick},
                  {ui->BbLast, 'l', &TFrComprovante::BbLastClick},
                  {ui->BbCancel, 'u', &TFrComprovante::BbCancelClick}};
    for (const auto &b : botoes) {
        PreparaBotaoBarra(b.botao, b.glifo);
        // Copied out of the table because the handler runs long after the loop; capturing `b` by
        // reference would leave it pointing at a dead local.
        const auto acao = b.acao;
        connect(b.botao, &TZorvButton::clicked, this,
                [this, acao] { TRoteadorFoco::Protege([&] { (this->*acao)(nullptr); }); });
    }
    PreparaBotaoBarra(ui->btnPesqBen, 's');
    connect(ui->btnPesqBen, &TZorvButton::clicked, this, [this] { TRoteadorFoco::Protege([&] { btnPesqBenClick(); }); });
    // Prepared with a blank glyph, as its picture is set from the shared icons in the next step.
    PreparaBotaoBarra(ui->btnImprimirComprovante, ' ');
    ui->btnImprimirComprovante->SetGlyph(
        TDmGeral::Instancia().Icone(ImgImprimir).pixmap(TDmGeral::TamanhoImagem).toImage());
    connect(ui->btnImprimirComprovante, &TZorvButton::clicked, this,
            [this] { TRoteadorFoco::Protege([&] { btnImprimirComprovanteClick(); }); });
    // The bar stands first in the screen's Tab order, the print button at
    // its head (Shift+Tab from the fields below reaches them; Space or Enter
    // presses them), and Ctrl+P, the desktop's print key, presses it from
    // any field of the screen.
    auto *imprimir = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    // The shortcut answers only while the focus is in this frame or one of its children, so Ctrl+P
    // stays free for the rest of the window.
    imprimir->setContext(Qt::WidgetWithChildrenShortcut);
    connect(imprimir, &QShortcut::activated, this, [this] {
        if (ui->btnImprimirComprovante->isEnabled() && ui->btnImprimirComprovante->isVisible())
            ui->btnImprimirComprovante->Click();
    });
}

void TFrComprovante::LigaMemos()
{
    LimiteMemo(ui->edtInfComplPF, true);
    LimiteMemo(ui->edtInfComplPJ, false);
    // Leaving a memo always writes the statement, changed or not.
    for (TZorvMemo *memo : {ui->edtInfComplPF, ui->edtInfComplPJ})
        TRoteadorFoco::AoSair(memo, [this](QWidget *) {
            // The true returned after this lets the focus go on whatever the save did.
            SaiDoMemo();
            return true;
        });
    // Leaving the screen stores what the user typed; the statement never holds the user.
    TRoteadorFoco::AoSairDaArea(this, [this](QWidget *) { return PodeSair(); });
}

// The memo owns the filter, so nothing has to remove it later.
void TFrComprovante::LimiteMemo(TZorvMemo *memo, bool pessoa)
{
    memo->installEventFilter(new FiltroMemo(memo, pessoa));
}

// Raises the flag that SalvaComprovante tests, so the statement is written even when its text is
// the same. Without a statement loaded there is nothing to mark or write.
void TFrComprovante::SaiDoMemo()
{
    if (comprovante_)
        comprovante_->SetAlterado(true);
    SalvaComprovante();
}

void TFrComprovante::SetTitulo(const QString &titulo)
{
    ui->pnlDesc->setText(titulo);
}

// --- opening and closing ---------------------------------------------------------------

void TFrComprovante::Inicializa()
{
    // Comes first because the controls may still be bound to the objects of the declaration open
    // before, which are replaced below.
    Libera();
    // Lowered for each declaration opened, so the buttons stay off and Recarrega loads nothing
    // until it is raised again.
    Gerado = false;
    totalBeneficiarios_ = 0;
    // What was positioned on belongs to the declaration that closed.
    niPosicionado_.clear();
    if (!zorv_)
        return;
    // The statement objects made later are built on this object's address. Moving to another
    // beneficiary therefore refills it and does not replace it.
    beneficiario_ = std::make_unique<TBeneficiarioZorv>(zorv_);
    colecaoBeneficiario_ = zorv_->GetColecaoBeneficiario();
    if (colecaoBeneficiario_)
        colecaoBeneficiario_->SetLeituraSequencial(false);
    colecaoComprovante_ = zorv_->GetColecaoComprovante();
    ui->edtNiBenef->AssociaDado(beneficiario_.get());
    ui->edtNomeBenef->AssociaDado(&beneficiario_->Nome());
    FramesRra.clear();
    AtualizaTela();
}

// Undoes Inicializa and the loads after it. It can be called with nothing open, or twice running:
// the pointers are then null already and the lists empty.
void TFrComprovante::Libera()
{
    // The search windows read the declaration's file, which goes now.
    for (TFrmPesquisarComprovante *janela : findChildren<TFrmPesquisarComprovante *>())
        janela->close();
    LiberaQuadrosRra();
    ui->grdNatRendPJ->AssociaComprovante(nullptr);
    // The controls let go of the objects before these go away.
    for (TZorvEdit *e : findChildren<TZorvEdit *>())
        if (e->Associado())
            e->AssociaDado(nullptr);
    ui->edtInfComplPF->AssociaDado(nullptr);
    ui->edtInfComplPJ->AssociaDado(nullptr);
    // Both flags must fall with the bindings; left raised, AssociaValores would skip the next
    // declaration's objects and the fields would stay unbound.
    pfAssociado_ = pjAssociado_ = false;
    // Only points at one of the two statements destroyed next, so it is cleared and not deleted.
    comprovante_ = nullptr;
    // The statements go before beneficiario_, on which they were built.
    comprovantePF_.reset();
    comprovantePJ_.reset();
    beneficiario_.reset();
    // The collections were obtained from the declaration and are not owned here, so their pointers
    // are only forgotten.
    colecaoBeneficiario_ = nullptr;
    colecaoComprovante_ = nullptr;
    if (MostraNoArvore)
        for (qint32 no : kNosComprovante)
            MostraNoArvore(no, false);
}

void TFrComprovante::AtualizaColecao()
{
    if (colecaoBeneficiario_)
        colecaoBeneficiario_->Atualizar();
}

// --- loading ---------------------------------------------------------------------------

void TFrComprovante::AssociaValores()
{
    // Binds the fields once per statement object, on the first load of a person. Later loads
    // refill the same object, so the bindings stay good until Libera lowers the flag.
    if (comprovante_ == comprovantePF_.get() && comprovantePF_ && !pfAssociado_) {
        TComprovantePF &pf = *comprovantePF_;
        ui->edtInfComplPF->AssociaDado(&pf.InformacoesComplementares);
        ui->edtNatureza->AssociaDado(&pf.NaturezaRendimento);
        TQuadroRendTributaveis &q3 = pf.Quadro3;
        // Lines 02 to 04 show the section's totals; a declaration that types
        // them has no totals, and shows what was typed.
        const auto linha = [](TDadoBasico *total, TDadoBasico *informado) { return total ? total : informado; };
        ui->edtTotRend->AssociaDado(q3.GetTotalRendimentos());
        ui->edtPrevOficial->AssociaDado(linha(q3.GetTotalPrevidenciaOficial(), q3.GetPrevidenciaOficial()));
        ui->edtPrevPrivada->AssociaDado(linha(q3.GetTotalPrevidenciaPrivada(), q3.GetPrevidenciaPrivada()));
        ui->edtPensaoAlim->AssociaDado(linha(q3.GetTotalPensaoAlimenticia(), q3.GetPensaoAlimenticia()));
        ui->edtImpostoRetido->AssociaDado(q3.GetTotalImpostoRetido());
        TQuadroRendIsentos &q4 = pf.Quadro4;
        ui->edt65anos->AssociaDado(&q4.ParcelaIsenta65);
        ui->edtDiarias->AssociaDado(&q4.Diarias);
        ui->edtPensao->AssociaDado(&q4.MolestiaGrave);
        ui->edtLucro->AssociaDado(&q4.LucrosDividendos);
        ui->edtMicroempresa->AssociaDado(&q4.TitularSocio);
        ui->edtPDV->AssociaDado(&q4.Indenizacoes);
        ui->edtIsentoOutros->AssociaDado(&q4.Outros);
        ui->edtIsentoTextoOutros->AssociaDado(&q4.DescricaoOutros);
        ui->edtDecimoTerceiro->AssociaDado(&pf.Quadro5.DecimoTerceiro);
        ui->edtExclusivaOutros->AssociaDado(&pf.Quadro5.TotalOutros);
        pfAssociado_ = true;
    }
    // The company has its own flag, so both statements can be bound at once and going from a
    // person to a company and back binds nothing again.
    if (comprovante_ == comprovantePJ_.get() && comprovantePJ_ && !pjAssociado_) {
        ui->edtInfComplPJ->AssociaDado(&comprovantePJ_->InformacoesComplementares);
        ui->grdNatRendPJ->AssociaComprovante(comprovantePJ_.get());
        pjAssociado_ = true;
    }
}

// Turns the beneficiary positioned on into a loaded statement and redraws the screen. It does not
// save first: text typed and not yet stored is lost here, which BbCancelClick relies on and the
// other moves avoid by calling SalvaComprovante before.
void TFrComprovante::CarregaComprovante()
{
    if (!beneficiario_)
        return;
    switch (beneficiario_->Tipo()) {
    case TipoNiCpf:
        // Made for the first person met and kept: a person, a company and another person in turn
        // need one object of each kind.
        if (!comprovantePF_)
            comprovantePF_ = std::make_unique<TComprovantePF>(beneficiario_.get());
        comprovante_ = comprovantePF_.get();
        break;
    case TipoNiCnpj:
        if (!comprovantePJ_)
            comprovantePJ_ = std::make_unique<TComprovantePJ>(beneficiario_.get());
        comprovante_ = comprovantePJ_.get();
        break;
    // A number that is neither CPF nor CNPJ has no statement, and AtualizaTela then shows the
    // empty page.
    default: comprovante_ = nullptr; break;
    }
    AssociaValores();
    if (comprovante_) {
        // The object may still hold the beneficiary shown before, whose amounts must not remain
        // where the load brings none.
        comprovante_->Limpa();
        if (colecaoComprovante_)
            colecaoComprovante_->Carrega(*comprovante_);
        // Only after the load, since the blocks are built from the list it fills.
        if (comprovante_ == comprovantePF_.get())
            MontaQuadrosRra();
        // Filling the object is no change of the user's; without this, merely looking at a
        // statement could write it back.
        comprovante_->SetAlterado(false);
    }
    // Counts only while the total is zero, because AtualizaTela takes zero to mean no
    // beneficiaries and would drop the statement just loaded.
    if (totalBeneficiarios_ == 0 && colecaoBeneficiario_ && beneficiario_)
        totalBeneficiarios_ = colecaoBeneficiario_->Recontar();
    AtualizaTela();
}

void TFrComprovante::LiberaQuadrosRra()
{
    // Frames are found again by object name; a name that finds nothing gives a null pointer, which
    // delete accepts.
    for (const QString &nome : FramesRra)
        delete findChild<TTFrameRRA *>(nome);
    FramesRra.clear();
}

// Rebuilds the person's blocks of accumulated income, one frame for each, or a single empty frame
// when there are none.
void TFrComprovante::MontaQuadrosRra()
{
    // Taken before the old frames go, as it numbers the empty frame: on the first load that one is
    // "FrameRRA0", and after a person with two blocks "FrameRRA2".
    const int livres = static_cast<int>(FramesRra.size());
    LiberaQuadrosRra();
    if (!comprovantePF_)
        return;
    TComprovantePF &pf = *comprovantePF_;
    QLayout *lugar = ui->pnlQuadrosRra->layout();
    const auto cria = [&](TQuadroRRA &quadro, int indice) {
        auto *frame = new TTFrameRRA(ui->pnlQuadrosRra);
        frame->setObjectName(QStringLiteral("FrameRRA") + QString::number(indice));
        frame->Mostra(quadro);
        lugar->addWidget(frame);
        frame->show();
        FramesRra << frame->objectName();
    };
    if (pf.ListaRRA.Quantidade() > 0) {
        // Fills the nature only when it is empty, so a stored one is kept. CarregaComprovante
        // lowers the changed flag afterwards, so this text alone does not cause a write.
        if (pf.NaturezaRendimento.GetTexto().isEmpty())
            pf.NaturezaRendimento.SetTexto(QStringLiteral("Rendimentos recebidos acumuladamente"));
        for (int i = 0; i < pf.ListaRRA.Quantidade(); ++i)
            cria(*pf.ListaRRA.GetQuadro(i), i);
    } else {
        // Without blocks the section still shows, empty.
        TQuadroRRA vazio;
        cria(vazio, livres);
    }
}

// --- what the screen shows -------------------------------------------------------------

void TFrComprovante::AtualizaTela()
{
    // Funds or processes, either is enough: amounts that come from their items alone then count as
    // a statement to show.
    const bool administrador = zorv_ && (zorv_->AdministradorFC() || zorv_->Advogado());
    // Without beneficiaries the fields are emptied and no statement is current, but the statement
    // objects stay for later use.
    if (totalBeneficiarios_ == 0) {
        ui->PageControl1->setCurrentWidget(ui->ComprovanteVazio);
        ui->ComprovanteVazio->setEnabled(true);
        ui->lbVazioBeneficiario->setVisible(true);
        ui->lbVazioComprovante->setVisible(false);
        ui->lbVazioNaoGerado->setVisible(false);
        if (beneficiario_) {
            beneficiario_->Limpa();
            beneficiario_->Nome().Limpa();
        }
        ui->edtNatureza->setText(QString());
        comprovante_ = nullptr;
    } else {
        // A new statement starts at its first line, wherever the one before was scrolled to.
        ui->ScrollBox1->verticalScrollBar()->setValue(0);
        // Whatever is not a CNPJ gets the person's labels, a beneficiary without a number
        // included.
        const bool pessoa = beneficiario_ && beneficiario_->Tipo() != TipoNiCnpj;
        bool mostraPF = false;
        bool mostraPJ = false;
        bool in4 = false;
        if (comprovante_ && comprovante_ == comprovantePF_.get()) {
            // Accumulated income is enough by itself. Otherwise there must be values and either an
            // item of the declarant's own or a declaration with funds or processes.
            mostraPF = (comprovante_->PossuiValores() && (comprovante_->PossuiItemDeclarante() || administrador))
                || comprovantePF_->PossuiRRA();
        } else if (comprovante_ && comprovante_ == comprovantePJ_.get()) {
            in4 = comprovantePJ_->PossuiIN4;
            const bool outros = comprovantePJ_->PossuiOutros;
            // The lines are refreshed before the height is tested, so the cut goes by the present
            // company's lines.
            ui->grdNatRendPJ->AtualizaLinhas();
            if (ui->grdNatRendPJ->height() > kAlturaMaximaGrade)
                ui->grdNatRendPJ->setFixedHeight(kAlturaMaximaGrade);
            mostraPJ = (in4 || outros) && (comprovante_->PossuiItemDeclarante() || administrador);
        }
        ui->lblCPF->setVisible(pessoa);
        ui->lblNomePF->setVisible(pessoa);
        ui->lblCNPJ->setVisible(!pessoa);
        ui->lblNomePJ->setVisible(!pessoa);
        const bool vazio = !(mostraPF || mostraPJ);
        ui->ComprovanteVazio->setEnabled(vazio);
        if (vazio) {
            ui->PageControl1->setCurrentWidget(ui->ComprovanteVazio);
            // A statement made only of the funds' or processes' lines of a
            // declaration that holds neither shows an empty page without text.
            ui->lbVazioComprovante->setVisible(
                !(comprovante_ && !comprovante_->PossuiItemDeclarante() && !administrador));
            ui->lbVazioBeneficiario->setVisible(false);
            ui->lbVazioNaoGerado->setVisible(false);
        }
        ui->Panel5->setEnabled(mostraPF);
        ui->pnlInfComplPF->setEnabled(true);
        ui->edtInfComplPF->setEnabled(true);
        if (mostraPF) {
            ui->PageControl1->setCurrentWidget(ui->RendTributaveis);
            ui->shpNatureza->setVisible(true);
        }
        ui->NaturezaPJ->setEnabled(mostraPJ);
        if (mostraPJ) {
            ui->PageControl1->setCurrentWidget(ui->NaturezaPJ);
            ui->shpNatureza->setVisible(false);
            ui->lblObsIN4->setVisible(in4);
            // The same memo serves one company after another, so this branch and the one for
            // separately informed codes each set text, tooltip, height and stretch in full; a
            // setting left out would carry over from the company before.
            if (!in4) {
                // The memo fills the panel.
                ui->Label24->setText(kInfCompl);
                ui->edtInfComplPJ->setToolTip(QString());
                ui->edtInfComplPJ->setMinimumHeight(kAlturaMemo);
                // Lifts the upper limit that an earlier setFixedHeight left on the memo.
                ui->edtInfComplPJ->setMaximumHeight(QWIDGETSIZE_MAX);
                static_cast<QBoxLayout *>(ui->pnlInfComplPJ->layout())->setStretch(1, 1);
            }
            ui->grdNatRendPJ->setEnabled(true);
            ui->pnlInfComplPJ->setEnabled(true);
            ui->edtInfComplPJ->setEnabled(true);
        }
        if (in4) {
            // A declaration without a nature counts as code 0 and gets the art. 30 texts.
            // Processes play no part in this choice, unlike in `administrador` above.
            const int natureza = zorv_ && zorv_->GetNatureza() ? zorv_->GetNatureza()->Codigo() : 0;
            const TextoIN4 textos = TextosIN4(natureza, zorv_ && zorv_->AdministradorFC());
            ui->Label24->setText(textos.titulo);
            ui->lblObsIN4->setText(textos.observacao);
            ui->edtInfComplPJ->setToolTip(textos.titulo);
            ui->edtInfComplPJ->setFixedHeight(kAlturaMemo);
            static_cast<QBoxLayout *>(ui->pnlInfComplPJ->layout())->setStretch(1, 0);
        }
    }
    // Comes after the page is chosen because the branches above may have hidden this label.
    if (!Gerado) {
        ui->lbVazioNaoGerado->setVisible(true);
        for (TZorvButton *b : {ui->BbFirst, ui->BbPrior, ui->BbLast, ui->BbNext, ui->btnPesqBen, ui->BbCancel})
            b->setEnabled(false);
        ui->btnImprimirComprovante->setEnabled(false);
    } else {
        AtualizaNavegacao();
    }
}

// Sets the buttons from the beneficiary's place between niPrimeiro_ and niUltimo_, which the
// caller must have read already. With a single beneficiary both ends match and the four move
// buttons go off.
void TFrComprovante::AtualizaNavegacao()
{
    const QString ni = beneficiario_ ? beneficiario_->GetNiSemDV() : QString();
    const bool primeiro = ni == niPrimeiro_;
    const bool ultimo = ni == niUltimo_;
    const bool semBeneficiarios = !colecaoBeneficiario_ || colecaoBeneficiario_->TotalEmCache() == 0;
    // A move button pressed by its key that has nowhere more to go hands the
    // keyboard to the one that goes back, before it goes off: Qt would hand
    // it on to the undo, which the clerk's next Return would press unseen.
    if (!semBeneficiarios) {
        QWidget *foco = QApplication::focusWidget();
        if (ultimo && !primeiro && (foco == ui->BbNext || foco == ui->BbLast)) {
            // Enabled ahead of the general pass below, since a disabled button cannot take the
            // focus.
            ui->BbPrior->setEnabled(true);
            ui->BbPrior->setFocus(Qt::OtherFocusReason);
        } else if (primeiro && !ultimo && (foco == ui->BbFirst || foco == ui->BbPrior)) {
            ui->BbNext->setEnabled(true);
            ui->BbNext->setFocus(Qt::OtherFocusReason);
        }
    }
    // All go on first and the exceptions go off after, so no state is left over from the
    // beneficiary before.
    for (TZorvButton *b : {ui->BbFirst, ui->BbPrior, ui->BbLast, ui->BbNext, ui->btnPesqBen, ui->BbCancel})
        b->setEnabled(true);
    if (primeiro) {
        ui->BbFirst->setEnabled(false);
        ui->BbPrior->setEnabled(false);
    }
    if (ultimo) {
        ui->BbNext->setEnabled(false);
        ui->BbLast->setEnabled(false);
    }
    if (semBeneficiarios) {
        ui->btnPesqBen->setEnabled(false);
        ui->BbCancel->setEnabled(false);
    }
    // Printing needs a beneficiary shown, and the printing installed.
    ui->btnImprimirComprovante->setEnabled(!semBeneficiarios && beneficiario_
                                           && !beneficiario_->GetNiFormatado().isEmpty()
                                           && static_cast<bool>(ImprimeComprovantes()));
}

// --- navigation ------------------------------------------------------------------------

void TFrComprovante::EscolheBeneficiario()
{
    // Needs beneficiario_ and the collection present, and niUltimo_ freshly read; the callers see
    // to each. With no number yet it takes the first statement. When the collection reports
    // neither items nor blocks, the number decides: with "300" as the last, "450" goes back to the
    // last and "200" moves on to the next.
    TBeneficiarioZorv &b = *beneficiario_;
    if (b.GetNi().isEmpty())
        colecaoBeneficiario_->PrimeiroComprovante(b);
    else if (colecaoBeneficiario_->TemItensOuRra())
        colecaoBeneficiario_->PosicionaComprovante(b);
    else if (b.GetNiSemDV() > niUltimo_)
        BbLastClick();
    else
        colecaoBeneficiario_->ProximoComprovante(b);
}

void TFrComprovante::Recarrega()
{
    // However the reload ends, the person's page and its memo stay usable.
    struct Habilita {
        // The destructor does the work, so it also runs on the early returns and when a read
        // throws.
        Ui::TFrComprovante *ui;
        ~Habilita()
        {
            ui->RendTributaveis->setEnabled(true);
            ui->pnlInfComplPF->setEnabled(true);
            ui->edtInfComplPF->setEnabled(true);
        }
    } habilita{ui.get()};
    if (!Gerado) {
        totalBeneficiarios_ = 0;
        AtualizaTela();
        return;
    }
    if (!colecaoBeneficiario_ || !beneficiario_)
        return;
    // Both ends are read before a beneficiary is chosen, because EscolheBeneficiario compares with
    // the last one and the buttons with both.
    niPrimeiro_ = colecaoBeneficiario_->NiExtremo(true);
    niUltimo_ = colecaoBeneficiario_->NiExtremo(false);
    totalBeneficiarios_ = colecaoBeneficiario_->Recontar();
    // niPosicionado_ only tells that PosicionaBeneficiario asked for someone; the number itself is
    // already in beneficiario_. Such a request goes before the usual choice.
    if (!niPosicionado_.isEmpty())
        colecaoBeneficiario_->Posiciona(*beneficiario_);
    else
        EscolheBeneficiario();
    CarregaComprovante();
    if (!niPosicionado_.isEmpty())
        AtualizaNavegacao();
    totalBeneficiarios_ = colecaoBeneficiario_->Total();
}

// Like Recarrega it reads the ends again and reloads, but it pays no heed to niPosicionado_ and
// recounts only when the total is zero.
void TFrComprovante::Sincroniza()
{
    if (Gerado && colecaoBeneficiario_ && beneficiario_) {
        niPrimeiro_ = colecaoBeneficiario_->NiExtremo(true);
        niUltimo_ = colecaoBeneficiario_->NiExtremo(false);
        EscolheBeneficiario();
        CarregaComprovante();
        AtualizaNavegacao();
    }
    AtualizaTela();
}

// Only 700 reads data again. The other known codes change the title, and 705 also brings the
// company's page forward; an unknown code does nothing.
void TFrComprovante::MostraFicha(qint32 codigo)
{
    switch (codigo) {
    case 700:
        SetTitulo(kTitulo);
        Recarrega();
        break;
    case 701: SetTitulo(kTitulo + QStringLiteral(" - Rendimentos tributáveis")); break;
    case 705:
        SetTitulo(kTitulo + QStringLiteral(" - Natureza do rendimento"));
        ui->PageControl1->setCurrentWidget(ui->NaturezaPJ);
        break;
    case 707: SetTitulo(kTitulo + QStringLiteral(" - Inf. complementares - Retenções órgãos públicos e estatais")); break;
    default: break;
    }
}

void TFrComprovante::PosicionaBeneficiario(const QString &ni)
{
    // Kept even when nothing is open to position; Inicializa clears it, so a request meant for the
    // next declaration has to come after that call.
    niPosicionado_ = ni;
    if (!colecaoBeneficiario_ || !beneficiario_)
        return;
    // Only the beneficiary is read here. The statement follows with the next load, which also
    // settles which of the buttons enabled below stay on.
    beneficiario_->AtribuiNi(ni);
    colecaoBeneficiario_->Carrega(*beneficiario_);
    for (TZorvButton *b : {ui->BbFirst, ui->BbPrior, ui->BbLast, ui->BbNext, ui->btnPesqBen, ui->BbCancel})
        b->setEnabled(true);
}

// The common path of the four move buttons; `passo` is the collection's step that changes
// beneficiario_ in place.
void TFrComprovante::Navega(void (TColecaoBeneficiario::*passo)(TBeneficiarioZorv &), bool mantemTitulo)
{
    if (!colecaoBeneficiario_ || !beneficiario_)
        return;
    // Must come before the step: afterwards beneficiario_ is someone else, and the load clears the
    // statement that holds the text.
    SalvaComprovante();
    (colecaoBeneficiario_->*passo)(*beneficiario_);
    CarregaComprovante();
    AtualizaNavegacao();
    if (!mantemTitulo)
        SetTitulo(kTitulo);
}

void TFrComprovante::BbFirstClick(QObject *)
{
    Navega(&TColecaoBeneficiario::PrimeiroComprovante, false);
}

void TFrComprovante::BbPriorClick(QObject *)
{
    Navega(&TColecaoBeneficiario::AnteriorComprovante, false);
}

void TFrComprovante::BbNextClick(QObject *)
{
    Navega(&TColecaoBeneficiario::ProximoComprovante, false);
}

void TFrComprovante::BbLastClick(QObject *)
{
    Navega(&TColecaoBeneficiario::UltimoComprovante, true);
}

void TFrComprovante::BbCancelClick(QObject *)
{
    // The reload ends in AtualizaTela, which may choose another page, so the one in view is
    // remembered and put back.
    QWidget *pagina = ui->PageControl1->currentWidget();
    CarregaComprovante();
    ui->PageControl1->setCurrentWidget(pagina);
}

// --- saving ----------------------------------------------------------------------------

void TFrComprovante::SalvaComprovante()
{
    // First the typed text goes from the memos into the bound objects, then the statement is
    // written if it counts as changed. A memo unbound or untouched is passed over.
    for (TZorvMemo *memo : {ui->edtInfComplPF, ui->edtInfComplPJ}) {
        if (!memo->Associado() || !memo->Modified())
            continue;
        try {
            memo->Dado()->SetTexto(memo->toPlainText());
        } catch (...) {
            // What the text object refuses stays out; the rest is still written.
        }
    }
    if (comprovante_ && colecaoComprovante_ && comprovante_->FoiAlterado()) {
        colecaoComprovante_->Grava(*comprovante_);
        // Lowered only after the write, so a write that throws leaves the statement still marked
        // as changed.
        comprovante_->SetAlterado(false);
    }
}

// Never holds the focus back: it saves and answers true.
bool TFrComprovante::PodeSair()
{
    SalvaComprovante();
    return true;
}

void TFrComprovante::FrameEnter(bool recarrega)
{
    if (MostraNoArvore)
        MostraNoArvore(701, true);
    // These three may be bound to typed amounts instead of totals, yet on this screen they are
    // only for reading.
    for (TZorvEdit *e : {ui->edtPensaoAlim, ui->edtPrevOficial, ui->edtPrevPrivada})
        e->setReadOnly(true);
    ui->edtInfComplPF->setEnabled(true);
    ui->edtInfComplPJ->setEnabled(true);
    if (Entrou && recarrega)
        Recarrega();
}

// --- print and search ------------------------------------------------------------------

void TFrComprovante::btnImprimirComprovanteClick()
{
    const TImprimeComprovantes &imprime = ImprimeComprovantes();
    if (!imprime || !zorv_ || !beneficiario_)
        return;
    // Stores the text still in the memos before the printing is called.
    SalvaComprovante();
    imprime(*zorv_, beneficiario_->GetNiFormatado(), true);
}

void TFrComprovante::btnPesqBenClick()
{
    // Every press opens another window; each positions this screen.
    auto *janela = new TFrmPesquisarComprovante(
        [this](int, const QString &niSemDV, const QString &nome) {
            if (!beneficiario_ || !colecaoBeneficiario_)
                return;
            // Saved while beneficiario_ is still the one on the screen; the next steps overwrite
            // it with the one picked.
            SalvaComprovante();
            beneficiario_->Limpa();
            beneficiario_->AtribuiNiSemDV(niSemDV);
            beneficiario_->Nome().AtribuiNome(nome);
            colecaoBeneficiario_->Posiciona(*beneficiario_);
            CarregaComprovante();
        },
        this);
    // Shown without blocking, so this screen stays usable beside it. As a child of this frame, the
    // window is found and closed by Libera.
    janela->show();
    janela->raise();
}
