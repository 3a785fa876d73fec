#include "data/maintenance/TableRepair.h"

#include "data/ProgramFolders.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileNames.h"
#include "data/schema/TableDefs.h"
#include "platform/db/DatabaseSnapshot.h"
#include "platform/db/SchemaMend.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TableRescue.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

// The orphans left in place, kept from run to run while the runs stay on one folder.
struct OrphanMemory
{
    QString folder;
    int pass = 0;
    TPendingOrphans pending;
};

OrphanMemory &orphanMemory()
{
    static OrphanMemory memory;
    return memory;
}

// The last folders of a path, enough to tell the copies of one company's folders apart.
QString copyName(const QString &folder)
{
    const QStringList parts = QDir::cleanPath(folder).split(u'/', Qt::SkipEmptyParts);
    return QStringLiteral("%1 %2.sqlite")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz")),
             RemoveInvalidFileChars(parts.mid(qMax(0, int(parts.size()) - 3)).join(u'_')));
}

// The columns the program defines for a table: they choose among the mended texts of its definition.
QStringList programColumns(const QString &table)
{
    QStringList columns;
    if (const TTableDef *def = FindTableDef(table))
        for (const TTableFieldDef &field : def->fields)
            columns << field.name;
    return columns;
}

// A step of the run told to the status callback; an answer of RepairStop ends the run.
void sendStatus(const TRepairCallbacks &callbacks, const QString &table, int phase, int state, int code = 0,
                const QString &text = QString(), qint64 count = -1, const QString &extension = QString())
{
    TCallbackRecord record;
    record.Phase = phase;
    record.State = state;
    record.RecordCount = count;
    record.TableName = table;
    record.Extension = extension;
    record.Code = code;
    record.Text = text;
    if (callbacks.Status && callbacks.Status(record) == RepairStop)
        throw ERepairStopped();
}

