#pragma once

#include "platform/db/DatabaseLink.h"
#include "platform/db/StoredAffinity.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TFieldDefs.h"

#include <QHash>

#include <map>
#include <memory>
#include <vector>

class TDatabase;
class TDataSource;
class DbStatement;
struct TColumnInfo;
struct TIndexInfo;

// A table of a data folder. The cursor keeps the row ids of the table in the current index order and
// narrows them by the range (or the master link) and the filter; records are read when they are needed.
class TTable : public TDataSet
{
public:
    explicit TTable(TDatabase *database = nullptr);
    ~TTable() override;

    TDatabase *Database() const { return m_database; }
    void SetDatabase(TDatabase *database);
    const QString &DatabaseName() const { return m_databaseName; }
    void SetDatabaseName(const QString &name); // an alias of the database or a folder
    const QString &TableName() const { return m_tableName; }
    virtual void SetTableName(const QString &name);
    bool Exclusive() const { return m_exclusive; }
    void SetExclusive(bool value);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value);
    bool CanModify() const override;

    // --- the index
    const QString &IndexName() const { return m_indexName; }
    void SetIndexName(const QString &name);
    const QString &IndexFieldNames() const { return m_indexFieldNames; }
    void SetIndexFieldNames(const QString &names);
    TIndexDefs &IndexDefs() { return m_indexDefs; }
    void UpdateIndexDefs();             // reads the indexes of the stored table
    void UpdateFieldDefs();             // reads the fields of the stored table into FieldDefs; not while open
    QStringList IndexFieldList() const; // the fields of the current order
    int IndexFieldCount() const { return int(IndexFieldList().size()); }
    TField *IndexFields(int index) const;
    void AddIndex(const QString &name, const QString &fields, TIndexOptions options);
    void DeleteIndex(const QString &name);

    // --- keys and ranges
    int KeyFieldCount = 0; // of the key being set; 0 means all fields of the index
    void SetKey();
    void EditKey();
    bool GotoKey();
    void GotoNearest();
    bool FindKey(const QVariantList &keyValues);
    void FindNearest(const QVariantList &keyValues);
    void SetRangeStart();
    void SetRangeEnd();
    void EditRangeStart();
    void EditRangeEnd();
    void ApplyRange();
    void CancelRange();
    void SetRange(const QVariantList &startValues, const QVariantList &endValues);

    // --- master and detail
    // The master's data source; none once that source is gone.
    TDataSource *MasterSource() const;
    void SetMasterSource(TDataSource *source);
    const QString &MasterFields() const { return m_masterFields; }
    void SetMasterFields(const QString &fields);

    // --- the stored table
    bool Exists() const;
    void CreateTable(); // from FieldDefs and IndexDefs
    // The statements CreateTable runs: the table's declaration, then its indexes. Several tables'
    // statements may run together (TDatabase::ExecScript).
    QStringList CreateTableStatements();
    // Adds a column to the stored table; its records get the column's default or blank.
    void AddField(const TFieldDef &def);
    // Adds the fields the stored table lacks and makes its indexes anew, in one piece (on a server in one
    // round trip). FieldDefs are the stored fields as UpdateFieldDefs read them; the stored columns keep
    // their checks and collations (RestructureTable changes those).
    void UpdateStructure(const TFieldDefs &fields, const TIndexDefs &indexes);
    // Adds what a stored table made by an earlier version lacks of its indexes: the exact twins of its
    // case-blind indexes, which the statements comparing codes exactly search. Answers whether it added
    // any. An open table goes by the indexes its opening read; a closed one reads them.
    bool CompleteIndexes();
    // Rebuilds the stored table with FieldDefs and IndexDefs, keeping the records of the fields that
    // both have; other indexes and column checks are gone.
    void RestructureTable();
    void DeleteTable();
    void EmptyTable();
    // Appends the records of another dataset, matching fields by name, without events.
    void BatchAppend(TDataSet &source);
    // Opens this table as a second cursor on the table of another, without its events.
    void CloneCursor(TTable &source);

