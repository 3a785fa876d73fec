#include "stock/invoices/InvoiceHeaderRules.h"
#include "stock/invoices/InvoiceTexts.h"

#include "stock/DataModS.h"
#include "stock/StockDocuments.h"
#include "stock/FirmaGetters.h"
#include "stock/SklParPickers.h"
#include "stock/invoices/InvoiceHeaderChecks.h"
#include "stock/invoices/InvoiceHeaderDisplayFields.h"
#include "stock/invoices/InvoiceSaveGuards.h"
#include "stock/invoices/closing/SklOperToInvoice.h"
#include "stock/invoices/posting/InvoiceReceivable.h"
#include "stock/invoices/reactions/InvoiceReactionContext.h"
#include "stock/invoices/reactions/InvoiceItemReactions.h"
#include "stock/invoices/reactions/InvoiceReactions.h"
#include "stock/operations/StockLookups.h"
#include "stock/orders/OrderToInvoice.h"
#include "stock/reservations/InvoiceReservations.h"
#include "stock/serials/SerialNumbers.h"

#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/DoklRady.h"
#include "ledger/LedgerLists.h"
#include "ledger/RelatedUpdates.h"

#include "data/Cascade.h"
#include "data/CheckLists.h"
#include "data/CompanyContext.h"
#include "data/DocumentFill.h"
#include "data/Nesrovnalosti.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/NumberText.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"

#include <QScopedValueRollback>

#include <utility>

namespace {

// Where the invoice's save differs from the books' documents.
constexpr TDocumentSaveProfile kInvoiceSaveProfile{
    // a program that fills invoices (generation, closing, a fill from an order) was started by a right
    // of its own; the user's rights guard the invoice window
    .RightsOnlyInWindow = true,
    // an invoice a program writes with an error is not stored unseen
    .ChecksWithoutForm = true,
    .WarningsOnlyWithoutErrors = true,
    // its receivable or payable and its journal lines follow it whatever the period
    .WholeSaveOutsidePeriod = true,
    // the VAT columns are completed by the invoice's own normalising (Normalize)
    .KeepsEmptyVatAmounts = true,
    // an invoice without its receivable or payable, or with stale journal lines, is not stored
    .RefusesSaveAlone = true,
    // a program writing under the series of the window's navigator takes its next number as the window does
    .ProposesFromAnyNavigator = true,
};

} // namespace

TInvoiceHeaderRules::TInvoiceHeaderRules(TdmS &dm, TInvoiceSide side)
    : m_dm(dm)
    , m_side(side)
    , m_header(side == TInvoiceSide::Received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH)
    , m_items(side == TInvoiceSide::Received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP)
{
    m_rules = std::make_unique<TDocumentRules>(StockDocuments(dm), m_header, agenda());
}

TInvoiceHeaderRules::~TInvoiceHeaderRules() = default;

TDocumentAgenda TInvoiceHeaderRules::agenda()
{
    TDocumentAgenda a;
    a.Entity = entity();
    a.Caption = [this] { return Caption(); };
    a.PeriodFields = {QStringLiteral("KdyUskutUP")};
    a.ErrorCheck = [this](TCheckList &list, TField *f, bool) {
        return CheckInvoiceHeaderErrors(m_dm, m_side, list, f, true);
    };
    a.WarningCheck = [this](TCheckList &list, TField *f, bool) {
        return CheckInvoiceHeaderWarnings(m_dm, m_side, list, f, true);
    };
    a.UpdateRelated = [this](bool deleting, QString &context) { updateRelated(deleting, context); };
    a.CheckedFields = validatedFields();
    a.DokladField = QStringLiteral("DokladS");
    a.RadaField = QStringLiteral("DoklSRada");
    a.CisloField = QStringLiteral("DoklSCislo");
    // an inserted invoice raises its series with its items' key (updateRelated)
    a.RaisesSeries = false;
    a.Profile = kInvoiceSaveProfile;
    a.InWindow = [this] { return InWindow(); };
    a.PostingDefaults = [this] { postingDefaults(); };
    a.Began = [this](bool isNew) { began(isNew); };
    a.Normalize = [this] { Normalize(); };
    a.BeforeUnit = [this] { beforeUnit(); };
    a.AfterWrite = [this] { afterWrite(); };
    a.BeforeDeleteUnit = [this] { beforeDeleteUnit(); };
    return a;
}

