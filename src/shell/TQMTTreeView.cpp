#include "shell/TQMTTreeView.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

struct NoModelo {
    int codigo;
    const char *texto;
    int imagem;
};

// The template: every section and page, in the order they are shown.
const NoModelo kModelo[] = {
    {100, "Declarante", 0},
    {101, "Informações", 0},
    {205, "Beneficiário", -1},
    {201, "Rendimentos tributáveis", 0},
    {202, "Compensação do imposto por decisão judicial", 0},
    {203, "Tributação com exigibilidade suspensa", 0},
    {204, "Rendimentos isentos", 0},
    {206, "Pensão, aposentadoria ou reforma por moléstia grave ou acidente em serviço", 0},
    {150, "Rendimentos recebidos acumuladamente", -1},
    {800, "Plano privado de assistência à saúde - Coletivo empresarial", 0},
    {801, "Titular/Dependente", 0},
    {300, "Fundo ou clube de investimentos", 0},
    {305, "Beneficiário", -1},
    {301, "Rendimentos tributáveis", 0},
    {302, "Compensação do imposto por decisão judicial", 0},
    {303, "Tributação com exigibilidade suspensa", 0},
    {304, "Rendimentos Isentos", 1},
    {306, "Pensão, aposentadoria ou reforma por moléstia grave ou acidente em serviço", 0},
    {400, "Justiça do trabalho/federal/estadual/Distrito Federal", 0},
    {405, "Beneficiário", -1},
    {401, "Rendimentos tributáveis", 0},
    {402, "Compensação do imposto por decisão judicial", 0},
    {403, "Tributação com exigibilidade suspensa", 0},
    {406, "Pensão, aposentadoria ou reforma por moléstia grave ou acidente em serviço", 0},
    {450, "Rendimentos recebidos acumuladamente", -1},
    {500, "DERC", 0},
    {500, "Beneficiário", -1},
    {700, "Comprovante de rendimentos", 0},
    {701, "Rendimentos tributáveis", -1},
    {702, "Rendimentos isentos", 0},
    {703, "Rendimentos sujeitos à tributação exclusiva", 0},
    {704, "Informações complementares", 0},
    {705, "Rendimento e imposto retido", 0},
    {706, "Informações complementares - Retenções IR de PJ para PJ", 0},
    {707, "Inf. complementares - Retenções órgãos públicos e estatais", 0},
    {600, "Rendimentos pagos a residentes ou domiciliados no exterior", 0},
    {601, "Beneficiário", 0},
};

const QString kGrupoDeclarante = QStringLiteral("Beneficiário do declarante");
const QString kGrupoFundo = QStringLiteral("Fundo ou clube de investimentos");
const QString kGrupoJustica = QStringLiteral("Justiça do trabalho/federal/estadual/Distrito Federal");
const QString kGrupoJusticaRra = QStringLiteral("Justiça");
const QString kSeparador = QStringLiteral(" - ");
const QString kTributaveis = QStringLiteral("Rendimentos tributáveis");
const QString kCompensacao = QStringLiteral("Compensação de imposto por decisão judicial");
const QString kExigibilidade = QStringLiteral("Tributação com exigibilidade suspensa");
const QString kIsentos = QStringLiteral("Rendimentos isentos");
const QString kMolestia = QStringLiteral("Pensão, aposentadoria ou reforma por moléstia grave");
const QString kRra = QStringLiteral("Rendimentos recebidos acumuladamente");

constexpr int kPapelCodigo = Qt::UserRole + 1;

TTqmtTree *&ArvoreDoPrograma()
{
    static TTqmtTree *arvore = nullptr;
    return arvore;
}

