#include "platform/db/TTable.h"

#include "platform/db/CzechCollation.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/KeptStatement.h"
#include "platform/db/KeySets.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace {
TBookmark bookmarkOf(qint64 rowid)
{
    TBookmark b(8, Qt::Uninitialized);
    for (int i = 7; i >= 0; --i, rowid >>= 8)
        b[i] = char(rowid & 0xff);
    return b;
}

qint64 rowidOf(const TBookmark &b)
{
    qint64 rowid = 0;
    for (int i = 0; i < 8 && i < b.size(); ++i)
        rowid = (rowid << 8) | quint8(b[i]);
    return rowid;
}

int typeRank(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::QString:
        return 2;
    case QMetaType::QByteArray:
        return 3;
    default:
        return 1;
    }
}

// A number of a key as a double, as QVariant::toDouble gives it, without its general conversion for
// the kinds a row holds (a write compares its key with the master's and its neighbours').
double keyNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
        return *static_cast<const int *>(v.constData());
    case QMetaType::LongLong:
        return double(*static_cast<const qlonglong *>(v.constData()));
    case QMetaType::Double:
        return *static_cast<const double *>(v.constData());
    default:
        return v.toDouble();
    }
}

// Two values of a key that are the same stored value (exactly: a range of one key).
bool sameKeyValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.typeId() == b.typeId() && a == b;
}

constexpr const char *primarySuffix = "$";
constexpr const char *exactSuffix = "$exact"; // after an index's name: its twin in the columns' collation

// Places numbered from the end: the last row's is just below FromEndPlaces, and any place from
// ProvisionalPlaces on is such a place (a table of more rows than that is not met).
constexpr int FromEndPlaces = 1 << 30;
constexpr int ProvisionalPlaces = 1 << 29;
// The provisional place of a row found by its key after a write, far from the end (the rows before it
// are not counted): room for as many rows before it and after it as a table is met with.
constexpr int SeekPlaces = 3 << 28;
constexpr qint64 PageRows = 512;
// The rows a step of a search by key reads together on a server (TTable::lowerBound).
constexpr int ProbesOnServer = 32;
// The most rows whose columns the cursor keeps as its page.
constexpr int LongestPage = 2048;
} // namespace

// Follows the master data source: a scroll or a change of a linked master field re-ranges the detail.
class TTable::MasterLink : public TDataLink
{
public:
    explicit MasterLink(TTable &table)
        : m_table(table)
    {}
    const QList<TField *> &fields() const
    {
        static const QList<TField *> none;
        const TDataSet *master = DataSet();
        if (!master || !master->Active())
            return none;
        // Asked at every new detail record, every write and every change of a master's field: the fields
        // are looked up again only when the master's fields or the names change.
        if (m_fieldsOf != master || m_fieldsVersion != master->FieldsVersion() ||
            m_namesOf != m_table.m_masterFields) {
            QList<TField *> list;
            const QStringList names = splitFieldNames(m_table.m_masterFields);
            list.reserve(names.size());
            for (const QString &name : names)
                list << master->FieldByName(name);
            m_fields = std::move(list);
            m_fieldsOf = master;
            m_fieldsVersion = master->FieldsVersion();
            m_namesOf = m_table.m_masterFields;
        }
        return m_fields;
    }

protected:
    void ActiveChanged() override { m_table.masterChanged(); }
    void CheckBrowseMode() override
    {
        if (m_table.Active())
            m_table.CheckBrowseMode();
    }
    void RecordChanged(TField *field) override
    {
        if (DataSource()->State() == dsSetKey)
            return;
        if (!field || fields().contains(field))
            m_table.masterChanged();
    }

private:
    TTable &m_table;
    mutable const TDataSet *m_fieldsOf = nullptr;
    mutable quint64 m_fieldsVersion = 0;
    mutable QString m_namesOf;
    mutable QList<TField *> m_fields;
};

// The statements that count the rows before a key (its place in the order): after a key whose first
// value is set (it bounds the range of the index), after one whose first value is null, and the rows whose
// first value is null where a scan meets them last (values read from high to low; counted in seek).
struct TTable::Keyset
{
    std::unique_ptr<DbStatement> seek;
    std::unique_ptr<DbStatement> null;
    std::unique_ptr<DbStatement> nulls;
    bool counts = false; // a count of the rows, not the rows
};

TTable::TTable(TDatabase *database)
    : m_database([this] { closeForGoneDatabase(); })
    , m_masterLink(std::make_unique<MasterLink>(*this))
{
    m_database = database;
}

// A table of a window outlives the database of a company that is closed: it closes with it.
void TTable::closeForGoneDatabase()
{
    try {
        Close();
    } catch (const std::exception &e) {
        qWarning("TTable <%s>: %s", qPrintable(m_tableName), e.what());
    }
}

TTable::~TTable()
{
    try {
        Close();
    } catch (...) {
        // a failing release of the lock table must not escape destruction
    }
    m_masterLink.reset();
}

TDatabase *TTable::database() const
{
    if (!m_database)
        throw EDatabaseError(QStringLiteral("Tabulka '%1' nemá databázi").arg(m_tableName));
    return m_database;
}

void TTable::checkInactive() const
{
    if (Active())
        throw EDatabaseError(QStringLiteral("Nelze provést operaci na otevřené datové sadě"));
}

void TTable::SetDatabase(TDatabase *database)
{
    checkInactive();
    m_database = database;
}

void TTable::SetDatabaseName(const QString &name)
{
    checkInactive();
    m_databaseName = name;
}

void TTable::SetTableName(const QString &name)
{
    checkInactive();
    m_tableName = name;
}

void TTable::SetExclusive(bool value)
{
    checkInactive();
    m_exclusive = value;
}

void TTable::SetReadOnly(bool value)
{
    checkInactive();
    m_readOnly = value;
}

bool TTable::CanModify() const
{
    return Active() && !m_readOnly;
}

QString TTable::qualifiedName() const
{
    return QuoteIdentifier(m_schema) + QLatin1Char('.') + QuoteIdentifier(m_ident);
}

// --- opening

void TTable::InternalOpen()
{
    TDatabase *db = database();
    m_rowBlocks = TStoredRowBlocks(TDatabaseEngine::rowChunksOf(*db));
    m_schema = db->SchemaFor(m_databaseName);
    m_ident = TDatabase::TableIdentifier(m_tableName);
    m_tableKey = TDatabase::TableKey(m_schema, m_ident);
    QList<TColumnInfo> columns;
    QList<TIndexInfo> indexes;
    // Read once the table is held, so that no change of its definition comes between; a table that is not
    // there is known by having no columns.
    db->RegisterOpen(m_schema, m_ident, m_exclusive);
    m_registered = true;
    if (db->LockHooks().AcquireTable) {
        db->LockHooks().AcquireTable(db->FolderOfSchema(m_schema), m_ident, m_exclusive);
        m_tableLocked = true;
    }
    db->ReadTable(m_schema, m_ident, columns, indexes);
    if (columns.isEmpty())
        throw EDatabaseError(QStringLiteral("Tabulka '%1' neexistuje").arg(m_tableName));
    applyColumns(columns);
    applyIndexes(indexes);
    m_storedIndexes = indexes;
    prepareStatements();
    makeKeyParts();
    buildIndexList();
    buildWindow();
}

void TTable::InternalClose()
{
    if (!m_lockedKey.isEmpty())
        InternalCancel(); // a record closed while edited gives its lock back
    m_readStmt.reset();
    m_readManyStmt.reset();
    m_defined = false;
    m_firstPageStmt.reset();
    m_lastPageStmt.reset();
    m_stretchStmts.clear();
    m_countBefore.reset();
    m_countStmt.reset();
    m_pagingCache.clear();
    m_pagingSql.clear();
    m_pagingForms.clear();
    m_equalRangeForms.clear();
    m_filterWhere.clear();
    m_filterExact = false;
    m_filterParams.clear();
    m_rangeWhere.clear();
    m_rangeParams.clear();
    m_page.clear();
    m_page.shrink_to_fit();
    m_rowBlocks = TStoredRowBlocks();
    m_pageColumns.reset();
    m_pageLayout.reset();
    (void)TakeColumnsRead(); // the next opening's walks start afresh
    m_insertStmt.reset();
    m_plainInsertStmt.reset();
    m_updateStmts.clear();
    m_storedIndexes.clear();
    m_index.clear();
    m_index.shrink_to_fit();
    m_visible.clear();
    m_visible.shrink_to_fit();
    m_cachedRow = -1;
    if (m_registered) {
        m_registered = false;
        m_database->UnregisterOpen(m_schema, m_ident, m_exclusive);
    }
    if (m_tableLocked) {
        m_tableLocked = false;
        if (m_database->LockHooks().ReleaseTable)
            m_database->LockHooks().ReleaseTable(m_database->FolderOfSchema(m_schema), m_ident, m_exclusive);
    }
}

void TTable::readFieldDefs()
{
    applyColumns(database()->Columns(m_schema, m_ident));
}

void TTable::applyColumns(const QList<TColumnInfo> &columns)
{
    m_pagingForms.clear(); // their texts name the columns
    m_equalRangeForms.clear();
    m_storedColumns = columns;
    FieldDefs().Clear();
    for (const TColumnInfo &column : columns) {
        TFieldDef def = TFieldDef::fromColumn(column.name, column.declaredType);
        def.Required = column.notNull;
        def.DefaultValue = TFieldDef::defaultFromColumn(column.defaultLiteral);
        if (isTextType(def.DataType))
            def.Collation = column.collation;
        FieldDefs().Add(def);
    }
}

void TTable::UpdateFieldDefs()
{
    checkInactive();
    TDatabase *db = database();
    m_schema = db->SchemaFor(m_databaseName);
    m_ident = TDatabase::TableIdentifier(m_tableName);
    readFieldDefs();
}

void TTable::UpdateIndexDefs()
{
    TDatabase *db = database();
    const QString schema = Active() ? m_schema : db->SchemaFor(m_databaseName);
    applyIndexes(db->Indexes(schema, TDatabase::TableIdentifier(m_tableName)));
}

void TTable::applyIndexes(const QList<TIndexInfo> &indexes)
{
    m_indexDefs = readIndexes(indexes);
}

