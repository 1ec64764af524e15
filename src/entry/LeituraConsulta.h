#pragma once
// The entry screens' read of a list from a database: one query, row by row.
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace fb {
class Database;
class Statement;
} // namespace fb

// Runs `sql` on `banco` in a transaction of its own that sees committed work
// and never waits on a lock, handing each row to `linha`. A database failure
// (opening, reading or in `linha`) ends the reading and is shown to the user
// as an error: the screen then lists what it had read so far.
void LeLinhasConsulta(fb::Database *banco, const QString &sql, const std::function<void(const fb::Statement &)> &linha);
// The same with values for the query's ":NAME" parameters.
void LeLinhasConsulta(fb::Database *banco, const QString &sql, const QList<QPair<QString, QString>> &parametros,
                      const std::function<void(const fb::Statement &)> &linha);