// Group headers bold in dark blue, pages regular in grey; the selected item on
// a light blue band that keeps the item's own text colour.
class DesenhoNo : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        const bool grupo = indice.data(kPapelCodigo).toInt() % 100 == 0;
        opcao->font.setBold(grupo);
        const QColor texto = grupo ? QColor(0x09, 0x41, 0x81) : QColor(0x4E, 0x5C, 0x67);
        opcao->palette.setColor(QPalette::Text, texto);
        opcao->palette.setColor(QPalette::HighlightedText, texto);
        opcao->palette.setColor(QPalette::Highlight, QColor(0xB9, 0xD0, 0xDE));
    }
    // A label wraps within the width its row has in the pane, so that a
    // narrow pane shows it whole on two or three lines: the view asks for a
    // row's height without saying how wide the row is.
    QSize sizeHint(const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        auto *arvore = qobject_cast<const QTreeView *>(parent());
        if (!arvore || !arvore->wordWrap())
            return QStyledItemDelegate::sizeHint(opcao, indice);
        int nivel = 1;
        for (QModelIndex pai = indice.parent(); pai.isValid(); pai = pai.parent())
            ++nivel;
        QStyleOptionViewItem comLargura = opcao;
        // A width and a height: the style wraps only within a valid rectangle.
        comLargura.rect = QRect(0, 0, qMax(1, arvore->viewport()->width() - nivel * arvore->indentation()),
                                opcao.fontMetrics.height());
        comLargura.features |= QStyleOptionViewItem::WrapText;
        return QStyledItemDelegate::sizeHint(comLargura, indice);
    }
};

} // namespace

TTqmtTree::TTqmtTree(QWidget *parent) : QFrame(parent), arvore_(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("tqmttrArvore"));
    arvore_->setObjectName(QStringLiteral("tArvore"));
    arvore_->setHeaderHidden(true);
    arvore_->setFrameShape(QFrame::NoFrame);
    // A narrow indentation leaves a page's label, three levels in, the room
    // of its longest word on the smallest screen.
    arvore_->setIndentation(12);
    // A long label goes on a second line rather than trailing off; the rows
    // are laid out again whenever the pane's width changes.
    arvore_->setWordWrap(true);
    arvore_->setUniformRowHeights(false);
    arvore_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    arvore_->setTextElideMode(Qt::ElideNone);
    arvore_->header()->setStretchLastSection(true);
    // The stretched column takes the pane's new width within the view's own
    // resize; the rows are laid out again there, at that width.
    connect(arvore_->header(), &QHeaderView::sectionResized, arvore_, [arvore = arvore_] { arvore->doItemsLayout(); });
    arvore_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    arvore_->setItemDelegate(new DesenhoNo(arvore_));
    // The node marked looks the same whether the tree has the cursor or not,
    // and may be scrolled out of view or hidden with its page: the tree's
    // own frame shows where the cursor is, as a list's does in a dialog.
    arvore_->setStyleSheet(QStringLiteral("QTreeWidget { background: white; border: 1px solid transparent; }"
                                          "QTreeWidget:focus { border: 1px solid #336EB1; }"
                                          "QTreeWidget::branch:selected { background: #B9D0DE; }"));
    QPalette cores = arvore_->palette();
    for (QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive}) {
        cores.setColor(grupo, QPalette::Highlight, QColor(0xB9, 0xD0, 0xDE));
        cores.setColor(grupo, QPalette::HighlightedText, QColor(0x09, 0x41, 0x81));
    }
    arvore_->setPalette(cores);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(arvore_);
    connect(arvore_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { tArvoreClick(item); });
    arvore_->installEventFilter(this);
    arvore_->viewport()->installEventFilter(this);

    chaves_.fill(false);
    chaves_[mostraCompensacaoExigibilidade] = true;
    chaves_[mostraCompensacaoExigibilidadeFC] = true;
    chaves_[mostraCompensacaoExigibilidadeProc] = true;
    MontaArvore(0);
    SelecionaNo(101);
}

TTqmtTree::~TTqmtTree()
{
    if (ArvoreDoPrograma() == this)
        ArvoreDoPrograma() = nullptr;
}

