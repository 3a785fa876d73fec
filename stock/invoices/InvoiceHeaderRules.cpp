#include "stock/invoices/InvoiceHeaderRules.h"
#include "stock/invoices/InvoiceTexts.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/SklParPickers.h"
#include "stock/invoices/InvoiceHeaderChecks.h"
#include "stock/invoices/InvoiceHeaderDisplayFields.h"
#include "stock/invoices/InvoiceSaveGuards.h"
#include "stock/invoices/posting/InvoiceReceivable.h"
#include "stock/invoices/reactions/InvoiceReactionContext.h"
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
#include "data/Nesrovnalosti.h"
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

TInvoiceHeaderRules::TInvoiceHeaderRules(TdmS &dm, TInvoiceSide side)
    : m_dm(dm)
    , m_side(side)
    , m_header(side == TInvoiceSide::Received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH)
    , m_items(side == TInvoiceSide::Received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP)
{
    bind();
}

TInvoiceHeaderRules::~TInvoiceHeaderRules()
{
    m_header.BeforeInsert = nullptr;
    m_header.OnNewRecord = nullptr;
    m_header.BeforeEdit = nullptr;
    m_header.BeforePost = nullptr;
    m_header.AfterPost = nullptr;
    m_header.BeforeDelete = nullptr;
    m_header.BeforeCommit = nullptr;
    m_header.AfterCancel = nullptr;
    m_header.OnIsInDTInterval = nullptr;
    m_header.OnPostError = nullptr;
    for (const char *name : validatedFields())
        if (TField *f = m_header.FindField(QLatin1String(name)))
            f->OnValidate = nullptr;
}

QString TInvoiceHeaderRules::Caption() const
{
    return m_side == TInvoiceSide::Received ? QStringLiteral("Přijaté faktury") : QStringLiteral("Vydané faktury");
}

void TInvoiceHeaderRules::bind()
{
    m_header.BeforeInsert = [this](TDataSet &) { BeforeInsert(); };
    m_header.OnNewRecord = [this](TDataSet &) { NewRecord(); };
    m_header.BeforeEdit = [this](TDataSet &) { BeforeEdit(); };
    m_header.BeforePost = [this](TDataSet &) { BeforePost(); };
    m_header.AfterPost = [this](TDataSet &) { afterPost(); };
    m_header.BeforeDelete = [this](TDataSet &) { BeforeDelete(); };
    m_header.BeforeCommit = [this] { updateItemsInUnit(); };
    m_header.OnIsInDTInterval = [this](TFTable &, bool &isIn) { isIn = InPeriod(); };
    m_header.OnPostError = [this](TDataSet &, EDatabaseError &e, TDataAction &action) { postError(e, action); };
    for (const char *name : validatedFields())
        field(name)->OnValidate = [this](TField &f) { ValidateField(f); };
}

// The fields whose own check stops their change.
QList<const char *> TInvoiceHeaderRules::validatedFields() const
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
    return m_dm.dmL().IsFieldInZpracObdobi(*field("KdyUskutUP"));
}

