#include "stock/orders/OrderHeaderRules.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/SklParPickers.h"
#include "stock/operations/StockLookups.h"
#include "stock/orders/OrderChecks.h"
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

} // namespace

QString OrderCaption()
{
    return QStringLiteral("Objednávky");
}

TOrderHeaderRules::TOrderHeaderRules(TdmS &dm)
    : m_dm(dm)
    , m_header(*dm.taObjH)
{
    bind();
}

TOrderHeaderRules::~TOrderHeaderRules()
{
    UnbindRowRules(m_header);
    m_header.BeforeCommit = nullptr;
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
    return m_old ? m_old->value(f(name)->Index()) : QVariant();
}

void TOrderHeaderRules::bind()
{
    m_header.BeforeInsert = [this](TDataSet &) { beforeInsert(); };
    m_header.OnNewRecord = [this](TDataSet &) { newRecord(); };
    m_header.BeforeEdit = [this](TDataSet &) { beforeEdit(); };
    m_header.BeforePost = [this](TDataSet &) { beforePost(); };
    m_header.BeforeDelete = [this](TDataSet &) { beforeDelete(); };
    m_header.BeforeCommit = [this] { followersInUnit(); };
    m_header.OnPostError = [this](TDataSet &, EDatabaseError &e, TDataAction &action) { postError(e, action); };
    m_header.AfterPost = [this](TDataSet &) {
        // an order an item's save wrote hears it after the item's commit
        if (!m_dm.dbS()->InTransaction())
            TellNumberAfterSave();
    };
}

void TOrderHeaderRules::TellNumberAfterSave()
{
    m_proposal.TellAfterSave(OrderCaption());
}

bool TOrderHeaderRules::inPeriod() const
{
    return m_dm.dmL().IsFieldInZpracObdobi(*f("Datum"));
}

// --- defaults and guards

void TOrderHeaderRules::beforeInsert()
{
    if (WindowOpen)
        m_dm.Company().RequireAppend(kEntityObjednavky);
    if (CheckUnsavedLists(m_dm.dmL()) || CheckUnsavedLists(m_dm))
        Abort();
    if (WindowOpen && m_header.MasterFields().isEmpty()) {
        ShowErrorMsg(OrderCaption(),
                     QStringLiteral("Nový záznam nelze pořídit bez výběru dokladové řady. Vyberte nejprve řadu dokladů v "
                                    "obsahu. Přejděte do Obsahu klávesou Alt+B, vyberte řadu, stiskněte Enter a můžete "
                                    "pořídit nový záznam."));
        Abort();
    }
}

void TOrderHeaderRules::newRecord()
{
    const auto set = [this](const char *name, const QVariant &value) { f(name)->SetValue(value); };
    // a series chosen in the window's navigator gives the order its next number
    const QString rada = str("DoklSRada");
    m_proposal.Offer({});
    if (!rada.isEmpty() && !m_header.MasterFields().isEmpty()) {
        set("DokladS", GetNextDoklad(m_dm.dmL(), rada));
        m_proposal.Offer(str("DokladS"));
    }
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
    m_old = GetRecordAsVariant(m_header);
    m_itemsRada = str("DoklSRada");
    m_itemsCislo = str("DoklSCislo");
    Texts.reset();
}

void TOrderHeaderRules::beforeEdit()
{
    if (WindowOpen)
        m_dm.Company().RequireEdit(kEntityObjednavky, m_header);
    if (CheckUnsavedLists(m_dm.dmL()) || CheckUnsavedLists(m_dm))
        Abort();
    m_old = GetRecordAsVariant(m_header);
    m_proposal.Offer({});
    m_itemsRada = str("DoklSRada");
    m_itemsCislo = str("DoklSCislo");
    Texts.reset();
}

// --- the save

