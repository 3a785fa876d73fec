/*
 * Hooks the stock operation item table so that editing an item fills its dependent fields, and
 * saving or deleting it carries its movements, cards and header totals along. bind() puts the
 * handlers on the table. Starting an insert or edit checks the period, locks the header and leaves
 * a snapshot of the item in m_old, from which later checks tell what the item already took from
 * its card. BeforePost opens the unit of work and writes the movements, saveHeader() runs before
 * the commit, and afterWrite() clears the per-item state. A refusal inside the unit goes through
 * undo(), which rolls the unit back.
 */
#include "stock/operations/SklOperItemRules.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"
#include "stock/StockReaders.h"
#include "stock/operations/Availability.h"
#include "stock/operations/SklOperChecks.h"
#include "stock/operations/SklOperHeaderRules.h"
#include "stock/operations/SklOperInStock.h"
#include "stock/operations/StockLookups.h"
#include "stock/serials/SerialNumbers.h"
#include "stock/rules/StockLists.h"

#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/RelatedUpdates.h"

#include "data/Cascade.h"
#include "data/CheckLists.h"
#include "data/CompanyContext.h"
#include "data/Nesrovnalosti.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QScopedValueRollback>

#include <utility>

namespace {

// Items carry accounts only when the company has IsPU() set and the stock method is A; otherwise
// the field reactions clear both UcetMD and UcetDal.
bool sklOperItemMethodA(TdmS &dm)
{
    if (!dm.Company().IsPU())
        return false;
    QString metoda;
    GetMetodaSkladu(dm, metoda);
    return metoda == u"A";
}

} // namespace

TSklOperItemRules::TSklOperItemRules(TdmS &dm, TSklOperHeaderRules &headerRules)
    : m_dm(dm)
    , m_headerRules(headerRules)
    , m_header(*dm.taSklOperH)
    , m_items(*dm.taSklOperP)
    , m_headerWrite(m_header, m_items)
{
    bind();
}

// The handlers set by bind() capture this, so they must not outlive the object. The three rights
// handlers saved there are put back, which keeps the module's checks working once the rules are
// gone.
TSklOperItemRules::~TSklOperItemRules()
{
    UnbindRowRules(m_items);
    m_items.BeforeInsert = m_rightsInsert;
    m_items.BeforeEdit = m_rightsEdit;
    m_items.BeforeDelete = m_rightsDelete;
    m_items.AfterCancel = nullptr;
    m_items.AfterPost = nullptr;
    m_items.AfterDelete = nullptr;
    m_items.BeforeCommit = nullptr;
}

TField *TSklOperItemRules::field(const char *name) const
{
    return m_items.FieldByName(QLatin1String(name));
}

TField *TSklOperItemRules::headerField(const char *name) const
{
    return m_header.FieldByName(QLatin1String(name));
}

// Each rights handler is copied into its member and into the new closure by the capture, which is
// evaluated before the assignment replaces the handler. Calling bind() twice would therefore save
// the rules' own closure as the rights handler.
void TSklOperItemRules::bind()
{
    // the rights the module checks stay first
    m_items.BeforeInsert = [this, rights = m_rightsInsert = m_items.BeforeInsert](TDataSet &ds) {
        if (rights)
            rights(ds);
        BeforeInsert();
    };
    m_items.BeforeEdit = [this, rights = m_rightsEdit = m_items.BeforeEdit](TDataSet &ds) {
        if (rights)
            rights(ds);
        BeforeEdit();
    };
    m_items.BeforeDelete = [this, rights = m_rightsDelete = m_items.BeforeDelete](TDataSet &ds) {
        if (rights)
            rights(ds);
        BeforeDelete();
    };
    m_items.OnNewRecord = [this](TDataSet &) { NewRecord(); };
    m_items.BeforePost = [this](TDataSet &) { BeforePost(); };
    // A cancelled item must leave nothing behind for the next one: a remembered refusal would
    // block its save, and a header still in edit would keep changes made for the cancelled item.
    m_items.AfterCancel = [this](TDataSet &) {
        m_refused.reset();
        m_warning.clear();
        m_headerWrite.Release();
        if (IsEditing(m_header))
            m_header.Cancel();
    };
    m_items.AfterPost = [this](TDataSet &) { afterWrite(); };
    m_items.AfterDelete = [this](TDataSet &) { afterWrite(); };
    m_items.BeforeCommit = [this] { saveHeader(); };
    // These reactions chain. A bar code sets the card, the card sets the unit and the item type,
    // the type sets the movement type, and that sets the direction flags and an account.
    BindFieldChanges(m_items, {{"PolozkaSkladu", [this] { polozkaChanged(); }},
                               {"CarovyKod", [this] { carovyKodChanged(); }},
                               {"TypPolozky", [this] { typPolozkyChanged(); }},
                               {"Pohyb", [this] { pohybChanged(); }},
                               {"Jednotka", [this] { jednotkaChanged(); }},
                               {"Mnozstvi", [this] { mnozstviChanged(); }}});
}

