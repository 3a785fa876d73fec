/*
 * Applies the rules that document headers and items share: it derives VAT, currency and
 * designation fields, turns a row into a posting item and orders the saving of an item under its
 * header. For an item, BeginItemUnit opens the unit and stores a new header first, so that the
 * item can take over its key, and Release then lets the screens follow again. Refusals show a
 * message and leave through Abort, an exception, so the statements after such a call do not run.
 * Field rules are attached as handlers on the table and stay there until UnbindRowRules takes them
 * off.
 */
#include "ledger/DocumentRowRules.h"

#include "ledger/DoklRady.h"
#include "ledger/FieldValues.h"
#include "ledger/RelatedUpdates.h"
#include "ledger/codelists/MenyRules.h"
#include "ledger/posting/ItemPosting.h"
#include "ledger/posting/PostingEngine.h"

#include "data/DataModG.h"
#include "data/DataModLsys.h"
#include "data/FirmaDph.h"
#include "data/LegalLookups.h"
#include "data/Nesrovnalosti.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/util/DatabaseInUse.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/Rounding.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <optional>

// Zeroed or cleared as one group when the row's VAT date is set or emptied.
const char *const kRowVatAmounts[5] = {"ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane"};

namespace {

TField *field(TFTable &row, const char *name)
{
    return row.FieldByName(name);
}

} // namespace

// A date fills only the null amounts with 0, so amounts already entered survive a change of date.
// Without a date all VAT fields are emptied and ZpracovatDPH becomes false, whatever zpracovat
// says.
void RowDatumDphChanged(TFTable &row, bool zpracovat)
{
    TField *datum = field(row, "DatumDPH");
    if (!datum->IsNull()) {
        for (const char *name : kRowVatAmounts)
            if (field(row, name)->IsNull())
                field(row, name)->SetAsFloat(0);
        field(row, "ZpracovatDPH")->SetAsBoolean(zpracovat);
        double z = 0, s = 0;
        // When the lookup returns false, the row keeps the rates it had.
        if (GetSazbyDphKDatu(datum->AsDateTime().date(), z, s)) {
            field(row, "ESazbaDPHz")->SetAsFloat(z);
            field(row, "ESazbaDPHs")->SetAsFloat(s);
        }
        return;
    }
    field(row, "TypDPH")->Clear();
    for (const char *name : kRowVatAmounts)
        field(row, name)->Clear();
    field(row, "ESazbaDPHz")->Clear();
    field(row, "ESazbaDPHs")->Clear();
    field(row, "ZpracovatDPH")->SetAsBoolean(false);
}

// Works with the rate stored in the row, so RowDatumDphChanged has to set the rates before this
// runs. A null base clears the tax instead of making it 0.
void RowZaklDphChanged(const TFirmaDph &firma, TFTable &row, bool standard)
{
    TField *zaklad = field(row, standard ? "ZaklDPHz" : "ZaklDPHs");
    TField *dph = field(row, standard ? "DPHz" : "DPHs");
    if (zaklad->IsNull()) {
        dph->Clear();
        return;
    }
    dph->SetAsFloat(CalcDphFirma(firma, firma.DPHZaokMist,
                                 field(row, standard ? "ESazbaDPHz" : "ESazbaDPHs")->AsFloat(), zaklad->AsFloat()));
}

// A null KurzMn counts as 1 unit of the currency. When the conversion fails, the user is warned
// and CastkaVlastni keeps its former value; the caller is not told.
void RowConvertToOwn(TdmL &dm, TFTable &row, const QString &mena, const QString &caption)
{
    double vlastni = 0;
    QString msg;
    const int kurzMn = field(row, "KurzMn")->IsNull() ? 1 : field(row, "KurzMn")->AsInteger();
    if (ConvertToVlastniMena(dm, mena, kurzMn, field(row, "Kurz")->AsFloat(), field(row, "Castka")->AsFloat(), vlastni,
                             msg))
        field(row, "CastkaVlastni")->SetAsFloat(static_cast<double>(RoundEx(-2, vlastni)));
    else
        ShowWarningMsg(caption, msg);
}

// An unknown currency or a null column falls back to a rate of 1 for 1 unit. An empty code is
// bound as NULL, which equals no row in SQL, and so ends in the same fallback.
void RowSetKurz(TDatabase &db, TFTable &row, const QString &mena)
{
    TSqlStatement st(db, QStringLiteral("SELECT Kurz, Mnozstvi FROM LMENY WHERE Mena = ?"));
    st.bindAll({mena.isEmpty() ? QVariant() : QVariant(mena)});
    const bool found = st.step();
    field(row, "Kurz")->SetAsFloat(found && !st.column(0).isNull() ? st.column(0).toDouble() : 1.0);
    field(row, "KurzMn")->SetAsInteger(found && !st.column(1).isNull() ? st.column(1).toInt() : 1);
}

