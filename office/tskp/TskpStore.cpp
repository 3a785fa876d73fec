/*
 * Moves whole forms between register rows and TTskpBody objects, and adds up the time spent on
 * them. Every public function works on its own clone of dm.taTskp; the shared list is only opened
 * when needed and refreshed after a commit. The writers follow one order: begin a unit of work,
 * put the clone into edit or insert state, fill the columns, post, commit; on an exception they
 * cancel the pending row and rethrow. Attachment and notes sit in the company's text store, read
 * by memoText and written by writeRowText.
 */
#include "office/tskp/TskpStore.h"

#include "office/DataModK.h"
#include "office/tskp/TskpRegister.h"
#include "office/tskp/TskpType.h"

#include "data/DataModLsys.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

namespace {

// A cursor of its own over the register, on the row of the key; null when there is none.
std::unique_ptr<TTable> rowOf(TdmK &dm, int klic)
{
    if (!dm.taTskp->Active())
        dm.taTskp->Open();
    std::unique_ptr<TTable> row = CreateTableClone(*dm.taTskp);
    row->Open();
    // A missing row is an ordinary answer, not an exception, so each caller can decide what it
    // means: no form, false, an empty snapshot or nothing to do.
    if (!row->Locate(QStringLiteral("Klic"), klic))
        return nullptr;
    return row;
}

// memoText and writeRowText settle the cases without a text before calling this, so a form without
// texts can be read and saved while the store is not connected.
TdmLsys &memoStore(TdmK &dm)
{
    TdmLsys *lsys = dm.Company().Lsys();
    if (!lsys || !lsys->IsConnected())
        throw Exception(QStringLiteral("Texty tiskopisu nejsou dostupné."));
    return *lsys;
}

QString memoText(TdmK &dm, TField &key)
{
    if (key.IsNull() || key.AsInteger() == 0)
        return {};
    QString text;
    // A text that cannot be read comes back empty, just like a key that is not set; only an
    // unavailable store throws.
    if (!memoStore(dm).ReadMemo(key, text))
        return {};
    return text;
}

void refreshRegister(TdmK &dm)
{
    // A list in the middle of an edit or insert is left alone, so the pending row is not
    // disturbed; it shows the change at its next refresh.
    if (dm.taTskp->Active() && dm.taTskp->State() == dsBrowse)
        dm.taTskp->Refresh();
}

} // namespace

// Nazev stays empty, as no column is read into it; a caller that wants the name in the body has to
// set it.
std::optional<TTskpBody> ReadStoredTskp(TdmK &dm, int klic)
{
    std::unique_ptr<TTable> row = rowOf(dm, klic);
    if (!row)
        return std::nullopt;
    const auto field = [&row](const char *name) { return row->FieldByName(QLatin1String(name)); };
    TTskpBody body;
    body.Id = klic;
    body.Typ = field("Tskp")->AsInteger();
    body.UsrLock = field("UsrLock")->AsBoolean();
    body.RokZdanovaciObdobi = field("RokZdanovaciObdobi")->AsInteger();
    body.RokPodani = field("RokPodani")->AsInteger();
    body.AuxOrder = field("AuxOrder")->AsInteger();
    body.AuxSubTskp = field("AuxSubTskp")->AsInteger();
    body.SysPozn = field("SysPozn")->AsString();
    body.UsrPozn = field("UsrPozn")->AsString();
    body.Porizeno = field("Porizeno")->AsDateTime();
    body.Zmeneno = field("Zmeneno")->AsDateTime();
    body.SetText(field("Body")->AsString());
    body.Priloha = memoText(dm, *field("PoznKlic"));
    body.Poznamka = memoText(dm, *field("PoznamkaKlic"));
    return body;
}

namespace {

// A text of the row: a new one gets a key, an empty one goes with its old text. A key stored as 0 is no
// text: the store would look for it.
bool writeRowText(TdmK &dm, TField &key, const QString &text)
{
    // An unset key with an empty text leaves the store untouched; an unset key with "abc" gets a
    // new key; key 17 with an empty text has its old text removed. The key field itself may
    // change, so the row must already be in edit or insert state.
    if (!key.IsNull() && key.AsInteger() == 0)
        key.Clear();
    if (key.IsNull() && text.isEmpty())
        return true;
    return memoStore(dm).WriteMemo(key, text);
}

// The body's columns, items and texts into the row in edit or insert state.
void writeTskpBodyColumns(TdmK &dm, TTable &row, const TTskpBody &body)
{
    // Klic and UsrLock are left to the callers: SaveStoredTskp keeps the stored lock whatever
    // body.UsrLock says, and InsertStoredTskps sets both itself.
    const auto set = [&row](const char *name, const QVariant &value) {
        row.FieldByName(QLatin1String(name))->SetValue(value);
    };
    set("Tskp", body.Typ);
    set("RokZdanovaciObdobi", body.RokZdanovaciObdobi);
    set("RokPodani", body.RokPodani);
    set("AuxOrder", body.AuxOrder);
    set("AuxSubTskp", body.AuxSubTskp);
    set("SysPozn", body.SysPozn);
    set("UsrPozn", body.UsrPozn);
    set("Porizeno", body.Porizeno);
    set("Zmeneno", body.Zmeneno);
    set("Body", body.Text());
    // A refused text is turned into an exception so that the caller never reaches Commit with only
    // part of the form written.
    if (!writeRowText(dm, *row.FieldByName(QStringLiteral("PoznKlic")), body.Priloha))
        throw Exception(QStringLiteral("Chyba při zápisu přílohy"));
    if (!writeRowText(dm, *row.FieldByName(QStringLiteral("PoznamkaKlic")), body.Poznamka))
        throw Exception(QStringLiteral("Chyba při zápisu poznámky"));
}

} // namespace

