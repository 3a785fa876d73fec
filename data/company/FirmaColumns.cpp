#include "data/company/FirmaColumns.h"

#include "data/schema/TableDefs.h"
#include "platform/sys/Exception.h"

namespace {
using F = TFirmaData;

TFirmaColumn col(const char *name, TFirmaMember member)
{
    return TFirmaColumn{QString::fromLatin1(name), member};
}
} // namespace

const std::vector<TFirmaColumn> &FirmaColumns()
{
    static const std::vector<TFirmaColumn> columns = {
        col("Oznaceni", &F::Oznaceni),
        col("Nazev", &F::Nazev),
        col("TypOrganizace", &F::TypOrganizace),
        col("DatumOtevUcetKnih", &F::DatumOtevUcetKnih),
        col("Adresar", &F::Adresar),
        col("KdyPouziti", &F::KdyPouziti),
        col("KdyZaloha", &F::KdyZaloha),
        col("SitovaData", &F::SitovaData),
        col("ObchJmeno", &F::ObchJmeno),
        col("DodatekObJmena", &F::DodatekObJmena),
        col("Oddeleni", &F::Oddeleni),
        col("Jmeno", &F::Jmeno),
        col("Prijmeni", &F::Prijmeni),
        col("RodnePrijmeni", &F::RodnePrijmeni),
        col("Titul", &F::Titul),
        col("RodneCislo", &F::RodneCislo),
        col("CisloOP", &F::CisloOP),
        col("StatniPrislusnost", &F::StatniPrislusnost),
        col("Ulice", &F::Ulice),
        col("CisloPopisne", &F::CisloPopisne),
        col("POBox", &F::POBox),
        col("PSC", &F::PSC),
        col("Misto", &F::Misto),
        col("Okres", &F::Okres),
        col("Stat", &F::Stat),
        col("ICO", &F::ICO),
        col("DIC", &F::DIC),
        col("UTO", &F::UTO),
        col("Telefon", &F::Telefon),
        col("Fax", &F::Fax),
        col("Mobil", &F::Mobil),
        col("Email", &F::Email),
        col("WWW", &F::WWW),
        col("KodBanky", &F::KodBanky),
        col("BaUcet", &F::BaUcet),
        col("SpecSym", &F::SpecSym),
        col("NazevBaUctu", &F::NazevBaUctu),
        col("MistoBaUctu", &F::MistoBaUctu),
        col("PlatDPH", &F::PlatDPH),
        col("CtvrtletniPlatceDPH", &F::CtvrtletniPlatceDPH),
        col("AktualJazVer", &F::AktualJazVer),
        col("PravnickaOsoba", &F::PravnickaOsoba),
        col("Poznamka", &F::Poznamka),
    };
    return columns;
}

const TFirmaColumn &FirmaColumn(const QString &name)
{
    for (const TFirmaColumn &c : FirmaColumns())
        if (c.Name == name)
            return c;
    throw Exception(QStringLiteral("FirmaColumn: neznamy sloupec %1 (data/company/FirmaColumns)").arg(name));
}

namespace {
const QString dateStorage = QStringLiteral("yyyy-MM-dd");
const QString timeStorage = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

int widthOf(const QString &name)
{
    const TTableDef *table = FindTableDef(QStringLiteral("GFIRMY.DB"));
    const TTableFieldDef *field = table ? table->field(name) : nullptr;
    return field && field->type == TFieldCode::Alpha ? field->size : 0;
}
} // namespace

QVariant StoredFirmaValue(const TFirmaData &data, const TFirmaColumn &column)
{
    if (const auto *text = std::get_if<QString TFirmaData::*>(&column.Member)) {
        const QString &value = data.**text;
        const int width = widthOf(column.Name);
        if (value.isEmpty())
            return QVariant();
        return width > 0 ? value.left(width) : value;
    }
    if (const auto *flag = std::get_if<bool TFirmaData::*>(&column.Member))
        return qlonglong(data.**flag ? 1 : 0);
    if (const auto *date = std::get_if<QDate TFirmaData::*>(&column.Member)) {
        const QDate &value = data.**date;
        return value.isValid() ? QVariant(value.toString(dateStorage)) : QVariant();
    }
    const QDateTime &value = data.*std::get<QDateTime TFirmaData::*>(column.Member);
    return value.isValid() ? QVariant(value.toString(timeStorage)) : QVariant();
}

QDateTime FirmaTimeFromStorage(const QVariant &stored)
{
    if (stored.isNull())
        return QDateTime();
    const QString text = stored.toString();
    const QDateTime time = QDateTime::fromString(text, timeStorage);
    return time.isValid() ? time : QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void LoadFirmaValue(TFirmaData &data, const TFirmaColumn &column, const QVariant &stored)
{
    if (const auto *text = std::get_if<QString TFirmaData::*>(&column.Member))
        data.**text = stored.isNull() ? QString() : stored.toString();
    else if (const auto *flag = std::get_if<bool TFirmaData::*>(&column.Member))
        data.**flag = !stored.isNull() && stored.toLongLong() != 0;
    else if (const auto *date = std::get_if<QDate TFirmaData::*>(&column.Member))
        data.**date = stored.isNull() ? QDate() : QDate::fromString(stored.toString().left(10), dateStorage);
    else
        data.*std::get<QDateTime TFirmaData::*>(column.Member) = FirmaTimeFromStorage(stored);
}
