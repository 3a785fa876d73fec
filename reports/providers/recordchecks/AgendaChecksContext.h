#pragma once

#include <QString>

#include <functional>

class TdmK;
class TdmS;

// What the check reports of the stock, invoicing and office agendas read of the running program: the
// company's modules and the agenda windows' navigators.
struct TAgendaChecksContext
{
    TdmS *Stock = nullptr;  // null: the company has no stock module
    TdmK *Office = nullptr; // null: no office module
    // The series chosen in the navigator of the open agenda window of that class; empty without the
    // window or at its root.
    std::function<QString(const char *formClass)> WindowSeries;
};

// The stock module of the context; without one the report stops with the Czech error.
TdmS &CheckedStock(const TAgendaChecksContext &context);
// The office module of the context; without one the report stops with the Czech error.
TdmK &CheckedOffice(const TAgendaChecksContext &context);
