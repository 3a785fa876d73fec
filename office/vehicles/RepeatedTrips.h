#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

class TFTable;
class TdmK;

// The stored values of a trip to repeat, without its key.
struct TTripVzor
{
    QVariantMap Hodnoty;
};
TTripVzor TripVzorOf(const TFTable &jizdy);

// Why trips cannot be repeated on these dates (a date outside the company's processed period), or empty.
QString CheckRepeatedTripDates(TdmK &dm, const QList<QDate> &dates);

struct TTripCopy
{
    bool Ok = false;
    int Klic = 0;
    QString Zprava; // why the copy was not stored
};

// Stores one copy of Vzor departing and arriving on Datum, through the trips' own save in one unit of
// work with its vehicle's figures: the departure odometer is where the vehicle stands now (never below
// the start of its log), the arrival that plus the distance, so that the next copy starts where this one
// ended. The take-overs of the fields do not run, and the save's record checks show no window: the user
// confirmed the copies of a trip whose checks passed; its record errors are still refused (Zprava names
// them). A failure leaves nothing.
TTripCopy CreateRepeatedTrip(TdmK &dm, const TTripVzor &vzor, const QDate &datum);
