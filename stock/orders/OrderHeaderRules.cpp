#include "stock/orders/OrderHeaderRules.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/StockDocuments.h"
#include "stock/SklParPickers.h"
#include "stock/operations/StockLookups.h"
#include "stock/orders/OrderChecks.h"
#include "stock/orders/OrderItemRules.h"
#include "stock/orders/OrderReservations.h"
#include "stock/orders/OrderStateRecount.h"
#include "stock/orders/OrderTotals.h"
#include "stock/rules/StockLists.h"

#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/DoklRady.h"
#include "ledger/LedgerLists.h"
#include "ledger/codelists/MenyRules.h"

#include "data/Cascade.h"
#include "data/CheckLists.h"
#include "data/CompanyContext.h"
#include "data/Nesrovnalosti.h"
#include "data/SharedCalc.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/NumberText.h"
#include "lib/util/SqlTables.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QScopedValueRollback>

namespace {

const QString kDodana = QStringLiteral("V");

// Where the order's save differs from the books' documents.
constexpr TDocumentSaveProfile kOrderSaveProfile{
    // a program that fills orders (an import, a template) was started by a right of its own; the user's
    // rights guard the orders window
    .RightsOnlyInWindow = true,
    // a program that answers for the orders it writes stores them without their checks (Store); the checks
    // of an order it stores with them are shown as in the window
    .ChecksWithoutForm = true,
    .WarningsOnlyWithoutErrors = true,
    // the items follow the order's designation and cancellation whatever the period; the checks and the
    // reservations look only at an order in the period
    .WholeSaveOutsidePeriod = true,
    // items and reservations that do not follow their order are not stored
    .RefusesSaveAlone = true,
    // a program writing under the series of the window's navigator takes its next number as the window does
    .ProposesFromAnyNavigator = true,
    // an order outside the period stays open to a change of its texts and state; its items refuse theirs
    .OpenOutsidePeriod = true,
    .RefusesDeleteOutsidePeriod = true,
};

} // namespace

QString OrderCaption()
{
    return QStringLiteral("Objednávky");
}

TOrderHeaderRules &OrderHeaderRulesOf(TdmS &dm)
{
    TOrderHeaderRules *rules = dm.OrderHeaders();
    if (!rules)
        throw Exception(QStringLiteral("Objednávky nelze uložit: tabulky objednávek nejsou otevřené."));
    return *rules;
}

TOrderHeaderRules::TOrderHeaderRules(TdmS &dm)
    : m_dm(dm)
    , m_header(*dm.taObjH)
{
    m_rules = std::make_unique<TDocumentRules>(StockDocuments(dm, TStockListsGuard::LedgerAndStock), m_header,
                                               agenda());
}

TOrderHeaderRules::~TOrderHeaderRules() = default;

TDocumentAgenda TOrderHeaderRules::agenda()
{
    TDocumentAgenda a;
    a.Entity = kEntityObjednavky;
    a.Caption = [] { return OrderCaption(); };
    a.PeriodFields = {QStringLiteral("Datum")};
    a.ZeroEmptyDph = false;
    a.ErrorCheck = [this](TCheckList &list, TField *field, bool) {
        const TOrderCheckPlace place{InWindow(), m_header.MasterFields().isEmpty()};
        return inPeriod() && CheckObjHErrors(m_dm, list, field, place);
    };
    a.WarningCheck = [this](TCheckList &list, TField *field, bool) {
        return inPeriod() && CheckObjHWarnings(m_dm, list, field);
    };
    a.UpdateRelated = [this](bool deleting, QString &context) { updateRelated(deleting, context); };
    a.DokladField = QStringLiteral("DokladS");
    a.RadaField = QStringLiteral("DoklSRada");
    a.CisloField = QStringLiteral("DoklSCislo");
    // a new order raises its series in its unit (updateRelated), also when its first item saves it
    a.RaisesSeries = false;
    a.Profile = kOrderSaveProfile;
    a.InWindow = [this] { return InWindow(); };
    a.Began = [this](bool isNew) { began(isNew); };
    a.Normalize = [this] { normalize(); };
    a.BeforeUnit = [this] { beforeUnit(); };
    a.AfterWrite = [this] { afterWrite(); };
    return a;
}

TField *TOrderHeaderRules::f(const char *name) const
{
    return m_header.FieldByName(QLatin1String(name));
}

