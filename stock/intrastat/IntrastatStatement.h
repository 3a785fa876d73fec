#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class TDatabase;
class TdmS;

// The monthly Intrastat statement: the check of a period's records, their sums by the statement's grouping,
// and the sheets of at most 15 rows, each a value text from which the tax forms make a new stored form.

// One row of the statement: the records of a direction that agree in the nine grouping columns, summed.
struct TIntraStatementRow
{
    QString KodPol, ZemeOdPrij, ZemePuvodu, KrajOdPrij;
    double HodnotaFakt = 0, HodnotaStat = 0, VlHmotnost = 0, MnozstviMJ = 0;
    QString Transakce, DodPodminky, DruhDopravy, StatZnak, ZvlPohyb;
};

// What the statement's head says of the company filing it.
struct TIntraStatementCompany
{
    QString DIC;
    bool PravnickaOsoba = false;
    QString ObchJmeno, Jmeno, Prijmeni, Ulice, CisloPopisne, PSC, Misto, Telefon, Email, Fax;
    bool FullIntrastat = false; // the company is above the threshold of the full statement
    QString ZastupceJmeno, ZastupcePrijmeni;
};

// One sheet: its caption in the wizard's list and its value text, one line per item.
struct TIntraSheet
{
    QString Caption;
    QStringList Lines;
};

// Rows per sheet of the official form.
constexpr int kIntraSheetRows = 15;

// The invoiced and statistical values: up to a whole number, away from zero.
qint64 IntraValueRounded(double value);
// The mass and the supplementary quantity: a whole number, halves away from zero.
qint64 IntraQuantityRounded(double value);

// The rows of one direction (1 arrivals, 2 dispatches) dated From to To, both inclusive, in the order of
// their grouping columns.
std::vector<TIntraStatementRow> IntrastatStatementRows(TdmS &dm, int dovozVyvoz, const QDate &from, const QDate &to);

// The open company as the statement names it.
TIntraStatementCompany ReadIntraStatementCompany(TdmS &dm);

// The sheets of the period starting From: the arrivals', then the dispatches'; a direction without rows
// makes one negative sheet. Periods starting before 1 July 2005 take the older forms with the statistical
// value. Today dates the sheets.
std::vector<TIntraSheet> IntrastatSheets(const std::vector<TIntraStatementRow> &arrivals,
                                         const std::vector<TIntraStatementRow> &dispatches,
                                         const TIntraStatementCompany &company, const QDate &from, const QDate &today);

// One message of the check, with the record's data the error list prints.
struct TIntraCheckMessage
{
    QString Doklad;
    QDate Datum;
    QString Agenda, KodPol, Sklad, PolozkaSkl, NazevPolSkl, StatZnak;
    double MnozstviMJ = 0, HodnotaStat = 0;
    QString DruhDopravy, DodaciPodminky;
    QString TypChyby; // "Ch" error, "V" warning
    QString Hlaseni;
};

struct TIntraCheck
{
    int Records = 0, Errors = 0, Warnings = 0;
    bool Interrupted = false;
    QStringList Protocol;
    std::vector<TIntraCheckMessage> Messages;

    // What the wizard says of the check.
    QString Text() const;
    bool Passed() const { return Errors == 0; }
};

// Checks the records dated From to To (an invalid bound is open): a goods code that needs a statistical sign
// must have one. A failure of the walk ends the check as interrupted.
TIntraCheck CheckIntrastatRecords(TdmS &dm, const QDate &from, const QDate &to);

// The check's messages as the work table MsgIntra of Folder (the run's work folder when empty), made anew,
// and its protocol as "Kontroly Intrastat.rtf" beside it. A file that cannot be removed or written is told
// in an error box and the rest goes on.
void WriteIntraCheckFiles(TDatabase &db, const TIntraCheck &check, const QString &folder = {});
