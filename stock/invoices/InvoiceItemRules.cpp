/*
 * Hooks the rules for one side's invoice items into the item table's events and keeps the header's
 * totals in step with the stored items. BeforeInsert and BeforeEdit refuse or lock the header, and
 * NewRecord or BeforeEdit then takes a snapshot of the item in m_old for later comparison.
 * BeforePost completes the derived amounts, checks them and opens the unit of work; saveHeader
 * runs in that unit just before its commit, and afterWrite clears the state once the write is
 * through. Header values are read from the header table's current record, so it must stand on the
 * item's own invoice.
 */
#include "stock/invoices/InvoiceItemRules.h"
#include "stock/invoices/InvoiceItemNotices.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceHeaderRules.h"
#include "stock/invoices/InvoiceHeaderTotals.h"
#include "stock/invoices/InvoiceItemAmounts.h"
#include "stock/invoices/InvoiceItemChecks.h"
#include "stock/operations/Availability.h"
#include "stock/reservations/InvoiceReservations.h"
#include "stock/rules/StockLists.h"
#include "stock/serials/SerialNumbers.h"

#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/RelatedUpdates.h"
#include "ledger/codelists/MenyRules.h"

#include "data/Cascade.h"
#include "data/CheckLists.h"
#include "data/CompanyContext.h"
#include "data/LegalLookups.h"
#include "data/Nesrovnalosti.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QScopedValueRollback>

namespace {

// An empty field stays nullopt instead of turning into 0, so the amount and VAT calculations can
// tell a missing price or rate from a typed zero.
std::optional<double> numberOf(const TField *f)
{
    if (f->IsNull())
        return std::nullopt;
    return f->AsFloat();
}

} // namespace

TInvoiceItemRules::TInvoiceItemRules(TdmS &dm, TInvoiceSide side, TInvoiceHeaderRules &headerRules)
    : m_dm(dm)
    , m_side(side)
    , m_headerRules(headerRules)
    , m_header(side == TInvoiceSide::Received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH)
    , m_items(side == TInvoiceSide::Received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP)
    , m_headerWrite(m_header, m_items)
{
    // m_headerWrite is built from m_header and m_items, so those two references must stay declared
    // before it in the class. Binding comes last, when all that the handlers use exists.
    bind();
}

TInvoiceItemRules::~TInvoiceItemRules()
{
    // The handlers capture this object, while the table belongs to the data module and can be used
    // after it. A handler left bound would run on a destroyed object.
    UnbindRowRules(m_items);
    m_items.AfterCancel = nullptr;
    m_items.AfterPost = nullptr;
    m_items.AfterDelete = nullptr;
    m_items.BeforeCommit = nullptr;
}

QString TInvoiceItemRules::Caption() const
{
    return m_side == TInvoiceSide::Received ? QStringLiteral("Přijaté faktury") : QStringLiteral("Vydané faktury");
}

void TInvoiceItemRules::bind()
{
    BindItemRecordEvents(m_items, *this);
    // A cancelled item also drops what was changed on the header since the item was opened.
    m_items.AfterCancel = [this](TDataSet &) {
        // Releasing the header write comes before the header's own cancel. The refused quantity
        // belonged to the cancelled item and must not block the next one.
        m_refusedQuantity.reset();
        m_headerWrite.Release();
        if (IsEditing(m_header))
            m_header.Cancel();
    };
    m_items.AfterPost = [this](TDataSet &) { afterWrite(); };
    m_items.AfterDelete = [this](TDataSet &) { afterWrite(); };
    // BeforeCommit runs after the item is written but while its unit is still open, so the header
    // is totalled with the new item included and can still take the item back if it fails.
    m_items.BeforeCommit = [this] { saveHeader(); };
}

TField *TInvoiceItemRules::field(const char *name) const
{
    return m_items.FieldByName(QLatin1String(name));
}

