/*
 * Supplies the base class with the texts of one issued order, taken from the header dataset's
 * current record, its item rows and the sender data. The base's AddDocument drives everything: it
 * asks for each section in turn, then WriteRows brings GetRowValues into play for the items.
 * Compared with an invoice the parties change places, and the bank details come from the sender
 * instead of the record.
 */
#include "exchange/xml/TOrderXMLWriter.h"

#include "exchange/xml/PackHeaders.h"
#include "exchange/xml/PackSections.h"
#include "exchange/xml/XmlPackValues.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

#include <utility>

// Both datasets are kept as references and must outlive the writer; the sender data is moved into
// a member.
TOrderXMLWriter::TOrderXMLWriter(TDataSet &header, TDataSet &items, TPackSender sender)
    : m_header(header)
    , m_items(items)
    , m_sender(std::move(sender))
{}

QString TOrderXMLWriter::text(const char *field) const
{
    return m_header.FieldByName(field)->AsString();
}

double TOrderXMLWriter::number(const char *field) const
{
    return m_header.FieldByName(field)->AsFloat();
}

void TOrderXMLWriter::WriteRows()
{
    // Opens this document's Rows element, which must exist before the callback below adds a Row to
    // it.
    TQXMLDocument::WriteRows();
    WriteItemRows(m_items, [this] { WriteRow(); });
}

void TOrderXMLWriter::GetSourceValues(QString &vendor, QString &product, QString &version)
{
    vendor = m_sender.Vendor;
    product = m_sender.Product;
    version = m_sender.Version;
}

QStringList TOrderXMLWriter::GetRowValues()
{
    const auto item = [this](const char *name) -> TField & { return *m_items.FieldByName(name); };
    // The line amount (no discount on an order) and its VAT as the order shows them.
    const double amount = ReceivedItemAmount(OptionalNumber(item("Mnozstvi")), OptionalNumber(item("JednCena")));
    const double lineVat =
        ItemVat(ItemVatSettingsOf(m_header, m_sender.DphSlovensko), OptionalNumber(item("SazbaDPH")), amount);
    // Kept in variables because the pair is both written out and used as the key for the
    // supplier's own item code.
    const QString sklad = item("Sklad").AsString(), polozka = item("PolozkaSkladu").AsString();
    // The three empty texts in a row stand for UnitRecyklationPrice, Discount and
    // UnitPriceAfterDiscount. They must stay in the list, or LineNet and the VAT values would
    // shift and the count check would throw.
    return {sklad,
            polozka,
            item("CarovyKod").AsString(),
            m_sender.SupplierItemCode(sklad, polozka),
            item("Text").AsString(),
            FormatXmlAmount(item("Mnozstvi").AsFloat()),
            item("Jednotka").AsString(),
            FormatXmlAmount(item("JednCena").AsFloat()),
            QString(),
            QString(),
            QString(),
            FormatXmlAmount(item("ZakladDPH").AsFloat()),
            FormatXmlAmount(item("SazbaDPH").AsFloat()),
            FormatXmlAmount(lineVat)};
}

QStringList TOrderXMLWriter::GetDocumentHeaderValues()
{
    // The last two values are empty, so an order carries no related-document elements.
    return {text("DoklSCislo"), QStringLiteral("Order"), QStringLiteral("Objednávka"), QString(), QString()};
}

void TOrderXMLWriter::GetTexts(QString &textAbove, QString &textBelow)
{
    textAbove = m_sender.Memo(*m_header.FieldByName("TextNahoruKlic"));
    textBelow = m_sender.Memo(*m_header.FieldByName("TextDoluKlic"));
}

QStringList TOrderXMLWriter::GetTotalsValues()
{
    // The rounding is derived as the stored total less the VAT table's total: 1210 against 1210.40
    // gives -0.40.
    const double rounded = number("CelkemVlastni");
    return TotalsValues(m_header, rounded - VatTableTotal(m_header), rounded);
}

QStringList TOrderXMLWriter::GetPaymentValues()
{
    // DatumDodani fills the DueDate place. Of the three empty symbols, VariableSymbol is mandatory
    // and is written as an empty element, while SpecSymbol and ConstantSymbol are left out.
    return {PaymentWord(text("ZpusobUhrady")),
            text("ZpusobDopravy"),
            FormatXmlDate(m_header.FieldByName("DatumDodani")->AsDateTime().date()),
            text("Mena"),
            m_sender.BaUcet,
            m_sender.KodBanky,
            m_sender.Iban,
            m_sender.Swift,
            QString(),
            QString(),
            QString(),
            m_sender.BankName(m_sender.KodBanky),
            m_sender.AdresaBanky,
            m_sender.Firma.Stat,
            QString()};
}

void TOrderXMLWriter::GetIssueValues(QString &issuePerson, QString &issueDate)
{
    issuePerson = m_sender.UserFullName;
    const QDate issued = m_header.FieldByName("Datum")->AsDateTime().date();
    issueDate = FormatXmlDateTime(issued.isValid() ? QDateTime(issued, QTime(0, 0)) : QDateTime());
}

QStringList TOrderXMLWriter::GetVatInfoValues()
{
    return VatInfoValues(m_header, "Datum", false);
}

QStringList TOrderXMLWriter::GetSuplierValues()
{
    // The partner's data fills the supplier's place here, and GetBuyerValues puts the own company
    // in the buyer's.
    return PartnerPartyValues(m_header);
}

QStringList TOrderXMLWriter::GetBuyerValues()
{
    return OwnCompanyPartyValues(m_sender);
}

QStringList TOrderXMLWriter::GetDeliveryToValues()
{
    return DeliveryValues(m_header, "PrijemceOddeleni");
}
