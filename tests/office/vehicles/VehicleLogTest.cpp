#include "tests/support/RefusedWrite.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/ShownDiscrepancies.h"
#include "office/forms/OfficeModule.h"
#include "tests/support/StockProgram.h"

#include "office/DataModK.h"
#include "office/RegisterOffice.h"
#include "office/vehicles/VehicleFigures.h"
#include "office/vehicles/VehicleLogChecks.h"
#include "office/upkeep/OfficeUpkeep.h"
#include "office/upkeep/OfficeYearEnd.h"
#include "office/vehicles/RepeatedTrips.h"
#include "office/vehicles/VehicleLogRules.h"

#include "data/Cascade.h"

#include "ledger/DataModL.h"
#include "tests/support/RecordedUpkeepItem.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/ui/MessageService.h"

#include <QTime>

namespace {

// The program with the office module and a new company open; the trips are shown for the vehicle the
// vehicles table stands on, as the log's tree shows them.
class VehicleLog : public StockProgram
{
protected:
    void SetUp() override
    {
        StockProgram::SetUp();
        RegisterOffice();
    }
    void TearDown() override { UnregisterOffice(); }

    void inLog(const std::function<void(TdmK &)> &body)
    {
        inCompany("P", [&] {
            TdmK &dm = *OfficeModule();
            dm.SetConfirmUsr(false, false);
            TDataSource vehicles;
            vehicles.SetDataSet(dm.taAuta);
            dm.taJizdy->SetMasterFields(QStringLiteral("Vozidlo"));
            dm.taJizdy->SetMasterSource(&vehicles);
            body(dm);
            dm.taJizdy->SetMasterSource(nullptr);
        });
    }

    static void addVehicle(TdmK &dm, const QString &code, int pocStavKm, double sazba = 0)
    {
        TFTable &t = *dm.taAuta;
        t.Append();
        t.FieldByName(QStringLiteral("Vozidlo"))->SetAsString(code);
        t.FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("Škoda ") + code);
        t.FieldByName(QStringLiteral("PocStavKm"))->SetAsInteger(pocStavKm);
        t.FieldByName(QStringLiteral("Sazba"))->SetAsFloat(sazba);
        t.Post();
    }
    // A trip of the vehicle the table stands on: its key.
    static int addTrip(TdmK &dm, const QDate &datum, int km, const QTime &odjezd = QTime(8, 0))
    {
        TFTable &t = *dm.taJizdy;
        t.Append();
        t.FieldByName(QStringLiteral("Datum"))->SetValue(datum);
        t.FieldByName(QStringLiteral("CasOdjezdu"))->SetValue(odjezd);
        t.FieldByName(QStringLiteral("Vzdalenost"))->SetAsInteger(km);
        t.FieldByName(QStringLiteral("PHM"))->SetAsFloat(km / 10.0);
        t.FieldByName(QStringLiteral("PlacenoPHM"))->SetAsFloat(km * 3.5);
        t.Post();
        return t.FieldByName(QStringLiteral("Klic"))->AsInteger();
    }
    static void select(TdmK &dm, const QString &vozidlo)
    {
        ASSERT_TRUE(dm.taAuta->Locate(QStringLiteral("Vozidlo"), vozidlo));
    }
    // The vehicle's odometer, km, fuel and paid, as stored.
    static QString vehicleFigures(TdmK &dm, const QString &vozidlo)
    {
        TDatabase &db = *dm.dbS();
        const auto v = [&](const char *column) {
            return db.SelectValue(QStringLiteral("SELECT %1 FROM KAUTA WHERE Vozidlo = ?").arg(QLatin1String(column)),
                                  {vozidlo});
        };
        return QStringLiteral("%1 km, ujeto %2, %3 l, %4 Kč")
            .arg(v("KonStavTach").toLongLong())
            .arg(v("CelkemUjeteKm").toLongLong())
            .arg(v("CelkemCerpano").toDouble())
            .arg(v("Celkem").toDouble());
    }
    static bool locateTrip(TdmK &dm, int klic)
    {
        return dm.taJizdy->Locate(QStringLiteral("Klic"), klic);
    }
};

