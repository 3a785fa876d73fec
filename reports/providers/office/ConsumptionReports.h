#pragma once

#include "reports/providers/recordchecks/AgendaChecksContext.h"

struct TrppInfo;

// The reports of the consumption book over its meter readings: each reading's quantities at the normal
// and the reduced rate, its amount ((end − start) × rate for both rates plus the flat fee), its advance
// and the difference advance − amount. The type chosen in the book's tree narrows every report but the
// totals per type and joins the selection text as "Spotřeba - …".
enum class TConsumptionReport
{
    Readings, // 6000: a row per reading, by type and date
    ByType,   // 6001: the amount per type
    ByDate,   // 6002: the amount and the advances per reading date
    ByMonth   // 6003: the amount and the advances per month of the reading date, of every reading whatever
              //       the book's window filters
};

bool PrepareConsumptionReport(TrppInfo &info, const TAgendaChecksContext &context, TConsumptionReport kind);
