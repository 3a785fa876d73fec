#include "data/AmountFormats.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

#include <algorithm>
#include <array>

namespace {

// The amount columns of the documents, their items (an invoice item's base and VAT among them), the series, the chart of accounts and the kinds, and
// the balances those lists compute.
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
    u"CelkemDPH"};

} // namespace

const char *AmountDisplayFormat(bool sepThousand)
{
    return sepThousand ? ",0.00" : "0.00";
}

bool IsAmountFieldName(const QString &field)
{
    return std::any_of(kAmountFields.begin(), kAmountFields.end(), [&](const char16_t *amount) {
        return field.compare(QStringView(amount), Qt::CaseInsensitive) == 0;
    });
}

void ApplyAmountFormats(TDataSet &dataSet, bool sepThousand)
{
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TField *field = dataSet.Fields(i);
        if (field->DisplayFormat().isEmpty() && isNumericType(field->DataType()) &&
            field->DataType() != ftInteger && field->DataType() != ftSmallint &&
            IsAmountFieldName(field->FieldName()))
            field->SetDisplayFormat(QString::fromLatin1(AmountDisplayFormat(sepThousand)));
    }
}
