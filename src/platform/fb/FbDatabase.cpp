/*
 * Holds one attachment to a Firebird database together with what depends on it: transactions,
 * statements and a cache of compiled texts. The parameter lines become a parameter block in
 * attach(), which yields attachment_, the pointer that doubles as the connected flag. A statement
 * leaves the cache through takePrepared() with a generation number and comes back through
 * keepPrepared(), which keeps it only if no metadata change has moved that number meanwhile.
 * Changes by other connections are noticed in checkMetadata(); those made here are bracketed by
 * ddlRunning() and transactionEnded(). Dependents and cache go before the attachment does.
 * checkFile() stands apart and reads the raw file without the engine.
 */
#include "platform/fb/FbDatabase.h"

#include <algorithm>

#include <QFile>
#include <QtEndian>

#include "platform/fb/FbApi.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"

namespace fb {

using namespace detail;

Database::Database() : params_(defaultParams()) {}

Database::Database(const QString &databaseName, const QStringList &params) : name_(databaseName), params_(params) {}

// A destructor must not let an exception out, so a failing detach is swallowed. Transactions and
// statements may outlive this object; databaseGone() tells those still registered that their
// pointer to it is no longer valid.
Database::~Database()
{
    try {
        disconnect();
    } catch (...) {
        // The handle is released whatever the engine says; nothing to report to.
    }
    // The loops run over copies, so a callback may alter the registered lists without invalidating
    // the iteration.
    for (Transaction *t : std::vector<Transaction *>(transactions_))
        t->databaseGone();
    for (Statement *s : std::vector<Statement *>(statements_))
        s->databaseGone();
}

QStringList Database::defaultParams()
{
    return {QStringLiteral("user_name=SYSDBA")};
}

// Setting the same name again is accepted even while connected, since nothing would change.
void Database::setDatabaseName(const QString &name)
{
    if (name == name_)
        return;
    if (connected())
        throw Error(QStringLiteral("Cannot change the database name while connected"));
    name_ = name;
}

// Does nothing when already connected. A failure in the parameters or in the engine throws before
// attachment_ is assigned, so the object stays disconnected. The last three arguments matter only
// when `create` is set.
void Database::attach(bool create, int pageSize, const QString &charset, bool forcedWrites)
{
    if (connected())
        return;
    if (name_.isEmpty())
        throw Error(QStringLiteral("Database name is missing"));
    Status status;
    Xpb dpb(Xpb::Dpb);
    // Tells the engine that the file name is UTF-8, which matches the toUtf8() of the path below.
    dpb.tag(isc_dpb_utf8_filename);
    bool haveUser = false;
    bool haveCtype = false;
    for (const QString &line : params_) {
        // Only the first '=' separates, so "password=a=b" gives the key "password" and the value
        // "a=b". A line without '=' is a key with an empty value, and a line with an empty key is
        // skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = (eq < 0 ? line : line.left(eq)).trimmed().toLower();
        const QString value = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
        if (key.isEmpty())
            continue;
        if (key == QLatin1String("user_name") || key == QLatin1String("user")) {
            dpb.string(isc_dpb_user_name, value);
            haveUser = true;
        } else if (key == QLatin1String("password")) {
            dpb.string(isc_dpb_password, value);
        } else if (key == QLatin1String("sql_role_name") || key == QLatin1String("role")) {
            dpb.string(isc_dpb_sql_role_name, value);
        } else if (key == QLatin1String("lc_ctype")) {
            dpb.string(isc_dpb_lc_ctype, value);
            haveCtype = true;
        } else if (key == QLatin1String("sql_dialect")) {
            dpb.integer(isc_dpb_sql_dialect, value.toInt());
        } else {
            // An unknown key stops the connection rather than being ignored, so a misspelt
            // parameter shows at once.
            throw Error(QStringLiteral("Unknown connection parameter: %1").arg(line));
        }
    }
    if (!haveUser)
        dpb.string(isc_dpb_user_name, QStringLiteral("SYSDBA"));
    if (!haveCtype)
        dpb.string(isc_dpb_lc_ctype, QStringLiteral("UTF8"));
    // The bytes are held in a local because the engine call receives a bare pointer into them.
    const QByteArray path = name_.toUtf8();
    if (create) {
        dpb.integer(isc_dpb_page_size, pageSize);
        dpb.integer(isc_dpb_sql_dialect, 3);
        if (!charset.isEmpty())
            dpb.string(isc_dpb_set_db_charset, charset);
        dpb.integer(isc_dpb_force_write, forcedWrites ? 1 : 0);
        attachment_ = provider()->createDatabase(&status, path.constData(), dpb.length(), dpb.buffer());
    } else {
        attachment_ = provider()->attachDatabase(&status, path.constData(), dpb.length(), dpb.buffer());
    }
}

namespace {

// Confirmation callback for the engine's shutdown: a non-zero result refuses it. Only a shutdown
// caused by a signal is refused; for other reasons the 0 lets it go ahead.
int declinaSinal(const int reason, const int, void *)
{
    return reason == fb_shutrsn_signal ? 1 : 0;
}

} // namespace

void Database::leaveSignalsToTheProgram()
{
    // The initialiser of a local static runs once per process, even with several threads calling,
    // so the callback is registered a single time.
    static const bool registrado = [] {
        ISC_STATUS_ARRAY status = {};
        fb_shutdown_callback(status, declinaSinal, fb_shut_confirmation, nullptr);
        return true;
    }();
    (void)registrado;
}

void Database::connect()
{
    attach(false, 0, QString(), true);
}

// Unlike connect(), which returns quietly when connected, this throws: a silent return would leave
// the caller believing that a new file exists.
void Database::createDatabase(int pageSize, const QString &charset, bool forcedWrites)
{
    if (connected())
        throw Error(QStringLiteral("Cannot create a database while connected"));
    attach(true, pageSize, charset, forcedWrites);
}

// Adds up the per-table counters of the three operations. Being noexcept, it reports every
// failure, from no connection to an unreadable answer, as -1, which a real total of 0 cannot be
// confused with.
qint64 Database::writeCount() const noexcept
{
    if (!attachment_)
        return -1;
    try {
        const unsigned char items[] = {isc_info_insert_count, isc_info_update_count, isc_info_delete_count,
                                       isc_info_end};
        unsigned char answer[8192];
        Status status;
        attachment_->getInfo(&status, sizeof(items), items, sizeof(answer), answer);
        // Each item: its code, a 2-byte length, then pairs of a 2-byte table
        // number and a 4-byte count.
        qint64 total = 0;
        const unsigned char *p = answer;
        const unsigned char *const end = answer + sizeof(answer);
        while (p + 3 <= end && *p != isc_info_end) {
            const unsigned char item = *p;
            // A truncated answer would give too low a total, so it counts as no answer.
            if (item == isc_info_truncated || item == isc_info_error)
                return -1;
            const int length = isc_portable_integer(p + 1, 2);
            p += 3;
            // The length comes from the answer itself and is checked before the pairs are read, so
            // the loop stays inside the buffer.
            if (p + length > end)
                return -1;
            // A length of 12 holds two pairs: i is 0 and 6, and the counts are read at offsets 2
            // and 8, past each table number.
            for (int i = 0; i + 6 <= length; i += 6)
                total += isc_portable_integer(p + i + 2, 4);
            p += length;
        }
        return total;
    } catch (...) {
        return -1;
    }
}

// Transactions end before statements are unprepared, so that whatever their ending still needs
// from an open cursor can be read. A Dataset, for one, fetches its remaining rows at that moment.
void Database::endDependents()
{
    for (Transaction *t : std::vector<Transaction *>(transactions_))
        t->endUnasked();
    for (Statement *s : std::vector<Statement *>(statements_))
        s->unprepare();
}

void Database::disconnect()
{
    if (!connected())
        return;
    // Everything that lives on the attachment goes first: dependents, then the cached statements,
    // then the catalogue query. After the detach there would be no connection left to free them
    // on.
    endDependents();
    forgetPrepared();
    forgetMetadataQuery();
    Status status;
    try {
        attachment_->detach(&status); // releases the interface on success
        attachment_ = nullptr;
    } catch (const Error &) {
        // A failed detach has not consumed the interface, so the reference is given up here. The
        // object counts as disconnected even though the error goes on to the caller.
        attachment_->release();
        attachment_ = nullptr;
        throw;
    }
}

// The name is set directly, after the disconnect, because setDatabaseName() refuses a change while
// connected. If connect() throws, the object stays disconnected and keeps the new name.
void Database::retarget(const QString &databaseName)
{
    disconnect();
    name_ = databaseName;
    connect();
}

// When the drop fails, the status throws before attachment_ is cleared: the object is still
// connected, but its dependents have already ended and its cache is empty.
void Database::dropDatabase()
{
    if (!connected())
        throw Error(QStringLiteral("Database not connected"));
    endDependents();
    forgetPrepared();
    forgetMetadataQuery();
    Status status;
    attachment_->dropDatabase(&status); // releases the interface on success
    attachment_ = nullptr;
}

void Database::executeImmediate(const QString &sql, Transaction &transaction)
{
    if (!connected())
        throw Error(QStringLiteral("Database not connected"));
    forgetPrepared(); // the text may change metadata
    if (!transaction.active())
        transaction.start();
    // The text length 0 tells the engine that the text ends at its null byte. The temporary from
    // toUtf8() lives until the call returns.
    Status status;
    attachment_->execute(&status, transaction.handle(), 0, sql.toUtf8().constData(), 3, nullptr, nullptr, nullptr,
                         nullptr);
    // Reached only when the statement succeeded. The note is the text with its white space
    // collapsed, cut to 80 characters.
    transaction.noteWrite(sql.simplified().left(80));
}

namespace {

// Enough for every text one screen or one save runs; the oldest goes first.
constexpr size_t KeptStatements = 64;

// Takes over the caller's reference in either case: free() consumes it on success, release() gives
// it up on failure.
void freeStatement(Firebird::IStatement *statement) noexcept
{
    try {
        Status status;
        statement->free(&status); // releases the interface on success
    } catch (...) {
        statement->release();
    }
}

} // namespace

// Hands a cached statement over to the caller, who then owns it, or returns null when the text
// must be prepared anew. The generation is set in both cases and must be passed back to
// keepPrepared(). Texts are compared byte for byte, newest first. Removing the entry keeps two
// users from sharing one statement.
Firebird::IStatement *Database::takePrepared(const QByteArray &text, quint64 *generation)
{
    *generation = generation_;
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
        if (it->text == text) {
            Firebird::IStatement *statement = it->statement;
            // A reverse iterator's base() lies one element further on, hence the next(). With
            // three entries and a match on the last, it.base() is the end, while next(it).base()
            // is index 2, the match itself.
            kept_.erase(std::next(it).base());
            return statement;
        }
    }
    return nullptr;
}