TTqmtTree *TTqmtTree::GetArvore()
{
    return ArvoreDoPrograma();
}

void TTqmtTree::SetArvore(TTqmtTree *arvore)
{
    ArvoreDoPrograma() = arvore;
}

int TTqmtTree::CodigoDe(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kPapelCodigo).toInt() : 0;
}

void TTqmtTree::SetMostra(Chave chave, bool valor)
{
    chaves_[chave] = valor;
    int expandir = 0;
    switch (chave) {
    case mostraFC: expandir = 300; break;
    case mostraPlanoSaude: expandir = 800; break;
    case mostraProcesso: expandir = 400; break;
    case mostraDERC: expandir = 500; break;
    case mostraRemessa: expandir = 601; break;
    default: break;
    }
    MontaArvore(expandir);
}

void TTqmtTree::MontaArvore(int codigoExpandir)
{
    // A rebuild keeps the selected page selected when it is still there.
    const int selecionado = CodigoDe(NoSelecionado());
    const QSignalBlocker bloqueio(arvore_);
    arvore_->clear();
    QTreeWidgetItem *h = nullptr;
    QTreeWidgetItem *p = nullptr;
    QList<QTreeWidgetItem *> expandir;

    const auto novo = [](const NoModelo &m, QTreeWidgetItem *item) {
        item->setText(0, QString::fromUtf8(m.texto));
        // The whole label, for when the pane is too narrow to show it.
        item->setToolTip(0, item->text(0));
        item->setData(0, kPapelCodigo, m.codigo);
        item->setData(0, Qt::UserRole, m.imagem);
        return item;
    };
    const auto porFaixa = [this](int s, Chave declarante, Chave fundo, Chave processo) {
        if (s < 300)
            return chaves_[declarante];
        if (s < 400)
            return chaves_[fundo];
        return chaves_[processo];
    };

    for (const NoModelo &m : kModelo) {
        const int s = m.codigo;
        bool passa = false;
        if (s >= 100 && s <= 299)
            passa = true;
        else if (s >= 300 && s <= 399)
            passa = chaves_[mostraFC];
        else if (s >= 400 && s <= 499)
            passa = chaves_[mostraProcesso];
        else if (s >= 500 && s <= 599)
            passa = chaves_[mostraDERC];
        else if (s >= 600 && s <= 699)
            passa = chaves_[mostraRemessa];
        else if (s >= 700 && s <= 799)
            passa = chaves_[mostraComprovante];
        else if (s >= 800 && s <= 899)
            passa = chaves_[mostraPlanoSaude];
        if (passa) {
            if ((s % 100 == 0 || s % 100 == 5) && s != 705) {
                QTreeWidgetItem *item = (m.imagem == 0 || !h) ? novo(m, new QTreeWidgetItem(arvore_))
                                                               : novo(m, new QTreeWidgetItem(h));
                p = h;
                h = item;
            } else if (s == 601) {
                if (h)
                    h = novo(m, new QTreeWidgetItem(h));
            } else if (s >= 701 && s <= 707) {
                static const Chave comp[] = {mostraCompRendimentosTributaveis, mostraCompRendimentosIsentos,
                                             mostraCompTributacaoExclusiva, mostraCompInformacoesComplementares,
                                             mostraCompNaturezaRendimento, mostraCompInfCompRetencoes,
                                             mostraCompInfCompRetencoesOrgaos};
                if (h && chaves_[comp[s - 701]])
                    novo(m, new QTreeWidgetItem(h));
            } else {
                int k = s;
                while (k > 100)
                    k -= 100;
                if (s < 200 || k == 1 || k == 50) {
                    QTreeWidgetItem *pai = k == 50 ? p : h;
                    if (pai)
                        novo(m, new QTreeWidgetItem(pai));
                } else if (s < 500) {
                    bool liga = false;
                    if (k == 2 || k == 3)
                        liga = porFaixa(s, mostraCompensacaoExigibilidade, mostraCompensacaoExigibilidadeFC,
                                        mostraCompensacaoExigibilidadeProc);
                    else if (k == 4)
                        liga = porFaixa(s, mostraRendimentosIsentos, mostraRendimentosIsentosFC,
                                        mostraRendimentosIsentosProc);
                    else if (k == 6)
                        liga = porFaixa(s, mostraMolestia, mostraMolestiaAnexo, mostraMolestiaProc);
                    if (liga && h)
                        novo(m, new QTreeWidgetItem(h));
                }
            }
        }
        if (h && codigoExpandir != 0 && CodigoDe(h) == codigoExpandir && !expandir.contains(h))
            expandir << h;
    }
    // Expanded once their pages are in, with everything under them.
    std::function<void(QTreeWidgetItem *)> expande = [&](QTreeWidgetItem *no) {
        no->setExpanded(true);
        for (int i = 0; i < no->childCount(); ++i)
            expande(no->child(i));
    };
    for (QTreeWidgetItem *no : expandir)
        expande(no);
    if (TemPagina) {
        // Children first, so that a header whose pages are all hidden hides too.
        std::function<bool(QTreeWidgetItem *)> esconde = [&](QTreeWidgetItem *no) {
            bool algum = false;
            for (int i = 0; i < no->childCount(); ++i)
                algum = esconde(no->child(i)) || algum;
            const bool mostra = algum || TemPagina(CodigoDe(no));
            no->setHidden(!mostra);
            return mostra;
        };
        for (int i = 0; i < arvore_->topLevelItemCount(); ++i)
            esconde(arvore_->topLevelItem(i));
    }
    if (chaves_[mostraExpandido])
        arvore_->expandAll();
    if (selecionado != 0) {
        QTreeWidgetItemIterator it(arvore_);
        for (; *it; ++it) {
            if (CodigoDe(*it) == selecionado && !(*it)->isHidden()) {
                arvore_->setCurrentItem(*it);
                break;
            }
        }
    }
}

