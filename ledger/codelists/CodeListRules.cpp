/*
 * Passes one data module to six hook routines in turn, so that a single call sets up these code
 * lists.
 */
#include "ledger/codelists/CodeListRules.h"

#include "ledger/codelists/DruhyRules.h"
#include "ledger/codelists/FirmaRules.h"
#include "ledger/codelists/MenyRules.h"
#include "ledger/codelists/RozvrhRules.h"
#include "ledger/codelists/SDphRules.h"

void HookCodeListRules(TdmL &dm)
{
    HookSDph(dm);
    HookDruhy(dm);
    HookMeny(dm);
    HookRozvrh(dm);
    HookTridy(dm);
    HookFirma(dm);
}