QString TInvoiceHeaderRules::Caption() const
{
    return m_side == TInvoiceSide::Received ? QStringLiteral("Přijaté faktury") : QStringLiteral("Vydané faktury");
}

// The fields whose own check stops their change.
QStringList TInvoiceHeaderRules::validatedFields() const
{
    if (m_side == TInvoiceSide::Received)
        return {"DoklSRada", "DokladS",  "Agenda",       "DokladSkladu",   "TypDokladu",
                "Celkem",    "TypDPH",   "ZpusobUhrady", "ZpusobUctovani", "Stornovano",
                "BaUcet",    "KodBanky", "SpecSym",      "FirmaPSC",       "CenySDPH"};
    return {"DoklSRada", "DokladS",  "Agenda",  "DokladSkladu", "KonSym",   "TypDokladu", "ZpusobUctovani",
            "BaUcet",    "KodBanky", "SpecSym", "Firma",        "Prijemce", "CenySDPH",   "TypDPH"};
}

bool TInvoiceHeaderRules::InPeriod() const
{
    return m_rules->IsInPeriod();
}

bool TInvoiceHeaderRules::InWindow() const
{
    const TInvoiceReactions *reactions = m_dm.InvoiceReactions(m_side == TInvoiceSide::Received);
    return reactions && reactions->Form().open;
}

void TInvoiceHeaderRules::Store(TRecordChecks checks)
{
    m_rules->Store(checks);
}

TField *TInvoiceHeaderRules::field(const char *name) const
{
    return m_header.FieldByName(QLatin1String(name));
}

QString TInvoiceHeaderRules::str(const char *name) const
{
    return field(name)->AsString();
}

QVariant TInvoiceHeaderRules::OldValue(const char *name) const
{
    return m_old ? m_old->value(field(name)->Index()) : QVariant();
}

void TInvoiceHeaderRules::SetOldValue(const char *name, const QVariant &value)
{
    const int index = field(name)->Index();
    if (m_old && index < m_old->size())
        (*m_old)[index] = value;
}

bool TInvoiceHeaderRules::hasItems() const
{
    return field("PocetPolozek")->AsInteger() > 0;
}

// --- new record and edit

// How a new invoice is posted, set before its designation: an advance or proforma series' kind of document
// then turns the posting and the VAT off.
void TInvoiceHeaderRules::postingDefaults()
{
    const bool received = m_side == TInvoiceSide::Received;
    const TCompanyContext &company = m_dm.Company();
    field("ZpracovatDPH")->SetAsBoolean(company.PlatDPH());
    const bool ownMethod = company.IsPU() && (!received || !GetFirmaDPHSlovensko(m_dm));
    field("ZpusobUctovani")->SetAsString(ownMethod ? GetFirmaImplZpusobUctovani(m_dm) : QStringLiteral("N"));
}

// A new invoice's other defaults follow its designation (the next of the navigator's series).
void TInvoiceHeaderRules::newRecordDefaults()
{
    const bool received = m_side == TInvoiceSide::Received;
    field("PocetPolozek")->SetAsInteger(0);
    field("Agenda")->SetAsString(received ? QStringLiteral("PF") : QStringLiteral("VF"));
    field("SmerPlatby")->SetAsString(received ? QStringLiteral("V") : QStringLiteral("P"));
    field("Stornovano")->SetAsBoolean(false);
    field("Zalohy")->SetAsFloat(0);
    field("ZalohyVlastni")->SetAsFloat(0);
    field("UhrazenoVse")->SetAsBoolean(false);
    field("KonSym")->SetAsString(GetFirmaImplKonSym(m_dm));
    if (!received)
        field("ZaokCelkem")->SetAsInteger(GetFirmaZaokCelkem(m_dm));
    field("Uctovano")->SetAsString(QStringLiteral("N"));
    if (received) {
        field("UpravDPHs")->SetAsFloat(0);
        field("UpravDPHz")->SetAsFloat(0);
    }
    field("ZaokrDPHUp")->SetAsBoolean(GetFirmaZaokDPHNahoru(m_dm));
    field("DPHZaokMist")->SetValue(m_dm.dmL().taFirma->FieldByName(QStringLiteral("DPHZaokMist"))->Value());
    bool cenyBezDPH = false;
    IsSklParCenyBezDPH(m_dm, cenyBezDPH);
    field("CenySDPH")->SetAsBoolean(!cenyBezDPH);
    if (!received)
        field("CelkemOdepsat")->SetAsFloat(0);
    field("TypPlneni")->SetAsString(QStringLiteral("T"));
    field("SouhrnyDoklad")->SetAsBoolean(false);
    if (received)
        field("Ukonceno")->SetAsBoolean(false);
}