bool SaveStoredTskp(TdmK &dm, const TTskpBody &body)
{
    std::unique_ptr<TTable> row = rowOf(dm, body.Id);
    if (!row)
        return false;
    try {
        TUnitOfWork unit(*dm.dbS());
        row->Edit();
        writeTskpBodyColumns(dm, *row, body);
        row->Post();
        unit.Commit();
    } catch (...) {
        // The failure may have come before Edit or after Post, so the state tells whether there is
        // an edit left to cancel.
        if (row->State() == dsEdit)
            row->Cancel();
        throw;
    }
    refreshRegister(dm);
    return true;
}

QList<int> InsertStoredTskps(TdmK &dm, const QList<TTskpBody> &bodies)
{
    if (!dm.taTskp->Active())
        dm.taTskp->Open();
    std::unique_ptr<TTable> row = CreateTableClone(*dm.taTskp);
    row->Open();
    QList<int> keys;
    try {
        TUnitOfWork unit(*dm.dbS());
        for (const TTskpBody &body : bodies) {
            // Taken only after the previous body was posted: the fallback of NextTskpKlic looks at
            // the highest stored key, so after 41 two bodies get 42 and 43, while keys drawn in
            // advance would both be 42.
            const int klic = NextTskpKlic(dm);
            row->Append();
            // Has to come before the values below, so that they win over whatever it puts into the
            // columns.
            TdmK::InitNullFields(*row);
            row->FieldByName(QStringLiteral("Klic"))->SetValue(klic);
            row->FieldByName(QStringLiteral("UsrLock"))->SetValue(false);
            writeTskpBodyColumns(dm, *row, body);
            row->Post();
            // The keys stand in the order of the bodies, so a caller can pair them by index.
            keys.append(klic);
        }
        unit.Commit();
    } catch (...) {
        if (row->State() == dsInsert)
            row->Cancel();
        throw;
    }
    refreshRegister(dm);
    return keys;
}

// The values follow the column order, so two snapshots can be compared as lists. The time columns
// are among them: a snapshot taken before AddTskpTimes added something no longer matches
// afterwards.
QVariantList TskpRowSnapshot(TdmK &dm, int klic)
{
    std::unique_ptr<TTable> row = rowOf(dm, klic);
    QVariantList values;
    if (!row)
        return values;
    for (int i = 0; i < row->FieldCount(); ++i)
        values.append(row->Fields(i)->Value());
    return values;
}

// Stores just the type's code, year and order, with no items and no texts; SaveStoredTskp can fill
// the row later under the key answered here.
int InsertNewTskp(TdmK &dm, const TTskp &tskp, const QString &usrPozn, const QString &sysPozn, const QDateTime &now)
{
    if (!dm.taTskp->Active())
        dm.taTskp->Open();
    std::unique_ptr<TTable> row = CreateTableClone(*dm.taTskp);
    row->Open();
    const int klic = NextTskpKlic(dm);
    try {
        TUnitOfWork unit(*dm.dbS());
        row->Append();
        TdmK::InitNullFields(*row);
        const auto set = [&row](const char *name, const QVariant &value) {
            row->FieldByName(QLatin1String(name))->SetValue(value);
        };
        set("Klic", klic);
        set("Tskp", tskp.Tskp);
        set("RokZdanovaciObdobi", tskp.RokZdanovaciObdobi);
        set("AuxOrder", tskp.AuxOrder);
        set("AuxSubTskp", 0);
        set("SysPozn", sysPozn);
        set("UsrPozn", usrPozn);
        set("UsrLock", false);
        set("Porizeno", now);
        set("Zmeneno", now);
        set("Body", QString());
        row->Post();
        unit.Commit();
    } catch (...) {
        if (row->State() == dsInsert)
            row->Cancel();
        throw;
    }
    refreshRegister(dm);
    return klic;
}

void AddTskpTimes(TdmK &dm, int klic, double openDays, double editDays)
{
    std::unique_ptr<TTable> row = rowOf(dm, klic);
    if (!row)
        return;
    try {
        TUnitOfWork unit(*dm.dbS());
        row->Edit();
        TField &open = *row->FieldByName(QStringLiteral("DobaOtevreni"));
        TField &edit = *row->FieldByName(QStringLiteral("DobaUprav"));
        // The sums start from the values just read on the fresh clone: a stored 0.5 with 0.25
        // added, six hours, becomes 0.75.
        open.SetAsFloat(open.AsFloat() + openDays);
        edit.SetAsFloat(edit.AsFloat() + editDays);
        row->Post();
        unit.Commit();
    } catch (...) {
        if (row->State() == dsEdit)
            row->Cancel();
        throw;
    }
    refreshRegister(dm);
}
