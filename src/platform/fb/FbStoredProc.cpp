/*
 * Runs a procedure through one inner Statement whose text is built from the catalogue. prepare()
 * finds the database, reads the parameter names or takes the description the Database already
 * keeps, writes an EXECUTE PROCEDURE text with one ":NAME" per input, and prepares it. Setting a
 * parameter prepares first when the procedure is not yet described, since the inner statement
 * knows its places only once it has that text. After execProc() the outputs are read from the
 * statement's current row.
 */
#include "platform/fb/FbStoredProc.h"

#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbTransaction.h"

namespace fb {

namespace {

// The name as the catalogue stores it: upper case unless quoted.
QString catalogueName(const QString &name)
{
    // ` get_total ` becomes GET_TOTAL, while `"My ""Proc"""` becomes My "Proc". The size test
    // keeps a lone quote from counting as both the opening and the closing one.
    const QString t = name.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        return t.mid(1, t.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    return t.toUpper();
}

QString quoted(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace

StoredProc::StoredProc(Database *database, Transaction *transaction) : statement_(database, transaction) {}

void StoredProc::setStoredProcName(const QString &name)
{
    if (name == name_)
        return;
    // The inner statement keeps its old text until the next prepare(), so described_ must drop to
    // false for that text to be rebuilt.
    statement_.unprepare();
    name_ = name;
    described_ = false;
    inputs_.clear();
    outputs_.clear();
}

// Survives an unprepare(): with described_ still true the catalogue is skipped and only the inner
// statement is prepared again. setSql() is then not called, so the parameter values stay.
void StoredProc::prepare()
{
    if (statement_.prepared())
        return;
    if (!described_) {
        const QString proc = catalogueName(name_);
        Database *database = statement_.database();
        if (!database && statement_.transaction())
            database = statement_.transaction()->defaultDatabase();
        if (!database)
            throw Error(QStringLiteral("Database not assigned"));
        // Started here because the metadata check and the look-ups below are given this
        // transaction; start() throws on an active one, hence the test.
        if (statement_.transaction() && !statement_.transaction()->active())
            statement_.transaction()->start();
        database->checkMetadataBeforeUse(statement_.transaction(), QByteArray(), proc);
        if (const Database::ProcedureDescription *known = database->procedureDescription(proc)) {
            inputs_ = known->inputs;
            outputs_ = known->outputs;
        } else {
            // The catalogue's indexes of both tables lead with the package
            // (none here): without it each look-up reads every parameter of
            // every procedure.
            Statement params(database, statement_.transaction());
            params.setSql(QStringLiteral(
                "select trim(rdb$parameter_name), rdb$parameter_type from rdb$procedure_parameters "
                "where rdb$package_name is null and rdb$procedure_name = :NAME "
                "order by rdb$parameter_type, rdb$parameter_number"));
            params.setParam(QStringLiteral("NAME"), proc);
            // A procedure without parameters also gives no rows in the parameter query, so only
            // this second query can tell it from a missing one.
            Statement exists(database, statement_.transaction());
            exists.setSql(
                QStringLiteral("select 1 from rdb$procedures where rdb$package_name is null and rdb$procedure_name = :NAME"));
            exists.setParam(QStringLiteral("NAME"), proc);
            exists.open();
            if (exists.eof())
                throw Error(QStringLiteral("Procedure %1 not found").arg(name_));
            // A read that failed midway leaves names behind and described_ false; the next try
            // must not append to them.
            inputs_.clear();
            outputs_.clear();
            for (params.open(); !params.eof(); params.next()) {
                const QString p = params.field(0).asString();
                (params.field(1).asInt() == 0 ? inputs_ : outputs_).append(p);
            }
            database->keepProcedureDescription(proc, {inputs_, outputs_});
        }
        QStringList places;
        for (const QString &p : inputs_)
            places << QLatin1Char(':') + p;
        QString sql = QStringLiteral("EXECUTE PROCEDURE ") + quoted(proc);
        if (!places.isEmpty())
            sql += QLatin1Char('(') + places.join(QLatin1String(", ")) + QLatin1Char(')');
        statement_.setSql(sql);
        // Set before the inner prepare, so if that one fails a later call retries it without
        // reading the catalogue again.
        described_ = true;
    }
    statement_.prepare();
}

void StoredProc::setParam(const QString &name, const Value &value)
{
    if (!described_)
        prepare();
    statement_.setParam(name, value);
}

void StoredProc::setParam(int position, const Value &value)
{
    if (!described_)
        prepare();
    statement_.setParam(position, value);
}

Value StoredProc::param(const QString &name) const
{
    // An output name is answered from the row only when the statement has such a column; otherwise
    // the name is looked up among the inputs.
    if (outputs_.contains(name, Qt::CaseInsensitive) && statement_.fieldIndex(name) >= 0)
        return statement_.field(name);
    return statement_.param(name);
}

void StoredProc::execProc()
{
    prepare();
    statement_.execute();
}

QString StoredProc::selectSql(const QString &name, const QStringList &inputs)
{
    QStringList places;
    for (const QString &p : inputs)
        places << QLatin1Char(':') + p;
    // The name goes in as given, without the quoting prepare() does, so a name that needs quotes
    // must arrive with them.
    QString sql = QStringLiteral("select * from ") + name;
    if (!places.isEmpty())
        sql += QLatin1Char('(') + places.join(QLatin1String(", ")) + QLatin1Char(')');
    return sql;
}

} // namespace fb