TEST(VehicleFigures, AllowancesAndDurations)
{
    EXPECT_DOUBLE_EQ(CalcJizdyNahrady(true, 120, 4.2, 50, 100, 30), 0);
    EXPECT_DOUBLE_EQ(CalcJizdyNahrady(false, 120, 4.2, 50, 100, 0), 654);
    struct
    {
        const char *name;
        QDateTime from, to;
        const char *shown;
    } durations[] = {
        {"across midnight", {QDate(2026, 3, 2), QTime(22, 0)}, {QDate(2026, 3, 3), QTime(2, 30)}, "   4:30"},
        {"within an hour", {QDate(2026, 3, 2), QTime(9, 5)}, {QDate(2026, 3, 2), QTime(9, 50)}, "   0:45"},
        {"two days", {QDate(2026, 3, 2), QTime(6, 0)}, {QDate(2026, 3, 4), QTime(7, 1)}, "  49:01"},
    };
    for (const auto &d : durations) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(TripDurationText(d.from, d.to), QString::fromLatin1(d.shown));
    }
}

TEST_F(VehicleLog, ANewTripStartsFromTheVehicle)
{
    inLog([&](TdmK &dm) {
        addVehicle(dm, QStringLiteral("A1"), 10000, 4.2);
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE KAUTA SET KonStavTach = 12500 WHERE Vozidlo = 'A1'"));
        addVehicle(dm, QStringLiteral("A2"), 10000);
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE KAUTA SET KonStavTach = 9000 WHERE Vozidlo = 'A2'"));
        dm.taAuta->Refresh();
        for (const auto &[vozidlo, start] : {std::pair{"A1", 12500}, std::pair{"A2", 10000}}) {
            SCOPED_TRACE(vozidlo);
            select(dm, QString::fromLatin1(vozidlo));
            dm.taJizdy->Append();
            EXPECT_EQ(dm.taJizdy->FieldByName(QStringLiteral("Vozidlo"))->AsString(), QString::fromLatin1(vozidlo));
            EXPECT_EQ(dm.taJizdy->FieldByName(QStringLiteral("PocStavTachometru"))->AsInteger(), start);
            EXPECT_TRUE(dm.taJizdy->FieldByName(QStringLiteral("TamZpet"))->AsBoolean());
            EXPECT_FALSE(dm.taJizdy->FieldByName(QStringLiteral("Soukrome"))->AsBoolean());
            dm.taJizdy->Cancel();
        }
        select(dm, QStringLiteral("A1"));
        dm.taJizdy->Append();
        EXPECT_DOUBLE_EQ(dm.taJizdy->FieldByName(QStringLiteral("NahradyKm"))->AsFloat(), 4.2);
        dm.taJizdy->Cancel();
    });
}

TEST_F(VehicleLog, TheRoundTripHalvesAndDoublesTheDistance)
{
    inLog([&](TdmK &dm) {
        addVehicle(dm, QStringLiteral("A1"), 1000);
        select(dm, QStringLiteral("A1"));
        TFTable &t = *dm.taJizdy;
        t.Append();
        TField &km = *t.FieldByName(QStringLiteral("Vzdalenost"));
        TField &tamZpet = *t.FieldByName(QStringLiteral("TamZpet"));
        km.SetAsInteger(35);
        EXPECT_EQ(t.FieldByName(QStringLiteral("KonStavTachometru"))->AsInteger(), 1035);
        tamZpet.SetAsBoolean(false);
        EXPECT_EQ(km.AsInteger(), 17);
        tamZpet.SetAsBoolean(true);
        EXPECT_EQ(km.AsInteger(), 34);
        EXPECT_EQ(t.FieldByName(QStringLiteral("KonStavTachometru"))->AsInteger(), 1034);
        t.Cancel();
    });
}

