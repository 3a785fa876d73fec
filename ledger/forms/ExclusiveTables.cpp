#include "ledger/forms/ExclusiveTables.h"

#include "data/PostingRoutines.h"
#include "data/dmAbs.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

TExclusiveTables::TExclusiveTables(TDatabase &db, std::vector<TdmAbs *> modules)
    : m_db(db)
    , m_modules(std::move(modules))
{}

TExclusiveTables::~TExclusiveTables()
{
    try {
        Release();
    } catch (const Exception &e) {
        // a table the program cannot reopen stays closed; its window shows it empty
        qWarning("%s", qPrintable(e.Message()));
    }
}

std::vector<TFTable *> TExclusiveTables::programCopies(const QString &table) const
{
    std::vector<TFTable *> copies;
    for (const TdmAbs *module : m_modules)
        for (TFTable *t : module->Tables())
            if (t->Active() && TDatabase::TableIdentifier(t->TableName()) == table)
                copies.push_back(t);
    return copies;
}

bool TExclusiveTables::Take(const QStringList &tables)
{
    m_refused.clear();
    for (const QString &name : tables) {
        const QString table = TDatabase::TableIdentifier(name);
        if (!m_db.TableExists(QStringLiteral("main"), table))
            continue;
        Taken taken;
        taken.Exclusive = std::make_unique<TTable>(&m_db);
        taken.Exclusive->SetTableName(table);
        taken.Exclusive->SetExclusive(true);
        bool ok = true;
        for (TFTable *copy : programCopies(table)) {
            if (copy->State() != dsBrowse) {
                ok = false; // an unsaved record of the program's own
                break;
            }
            copy->Close();
            taken.Reopen.push_back(copy);
        }
        if (ok) {
            try {
                taken.Exclusive->Open();
            } catch (const Exception &) {
                ok = false;
            }
        }
        if (!ok) {
            m_refused = TableDisplayLabel(*taken.Exclusive);
            giveBack(taken);
            Release();
            return false;
        }
        m_taken.push_back(std::move(taken));
    }
    return true;
}

void TExclusiveTables::giveBack(Taken &taken)
{
    if (taken.Exclusive->Active())
        taken.Exclusive->Close();
    for (TFTable *copy : taken.Reopen)
        copy->Open();
    taken.Reopen.clear();
}

void TExclusiveTables::Release()
{
    for (auto it = m_taken.rbegin(); it != m_taken.rend(); ++it)
        giveBack(*it);
    m_taken.clear();
}