TField *TInvoiceItemRules::headerField(const char *name) const
{
    return m_header.FieldByName(QLatin1String(name));
}

bool TInvoiceItemRules::foreign() const
{
    // An empty currency counts as the company's own: with CZK as the company's currency, an empty
    // Mena and CZK give false and EUR gives true.
    const QString mena = headerField("Mena")->AsString();
    return !mena.isEmpty() && mena != GetFirmaMena(m_dm);
}

// --- guards

int TInvoiceItemRules::entity() const
{
    // The number under which the append, edit and delete steps ask the company object for
    // permission; the two sides are asked for separately.
    return m_side == TInvoiceSide::Received ? 2030 : 2040;
}

void TInvoiceItemRules::BeforeInsert()
{
    // Permission is asked only when the header rules report a window. The list and period checks
    // hold for a program's inserts too, and the lock comes last so that a refused insert takes
    // none.
    if (m_headerRules.InWindow())
        m_dm.Company().RequireAppend(entity());
    if (CheckUnsavedLists(m_dm))
        Abort();
    refuseOutsidePeriod(QStringLiteral("Záznam nelze pořídit, protože doklad není ve zpracovávaném období"));
    LockItemHeader(m_header, Caption());
}

// The items of a header outside the processed period stay as they are.
void TInvoiceItemRules::refuseOutsidePeriod(const QString &text)
{
    if (m_headerRules.InPeriod())
        return;
    ShowInfoMsg(Caption(), text);
    Abort();
}