// --- defaults and guards

void TSklOperItemRules::refuseOutsidePeriod(const QString &text)
{
    // Abort() leaves by an exception, so callers need no result to test: code after this call runs
    // only for a document inside the processed period.
    if (m_dm.dmL().IsFieldInZpracObdobi(*headerField("KdyUskutUP")))
        return;
    ShowInfoMsg(SklOperCaption(), text);
    Abort();
}

void TSklOperItemRules::BeforeInsert()
{
    if (CheckUnsavedLists(m_dm))
        Abort();
    const QString uctovano = headerField("Uctovano")->AsString();
    // Both P and A count as posted here, so the user is asked for either. A program that appends
    // with Skip is not asked, but the period check and the header lock below still apply to it.
    if (!m_skippingChecks)
        ConfirmPostedSklOperChange(m_dm, uctovano == u"P" || uctovano == u"A");
    refuseOutsidePeriod(QStringLiteral("Záznam nelze pořídit, protože doklad není ve zpracovávaném období"));
    LockItemHeader(m_header, SklOperCaption());
}

void TSklOperItemRules::NewRecord()
{
    const auto set = [this](const char *name, const QVariant &value) { field(name)->SetValue(value); };
    set("DoklSRada", headerField("DoklSRada")->Value());
    set("DoklSCislo", headerField("DoklSCislo")->Value());
    TdmLsys *lsys = m_dm.Company().Lsys();
    set("Klic", NextItemKey(*m_dm.dbS(), m_items, lsys));
    set("KlicSkladP", NextItemKey(*m_dm.dbS(), m_items, lsys));
    set("ZaklJednVJedn", 1.0);
    set("Mnozstvi", 0.0);
    const QString typ = headerField("TypDokladu")->AsString();
    set("Prevod", typ == u"S");
    set("Inventura", typ == u"I");
    set("Prijem", headerField("Prijem")->AsBoolean() && typ != u"S" && typ != u"I");
    // The header's value goes into both the plain field and its twin with P appended, for example
    // Stredisko and StrediskoP.
    for (const char *name : {"Stredisko", "Vykon", "Zakazka"}) {
        const QVariant value = headerField(name)->Value();
        field(name)->SetValue(value);
        field(QByteArray(QByteArray(name) + 'P').constData())->SetValue(value);
    }
    set("Stornovano", headerField("Stornovano")->AsBoolean());
    set("Odepisovat", false);
    set("Uctovano", false);
    // With exactly one warehouse in the list there is nothing to choose, so it is filled in; with
    // none or several the field is left for the user.
    const QString sklady = GetSqlTableName(*m_dm.taSklady);
    if (m_dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sklady)).toInt() == 1)
        set("Sklad", m_dm.dbS()->SelectValue(QStringLiteral("SELECT Sklad FROM %1").arg(sklady)));
    // Taken after the defaults, so that a refused unit can be set back to the state of the new
    // item.
    m_old = GetRecordAsVariant(m_items);
    m_unitChange = true;
    m_refused.reset();
}

void TSklOperItemRules::BeforeEdit()
{
    if (CheckUnsavedLists(m_dm))
        Abort();
    ConfirmPostedSklOperChange(m_dm, field("Uctovano")->AsBoolean());
    m_unitChange = true;
    refuseOutsidePeriod(QStringLiteral("Záznam nelze změnit, protože doklad není ve zpracovávaném období"));
    LockItemHeader(m_header, SklOperCaption());
    // The snapshot must be taken before any field changes, because previousAdit() and the short
    // stock check compare the edited item with it.
    m_old = GetRecordAsVariant(m_items);
    m_refused.reset();
}