int TInvoiceHeaderRules::entity() const
{
    return m_side == TInvoiceSide::Received ? 2030 : 2040;
}

void TInvoiceHeaderRules::began(bool isNew)
{
    if (isNew)
        newRecordDefaults();
    // an edit's record the document's rules have just taken as it was
    m_old = isNew || !m_rules->OldValues() ? GetRecordAsVariant(m_header) : m_rules->OldValues();
    m_itemsRada = isNew ? QString() : str("DoklSRada");
    m_itemsCislo = isNew ? QString() : str("DoklSCislo");
    m_texts.Drop();
    m_orderRada.clear();
    m_orderCislo.clear();
    m_stockRada.clear();
    m_stockCislo.clear();
    m_repriceItems = false;
}

bool TInvoiceHeaderRules::NumberFromSeries() const
{
    return m_rules->HasProposedDoklad();
}

void TInvoiceHeaderRules::TakeNumber()
{
    m_rules->TakeNumberInUnit();
}

void TInvoiceHeaderRules::TellNumberAfterSave()
{
    m_rules->TellNumberAfterSave();
}

void TInvoiceHeaderRules::RefuseUsedNumber()
{
    m_rules->RefuseUsedDoklad();
}

void TInvoiceHeaderRules::Normalize()
{
    WithoutFieldChanges(m_header, [this] {
        normalizeFields();
        RoundInvoiceVatColumns(m_header);
    });
}

void TInvoiceHeaderRules::normalizeFields()
{
    if (!hasItems()) {
        for (const auto &[j, column] :
             {std::pair{"ZakladDPHzJ", "ZaklDPHz"}, std::pair{"ZakladDPHsJ", "ZaklDPHs"}, std::pair{"DPHzJ", "DPHz"},
              std::pair{"DPHsJ", "DPHs"}, std::pair{"BezDaneJ", "BezDane"}})
            field(j)->SetValue(field(column)->Value());
    }
    if (m_side == TInvoiceSide::Issued) {
        const QString mena = str("Mena");
        const bool foreign = !mena.isEmpty() && mena != GetFirmaMena(m_dm);
        if (foreign)
            field("ZaokCelkem")->SetAsInteger(-2);
        const auto n = [this](const char *name) { return field(name)->AsFloat(); };
        field("Zaokrouhleni")
            ->SetAsFloat(IssuedInvoiceRounding(foreign, n("Celkem"),
                                               n("ZaklDPHz") + n("ZaklDPHs") + n("DPHz") + n("DPHs") + n("BezDane"),
                                               n("CelkemBezOzn")));
    }
    QList<const char *> flags{"ZpracovatDPH", "DovozVyvoz", "Stornovano", "CenySDPH",
                              "UhrazenoVse",  "Ukonceno",   "ZaokrDPHUp"};
    if (m_side == TInvoiceSide::Issued)
        flags.append("Rezervovat");
    for (const char *name : flags)
        if (field(name)->IsNull())
            field(name)->SetAsBoolean(false);
}

// --- save: the shared save's steps, in its order