// A value typed into a checked field: its errors stop the change; an empty value passes.
void TInvoiceHeaderRules::ValidateField(TField &f)
{
    if (Recalc || f.AsString().isEmpty())
        return;
    TCheckLists &lists = SharedCheckLists();
    lists.Clear();
    if (!CheckInvoiceHeader(m_dm, m_side, lists, &f) || lists.Errors.isEmpty())
        return;
    ShowNesrovnalostiList(Caption(), lists.Errors);
    Abort();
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

// --- new record and guards

void TInvoiceHeaderRules::NewRecord()
{
    const bool received = m_side == TInvoiceSide::Received;
    const TCompanyContext &company = m_dm.Company();
    field("ZpracovatDPH")->SetAsBoolean(company.PlatDPH());
    const bool ownMethod = company.IsPU() && (!received || !GetFirmaDPHSlovensko(m_dm));
    field("ZpusobUctovani")->SetAsString(ownMethod ? GetFirmaImplZpusobUctovani(m_dm) : QStringLiteral("N"));
    // In the window, the header follows the series chosen in its navigator: the new invoice takes that
    // series' next designation, which the designation's reaction splits into series and number.
    TDataSource *navigator = m_header.MasterSource();
    if (navigator && navigator->DataSet() && !m_header.MasterFields().isEmpty()) {
        const QString rada =
            navigator->DataSet()->FieldByName(m_header.MasterFields().section(QLatin1Char(';'), 0, 0))->AsString();
        field("DokladS")->SetAsString(GetNextDoklad(m_dm.dmL(), rada));
        m_proposal.Offer(str("DokladS"));
    } else {
        m_proposal.Offer({});
    }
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
    m_old = GetRecordAsVariant(m_header);
    m_itemsRada.clear();
    m_itemsCislo.clear();
    Texts.reset();
}

int TInvoiceHeaderRules::entity() const
{
    return m_side == TInvoiceSide::Received ? 2030 : 2040;
}

// In the invoice window a new invoice takes its series from the window's navigator, so one must be
// chosen; a program that writes invoices names the series itself.
void TInvoiceHeaderRules::BeforeInsert()
{
    const bool window = m_dm.InvoiceChecks.Window(m_side);
    if (window)
        m_dm.Company().RequireAppend(entity());
    if (CheckUnsavedLists(m_dm.dmL()))
        Abort();
    if (window && m_header.MasterFields().isEmpty()) {
        ShowErrorMsg(Caption(), QStringLiteral("Nový záznam nelze pořídit bez výběru dokladové řady. Vyberte nejprve "
                                               "řadu dokladů v obsahu. Přejděte do Obsahu klávesou Alt+B, vyberte "
                                               "řadu, stiskněte Enter a můžete pořídit nový záznam."));
        Abort();
    }
}

void TInvoiceHeaderRules::BeforeEdit()
{
    if (m_dm.InvoiceChecks.Window(m_side))
        m_dm.Company().RequireEdit(entity(), m_header);
    if (CheckUnsavedLists(m_dm.dmL()))
        Abort();
    m_old = GetRecordAsVariant(m_header);
    m_proposal.Offer({});
    m_itemsRada = str("DoklSRada");
    m_itemsCislo = str("DoklSCislo");
    Texts.reset();
}

bool TInvoiceHeaderRules::NumberFromSeries() const
{
    return m_proposal.Kept(m_header);
}

void TInvoiceHeaderRules::TakeNumber()
{
    if (NumberFromSeries())
        m_proposal.Take(m_dm.dmL(), m_header);
}

void TInvoiceHeaderRules::TellNumberAfterSave()
{
    m_proposal.TellAfterSave(Caption());
}

// A new invoice under a series and number the user typed that are stored already: the user may take the
// next number and save again. A number proposed from the series is taken by the save itself.
void TInvoiceHeaderRules::RefuseUsedNumber()
{
    if (m_header.State() != dsInsert || NumberFromSeries())
        return;
    if (!RowExists(m_header, {QStringLiteral("DoklSRada"), QStringLiteral("DoklSCislo")},
                   {str("DoklSRada"), str("DoklSCislo")}))
        return;
    askRaiseNumber(Caption());
    Abort();
}

// The write found the series and number taken (another station stored them after the check before the
// save, or an edit moved the record onto them): the question of the check before the save, under the
// application's title, and the failed save ends quietly.
void TInvoiceHeaderRules::postError(EDatabaseError &e, TDataAction &action)
{
    if (!IsKeyViolation(e))
        return;
    askRaiseNumber(QString());
    action = daAbort;
}

void TInvoiceHeaderRules::askRaiseNumber(const QString &caption)
{
    if (!AskRaiseUsedNumber(caption))
        return;
    const QString cislo = IncNumberText(str("DoklSCislo"));
    // the number alone moves on; the designation's reactions judged the series already
    WithoutFieldChanges(m_header, [&] {
        field("DoklSCislo")->SetAsString(cislo);
        field("DokladS")->SetAsString(str("DoklSRada") + cislo);
    });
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

// The save, top-down: 1. lists and the number, 2. the derived fields, 3. checks, 4. what the save does
// with the journal lines (the posted state is written with the header), 5. the unit of work; then
// TFTable's post: 6. the header's write, 7. before the commit its items and the series' next number,
// then the journal lines, the receivable or payable and the module's save steps, 8. the commit.
void TInvoiceHeaderRules::BeforePost()
{
    if (CheckUnsavedLists(m_dm.dmL()))
        Abort();
    RefuseUsedNumber();
    Normalize();
    if (runChecks())
        Abort();
    refuseItemsWithoutAccounts();
    offerOrder();
    refuseDuplicateVarSym();
    // an item's save writes the header inside its own unit: no question may wait there
    const QString oldMethod = m_header.State() == dsEdit ? OldValue("ZpusobUctovani").toString() : QString();
    m_posting = KeepPosting ? TInvoicePostingPlan::Keep : PlanInvoicePosting(m_dm, m_side, m_header, oldMethod, !Recalc);
    m_header.BeginUnit();
    // an item's save took the number in its unit before it wrote the item under it
    if (!m_items.InUnit())
        TakeNumber();
    // the texts' keys are written with the header, so the texts go first, in its unit
    if (Texts)
        WriteInvoiceTexts(lsys(), m_header, *Texts);
}

TdmLsys &TInvoiceHeaderRules::lsys() const
{
    TdmLsys *lsys = m_dm.Company().Lsys();
    if (!lsys)
        throw Exception(QStringLiteral("Texty faktury nelze uložit: firma nemá otevřené systémové údaje."));
    return *lsys;
}

// The header's errors, and its warnings when it has none; true when the save must stop (errors, or a
// warning the user chose to correct). The totals an item's save writes, and a program's writes (a
// cascade), are not stopped to ask.
bool TInvoiceHeaderRules::runChecks()
{
    if (Recalc)
        return false;
    TCheckLists &lists = SharedCheckLists();
    lists.Clear();
    if (!CheckInvoiceHeader(m_dm, m_side, lists, nullptr) || !IsCascadeIdle())
        return false;
    return ShowNesrovnalosti(Caption(), lists.Errors, lists.Warnings);
}

// An invoice posted automatically needs both accounts on every item with a posting kind. An item's save
// is not stopped here: the item's own checks judge its accounts.
void TInvoiceHeaderRules::refuseItemsWithoutAccounts()
{
    if (Recalc || !hasItems() || str("ZpusobUctovani") != u"A" || !m_dm.Company().IsPU() || !InPeriod())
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

// A new invoice naming an order may be filled from it. Its items need the stored header, so the fill
// follows the header's save; a header saved for its first item (the item being typed) is not filled.
void TInvoiceHeaderRules::offerOrder()
{
    m_orderRada.clear();
    m_orderCislo.clear();
    if (m_header.State() != dsInsert || Recalc || m_items.State() != dsBrowse || !InPeriod())
        return;
    const QString label = str("Objednavka");
    QString rada, cislo, typ;
    if (label.isEmpty() || !FindObjednavkaDoklad(m_dm, label, rada, cislo, typ))
        return;
    const QScopedValueRollback loading(LoadingFromOrder, true);
    if (ShowQuestionMsg(Caption(), QStringLiteral("Naplnit doklad podle vybrané objednávky %1 ?").arg(label),
                        MB_YESNO) != IDYES)
        return;
    m_orderRada = rada;
    m_orderCislo = cislo;
}

// In the window, with the company's test of variable symbols on, the user sees the other invoices of
// the side with the same symbol and may go back to correct it.
void TInvoiceHeaderRules::refuseDuplicateVarSym()
{
    if (Recalc || !InPeriod() || !m_dm.InvoiceChecks.Window(m_side))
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

void TInvoiceHeaderRules::afterPost()
{
    // a header an item's save wrote hears it after the item's commit
    if (!m_dm.dbS()->InTransaction())
        TellNumberAfterSave();
    Texts.reset();
    if (Saved)
        Saved();
    if (m_orderRada.isEmpty())
        return;
    const QString rada = std::exchange(m_orderRada, {}), cislo = std::exchange(m_orderCislo, {});
    const HourglassScope hourglass;
    const QScopedValueRollback loading(LoadingFromOrder, true);
    m_header.Edit();
    LoadObjednavkaToFaktura(m_dm, m_side, rada, cislo);
    if (IsEditing(m_header))
        m_header.Post();
}

// Inside the header's unit: the stored items follow the header's series and number and its cancelled
// flag, and the series' next number moves past the one used.
void TInvoiceHeaderRules::updateItemsInUnit()
{
    if (m_header.State() != dsEdit && m_header.State() != dsInsert)
        return; // a delete: its items went in BeforeDelete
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
    if (InUnit)
        InUnit();
    writeRelatedInUnit(m_header.State() == dsInsert ? QString() : storedRada, storedCislo);
}

// The journal lines, the receivable or payable and the module's save steps, after the items took the
// header's key and prices: a failure of any undoes the whole save, the header stays in edit.
void TInvoiceHeaderRules::writeRelatedInUnit(const QString &storedRada, const QString &storedCislo)
{
    RunRelatedUpdates(
        Caption(), TUpdateFailure::Refuse,
        [&](QString &context) {
            context = m_dm.dmL().TextDenik;
            const TPostingKey stored{storedRada.isEmpty() ? str("DoklSRada") : storedRada,
                                     storedRada.isEmpty() ? str("DoklSCislo") : storedCislo, 0};
            RunInvoicePosting(m_dm, m_side, m_header, m_posting, stored);
            context = m_dm.dmL().TextPZ;
            WriteInvoiceReceivable(*m_dm.dbS(), m_side, m_header, storedRada, storedCislo, m_dm.Context().UserId());
            for (const TInvoiceSaveStep &step : m_dm.InvoiceSaveSteps) {
                context = step.Name;
                step.Run(m_side, m_header, false);
            }
        },
        [this] { m_header.RollbackUnit(); });
}

// A deleted invoice's journal lines, receivable or payable and the module's steps, in the delete's unit.
void TInvoiceHeaderRules::deleteRelatedInUnit()
{
    RunRelatedUpdates(
        Caption(), TUpdateFailure::Refuse,
        [&](QString &context) {
            const QString rada = str("DoklSRada"), cislo = str("DoklSCislo");
            context = m_dm.dmL().TextDenik;
            if (m_dm.Company().IsPU())
                RemoveInvoicePosting(m_dm, {rada, cislo, 0});
            context = m_dm.dmL().TextPZ;
            DeleteInvoiceReceivable(*m_dm.dbS(), rada, cislo);
            if (m_side == TInvoiceSide::Issued)
                DeleteInvoiceTexts(lsys(), m_header);
            for (const TInvoiceSaveStep &step : m_dm.InvoiceSaveSteps) {
                context = step.Name;
                step.Run(m_side, m_header, true);
            }
        },
        [this] { m_header.RollbackUnit(); });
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

void TInvoiceHeaderRules::BeforeDelete()
{
    if (m_dm.InvoiceChecks.Window(m_side))
        m_dm.Company().RequireFull(entity());
    if (CheckUnsavedLists(m_dm.dmL()))
        Abort();
    TField *datumDph = field("DatumDPH");
    const QVariant oldDatum = m_old ? m_old->value(datumDph->Index()) : QVariant();
    if (m_dm.dmL().IsInClosedObdobiDPH(datumDph->IsNull() ? QDate() : datumDph->AsDateTime().date(),
                                       oldDatum.isNull() ? QDate() : oldDatum.toDate())) {
        ShowWarningMsg(Caption(), QStringLiteral("Záznam nelze smazat, datum DPH je mimo zpracovávané období DPH. "
                                                 "Období lze změnit v nastavení firmy."));
        Abort();
    }
    if (!m_dm.dmL().IsFieldInZpracObdobi(*field("KdyUskutUP")))
        return;
    if (m_header.State() == dsBrowse)
        m_old = GetRecordAsVariant(m_header);
    const bool stockOperation = warnOfStockDocument();
    if (str("Uctovano") == u"R") {
        ShowWarningMsg(Caption(), QStringLiteral("Záznam nelze smazat, bylo ručně účtováno. Pokud chcete záznam "
                                                 "smazat, smažte nejprve zaúčtování v deníku."));
        Abort();
    }
    // An issued invoice's own stock issue stays as it is: the user decides before anything goes.
    if (stockOperation &&
        ShowErrorMsg(Caption(),
                     QStringLiteral("Protože doklad má přiřazenou výdejku ze skladu,\nsmazání dokladu nemá vliv na "
                                    "stav skladu\nZměnu musíte provést také ve výdejce ze skladu %1.\nChcete opravdu "
                                    "smazat fakturu?")
                         .arg(str("DokladSkladu")),
                     MB_YESNO) != IDYES)
        Abort();
    // The items go with the header in one unit; none of the item rules runs for them.
    m_header.BeginUnit();
    try {
        m_dm.dbS()->ExecSQL(
            QStringLiteral("DELETE FROM %1 WHERE DoklSRada = ? AND DoklSCislo = ?").arg(GetSqlTableName(m_items)),
            {str("DoklSRada"), str("DoklSCislo")});
        UnlinkVyrCisDokladu(m_dm, str("DoklSRada"), str("DoklSCislo"));
    } catch (const Exception &) {
        m_header.RollbackUnit();
        ShowErrorMsg(Caption(), QStringLiteral("Chyba při mazání položek dokladu"));
        Abort();
    }
    if (m_side == TInvoiceSide::Issued)
        try {
            UvolniVydanouFakturu(m_dm, str("DoklSRada"), str("DoklSCislo"));
        } catch (const Exception &e) {
            m_header.RollbackUnit();
            ShowErrorMsg(QStringLiteral("Položky vydaných faktur"),
                         QStringLiteral("Nepodařilo se smazat blokaci operace z důvodu:\n%1.\nOpakujte operaci později")
                             .arg(e.Message()));
            Abort();
        }
    deleteRelatedInUnit();
}