// The stored share of the item on its card: what an edit gives back before it takes again.
double TSklOperItemRules::previousAdit() const
{
    // The value is signed as BeforePost stores it: an issue of 60 base units gives -60, a receipt
    // of 60 gives 60. Without a snapshot the item has no earlier share and the result is 0.
    return m_old ? m_old->value(field("AditMnozstvi")->Index()).toDouble() : 0;
}

// --- field reactions

void TSklOperItemRules::polozkaChanged()
{
    // A card that is not found leaves the item's fields as they are.
    TCenikPolozka karta;
    if (!GetCenikPolozka(m_dm, field("Sklad")->AsString(), field("PolozkaSkladu")->AsString(), karta))
        return;
    field("Text")->SetAsString(karta.Nazev);
    field("JednCena")->SetAsFloat(karta.SkladovaCena);
    field("Jednotka")->SetAsString(karta.Jednotka);
    field("TypPolozky")->SetAsString(karta.TypPolozky);
    field("Odepisovat")->SetAsBoolean(karta.GenerovatPohyb);
    // With method A the card's account goes to UcetMD on a receipt and to UcetDal on an issue,
    // while pohybChanged() fills the opposite side from the movement type. An inventory item gets
    // the same account on both sides.
    if (!sklOperItemMethodA(m_dm)) {
        field("UcetMD")->Clear();
        field("UcetDal")->Clear();
    } else if (field("Inventura")->AsBoolean()) {
        field("UcetMD")->SetAsString(karta.Ucet);
        field("UcetDal")->SetAsString(karta.Ucet);
    } else if (headerField("Prijem")->AsBoolean()) {
        field("UcetMD")->SetAsString(karta.Ucet);
    } else {
        field("UcetDal")->SetAsString(karta.Ucet);
    }
}

void TSklOperItemRules::carovyKodChanged()
{
    const QString kod = field("CarovyKod")->AsString();
    if (kod.isEmpty())
        return;
    // The search stays within the item's warehouse, so Sklad has to be filled first. If several
    // cards share the code, MIN picks the lowest; if none does, it yields null and the card is set
    // to an empty text.
    field("PolozkaSkladu")
        ->SetAsString(m_dm.dbS()
                          ->SelectValue(QStringLiteral("SELECT MIN(PolozkaSkladu) FROM %1 WHERE Sklad = ? AND CarovyKod = ?")
                                            .arg(GetSqlTableName(*m_dm.taCenik)),
                                        {field("Sklad")->AsString(), kod})
                          .toString());
}

void TSklOperItemRules::typPolozkyChanged()
{
    if (field("Inventura")->AsBoolean())
        return;
    QString typ;
    // Direction and transfer come from the header, because the item's own flags are overwritten by
    // pohybChanged() once the type chosen here is set.
    GetSklParTypPohybu(m_dm, headerField("Prijem")->AsBoolean(), field("TypPolozky")->AsString(),
                       headerField("Prevod")->AsBoolean(), false, typ);
    field("Pohyb")->SetAsString(typ);
}

void TSklOperItemRules::pohybChanged()
{
    // The movement type decides the item's final direction, replacing the default from the header.
    // An unknown type changes nothing.
    TStockRecord typ;
    if (!GetTypPohybuZaznam(m_dm, field("Pohyb")->AsString(), typ))
        return;
    field("Prijem")->SetAsBoolean(typ.Flag("Prijem"));
    field("PocStav")->SetAsBoolean(typ.Flag("PocStav"));
    field("NazevPohybu")->SetAsString(typ.Text("Nazev"));
    field("Prevod")->SetAsBoolean(typ.Flag("Prevod"));
    if (!sklOperItemMethodA(m_dm)) {
        field("UcetMD")->Clear();
        field("UcetDal")->Clear();
    } else if (field("Inventura")->AsBoolean()) {
        field("UcetMD")->SetAsString(typ.Text("Ucet"));
        field("UcetDal")->SetAsString(typ.Text("Ucet"));
    } else {
        field(typ.Flag("Prijem") ? "UcetDal" : "UcetMD")->SetAsString(typ.Text("Ucet"));
    }
}

