#pragma once

#include <QList>
#include <QPair>
#include <QString>

struct TrppInfo;

// The receivables and payables as they stood on a day the user gives ("Platby ke dni"): the documents of
// the report's series and records copied with their partner's address (AdrNazev, AdrPrijmeni, AdrUlice,
// AdrPSC, AdrMisto, AdrICO), their paid amounts computed again from every payment booked up to that day
// (the zero date: every payment) in the cash desk, its items, the bank lines, the internal documents, their
// items and the journal lines marked as payments; listed when issued within the report's period.
// Ordered by direction, due date and document (2709), by currency first (2711) or by partner first (1008).
// A cancelled date or a stopped calculation prints nothing.
bool PreparePaymentsAtDate(TrppInfo &info, const QString &orderBy);

// One document's paid amounts as the payments add them up.
struct TPaidDocument
{
    QString SmerPlatby; // "P" receivable, "V" payable
    QString Mena;       // the document's currency; empty: the company's
    double Uhrazeno = 0, UhrazVlastni = 0;
};

// One payment: its direction, its amount in the company currency and its amount in each currency it
// states (the first whose currency is the document's counts in the document's currency); an empty
// currency is the company's.
struct TPaymentAtDate
{
    QString SmerPlatby;
    double Vlastni = 0;
    QList<QPair<QString, double>> InCurrency;
};

// A payment in the document's direction raises what is paid, one in the other (a refund) lowers it.
void AddPaymentAtDate(TPaidDocument &document, const TPaymentAtDate &payment);

void RegisterPaymentsAtDate();
