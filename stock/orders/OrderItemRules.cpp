/*
 * Hooks the rules of an order item into the events of its table, so a user's edit and a program's
 * Store take the same path. The before-events guard the operation and keep a copy of the item in
 * m_old; beforePost completes the values, runs the checks, opens the unit of work and settles the
 * reservation. The header joins through saveHeader before the commit, and afterWrite clears the
 * state kept for the operation. When a write beside the item fails, undo comes first, then the
 * message and Abort. Header and item tables must exist before this object is built.
 */
#include "stock/orders/OrderItemRules.h"

#include "stock/DataModS.h"
#include "stock/orders/OrderChecks.h"
#include "stock/orders/OrderHeaderRules.h"
#include "stock/orders/OrderReservations.h"
#include "stock/orders/OrderTotals.h"
#include "stock/rules/StockLists.h"

#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/RelatedUpdates.h"
#include "ledger/codelists/MenyRules.h"

#include "data/Cascade.h"
#include "data/CheckLists.h"
#include "data/CompanyContext.h"
#include "data/Nesrovnalosti.h"
#include "data/PostingRoutines.h"
#include "data/SharedCalc.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QScopedValueRollback>

QString OrderItemCaption()
{
    return QStringLiteral("Položky objednávky");
}

TOrderItemRules::TOrderItemRules(TdmS &dm, TOrderHeaderRules &headerRules)
    : m_dm(dm)
    , m_headerRules(headerRules)
    , m_header(*dm.taObjH)
    , m_items(*dm.taObjP)
    , m_headerWrite(m_header, m_items)
{
    bind();
}

TOrderItemRules::~TOrderItemRules()
{
    // The handlers capture this object, so none may stay on a table that outlives it. The four set
    // to null below are the after-events and the commit hook that bind assigned.
    UnbindRowRules(m_items);
    m_items.AfterCancel = nullptr;
    m_items.AfterPost = nullptr;
    m_items.AfterDelete = nullptr;
    m_items.BeforeCommit = nullptr;
}

TField *TOrderItemRules::field(const char *name) const
{
    return m_items.FieldByName(QLatin1String(name));
}

TField *TOrderItemRules::headerField(const char *name) const
{
    return m_header.FieldByName(QLatin1String(name));
}

void TOrderItemRules::bind()
{
    m_items.BeforeInsert = [this](TDataSet &) { beforeInsert(); };
    m_items.OnNewRecord = [this](TDataSet &) { newRecord(); };
    m_items.BeforeEdit = [this](TDataSet &) { beforeEdit(); };
    m_items.BeforePost = [this](TDataSet &) { beforePost(); };
    m_items.BeforeDelete = [this](TDataSet &) { beforeDelete(); };
    // Cancelling an item also drops the header edit that went with it; otherwise the header would
    // stay in edit with nothing left to save it.
    m_items.AfterCancel = [this](TDataSet &) {
        m_headerWrite.Release();
        if (IsEditing(m_header))
            m_header.Cancel();
    };
    m_items.AfterPost = [this](TDataSet &) { afterWrite(); };
    m_items.AfterDelete = [this](TDataSet &) { afterWrite(); };
    // The header is written here and not in AfterPost, because here a failure can still roll back
    // the item and its reservation.
    m_items.BeforeCommit = [this] { saveHeader(); };
}

// --- defaults and guards

void TOrderItemRules::refuseOutsidePeriod(const QString &text)
{
    // The date tested is the order's, as an item has none of its own here. Insert, edit and delete
    // all pass through this test, each with its own text.
    if (m_dm.dmL().IsFieldInZpracObdobi(*headerField("Datum")))
        return;
    ShowInfoMsg(OrderCaption(), text);
    Abort();
}

void TOrderItemRules::beforeInsert()
{
    // The right is asked only while the orders window is open; inserts made by other parts of the
    // program do not ask for it here.
    if (m_headerRules.InWindow())
        m_dm.Company().RequireAppend(kEntityObjednavky);
    if (CheckUnsavedLists(m_dm))
        Abort();
    refuseOutsidePeriod(QStringLiteral("Záznam nelze pořídit, protože doklad není ve zpracovávaném období"));
    // The header is locked last, after everything that can refuse the insert, so a refused insert
    // ends before the lock is tried.
    LockItemHeader(m_header, OrderCaption());
}

