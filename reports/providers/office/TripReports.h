#pragma once

#include "reports/providers/recordchecks/AgendaChecksContext.h"

struct TrppInfo;

// The trip lists of the vehicle log: every trip with its vehicle's columns (those the trips share by name
// as "Auto" + the name: AutoPoznamka, AutoRidic …), by vehicle, date and odometer at the end. A trip of a
// vehicle missing from the vehicles is listed with empty vehicle columns; a trip not marked private is a
// business trip. The vehicle chosen in the log's tree narrows the list and joins the selection text as
// "Vozidlo - …".
enum class TTripReport
{
    All,      // 6100
    Business, // 6101
    Private   // 6102
};

bool PrepareTripReport(TrppInfo &info, const TAgendaChecksContext &context, TTripReport kind);
