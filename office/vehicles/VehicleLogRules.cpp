/*
 * Connects the tables of vehicles, trips and routes to their rules and works out default values
 * for a trip's fields. Vehicles and routes get their rights, record checks and filling of empty
 * fields here, while trips get only their calculated columns, as their saving is ruled by
 * TTripRules. The calculated columns are added in BeforeOpen, so HookVehicleLog has to run before
 * the tables open. The handlers keep references to the data module and its company, which must
 * therefore outlive them.
 */
#include "office/vehicles/VehicleLogRules.h"

#include "office/DataModK.h"
#include "office/vehicles/VehicleFigures.h"
#include "office/vehicles/VehicleLogChecks.h"
#include "office/vehicles/VehicleLookups.h"

#include "ledger/DataModL.h"
#include "ledger/LedgerLookups.h"
#include "ledger/NamedFields.h"
#include "ledger/codelists/CalcFields.h"
#include "ledger/codelists/CodeListChecks.h"

#include "data/Cascade.h"
#include "data/CompanyContext.h"
#include "data/Nesrovnalosti.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/sys/Exception.h"

#include <optional>

namespace {

constexpr int kEntityVozidla = 6110;
constexpr int kEntityCesty = 6120;

const QString kKnihaJizd = QStringLiteral("Kniha jízd");
const QString kVozidla = QStringLiteral("Vozidla");
const QString kCesty = QStringLiteral("Opakované cesty");

// The checks of a whole record into the run's check lists, the warnings only without errors; shown
// unless a cascaded update runs (or always), refused when the user goes back to the record.
void checkBeforeStore(const TCompanyContext &company, const QString &caption, bool alwaysShow,
                      const std::function<bool(TCheckList &)> &errors,
                      const std::function<bool(TCheckList &)> &warnings)
{
    RunRecordCheck(company, [&](TCheckLists &lists) {
        if (!errors(lists.Errors))
            warnings(lists.Warnings);
    });
    // The run leaves its findings in the company's check lists, from where the window takes them.
    const TCheckLists &lists = company.CheckLists();
    // A true answer from the window means going back to the record, and Abort then stops the post.
    // During a cascade with alwaysShow false the window is skipped and the refusal with it, so the
    // record is stored whatever the checks found.
    if ((alwaysShow || IsCascadeIdle()) && ShowNesrovnalosti(caption, lists.Errors, lists.Warnings))
        Abort();
}

void calcTrip(TdmK &dm, TDataSet &t)
{
    // A trip may name a vehicle that is not found; its name then stays empty and its consumption
    // is 0.
    const std::optional<TVehicle> v = ReadVehicle(dm, FieldText(t, "Vozidlo"));
    FieldOf(t, "caTamZpet").SetAsInteger(FieldOf(t, "TamZpet").AsBoolean() ? 2 : 1);
    TdmL *ledger = dm.Ledger();
    const QString ridic = FieldText(t, "Ridic");
    FieldOf(t, "CaJmenoRidice").SetAsString(ledger && !ridic.isEmpty() ? GetAdresyCeleJmeno(*ledger, ridic) : QString());
    FieldOf(t, "CaNazevAuta").SetAsString(v ? v->Nazev : QString());
    const double vzdalenost = FieldNumber(t, "Vzdalenost");
    // The average is per 100 km: 6.5 over a distance of 85 gives 5.525.
    FieldOf(t, "CaSpotreba").SetAsFloat((v ? v->PrumSpotreba : 0) * vzdalenost / 100);
    const double phm = FieldNumber(t, "PHM");
    // The price of one unit of fuel: 1900 paid for 50 gives 38. Without fuel the result is 0,
    // which also avoids dividing by zero.
    FieldOf(t, "caCenaPaliva").SetAsFloat(phm > 0 ? FieldNumber(t, "PlacenoPHM") / phm : 0);
    FieldOf(t, "caCelkemNahrady")
        .SetAsFloat(CalcJizdyNahrady(FieldOf(t, "Soukrome").AsBoolean(), vzdalenost, FieldNumber(t, "NahradyKm"),
                                     FieldNumber(t, "NakladyPHM"), FieldNumber(t, "Stravne"), FieldNumber(t, "Naklady")));
    const TField &prijezd = FieldOf(t, "DatumPrij");
    const TField &casPrijezdu = FieldOf(t, "CasPrijezdu");
    const TField &casOdjezdu = FieldOf(t, "CasOdjezdu");
    // A duration needs both dates and both times. If one is missing, the two duration fields are
    // left unset, so anything calculated below this point would be skipped as well.
    if (prijezd.IsNull() || casPrijezdu.IsNull() || casOdjezdu.IsNull() || FieldOf(t, "Datum").IsNull())
        return;
    const QDateTime departure(FieldOf(t, "Datum").AsDateTime().date(), casOdjezdu.AsDateTime().time());
    const QDateTime arrival(prijezd.AsDateTime().date(), casPrijezdu.AsDateTime().time());
    // Stored as a fraction of a day: 8 hours 50 minutes are 31800 seconds, about 0.368.
    FieldOf(t, "caDobaCesty").SetAsFloat(departure.secsTo(arrival) / 86400.0);
    FieldOf(t, "caZobrDoba").SetAsString(TripDurationText(departure, arrival));
}

QString kategorieName(const QString &code)
{
    if (code == u"M")
        return QStringLiteral("Motocykl");
    if (code == u"O")
        return QStringLiteral("Osobní vozidlo");
    if (code == u"N")
        return QStringLiteral("Nákladní vozidlo");
    if (code == u"Z")
        return QStringLiteral("Zvláštní vozidlo");
    // An unknown code gives an empty name; such a code can be stored, since CheckAutaWarnings only
    // warns of it.
    return {};
}

void hookVehicles(TdmK &dm)
{
    TFTable &t = *dm.taAuta;
    const TCompanyContext &company = dm.Company();
    // The names must match those that OnCalcFields fills in below.
    t.BeforeOpen = [](TDataSet &ds) {
        AddCalcFields(static_cast<TTable &>(ds), {{"caJmenoRidice", ftString, 60}, {"caNazevKategorie", ftString, 20}});
    };
    t.OnNewRecord = [](TDataSet &ds) {
        FieldOf(ds, "Soukrome").SetAsBoolean(false);
        FieldOf(ds, "Napravy").SetAsInteger(2);
    };
    t.BeforeInsert = [&company](TDataSet &) { company.RequireAppend(kEntityVozidla); };
    t.BeforeEdit = [&company](TDataSet &ds) { company.RequireEdit(kEntityVozidla, ds); };
    t.BeforeDelete = [&dm, &company](TDataSet &ds) {
        // The right to delete is tested first, so a user without it is refused before the trips
        // are searched.
        company.RequireFull(kEntityVozidla);
        // Trips refer to their vehicle by this code, so deleting a vehicle in use would leave them
        // pointing at nothing.
        if (RowExists(*dm.taJizdy, {QStringLiteral("Vozidlo")}, {FieldText(ds, "Vozidlo")})) {
            ShowErrorMsg(kVozidla,
                         QStringLiteral("Nelze smazat položku, protože existují záznamy v souboru %1").arg(kKnihaJizd));
            Abort();
        }
    };
    t.BeforePost = [&dm](TDataSet &ds) {
        checkBeforeStore(
            dm.Company(), kVozidla, false,
            [&dm](TCheckList &errors) { return CheckAutaErrors(dm, dm.Ledger(), errors); },
            [&dm](TCheckList &warnings) { return CheckAutaWarnings(dm, warnings); });
        // Runs only once the checks let the record through, so a refused record keeps its empty
        // fields as the user left them.
        TdmK::InitNullFields(ds);
    };
    t.OnCalcFields = [&dm](TDataSet &ds) {
        TdmL *ledger = dm.Ledger();
        const QString ridic = FieldText(ds, "Ridic");
        FieldOf(ds, "caJmenoRidice")
            .SetAsString(ledger && !ridic.isEmpty() ? GetAdresyCeleJmeno(*ledger, ridic) : QString());
        FieldOf(ds, "caNazevKategorie").SetAsString(kategorieName(FieldText(ds, "Kategorie")));
    };
}

void hookTrips(TdmK &dm)
{
    TFTable &t = *dm.taJizdy;
    // Each field that calcTrip sets has to be listed here, or it would not be found when the first
    // trip is calculated.
    t.BeforeOpen = [](TDataSet &ds) {
        AddCalcFields(static_cast<TTable &>(ds),
                      {{"CaSpotreba", ftFloat}, {"CaNazevAuta", ftString, 20}, {"CaJmenoRidice", ftString, 60},
                       {"caCenaPaliva", ftFloat}, {"caCelkemNahrady", ftFloat}, {"caTamZpet", ftInteger},
                       {"caDobaCesty", ftFloat}, {"caZobrDoba", ftString, 12}});
    };
    // The insert, edit, delete and post events of the trips are not set here: TTripRules sets them
    // or, without a ledger, RefuseWithoutLedger does.
    t.OnCalcFields = [&dm](TDataSet &ds) { calcTrip(dm, ds); };
}

void hookRoutes(TdmK &dm)
{
    TFTable &t = *dm.taCesty;
    const TCompanyContext &company = dm.Company();
    t.OnNewRecord = [](TDataSet &ds) { FieldOf(ds, "TamZpet").SetAsBoolean(false); };
    t.BeforeInsert = [&company](TDataSet &) { company.RequireAppend(kEntityCesty); };
    t.BeforeEdit = [&company](TDataSet &ds) { company.RequireEdit(kEntityCesty, ds); };
    // a route in use may go: the trips keep their own copies of its texts
    t.BeforeDelete = [&company](TDataSet &) { company.RequireFull(kEntityCesty); };
    t.BeforePost = [&dm](TDataSet &ds) {
        // Unlike the vehicles, routes pass true, so their errors are shown and can refuse the
        // record during a cascade too. They have no warnings, hence the constant false.
        checkBeforeStore(
            dm.Company(), kCesty, true, [&dm](TCheckList &errors) { return CheckCestyErrors(dm, errors); },
            [](TCheckList &) { return false; });
        TdmK::InitNullFields(ds);
    };
}

} // namespace

