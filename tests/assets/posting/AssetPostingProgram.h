#pragma once

#include "tests/support/AssetsProgram.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

class TDatabase;
class TdmC;
class TdmJ;

// The program with the asset module beside the others and a company open, whose asset rows the tests write
// straight into the tables (a depreciation plan's rows as a plan would have made them), and the accounting
// module the postings go to.
class AssetPostingProgram : public AssetsProgram
{
protected:
    static TdmC &dmC();
};

using TRowValues = std::vector<std::pair<const char *, QVariant>>;

// A row written into a table by its SQL name.
void insertRow(TDatabase &db, const QString &table, const TRowValues &values);
// The parameters, a partner and the kinds the tests' rows name.
void prepareAssetPosting(TdmJ &dm);
// The asset tables read again after rows were written into them by SQL.
void refreshAssetTables(TdmJ &dm);
// A long-term asset with its accounts, placed on Zarazeni at the accounting entry price Cena.
void addMajetek(TdmJ &dm, const QString &inv, const QDate &zarazeni, double cena, const TRowValues &more = {});
// A small asset of Mnozstvi pieces at JednCena with all three pairs of accounts.
void addDrobMaj(TdmJ &dm, const QString &inv, const QDate &zarazeni, double jednCena, double mnozstvi,
                const TRowValues &more = {});
// A leased asset and one instalment of its calendar: 10 000 at the standard rate with 2 100 VAT, a
// financing part of 500 at the zero rate, an advance of 1 000.
void addLeasing(TdmJ &dm, const QString &inv);
void addSplatka(TdmJ &dm, const QString &inv, int porCislo, const QDate &datum, const TRowValues &more = {});

// The SQL names of the tables a posting run writes, as the open company names them.
struct TPostingTables
{
    QString Majetek, TechZhod, UcOdpisy, DrobMaj, Leasing, SplatKal, DanNakl, IntDokl, Denik, PZ;
};
TPostingTables postingTables(TdmJ &dm);
// Every event is either posted, its mark naming one document that has its journal lines, or unposted
// with no document of it: the faults found, none when it holds. Marks beginning with "X" were written by
// the test as posted before.
QStringList eventsWholeOrUnposted(TDatabase &db, const TPostingTables &t);

QVariant value(TdmJ &dm, const QString &sql, const QVariantList &params = {});
int count(TdmJ &dm, const QString &sql, const QVariantList &params = {});