TIndexDefs TTable::readIndexes(const QList<TIndexInfo> &indexes) const
{
    const QString prefix = TDatabase::TableIdentifier(m_tableName) + QLatin1String(primarySuffix);
    QList<TIndexDef> found;
    for (auto it = indexes.crbegin(); it != indexes.crend(); ++it) { // newest first, as they always came
        const TIndexInfo &index = *it;
        if (!index.name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        TIndexDef def;
        def.Name = index.name.mid(prefix.size());
        if (def.Name.endsWith(QLatin1String(exactSuffix), Qt::CaseInsensitive))
            continue; // the exact twin of a case-blind index
        if (index.unique)
            def.Options |= ixUnique;
        if (def.Name.isEmpty())
            def.Options |= ixPrimary;
        QStringList fields;
        for (const TIndexInfo::Part &part : index.parts) {
            fields << part.column;
            if (part.descending)
                def.Options |= ixDescending;
            if (part.collation.compare(QLatin1String("CS_CI"), Qt::CaseInsensitive) == 0 ||
                part.collation.compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0)
                def.Options |= ixCaseInsensitive;
        }
        def.Fields = fields.join(QLatin1Char(';'));
        found << def;
    }
    std::stable_sort(found.begin(), found.end(), [](const TIndexDef &a, const TIndexDef &b) {
        return (a.Options & ixPrimary) && !(b.Options & ixPrimary);
    });
    TIndexDefs defs;
    for (const TIndexDef &d : found)
        defs.Add(d.Name, d.Fields, d.Options);
    return defs;
}

QString TTable::selectColumns() const
{
    QStringList columns;
    for (const TFieldDef &def : FieldDefs().list())
        columns << QuoteIdentifier(def.Name);
    return columns.join(QLatin1Char(','));
}

// The columns of the pages: those the walk reads, or all.
QString TTable::pageColumns() const
{
    if (!m_pageColumns)
        return selectColumns();
    QStringList columns;
    const QList<TFieldDef> &defs = FieldDefs().list();
    for (int i = 0; i < defs.size(); ++i)
        if (size_t(i) < m_pageColumns->size() && (*m_pageColumns)[size_t(i)])
            columns << QuoteIdentifier(defs[i].Name);
    return columns.join(QLatin1Char(','));
}

// Before the next page of a walk: after half a page or more of records that read only some columns, the
// pages read those and the key; otherwise every column.
void TTable::choosePageColumns()
{
    const TColumnsRead read = TakeColumnsRead();
    std::shared_ptr<const std::vector<char>> wanted;
    if (!read.all && read.records >= quint64(PageRows / 2)) {
        auto columns = std::make_shared<std::vector<char>>(size_t(FieldDefs().Count()), 0);
        for (size_t i = 0; i < read.columns.size() && i < columns->size(); ++i)
            (*columns)[i] = read.columns[i];
        for (const KeyPart &p : m_keyParts)
            (*columns)[size_t(p.column)] = 1;
        if (std::find(columns->begin(), columns->end(), 0) != columns->end())
            wanted = std::move(columns);
    }
    const bool same = wanted == m_pageColumns || (wanted && m_pageColumns && *wanted == *m_pageColumns);
    if (same)
        return;
    m_pageColumns = std::move(wanted);
    m_pageLayout.reset();
    if (m_pageColumns) {
        auto layout = std::make_shared<std::vector<int>>(m_pageColumns->size(), -1);
        int at = 0;
        for (size_t i = 0; i < layout->size(); ++i)
            if ((*m_pageColumns)[i])
                (*layout)[i] = at++;
        m_pageLayout = std::move(layout);
    }
    stashPaging();
}

// A field wants a column the pages leave out: they read every column again, from the next page on.
void TTable::readAllColumns()
{
    if (!m_pageColumns)
        return;
    m_pageColumns.reset();
    m_pageLayout.reset();
    stashPaging();
    m_page.clear();
}

void TTable::prepareStatements()
{
    // Both prepared when first needed: many tables opened are read only by their pages.
    m_readStmt.reset();
    m_readManyStmt.reset();
    m_defined = true;
}

QStringList TTable::IndexFieldList() const
{
    if (!m_indexFieldNames.isEmpty())
        return splitFieldNames(m_indexFieldNames);
    const TIndexDef *def = m_indexName.isEmpty() ? m_indexDefs.Primary() : m_indexDefs.Find(m_indexName);
    return def ? def->FieldList() : QStringList();
}

TField *TTable::IndexFields(int index) const
{
    return FieldByName(IndexFieldList().at(index));
}

void TTable::makeKeyParts()
{
    TIndexOptions options;
    if (m_indexFieldNames.isEmpty()) {
        const TIndexDef *def = m_indexName.isEmpty() ? m_indexDefs.Primary() : m_indexDefs.Find(m_indexName);
        if (!def && !m_indexName.isEmpty())
            throw EDatabaseError(QStringLiteral("Index '%1' nenalezen").arg(m_indexName));
        if (def)
            options = def->Options;
    }
    m_keyParts.clear();
    m_keyFields.clear();
    stashPaging();
    // The pages of another order need its key's columns: they read every column until a walk narrows them.
    if (m_pageColumns) {
        m_pageColumns.reset();
        m_pageLayout.reset();
        m_page.clear();
    }
    for (const QString &name : IndexFieldList()) {
        const int column = FieldDefs().IndexOf(name);
        if (column < 0)
            throw EDatabaseError(QStringLiteral("Pole '%1' nenalezeno").arg(name));
        const bool text = isTextType(FieldDefs().Items(column).DataType);
        m_keyParts << KeyPart{column, text, text && options.testFlag(ixCaseInsensitive),
                              options.testFlag(ixDescending)};
    }
    m_keyUnique = m_indexFieldNames.isEmpty() && (options & (ixUnique | ixPrimary));
}

// The index order, or its reverse.
QString TTable::orderBy(bool backward) const
{
    QStringList terms;
    for (const KeyPart &p : m_keyParts) {
        QString term = QuoteIdentifier(FieldDefs().Items(p.column).Name);
        if (p.text)
            term += p.caseInsensitive ? QStringLiteral(" COLLATE CS_CI") : QStringLiteral(" COLLATE CS");
        if (p.descending != backward)
            term += QStringLiteral(" DESC");
        terms << term;
    }
    terms << (backward ? QStringLiteral("rowid DESC") : QStringLiteral("rowid"));
    return terms.join(QLatin1Char(','));
}

void TTable::buildIndexList()
{
    TDatabase *db = database();
    m_version = db->TableVersion(m_tableKey);
    m_seenChanges = db->ChangeCount();
    m_cachedRow = -1;
    m_keptRow = -1;
    m_index.clear();
    m_page.clear();
    m_pageStart = 0;
    m_base = 0;
    m_atEnd = true;
    m_complete = true;
    m_count = -1;
    m_lastRow = -1;
    m_fromEnd = false;
    m_origin = 0;
    m_complete = m_atEnd = false; // read page by page as the cursor goes
}

// The detail's key values of the current master record.
QVariantList TTable::masterKey() const
{
    QVariantList key;
    const QList<TField *> &masterFields = m_masterLink->fields();
    const std::vector<TField *> &detailFields = keyFields();
    key.reserve(std::min(masterFields.size(), m_keyParts.size()));
    for (int i = 0; i < masterFields.size() && i < m_keyParts.size(); ++i) {
        const TField *detail = detailFields[size_t(i)];
        key << (detail ? detail->toStorage(masterFields[i]->Value()) : masterFields[i]->Value());
    }
    return key;
}

// The fields of the key's parts (null where none is bound to the column), looked up again only when the
// key or the fields change: a master's every move and a detail's every new record and write ask.
const std::vector<TField *> &TTable::keyFields() const
{
    if (m_keyFieldsVersion != FieldsVersion() || m_keyFields.size() != size_t(m_keyParts.size())) {
        m_keyFields.clear();
        m_keyFields.reserve(size_t(m_keyParts.size()));
        for (const KeyPart &p : m_keyParts)
            m_keyFields.push_back(FindField(FieldDefs().Items(p.column).Name));
        m_keyFieldsVersion = FieldsVersion();
    }
    return m_keyFields;
}

// Steps a query of row ids followed by the columns, appending the ids to ids and the columns (when
// wanted) to rows. The rows of a page, read by one statement or several, share a block of their own.
void TTable::readRows(DbStatement &st, std::vector<qint64> &ids, std::vector<TStoredRow> *rows, bool pageColumns)
{
    const TStoredRow::Layout layout = pageColumns ? m_pageLayout : TStoredRow::Layout();
    if (rows && rows->empty())
        m_rowBlocks.start();
    try {
        while (st.step()) {
            ids.push_back(st.columnInt64(0));
            if (rows) {
                rows->push_back(st.storedRow(1, m_rowBlocks));
                if (layout)
                    rows->back().setLayout(layout);
            }
        }
    } catch (...) {
        st.reset();
        throw;
    }
    st.reset();
}

// The columns of the row at a place of the index list; those of the last page read are at hand.
bool TTable::columnsAt(int indexPosition, QVariantList &columns)
{
    const int inPage = indexPosition - m_pageStart;
    if (inPage >= 0 && size_t(inPage) < m_page.size() && m_page[size_t(inPage)].complete()) {
        columns = m_page[size_t(inPage)].values();
        return true;
    }
    return readRow(m_index[size_t(indexPosition - m_base)], columns);
}

// The same row as it was read, its values made when asked.
bool TTable::storedAt(int indexPosition, TStoredRow &row)
{
    const int inPage = indexPosition - m_pageStart;
    if (inPage >= 0 && size_t(inPage) < m_page.size()) {
        row = m_page[size_t(inPage)];
        return true;
    }
    QVariantList columns;
    if (!readRow(m_index[size_t(indexPosition - m_base)], columns))
        return false;
    row = TStoredRow(std::move(columns));
    return true;
}

// --- keyset paging

// Rows after a key of the first `parts` parts (backward: before it) in the index order, its values the
// parameters from ?first on, or equal on them and then meeting tail.
QString TTable::keyAfter(int parts, bool backward, int first, const QString &tail) const
{
    QString after = tail;
    for (int i = parts - 1; i >= 0; --i) {
        const KeyPart &p = m_keyParts[i];
        const QString column = QuoteIdentifier(FieldDefs().Items(p.column).Name);
        const QString collation = !p.text             ? QString()
                                  : p.caseInsensitive ? QStringLiteral(" COLLATE CS_CI")
                                                      : QStringLiteral(" COLLATE CS");
        const QString value = QStringLiteral("?%1").arg(first + i) + collation;
        const bool downwards = p.descending != backward;
        after = QString(downwards ? QStringLiteral("(%1<%2 OR (?%3 IS NOT NULL AND %1 IS NULL) OR (%1 IS %2 AND %4))")
                                  : QStringLiteral("(%1>%2 OR (?%3 IS NULL AND %1 IS NOT NULL) OR (%1 IS %2 AND %4))"))
                    .arg(column, value)
                    .arg(first + i)
                    .arg(after);
    }
    return after;
}

// The rows after (backward: before) the key ?1…?n and the row id ?n+1 in the index order, ?n+2 of them at
// most; what is the list of columns, or count(*) for a count without order. A first value that is set
// bounds the range of the index, so that the engine seeks instead of scanning; the rest of the
// comparison runs over the rows of an equal first value only. Nulls come first in the order of values,
// so a scan from high values to low meets them last: firstNulls reads those rows alone.
QString TTable::keysetSelect(const QString &what, bool backward, bool seek, bool firstNulls) const
{
    const int n = int(m_keyParts.size());
    const QString after = keyAfter(
        n, backward, 1, QStringLiteral("rowid%1?%2").arg(backward ? QLatin1Char('<') : QLatin1Char('>')).arg(n + 1));
    QString bound;
    if (n > 0) {
        const KeyPart &p = m_keyParts[0];
        const QString column = QuoteIdentifier(FieldDefs().Items(p.column).Name);
        const QString collation = !p.text             ? QString()
                                  : p.caseInsensitive ? QStringLiteral(" COLLATE CS_CI")
                                                      : QStringLiteral(" COLLATE CS");
        const bool downwards = p.descending != backward;
        if (firstNulls || (!seek && downwards))
            bound = column + QStringLiteral(" IS NULL");
        else if (seek)
            bound =
                column + (downwards ? QStringLiteral("<=") : QStringLiteral(">=")) + QStringLiteral("?1") + collation;
    }
    QStringList terms;
    if (!m_filterWhere.isEmpty())
        terms << m_filterWhere;
    if (!m_rangeWhere.isEmpty())
        terms << m_rangeWhere;
    if (!bound.isEmpty())
        terms << bound;
    if (!firstNulls)
        terms << after;
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(what, qualifiedName(), terms.join(QStringLiteral(" AND ")));
    if (what.startsWith(QLatin1String("count(")))
        return sql;
    return sql + QStringLiteral(" ORDER BY %1 LIMIT ?%2").arg(orderBy(backward)).arg(n + 2);
}

// The terms of the filter and the range that the pages and the counts share; empty when none.
QString TTable::pagingWhere() const
{
    QStringList where;
    if (!m_filterWhere.isEmpty())
        where << m_filterWhere;
    if (!m_rangeWhere.isEmpty())
        where << m_rangeWhere;
    return where.join(QStringLiteral(" AND "));
}

// The rows of the filter and the range in the columns of the pages, from the start of the order.
QString TTable::firstPageSql()
{
    for (const PagingForm &f : m_pagingForms)
        if (f.columns == m_pageColumns && f.keyParts == m_keyParts && f.filterWhere == m_filterWhere &&
            f.rangeWhere == m_rangeWhere)
            return f.sql;
    const QString where = pagingWhere();
    const QString sql =
        QStringLiteral("SELECT rowid,%1 FROM %2 WHERE %3 ORDER BY %4 LIMIT ?%5")
            .arg(pageColumns(), qualifiedName(), where.isEmpty() ? QStringLiteral("1=1") : where, orderBy())
            .arg(m_keyParts.size() + 2);
    if (m_pagingForms.size() >= 8)
        m_pagingForms.clear();
    m_pagingForms.push_back(PagingForm{m_pageColumns, m_keyParts, m_filterWhere, m_rangeWhere, sql});
    return sql;
}

// The first page's statement, which an open reads with; the others of the same form when first needed
// (most tables opened are never counted or read from their end).
void TTable::prepareKeyset()
{
    const QString firstPage = firstPageSql();
    m_pagingSql = firstPage;
    if (const auto kept = m_pagingCache.find(firstPage); kept != m_pagingCache.end()) {
        Paging &p = kept->second;
        m_firstPageStmt = std::move(p.firstPage);
        m_lastPageStmt = std::move(p.lastPage);
        m_countStmt = std::move(p.count);
        m_countBefore = std::move(p.countBefore);
        m_pagingCache.erase(kept);
        return;
    }
    m_firstPageStmt = PrepareStatement(*database(), firstPage);
    m_lastPageStmt.reset();
    m_countStmt.reset();
    m_countBefore.reset();
    // Keyed by their SQL, the stretches of every form stay valid; only their number is bounded.
    if (m_stretchStmts.size() > 64)
        m_stretchStmts.clear();
}

DbStatement &TTable::lastPageStmt()
{
    if (!m_firstPageStmt)
        prepareKeyset();
    if (!m_lastPageStmt) {
        const QString where = pagingWhere();
        m_lastPageStmt = PrepareStatement(*database(), QStringLiteral("SELECT rowid,%1 FROM %2 WHERE %3 ORDER BY %4 LIMIT ?%5")
                                                           .arg(pageColumns(), qualifiedName(),
                                                                where.isEmpty() ? QStringLiteral("1=1") : where,
                                                                orderBy(true))
                                                           .arg(m_keyParts.size() + 2));
    }
    return *m_lastPageStmt;
}

DbStatement &TTable::countStmt()
{
    if (!m_firstPageStmt)
        prepareKeyset();
    if (!m_countStmt) {
        const QString where = pagingWhere();
        // Without terms the engine counts the entries of its smallest index instead of testing every row.
        m_countStmt = PrepareStatement(*database(), where.isEmpty()
                                                        ? QStringLiteral("SELECT count(*) FROM %1").arg(qualifiedName())
                                                        : QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                                                              .arg(qualifiedName(), where));
    }
    return *m_countStmt;
}

TTable::Keyset &TTable::countBefore()
{
    if (!m_firstPageStmt)
        prepareKeyset();
    if (!m_countBefore) {
        const QString what = QStringLiteral("count(*)");
        auto k = std::make_unique<Keyset>();
        k->counts = true;
        if (!m_keyParts.isEmpty() && !m_keyParts[0].descending) {
            // Both parts counted by one statement: one round trip on a server.
            k->seek = PrepareStatement(*database(), QStringLiteral("SELECT (%1)+(%2)")
                                                        .arg(keysetSelect(what, true, true, false),
                                                             keysetSelect(what, true, false, true)));
        } else {
            k->seek = PrepareStatement(*database(), keysetSelect(what, true, true, false));
        }
        k->null = PrepareStatement(*database(), keysetSelect(what, true, false, false));
        m_countBefore = std::move(k);
    }
    return *m_countBefore;
}

// Puts the statements of the pages aside when the form of the range, the filter or the order changes:
// a detail whose master switches between a saved record and a new one (a blank key) switches between
// two forms, and each is prepared once.
void TTable::stashPaging()
{
    if (m_firstPageStmt && !m_pagingSql.isEmpty()) {
        if (m_pagingCache.size() >= 4)
            m_pagingCache.clear();
        m_pagingCache[m_pagingSql] = Paging{std::move(m_firstPageStmt), std::move(m_lastPageStmt),
                                            std::move(m_countStmt), std::move(m_countBefore)};
    }
    m_firstPageStmt.reset();
    m_pagingSql.clear();
}

void TTable::bindFilter(DbStatement &st)
{
    for (int i = 0; i < m_filterParams.size(); ++i)
        st.bind(int(m_keyParts.size()) + 3 + i, m_filterParams[i]);
    for (int i = 0; i < m_rangeParams.size(); ++i)
        st.bind(int(m_keyParts.size() + m_filterParams.size()) + 3 + i, m_rangeParams[i]);
}

// Puts the range into the SQL of the pages as the rows between its keys: after its start (or equal on
// its parts) and before its end (or equal). The first part bounds the range of the index where it can.
void TTable::pushRange()
{
    QString where;
    QVariantList params;
    int startCount = 0;
    int endCount = 0;
    const QVariantList start = m_rangeActive ? keyOf(m_rangeStart, startCount) : QVariantList();
    const QVariantList end = m_rangeActive ? keyOf(m_rangeEnd, endCount) : QVariantList();
    if (masterActive()) {
        equalRange(masterKey(), where, params);
    } else if (m_rangeActive && startCount == endCount && startCount > 0 &&
               std::equal(start.begin(), start.begin() + startCount, end.begin(),
                          [](const QVariant &a, const QVariant &b) { return sameKeyValue(a, b); })) {
        // A range of one key (a series chosen): the rows equal to it, one range of the index.
        equalRange(start.mid(0, startCount), where, params);
    } else if (m_rangeActive) {
        const int first = int(m_keyParts.size() + m_filterParams.size()) + 3;
        QStringList terms;
        terms << keyAfter(startCount, false, first, QStringLiteral("1=1"))
              << keyAfter(endCount, true, first + startCount, QStringLiteral("1=1"));
        if (!m_keyParts.isEmpty()) {
            const KeyPart &p = m_keyParts[0];
            const QString column = QuoteIdentifier(FieldDefs().Items(p.column).Name);
            const QString collation = !p.text             ? QString()
                                      : p.caseInsensitive ? QStringLiteral(" COLLATE CS_CI")
                                                          : QStringLiteral(" COLLATE CS");
            // Nulls come first in the order of values: a set lower value leaves them out, and then the
            // upper value bounds the rest.
            const QVariant low =
                p.descending ? (endCount > 0 ? end[0] : QVariant()) : (startCount > 0 ? start[0] : QVariant());
            const QVariant high =
                p.descending ? (startCount > 0 ? start[0] : QVariant()) : (endCount > 0 ? end[0] : QVariant());
            const int lowParam = p.descending ? first + startCount : first;
            const int highParam = p.descending ? first : first + startCount;
            if (!low.isNull()) {
                terms << QStringLiteral("%1>=?%2%3").arg(column).arg(lowParam).arg(collation);
                if (!high.isNull())
                    terms << QStringLiteral("%1<=?%2%3").arg(column).arg(highParam).arg(collation);
            }
        }
        where = terms.join(QStringLiteral(" AND "));
        params = start + end;
    }
    if (where != m_rangeWhere)
        stashPaging(); // the statements are kept while only their values change
    if (where != m_rangeWhere || params != m_rangeParams) {
        m_rangeWhere = where;
        m_rangeParams = params;
        buildIndexList();
    }
}

// The rows equal to a key on its parts as SQL terms after the filter's (the master's range, or a range
// of one key). It is read page by page like any range, so that a range of any size costs its first page.
void TTable::equalRange(const QVariantList &key, QString &where, QVariantList &params) const
{
    const int first = int(m_keyParts.size() + m_filterParams.size()) + 3;
    // The terms depend only on which parts are null: a master's every scroll asks, twice.
    std::vector<bool> nulls;
    nulls.reserve(size_t(key.size()));
    for (const QVariant &value : key) {
        nulls.push_back(value.isNull());
        if (!value.isNull())
            params << value;
    }
    for (const EqualRangeForm &f : m_equalRangeForms)
        if (f.first == first && f.nulls == nulls && f.keyParts == m_keyParts) {
            where = f.where;
            return;
        }
    QStringList terms;
    int param = first;
    for (int i = 0; i < key.size(); ++i) {
        const KeyPart &p = m_keyParts[i];
        const QString column = QuoteIdentifier(FieldDefs().Items(p.column).Name);
        if (nulls[size_t(i)]) {
            terms << column + QStringLiteral(" IS NULL");
            continue;
        }
        const QString collation = !p.text             ? QString()
                                  : p.caseInsensitive ? QStringLiteral(" COLLATE CS_CI")
                                                      : QStringLiteral(" COLLATE CS");
        terms << QStringLiteral("%1=?%2%3").arg(column).arg(param++).arg(collation);
    }
    where = terms.join(QStringLiteral(" AND "));
    if (m_equalRangeForms.size() >= 8)
        m_equalRangeForms.clear();
    m_equalRangeForms.push_back(EqualRangeForm{first, std::move(nulls), m_keyParts, where});
}

namespace {
// Binds what a statement of the keyset uses: the key, the row id and the limit (a count has none).
void bindKeyset(DbStatement &st, const QVariantList &key, qint64 rowid, qint64 limit)
{
    const int count = st.parameterCount();
    for (int i = 0; i < key.size() && i < count; ++i)
        st.bind(i + 1, key[i]);
    if (key.size() + 1 <= count)
        st.bind(int(key.size()) + 1, rowid);
    if (key.size() + 2 <= count)
        st.bind(int(key.size()) + 2, limit < 0 ? std::numeric_limits<qint64>::max() : limit);
}
} // namespace

// Reads at most limit rows (all when negative) after the key and row id in the direction of the
// statements, appending ids and columns; returns the number read, or the count when counting.
qint64 TTable::readKeyset(Keyset &keyset, const QVariantList &key, qint64 rowid, qint64 limit, std::vector<qint64> &ids,
                          std::vector<TStoredRow> *rows)
{
    const bool set = key.isEmpty() || !key[0].isNull();
    const auto run = [&](DbStatement &st, qint64 wanted) -> qint64 {
        bindKeyset(st, key, rowid, wanted);
        bindFilter(st);
        if (keyset.counts) {
            st.step();
            const qint64 counted = st.columnInt64(0);
            st.reset();
            return counted;
        }
        const size_t start = ids.size();
        readRows(st, ids, rows);
        return qint64(ids.size() - start);
    };
    qint64 got = run(set ? *keyset.seek : *keyset.null, limit);
    if (set && keyset.nulls && (limit < 0 || got < limit))
        got += run(*keyset.nulls, limit < 0 ? -1 : limit - got);
    return got;
}

// One stretch of the order after (backward: before) the key ?1…?n and the row id ?n+1, ?n+2 rows of it
// at most: the rows equal to the key on its first `equal` parts and after it in the next part (in the row
// id when all parts are equal). Each stretch is one range of the index, so that a page costs the same
// anywhere in the table; read one after the other from the longest equal part on, they give the order.
// Nulls come first in the order of values: where a part falls, its nulls are a stretch of their own
// (nullsOfPart), after the set values. A null value of the key is compared by IS NULL, not bound.
QString TTable::stretchSelect(int equal, bool backward, const QVariantList &key, bool nullsOfPart) const
{
    const int n = int(m_keyParts.size());
    const auto collation = [](const KeyPart &p) {
        return !p.text ? QString() : p.caseInsensitive ? QStringLiteral(" COLLATE CS_CI") : QStringLiteral(" COLLATE CS");
    };
    QStringList terms;
    if (!m_filterWhere.isEmpty())
        terms << m_filterWhere;
    if (!m_rangeWhere.isEmpty())
        terms << m_rangeWhere;
    for (int i = 0; i < equal; ++i) {
        const KeyPart &p = m_keyParts[i];
        const QString column = QuoteIdentifier(FieldDefs().Items(p.column).Name);
        terms << (key[i].isNull() ? column + QStringLiteral(" IS NULL")
                                  : QStringLiteral("%1=?%2%3").arg(column).arg(i + 1).arg(collation(p)));
    }
    if (equal == n) {
        terms << QStringLiteral("rowid%1?%2").arg(backward ? QLatin1Char('<') : QLatin1Char('>')).arg(n + 1);
    } else {
        const KeyPart &p = m_keyParts[equal];
        const QString column = QuoteIdentifier(FieldDefs().Items(p.column).Name);
        const bool downwards = p.descending != backward;
        if (nullsOfPart)
            terms << column + QStringLiteral(" IS NULL");
        else if (key[equal].isNull()) // rising from a null: every set value follows
            terms << column + QStringLiteral(" IS NOT NULL");
        else
            terms << QStringLiteral("%1%2?%3%4")
                         .arg(column, downwards ? QStringLiteral("<") : QStringLiteral(">"))
                         .arg(equal + 1)
                         .arg(collation(p));
    }
    return QStringLiteral("SELECT rowid,%1 FROM %2 WHERE %3 ORDER BY %4 LIMIT ?%5")
        .arg(pageColumns(), qualifiedName(), terms.join(QStringLiteral(" AND ")), orderBy(backward))
        .arg(n + 2);
}

// Reads at most limit rows (all when negative) after the key and row id (backward: before them),
// appending ids and columns; returns the number read. rowsKey: the key is the row's own as stored, so
// that under a unique index no other row shares it.
qint64 TTable::readAfter(bool backward, const QVariantList &key, qint64 rowid, bool rowsKey, qint64 limit,
                         std::vector<qint64> &ids, std::vector<TStoredRow> *rows)
{
    if (!m_firstPageStmt)
        prepareKeyset();
    const int n = int(m_keyParts.size());
    const bool keySet = std::none_of(key.begin(), key.end(), [](const QVariant &v) { return v.isNull(); });
    qint64 got = 0;
    const auto run = [&](int equal, bool nullsOfPart) {
        const QString sql = stretchSelect(equal, backward, key, nullsOfPart);
        std::unique_ptr<DbStatement> &st = m_stretchStmts[sql];
        if (!st)
            st = PrepareStatement(*database(), sql);
        for (int i = 0; i < equal && i < n; ++i)
            if (!key[i].isNull())
                st->bind(i + 1, key[i]);
        if (equal == n)
            st->bind(n + 1, rowid);
        else if (!nullsOfPart && !key[equal].isNull())
            st->bind(equal + 1, key[equal]);
        st->bind(n + 2, limit < 0 ? std::numeric_limits<qint64>::max() : limit - got);
        bindFilter(*st);
        const size_t start = ids.size();
        readRows(*st, ids, rows);
        got += qint64(ids.size() - start);
    };
    const auto more = [&] { return limit < 0 || got < limit; };
    if (!(rowsKey && keySet && m_keyUnique))
        run(n, false);
    for (int equal = n - 1; equal >= 0 && more(); --equal) {
        const bool downwards = m_keyParts[equal].descending != backward;
        if (downwards && key[equal].isNull())
            continue; // nothing comes after a null when falling
        run(equal, false);
        if (downwards && more())
            run(equal, true);
    }
    return got;
}

// Reads the last rows of the order: the cursor goes to the end without reading the rows before them.
void TTable::fetchLastPage(qint64 limit)
{
    if (!m_firstPageStmt)
        prepareKeyset();
    std::vector<qint64> ids;
    std::vector<TStoredRow> page;
    DbStatement &last = lastPageStmt();
    bindFilter(last);
    last.bind(int(m_keyParts.size()) + 2, limit);
    readRows(last, ids, &page);
    std::reverse(ids.begin(), ids.end());
    std::reverse(page.begin(), page.end());
    const qint64 got = qint64(ids.size());
    keepCurrentRow();
    m_fromEnd = false;
    m_origin = 0;
    if (got < limit || (m_count >= 0 && m_count < got)) {
        m_count = got; // the whole order, or fewer than counted: another program deleted rows meanwhile
    } else if (m_count < 0) {
        // Not counted: the rows are numbered from the end until something needs their places.
        m_fromEnd = true;
        m_origin = -1;
    }
    m_index = std::move(ids);
    m_page = std::move(page);
    m_base = m_fromEnd ? int(FromEndPlaces - got) : int(m_count - got);
    m_pageStart = m_base;
    m_atEnd = true;
    m_complete = !m_fromEnd && m_base == 0;
    m_hi = int(m_index.size());
    m_lastRow = -1;
}

// Reads the next rows of the order after those known; keepColumns keeps their columns as the page.
void TTable::fetchPage(qint64 limit, bool keepColumns)
{
    if (keepColumns && !m_index.empty())
        choosePageColumns();
    if (!m_firstPageStmt)
        prepareKeyset();
    const int start = int(m_index.size());
    std::vector<TStoredRow> page;
    qint64 got = 0;
    if (m_index.empty()) {
        bindFilter(*m_firstPageStmt);
        m_firstPageStmt->bind(int(m_keyParts.size()) + 2, limit < 0 ? std::numeric_limits<qint64>::max() : limit);
        readRows(*m_firstPageStmt, m_index, keepColumns ? &page : nullptr);
        got = qint64(m_index.size());
    } else {
        got = readAfter(false, listKey(start - 1), m_index.back(), true, limit, m_index, keepColumns ? &page : nullptr);
    }
    if (limit < 0 || got < limit) {
        m_atEnd = true;
        // Places numbered provisionally give no count.
        m_count = m_fromEnd ? -1 : m_base + qint64(m_index.size());
        m_complete = !m_fromEnd && m_base == 0;
        m_hi = int(m_index.size());
    }
    if (keepColumns) {
        m_page = std::move(page);
        m_pageStart = m_base + start;
    }
}

// Reads the rows of the order before the key and row id (those known, when none is given) and puts
// them in front of the known ones. keepColumns keeps the columns of those nearest the known ones as the
// page, as many as a page holds: a walk backwards reads them once, as a walk forwards does.
void TTable::fetchPageBefore(qint64 limit, bool keepColumns)
{
    if (keepColumns && !m_index.empty())
        choosePageColumns();
    if (!m_firstPageStmt)
        prepareKeyset();
    if (m_index.empty() || m_base == m_origin)
        return;
    const QVariantList first = listKey(0);
    std::vector<qint64> ids;
    std::vector<TStoredRow> page;
    const bool longer = keepColumns && (limit < 0 || limit > LongestPage);
    qint64 got = readAfter(true, first, m_index.front(), true, longer ? LongestPage : limit, ids,
                           keepColumns ? &page : nullptr);
    if (longer && got == LongestPage) {
        // The rest without their columns, from the farthest row kept on.
        QVariantList farthest;
        for (const KeyPart &p : m_keyParts)
            farthest << page.back().value(p.column);
        got += readAfter(true, farthest, ids.back(), true, limit < 0 ? -1 : limit - got, ids, nullptr);
    }
    std::reverse(ids.begin(), ids.end());
    std::reverse(page.begin(), page.end());
    m_index.insert(m_index.begin(), ids.begin(), ids.end());
    m_base -= int(got);
    if ((limit < 0 || got < limit) && m_fromEnd) {
        m_origin = m_base; // the first row: the places are known from here
    } else if ((limit < 0 || got < limit) && m_base != 0) {
        // Another program changed the rows before: the places are counted from the start again.
        m_base = 0;
        m_page.clear();
        m_count = m_atEnd ? qint64(m_index.size()) : -1;
    }
    if (keepColumns) {
        m_pageStart = m_base + int(got) - int(page.size());
        m_page = std::move(page);
    }
    m_complete = !m_fromEnd && m_base == 0 && m_atEnd;
    if (m_complete)
        m_hi = int(m_index.size());
}

// Finds a row again after a write by its key (its new one, or the one it had when it is gone) and reads
// the page from there on. Returns its place (or the place of the row after it). The rows before it are
// not counted: their places are numbered provisionally, as after a jump to the last row, until something
// asks for a place counted from the start (placeFromStart) or a walk back reaches the first row.
int TTable::seekRow(qint64 rowid, const QVariantList &oldColumns)
{
    constexpr qint64 pageRows = PageRows;
    if (!m_firstPageStmt)
        prepareKeyset();
    QVariantList columns;
    const bool found = readRow(rowid, columns);
    const QVariantList key = rowKeyFromColumns(found ? columns : oldColumns);
    m_index.clear();
    std::vector<TStoredRow> page;
    const qint64 got = readAfter(false, key, found ? rowid - 1 : rowid, false, pageRows, m_index, &page);
    m_atEnd = got < pageRows;
    m_page = std::move(page);
    qint64 back = 0;
    if (m_index.empty()) {
        // It was the last row and is gone: the page before it.
        std::vector<qint64> ids;
        std::vector<TStoredRow> before;
        back = readAfter(true, key, rowid, false, pageRows, ids, &before);
        std::reverse(ids.begin(), ids.end());
        std::reverse(before.begin(), before.end());
        m_index = std::move(ids);
        m_page = std::move(before);
    }
    m_lastRow = -1;
    // The page before a gone last row reached the first row, or there are no rows: the places are known.
    const bool whole = m_index.empty() || (back > 0 && back < pageRows);
    m_fromEnd = !whole;
    m_origin = whole ? 0 : -1;
    // Else numbered from the end where the end was reached, as Last numbers them, or from the middle of
    // the provisional places.
    m_base = whole ? 0 : m_atEnd ? int(FromEndPlaces - qint64(m_index.size())) : SeekPlaces;
    m_count = whole ? qint64(m_index.size()) : -1;
    m_pageStart = m_base;
    m_complete = whole;
    m_hi = int(m_index.size());
    return m_base + int(back);
}

// A walk over rows whose ids are known from before (a second walk of the table) reads them a page at a
// time again, not one statement for each row: the page after the row before the place (before the row
// after it, walking backwards), as far as it still holds the rows known (another program may have
// changed them; the rest is read row by row).
void TTable::refillPage(int indexPosition)
{
    constexpr qint64 pageRows = 512;
    const int at = indexPosition - m_base;
    const int inPage = indexPosition - m_pageStart;
    if ((inPage >= 0 && size_t(inPage) < m_page.size()) || at < 0 || size_t(at) >= m_index.size())
        return;
    if (at == 0 && m_base > 0)
        return;
    // A walk over rows known from an earlier one reads its pages here: they too read only what it reads.
    choosePageColumns();
    if (!m_firstPageStmt)
        prepareKeyset();
    std::vector<qint64> ids;
    std::vector<TStoredRow> page;
    if (inPage == -1 && size_t(at) + 1 < m_index.size()) {
        // A walk backwards reached the row before the page: the page that ends at it.
        readAfter(true, listKey(at + 1), m_index[size_t(at + 1)], true, pageRows, ids, &page);
        size_t same = 0;
        while (same < ids.size() && same <= size_t(at) && ids[same] == m_index[size_t(at) - same])
            ++same;
        if (same == 0)
            return;
        page.resize(same);
        std::reverse(page.begin(), page.end());
        m_page = std::move(page);
        m_pageStart = indexPosition - int(same) + 1;
        return;
    }
    if (at == 0) {
        bindFilter(*m_firstPageStmt);
        m_firstPageStmt->bind(int(m_keyParts.size()) + 2, pageRows);
        readRows(*m_firstPageStmt, ids, &page);
    } else {
        readAfter(false, listKey(at - 1), m_index[size_t(at - 1)], true, pageRows, ids, &page);
    }
    size_t same = 0;
    while (same < ids.size() && size_t(at) + same < m_index.size() && ids[same] == m_index[size_t(at) + same])
        ++same;
    if (same == 0)
        return;
    page.resize(same);
    m_page = std::move(page);
    m_pageStart = indexPosition;
}

// Reads pages until the place is known; false when the order ends before it.
bool TTable::ensureKnown(int indexPosition)
{
    constexpr qint64 pageRows = PageRows;
    if (indexPosition >= m_base && size_t(indexPosition - m_base) < m_index.size())
        return true;
    // The rows read now join those known only where both are of one state of the table: where another
    // program wrote since, the cursor first finds its row again in the new state.
    ensureFresh();
    if (m_fromEnd && !provisional(indexPosition)) {
        // A place counted from the start: the current record gets its place so counted too, or, where
        // the dataset does not stand on a row numbered from the end, the rows are read from the start.
        if (provisional(CursorPosition()))
            placeFromStart();
        else
            readFromStart();
    }
    // A place nearer the start than the rows known (the first row after the last): read from the start
    // rather than every row back to it.
    if (!m_fromEnd && indexPosition >= 0 && indexPosition < m_base - indexPosition)
        readFromStart();
    while (size_t(indexPosition - m_base) >= m_index.size() && indexPosition >= m_base && !m_atEnd) {
        // A place nearer the end than the rows known (the last row): read from the end backwards.
        const qint64 known = m_base + qint64(m_index.size());
        if (m_count >= 0 && indexPosition < m_count && m_count - indexPosition < indexPosition - known &&
            indexPosition - known > pageRows) {
            fetchLastPage(std::max<qint64>(pageRows, m_count - indexPosition));
            break;
        }
        fetchPage(pageRows, true);
    }
    // Backwards from a place found by key: a page first, then as many rows as are known, so that a walk
    // back to the start costs no more than twice its rows.
    while (indexPosition < m_base && m_base != m_origin && !m_index.empty()) {
        const qint64 limit = std::max<qint64>(pageRows, qint64(m_index.size()));
        fetchPageBefore(limit, true);
    }
    return indexPosition >= m_base && size_t(indexPosition - m_base) < m_index.size();
}

// Reads the rest of the order, ids only: for a search, a range, a filter or a jump to any place.
void TTable::completeIndex()
{
    placeFromStart();
    if (m_complete)
        return;
    if (m_base > 0)
        fetchPageBefore(-1, false);
    if (!m_atEnd)
        fetchPage(-1, false);
    m_complete = true;
    m_base = 0;
    m_hi = int(m_index.size());
}

bool TTable::provisional(int place) const
{
    return m_fromEnd && place >= ProvisionalPlaces;
}

// Numbers the rows read from the end (or found by a key) from the start again, the dataset's current
// place with them: by the first row's place where it was reached, else by the count of the rows before
// them.
void TTable::placeFromStart()
{
    if (!m_fromEnd)
        return;
    int shift = m_origin;
    if (m_index.empty()) {
        shift = m_base; // nothing known: read from the start as the cursor goes
        m_atEnd = false;
    } else if (m_origin < 0) {
        if (!m_firstPageStmt)
            prepareKeyset();
        qint64 before = 0; // the rows before those known
        if (m_atEnd) {
            // Those known end the order: all rows counted, the cheapest count.
            DbStatement &count = countStmt();
            bindFilter(count);
            count.step();
            const qint64 counted = count.columnInt64(0);
            count.reset();
            before = std::max<qint64>(0, counted - qint64(m_index.size()));
        } else {
            std::vector<qint64> none;
            before = readKeyset(countBefore(), listKey(0), m_index.front(), -1, none, nullptr);
        }
        shift = m_base - int(before);
    }
    m_fromEnd = false;
    m_origin = 0;
    m_base -= shift;
    m_pageStart -= shift;
    m_count = m_atEnd ? m_base + qint64(m_index.size()) : -1;
    m_complete = m_atEnd && m_base == 0;
    m_hi = int(m_index.size());
    if (CursorPosition() >= ProvisionalPlaces)
        SetCursorPosition(CursorPosition() - shift);
    if (m_keptRow >= 0 && m_keptPosition >= ProvisionalPlaces)
        m_keptPosition -= shift;
}

// Forgets the rows known and reads the order from its start as the cursor goes; the count stays.
void TTable::readFromStart()
{
    keepCurrentRow();
    m_index.clear();
    m_page.clear();
    m_pageStart = 0;
    m_base = 0;
    m_atEnd = false;
    m_complete = false;
    m_lastRow = -1;
    m_fromEnd = false;
    m_origin = 0;
}

// --- the window of the range and the filter

bool TTable::masterActive() const
{
    return MasterSource() && !m_masterFields.isEmpty() && m_masterLink->Active();
}

// Puts the filter into the SQL of the pages where its SQL form is exact; true when it is there. Else
// the parts of it that have an exact form narrow the rows that are tested one by one.
bool TTable::pushFilter()
{
    QString where;
    QVariantList params;
    bool exact = false;
    const TFilterExpression *filter = FilterTextOnly();
    if (filter && !masterActive()) {
        const auto columnOf = [this](const QString &name) -> std::optional<TFilterExpression::SqlColumn> {
            const TField *field = FindField(name);
            if (!field || field->FieldKind() != fkData || field->FieldNo() <= 0)
                return std::nullopt;
            const TFieldDef &def = FieldDefs().Items(field->FieldNo() - 1);
            using Kind = TFilterExpression::SqlColumn::Kind;
            const Kind kind = isTextType(def.DataType)      ? Kind::Text
                              : isNumericType(def.DataType) ? Kind::Number
                                                            : Kind::Other;
            return TFilterExpression::SqlColumn{QuoteIdentifier(def.Name), kind};
        };
        const auto engine =
            database()->OnServer() ? TFilterExpression::SqlEngine::Server : TFilterExpression::SqlEngine::Local;
        const int first = int(m_keyParts.size()) + 3;
        const auto keySet = [this](const QStringList &values) { return TemporaryKeySet(*database(), values); };
        exact = filter->toSql(columnOf, first, where, params, engine, keySet);
        if (!exact && !filter->toSqlPart(columnOf, first, where, params, engine, keySet))
            where.clear(), params.clear();
    }
    if (where != m_filterWhere || params != m_filterParams || exact != m_filterExact) {
        m_filterWhere = where;
        m_filterParams = params;
        m_filterExact = exact;
        stashPaging();
        buildIndexList();
    }
    return m_filterExact;
}

void TTable::buildWindow()
{
    const bool pushed = pushFilter();
    pushRange();
    const bool wasTested = m_useVisible;
    m_useVisible = HasFilterCondition() && !pushed;
    m_visible.clear();
    if (m_useVisible)
        readFiltered();
    else if (wasTested)
        buildIndexList(); // the list held the rows that passed only
    computeBounds();
}

// The rows of a filter tested one by one: read in pages of their stored order (narrowed by the SQL part
// of the filter, the range or the master's range), each page tested in memory. Those that pass are put
// in the index order by their keys where they are few, else by reading the row ids of the order.
void TTable::readFiltered()
{
    constexpr size_t sortedInMemory = 10000;
    if (!m_firstPageStmt)
        prepareKeyset();
    const int n = int(m_keyParts.size());
    QStringList terms;
    if (!m_filterWhere.isEmpty())
        terms << m_filterWhere;
    if (!m_rangeWhere.isEmpty())
        terms << m_rangeWhere;
    const QString narrowed = terms.isEmpty() ? QStringLiteral("1=1") : terms.join(QStringLiteral(" AND "));
    // A filter text alone reads only the stored fields it names and the key; a handler may read any field.
    QList<int> read; // columns of FieldDefs, all when empty
    if (const TFilterExpression *filter = FilterTextOnly()) {
        for (const KeyPart &p : m_keyParts)
            read << p.column;
        for (const QString &name : filter->fieldNames()) {
            const TField *field = FindField(name);
            if (!field || field->FieldKind() != fkData || field->FieldNo() <= 0) {
                read.clear();
                break;
            }
            if (!read.contains(field->FieldNo() - 1))
                read << field->FieldNo() - 1;
        }
    }
    QStringList names;
    for (const int column : read)
        names << QuoteIdentifier(FieldDefs().Items(column).Name);
    const std::unique_ptr<DbStatement> scan =
        PrepareStatement(*database(), QStringLiteral("SELECT rowid,%1 FROM %2 WHERE %3 AND rowid>?%4 ORDER BY rowid LIMIT ?%5")
                                          .arg(read.isEmpty() ? selectColumns() : names.join(QLatin1Char(',')),
                                               qualifiedName(), narrowed)
                                          .arg(n + 1)
                                          .arg(n + 2));
    struct Passed
    {
        qint64 row;
        QVariantList key;
    };
    std::vector<Passed> passed;
    std::vector<qint64> ids;
    std::vector<TStoredRow> page;
    qint64 after = std::numeric_limits<qint64>::min();
    const int columnCount = FieldDefs().Count();
    for (;;) {
        ids.clear();
        page.clear();
        scan->bind(n + 1, after);
        scan->bind(n + 2, PageRows);
        bindFilter(*scan);
        readRows(*scan, ids, &page, false);
        for (size_t i = 0; i < ids.size(); ++i) {
            QVariantList columns;
            if (!read.isEmpty()) {
                columns.resize(columnCount);
                for (int k = 0; k < read.size(); ++k)
                    columns[read[k]] = page[i].value(k);
            } else {
                columns = page[i].values();
            }
            const QVariantList &row = columns;
            if (RecordAccepted(row))
                passed.push_back({ids[i], rowKeyFromColumns(row)});
        }
        if (qint64(ids.size()) < PageRows)
            break;
        after = ids.back();
    }
    m_index.clear();
    if (passed.size() <= sortedInMemory) {
        std::sort(passed.begin(), passed.end(), [&](const Passed &a, const Passed &b) {
            const int c = compareKey(a.key, b.key, n);
            return c < 0 || (c == 0 && a.row < b.row);
        });
        for (const Passed &p : passed)
            m_index.push_back(p.row);
    } else {
        std::unordered_set<qint64> rows;
        rows.reserve(passed.size());
        for (const Passed &p : passed)
            rows.insert(p.row);
        const std::unique_ptr<DbStatement> order = PrepareStatement(
            *database(), QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY %3").arg(qualifiedName(), narrowed, orderBy()));
        bindFilter(*order);
        std::vector<qint64> all;
        readRows(*order, all, nullptr);
        for (const qint64 row : all)
            if (rows.count(row))
                m_index.push_back(row);
    }
    m_visible = m_index;
    m_page.clear();
    m_pageStart = 0;
    m_base = 0;
    m_atEnd = true;
    m_complete = true;
    m_count = qint64(m_index.size());
    m_lastRow = -1;
    m_fromEnd = false;
    m_origin = 0;
    m_hi = int(m_index.size());
}

void TTable::computeBounds()
{
    m_lo = 0;
    m_hi = int(m_index.size());
    if (masterActive()) {
        return; // the list holds the master's range only
    } else if (m_rangeActive && m_rangeWhere.isEmpty()) {
        int startCount = 0;
        int endCount = 0;
        const QVariantList start = keyOf(m_rangeStart, startCount);
        const QVariantList end = keyOf(m_rangeEnd, endCount);
        m_lo = lowerBound(start, startCount, false, 0, m_hi, m_index);
        m_hi = std::max(m_lo, lowerBound(end, endCount, true, m_lo, m_hi, m_index));
    }
}

int TTable::visibleCount()
{
    placeFromStart();
    if (m_useVisible)
        return int(m_visible.size());
    if (m_complete)
        return m_hi - m_lo;
    if (m_count < 0) {
        if (!m_firstPageStmt)
            prepareKeyset();
        DbStatement &count = countStmt();
        bindFilter(count);
        count.step();
        m_count = count.columnInt64(0);
        count.reset();
    }
    return int(m_count);
}

qint64 TTable::visibleAt(int position)
{
    if (m_useVisible)
        return m_visible[size_t(position)];
    return ensureKnown(m_lo + position) ? m_index[size_t(m_lo + position - m_base)] : -1;
}

// The current row and its columns as the cursor knows them; -1 when there is none. The row is the one
// the dataset stands on in the state the rows known were read in: by its place among them, or the row
// kept when they no longer hold the place. Only mayRead reads pages to find the place (in the state of
// the rows known, not after another program's write). The columns stay empty where the row is gone.
qint64 TTable::currentRow(QVariantList &columns, bool mayRead)
{
    const int position = CursorPosition();
    if (position < 0)
        return -1;
    if (m_useVisible)
        return position < int(m_visible.size()) && readRow(m_visible[size_t(position)], columns)
                   ? m_visible[size_t(position)]
                   : -1;
    const int place = m_lo + position;
    const bool known = place >= m_base && size_t(place - m_base) < m_index.size();
    if (!known && m_keptRow >= 0 && position == m_keptPosition) {
        readRow(m_keptRow, columns);
        return m_keptRow;
    }
    if ((!known && (!mayRead || !ensureKnown(place))) || !columnsAt(place, columns))
        return -1;
    return m_index[size_t(place - m_base)];
}

// The list is about to forget the rows known: the dataset's row is kept, where they hold its place.
void TTable::keepCurrentRow()
{
    const int position = CursorPosition();
    const int place = m_lo + position;
    if (position >= 0 && !m_useVisible && place >= m_base && size_t(place - m_base) < m_index.size()) {
        m_keptRow = m_index[size_t(place - m_base)];
        m_keptPosition = position;
    }
}

// Puts the dataset on a place whose row the rows known hold, or that has none.
void TTable::standOn(int position)
{
    SetCursorPosition(position);
    m_keptRow = -1;
}

void TTable::ensureFresh()
{
    if (!m_registered)
        return;
    TDatabaseEngine::noteOtherPrograms(*m_database);
    // Every move asks: while nothing changed anywhere the table's version needs no look-up.
    const quint64 changes = m_database->ChangeCount();
    if (changes == m_seenChanges)
        return;
    if (m_version == m_database->TableVersion(m_tableKey)) {
        m_seenChanges = changes;
        return;
    }
    // The row stood on is found among the rows known before the change, never by reading the changed
    // order at its place: another program's rows before it would put another row there.
    QVariantList columns;
    const qint64 current = currentRow(columns, false);
    if (!rebuildAt(current, columns))
        reposition(current);
}

// Reads the order again after a write. Where it is read in pages, the cursor finds its row (or the
// place the row had, by the columns it had) by its key and reads the page there only; false when the
// whole list is read instead and the cursor is yet to be placed. Written: the columns are the row's
// as this cursor has just written it.
bool TTable::rebuildAt(qint64 rowid, const QVariantList &oldColumns, bool written)
{
    buildIndexList();
    buildWindow();
    if (written) { // the columns are those just written
        m_cachedRow = rowid;
        m_cachedColumns = oldColumns;
    }
    QVariantList columns;
    if (rowid < 0 || m_complete || (oldColumns.isEmpty() && !readRow(rowid, columns)))
        return false;
    const int place = seekRow(rowid, oldColumns);
    if (ensureKnown(place))
        standOn(place);
    else
        standOn(place > 0 && ensureKnown(place - 1) ? place - 1 : -1);
    return true;
}

void TTable::reposition(qint64 rowid)
{
    int position = rowid >= 0 ? positionOf(rowid) : -1;
    const int count = visibleCount(); // the current place counted from the start
    if (position < 0)
        position = std::min(CursorPosition(), count - 1);
    standOn(position < 0 && count > 0 ? 0 : position);
}

// --- reading rows and comparing keys

bool TTable::readRow(qint64 rowid, QVariantList &columns)
{
    if (rowid == m_cachedRow) {
        columns = m_cachedColumns;
        return true;
    }
    if (!m_readStmt)
        m_readStmt = PrepareStatement(
            *database(), QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(selectColumns(), qualifiedName()));
    m_readStmt->bind(1, rowid);
    const bool found = m_readStmt->step();
    if (found) {
        columns.clear();
        for (int i = 0; i < m_readStmt->columnCount(); ++i)
            columns << m_readStmt->column(i);
        m_cachedRow = rowid;
        m_cachedColumns = columns;
    }
    m_readStmt->reset();
    return found;
}

QVariantList TTable::rowKeyFromColumns(const QVariantList &columns) const
{
    QVariantList key;
    key.reserve(m_keyParts.size());
    for (const KeyPart &p : m_keyParts)
        key << columns.value(p.column);
    return key;
}

// The key of the row at a place of m_index; those of the page and of the last row are at hand.
QVariantList TTable::listKey(int at)
{
    if (m_index[size_t(at)] == m_lastRow)
        return m_lastKey;
    TStoredRow row;
    storedAt(m_base + at, row);
    QVariantList key;
    key.reserve(m_keyParts.size());
    for (const KeyPart &p : m_keyParts)
        key << row.value(p.column);
    return key;
}

QVariantList TTable::rowKey(qint64 rowid)
{
    QVariantList columns;
    readRow(rowid, columns);
    return rowKeyFromColumns(columns);
}

int TTable::compareValues(const QVariant &a, const QVariant &b, const KeyPart &part) const
{
    const int ra = typeRank(a);
    const int rb = typeRank(b);
    int c = 0;
    if (ra != rb) {
        c = ra < rb ? -1 : 1;
    } else if (ra == 1) {
        const double da = keyNumber(a);
        const double db = keyNumber(b);
        c = da < db ? -1 : (da > db ? 1 : 0);
    } else if (ra == 2) {
        c = part.text ? CzechCollation::compare(a.toString(), b.toString(), part.caseInsensitive)
                      : QString::compare(a.toString(), b.toString());
    } else if (ra == 3) {
        c = a.toByteArray() < b.toByteArray() ? -1 : (a.toByteArray() == b.toByteArray() ? 0 : 1);
    }
    return part.descending ? -c : c;
}

int TTable::compareKey(const QVariantList &rowKey, const QVariantList &key, int count) const
{
    for (int i = 0; i < count && i < m_keyParts.size(); ++i) {
        const int c = compareValues(rowKey.value(i), key.value(i), m_keyParts[i]);
        if (c != 0)
            return c;
    }
    return 0;
}

// The first position in [begin, end) whose key is not before the key (upper: after the key). Each step
// looks at evenly spaced rows of the range: one, the middle, locally; on a server as many as one round
// trip reads (ProbesOnServer), so that a search waits for a few answers instead of one at each halving.
int TTable::lowerBound(const QVariantList &key, int count, bool upper, int begin, int end,
                       const std::vector<qint64> &rows)
{
    const int probes = database()->OnServer() ? ProbesOnServer : 1;
    int lo = begin;
    int hi = end;
    std::vector<int> places;
    while (lo < hi) {
        places.clear();
        const int width = hi - lo;
        for (int j = 1; j <= probes && j <= width; ++j)
            places.push_back(width <= probes ? lo + j - 1 : lo + int(qint64(width) * j / (probes + 1)));
        const std::vector<QVariantList> keys = keysAt(places, rows);
        int after = lo; // the range goes on after the last place found before the key
        int until = hi;
        for (size_t j = 0; j < places.size(); ++j) {
            const int c = compareKey(keys[j], key, count);
            if (c < 0 || (upper && c == 0)) {
                after = places[j] + 1;
            } else {
                until = places[j];
                break;
            }
        }
        lo = after;
        hi = until;
    }
    return lo;
}

// The keys of the rows at these places of rows (m_index or m_visible), in their order. Those of the page
// and of the row read last are at hand; one place is read as any row is, several in one statement.
std::vector<QVariantList> TTable::keysAt(const std::vector<int> &places, const std::vector<qint64> &rows)
{
    const bool listed = &rows == &m_index;
    const auto atHand = [&](int at) {
        const qint64 rowid = rows[size_t(at)];
        if (rowid == m_cachedRow || (listed && rowid == m_lastRow))
            return true;
        const int inPage = m_base + at - m_pageStart;
        return listed && inPage >= 0 && size_t(inPage) < m_page.size();
    };
    std::vector<qint64> wanted;
    for (const int at : places)
        if (!atHand(at))
            wanted.push_back(rows[size_t(at)]);
    QHash<qint64, QVariantList> read;
    if (wanted.size() > 1)
        read = readRowsById(wanted);
    std::vector<QVariantList> keys;
    keys.reserve(places.size());
    for (const int at : places) {
        const qint64 rowid = rows[size_t(at)];
        if (const auto found = read.constFind(rowid); found != read.cend())
            keys.push_back(rowKeyFromColumns(*found));
        else if (wanted.size() > 1 && !atHand(at))
            keys.push_back(rowKeyFromColumns({})); // gone since the list was read, as readRow finds it
        else
            keys.push_back(listed ? listKey(at) : rowKey(rowid));
    }
    return keys;
}

// Rows by their ids, those still there, in one run of a statement of ProbesOnServer ids (the first
// repeated where fewer are asked), so that it is prepared once.
QHash<qint64, QVariantList> TTable::readRowsById(const std::vector<qint64> &ids)
{
    if (!m_readManyStmt) {
        const QStringList marks(ProbesOnServer, QStringLiteral("?"));
        m_readManyStmt = PrepareStatement(*database(), QStringLiteral("SELECT rowid,%1 FROM %2 WHERE rowid IN (%3)")
                                                           .arg(selectColumns(), qualifiedName(),
                                                                marks.join(QLatin1Char(','))));
    }
    for (int i = 0; i < ProbesOnServer; ++i)
        m_readManyStmt->bind(i + 1, ids[size_t(i) < ids.size() ? size_t(i) : 0]);
    QHash<qint64, QVariantList> rows;
    try {
        while (m_readManyStmt->step()) {
            QVariantList columns;
            for (int i = 1; i < m_readManyStmt->columnCount(); ++i)
                columns << m_readManyStmt->column(i);
            rows.insert(m_readManyStmt->columnInt64(0), std::move(columns));
        }
    } catch (...) {
        m_readManyStmt->reset();
        throw;
    }
    m_readManyStmt->reset();
    return rows;
}

// A walk by key (the next record, the one just written) mostly asks for a row of the page: its place is
// read off the list there, where the search by its key would read a stored row at each of its steps.
// -1 when the row is not among those of the page in the window. The list is complete (completeIndex).
int TTable::placeInPage(qint64 rowid) const
{
    if (m_useVisible)
        return -1;
    const int first = std::max(m_pageStart - m_base, m_lo);
    const int last = std::min(m_pageStart - m_base + int(m_page.size()), m_hi);
    for (int at = first; at < last; ++at)
        if (m_index[size_t(at)] == rowid)
            return at - m_lo;
    return -1;
}

int TTable::positionOf(qint64 rowid)
{
    completeIndex();
    QVariantList columns;
    if (!readRow(rowid, columns))
        return -1;
    if (const int place = placeInPage(rowid); place >= 0)
        return place;
    const QVariantList key = rowKeyFromColumns(columns);
    const std::vector<qint64> &rows = m_useVisible ? m_visible : m_index;
    const int begin = m_useVisible ? 0 : m_lo;
    const int end = m_useVisible ? int(m_visible.size()) : m_hi;
    const int count = int(m_keyParts.size());
    // Within equal keys the rows follow their ids.
    int lo = lowerBound(key, count, false, begin, end, rows);
    const int hi = lowerBound(key, count, true, lo, end, rows);
    const auto it = std::lower_bound(rows.begin() + lo, rows.begin() + hi, rowid);
    if (it == rows.begin() + hi || *it != rowid)
        return -1;
    return int(it - rows.begin()) - begin;
}

// --- the cursor for the dataset

int TTable::InternalRecordCount()
{
    ensureFresh();
    return visibleCount();
}

// The last page read from the end: the rows before it are neither read nor counted.
int TTable::InternalLastPosition()
{
    ensureFresh();
    if (m_useVisible || m_complete)
        return visibleCount() - 1;
    if (!m_atEnd) {
        if (m_count >= 0)
            ensureKnown(int(m_count) - 1);
        else
            fetchLastPage(PageRows);
    }
    if (m_useVisible || m_complete || m_index.empty())
        return visibleCount() - 1;
    return m_base + int(m_index.size()) - 1 - m_lo;
}

int TTable::InternalFirstPosition()
{
    ensureFresh();
    if (m_fromEnd && m_origin >= 0)
        return m_origin;
    return InternalHasRecord(0) ? 0 : -1;
}

void TTable::InternalPlaceFromStart()
{
    ensureFresh();
    placeFromStart();
}

bool TTable::InternalHasRecord(int position)
{
    ensureFresh();
    if (position < 0)
        return false;
    if (position == 0 && m_fromEnd && !m_index.empty())
        return true; // read from the end: there is a first row, its place is 0 once it is read
    if (!m_useVisible && !m_complete)
        return ensureKnown(m_lo + position);
    return position < visibleCount();
}

// The dataset's own record is read at its place after the cursor followed others' writes, which may
// have moved it.
int TTable::followedPosition(int position)
{
    if (position < 0 || position != CursorPosition())
        return position;
    ensureFresh();
    return CursorPosition();
}

bool TTable::InternalReadStored(int position, TStoredRow &row)
{
    position = followedPosition(position);
    if (position < 0 || ((m_useVisible || m_complete) && position >= visibleCount()))
        return false;
    if (!m_useVisible) {
        if (!ensureKnown(m_lo + position))
            return false;
        refillPage(m_lo + position);
        return storedAt(m_lo + position, row);
    }
    QVariantList columns;
    if (!readRow(visibleAt(position), columns))
        return false;
    row = TStoredRow(std::move(columns));
    return true;
}

bool TTable::InternalReadWhole(int position, TStoredRow &row)
{
    readAllColumns();
    position = followedPosition(position);
    const qint64 rowid = position < 0 ? -1 : visibleAt(position);
    QVariantList columns;
    if (rowid < 0 || !readRow(rowid, columns))
        return false;
    row = TStoredRow(std::move(columns));
    return true;
}

bool TTable::InternalReadRecord(int position, QVariantList &columns)
{
    // Pages read as far as the place: the count of the rows is not needed for that.
    if (position < 0 || ((m_useVisible || m_complete) && position >= visibleCount()))
        return false;
    if (!m_useVisible)
        return ensureKnown(m_lo + position) && columnsAt(m_lo + position, columns);
    return readRow(visibleAt(position), columns);
}

// A scroll asks for the bookmark of every record it reaches: the pages as far as the record tell whether
// it is there, without counting the rows (a count of a filtered table tests every row).
TBookmark TTable::InternalBookmark(int position)
{
    position = followedPosition(position);
    return InternalHasRecord(position) ? bookmarkOf(visibleAt(position)) : TBookmark();
}

qint64 TTable::BookmarkRow()
{
    const int position = followedPosition(CursorPosition());
    if (!Active() || State() == dsInsert || position < 0 || !InternalHasRecord(position))
        return -1;
    return visibleAt(position);
}

TBookmark TTable::BookmarkOfRow(qint64 rowid)
{
    return rowid < 0 ? TBookmark() : bookmarkOf(rowid);
}

int TTable::InternalBookmarkPosition(const TBookmark &bookmark)
{
    ensureFresh();
    return positionOf(rowidOf(bookmark));
}

int TTable::InternalCompareBookmarks(const TBookmark &a, const TBookmark &b)
{
    const qint64 ra = rowidOf(a);
    const qint64 rb = rowidOf(b);
    const int c = compareKey(rowKey(ra), rowKey(rb), int(m_keyParts.size()));
    if (c != 0)
        return c;
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

void TTable::InternalRefresh()
{
    QVariantList columns;
    const qint64 current = currentRow(columns, m_version == m_database->TableVersion(m_tableKey));
    UpdateIndexDefs();
    makeKeyParts();
    if (!rebuildAt(current, columns))
        reposition(current);
}

void TTable::InternalFilterChanged()
{
    buildWindow();
    standOn(InternalHasRecord(0) ? 0 : -1);
}

// --- writing

QString TTable::recordKey()
{
    const TIndexDef *primary = m_indexDefs.Primary();
    QStringList parts;
    if (primary) {
        for (const QString &name : primary->FieldList())
            parts << FieldByName(name)->storedValue().toString();
    } else if (CursorPosition() >= 0 && InternalHasRecord(CursorPosition())) {
        parts << QString::number(visibleAt(CursorPosition()));
    }
    return parts.join(QLatin1Char(';'));
}

// A record is identified by its primary key, or by all its values in a table without one, besides its
// row id: another program may have deleted it, and a new record may have been given its row id.
TTable::Identity TTable::identityColumns() const
{
    Identity identity;
    if (const TIndexDef *primary = m_indexDefs.Primary()) {
        for (const QString &name : primary->FieldList())
            identity.columns << FieldDefs().IndexOf(name);
    } else {
        for (int i = 0; i < FieldDefs().Count(); ++i)
            identity.columns << i;
    }
    return identity;
}

// The identity of the record as the dataset shows it (the columns it has fields for).
TTable::Identity TTable::shownIdentity() const
{
    Identity all = identityColumns();
    Identity shown;
    for (const int column : all.columns) {
        const TField *field = FindField(FieldDefs().Items(column).Name);
        if (field && field->FieldNo() == column + 1) {
            shown.columns << column;
            shown.values << field->storedValue();
        }
    }
    return shown;
}

QString TTable::identityCondition(const QList<int> &columns) const
{
    QString condition = QStringLiteral("rowid=?");
    for (const int column : columns)
        condition +=
            QStringLiteral(" AND ") + QuoteIdentifier(FieldDefs().Items(column).Name) + QStringLiteral(" IS ?");
    return condition;
}

void TTable::InternalEdit()
{
    // Whether the place holds a row is asked without counting the rows: a count would number provisional
    // places from the start, and the place read before would name no row.
    const int position = followedPosition(CursorPosition());
    if (position < 0 || !InternalHasRecord(position))
        throw EDatabaseError(QStringLiteral("Záznam nenalezen"));
    const qint64 rowid = visibleAt(position);
    const Identity shown = shownIdentity();
    const TLockHooks &hooks = database()->LockHooks();
    if (hooks.LockRecord) {
        const QString key = recordKey();
        hooks.LockRecord(database()->FolderOfSchema(m_schema), m_ident, key);
        m_lockedKey = key;
    }
    // Under the lock the record is read again: the user edits its current values, not those shown
    // before another program changed it.
    m_cachedRow = -1;
    QVariantList columns;
    const bool found = readRow(rowid, columns);
    const bool same = found && (!m_indexDefs.Primary() || [&] {
                          for (int i = 0; i < shown.columns.size(); ++i)
                              if (columns.value(shown.columns[i]) != shown.values[i])
                                  return false;
                          return true;
                      }());
    if (!same) {
        InternalCancel();
        throw EDBEngineError::recordDeleted(m_ident);
    }
    const int inPage = m_lo + position - m_pageStart;
    if (!m_useVisible && inPage >= 0 && size_t(inPage) < m_page.size())
        m_page[size_t(inPage)] = TStoredRow(columns); // the record shown from now on
    m_editColumns = columns;
}

void TTable::InternalCancel()
{
    const TLockHooks &hooks = database()->LockHooks();
    if (hooks.UnlockRecord && !m_lockedKey.isEmpty())
        hooks.UnlockRecord(database()->FolderOfSchema(m_schema), m_ident, m_lockedKey);
    m_lockedKey.clear();
}

void TTable::prepareWrites()
{
    QStringList names;
    for (int i = 0; i < FieldCount(); ++i)
        if (Fields(i)->FieldNo() > 0)
            names << QuoteIdentifier(Fields(i)->FieldName());
    QStringList marks(names.size(), QStringLiteral("?"));
    // The row as stored comes back with the write: its id, the values the engine filled, its key.
    m_insertStmt = PrepareStatement(*database(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING rowid,%4")
                                                     .arg(qualifiedName(), names.join(QLatin1Char(',')),
                                                          marks.join(QLatin1Char(',')), selectColumns()));
    preparePlainInsert(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

// Giving the row back costs the local engine more than the insert itself. Where every column is bound
// and none is filled by the engine (no declared primary key, which may stand for the row id), the row
// as stored follows from the bound values and the columns' affinities.
void TTable::preparePlainInsert(const QString &names, const QString &marks)
{
    m_plainInsertStmt.reset();
    m_plainInsertColumns.clear();
    m_plainInsertRequired.clear();
    if (database()->OnServer())
        return;
    const QList<TColumnInfo> &stored = m_storedColumns;
    const QList<TFieldDef> &defs = FieldDefs().list();
    if (stored.size() != defs.size())
        return;
    std::vector<std::pair<int, TColumnAffinity>> columns;
    std::vector<bool> bound(size_t(defs.size()), false);
    std::vector<bool> required(size_t(defs.size()), false);
    for (int i = 0; i < FieldCount(); ++i) {
        const int column = Fields(i)->FieldNo() - 1;
        if (column < 0)
            continue;
        if (column >= defs.size() || bound[size_t(column)])
            return;
        const TColumnInfo &info = stored[column];
        if (info.inPrimaryKey || info.name.compare(defs[column].Name, Qt::CaseInsensitive) != 0)
            return;
        bound[size_t(column)] = true;
        required[size_t(column)] = info.notNull;
        columns.emplace_back(column, AffinityOf(info.declaredType));
    }
    if (std::find(bound.begin(), bound.end(), false) != bound.end())
        return;
    m_plainInsertStmt = PrepareStatement(
        *database(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(qualifiedName(), names, marks));
    m_plainInsertColumns = std::move(columns);
    m_plainInsertRequired = std::move(required);
}

// Inserts the record by the plain INSERT and gives its row as stored: its id, or -2 when a value's stored
// form is not certain (then nothing was written, and the insert that gives its row back is used).
qint64 TTable::insertPlain(const QVariantList &buffer, QVariantList &columns)
{
    QVariantList row(FieldDefs().Count());
    int parameter = 0;
    for (int i = 0; i < FieldCount(); ++i) {
        if (Fields(i)->FieldNo() <= 0)
            continue;
        const auto &[column, affinity] = m_plainInsertColumns[size_t(parameter++)];
        std::optional<QVariant> value = StoredValue(affinity, buffer[i]);
        // A null in a NOT NULL column is refused, or replaced by the column's default: the engine tells.
        if (!value || (m_plainInsertRequired[size_t(column)] && value->isNull()))
            return -2;
        row[column] = std::move(*value);
    }
    parameter = 0;
    for (int i = 0; i < FieldCount(); ++i)
        if (Fields(i)->FieldNo() > 0)
            m_plainInsertStmt->bind(++parameter, buffer[i]);
    try {
        m_plainInsertStmt->step();
    } catch (...) {
        m_plainInsertStmt->reset();
        throw;
    }
    m_plainInsertStmt->reset();
    // Without an error the statement wrote its one row (what triggers write besides is not this row).
    columns = std::move(row);
    return m_plainInsertStmt->insertedRowId();
}

namespace {
// Blank text is stored as null: an emptied text and a null are the same stored value.
bool blankStoredValue(const QVariant &value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

bool sameStoredValue(const QVariant &a, const QVariant &b)
{
    if (blankStoredValue(a) || blankStoredValue(b))
        return blankStoredValue(a) && blankStoredValue(b);
    return a == b;
}
} // namespace

void TTable::InternalPost()
{
    TDataSet::InternalPost();
    TDatabase *db = database();
    if (!m_insertStmt)
        prepareWrites();
    const bool inserting = State() == dsInsert;
    const int position = inserting ? -1 : followedPosition(CursorPosition());
    const qint64 oldRow = position >= 0 && InternalHasRecord(position) ? visibleAt(position) : -1;
    if (!inserting && oldRow < 0)
        throw EDatabaseError(QStringLiteral("Záznam nenalezen"));
    TDatabaseEngine::noteOtherPrograms(*db);
    const bool wasFresh = m_version == db->TableVersion(m_tableKey);
    const QVariantList &buffer = RecordBuffer();
    QVariantList columns;
    qint64 rowid = -1;
    if (inserting) {
        if (m_plainInsertStmt)
            rowid = insertPlain(buffer, columns);
        if (rowid == -2 || !m_plainInsertStmt) {
            int parameter = 0;
            for (int i = 0; i < FieldCount(); ++i)
                if (Fields(i)->FieldNo() > 0)
                    m_insertStmt->bind(++parameter, buffer[i]);
            rowid = writeRow(*m_insertStmt, columns);
        }
    } else {
        rowid = updateRow(oldRow, buffer, columns);
    }
    if (rowid < 0)
        throw EDBEngineError::recordDeleted(m_ident);
    InternalCancel(); // the record lock ends with the write
    db->TableChanged(m_tableKey);
    m_cachedRow = rowid;
    m_cachedColumns = columns;
    if (!wasFresh) {
        // Changed meanwhile by another cursor or program: the order is read again around the row.
        if (!rebuildAt(rowid, columns, true))
            reposition(rowid);
    } else {
        afterWrite(rowid, columns, !inserting);
    }
    // The record shown after the post is the row as written: no read.
    m_cachedRow = rowid;
    m_cachedColumns = columns;
}

// Rewrites only the columns whose fields the edit changed, and only while the record still holds, in
// those columns and in its identity, the values the edit read when it began: what another program changed meanwhile in
// other columns (a running total raised by SQL) stays, and a change of the same column is refused. The row's id, or -1
// when the record is no longer as the edit read it.
qint64 TTable::updateRow(qint64 rowid, const QVariantList &buffer, QVariantList &columns)
{
    QList<int> changed; // columns of FieldDefs
    QVariantList values;
    for (int i = 0; i < FieldCount(); ++i) {
        const int column = Fields(i)->FieldNo() - 1;
        if (column >= 0 && !changed.contains(column) && !sameStoredValue(buffer[i], fieldOldStored(*Fields(i)))) {
            changed << column;
            values << buffer[i];
        }
    }
    QList<int> condition = identityColumns().columns;
    if (changed.isEmpty()) {
        // Nothing to write: the record shown is the row as stored now, if it is still the one edited.
        m_cachedRow = -1;
        if (!readRow(rowid, columns))
            return -1;
        for (const int column : condition)
            if (!sameStoredValue(columns.value(column), m_editColumns.value(column)))
                return -1;
        return rowid;
    }
    for (const int column : changed)
        if (!condition.contains(column))
            condition << column;
    std::unique_ptr<DbStatement> &st = m_updateStmts[changed];
    if (!st) {
        QStringList sets;
        for (const int column : changed)
            sets << QuoteIdentifier(FieldDefs().Items(column).Name) + QStringLiteral("=?");
        st = PrepareStatement(*database(), QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING rowid,%4")
                                               .arg(qualifiedName(), sets.join(QLatin1Char(',')),
                                                    identityCondition(condition), selectColumns()));
    }
    int parameter = 0;
    for (const QVariant &value : values)
        st->bind(++parameter, value);
    st->bind(++parameter, rowid);
    for (const int column : condition)
        st->bind(++parameter, m_editColumns.value(column));
    return writeRow(*st, columns);
}

// Runs a write that returns the row it wrote; the row's id, or -1 when it wrote none.
qint64 TTable::writeRow(DbStatement &st, QVariantList &columns)
{
    qint64 rowid = -1;
    try {
        int rows = 0;
        while (st.step()) {
            if (++rows > 1)
                continue;
            rowid = st.columnInt64(0);
            for (int c = 1; c < st.columnCount(); ++c)
                columns << st.column(c);
        }
        if (rows > 1)
            rowid = -1;
    } catch (...) {
        st.reset();
        throw;
    }
    st.reset();
    return rowid;
}

// Puts a written row at its place in the index order, the page, the window and the filtered list,
// without reading it: the write gave its columns back.
void TTable::afterWrite(qint64 rowid, const QVariantList &columns, bool removeFirst)
{
    const int old = removeFirst ? forgetRow(rowid) : -1;
    m_version = m_database->TableVersion(m_tableKey);
    const QVariantList key = rowKeyFromColumns(columns);
    if (!inView(key, columns)) {
        if (masterActive()) {
            // Written outside the master's range through the detail (seldom): the range is read again.
            buildIndexList();
            buildWindow();
            reposition(rowid);
            return;
        }
        // Outside the range or the filter pushed to SQL: not in the list.
        computeBounds();
        reposition(-1);
        return;
    }
    const int count = int(m_keyParts.size());
    const auto after = [&](const QVariantList &otherKey, qint64 other) {
        const int c = compareKey(otherKey, key, count);
        return c > 0 || (c == 0 && other > rowid);
    };
    // A record rewritten mostly keeps its place, and appending in index order is the common case: only
    // the neighbours, or the last row, are compared then.
    const int size = int(m_index.size());
    const auto fits = [&](int k) {
        return (k == 0 || !after(listKey(k - 1), m_index[size_t(k - 1)])) &&
               (k == size || after(listKey(k), m_index[size_t(k)]));
    };
    int at = size;
    if (old >= 0 && old <= size && fits(old)) {
        at = old;
    } else if (size > 0 && after(listKey(size - 1), m_index.back())) {
        int lo = 0;
        int hi = size - 1;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (after(listKey(mid), m_index[size_t(mid)]))
                hi = mid;
            else
                lo = mid + 1;
        }
        at = lo;
    }
    m_cachedRow = rowid;
    m_cachedColumns = columns;
    // Known only in part: a row beyond the part known is found by its key, as after another's write.
    const bool known = (at > 0 || m_base == (m_fromEnd ? m_origin : 0)) && (at < int(m_index.size()) || m_atEnd);
    if (!known) {
        if (!rebuildAt(rowid, columns, true))
            reposition(rowid);
        return;
    }
    if (at == int(m_index.size())) {
        m_lastRow = rowid;
        m_lastKey = key;
    } else if (rowid == m_lastRow) {
        m_lastRow = -1;
    }
    m_index.insert(m_index.begin() + at, rowid);
    pageInserted(at, columns);
    if (m_count >= 0)
        ++m_count;
    computeBounds();
    const int indexPosition = m_base + at;
    const bool inWindow = !m_complete || (indexPosition >= m_lo && indexPosition < m_hi);
    if (!m_useVisible) {
        // The row's place is known: no search for it.
        if (inWindow)
            standOn(indexPosition - m_lo);
        else
            reposition(-1);
        return;
    }
    if (inWindow && RecordAccepted(columns)) {
        const auto vat =
            std::partition_point(m_visible.begin(), m_visible.end(), [&](qint64 r) { return !after(rowKey(r), r); });
        m_visible.insert(vat, rowid);
        m_cachedRow = rowid;
        m_cachedColumns = columns;
    }
    reposition(rowid);
}

// Whether a row of this key and these columns belongs to the list: the master's range, the range and
// the filter where SQL narrows the list.
bool TTable::inView(const QVariantList &key, const QVariantList &columns)
{
    if (masterActive()) {
        const QVariantList master = masterKey();
        if (compareKey(key, master, int(master.size())) != 0)
            return false;
    } else if (!m_rangeWhere.isEmpty()) {
        int startCount = 0;
        int endCount = 0;
        const QVariantList start = keyOf(m_rangeStart, startCount);
        const QVariantList end = keyOf(m_rangeEnd, endCount);
        if (compareKey(key, start, startCount) < 0 || compareKey(key, end, endCount) > 0)
            return false;
    }
    return m_filterWhere.isEmpty() || RecordAccepted(columns);
}

// Takes a row out of the list, the page and the filtered list (before it is put back where its new
// key belongs); its place in the list was, or -1.
int TTable::forgetRow(qint64 rowid)
{
    m_visible.erase(std::remove(m_visible.begin(), m_visible.end(), rowid), m_visible.end());
    if (rowid == m_lastRow)
        m_lastRow = -1;
    const auto it = std::find(m_index.begin(), m_index.end(), rowid);
    if (it == m_index.end())
        return -1;
    const int at = int(it - m_index.begin());
    m_index.erase(it);
    pageRemoved(at);
    if (m_count > 0)
        --m_count;
    return at;
}

// The page follows a row put into the list at a place (of m_index) or taken out of it, so that the
// rows around it need no reading; it starts afresh from a written row when it is empty, and keeps the
// rows around the last written one when it grows long.
void TTable::pageInserted(int at, const QVariantList &columns)
{
    constexpr int longest = LongestPage;
    const int start = m_pageStart - m_base;
    const int end = start + int(m_page.size());
    if (m_page.empty()) {
        m_page.push_back(TStoredRow(columns));
        m_pageStart = m_base + at;
        return;
    }
    if (at < start) {
        ++m_pageStart;
        return;
    }
    if (at > end)
        return;
    m_page.insert(m_page.begin() + (at - start), TStoredRow(columns));
    if (int(m_page.size()) > longest) {
        // Halved at once, so that a long run of appends moves the page seldom.
        const int kept = longest / 2;
        const int from = std::clamp(at - start - kept / 2, 0, int(m_page.size()) - kept);
        m_page.erase(m_page.begin() + from + kept, m_page.end());
        m_page.erase(m_page.begin(), m_page.begin() + from);
        m_pageStart += from;
    }
}

void TTable::pageRemoved(int at)
{
    const int start = m_pageStart - m_base;
    if (at < start)
        --m_pageStart;
    else if (at < start + int(m_page.size()))
        m_page.erase(m_page.begin() + (at - start));
}

void TTable::InternalDelete()
{
    TDatabase *db = database();
    const int position = followedPosition(CursorPosition());
    if (position < 0 || !InternalHasRecord(position))
        throw EDatabaseError(QStringLiteral("Záznam nenalezen"));
    const qint64 rowid = visibleAt(position);
    TDatabaseEngine::noteOtherPrograms(*db);
    const bool wasFresh = m_version == db->TableVersion(m_tableKey);
    // The record as it was read (when the edit began, while one is open): a row that another program
    // changed since is not deleted.
    const bool editing = State() == dsEdit;
    const QVariantList &buffer = RecordBuffer();
    QList<int> columns;
    QVariantList values;
    for (int i = 0; i < FieldCount(); ++i) {
        const int column = Fields(i)->FieldNo() - 1;
        if (column >= 0 && !columns.contains(column)) {
            columns << column;
            values << (editing ? m_editColumns.value(column) : buffer[i]);
        }
    }
    // Another user's record lock keeps the record; the delete holds the lock while it runs.
    const TLockHooks &hooks = db->LockHooks();
    const bool lockedHere = m_lockedKey.isEmpty() && hooks.LockRecord;
    if (lockedHere) {
        const QString key = recordKey();
        hooks.LockRecord(db->FolderOfSchema(m_schema), m_ident, key);
        m_lockedKey = key;
    }
    int deleted = 0;
    try {
        const std::unique_ptr<DbStatement> st = PrepareStatement(
            *db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(qualifiedName(), identityCondition(columns)));
        st->bind(1, rowid);
        for (int i = 0; i < values.size(); ++i)
            st->bind(i + 2, values[i]);
        st->exec();
        deleted = st->changes();
    } catch (...) {
        if (lockedHere)
            InternalCancel();
        throw;
    }
    if (deleted != 1) {
        if (lockedHere)
            InternalCancel();
        throw EDBEngineError::recordDeleted(m_ident);
    }
    InternalCancel();
    db->TableChanged(m_tableKey);
    m_cachedRow = -1;
    if (!wasFresh || masterActive() || !m_complete) {
        buildIndexList();
        buildWindow();
        standOn(std::min(position, visibleCount() - 1));
        return;
    }
    forgetRow(rowid);
    computeBounds();
    m_version = db->TableVersion(m_tableKey);
}

// --- changing the order

void TTable::SetIndexName(const QString &name)
{
    changeOrder(name, QString());
}

void TTable::SetIndexFieldNames(const QString &names)
{
    changeOrder(QString(), names);
}

// An order that cannot be built leaves the table in the order it had.
void TTable::changeOrder(const QString &indexName, const QString &indexFieldNames)
{
    if (!Active()) {
        m_indexName = indexName;
        m_indexFieldNames = indexFieldNames;
        return;
    }
    CheckBrowseMode();
    const QString savedName = m_indexName;
    const QString savedFields = m_indexFieldNames;
    m_indexName = indexName;
    m_indexFieldNames = indexFieldNames;
    try {
        makeKeyParts();
    } catch (...) {
        m_indexName = savedName;
        m_indexFieldNames = savedFields;
        makeKeyParts();
        throw;
    }
    InternalRefresh();
    Resync();
}

QString TTable::indexName(const QString &name) const
{
    return m_ident + QLatin1String(primarySuffix) + name;
}

QString TTable::indexStatement(const TIndexDef &def, bool exact) const
{
    QStringList terms;
    for (const QString &name : def.FieldList()) {
        const TFieldDef *field = FieldDefs().Find(name);
        if (!field)
            throw EDatabaseError(QStringLiteral("Pole '%1' nenalezeno").arg(name));
        QString term = QuoteIdentifier(field->Name);
        if (isTextType(field->DataType))
            term += QStringLiteral(" COLLATE ") +
                    keyCollation(*field, !exact && def.Options.testFlag(ixCaseInsensitive));
        if (def.Options.testFlag(ixDescending))
            term += QStringLiteral(" DESC");
        terms << term;
    }
    const QString name = (def.Options & ixPrimary) ? QString() : def.Name;
    const bool unique = !exact && (def.Options & (ixUnique | ixPrimary));
    return QStringLiteral("CREATE %1INDEX %2.%3 ON %4 (%5)")
        .arg(unique ? QStringLiteral("UNIQUE ") : QString(), QuoteIdentifier(m_schema),
             QuoteIdentifier(indexName(exact ? name + QLatin1String(exactSuffix) : name)), QuoteIdentifier(m_ident),
             terms.join(QLatin1Char(',')));
}

// A case-blind index gives the windows their order, but a statement comparing its columns exactly (a
// code equal to a code) cannot search it: its collation is not the columns'. Such an index has an exact
// twin, unless an exact index begins with the same fields already.
bool TTable::needsExactTwin(const TIndexDef &def, const TIndexDefs &all) const
{
    if (!def.Options.testFlag(ixCaseInsensitive))
        return false;
    const QStringList fields = def.FieldList();
    const bool anyText = std::any_of(fields.begin(), fields.end(), [&](const QString &name) {
        const TFieldDef *field = FieldDefs().Find(name);
        return field && isTextType(field->DataType);
    });
    if (!anyText)
        return false;
    const auto beginsWith = [&](const TIndexDef &other) {
        const QStringList otherFields = other.FieldList();
        if (otherFields.size() < fields.size())
            return false;
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (otherFields[i].compare(fields[i], Qt::CaseInsensitive) != 0)
                return false;
        return true;
    };
    for (const TIndexDef &other : all.list())
        if (!other.Options.testFlag(ixCaseInsensitive) && beginsWith(other))
            return false;
    // Of two case-blind indexes where one begins with the other's fields, the longer one's twin serves both.
    for (const TIndexDef &other : all.list())
        if (&other != &def && other.Options.testFlag(ixCaseInsensitive) && beginsWith(other) &&
            other.FieldList().size() > fields.size())
            return false;
    return true;
}

QStringList TTable::indexStatements(const TIndexDefs &indexes) const
{
    QStringList statements;
    for (const TIndexDef &def : indexes.list())
        statements << indexStatement(def);
    for (const TIndexDef &def : indexes.list())
        if (needsExactTwin(def, indexes))
            statements << indexStatement(def, true);
    return statements;
}

bool TTable::CompleteIndexes()
{
    QList<TIndexInfo> indexes;
    if (Active()) {
        indexes = m_storedIndexes; // read under the table's lock, held since
    } else {
        TDatabase *db = database();
        m_schema = db->SchemaFor(m_databaseName);
        m_ident = TDatabase::TableIdentifier(m_tableName);
        QList<TColumnInfo> columns;
        db->ReadTable(m_schema, m_ident, columns, indexes);
        if (columns.isEmpty())
            return false;
        applyColumns(columns);
    }
    const TIndexDefs stored = readIndexes(indexes);
    QStringList statements;
    QList<TIndexInfo> twins;
    for (const TIndexDef &def : stored.list()) {
        const QString twin = indexName(def.Name + QLatin1String(exactSuffix));
        const bool present = std::any_of(indexes.begin(), indexes.end(), [&](const TIndexInfo &index) {
            return index.name.compare(twin, Qt::CaseInsensitive) == 0;
        });
        if (!present && needsExactTwin(def, stored)) {
            statements << indexStatement(def, true);
            twins << TIndexInfo{twin, false, {}};
        }
    }
    if (statements.isEmpty())
        return false;
    database()->ExecScript(statements);
    if (Active())
        m_storedIndexes << twins;
    return true;
}

void TTable::AddIndex(const QString &name, const QString &fields, TIndexOptions options)
{
    TDatabase *db = database();
    m_schema = db->SchemaFor(m_databaseName);
    m_ident = TDatabase::TableIdentifier(m_tableName);
    if (!Active())
        readFieldDefs();
    UpdateIndexDefs();
    TIndexDefs all = m_indexDefs;
    all.Add(name, fields, options);
    const TIndexDef &added = all.list().constLast();
    QStringList statements{indexStatement(added)};
    if (needsExactTwin(added, all))
        statements << indexStatement(added, true);
    database()->ExecScript(statements);
    UpdateIndexDefs();
}

void TTable::DeleteIndex(const QString &name)
{
    TDatabase *db = database();
    m_schema = db->SchemaFor(m_databaseName);
    m_ident = TDatabase::TableIdentifier(m_tableName);
    if (Active() && m_indexName.compare(name, Qt::CaseInsensitive) == 0)
        throw EDatabaseError(QStringLiteral("Index '%1' je právě používán").arg(name));
    if (!m_indexDefs.Find(name))
        UpdateIndexDefs();
    if (!m_indexDefs.Find(name))
        throw EDatabaseError(QStringLiteral("Index '%1' nenalezen").arg(name));
    db->ExecScript({QStringLiteral("DROP INDEX %1.%2").arg(QuoteIdentifier(m_schema), QuoteIdentifier(indexName(name))),
                    QStringLiteral("DROP INDEX IF EXISTS %1.%2")
                        .arg(QuoteIdentifier(m_schema), QuoteIdentifier(indexName(name + QLatin1String(exactSuffix))))});
    UpdateIndexDefs();
}

// --- keys

void TTable::saveKeyCount()
{
    if (State() == dsSetKey && m_activeKey)
        m_activeKey->fieldCount = KeyFieldCount;
}

void TTable::beginKey(KeyBuffer &buffer, bool clear)
{
    saveKeyCount();
    CheckBrowseMode();
    m_activeKey = &buffer;
    if (clear || buffer.values.size() != FieldCount()) {
        buffer.values = BlankBuffer();
        KeyFieldCount = 0;
    } else {
        KeyFieldCount = buffer.fieldCount;
    }
    SetKeyBuffer(&buffer.values);
    SetState(dsSetKey);
}

QVariantList TTable::keyOf(const KeyBuffer &buffer, int &count) const
{
    const QStringList names = IndexFieldList();
    count = buffer.fieldCount > 0 ? std::min(buffer.fieldCount, int(names.size())) : int(names.size());
    QVariantList key;
    for (int i = 0; i < count; ++i) {
        const TField *f = FieldByName(names[i]);
        key << (f->Index() < buffer.values.size() ? buffer.values[f->Index()] : QVariant());
    }
    return key;
}

void TTable::SetKey()
{
    beginKey(m_searchKey, true);
}

void TTable::EditKey()
{
    beginKey(m_searchKey, false);
}

bool TTable::GotoKey()
{
    saveKeyCount();
    CheckBrowseMode();
    int count = 0;
    const QVariantList key = keyOf(m_searchKey, count);
    ensureFresh();
    completeIndex();
    const std::vector<qint64> &rows = m_useVisible ? m_visible : m_index;
    const int begin = m_useVisible ? 0 : m_lo;
    const int end = m_useVisible ? int(m_visible.size()) : m_hi;
    const int at = lowerBound(key, count, false, begin, end, rows);
    if (at >= end || compareKey(rowKey(rows[size_t(at)]), key, count) != 0)
        return false;
    ScrollTo(at - begin);
    return true;
}

void TTable::GotoNearest()
{
    saveKeyCount();
    CheckBrowseMode();
    int count = 0;
    const QVariantList key = keyOf(m_searchKey, count);
    ensureFresh();
    completeIndex();
    const std::vector<qint64> &rows = m_useVisible ? m_visible : m_index;
    const int begin = m_useVisible ? 0 : m_lo;
    const int end = m_useVisible ? int(m_visible.size()) : m_hi;
    const int at = std::min(lowerBound(key, count, false, begin, end, rows), end - 1);
    if (at >= begin)
        ScrollTo(at - begin);
}

bool TTable::FindKey(const QVariantList &keyValues)
{
    SetKey();
    for (int i = 0; i < keyValues.size(); ++i)
        IndexFields(i)->SetValue(keyValues[i]);
    KeyFieldCount = int(keyValues.size());
    return GotoKey();
}

void TTable::FindNearest(const QVariantList &keyValues)
{
    SetKey();
    for (int i = 0; i < keyValues.size(); ++i)
        IndexFields(i)->SetValue(keyValues[i]);
    KeyFieldCount = int(keyValues.size());
    GotoNearest();
}

// --- ranges

void TTable::SetRangeStart()
{
    beginKey(m_rangeStart, true);
}

void TTable::SetRangeEnd()
{
    beginKey(m_rangeEnd, true);
}

void TTable::EditRangeStart()
{
    beginKey(m_rangeStart, false);
}

void TTable::EditRangeEnd()
{
    beginKey(m_rangeEnd, false);
}

void TTable::ApplyRange()
{
    saveKeyCount();
    CheckBrowseMode();
    m_rangeActive = true;
    buildWindow();
    First();
}

void TTable::CancelRange()
{
    CheckBrowseMode();
    if (!m_rangeActive)
        return;
    m_rangeActive = false;
    buildWindow();
    First();
}

void TTable::SetRange(const QVariantList &startValues, const QVariantList &endValues)
{
    SetRangeStart();
    for (int i = 0; i < startValues.size(); ++i)
        IndexFields(i)->SetValue(startValues[i]);
    KeyFieldCount = int(startValues.size());
    SetRangeEnd();
    for (int i = 0; i < endValues.size(); ++i)
        IndexFields(i)->SetValue(endValues[i]);
    KeyFieldCount = int(endValues.size());
    ApplyRange();
}

// --- master and detail

// The link alone knows the master: a source that dies leaves its links, and so this table, without one.
TDataSource *TTable::MasterSource() const
{
    return m_masterLink ? m_masterLink->DataSource() : nullptr;
}

void TTable::SetMasterSource(TDataSource *source)
{
    if (source == MasterSource())
        return;
    if (source && source->DataSet() == this)
        throw EDatabaseError(QStringLiteral("Zdroj dat nesmí odkazovat na vlastní tabulku"));
    if (Active())
        CheckBrowseMode();
    m_masterLink->SetDataSource(source); // the link reports the change when it becomes (in)active
    masterChanged();
}

void TTable::SetMasterFields(const QString &fields)
{
    if (fields == m_masterFields)
        return;
    if (Active())
        CheckBrowseMode();
    m_masterFields = fields;
    masterChanged();
}

void TTable::masterChanged()
{
    if (!Active() || !m_defined)
        return;
    CheckBrowseMode();
    // A master record of the same key (the master's own write, a scroll to a record of the same key)
    // leaves the range and the cursor where they are.
    QString where;
    QVariantList params;
    if (masterActive())
        equalRange(masterKey(), where, params);
    if (masterActive() && where == m_rangeWhere && params == m_rangeParams)
        return;
    buildIndexList();
    buildWindow();
    First();
}

void TTable::DoOnNewRecord()
{
    if (masterActive()) {
        // The key's parts name the index's fields: nothing to split or look up at every new record.
        const QList<TField *> &masterFields = m_masterLink->fields();
        const std::vector<TField *> &detailFields = keyFields();
        for (int i = 0; i < masterFields.size() && i < m_keyParts.size(); ++i) {
            TField *detail = detailFields[size_t(i)];
            if (!detail) // no field of the column: named as a look-up by name would
                detail = FieldByName(FieldDefs().Items(m_keyParts[i].column).Name);
            detail->SetValue(masterFields[i]->Value());
        }
    }
    TDataSet::DoOnNewRecord();
}

void TTable::InternalInitRecord(QVariantList &buffer)
{
    // A data field is bound to its column's definition by its number: no search by name for every field
    // of every new record.
    const int columns = FieldDefs().Count();
    for (int i = 0; i < FieldCount(); ++i) {
        const TField *f = Fields(i);
        if (f->FieldNo() <= 0 || f->FieldNo() > columns)
            continue;
        const TFieldDef &def = FieldDefs().Items(f->FieldNo() - 1);
        if (def.DefaultValue.isValid())
            buffer[i] = f->toStorage(def.DefaultValue);
    }
}

// --- searching

int TTable::LocatePosition(const QString &keyFields, const QVariant &keyValues, TLocateOptions options)
{
    const QList<TField *> fields = FieldList(keyFields);
    for (const TField *f : fields)
        if (f->FieldKind() != fkData)
            return TDataSet::LocatePosition(keyFields, keyValues, options);
    const QVariantList wanted = KeyValueList(keyValues, int(fields.size()));
    // The engine picks the candidates; the first of them in the cursor's order is the answer.
    QStringList terms;
    QVariantList params;
    for (int i = 0; i < fields.size(); ++i) {
        const QVariant value = fields[i]->toStorage(wanted[i]);
        const QString column = QuoteIdentifier(fields[i]->FieldName());
        const bool text = value.typeId() == QMetaType::QString && isTextType(fields[i]->DataType());
        const QString collation =
            options.testFlag(loCaseInsensitive) && text ? QStringLiteral(" COLLATE CS_CI") : QString();
        if (value.isNull()) {
            terms << column + QStringLiteral(" IS NULL");
        } else if (text && options.testFlag(loPartialKey) && i == fields.size() - 1) {
            terms << QStringLiteral("substr(%1,1,?)=?%2").arg(column, collation);
            params << qlonglong(value.toString().size()) << value;
        } else {
            terms << column + QStringLiteral("=?") + collation;
            params << value;
        }
    }
    ensureFresh();
    // Kept between runs: a walk that locates record after record by its key prepares the text once.
    const TKeptStatement st(*database(), QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY %3")
                                             .arg(qualifiedName(), terms.join(QStringLiteral(" AND ")), orderBy()));
    for (int i = 0; i < params.size(); ++i)
        st->bind(i + 1, params[i]);
    while (st->step()) {
        const qint64 rowid = st->columnInt64(0);
        // the engine has just found the row: a place in the page needs no read of it
        completeIndex();
        const int inPage = placeInPage(rowid);
        const int position = inPage >= 0 ? inPage : positionOf(rowid);
        if (position >= 0)
            return position;
    }
    return -1;
}

// --- the stored table

bool TTable::Exists() const
{
    TDatabase *db = database();
    return db->TableExists(db->SchemaFor(m_databaseName), m_tableName);
}

void TTable::CreateTable()
{
    const QStringList statements = CreateTableStatements();
    if (database()->TableExists(m_schema, m_ident))
        throw EDatabaseError(QStringLiteral("Tabulka '%1' již existuje").arg(m_tableName));
    database()->ExecScript(statements);
}

QStringList TTable::CreateTableStatements()
{
    checkInactive();
    TDatabase *db = database();
    m_schema = db->SchemaFor(m_databaseName);
    m_ident = TDatabase::TableIdentifier(m_tableName);
    if (FieldDefs().Count() == 0)
        throw EDatabaseError(QStringLiteral("Tabulka '%1' nemá žádná pole").arg(m_tableName));
    QStringList columns;
    for (const TFieldDef &def : FieldDefs().list())
        columns << def.columnDeclaration();
    QStringList statements{QStringLiteral("CREATE TABLE %1 (%2)").arg(qualifiedName(), columns.join(QLatin1Char(',')))};
    statements << indexStatements(m_indexDefs);
    return statements;
}

void TTable::AddField(const TFieldDef &def)
{
    checkInactive();
    TDatabase *db = database();
    m_schema = db->SchemaFor(m_databaseName);
    m_ident = TDatabase::TableIdentifier(m_tableName);
    db->ExecSQL(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(qualifiedName(), def.columnDeclaration()));
    db->TableChanged(m_schema, m_ident);
}

void TTable::UpdateStructure(const TFieldDefs &fields, const TIndexDefs &indexes)
{
    checkInactive();
    TDatabase *db = database();
    m_schema = db->SchemaFor(m_databaseName);
    m_ident = TDatabase::TableIdentifier(m_tableName);
    UpdateIndexDefs();
    QStringList statements;
    for (const TFieldDef &def : fields.list())
        if (!FieldDefs().Find(def.Name)) {
            statements << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(qualifiedName(), def.columnDeclaration());
            FieldDefs().Add(def);
        }
    const QString prefix = indexName(QString());
    for (const QString &stored : db->IndexNames(m_schema, m_ident))
        if (stored.startsWith(prefix, Qt::CaseInsensitive))
            statements << QStringLiteral("DROP INDEX %1.%2").arg(QuoteIdentifier(m_schema), QuoteIdentifier(stored));
    statements << indexStatements(indexes);
    db->ExecScript(statements);
    m_indexDefs = indexes;
    db->TableChanged(m_schema, m_ident);
}

void TTable::RestructureTable()
{
    checkInactive();
    TDatabase *db = database();
    m_schema = db->SchemaFor(m_databaseName);
    m_ident = TDatabase::TableIdentifier(m_tableName);
    if (!db->TableExists(m_schema, m_ident))
        throw EDatabaseError(QStringLiteral("Tabulka '%1' neexistuje").arg(m_tableName));
    QStringList stored;
    for (const TColumnInfo &column : db->Columns(m_schema, m_ident))
        stored << column.name;
    QStringList columns;
    QStringList kept;
    for (const TFieldDef &def : FieldDefs().list()) {
        columns << def.columnDeclaration();
        if (stored.contains(def.Name, Qt::CaseInsensitive))
            kept << QuoteIdentifier(def.Name);
    }
    const QString rebuilt = m_ident + QLatin1String(primarySuffix) + QStringLiteral("restructure");
    const QString target = QuoteIdentifier(m_schema) + QLatin1Char('.') + QuoteIdentifier(rebuilt);
    const QString keptList = kept.isEmpty() ? QString() : QLatin1Char(',') + kept.join(QLatin1Char(','));
    const bool ownTransaction = !db->InTransaction();
    if (ownTransaction)
        db->StartTransaction();
    try {
        db->ExecSQL(QStringLiteral("CREATE TABLE %1 (%2)").arg(target, columns.join(QLatin1Char(','))));
        // The row ids go along, so bookmarks of the records stay valid.
        db->ExecSQL(
            QStringLiteral("INSERT INTO %1 (rowid%2) SELECT rowid%2 FROM %3").arg(target, keptList, qualifiedName()));
        db->ExecSQL(QStringLiteral("DROP TABLE %1").arg(qualifiedName()));
        db->ExecSQL(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(target, QuoteIdentifier(m_ident)));
        for (const QString &statement : indexStatements(m_indexDefs))
            db->ExecSQL(statement);
        if (ownTransaction)
            db->Commit();
    } catch (...) {
        if (ownTransaction)
            db->Rollback();
        throw;
    }
    db->TableChanged(m_schema, m_ident);
}

void TTable::DeleteTable()
{
    checkInactive();
    TDatabase *db = database();
    const QString schema = db->SchemaFor(m_databaseName);
    const QString ident = TDatabase::TableIdentifier(m_tableName);
    if (!db->TableExists(schema, ident))
        throw EDatabaseError(QStringLiteral("Tabulka '%1' neexistuje").arg(m_tableName));
    db->ExecSQL(QStringLiteral("DROP TABLE %1.%2").arg(QuoteIdentifier(schema), QuoteIdentifier(ident)));
    db->TableChanged(schema, ident);
}

void TTable::EmptyTable()
{
    TDatabase *db = database();
    const QString schema = db->SchemaFor(m_databaseName);
    const QString ident = TDatabase::TableIdentifier(m_tableName);
    if (Active())
        CheckBrowseMode();
    db->ExecSQL(QStringLiteral("DELETE FROM %1.%2").arg(QuoteIdentifier(schema), QuoteIdentifier(ident)));
    db->TableChanged(schema, ident);
    if (Active())
        Refresh();
}

void TTable::BatchAppend(TDataSet &source)
{
    TDatabase *db = database();
    const QString schema = db->SchemaFor(m_databaseName);
    const QString ident = TDatabase::TableIdentifier(m_tableName);
    if (Active())
        CheckBrowseMode();
    QStringList names;
    QList<TField *> sourceFields;
    std::vector<std::unique_ptr<TField>> targets; // converts each value to the target column's storage
    for (const TColumnInfo &column : db->Columns(schema, ident)) {
        const TFieldDef def = TFieldDef::fromColumn(column.name, column.declaredType);
        if (TField *f = source.FindField(def.Name)) {
            names << QuoteIdentifier(def.Name);
            sourceFields << f;
            targets.push_back(createField(def));
        }
    }
    if (names.isEmpty())
        return;
    QStringList marks(names.size(), QStringLiteral("?"));
    const std::unique_ptr<DbStatement> st =
        PrepareStatement(*db, QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
                                  .arg(QuoteIdentifier(schema), QuoteIdentifier(ident), names.join(QLatin1Char(',')),
                                       marks.join(QLatin1Char(','))));
    const bool ownTransaction = !db->InTransaction();
    if (ownTransaction)
        db->StartTransaction();
    try {
        source.DisableControls();
        source.First();
        while (!source.Eof()) {
            for (int i = 0; i < sourceFields.size(); ++i)
                st->bind(i + 1, targets[size_t(i)]->toStorage(sourceFields[i]->Value()));
            st->exec();
            source.Next();
        }
        source.EnableControls();
        if (ownTransaction)
            db->Commit();
    } catch (...) {
        source.EnableControls();
        if (ownTransaction)
            db->Rollback();
        throw;
    }
    db->TableChanged(schema, ident);
    if (Active())
        Resync();
}

void TTable::CloneCursor(TTable &source)
{
    Close();
    m_database = source.Database();
    m_databaseName = source.m_databaseName;
    m_tableName = source.m_tableName;
    m_indexName = source.m_indexName;
    m_indexFieldNames = source.m_indexFieldNames;
    m_readOnly = source.m_readOnly;
    if (source.Active())
        Open();
}