// A damaged definition, a damaged page of the file's list of definitions or a file cut short keeps the
// engine from opening any table of the file, so it is dealt with before the tables are verified one by
// one. A check names it; a repair copies the file aside as the damage left it, then fills what was cut off
// with empty pages (the tables that lay there are rescued below as damaged), empties the list's unreadable
// pages, writes the mended definition or takes out the one that cannot be mended (its rows stay in the
// copy). A definition that reads but names a column of the program's table a bit apart from its name is
// mended too; it keeps nothing from opening. Answers the copy, empty when there was nothing to mend;
// throws when nothing else can be checked.
QString mendDefinitions(const QString &folder, const TRepairRequest &request, const TRepairCallbacks &callbacks)
{
    const QString file = TDatabase::DataFileOf(folder);
    const QFileInfo info(file);
    const QString fileTable = info.completeBaseName();
    const QString fileExtension = QLatin1Char('.') + info.suffix();
    const TListDamage list = FindListDamage(file);
    QList<TDamagedDefinition> damaged = list.Any() ? QList<TDamagedDefinition>() : FindDamagedDefinitions(file, programColumns);
    if (!list.Any() && damaged.isEmpty())
        return QString();
    if (list.MissingPages > 0)
        sendStatus(callbacks, fileTable, rpVerify, rsEnd, VerifyRepairable,
                   QStringLiteral("Soubor je zkrácen, chybí jeho posledních %1 stránek").arg(list.MissingPages), -1,
                   fileExtension);
    if (list.UnreadablePages > 0)
        sendStatus(callbacks, fileTable, rpVerify, rsEnd, VerifyUnrepairable,
                   QStringLiteral("Seznam tabulek souboru je poškozen, nečitelných stránek: %1").arg(list.UnreadablePages),
                   -1, fileExtension);
    const auto name = [&callbacks](const QList<TDamagedDefinition> &found) {
        for (const TDamagedDefinition &d : found) {
            sendStatus(callbacks, d.Table, rpVerify, rsStart);
            const int code = d.Mended ? VerifyRepairable : VerifyUnrepairable;
            sendStatus(callbacks, d.Table, rpVerify, rsEnd, code,
                       d.Index ? QStringLiteral("Definice indexu %1 je poškozena").arg(d.Name)
                               : QStringLiteral("Definice tabulky je poškozena"));
        }
    };
    name(damaged);
    const bool blocking = list.Any() || std::any_of(damaged.cbegin(), damaged.cend(), [](const TDamagedDefinition &d) {
                              return !d.Readable;
                          });
    if (request.Mode == rmVerify) {
        if (blocking)
            throw Exception(QStringLiteral("Data složky %1 nelze otevřít, dokud nejsou poškozené definice opraveny.")
                                .arg(QDir::toNativeSeparators(folder)));
        return QString();
    }
    const QString copies = request.CopyFolder.isEmpty() ? RepairCopyFolder(folder) : request.CopyFolder;
    const QString copy = JoinPath(copies, copyName(folder));
    if (!QDir().mkpath(copies) || !QFile::copy(file, copy))
        throw Exception(QStringLiteral("Data složky %1 nelze před opravou zkopírovat, oprava neproběhla.")
                            .arg(QDir::toNativeSeparators(folder)));
    if (list.Any()) {
        MendListDamage(file);
        if (list.MissingPages > 0)
            sendStatus(callbacks, fileTable, rpRebuild, rsEnd, 0,
                       QStringLiteral("Chybějící konec souboru doplněn prázdnými stránkami"), -1, fileExtension);
        if (list.UnreadablePages > 0)
            sendStatus(callbacks, fileTable, rpRebuild, rsEnd, VerifyUnrepairable,
                       QStringLiteral("Nečitelné stránky seznamu tabulek vyprázdněny, definice na nich chybí; záznamy "
                                      "jejich tabulek zůstaly v souboru %1")
                           .arg(QDir::toNativeSeparators(copy)),
                       -1, fileExtension);
        damaged = FindDamagedDefinitions(file, programColumns);
        name(damaged);
    }
    MendDamagedDefinitions(file, programColumns);
    for (const TDamagedDefinition &d : damaged) {
        sendStatus(callbacks, d.Table, rpRebuild, rsStart);
        if (d.Mended)
            sendStatus(callbacks, d.Table, rpRebuild, rsEnd, 0,
                   d.Index ? QStringLiteral("Definice indexu %1 opravena").arg(d.Name)
                           : QStringLiteral("Definice tabulky opravena"));
        else if (d.Index)
            sendStatus(callbacks, d.Table, rpRebuild, rsEnd, 0,
                   QStringLiteral("Nečitelná definice indexu %1 odstraněna").arg(d.Name));
        else
            sendStatus(callbacks, d.Table, rpRebuild, rsEnd, VerifyUnrepairable,
                   QStringLiteral("Definici tabulky nelze přečíst, tabulka vynechána; její záznamy zůstaly v "
                                  "souboru %1")
                       .arg(QDir::toNativeSeparators(copy)));
    }
    return copy;
}

class Repair
{
public:
    Repair(const QString &folder, const TRepairRequest &request, const TRepairCallbacks &callbacks, bool copied)
        : m_db(folder)
        , m_folder(folder)
        , m_request(request)
        , m_callbacks(callbacks)
        , m_copied(copied)
    {
        OrphanMemory &memory = orphanMemory();
        if (QDir::cleanPath(folder).compare(memory.folder, Qt::CaseInsensitive) != 0) {
            memory.folder = QDir::cleanPath(folder);
            memory.pass = 1;
            memory.pending.Clear();
        } else
            ++memory.pass;
    }

