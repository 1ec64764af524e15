/*
 * Runs one SQL statement against a Firebird database inside a transaction, from text with named
 * parameters to rows of values. Setting the text splits names from positions, and preparing
 * describes the result columns. Running the statement packs the parameter values into an input
 * message, and each row that comes back is unpacked from one output buffer into the current row.
 * Execution prepares on demand and starts the transaction if it is not active. The cursor must
 * close before its statement is given up, and the statement before its database changes, so the
 * unbinding methods work in that order.
 */
#include "platform/fb/FbStatement.h"

#include <algorithm>
#include <cstring>

#include "platform/fb/FbApi.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbTransaction.h"
#include "platform/text/Win1252.h"

namespace fb {

using namespace detail;

namespace {

constexpr unsigned CharsetNone = 0;
constexpr unsigned CharsetOctets = 1;
constexpr unsigned CharsetUtf8 = 4;
constexpr unsigned CharsetWin1252 = 53;
constexpr qint64 IscDateJulianOffset = 2400001; // ISC_DATE 0 = 17/11/1858
constexpr qsizetype MaxVarying = 32765;          // longest VARCHAR in a message

// Statements worth keeping for their text's next prepare: what changes
// metadata or transactions is run once and freed.
bool reusable(Statement::Type type)
{
    // Decides in unprepare() whether the handle goes back to the database for reuse or is freed.
    // Type::Unknown falls under the default, so a handle whose type could not be read is freed.
    switch (type) {
    case Statement::Type::Select:
    case Statement::Type::Insert:
    case Statement::Type::Update:
    case Statement::Type::Delete:
    case Statement::Type::ExecProcedure:
    case Statement::Type::SelectForUpdate:
        return true;
    default:
        return false;
    }
}

bool identStart(QChar c)
{
    // A digit cannot start a name, so in a text such as "a[1:3]" the colon stays an ordinary
    // character.
    return c.isLetter() || c == QLatin1Char('_');
}

bool identPart(QChar c)
{
    // The dollar sign is accepted after the first character, so :RDB$ID is read as one name.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

QString decodeText(const char *data, qsizetype size, unsigned charset)
{
    // Every character set other than WIN1252 is read as UTF-8; byte columns are turned away by the
    // callers before they get here.
    if (charset == CharsetWin1252)
        return win1252::decode(data, size);
    return QString::fromUtf8(data, size);
}

Value textValue(const char *data, qsizetype size, unsigned charset, bool fixed)
{
    // Octets stay raw bytes and are returned before the trimming, because a trailing 0x20 may be
    // part of the data.
    if (charset == CharsetOctets)
        return Value(QByteArray(data, size));
    // The server pads CHAR columns with blanks to the declared length: "AB" in a CHAR(5) arrives
    // as "AB" and three blanks and leaves as "AB". A VARCHAR comes with its own length, so its
    // trailing blanks are kept.
    if (fixed)
        while (size > 0 && data[size - 1] == ' ')
            --size;
    return Value(decodeText(data, size, charset));
}

QByteArray readBlob(Firebird::IAttachment *att, Firebird::ITransaction *tra, ISC_QUAD id)
{
    Status status;
    Ref<Firebird::IBlob> blob(att->openBlob(&status, tra, &id, 0, nullptr));
    QByteArray data;
    char buffer[32768];
    for (;;) {
        unsigned got = 0;
        // RESULT_SEGMENT means that the segment is longer than the buffer and its rest comes with
        // the next call, so both codes add bytes. Any other code ends the loop.
        const int rc = blob->getSegment(&status, sizeof buffer, buffer, &got);
        if (rc == Firebird::IStatus::RESULT_OK || rc == Firebird::IStatus::RESULT_SEGMENT)
            data.append(buffer, got);
        else
            break;
    }
    // A successful close releases the interface, so the Ref must forget it afterwards or it would
    // be released twice. If an earlier call throws, the Ref still holds the blob and releases it.
    blob->close(&status);
    blob.forget();
    return data;
}

ISC_QUAD writeBlob(Firebird::IAttachment *att, Firebird::ITransaction *tra, const QByteArray &data)
{
    Status status;
    ISC_QUAD id{};
    Ref<Firebird::IBlob> blob(att->createBlob(&status, tra, &id, 0, nullptr));
    constexpr qsizetype Segment = 32768;
    // Cuts the data into segments of at most 32768 bytes: 70000 bytes go as 32768, 32768 and 4464.
    // Empty data writes no segment and gives an empty blob, which is not the same as null.
    for (qsizetype at = 0; at < data.size(); at += Segment) {
        const qsizetype n = std::min(Segment, data.size() - at);
        blob->putSegment(&status, static_cast<unsigned>(n), data.constData() + at);
    }
    // The blob has to be closed before its id is used in a message; as in readBlob, the close also
    // releases the interface.
    blob->close(&status);
    blob.forget();
    return id;
}

} // namespace

NamedParams NamedParams::parse(const QString &sql)
{
    // Walks the text once and copies it, replacing each :NAME with a question mark. "A = :x OR B =
    // :X" becomes "A = ? OR B = ?" with positionName holding X twice and names holding X once.
    // Quoted parts and comments are copied whole, so a colon or question mark inside them is never
    // taken for a parameter.
    NamedParams r;
    const qsizetype n = sql.size();
    r.sql.reserve(n);
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quoted text or name; a doubled quote stays inside.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Steps past the closing quote. When the quote is never closed j is already n, and the
            // minimum keeps it inside the text.
            j = std::min(j + 1, n);
            r.sql += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            // The line break itself is left for the next pass, which copies it; without it the
            // comment would swallow the following line in the new text.
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            j = j < 0 ? n : j;
            r.sql += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            r.sql += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && identStart(next)) {
            qsizetype j = i + 1;
            while (j < n && identPart(sql[j]))
                ++j;
            // Names are kept in upper case, and the look-ups by name raise theirs too, which makes
            // parameter names case-insensitive.
            const QString name = sql.mid(i + 1, j - i - 1).toUpper();
            r.sql += QLatin1Char('?');
            r.positionName.push_back(name);
            if (!r.names.contains(name))
                r.names.append(name);
            i = j;
        } else if (c == QLatin1Char('?')) {
            r.sql += c;
            // A plain question mark takes a position with no name, so that positions still match
            // the server's parameter count; its value is set by index.
            r.positionName.push_back(QString());
            ++i;
        } else {
            r.sql += c;
            ++i;
        }
    }
    return r;
}

