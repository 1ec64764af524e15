/*
 * Reads the rows of a catalogue query into memory and serves them to the grids as text, with a few
 * columns worked out on demand. Abre fills the list, Campo reads one value, and MostraCatalogo
 * copies the chosen fields into a table widget. The free functions build the filter condition and
 * check or limit what is typed in its fields.
 */
#include "shell/ModeloCatalogo.h"

#include <QTableWidget>

#include "database/IBColecao.h"
#include "model/Contribuinte.h"

// Rows are gathered aside and swapped in at the end, so a failed query or a closed database leaves
// an empty list and not the old one. Names are stored in upper case, values as trimmed text, and
// nulls as invalid QVariants.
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
        // Runs whether or not the query opened, so no transaction stays active on the shared
        // connection.
        if (transacao.active())
            transacao.end();
    }
    linhas_ = std::move(lidas);
    return ok;
}

QString TModeloCatalogo::NumeroFormatado(const QString &numeroSemDV)
{
    return TNiContribuinte::ComDVFormatado(numeroSemDV);
}

QVariant TModeloCatalogo::Campo(int linha, const QString &campo) const
{
    // Covers the -1 that a grid gives when no row is current.
    if (linha < 0 || linha >= static_cast<int>(linhas_.size()))
        return QVariant();
    const QVariantMap &registro = linhas_[static_cast<size_t>(linha)];
    if (campo == QLatin1String("CPF_CNPJ"))
        return NumeroFormatado(registro.value(QStringLiteral("NR_PF_PJ")).toString());
    if (campo == QLatin1String("ImgSituacao")) {
        const int status = registro.value(QStringLiteral("IN_STATUS")).toInt();
        // Other values, including a null or a column that the query did not bring, become 0.
        return status == 1 || status == 2 ? status : 0;
    }
    return registro.value(campo.toUpper());
}

QString TextoSql(const QString &texto)
{
    // Doubling the quotes keeps the text inside one SQL literal: D'AVILA becomes 'D''AVILA'.
    QString t = texto;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString MontaFiltroCatalogo(const QString &numero, const QString &nome, const QString &ano, const QString &exercicio)
{
    // Number "123" and year "2014" give NR_PF_PJ LIKE '123%' AND AN_RETENCA LIKE '2014%'. With
    // nothing filled in the result is empty, so the caller must not write a WHERE before it.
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
    // The position just typed is compared. If CalculaDV gives "35" for nine digits, a text of 10
    // must end in 3 and one of 11 in 5.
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

void MostraCatalogo(QTableWidget *grade, const TModeloCatalogo &catalogo, const QStringList &campos)
{
    // Rows must exist before setItem, and the caller must already have set enough columns. The
    // table owns the items.
    grade->setRowCount(catalogo.rowCount());
    for (int i = 0; i < catalogo.rowCount(); ++i)
        for (int c = 0; c < campos.size(); ++c) {
            auto *celula = new QTableWidgetItem(catalogo.Campo(i, campos[c]).toString());
            if (campos[c] == QLatin1String("AN_RETENCA"))
                celula->setTextAlignment(Qt::AlignCenter);
            grade->setItem(i, c, celula);
        }
    grade->resizeColumnsToContents();
    // Makes the first row current, so that a command on the selection has a target; an empty
    // catalogue leaves none.
    if (catalogo.rowCount() > 0)
        grade->selectRow(0);
}
