#pragma once

#include "data/TAccountingKind.h"

// What access control needs of a company: its id (1 is the pseudo-company of the common rights) and
// its kind of books.
struct TRightsCompany
{
    int Id = 1;
    TAccountingKind AccountingKind = TAccountingKind::akDoubleEntry;
};