Statement::Statement(Database *database, Transaction *transaction)
{
    // The transaction comes first, because setDatabase with a null database takes the
    // transaction's default one.
    setTransaction(transaction);
    setDatabase(database);
}

Statement::~Statement()
{
    // Must run while database_ is still set, since a reusable handle is handed back to that
    // database.
    unprepare();
    if (database_)
        database_->removeStatement(this);
    if (transaction_)
        transaction_->removeStatement(this);
}

void Statement::setDatabase(Database *database)
{
    // A null database means "follow the transaction": from then on the binding changes with the
    // transaction's default database. Naming a database ends that.
    followsTransaction_ = database == nullptr;
    bindDatabase(database ? database : (transaction_ ? transaction_->defaultDatabase() : nullptr));
}

void Statement::bindDatabase(Database *database)
{
    if (database == database_)
        return;
    // The handle belongs to the old connection, so it is given up before database_ changes; later
    // it would be kept by the wrong database.
    unprepare();
    if (database_)
        database_->removeStatement(this);
    database_ = database;
    if (database_)
        database_->addStatement(this);
}

void Statement::setTransaction(Transaction *transaction)
{
    if (transaction == transaction_)
        return;
    // Only the cursor depends on the transaction. The prepared statement survives the change and
    // can run in the next transaction, unless the database changes with it.
    close();
    if (transaction_)
        transaction_->removeStatement(this);
    transaction_ = transaction;
    if (transaction_)
        transaction_->addStatement(this);
    if (followsTransaction_)
        bindDatabase(transaction_ ? transaction_->defaultDatabase() : nullptr);
}

