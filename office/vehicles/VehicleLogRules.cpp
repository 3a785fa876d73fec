#include "office/vehicles/VehicleLogRules.h"

#include "office/DataModK.h"
#include "ledger/RunningFigures.h"
#include "office/vehicles/VehicleFigures.h"
#include "office/vehicles/VehicleLogChecks.h"

#include "ledger/DataModL.h"
#include "ledger/LedgerLookups.h"
#include "ledger/NamedFields.h"
#include "ledger/codelists/CalcFields.h"
#include "ledger/codelists/CodeListChecks.h"

#include "data/Cascade.h"
#include "data/CompanyContext.h"
#include "data/DataModLsys.h"
#include "data/Nesrovnalosti.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

constexpr int kEntityKnihaJizd = 6030;
constexpr int kEntityVozidla = 6110;
constexpr int kEntityCesty = 6120;

const QString kKnihaJizd = QStringLiteral("Kniha jízd");
const QString kVozidla = QStringLiteral("Vozidla");
const QString kCesty = QStringLiteral("Opakované cesty");

// What the trip rules remember between the start of an edit and its end.
struct TTripEdit
{
    std::optional<bool> TamZpet; // the round-trip state the switch last saw; none: nothing remembered
    QString VozidloOld;          // the vehicle at the start of the edit; empty for a new trip
    bool Switching = false;      // a take-over is setting the round trip itself
};

struct TVehicle
{
    qint64 PocStavKm = 0, KonStavTach = 0;
    QString Ridic, Nazev;
    double Sazba = 0, PrumSpotreba = 0;
};

std::optional<TVehicle> readVehicle(TdmK &dm, const QString &vozidlo)
{
    if (vozidlo.isEmpty())
        return std::nullopt;
    TSqlStatement read(*dm.taAuta->Database(),
                       QStringLiteral("SELECT PocStavKm, KonStavTach, Ridic, Sazba, Nazev, PrumSpotreba FROM %1 "
                                      "WHERE Vozidlo = ?")
                           .arg(GetSqlTableName(*dm.taAuta)));
    read.bind(1, vozidlo);
    if (!read.step())
        return std::nullopt;
    return TVehicle{read.columnInt64(0), read.columnInt64(1), read.column(2).toString(),
                    read.column(4).toString(), read.column(3).toDouble(), read.column(5).toDouble()};
}

struct TRoute
{
    QString Odkud, Kam, Pres, Ucel;
    bool TamZpet = false;
    double Vzdalenost = 0;
};

std::optional<TRoute> readRoute(TdmK &dm, const QString &cesta)
{
    if (cesta.isEmpty())
        return std::nullopt;
    TSqlStatement read(*dm.taCesty->Database(),
                       QStringLiteral("SELECT Odkud, Kam, Pres, Ucel, TamZpet, Vzdalenost FROM %1 WHERE Cesta = ?")
                           .arg(GetSqlTableName(*dm.taCesty)));
    read.bind(1, cesta);
    if (!read.step())
        return std::nullopt;
    return TRoute{read.column(0).toString(), read.column(1).toString(), read.column(2).toString(),
                  read.column(3).toString(), read.column(4).toBool(), read.column(5).toDouble()};
}

// The departure odometer a trip of the vehicle starts from.
qint64 startingOdometer(const TVehicle &v)
{
    return std::max(v.KonStavTach, v.PocStavKm);
}

void refuseWithUnsavedLists(TdmK &dm)
{
    if (dm.CheckUnsavedLists())
        Abort();
}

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
    const TCheckLists &lists = company.CheckLists();
    if ((alwaysShow || IsCascadeIdle()) && ShowNesrovnalosti(caption, lists.Errors, lists.Warnings))
        Abort();
}

void setOdometerFromDistance(TDataSet &t)
{
    FieldOf(t, "KonStavTachometru")
        .SetAsInteger(FieldOf(t, "PocStavTachometru").AsInteger() + FieldOf(t, "Vzdalenost").AsInteger());
}

void takeOverVehicle(TdmK &dm, TDataSet &t)
{
    const std::optional<TVehicle> v = readVehicle(dm, FieldText(t, "Vozidlo"));
    if (!v)
        return;
    FieldOf(t, "PocStavTachometru").SetAsInteger(startingOdometer(*v));
    FieldOf(t, "Ridic").SetAsString(v->Ridic);
    FieldOf(t, "NahradyKm").SetAsFloat(v->Sazba);
}

