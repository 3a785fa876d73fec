#include "data/bo/TTblInfo.h"

#include "platform/db/TTable.h"

namespace {
// A primary index is always unique; the engine reports it so.
TIndexOptions normalised(TIndexOptions options)
{
    if (options & ixPrimary)
        options |= ixUnique;
    return options;
}
} // namespace

TTblInfo::TTblInfo(const QString &databaseName, const QString &tableName)
    : m_databaseName(databaseName)
    , m_tableName(tableName)
{}

void TTblInfo::AddField(const QString &name, TFieldType dataType, int size)
{
    m_fields.append(TTblFieldInfo{name, dataType, size});
}

void TTblInfo::AddIndex(const QString &name, const QString &fields, TIndexOptions options)
{
    m_indexes.append(TTblIndexInfo{name, fields, normalised(options)});
}

const TTblFieldInfo *TTblInfo::FindField(const QString &name) const
{
    for (const TTblFieldInfo &f : m_fields)
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const TTblIndexInfo *TTblInfo::FindIndex(const QString &name) const
{
    for (const TTblIndexInfo &i : m_indexes)
        if (i.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

bool TTblInfo::HasField(const QString &name, TFieldType dataType, int size) const
{
    const TTblFieldInfo *f = FindField(name);
    return f && f->DataType == dataType && f->Size == size;
}

bool TTblInfo::HasIndex(const QString &name, const QString &fields, TIndexOptions options) const
{
    const TTblIndexInfo *i = FindIndex(name);
    return i && i->Fields == fields && i->Options == normalised(options);
}

bool TTblInfo::matchesIndex(const TIndexDef &stored) const
{
    const TTblIndexInfo *described = FindIndex(stored.Name);
    if (!described)
        return false;
    // The engine keeps case-insensitivity only as the collation of text columns.
    TIndexOptions expected = described->Options;
    if (expected & ixCaseInsensitive) {
        bool anyText = false;
        for (const QString &name : splitFieldNames(described->Fields)) {
            const TTblFieldInfo *f = FindField(name);
            anyText = anyText || (f && isTextType(f->DataType));
        }
        if (!anyText)
            expected &= ~TIndexOptions(ixCaseInsensitive);
    }
    return described->Fields == stored.Fields && expected == normalised(stored.Options);
}

bool TTblInfo::Matches(TTable &table) const
{
    const bool wasActive = table.Active();
    if (!wasActive)
        table.Open();
    bool result = true;
    for (const TFieldDef &def : table.FieldDefs().list()) {
        // The engine does not keep the block size of a memo: any memo matches a described memo.
        const TTblFieldInfo *described = FindField(def.Name);
        const int size = def.DataType == ftMemo && described ? described->Size : def.Size;
        result = result && HasField(def.Name, def.DataType, size);
    }
    table.UpdateIndexDefs();
    for (const TIndexDef &def : table.IndexDefs().list())
        result = result && matchesIndex(def);
    if (!wasActive)
        table.Close();
    return result;
}
