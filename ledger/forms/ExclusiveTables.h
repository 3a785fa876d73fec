#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TDatabase;
class TdmAbs;
class TFTable;
class TTable;

// Takes tables of a company for exclusive use by one operation: the program's own open copies of each
// table (in any data module) are closed first and reopened when the tables are released, so that only
// another station or an unsaved record keeps a table from being taken.
class TExclusiveTables
{
public:
    TExclusiveTables(TDatabase &db, std::vector<TdmAbs *> modules);
    ~TExclusiveTables();
    TExclusiveTables(const TExclusiveTables &) = delete;
    TExclusiveTables &operator=(const TExclusiveTables &) = delete;

    // Takes the tables that exist in the company, in order; false with the first one that cannot be taken
    // named in Refused, the ones taken before released again.
    bool Take(const QStringList &tables);
    void Release();
    const QString &Refused() const { return m_refused; }

private:
    struct Taken
    {
        std::unique_ptr<TTable> Exclusive;
        std::vector<TFTable *> Reopen;
    };
    std::vector<TFTable *> programCopies(const QString &table) const;
    void giveBack(Taken &taken);

    TDatabase &m_db;
    std::vector<TdmAbs *> m_modules;
    std::vector<Taken> m_taken;
    QString m_refused;
};