// Takes ownership of the statement whatever happens: it is cached or freed. It is freed when the
// connection is gone, when a metadata change is under way, or when one happened since the
// statement was taken, which shows as a different generation.
void Database::keepPrepared(const QByteArray &text, Firebird::IStatement *statement, quint64 generation) noexcept
{
    if (!connected() || ddlTransaction_ || generation != generation_) {
        freeStatement(statement);
        return;
    }
    try {
        // At 64 entries the front one, kept longest, makes room for the new one. The same text may
        // be cached more than once if several statements used it at the same time.
        if (kept_.size() >= KeptStatements) {
            freeStatement(kept_.front().statement);
            kept_.erase(kept_.begin());
        }
        kept_.push_back({text, statement});
    } catch (...) {
        freeStatement(statement);
    }
}

// Raising the generation also reaches statements that are in use and so not in the list: they are
// freed when they come back to keepPrepared().
void Database::forgetPrepared() noexcept
{
    ++generation_;
    for (const Kept &k : kept_)
        freeStatement(k.statement);
    kept_.clear();
    procedures_.clear();
}

namespace {

// Any change of metadata committed by any connection changes one of these: a
// new or dropped object its table's count, a changed one (a table's new
// format, a procedure's new parameters or body) the transaction that wrote
// its row.
// Each table is read once for both figures.
const char *const kMetadataAccount =
    "select r.n, r.v, p.n, p.v, f.n, f.v, t.n, t.v "
    "from (select count(*) n, max(rdb$record_version) v from rdb$relations) r "
    "cross join (select count(*) n, max(rdb$record_version) v from rdb$procedures) p "
    "cross join (select count(*) n, max(rdb$record_version) v from rdb$functions) f "
    "cross join (select count(*) n, max(rdb$record_version) v from rdb$triggers) t";

} // namespace