void TOrderItemRules::newRecord()
{
    const auto set = [this](const char *name, const QVariant &value) { field(name)->SetValue(value); };
    set("DoklSRada", headerField("DoklSRada")->Value());
    set("DoklSCislo", headerField("DoklSCislo")->Value());
    TdmLsys *lsys = m_dm.Company().Lsys();
    set("Klic", NextItemKey(*m_dm.dbS(), m_items, lsys));
    // the item's key among the stock items: its reservation and a stock operation made from it carry it
    set("KlicSklad", NextItemKey(*m_dm.dbS(), *m_dm.taSklOperP, lsys));
    set("ZaklJednVJedn", 1.0);
    set("Mnozstvi", 1.0);
    for (const char *name : {"Stredisko", "Vykon", "Zakazka"})
        set(name, headerField(name)->Value());
    set("Stornovano", headerField("Stornovano")->AsBoolean());
    set("Rezervovat", false);
    set("Stav", QStringLiteral("N"));
    // With exactly one warehouse there is nothing to choose, so it is filled in. With none, or
    // with two or more, Sklad is left for the user.
    const QString sklady = GetSqlTableName(*m_dm.taSklady);
    if (m_dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sklady)).toInt() == 1)
        set("Sklad", m_dm.dbS()->SelectValue(QStringLiteral("SELECT Sklad FROM %1").arg(sklady)));
    // The copy is taken after the defaults are set, so amountsChanged compares the saved item with
    // these defaults and not with an empty row.
    m_old = GetRecordAsVariant(m_items);
    m_deleting = false;
}

void TOrderItemRules::beforeEdit()
{
    if (m_headerRules.InWindow())
        m_dm.Company().RequireEdit(kEntityObjednavky, m_items);
    if (CheckUnsavedLists(m_dm))
        Abort();
    refuseOutsidePeriod(QStringLiteral("Záznam nelze změnit, protože doklad není ve zpracovávaném období"));
    LockItemHeader(m_header, OrderCaption());
    m_old = GetRecordAsVariant(m_items);
    m_deleting = false;
}

// --- values of the item

double TOrderItemRules::itemCelkem(bool foreign) const
{
    // The line amount is price times quantity, rounded by CalcCelkemRound: 3 pieces at 19.90 give
    // 59.70. ZaklJednVJedn plays no part, because the price is per ordered unit and not per base
    // unit.
    return CalcCelkemRound(field(foreign ? "JednCenaC" : "JednCena")->AsFloat(), field("Mnozstvi")->AsFloat());
}

void TOrderItemRules::CalcDph()
{
    // Only the own-currency VAT is counted here, for display while the item is edited.
    // prepareForPost counts it again at the save and adds the foreign-currency VAT.
    const TOrderTotalsRules rules = m_headerRules.TotalsRules();
    field("CelkemDPH")->SetAsFloat(OrderItemDph(rules, field("SazbaDPH")->AsFloat(), itemCelkem(false)));
}

// The item's own-currency price, its kind of rate, VAT and base, and its empty flags.
void TOrderItemRules::prepareForPost()
{
    const TOrderTotalsRules rules = m_headerRules.TotalsRules();
    // In a foreign-currency order JednCenaC is the source and JednCena is derived from it. A
    // failed conversion only warns: JednCena keeps its value and the save goes on.
    if (rules.foreign) {
        double vlastni = 0;
        QString message;
        if (ConvertToVlastniMena(m_dm.dmL(), headerField("Mena")->AsString(), headerField("KurzMn")->AsInteger(),
                                 headerField("Kurz")->AsFloat(), field("JednCenaC")->AsFloat(), vlastni, message))
            field("JednCena")->SetAsFloat(vlastni);
        else
            ShowWarningMsg(OrderCaption(), message);
    } else {
        field("JednCenaC")->Clear();
    }
    const TField &sazba = *field("SazbaDPH");
    // The kind of rate is found by comparing the item's rate with the order's two rates. With 21
    // as sazbaZ and 12 as sazbaS, an item at 12 gets S and one at 0 gets 0. Z is tested first, so
    // it wins should both rates be equal. A rate that matches nothing leaves TypSazby as it was,
    // and an order without a date clears it.
    if (headerField("Datum")->IsNull())
        field("TypSazby")->Clear();
    else if (!sazba.IsNull() && rules.sazbaZ && sazba.AsFloat() == *rules.sazbaZ)
        field("TypSazby")->SetAsString(QStringLiteral("Z"));
    else if (!sazba.IsNull() && rules.sazbaS && sazba.AsFloat() == *rules.sazbaS)
        field("TypSazby")->SetAsString(QStringLiteral("S"));
    else if (!sazba.IsNull() && sazba.AsFloat() == 0)
        field("TypSazby")->SetAsString(QStringLiteral("0"));
    const double celkem = itemCelkem(false);
    const double dph = OrderItemDph(rules, sazba.AsFloat(), celkem);
    field("CelkemDPH")->SetAsFloat(dph);
    if (rules.foreign)
        field("CelkemDPHC")->SetAsFloat(OrderItemDph(rules, sazba.AsFloat(), itemCelkem(true)));
    // With prices including VAT the base is what remains after the VAT: an amount of 121 with VAT
    // of 21 gives 100. With prices excluding VAT the amount is already the base.
    field("ZakladDPH")->SetAsFloat(rules.cenySDPH ? celkem - dph : celkem);
    if (field("Stornovano")->IsNull())
        field("Stornovano")->SetAsBoolean(false);
    if (field("Rezervovat")->IsNull())
        field("Rezervovat")->SetAsBoolean(true);
}