protected:
    void DoOnNewRecord() override;
    void InternalInitRecord(QVariantList &buffer) override; // the columns' default values
    void InternalOpen() override;
    void InternalClose() override;
    int InternalRecordCount() override;
    bool InternalHasRecord(int position) override;
    void InternalFollowWrites() override { ensureFresh(); }
    int InternalLastPosition() override;
    int InternalFirstPosition() override;
    void InternalPlaceFromStart() override;
    bool InternalReadRecord(int position, QVariantList &columns) override;
    bool InternalReadStored(int position, TStoredRow &row) override;
    bool InternalReadWhole(int position, TStoredRow &row) override;
    TBookmark InternalBookmark(int position) override;
    // The row that GetBookmark names now, or -1 where it gives an empty bookmark; BookmarkOfRow makes
    // that same bookmark later. Keeping the row costs a move no allocation.
    qint64 BookmarkRow();
    static TBookmark BookmarkOfRow(qint64 rowid);
    int InternalBookmarkPosition(const TBookmark &bookmark) override;
    int InternalCompareBookmarks(const TBookmark &a, const TBookmark &b) override;
    void InternalEdit() override;
    void InternalCancel() override;
    void InternalPost() override;
    void InternalDelete() override;
    void InternalRefresh() override;
    void InternalFilterChanged() override;
    int LocatePosition(const QString &keyFields, const QVariant &keyValues, TLocateOptions options) override;

    TDatabase *database() const;
    QString qualifiedName() const; // schema."TABLE"
    QString recordKey();           // the current record's key text for the record locks

