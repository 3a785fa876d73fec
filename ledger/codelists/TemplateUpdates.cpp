/*
 * Copies rows from template tables into a company's ledger tables. Each update opens a clone of
 * the module's table as its target and the template in a separate connection, walks one of them
 * row by row, and commits a single unit of work at the end. On an exception the pending edit is
 * cancelled and the exception passed on, so the caller learns that nothing was committed.
 * Afterwards the module's own table is refreshed if it shows the same data. DoplnitUcty and
 * DoplnitTypyDPH choose the rows or the folders and leave the copying to the functions that take a
 * template folder.
 */
#include "ledger/codelists/TemplateUpdates.h"

#include "ledger/DataModL.h"

#include "data/ProgramFolders.h"
#include "data/company/TBoFirma.h"
#include "data/rights/TAccessRight.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"

#include <QFileInfo>

#include <memory>

namespace {

constexpr int kTemplateRozvrhEntity = 1110;
constexpr int kSDphEntity = 7120;
constexpr int kSkZazPvEntity = 1150;

// The double-entry books' templates.
const QString kTypPodvojne = QStringLiteral("P");

QString ledgerTablesOf(const QString &templateFolder)
{
    // A template folder T gives T/LDATA/S.
    return JoinPath(JoinPath(templateFolder, QStringLiteral("LDATA")), QStringLiteral("S"));
}

// A template table in a connection of its own, so that no template folder joins the company's unit of
// work and a missing template is refused instead of made.
struct TemplateTable
{
    TemplateTable(const QString &folder, const QString &tableName)
        : db(folder, TDatabase::OpenMode::Existing)
        , table(&db)
    {
        table.SetTableName(tableName);
        table.Open();
    }
    // Has to stay declared before the table: members are built in this order and destroyed in
    // reverse, and the table holds the address of db.
    TDatabase db;
    TTable table;
};

// The caller owns the clone. Walking and editing it leaves the module table's current row and
// state alone, which is why refresh is needed afterwards.
std::unique_ptr<TTable> openTarget(TTable &moduleTable, const QString &dataFolder)
{
    std::unique_ptr<TTable> target = CreateTableClone(moduleTable, dataFolder);
    target->Open();
    return target;
}

// A named data folder is not taken to be what the module table shows, so only an empty one leads
// to a refresh. A table being edited is left alone, as a refresh would interfere with the user's
// unsaved row.
void refresh(TTable &moduleTable, const QString &dataFolder)
{
    if (dataFolder.isEmpty() && moduleTable.Active() && moduleTable.State() == dsBrowse)
        moduleTable.Refresh();
}

// Called from the catch blocks, where the failure may have come between Append or Edit and Post;
// in browse state there is nothing to cancel.
void cancelEdits(TTable &table)
{
    if (table.State() == dsEdit || table.State() == dsInsert)
        table.Cancel();
}

// The count and sums of the analytic accounts under a synthetic one, as the chart keeps them there.
void setSyntheticTotals(TTable &target, const QString &su)
{
    // For su "311" the rows 311001 and 311002 are summed, while 311 itself is left out because
    // nothing follows its third character. An analytic account passed as su matches no row, since
    // "311001" is compared with three characters.
    TSqlStatement sums(*target.Database(),
                       QStringLiteral("SELECT SUM(PSMD), SUM(PSD), SUM(ObratMD), SUM(ObratD), COUNT(*) FROM %1 "
                                      "WHERE substr(Ucet, 1, 3) = ? AND COALESCE(substr(Ucet, 4, 3), '') <> ''")
                           .arg(GetSqlTableName(target)));
    sums.bind(1, su);
    // The aggregate query returns a row even when nothing matches, with a count of 0 and null
    // sums. The values copied from the template then stay.
    if (!sums.step() || sums.column(4).toInt() == 0)
        return;
    int i = 0;
    // The names have to keep the order of the sums in the SELECT, since the column index simply
    // counts along.
    for (const char *name : {"PSMD", "PSD", "ObratMD", "ObratD"})
        target.FieldByName(name)->SetAsFloat(sums.column(i++).toDouble());
    target.FieldByName(QStringLiteral("PocetAU"))->SetAsInteger(sums.column(4).toInt());
}

// The full right is enough by itself; only a user without it is asked for the right to edit all
// records.
void requireEditAll(const TdmL &dm, int entity)
{
    const TBoUser &user = dm.Company().User();
    if (!user.HasRight(entity, rlFull))
        user.RequireRight(entity, rlEditAll);
}

} // namespace

QStringList UctyOsnovy2001()
{
    return {QStringLiteral("018"), QStringLiteral("028"), QStringLiteral("078"),
            QStringLiteral("088"), QStringLiteral("222"), QStringLiteral("293"),
            QStringLiteral("326"), QStringLiteral("327"), QStringLiteral("454")};
}

