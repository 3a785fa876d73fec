#include "stock/invoices/InvoiceHeaderCheck.h"

#include "lib/util/SqlTables.h"

#include "stock/DataModS.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

TInvoiceHeaderCheck::TInvoiceHeaderCheck(TdmS &dm, TInvoiceSide side, TCheckList &list, TField *field)
    : dm(dm)
    , received(side == TInvoiceSide::Received)
    , header(received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH)
    , list(list)
    , m_field(field)
{}

TField *TInvoiceHeaderCheck::f(const char *name) const
{
    return header.FieldByName(QLatin1String(name));
}

QString TInvoiceHeaderCheck::s(const char *name) const
{
    return f(name)->AsString();
}

double TInvoiceHeaderCheck::n(const char *name) const
{
    return f(name)->AsFloat();
}

bool TInvoiceHeaderCheck::hasVatDate() const
{
    return !f("DatumDPH")->IsNull();
}

void TInvoiceHeaderCheck::add(const QString &text, const char *name)
{
    list.append(TCheckEntry{text, f(name)});
    ++count;
}

bool TInvoiceHeaderCheck::inList(const char *table, const char *key, const QString &value) const
{
    return RowExists(*dm.dbS(), QLatin1String(table), {QLatin1String(key)}, {value});
}

bool TInvoiceHeaderCheck::vatTypeEU(const QString &typ) const
{
    return !typ.isEmpty() &&
           RowExists(*dm.dbS(), QStringLiteral("LSDPH"), {QStringLiteral("TypDPH"), QStringLiteral("EU")}, {typ, true});
}