    void table(const QString &name)
    {
        const int mode = m_request.Mode;
        m_table = name;
        m_extension.clear();
        m_count = recordCount();
        Findings found;
        if (mode != rmRebuildAllNoVerify)
            found = verify();
        if (found.unrepairable)
            return; // a rebuild would only spread the damage; the data come back from a backup
        bool sound = !found.damaged;
        // A damaged table is copied row by row even when only its indexes are reported: a row whose
        // values changed under its indexes shows only beside them, and building the indexes again would
        // take its changed values for true.
        if (mode == rmRebuildAll || mode == rmRebuildAllNoVerify || (mode == rmRebuildDamaged && found.damaged))
            sound = found.damaged && CanRescueTables(m_db) ? rescue()
                                                           : rebuild(found.damaged && mode != rmRebuildAllNoVerify);
        if (sound)
            orphans();
    }

    // Compacting also drops the pages that rescued tables left behind unused.
    void pack(qint64 totalRecords)
    {
        m_table = QStringLiteral("tables");
        m_extension = QStringLiteral(".sqlite");
        m_count = totalRecords;
        status(rpPack, rsStart);
        try {
            m_db.Compact();
        } catch (const Exception &e) {
            status(rpPack, rsEnd, RepairException, QStringLiteral("Nemohu zkomprimovat tabulku: ") + e.Message());
            return;
        }
        progress(pkMessage, ppData, 0, QStringLiteral("%1 records appended").arg(totalRecords));
        status(rpPack, rsEnd);
    }

    bool rescued() const { return m_rescued; }

    QStringList tables() const
    {
        return m_db.TableNames(); // the program's tables only
    }
    qint64 count() const { return m_count; }

private:
    struct Findings
    {
        bool damaged = false;
        bool inTable = false; // the table's own pages, not only its indexes
        bool unrepairable = false;
    };

    // What the engine reports of a table's indexes is mended by building them again; damage of the table
    // itself by copying what can be read into a new table, where the engine allows it.
    Findings verify()
    {
        status(rpVerify, rsStart);
        progress(pkPartBegin, ppData, 0);
        progress(pkMessage, ppData, 0, QStringLiteral("Reading records"));
        const QStringList findings = check();
        Findings found;
        found.damaged = !findings.isEmpty();
        for (const QString &finding : findings)
            found.inTable = found.inTable || !finding.contains(QLatin1String("index"), Qt::CaseInsensitive);
        found.unrepairable = found.inTable && !CanRescueTables(m_db);
        for (const QString &finding : findings)
            status(rpVerify, rsMessage, found.unrepairable ? VerifyUnrepairable : VerifyRepairable, finding);
        progress(pkPartEnd, ppData, 0);
        if (!found.damaged)
            status(rpVerify, rsEnd);
        else if (found.unrepairable)
            status(rpVerify, rsEnd, VerifyUnrepairable,
                   QStringLiteral("Vyskytly se neopravitelné chyby. Obnovte data ze zálohy"));
        else if (found.inTable)
            status(rpVerify, rsEnd, VerifyRepairable, QStringLiteral("Tabulka je poškozena"));
        else
            status(rpVerify, rsEnd, VerifyRepairable, QStringLiteral("Tabulka obsahuje chyby v indexech"));
        return found;
    }