TEST_F(VehicleLog, ARouteGivesItsTextsAndExactlyItsDistance)
{
    inLog([&](TdmK &dm) {
        addVehicle(dm, QStringLiteral("A1"), 1000);
        TFTable &cesty = *dm.taCesty;
        cesty.Append();
        cesty.FieldByName(QStringLiteral("Cesta"))->SetAsString(QStringLiteral("BRNO"));
        cesty.FieldByName(QStringLiteral("Odkud"))->SetAsString(QStringLiteral("Praha"));
        cesty.FieldByName(QStringLiteral("Kam"))->SetAsString(QStringLiteral("Brno"));
        cesty.FieldByName(QStringLiteral("Ucel"))->SetAsString(QStringLiteral("Jednání"));
        cesty.FieldByName(QStringLiteral("Vzdalenost"))->SetAsFloat(205.5);
        cesty.FieldByName(QStringLiteral("TamZpet"))->SetAsBoolean(false);
        cesty.Post();
        select(dm, QStringLiteral("A1"));
        TFTable &t = *dm.taJizdy;
        t.Append();
        t.FieldByName(QStringLiteral("Vzdalenost"))->SetAsInteger(40);
        t.FieldByName(QStringLiteral("Cesta"))->SetAsString(QStringLiteral("BRNO"));
        EXPECT_EQ(t.FieldByName(QStringLiteral("Kam"))->AsString(), QStringLiteral("Brno"));
        EXPECT_EQ(t.FieldByName(QStringLiteral("Ucel"))->AsString(), QStringLiteral("Jednání"));
        EXPECT_FALSE(t.FieldByName(QStringLiteral("TamZpet"))->AsBoolean());
        EXPECT_EQ(t.FieldByName(QStringLiteral("Vzdalenost"))->AsInteger(), 206); // halves to the even number
        EXPECT_EQ(t.FieldByName(QStringLiteral("KonStavTachometru"))->AsInteger(), 1206);
        t.Cancel();
    });
}

// The odometer follows the latest trip and the sums the remaining trips, whichever trip is edited or
// deleted.
TEST_F(VehicleLog, TheVehicleFollowsItsLatestTripAndItsRemainingTrips)
{
    inLog([&](TdmK &dm) {
        addVehicle(dm, QStringLiteral("A1"), 1000);
        select(dm, QStringLiteral("A1"));
        const int first = addTrip(dm, QDate(2026, 3, 2), 100);
        addTrip(dm, QDate(2026, 3, 5), 50);
        const int last = addTrip(dm, QDate(2026, 3, 5), 20, QTime(15, 0));
        EXPECT_EQ(vehicleFigures(dm, QStringLiteral("A1")), QStringLiteral("1170 km, ujeto 170, 17 l, 595 Kč"));

        ASSERT_TRUE(locateTrip(dm, first));
        dm.taJizdy->Edit();
        dm.taJizdy->FieldByName(QStringLiteral("Poznamka"))->SetAsString(QStringLiteral("opraveno"));
        dm.taJizdy->Post();
        EXPECT_EQ(vehicleFigures(dm, QStringLiteral("A1")), QStringLiteral("1170 km, ujeto 170, 17 l, 595 Kč"));

        ASSERT_TRUE(locateTrip(dm, last));
        dm.taJizdy->Delete();
        EXPECT_EQ(vehicleFigures(dm, QStringLiteral("A1")), QStringLiteral("1150 km, ujeto 150, 15 l, 525 Kč"));

        ASSERT_TRUE(locateTrip(dm, first));
        dm.taJizdy->Delete();
        EXPECT_EQ(vehicleFigures(dm, QStringLiteral("A1")), QStringLiteral("1150 km, ujeto 50, 5 l, 175 Kč"));

        while (!dm.taJizdy->IsEmpty())
            dm.taJizdy->Delete();
        EXPECT_EQ(vehicleFigures(dm, QStringLiteral("A1")), QStringLiteral("1000 km, ujeto 0, 0 l, 0 Kč"));
    });
}

TEST_F(VehicleLog, ATripOutsideTheTrackedPeriodMovesOnlyTheOdometer)
{
    inLog([&](TdmK &dm) {
        dm.Ledger()->dbS()->ExecSQL(QStringLiteral("UPDATE LFIRMA SET SledovaneObdobiOd = ?, SledovaneObdobiDo = ?"),
                                    {QDate(2026, 1, 1), QDate(2026, 12, 31)});
        dm.Ledger()->taFirma->Refresh();
        addVehicle(dm, QStringLiteral("A1"), 1000);
        select(dm, QStringLiteral("A1"));
        addTrip(dm, QDate(2026, 6, 1), 100);
        addTrip(dm, QDate(2027, 1, 4), 30);
        EXPECT_EQ(vehicleFigures(dm, QStringLiteral("A1")), QStringLiteral("1130 km, ujeto 100, 10 l, 350 Kč"));
    });
}