QString TOrderHeaderRules::str(const char *name) const
{
    return f(name)->AsString();
}

QVariant TOrderHeaderRules::OldValue(const char *name) const
{
    return m_rules->OldValue(QLatin1String(name));
}

bool TOrderHeaderRules::inPeriod() const
{
    return m_rules->IsInPeriod();
}

void TOrderHeaderRules::Store(TRecordChecks checks)
{
    m_rules->Store(checks);
}

// --- new record and edit

// A new order's defaults after the shared ones: its designation, the series' next one when the window's
// navigator stands on a series, has set its kind, currency and rate already.
void TOrderHeaderRules::began(bool isNew)
{
    if (isNew) {
        const auto set = [this](const char *name, const QVariant &value) { f(name)->SetValue(value); };
        set("PocetPolozek", 0);
        set("Agenda", QStringLiteral("O"));
        set("Rezervovat", true);
        set("Stav", QStringLiteral("N"));
        set("Rozpracovano", true);
        set("Zdroj", QStringLiteral("R"));
        set("ZaokrDPHUp", GetFirmaZaokDPHNahoru(m_dm));
        set("DPHZaokMist", m_dm.dmL().taFirma->FieldByName(QStringLiteral("DPHZaokMist"))->Value());
        set("ZaokCelkem", GetFirmaZaokCelkem(m_dm));
        set("KonSym", GetFirmaImplKonSym(m_dm));
        bool cenyBezDPH = false;
        IsSklParCenyBezDPH(m_dm, cenyBezDPH);
        set("CenySDPH", !cenyBezDPH);
        const QString typ = TypDokladuRady(m_dm, str("DoklSRada"));
        if (!typ.isEmpty())
            set("TypDokladu", typ);
    }
    m_itemsRada = str("DoklSRada");
    m_itemsCislo = str("DoklSCislo");
    m_texts.Drop();
}

// --- the save: the shared save's steps, in its order

void TOrderHeaderRules::normalize()
{
    for (const auto &[name, value] : {std::pair{"Stornovano", false}, {"Rezervovat", true}, {"CenySDPH", false},
                                      {"ZaokrDPHUp", false}, {"Rozpracovano", true}})
        if (f(name)->IsNull())
            f(name)->SetAsBoolean(value);
}

// Before the unit, after the checks: an order in the period that is no more being worked on takes the
// state of its items, and the user is told how that went.
void TOrderHeaderRules::beforeUnit()
{
    if (!inPeriod() || f("PocetPolozek")->AsInteger() <= 0 || !OldValue("Rozpracovano").toBool() ||
        f("Rozpracovano")->AsBoolean())
        return;
    if (RecountStav())
        ShowInfoMsg(OrderCaption(), QStringLiteral("Přepočet stavu objednávek proběhl úspěšně"));
    else
        ShowErrorMsg(OrderCaption(), QStringLiteral("Přepočet stavu objednávek skončil s chybou. Opakujte později."));
}

void TOrderHeaderRules::AskBeforeItemUnit()
{
    m_rules->RefuseUsedDoklad();
    m_rules->AskBeforeItemUnit();
}

void TOrderHeaderRules::TakeNumber()
{
    m_rules->TakeNumberInUnit();
}

void TOrderHeaderRules::SaveInItemUnit(bool recount)
{
    if (recount)
        Recalc();
    if (IsEditing(m_header))
        m_rules->SaveAfterItems();
}

void TOrderHeaderRules::TellNumberAfterSave()
{
    m_rules->TellNumberAfterSave();
}

TdmLsys &TOrderHeaderRules::lsys() const
{
    TdmLsys *lsys = m_dm.Company().Lsys();
    if (!lsys)
        throw Exception(QStringLiteral("Texty objednávky nelze uložit: firma nemá otevřené systémové údaje."));
    return *lsys;
}

// Inside the save's or delete's unit, before the header's write: what follows the header. A failure of
// any undoes the whole unit, and the user is told once it is undone; the header stays in edit.
void TOrderHeaderRules::updateRelated(bool deleting, QString &context)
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
    followItems(context);
}