// The round trip doubles the distance, its end halves it (the remainder dropped), so switching twice
// gives back an even distance.
void roundTripSwitched(TTripEdit &edit, TDataSet &t)
{
    const bool now = FieldOf(t, "TamZpet").AsBoolean();
    const bool before = edit.TamZpet.value_or(false);
    TField &vzdalenost = FieldOf(t, "Vzdalenost");
    if (!vzdalenost.IsNull() && before != now)
        vzdalenost.SetAsInteger(now ? vzdalenost.AsInteger() * 2 : vzdalenost.AsInteger() / 2);
    if (edit.TamZpet)
        edit.TamZpet = now;
}

void takeOverRoute(TdmK &dm, TDataSet &t)
{
    const std::optional<TRoute> r = readRoute(dm, FieldText(t, "Cesta"));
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

void calcTrip(TdmK &dm, TDataSet &t)
{
    const std::optional<TVehicle> v = readVehicle(dm, FieldText(t, "Vozidlo"));
    FieldOf(t, "caTamZpet").SetAsInteger(FieldOf(t, "TamZpet").AsBoolean() ? 2 : 1);
    TdmL *ledger = dm.Ledger();
    const QString ridic = FieldText(t, "Ridic");
    FieldOf(t, "CaJmenoRidice").SetAsString(ledger && !ridic.isEmpty() ? GetAdresyCeleJmeno(*ledger, ridic) : QString());
    FieldOf(t, "CaNazevAuta").SetAsString(v ? v->Nazev : QString());
    const double vzdalenost = FieldNumber(t, "Vzdalenost");
    FieldOf(t, "CaSpotreba").SetAsFloat((v ? v->PrumSpotreba : 0) * vzdalenost / 100);
    const double phm = FieldNumber(t, "PHM");
    FieldOf(t, "caCenaPaliva").SetAsFloat(phm > 0 ? FieldNumber(t, "PlacenoPHM") / phm : 0);
    FieldOf(t, "caCelkemNahrady")
        .SetAsFloat(CalcJizdyNahrady(FieldOf(t, "Soukrome").AsBoolean(), vzdalenost, FieldNumber(t, "NahradyKm"),
                                     FieldNumber(t, "NakladyPHM"), FieldNumber(t, "Stravne"), FieldNumber(t, "Naklady")));
    const TField &prijezd = FieldOf(t, "DatumPrij");
    const TField &casPrijezdu = FieldOf(t, "CasPrijezdu");
    const TField &casOdjezdu = FieldOf(t, "CasOdjezdu");
    if (prijezd.IsNull() || casPrijezdu.IsNull() || casOdjezdu.IsNull() || FieldOf(t, "Datum").IsNull())
        return;
    const QDateTime departure(FieldOf(t, "Datum").AsDateTime().date(), casOdjezdu.AsDateTime().time());
    const QDateTime arrival(prijezd.AsDateTime().date(), casPrijezdu.AsDateTime().time());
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
    return {};
}

void hookVehicles(TdmK &dm)
{
    TFTable &t = *dm.taAuta;
    const TCompanyContext &company = dm.Company();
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
        company.RequireFull(kEntityVozidla);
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
    const TCompanyContext &company = dm.Company();
    auto edit = std::make_shared<TTripEdit>();
    t.BeforeOpen = [](TDataSet &ds) {
        AddCalcFields(static_cast<TTable &>(ds),
                      {{"CaSpotreba", ftFloat}, {"CaNazevAuta", ftString, 20}, {"CaJmenoRidice", ftString, 60},
                       {"caCenaPaliva", ftFloat}, {"caCelkemNahrady", ftFloat}, {"caTamZpet", ftInteger},
                       {"caDobaCesty", ftFloat}, {"caZobrDoba", ftString, 12}});
    };
    t.AfterOpen = [&dm, edit](TDataSet &ds) {
        FieldOf(ds, "Vozidlo").OnChange = [&dm](TField &f) {
            if (!f.AsString().isEmpty())
                takeOverVehicle(dm, *f.DataSet());
        };
        FieldOf(ds, "Cesta").OnChange = [&dm](TField &f) {
            if (!f.AsString().isEmpty())
                takeOverRoute(dm, *f.DataSet());
        };
        FieldOf(ds, "Vzdalenost").OnChange = [](TField &f) { setOdometerFromDistance(*f.DataSet()); };
        FieldOf(ds, "TamZpet").OnChange = [edit](TField &f) { roundTripSwitched(*edit, *f.DataSet()); };
    };
    t.OnNewRecord = [&dm, &company, edit](TDataSet &ds) {
        const QString vybrane = SelectedVozidlo(dm);
        if (!vybrane.isEmpty() && FieldText(ds, "Vozidlo").isEmpty())
            FieldOf(ds, "Vozidlo").SetAsString(vybrane);
        else if (!FieldText(ds, "Vozidlo").isEmpty())
            takeOverVehicle(dm, ds);
        TField &klic = FieldOf(ds, "Klic");
        if (klic.IsNull())
            if (TdmLsys *lsys = company.Lsys())
                klic.SetAsInteger(lsys->KeyGenNext(dm.taJizdy->TableName()));
        edit->TamZpet = false;
        edit->VozidloOld.clear();
        FieldOf(ds, "Soukrome").SetAsBoolean(company.IsDomacnost());
        FieldOf(ds, "TamZpet").SetAsBoolean(true);
        FieldOf(ds, "Prives").SetAsBoolean(false);
    };
    t.BeforeInsert = [&dm, &company](TDataSet &) {
        company.RequireAppend(kEntityKnihaJizd);
        refuseWithUnsavedLists(dm);
        if (SelectedVozidlo(dm).isEmpty()) {
            ShowErrorMsg(kKnihaJizd, QStringLiteral("Nový záznam nelze pořídit bez výběru vozidla. Vyberte vozidlo v "
                                                    "obsahu (Alt+B)."));
            Abort();
        }
    };
    t.BeforeEdit = [&dm, &company, edit](TDataSet &ds) {
        company.RequireEdit(kEntityKnihaJizd, ds);
        refuseWithUnsavedLists(dm);
        edit->TamZpet = FieldOf(ds, "TamZpet").AsBoolean();
        edit->VozidloOld = FieldText(ds, "Vozidlo");
    };
    t.BeforePost = [&dm, edit](TDataSet &ds) {
        refuseWithUnsavedLists(dm);
        checkBeforeStore(
            dm.Company(), kKnihaJizd, false,
            [&dm](TCheckList &errors) { return CheckJizdyErrors(dm, errors, nullptr); },
            [&dm](TCheckList &warnings) { return CheckJizdyWarnings(dm, dm.Ledger(), warnings, nullptr); });
        TdmK::InitNullFields(ds);
        KeepTripVehicleFigures(dm, {edit->VozidloOld, FieldText(ds, "Vozidlo")});
    };
    t.AfterPost = [&dm](TDataSet &) { ShowRunningFigures(*dm.taAuta); };
    t.BeforeDelete = [&dm, &company](TDataSet &ds) {
        company.RequireFull(kEntityKnihaJizd);
        refuseWithUnsavedLists(dm);
        KeepTripVehicleFigures(dm, {FieldText(ds, "Vozidlo")});
    };
    t.AfterDelete = [&dm](TDataSet &) { ShowRunningFigures(*dm.taAuta); };
    t.OnIsInDTInterval = [&dm](TFTable &table, bool &isIn) {
        TdmL *ledger = dm.Ledger();
        isIn = !ledger || ledger->IsFieldInZpracObdobi(FieldOf(table, "Datum"));
    };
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
        checkBeforeStore(
            dm.Company(), kCesty, true, [&dm](TCheckList &errors) { return CheckCestyErrors(dm, errors); },
            [](TCheckList &) { return false; });
        TdmK::InitNullFields(ds);
    };
}

} // namespace