// Returns true when the typed designation stands and false when it was replaced by an offered
// number or put back to the stored one. With ask off, the user is only warned about a changed
// designation and it stands.
bool RowDokladChanged(TdmL &dm, TFTable &row, const QString &storedRada, const QString &storedCislo,
                      const QString &caption, const QString &editText, bool ask)
{
    // A new record has no stored designation to compare with or to go back to.
    const bool editing = row.State() == dsEdit;
    const QString editRada = editing ? storedRada : QString();
    const QString editCislo = editing ? storedCislo : QString();
    TField &doklad = *field(row, "Doklad");
    TField &rada = *field(row, "DoklRada");
    TField &cislo = *field(row, "DoklCislo");
    SetRadaCisloFromDoklad(dm, doklad, caption, rada, cislo);
    QString newCislo;
    if (OfferNextFreeDoklIfChanged(rada, cislo, editRada, editCislo, caption, newCislo)) {
        // An accepted number is written to both the part and the joined field: series "FV" with
        // "0013" gives "FV0013". An empty one goes back to the stored designation, which for a new
        // record is empty.
        if (!newCislo.isEmpty()) {
            cislo.SetAsString(newCislo);
            doklad.SetAsString(rada.AsString() + newCislo);
        } else {
            doklad.SetAsString(editRada + editCislo);
        }
        return false;
    }
    // Reached when no other number was offered; a new record, or an edit that ends at its stored
    // designation, needs no question.
    if (!editing || (rada.AsString() == editRada && cislo.AsString() == editCislo))
        return true;
    if (!ask) {
        ShowWarningMsg(caption, editText);
        return true;
    }
    if (ShowWarningMsg(caption, editText, MB_YESNO) == IDYES)
        return true;
    doklad.SetAsString(editRada + editCislo);
    return false;
}

// Reads through a callback, so the source can be anything that answers by field name. A null value
// becomes an empty text, 0 or false in the item, so null and zero amounts can no longer be told
// apart afterwards.
TPostingItem PostingItemOf(const std::function<QVariant(const char *)> &value)
{
    TPostingItem i;
    const auto s = [&](const char *name) { return value(name).toString(); };
    i.DoklRada = s("DoklRada");
    i.DoklCislo = s("DoklCislo");
    i.Klic = value("Klic").toInt();
    i.Text = s("Text");
    i.Firma = s("Firma");
    i.Poznamka = s("Poznamka");
    i.DokladS = s("DokladS");
    i.TypDokladuS = s("TypDokladuS");
    i.DoklSRada = s("DoklSRada");
    i.DoklSCislo = s("DoklSCislo");
    i.VarSym = s("VarSym");
    i.ParZnak = s("ParZnak");
    i.Druh = s("Druh");
    i.UcetMD = s("UcetMD");
    i.UcetD = s("UcetD");
    i.Sloupec = s("Sloupec");
    i.SmerPlatby = s("SmerPlatby");
    i.Stredisko = s("Stredisko");
    i.Vykon = s("Vykon");
    i.Zakazka = s("Zakazka");
    i.TypDPH = s("TypDPH");
    i.CastkaVlastni = value("CastkaVlastni").toDouble();
    i.DatumDPH = DateOf(value("DatumDPH"));
    i.KdyUcPripad = DateOf(value("KdyUcPripad"));
    i.ZpracovatDPH = value("ZpracovatDPH").toBool();
    i.DPHz = value("DPHz").toDouble();
    i.DPHs = value("DPHs").toDouble();
    i.ZpusobUctovani = s("ZpusobUctovani");
    i.Uctovano = s("Uctovano");
    i.ZalohaUct = value("ZalohaUct").toBool();
    return i;
}

TItemHeaderWrite::TItemHeaderWrite(TFTable &header, TFTable &items)
    : m_header(header)
    , m_items(items)
{
}

// Covers a save left by an exception before Release: the header's controls come back, but the item
// position is not restored.
TItemHeaderWrite::~TItemHeaderWrite()
{
    if (m_quiet)
        m_header.EnableControls();
}

void TItemHeaderWrite::Save(const std::function<void()> &headerPart)
{
    // Disabling is counted, so m_quiet lets repeated calls disable just once, to match the single
    // EnableControls later. It is set before headerPart runs, so a throw there still leaves the
    // destructor something to undo.
    if (!m_quiet) {
        m_header.DisableControls();
        m_quiet = true;
    }
    headerPart();
}

// The unit is opened for a stored header too, and this method does not close it; that remains with
// the caller. Only a header still being inserted goes through takeNumber, because a stored one
// already has its key.
void TItemHeaderWrite::BeginItemUnit(const std::function<void()> &takeNumber,
                                     std::initializer_list<const char *> keyFields)
{
    m_items.BeginUnit();
    if (m_header.State() != dsInsert)
        return;
    // the header's sources stay quiet: the item table, its detail, would re-read itself under its new key
    Save(takeNumber);
    // Copied only after takeNumber, when the header holds its final key. The item's change rules
    // are kept out, since this is not a value the user typed.
    WithoutFieldChanges(m_items, [this, keyFields] {
        for (const char *name : keyFields)
            m_items.FieldByName(QLatin1String(name))->SetValue(m_header.FieldByName(QLatin1String(name))->Value());
    });
}

