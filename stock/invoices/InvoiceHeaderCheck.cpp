/*
 * Binds the row check to the received or issued header table by the invoice side, and answers its
 * look-ups with existence queries.
 */
#include "stock/invoices/InvoiceHeaderCheck.h"

#include "lib/util/SqlTables.h"

#include "stock/DataModS.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

TInvoiceHeaderCheck::TInvoiceHeaderCheck(TdmS &dm, TInvoiceSide side, TCheckList &list, TField *field)
    : TRowCheck(side == TInvoiceSide::Received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH, list, field)
    , dm(dm)
    , received(side == TInvoiceSide::Received)
{}

bool TInvoiceHeaderCheck::hasVatDate() const
{
    return !f("DatumDPH")->IsNull();
}

bool TInvoiceHeaderCheck::inList(const char *table, const char *key, const QString &value) const
{
    return RowExists(*dm.dbS(), QLatin1String(table), {QLatin1String(key)}, {value});
}

// An empty type is false without a query; otherwise LSDPH must hold a row with this TypDPH and EU
// true.
bool TInvoiceHeaderCheck::vatTypeEU(const QString &typ) const
{
    return !typ.isEmpty() &&
           RowExists(*dm.dbS(), QStringLiteral("LSDPH"), {QStringLiteral("TypDPH"), QStringLiteral("EU")}, {typ, true});
}