// Before the unit, after the checks: the invoice's own refusals and questions, and what its save does with
// the journal lines (the posted state is written with the header).
void TInvoiceHeaderRules::beforeUnit()
{
    refuseItemsWithoutAccounts();
    offerOrder();
    refuseDuplicateVarSym();
    offerStockDocument();
    if (fillNewInvoice())
        return; // stored with its fill, in the fill's unit
    const QString oldMethod = m_header.State() == dsEdit ? OldValue("ZpusobUctovani").toString() : QString();
    m_posting = PlanInvoicePosting(m_dm, m_side, m_header, oldMethod, true);
}

void TInvoiceHeaderRules::SaveInOpenUnit(bool repost, const TInvoicePostingParams *params)
{
    const QString oldMethod = m_header.State() == dsEdit ? OldValue("ZpusobUctovani").toString() : QString();
    m_posting = repost ? PlanInvoicePosting(m_dm, m_side, m_header, oldMethod, false) : TInvoicePostingPlan::Keep;
    const QScopedValueRollback keep(m_postingParams, params);
    m_rules->SaveAfterItems();
}

TdmLsys &TInvoiceHeaderRules::lsys() const
{
    TdmLsys *lsys = m_dm.Company().Lsys();
    if (!lsys)
        throw Exception(QStringLiteral("Texty faktury nelze uložit: firma nemá otevřené systémové údaje."));
    return *lsys;
}

// An invoice posted automatically needs both accounts on every item with a posting kind. An item's save
// (SaveInOpenUnit) is not stopped here: the item's own checks judge its accounts.
void TInvoiceHeaderRules::refuseItemsWithoutAccounts()
{
    if (!hasItems() || str("ZpusobUctovani") != u"A" || !m_dm.Company().IsPU() || !InPeriod())
        return;
    // the stored items take a new number only with this save
    const bool moved = !m_itemsRada.isEmpty();
    if (!InvoiceItemsLackAccounts(*m_dm.dbS(), m_side, moved ? m_itemsRada : str("DoklSRada"),
                                  moved ? m_itemsCislo : str("DoklSCislo")))
        return;
    ShowErrorMsg(Caption(),
                 QStringLiteral("V položkách dokladu nejsou vyplněny všechny účty potřebné pro zaúčtování. Nastavte je."));
    Abort();
}

// A new invoice naming an order may be filled from it: its header at once (its own checks follow), its
// items and the order's back-link with its save. A header saved for its first item (the item being typed)
// is not filled.
void TInvoiceHeaderRules::offerOrder()
{
    m_orderRada.clear();
    m_orderCislo.clear();
    if (m_header.State() != dsInsert || m_items.State() != dsBrowse || !InPeriod())
        return;
    const QString label = str("Objednavka");
    QString rada, cislo, typ;
    if (label.isEmpty() || !FindObjednavkaDoklad(m_dm, label, rada, cislo, typ))
        return;
    if (ShowQuestionMsg(Caption(), QStringLiteral("Naplnit doklad podle vybrané objednávky %1 ?").arg(label),
                        MB_YESNO) != IDYES)
        return;
    const HourglassScope hourglass;
    m_typed = GetRecordAsVariant(m_header);
    CopyObjednavkaToFakturaH(m_dm, m_side, rada, cislo);
    m_orderRada = rada;
    m_orderCislo = cislo;
}