// A new order under a series and number already stored: the user may take the next number and save again.
// A number offered from the series is taken by the save itself.
void TOrderHeaderRules::refuseUsedNumber()
{
    if (!m_dm.taObjP->InUnit() && m_proposal.Kept(m_header))
        return;
    const int used = m_dm.dbS()
                         ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DoklSRada = ? AND DoklSCislo = ?")
                                           .arg(GetSqlTableName(m_header)),
                                       {str("DoklSRada"), str("DoklSCislo")})
                         .toInt();
    if (used == 0)
        return;
    askRaiseNumber(OrderCaption());
    Abort();
}

// The write found the series and number taken (another station stored them after the check before the
// save, or an edit moved the order onto them): the same question, and the failed save ends quietly.
void TOrderHeaderRules::postError(EDatabaseError &e, TDataAction &action)
{
    if (!IsKeyViolation(e))
        return;
    // the engine's refusal speaks under the application's title
    askRaiseNumber(QString());
    action = daAbort;
}

void TOrderHeaderRules::askRaiseNumber(const QString &caption)
{
    if (AskRaiseUsedNumber(caption)) {
        const QString cislo = IncNumberText(str("DoklSCislo"));
        f("DoklSCislo")->SetAsString(cislo);
        f("DokladS")->SetAsString(str("DoklSRada") + cislo);
    }
}

bool TOrderHeaderRules::runChecks()
{
    if (Recalculating || !ShowMessages)
        return false;
    TCheckLists &lists = SharedCheckLists();
    lists.Clear();
    const TOrderCheckPlace place{WindowOpen, m_header.MasterFields().isEmpty()};
    if (!CheckObjHErrors(m_dm, lists.Errors, nullptr, place))
        CheckObjHWarnings(m_dm, lists.Warnings, nullptr);
    // inside a cascade the checks stay silent and do not stop the save, as every agenda's do
    if (!IsCascadeIdle())
        return false;
    return ShowNesrovnalosti(OrderCaption(), lists.Errors, lists.Warnings);
}

// The save, top-down: 1. lists and the number, 2. empty flags, 3. checks and the state from the items,
// 4. the unit of work; then TFTable's post: 5. the header's write, 6. its items, reservations and the
// series (before the commit), 7. the commit.
void TOrderHeaderRules::beforePost()
{
    if (CheckUnsavedLists(m_dm.dmL()) || CheckUnsavedLists(m_dm))
        Abort();
    for (const auto &[name, value] : {std::pair{"Stornovano", false}, {"Rezervovat", true}, {"CenySDPH", false},
                                      {"ZaokrDPHUp", false}, {"Rozpracovano", true}})
        if (f(name)->IsNull())
            f(name)->SetAsBoolean(value);
    if (m_header.State() == dsInsert)
        refuseUsedNumber();
    if (inPeriod()) {
        if (runChecks())
            Abort();
        if (f("PocetPolozek")->AsInteger() > 0 && OldValue("Rozpracovano").toBool() &&
            !f("Rozpracovano")->AsBoolean()) {
            if (RecountStav())
                ShowInfoMsg(OrderCaption(), QStringLiteral("Přepočet stavu objednávek proběhl úspěšně"));
            else
                ShowErrorMsg(OrderCaption(), QStringLiteral("Přepočet stavu objednávek skončil s chybou. Opakujte později."));
        }
    }
    m_header.BeginUnit();
    // an item's save that writes a new order keeps the number its item was written under
    if (!m_dm.taObjP->InUnit() && m_proposal.Kept(m_header))
        m_proposal.Take(m_dm.dmL(), m_header);
    // the texts' keys are written with the header, so the texts go first, in its unit
    if (Texts)
        WriteInvoiceTexts(lsys(), m_header, *Texts);
}

TdmLsys &TOrderHeaderRules::lsys() const
{
    TdmLsys *lsys = m_dm.Company().Lsys();
    if (!lsys)
        throw Exception(QStringLiteral("Texty objednávky nelze uložit: firma nemá otevřené systémové údaje."));
    return *lsys;
}

