/*
 * Carries out the positioning calls on the real declaration frame, translating each TPagina into
 * the widgets that TFrDeclaracao holds. Pagina decides whether a page is available, answering
 * nullptr when it is off or its screen does not exist, and calls for an absent beneficiaries or
 * statement page then return quietly. Quadro and Beneficiarios go from the page to the frame that
 * fills it. Only the pointer to the declaration frame is stored, so each answer reflects the state
 * at the moment of the call and that frame must outlive this object.
 */
#include "shell/QuadroDeclaracao.h"
#include "platform/ui/TrabalhoProprio.h"

#include <QApplication>
#include <QStackedWidget>

#include "database/IBColecaoAnexo.h"
#include "entry/FBeneficiariosZorv.h"
#include "entry/FComprovante.h"
#include "entry/FDeclaracao.h"
#include "entry/FInformacoesZorv.h"
#include "entry/FPlanoSaude.h"
#include "entry/FRemessa.h"
#include "entry/FResumo.h"
#include "entry/FRra.h"
#include "ui/ZorvCustomGrid.h"
#include "ui/ZorvGridMeses.h"

QWidget *TQuadroPrincipal::Pagina(TPagina pagina) const
{
    switch (pagina) {
    case TPagina::Informacoes: return frame_->TsInformacoes();
    case TPagina::BeneficiariosZorv: return frame_->TsBeneficiariosZorv();
    case TPagina::Resumo: return frame_->TsResumo();
    case TPagina::Responsavel: return frame_->tsResponsavel();
    // The funds' and the court's pages count while they are on.
    case TPagina::Fundos: return frame_->TsFundos()->isEnabled() ? frame_->TsFundos() : nullptr;
    case TPagina::Advogado: return frame_->TsAdvogado()->isEnabled() ? frame_->TsAdvogado() : nullptr;
    // The income statements count while the calendar year has them.
    case TPagina::Comprovante: return frame_->TsComprovante()->isEnabled() ? frame_->TsComprovante() : nullptr;
    // The health-plan and accumulated-income pages count while their screens
    // exist (the court's only with the processes page on).
    case TPagina::PlanoSaude: return frame_->FormPlanoSaude() ? frame_->tsPlanoSaude() : nullptr;
    case TPagina::Remessa: return frame_->FormRemessa() ? frame_->tsRemessa() : nullptr;
    case TPagina::RraDeclarante: return frame_->FormRraDeclarante() ? frame_->tsRraDeclarante() : nullptr;
    case TPagina::RraJustica: return frame_->FormRraJustica() ? frame_->tsRraJustica() : nullptr;
    // Nenhuma ends here, so TemPagina answers false for it; ExecutaPosicionar therefore tests for
    // Nenhuma before asking.
    default: return nullptr;
    }
}

// Responsavel has a page but no frame in this mapping, so Foca finds no control there. The screens
// of the last four cases may themselves be nullptr.
QWidget *TQuadroPrincipal::Quadro(TPagina pagina) const
{
    switch (pagina) {
    case TPagina::Informacoes: return frame_->FrInformacoesZorv();
    case TPagina::BeneficiariosZorv:
    case TPagina::Fundos:
    case TPagina::Advogado: return Pagina(pagina) ? Beneficiarios(pagina) : nullptr;
    case TPagina::Resumo: return frame_->FrResumo();
    case TPagina::Comprovante: return Pagina(pagina) ? frame_->FrComprovante() : nullptr;
    case TPagina::PlanoSaude: return frame_->FormPlanoSaude();
    case TPagina::Remessa: return frame_->FormRemessa();
    case TPagina::RraDeclarante: return frame_->FormRraDeclarante();
    case TPagina::RraJustica: return frame_->FormRraJustica();
    default: return nullptr;
    }
}

TPagina TQuadroPrincipal::PaginaAtiva() const
{
    // The current widget is compared with each page in turn. An empty stack gives nullptr, which
    // would equal the nullptr of an absent page, hence the test of atual in the loop. A current
    // page that Pagina counts as off is reported as Nenhuma.
    QWidget *atual = frame_->PgDeclaracao()->currentWidget();
    for (TPagina p : {TPagina::Informacoes, TPagina::BeneficiariosZorv, TPagina::Fundos, TPagina::Advogado,
                      TPagina::Comprovante, TPagina::Resumo, TPagina::Responsavel, TPagina::PlanoSaude, TPagina::Remessa,
                      TPagina::RraDeclarante, TPagina::RraJustica})
        if (atual && Pagina(p) == atual)
            return p;
    return TPagina::Nenhuma;
}

bool TQuadroPrincipal::TemPagina(TPagina pagina) const
{
    return Pagina(pagina) != nullptr;
}

void TQuadroPrincipal::MostraPagina(TPagina pagina)
{
    // MudaPagina runs only for a real change; an absent page or the one already shown is left
    // alone.
    if (QWidget *w = Pagina(pagina); w && frame_->PgDeclaracao()->currentWidget() != w)
        frame_->MudaPagina(w);
}

// Says nothing about whether the page is on, so callers pair it with a test of Pagina.
TFrBeneficiarios *TQuadroPrincipal::Beneficiarios(TPagina pagina) const
{
    switch (pagina) {
    case TPagina::BeneficiariosZorv: return frame_->FrBeneficiariosZorv();
    case TPagina::Fundos: return frame_->FrBeneficiariosAnexo();
    case TPagina::Advogado: return frame_->FrBeneficiariosAdv();
    default: return nullptr;
    }
}

