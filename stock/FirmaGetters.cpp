#include "stock/FirmaGetters.h"

#include "stock/DataModS.h"

#include "ledger/DataModL.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "platform/db/TField.h"

namespace {

const TField &firmaField(const TdmS &dm, const char *name)
{
    return *dm.dmL().taFirma->FieldByName(QLatin1String(name));
}

QString text(const TdmS &dm, const char *name)
{
    return firmaField(dm, name).AsString();
}

bool flag(const TdmS &dm, const char *name)
{
    return firmaField(dm, name).AsBoolean();
}

int integer(const TdmS &dm, const char *name)
{
    return firmaField(dm, name).AsInteger();
}

QDate date(const TdmS &dm, const char *name)
{
    return firmaField(dm, name).AsDateTime().date();
}

// Joins the parts with single blanks, leaving no blank where a part is empty.
QString joinName(std::initializer_list<QString> parts)
{
    QString joined;
    for (const QString &part : parts)
        joined = QString(joined + QLatin1Char(' ') + part).trimmed();
    return joined;
}

} // namespace

QString GetFirmaMena(const TdmS &dm)
{
    return text(dm, "Mena");
}

TFirmaDph GetFirmaDph(const TdmS &dm)
{
    return dm.dmL().FirmaDph();
}

bool GetFirmaDPHSlovensko(const TdmS &dm)
{
    return GetFirmaDph(dm).DPHSlovensko;
}

QString GetFirmaImplZpusobUctovani(const TdmS &dm)
{
    return text(dm, "ImplZpusobUctovani");
}

QString GetFirmaImplKonSym(const TdmS &dm)
{
    return text(dm, "ImplKonSym");
}

bool GetFirmaZaokDPHNahoru(const TdmS &dm)
{
    return GetFirmaDph(dm).ZaokDPHNahoru;
}

bool GetFirmaPrepMenyPomerem(const TdmS &dm)
{
    return flag(dm, "PrepMenyPomerem");
}

int GetFirmaSplatnostPohl(const TdmS &dm)
{
    return integer(dm, "SplatnostPohl");
}

bool GetFirmaPocitatDPHZPol(const TdmS &dm)
{
    return flag(dm, "PocitatDPHZPol");
}

int GetFirmaZaokCelkem(const TdmS &dm)
{
    return integer(dm, "ZaokCelkem");
}

bool GetFirmaStrediska(const TdmS &dm)
{
    return flag(dm, "Strediska");
}

bool GetFirmaVykony(const TdmS &dm)
{
    return flag(dm, "Vykony");
}

bool GetFirmaZakazky(const TdmS &dm)
{
    return flag(dm, "Zakazky");
}

bool GetFirmaPouzitCiziMeny(const TdmS &dm)
{
    return flag(dm, "PouzitCiziMeny");
}

QDate GetFirmaObdobiDPHOd(const TdmS &dm)
{
    return date(dm, "ObdobiDPHOd");
}

QDate GetFirmaObdobiDPHDo(const TdmS &dm)
{
    return date(dm, "ObdobiDPHDo");
}

QString GetZpusobUhradyNazev(const QString &kod)
{
    static const std::pair<const char *, const char *> names[] = {
        {"B", "Bankovním převodem"}, {"H", "Hotově"},  {"D", "Dobírkou"}, {"Z", "Vzájemným zápočtem"},
        {"P", "Poštovní poukázkou"}, {"O", "Zálohou"}, {"K", "Kartou"},   {"J", "Jinak"}};
    for (const auto &[code, name] : names)
        if (kod == QLatin1String(code))
            return QString::fromUtf8(name);
    return QStringLiteral("Neurčeno");
}

// One read of the partner's row on a cursor of its own.
TAdresaFirmy GetAdresaFirmy(const TdmS &dm, const QString &firma)
{
    TAdresaFirmy a;
    if (firma.isEmpty())
        return a;
    std::unique_ptr<TTable> adresy = CreateTableClone(*dm.dmL().taAdresy);
    adresy->SetIndexName(QString());
    adresy->Open();
    if (!adresy->FindKey({firma}))
        return a;
    const auto t = [&adresy](const char *name) { return adresy->FieldByName(QLatin1String(name))->AsString(); };
    a.Nazev = t("Nazev");
    a.Oddeleni = t("Oddeleni");
    a.Titul = t("Titul");
    a.KrestniJmeno = t("KrestniJmeno");
    a.Prijmeni = t("Prijmeni");
    a.ZaPrijmenim = t("ZaPrijmenim");
    a.CeleJmeno = joinName({a.Titul, a.KrestniJmeno, a.Prijmeni, a.ZaPrijmenim});
    a.Ulice = t("Ulice");
    a.PSC = t("PSC");
    a.Misto = t("Misto");
    a.Stat = t("Stat");
    a.ICO = t("ICO");
    a.DIC = t("DIC");
    a.TypCeny = t("TypCeny");
    a.UrokZProdleni = adresy->FieldByName(QStringLiteral("UrokZProdleni"))->AsFloat();
    const TField *splatnost = adresy->FieldByName(QStringLiteral("Splatnost"));
    a.Splatnost = splatnost->AsString().isEmpty() ? -1 : splatnost->AsInteger();
    a.BaUcet = t("BaUcet");
    a.KodBanky = t("KodBanky");
    a.SpecSym = t("SpecSym");
    a.PlatDPH = adresy->FieldByName(QStringLiteral("PlatDPH"))->AsBoolean();
    return a;
}