void TInvoiceItemRules::NewRecord()
{
    const bool received = m_side == TInvoiceSide::Received;
    field("DoklSRada")->SetValue(headerField("DoklSRada")->Value());
    field("DoklSCislo")->SetValue(headerField("DoklSCislo")->Value());
    // Klic is drawn from the item table and KlicSklad from the stock items' table, so the two
    // numbers of one item are independent. Only an issued item gets KlicPol here, equal to its
    // Klic.
    const int klic = NextItemKey(*m_dm.dbS(), m_items, m_dm.Company().Lsys());
    field("Klic")->SetAsInteger(klic);
    if (!received)
        field("KlicPol")->SetAsInteger(klic);
    // the item's key among the stock items: its stock-document item and its reservation carry it
    field("KlicSklad")->SetAsInteger(NextItemKey(*m_dm.dbS(), *m_dm.taSklOperP, m_dm.Company().Lsys()));
    field("ZaklJednVJedn")->SetAsFloat(1);
    field("Mnozstvi")->SetAsFloat(1);
    field("Stornovano")->SetAsBoolean(headerField("Stornovano")->AsBoolean());
    const QString typDokladu = headerField("TypDokladu")->AsString();
    field("ZalohaProforma")->SetAsBoolean(typDokladu == u"Z" || typDokladu == u"P");
    const bool hasVatDate = !headerField("DatumDPH")->IsNull();
    // A received invoice of type P or Z leaves TypDPH empty, an issued one only for type Z. So
    // with a VAT date, an issued P passes its TypDPH on to the item and a received P does not.
    const bool takesVatType = received ? typDokladu != u"P" && typDokladu != u"Z" : typDokladu != u"Z";
    if (hasVatDate && takesVatType)
        field("TypDPH")->SetAsString(headerField("TypDPH")->AsString());
    field("TypPolozky")->SetAsString(QStringLiteral("L"));
    if (received)
        field("Rozpustit")->SetAsBoolean(true);
    else
        field("ZpracovatDPH")->SetAsBoolean(headerField("SouhrnyDoklad")->AsBoolean());
    // The stock is filled in only when exactly one exists; with none, or with two or more, the
    // choice stays open.
    if (m_dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SSKLADY")).toInt() == 1)
        field("Sklad")->SetValue(m_dm.dbS()->SelectValue(QStringLiteral("SELECT Sklad FROM SSKLADY")));
    field("Zaloha")->SetAsBoolean(false);
    // The snapshot is taken after the defaults, so they count as the old values and not as changes
    // made by the user. An earlier snapshot would hold nulls there.
    m_old = GetRecordAsVariant(m_items);
    m_refusedQuantity.reset();
}

void TInvoiceItemRules::BeforeEdit()
{
    if (m_headerRules.InWindow())
        m_dm.Company().RequireEdit(entity(), m_items);
    if (CheckUnsavedLists(m_dm))
        Abort();
    refuseOutsidePeriod(QStringLiteral("Záznam nelze změnit, protože doklad není ve zpracovávaném období"));
    LockItemHeader(m_header, Caption());
    // Taken before any field changes, as refuseClosedVatPeriod, the stock notices and the field
    // reactions all compare with it.
    m_old = GetRecordAsVariant(m_items);
    m_refusedQuantity.reset();
}

// A changed rate on an invoice whose VAT date lies outside the company's processed VAT period.
void TInvoiceItemRules::refuseClosedVatPeriod()
{
    TField *sazba = field("SazbaDPH");
    // Without a snapshot the old rate is null, so a filled rate then counts as a change.
    const QVariant old = m_old ? m_old->value(sazba->Index()) : QVariant();
    // Only a real change goes on to the period test: 21 to 21 returns here and empty to empty just
    // below, while 21 to 12, or empty to 0, is judged by the VAT date.
    if (!old.isNull() && !sazba->IsNull() && old.toDouble() == sazba->AsFloat())
        return;
    if (old.isNull() && sazba->IsNull())
        return;
    TField *datumDph = headerField("DatumDPH");
    if (datumDph->IsNull())
        return;
    const QDate d = datumDph->AsDateTime().date();
    const QDate od = GetFirmaObdobiDPHOd(m_dm), doo = GetFirmaObdobiDPHDo(m_dm);
    // Both limits belong to the period, and an unset limit leaves its side open. With a period
    // from 1 January to 31 March, 31 March passes and 1 April is refused; with no end date, 1
    // April passes too.
    if (!((od.isValid() && od > d) || (doo.isValid() && doo < d)))
        return;
    TFTable &firma = *m_dm.dmL().taFirma;
    const QString text = QStringLiteral("Nelze měnit údaje v uzavřeném období DPH. Zadejte povolené datum DPH nebo "
                                        "změňte zpracovávané období DPH %1 - %2 v nastavení firmy).")
                             .arg(firma.FieldByName(QStringLiteral("ObdobiDPHOd"))->AsString(),
                                  firma.FieldByName(QStringLiteral("ObdobiDPHDo"))->AsString());
    ShowNesrovnalostiList(Caption(), {TCheckEntry{text, sazba}});
    Abort();
}

// The item's errors, and its warnings when it has none; true when the save must stop. A program's
// writes (a cascade) are not stopped to ask.
bool TInvoiceItemRules::runChecks()
{
    TCheckLists &lists = m_dm.Company().CheckLists();
    // The lists are held by the company object and outlive this call, so entries of an earlier
    // check have to go first.
    lists.Clear();
    if (!CheckInvoiceItem(m_dm, m_side, lists, nullptr) || !IsCascadeIdle())
        return false;
    return ShowNesrovnalosti(Caption(), lists.Errors, lists.Warnings);
}

// The save of an item, top-down: 1. its derived amounts, 2. checks, 3. the unit of work on the item
// table; then TFTable's post: 4. the item's write, 5. the header's totals from all stored items and
// its write (saveHeader, before the commit), 6. the commit.
void TInvoiceItemRules::BeforePost()
{
    if (CheckUnsavedLists(m_dm))
        Abort();
    // Tested before Normalize, because the quantity field already holds the 0 that the reaction
    // put there and the amounts would be worked out from it.
    if (m_refusedQuantity) {
        ShowErrorMsg(QStringLiteral("Ceník"), NedostupneMnozstviText(*m_refusedQuantity));
        Abort();
    }
    // Has to precede the checks and the stock notices, which would otherwise judge amounts from
    // before the last change.
    Normalize();
    refuseClosedVatPeriod();
    // Outside the period, or in a Store with Skip, the checks and notices are left out; the
    // completion, the VAT period guard, the number check and the unit of work still apply.
    if (m_headerRules.InPeriod() && !m_skippingChecks) {
        if (m_side == TInvoiceSide::Received)
            NotifyStockOfItemSave(m_dm, m_side, m_old);
        if (runChecks())
            Abort();
        // An issued item is announced to the stock only once the checks have let it through, while
        // a received one is announced before them.
        if (m_side == TInvoiceSide::Issued)
            NotifyStockOfItemSave(m_dm, m_side, m_old);
    }
    // Comes before the unit is opened, so a refusal here has nothing to roll back.
    m_headerRules.RefuseUsedNumber();
    beginUnit();
    // The reservation is written inside the open unit, so a later failure takes it back with the
    // item. It is given the Odepsat flag from before the edit, as the field may already hold the
    // new one.
    if (m_side == TInvoiceSide::Issued && m_headerRules.InPeriod())
        RezervujPolozkuVydaneFaktury(m_dm, OldValue("Odepsat").toBool());
}

void TInvoiceItemRules::Store(TRecordChecks checks)
{
    // The flag returns to its former value on any exit, also when the post throws, so a failed
    // Store cannot switch the checks off for the user's next save.
    const QScopedValueRollback skipping(m_skippingChecks, checks == TRecordChecks::Skip);
    PostWithoutConfirm(m_items);
}

void TInvoiceItemRules::beginUnit()
{
    // Passes on the step that takes the invoice's number and the two fields that tie an item to
    // its header.
    m_headerWrite.BeginItemUnit([this] { m_headerRules.TakeNumber(); }, {"DoklSRada", "DoklSCislo"});
}

void TInvoiceItemRules::BeforeDelete()
{
    if (m_headerRules.InWindow())
        m_dm.Company().RequireFull(entity());
    if (CheckUnsavedLists(m_dm))
        Abort();
    refuseOutsidePeriod(QStringLiteral("Záznam nelze smazat, protože doklad není ve zpracovávaném období."));
    LockItemHeader(m_header, Caption());
    // An item deleted in the middle of an edit keeps the snapshot from the start of that edit; one
    // deleted from browse has none yet.
    if (m_items.State() == dsBrowse)
        m_old = GetRecordAsVariant(m_items);
    NotifyStockOfItemDelete(m_dm, m_side);
    // The reservation's release and the unlinking of serial numbers must follow this line, so that
    // they are undone together with a failed delete.
    m_items.BeginUnit();
    if (m_side == TInvoiceSide::Issued)
        UvolniPolozkuVydaneFaktury(m_dm);
    // the item's pieces lose their tie to it, before it goes
    if (!field("PolozkaSkladu")->AsString().isEmpty() && !headerField("Ukonceno")->AsBoolean())
        UnlinkVyrCisPolozky(m_dm, field("DoklSRada")->AsString(), field("DoklSCislo")->AsString(),
                            field("Sklad")->AsString(), field("PolozkaSkladu")->AsString());
}

// --- completion

void TInvoiceItemRules::Normalize()
{
    // the derived fields do not run the reactions bound to them for the user's typing
    WithoutFieldChanges(m_items, [this] { normalizeFields(); });
}

QVariant TInvoiceItemRules::OldValue(const char *name) const
{
    // Snapshot values are found by the field's Index, so the order of the table's fields must not
    // change while a snapshot is held.
    return m_old ? m_old->value(field(name)->Index()) : QVariant();
}

void TInvoiceItemRules::SetOldValue(const char *name, const QVariant &value)
{
    const int index = field(name)->Index();
    if (m_old && index < m_old->size())
        (*m_old)[index] = value;
}

// Works in steps that build on each other: the price in own currency, the kind of rate, the
// amounts from price and quantity, then VAT and base from the amounts. Moving a step up would make
// it use values from before the change.
void TInvoiceItemRules::normalizeFields()
{
    const bool received = m_side == TInvoiceSide::Received;
    if (field("TypPolozky")->AsString().isEmpty() && !field("JednCena")->IsNull())
        field("TypPolozky")->SetAsString(QStringLiteral("L"));
    const bool zaloha = field("Zaloha")->AsBoolean();
    const bool souhrnny = headerField("SouhrnyDoklad")->AsBoolean();
    const bool isForeign = foreign();
    // In a foreign currency JednCenaC is the source and JednCena is overwritten from it. Advances
    // and items of a summary document keep the JednCena they have, and an item in own currency
    // loses its JednCenaC.
    if (isForeign && !zaloha && !souhrnny) {
        double own = 0;
        QString msg;
        ConvertToVlastniMena(m_dm.dmL(), headerField("Mena")->AsString(), headerField("KurzMn")->AsInteger(),
                             headerField("Kurz")->AsFloat(), field("JednCenaC")->AsFloat(), own, msg);
        field("JednCena")->SetAsFloat(own);
    } else if (!isForeign) {
        field("JednCenaC")->Clear();
    }
    const bool hasVatDate = !headerField("DatumDPH")->IsNull();
    const std::optional<double> sazba = numberOf(field("SazbaDPH"));
    const auto typSazby = [&]() -> std::optional<QString> {
        const double rate = sazba.value_or(0);
        std::optional<double> z = numberOf(headerField("SazbaDPHz")), s = numberOf(headerField("SazbaDPHs"));
        // an issued line takes its kind from the rates valid at the VAT date, whatever the header carries
        if (double zDate = 0, sDate = 0;
            !received && GetSazbyDph(headerField("DatumDPH")->AsDateTime().date(), zDate, sDate)) {
            z = zDate;
            s = sDate;
        }
        // The first match wins and an empty rate counts as 0. With Z at 21 and S at 12, a rate of
        // 21 gives Z, 12 gives S and 0 gives 0, while 15 gives no kind and leaves TypSazby as it
        // was.
        if (z && rate == *z)
            return QStringLiteral("Z");
        if (s && rate == *s)
            return QStringLiteral("S");
        if (rate == 0)
            return QStringLiteral("0");
        return std::nullopt;
    };
    if (!hasVatDate) {
        field("TypSazby")->Clear();
        // An issued item without a VAT date loses only its TypSazby; its TypDPH and rate stay.
        if (received) {
            field("TypDPH")->Clear();
            field("SazbaDPH")->Clear();
        }
    } else if (const std::optional<QString> kind = typSazby()) {
        field("TypSazby")->SetAsString(*kind);
    }

    const TItemVatSettings vat{headerField("CenySDPH")->AsBoolean(), headerField("ZaokrDPHUp")->AsBoolean(),
                               headerField("DPHZaokMist")->AsInteger(), GetFirmaDPHSlovensko(m_dm)};
    const std::optional<double> mnozstvi = numberOf(field("Mnozstvi"));
    std::optional<double> caCelkem, caCelkemC;
    if (received) {
        caCelkem = ReceivedItemAmount(mnozstvi, numberOf(field("JednCena")));
        if (!field("JednCenaC")->IsNull())
            caCelkemC = ReceivedItemAmount(mnozstvi, numberOf(field("JednCenaC")));
    } else {
        const std::optional<double> sleva = numberOf(field("ProcSlevy")), fee = numberOf(field("RecyklPopl"));
        caCelkem = IssuedItemAmount(mnozstvi, numberOf(field("JednCena")), sleva, fee);
        caCelkemC = IssuedItemAmount(mnozstvi, numberOf(field("JednCenaC")), sleva, fee);
    }
    // Advances, items of a summary document and received items without a rate keep the CelkemDPH
    // and ZakladDPH they hold. An issued item without a rate is still calculated.
    const bool ownVat = !zaloha && !souhrnny && (!received || sazba.has_value());
    if (ownVat && caCelkem)
        field("CelkemDPH")->SetAsFloat(ItemVat(vat, sazba, *caCelkem));
    if (isForeign && caCelkemC)
        field("CelkemDPHC")->SetAsFloat(ItemVat(vat, sazba, *caCelkemC));
    // An item without an amount gets its base worked out from 0, whereas its CelkemDPH is left
    // untouched.
    if (ownVat)
        field("ZakladDPH")->SetAsFloat(ItemVatBase(vat, sazba, caCelkem.value_or(0)));

    const bool inserting = m_header.State() == dsInsert;
    // An item whose TypDPH departs from the header's has its VAT flag set by whether the company
    // pays VAT. For a received item this happens only while the header is being inserted, so later
    // saves keep the user's choice.
    if (field("TypDPH")->AsString() != headerField("TypDPH")->AsString() && !field("SazbaDPH")->IsNull() &&
        (received ? inserting : !zaloha))
        field("ZpracovatDPH")->SetAsBoolean(m_dm.Company().PlatDPH());
    // Each save passes through here, so an empty flag is stored as false and not as null.
    for (const char *name : {"Zaloha", "ZpracovatDPH", "Odepsat", "Stornovano", "ZalohaProforma"})
        if (field(name)->IsNull())
            field(name)->SetAsBoolean(false);
    if (received && field("Rozpustit")->IsNull())
        field("Rozpustit")->SetAsBoolean(false);
}

// --- one unit with the header

// After the item's write, inside its unit: the header takes the totals of all its stored items.
void TInvoiceItemRules::saveHeader()
{
    RunRelatedUpdates(
        Caption(), TUpdateFailure::Refuse,
        [this](QString &table) {
            table = m_header.DisplayLabel;
            m_headerWrite.Save([this] {
                // The lock, the totals and the header's write form one step: the totals are read
                // from the stored items, so no other writer should come between them and the
                // header.
                LockItemHeader(m_header, Caption());
                RetotalInvoiceHeader(m_dm, m_side);
                m_headerRules.SaveInOpenUnit(true, nullptr);
            });
        },
        [this] {
            // the header's totals counted the item, which is gone with the unit
            if (IsEditing(m_header))
                m_header.Cancel();
            // Must follow the header's cancel, because only tables in browse state are refreshed;
            // a header still in edit would go on showing the undone totals.
            restoreAfterFailure();
        });
}

void TInvoiceItemRules::afterWrite()
{
    // Shared by post and delete. From here OldValue returns null until the next new record, edit
    // or delete takes a snapshot.
    m_old.reset();
    m_refusedQuantity.reset();
    m_headerWrite.Release();
    m_headerRules.TellNumberAfterSave();
}

// Undoes the unit and shows the tables as stored; an item deleted in it is shown again.
void TInvoiceItemRules::restoreAfterFailure()
{
    m_items.RollbackUnit();
    // After a failed save the item is still being edited, so the header write is kept for another
    // try and the item is not refreshed, which would lose what was typed. After a failed delete
    // the table is in browse, and both happen.
    if (m_items.State() == dsBrowse)
        m_headerWrite.Release();
    for (TFTable *table : {&m_header, &m_items})
        if (table->Active() && table->State() == dsBrowse)
            table->Refresh();
}

TInvoiceItemRules &InvoiceItemRulesOf(TdmS &dm, TInvoiceSide side)
{
    // The data module holds the rules only while the tables are open, so a null pointer is turned
    // into an error here and callers can use the reference directly.
    TInvoiceItemRules *rules = dm.InvoiceItems(side == TInvoiceSide::Received);
    if (!rules)
        throw Exception(QStringLiteral("Položky faktur nelze uložit: tabulky faktur nejsou otevřené."));
    return *rules;
}