void Statement::databaseGone()
{
    // Gives up the handle while database_ can still be used, then drops the pointer. No
    // removeStatement is called here, unlike in bindDatabase.
    unprepare();
    database_ = nullptr;
}

void Statement::transactionGone()
{
    // The prepared handle and the database binding stay; only the cursor ends with the
    // transaction.
    close();
    transaction_ = nullptr;
}

void Statement::setSql(const QString &sql)
{
    // Setting the same text again keeps the prepared handle, the parameter values and the current
    // row, so a caller in a loop pays for one prepare. An empty text always goes through the
    // reset.
    if (sql == sql_ && !sql_.isEmpty())
        return;
    unprepare();
    sql_ = sql;
    named_ = NamedParams::parse(sql);
    // One null value per position, not per name: a name used twice fills two places.
    params_.assign(named_.positionName.size(), Value());
    columns_.clear();
    row_.clear();
}

void Statement::setRawSql(const QString &sql)
{
    // Takes the text as it stands, for statements whose own body contains colons, such as a
    // procedure definition. No positions are recorded, so if the server finds parameters in the
    // text prepare() fails with a count mismatch.
    unprepare();
    sql_ = sql;
    named_ = NamedParams();
    named_.sql = sql;
    params_.clear();
    columns_.clear();
    row_.clear();
}

void Statement::ensureReady()
{
    // The transaction's default database may have changed since the statement was bound, so a
    // following statement is bound again before the checks below look at database_.
    if (followsTransaction_ && transaction_ && transaction_->defaultDatabase() != database_)
        bindDatabase(transaction_->defaultDatabase());
    if (!database_)
        throw Error(QStringLiteral("Database not assigned"));
    if (!transaction_)
        throw Error(QStringLiteral("Transaction not assigned"));
    if (!database_->connected())
        throw Error(QStringLiteral("Database not connected"));
    if (transaction_->defaultDatabase() != database_)
        throw Error(QStringLiteral("The transaction belongs to another database"));
    if (!transaction_->active())
        transaction_->start();
    if (!prepared())
        prepare();
}