// The lists hold only the accounts to look for; their contents come from the template. A year
// outside 2002 to 2005 throws.
QStringList UctyOsnovy(int rok)
{
    switch (rok) {
    case 2002:
        return QStringLiteral("043 053 065 257 259 372 376 418 419 481 549 564 566 567 569 664 667")
            .split(QLatin1Char(' '));
    case 2003:
        return QStringLiteral("015 075 118 128 138 197 198 199 352 453 472 669").split(QLatin1Char(' '));
    case 2004:
    case 2005:
        return {QStringLiteral("150"), QStringLiteral("151")};
    default:
        throw Exception(QStringLiteral("Účty účtové osnovy pro rok %1 nejsou známy.").arg(rok));
    }
}

QString UctyOsnovyTemplateFolder(int rok)
{
    // The accounts of 2003 and 2004 come from that year's template where the installation has one (it is
    // also the chart of a company started in that year); otherwise, and for 2002 and 2005, from the
    // current template of double-entry books.
    if (rok == 2003 || rok == 2004) {
        const QString year = ledgerTablesOf(GetNovaTypeYearDir(kTypPodvojne, rok));
        if (QFileInfo(year).isDir())
            return year;
    }
    return ledgerTablesOf(GetNovaTypeDir(kTypPodvojne));
}

bool HasUctyOsnovy2001(TdmL &dm, const QString &dataFolder)
{
    // The first account found settles the answer.
    std::unique_ptr<TTable> chart = openTarget(*dm.taRozvrh, dataFolder);
    for (const QString &ucet : UctyOsnovy2001())
        if (chart->FindKey({ucet}))
            return true;
    return false;
}

bool DoplnitUcty(TdmL &dm, int rok, const QString &dataFolder)
{
    // Fetched first, so an unknown year throws before any table is opened.
    const QStringList ucty = UctyOsnovy(rok);
    return DoplnitUctyZeSablony(dm, ucty, UctyOsnovyTemplateFolder(rok), dataFolder);
}

// The loop goes through the template and not through the list, so a listed account the template
// lacks is passed over without a message.
bool DoplnitUctyZeSablony(TdmL &dm, const QStringList &ucty, const QString &templateFolder, const QString &dataFolder)
{
    dm.Company().RequireAppend(kTemplateRozvrhEntity);
    HourglassScope hourglass;
    TTable &moduleTable = *dm.taRozvrh;
    std::unique_ptr<TTable> target = openTarget(moduleTable, dataFolder);
    TemplateTable nova(templateFolder, moduleTable.TableName());
    bool added = false;
    try {
        // The unit lives inside the try block, so on an exception it is destroyed without Commit
        // before the catch block runs.
        TUnitOfWork unit(*target->Database());
        for (nova.table.First(); !nova.table.Eof(); nova.table.Next()) {
            const QString ucet = nova.table.FieldByName(QStringLiteral("Ucet"))->AsString();
            // An account already in the chart keeps its values, so a second run adds nothing and
            // returns false.
            if (!ucty.contains(ucet) || target->FindKey({ucet}))
                continue;
            target->Append();
            CopyRecordValues(nova.table, *target);
            // Has to come after the copy, which would otherwise overwrite the totals with the
            // template's values, and before Post, which stores them.
            setSyntheticTotals(*target, ucet);
            target->Post();
            added = true;
        }
        unit.Commit();
    } catch (...) {
        cancelEdits(*target);
        throw;
    }
    refresh(moduleTable, dataFolder);
    return added;
}

void CopyTableFromNova(TTable &table, const QString &typOrganizace, const QString &dataFolder)
{
    HourglassScope hourglass;
    std::unique_ptr<TTable> target = CreateTableClone(table, dataFolder);
    // Opened before the target is emptied, so a missing template is refused while the company's
    // rows are still there.
    TemplateTable nova(ledgerTablesOf(typOrganizace.isEmpty() ? GetNovaSpolecneDir() : GetNovaTypeDir(typOrganizace)),
                       table.TableName());
    try {
        TUnitOfWork unit(*target->Database());
        // Emptying belongs to the same unit as the copying: if a row fails, the old rows are not
        // lost.
        target->EmptyTable();
        target->Open();
        for (nova.table.First(); !nova.table.Eof(); nova.table.Next()) {
            target->Append();
            CopyRecordValues(nova.table, *target);
            target->Post();
        }
        unit.Commit();
    } catch (...) {
        cancelEdits(*target);
        throw;
    }
    refresh(table, dataFolder);
}

bool DoplnitTypyDPH(TdmL &dm)
{
    const TBoFirma *firma = dm.Company().OpenFirma();
    if (!firma)
        throw Exception(QStringLiteral("Není otevřena žádná firma."));
    // Asked for ahead of the first update. The two updates commit separately, so a user without
    // this right would otherwise be refused only after the VAT types had been changed.
    requireEditAll(dm, kSkZazPvEntity);
    const bool result = DoplnitTypyDPHZeSablony(dm, ledgerTablesOf(GetNovaTypeDir(firma->TypOrganizace)));
    // The groups come from the common template folder, unlike the VAT types, which come from that
    // of the company's kind of books.
    OpravitSkupinyZazPv(dm, ledgerTablesOf(GetNovaSpolecneDir()));
    return result;
}

