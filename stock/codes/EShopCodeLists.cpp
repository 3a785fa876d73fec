/*
 * Gives new records of two e-shop tables their starting values through OnNewRecord handlers.
 */
#include "stock/codes/EShopCodeLists.h"

#include "stock/DataModS.h"

#include "ledger/DocumentRowRules.h"

#include "data/CompanyContext.h"
#include "lib/datasets/FDBTable.h"

void HookEShopCodeLists(TdmS &dm)
{
    // The handlers run later and hold dm by reference, so dm must outlive them.
    dm.taEOddeleni->OnNewRecord = [&dm](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("Klic"))->SetAsInteger(NextItemKey(*dm.dbS(), *dm.taEOddeleni, dm.Company().Lsys()));
        ds.FieldByName(QStringLiteral("RodicID"))->SetAsInteger(-1);
    };
    dm.taEVyrobci->OnNewRecord = [&dm](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("Klic"))->SetAsInteger(NextItemKey(*dm.dbS(), *dm.taEVyrobci, dm.Company().Lsys()));
    };
}
