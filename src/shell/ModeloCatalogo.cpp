#include "shell/ModeloCatalogo.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

#include "database/IBColecao.h"
#include "model/Contribuinte.h"
#include "shell/Aparencia.h"

TModeloCatalogo::TModeloCatalogo(QObject *parent) : QAbstractTableModel(parent) {}

TModeloCatalogo::~TModeloCatalogo() = default;

void TModeloCatalogo::SetColunas(const QList<Coluna> &colunas)
{
    beginResetModel();
    colunas_ = colunas;
    endResetModel();
}

bool TModeloCatalogo::Abre(const QString &sql)
{
    sql_ = sql;
    std::vector<QVariantMap> lidas;
    bool ok = false;
    if (fb::Database *banco = TColecao::BancoComum(); banco && banco->connected()) {
        fb::Transaction transacao(banco, {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                          QStringLiteral("nowait")});
        fb::Dataset consulta(banco, &transacao);
        consulta.setSql(sql);
        if (TColecao::TentaAbrirConsulta(&consulta)) {
            ok = true;
            while (!consulta.eof()) {
                QVariantMap linha;
                for (int i = 0; i < consulta.fieldCount(); ++i) {
                    const fb::Value &v = consulta.field(i);
                    linha.insert(consulta.fieldName(i).toUpper(), v.isNull() ? QVariant() : QVariant(v.asString().trimmed()));
                }
                lidas.push_back(std::move(linha));
                consulta.next();
            }
            consulta.close();
        }
        if (transacao.active())
            transacao.commit();
    }
    beginResetModel();
    linhas_ = std::move(lidas);
    marcadas_.clear();
    endResetModel();
    emit marcasMudaram();
    return ok;
}

int TModeloCatalogo::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(linhas_.size());
}

int TModeloCatalogo::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : colunas_.size();
}

QString TModeloCatalogo::NumeroFormatado(const QString &numeroSemDV)
{
    const QString semDV = numeroSemDV.trimmed();
    if (semDV.isEmpty())
        return QString();
    QString completo = semDV + TNiContribuinte::CalculaDV(semDV);
    TNiContribuinte::FormataNi(completo);
    return completo;
}

QVariant TModeloCatalogo::Campo(int linha, const QString &campo) const
{
    if (linha < 0 || linha >= static_cast<int>(linhas_.size()))
        return QVariant();
    const QVariantMap &registro = linhas_[static_cast<size_t>(linha)];
    if (campo == QLatin1String("CPF_CNPJ"))
        return NumeroFormatado(registro.value(QStringLiteral("NR_PF_PJ")).toString());
    if (campo == QLatin1String("ImgSituacao")) {
        const int status = registro.value(QStringLiteral("IN_STATUS")).toInt();
        return status == 1 || status == 2 ? status : 0;
    }
    if (campo == QLatin1String("SELECTED"))
        return marcadas_.contains(linha);
    return registro.value(campo.toUpper());
}