QTreeWidgetItem *TTqmtTree::NoSelecionado() const
{
    const auto selecionados = arvore_->selectedItems();
    return selecionados.isEmpty() ? nullptr : selecionados.first();
}

QString TTqmtTree::SelecionaNo(int codigo)
{
    for (QTreeWidgetItemIterator it(arvore_); *it; ++it) {
        if (CodigoDe(*it) == codigo && !(*it)->isHidden()) {
            const QSignalBlocker bloqueio(arvore_);
            arvore_->setCurrentItem(*it);
            DescricaoNo(codigo);
            break;
        }
    }
    return descricao_;
}

void TTqmtTree::DescricaoNo(int codigo)
{
    const auto pagina = [](int k) -> QString {
        switch (k) {
        case 1: return kTributaveis;
        case 2: return kCompensacao;
        case 3: return kExigibilidade;
        case 4: return kIsentos;
        case 6: return kMolestia;
        default: return QString();
        }
    };
    if (codigo == 150)
        descricao_ = kGrupoDeclarante + kSeparador + kRra;
    else if (codigo == 205)
        descricao_ = kGrupoDeclarante;
    else if (codigo == 300 || codigo == 305)
        descricao_ = kGrupoFundo;
    else if (codigo == 400 || codigo == 405)
        descricao_ = kGrupoJustica;
    else if (codigo == 450)
        descricao_ = kGrupoJusticaRra + kSeparador + kRra;
    else if ((codigo >= 201 && codigo <= 206) || (codigo >= 301 && codigo <= 306) || (codigo >= 401 && codigo <= 406
                                                                                       && codigo != 404)) {
        const QString grupo = codigo < 300 ? kGrupoDeclarante : codigo < 400 ? kGrupoFundo : kGrupoJustica;
        descricao_ = grupo + kSeparador + pagina(codigo % 100);
    }
}

