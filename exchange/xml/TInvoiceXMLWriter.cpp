#include "exchange/xml/TInvoiceXMLWriter.h"

#include "exchange/xml/PackHeaders.h"
#include "exchange/xml/XmlPackValues.h"

#include "stock/invoices/InvoiceItemAmounts.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

#include <optional>
#include <utility>

namespace {

std::optional<double> numberOf(const TField &field)
{
    return field.IsNull() ? std::nullopt : std::optional<double>(field.AsFloat());
}

// The printed mark of a VAT rate ("21%"); empty for no rate.
QString rateCaption(double rate)
{
    return rate == 0 ? QString() : QString::number(rate) + QLatin1Char('%');
}

} // namespace

QStringList OwnCompanyPartyValues(const TPackSender &sender)
{
    const TFirmaData &f = sender.Firma;
    return {f.Jmeno,  f.Prijmeni, f.Titul,      QString(),     QString(), f.Telefon,
            f.Fax,    f.Mobil,    f.Email,      QString(),     f.Oddeleni, f.Ulice,
            f.CisloPopisne, f.Misto, f.PSC,     f.Stat,        QString(), f.Nazev,
            f.ICO,    f.DIC,      FormatXmlBool(f.PlatDPH),    f.WWW,     sender.RejstrikSoud,
            sender.RejstrikZnacka, FormatXmlDate(sender.RejstrikDatum)};
}

TInvoiceXMLWriter::TInvoiceXMLWriter(TDataSet &header, TDataSet &items, TPackSender sender)
    : m_header(header)
    , m_items(items)
    , m_sender(std::move(sender))
{}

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
    TQXMLDocument::WriteRows();
    // The item window does not follow the walk; it is shown again also after a failure.
    m_items.DisableControls();
    struct TEnable
    {
        TDataSet &items;
        ~TEnable() { items.EnableControls(); }
    } enable{m_items};
    for (m_items.First(); !m_items.Eof(); m_items.Next())
        WriteRow();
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
    const TItemVatSettings vat{m_header.FieldByName("CenySDPH")->AsBoolean(),
                               m_header.FieldByName("ZaokrDPHUp")->AsBoolean(),
                               m_header.FieldByName("DPHZaokMist")->AsInteger(), m_sender.DphSlovensko};
    // The line amount and its VAT as the invoice shows them.
    const std::optional<double> amount = IssuedItemAmount(numberOf(item("Mnozstvi")), numberOf(item("JednCena")),
                                                          numberOf(item("ProcSlevy")), numberOf(item("RecyklPopl")));
    const double lineVat = amount ? ItemVat(vat, numberOf(item("SazbaDPH")), *amount) : 0;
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
    const double zaklZ = number("ZaklDPHz"), zaklS = number("ZaklDPHs"), bezDane = number("BezDane");
    const double tableTotal = zaklZ + zaklS + number("DPHz") + number("DPHs") + bezDane;
    const int rates = int(zaklZ != 0) + int(zaklS != 0) + int(bezDane != 0);
    return {FormatXmlInt(m_header.FieldByName("PocetPolozek")->AsInteger()),
            FormatXmlInt(rates),
            QString(),
            QString(),
            FormatXmlAmount(zaklZ + zaklS + bezDane),
            FormatXmlAmount(number("DPHz") + number("DPHs")),
            FormatXmlAmount(tableTotal),
            FormatXmlAmount(0),
            FormatXmlAmount(tableTotal),
            FormatXmlAmount(number("Zaokrouhleni")),
            FormatXmlAmount(number("CelkemVlastni"))};
}

QStringList TInvoiceXMLWriter::GetPaymentValues()
{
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
    const QDate issued = m_header.FieldByName("KdyVyhotUD")->AsDateTime().date();
    issueDate = FormatXmlDateTime(issued.isValid() ? QDateTime(issued, QTime(0, 0)) : QDateTime());
}

QStringList TInvoiceXMLWriter::GetVatInfoValues()
{
    const QString typ = text("TypDokladu");
    const double zaklZ = number("ZaklDPHz"), dphZ = number("DPHz"), zaklS = number("ZaklDPHs"), dphS = number("DPHs"),
                 bezDane = number("BezDane");
    return {FormatXmlDate(m_header.FieldByName("DatumDPH")->AsDateTime().date()),
            FormatXmlBool(typ == QStringLiteral("F") || typ == QStringLiteral("D")),
            m_header.FieldByName("CenySDPH")->AsBoolean() ? QStringLiteral("NetPayment")
                                                          : QStringLiteral("TaxableValue"),
            FormatXmlAmount(number("SazbaDPHz")),
            rateCaption(number("SazbaDPHz")),
            FormatXmlAmount(zaklZ),
            FormatXmlAmount(dphZ),
            FormatXmlAmount(zaklZ + dphZ),
            FormatXmlAmount(number("SazbaDPHs")),
            rateCaption(number("SazbaDPHs")),
            FormatXmlAmount(zaklS),
            FormatXmlAmount(dphS),
            FormatXmlAmount(zaklS + dphS),
            FormatXmlAmount(0),
            QStringLiteral("--"),
            FormatXmlAmount(bezDane),
            FormatXmlAmount(0),
            FormatXmlAmount(bezDane)};
}

QStringList TInvoiceXMLWriter::GetSuplierValues()
{
    return OwnCompanyPartyValues(m_sender);
}

QStringList TInvoiceXMLWriter::GetBuyerValues()
{
    QStringList values(25);
    values[1] = text("FirmaJmeno");
    values[10] = text("FirmaOddeleni");
    values[11] = text("FirmaUlice");
    values[13] = text("FirmaMisto");
    values[14] = text("FirmaPSC");
    values[15] = text("FirmaStat");
    values[17] = text("FirmaNazev");
    values[18] = text("FirmaICO");
    values[19] = text("FirmaDIC");
    return values;
}

QStringList TInvoiceXMLWriter::GetDeliveryToValues()
{
    QStringList values(17);
    values[1] = text("PrijemceJmeno");
    values[9] = text("PrijemceNazev");
    values[10] = text("PrijemceOddele");
    values[11] = text("PrijemceUlice");
    values[13] = text("PrijemceMisto");
    values[14] = text("PrijemcePSC");
    values[15] = text("PrijemceStat");
    return values;
}