void Statement::prepare()
{
    if (prepared())
        return;
    // The binding and the checks are repeated here because prepare() can also be called directly,
    // without ensureReady().
    if (followsTransaction_ && transaction_ && transaction_->defaultDatabase() != database_)
        bindDatabase(transaction_->defaultDatabase());
    if (!database_ || !database_->connected())
        throw Error(QStringLiteral("Database not connected"));
    if (!transaction_)
        throw Error(QStringLiteral("Transaction not assigned"));
    if (!transaction_->active())
        transaction_->start();
    if (sql_.trimmed().isEmpty())
        throw Error(QStringLiteral("Empty SQL statement"));
    Status status;
    preparedText_ = named_.sql.toUtf8();
    database_->checkMetadataBeforeUse(transaction_, preparedText_, QString());
    // Asks first for a handle kept from an earlier statement with the same text; only a real
    // prepare on the server is counted. The generation received here goes back with the handle in
    // unprepare().
    statement_ = database_->takePrepared(preparedText_, &generation_);
    if (!statement_) {
        Diagnostics::countPrepare();
        statement_ = database_->handle()->prepare(&status, transaction_->handle(),
                                                  static_cast<unsigned>(preparedText_.size()), preparedText_.constData(),
                                                  3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    }
    try {
        // Clears the type left by the previous text. Should getType throw, unprepare() in the
        // handler then sees Unknown and frees the handle instead of judging it by the old type.
        type_ = Type::Unknown;
        type_ = static_cast<Type>(statement_->getType(&status));
        // Transaction control belongs to Transaction: run as a statement it
        // would end or replace the transaction behind the layer's back.
        if (type_ == Type::StartTransaction || type_ == Type::Commit || type_ == Type::Rollback)
            throw Error(QStringLiteral("Transaction control statements are not run as statements: %1").arg(sql_));
        inServer_ = statement_->getInputMetadata(&status);
        if (inServer_->getCount(&status) != params_.size())
            throw Error(QStringLiteral("Parameter count mismatch"));
        // The server's own description of each parameter is what inputMessage() falls back on for
        // nulls. The lowest bit of a type only says that it may be null, so it is masked off to
        // let types be compared with the SQL_ constants.
        inServerDescs_.clear();
        for (unsigned i = 0; i < params_.size(); ++i)
            inServerDescs_.push_back({inServer_->getType(&status, i) & ~1u, inServer_->getLength(&status, i),
                                      inServer_->getScale(&status, i), inServer_->getCharSet(&status, i),
                                      inServer_->getSubType(&status, i)});
        outMeta_ = statement_->getOutputMetadata(&status);
        // One buffer of the full message length serves every row; the offsets stored with the
        // columns below point into it.
        outBuffer_.assign(outMeta_->getMessageLength(&status), 0);
        columns_.clear();
        const unsigned count = outMeta_->getCount(&status);
        for (unsigned i = 0; i < count; ++i) {
            Column c;
            c.name = QString::fromUtf8(outMeta_->getAlias(&status, i));
            c.relation = QString::fromUtf8(outMeta_->getRelation(&status, i));
            c.field = QString::fromUtf8(outMeta_->getField(&status, i));
            c.type = outMeta_->getType(&status, i) & ~1u;
            c.subType = outMeta_->getSubType(&status, i);
            const int scale = outMeta_->getScale(&status, i);
            // The server gives decimal places as a negative scale: NUMERIC(10,2) arrives as -2 and
            // is kept as 2. A positive scale becomes 0.
            c.scale = scale < 0 ? -scale : 0;
            c.length = outMeta_->getLength(&status, i);
            c.charSet = outMeta_->getCharSet(&status, i);
            c.nullable = outMeta_->isNullable(&status, i);
            c.nullOffset = outMeta_->getNullOffset(&status, i);
            c.offset = outMeta_->getOffset(&status, i);
            columns_.push_back(c);
        }
        row_.assign(count, Value());
    } catch (...) {
        // A failure half-way must not leave a handle with partly read metadata, because prepared()
        // would let the next call run with it.
        unprepare();
        throw;
    }
}

void Statement::unprepare() noexcept
{
    // An open cursor depends on the statement, so it goes first. The columns and the row are not
    // cleared here, and the values last read stay available.
    close();
    for (Firebird::IMessageMetadata **m : {&inServer_, &inMeta_, &outMeta_}) {
        if (*m)
            (*m)->release();
        *m = nullptr;
    }
    // These describe the metadata just released; the next prepare may bring another number of
    // parameters.
    inSent_.clear();
    inServerDescs_.clear();
    inPlaces_.clear();
    inLength_ = 0;
    if (statement_) {
        if (database_ && reusable(type_)) {
            // The database takes over the handle here, so it is neither freed nor released on this
            // side.
            database_->keepPrepared(preparedText_, statement_, generation_);
        } else {
            try {
                Status status;
                statement_->free(&status); // releases the interface on success
            } catch (...) {
                statement_->release();
            }
        }
        statement_ = nullptr;
    }
}

bool Statement::hasParam(const QString &name) const
{
    return named_.names.contains(name.toUpper());
}

void Statement::setParam(const QString &name, const Value &value)
{
    const QString key = name.toUpper();
    bool found = false;
    // Writes every position that carries the name, without stopping at the first, so that all uses
    // of one parameter hold the same value.
    for (size_t i = 0; i < named_.positionName.size(); ++i) {
        if (named_.positionName[i] == key) {
            params_[i] = value;
            found = true;
        }
    }
    if (!found)
        throw Error(QStringLiteral("Parameter %1 not found").arg(name));
}

void Statement::setParam(int position, const Value &value)
{
    if (position < 0 || position >= paramCount())
        throw Error(QStringLiteral("Parameter index %1 out of range").arg(position));
    params_[position] = value;
}

Value Statement::param(const QString &name) const
{
    const QString key = name.toUpper();
    // The first position is enough when the value was set by name, as all its positions are then
    // equal. Setting by index can make them differ.
    for (size_t i = 0; i < named_.positionName.size(); ++i)
        if (named_.positionName[i] == key)
            return params_[i];
    throw Error(QStringLiteral("Parameter %1 not found").arg(name));
}

Value Statement::param(int position) const
{
    if (position < 0 || position >= paramCount())
        throw Error(QStringLiteral("Parameter index %1 out of range").arg(position));
    return params_[position];
}

void Statement::clearParams()
{
    // Sets the values to null but keeps their number, which must go on matching the prepared
    // statement.
    std::fill(params_.begin(), params_.end(), Value());
}

// Describes each parameter as the value set for it, so that the server does
// the conversion to the column's type (exact for scaled integers); a null
// keeps the server's description.
Firebird::IMessageMetadata *Statement::inputMessage(std::vector<unsigned char> &buffer)
{
    Status status;
    const unsigned count = static_cast<unsigned>(params_.size());
    if (count == 0)
        return nullptr;
    // The layout of every parameter, compared with the last message's: the
    // metadata is built again only when it changes.
    std::vector<ParamDesc> &descs = inDescs_;
    std::vector<QByteArray> &texts = inTexts_;
    // These vectors keep their memory between calls. A text left from an earlier run may remain
    // for a parameter that is now null, but it is not read, since null parameters are skipped when
    // the message is filled.
    descs.resize(count);
    texts.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        const Value &v = params_[i];
        ParamDesc d = inServerDescs_[i];
        const unsigned serverType = d.type;
        if (!v.isNull()) {
            if (serverType == SQL_BLOB) {
                // A blob keeps the server's description, because the message carries only the id
                // of a blob written further down.
                texts[i] = v.kind() == Value::Kind::Bytes ? v.asBytes() : v.asString().toUtf8();
            } else {
                switch (v.kind()) {
                case Value::Kind::Text:
                case Value::Kind::Bytes:
                    texts[i] = v.kind() == Value::Kind::Bytes ? v.asBytes() : v.asString().toUtf8();
                    if (texts[i].size() > MaxVarying)
                        throw Error(QStringLiteral("Text of %1 bytes is too long for parameter %2")
                                        .arg(texts[i].size())
                                        .arg(i + 1));
                    // Room in steps of 64 bytes: texts of slightly different
                    // lengths share one message layout.
                    d = {SQL_VARYING,
                         static_cast<unsigned>(std::min<qsizetype>((texts[i].size() / 64 + 1) * 64, MaxVarying)), 0,
                         v.kind() == Value::Kind::Bytes ? CharsetOctets : CharsetUtf8, 0};
                    break;
                case Value::Kind::Integer:
                    // The value travels as a whole number with its own scale: 12.34 with two
                    // decimals is sent as 1234 and scale -2, with no rounding through a double.
                    d = {SQL_INT64, 8, -v.scale(), 0, 0};
                    break;
                case Value::Kind::Double:
                    d = {SQL_DOUBLE, 8, 0, 0, 0};
                    break;
                case Value::Kind::Date:
                    d = {SQL_TYPE_DATE, 4, 0, 0, 0};
                    break;
                case Value::Kind::Time:
                    d = {SQL_TYPE_TIME, 4, 0, 0, 0};
                    break;
                case Value::Kind::Timestamp:
                    d = {SQL_TIMESTAMP, 8, 0, 0, 0};
                    break;
                case Value::Kind::Boolean:
                    // A column that is not BOOLEAN, such as a SMALLINT flag, receives 1 or 0 as a
                    // short.
                    d = serverType == SQL_BOOLEAN ? ParamDesc{SQL_BOOLEAN, 1, 0, 0, 0} : ParamDesc{SQL_SHORT, 2, 0, 0, 0};
                    break;
                case Value::Kind::Null:
                    break;
                }
            }
        }
        descs[i] = d;
    }
    if (!inMeta_ || descs != inSent_) {
        if (inMeta_) {
            inMeta_->release();
            // Cleared at once, so that if the builder throws, the released pointer is not released
            // again by unprepare(), and the next call builds the metadata anew.
            inMeta_ = nullptr;
        }
        Ref<Firebird::IMetadataBuilder> builder(inServer_->getBuilder(&status));
        for (unsigned i = 0; i < count; ++i) {
            const ParamDesc &d = descs[i];
            // The lowest bit marks the parameter as nullable. It is set for each one, so a value
            // can turn null without a change of type.
            builder->setType(&status, i, d.type | 1u);
            builder->setSubType(&status, i, d.subType);
            builder->setLength(&status, i, d.length);
            builder->setCharSet(&status, i, d.charset);
            builder->setScale(&status, i, d.scale);
        }
        inMeta_ = builder->getMetadata(&status);
        inSent_ = descs;
        inLength_ = inMeta_->getMessageLength(&status);
        inPlaces_.resize(count);
        // For each parameter, first the offset of its null flag and then the offset of its data,
        // as used when the message is filled.
        for (unsigned i = 0; i < count; ++i)
            inPlaces_[i] = {inMeta_->getNullOffset(&status, i), inMeta_->getOffset(&status, i)};
    }
    buffer.assign(inLength_, 0);
    unsigned char *buf = buffer.data();
    for (unsigned i = 0; i < count; ++i) {
        const Value &v = params_[i];
        auto *nullFlag = reinterpret_cast<short *>(buf + inPlaces_[i].first);
        unsigned char *p = buf + inPlaces_[i].second;
        if (v.isNull()) {
            *nullFlag = -1;
            continue;
        }
        *nullFlag = 0;
        switch (descs[i].type) {
        case SQL_VARYING: {
            // A varying text is a two-byte length followed by the bytes. The length check above
            // keeps the size within a short.
            const QByteArray &t = texts[i];
            const short len = static_cast<short>(t.size());
            std::memcpy(p, &len, sizeof len);
            std::memcpy(p + sizeof len, t.constData(), t.size());
            break;
        }
        case SQL_BLOB: {
            // The blob is created in the same transaction that runs the statement, and before it
            // runs, because the message must already hold the id.
            const ISC_QUAD id = writeBlob(database_->handle(), transaction_->handle(), texts[i]);
            std::memcpy(p, &id, sizeof id);
            break;
        }
        case SQL_INT64: {
            const qint64 units = v.asScaled(v.scale());
            std::memcpy(p, &units, sizeof units);
            break;
        }
        case SQL_DOUBLE: {
            const double d = v.asDouble();
            std::memcpy(p, &d, sizeof d);
            break;
        }
        case SQL_TYPE_DATE: {
            // Counts days from 17/11/1858: Julian day 2400001 gives 0, and the next day gives 1.
            const ISC_DATE d = static_cast<ISC_DATE>(v.asDate().toJulianDay() - IscDateJulianOffset);
            std::memcpy(p, &d, sizeof d);
            break;
        }
        case SQL_TYPE_TIME: {
            // The engine counts time in ten-thousandths of a second, so half past one second after
            // midnight, 1500 milliseconds, becomes 15000.
            const ISC_TIME t = static_cast<ISC_TIME>(v.asTime().msecsSinceStartOfDay()) * 10u;
            std::memcpy(p, &t, sizeof t);
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            ts.timestamp_date = static_cast<ISC_DATE>(v.asDate().toJulianDay() - IscDateJulianOffset);
            ts.timestamp_time = static_cast<ISC_TIME>(v.asTime().msecsSinceStartOfDay()) * 10u;
            std::memcpy(p, &ts, sizeof ts);
            break;
        }
        case SQL_BOOLEAN:
            *p = v.asBool() ? 1 : 0;
            break;
        case SQL_SHORT: {
            const short s = v.asBool() ? 1 : 0;
            std::memcpy(p, &s, sizeof s);
            break;
        }
        default:
            break;
        }
    }
    return inMeta_;
}