private:
    struct KeyPart
    {
        int column;
        bool text;
        bool caseInsensitive;
        bool descending;
        bool operator==(const KeyPart &) const = default;
    };
    struct KeyBuffer
    {
        QVariantList values;
        int fieldCount = 0;
    };
    class MasterLink;

    void checkInactive() const;
    void closeForGoneDatabase();
    void readFieldDefs();
    void prepareStatements();
    void prepareWrites();
    void preparePlainInsert(const QString &names, const QString &marks);
    void makeKeyParts();
    void changeOrder(const QString &indexName, const QString &indexFieldNames);
    void buildIndexList();
    struct Keyset;
    void readRows(DbStatement &st, std::vector<qint64> &ids, std::vector<TStoredRow> *rows, bool pageColumns = true);
    QVariantList masterKey() const;
    bool columnsAt(int indexPosition, QVariantList &columns);
    bool storedAt(int indexPosition, TStoredRow &row);
    QString selectColumns() const;
    QString pageColumns() const;
    void choosePageColumns();
    void readAllColumns();
    void prepareKeyset();
    DbStatement &lastPageStmt();
    DbStatement &countStmt();
    Keyset &countBefore();
    QString pagingWhere() const;
    QString firstPageSql();
    void stashPaging();
    QString keysetSelect(const QString &what, bool backward, bool seek, bool nullFirstValue) const;
    qint64 readKeyset(Keyset &keyset, const QVariantList &key, qint64 rowid, qint64 limit, std::vector<qint64> &ids,
                      std::vector<TStoredRow> *rows);
    QString stretchSelect(int equal, bool backward, const QVariantList &key, bool nullsOfPart) const;
    qint64 readAfter(bool backward, const QVariantList &key, qint64 rowid, bool rowsKey, qint64 limit,
                     std::vector<qint64> &ids, std::vector<TStoredRow> *rows);
    void fetchLastPage(qint64 limit);
    void fetchPage(qint64 limit, bool keepColumns);
    void fetchPageBefore(qint64 limit, bool keepColumns);
    int seekRow(qint64 rowid, const QVariantList &oldColumns);
    bool ensureKnown(int indexPosition);
    void refillPage(int indexPosition);
    void completeIndex();
    bool provisional(int place) const;
    void placeFromStart();
    void readFromStart();
    bool pushFilter();
    void pushRange();
    void equalRange(const QVariantList &key, QString &where, QVariantList &params) const;
    QString keyAfter(int parts, bool backward, int first, const QString &tail) const;
    void bindFilter(DbStatement &st);
    void buildWindow();
    void readFiltered();
    void computeBounds();
    void ensureFresh();
    qint64 currentRow(QVariantList &columns, bool mayRead);
    void keepCurrentRow();
    void standOn(int position);
    int followedPosition(int position);
    bool rebuildAt(qint64 rowid, const QVariantList &oldColumns, bool written = false);
    void reposition(qint64 rowid);
    qint64 writeRow(DbStatement &st, QVariantList &columns);
    qint64 insertPlain(const QVariantList &buffer, QVariantList &columns);
    qint64 updateRow(qint64 rowid, const QVariantList &buffer, QVariantList &columns);
    void afterWrite(qint64 rowid, const QVariantList &columns, bool removeFirst);
    bool inView(const QVariantList &key, const QVariantList &columns);
    int forgetRow(qint64 rowid);
    void pageInserted(int at, const QVariantList &columns);
    void pageRemoved(int at);
    void masterChanged();
    bool masterActive() const;
    void beginKey(KeyBuffer &buffer, bool clear);
    void saveKeyCount();
    QVariantList keyOf(const KeyBuffer &buffer, int &count) const;
    int compareValues(const QVariant &a, const QVariant &b, const KeyPart &part) const;
    int compareKey(const QVariantList &rowKey, const QVariantList &key, int count) const;
    bool readRow(qint64 rowid, QVariantList &columns);
    QVariantList rowKey(qint64 rowid);
    QVariantList rowKeyFromColumns(const QVariantList &columns) const;
    QVariantList listKey(int at);
    int visibleCount();
    qint64 visibleAt(int position);
    int lowerBound(const QVariantList &key, int count, bool upper, int begin, int end, const std::vector<qint64> &rows);
    std::vector<QVariantList> keysAt(const std::vector<int> &places, const std::vector<qint64> &rows);
    QHash<qint64, QVariantList> readRowsById(const std::vector<qint64> &ids);
    int placeInPage(qint64 rowid) const;
    int positionOf(qint64 rowid);
    QString orderBy(bool backward = false) const;
    struct Identity
    {
        QList<int> columns; // of FieldDefs
        QVariantList values;
    };
    Identity identityColumns() const;
    Identity shownIdentity() const;
    QString identityCondition(const QList<int> &columns) const;
    QString indexName(const QString &name) const; // the stored name of an index of this table
    QString indexStatement(const TIndexDef &def, bool exact = false) const;
    bool needsExactTwin(const TIndexDef &def, const TIndexDefs &all) const;
    QStringList indexStatements(const TIndexDefs &indexes) const;
    void applyColumns(const QList<TColumnInfo> &columns);
    void applyIndexes(const QList<TIndexInfo> &indexes);
    TIndexDefs readIndexes(const QList<TIndexInfo> &indexes) const;

    TDatabaseLink m_database;
    QString m_databaseName;
    QString m_tableName;
    QString m_schema;
    QString m_ident;
    QString m_tableKey; // of the table's version, made at opening
    bool m_exclusive = false;
    bool m_readOnly = false;
    bool m_registered = false;
    bool m_tableLocked = false;
    QString m_indexName;
    QString m_indexFieldNames;
    TIndexDefs m_indexDefs;
    QList<KeyPart> m_keyParts;
    const std::vector<TField *> &keyFields() const;
    mutable std::vector<TField *> m_keyFields; // of m_keyParts, for m_keyFieldsVersion of the fields
    mutable quint64 m_keyFieldsVersion = 0;

    KeyBuffer m_searchKey;
    KeyBuffer m_rangeStart;
    KeyBuffer m_rangeEnd;
    KeyBuffer *m_activeKey = nullptr;
    bool m_rangeActive = false;

    QString m_masterFields;
    std::unique_ptr<MasterLink> m_masterLink;

    // Row ids in index order: of the whole table, or only of the master's range while a link is active.
    // A walk reads the order page by page after the last row known (keyset paging): then m_index holds
    // the pages read so far, from the place m_base of the order on, and the count of the rows is asked
    // for only when needed. After a write the cursor finds its row again by its key and reads the page
    // from it on only, its places numbered provisionally (m_fromEnd) as after Last.
    std::vector<qint64> m_index;
    int m_base = 0;
    bool m_atEnd = true;    // m_index reaches the end of the order
    bool m_complete = true; // m_index holds the whole order (m_base is 0 and the end is reached)
    qint64 m_count = -1;    // of the rows while m_index is not complete; -1 until counted
    // Read from the end (Last), or from a row found by its key, without counting the rows before: the
    // places of m_index are then numbered provisionally (the last row's just below FromEndPlaces, a row
    // found far from the end at SeekPlaces), until the rows before are counted or the first row is reached
    // (m_origin, its provisional place; -1 before).
    bool m_fromEnd = false;
    int m_origin = 0;
    int m_pageStart = 0;    // the place in the order of the rows whose columns m_page holds
    std::vector<TStoredRow> m_page;
    TStoredRowBlocks m_rowBlocks; // where the pages keep their rows
    // The columns the pages read (null: all); each row of m_page knows those it holds. A long walk reads
    // only the columns its fields read, and all of them again once a field wants another.
    std::shared_ptr<const std::vector<char>> m_pageColumns;
    TStoredRow::Layout m_pageLayout; // where the columns of m_pageColumns are in the rows the pages read
    int m_lo = 0;
    int m_hi = 0;
    bool m_useVisible = false;
    std::vector<qint64> m_visible; // row ids of the window that pass the filter
    quint64 m_version = 0;
    quint64 m_seenChanges = 0; // the database's count of changes when m_version was last found current
    qint64 m_cachedRow = -1;
    QVariantList m_cachedColumns;
    // The row the dataset stands on while the rows known no longer hold its place (a walk read the order
    // elsewhere since): after another program's write the cursor finds that row again, never the one its
    // place names in the changed order. -1 when the rows known hold the place.
    qint64 m_keptRow = -1;
    int m_keptPosition = -1;
    // The key of the last row of m_index once known: a run of appends compares each with it, unread.
    qint64 m_lastRow = -1;
    QVariantList m_lastKey;
    QString m_lockedKey;
    QVariantList m_editColumns; // the record as read when the edit began

    // Prepared once per open: reading a row by id, appending and rewriting a record (both give the
    // written row back).
    std::unique_ptr<DbStatement> m_readStmt; // prepared when a row is first read by its id
    std::unique_ptr<DbStatement> m_readManyStmt; // several rows by id, for a search on a server
    bool m_defined = false; // the open has taken the table's definition: its rows can be read
    // The pages of a walk: the first and the last; those after a key and before it, by the stretches of
    // the order that each statement reads as one range of the index (by their SQL); the count of the rows
    // before a key and of all rows.
    std::unique_ptr<DbStatement> m_firstPageStmt;
    std::unique_ptr<DbStatement> m_lastPageStmt;
    std::map<QString, std::unique_ptr<DbStatement>> m_stretchStmts;
    bool m_keyUnique = false; // no two rows share a whole key without nulls
    std::unique_ptr<Keyset> m_countBefore;
    std::unique_ptr<DbStatement> m_countStmt;
    // The statements above of other forms of the range, the filter or the order, by the SQL of their
    // first page (m_pagingSql: that of the statements above).
    struct Paging
    {
        std::unique_ptr<DbStatement> firstPage;
        std::unique_ptr<DbStatement> lastPage;
        std::unique_ptr<DbStatement> count;
        std::unique_ptr<Keyset> countBefore;
    };
    std::map<QString, Paging> m_pagingCache;
    QString m_pagingSql;
    // The first page's SQL of the forms met, by what makes it: a detail whose master switches between a
    // saved and a new record asks at every switch, and the text takes longer to make than to look up.
    struct PagingForm
    {
        std::shared_ptr<const std::vector<char>> columns;
        QList<KeyPart> keyParts;
        QString filterWhere;
        QString rangeWhere;
        QString sql;
    };
    std::vector<PagingForm> m_pagingForms;
    // The terms of equalRange by the key's null parts and the place of its first parameter.
    struct EqualRangeForm
    {
        int first;
        std::vector<bool> nulls;
        QList<KeyPart> keyParts;
        QString where;
    };
    mutable std::vector<EqualRangeForm> m_equalRangeForms;
    // The filter as SQL terms of the pages and the count, when it has an exact SQL form (m_filterExact);
    // else the SQL form of those parts of it that have one, narrowing the rows tested one by one.
    QString m_filterWhere;
    QVariantList m_filterParams;
    bool m_filterExact = false;
    // The range as SQL terms after the filter's.
    QString m_rangeWhere;
    QVariantList m_rangeParams;
    std::unique_ptr<DbStatement> m_insertStmt;
    // On local files, where the stored row follows from the bound values: a plain INSERT of every column,
    // and each field's column and that column's affinity (FieldDefs order); else null, and every insert
    // gives its row back.
    std::unique_ptr<DbStatement> m_plainInsertStmt;
    QList<TColumnInfo> m_storedColumns; // as the table was read at its opening
    // The stored indexes, exact twins among them, as read at the opening; the table's lock keeps them so
    // while it is open, except for what CompleteIndexes adds.
    QList<TIndexInfo> m_storedIndexes;
    std::vector<std::pair<int, TColumnAffinity>> m_plainInsertColumns;
    std::vector<bool> m_plainInsertRequired; // by column: NOT NULL
    // A rewrite of the columns an edit changed, by those columns.
    std::map<QList<int>, std::unique_ptr<DbStatement>> m_updateStmts;
};