// --- the save

bool TOrderItemRules::runChecks()
{
    // The result says whether the save must stop, so false means go on. Store with Skip leaves
    // here, before the shared lists are touched.
    if (m_skippingChecks)
        return false;
    TCheckLists &lists = m_dm.Company().CheckLists();
    // The lists belong to the company and are shared, so what an earlier check left in them is
    // removed first. Warnings are gathered only when no error was found.
    lists.Clear();
    if (!CheckObjPErrors(m_dm, lists.Errors, nullptr))
        CheckObjPWarnings(m_dm, lists.Warnings, nullptr);
    // inside a cascade the checks stay silent and do not stop the save, as every agenda's do
    if (!IsCascadeIdle())
        return false;
    return ShowNesrovnalosti(OrderCaption(), lists.Errors, lists.Warnings);
}

// The save of an item, top-down: 1. its own values, 2. checks, 3. the unit of work on the item table,
// 4. its reservation and the card's figure; then TFTable's post: 5. the item's write, 6. the order's
// totals from all its stored items and its write (saveHeader, before the commit), 7. the commit.
void TOrderItemRules::beforePost()
{
    if (CheckUnsavedLists(m_dm))
        Abort();
    // The values are completed before the checks run, so the checks see the item as it will be
    // written.
    prepareForPost();
    const bool inPeriod = m_dm.dmL().IsFieldInZpracObdobi(*headerField("Datum"));
    if (inPeriod && runChecks())
        Abort();
    // Questions to the user come before the unit is opened, so no unit waits for an answer.
    m_headerRules.AskBeforeItemUnit();
    // the first item of a new order saves the order with it, under the number the order takes in this unit
    m_headerWrite.BeginItemUnit([this] { m_headerRules.TakeNumber(); }, {"DoklSRada", "DoklSCislo"});
    // The reservation has to follow the opening of the unit: its writes are then rolled back with
    // the item, and it reads the designation after the order has taken its number.
    if (inPeriod)
        reservationInUnit();
}

void TOrderItemRules::Store(TRecordChecks checks)
{
    // The flag returns to its former value even when the post throws, so a failed Store cannot
    // switch off the checks of the next save.
    const QScopedValueRollback skipping(m_skippingChecks, checks == TRecordChecks::Skip);
    PostWithoutConfirm(m_items);
}

// The one place an item's reservation follows its item: a reserving, undelivered item of a reserving,
// unfulfilled order holds one; any other has none.
void TOrderItemRules::reservationInUnit()
{
    // Here V in Stav means fulfilled, while V in TypDokladu further down means an issued order.
    // When the order itself does not reserve or is fulfilled, the item's save leaves the
    // reservations alone.
    if (!headerField("Rezervovat")->AsBoolean() || headerField("Stav")->AsString() == u"V")
        return;
    // All three conditions must hold: an item marked as reserving but without a stock item code,
    // such as a plain text line, has no card to reserve on, so a reservation it had before is
    // deleted.
    const bool holds = field("Rezervovat")->AsBoolean() && field("Stav")->AsString() != u"V" &&
                       !field("PolozkaSkladu")->AsString().isEmpty();
    QString error;
    if (!holds) {
        if (DeleteOrderReservations(m_dm, field("DoklSRada")->AsString(), field("DoklSCislo")->AsString(),
                                    field("KlicSklad")->AsInteger(), error))
            return;
        // The unit is undone before the message appears, so nothing stays open while the user
        // reads it. Abort then leaves the save; the code below relies on not being reached.
        undo();
        ShowErrorMsg(OrderItemCaption(),
                     QStringLiteral("Nepodařilo se smazat rezervaci operace z důvodu:\n%1.\nOpakujte operaci později").arg(error));
        Abort();
    }
    TOrderItemReservation r;
    r.DoklRada = field("DoklSRada")->AsString();
    r.DoklCislo = field("DoklSCislo")->AsString();
    r.KlicSklad = field("KlicSklad")->AsInteger();
    r.Sklad = field("Sklad")->AsString();
    r.PolozkaSkladu = field("PolozkaSkladu")->AsString();
    r.Datum = headerField("Datum")->AsDateTime().date();
    r.Mnozstvi = field("Mnozstvi")->AsFloat();
    r.ZaklJednVJedn = field("ZaklJednVJedn")->AsFloat();
    r.JednCena = field("JednCena")->AsFloat();
    r.Jednotka = field("Jednotka")->AsString();
    r.Poznamka = field("Poznamka")->AsString();
    const QString nazev = headerField("FirmaNazev")->AsString();
    // An order for a person without a company name passes the person's name to the reservation.
    r.FirmaNazev = nazev.isEmpty() ? headerField("FirmaJmeno")->AsString() : nazev;
    r.Vydana = headerField("TypDokladu")->AsString() == u"V";
    if (WriteOrderItemReservation(m_dm, r, error))
        return;
    undo();
    ShowErrorMsg(QStringLiteral("Položky skladových operací"), error);
    Abort();
}

