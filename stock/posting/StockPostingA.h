#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

class TdmC;
class TdmS;

// Posting the stock by method A: the movements of a period in warehouses that are posted, valued at their
// stock price, summed by their accounts, cost centre, activity and job (and by stock document and by
// warehouse when asked), each non-zero sum one posted internal document.

// One finding of the check of the movements before they are posted.
struct TStockPostingAError
{
    QString Doklad;
    QDate Datum;
    QString Sklad, PolozkaSkl, NazevPolSkl;
    double StavSkladu = 0;
    QString UcetMD, UcetDal;
    QString Hlaseni;
};

struct TStockPostingACheck
{
    int Records = 0;
    std::vector<TStockPostingAError> Errors;
};

// Checks the period's movements of the posted warehouses: time order, stock below zero, both accounts in
// the chart of accounts and without analytic sub-accounts.
TStockPostingACheck CheckStockPostingA(TdmS &dm, const QDate &from, const QDate &to);

struct TStockPostingAOptions
{
    QDate From, To;
    bool PoDokladech = false; // one group per stock document
    bool PoSkladech = true;   // one group per warehouse
    QString Rada;             // the internal documents' series
    bool UzavritObdobi = true; // the stock's closed period ends with To
};

// One posting group: the sum of its movements and the internal document that took it (empty for a zero sum).
struct TStockPostingAGroup
{
    QString Doklad, Sklad, UcetMD, UcetDal, Stredisko, Vykon, Zakazka;
    double Celkem = 0;
    QString DoklUct;
    std::vector<int> Movements;
};

struct TStockPostingAResult
{
    std::vector<TStockPostingAGroup> Groups;
    int Documents = 0;
    QString First, Last;
};

// The groups of the period's movements not posted yet, in the order of their stock document and warehouse.
std::vector<TStockPostingAGroup> StockPostingAGroups(TdmS &dm, const TStockPostingAOptions &options);

// Posts the groups: each group's internal document with the marks of its movements and stock-operation
// items is one unit of work; a zero sum marks its movements posted, dated To, without a document. A
// movement already posted is never posted again. Then the stock-operation headers of the period take
// their marks and the stock parameters the posted period. Throws with the reason on the first failure;
// the groups posted before it stay posted. Progress (may be empty) hears each group done.
TStockPostingAResult RunStockPostingA(TdmS &dm, TdmC &accounting, const TStockPostingAOptions &options,
                                      const std::function<void(int done, int count)> &progress = {});