bool TQuadroPrincipal::TemColecaoAnexo() const
{
    // A collection counts only while its kind of page is enabled, and either one is enough.
    return (frame_->FundosHabilitados() && frame_->FrBeneficiariosAnexo()->ColecaoAnexos)
           || (frame_->ProcessosHabilitados() && frame_->FrBeneficiariosAdv()->ColecaoAnexos);
}

int TQuadroPrincipal::TipoFonte(qint32 chave)
{
    // The funds frame is asked first, and the first collection found gives the answer. With no
    // collection the kind is 0, which ExecutaPosicionar sends to the funds page.
    for (TFrBeneficiarios *b : {frame_->FrBeneficiariosAnexo(), frame_->FrBeneficiariosAdv()})
        if (b->ColecaoAnexos)
            return b->ColecaoAnexos->TipoFonte(QString::number(chave));
    return 0;
}

void TQuadroPrincipal::PosicionaZorvItem(TPagina quadro, const QString &chave)
{
    if (TFrBeneficiarios *b = Beneficiarios(quadro); b && Pagina(quadro))
        b->PosicionaZorvItem(chave);
}

void TQuadroPrincipal::PosicionaAnexo(TPagina quadro, const QString &chave, int tipo)
{
    // The declarant's own frame is left out here: attachments are positioned only in the funds and
    // court frames.
    if (TFrBeneficiarios *b = Beneficiarios(quadro); b && quadro != TPagina::BeneficiariosZorv && Pagina(quadro))
        b->PosicionaAnexo(chave, static_cast<qint16>(tipo));
}

void TQuadroPrincipal::PosicionaPlanoSaude(const QString &chave1, const QString &codigo, const QString &chave2)
{
    frame_->PosicionaPlanoSaude(chave1, codigo, chave2);
}

void TQuadroPrincipal::PosicionaRemessa(const QString &chave1, const QString &codigo, const QString &chave2)
{
    frame_->PosicionaRemessa(chave1, codigo, chave2);
}

void TQuadroPrincipal::PosicionaRra(const QString &chave1, const QString &chave2, quint8 codigo)
{
    // A first key that is not a number becomes 0 here, without the exception that Inteiro throws.
    frame_->PosicionaRra(chave1.toInt(), chave2, codigo);
}

void TQuadroPrincipal::FrameEnter(TPagina quadro)
{
    if (TFrBeneficiarios *b = Beneficiarios(quadro); b && Pagina(quadro))
        b->FrameEnter();
}

void TQuadroPrincipal::RefazTelaDependeCodigo(TPagina quadro)
{
    if (TFrBeneficiarios *b = Beneficiarios(quadro); b && Pagina(quadro))
        b->RefazTelaDependeCodigo();
}

void TQuadroPrincipal::EscolheAba(TPagina quadro, const QString &aba)
{
    TFrBeneficiarios *b = Beneficiarios(quadro);
    if (!b || !Pagina(quadro))
        return;
    // The tab is found by its object name, so the names in the location table must match those of
    // the widgets; an unknown name keeps the current tab. The tree is synchronized after the tab
    // changes, to follow it.
    if (auto *pagina = b->findChild<QWidget *>(aba)) {
        b->MostraPaginaItem(pagina);
        b->SincronizaArvore();
    }
}

void TQuadroPrincipal::Foca(TPagina quadro, const QString &controle, int periodo)
{
    QWidget *w = Quadro(quadro);
    QWidget *alvo = w ? w->findChild<QWidget *>(controle) : nullptr;
    // In Qt a widget is visible only when its ancestors are too, so a control on a page or tab not
    // yet raised is passed over. This is why the page and tab calls must come before this one.
    if (!alvo || !alvo->isVisible() || !alvo->isEnabled() || alvo->focusPolicy() == Qt::NoFocus)
        return;
    alvo->setFocus(Qt::OtherFocusReason);
    // A monthly grid's lines are its months, from the first line under the
    // titles; the 13th salary is shown below the totals.
    if (auto *grade = qobject_cast<TZorvCustomGrid *>(alvo); grade && periodo >= 1 && periodo <= 13) {
        const int linha = qobject_cast<TZorvGridMesesBase *>(grade) ? TZorvGridMesesBase::MapeiaLinha(periodo) : periodo;
        // Keeps the selection off the fixed columns: with one fixed column, a current column 0
        // becomes 1, while a current column 4 stays 4.
        grade->SelecionaCelula(qMax(grade->FixedCols(), grade->Col()), linha);
    }
}

void TQuadroPrincipal::ProcessaMensagens()
{
    // The page drawn where it was led; keys typed meanwhile wait for it.
    TrabalhoProprio::Processa();
}

bool TQuadroPrincipal::PodeSairComprovante()
{
    // With the statement page absent there is nothing to hold the user back, so the answer is
    // true.
    return !Pagina(TPagina::Comprovante) || frame_->FrComprovante()->PodeSair();
}

void TQuadroPrincipal::PosicionaBeneficiarioComprovante(const QString &ni)
{
    if (Pagina(TPagina::Comprovante))
        frame_->FrComprovante()->PosicionaBeneficiario(ni);
}

bool TQuadroPrincipal::PodeRecarregarComprovante() const
{
    // The statement frame must exist even while its page is off, because the edit is looked up
    // before the page is tested.
    QWidget *nome = frame_->FrComprovante()->findChild<QWidget *>(QStringLiteral("edtNomeBenef"));
    return Pagina(TPagina::Comprovante) && nome && nome->isVisible() && nome->isEnabled();
}

void TQuadroPrincipal::CarregaComprovante()
{
    if (Pagina(TPagina::Comprovante))
        frame_->FrComprovante()->CarregaComprovante();
}