    // The rows that can still be read go into a new table; those that cannot, and those whose values
    // differ from what the indexes hold for them, are named in the protocol, and the copy made before
    // the repair still holds the damaged table.
    bool rescue()
    {
        copyAside();
        status(rpRebuild, rsStart);
        progress(pkPartBegin, ppData, 0);
        progress(pkMessage, ppData, 0, QStringLiteral("Writing records"));
        TTableRescue rescued;
        try {
            rescued = RescueTable(m_db, m_table, [this](int percent) {
                TProgressRecord record;
                record.Percent = percent;
                record.RecordCount = m_count;
                if (m_callbacks.Progress && m_callbacks.Progress(pkIdle, record) == RepairStop)
                    throw ERepairStopped();
            });
        } catch (const ERepairStopped &) {
            throw;
        } catch (const Exception &e) {
            status(rpRebuild, rsEnd, RepairException, QStringLiteral("Nemohu opravit tabulku: ") + e.Message());
            return false;
        }
        m_rescued = true;
        progress(pkPartEnd, ppData, 0);
        m_count = rescued.Kept;
        status(rpRebuild, rsMessage, 0,
               QStringLiteral("Čitelné záznamy zkopírovány do nové tabulky: %1").arg(rescued.Kept));
        for (const QString &lost : std::as_const(rescued.Lost))
            status(rpRebuild, rsMessage, VerifyUnrepairable, QStringLiteral("Záznam nelze přečíst: %1").arg(lost));
        for (const QString &differing : std::as_const(rescued.Differing))
            status(rpRebuild, rsMessage, VerifyUnrepairable,
                   QStringLiteral("Záznam se liší od indexu, zkontrolujte jej: %1").arg(differing));
        const bool sound = check().isEmpty();
        if (!sound)
            status(rpRebuild, rsEnd, VerifyUnrepairable, QStringLiteral("Chyby se nepodařilo opravit"));
        else if (!rescued.Lost.isEmpty())
            status(rpRebuild, rsEnd, VerifyUnrepairable,
                   QStringLiteral("Tabulka opravena, nečitelné záznamy obnovte ze zálohy"));
        else if (!rescued.Differing.isEmpty())
            status(rpRebuild, rsEnd, VerifyUnrepairable,
                   QStringLiteral("Tabulka opravena, odlišné záznamy porovnejte se zálohou"));
        else
            status(rpRebuild, rsEnd, 0, QStringLiteral("Chyby opraveny"));
        return sound;
    }

    // Nothing is removed before the folder's data lie whole in a copy. Building indexes again removes
    // nothing, so it goes on without one (and says so) where no whole copy can be made.
    void copyAside(bool required = true)
    {
        if (m_copied)
            return;
        const QString folder = m_request.CopyFolder.isEmpty() ? RepairCopyFolder(m_folder) : m_request.CopyFolder;
        if (!QDir().mkpath(folder))
            throw Exception(QStringLiteral("Nelze vytvořit složku %1").arg(QDir::toNativeSeparators(folder)));
        const QString file = JoinPath(folder, copyName(m_folder));
        WriteDatabaseSnapshot(m_folder, file);
        const QStringList copied = DatabaseFileTables(file);
        for (const QString &table : m_db.TableNames()) {
            if (copied.contains(table.toUpper()))
                continue;
            QFile::remove(file);
            const QString text =
                QStringLiteral("Data složky %1 nelze před opravou zkopírovat").arg(QDir::toNativeSeparators(m_folder));
            if (required)
                throw Exception(text + QStringLiteral(", oprava neproběhla."));
            if (!std::exchange(m_copyRefused, true))
                status(rpRebuild, rsMessage, 0, text + QLatin1Char('.'));
            return;
        }
        m_copied = true;
        status(rpRebuild, rsMessage, 0,
               QStringLiteral("Data před opravou uložena do souboru %1").arg(QDir::toNativeSeparators(file)));
    }

