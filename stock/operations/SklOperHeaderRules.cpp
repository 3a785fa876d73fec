#include "stock/operations/SklOperHeaderRules.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/SklParPickers.h"
#include "stock/StockDocuments.h"
#include "stock/operations/SklOperChecks.h"
#include "stock/operations/SklOperInStock.h"
#include "stock/operations/SklOperPostingMarks.h"
#include "stock/operations/StockLookups.h"
#include "stock/orders/OrderToSklOper.h"
#include "stock/rules/StockLists.h"
#include "stock/serials/SerialNumbers.h"

#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/DoklRady.h"
#include "ledger/LedgerLists.h"

#include "data/Cascade.h"
#include "data/CheckLists.h"
#include "data/CompanyContext.h"
#include "data/LegalLookups.h"
#include "data/Nesrovnalosti.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/NumberText.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QScopedValueRollback>

namespace {

const char *const kFirmaPohybu[] = {"Firma",      "FirmaNazev", "FirmaOddeleni", "FirmaJmeno", "FirmaUlice",
                                    "FirmaPSC",   "FirmaMisto", "FirmaStat",     "FirmaICO",   "FirmaDIC"};

// The tables a failed step of the save names.
const QString kItemsLabel = QStringLiteral("Položky skladových operací");
const QString kMovementsLabel = QStringLiteral("Skladové pohyby");
const QString kSeriesLabel = QStringLiteral("Dokladové řady");

// Where the stock operation's save differs from the books' documents.
constexpr TDocumentSaveProfile kSklOperSaveProfile{
    // a program that answers for the stock operations it writes stores them without their checks
    // (Store); the checks of a header it stores with them are shown as in the window
    .ChecksWithoutForm = true,
    .WarningsOnlyWithoutErrors = true,
    // the items and movements follow the header's designation, cancellation, partner and date whatever
    // the period; the checks themselves look only at a header in the period
    .WholeSaveOutsidePeriod = true,
    // items and movements that do not follow their header are not stored
    .RefusesSaveAlone = true,
    // a program writing under the series of the window's navigator takes its next number as the window does
    .ProposesFromAnyNavigator = true,
    // a header outside the period stays open to a change of its texts; its items refuse theirs
    .OpenOutsidePeriod = true,
    .RefusesDeleteOutsidePeriod = true,
};

} // namespace

QString SklOperCaption()
{
    return QStringLiteral("Skladové operace");
}

void ConfirmPostedSklOperChange(TdmS &dm, bool posted)
{
    if (posted && IsSklOperMethodA(dm) &&
        ShowInfoMsg(SklOperCaption(),
                    QStringLiteral("Položka je již zaúčtována.\r\nProvedené změny nebudou přeneseny do účetnictví\r\n"
                                   "Chcete pokračovat v započaté operaci."),
                    MB_YESNO) != IDYES)
        Abort();
}

TSklOperHeaderRules &SklOperHeaderRulesOf(TdmS &dm)
{
    TSklOperHeaderRules *rules = dm.SklOperHeaders();
    if (!rules)
        throw Exception(QStringLiteral("Skladové operace nelze uložit: tabulky skladových operací nejsou otevřené."));
    return *rules;
}

TSklOperHeaderRules::TSklOperHeaderRules(TdmS &dm)
    : m_dm(dm)
    , m_header(*dm.taSklOperH)
{
    m_rules = std::make_unique<TDocumentRules>(StockDocuments(dm, TStockListsGuard::LedgerAndStock), m_header,
                                               agenda());
    BindFieldChanges(m_header, {{"DokladS", [this] { designationChanged(); }},
                                {"TypDokladu",
                                 [this] {
                                     const QString typ = str("TypDokladu");
                                     if (typ == u"N" || typ == u"R")
                                         m_header.FieldByName(QStringLiteral("Prijem"))->SetAsBoolean(typ == u"N");
                                 }},
                                {"Firma", [this] { partnerChanged(); }},
                                {"KdyUskutUP", [this] { dateChanged(); }}});
}

TSklOperHeaderRules::~TSklOperHeaderRules()
{
    for (const char *name : {"DokladS", "TypDokladu", "Firma", "KdyUskutUP"})
        if (TField *field = m_header.FindField(QLatin1String(name)))
            field->OnChange = nullptr;
}

