#pragma once

#include <QDate>

class TdmK;

// The vehicle log's year-end: each vehicle's start of the log moves by the km of its trips up to the
// closing day, the fuel taken by them becomes its tank at the start, those trips go, and the vehicle's
// figures are rebuilt from the trips that stay. One unit of work; a second run changes nothing.
void UzavritKnihuJizd(TdmK &dm, const QDate &closingDate);

// The consumption book's year-end: each type with readings up to the closing day gets an opening reading
// the day after, starting and ending at its last end states ("Počáteční stav k …"), those readings go,
// and the types' figures are rebuilt. One unit of work; a second run changes nothing.
void UzavritSpotreby(TdmK &dm, const QDate &closingDate);
