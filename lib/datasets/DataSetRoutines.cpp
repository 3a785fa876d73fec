/*
 * Helpers over data sets, fields and records: they read index and key fields, test fields, step
 * and compare values, copy records, fill null numbers and duplicate a value from the previous
 * record. GetRecordAsVariant and SetRecordFromVariant form a pair tied by field position, which
 * DuplicateFieldValue uses to save and restore a half-entered record. OpenTableOrNil and
 * FlushDataSet turn exceptions into a result; elsewhere they reach the caller.
 */
#include "lib/datasets/DataSetRoutines.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/DateRoutines.h"
#include "lib/util/NumberText.h"
#include "platform/db/TTable.h"
#include "platform/sys/SysErrors.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/TDBGrid.h"

#include <optional>

namespace {

const QString kDataSetRoutinesUnit = QStringLiteral("DataSetRoutines");

// Controls disabled and the duplicating mark set for the duration of a copy from the previous record.
class DuplicatingScope
{
public:
    explicit DuplicatingScope(TDataSet &dataSet)
        : m_dataSet(dataSet)
    {
        m_dataSet.DisableControls();
        m_dataSet.Tag = DuplicatingTag;
    }
    ~DuplicatingScope()
    {
        m_dataSet.Tag = 0;
        m_dataSet.EnableControls();
    }
    DuplicatingScope(const DuplicatingScope &) = delete;
    DuplicatingScope &operator=(const DuplicatingScope &) = delete;

private:
    TDataSet &m_dataSet;
};

} // namespace

QString GetActiveIndexFields(TTable &table)
{
    table.UpdateIndexDefs();
    if (!table.IndexFieldNames().isEmpty())
        return table.IndexFieldNames();
    return table.IndexFieldList().join(QLatin1Char(';'));
}

bool HasSingleFieldIndex(TTable &table, const QString &fieldName, bool caseSensitive)
{
    table.UpdateIndexDefs();
    // The whole field list must equal the name, so an index on "A;B" does not match "A". The
    // negation binds before the comparison: caseSensitive true wants an index without
    // ixCaseInsensitive, false one with it.
    for (const TIndexDef &def : table.IndexDefs().list())
        if (def.Fields == fieldName && !def.Options.testFlag(ixCaseInsensitive) == caseSensitive)
            return true;
    return false;
}

void GetMasterKeyFields(TTable &table, QList<TField *> &list)
{
    list.clear();
    if (!table.MasterSource())
        return;
    const qsizetype count = splitFieldNames(table.MasterFields()).size();
    const QStringList indexFields = splitFieldNames(GetActiveIndexFields(table));
    // Master fields pair with the leading index fields by position: two master fields and an index
    // on X;Y;Z give X and Y.
    for (const QString &name : indexFields.mid(0, count)) {
        TField *field = table.FindField(name);
        Assert(field != nullptr, QStringLiteral("Udaj ") + name + QStringLiteral(" nenalezen"), kDataSetRoutinesUnit);
        list << field;
    }
}

bool HasFilterDefined(const TDataSet &dataSet)
{
    // Tells whether a filter exists, not whether Filtered is on; the filter text counts for a
    // TTable only.
    if (dynamic_cast<const TTable *>(&dataSet))
        return bool(dataSet.OnFilterRecord()) || !dataSet.Filter().isEmpty();
    return bool(dataSet.OnFilterRecord());
}

bool IsDataSetEmpty(const TDataSet &dataSet)
{
    return !dataSet.Active() || (dataSet.Bof() && dataSet.Eof());
}

bool GridShowsField(const TField *field, const TDBGrid &grid)
{
    return field && grid.DataModel()->ColumnOf(field) >= 0;
}

QString FieldNamesToStr(const QList<TField *> &fields, const QString &sep)
{
    QStringList names;
    for (const TField *f : fields)
        names << f->FieldName();
    return names.join(sep);
}

QString GetDataSetCaption(const TDataSet &dataSet)
{
    if (const auto *table = dynamic_cast<const TFTable *>(&dataSet); table && table->DisplayLabel != table->TableName())
        return table->DisplayLabel;
    if (const auto *table = dynamic_cast<const TTable *>(&dataSet))
        return table->TableName();
    return dataSet.Name;
}

