#pragma once

struct TrppInfo;

// The record checks of the single-entry agendas (2021 cash desk, 2121 bank statements, 2221 internal
// documents, 2320 payment orders, 2720 receivables and payables, 2420 the journal, 2520 closing
// operations): the agenda's own checks, as its save
// runs them, over every document of the agenda (and every line of every statement or order), each
// message a row: Datum, Doklad, DoklRada, DokladS, VarSym, FirmaNazev, Text, Castka, TypChyby ("Ch" an
// error, "V" a warning) and Chyba. The series chosen in the agenda window and the report's period
// select among the rows; the period names the agenda's own date field, which the rows carry as Datum.
// Storno keeps the rows found so far.

enum class TRecordCheckedAgenda
{
    CashDesk,
    Bank,
    InternalDocuments,
    PaymentOrders,
    Receivables,
    Journal,          // the journal lines (2420), the journal's own line checks
    ClosingOperations // the closing operations (2520)
};

bool PrepareRecordCheck(TrppInfo &info, TRecordCheckedAgenda agenda);

void RegisterRecordChecks();
