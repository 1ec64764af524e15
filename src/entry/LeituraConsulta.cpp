/*
 * Reads a query's rows in a short transaction and hands them to a callback; the overload without
 * parameters calls the other with an empty list.
 */
#include "entry/LeituraConsulta.h"

#include "model/Erros.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"

void LeLinhasConsulta(fb::Database *banco, const QString &sql, const std::function<void(const fb::Statement &)> &linha)
{
    LeLinhasConsulta(banco, sql, {}, linha);
}

void LeLinhasConsulta(fb::Database *banco, const QString &sql, const QList<QPair<QString, QString>> &parametros,
                      const std::function<void(const fb::Statement &)> &linha)
{
    try {
        // Declared before the statement that uses it, so that on an error the statement is
        // destroyed first.
        fb::Transaction transacao(banco, {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                          QStringLiteral("nowait")});
        fb::Statement consulta(banco, &transacao);
        consulta.setSql(sql);
        for (const auto &p : parametros)
            consulta.setParam(p.first, fb::Value(p.second));
        consulta.open();
        while (!consulta.eof()) {
            // The callback gets the statement on its current row and must take what it needs
            // before next() moves on.
            linha(consulta);
            consulta.next();
        }
        consulta.close();
        transacao.end();
    } catch (const fb::Error &e) {
        // Only fb::Error ends here; another exception thrown by linha goes on to the caller.
        TErro::ExibeMensagem(e.userMessage(QStringLiteral("Não foi possível abrir a consulta")),
                             TErro::Erro);
    }
}