void Statement::readOutput()
{
    const unsigned char *buf = outBuffer_.data();
    for (size_t i = 0; i < columns_.size(); ++i) {
        const Column &c = columns_[i];
        short nullFlag = 0;
        // The null flag is read before the data, because the data bytes of a null field carry no
        // value. The copies through memcpy avoid relying on the alignment of the buffer.
        std::memcpy(&nullFlag, buf + c.nullOffset, sizeof nullFlag);
        if (nullFlag) {
            row_[i] = Value();
            continue;
        }
        const unsigned char *p = buf + c.offset;
        const auto *cp = reinterpret_cast<const char *>(p);
        switch (c.type) {
        case SQL_TEXT:
            row_[i] = textValue(cp, c.length, c.charSet, true);
            break;
        case SQL_VARYING: {
            short len = 0;
            std::memcpy(&len, p, sizeof len);
            row_[i] = textValue(cp + sizeof len, len, c.charSet, false);
            break;
        }
        case SQL_SHORT: {
            short v = 0;
            std::memcpy(&v, p, sizeof v);
            // Rebuilds the decimal value from units and places: 1234 with scale 2 is 12.34. The
            // three integer widths follow the same rule.
            row_[i] = Value::scaled(v, c.scale);
            break;
        }
        case SQL_LONG: {
            ISC_LONG v = 0;
            std::memcpy(&v, p, sizeof v);
            row_[i] = Value::scaled(v, c.scale);
            break;
        }
        case SQL_INT64: {
            ISC_INT64 v = 0;
            std::memcpy(&v, p, sizeof v);
            row_[i] = Value::scaled(v, c.scale);
            break;
        }
        case SQL_FLOAT: {
            float v = 0;
            std::memcpy(&v, p, sizeof v);
            row_[i] = Value(static_cast<double>(v));
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double v = 0;
            std::memcpy(&v, p, sizeof v);
            row_[i] = Value(v);
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d = 0;
            std::memcpy(&d, p, sizeof d);
            row_[i] = Value(QDate::fromJulianDay(d + IscDateJulianOffset));
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t = 0;
            std::memcpy(&t, p, sizeof t);
            // Divides the ten-thousandths back into milliseconds: 15007 gives 1500, and what is
            // finer than a millisecond is dropped.
            row_[i] = Value(QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10)));
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts{};
            std::memcpy(&ts, p, sizeof ts);
            row_[i] = Value(QDateTime(QDate::fromJulianDay(ts.timestamp_date + IscDateJulianOffset),
                                      QTime::fromMSecsSinceStartOfDay(static_cast<int>(ts.timestamp_time / 10))));
            break;
        }
        case SQL_BOOLEAN:
            row_[i] = Value(*p != 0);
            break;
        case SQL_BLOB: {
            ISC_QUAD id{};
            std::memcpy(&id, p, sizeof id);
            // The row holds only an id, so the content is fetched now, while the transaction is
            // active; the value can then be used after it ends.
            const QByteArray raw = readBlob(database_->handle(), transaction_->handle(), id);
            // Subtype 1 is text and is decoded by its character set; other subtypes, and text
            // declared as octets, are given as raw bytes.
            if (c.subType == 1 && c.charSet != CharsetOctets)
                row_[i] = Value(decodeText(raw.constData(), raw.size(), c.charSet));
            else
                row_[i] = Value(raw);
            break;
        }
        default:
            row_[i] = Value();
            break;
        }
    }
}

