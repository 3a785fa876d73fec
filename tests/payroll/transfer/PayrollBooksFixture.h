#pragma once

#include "tests/support/PayrollProgram.h"

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

class TdmC;
class TdmL;

// The company's books as the wage transfers read them: the payroll's series of receivables "MZP",
// payables "MZZ" and internal documents "MZU", posting kinds, accounts, partners of the address book,
// the insurers 111 and 211, and the transfer rows of the posting parameters.
class PayrollBooks : public PayrollProgram
{
protected:
    static TdmC &dmC();
    static TdmL &dmL();
    // Writes a row into a table of the company, its columns and values bound.
    static void row(const QString &table, std::initializer_list<std::pair<const char *, QVariant>> values);
    static QVariant value(const QString &sql, const QVariantList &params = {});
    static QStringList rows(const QString &sql, const QVariantList &params = {});

    // The series, kinds, accounts, partners and parameters above; the tables read again.
    static void setUpBooks(TdmM &dm);
    // The processed period of the accounting set to the year.
    static void processYear(int year);
};

// March 2006 of four employees, each wage saved through the wage's rules (which compute it): Novák (VZP,
// a signed declaration, 5 000 of his pay to his account and the rest in cash), Svobodová (ZP MV, all in
// cash, a deduction of 1 000 owed to the bailiff EXEK), Dvořák (VZP, no declaration and a pay under the
// limit of the withholding tax) and Černá (VZP, a deduction above her net pay, so that she owes the rest).
class PayrollMarch : public PayrollBooks
{
protected:
    static void setUpMarch(TdmM &dm);
    static int wageOf(TdmM &dm, const char *prac);
    // The employees' posting rows: the insurers' rows take the insurer's analytic suffix, 331 is paired.
    static void setUpPostingRows(TdmM &dm);
};