TDocumentAgenda TSklOperHeaderRules::agenda()
{
    TDocumentAgenda a;
    a.Entity = kEntitySklOper;
    // a window of one kind of stock operations (the inventories) guards them by its own right
    a.EntityNow = [this] { return m_dm.SklOperEntity(); };
    a.Caption = [] { return SklOperCaption(); };
    a.PeriodFields = {QStringLiteral("KdyUskutUP")};
    a.ZeroEmptyDph = false;
    a.ErrorCheck = [this](TCheckList &list, TField *f, bool) {
        return inPeriod() && CheckSklOperHErrors(m_dm, list, f);
    };
    a.WarningCheck = [this](TCheckList &list, TField *f, bool) {
        return inPeriod() && CheckSklOperHWarnings(m_dm, list, f);
    };
    a.UpdateRelated = [this](bool deleting, QString &context) { updateRelated(deleting, context); };
    a.DokladField = QStringLiteral("DokladS");
    a.RadaField = QStringLiteral("DoklSRada");
    a.CisloField = QStringLiteral("DoklSCislo");
    // a new operation raises its series in its unit (updateRelated), also when its first item saves it
    a.RaisesSeries = false;
    // the window offers the series of its navigator and takes a header begun without one
    a.SeriesFromNavigator = false;
    a.Profile = kSklOperSaveProfile;
    a.Began = [this](bool isNew) { began(isNew); };
    a.Normalize = [this] { normalize(); };
    a.BeforeUnit = [this] { loadOrder(); };
    a.AfterWrite = [this] { afterWrite(); };
    a.BeforeDeleteUnit = [this] { beforeDeleteUnit(); };
    return a;
}

QString TSklOperHeaderRules::str(const char *name) const
{
    return m_header.FieldByName(QLatin1String(name))->AsString();
}

QVariant TSklOperHeaderRules::oldValue(const char *name) const
{
    return m_rules->OldValue(QLatin1String(name));
}

bool TSklOperHeaderRules::inPeriod() const
{
    return m_rules->IsInPeriod();
}

void TSklOperHeaderRules::Store(TRecordChecks checks)
{
    const QScopedValueRollback skipping(m_skippingChecks, checks == TRecordChecks::Skip);
    m_rules->Store(checks);
}

// A new header's defaults after the shared ones: its designation, the series' next one when the window's
// navigator stands on a series, has set its kind and agenda already.
void TSklOperHeaderRules::began(bool isNew)
{
    if (isNew) {
        const auto set = [this](const char *name, const QVariant &value) {
            m_header.FieldByName(QLatin1String(name))->SetValue(value);
        };
        if (str("Agenda").isEmpty())
            set("Agenda", QStringLiteral("SO"));
        set("Stornovano", false);
        set("Rozpracovano", false);
        const QString typ = TypDokladuRady(m_dm, str("DoklSRada"));
        if (!typ.isEmpty())
            set("TypDokladu", typ);
        set("Prevod", typ == u"S");
        set("Prijem", typ == u"N");
    }
    m_itemsRada = isNew ? QString() : str("DoklSRada");
    m_itemsCislo = isNew ? QString() : str("DoklSCislo");
}

void TSklOperHeaderRules::normalize()
{
    for (const char *name : {"Prijem", "Stornovano", "PocStav"})
        if (m_header.FieldByName(QLatin1String(name))->IsNull())
            m_header.FieldByName(QLatin1String(name))->SetAsBoolean(false);
    if (m_header.FieldByName(QStringLiteral("Rozpracovano"))->IsNull())
        m_header.FieldByName(QStringLiteral("Rozpracovano"))->SetAsBoolean(true);
}