    // Rows of this table whose master row is missing; deleted only in a repair run that asks for it.
    void orphans()
    {
        QList<TMasterDetailRelation> relations;
        for (const TMasterDetailRelation &r : m_request.Relations)
            if (TDatabase::TableIdentifier(r.Detail) == TDatabase::TableIdentifier(m_table))
                relations << r;
        if (relations.isEmpty())
            return;
        status(rpOrphans, rsStart);
        const bool remove = m_request.Mode != rmVerify && m_request.RemoveOrphans;
        OrphanMemory &memory = orphanMemory();
        TOrphanSearch found;
        try {
            found = FindOrphans(
                m_db, relations, remove, memory.pending, memory.pass, [this] { copyAside(); },
                [this](int percent) {
                    TProgressRecord record;
                    record.Percent = percent;
                    record.RecordCount = m_count;
                    return !(m_callbacks.Progress && m_callbacks.Progress(pkIdle, record) == RepairStop);
                });
        } catch (const ERepairStopped &) {
            throw;
        } catch (const Exception &e) {
            status(rpOrphans, rsEnd, RepairException,
                   QStringLiteral("Nemohu zjistit nepřiřazené záznamy:") + e.Message());
            return;
        }
        if (found.Found > 0) {
            status(rpOrphans, rsMessage, OrphansFound,
                   QStringLiteral("Tabulka obsahuje nepřiřazené záznamy (celkem %1)").arg(found.Found));
            for (const QString &key : std::as_const(found.DeletedKeys))
                status(rpOrphans, rsMessage, OrphansFound, QStringLiteral("Odstraněn záznam %1").arg(key));
            if (found.Deleted == 0 && remove)
                status(rpOrphans, rsMessage, OrphansFound, QStringLiteral("Nepřiřazené záznamy nelze vymazat"));
            else if (found.Deleted == found.Found)
                status(rpOrphans, rsMessage, OrphansFound, QStringLiteral("Všechny nepřiřazené záznamy odstraněny"));
            else if (found.Deleted > 0)
                status(
                    rpOrphans, rsMessage, OrphansFound,
                    QStringLiteral("Odstraněno %1 nepřiřazených záznamů. Některé nepřiřazené záznamy nebyly vymazány.")
                        .arg(found.Deleted));
        }
        status(rpOrphans, rsEnd);
    }

    bool rebuild(bool wasDamaged)
    {
        copyAside(false);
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
        if (!wasDamaged) {
            status(rpRebuild, rsEnd);
            return true;
        }
        if (check().isEmpty()) {
            status(rpRebuild, rsEnd, 0, QStringLiteral("Chyby opraveny"));
            return true;
        }
        status(rpRebuild, rsEnd, VerifyUnrepairable, QStringLiteral("Chyby se nepodařilo opravit"));
        return false;
    }

    // A table the engine cannot even walk is a finding of its own, not the end of the run.
    QStringList check()
    {
        try {
            return m_db.CheckTable(QStringLiteral("main"), m_table);
        } catch (const Exception &e) {
            return {e.Message()};
        }
    }

    QStringList indexNames() { return m_db.IndexNames(QStringLiteral("main"), m_table); }

    qint64 recordCount()
    {
        try {
            return m_db.SelectValue(QStringLiteral("SELECT count(*) FROM main.%1").arg(QuoteIdentifier(m_table)))
                .toLongLong();
        } catch (const Exception &) {
            return -1; // a table too damaged to count is still verified
        }
    }

    void status(int phase, int state, int code = 0, const QString &text = QString())
    {
        sendStatus(m_callbacks, m_table, phase, state, code, text, m_count, m_extension);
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
    QString m_folder;
    const TRepairRequest &m_request;
    const TRepairCallbacks &m_callbacks;
    bool m_copied;
    bool m_rescued = false;
    bool m_copyRefused = false; // said once a run
    QString m_table;
    QString m_extension;
    qint64 m_count = -1;
};

} // namespace

ERepairStopped::ERepairStopped()
    : Exception(QStringLiteral("Proces byl přerušen uživatelem"))
{}

void RepairTables(const QString &folder, const TRepairRequest &request, const TRepairCallbacks &callbacks)
{
    const bool mended = !mendDefinitions(folder, request, callbacks).isEmpty();
    Repair repair(folder, request, callbacks, mended);
    qint64 total = 0;
    for (const QString &table : repair.tables()) {
        repair.table(table);
        total += qMax<qint64>(0, repair.count());
    }
    // what was taken out or rescued left its pages unused
    if (request.Pack || repair.rescued() || mended)
        repair.pack(total);
}

void RepairTables(const QString &folder, int mode, bool pack, const TRepairCallbacks &callbacks)
{
    TRepairRequest request;
    request.Mode = mode;
    request.Pack = pack;
    RepairTables(folder, request, callbacks);
}

QString RepairCopyFolder(const QString &folder)
{
    return QDir::cleanPath(folder + QStringLiteral("/../PREDOPRAVOU"));
}
