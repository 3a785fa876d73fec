#include "office/vehicles/TripRules.h"

#include "office/DataModK.h"
#include "office/OfficeDocuments.h"
#include "office/vehicles/VehicleFigures.h"
#include "office/vehicles/VehicleLogChecks.h"
#include "office/vehicles/VehicleLookups.h"

#include "ledger/DocumentRules.h"
#include "ledger/NamedFields.h"
#include "ledger/RunningFigures.h"

#include "data/CompanyContext.h"
#include "data/DataModLsys.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"

#include <cmath>

namespace {

constexpr int kEntityKnihaJizd = 6030;
const QString kKnihaJizd = QStringLiteral("Kniha jízd");
const QString kVozidla = QStringLiteral("Vozidla");

// Where a trip's save differs from the books' documents: its checks are shown (and their errors stop the
// save) with or without the log's window, warnings only without errors; the whole save runs whatever the
// trip's date, so that its vehicle's figures always follow it; a vehicle whose figures cannot be written
// refuses the trip (no "save alone", which would leave the figures behind).
constexpr TDocumentSaveProfile kTripSaveProfile{
    .ChecksWithoutForm = true,
    .WarningsOnlyWithoutErrors = true,
    .WholeSaveOutsidePeriod = true,
    .RefusesSaveAlone = true,
};

void setOdometerFromDistance(TDataSet &t)
{
    FieldOf(t, "KonStavTachometru")
        .SetAsInteger(FieldOf(t, "PocStavTachometru").AsInteger() + FieldOf(t, "Vzdalenost").AsInteger());
}

void takeOverVehicle(TdmK &dm, TDataSet &t)
{
    const std::optional<TVehicle> v = ReadVehicle(dm, FieldText(t, "Vozidlo"));
    if (!v)
        return;
    FieldOf(t, "PocStavTachometru").SetAsInteger(StartingOdometer(*v));
    FieldOf(t, "Ridic").SetAsString(v->Ridic);
    FieldOf(t, "NahradyKm").SetAsFloat(v->Sazba);
}

void takeOverRoute(TdmK &dm, TDataSet &t)
{
    const std::optional<TRoute> r = ReadRoute(dm, FieldText(t, "Cesta"));
    if (!r)
        return;
    FieldOf(t, "Odkud").SetAsString(r->Odkud);
    FieldOf(t, "Kam").SetAsString(r->Kam);
    FieldOf(t, "Pres").SetAsString(r->Pres);
    FieldOf(t, "TamZpet").SetAsBoolean(r->TamZpet);
    // after the round trip, so that the trip ends with the route's own distance
    FieldOf(t, "Vzdalenost").SetAsInteger(static_cast<int>(std::nearbyint(r->Vzdalenost)));
    FieldOf(t, "Ucel").SetAsString(r->Ucel);
}

TDocumentAgenda tripAgenda(TdmK &dm)
{
    TDocumentAgenda a;
    a.Entity = kEntityKnihaJizd;
    a.Caption = [] { return kKnihaJizd; };
    a.PeriodFields = {QStringLiteral("Datum")};
    a.ZeroEmptyDph = false;
    a.ErrorCheck = [&dm](TCheckList &list, TField *field, bool) { return CheckJizdyErrors(dm, list, field); };
    a.WarningCheck = [&dm](TCheckList &list, TField *field, bool) {
        return CheckJizdyWarnings(dm, dm.Ledger(), list, field);
    };
    // a trip has no designation of a series: it is known by its vehicle and key
    a.DokladField.clear();
    a.RadaField.clear();
    a.CisloField.clear();
    a.RaisesSeries = false;
    a.SeriesFromNavigator = false;
    a.Profile = kTripSaveProfile;
    // empty figures are stored as 0 once the checks passed: a refused trip keeps what the user typed
    a.BeforeUnit = [&dm] { TdmK::InitNullFields(*dm.taJizdy); };
    a.AfterWrite = [&dm] { ShowRunningFigures(*dm.taAuta); };
    return a;
}

} // namespace

TTripRules::TTripRules(TdmK &dm, TdmL &ledger)
    : m_dm(dm)
{
    TDocumentAgenda agenda = tripAgenda(dm);
    agenda.Began = [this](bool isNew) { began(isNew); };
    agenda.UpdateRelated = [this](bool deleting, QString &context) { keepVehicleFigures(deleting, context); };
    TFTable &t = *dm.taJizdy;
    m_rules = std::make_unique<TDocumentRules>(OfficeDocuments(dm, ledger), t, std::move(agenda));
    // a new trip belongs to the vehicle chosen in the log's tree
    t.BeforeInsert = [&dm, shared = t.BeforeInsert](TDataSet &ds) {
        shared(ds);
        if (!SelectedVozidlo(dm).isEmpty())
            return;
        ShowErrorMsg(kKnihaJizd,
                     QStringLiteral("Nový záznam nelze pořídit bez výběru vozidla. Vyberte vozidlo v obsahu (Alt+B)."));
        Abort();
    };
    t.AfterDelete = [&dm](TDataSet &) { ShowRunningFigures(*dm.taAuta); };
    // the fields are made again each time the table opens
    t.AfterOpen = [this](TDataSet &) { bindFields(); };
    if (t.Active())
        bindFields();
}

