#include "data/AmountFormats.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

#include <algorithm>
#include <array>

namespace {

// The amount columns of the documents, their items (an invoice item's base and VAT among them), the series, the chart of accounts and the kinds, and
// the balances and totals those lists compute.
constexpr std::array kAmountFields = {
    u"BezDane",        u"Castka",        u"CastkaCizi",           u"CastkaVlastni", u"CaCastka",
    u"CaObrat",        u"CaPS",          u"CaRozdil",             u"CaZustatek",    u"CaZustatekD",
    u"CaZustatekMD",   u"CaVyrovnano",   u"CaVyrovnanoVlastni",   u"CaKUhrade",     u"CaKUhradeVlastni",
    u"CaCelkemV",      u"Celkem",        u"CelkemDebet",          u"CelkemKredit",  u"CelkemVlastni",
    u"DPH",            u"DPHs",          u"DPHz",                 u"Obrat",         u"ObratD",
    u"ObratMD",        u"Prijem",        u"PS",                   u"PSD",           u"PSMD",
    u"Rozpocet",       u"Uhrazeno",      u"UhrazenoDrive",        u"UhrazenoDriveVlastni",
    u"UhrazenoPrevPrik", u"UhrazVlastni", u"UctNedoplatkuRozdil", u"Vydej",         u"ZaklDPHs",
    u"ZaklDPHz",       u"Zalohy",        u"ZalohyVlastni",        u"Zaokrouhleni",  u"ZakladDPH",
    u"CelkemDPH",      u"CelkemC",       u"CelkemDPHC",           u"ZakladDPHC",    u"ZaklDPHzC",
    u"ZaklDPHsC",      u"DPHzC",         u"DPHsC",                u"CelkemBezOzn",  u"CelkemBezOznC",
    u"BezDaneC",       u"UpravDPHz",     u"UpravDPHs",            u"UpravDPHzC",    u"UpravDPHsC",
    u"CastkaVCizi",    u"CenaCelkem",
    // the totals an invoice or an order computes for its window: the VAT table's sum, the bases' sum, the
    // rounding, the amount due in the currency, an item's total and VAT, and a card's stock value
    u"CaCelkemTabDPH", u"CaSumZakladDPH", u"CaZaokrouhleni", u"CaKUhradeCizi", u"CaCelkem", u"CaCelkemC",
    u"CaDPH",          u"CaHodnotaSkladu"};

// The prices of the items, the price list and the stock: shown with two decimals at least, and with the
// further decimals a price may keep (up to six) where it has them.
constexpr std::array kPriceFields = {
    u"JednCena",   u"JednCenaC",  u"SkladovaCena", u"NakupniCena", u"ProdejniCena", u"MC",
    u"CenaD1",     u"CenaD2",     u"CenaD3",       u"CenaD4",      u"PosNakcena",   u"PosProdCena",
    u"CenaRecykl", u"RecyklPopl", u"JednotkovaCena"};

bool isOneOf(const QString &field, const auto &names)
{
    return std::any_of(names.begin(), names.end(), [&](const char16_t *name) {
        return field.compare(QStringView(name), Qt::CaseInsensitive) == 0;
    });
}

} // namespace

const char *AmountDisplayFormat(bool sepThousand)
{
    return sepThousand ? ",0.00" : "0.00";
}

const char *PriceDisplayFormat(bool sepThousand)
{
    return sepThousand ? ",0.00####" : "0.00####";
}

bool IsAmountFieldName(const QString &field)
{
    return isOneOf(field, kAmountFields);
}

bool IsPriceFieldName(const QString &field)
{
    return isOneOf(field, kPriceFields);
}

void ApplyAmountFormats(TDataSet &dataSet, bool sepThousand)
{
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TField *field = dataSet.Fields(i);
        if (!field->DisplayFormat().isEmpty() || !isNumericType(field->DataType()) ||
            field->DataType() == ftInteger || field->DataType() == ftSmallint)
            continue;
        if (IsAmountFieldName(field->FieldName()))
            field->SetDisplayFormat(QString::fromLatin1(AmountDisplayFormat(sepThousand)));
        else if (IsPriceFieldName(field->FieldName()))
            field->SetDisplayFormat(QString::fromLatin1(PriceDisplayFormat(sepThousand)));
    }
}