void TOrderItemRules::beforeDelete()
{
    if (m_headerRules.InWindow())
        m_dm.Company().RequireFull(kEntityObjednavky);
    if (CheckUnsavedLists(m_dm))
        Abort();
    refuseOutsidePeriod(QStringLiteral("Záznam nelze smazat, protože doklad není ve zpracovávaném období."));
    LockItemHeader(m_header, OrderCaption());
    if (m_items.State() == dsBrowse)
        m_old = GetRecordAsVariant(m_items);
    // This makes saveHeader count the totals again whatever the amounts are. It stays set until
    // afterWrite, or until the next insert or edit clears it.
    m_deleting = true;
    // The unit opens before the reservation is deleted, so both deletions are committed or undone
    // together.
    m_items.BeginUnit();
    // a reservation row goes with its item, whatever the flags say now
    QString error;
    if (!DeleteOrderReservations(m_dm, field("DoklSRada")->AsString(), field("DoklSCislo")->AsString(),
                                 field("KlicSklad")->AsInteger(), error)) {
        undo();
        ShowErrorMsg(OrderItemCaption(),
                     QStringLiteral("Nepodařilo se smazat rezervaci operace z důvodu:\n%1.\nOpakujte operaci později").arg(error));
        Abort();
    }
}

// Whether the item's amounts changed since its edit began: only then the order's totals are counted again.
bool TOrderItemRules::amountsChanged() const
{
    // Without a copy to compare with, the amounts count as changed: an extra recount does no harm,
    // a missed one would leave wrong totals.
    if (!m_old)
        return true;
    // The copy is a list ordered by field index. A quantity changed from 2 to 3 asks for a
    // recount, a changed text does not. A new foreign price shows up through JednCena, which
    // prepareForPost has converted by then.
    for (const char *name : {"Mnozstvi", "JednCena", "ZaklJednVJedn", "SazbaDPH"})
        if (m_old->value(field(name)->Index()) != field(name)->Value())
            return true;
    return false;
}

// After the item's write, inside its unit: the order takes the totals of all its stored items.
void TOrderItemRules::saveHeader()
{
    const bool recount = m_deleting || amountsChanged();
    RunRelatedUpdates(
        OrderCaption(), TUpdateFailure::Refuse,
        [this, recount](QString &table) {
            // The label is set before the write, so a failure can be reported with the name of the
            // table it happened in.
            table = m_header.DisplayLabel;
            m_headerWrite.Save([this, recount] { m_headerRules.SaveInItemUnit(recount); });
        },
        [this] {
            // the order's totals counted the item, which is gone with the unit
            if (IsEditing(m_header))
                m_header.Cancel();
            // The header has left its edit by now, which lets undo refresh it; undo passes over
            // tables that are not in browse.
            undo();
        });
}

void TOrderItemRules::afterWrite()
{
    m_old.reset();
    m_deleting = false;
    m_headerWrite.Release();
    // The number is told last, once the item is stored and the state of the operation is cleared.
    m_headerRules.TellNumberAfterSave();
}

// Undoes the unit and shows the tables as stored.
void TOrderItemRules::undo()
{
    m_items.RollbackUnit();
    // After a failed delete the items are back in browse and the header write is finished. After a
    // failed post the item is still being edited, so the header write is kept for another try and
    // AfterCancel releases it.
    if (m_items.State() == dsBrowse)
        m_headerWrite.Release();
    // The card tables are refreshed too, because the reserved figure may have been changed inside
    // the unit. A closed table, or one being edited, is left as it is.
    for (TFTable *table : {&m_header, m_dm.taCenik, m_dm.taCenikR})
        if (table->Active() && table->State() == dsBrowse)
            table->Refresh();
}

TOrderItemRules &OrderItemRulesOf(TdmS &dm)
{
    TOrderItemRules *rules = dm.OrderItems();
    if (!rules)
        throw Exception(QStringLiteral("Položky objednávek nelze uložit: tabulky objednávek nejsou otevřené."));
    return *rules;
}
