#pragma once

#include "assets/plans/PlanOdpisu.h"
#include "assets/plans/PlanRows.h"

#include <QDate>
#include <QString>

class TdmJ;

// The plans of the current asset (the current row of the long-term assets) and of the current leased
// asset written as their rows. Each generation is one unit of work under the row's record lock: the rows
// not yet applied deleted, the new rows written for the plan years without applied rows, the totals
// recounted; a failure anywhere leaves every row as it was. A refusal is shown under the register's
// caption and changes nothing.

// The plan of the current asset from its stored rows (tax: Dan true; equal parts over Dily years).
TPlanOdpisu CalcPlanOdpisuMajetku(TdmJ &dm, bool dan, int dily);
// The tax costs of the current leased asset.
std::vector<double> CalcPlanDanNakladuLeasingu(TdmJ &dm);

// Why the tax (accounting) plan of the current asset cannot be made: no method, a tax method "N", no
// placement date; empty when it can.
QString GenDanOdpisyRefusal(TdmJ &dm);
QString GenUcOdpisyRefusal(TdmJ &dm);

// Where the accounting plan by equal parts starts and over how many years; an empty date starts at the
// placement.
struct TUcOdpisyZacatek
{
    QDate Datum;
    int Dily = 0;
};
// What the plan by equal parts proposes: the placement, and 2 years for a small long-term asset, else the
// period of the rate record valid at the placement (0 without one).
TUcOdpisyZacatek NavrhUcOdpisyZacatek(TdmJ &dm);

// What a generation came to: the rows were rewritten, and for a plan cut short by a missing rate record
// the message that says up to which year it reaches. A plan without a single year writes nothing: the
// rows stay and only the message comes back.
struct TGenerovani
{
    bool Hotovo = false;
    QString Zkraceno;
};

TGenerovani GenDanOdpisy(TdmJ &dm);
// Zacatek matters for equal parts only.
TGenerovani GenUcOdpisy(TdmJ &dm, TUcOdpisyRozpis rozpis, const TUcOdpisyZacatek &zacatek = {});
// The tax costs of the current leased asset, one row a year on 31 December with the posting parameters'
// accounts.
bool GenDanNaklady(TdmJ &dm);
