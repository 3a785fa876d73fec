/*
 * Finds, deletes and duplicates rows of the tax-form register through the shared data set
 * dm.taTskp, which also serves the register's window. The deleting and copying functions read the
 * current row there but write through a clone, inside a unit of work on dm.dbS(), and afterwards
 * refresh the shared data set if it is browsing. Long texts live in a separate store reached
 * through the company's Lsys, and the row holds just their integer keys, so deleting or copying a
 * row has to deal with its texts as well.
 */
#include "office/tskp/TskpRegister.h"

#include "office/DataModK.h"
#include "office/tskp/TskpBody.h"

#include "data/DataModLsys.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QRegularExpression>

namespace {

// Columns holding keys into the text store. DeleteTskp and CopyTskp both walk this list, so a
// further text column has to be added here to be deleted and duplicated with its row.
const char *const kTextKeys[] = {"PoznKlic", "PoznamkaKlic"};

// A text key of the register: a cleared number is stored as 0.
bool hasText(const TField &key)
{
    return !key.IsNull() && key.AsInteger() != 0;
}

// Asked for only once a row is known to have a text, so rows without texts can be deleted or
// copied while the store is not connected.
TdmLsys &textStore(TdmK &dm)
{
    TdmLsys *lsys = dm.Company().Lsys();
    if (!lsys || !lsys->IsConnected())
        throw Exception(QStringLiteral("Texty tiskopisu nejsou dostupné."));
    return *lsys;
}

void open(TFTable &table)
{
    if (!table.Active())
        table.Open();
}

void cancelEdits(TDataSet &table)
{
    if (table.State() == dsInsert || table.State() == dsEdit)
        table.Cancel();
}

} // namespace

int NextTskpKlic(TdmK &dm)
{
    if (TdmLsys *lsys = dm.Company().Lsys(); lsys && lsys->IsConnected()) {
        // Just the generator's own error leads to the fallback; other exceptions go on to the
        // caller.
        try {
            return lsys->KeyGenNext(dm.taTskp->TableName());
        } catch (const EKeyGenError &) {
            // the company's generators were made before the register had one
        }
    }
    // An empty table gives 0 + 1 = 1, a highest key of 41 gives 42. Nothing is reserved by this,
    // so a caller inserting several rows must post each one before asking for the next key.
    return dm.dbS()->SelectValue(QStringLiteral("SELECT COALESCE(MAX(Klic), 0) + 1 FROM KTSKP")).toInt();
}

// Moves the shared data set itself, so CopyTskp, CopyFilledFormTskp and MakeCopyNote then work on
// the row found here.
bool LocateTskp(TdmK &dm, int klic)
{
    TFTable &tskp = *dm.taTskp;
    open(tskp);
    return tskp.Locate(QStringLiteral("Klic"), klic);
}

bool DeleteTskp(TdmK &dm, int klic)
{
    if (!LocateTskp(dm, klic))
        return false;
    // Deleted on a cursor of its own: the register's window asks nothing and keeps its place.
    std::unique_ptr<TTable> row = CreateTableClone(*dm.taTskp);
    row->Open();
    // The clone is placed by key on its own; a row gone since the first search answers false
    // before anything is changed.
    if (!row->Locate(QStringLiteral("Klic"), klic))
        return false;
    {
        // Texts and row share one unit: an exception skips Commit, so a text deleted in the first
        // pass is not lost when the second one fails.
        TUnitOfWork unit(*dm.dbS());
        for (const char *name : kTextKeys) {
            TField &key = *row->FieldByName(QLatin1String(name));
            // The key keeps its value: the row is going anyway.
            if (hasText(key) && !textStore(dm).DeleteMemo(key, true))
                throw Exception(QStringLiteral("Tiskopis %1 nelze smazat.").arg(klic));
        }
        row->Delete();
        unit.Commit();
    }
    if (dm.taTskp->State() == dsBrowse)
        dm.taTskp->Refresh();
    return true;
}

QString MakeCopyNote(TdmK &dm, int tskp, int auxSubTskp)
{
    // The source row counts too when it matches, so copying the only form of its type and kind
    // proposes 1.
    const int count = dm.dbS()
                          ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM KTSKP WHERE Tskp = ? AND AuxSubTskp = ?"),
                                        {tskp, auxSubTskp})
                          .toInt();
    QString note = dm.taTskp->Active() ? dm.taTskp->FieldByName(QStringLiteral("UsrPozn"))->AsString() : QString();
    // With a count of 3, "Kopie (2) pro banku" loses its first nine characters and the blank, and
    // becomes "Kopie (3) pro banku". Without a ")" the search gives -1 and nothing is removed, so
    // "Kopie smlouvy" becomes "Kopie (3) Kopie smlouvy".
    if (note.startsWith(QLatin1String("Kopie")))
        note.remove(0, note.indexOf(QLatin1Char(')')) + 1);
    static const QRegularExpression leadingBlanks(QStringLiteral("^\\s+"));
    note.remove(leadingBlanks);
    return QStringLiteral("%1 (%2) %3").arg(QStringLiteral("Kopie")).arg(count).arg(note);
}