// Does nothing unless a Save made the header quiet, so it may be called after any item save.
void TItemHeaderWrite::Release()
{
    if (!m_quiet)
        return;
    // Reset before enabling, so that the destructor cannot enable a second time.
    m_quiet = false;
    // Enabling the header can make the items read again and lose their place, so the key is noted
    // first. Items that are closed, empty or being edited are not repositioned.
    const bool positioned = m_items.Active() && m_items.State() == dsBrowse && !m_items.IsEmpty();
    const QVariant klic = positioned ? m_items.FieldByName(QStringLiteral("Klic"))->Value() : QVariant();
    m_header.EnableControls();
    if (positioned && m_items.Active() && m_items.FieldByName(QStringLiteral("Klic"))->Value() != klic)
        m_items.Locate(QStringLiteral("Klic"), klic);
}

// Puts the header into edit so that it is locked while its items change; one already in edit or
// insert is left as it is. Only a lock conflict becomes a message naming the other user, and any
// other database error passes on to the caller.
void LockItemHeader(TFTable &header, const QString &caption)
{
    if (header.State() == dsEdit || header.State() == dsInsert)
        return;
    try {
        header.Edit();
    } catch (const EDBEngineError &e) {
        QString user;
        if (!IsLockConflict(e, user))
            throw;
        ShowErrorMsg(caption, QStringLiteral("Nelze uzamknout hlavičku dokladu. Záznam je blokován uživatelem %1. "
                                             "Položky můžete editovat až bude doklad uvolněn.")
                                  .arg(user));
        Abort();
    }
}

// Each handler keeps its own copy of caption and errorCheck but refers to row, as well as to
// whatever errorCheck captured, so those must live as long as the handlers stay bound.
void BindTypedValueChecks(TFTable &row, std::initializer_list<const char *> fields, const QString &caption,
                          std::function<bool(TCheckList &, TField *)> errorCheck)
{
    for (const char *name : fields)
        field(row, name)->OnValidate = [&row, caption, errorCheck](TField &f) {
            // Values set outside editing, inserting or key entry are not checked, and an empty
            // value passes, so a field can always be emptied.
            const bool changing = row.State() == dsEdit || row.State() == dsInsert || row.State() == dsSetKey;
            if (!changing || f.AsString().isEmpty())
                return;
            TCheckList errors;
            if (!errorCheck(errors, &f))
                return;
            ShowNesrovnalostiList(caption, errors);
            Abort();
        };
}

// Without a connected key generator the key is the highest one plus 1: keys 3 and 7 give 8, an
// empty table gives 1. That way reserves nothing, so the row must be stored before the next key is
// asked for.
int NextItemKey(TDatabase &db, TFTable &items, TdmLsys *lsys)
{
    if (lsys && lsys->IsConnected())
        return lsys->KeyGenNext(items.TableName());
    return db.SelectValue(QStringLiteral("SELECT COALESCE(MAX(Klic), 0) + 1 FROM %1").arg(GetSqlTableName(items)))
        .toInt();
}

// Meant to run before the delete, which the Abort stops. "R" marks a row posted by hand, whose
// journal posting has to be deleted first; other values pass.
void RefuseHandPostedDelete(const TDataSet &row, const QString &caption)
{
    if (row.FieldByName(QStringLiteral("Uctovano"))->AsString() != u"R")
        return;
    ShowWarningMsg(caption, QStringLiteral("Záznam nelze smazat, bylo ručně účtováno. Pokud chcete záznam smazat, "
                                           "smažte nejprve zaúčtování v deníku."));
    Abort();
}

// Does not return: after the message the Abort ends the caller's operation as well.
void AbortUpdateFailed(const QString &caption, const QString &table, const QString &reason)
{
    ShowErrorMsg(caption, QStringLiteral("Nelze aktualizovat údaje v tabulce %1. %2\r\nPro opravu součtovaných údajů "
                                         "a vazeb spusťte údržbu dat.")
                              .arg(table, reason));
    Abort();
}

void BindFieldChanges(TFTable &row, std::initializer_list<std::pair<const char *, std::function<void()>>> rules)
{
    // The rule is copied into the handler because the list's elements are gone once the call ends.
    // Binding replaces a field's earlier OnChange, so for a name listed twice the last rule holds.
    for (const auto &[name, rule] : rules)
        field(row, name)->OnChange = [rule = rule](TField &) { rule(); };
}

// Call it while the table still exists and before the objects its handlers refer to are destroyed.
// It clears these events whoever set them, so other handlers on the same events have to be bound
// again.
void UnbindRowRules(TFTable &t)
{
    for (int i = 0; i < t.FieldCount(); ++i) {
        t.Fields(i)->OnChange = nullptr;
        t.Fields(i)->OnValidate = nullptr;
    }
    t.BeforeInsert = nullptr;
    t.OnNewRecord = nullptr;
    t.BeforeEdit = nullptr;
    t.BeforePost = nullptr;
    t.AfterPost = nullptr;
    t.BeforeDelete = nullptr;
    t.BeforeCancel = nullptr;
    t.AfterCancel = nullptr;
    t.OnIsInDTInterval = nullptr;
    t.OnPostError = nullptr;
}