TEST_F(VehicleLog, WhatMayGoAndWhatMayNot)
{
    inLog([&](TdmK &dm) {
        addVehicle(dm, QStringLiteral("A1"), 1000);
        addVehicle(dm, QStringLiteral("A2"), 1000);
        select(dm, QStringLiteral("A1"));
        addTrip(dm, QDate(2026, 3, 2), 100);
        dm.taCesty->Append();
        dm.taCesty->FieldByName(QStringLiteral("Cesta"))->SetAsString(QStringLiteral("BRNO"));
        dm.taCesty->Post();

        EXPECT_THROW(dm.taAuta->Delete(), EAbort);
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Nelze smazat položku, protože existují záznamy v souboru Kniha jízd"));
        ASSERT_TRUE(dm.taCesty->Locate(QStringLiteral("Cesta"), QStringLiteral("BRNO")));
        dm.taCesty->Delete(); // the trips keep their own texts
        select(dm, QStringLiteral("A2"));
        dm.taAuta->Delete();
        EXPECT_FALSE(dm.taAuta->Locate(QStringLiteral("Vozidlo"), QStringLiteral("A2")));

        dm.taJizdy->SetMasterSource(nullptr);
        EXPECT_THROW(dm.taJizdy->Append(), EAbort);
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Nový záznam nelze pořídit bez výběru vozidla. Vyberte vozidlo v obsahu (Alt+B)."));
    });
}

TEST_F(VehicleLog, TripChecks)
{
    inLog([&](TdmK &dm) {
        addVehicle(dm, QStringLiteral("A1"), 1000);
        select(dm, QStringLiteral("A1"));
        TFTable &t = *dm.taJizdy;
        struct
        {
            const char *name;
            std::function<void()> change;
            const char *error, *warning;
        } cases[] = {
            {"a sound trip", [] {}, "", ""},
            {"arrival before departure",
             [&] { t.FieldByName(QStringLiteral("DatumPrij"))->SetValue(QDate(2026, 3, 1)); },
             "Datum příjezdu je menší než datum odjezdu. Změňte datum příjezdu", ""},
            {"odometer going back",
             [&] { t.FieldByName(QStringLiteral("KonStavTachometru"))->SetAsInteger(900); },
             "Konečný stav tachometru je menší než počáteční stav. Zkontrolujte a upravte počáteční a koncový stav "
             "tachometru.",
             ""},
            {"another vehicle than the chosen one",
             [&] { t.FieldByName(QStringLiteral("Vozidlo"))->SetAsString(QStringLiteral("XX")); },
             "V seznamu vozidel neexistuje vozidlo XX. Vyberte vozidlo ze seznamu.", ""},
            {"odometer and distance apart",
             [&] { t.FieldByName(QStringLiteral("KonStavTachometru"))->SetAsInteger(1080); }, "",
             "Existuje rozdíl mezi stavem tachometru a vzdáleností. Zkontrolujte a upravte stav tachometru nebo "
             "vzdálenost."},
            {"an unknown route", [&] { t.FieldByName(QStringLiteral("Cesta"))->SetAsString(QStringLiteral("NIKAM")); },
             "", "Zadaná cesta neexistuje v seznamu opakovaných cest. Změňte zkratku cesty"},
            {"an unknown driver", [&] { t.FieldByName(QStringLiteral("Ridic"))->SetAsString(QStringLiteral("NIKDO")); },
             "", "V adresáři firem nebo osob neexistuje řidič NIKDO. Vyberte řidiče z adresáře firem."},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            t.Append();
            t.FieldByName(QStringLiteral("Datum"))->SetValue(QDate(2026, 3, 2));
            t.FieldByName(QStringLiteral("Vzdalenost"))->SetAsInteger(100);
            c.change();
            TCheckList errors, warnings;
            // warnings are looked for only where there is no error
            if (!CheckJizdyErrors(dm, errors, nullptr))
                CheckJizdyWarnings(dm, dm.Ledger(), warnings, nullptr);
            EXPECT_EQ(errors.isEmpty() ? QString() : errors.front().Text, QString::fromUtf8(c.error));
            EXPECT_EQ(warnings.isEmpty() ? QString() : warnings.front().Text, QString::fromUtf8(c.warning));
            t.Cancel();
        }
    });
}

