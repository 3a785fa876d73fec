/*
 * Decides where the focus goes after a header field, from the field's name, the invoice side and
 * the values now in the header. The functions only read and return names; moving the focus is left
 * to the caller.
 */
#include "stock/invoices/forms/InvoiceKeyFlow.h"

#include "stock/DataModS.h"

#include "platform/db/TDatabase.h"
#include "platform/db/TDataSet.h"

namespace {

QString text(const TDataSet &header, const char *name)
{
    return header.FieldByName(QLatin1String(name))->AsString();
}

bool firmaInAdresar(TdmS &dm, const TDataSet &header)
{
    const QString firma = text(header, "Firma");
    // An empty code is answered without a query.
    return !firma.isEmpty() &&
           dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM LADRESY WHERE Firma = ?"), {firma}).toInt() > 0;
}

bool noNameNorPerson(const TDataSet &header)
{
    return text(header, "FirmaNazev").isEmpty() && text(header, "FirmaJmeno").isEmpty();
}

bool noDatumDph(const TDataSet &header)
{
    return header.FieldByName(QStringLiteral("DatumDPH"))->IsNull();
}

} // namespace

// The field name is compared first in each condition, so the address book is queried only when
// leaving Firma.
QStringList InvoiceEnterTargets(TdmS &dm, TInvoiceSide side, const QString &field, const TDataSet &header)
{
    const bool received = side == TInvoiceSide::Received;
    if (field == u"Firma" && firmaInAdresar(dm, header))
        return {received ? QStringLiteral("Stredisko") : QStringLiteral("ZpusobUhrady")};
    // PrijemceOddele counts on issued invoices alone. The received list is in order of preference:
    // UcetMD, then Stredisko and so on.
    if ((field == u"FirmaJmeno" || (!received && field == u"PrijemceOddele")) && noNameNorPerson(header))
        return received ? QStringList{QStringLiteral("UcetMD"), QStringLiteral("Stredisko"), QStringLiteral("Vykon"),
                                      QStringLiteral("Zakazka"), QStringLiteral("DatumDPH")}
                        : QStringList{QStringLiteral("ZpusobUhrady")};
    if (field == u"DatumDPH" && noDatumDph(header))
        return {QStringLiteral("CelkemVlastni")};
    return {};
}

// Differs from Enter in its targets: a found partner leads to Stredisko on both sides, and an
// empty VAT date on a received invoice leads to Celkem.
QStringList InvoiceLookupTargets(TdmS &dm, TInvoiceSide side, const QString &field, const TDataSet &header)
{
    if (field == u"Firma" && firmaInAdresar(dm, header))
        return {QStringLiteral("Stredisko")};
    if (field == u"DatumDPH" && noDatumDph(header))
        return {side == TInvoiceSide::Received ? QStringLiteral("Celkem") : QStringLiteral("CelkemVlastni")};
    return {};
}