bool IsQuotedLiteralField(const TField *field)
{
    if (!field)
        return false;
    switch (field->DataType()) {
    case ftString:
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftMemo:
        return true;
    default:
        return false;
    }
}

bool IsPlainDataField(const TField *field)
{
    return field && field->FieldKind() == fkData && field->DataType() != ftMemo && field->DataType() != ftBlob &&
           field->DataType() != ftGraphic;
}

bool CanDuplicateField(TField *field)
{
    if (!field || !field->CanModify())
        return false;
    bool canDuplicate = true;
    if (auto *table = dynamic_cast<TFTable *>(field->DataSet()); table && table->OnAskCanDuplicate)
        table->OnAskCanDuplicate(*table, *field, canDuplicate);
    return canDuplicate;
}

double GetFieldFloat(const TField &field)
{
    if (field.IsNull())
        return 0;
    if (isNumericType(field.DataType()))
        return field.AsFloat();
    return StrToFloatZero(field.AsString());
}

// Null yields a start value; otherwise a number grows by 1, a date by one day, and a Boolean
// flips. The field supplies only its type and size and is not changed.
QVariant IncFieldValue(const TField &field, const QVariant &value)
{
    const bool null = !value.isValid() || value.isNull();
    switch (field.DataType()) {
    case ftString:
        // A null string becomes zeros over the field's full size. A longer result loses characters
        // on the left: 1000 for a field of size 3 is returned as 000.
        return null ? QString(field.Size(), QLatin1Char('0')) : IncNumberText(value.toString()).right(field.Size());
    case ftSmallint:
    case ftInteger:
        return null ? 0 : value.toInt() + 1;
    case ftBoolean:
        return null ? false : !value.toBool();
    case ftFloat:
    case ftCurrency:
        return null ? 0.0 : value.toDouble() + 1;
    case ftDate:
        return null ? GetCurrentYearStart() : value.toDate().addDays(1);
    case ftDateTime:
        return null ? QDateTime(GetCurrentYearStart(), QTime(0, 0)) : value.toDateTime().addDays(1);
    default:
        Assert(false, QStringLiteral("neznamy typ v IncFieldValue"), kDataSetRoutinesUnit);
        return QVariant();
    }
}

QVariantList GetRecordAsVariant(const TDataSet &dataSet)
{
    QVariantList values;
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        values << dataSet.Fields(i)->Value();
    return values;
}

void SetRecordFromVariant(TDataSet &dataSet, const QVariantList &values)
{
    // Values are matched by position, so the list must follow the same field order; a shorter list
    // leaves the remaining fields untouched.
    for (int i = 0; i < dataSet.FieldCount() && i < values.size(); ++i) {
        TField *field = dataSet.Fields(i);
        if (!field->CanModify())
            continue;
        if (!values[i].isValid() || values[i].isNull())
            field->Clear();
        else
            field->SetValue(values[i]);
    }
}

bool VariantsEqual(const QVariant &a, const QVariant &b)
{
    const bool arrayA = a.typeId() == QMetaType::QVariantList;
    const bool arrayB = b.typeId() == QMetaType::QVariantList;
    if (arrayA != arrayB)
        return false;
    if (arrayA) {
        const QVariantList la = a.toList();
        const QVariantList lb = b.toList();
        // Lists match only when non-empty, of equal length and equal element by element; nested
        // lists follow the same rules.
        if (la.isEmpty() || la.size() != lb.size())
            return false;
        for (qsizetype i = 0; i < la.size(); ++i)
            if (!VariantsEqual(la[i], lb[i]))
                return false;
        return true;
    }
    // An invalid variant equals only another invalid one.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return a == b;
}

void CopyRecordValues(const TDataSet &source, TDataSet &dest)
{
    for (int i = 0; i < source.FieldCount(); ++i) {
        const TField *from = source.Fields(i);
        // Null fields are passed over, so the destination keeps what it has there; source fields
        // it lacks are ignored.
        if (from->IsNull())
            continue;
        if (TField *to = dest.FindField(from->FieldName()))
            to->SetValue(from->Value());
    }
}