void Statement::execute()
{
    ensureReady();
    Status status;
    // A statement with a cursor is passed to open(), so callers may use execute() for selects too
    // and find the first row loaded.
    if (statement_->getFlags(&status) & Firebird::IStatement::FLAG_HAS_CURSOR) {
        open();
        return;
    }
    close();
    if (type_ == Type::Ddl)
        database_->ddlRunning(transaction_);
    Diagnostics::beforeExecute();
    if (Diagnostics::recordingPlans())
        Diagnostics::recordPlan(plan());
    std::vector<unsigned char> &in = inBuffer_;
    Firebird::IMessageMetadata *inMeta = inputMessage(in);
    const bool outputs = !columns_.empty();
    // Whether a procedure wrote is known from the connection's own counters
    // (the engine counts a procedure's rows as none of its call's).
    const qint64 escritasAntes = type_ == Type::ExecProcedure ? database_->writeCount() : 0;
    statement_->execute(&status, transaction_->handle(), inMeta, in.empty() ? nullptr : in.data(),
                        outputs ? outMeta_ : nullptr, outputs ? outBuffer_.data() : nullptr);
    rowsAffected_ = static_cast<int>(statement_->getAffectedRecords(&status));
    switch (type_) {
    case Type::ExecProcedure:
        // A procedure that only read (a look-up) leaves nothing to store.
        if (escritasAntes >= 0 && database_->writeCount() == escritasAntes)
            break;
        [[fallthrough]];
    case Type::Insert:
    case Type::Update:
    case Type::Delete:
    case Type::Ddl:
    case Type::SetGenerator:
        // Work the transaction must commit or roll back.
        transaction_->noteWrite(sql_.simplified().left(80));
        break;
    default:
        break;
    }
    if (outputs)
        readOutput();
    // Without a cursor there is at most this one row, such as from RETURNING or a procedure's
    // outputs. It is readable now, and the following next() answers false because no cursor is
    // open.
    eof_ = !outputs;
}

