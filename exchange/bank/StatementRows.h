#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

// One row of what a statement file holds: a statement header (Hlavicka) or a movement of the
// statement above it. Movements repeat their statement's own account and date.
struct TStatementRow
{
    bool Hlavicka = false;
    QString BaUcetFirmy; // own account as the file gives it, sixteen digits
    QDate DatumVypisu;
    QString CisloVypisu; // at most three digits, possibly "/" and a counter; empty: none in the file
    QString SmerPlatby;  // "P" incoming, "V" outgoing, empty when not recognised
    QString VS, KS, SS;
    QString Text;
    QString BaUcet, KodBanky; // the partner's account in display form and bank
    double Castka = 0;        // in the account's currency, never negative
    QString MenaPlatby;       // the payment's currency when the file names one
    double CastkaPlatby = 0;
    QDate DatumSpl, DatumOdepsani;
    QString AV; // message for the recipient
    double Kurz = 0;
};

// What a reader makes of a file: its rows, the own account the file is for and the date of its last
// statement; or the reason it refused the file.
struct TStatementFile
{
    bool Ok = false;
    QString Message;
    QString FileAccount; // sixteen digits
    QDate DatumVypisu;
    std::vector<TStatementRow> Rows;
};

// The formats an own bank account may name for its statements.
bool IsStatementFormat(const QString &format);

// Reads the lines of a statement file in the format of the series' own account (SeriesAccount as
// stored, KodBanky its bank, which selects the reading of the information field in MT940 files).
TStatementFile ReadStatementFile(const QStringList &lines, const QString &seriesAccount, const QString &kodBanky,
                                 const QString &format);