// The trips as stored, each with its vehicle, date, distance and odometers, in key order.
QStringList storedTrips(TdmK &dm)
{
    QStringList rows;
    TSqlStatement trips(*dm.dbS(), QStringLiteral("SELECT Vozidlo, Datum, Vzdalenost, PocStavTachometru, "
                                                  "KonStavTachometru FROM KJIZDY ORDER BY Klic"));
    while (trips.step())
        rows << QStringLiteral("%1 %2 %3 km %4-%5")
                    .arg(trips.column(0).toString(), trips.column(1).toDate().toString(QStringLiteral("d.M.")))
                    .arg(trips.columnInt64(2))
                    .arg(trips.columnInt64(3))
                    .arg(trips.columnInt64(4));
    return rows;
}

// A trip's save or delete whose vehicle's figures the engine refuses to write after the trip's own write,
// before the commit: the trip begun (Post or Delete then does the rest), the vehicle refused, and the
// figures of both vehicles once the refusal is gone and the trip is saved again.
struct TripFailureRow
{
    const char *name;
    std::function<void(TdmK &)> begin;
    bool deleting;
    const char *refused;
    const char *afterA1, *afterA2;
};

// A trip and its vehicles' running figures are one unit: a before-commit step that fails after the trip's
// write (the second vehicle's figures refused after the first one's were written) leaves neither the trip
// nor any vehicle's figures changed, the trip in edit as typed, and no transaction open; saved again, the
// trip is stored once with its figures.
TEST_F(VehicleLog, ATripIsStoredWithItsVehiclesFiguresOrNotAtAll)
{
    int added = 0;
    const TripFailureRow rows[] = {
        {"a new trip",
         [](TdmK &dm) {
             select(dm, QStringLiteral("A1"));
             TFTable &t = *dm.taJizdy;
             t.Append();
             t.FieldByName(QStringLiteral("Datum"))->SetValue(QDate(2026, 3, 5));
             t.FieldByName(QStringLiteral("Vzdalenost"))->SetAsInteger(40);
             t.FieldByName(QStringLiteral("PHM"))->SetAsFloat(4);
             t.FieldByName(QStringLiteral("PlacenoPHM"))->SetAsFloat(140);
         },
         false, "A1", "1140 km, ujeto 140, 14 l, 490 Kč", "0 km, ujeto 0, 0 l, 0 Kč"},
        {"a deleted trip",
         [&added](TdmK &dm) {
             select(dm, QStringLiteral("A1"));
             ASSERT_TRUE(locateTrip(dm, added));
         },
         true, "A1", "1100 km, ujeto 100, 10 l, 350 Kč", "0 km, ujeto 0, 0 l, 0 Kč"},
        {"a trip moved to another vehicle",
         [](TdmK &dm) {
             // the log shows every vehicle's trips, so that a trip may change its vehicle
             dm.taJizdy->SetMasterSource(nullptr);
             ASSERT_TRUE(dm.taJizdy->Locate(QStringLiteral("Vozidlo"), QStringLiteral("A1")));
             dm.taJizdy->Edit();
             dm.taJizdy->FieldByName(QStringLiteral("Vozidlo"))->SetAsString(QStringLiteral("A2"));
         },
         false, "A2", "1000 km, ujeto 0, 0 l, 0 Kč", "1100 km, ujeto 100, 10 l, 350 Kč"},
    };
    inLog([&](TdmK &dm) {
        ShownDiscrepancies discrepancies;
        // the failure is told once the unit is undone: no other station waits on the box
        messages->NoBoxInUnitOf(*dm.dbS());
        addVehicle(dm, QStringLiteral("A1"), 1000);
        addVehicle(dm, QStringLiteral("A2"), 1000);
        select(dm, QStringLiteral("A1"));
        addTrip(dm, QDate(2026, 3, 2), 100);
        TFTable &t = *dm.taJizdy;
        for (const TripFailureRow &row : rows) {
            SCOPED_TRACE(row.name);
            const QStringList trips = storedTrips(dm);
            const QString a1 = vehicleFigures(dm, QStringLiteral("A1"));
            const QString a2 = vehicleFigures(dm, QStringLiteral("A2"));
            row.begin(dm);
            const TDataSetState typed = t.State();
            const int klic = t.FieldByName(QStringLiteral("Klic"))->AsInteger();
            const std::size_t boxes = messages->Asked().size();
            {
                RefusedWrite refused(*dm.dbS(), QStringLiteral("KAUTA"), RefusedWrite::Kind::Update,
                                     RefusedWrite::Only{QStringLiteral("Vozidlo"), QString::fromLatin1(row.refused),
                                                        false, QStringLiteral("CelkemUjeteKm")});
                if (row.deleting)
                    EXPECT_ANY_THROW(t.Delete());
                else
                    EXPECT_ANY_THROW(t.Post());
            }
            EXPECT_FALSE(dm.dbS()->InTransaction());
            EXPECT_EQ(t.State(), typed);
            EXPECT_EQ(t.FieldByName(QStringLiteral("Klic"))->AsInteger(), klic) << "the table stands on the trip";
            EXPECT_EQ(storedTrips(dm), trips);
            EXPECT_EQ(vehicleFigures(dm, QStringLiteral("A1")), a1);
            EXPECT_EQ(vehicleFigures(dm, QStringLiteral("A2")), a2);
            ASSERT_EQ(messages->Asked().size(), boxes + 1) << "one box, after the unit was undone";
            EXPECT_EQ(messages->Last().Caption, QStringLiteral("Kniha jízd"));

            if (row.deleting)
                t.Delete();
            else
                t.Post();
            if (!row.deleting && typed == dsInsert)
                added = t.FieldByName(QStringLiteral("Klic"))->AsInteger();
            EXPECT_NE(storedTrips(dm), trips);
            EXPECT_EQ(vehicleFigures(dm, QStringLiteral("A1")), QString::fromUtf8(row.afterA1));
            EXPECT_EQ(vehicleFigures(dm, QStringLiteral("A2")), QString::fromUtf8(row.afterA2));
        }
        EXPECT_TRUE(discrepancies.Shown.empty());
    });
}