QString Statement::plan() const
{
    // Gives an empty text until the statement is prepared; it does not prepare by itself.
    if (!statement_)
        return QString();
    Status status;
    const char *texto = statement_->getPlan(&status, true);
    return texto ? QString::fromUtf8(texto) : QString();
}

void Statement::open()
{
    ensureReady();
    Status status;
    if (!(statement_->getFlags(&status) & Firebird::IStatement::FLAG_HAS_CURSOR))
        throw Error(QStringLiteral("The statement returns no rows"));
    // Opening again starts the result from the beginning, with the parameter values as they are
    // now.
    close();
    Diagnostics::beforeExecute();
    if (Diagnostics::recordingPlans())
        Diagnostics::recordPlan(plan());
    std::vector<unsigned char> &in = inBuffer_;
    Firebird::IMessageMetadata *inMeta = inputMessage(in);
    cursor_ = statement_->openCursor(&status, transaction_->handle(), inMeta, in.empty() ? nullptr : in.data(),
                                     outMeta_, 0);
    rowsAffected_ = 0;
    eof_ = false;
    // The first row is loaded straight away, so eof_ tells an empty result before any next().
    // Callers read the current row first and call next() afterwards. With no rows, the values of
    // an earlier run are replaced by nulls.
    if (!fetchRow()) {
        eof_ = true;
        std::fill(row_.begin(), row_.end(), Value());
    }
}