// A new invoice naming a stock receipt or issue of no other invoice may take its items with its save.
void TInvoiceHeaderRules::offerStockDocument()
{
    m_stockRada.clear();
    m_stockCislo.clear();
    if (m_header.State() != dsInsert || m_items.State() != dsBrowse || !InPeriod())
        return;
    if (m_side == TInvoiceSide::Issued && !IsTypDokladuFDJ(str("TypDokladu")))
        return;
    const QString label = str("DokladSkladu");
    QString rada, cislo;
    if (label.isEmpty() || !FindSklOperDoklad(m_dm, label, rada, cislo))
        return;
    QString faktura;
    if (GetSklOperFaktura(m_dm, str("Agenda"), rada, cislo, faktura) && !faktura.isEmpty()) {
        ShowInfoMsg(
            Caption(),
            QStringLiteral("Skladová operace %1 má vazbu na fakturu %2. Polozky nebudou načteny.").arg(label, faktura));
        field("DokladSkladu")->Clear();
        return;
    }
    const auto refuseUnsaved = [this](bool unsaved, const QString &text) {
        if (!unsaved)
            return;
        ShowErrorMsg(Caption(), text);
        Abort();
    };
    const QString cenik = QStringLiteral("V ceníku je rozpracovaný a neuložený záznam. Uložte záznam v ceníku a funkci "
                                         "opakujte.");
    if (m_side == TInvoiceSide::Received)
        refuseUnsaved(CheckUnsavedTable(*m_dm.taCenik), cenik);
    refuseUnsaved(CheckUnsavedTable(*m_dm.taSklOperH) || CheckUnsavedTable(*m_dm.taSklOperP),
                  QStringLiteral("Ve skladových operacích je rozpracovaný a neuložený záznam. Uložte záznam ve "
                                 "skladových operacích a funkci opakujte."));
    if (m_side == TInvoiceSide::Issued)
        refuseUnsaved(CheckUnsavedTable(*m_dm.taCenik), cenik);
    if (ShowQuestionMsg(Caption(), QStringLiteral("Vytvořit doklad podle zadaného dokladu ?"), MB_YESNO) != IDYES)
        return;
    m_stockRada = rada;
    m_stockCislo = cislo;
}

// A new invoice the user chose to fill from its order or stock document, when they have items: the header,
// the items and the sources' back-links are stored in one unit of their own (the first item's save writes
// the header); true then. A failure stores none of them, tells the user after the unit and stops the save
// with the typed invoice still new. Sources without items are marked in the save's own unit.
bool TInvoiceHeaderRules::fillNewInvoice()
{
    const QString orderRada = m_orderRada, orderCislo = m_orderCislo;
    const QString stockRada = m_stockRada, stockCislo = m_stockCislo;
    const bool order = !orderRada.isEmpty() && HasObjednavkaItems(m_dm, orderRada, orderCislo);
    const bool stock = !stockRada.isEmpty() && HasSklOperItems(m_dm, stockRada, stockCislo);
    if (!order && !stock)
        return false;
    const QString orderLabel = str("Objednavka"), stockLabel = str("DokladSkladu");
    const HourglassScope hourglass;
    try {
        FillInOneUnit(*m_dm.dbS(), m_header, m_items, [&] {
            if (order)
                AppendObjednavkaToFakturaP(m_dm, m_side, orderRada, orderCislo);
            if (stock)
                AppendSklOperToFakturaP(m_dm, m_side, stockRada, stockCislo);
            if (!orderRada.isEmpty())
                MarkObjednavkaFaktura(m_dm, m_side, orderRada, orderCislo);
            if (!stockRada.isEmpty())
                MarkSklOperFaktura(m_dm, m_side, stockRada, stockCislo);
        });
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        // the new invoice as the user typed it, before the order's header came in
        if (!orderRada.isEmpty() && m_header.State() == dsInsert && m_typed)
            WithoutFieldChanges(m_header, [this] { SetRecordFromVariant(m_header, *m_typed); });
        ShowErrorMsg(Caption(),
                     order ? ObjednavkaFillFailedText(orderLabel, e.Message())
                           : QStringLiteral("Položky skladové operace %1 se nepodařilo načíst.").arg(stockLabel));
        Abort();
    }
    for (TFTable *source : {m_dm.taObjH, m_dm.taSklOperH})
        if (source->Active() && source->State() == dsBrowse)
            source->Refresh();
    return true;
}

// In the window, with the company's test of variable symbols on, the user sees the other invoices of
// the side with the same symbol and may go back to correct it.
void TInvoiceHeaderRules::refuseDuplicateVarSym()
{
    if (!InPeriod() || !InWindow())
        return;
    const TInvoiceReactions *reactions = m_dm.InvoiceReactions(m_side == TInvoiceSide::Received);
    const QString varSym = str("VarSym");
    if (!reactions || !reactions->Form().keepVarSym || varSym.isEmpty() ||
        !m_dm.dmL().taFirma->FieldByName(QStringLiteral("CheckVS"))->AsBoolean())
        return;
    const QString list = InvoiceVarSymDuplicates(*m_dm.dbS(), m_side, varSym, str("DokladS"));
    if (!list.isEmpty() && !reactions->Form().keepVarSym(list)) {
        m_orderRada.clear(); // the save does not happen: nothing to fill
        m_orderCislo.clear();
        Abort();
    }
}

