#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The four files of the journal's export for the DATEV accounting program: import.ini describing the
// other three, the chart of accounts, the opening balances and the journal movements, each
// ";"-separated, code page 1250, CR LF after every line.

struct TDatevCompany
{
    QString Nazev, Ulice, CisloPopisne, PSC, Misto, ICO, DIC;
};

struct TDatevAccount
{
    QString Ucet, Nazev;
};

struct TDatevLine
{
    QString UcetMD, UcetD;
    double Celkem = 0;
    QDate KdyUcPripad;
    QString DoklCislo;
    int Poradi = 0;
    QString Doklad, Text, VarSym;
};

struct TDatevData
{
    TDatevCompany Company;
    QString OpeningAccount; // the opening-balance account: its lines go to the opening balances
    QList<TDatevAccount> Accounts;
    QList<TDatevLine> Lines;
    int Year = 0;
    QString Id; // "Tovrel2001/version/date"
    int WidthUcetD = 6, WidthText = 40, WidthMena = 3, WidthNazev = 60;
};

// The account followed by "000", cut to six characters.
QString DatevAccount(const QString &ucet);
// A text as the format can hold it: it has no quoting, so a separator or line break becomes a blank.
QString DatevText(const QString &text);

// Accounts that are not whole numbers; DATEV does not accept them, the export only warns.
QStringList DatevNonNumericAccounts(const TDatevData &data);
// Distinct accounts the six-character form would merge, one text per merged group; the export refuses
// them since the movements of two accounts would become one.
QStringList DatevMergedAccounts(const TDatevData &data);

QByteArray DatevAccountsFile(const TDatevData &data); // KBuctroz.txt
QByteArray DatevOpeningFile(const TDatevData &data);  // EBpocst.txt
QByteArray DatevJournalFile(const TDatevData &data);  // BWucveta.txt

// Writes the four files into the folder; throws with the reason when the accounts would merge or a file
// cannot be written.
void WriteDatevFiles(const TDatevData &data, const QString &folder);
