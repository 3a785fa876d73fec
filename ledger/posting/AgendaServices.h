#pragma once

#include <QDate>
#include <QString>

class TDatabase;

// Services of the accounting agendas that need no form: payment states, balances at a date and the
// sums the reports share.

// The payment-state letter of a receivable or payable: "U" paid, "N" nothing paid, "C" partly paid,
// "V" overpaid, empty when none applies.
void GetStavUhrad(const QString &typDokladu, bool uhrazenoVse, QString &stav, double uhrazeno, double zbyvaUhradit);

double SoucetCastek(double a, double b, double c);
double RozdilCastek(double a, double b);

// Balances at a date (the date itself included): receipts less expenses of a cash series, credits less
// debits of a bank series, and an account's debit less credit signed by its type.
double GetZustatekPokladny(TDatabase &db, const QString &rada, const QDate &datum);
double GetZustatekBanky(TDatabase &db, const QString &rada, const QDate &datum);
// For an account missing from the chart the sign of an asset account is taken.
double GetZustatekUctu(TDatabase &db, const QString &ucet, const QDate &datum);

// Writes a receivable's pairing sign into the document that settled it ("P" cash voucher, "B" statement
// line, "ID" internal document; any other agenda: none) and into the document line's journal lines.
// Nothing when the designation's series is not a known series.
void SetParZnakDokladu(TDatabase &db, const QString &agenda, const QString &doklad, int klic, const QString &parZnak);