// After the header's write: the typed texts and the repriced items are stored.
void TInvoiceHeaderRules::afterWrite()
{
    m_texts.Drop();
    m_repriceItems = false;
}

// Inside the save's or delete's unit, before the header's write: what follows the header. A failure of
// any undoes the whole unit; the header stays in edit.
void TInvoiceHeaderRules::updateRelated(bool deleting, QString &context)
{
    if (deleting) {
        deleteRelated(context);
        return;
    }
    // the texts' keys are written with the header
    if (const std::optional<TInvoiceTexts> &texts = m_texts.Typed()) {
        context = m_header.DisplayLabel;
        WriteInvoiceTexts(lsys(), m_header, *texts);
    }
    const QString storedRada = m_itemsRada, storedCislo = m_itemsCislo;
    moveItems(context);
    markSources(context);
    writeRelated(context, m_header.State() == dsInsert ? QString() : storedRada, storedCislo);
}

// A new invoice filled from an order or a stock document without items: the sources name it, in its unit.
void TInvoiceHeaderRules::markSources(QString &context)
{
    if (m_header.State() != dsInsert)
        return;
    if (!m_orderRada.isEmpty()) {
        context = m_dm.taObjH->DisplayLabel;
        MarkObjednavkaFaktura(m_dm, m_side, m_orderRada, m_orderCislo);
    }
    if (!m_stockRada.isEmpty()) {
        context = m_dm.taSklOperH->DisplayLabel;
        MarkSklOperFaktura(m_dm, m_side, m_stockRada, m_stockCislo);
    }
}

// The stored items follow the header's series and number and its cancelled flag, and the series' next
// number moves past the one used.
void TInvoiceHeaderRules::moveItems(QString &context)
{
    context = m_items.DisplayLabel;
    const QString storedRada = m_itemsRada, storedCislo = m_itemsCislo;
    TDatabase &db = *m_dm.dbS();
    const QString items = GetSqlTableName(m_items);
    const QString rada = str("DoklSRada"), cislo = str("DoklSCislo");
    const bool moved = !m_itemsRada.isEmpty() && (m_itemsRada != rada || m_itemsCislo != cislo);
    if (moved)
        db.ExecSQL(QStringLiteral("UPDATE %1 SET DoklSRada = ?, DoklSCislo = ? WHERE DoklSRada = ? AND DoklSCislo = ?")
                       .arg(items),
                   {rada, cislo, m_itemsRada, m_itemsCislo});
    m_itemsRada = rada;
    m_itemsCislo = cislo;
    if (m_side == TInvoiceSide::Issued && m_header.State() == dsEdit) {
        const QVariant datum = m_old ? m_old->value(field("KdyVyhotUD")->Index()) : QVariant();
        PresunVydanouFakturu(m_dm, storedRada, storedCislo, datum.toDate());
    }
    const bool stornovano = field("Stornovano")->AsBoolean();
    const QVariant old = m_old ? m_old->value(field("Stornovano")->Index()) : QVariant();
    if (old.toBool() != stornovano)
        db.ExecSQL(QStringLiteral("UPDATE %1 SET Stornovano = ? WHERE DoklSRada = ? AND DoklSCislo = ?").arg(items),
                   {stornovano, rada, cislo});
    if (m_header.State() == dsInsert && !rada.isEmpty())
        IncPristiCislo(m_dm.dmL(), rada, cislo);
    if (m_repriceItems)
        WriteRepricedItems(m_dm, m_side, m_header, m_items);
}

