#include "data/maintenance/TableRepair.h"

#include "platform/db/SqlIdentifier.h"
#include "platform/db/TDatabase.h"

#include <QStringList>

namespace {

class Repair
{
public:
    Repair(const QString &folder, const TRepairCallbacks &callbacks) : m_db(folder), m_callbacks(callbacks) {}

    void table(const QString &name, int mode)
    {
        m_table = name;
        m_count = recordCount();
        bool damaged = false;
        bool unrepairable = false;
        if (mode != rmRebuildAllNoVerify)
            verify(damaged, unrepairable);
        if (mode == rmRebuildAll || mode == rmRebuildAllNoVerify || (mode == rmRebuildDamaged && damaged))
            rebuild(damaged && mode != rmRebuildAllNoVerify);
    }

    void pack(qint64 totalRecords)
    {
        m_table = QStringLiteral("tables");
        m_extension = QStringLiteral(".sqlite");
        m_count = totalRecords;
        status(rpPack, rsStart);
        m_db.Compact();
        progress(pkMessage, ppData, 0, QStringLiteral("%1 records appended").arg(totalRecords));
        status(rpPack, rsEnd);
    }

    QStringList tables() const
    {
        return m_db.TableNames(); // the program's tables only
    }
    qint64 count() const { return m_count; }

private:
    void verify(bool &damaged, bool &unrepairable)
    {
        status(rpVerify, rsStart);
        progress(pkPartBegin, ppData, 0);
        progress(pkMessage, ppData, 0, QStringLiteral("Reading records"));
        const QStringList findings = check();
        for (const QString &finding : findings) {
            // An index that disagrees with its table is rebuilt from the table; anything else is damage
            // of the table itself.
            const bool inIndex = finding.contains(QLatin1String("index"), Qt::CaseInsensitive);
            unrepairable = unrepairable || !inIndex;
            status(rpVerify, rsMessage, inIndex ? VerifyRepairable : VerifyUnrepairable, finding);
        }
        progress(pkPartEnd, ppData, 0);
        damaged = !findings.isEmpty();
        if (!damaged)
            status(rpVerify, rsEnd);
        else if (unrepairable)
            status(rpVerify, rsEnd, VerifyUnrepairable, QStringLiteral("Tabulku nelze opravit"));
        else
            status(rpVerify, rsEnd, VerifyRepairable, QStringLiteral("Tabulka obsahuje chyby v indexech"));
    }

    void rebuild(bool wasDamaged)
    {
        status(rpRebuild, rsStart);
        progress(pkPartBegin, ppData, 0);
        progress(pkMessage, ppData, 0, QStringLiteral("Writing records"));
        progress(pkPartEnd, ppData, 0);
        const QStringList indexes = indexNames();
        for (int i = 0; i < indexes.size(); ++i) {
            progress(pkPartBegin, ppIndex, i);
            progress(pkMessage, ppIndex, i, QStringLiteral("Sorting records"));
            m_db.RebuildIndex(QStringLiteral("main"), indexes.at(i));
            progress(pkPartEnd, ppIndex, i);
        }
        if (!wasDamaged)
            status(rpRebuild, rsEnd);
        else if (check().isEmpty())
            status(rpRebuild, rsEnd, 0, QStringLiteral("Chyby opraveny"));
        else
            status(rpRebuild, rsEnd, VerifyUnrepairable, QStringLiteral("Chyby se nepodařilo opravit"));
    }

    QStringList check() { return m_db.CheckTable(QStringLiteral("main"), m_table); }

    QStringList indexNames() { return m_db.IndexNames(QStringLiteral("main"), m_table); }

    qint64 recordCount()
    {
        try {
            return m_db.SelectValue(QStringLiteral("SELECT count(*) FROM main.%1").arg(QuoteIdentifier(m_table))).toLongLong();
        } catch (const Exception &) {
            return -1; // a table too damaged to count is still verified
        }
    }

    void status(int phase, int state, int code = 0, const QString &text = QString())
    {
        TCallbackRecord record;
        record.Phase = phase;
        record.State = state;
        record.RecordCount = m_count;
        record.TableName = m_table;
        record.Extension = m_extension;
        record.Code = code;
        record.Text = text;
        if (m_callbacks.Status && m_callbacks.Status(record) == RepairStop)
            throw ERepairStopped();
    }

    void progress(int kind, int part, int index, const QString &message = QString())
    {
        TProgressRecord record;
        record.Message = message;
        record.RecordCount = m_count;
        record.Part = part;
        record.IndexNumber = index;
        if (m_callbacks.Progress && m_callbacks.Progress(kind, record) == RepairStop)
            throw ERepairStopped();
    }

    TDatabase m_db;
    const TRepairCallbacks &m_callbacks;
    QString m_table;
    QString m_extension;
    qint64 m_count = -1;
};

} // namespace

ERepairStopped::ERepairStopped() : Exception(QStringLiteral("Proces byl přerušen uživatelem")) {}

void RepairTables(const QString &folder, int mode, bool pack, const TRepairCallbacks &callbacks)
{
    Repair repair(folder, callbacks);
    qint64 total = 0;
    for (const QString &table : repair.tables()) {
        repair.table(table, mode);
        total += qMax<qint64>(0, repair.count());
    }
    if (pack)
        repair.pack(total);
}
