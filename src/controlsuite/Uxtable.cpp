/*
 * Provides a table-like dataset on top of a Firebird query: the source is either a table name,
 * turned into a select, or SQL lines, and setting one clears the other. Opening runs in a fixed
 * order, because BuildSelect finds the stored table name, LoadIndexDefs uses it to collect indexes
 * and primary key, and BuildUpdateStatements needs both. Filters are attached once the fields
 * exist and are applied record by record in FilterRecord. Ranges are part of the select, so
 * changing one reopens the table. Lookup fields are filled from further read-only tables that are
 * kept until closing.
 */
#include "controlsuite/Uxtable.h"

#include <QGuiApplication>

#include "controlsuite/Uxintl.h"
#include "controlsuite/Uxlocate.h"
#include "controlsuite/uxSystem.h"
#include "controlsuite/uxfilter.h"
#include "platform/dataset/Field.h"
#include "platform/fb/FbDatabase.h"
#include "platform/text/FormatSettings.h"
#include "platform/text/Win1252.h"
#include "platform/ui/MessageService.h"

namespace {

constexpr qsizetype kMaxQueryBytes = 65535;

// Quoted identifiers are case-sensitive in Firebird, so the name has to be the stored one; a quote
// inside it is doubled.
QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QStringList splitFields(const QString &fields)
{
    QStringList out;
    for (const QString &f : fields.split(u';', Qt::SkipEmptyParts))
        out << f.trimmed();
    return out;
}

bool isIntegerType(TFieldType t)
{
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftAutoInc || t == ftLargeint;
}

bool isFloatType(TFieldType t)
{
    return t == ftFloat || t == ftCurrency || t == ftBCD || t == ftFMTBcd;
}

// Whether typed text suits a field of this type.
bool textSuits(const QString &text, TFieldType t)
{
    if (text.isEmpty())
        return true;
    if (isIntegerType(t)) {
        bool ok = false;
        text.toLongLong(&ok);
        return ok;
    }
    if (isFloatType(t)) {
        bool ok = false;
        QString(text).replace(FormatSettings::global().DecimalSeparator, u'.').toDouble(&ok);
        return ok;
    }
    if (t == ftDate)
        return uxIsDateText(text);
    if (t == ftTime)
        return uxIsTimeText(text);
    if (t == ftDateTime || t == ftTimeStamp)
        return uxIsDateTimeText(text) || uxIsDateText(text);
    return true;
}

// A typed text as the value a field of this type holds.
QVariant valueOfText(const QString &text, TFieldType t)
{
    if (isIntegerType(t))
        return text.toLongLong();
    if (isFloatType(t))
        return QString(text).replace(FormatSettings::global().DecimalSeparator, u'.').toDouble();
    if (t == ftDate || t == ftDateTime || t == ftTimeStamp) {
        double d = 0;
        if (uxIsDateTimeText(text))
            d = uxTextToDateTime(text);
        else
            uxTextToDate(text, d);
        // Dates count in days from 30 December 1899 with the time as the fraction: 1.5 is 31
        // December 1899, 12:00. Adding 0.5 rounds to the nearest millisecond.
        const QDate date = QDate(1899, 12, 30).addDays(qint64(d));
        if (t == ftDate)
            return date;
        return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int((d - qint64(d)) * 86400000.0 + 0.5)));
    }
    if (t == ftTime)
        return QTime::fromMSecsSinceStartOfDay(int(uxTimeOfText(text) * 86400000.0 + 0.5));
    return text;
}

// A field's value as the filter evaluator reads it (money as a number).
QVariant filterValue(TField *f)
{
    if (!f || f->IsNull())
        return QVariant();
    return f->IsScaled() ? QVariant(f->AsFloat()) : f->Value();
}

} // namespace

// One opened lookup table, shared by the entries that name the same table and the same links.
struct TuxTable::LookupTable {
    QString tableName;
    QString links; // lower-cased LookupLinks line
    std::unique_ptr<TuxTable> table;
    bool lookedUp = false;
};