// The journal lines, the receivable or payable and the module's save steps, after the items took the
// header's key and prices.
void TInvoiceHeaderRules::writeRelated(QString &context, const QString &storedRada, const QString &storedCislo)
{
    context = m_dm.dmL().TextDenik;
    const TPostingKey stored{storedRada.isEmpty() ? str("DoklSRada") : storedRada,
                             storedRada.isEmpty() ? str("DoklSCislo") : storedCislo, 0};
    RunInvoicePosting(m_dm, m_side, m_header, m_posting, stored, m_postingParams);
    context = m_dm.dmL().TextPZ;
    WriteInvoiceReceivable(*m_dm.dbS(), m_side, m_header, storedRada, storedCislo, m_dm.Context().UserId());
    for (const TInvoiceSaveStep &step : m_dm.InvoiceSaveSteps) {
        context = step.Name;
        step.Run(m_side, m_header, false);
    }
}

// --- delete

// A received invoice that has its stock document tells the user the document stays; answers whether an
// issued invoice that moves stock has its own stock issue.
bool TInvoiceHeaderRules::warnOfStockDocument()
{
    if (!IsTypDokladuFDJ(str("TypDokladu")))
        return false;
    QString rada, cislo;
    const bool exists = FindSklOperDoklad(m_dm, str("DokladSkladu"), rada, cislo);
    const bool movesStock = field("CelkemOdepsat")->AsFloat() != 0;
    if (m_side == TInvoiceSide::Issued)
        return exists && movesStock;
    if (exists || (field("Ukonceno")->AsBoolean() && movesStock))
        ShowInfoMsg(Caption(), QStringLiteral("K tomuto dokladu již existuje příslušný skladový doklad.\nKaždou změnu "
                                              "musíte provést také ve skladovém dokladu %1.")
                                   .arg(str("DokladSkladu")));
    return false;
}

// Before the delete's unit: the user decides on an invoice with its own stock issue.
void TInvoiceHeaderRules::beforeDeleteUnit()
{
    // an issued invoice's own stock issue stays as it is
    if (warnOfStockDocument() &&
        ShowErrorMsg(Caption(),
                     QStringLiteral("Protože doklad má přiřazenou výdejku ze skladu,\nsmazání dokladu nemá vliv na "
                                    "stav skladu\nZměnu musíte provést také ve výdejce ze skladu %1.\nChcete opravdu "
                                    "smazat fakturu?")
                         .arg(str("DokladSkladu")),
                     MB_YESNO) != IDYES)
        Abort();
}

// In the delete's unit: the items go with the header (none of the item rules runs for them), with their
// pieces' ties, reservations and blockings, and the journal lines, receivable or payable, texts and the
// module's steps.
void TInvoiceHeaderRules::deleteRelated(QString &context)
{
    const QString rada = str("DoklSRada"), cislo = str("DoklSCislo");
    context = m_items.DisplayLabel;
    m_dm.dbS()->ExecSQL(
        QStringLiteral("DELETE FROM %1 WHERE DoklSRada = ? AND DoklSCislo = ?").arg(GetSqlTableName(m_items)),
        {rada, cislo});
    UnlinkVyrCisDokladu(m_dm, rada, cislo);
    if (m_side == TInvoiceSide::Issued)
        UvolniVydanouFakturu(m_dm, rada, cislo);
    context = m_dm.dmL().TextDenik;
    if (m_dm.Company().IsPU())
        RemoveInvoicePosting(m_dm, {rada, cislo, 0});
    context = m_dm.dmL().TextPZ;
    DeleteInvoiceReceivable(*m_dm.dbS(), rada, cislo);
    if (m_side == TInvoiceSide::Issued) {
        context = m_header.DisplayLabel;
        DeleteInvoiceTexts(lsys(), m_header);
    }
    for (const TInvoiceSaveStep &step : m_dm.InvoiceSaveSteps) {
        context = step.Name;
        step.Run(m_side, m_header, true);
    }
}

TInvoiceHeaderRules &InvoiceHeaderRulesOf(TdmS &dm, TInvoiceSide side)
{
    TInvoiceHeaderRules *rules = dm.InvoiceHeaders(side == TInvoiceSide::Received);
    if (!rules)
        throw Exception(QStringLiteral("Faktury nelze uložit: tabulky faktur nejsou otevřené."));
    return *rules;
}