// The first account seen is only recorded; a later one that differs empties the cache. The query
// runs in the caller's transaction, which must be active, and does nothing otherwise.
void Database::checkMetadata(Transaction *transaction) noexcept
{
    if (!connected() || !transaction || !transaction->active())
        return;
    // Nothing kept, nothing to forget; the account seen last stays, so that
    // what is kept from now on is checked against it.
    const bool somethingKept = !kept_.empty() || !procedures_.empty();
    if (!somethingKept && !metadataSeen_.isEmpty())
        return;
    try {
        Status status;
        if (!metadataQuery_) {
            metadataQuery_ = attachment_->prepare(&status, transaction->handle(), 0, kMetadataAccount, 3,
                                                  Firebird::IStatement::PREPARE_PREFETCH_METADATA);
            metadataMessage_ = metadataQuery_->getOutputMetadata(&status);
        }
        // The answer is compared as raw bytes, so the buffer starts zeroed: gaps between the
        // fields that the engine leaves alone then compare equal.
        QByteArray account(static_cast<qsizetype>(metadataMessage_->getMessageLength(&status)), '\0');
        metadataQuery_->execute(&status, transaction->handle(), nullptr, nullptr, metadataMessage_,
                                reinterpret_cast<unsigned char *>(account.data()));
        if (account != metadataSeen_ && !metadataSeen_.isEmpty())
            forgetPrepared();
        metadataSeen_ = account;
    } catch (...) {
        // Without the account nothing kept can be trusted.
        forgetPrepared();
        // This also clears the account, so the next check prepares the query again and records a
        // fresh one.
        forgetMetadataQuery();
    }
}