void KeepTripVehicleFigures(TdmK &dm, const QStringList &vehicles)
{
    KeepRunningFigures(*dm.taJizdy,
                       {*dm.taAuta, "Vozidlo", kKnihaJizd, kVozidla,
                        [&dm](const QString &vozidlo) { RebuildVehicleFigures(dm, vozidlo); }},
                       vehicles);
}

void HookVehicleLog(TdmK &dm)
{
    hookVehicles(dm);
    hookTrips(dm);
    hookRoutes(dm);
}

QVariant GetJizdyDefault(TdmK &dm, const TField &field)
{
    const TDataSet &t = *dm.taJizdy;
    const QString name = field.FieldName();
    const auto is = [&name](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    const std::optional<TVehicle> v = readVehicle(dm, FieldText(t, "Vozidlo"));
    if (is("KonStavTachometru"))
        return FieldOf(t, "PocStavTachometru").AsInteger() + FieldOf(t, "Vzdalenost").AsInteger();
    if (is("Odkud") || is("Kam") || is("Pres") || is("Ucel") || is("TamZpet")) {
        const std::optional<TRoute> r = readRoute(dm, FieldText(t, "Cesta"));
        if (is("TamZpet"))
            return r ? r->TamZpet : false;
        if (!r)
            return QString();
        return is("Odkud") ? r->Odkud : is("Kam") ? r->Kam : is("Pres") ? r->Pres : r->Ucel;
    }
    if (is("NahradyKm"))
        return v ? v->Sazba : 0.0;
    if (is("PocStavTachometru"))
        return v ? startingOdometer(*v) : 0;
    if (is("Vzdalenost"))
        return FieldOf(t, "KonStavTachometru").AsInteger() - FieldOf(t, "PocStavTachometru").AsInteger();
    return field.Value();
}