TTripRules::~TTripRules()
{
    TFTable &t = *m_dm.taJizdy;
    m_rules.reset();
    t.AfterDelete = nullptr;
    t.AfterOpen = nullptr;
    t.BeforeCommit = nullptr;
    if (!t.Active())
        return;
    for (const char *name : {"Vozidlo", "Cesta", "Vzdalenost", "TamZpet"})
        FieldOf(t, name).OnChange = nullptr;
}

void TTripRules::RefuseWithoutLedger(TdmK &dm)
{
    const auto refuse = [](TDataSet &) {
        ShowErrorMsg(kKnihaJizd, QStringLiteral("Data účetnictví firmy nejsou otevřena."));
        Abort();
    };
    TFTable &t = *dm.taJizdy;
    t.BeforeInsert = refuse;
    t.BeforeEdit = refuse;
    t.BeforeDelete = refuse;
    t.BeforePost = refuse;
}

void TTripRules::bindFields()
{
    TFTable &t = *m_dm.taJizdy;
    FieldOf(t, "Vozidlo").OnChange = [this](TField &f) {
        if (!f.AsString().isEmpty())
            takeOverVehicle(m_dm, *f.DataSet());
    };
    FieldOf(t, "Cesta").OnChange = [this](TField &f) {
        if (!f.AsString().isEmpty())
            takeOverRoute(m_dm, *f.DataSet());
    };
    FieldOf(t, "Vzdalenost").OnChange = [](TField &f) { setOdometerFromDistance(*f.DataSet()); };
    FieldOf(t, "TamZpet").OnChange = [this](TField &f) { roundTripSwitched(f); };
}

// A new trip: the chosen vehicle (and what it gives), its key, and the shared defaults; an edit: the
// round trip and the vehicle it begins with.
void TTripRules::began(bool isNew)
{
    TFTable &t = *m_dm.taJizdy;
    if (!isNew) {
        m_tamZpet = FieldOf(t, "TamZpet").AsBoolean();
        m_vozidloOld = FieldText(t, "Vozidlo");
        return;
    }
    const TCompanyContext &company = m_dm.Company();
    const QString vybrane = SelectedVozidlo(m_dm);
    if (!vybrane.isEmpty() && FieldText(t, "Vozidlo").isEmpty())
        FieldOf(t, "Vozidlo").SetAsString(vybrane);
    else if (!FieldText(t, "Vozidlo").isEmpty())
        takeOverVehicle(m_dm, t);
    TField &klic = FieldOf(t, "Klic");
    if (klic.IsNull())
        if (TdmLsys *lsys = company.Lsys())
            klic.SetAsInteger(lsys->KeyGenNext(t.TableName()));
    m_tamZpet = false;
    m_vozidloOld.clear();
    FieldOf(t, "Soukrome").SetAsBoolean(company.IsDomacnost());
    FieldOf(t, "TamZpet").SetAsBoolean(true);
    FieldOf(t, "Prives").SetAsBoolean(false);
}

// The round trip doubles the distance, its end halves it (the remainder dropped), so switching twice
// gives back an even distance.
void TTripRules::roundTripSwitched(TField &tamZpet)
{
    TDataSet &t = *tamZpet.DataSet();
    const bool now = tamZpet.AsBoolean();
    const bool before = m_tamZpet.value_or(false);
    TField &vzdalenost = FieldOf(t, "Vzdalenost");
    if (!vzdalenost.IsNull() && before != now)
        vzdalenost.SetAsInteger(now ? vzdalenost.AsInteger() * 2 : vzdalenost.AsInteger() / 2);
    if (m_tamZpet)
        m_tamZpet = now;
}

// Inside the trip's unit: the vehicles it leaves and joins are held, and rebuilt after the trip's write,
// before the commit.
void TTripRules::keepVehicleFigures(bool deleting, QString &context)
{
    TFTable &t = *m_dm.taJizdy;
    context = kVozidla;
    const QStringList vehicles =
        deleting ? QStringList{FieldText(t, "Vozidlo")} : QStringList{m_vozidloOld, FieldText(t, "Vozidlo")};
    KeepRunningFigures(t,
                       {*m_dm.taAuta, "Vozidlo", kKnihaJizd, kVozidla,
                        [&dm = m_dm](const QString &vozidlo) { RebuildVehicleFigures(dm, vozidlo); }},
                       vehicles);
}
