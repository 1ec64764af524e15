/*
 * Shows one beneficiary item in three versions, current, imported and summed, and collects the
 * user's choice between them. Prepara fills the edits with the three items' data and clears any
 * earlier answer. A radio button that becomes checked, by mouse or key, emits escolhido, after
 * which Decisao and AplicaATodos can be read. Desassocia detaches the edits from the items again,
 * and the destructor does the same.
 */
#include "validador/gui/FrDecideAcaoBeneficiario.h"

#include <QKeyEvent>
#include <QTabBar>
#include <vector>

#include "ui/ZorvEdit.h"
#include "model/Contribuinte.h"
#include "model/ZorvItem.h"
#include "ui_FrDecideAcaoBeneficiario.h"

TFrDecideAcaoBeneficiario::TFrDecideAcaoBeneficiario(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFrDecideAcaoBeneficiario>())
{
    ui->setupUi(this);
    // The page draws its tabs in the wizard's colours: the active one on the
    // area colour with the heading text, the others on the window colour.
    ui->PageControl1->setStyleSheet(QStringLiteral(
        "QTabBar::tab { background: #F2F2F2; color: #525252; border: 1px solid #B9D0DE; padding: 4px 8px 4px 5px; }"
        "QTabBar::tab:selected { background: #DFE8ED; color: #57879F; }"
        "QTabWidget::pane { background: #DFE8ED; border: 1px solid #B9D0DE; }"
        "QWidget#TsTrib, QWidget#TsComp, QWidget#TsSusp, QWidget#TsIsen { background: #DFE8ED; }"
        "QLabel { color: #525252; background: transparent; }"
        "QLineEdit { background: #E1E1E1; color: #525252; border: 1px solid #B9D0DE; }"));
    for (QWidget *w : {static_cast<QWidget *>(ui->TsTrib), static_cast<QWidget *>(ui->TsComp),
                       static_cast<QWidget *>(ui->TsSusp), static_cast<QWidget *>(ui->TsIsen)}) {
        w->setAutoFillBackground(true);
        QPalette p = w->palette();
        p.setColor(QPalette::Window, QColor(0xDF, 0xE8, 0xED));
        w->setPalette(p);
    }
    // A choice made by the mouse, the space bar or the arrows turns Avançar on.
    for (QRadioButton *r : {ui->RBManter, ui->RBSubstitui, ui->RBComplementa}) {
        // Moving from one choice to another toggles two buttons, so only the one becoming checked
        // emits. This also keeps Prepara's unchecking silent.
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                emit escolhido();
        });
        r->installEventFilter(this);
    }
}

