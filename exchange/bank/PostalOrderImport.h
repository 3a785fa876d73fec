#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class TdmC;

// A file of realised postal orders A and A-V: for each collective transfer the post office made (record
// "1"), the orders it collected (records "2").
struct TPostalOrder
{
    QDate Datum;
    QString PodaciCislo;
    double Castka = 0;
    QString KS, VS, SS;
};
struct TPostalTransfer
{
    QString VS; // as written, blanks and leading zeros included
    double Poplatek = 0;
    std::vector<TPostalOrder> Orders;
};
struct TPostalOrderFile
{
    bool Ok = false;
    QString Message;
    std::vector<TPostalTransfer> Transfers;
};
TPostalOrderFile ReadPostalOrderFile(const QStringList &lines);

struct TPostalOrderImport
{
    bool Ok = false;
    QString Message;
    int Added = 0; // the movements of the orders
};

// Splits the collective transfers of statement Rada + Cislo into the orders they carry: each transfer
// found by its variable symbol becomes the postal fee, an expense, and each of its orders a movement
// settling the receivable its variable symbol finds exactly once. The statement's totals follow its
// movements. The whole file is one unit of work; a file none of whose transfers is in the statement
// imports nothing.
TPostalOrderImport ImportPostalOrders(TdmC &dm, const QString &rada, const QString &cislo,
                                      const TPostalOrderFile &file);
// One file, read and imported.
TPostalOrderImport ImportPostalOrderFile(TdmC &dm, const QString &rada, const QString &cislo, const QString &path);