// What the trip's save shows, on the shared document save as before it: its checks are shown with no
// window open and their errors stop it, warnings only where there is no error and the user may go on,
// nothing while a cascaded update runs; a trip outside the processed period is refused by its date.
TEST_F(VehicleLog, ATripsSaveShowsWhatItShowedBefore)
{
    const QString odometerBack = QStringLiteral("Konečný stav tachometru je menší než počáteční stav. Zkontrolujte a "
                                                "upravte počáteční a koncový stav tachometru.");
    const QString unknownRoute = QStringLiteral("Zadaná cesta neexistuje v seznamu opakovaných cest. Změňte zkratku cesty");
    const struct
    {
        const char *name;
        std::function<void(TFTable &)> change;
        bool inCascade;
        std::vector<QStringList> shown;
        bool stored;
    } cases[] = {
        {"an error, no window open",
         [](TFTable &t) { t.FieldByName(QStringLiteral("KonStavTachometru"))->SetAsInteger(900); }, false,
         {{odometerBack}}, false},
        {"an error and a warning: the error alone",
         [](TFTable &t) {
             t.FieldByName(QStringLiteral("KonStavTachometru"))->SetAsInteger(900);
             t.FieldByName(QStringLiteral("Cesta"))->SetAsString(QStringLiteral("NIKAM"));
         },
         false, {{odometerBack}}, false},
        {"a warning the user passes over",
         [](TFTable &t) { t.FieldByName(QStringLiteral("Cesta"))->SetAsString(QStringLiteral("NIKAM")); }, false,
         {{unknownRoute}}, true},
        {"an error while a cascaded update runs",
         [](TFTable &t) { t.FieldByName(QStringLiteral("KonStavTachometru"))->SetAsInteger(900); }, true, {}, true},
    };
    inLog([&](TdmK &dm) {
        addVehicle(dm, QStringLiteral("A1"), 1000);
        select(dm, QStringLiteral("A1"));
        TFTable &t = *dm.taJizdy;
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            ShownDiscrepancies discrepancies;
            const QStringList before = storedTrips(dm);
            t.Append();
            t.FieldByName(QStringLiteral("Datum"))->SetValue(QDate(2026, 3, 2));
            t.FieldByName(QStringLiteral("Vzdalenost"))->SetAsInteger(100);
            c.change(t);
            if (c.inCascade)
                BeginCascade();
            try {
                t.Post();
            } catch (const EAbort &) {
            }
            if (c.inCascade)
                EndCascade();
            EXPECT_EQ(discrepancies.Shown, c.shown);
            EXPECT_EQ(storedTrips(dm).size(), before.size() + (c.stored ? 1 : 0));
            EXPECT_EQ(t.State(), c.stored ? dsBrowse : dsInsert);
            if (!c.stored)
                t.Cancel();
        }

        TdmL &ledger = *dm.Ledger();
        ledger.SetPeriodCheck(true);
        ledger.SetPeriod(QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2026, 12, 31), QTime()));
        const QStringList before = storedTrips(dm);
        messages->NoBoxInUnitOf(*dm.dbS());
        t.Append();
        t.FieldByName(QStringLiteral("Datum"))->SetValue(QDate(2027, 1, 4));
        t.FieldByName(QStringLiteral("Vzdalenost"))->SetAsInteger(30);
        EXPECT_THROW(t.Post(), EAbort);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Záznam nelze uložit, protože není ve zpracovávaném období"));
        EXPECT_FALSE(dm.dbS()->InTransaction());
        EXPECT_EQ(storedTrips(dm), before);
        t.Cancel();
        ledger.SetPeriodCheck(false);
    });
}