bool TFrDecideAcaoBeneficiario::eventFilter(QObject *objeto, QEvent *evento)
{
    // The arrows move among the choices and choose the one they reach, also
    // while none is chosen yet (the page opens with none).
    if (evento->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objeto, evento);
    const auto *tecla = static_cast<QKeyEvent *>(evento);
    const QList<QRadioButton *> opcoes = {ui->RBManter, ui->RBSubstitui, ui->RBComplementa};
    // An object that is not one of the three buttons gives -1 here, and its key goes to the base
    // class.
    const int atual = opcoes.indexOf(qobject_cast<QRadioButton *>(objeto));
    const bool desce = tecla->key() == Qt::Key_Down || tecla->key() == Qt::Key_Right;
    const bool sobe = tecla->key() == Qt::Key_Up || tecla->key() == Qt::Key_Left;
    // Arrow keys can carry the keypad modifier on some platforms, so it is masked out. With Shift,
    // Ctrl or Alt held the key is left alone.
    if (atual < 0 || !(desce || sobe) || (tecla->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QWidget::eventFilter(objeto, evento);
    // Adding size - 1 steps back without going negative, and both ends wrap: Up from 0 gives (0 +
    // 2) % 3 = 2, Down from 2 gives 3 % 3 = 0.
    QRadioButton *destino = opcoes.at((atual + (desce ? 1 : opcoes.size() - 1)) % opcoes.size());
    destino->setFocus(Qt::TabFocusReason);
    destino->setChecked(true);
    return true;
}

TFrDecideAcaoBeneficiario::~TFrDecideAcaoBeneficiario()
{
    // The child edits still exist here, since QWidget's own destructor deletes them later, so
    // findChild can still reach them.
    Desassocia();
}

QString TFrDecideAcaoBeneficiario::TextoBeneficiario(const TZorvItem &atual)
{
    const TBeneficiarioZorv &b = atual.Beneficiario();
    const bool pf = b.Tipo() == TipoNiCpf;
    return (pf ? QStringLiteral("O beneficiário CPF ") : QStringLiteral("O beneficiário CNPJ ")) + b.GetNiFormatado()
        + QStringLiteral(" já consta na base para o código de receita ") + atual.CodigoRetencao().GetCodigo()
        + QLatin1Char('.');
}

// Binds one row of edits, linha 0 to 2, to the item's values, or clears that row when item is
// null. An index outside that range would read past kLinhas.
void TFrDecideAcaoBeneficiario::Associa(int linha, TZorvItem *item)
{
    static const char *const kLinhas[3] = {"Base", "Arquivo", "Soma"};
    const QString sufixo = QLatin1String(kLinhas[linha]);
    // Edits are found by object name, so renaming one in the form silently unbinds it. Tab "Trib",
    // column 3, row 1 gives "EdTrib3Arquivo".
    const auto campo = [this, &sufixo](const char *aba, int coluna) {
        return findChild<TZorvEdit *>(QStringLiteral("Ed") + QLatin1String(aba) + QString::number(coluna) + sufixo);
    };
    // The position in the list decides the column, entry 0 going to column 1. A name with no edit
    // is skipped.
    const auto liga = [&](const char *aba, const std::vector<TDadoBasico *> &dados) {
        for (size_t i = 0; i < dados.size(); ++i)
            if (TZorvEdit *e = campo(aba, int(i) + 1))
                e->AssociaDado(item ? dados[i] : nullptr);
    };
    if (!item) {
        // Nine is the length of the longest list, "Isen"; shorter tabs simply find no edit for the
        // extra columns.
        for (const char *aba : {"Trib", "Comp", "Susp", "Isen"})
            liga(aba, std::vector<TDadoBasico *>(9, nullptr));
        return;
    }
    TRendimentosTributaveis &t = item->Tributaveis();
    TSubJudice &s = item->SubJudice();
    TCompensacao &c = item->Compensacao();
    TRendimentosIsentos &r = item->Isentos();
    // The order of each list below must match the column numbers in the edits' names, otherwise a
    // value appears under another one's label.
    liga("Trib", {t.TotalRendimento(), t.TotalMolestiaGrave(), t.TotalPrevidenciaOficial(),
                  t.TotalPrevidenciaPrivada(), t.TotalDependentes(), t.TotalPensaoAlimenticia(),
                  t.TotalImpostoRetido()});
    liga("Comp", {c.TotalAnoAtual(), c.TotalAnoAnterior()});
    liga("Susp", {s.TotalRendimento(), s.TotalPrevidenciaOficial(), s.TotalPrevidenciaPrivada(),
                  s.TotalDependentes(), s.TotalPensaoAlimenticia(), s.TotalImpostoRetido(),
                  s.TotalDepositoJudicial()});
    liga("Isen", {r.TotalParcelaIsenta65(), r.TotalBolsaMedicoResidente(), r.TotalDiarias(),
                  r.TotalIndenizacaoRescisao(), r.TotalAbonoPecuniario(), r.TotalVoluntarioCopa(),
                  r.AnualLucrosDividendos(), r.AnualTitularSocio(), r.AnualOutros()});
}

// The edits receive pointers obtained from these three items, so call Desassocia before the items
// are destroyed.
void TFrDecideAcaoBeneficiario::Prepara(TZorvItem &atual, TZorvItem &importado, TZorvItem &consolidado)
{
    Associa(0, &atual);
    Associa(1, &importado);
    Associa(2, &consolidado);
    ui->LbBenefJaConsta->setText(TextoBeneficiario(atual));
    // Unchecking one of an exclusive group needs the group switched off.
    for (QRadioButton *r : {ui->RBManter, ui->RBSubstitui, ui->RBComplementa}) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    ui->CBTodosReg->setChecked(false);
    ui->PageControl1->setCurrentIndex(0);
}

void TFrDecideAcaoBeneficiario::Desassocia()
{
    for (int linha = 0; linha < 3; ++linha)
        Associa(linha, nullptr);
}

// Returns 0 while nothing is chosen, as right after Prepara; otherwise 1 keep, 2 replace or 3 sum,
// the codes DecideAcaoBeneficiario answers with.
quint8 TFrDecideAcaoBeneficiario::Decisao() const
{
    if (ui->RBManter->isChecked())
        return 1;
    if (ui->RBSubstitui->isChecked())
        return 2;
    if (ui->RBComplementa->isChecked())
        return 3;
    return 0;
}

bool TFrDecideAcaoBeneficiario::AplicaATodos() const
{
    return ui->CBTodosReg->isChecked();
}

QString TFrDecideAcaoBeneficiario::Texto() const
{
    return ui->LbBenefJaConsta->text();
}