// Letters typed in the tree find a node by its caption and only mark it:
// opening its page would hand the focus to the page's field, and the letters
// typed after them would become that field's content. The arrow keys only
// mark a node likewise, so that the clerk walks the tree from the keyboard
// (F6 brings the cursor into it) without being thrown into each page passed.
// Enter opens the node marked; the mouse opens nodes as always.
bool TTqmtTree::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == arvore_->viewport())
        return CliqueRecusado(evento) || QFrame::eventFilter(objeto, evento);
    if (objeto != arvore_ || evento->type() != QEvent::KeyPress || movendo_)
        return QFrame::eventFilter(objeto, evento);
    auto *tecla = static_cast<QKeyEvent *>(evento);
    const Qt::KeyboardModifiers mods = tecla->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    switch (tecla->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (tecla->modifiers() & ~Qt::KeypadModifier)
            break;
        {
            QTreeWidgetItem *antes = arvore_->currentItem();
            movendo_ = true;
            {
                const QSignalBlocker bloqueio(arvore_);
                QCoreApplication::sendEvent(arvore_, evento);
            }
            movendo_ = false;
            if (arvore_->currentItem() != antes)
                achadoPorLetra_ = true;
            return true;
        }
    default: break;
    }
    if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
        if (achadoPorLetra_ && arvore_->currentItem()) {
            tArvoreClick(arvore_->currentItem());
            return true;
        }
        return QFrame::eventFilter(objeto, evento);
    }
    const QString texto = tecla->text();
    if (mods != Qt::NoModifier || texto.isEmpty() || !texto.at(0).isPrint())
        return QFrame::eventFilter(objeto, evento);
    QTreeWidgetItem *antes = arvore_->currentItem();
    {
        const QSignalBlocker bloqueio(arvore_);
        arvore_->keyboardSearch(texto);
    }
    if (arvore_->currentItem() != antes)
        achadoPorLetra_ = true;
    return true;
}

// A click on another node asks the page shown first, before the view makes
// that node current: a refusal (the page's message shown, the cursor on the
// field to mend) eats the press and its release, so that the tree never shows
// a node whose page is not the one on the screen. A click on a node's
// expander only folds it and asks nothing.
bool TTqmtTree::CliqueRecusado(QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::MouseButtonRelease && soltura_ != Qt::NoButton) {
        const bool dela = static_cast<QMouseEvent *>(evento)->button() & soltura_;
        if (dela)
            soltura_ = Qt::NoButton;
        return dela;
    }
    // The page a click opened may have moved the mark on (a court page with
    // no process marks the process's node); the view's own selection of the
    // row pressed, made after, follows the node marked.
    if (tipo == QEvent::MouseButtonRelease) {
        if (QTreeWidgetItem *atual = arvore_->currentItem(); atual && NoSelecionado() != atual) {
            const QSignalBlocker bloqueio(arvore_);
            arvore_->setCurrentItem(atual, 0, QItemSelectionModel::ClearAndSelect);
        }
        return false;
    }
    if ((tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonDblClick) || !PodeAbrir)
        return false;
    auto *clique = static_cast<QMouseEvent *>(evento);
    const QPoint ponto = clique->position().toPoint();
    QTreeWidgetItem *item = arvore_->itemAt(ponto);
    if (!item || item->isDisabled())
        return false;
    const QRect rotulo = arvore_->visualItemRect(item);
    if (item->childCount() > 0 && ponto.x() < rotulo.left() && ponto.x() >= rotulo.left() - arvore_->indentation())
        return false;
    if (PodeAbrir(CodigoDe(item)))
        return false;
    soltura_ = clique->button();
    return true;
}

void TTqmtTree::tArvoreClick(QTreeWidgetItem *item)
{
    achadoPorLetra_ = false;
    if (!item)
        return;
    ultimoClicado_ = CodigoDe(item);
    if (onChangeCE)
        onChangeCE(this);
}