// Inside the header's unit: its stored items take its designation and cancellation mark, its reservations
// follow, and the series' next number moves past a new order's. A failure undoes the unit with the header.
void TOrderHeaderRules::followersInUnit()
{
    if (m_header.State() != dsEdit && m_header.State() != dsInsert)
        return; // a delete: its items and reservations went in beforeDelete
    const QString rada = str("DoklSRada"), cislo = str("DoklSCislo");
    const QString items = GetSqlTableName(*m_dm.taObjP);
    if (m_header.State() == dsEdit) {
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
            reservationsInUnit();
    }
    if (m_header.State() == dsInsert && !rada.isEmpty() && !IncPristiCislo(m_dm.dmL(), rada, cislo))
        Abort();
    m_itemsRada = rada;
    m_itemsCislo = cislo;
}

// The reservations of an order follow its designation and date; they go when it stops reserving or is
// fulfilled and come back when it reserves again or is fulfilled no more.
void TOrderHeaderRules::reservationsInUnit()
{
    const QString rada = str("DoklSRada"), cislo = str("DoklSCislo");
    const bool rezervovat = f("Rezervovat")->AsBoolean(), bylo = OldValue("Rezervovat").toBool();
    const QString stav = str("Stav"), staryStav = OldValue("Stav").toString();
    QString error;
    const auto failed = [&](const QString &text) {
        ShowErrorMsg(OrderCaption(), text);
        Abort();
    };
    const auto drop = [&] {
        if (!DeleteOrderReservations(m_dm, rada, cislo, 0, error))
            failed(QStringLiteral("Nepodařilo se smazat rezervaci operace z důvodu:\n%1.\nOpakujte operaci později").arg(error));
    };
    const auto reserve = [&] {
        if (!ReserveOrderItems(m_dm, rada, cislo, error))
            failed(error);
    };
    const bool reserving = rezervovat && stav != kDodana;
    if (reserving && (m_itemsRada != rada || m_itemsCislo != cislo) &&
        !UpdateRezervaceDoklad(m_dm, QStringLiteral("O"), m_itemsRada, m_itemsCislo, rada, cislo, error))
        failed(error);
    const QDate datum = f("Datum")->AsDateTime().date();
    const QDate staryDatum = OldValue("Datum").toDate();
    if (reserving && staryDatum.isValid() && staryDatum != datum &&
        !UpdateRezervaceDatum(m_dm, QStringLiteral("O"), rada, cislo, datum, error))
        failed(error);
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

void TOrderHeaderRules::beforeDelete()
{
    if (WindowOpen)
        m_dm.Company().RequireFull(kEntityObjednavky);
    if (CheckUnsavedLists(m_dm.dmL()) || CheckUnsavedLists(m_dm))
        Abort();
    if (!inPeriod()) {
        ShowInfoMsg(OrderCaption(), QStringLiteral("Záznam nelze smazat, protože doklad není ve zpracovávaném období."));
        Abort();
    }
    const QString rada = str("DoklSRada"), cislo = str("DoklSCislo");
    m_header.BeginUnit();
    QString error;
    if (f("Rezervovat")->AsBoolean() && !DeleteOrderReservations(m_dm, rada, cislo, 0, error)) {
        m_header.RollbackUnit();
        ShowErrorMsg(OrderCaption(),
                     QStringLiteral("Nepodařilo se smazat rezervaci operace z důvodu:\n%1.\nOpakujte operaci později").arg(error));
        Abort();
    }
    m_dm.dbS()->ExecSQL(
        QStringLiteral("DELETE FROM %1 WHERE DoklSRada = ? AND DoklSCislo = ?").arg(GetSqlTableName(*m_dm.taObjP)),
        {rada, cislo});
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
    const QScopedValueRollback recalc(Recalculating, true);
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
        const QScopedValueRollback quiet(ShowMessages, false);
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