TuxTable::TuxTable(fb::Database *database, fb::Transaction *transaction) : TFbQueryDataSet(database, transaction)
{
    // The class takes OnCalcFields and AfterOpen for itself and passes them on as OnCalculate and
    // OnOpened. Assigning either base event from outside would replace the lookup calculation or
    // the filter set-up.
    OnCalcFields = [this](TDataSet &ds) {
        CalcLookupFields();
        if (OnCalculate)
            OnCalculate(ds);
    };
    AfterOpen = [this](TDataSet &ds) {
        AfterOpening();
        if (OnOpened)
            OnOpened(ds);
    };
}

TuxTable::~TuxTable()
{
    // Set first, so that a record filtered during teardown no longer reaches the user's handler.
    destroying_ = true;
    RestoreCursor();
    lookupTables_.clear();
}

const TPropertyTable &TuxTable::ClassTable()
{
    static const TPropertyTable table = [] {
        TPropertyTable t(QStringLiteral("TuxTable"), &TFbQueryDataSet::ClassTable());
        // The getters receive a const object but hand out a pointer to the list, hence the cast;
        // these properties are edited through that pointer and have no setter.
        t.Add<TuxTable, QStringList *>(QStringLiteral("LookupFields"),
                                       [](const TuxTable &d) { return const_cast<TuxTable &>(d).LookupFields(); });
        t.Add<TuxTable, QStringList *>(QStringLiteral("LookupLinks"),
                                       [](const TuxTable &d) { return const_cast<TuxTable &>(d).LookupLinks(); });
        t.Add<TuxTable, QStringList *>(QStringLiteral("ControlType"),
                                       [](const TuxTable &d) { return const_cast<TuxTable &>(d).ControlType(); });
        t.Add<TuxTable, QStringList *>(QStringLiteral("PictureMasks"),
                                       [](const TuxTable &d) { return const_cast<TuxTable &>(d).PictureMasks(); });
        t.Add<TuxTable, bool>(QStringLiteral("ValidateWithMask"), [](const TuxTable &d) { return d.ValidateWithMask(); },
                              [](TuxTable &d, const bool &v) { d.SetValidateWithMask(v); });
        t.Add<TuxTable, QString>(QStringLiteral("TableName"), [](const TuxTable &d) { return d.TableName(); },
                                 [](TuxTable &d, const QString &v) { d.SetTableName(v); });
        t.Add<TuxTable, TFilterRecordEvent>(QStringLiteral("OnFilter"), [](const TuxTable &d) { return d.OnFilter(); },
                                            [](TuxTable &d, const TFilterRecordEvent &v) { d.SetOnFilter(v); });
        return t;
    }();
    return table;
}

void TuxTable::Warn(const QString &text) const
{
    MessageService::instance().show(text, QStringLiteral("Warning"), MessageService::IconWarning);
}

void TuxTable::SetQuery(const QStringList &lines)
{
    // Ranges and index belong to the named table and would not suit the query, so they go with the
    // name. An empty list merely ends query mode and touches nothing else.
    if (!lines.isEmpty()) {
        Close();
        tableName_.clear();
        rangeFields_.clear();
        rangeStart_.clear();
        rangeEnd_.clear();
        SetIndexFieldNames(QString());
    }
    query_ = lines;
}

void TuxTable::SetTableName(const QString &name)
{
    if (!name.isEmpty())
        query_.clear();
    tableName_ = name;
}

QString TuxTable::FilterExpressionText() const
{
    return uxCombineFilterLines(uxFilter_);
}

void TuxTable::SetuxFilter(const QStringList &lines)
{
    uxFilter_ = lines;
    if (Active() && !ApplyFilters())
        Warn(QStringLiteral("Fail to set filter"));
}

void TuxTable::SetOnFilter(TFilterRecordEvent handler)
{
    onFilter_ = std::move(handler);
    if (Active())
        ApplyFilters();
}

