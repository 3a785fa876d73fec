#include "data/TAccountingKind.h"

TAccountingKind AccountingKindOfType(const QString &typOrganizace)
{
    if (typOrganizace == u"H")
        return TAccountingKind::akHousehold;
    if (typOrganizace == u"J" || typOrganizace == u"C")
        return TAccountingKind::akSingleEntry;
    return TAccountingKind::akDoubleEntry;
}
