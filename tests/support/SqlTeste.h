#pragma once
// Rows stored in a declaration file with plain SQL, as the tests of every
// layer seed their scenarios.
#include <QString>
#include <QStringList>

#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"

namespace testsupport {

// Thirteen monthly columns of a family ("VL_RENDIME") set to the values given
// (SQL literals; empty ones left out), as an UPDATE's SET list.
inline QString Meses(const QString &familia, const QStringList &valores)
{
    static const char *const s[13] = {"_JAN", "_FEV", "_MAR", "_ABR", "_MAI", "_JUN", "_JUL",
                                      "_AGO", "_SET", "_OUT", "_NOV", "_DEZ", "_13"};
    QStringList partes;
    for (int m = 0; m < valores.size() && m < 13; ++m)
        if (!valores.at(m).isEmpty())
            partes << familia + QLatin1String(s[m]) + QStringLiteral("=") + valores.at(m);
    return partes.join(QStringLiteral(", "));
}

// Runs the statements on a connected database in one transaction, committed.
inline void ExecutaSql(fb::Database &banco, const QStringList &sqls)
{
    fb::WholeOperation operacao(&banco);
    fb::Transaction &t = operacao.transaction();
    for (const QString &sql : sqls) {
        fb::Statement q(&banco, &t);
        q.setRawSql(sql);
        q.execute();
    }
    operacao.commit();
}

// Whether the engine's plan reaches rows of ZORV_ITENS through a bitmap of an
// index range: every entry of the range is collected before the first row
// comes, however few rows the statement returns, so that a statement over a
// source's items costs as much as the source holds. An index walked in order
// (the blocks) or a single key looked up does not.
inline bool ColheFaixaDeItens(const QString &plano)
{
    const QStringList linhas = plano.split(u'\n');
    const auto recuo = [](const QString &l) {
        int i = 0;
        while (i < l.size() && l[i].isSpace())
            ++i;
        return i;
    };
    for (int i = 0; i < linhas.size(); ++i) {
        if (!linhas[i].contains(QLatin1String("Table \"ZORV_ITENS\"")))
            continue;
        // The lines below the table, deeper than it, are how it is reached.
        bool bitmap = false;
        for (int j = i + 1; j < linhas.size() && recuo(linhas[j]) > recuo(linhas[i]); ++j) {
            bitmap = bitmap || linhas[j].contains(QLatin1String("Bitmap"));
            if (bitmap && linhas[j].contains(QLatin1String("Range Scan")))
                return true;
        }
    }
    return false;
}

} // namespace testsupport
