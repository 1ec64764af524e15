/*
 * Sets up the lists of the entry screens and the search windows around them. A helper object owned
 * by the grid keeps the columns fitted: it watches the grid and its viewport for size changes, and
 * ReajustaColunas finds it again by name when the rows change. The search windows' buttons,
 * shortcuts, double click and Enter lead to three steps, run through Protegido. Search texts are
 * kept by section in the settings file, shared by the boxes of that section.
 */
#include "entry/GradeLista.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include "controlsuite/Uxdbcomb.h"
#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/uxhistorylist.h"
#include "model/Contribuinte.h"
#include "model/Util.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "ui/Aparencia.h"
#include "ui/Excecoes.h"
#include "ui/TeclasDaLista.h"

void PreparaGradeLista(TuxDBGrid *grade, TDataSet *dados, const QStringList &colunas)
{
    grade->SetUseTFields(false);
    grade->SetSelected(colunas);
    grade->SetOptions(dgBit(dgTitles) | dgBit(dgIndicator) | dgBit(dgColLines) | dgBit(dgRowLines) | dgBit(dgTabs)
                      | dgBit(dgRowSelect) | dgBit(dgAlwaysShowSelection) | dgBit(dgTrailingEllipsis));
    grade->SetReadOnly(true);
    // The house colours of a list, its current row marked while it has the
    // cursor.
    aparencia::AplicaGradeLista(grade, dados, QStringLiteral("LINHA"));
}

namespace {

// Fits the columns again after each change of the grid's size.
class TAjusteColunas : public QObject {
public:
    static constexpr const char *kNome = "AjusteColunas";

    TAjusteColunas(TuxDBGrid *grade, std::vector<ColunaElastica> elasticas)
        : QObject(grade), grade_(grade), elasticas_(std::move(elasticas)), projetos_(elasticas_.size(), 0)
    {
        setObjectName(QLatin1String(kNome));
        // The viewport too: it narrows and widens without the grid, as the
        // vertical bar comes and goes with the rows.
        grade->installEventFilter(this);
        grade->viewport()->installEventFilter(this);
    }

    // Starts again from the designed widths each time, so the outcome follows the present size and
    // texts, not earlier fits.
    void Ajusta()
    {
        const int colunas = grade_->FieldCount();
        const auto soma = [&] {
            int s = 0;
            for (int c = 0; c < grade_->IndicatorColCount() + colunas && c < grade_->ColCount(); ++c)
                s += grade_->ColWidths(c) + grade_->GridLineWidth();
            return s;
        };
        for (size_t i = 0; i < elasticas_.size(); ++i) {
            // A missing column, as in a grid without its fields yet, ends the whole fit; a later
            // change of size tries again.
            TuxColumn *coluna = elasticas_[i].coluna < colunas ? grade_->GetColumnByIndex(elasticas_[i].coluna) : nullptr;
            if (!coluna)
                return;
            // The designed width is read once, the first time the column is there, before a fit
            // has changed it.
            if (projetos_[i] <= 0)
                projetos_[i] = coluna->GetDisplayWidth();
            coluna->SetDisplayWidth(projetos_[i]);
        }
        if (elasticas_.empty())
            return;
        // Widths go in whole characters, so widening may pass the edge: from 600 in a room of 640
        // pixels, steps of 7 end at 642, and the narrowing below takes one back to 635. The cap of
        // 500 steps bounds each loop.
        const int largura = grade_->viewport()->width();
        // The first takes what the others leave...
        for (int volta = 0; volta < 500 && soma() < largura; ++volta)
            if (!Muda(elasticas_.front(), +1, 0))
                break;
        // ...and on a narrow grid each first gives way down to what its own
        // texts ask for, then each in turn down to its least.
        for (const bool aoConteudo : {true, false})
            for (const ColunaElastica &e : elasticas_) {
                // With a least width of 10 and texts asking for 18, the first pass stops at 18 and
                // the second at 10.
                const int piso = aoConteudo && e.conteudo ? std::max(e.minimo, e.conteudo()) : e.minimo;
                for (int volta = 0; volta < 500 && soma() > largura; ++volta)
                    if (!Muda(e, -1, piso))
                        break;
            }
        grade_->viewport()->update();
    }

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        // One fit answers a burst of events: it waits for the event loop to come round, and the
        // flag drops repeats until it runs.
        if ((evento->type() == QEvent::Resize || evento->type() == QEvent::Show) && !pendente_) {
            pendente_ = true;
            QTimer::singleShot(0, this, [this] {
                pendente_ = false;
                Ajusta();
            });
        }
        return false;
    }

private:
    // One character wider or narrower (not below `piso`); false when the
    // column cannot.
    bool Muda(const ColunaElastica &e, int passo, int piso)
    {
        // Not null here: Ajusta leaves before this point when one of the columns is missing.
        TuxColumn *coluna = grade_->GetColumnByIndex(e.coluna);
        const int antes = coluna->GetDisplayWidth();
        if (passo < 0 && antes <= piso)
            return false;
        coluna->SetDisplayWidth(antes + passo);
        // Read back, because a column that did not take the new width must end the caller's loop.
        return grade_->GetColumnByIndex(e.coluna)->GetDisplayWidth() != antes;
    }

