/*
 * Finds the folder with the sample statement algorithms for a year and copies its rows into the
 * company's LALGORIT table. AlgoritmyTemplateFolder picks the template by year and kind of
 * organisation, and AlgoritmySourceFolder narrows it to the folder of the ledger tables. That path
 * is what HasVzoroveAlgoritmy tests and CopyVykazAlgoritmy reads. The copy uses two connections,
 * one to the template and one to the company, and only the company's is written.
 */
#include "ledger/statements/AlgoritmyTemplates.h"

#include "ledger/DataModL.h"

#include "data/ProgramFolders.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString ledgerTablesIn(const QString &folder)
{
    return JoinPath(JoinPath(folder, QStringLiteral("LDATA")), QStringLiteral("S"));
}

} // namespace

QString AlgoritmyTemplateFolder(int rok, const QString &typOrganizace)
{
    // The kind is ignored here: for 2002 both "P" and any other typOrganizace give the "P" folder
    // of 2002.
    if (rok <= 2002) // the statements of those years know only businesses
        return GetNovaTypeYearDir(QStringLiteral("P"), rok);
    if (rok <= 2004)
        return GetNovaTypeYearDir(typOrganizace, rok);
    return GetNovaTypeDir(typOrganizace);
}

QString AlgoritmySourceFolder(const QString &templateFolder, int rok)
{
    // For 2004 this is <template>/2004/LDATA/S; when that is not a directory, <template>/LDATA/S
    // is returned without being tested.
    const QString year = ledgerTablesIn(JoinPath(templateFolder, QString::number(rok)));
    return QFileInfo(year).isDir() ? year : ledgerTablesIn(templateFolder);
}

bool HasVzoroveAlgoritmy(const QString &sourceFolder)
{
    if (!QFileInfo(sourceFolder).isDir())
        return false;
    TDatabase db(sourceFolder, TDatabase::OpenMode::Existing);
    // Only the presence of the table counts, so an empty LALGORIT also gives true.
    return db.TableNames().contains(QStringLiteral("LALGORIT"), Qt::CaseInsensitive);
}

QString NoVzoroveAlgoritmyText(const QString &sourceFolder)
{
    return QStringLiteral("Vzorové algoritmy výkazů nejsou k dispozici.\nSložka %1 je neobsahuje.")
        .arg(QDir::toNativeSeparators(sourceFolder));
}

void CopyVykazAlgoritmy(TdmL &dm, const QString &sourceFolder, const QStringList &ids, bool replace)
{
    if (!HasVzoroveAlgoritmy(sourceFolder))
        throw Exception(NoVzoroveAlgoritmyText(sourceFolder));
    HourglassScope hourglass;
    // The template in a connection of its own, so that it never joins the company's unit of work, and a
    // missing template is refused instead of made.
    TDatabase templateDb(sourceFolder, TDatabase::OpenMode::Existing);
    TTable &moduleTable = *dm.taAlgoritmy;
    TDatabase &db = *dm.dbS();
    // Written past the rows' rules: the sample data are trusted, and the rules would ask for edit rights
    // row by row.
    std::unique_ptr<TTable> target = CreateTableClone(moduleTable);
    target->Open();
    try {
        TUnitOfWork unit(db);
        for (const QString &id : ids) {
            // The delete comes before the count, so a replaced statement counts zero rows and is
            // copied again. Without replace, a statement with even one row is skipped whole, never
            // merged. An id the template lacks copies nothing, so with replace it ends up with no
            // rows.
            if (replace)
                db.ExecSQL(QStringLiteral("DELETE FROM LALGORIT WHERE VykazId = ?"), {id});
            const int kept =
                db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM LALGORIT WHERE VykazId = ?"), {id}).toInt();
            if (kept > 0)
                continue;
            TQuery source(&templateDb);
            source.SetSQL(QStringLiteral("SELECT * FROM LALGORIT WHERE VykazId = :id"));
            source.ParamByName(QStringLiteral("id")) = id;
            source.Open();
            for (source.First(); !source.Eof(); source.Next()) {
                target->Append();
                CopyRecordValues(source, *target);
                target->Post();
            }
        }
        unit.Commit();
    } catch (...) {
        // The unit was already destroyed without Commit when the handler starts, so what remains
        // is to drop a row left between Append and Post.
        if (target->State() == dsEdit || target->State() == dsInsert)
            target->Cancel();
        throw;
    }
    // Refreshed only after the commit, and only in browse state, so that a record being edited or
    // inserted there is left alone.
    if (moduleTable.Active() && moduleTable.State() == dsBrowse)
        moduleTable.Refresh();
}