void TSklOperItemRules::jednotkaChanged()
{
    if (!m_unitChange)
        return;
    TCenikJednotky jednotky;
    GetCenikJednotky(m_dm, field("Sklad")->AsString(), field("PolozkaSkladu")->AsString(), jednotky);
    const QString jednotka = field("Jednotka")->AsString();
    double factor = 1;
    // A unit counts as one of the card's two alternative units only if it is not empty and its
    // quantity is positive. Any other unit is taken as the base unit with factor 1, which also
    // keeps zero out of the division below.
    if (jednotka == jednotky.Jednotka1 && !jednotka.isEmpty() && jednotky.MnozstviJ1 > 0)
        factor = jednotky.MnozstviJ1;
    else if (jednotka == jednotky.Jednotka2 && !jednotka.isEmpty() && jednotky.MnozstviJ2 > 0)
        factor = jednotky.MnozstviJ2;
    const double old = field("ZaklJednVJedn")->AsFloat();
    double cena = field("JednCena")->AsFloat();
    // The price is first brought back to one base unit and then multiplied by the new factor.
    // Going from a pack of 12 at 120 to a pack of 6 gives 120 / 12 = 10, then 10 * 6 = 60.
    if (old > 1)
        cena /= old;
    field("ZaklJednVJedn")->SetAsFloat(factor);
    field("JednCena")->SetAsFloat(cena * factor);
    if (!field("Odepisovat")->AsBoolean() || field("Prijem")->AsBoolean())
        return;
    // Availability is asked in base units, since the same typed quantity takes a different amount
    // from the card in another unit. Receipts and items that move no stock have already returned.
    if (CheckDostupnost(m_dm, field("Sklad")->AsString(), field("PolozkaSkladu")->AsString(), previousAdit(),
                        field("Mnozstvi")->AsFloat() * factor, m_items.State() == dsEdit))
        return;
    // With the flag off, setting the old unit back does not run this reaction again, which would
    // recompute the factor and the price and repeat the availability check.
    m_unitChange = false;
    field("Jednotka")->SetValue(m_old ? m_old->value(field("Jednotka")->Index()) : QVariant());
    field("ZaklJednVJedn")->SetValue(m_old ? m_old->value(field("ZaklJednVJedn")->Index()) : QVariant(1.0));
    m_unitChange = true;
}

// A refused quantity becomes 0, and the item cannot be saved until a quantity the card holds is typed.
void TSklOperItemRules::mnozstviChanged()
{
    if (!field("Odepisovat")->AsBoolean() || field("Prijem")->AsBoolean() || field("Inventura")->AsBoolean())
        return;
    const double requested = field("Mnozstvi")->AsFloat() * field("ZaklJednVJedn")->AsFloat();
    if (CheckDostupnost(m_dm, field("Sklad")->AsString(), field("PolozkaSkladu")->AsString(), previousAdit(),
                        requested, m_items.State() == dsEdit)) {
        // A quantity of 0 does not lift the refusal. The 0 written below runs this method again,
        // and leaving the 0 in place must not make a refused item savable.
        if (requested > 0)
            m_refused.reset();
        return;
    }
    // The 0 is written first and the refusal remembered after it, so that the nested run cannot
    // disturb m_refused.
    field("Mnozstvi")->SetAsFloat(0);
    m_refused = requested;
}

// --- the save

bool TSklOperItemRules::runChecks()
{
    // True means the save must stop. Warnings are looked for only when CheckSklOperPErrors returns
    // false.
    if (m_skippingChecks)
        return false;
    TCheckLists &lists = m_dm.Company().CheckLists();
    lists.Clear();
    if (!CheckSklOperPErrors(m_dm, lists.Errors, nullptr))
        CheckSklOperPWarnings(m_dm, lists.Warnings, nullptr);
    // inside a cascade the checks stay silent and do not stop the save, as every agenda's do
    if (!IsCascadeIdle())
        return false;
    return ShowNesrovnalosti(SklOperCaption(), lists.Errors, lists.Warnings);
}