// The designation split into series and number; the kind and agenda follow the series. The items and
// movements follow in the save's unit.
void TSklOperHeaderRules::designationChanged()
{
    if (m_rules->SplitDokladOrOffer())
        return;
    TField &doklad = *m_header.FieldByName(QStringLiteral("DokladS"));
    TField &rada = *m_header.FieldByName(QStringLiteral("DoklSRada"));
    TField &cislo = *m_header.FieldByName(QStringLiteral("DoklSCislo"));
    const QString editRada = m_rules->EditRada(), editCislo = m_rules->EditCislo();
    if (m_header.State() == dsEdit && (rada.AsString() != editRada || cislo.AsString() != editCislo)) {
        if (ShowWarningMsg(SklOperCaption(),
                           QStringLiteral("Změnil(a) jste označení dokladu, což není obvyklý úkon. Uložit změněné "
                                          "označení dokladu?"),
                           MB_YESNO) != IDYES) {
            doklad.SetAsString(editRada + editCislo);
            return;
        }
        // a used designation: the next free number is offered; declined, the designation goes back
        QString newCislo;
        if (OfferNextFreeDokl(rada, cislo, SklOperCaption(), newCislo)) {
            if (!newCislo.isEmpty()) {
                cislo.SetAsString(newCislo);
                doklad.SetAsString(rada.AsString() + newCislo);
            } else {
                doklad.SetAsString(editRada + editCislo);
            }
            return;
        }
    }
    const QString typ = TypDokladuRady(m_dm, rada.AsString());
    m_header.FieldByName(QStringLiteral("TypDokladu"))->SetAsString(typ);
    // a header typed in before its series was known takes the series' kind while it is new
    if (m_header.State() == dsInsert) {
        m_header.FieldByName(QStringLiteral("Prevod"))->SetAsBoolean(typ == u"S");
        m_header.FieldByName(QStringLiteral("Prijem"))->SetAsBoolean(typ == u"N");
    }
    m_header.FieldByName(QStringLiteral("Agenda"))
        ->SetAsString(m_dm.dbS()
                          ->SelectValue(QStringLiteral("SELECT Agenda FROM %1 WHERE Rada = ?")
                                            .arg(GetSqlTableName(*m_dm.dmL().taDoklRady)),
                                        {rada.AsString()})
                          .toString());
}

// A new operation in the period naming an order may take the order's stock items with its save: the header,
// the items and their movements in one unit of the load's own (the first item's save writes the header).
// When the load fails nothing of it is stored, the user is told why, and the header is saved as typed.
void TSklOperHeaderRules::loadOrder()
{
    const QString label = str("Objednavka");
    if (m_header.State() != dsInsert || label.isEmpty() || !inPeriod() || m_skippingChecks)
        return;
    QString rada, cislo, typ;
    if (!FindObjednavkaDoklad(m_dm, label, rada, cislo, typ))
        return;
    if (CheckUnsavedTable(*m_dm.taCenik)) {
        ShowErrorMsg(SklOperCaption(),
                     QStringLiteral("V ceníku je rozpracovaný a neuložený záznam. Uložte záznam v ceníku a funkci "
                                    "opakujte."));
        Abort();
    }
    if (CheckUnsavedTable(*m_dm.taObjH) || CheckUnsavedTable(*m_dm.taObjP)) {
        ShowErrorMsg(SklOperCaption(),
                     QStringLiteral("V objednávkách je rozpracovaný a neuložený záznam. Uložte záznam a funkci "
                                    "opakujte."));
        Abort();
    }
    if (ShowQuestionMsg(SklOperCaption(), QStringLiteral("Chcete načíst položky objednávky %1 ?").arg(label),
                        MB_YESNO) != IDYES)
        return;
    QString reason;
    if (!LoadObjednavkaToSklOper(m_dm, rada, cislo, reason))
        ShowInfoMsg(
            SklOperCaption(),
            QStringLiteral("Nepodařilo se načíst objednávku z důvodu: %1\nOpakujte operaci později.").arg(reason));
}

void TSklOperHeaderRules::partnerChanged()
{
    const QString firma = str("Firma");
    if (firma.isEmpty())
        return;
    const TAdresaFirmy a = GetAdresaFirmy(m_dm, firma);
    for (const auto &[name, value] :
         {std::pair{"FirmaNazev", a.Nazev}, {"FirmaOddeleni", a.Oddeleni}, {"FirmaJmeno", a.CeleJmeno},
          {"FirmaUlice", a.Ulice}, {"FirmaPSC", a.PSC}, {"FirmaMisto", a.Misto}, {"FirmaStat", a.Stat},
          {"FirmaICO", a.ICO}, {"FirmaDIC", a.DIC}, {"TypCeny", a.TypCeny}})
        m_header.FieldByName(QLatin1String(name))->SetAsString(value);
}

void TSklOperHeaderRules::AskBeforeItemUnit()
{
    m_rules->RefuseUsedDoklad();
    m_rules->AskBeforeItemUnit();
}

void TSklOperHeaderRules::TakeNumber()
{
    m_rules->TakeNumberInUnit();
}

void TSklOperHeaderRules::SaveInItemUnit()
{
    Recalc();
    m_rules->SaveAfterItems();
}

void TSklOperHeaderRules::TellNumberAfterSave()
{
    m_rules->TellNumberAfterSave();
}

// --- save and delete: the shared save's steps, in its order

// Inside the save's or delete's unit, before the header's write: what follows the header. A failure of
// any undoes the whole unit; the header stays in edit.
void TSklOperHeaderRules::updateRelated(bool deleting, QString &context)
{
    if (deleting)
        deleteItems(context);
    else
        followItems(context);
}