int CopyTskp(TdmK &dm, const std::optional<TTskpCopyTarget> &target, const QString &note, const QDateTime &now)
{
    TFTable &source = *dm.taTskp;
    open(source);
    if (source.IsEmpty())
        throw Exception(QStringLiteral("Není vybrán žádný tiskopis."));
    const auto field = [&source](const char *name) { return source.FieldByName(QLatin1String(name)); };
    // Written on a cursor of its own, so that the register's window stays on the source.
    std::unique_ptr<TTable> copy = CreateTableClone(source);
    copy->Open();
    const int klic = NextTskpKlic(dm);
    try {
        TUnitOfWork unit(*dm.dbS());
        copy->Append();
        const auto set = [&copy](const char *name, const QVariant &value) {
            copy->FieldByName(QLatin1String(name))->SetValue(value);
        };
        set("Klic", klic);
        set("Zmeneno", now);
        set("UsrPozn", note);
        set("Tskp", target ? target->Tskp : field("Tskp")->AsInteger());
        set("AuxOrder", target ? target->AuxOrder : field("AuxOrder")->AsInteger());
        for (const char *name : {"RokZdanovaciObdobi", "RokPodani", "UsrLock", "AuxSubTskp", "SysPozn", "UID",
                                 "Porizeno", "Vyber", "Odeslano"})
            set(name, field(name)->Value());
        for (const char *name : kTextKeys) {
            TField &to = *copy->FieldByName(QLatin1String(name));
            // The copy must not keep the source's key: both rows would share one text, and
            // deleting either would take it from the other.
            to.Clear();
            TField &from = *field(name);
            if (!hasText(from))
                continue;
            QString text;
            if (!textStore(dm).ReadMemo(from, text) || !textStore(dm).WriteMemo(to, text))
                throw Exception(QStringLiteral("Texty tiskopisu nelze zkopírovat."));
        }
        // A form of the form-filling program keeps its form file as it is; the items of the program's own
        // forms go through the body, which no conversion between types changes yet.
        QString body = field("Body")->AsString();
        // The source's type decides here, not the target's. Going through SetItem also merges
        // lines with the same Id.
        if (field("Tskp")->AsInteger() >= 0) {
            TTskpBody items;
            items.SetText(body);
            TTskpBody copied;
            for (int i = 0; i < items.Count(); ++i) {
                const TTskpBodyItem item = items.GetItem(i);
                copied.SetItem(item.Id, item.Kind, item.Flag, item.Value, item.Display);
            }
            body = copied.Text();
        }
        set("Body", body);
        copy->Post();
        unit.Commit();
    } catch (...) {
        // The unit of work has already ended here, as it lives inside the try block; a row still
        // pending on the cursor has to be dropped separately.
        cancelEdits(*copy);
        throw;
    }
    if (source.State() == dsBrowse)
        source.Refresh();
    return klic;
}

int CopyFilledFormTskp(TdmK &dm, const QDateTime &now)
{
    TFTable &source = *dm.taTskp;
    open(source);
    if (source.IsEmpty())
        throw Exception(QStringLiteral("Není vybrán žádný tiskopis."));
    std::unique_ptr<TTable> copy = CreateTableClone(source);
    copy->Open();
    const int klic = NextTskpKlic(dm);
    try {
        TUnitOfWork unit(*dm.dbS());
        copy->Append();
        const auto set = [&copy](const char *name, const QVariant &value) {
            copy->FieldByName(QLatin1String(name))->SetValue(value);
        };
        set("Klic", klic);
        // The text keys are left out on purpose of the row's independence: listing them here would
        // make two rows point at the same text.
        for (const char *name : {"Tskp", "AuxOrder", "AuxSubTskp", "RokZdanovaciObdobi", "RokPodani", "Caption",
                                 "SysPozn", "UsrPozn", "Body"})
            set(name, source.FieldByName(QLatin1String(name))->Value());
        set("UsrLock", false);
        set("Porizeno", now);
        set("Zmeneno", now);
        copy->Post();
        unit.Commit();
    } catch (...) {
        cancelEdits(*copy);
        throw;
    }
    if (source.State() == dsBrowse)
        source.Refresh();
    return klic;
}