// The save of an item, top-down: 1. its derived fields, 2. checks, 3. the unit of work on the item table,
// 4. its movements and cards; then TFTable's post: 5. the item's write, 6. the header's totals from all
// stored items and its write (saveHeader, before the commit), 7. the commit.
void TSklOperItemRules::BeforePost()
{
    if (CheckUnsavedLists(m_dm))
        Abort();
    for (const char *name : {"Prijem", "PocStav", "Stornovano"})
        if (field(name)->IsNull())
            field(name)->SetAsBoolean(false);
    // An item with no value here is treated as one that moves stock.
    if (field("Odepisovat")->IsNull())
        field("Odepisovat")->SetAsBoolean(true);
    if (m_refused) {
        ShowErrorMsg(QStringLiteral("Ceník"), NedostupneMnozstviText(*m_refused));
        Abort();
    }
    // Five packs of 12 at 120 each give Celkem 600 and a base quantity of 60. AditMnozstvi is then
    // 60 for a receipt and -60 for an issue, and the next edit reads it back through
    // previousAdit().
    const double mnozstvi = field("Mnozstvi")->AsFloat();
    field("Celkem")->SetAsFloat(mnozstvi * field("JednCena")->AsFloat());
    const double base = mnozstvi * field("ZaklJednVJedn")->AsFloat();
    field("AditMnozstvi")->SetAsFloat(field("Prijem")->AsBoolean() ? base : -base);
    if (!m_dm.dmL().IsFieldInZpracObdobi(*headerField("KdyUskutUP")))
        return;
    if (runChecks())
        Abort();
    // Questions to the user come before beginUnit(), so that the unit does not stay open while a
    // box waits for an answer.
    m_headerRules.AskBeforeItemUnit();
    // The unit is opened for items without movements too, because the item and the header's totals
    // must still be stored together.
    beginUnit();
    if (!field("Odepisovat")->AsBoolean())
        return;
    QString error, warning;
    if (!GenerateSklPrevod(m_dm, SklOperHlavickaOf(m_header), SklOperPolozkaOf(m_items), error, warning)) {
        // The rollback comes before the message, so no data stays held while the user reads it.
        undo();
        ShowErrorMsg(SklOperCaption(), error.isEmpty() ? warning : error);
        Abort();
    }
    refuseShortStockInUnit(base);
    // shown once the item is stored: no box while the unit holds the company's data
    m_warning = warning;
}

// The flag covers only the call itself, and the rollback object restores it even when a handler
// aborts. A program that skips the checks has to ask for it again in Store().
void TSklOperItemRules::Append(TRecordChecks checks)
{
    const QScopedValueRollback skipping(m_skippingChecks, checks == TRecordChecks::Skip);
    m_items.Append();
}

void TSklOperItemRules::Store(TRecordChecks checks)
{
    const QScopedValueRollback skipping(m_skippingChecks, checks == TRecordChecks::Skip);
    PostWithoutConfirm(m_items);
}

void TSklOperItemRules::beginUnit()
{
    m_headerWrite.BeginItemUnit([this] { m_headerRules.TakeNumber(); }, {"DoklSRada", "DoklSCislo"});
}

// Inside the unit, the issue written: the card must still hold it, whatever another station issued since
// the quantity was typed. An issue that takes no more from its card than it did passes.
void TSklOperItemRules::refuseShortStockInUnit(double base)
{
    if (field("Prijem")->AsBoolean() || field("Inventura")->AsBoolean() || base <= 0)
        return;
    const QString sklad = field("Sklad")->AsString(), polozka = field("PolozkaSkladu")->AsString();
    const auto old = [this](const char *name) { return m_old ? m_old->value(field(name)->Index()).toString() : QString(); };
    // The snapshot counts only for an edit on the same warehouse and card; an item moved to
    // another card takes its full quantity there.
    const bool sameCard = m_items.State() == dsEdit && old("Sklad") == sklad && old("PolozkaSkladu") == polozka;
    // An item that already issued 60 has previousAdit() of -60, so lowering it to 48 passes even
    // on a short card, while raising it to 72 is checked. A former receipt has a positive share
    // and is always checked.
    if (sameCard && base <= -previousAdit())
        return;
    if (VydejNechavaSklad(m_dm, sklad, polozka))
        return;
    undo();
    ShowErrorMsg(QStringLiteral("Ceník"), NedostupneMnozstviText(base));
    Abort();
}

