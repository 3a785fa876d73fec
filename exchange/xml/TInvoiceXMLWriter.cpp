/*
 * Turns the current record of an invoice header dataset and its item rows into the ordered texts
 * from which the base class builds one document. AddDocument calls the value operations section by
 * section and ends with WriteRows, whose callback leads through WriteRow back to GetRowValues for
 * the item dataset's current row. Values carry no names, so their position in each list alone
 * decides the element they land in. The header must already stand on the wanted invoice, because
 * nothing here moves it.
 */
#include "exchange/xml/TInvoiceXMLWriter.h"

#include "exchange/xml/PackHeaders.h"
#include "exchange/xml/PackSections.h"
#include "exchange/xml/XmlPackValues.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

#include <optional>
#include <utility>

TInvoiceXMLWriter::TInvoiceXMLWriter(TDataSet &header, TDataSet &items, TPackSender sender)
    : m_header(header)
    , m_items(items)
    , m_sender(std::move(sender))
{}

// The field is dereferenced at once, so the name must exist in the header dataset.
QString TInvoiceXMLWriter::text(const char *field) const
{
    return m_header.FieldByName(field)->AsString();
}

double TInvoiceXMLWriter::number(const char *field) const
{
    return m_header.FieldByName(field)->AsFloat();
}

void TInvoiceXMLWriter::WriteRows()
{
    // The base call must come first: it creates the Rows element that WriteRow appends to. Without
    // it m_rows would be null or still point into the previous document.
    TQXMLDocument::WriteRows();
    WriteItemRows(m_items, [this] { WriteRow(); });
}

void TInvoiceXMLWriter::GetSourceValues(QString &vendor, QString &product, QString &version)
{
    vendor = m_sender.Vendor;
    product = m_sender.Product;
    version = m_sender.Version;
}

QStringList TInvoiceXMLWriter::GetRowValues()
{
    const auto item = [this](const char *name) -> TField & { return *m_items.FieldByName(name); };
    const TItemVatSettings vat = ItemVatSettingsOf(m_header, m_sender.DphSlovensko);
    // The line amount and its VAT as the invoice shows them.
    const std::optional<double> amount = IssuedItemAmount(OptionalNumber(item("Mnozstvi")), OptionalNumber(item("JednCena")),
                                                          OptionalNumber(item("ProcSlevy")), OptionalNumber(item("RecyklPopl")));
    // A line without an amount gets a VAT of 0 instead of a calculation on a missing number.
    const double lineVat = amount ? ItemVat(vat, OptionalNumber(item("SazbaDPH")), *amount) : 0;
    // These are fourteen values in the order of kRow. The empty fourth one belongs to SuplierID,
    // which is optional and so disappears from the Row.
    return {item("Sklad").AsString(),
            item("PolozkaSkladu").AsString(),
            item("CarovyKod").AsString(),
            QString(),
            item("Text").AsString(),
            FormatXmlAmount(item("Mnozstvi").AsFloat()),
            item("Jednotka").AsString(),
            FormatXmlAmount(item("JednCena").AsFloat()),
            FormatXmlAmount(item("RecyklPopl").AsFloat()),
            FormatXmlAmount(item("ProcSlevy").AsFloat()),
            FormatXmlAmount(amount.value_or(0)),
            FormatXmlAmount(item("ZakladDPH").AsFloat()),
            FormatXmlAmount(item("SazbaDPH").AsFloat()),
            FormatXmlAmount(lineVat)};
}

QStringList TInvoiceXMLWriter::GetDocumentHeaderValues()
{
    // A type outside the five below leaves the caption empty; DocumentCaption is mandatory, so the
    // element is still written.
    const QString typ = text("TypDokladu");
    QString caption;
    if (typ == QStringLiteral("F"))
        caption = QStringLiteral("FAKTURA - daňový doklad");
    else if (typ == QStringLiteral("Z"))
        caption = QStringLiteral("ZÁLOHOVÁ FAKTURA");
    else if (typ == QStringLiteral("P"))
        caption = QStringLiteral("PROFORMA FAKTURA");
    else if (typ == QStringLiteral("D"))
        caption = QStringLiteral("DOBROPIS - daňový doklad");
    else if (typ == QStringLiteral("J"))
        caption = QStringLiteral("JCD - daňový doklad");
    // The two related-document values go together: with an order number the type is "Order",
    // without one both are empty and neither element appears.
    const QString order = text("Objednavka");
    return {text("DoklSCislo"), QStringLiteral("Invoice"), caption, order,
            order.isEmpty() ? QString() : QStringLiteral("Order")};
}

void TInvoiceXMLWriter::GetTexts(QString &textAbove, QString &textBelow)
{
    textAbove = m_sender.Memo(*m_header.FieldByName("TextNahoruKlic"));
    textBelow = m_sender.Memo(*m_header.FieldByName("TextDoluKlic"));
}

QStringList TInvoiceXMLWriter::GetTotalsValues()
{
    return TotalsValues(m_header, number("Zaokrouhleni"), number("CelkemVlastni"));
}

QStringList TInvoiceXMLWriter::GetPaymentValues()
{
    // The bank details come from the invoice record itself; only the bank's name is looked up, by
    // the same code. The two empty texts hold the places of BankCity and PaymentComment.
    return {PaymentWord(text("ZpusobUhrady")),
            text("ZpusobDopravy"),
            FormatXmlDate(m_header.FieldByName("DatumSpl")->AsDateTime().date()),
            text("Mena"),
            text("BaUcet"),
            text("KodBanky"),
            text("DodIBAN"),
            text("DodSWIFT"),
            text("SpecSym"),
            text("VarSym"),
            text("KonSym"),
            m_sender.BankName(text("KodBanky")),
            QString(),
            text("DodZeme"),
            QString()};
}

void TInvoiceXMLWriter::GetIssueValues(QString &issuePerson, QString &issueDate)
{
    issuePerson = m_sender.UserFullName;
    // Only the day is kept, written as midnight; an invalid date is passed on as an invalid
    // QDateTime.
    const QDate issued = m_header.FieldByName("KdyVyhotUD")->AsDateTime().date();
    issueDate = FormatXmlDateTime(issued.isValid() ? QDateTime(issued, QTime(0, 0)) : QDateTime());
}

QStringList TInvoiceXMLWriter::GetVatInfoValues()
{
    const QString typ = text("TypDokladu");
    // The last argument is true for types F and D only; Z, P and J pass false.
    return VatInfoValues(m_header, "DatumDPH", typ == QStringLiteral("F") || typ == QStringLiteral("D"));
}

QStringList TInvoiceXMLWriter::GetSuplierValues()
{
    return OwnCompanyPartyValues(m_sender);
}

QStringList TInvoiceXMLWriter::GetBuyerValues()
{
    return PartnerPartyValues(m_header);
}

QStringList TInvoiceXMLWriter::GetDeliveryToValues()
{
    return DeliveryValues(m_header, "PrijemceOddele");
}