// A repeated trip is stored by the trips' own save with no window: a copy its checks refuse is not stored
// and says why, a sound one is stored with its vehicle's figures.
TEST_F(VehicleLog, ARepeatedTripIsStoredByTheTripsSaveWithoutAWindow)
{
    inLog([&](TdmK &dm) {
        ShownDiscrepancies discrepancies;
        addVehicle(dm, QStringLiteral("A1"), 1000);
        addVehicle(dm, QStringLiteral("A2"), 5000);
        select(dm, QStringLiteral("A1"));
        addTrip(dm, QDate(2026, 3, 2), 100);
        const TTripVzor vzor = TripVzorOf(*dm.taJizdy);

        TTripVzor otherVehicle = vzor;
        otherVehicle.Hodnoty.insert(QStringLiteral("Vozidlo"), QStringLiteral("A2"));
        const TTripCopy refused = CreateRepeatedTrip(dm, otherVehicle, QDate(2026, 3, 3));
        EXPECT_FALSE(refused.Ok);
        EXPECT_EQ(refused.Zprava, QStringLiteral("Nelze zadat jiné vozidlo než vybrané A1. Zadejte vozidlo, které je "
                                                 "vybrané v obsahu."));
        EXPECT_EQ(storedTrips(dm), QStringList{QStringLiteral("A1 2.3. 100 km 1000-1100")});
        EXPECT_EQ(vehicleFigures(dm, QStringLiteral("A2")), QStringLiteral("0 km, ujeto 0, 0 l, 0 Kč"));

        const TTripCopy made = CreateRepeatedTrip(dm, vzor, QDate(2026, 3, 3));
        EXPECT_TRUE(made.Ok) << made.Zprava.toStdString();
        EXPECT_EQ(storedTrips(dm), (QStringList{QStringLiteral("A1 2.3. 100 km 1000-1100"),
                                                QStringLiteral("A1 3.3. 100 km 1100-1200")}));
        EXPECT_EQ(vehicleFigures(dm, QStringLiteral("A1")), QStringLiteral("1200 km, ujeto 200, 20 l, 700 Kč"));
        EXPECT_TRUE(discrepancies.Shown.empty());
        EXPECT_FALSE(dm.dbS()->InTransaction());
    });
}

} // namespace