std::unique_ptr<TTable> OpenTableOrNil(TDatabase &database, const QString &databaseName, const QString &tableName)
{
    auto table = std::make_unique<TTable>(&database);
    try {
        table->SetDatabaseName(databaseName);
        table->SetTableName(tableName);
        table->Open();
    } catch (...) {
        // Whatever was thrown, the half-prepared table is freed here and the caller sees only
        // null.
        return nullptr;
    }
    return table;
}

void FillNullNumbers(TTable &table, const QStringList *fieldNames)
{
    Assert(table.Active(), QStringLiteral("tabulka musi byt otevrena"), kDataSetRoutinesUnit);
    QList<TField *> fields;
    for (int i = 0; i < table.FieldCount(); ++i)
        if (!fieldNames || fieldNames->contains(table.Fields(i)->FieldName(), Qt::CaseInsensitive))
            fields << table.Fields(i);
    HourglassScope hourglass;
    for (table.First(); !table.Eof(); table.Next()) {
        for (TField *field : fields) {
            if (!field->IsNull())
                continue;
            QVariant zero;
            if (field->DataType() == ftBoolean)
                zero = false;
            else if (isNumericType(field->DataType()))
                zero = 0;
            else
                continue;
            // Editing starts at the first null that can be filled, so a record without one is
            // neither edited nor posted.
            if (table.State() != dsEdit)
                table.Edit();
            field->SetValue(zero);
        }
        if (table.State() == dsEdit)
            table.Post();
    }
}

void FillNullNumbersIn(TDatabase &database, const QString &databaseName, const QString &tableName,
                       const QStringList *fieldNames)
{
    if (auto table = OpenTableOrNil(database, databaseName, tableName))
        FillNullNumbers(*table, fieldNames);
}

bool FlushDataSet(TDataSet &dataSet)
{
    try {
        if (dataSet.State() == dsEdit || dataSet.State() == dsInsert)
            dataSet.Post();
        dataSet.Refresh();
        return true;
    } catch (...) {
        return false;
    }
}

bool DuplicateFieldValue(TDataSet &dataSet, TField &field, const TDuplicateQueryEvent &onDuplicateQuery)
{
    if (!IsPlainDataField(&field))
        return false;
    std::optional<QVariant> previous;
    // Covers the rest of the function, including the query and the final SetValue. The tag must be
    // set before Cancel: TFTable::DoAfterCancel ends append mode unless it finds 100.
    DuplicatingScope scope(dataSet);
    {
        // Reading the previous record means cancelling the entry, so all values are kept first and
        // put back once the state is re-entered.
        const QVariantList saved = GetRecordAsVariant(dataSet);
        bool wasEdit = dataSet.State() == dsEdit;
        const bool wasInsert = dataSet.State() == dsInsert;
        // Read before Cancel ends the state; it tells an append from an insert between records, as
        // each needs its own way back.
        const bool atEnd = wasInsert && dataSet.Eof();
        dataSet.Cancel();
        if (atEnd) {
            dataSet.Last(); // a cancelled append leaves the cursor where the append started
            previous = field.Value();
        } else if (dataSet.MoveBy(-1) == -1) {
            // Reached only when the cursor really moved back. On the first record previous stays
            // unset, the entry is still restored and the function returns false.
            previous = field.Value();
            dataSet.Next();
            // A data set that was only browsing is thereby put into edit mode, so SetValue below
            // can write; after an insert the flag stays false and Insert is called again.
            wasEdit = !wasInsert;
        }
        if (wasEdit)
            dataSet.Edit();
        else if (atEnd)
            dataSet.Append();
        else if (wasInsert)
            dataSet.Insert();
        if (wasEdit || atEnd || wasInsert)
            SetRecordFromVariant(dataSet, saved);
    }
    // Only a missing previous record stops here; a null value found there goes on to the query and
    // is copied.
    if (!previous)
        return false;
    bool allowed = true;
    if (onDuplicateQuery)
        onDuplicateQuery(field, *previous, allowed);
    if (!allowed)
        return false;
    field.SetValue(*previous);
    return true;
}