    TuxDBGrid *grade_;
    // Must stay declared before projetos_, whose length is taken from it during construction.
    std::vector<ColunaElastica> elasticas_;
    std::vector<int> projetos_;
    bool pendente_ = false;
};

} // namespace

// The grid, as parent, owns the helper and deletes it. Call once for a grid: a second call would
// add a second helper.
void AjustaColunasAoEspaco(TuxDBGrid *grade, std::vector<ColunaElastica> elasticas)
{
    (new TAjusteColunas(grade, std::move(elasticas)))->Ajusta();
}

void ReajustaColunas(TuxDBGrid *grade)
{
    // TAjusteColunas has no Q_OBJECT, so findChild cannot look for its type; the name is what
    // makes the cast right.
    if (auto *ajuste = grade->findChild<QObject *>(QLatin1String(TAjusteColunas::kNome), Qt::FindDirectChildrenOnly))
        static_cast<TAjusteColunas *>(ajuste)->Ajusta();
}

int CaracteresPara(const TuxDBGrid *grade, const QStringList &textos)
{
    QFont negrito = grade->font();
    negrito.setBold(true);
    const QFontMetrics medida(negrito);
    // At least 1, as it divides below. A widest text of 100 pixels with digits of 7 gives 15
    // characters rounded up, plus one: 16.
    const int digito = std::max(1, QFontMetrics(grade->font()).horizontalAdvance(QLatin1Char('0')));
    int largura = 0;
    for (const QString &t : textos)
        largura = std::max(largura, medida.horizontalAdvance(t));
    // The cell's margins take about a character.
    return largura == 0 ? 0 : (largura + digito - 1) / digito + 1;
}

void LigaAtalhosPesquisa(QWidget *janela, QPushButton *executar, QPushButton *limpar, QPushButton *localizar)
{
    for (const auto &[tecla, botao] : {std::pair{Qt::Key_J, executar}, std::pair{Qt::Key_H, limpar},
                                       std::pair{Qt::Key_K, localizar}}) {
        auto *atalho = new QShortcut(QKeySequence(Qt::CTRL | tecla), janela);
        // A plain copy, since a lambda cannot capture a structured binding before C++20.
        QPushButton *b = botao;
        QObject::connect(atalho, &QShortcut::activated, b, [b] {
            if (b->isEnabled() && b->isVisible())
                b->click();
        });
    }
}

void PreparaHistorico(TuxDBComboBox *caixa, const QString &secao)
{
    TuxHistoryList *lista = caixa->HistoryList();
    lista->SetFileName(TArquivoIni::NomeArquivo());
    lista->SetSection(secao);
    lista->SetMaxSize(10);
    lista->SetMRUEnabled(true);
    lista->SetEnabled(true);
    caixa->FillDropDownList();
}

void GuardaHistoricos(std::initializer_list<TuxDBComboBox *> caixas)
{
    for (TuxDBComboBox *caixa : caixas) {
        const QString texto = caixa->currentText().trimmed();
        if (texto.isEmpty())
            continue;
        // Boxes sharing a section each hold a list of their own: with A typed in one and B in the
        // other, both lists receive both, or the last Save would leave one text out.
        for (TuxDBComboBox *outra : caixas) {
            if (outra->HistoryList()->Section() != caixa->HistoryList()->Section())
                continue;
            const QString atual = outra->currentText();
            outra->AddHistoryItem(texto, true);
            outra->HistoryList()->Save();
            outra->setCurrentText(atual);
        }
    }
}

QString NiFormatado(const QString &numero, int tipo)
{
    if (numero.trimmed().isEmpty())
        return QString();
    TContribuinte c(static_cast<quint8>(tipo == 2 ? TipoNiCnpj : TipoNiCpf));
    c.SetNiSemDV(numero.trimmed());
    return c.GetNiFormatado();
}

void AtivaPosicionar(QPushButton *ativo, QPushButton *inativo, bool on)
{
    // Disabled as well as hidden, because the double click and Enter on the list test only
    // isEnabled.
    ativo->setEnabled(on);
    ativo->setVisible(on);
    inativo->setVisible(!on);
}

// The steps are captured by value because they run long after this call has returned.
void LigaBotoesPesquisa(QWidget *janela, TuxDBGrid *grade, QPushButton *executar, QPushButton *limpar,
                        QPushButton *localizar, std::function<void()> aoExecutar, std::function<void()> aoLimpar,
                        std::function<void()> aoLocalizar)
{
    // Enter on the list goes to its line, as a double click does.
    const auto posiciona = [localizar, aoLocalizar] {
        if (localizar->isEnabled())
            Protegido(aoLocalizar);
    };
    grade->OnDblClick = posiciona;
    QObject::connect(executar, &QPushButton::clicked, janela, [aoExecutar] { Protegido(aoExecutar); });
    QObject::connect(limpar, &QPushButton::clicked, janela, [aoLimpar] { Protegido(aoLimpar); });
    QObject::connect(localizar, &QPushButton::clicked, janela, [aoLocalizar] { Protegido(aoLocalizar); });
    LigaAtalhosPesquisa(janela, executar, limpar, localizar);
    teclasdalista::Liga(grade, posiciona);
}
