/*
 * Buffers the rows of a query in memory and moves a current position over them in both directions.
 * Rows come from the cursor on demand: moving forward, searching or counting pulls them through
 * fetchOne(), which closes the cursor at the end of the result. The position is current_ with the
 * flags bof_ and eof_, and it stays on a real row while there is one. Edits, deletions and
 * appended rows change the buffer only, not the database.
 */
#include "platform/fb/FbDataset.h"

#include "platform/fb/FbError.h"

namespace fb {

// The remaining rows are fetched before the base class handles the ending, so the dataset can
// still be browsed after its transaction is over.
void Dataset::Cursor::transactionEnding()
{
    owner_->fetchAll();
    Statement::transactionEnding();
}

Dataset::Dataset(Database *database, Transaction *transaction) : cursor_(this, database, transaction) {}

Dataset::~Dataset() = default;

// A different database makes the buffered rows meaningless, so the dataset closes first; setting
// the same one keeps it open.
void Dataset::setDatabase(Database *database)
{
    if (database != cursor_.database())
        close();
    cursor_.setDatabase(database);
}

void Dataset::setTransaction(Transaction *transaction)
{
    if (transaction != cursor_.transaction())
        close();
    cursor_.setTransaction(transaction);
}

void Dataset::setSql(const QString &sql)
{
    close();
    cursor_.setSql(sql);
}

void Dataset::open()
{
    if (active_)
        return;
    rows_.clear();
    cursor_.open();
    fetchedAll_ = false;
    active_ = true;
    // Opening the cursor already stands on the first row, so that row is taken without a fetch. An
    // empty result closes the cursor at once.
    if (cursor_.eof()) {
        fetchedAll_ = true;
        cursor_.close();
    } else {
        rows_.push_back(cursor_.row());
    }
    current_ = 0;
    bof_ = true;
    eof_ = rows_.empty();
}

void Dataset::close()
{
    cursor_.close();
    rows_.clear();
    active_ = false;
    // With this set, fetchOne() returns false without touching the closed cursor.
    fetchedAll_ = true;
    current_ = 0;
    bof_ = eof_ = true;
}

void Dataset::reopen()
{
    close();
    open();
}

bool Dataset::fetchOne()
{
    if (fetchedAll_)
        return false;
    if (cursor_.fetch()) {
        rows_.push_back(cursor_.row());
        return true;
    }
    fetchedAll_ = true;
    cursor_.close();
    return false;
}

void Dataset::fetchAll()
{
    while (fetchOne()) {
    }
}

void Dataset::requireActive() const
{
    if (!active_)
        throw Error(QStringLiteral("Dataset is not open"));
}

void Dataset::first()
{
    requireActive();
    current_ = 0;
    bof_ = true;
    eof_ = rows_.empty();
}

// At the last row only eof_ changes and current_ stays. With a single row, open() gives bof_ true
// and eof_ false; next() then sets eof_ with current_ still 0.
void Dataset::next()
{
    requireActive();
    if (rows_.empty()) {
        bof_ = eof_ = true;
        return;
    }
    // The buffer is asked first; a fetch happens only when the position is on the last buffered
    // row.
    if (current_ + 1 < static_cast<int>(rows_.size()) || fetchOne()) {
        ++current_;
        bof_ = eof_ = false;
    } else {
        eof_ = true;
    }
}

void Dataset::prior()
{
    requireActive();
    if (rows_.empty()) {
        bof_ = eof_ = true;
        return;
    }
    if (current_ > 0) {
        --current_;
        bof_ = eof_ = false;
    } else {
        bof_ = true;
    }
}

void Dataset::last()
{
    requireActive();
    fetchAll();
    if (rows_.empty()) {
        bof_ = eof_ = true;
        return;
    }
    current_ = static_cast<int>(rows_.size()) - 1;
    bof_ = false;
    eof_ = true;
}

// The exact count needs the whole result, so this reads all remaining rows into memory. A closed
// dataset counts 0.
int Dataset::recordCount()
{
    if (!active_)
        return 0;
    fetchAll();
    return static_cast<int>(rows_.size());
}

// Rows count from 0. With 3 rows buffered, moveTo(5) fetches three more. A negative or too high
// row returns false and leaves the position alone, though rows fetched on the way stay buffered.
bool Dataset::moveTo(int row)
{
    requireActive();
    while (row >= static_cast<int>(rows_.size()) && fetchOne()) {
    }
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return false;
    current_ = row;
    bof_ = eof_ = false;
    return true;
}

// An empty dataset gives a null value rather than an error. The reference points into the buffer,
// so it may dangle once rows are added or removed.
const Value &Dataset::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw Error(QStringLiteral("Field index %1 out of range").arg(index));
    if (rows_.empty())
        return null_;
    return rows_[current_][index];
}

