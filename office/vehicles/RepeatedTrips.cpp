/*
 * Copies a stored trip to other dates. TripVzorOf takes the values of the current record, and
 * CreateRepeatedTrip appends one copy through the trips' own save and reports the new key or the
 * reason it was refused. The departure reading is taken from the vehicle's row at that moment, and
 * the save then rebuilds that row, so copies have to be made one after another.
 * CheckRepeatedTripDates is not called by CreateRepeatedTrip; a caller asks it separately.
 */
#include "office/vehicles/RepeatedTrips.h"

#include "office/DataModK.h"
#include "office/vehicles/VehicleLogChecks.h"
#include "office/vehicles/TripRules.h"

#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/DocumentRules.h"
#include "ledger/NamedFields.h"

#include "data/CheckLists.h"
#include "data/Nesrovnalosti.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"

#include <algorithm>

namespace {

QString tripDateText(const QDate &date)
{
    return date.toString(QStringLiteral("d.M.yyyy"));
}

// Where the vehicle's next trip departs: its odometer as stored, never below the start of its log.
qint64 vehicleOdometer(TdmK &dm, const QString &vozidlo)
{
    TSqlStatement read(*dm.taAuta->Database(),
                       QStringLiteral("SELECT PocStavKm, KonStavTach FROM %1 WHERE Vozidlo = ?")
                           .arg(GetSqlTableName(*dm.taAuta)));
    read.bind(1, vozidlo);
    // An unknown vehicle ends the copy here; CreateRepeatedTrip catches the exception and hands
    // the text over in Zprava.
    if (!read.step())
        throw Exception(QStringLiteral("V seznamu vozidel neexistuje vozidlo %1. Vyberte vozidlo ze seznamu.").arg(vozidlo));
    // With a log starting at 12000 and a stored odometer of 11500 the trip departs at 12000.
    return std::max(read.columnInt64(0), read.columnInt64(1));
}

void fillCopy(TdmK &dm, const TTripVzor &vzor, const QDate &datum)
{
    TFTable &t = *dm.taJizdy;
    // A value whose field is absent from the table or cannot be modified is passed over, so it
    // does not fail the copy.
    for (auto it = vzor.Hodnoty.cbegin(); it != vzor.Hodnoty.cend(); ++it)
        if (TField *field = t.FindField(it.key()); field && field->CanModify())
            field->SetValue(it.value());
    FieldOf(t, "Datum").SetValue(datum);
    FieldOf(t, "DatumPrij").SetValue(datum);
    // Read only after the copied values are in, because both the vehicle and the distance come
    // from the record itself. A vehicle standing at 12000 with a distance of 85 gives a departure
    // of 12000 and an arrival of 12085.
    const qint64 odjezd = vehicleOdometer(dm, FieldText(t, "Vozidlo"));
    FieldOf(t, "PocStavTachometru").SetAsInteger(int(odjezd));
    FieldOf(t, "KonStavTachometru").SetAsInteger(int(odjezd + FieldOf(t, "Vzdalenost").AsInteger()));
}

} // namespace

TTripVzor TripVzorOf(const TFTable &jizdy)
{
    TTripVzor vzor;
    for (int i = 0; i < jizdy.FieldCount(); ++i) {
        const TField *field = jizdy.Fields(i);
        // The key stays out so that the copy does not replace the one a new trip is given;
        // calculated fields are worked out again for the copy.
        if (!field->Calculated() && field->FieldName().compare(QLatin1String("Klic"), Qt::CaseInsensitive) != 0)
            vzor.Hodnoty.insert(field->FieldName(), field->Value());
    }
    return vzor;
}

QString CheckRepeatedTripDates(TdmK &dm, const QList<QDate> &dates)
{
    TdmL *ledger = dm.Ledger();
    // With no ledger there is no period to compare with, so nothing is refused here;
    // CreateRepeatedTrip refuses on its own when the trip rules are missing.
    if (!ledger)
        return {};
    for (const QDate &datum : dates)
        if (!ledger->IsDateInZpracObdobi(datum))
            return QStringLiteral("Datum (okamžik) některého záznamu je mimo zpracovávané období (%1 - %2).\r\nZadejte "
                                  "znovu způsob a rozsah opakování záznamu.")
                .arg(tripDateText(ledger->PeriodStart().date()), tripDateText(ledger->PeriodEnd().date()));
    return {};
}

TTripCopy CreateRepeatedTrip(TdmK &dm, const TTripVzor &vzor, const QDate &datum)
{
    TFTable &t = *dm.taJizdy;
    TTripCopy result;
    // The copy is built in the same table's edit buffer, so a record still being typed has to be
    // finished first.
    if (IsEditing(t)) {
        result.Zprava = QStringLiteral("V knize jízd není uložen záznam. Nejprve jej uložte.");
        return result;
    }
    TTripRules *rules = dm.TripRules();
    if (!rules) {
        result.Zprava = QStringLiteral("Data účetnictví firmy nejsou otevřena.");
        return result;
    }
    TStoreEvents events(t);
    // the copy's values are the source's own: the take-overs from the vehicle and the route would change them
    events.Detach(seAllFields);
    // The trips' own save stores the copy with its vehicle's figures. Its record checks show no window:
    // the user confirmed the copies of a trip whose checks passed; an error still refuses the copy.
    TUnattendedChecks checks;
    try {
        t.Append();
        fillCopy(dm, vzor, datum);
        rules->Rules().Store(TRecordChecks::Run);
        result.Ok = true;
        result.Klic = FieldOf(t, "Klic").AsInteger();
    } catch (const Exception &e) {
        // Leaves the edit state, otherwise the next copy would be refused by the IsEditing test
        // above.
        if (IsEditing(t))
            t.Cancel();
        // The messages collected by the checks tell the user what was wrong, so they take
        // precedence over the exception's own text.
        const QStringList refused = checks.Take();
        result.Zprava = refused.isEmpty() ? e.Message() : refused.join(QStringLiteral(" "));
    } catch (const std::exception &e) {
        if (IsEditing(t))
            t.Cancel();
        result.Zprava = QString::fromLocal8Bit(e.what());
    }
    // Keeps the rule that a copy which was not stored has a reason to show, even when the
    // exception carried no text.
    if (!result.Ok && result.Zprava.isEmpty())
        result.Zprava = QStringLiteral("Jízda ze dne %1 nebyla vytvořena.").arg(tripDateText(datum));
    // Reached after a caught exception too, since both handlers only fill in the result.
    events.Attach();
    return result;
}