void Database::checkMetadataBeforeUse(Transaction *transaction, const QByteArray &text,
                                      const QString &procedure) noexcept
{
    bool use = metadataSeen_.isEmpty();
    for (auto it = kept_.rbegin(); !use && !text.isEmpty() && it != kept_.rend(); ++it)
        use = it->text == text;
    if (!use && !procedure.isEmpty())
        use = procedureDescription(procedure) != nullptr;
    if (use)
        checkMetadata(transaction);
}

// Clearing the account makes the next check a first one, which matters after a reconnect or
// retarget: figures from another file must not be compared.
void Database::forgetMetadataQuery() noexcept
{
    if (metadataMessage_)
        metadataMessage_->release();
    metadataMessage_ = nullptr;
    if (metadataQuery_)
        freeStatement(metadataQuery_);
    metadataQuery_ = nullptr;
    metadataSeen_.clear();
}

void Database::ddlRunning(const Transaction *transaction) noexcept
{
    forgetPrepared();
    ddlTransaction_ = transaction;
}

// Only the end of the transaction that changed metadata matters. Say ddlRunning() raised the
// generation to 5: a statement prepared meanwhile carries 5, the call below makes it 6, and the
// statement is freed on its return.
void Database::transactionEnded(const Transaction *transaction) noexcept
{
    if (transaction != ddlTransaction_)
        return;
    // What was prepared while the change was under way is not kept.
    forgetPrepared();
    ddlTransaction_ = nullptr;
}

