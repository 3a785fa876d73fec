#pragma once

#include "platform/db/DatabaseLink.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDataSet.h"

#include <QStringList>

#include <memory>
#include <vector>

class TDatabase;
class DbStatement;

// A query's result beyond the bounds set for it.
class EQueryResultTooLarge : public EDatabaseError
{
public:
    using EDatabaseError::EDatabaseError;
};

// SQL with named parameters (":Name"). Values are only ever bound; the result is read once on open.
class TQuery : public TDataSet
{
public:
    explicit TQuery(TDatabase *database = nullptr);
    ~TQuery() override;

    TDatabase *Database() const { return m_database; }
    void SetDatabase(TDatabase *database);
    const QString &SQL() const { return m_sql; }
    void SetSQL(const QString &sql);
    QStringList ParamNames() const { return m_paramNames; }
    QVariant &ParamByName(const QString &name);
    void Prepare();
    bool Prepared() const { return m_prepared; }
    void ExecSQL();
    int RowsAffected() const { return m_rowsAffected; }
    // Bounds of the result an opening keeps (0: none): beyond either it stops reading and fails with
    // EQueryResultTooLarge before the rows take the memory. Texts count two bytes a character.
    void SetResultLimit(qint64 maxRows, qint64 maxBytes);
    bool CanModify() const override { return false; }

protected:
    void InternalOpen() override;
    void InternalClose() override;
    int InternalRecordCount() override;
    bool InternalReadRecord(int position, QVariantList &columns) override;
    TBookmark InternalBookmark(int position) override;
    int InternalBookmarkPosition(const TBookmark &bookmark) override;
    int InternalCompareBookmarks(const TBookmark &a, const TBookmark &b) override;
    void InternalDelete() override;
    void InternalRefresh() override;
    void InternalFilterChanged() override;

private:
    void closeForGoneDatabase();
    void run(bool keepRows);
    void describeColumns(DbStatement &st);
    void applyFilter();
    std::vector<int> bindSlots(DbStatement &st) const;

    TDatabaseLink m_database;
    QString m_sql;
    QStringList m_paramNames;
    std::vector<QVariant> m_params; // of m_paramNames, in their order
    bool m_prepared = false;
    // Kept once prepared, with what a run needs of it, so that a statement run many times is parsed once:
    // the value of each of its parameters (an index of m_params), whether it is a plain write.
    std::unique_ptr<DbStatement> m_statement;
    std::vector<int> m_slots;
    bool m_plainWrite = false;
    int m_rowsAffected = 0;
    std::vector<QVariantList> m_rows;
    qint64 m_maxRows = 0;
    qint64 m_maxBytes = 0;
    std::vector<int> m_visible; // rows that pass the filter
    bool m_useVisible = false;
};