QVariant TModeloCatalogo::data(const QModelIndex &indice, int papel) const
{
    if (!indice.isValid() || indice.column() >= colunas_.size())
        return QVariant();
    const Coluna &coluna = colunas_[indice.column()];
    const bool marcacao = coluna.campo == QLatin1String("SELECTED");
    switch (papel) {
    case Qt::DisplayRole:
        return marcacao ? QVariant() : Campo(indice.row(), coluna.campo);
    case Qt::CheckStateRole:
        return marcacao ? QVariant(marcadas_.contains(indice.row()) ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(coluna.alinhamento);
    case Qt::BackgroundRole:
        // Record numbers count from 1: the first row is odd.
        return (indice.row() % 2 == 0) ? aparencia::LinhaImpar : aparencia::LinhaPar;
    case Qt::ForegroundRole:
        return aparencia::Texto;
    default:
        return QVariant();
    }
}

QVariant TModeloCatalogo::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao == Qt::Horizontal && secao >= 0 && secao < colunas_.size()) {
        if (papel == Qt::DisplayRole)
            return colunas_[secao].titulo;
        if (papel == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    }
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

Qt::ItemFlags TModeloCatalogo::flags(const QModelIndex &indice) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    if (indice.isValid() && colunas_[indice.column()].campo == QLatin1String("SELECTED"))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool TModeloCatalogo::setData(const QModelIndex &indice, const QVariant &valor, int papel)
{
    if (!indice.isValid() || papel != Qt::CheckStateRole || colunas_[indice.column()].campo != QLatin1String("SELECTED"))
        return false;
    Marca(indice.row(), valor.toInt() == Qt::Checked);
    return true;
}

void TModeloCatalogo::Marca(int linha, bool marcada)
{
    if (linha < 0 || linha >= rowCount())
        return;
    const bool estava = marcadas_.contains(linha);
    if (estava == marcada)
        return;
    if (marcada)
        marcadas_.append(linha);
    else
        marcadas_.removeAll(linha);
    emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
    emit marcasMudaram();
}

void TModeloCatalogo::LimpaMarcas()
{
    if (marcadas_.isEmpty())
        return;
    marcadas_.clear();
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit marcasMudaram();
}

void TDelegadoCatalogo::initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const
{
    QStyledItemDelegate::initStyleOption(opcao, indice);
    const bool atual = opcao->state & QStyle::State_Selected;
    // The row keeps its own colour; the current one is told by black bold text.
    opcao->state &= ~QStyle::State_Selected;
    opcao->font.setBold(atual);
    // A list that cannot be used (another choice taken) shows greyed text.
    const bool ativa = opcao->state & QStyle::State_Enabled;
    opcao->palette.setColor(QPalette::Text, !ativa ? QColor(0x9A, 0x9A, 0x9A) : atual ? QColor(Qt::black) : aparencia::Texto);
    opcao->backgroundBrush = indice.data(Qt::BackgroundRole).value<QColor>();
}

void TDelegadoCatalogo::paint(QPainter *pintor, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const
{
    QStyleOptionViewItem o = opcao;
    initStyleOption(&o, indice);
    pintor->fillRect(o.rect, o.backgroundBrush);
    QStyledItemDelegate::paint(pintor, o, indice);
}

void PreparaGradeCatalogo(QTableView *grade, TModeloCatalogo *modelo)
{
    grade->setModel(modelo);
    grade->setItemDelegate(new TDelegadoCatalogo(grade));
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->setVisible(false);
    grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 8);
    grade->horizontalHeader()->setHighlightSections(false);
    grade->setWordWrap(false);
    const int caractere = grade->fontMetrics().averageCharWidth();
    const auto &colunas = modelo->Colunas();
    for (int i = 0; i < colunas.size(); ++i) {
        int largura = qMax(24, colunas[i].largura * caractere + 12);
        // A formatted CNPJ is always shown whole.
        if (colunas[i].campo == QLatin1String("CPF_CNPJ"))
            largura = qMax(largura, grade->fontMetrics().horizontalAdvance(QStringLiteral("00.000.000/0000-00")) + 16);
        grade->setColumnWidth(i, largura);
        // The status column is not shown.
        grade->setColumnHidden(i, colunas[i].campo == QLatin1String("IN_STATUS"));
    }
    grade->horizontalHeader()->setStretchLastSection(false);
}

QString TextoSql(const QString &texto)
{
    QString t = texto;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString MontaFiltroCatalogo(const QString &numero, const QString &nome, const QString &ano, const QString &exercicio)
{
    QStringList partes;
    if (!exercicio.isEmpty())
        partes << QStringLiteral(" AN_RETENCA <= ") + TextoSql(exercicio);
    if (!numero.isEmpty())
        partes << QStringLiteral("NR_PF_PJ LIKE ") + TextoSql(numero + QLatin1Char('%'));
    if (!nome.isEmpty())
        partes << QStringLiteral("Upper(NM_NM_EMPR) LIKE ") + TextoSql(nome.toUpper() + QLatin1Char('%'));
    if (!ano.isEmpty())
        partes << QStringLiteral("AN_RETENCA LIKE ") + TextoSql(ano + QLatin1Char('%'));
    return partes.join(QStringLiteral(" AND "));
}

bool NumeroComDVCorreto(const QString &texto, bool edicaoAtiva)
{
    if (!edicaoAtiva)
        return false;
    const int n = texto.size();
    int base = 0;
    if (n == 10 || n == 11)
        base = 9;
    else if (n == 13 || n == 14)
        base = 12;
    else
        return false;
    const QString dv = TNiContribuinte::CalculaDV(texto.left(base));
    if (dv.size() < 2)
        return false;
    return n == base + 1 ? texto.at(base) == dv.at(0) : texto.at(base + 1) == dv.at(1);
}

#include <QLineEdit>
#include <QRegularExpressionValidator>

void SomenteDigitosFiltro(QLineEdit *edicao)
{
    // Letters typed or pasted never reach the text; control keys (copy, paste,
    // cut, Backspace, Tab, Enter, Esc) work as usual.
    edicao->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edicao));
}