void TSklOperItemRules::BeforeDelete()
{
    if (CheckUnsavedLists(m_dm))
        Abort();
    refuseOutsidePeriod(QStringLiteral("Záznam nelze smazat, protože doklad není ve zpracovávaném období."));
    LockItemHeader(m_header, SklOperCaption());
    if (m_items.State() == dsBrowse)
        m_old = GetRecordAsVariant(m_items);
    if (!field("Odepisovat")->AsBoolean()) {
        m_items.BeginUnit();
        return;
    }
    // When stock valuation is on, removing a movement can disturb the price computed from the
    // sequence of movements, so the user confirms first. Inventory items are not asked about.
    bool oceneni = false;
    GetSklParOceneniSkladu(m_dm, oceneni);
    if (oceneni && !field("Inventura")->AsBoolean() &&
        ShowErrorMsg(SklOperCaption(),
                     QStringLiteral("Chystáte se smazat položku dokladu, který je zapsán v pohybech.\rTato operace může "
                                    "mít za následek porušení časové posloupnosti pohybů a tím chybně vypočtenou "
                                    "skladovou cenu.\r\rChcete opravdu položku smazat?"),
                     MB_YESNO) != IDYES)
        Abort();
    m_items.BeginUnit();
    QString error;
    // Header and item are copied while the row still exists; the movements and serial number links
    // are found by these values.
    const TSklOperHlavicka h = SklOperHlavickaOf(m_header);
    const TSklOperPolozka p = SklOperPolozkaOf(m_items);
    bool removed = DeleteSklOperPohyby(m_dm, h, p, error);
    if (removed) {
        // A failure to unlink the serial numbers is turned into the same refusal as a movement
        // that could not be removed, so both are undone together.
        try {
            UnlinkVyrCisPolozky(m_dm, p.DoklSRada, p.DoklSCislo, p.Sklad, p.PolozkaSkladu);
        } catch (const Exception &e) {
            error = e.Message();
            removed = false;
        }
    }
    if (!removed) {
        undo();
        ShowErrorMsg(SklOperCaption(), QStringLiteral("Nepodařilo se smazat položku skladové operace z důvodu:\n%1.\n"
                                                      "Opakujte operaci později")
                                           .arg(error));
        Abort();
    }
}

// After the item's write, inside its unit: the header takes the totals of all its stored items.
void TSklOperItemRules::saveHeader()
{
    // Runs as BeforeCommit for a save as well as a delete. A header that cannot be stored
    // therefore takes the item and its movements back with it.
    RunRelatedUpdates(
        SklOperCaption(), TUpdateFailure::Refuse,
        [this](QString &table) {
            table = m_header.DisplayLabel;
            m_headerWrite.Save([this] {
                LockItemHeader(m_header, SklOperCaption());
                m_headerRules.SaveInItemUnit();
            });
        },
        [this] {
            // the header's totals counted the item, which is gone with the unit
            if (IsEditing(m_header))
                m_header.Cancel();
            undo();
        });
}

void TSklOperItemRules::afterWrite()
{
    // Shared by post and delete. The snapshot goes because it describes the item before this write
    // and would give the wrong earlier share to the next one.
    m_old.reset();
    m_refused.reset();
    m_headerWrite.Release();
    m_headerRules.TellNumberAfterSave();
    // The text is moved out before the box opens, so it is told once and does not carry over to
    // the next item.
    if (const QString warning = std::exchange(m_warning, {}); !warning.isEmpty())
        ShowWarningMsg(SklOperCaption(), warning);
}

// Undoes the unit and shows the tables as stored; an item deleted in it is shown again.
void TSklOperItemRules::undo()
{
    m_items.RollbackUnit();
    // After a refused delete the table is browsing and the header write is finished. During an
    // insert or edit it is kept, since the user may correct the item and post again; AfterCancel
    // or afterWrite() releases it later.
    if (m_items.State() == dsBrowse)
        m_headerWrite.Release();
    // Cards and movements changed in the unit may still be shown, so they are read again. A closed
    // table, or one being edited, is left alone.
    for (TFTable *table : {&m_header, m_dm.taCenik, m_dm.taPohyby})
        if (table->Active() && table->State() == dsBrowse)
            table->Refresh();
}

TSklOperItemRules &SklOperItemRulesOf(TdmS &dm)
{
    TSklOperItemRules *rules = dm.SklOperItems();
    if (!rules)
        throw Exception(QStringLiteral("Položky skladových operací nelze uložit: tabulky skladových operací nejsou "
                                       "otevřené."));
    return *rules;
}