void TuxTable::SetOnFilterOptions(TuxOnFilterOptions v)
{
    // The old state is needed because only a change of ofoEnabled rebuilds the view; the other
    // options simply apply from the next record on. inFilter_ holds the rebuild back while the
    // handler itself is running.
    const bool wasEnabled = filterOptions_ & (1u << ofoEnabled);
    filterOptions_ = v;
    // Switched off every record shows again; switched on the filter applies.
    if (wasEnabled != bool(v & (1u << ofoEnabled)) && Active() && onFilter_ && !inFilter_) {
        CheckBrowseMode();
        FilterChanged();
        First();
        DataEvent(deDataSetChange);
    }
}

bool TuxTable::IsSequenced()
{
    return TFbQueryDataSet::IsSequenced() && !onFilter_ && FilterExpressionText().isEmpty();
}

// ---- opening ----

QString TuxTable::BuildSelect()
{
    if (!query_.isEmpty()) {
        const QString first = query_.first().trimmed().section(u' ', 0, 0).toLower();
        if (first == QLatin1String("query"))
            throw EDatabaseError(QStringLiteral("Query-by-example queries are not supported; write the query in SQL"));
        const QString sql = query_.join(QLatin1Char(' '));
        // The limit applies to the encoded text, and the constant itself is already too long:
        // 65534 bytes still pass.
        if (win1252::encode(sql).size() >= kMaxQueryBytes)
            throw EDatabaseError(QStringLiteral("The query text is longer than %1 bytes").arg(kMaxQueryBytes - 1));
        return sql;
    }
    if (tableName_.isEmpty())
        throw EDatabaseError(QStringLiteral("No table name"));
    // The stored name of the table, found without regard to case.
    TFbQueryDataSet q(Database(), Transaction());
    q.SetSQL(QStringLiteral("select trim(RDB$RELATION_NAME) as TABLE_NAME from RDB$RELATIONS "
                            "where upper(trim(RDB$RELATION_NAME)) = upper(:NAME) and coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
    q.SetParam(QStringLiteral("NAME"), tableName_.trimmed());
    q.Open();
    if (q.IsEmpty())
        throw EDatabaseError(QStringLiteral("Table '%1' not found").arg(tableName_));
    storedTableName_ = q.Fields(0)->AsString();
    QString sql = QStringLiteral("select * from ") + quoted(storedTableName_);
    QStringList conditions;
    // Each field is bounded separately, and the two lists may differ in length. Fields A and B
    // with one start and two end values give A >= :RANGE_START_0, A <= :RANGE_END_0 and B <=
    // :RANGE_END_1; InternalOpen binds the same names.
    for (int i = 0; i < rangeFields_.size(); ++i) {
        if (i < rangeStart_.size())
            conditions << quoted(rangeFields_[i]) + QStringLiteral(" >= :RANGE_START_%1").arg(i);
        if (i < rangeEnd_.size())
            conditions << quoted(rangeFields_[i]) + QStringLiteral(" <= :RANGE_END_%1").arg(i);
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    return sql;
}

void TuxTable::LoadIndexDefs()
{
    IndexDefs().clear();
    primaryKey_.clear();
    TFbQueryDataSet q(Database(), Transaction());
    // One row arrives per index segment. The order by index and position keeps the rows of an
    // index together, which the grouping below depends on.
    q.SetSQL(QStringLiteral(
        "select trim(i.RDB$INDEX_NAME) as INDEX_NAME, coalesce(i.RDB$UNIQUE_FLAG, 0) as IS_UNIQUE, "
        "coalesce(i.RDB$INDEX_TYPE, 0) as IS_DESCENDING, trim(s.RDB$FIELD_NAME) as FIELD_NAME, "
        "(select count(*) from RDB$RELATION_CONSTRAINTS c "
        "where c.RDB$INDEX_NAME = i.RDB$INDEX_NAME and c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY') as IS_PRIMARY "
        "from RDB$INDICES i join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
        "where i.RDB$RELATION_NAME = :NAME and coalesce(i.RDB$INDEX_INACTIVE, 0) = 0 "
        "order by i.RDB$INDEX_ID, s.RDB$FIELD_POSITION"));
    q.SetParam(QStringLiteral("NAME"), storedTableName_);
    q.Open();
    QString name, fields;
    unsigned options = 0;
    auto flush = [&] {
        if (!name.isEmpty())
            AddIndex(name, fields, options);
    };
    for (q.First(); !q.Eof(); q.Next()) {
        const QString index = q.Fields(0)->AsString();
        // A new name closes the previous index, and the call after the loop closes the last one. A
        // primary key on A and B comes as two rows and ends up as the fields "A;B" and two entries
        // in primaryKey_.
        if (index != name) {
            flush();
            name = index;
            fields.clear();
            options = 0;
            if (q.Fields(1)->AsInteger())
                options |= ixUnique;
            if (q.Fields(2)->AsInteger() == 1)
                options |= ixDescending;
            if (q.Fields(4)->AsInteger() > 0)
                options |= ixPrimary;
        }
        const QString field = q.Fields(3)->AsString();
        fields += (fields.isEmpty() ? QString() : QStringLiteral(";")) + field;
        if (options & ixPrimary)
            primaryKey_ << field;
    }
    flush();
}

// Without a primary key no single row can be addressed, so all three statements are emptied. With
// key ID and a further field NAME, the update reads: update "T" set "ID" = :ID, "NAME" = :NAME
// where "ID" = :OLD_ID.
void TuxTable::BuildUpdateStatements()
{
    if (primaryKey_.isEmpty()) {
        SetInsertSQL(QString());
        SetModifySQL(QString());
        SetDeleteSQL(QString());
        return;
    }
    QStringList names, params, sets, keys;
    for (const TFieldDef &d : FieldDefs()) {
        if (d.Kind != fkData)
            continue;
        names << quoted(d.Name);
        params << QLatin1Char(':') + d.Name;
        sets << quoted(d.Name) + QStringLiteral(" = :") + d.Name;
    }
    // The OLD_ parameters are separate from the new values, so the key itself may be edited.
    for (const QString &k : primaryKey_)
        keys << quoted(k) + QStringLiteral(" = :OLD_") + k;
    const QString table = quoted(storedTableName_);
    // The arg call with several arguments replaces all markers in one pass, so a "%1" within a
    // field name stays as it is.
    SetInsertSQL(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names.join(", "), params.join(", ")));
    SetModifySQL(QStringLiteral("update %1 set %2 where %3").arg(table, sets.join(", "), keys.join(" and ")));
    SetDeleteSQL(QStringLiteral("delete from %1 where %2").arg(table, keys.join(" and ")));
}

void TuxTable::InternalOpen()
{
    // The name is read before the index definitions are rebuilt, and it is set again at the end
    // only if that index still exists.
    const QString index = IndexName();
    SetSQL(BuildSelect());
    for (int i = 0; i < rangeFields_.size(); ++i) {
        if (i < rangeStart_.size())
            SetParam(QStringLiteral("RANGE_START_%1").arg(i), rangeStart_[i]);
        if (i < rangeEnd_.size())
            SetParam(QStringLiteral("RANGE_END_%1").arg(i), rangeEnd_[i]);
    }
    if (query_.isEmpty()) {
        LoadIndexDefs();
    } else {
        IndexDefs().clear();
        primaryKey_.clear();
    }
    descriptor_.clear();
    // The old filter was built for the previous fields and must not see records of the new
    // opening; AfterOpening installs a fresh one.
    SetOnFilterRecord(nullptr);
    SetFiltered(false);
    TFbQueryDataSet::InternalOpen();
    if (query_.isEmpty())
        BuildUpdateStatements();
    if (!index.isEmpty() && std::any_of(IndexDefs().begin(), IndexDefs().end(),
                                        [&](const TIndexDef &d) { return d.Name == index; }))
        SetIndexName(index);
}

void TuxTable::AfterOpening()
{
    // The filters need the fields, which exist once the table is open.
    if (!FilterExpressionText().isEmpty() || onFilter_) {
        if (!ApplyFilters())
            Warn(QStringLiteral("Fail to set filter"));
    }
    RestoreCursor();
}

void TuxTable::InternalClose()
{
    // The lookup tables are opened again by the first calculation that needs them.
    lookupTables_.clear();
    TFbQueryDataSet::InternalClose();
}

void TuxTable::Reopen()
{
    const bool wasActive = Active();
    // DisableControls and EnableControls must balance, hence the second call on the failing path.
    // A table that was closed stays closed.
    DisableControls();
    try {
        Close();
        if (wasActive)
            Open();
    } catch (...) {
        EnableControls();
        throw;
    }
    EnableControls();
}

void TuxTable::DoBeforePost()
{
    TFbQueryDataSet::DoBeforePost();
    if (validateWithMask_)
        uxValidateWithMask(this, OnInvalidValue);
}

// ---- filters ----

bool TuxTable::ApplyFilters()
{
    const QString expression = FilterExpressionText();
    descriptor_.clear();
    if (!expression.isEmpty()) {
        // The descriptor is built against the current fields, so it has to be rebuilt after each
        // opening.
        QList<TuxFilterField> fields;
        for (int i = 0; i < FieldCount(); ++i) {
            TField *f = Fields(i);
            fields.append({f->FieldName(), f->DataType(), f->IsScaled() ? f->Size() : 0});
        }
        QString error;
        descriptor_ = uxBuildFilterDescriptor(expression, fields, &error);
        // An expression that gives no descriptor switches off all filtering, including the user's
        // handler, and false is returned so that callers can add their own warning.
        if (descriptor_.isEmpty()) {
            if (!error.isEmpty())
                Warn(error);
            SetOnFilterRecord(nullptr);
            SetFiltered(false);
            return false;
        }
    }
    const bool any = !descriptor_.isEmpty() || onFilter_;
    if (any)
        SetOnFilterRecord([this](TDataSet &ds, bool &accept) { FilterRecord(ds, accept); });
    else
        SetOnFilterRecord(nullptr);
    SetFiltered(any);
    return true;
}

// The expression decides first; the handler is asked only about records it lets through. A table
// access inside the handler can bring another call here, and inFilter_ makes that one rely on the
// expression alone. The flag is cleared on an exception too, or the handler would stay off from
// then on.
void TuxTable::FilterRecord(TDataSet &, bool &accept)
{
    accept = true;
    if (!descriptor_.isEmpty())
        accept = uxEvaluateFilterDescriptor(descriptor_, [this](const QString &name) { return filterValue(FindField(name)); });
    if (!accept || destroying_ || !onFilter_ || inFilter_ || !(filterOptions_ & (1u << ofoEnabled)))
        return;
    inFilter_ = true;
    try {
        onFilter_(*this, accept);
    } catch (...) {
        inFilter_ = false;
        throw;
    }
    inFilter_ = false;
    // The hourglass appears with the first record the handler rejects, and hourglass_ keeps the
    // override from being pushed twice.
    if ((filterOptions_ & (1u << ofoShowHourGlass)) && !accept && !hourglass_ && qobject_cast<QGuiApplication *>(qApp)) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        hourglass_ = true;
    }
    if (filterOptions_ & (1u << ofoCancelOnEscape)) {
        // The counter runs up to 31999 and then returns to 0. As 32000 is a multiple of 100,
        // Escape is still asked for at every hundredth call across the wrap.
        if (++filterCalls_ > 31999)
            filterCalls_ = 0;
        if (filterCalls_ % 100 == 0 && escapeState_ && escapeState_()) {
            // With the handler switched off, it rejects no further records; escapeStopped_ tells
            // FilterChanged to rebuild for those already rejected.
            filterOptions_ &= ~(1u << ofoEnabled);
            escapeStopped_ = true;
            if (OnFilterEscape)
                OnFilterEscape(*this);
        }
    }
}

void TuxTable::FilterChanged()
{
    TFbQueryDataSet::FilterChanged();
    // The view is built now, so that the hourglass ends with it and a filter
    // Escape stopped on the way shows the records it hid again.
    if (Active())
        InternalRowCount();
    if (escapeStopped_) {
        escapeStopped_ = false;
        TFbQueryDataSet::FilterChanged();
    }
    RestoreCursor();
}

void TuxTable::RestoreCursor()
{
    // Qt stacks override cursors, so exactly one restore must follow each override.
    if (hourglass_) {
        hourglass_ = false;
        QGuiApplication::restoreOverrideCursor();
    }
}

// ---- indexes and searches ----

QStringList TuxTable::IndexFieldList() const
{
    // Explicit field names take precedence over a named index; an empty result means that no index
    // fields are known.
    if (!IndexFieldNames().isEmpty())
        return splitFields(IndexFieldNames());
    for (const TIndexDef &d : const_cast<TuxTable *>(this)->IndexDefs())
        if (d.Name.compare(IndexName(), Qt::CaseInsensitive) == 0)
            return splitFields(d.Fields);
    return {};
}

bool TuxTable::SetIndexForField(const QString &fieldName)
{
    if (fieldName.isEmpty() || !query_.isEmpty())
        return false;
    const QStringList current = IndexFieldList();
    if (!current.isEmpty() && current.first().compare(fieldName, Qt::CaseInsensitive) == 0)
        return true;
    const QString wanted = fieldName.trimmed().toUpper();
    const TIndexDef *found = nullptr;
    // Exactly that field first, then an index that begins with it; a
    // case-insensitive one before a case-sensitive one.
    for (int pass = 0; pass < 4 && !found; ++pass) {
        const bool exact = pass < 2;
        const bool caseInsensitive = pass % 2 == 0;
        for (const TIndexDef &d : IndexDefs()) {
            if (bool(d.Options & ixCaseInsensitive) != caseInsensitive)
                continue;
            const QString fields = splitFields(d.Fields).join(u';').toUpper();
            // The added semicolon makes whole names compare: CITY finds "CITY;NAME" but not
            // "CITYCODE;NAME".
            if (exact ? fields == wanted : fields.startsWith(wanted + u';')) {
                found = &d;
                break;
            }
        }
    }
    if (!found)
        return false;
    if (found->Name.compare(IndexName(), Qt::CaseInsensitive) != 0)
        SetIndexName(found->Name);
    return true;
}

bool TuxTable::SetIndexForFirstSelected(const QStringList &selected)
{
    if (selected.isEmpty())
        return false;
    return SetIndexForField(selected.first().section(u'\t', 0, 0));
}

bool TuxTable::LocateFieldValue(const QString &value, const QString &fieldName, bool caseSensitive,
                                TuxMatchType matchType)
{
    return uxLocateFieldValue(this, value, fieldName, caseSensitive, matchType);
}

void TuxTable::SetRange(const QVariantList &start, const QVariantList &end)
{
    const QStringList fields = IndexFieldList();
    if (fields.isEmpty())
        throw EDatabaseError(QStringLiteral("Table %1: Table index not found").arg(tableName_));
    // The range covers as many index fields as the longer list has values, at most all of them; a
    // closed table keeps it for its next opening.
    rangeFields_ = fields.mid(0, qMax(start.size(), end.size()));
    rangeStart_ = start;
    rangeEnd_ = end;
    Reopen();
}

void TuxTable::CancelRange()
{
    if (rangeFields_.isEmpty())
        return;
    rangeFields_.clear();
    rangeStart_.clear();
    rangeEnd_.clear();
    Reopen();
}

// The number in highest is the zero-based position of the last value to use, so two values come
// with 1. The values follow the order of the index fields, and asking for more than the index has
// is refused with a warning.
bool TuxTable::FindLookupKey(const QVariantList &values, int highest)
{
    const QStringList fields = IndexFieldList();
    if (fields.isEmpty() || !Active())
        return false;
    if (highest >= fields.size()) {
        Warn(QStringLiteral("Table %1: FindKey has too many lookup values for index %2").arg(tableName_, IndexName()));
        return false;
    }
    // A narrowing range could hide the record looked for.
    if (narrowSearch_)
        CancelRange();
    const int n = qMin(highest + 1, int(values.size()));
    if (n <= 0)
        return false;
    // If the current record already carries the key, ignoring case, no search is needed.
    if (!IsEmpty()) {
        bool same = true;
        for (int i = 0; i < n && same; ++i)
            same = FieldByName(fields[i])->AsString().toLower() == values[i].toString().toLower();
        if (same)
            return true;
    }
    const QStringList keys = fields.mid(0, n);
    return Locate(keys.join(u';'), n == 1 ? values[0] : QVariant(values.mid(0, n)), 0);
}

bool TuxTable::SeekByText(const QString &text, int k)
{
    const QStringList fields = IndexFieldList();
    if (fields.isEmpty()) {
        Warn(QStringLiteral("Table %1: Table index not found").arg(tableName_));
        return false;
    }
    // At most the first four index fields can be searched, and k is forced into that range.
    k = qBound(0, k, qMin(3, int(fields.size()) - 1));
    TField *field = FieldByName(fields[k]);
    const TFieldType type = field->DataType();
    if (!textSuits(text, type))
        return false;
    const bool isString = type == ftString;
    if (narrowSearch_) {
        if (text.isEmpty()) {
            CancelRangeKeepingLayout();
        } else if (!isString) {
            SetRange({valueOfText(text, FieldByName(fields[0])->DataType())}, {});
        } else {
            // The upper bound is the text filled up to the field size with narrowUpper_: for "Sm"
            // in a field of five, three of these characters follow. Values beginning with the text
            // fall in between, provided that this character sorts last.
            const QString upper = text + QString(qMax(0, field->Size() - int(text.size())), QChar(narrowUpper_));
            SetRange({text}, {upper});
        }
    } else if (text.isEmpty()) {
        First();
    } else {
        // The earlier index fields keep the current record's values.
        QStringList keys;
        QVariantList values;
        for (int i = 0; i < k; ++i) {
            TField *f = FieldByName(fields[i]);
            if (f->IsNull())
                return false;
            keys << fields[i];
            values << f->Value();
        }
        keys << fields[k];
        values << (isString ? QVariant(text) : valueOfText(text, type));
        // Only strings may match by their beginning; a number or a date has to match as a whole.
        TLocateOptions options = isString ? TLocateOptions(loPartialKey) : 0;
        if (const auto it = std::find_if(IndexDefs().begin(), IndexDefs().end(),
                                         [&](const TIndexDef &d) { return d.Name == IndexName(); });
            it != IndexDefs().end() && (it->Options & ixCaseInsensitive))
            options |= loCaseInsensitive;
        // The result of Locate is not used, because the comparison below judges whichever record
        // is current afterwards.
        Locate(keys.join(u';'), values.size() == 1 ? values[0] : QVariant(values), options);
    }
    // Whether the record reached matches the text.
    if (IsEmpty())
        return false;
    const QString fieldText = field->AsString();
    if (text.isEmpty())
        return fieldText.isEmpty();
    if (isIntegerType(type))
        return fieldText == text;
    // Both sides are compared as numbers, so with a point as separator "2.50" finds 2.5.
    if (type == ftFloat || type == ftCurrency)
        return valueOfText(text, type).toDouble() == (field->IsScaled() ? field->AsFloat() : field->AsFloat());
    return fieldText.toLower().startsWith(text.toLower());
}

// ---- lookup fields ----

TuxTable::LookupTable *TuxTable::LookupTableFor(int entry)
{
    // Counted from 0, item 2 of an entry is the table, 3 the result field and 4 the index name.
    // With six or more items the last is a flag, and those from 5 up to it are index fields:
    // "CITY;20;towns.db;NAME;;ID;N" opens towns and looks for an index on ID.
    const QStringList items = lookupFields_[entry].split(u';');
    const QString tableName = items.value(2).trimmed();
    const bool withoutExtension = items.size() >= 6 && items.last().trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
    const QString compared = withoutExtension ? tableName.section(u'.', 0, 0) : tableName;
    const QString links = lookupLinks_.value(entry).toLower();
    for (const auto &t : lookupTables_)
        if (t->tableName.compare(compared, Qt::CaseInsensitive) == 0 && t->links == links)
            return t.get();
    auto lt = std::make_unique<LookupTable>();
    lt->tableName = compared;
    lt->links = links;
    lt->table = std::make_unique<TuxTable>(Database(), Transaction());
    lt->table->SetTableName(compared);
    lt->table->SetReadOnly(true);
    try {
        lt->table->Open();
        const QString indexName = items.value(4).trimmed();
        if (!indexName.isEmpty())
            lt->table->SetIndexName(indexName);
        else if (items.size() >= 6)
            lt->table->SetIndexForField(items.mid(5, items.size() - 6).join(u';'));
    } catch (const std::exception &) {
        return nullptr; // a table that does not open is skipped
    }
    lookupTables_.push_back(std::move(lt));
    return lookupTables_.back().get();
}

void TuxTable::CalcLookupFields()
{
    // Setting a target field may trigger another calculation, which computingLookup_ cuts short.
    if (lookupFields_.isEmpty() || computingLookup_)
        return;
    // Fields and links are paired by position, so both lists are passed and must lose the same
    // entries.
    uxRemoveMissingFieldEntries(this, &lookupFields_, &lookupLinks_, &controlType_);
    for (auto &t : lookupTables_)
        t->lookedUp = false;
    computingLookup_ = true;
    for (int i = 0; i < lookupFields_.size(); ++i) {
        const QStringList items = lookupFields_[i].split(u';');
        TField *target = FindField(items.value(0).trimmed());
        if (!target)
            continue;
        LookupTable *lt = LookupTableFor(i);
        if (!lt)
            continue;
        const QStringList links = lookupLinks_.value(i).split(u';');
        QVariantList keyValues;
        bool missing = false;
        // The links alternate between a field of this table and one of the lookup table: in
        // "CUST_ID;ID" only CUST_ID is read here.
        for (int p = 0; p < links.size(); p += 2) {
            TField *own = FindField(links[p].trimmed());
            if (!own) {
                missing = true;
                break;
            }
            keyValues << own->Value();
        }
        if (missing) {
            target->SetVisible(false);
            break;
        }
        bool found = false;
        // Without an index, the first pair alone is searched by its field name. With one,
        // FindLookupKey ties the values to the index fields in order, so the lookup field names in
        // the links play no part.
        if (lt->table->IndexFieldList().isEmpty()) {
            found = lt->table->LocateFieldValue(keyValues.value(0).toString(), links.value(1).trimmed(), false, uxmtExact);
        } else if (keyValues.size() >= 1 && keyValues.size() <= 6) {
            found = lt->table->FindLookupKey(keyValues, int(keyValues.size()) - 1);
        }
        TField *result = found ? lt->table->FindField(items.value(3).trimmed()) : nullptr;
        // A failed search clears the target, so that no value of another record remains in it.
        target->SetAsString(result ? result->AsString() : QString());
        lt->lookedUp = true;
    }
    computingLookup_ = false;
}

bool uxSeekTableByText(TuxTable *table, const QString &text, int indexFieldPosition)
{
    return table && table->SeekByText(text, indexFieldPosition);
}

bool uxIsIndexedTable(TDataSet *dataSet)
{
    // The cast turns a null pointer or another kind of dataset into null, so both answer false.
    auto *t = dynamic_cast<TuxTable *>(dataSet);
    return t && !t->IndexFieldList().isEmpty();
}

bool uxIsTableInQueryMode(TDataSet *dataSet)
{
    auto *t = dynamic_cast<TuxTable *>(dataSet);
    return t && !t->Query().isEmpty();
}