// The stored items take the order's designation and cancellation mark, its reservations follow, and the
// series' next number moves past a new order's.
void TOrderHeaderRules::followItems(QString &context)
{
    const QString rada = str("DoklSRada"), cislo = str("DoklSCislo");
    if (m_header.State() == dsEdit) {
        context = OrderItemCaption();
        const QString items = GetSqlTableName(*m_dm.taObjP);
        if (m_itemsRada != rada || m_itemsCislo != cislo)
            m_dm.dbS()->ExecSQL(
                QStringLiteral("UPDATE %1 SET DoklSRada = ?, DoklSCislo = ? WHERE DoklSRada = ? AND DoklSCislo = ?")
                    .arg(items),
                {rada, cislo, m_itemsRada, m_itemsCislo});
        const bool storno = f("Stornovano")->AsBoolean();
        if (OldValue("Stornovano").toBool() != storno)
            m_dm.dbS()->ExecSQL(
                QStringLiteral("UPDATE %1 SET Stornovano = ? WHERE DoklSRada = ? AND DoklSCislo = ?").arg(items),
                {storno, rada, cislo});
        if (inPeriod())
            reservations(context);
    }
    if (m_header.State() == dsInsert && !rada.isEmpty()) {
        context = QStringLiteral("Dokladové řady");
        if (!IncPristiCislo(m_dm.dmL(), rada, cislo))
            Abort();
    }
}

// The reservations of an order follow its designation and date; they go when it stops reserving or is
// fulfilled and come back when it reserves again or is fulfilled no more. A failure throws: the box is
// shown once the unit is undone.
void TOrderHeaderRules::reservations(QString &context)
{
    context = QStringLiteral("Rezervace");
    const QString rada = str("DoklSRada"), cislo = str("DoklSCislo");
    const bool rezervovat = f("Rezervovat")->AsBoolean(), bylo = OldValue("Rezervovat").toBool();
    const QString stav = str("Stav"), staryStav = OldValue("Stav").toString();
    QString error;
    const auto drop = [&] {
        if (!DeleteOrderReservations(m_dm, rada, cislo, 0, error))
            throw Exception(QStringLiteral("Nepodařilo se smazat rezervaci operace z důvodu:\n%1.").arg(error));
    };
    const auto reserve = [&] {
        if (!ReserveOrderItems(m_dm, rada, cislo, error))
            throw Exception(error);
    };
    const bool reserving = rezervovat && stav != kDodana;
    if (reserving && (m_itemsRada != rada || m_itemsCislo != cislo) &&
        !UpdateRezervaceDoklad(m_dm, QStringLiteral("O"), m_itemsRada, m_itemsCislo, rada, cislo, error))
        throw Exception(error);
    const QDate datum = f("Datum")->AsDateTime().date();
    const QDate staryDatum = OldValue("Datum").toDate();
    if (reserving && staryDatum.isValid() && staryDatum != datum &&
        !UpdateRezervaceDatum(m_dm, QStringLiteral("O"), rada, cislo, datum, error))
        throw Exception(error);
    if (stav != kDodana && bylo && !rezervovat)
        drop();
    else if (stav != kDodana && !bylo && rezervovat)
        reserve();
    if (rezervovat && stav != staryStav) {
        if (stav == kDodana)
            drop();
        else if (staryStav == kDodana)
            reserve();
    }
}

// After the header's write (after its commit, or in its item's unit): its items carry its designation.
void TOrderHeaderRules::afterWrite()
{
    m_itemsRada = str("DoklSRada");
    m_itemsCislo = str("DoklSCislo");
}

// In the delete's unit: the reservations, the items (none of the item rules runs for them) and the texts
// go with the order.
void TOrderHeaderRules::deleteRelated(QString &context)
{
    const QString rada = str("DoklSRada"), cislo = str("DoklSCislo");
    QString error;
    context = QStringLiteral("Rezervace");
    if (f("Rezervovat")->AsBoolean() && !DeleteOrderReservations(m_dm, rada, cislo, 0, error))
        throw Exception(QStringLiteral("Nepodařilo se smazat rezervaci operace z důvodu:\n%1.").arg(error));
    context = OrderItemCaption();
    m_dm.dbS()->ExecSQL(
        QStringLiteral("DELETE FROM %1 WHERE DoklSRada = ? AND DoklSCislo = ?").arg(GetSqlTableName(*m_dm.taObjP)),
        {rada, cislo});
    context = m_header.DisplayLabel;
    DeleteInvoiceTexts(lsys(), m_header);
}

// --- totals and state