bool Statement::fetchRow()
{
    if (!cursor_)
        return false;
    Status status;
    // At the end of the result row_ is left untouched, since only a fetched row is unpacked.
    if (cursor_->fetchNext(&status, outBuffer_.data()) != Firebird::IStatus::RESULT_OK)
        return false;
    readOutput();
    return true;
}

bool Statement::next()
{
    if (eof_ || !cursor_) {
        eof_ = true;
        return false;
    }
    if (!fetchRow()) {
        eof_ = true;
        // Closes the cursor as soon as the rows run out. The fields still show the last row read.
        close();
        return false;
    }
    return true;
}

void Statement::close() noexcept
{
    if (cursor_) {
        // Nothing may escape from here, as the destructor also passes through this method. When
        // the engine's close fails, the interface is still held and is released by hand.
        try {
            Status status;
            cursor_->close(&status); // releases the interface on success
        } catch (...) {
            cursor_->release();
        }
        cursor_ = nullptr;
    }
    eof_ = true;
}

void Statement::transactionEnding()
{
    // The cursor must not outlive its transaction; the prepared handle is kept for the next one.
    close();
}

int Statement::fieldIndex(const QString &name) const
{
    // Compares with the alias of each column. When two columns share a name the first is found,
    // and the other is reached by index only.
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

const Value &Statement::field(int index) const
{
    if (index < 0 || index >= static_cast<int>(row_.size()))
        throw Error(QStringLiteral("Field index %1 out of range").arg(index));
    // The reference points into the current row, so the next fetch replaces the value behind it;
    // copy it to keep it longer.
    return row_[index];
}

const Value &Statement::field(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("Field %1 not found").arg(name));
    return row_[i];
}

} // namespace fb