// The name must match exactly, case included. The pointer goes into the vector and holds only
// until a description is added or forgetPrepared() runs.
const Database::ProcedureDescription *Database::procedureDescription(const QString &name) const
{
    for (const auto &p : procedures_)
        if (p.first == name)
            return &p.second;
    return nullptr;
}

void Database::keepProcedureDescription(const QString &name, const ProcedureDescription &description)
{
    // A description read while metadata is changing may reflect uncommitted work, so it is not
    // cached.
    if (!ddlTransaction_)
        procedures_.emplace_back(name, description);
}

void Database::addTransaction(Transaction *t)
{
    transactions_.push_back(t);
}

void Database::removeTransaction(Transaction *t)
{
    // Clears ddlTransaction_ if it points to this transaction; otherwise it would dangle and keep
    // the cache switched off.
    transactionEnded(t);
    transactions_.erase(std::remove(transactions_.begin(), transactions_.end(), t), transactions_.end());
}

void Database::addStatement(Statement *s)
{
    statements_.push_back(s);
}

void Database::removeStatement(Statement *s)
{
    statements_.erase(std::remove(statements_.begin(), statements_.end(), s), statements_.end());
}

// Goes from cheap to specific tests and returns at the first finding. A file that exists but
// cannot be opened also counts as Missing, with the system's message in `detail`.
Database::FileState Database::checkFile(const QString &path, QString *detail)
{
    const auto conta = [detail](FileState estado, const QString &texto) {
        if (detail)
            *detail = texto;
        return estado;
    };
    QFile arquivo(path);
    if (!arquivo.exists())
        return conta(FileState::Missing, QStringLiteral("file not found"));
    if (!arquivo.open(QIODevice::ReadOnly))
        return conta(FileState::Missing, arquivo.errorString());
    const qint64 tamanho = arquivo.size();
    // The header page: its type (1) first, the page size at 16 and the
    // on-disk structure version at 18 (12 for this engine, with a flag bit).
    const QByteArray cabecalho = arquivo.read(1024);
    if (cabecalho.size() < 20 || static_cast<unsigned char>(cabecalho.at(0)) != 1)
        return conta(FileState::NotDatabase, QStringLiteral("no database header page"));
    const auto *bytes = reinterpret_cast<const uchar *>(cabecalho.constData());
    const quint32 pagina = qFromLittleEndian<quint16>(bytes + 16);
    // The mask drops the flag bit: 0x800C becomes 12.
    const quint32 versao = qFromLittleEndian<quint16>(bytes + 18) & 0x7FFFu;
    // A power of two shares no bit with its predecessor: 4096 & 4095 is 0, while 5000 & 4999 is
    // not. Rejecting small values first also keeps the division below from meeting a zero.
    if (pagina < 1024 || pagina > 32768 || (pagina & (pagina - 1)) != 0 || versao < 12 || versao > 13)
        return conta(FileState::NotDatabase,
                     QStringLiteral("header: page size %1, on-disk structure %2").arg(pagina).arg(versao));
    const qint64 paginas = tamanho / pagina;
    // At least two pages are needed because page 1 is read next.
    if (tamanho % pagina != 0 || paginas < 2)
        return conta(FileState::Truncated,
                     QStringLiteral("%1 bytes: not a whole number of %2-byte pages").arg(tamanho).arg(pagina));
    // The first page inventory (page 1): how many pages it has handed out.
    if (!arquivo.seek(pagina))
        return conta(FileState::Truncated, arquivo.errorString());
    const QByteArray inventario = arquivo.read(28);
    if (inventario.size() < 28 || static_cast<unsigned char>(inventario.at(0)) != 2)
        return conta(FileState::Truncated, QStringLiteral("page 1 is not a page inventory"));
    const quint32 usadas = qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(inventario.constData()) + 24);
    // With 8192-byte pages, a file of 2457600 bytes has 300 pages; an inventory that counts 301 in
    // use means the end of the file is lost.
    if (usadas > paginas)
        return conta(FileState::Truncated,
                     QStringLiteral("%1 pages in the file, %2 in use").arg(paginas).arg(usadas));
    return conta(FileState::Ok, QString());
}

} // namespace fb