const Value &Dataset::field(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("Field %1 not found").arg(name));
    return field(i);
}

namespace {

// A null matches only a null. If either side is text, or a partial key is asked for, both are
// compared as text, so a key reading "12" finds a field reading "1234" under PartialKey. An empty
// partial key matches any field that is not null.
bool matches(const Value &field, const Value &key, int options)
{
    if (key.isNull() || field.isNull())
        return key.isNull() && field.isNull();
    const bool textual = key.kind() == Value::Kind::Text || field.kind() == Value::Kind::Text;
    if (!textual && !(options & Dataset::PartialKey))
        return field == key;
    const QString a = field.asString();
    const QString b = key.asString();
    const Qt::CaseSensitivity cs = (options & Dataset::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (options & Dataset::PartialKey)
        return a.startsWith(b, cs);
    return a.compare(b, cs) == 0;
}

} // namespace

// Searches from the first row, not from the current one, and every named field must match. Without
// a match the position is unchanged, but the whole result has been fetched.
bool Dataset::locate(const QString &fields, const std::vector<Value> &values, int options)
{
    requireActive();
    const QStringList names = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() != static_cast<qsizetype>(values.size()))
        throw Error(QStringLiteral("Locate: %1 fields, %2 values").arg(names.size()).arg(values.size()));
    std::vector<int> idx;
    for (const QString &n : names) {
        const int i = fieldIndex(n.trimmed());
        if (i < 0)
            throw Error(QStringLiteral("Field %1 not found").arg(n.trimmed()));
        idx.push_back(i);
    }
    for (int r = 0;; ++r) {
        if (r >= static_cast<int>(rows_.size()) && !fetchOne())
            return false;
        bool all = true;
        for (size_t k = 0; k < idx.size() && all; ++k)
            all = matches(rows_[r][idx[k]], values[k], options);
        if (all) {
            current_ = r;
            bof_ = eof_ = false;
            return true;
        }
    }
}

void Dataset::setField(int index, const Value &value)
{
    requireActive();
    if (rows_.empty())
        throw Error(QStringLiteral("Dataset is empty"));
    if (index < 0 || index >= fieldCount())
        throw Error(QStringLiteral("Field index %1 out of range").arg(index));
    rows_[current_][index] = value;
}

void Dataset::setField(const QString &name, const Value &value)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("Field %1 not found").arg(name));
    setField(i, value);
}

// The following row slides into the freed place and becomes current.
void Dataset::deleteRow()
{
    requireActive();
    if (rows_.empty())
        throw Error(QStringLiteral("Dataset is empty"));
    rows_.erase(rows_.begin() + current_);
    // After deleting the last buffered row the next one is fetched. If there is none the position
    // steps back: of 3 rows with current_ 2, two remain and current_ becomes 1.
    if (current_ >= static_cast<int>(rows_.size()) && !fetchOne())
        current_ = std::max(0, static_cast<int>(rows_.size()) - 1);
    bof_ = rows_.empty();
    eof_ = rows_.empty();
}

// Copies the current row of `source` to the end and makes it current. Only the number of columns
// is checked, not their types.
void Dataset::appendRow(const Dataset &source, int keep)
{
    source.requireActive();
    if (source.rows_.empty())
        throw Error(QStringLiteral("Dataset is empty"));
    if (!active_) {
        // A closed dataset is prepared but not run: that gives its columns, and the buffer starts
        // empty with nothing to fetch.
        cursor_.prepare();
        rows_.clear();
        fetchedAll_ = true;
        active_ = true;
    }
    fetchAll();
    if (source.fieldCount() != fieldCount())
        throw Error(QStringLiteral("The row has %1 columns, the dataset %2")
                        .arg(source.fieldCount())
                        .arg(fieldCount()));
    rows_.push_back(source.rows_.at(source.current_));
    // Drops the oldest rows beyond `keep`: with 6 rows and keep 5, the first goes. Zero or less
    // keeps them all.
    if (keep > 0 && static_cast<int>(rows_.size()) > keep)
        rows_.erase(rows_.begin(), rows_.end() - keep);
    current_ = static_cast<int>(rows_.size()) - 1;
    bof_ = false;
    eof_ = true;
}

} // namespace fb
