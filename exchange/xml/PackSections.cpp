/*
 * Builds the lists of written values for the pack sections that invoices and orders have in
 * common, and walks the items for their writers. A value's position in its list is its meaning:
 * unused places hold empty strings, and adding or dropping one would shift all that follow. The
 * functions that take a header read its current row, so the caller must have moved it to the right
 * document first.
 */
#include "exchange/xml/PackSections.h"

#include "exchange/xml/XmlPackValues.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

namespace {

QString headerText(const TDataSet &header, const char *field)
{
    return header.FieldByName(field)->AsString();
}

double headerNumber(const TDataSet &header, const char *field)
{
    return header.FieldByName(field)->AsFloat();
}

// The printed mark of a VAT rate ("21%"); empty for no rate.
QString rateCaption(double rate)
{
    // QString::number drops trailing zeros and uses a decimal point whatever the locale: 21 gives
    // "21%", 12.5 gives "12.5%".
    return rate == 0 ? QString() : QString::number(rate) + QLatin1Char('%');
}

} // namespace

// Keeps an unfilled field apart from a stored zero: null gives no value, 0 gives 0.
std::optional<double> OptionalNumber(const TField &field)
{
    return field.IsNull() ? std::nullopt : std::optional<double>(field.AsFloat());
}

void WriteItemRows(TDataSet &items, const std::function<void()> &writeRow)
{
    items.DisableControls();
    // The destructor turns the controls on again, so this also happens when writeRow throws.
    struct TEnable
    {
        TDataSet &items;
        ~TEnable() { items.EnableControls(); }
    } enable{items};
    // The walk moves the dataset's own cursor and leaves it at the end. The callback must not move
    // it, or rows would be skipped or repeated.
    for (items.First(); !items.Eof(); items.Next())
        writeRow();
}

// Gives 25 values: places 0 to 16 hold the person and address, 17 to 24 the company.
// PartnerPartyValues uses the same places, so the two must change together.
QStringList OwnCompanyPartyValues(const TPackSender &sender)
{
    const TFirmaData &f = sender.Firma;
    return {f.Jmeno,        f.Prijmeni,          f.Titul,
            QString(),      QString(),           f.Telefon,
            f.Fax,          f.Mobil,             f.Email,
            QString(),      f.Oddeleni,          f.Ulice,
            f.CisloPopisne, f.Misto,             f.PSC,
            f.Stat,         QString(),           f.Nazev,
            f.ICO,          f.DIC,               FormatXmlBool(f.PlatDPH),
            f.WWW,          sender.RejstrikSoud, sender.RejstrikZnacka,
            FormatXmlDate(sender.RejstrikDatum)};
}

QStringList PartnerPartyValues(const TDataSet &header)
{
    // Starts with 25 empty strings, so only the places the header has a field for need filling.
    // FirmaJmeno goes whole into place 1, leaving 0 empty, and place 20, the VAT payer, is left
    // empty too.
    QStringList values(25);
    values[1] = headerText(header, "FirmaJmeno");
    values[10] = headerText(header, "FirmaOddeleni");
    values[11] = headerText(header, "FirmaUlice");
    values[13] = headerText(header, "FirmaMisto");
    values[14] = headerText(header, "FirmaPSC");
    values[15] = headerText(header, "FirmaStat");
    values[17] = headerText(header, "FirmaNazev");
    values[18] = headerText(header, "FirmaICO");
    values[19] = headerText(header, "FirmaDIC");
    return values;
}

QStringList DeliveryValues(const TDataSet &header, const char *departmentField)
{
    // Has only the 17 person and address places, without the company ones; the recipient's name
    // therefore goes into place 9, inside the address.
    QStringList values(17);
    values[1] = headerText(header, "PrijemceJmeno");
    values[9] = headerText(header, "PrijemceNazev");
    values[10] = headerText(header, departmentField);
    values[11] = headerText(header, "PrijemceUlice");
    values[13] = headerText(header, "PrijemceMisto");
    values[14] = headerText(header, "PrijemcePSC");
    values[15] = headerText(header, "PrijemceStat");
    return values;
}

// Three leading values are followed by three rows of five: rate, caption, base, VAT and their sum.
// A base of 100 with VAT of 21 gives 121 as the row's last value. All three rows are written even
// when their amounts are zero; the last is the untaxed amount, with a fixed rate of 0 and its own
// caption.
QStringList VatInfoValues(const TDataSet &header, const char *vatDateField, bool taxVoucher)
{
    const double zaklZ = headerNumber(header, "ZaklDPHz"), dphZ = headerNumber(header, "DPHz"),
                 zaklS = headerNumber(header, "ZaklDPHs"), dphS = headerNumber(header, "DPHs"),
                 bezDane = headerNumber(header, "BezDane");
    return {FormatXmlDate(header.FieldByName(vatDateField)->AsDateTime().date()),
            FormatXmlBool(taxVoucher),
            header.FieldByName("CenySDPH")->AsBoolean() ? QStringLiteral("NetPayment") : QStringLiteral("TaxableValue"),
            FormatXmlAmount(headerNumber(header, "SazbaDPHz")),
            rateCaption(headerNumber(header, "SazbaDPHz")),
            FormatXmlAmount(zaklZ),
            FormatXmlAmount(dphZ),
            FormatXmlAmount(zaklZ + dphZ),
            FormatXmlAmount(headerNumber(header, "SazbaDPHs")),
            rateCaption(headerNumber(header, "SazbaDPHs")),
            FormatXmlAmount(zaklS),
            FormatXmlAmount(dphS),
            FormatXmlAmount(zaklS + dphS),
            FormatXmlAmount(0),
            QStringLiteral("--"),
            FormatXmlAmount(bezDane),
            FormatXmlAmount(0),
            FormatXmlAmount(bezDane)};
}

double VatTableTotal(const TDataSet &header)
{
    return headerNumber(header, "ZaklDPHz") + headerNumber(header, "ZaklDPHs") + headerNumber(header, "DPHz") +
           headerNumber(header, "DPHs") + headerNumber(header, "BezDane");
}

// The rounding and rounded total are written as given, without a check against the computed total.
// Bases of 100 and 50 with VAT of 21 and 6 give 150, 27 and 177; the 177 is written twice, with a
// 0 between.
QStringList TotalsValues(const TDataSet &header, double rounding, double rounded)
{
    const double zaklZ = headerNumber(header, "ZaklDPHz"), zaklS = headerNumber(header, "ZaklDPHs"),
                 bezDane = headerNumber(header, "BezDane");
    const double total = VatTableTotal(header);
    return {FormatXmlInt(header.FieldByName("PocetPolozek")->AsInteger()),
            FormatXmlInt(int(zaklZ != 0) + int(zaklS != 0) + int(bezDane != 0)),
            QString(),
            QString(),
            FormatXmlAmount(zaklZ + zaklS + bezDane),
            FormatXmlAmount(headerNumber(header, "DPHz") + headerNumber(header, "DPHs")),
            FormatXmlAmount(total),
            FormatXmlAmount(0),
            FormatXmlAmount(total),
            FormatXmlAmount(rounding),
            FormatXmlAmount(rounded)};
}

TItemVatSettings ItemVatSettingsOf(const TDataSet &header, bool dphSlovensko)
{
    // Filled by position: several members are flags, so swapping two of them would still compile.
    // The Slovak setting comes from the caller, the others from the header.
    return {header.FieldByName("CenySDPH")->AsBoolean(), header.FieldByName("ZaokrDPHUp")->AsBoolean(),
            header.FieldByName("DPHZaokMist")->AsInteger(), dphSlovensko};
}
