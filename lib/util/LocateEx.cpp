#include "lib/util/LocateEx.h"

#include "platform/db/TTable.h"

#include <exception>

namespace {

const char *const closedTable = "Nelze provést hledání nad zavřenou tabulkou (%1).";
const char *const editedTable = "Nelze provést hledání nad rozeditovanou tabulkou (%1).";
const char *const calculatedWhileEdited = "Nelze provést hledání %1 nad tabulkou (%2) se změněným záznamem.";

bool isEditing(const TDataSet &dataSet)
{
    return dataSet.State() == dsEdit || dataSet.State() == dsInsert || dataSet.State() == dsSetKey;
}

QString exceptionText(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const Exception *>(&e))
        return own->Message();
    return QString::fromLocal8Bit(e.what());
}

// A second cursor on the table's stored records with its order and, unless ignored, its master link
// and filter; it has no calculated fields, so only stored fields can be read through it.
QVariant lookupInClone(TTable &table, const QString &keyFields, const QVariant &keyValues, const QString &resultFields,
                       bool ignoreMaster, bool ignoreFilter)
{
    TTable clone(table.Database());
    clone.SetDatabaseName(table.DatabaseName());
    clone.SetTableName(table.TableName());
    if (!table.IndexFieldNames().isEmpty())
        clone.SetIndexFieldNames(table.IndexFieldNames());
    else
        clone.SetIndexName(table.IndexName());
    if (!ignoreMaster && table.MasterSource()) {
        clone.SetMasterSource(table.MasterSource());
        clone.SetMasterFields(table.MasterFields());
    }
    clone.Open();
    // The filter goes on once the fields exist, as its handler reads them.
    if (!ignoreFilter) {
        clone.SetOnFilterRecord(table.OnFilterRecord());
        clone.SetFilterOptions(table.FilterOptions());
        clone.SetFilter(table.Filter());
        clone.SetFiltered(table.Filtered());
    }
    return clone.Lookup(keyFields, keyValues, resultFields);
}

} // namespace

bool LocateExStart(TTable &dataSet, const QString &keyFields, const QVariant &keyValues, TLocateOptions options,
                   TLocateExParams &params)
{
    auto refuse = [&](const char *text) {
        params.IgnoreMaster = params.IgnoreFilter = params.DisableControls = params.RestorePosition = false;
        throw ELocateEx(QString::fromUtf8(text).arg(dataSet.Name));
    };
    if (!dataSet.Active())
        refuse(closedTable);
    if (isEditing(dataSet))
        refuse(editedTable);

    if (params.RestorePosition)
        params.Bookmark = dataSet.GetBookmark();
    params.MasterSource = nullptr;
    if (params.IgnoreMaster) {
        params.MasterSource = dataSet.MasterSource();
        if (params.MasterSource)
            dataSet.SetMasterSource(nullptr);
    }
    params.WasFiltered = params.IgnoreFilter && dataSet.Filtered();
    if (params.WasFiltered)
        dataSet.SetFiltered(false);
    if (params.DisableControls)
        dataSet.DisableControls();
    try {
        return dataSet.Locate(keyFields, keyValues, options);
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &e) {
        throw ELocateEx(QStringLiteral("Záznam nelze vyhledat.\n") + exceptionText(e));
    }
}

void LocateExEnd(TTable &dataSet, TLocateExParams &params)
{
    if (params.IgnoreMaster && params.MasterSource)
        dataSet.SetMasterSource(params.MasterSource);
    if (params.IgnoreFilter && params.WasFiltered)
        dataSet.SetFiltered(true);
    if (params.RestorePosition && dataSet.BookmarkValid(params.Bookmark))
        dataSet.GotoBookmark(params.Bookmark);
    if (params.DisableControls)
        dataSet.EnableControls();
}

namespace {

bool anyCalculated(const TTable &table, const QString &resultFields)
{
    for (const QString &name : splitFieldNames(resultFields))
        if (const TField *field = table.FindField(name); field && field->Calculated())
            return true;
    return false;
}

// The master link and the filter switched off on the table itself, for calculated result fields,
// which only the table computes; master link, filter and position are restored afterwards.
QVariant lookupInPlace(TTable &table, const QString &keyFields, const QVariant &keyValues, const QString &resultFields,
                       bool ignoreMaster, bool ignoreFilter)
{
    const TBookmark bookmark = table.GetBookmark();
    // Switching the master link and the filter must not run the calculated fields on the way.
    const TDataSet::TDataSetNotifyEvent calcFields = table.OnCalcFields;
    table.OnCalcFields = nullptr;
    TDataSource *master = nullptr;
    bool filterOff = false;
    std::exception_ptr failure;
    QVariant found;
    try {
        if (ignoreMaster && table.MasterSource()) {
            master = table.MasterSource();
            table.SetMasterSource(nullptr);
        }
        if (ignoreFilter && table.Filtered()) {
            table.SetFiltered(false);
            filterOff = true;
        }
        table.OnCalcFields = calcFields;
        found = table.Lookup(keyFields, keyValues, resultFields);
    } catch (...) {
        failure = std::current_exception();
    }
    table.OnCalcFields = calcFields;
    if (master)
        table.SetMasterSource(master);
    if (filterOff)
        table.SetFiltered(true);
    if (table.BookmarkValid(bookmark))
        table.GotoBookmark(bookmark);
    if (failure)
        std::rethrow_exception(failure);
    return found;
}

} // namespace

QVariant LookupEx(TTable &table, const QString &keyFields, const QVariant &keyValues, const QString &resultFields,
                  const QVariant &defaultValue, bool ignoreMaster, bool ignoreFilter)
{
    if (!table.Active())
        throw ELookupEx(QString::fromUtf8(closedTable).arg(table.Name));

    if (isEditing(table)) {
        // The record being edited must not move: read through a second cursor.
        const TField *single = table.FindField(resultFields);
        if (single && single->Calculated())
            throw ELookupEx(QString::fromUtf8(calculatedWhileEdited).arg(resultFields, table.Name));
        const QVariant found = lookupInClone(table, keyFields, keyValues, resultFields, ignoreMaster, ignoreFilter);
        return found.isNull() ? defaultValue : found;
    }

    // A plain lookup reads without moving; past the master range or the filter a second cursor reads,
    // so that the table, its grids and its detail tables see nothing.
    const bool pastLimits = (ignoreMaster && table.MasterSource()) || (ignoreFilter && table.Filtered());
    QVariant found;
    try {
        if (!pastLimits)
            found = table.Lookup(keyFields, keyValues, resultFields);
        else if (anyCalculated(table, resultFields))
            found = lookupInPlace(table, keyFields, keyValues, resultFields, ignoreMaster, ignoreFilter);
        else
            found = lookupInClone(table, keyFields, keyValues, resultFields, ignoreMaster, ignoreFilter);
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &e) {
        throw ELookupEx(QStringLiteral("Hodnotu nelze vyhledat.\n") + exceptionText(e));
    }
    return found.isNull() ? defaultValue : found;
}
