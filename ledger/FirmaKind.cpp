/*
 * Tells whether the open company keeps double-entry books.
 */
#include "ledger/FirmaKind.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"

bool IsOpenFirmaPU()
{
    // CurrentFirma is reached only with a company open.
    return IsFirmaOpen() && CurrentFirma()->IsPU();
}
