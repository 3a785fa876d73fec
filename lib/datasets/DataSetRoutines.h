#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class TDatabase;
class TDataSet;
class TDBGrid;
class TField;
class TTable;

// Small routines over datasets and fields used by the data modules and controls.

// Index and field queries.
QString GetActiveIndexFields(TTable &table);
bool HasSingleFieldIndex(TTable &table, const QString &fieldName, bool caseSensitive);
void GetMasterKeyFields(TTable &table, QList<TField *> &list);
bool HasFilterDefined(const TDataSet &dataSet);
bool IsDataSetEmpty(const TDataSet &dataSet);
bool GridShowsField(const TField *field, const TDBGrid &grid);
QString FieldNamesToStr(const QList<TField *> &fields, const QString &sep);
// The readable name of a dataset in messages: a TFTable's display label when it differs from its
// table name (also an empty one), else the table name, else the component name.
QString GetDataSetCaption(const TDataSet &dataSet);
bool IsQuotedLiteralField(const TField *field);
// A stored field that is not a BLOB: what sorting, tab stops and duplication work with.
bool IsPlainDataField(const TField *field);
inline bool IsOrderableField(const TField *field)
{
    return IsPlainDataField(field);
}
// The field can be modified now and the table's OnAskCanDuplicate handler does not refuse.
bool CanDuplicateField(TField *field);
double GetFieldFloat(const TField &field);

// Values and records.
QVariant IncFieldValue(const TField &field, const QVariant &value);
QVariantList GetRecordAsVariant(const TDataSet &dataSet);
void SetRecordFromVariant(TDataSet &dataSet, const QVariantList &values);
bool VariantsEqual(const QVariant &a, const QVariant &b);
void CopyRecordValues(const TDataSet &source, TDataSet &dest);
std::unique_ptr<TTable> OpenTableOrNil(TDatabase &database, const QString &databaseName, const QString &tableName);
// Null Boolean, float and integer fields of every record (only those named, when names are given)
// become false or 0.
void FillNullNumbers(TTable &table, const QStringList *fieldNames = nullptr);
void FillNullNumbersIn(TDatabase &database, const QString &databaseName, const QString &tableName,
                       const QStringList *fieldNames = nullptr);
// Posts a pending change and re-reads the dataset; false on any failure.
bool FlushDataSet(TDataSet &dataSet);

// Asked before a value of the previous record is copied; may refuse by clearing Allowed.
using TDuplicateQueryEvent = std::function<void(TField &field, const QVariant &value, bool &allowed)>;
// Copies Field's value of the previous record into the record being entered; the data set's Tag is
// 100 meanwhile.
bool DuplicateFieldValue(TDataSet &dataSet, TField &field, const TDuplicateQueryEvent &onDuplicateQuery = {});
constexpr int DuplicatingTag = 100;