TOrderTotalsRules TOrderHeaderRules::TotalsRules() const
{
    TOrderTotalsRules rules;
    const auto rate = [this](const char *name) {
        return f(name)->IsNull() ? std::optional<double>() : std::optional<double>(f(name)->AsFloat());
    };
    rules.sazbaZ = rate("SazbaDPHz");
    rules.sazbaS = rate("SazbaDPHs");
    rules.cenySDPH = f("CenySDPH")->AsBoolean();
    rules.zaokrDPHUp = f("ZaokrDPHUp")->AsBoolean();
    rules.dphZaokMist = f("DPHZaokMist")->AsInteger();
    rules.zaokCelkem = f("ZaokCelkem")->AsInteger();
    rules.slovensko = GetFirmaDPHSlovensko(m_dm);
    const QString mena = str("Mena");
    rules.foreign = !mena.isEmpty() && mena != GetFirmaMena(m_dm);
    return rules;
}

bool TOrderHeaderRules::ConvertCelkem()
{
    double vlastni = 0;
    QString message;
    if (!ConvertToVlastniMena(m_dm.dmL(), str("Mena"), f("KurzMn")->AsInteger(), f("Kurz")->AsFloat(),
                              f("Celkem")->AsFloat(), vlastni, message)) {
        ShowWarningMsg(OrderCaption(), message);
        return false;
    }
    f("CelkemVlastni")->SetAsFloat(vlastni);
    return true;
}

void TOrderHeaderRules::Recalc()
{
    if (!IsEditing(m_header))
        m_header.Edit();
    const QScopedValueRollback recalc(m_recalculating, true);
    const TOrderTotalsRules rules = TotalsRules();
    TQuery q(m_dm.dbS());
    q.SetSQL(QStringLiteral("SELECT JednCena, JednCenaC, Mnozstvi, SazbaDPH, CelkemDPHC FROM %1 WHERE (DoklSRada = :rada "
                            "AND DoklSCislo = :cislo) OR (DoklSRada = :staraRada AND DoklSCislo = :stareCislo) ORDER BY Klic")
                 .arg(GetSqlTableName(*m_dm.taObjP)));
    q.ParamByName(QStringLiteral("rada")) = str("DoklSRada");
    q.ParamByName(QStringLiteral("cislo")) = str("DoklSCislo");
    q.ParamByName(QStringLiteral("staraRada")) = m_itemsRada;
    q.ParamByName(QStringLiteral("stareCislo")) = m_itemsCislo;
    q.Open();
    std::vector<TOrderItemAmounts> items;
    for (; !q.Eof(); q.Next())
        items.push_back(OrderItemAmountsOf(q));
    q.Close();
    const TOrderTotals t = ComputeOrderTotals(rules, items);
    for (const auto &[name, value] :
         {std::pair{"ZaklDPHz", t.zaklDPHz}, {"DPHz", t.dphz}, {"ZaklDPHs", t.zaklDPHs}, {"DPHs", t.dphs},
          {"BezDane", t.bezDane}, {"CelkemBezOzn", t.celkemBezOzn}, {"CelkemBezOznC", t.celkemBezOznC}})
        f(name)->SetAsFloat(value);
    f("PocetPolozek")->SetAsInteger(t.pocetPolozek);
    f("Celkem")->SetAsFloat(t.celkem);
    if (!rules.foreign)
        f("CelkemVlastni")->SetAsFloat(t.celkem);
    else
        ConvertCelkem();
}

bool TOrderHeaderRules::RecountStav()
{
    try {
        // the edit takes the designation the stored items carry
        if (!IsEditing(m_header))
            m_header.Edit();
        TQuery q(m_dm.dbS());
        q.SetSQL(QStringLiteral("SELECT Stav FROM %1 WHERE DoklSRada = :rada AND DoklSCislo = :cislo")
                     .arg(GetSqlTableName(*m_dm.taObjP)));
        q.ParamByName(QStringLiteral("rada")) = m_itemsRada;
        q.ParamByName(QStringLiteral("cislo")) = m_itemsCislo;
        q.Open();
        QStringList states;
        for (; !q.Eof(); q.Next())
            states << q.FieldByName(QStringLiteral("Stav"))->AsString();
        q.Close();
        f("Stav")->SetAsString(OrderStavFromItems(states));
        return true;
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &) {
        return false;
    }
}
