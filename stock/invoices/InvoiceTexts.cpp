#include "stock/invoices/InvoiceTexts.h"

#include "data/DataModLsys.h"
#include "platform/db/TDataSet.h"
#include "platform/sys/Exception.h"

namespace {

// A key of 0 is how an empty text was kept by older data: no text either.
bool hasText(const TField &key)
{
    return !key.IsNull() && key.AsInteger() != 0;
}

QString readText(TdmLsys &lsys, TField &key)
{
    QString text;
    if (hasText(key))
        lsys.ReadMemo(key, text);
    return text;
}

void writeText(TdmLsys &lsys, TField &key, const QString &text)
{
    if (!hasText(key)) {
        key.Clear();
        if (text.isEmpty())
            return;
    }
    // the store has told the user what failed; the save goes back whole
    if (!lsys.WriteMemo(key, text))
        Abort();
}

} // namespace

TInvoiceTexts ReadInvoiceTexts(TdmLsys &lsys, const TDataSet &header)
{
    return {readText(lsys, *header.FieldByName(QStringLiteral("TextNahoruKlic"))),
            readText(lsys, *header.FieldByName(QStringLiteral("TextDoluKlic")))};
}

TInvoiceTexts DefaultInvoiceTexts(TdmLsys &lsys, const TDataSet &firma)
{
    return {readText(lsys, *firma.FieldByName(QStringLiteral("TextNadKlic"))),
            readText(lsys, *firma.FieldByName(QStringLiteral("TextPodKlic")))};
}

TInvoiceTexts DefaultOrderTexts(TdmLsys &lsys, const TDataSet &firma)
{
    return {readText(lsys, *firma.FieldByName(QStringLiteral("ObjTextNadKlic"))),
            readText(lsys, *firma.FieldByName(QStringLiteral("ObjTextPodKlic")))};
}

void WriteInvoiceTexts(TdmLsys &lsys, TDataSet &header, const TInvoiceTexts &texts)
{
    writeText(lsys, *header.FieldByName(QStringLiteral("TextNahoruKlic")), texts.Above);
    writeText(lsys, *header.FieldByName(QStringLiteral("TextDoluKlic")), texts.Below);
}

void DeleteInvoiceTexts(TdmLsys &lsys, TDataSet &header)
{
    // a text already missing is reported by the store and does not keep the invoice
    for (const char *name : {"TextNahoruKlic", "TextDoluKlic"})
        if (TField &key = *header.FieldByName(QLatin1String(name)); hasText(key))
            lsys.DeleteMemo(key, true);
}