namespace {

using VehicleLogUpkeep = VehicleLog;

// Trips typed out of order are chained by date and departure time, their keys in that order.
TEST_F(VehicleLogUpkeep, TheChainFollowsTheDatesAndTheKeysFollowTheChain)
{
    inLog([&](TdmK &dm) {
        addVehicle(dm, QStringLiteral("A1"), 1000);
        select(dm, QStringLiteral("A1"));
        addTrip(dm, QDate(2026, 3, 5), 50);
        addTrip(dm, QDate(2026, 3, 2), 100);
        RecalcKnihaJizd(dm);
        QStringList chain;
        TSqlStatement trips(*dm.dbS(), QStringLiteral("SELECT Datum, PocStavTachometru, KonStavTachometru FROM KJIZDY "
                                                      "ORDER BY Klic"));
        while (trips.step())
            chain << QStringLiteral("%1 %2-%3")
                         .arg(trips.column(0).toDate().toString(QStringLiteral("d.M.")))
                         .arg(trips.columnInt64(1))
                         .arg(trips.columnInt64(2));
        EXPECT_EQ(chain, (QStringList{QStringLiteral("2.3. 1000-1100"), QStringLiteral("5.3. 1100-1150")}));
        EXPECT_EQ(vehicleFigures(dm, QStringLiteral("A1")), QStringLiteral("1150 km, ujeto 150, 15 l, 525 Kč"));
    });
}

// After the log's year-end the vehicle starts where its closed trips ended, and its figures are those of
// the trips that stay; a second closing changes nothing.
TEST_F(VehicleLogUpkeep, TheYearEndCarriesTheClosedTripsIntoTheStartOfTheLog)
{
    inLog([&](TdmK &dm) {
        addVehicle(dm, QStringLiteral("A1"), 1000);
        select(dm, QStringLiteral("A1"));
        addTrip(dm, QDate(2026, 3, 2), 100);
        addTrip(dm, QDate(2026, 6, 1), 50);
        addTrip(dm, QDate(2027, 1, 4), 30);
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            UzavritKnihuJizd(dm, QDate(2026, 12, 31));
            EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT PocStavKm FROM KAUTA")).toInt(), 1150);
            EXPECT_DOUBLE_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT PocStavNadrze FROM KAUTA")).toDouble(), 15);
            EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM KJIZDY")).toInt(), 1);
            EXPECT_EQ(vehicleFigures(dm, QStringLiteral("A1")), QStringLiteral("1180 km, ujeto 30, 3 l, 105 Kč"));
        }
    });
}

} // namespace

namespace {

struct TOfficeUpkeepItem : RecordedUpkeepItem
{
    TOfficeUpkeepItem()
        : RecordedUpkeepItem(QStringLiteral("Kancelář"))
    {}
};

// Figures gone wrong behind the rules are rebuilt, the record checks name the record, and a stop still
// ends with the closing pass.
TEST_F(VehicleLogUpkeep, MaintenanceRebuildsTheFiguresAndNamesWhatTheChecksFind)
{
    inLog([&](TdmK &dm) {
        addVehicle(dm, QStringLiteral("A1"), 1000);
        select(dm, QStringLiteral("A1"));
        addTrip(dm, QDate(2026, 3, 2), 100);
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE KAUTA SET KonStavTach = 5, CelkemUjeteKm = 7"));
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE KJIZDY SET Cesta = 'NIKAM'"));
        {
            TOfficeUpkeepItem item;
            RunOfficeUpkeep(dm, item, true);
            EXPECT_EQ(item.Captions,
                      (QStringList{QStringLiteral("Inicializace údržby kanceláře"),
                                   QStringLiteral("Inicializace tabulek knihy spotřeby"),
                                   QStringLiteral("Inicializace tabulek knihy jízd"), QStringLiteral("Přepočet spotřeb"),
                                   QStringLiteral("Kontrola spotřeb"), QStringLiteral("Přepočet knihy jízd"),
                                   QStringLiteral("Kontrola knihy jízd"), QStringLiteral("Tiskopisy"),
                                   QStringLiteral("Ukončení údržby kanceláře")}));
            EXPECT_EQ(item.Warnings, QStringList{QStringLiteral("Jízda vozidla: A1 ze dne: 2.3.2026: Zadaná cesta "
                                                                "neexistuje v seznamu opakovaných cest. Změňte zkratku "
                                                                "cesty")});
            EXPECT_TRUE(item.Critical.isEmpty()) << item.Critical.join(u'\n').toStdString();
        }
        EXPECT_EQ(vehicleFigures(dm, QStringLiteral("A1")), QStringLiteral("1100 km, ujeto 100, 10 l, 350 Kč"));

        TOfficeUpkeepItem stopped;
        stopped.StopAt = QStringLiteral("Inicializace tabulek knihy jízd");
        RunOfficeUpkeep(dm, stopped, false);
        EXPECT_EQ(stopped.Captions.back(), QStringLiteral("Ukončení údržby kanceláře"));
        EXPECT_FALSE(stopped.Captions.contains(QStringLiteral("Přepočet knihy jízd")));
    });
}

} // namespace