void HookVehicleLog(TdmK &dm)
{
    hookVehicles(dm);
    hookTrips(dm);
    hookRoutes(dm);
}

// Only answers with a value and writes nothing to the trip. A field without a rule of its own gets
// its present value back.
QVariant GetJizdyDefault(TdmK &dm, const TField &field)
{
    const TDataSet &t = *dm.taJizdy;
    const QString name = field.FieldName();
    const auto is = [&name](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    const std::optional<TVehicle> v = ReadVehicle(dm, FieldText(t, "Vozidlo"));
    // The arrival reading and the distance are each derived from the other: 12000 plus 85 gives
    // 12085, and below 12085 minus 12000 gives 85. The field asked about is therefore not used in
    // its own default.
    if (is("KonStavTachometru"))
        return FieldOf(t, "PocStavTachometru").AsInteger() + FieldOf(t, "Vzdalenost").AsInteger();
    if (is("Odkud") || is("Kam") || is("Pres") || is("Ucel") || is("TamZpet")) {
        const std::optional<TRoute> r = ReadRoute(dm, FieldText(t, "Cesta"));
        // Answered before the test for a missing route, because this field needs a false where the
        // text fields need an empty string.
        if (is("TamZpet"))
            return r ? r->TamZpet : false;
        if (!r)
            return QString();
        return is("Odkud") ? r->Odkud : is("Kam") ? r->Kam : is("Pres") ? r->Pres : r->Ucel;
    }
    if (is("NahradyKm"))
        return v ? v->Sazba : 0.0;
    // The same starting reading that a trip takes over when its vehicle is chosen, or 0 when the
    // vehicle is not found.
    if (is("PocStavTachometru"))
        return v ? StartingOdometer(*v) : 0;
    if (is("Vzdalenost"))
        return FieldOf(t, "KonStavTachometru").AsInteger() - FieldOf(t, "PocStavTachometru").AsInteger();
    return field.Value();
}