int OpravitSkupinyZazPv(TdmL &dm, const QString &templateFolder)
{
    requireEditAll(dm, kSkZazPvEntity);
    // The conditions the earlier installations wrote, by group code.
    static const std::pair<const char *, const char *> kInstalled[] = {
        {"VYST", "RadekZaklad IN ('1', '2', '3', '4')"},
        {"UT", "RadekZaklad IN ('1', '2')"},
        {"PEU", "RadekZaklad IN ('3', '4')"},
        {"OSV", "RadekZaklad IN ('20', '21', '22', '50')"},
        {"UEU", "RadekZaklad = '20'"},
        {"USL", "RadekZaklad = '21'"},
        {"UV", "RadekZaklad = '22'"},
        {"UO", "RadekZaklad = '50'"},
        {"ODP", "RadekZaklad IN ('40', '41', '43', '44')"},
        {"PT", "RadekZaklad IN ('40', '41')"},
        {"PEO", "RadekZaklad IN ('43', '44')"},
    };
    // Code and condition have to match a pair exactly, including spaces and case. "UT" with
    // "RadekZaklad IN ('1', '2')" is still the installed one; the same condition written without
    // the space counts as changed by the company.
    const auto installed = [](const QString &skupina, const QString &podminka) {
        for (const auto &[code, condition] : kInstalled)
            if (skupina == QLatin1String(code) && podminka == QLatin1String(condition))
                return true;
        return false;
    };
    HourglassScope hourglass;
    TTable &moduleTable = *dm.taSkZPv11;
    std::unique_ptr<TTable> target = openTarget(moduleTable, QString());
    TemplateTable nova(templateFolder, moduleTable.TableName());
    int set = 0;
    try {
        TUnitOfWork unit(*target->Database());
        for (target->First(); !target->Eof(); target->Next()) {
            const QString skupina = target->FieldByName(QStringLiteral("Skupina"))->AsString();
            // Locate also moves the template to the group's row, from which the values are read
            // below. A group the template lacks stays as it is.
            if (!installed(skupina, target->FieldByName(QStringLiteral("Podminka"))->AsString()) ||
                !nova.table.Locate(QStringLiteral("Skupina"), skupina))
                continue;
            target->Edit();
            for (const char *name : {"Radky", "Podminka"})
                target->FieldByName(QString::fromLatin1(name))
                    ->SetValue(nova.table.FieldByName(QString::fromLatin1(name))->Value());
            target->Post();
            ++set;
        }
        unit.Commit();
    } catch (...) {
        cancelEdits(*target);
        throw;
    }
    refresh(moduleTable, QString());
    // Both module tables may stand over the same stored table; the other one then shows the old
    // rows too and needs its own refresh.
    if (dm.taSkZazPv->TableName().compare(moduleTable.TableName(), Qt::CaseInsensitive) == 0)
        refresh(*dm.taSkZazPv, QString());
    return set;
}

bool DoplnitTypyDPHZeSablony(TdmL &dm, const QString &templateFolder)
{
    requireEditAll(dm, kSDphEntity);
    // The columns reset in a type the company already has. UcetDPHz and UcetDPHs are absent on
    // purpose, as listing them would overwrite the company's VAT accounts. Each name has to exist
    // in both tables.
    static const char *const kFields[] = {"Nazev",          "ERadekZakladZ", "ERadekZakladS",  "ERadekZaklad0",
                                          "ERadekDanZ",     "ERadekDanS",    "ERadekZakladZx", "ERadekZakladSx",
                                          "ERadekZaklad0x", "ERadekDanZx",   "ERadekDanSx",    "Kraceni",
                                          "UcetProtiDPHz",  "UcetProtiDPHs", "Skupina"};
    HourglassScope hourglass;
    TTable &moduleTable = *dm.taSDph;
    std::unique_ptr<TTable> target = openTarget(moduleTable, QString());
    TemplateTable nova(templateFolder, moduleTable.TableName());
    bool result = false;
    try {
        TUnitOfWork unit(*target->Database());
        for (nova.table.First(); !nova.table.Eof(); nova.table.Next()) {
            const QString typ = nova.table.FieldByName(QStringLiteral("TypDPH"))->AsString();
            // Locate leaves the target on the type's row, which Edit then changes. A type not
            // found is appended with the whole template record.
            if (target->Locate(QStringLiteral("TypDPH"), typ)) {
                target->Edit();
                for (const char *name : kFields) {
                    const QString field = QString::fromLatin1(name);
                    target->FieldByName(field)->SetValue(nova.table.FieldByName(field)->Value());
                }
            } else {
                target->Append();
                CopyRecordValues(nova.table, *target);
            }
            target->Post();
            // Set for an updated row as well as an added one, so true does not mean that a type
            // was missing.
            result = true;
        }
        unit.Commit();
    } catch (...) {
        cancelEdits(*target);
        throw;
    }
    refresh(moduleTable, QString());
    return result;
}