// What its items and movements carry of the header follows it, and the series' next number moves past a
// new header's.
void TSklOperHeaderRules::followItems(QString &context)
{
    const TSklOperHlavicka h = SklOperHlavickaOf(m_header);
    if (m_header.State() == dsEdit) {
        const auto changed = [this](const char *name) {
            return oldValue(name).toString() != str(name);
        };
        context = kItemsLabel;
        if (m_itemsRada != h.DoklSRada || m_itemsCislo != h.DoklSCislo)
            RelabelSklOper(m_dm, h.Agenda, m_itemsRada, m_itemsCislo, h.DoklSRada, h.DoklSCislo);
        const bool stornovano = m_header.FieldByName(QStringLiteral("Stornovano"))->AsBoolean();
        if (oldValue("Stornovano").toBool() != stornovano)
            SetStornoSklOper(m_dm, h.Agenda, h.DoklSRada, h.DoklSCislo, stornovano);
        context = kMovementsLabel;
        if (std::any_of(std::begin(kFirmaPohybu), std::end(kFirmaPohybu), changed))
            SetFirmaPohybu(m_dm, h);
        if (changed("KdyUskutUP"))
            rewriteMovementDates(h);
    }
    if (m_header.State() == dsInsert && !h.DoklSRada.isEmpty()) {
        context = kSeriesLabel;
        if (!IncPristiCislo(m_dm.dmL(), h.DoklSRada, h.DoklSCislo))
            Abort();
    }
}

// After the header's write (after its commit, or in its item's unit): its items carry its designation.
void TSklOperHeaderRules::afterWrite()
{
    m_itemsRada = str("DoklSRada");
    m_itemsCislo = str("DoklSCislo");
}

// A changed date of a document with items: a later movement of its cards means the stock price walk
// changes, which the user confirms; refused, the date stays as it was.
void TSklOperHeaderRules::dateChanged()
{
    TField &datum = *m_header.FieldByName(QStringLiteral("KdyUskutUP"));
    if (m_restoringDate || m_header.State() != dsEdit)
        return;
    const QVariant stary = oldValue("KdyUskutUP");
    const QDate novy = datum.AsDateTime().date();
    if (m_header.FieldByName(QStringLiteral("PocetPolozek"))->AsInteger() > 0 && stary.toDate() != novy &&
        HasPozdejsiPohyby(m_dm, str("Agenda"), str("DoklSRada"), str("DoklSCislo"), novy) &&
        ShowQuestionMsg(SklOperCaption(),
                        QStringLiteral("Chystáte se změnit datum u dokladu, který má položky.\nTato operace může mít "
                                       "za následek porušení časové posloupnosti pohybů a tím chybně vypočtenou "
                                       "skladovou cenu.\n\nChcete opravdu změnit datum skladové operace ?"),
                        MB_YESNO) != IDYES) {
        m_restoringDate = true;
        datum.SetValue(stary);
        m_restoringDate = false;
    }
    m_header.FieldByName(QStringLiteral("KdyVyhotUD"))->SetValue(datum.Value());
}

// Inside the header's unit: the movements of every moving item take the new date; a refused item undoes
// the unit with the header.
void TSklOperHeaderRules::rewriteMovementDates(const TSklOperHlavicka &h)
{
    TQuery q(m_dm.dbS());
    q.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE DoklSRada = :rada AND DoklSCislo = :cislo ORDER BY Klic")
                 .arg(GetSqlTableName(*m_dm.taSklOperP)));
    q.ParamByName(QStringLiteral("rada")) = h.DoklSRada;
    q.ParamByName(QStringLiteral("cislo")) = h.DoklSCislo;
    q.Open();
    std::vector<TSklOperPolozka> polozky;
    for (; !q.Eof(); q.Next())
        if (q.FieldByName(QStringLiteral("Odepisovat"))->AsBoolean())
            polozky.push_back(SklOperPolozkaOf(q));
    q.Close();
    for (const TSklOperPolozka &p : polozky) {
        QString error, warning;
        if (!GenerateSklPrevod(m_dm, h, p, error, warning))
            throw Exception(error.isEmpty() ? warning : error);
    }
}

// Before the delete's unit: the user decides on a posted header, on one bound to another document and on
// one whose items are written in the movements.
void TSklOperHeaderRules::beforeDeleteUnit()
{
    const QString uctovano = str("Uctovano");
    ConfirmPostedSklOperChange(m_dm, uctovano == u"P" || uctovano == u"A");
    if (m_header.FieldByName(QStringLiteral("PocetPolozek"))->AsInteger() <= 0)
        return;
    const QString souvisejici = str("SouvisejiciDoklad");
    if (!souvisejici.isEmpty() &&
        ShowErrorMsg(SklOperCaption(),
                     QStringLiteral("Doklad, který mažete je svázán s dokladem %1. Chcete pokračovat v mazání dokladu")
                         .arg(souvisejici),
                     MB_YESNO) != IDYES)
        Abort();
    bool oceneni = false;
    GetSklParOceneniSkladu(m_dm, oceneni);
    if (oceneni &&
        ShowErrorMsg(SklOperCaption(),
                     QStringLiteral("Chystáte se smazat doklad, který má položky zapsány v pohybech.\nTato operace "
                                    "může mít za následek porušení časové posloupnosti pohybů a tím chybně "
                                    "vypočtenou skladovou cenu.\n\nChcete opravdu doklad smazat?"),
                     MB_YESNO) != IDYES)
        Abort();
}

// In the delete's unit: the items and their movements go with the header (none of the item rules runs
// for them), and the pieces' ties to them. A failure undoes the unit and the header stays.
void TSklOperHeaderRules::deleteItems(QString &context)
{
    const TSklOperHlavicka h = SklOperHlavickaOf(m_header);
    context = kMovementsLabel;
    TQuery q(m_dm.dbS());
    q.SetSQL(QStringLiteral("SELECT Klic, KlicSkladP, Prevod, Odepisovat FROM %1 WHERE DoklSRada = :rada AND "
                            "DoklSCislo = :cislo")
                 .arg(GetSqlTableName(*m_dm.taSklOperP)));
    q.ParamByName(QStringLiteral("rada")) = h.DoklSRada;
    q.ParamByName(QStringLiteral("cislo")) = h.DoklSCislo;
    q.Open();
    std::vector<TSklOperPolozka> moving;
    for (; !q.Eof(); q.Next()) {
        if (!q.FieldByName(QStringLiteral("Odepisovat"))->AsBoolean())
            continue;
        TSklOperPolozka p;
        p.DoklSRada = h.DoklSRada;
        p.DoklSCislo = h.DoklSCislo;
        p.Klic = q.FieldByName(QStringLiteral("Klic"))->AsInteger();
        p.KlicSkladP = q.FieldByName(QStringLiteral("KlicSkladP"))->AsInteger();
        p.Prevod = q.FieldByName(QStringLiteral("Prevod"))->AsBoolean();
        moving.push_back(p);
    }
    q.Close();
    QString error;
    for (const TSklOperPolozka &p : moving)
        if (!DeleteSklOperPohyby(m_dm, h, p, error))
            throw Exception(error);
    context = kItemsLabel;
    m_dm.dbS()->ExecSQL(
        QStringLiteral("DELETE FROM %1 WHERE DoklSRada = ? AND DoklSCislo = ?").arg(GetSqlTableName(*m_dm.taSklOperP)),
        {h.DoklSRada, h.DoklSCislo});
    UnlinkVyrCisDokladu(m_dm, h.DoklSRada, h.DoklSCislo);
}

QVariant TSklOperHeaderRules::GetSklOperHDefaultValue(const TField &field) const
{
    if (field.FieldName() == u"KdyUskutUP")
        return QDate::currentDate();
    if (field.FieldName() == u"FirmaMisto")
        return GetObecByPsc(str("FirmaPSC"));
    return field.Value();
}

void TSklOperHeaderRules::Recalc()
{
    if (!IsEditing(m_header))
        m_header.Edit();
    const auto set = [this](const char *name, const QVariant &value) {
        TField *f = m_header.FieldByName(QLatin1String(name));
        if (value.isNull())
            f->Clear();
        else
            f->SetValue(value);
    };
    const QString rada = str("DoklSRada"), cislo = str("DoklSCislo");
    const TSklOperUctovani uctovani =
        IsSklOperMethodA(m_dm) ? SklOperUctovaniZPolozek(m_dm, rada, cislo) : TSklOperUctovani{};
    set("Uctovano", uctovani.Uctovano);
    set("DokladUctA", uctovani.DokladUctA);
    set("DatumUctA", uctovani.DatumUctA);
    double soucet = 0;
    int pocet = 0;
    SumSklOperP(m_dm, rada, cislo, soucet, pocet);
    set("CelkemVlastni", soucet);
    set("PocetPolozek", pocet);
}
