#include "payroll/PayrollDefaultValues.h"

#include "data/CompanyContext.h"
#include "data/LegalLookups.h"
#include "ledger/DataModL.h"
#include "ledger/LedgerLookups.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/DateRoutines.h"
#include "payroll/DataModM.h"
#include "payroll/PayrollFieldLookups.h"
#include "payroll/PayrollLookups.h"
#include "payroll/PayrollRoutines.h"
#include "payroll/calc/PayrollDefaults.h"
#include "payroll/calc/PayrollFormulas.h"
#include "payroll/calc/PayrollSums.h"
#include "payroll/calc/PayrollTexts.h"
#include "platform/db/TField.h"

#include <QLocale>

namespace {

// A field of the row being inserted, or of another data set's current row.
const TField &fieldOf(const TDataSet &row, const char *name)
{
    return *row.FieldByName(QLatin1String(name));
}
QString textOf(const TDataSet &row, const char *name)
{
    return fieldOf(row, name).AsString();
}
double numberOf(const TDataSet &row, const char *name)
{
    return fieldOf(row, name).AsFloat();
}
QDate dateOf(const TDataSet &row, const char *name)
{
    return fieldOf(row, name).AsDateTime().date();
}
QVariant dateValue(const std::optional<QDate> &date, const TField &field)
{
    return date ? QVariant(*date) : field.Value();
}

bool is(const TField &field, const char *name)
{
    return field.FieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

TdmL *ledgerOf(TdmM &dm)
{
    return dynamic_cast<TdmL *>(dm.Company().Module(TCompanyModule::L));
}

// The address-book field of the same name for the fields the employee card and the insurer take from it.
QVariant addressField(TdmM &dm, const QString &firma, const TField &field)
{
    TdmL *ledger = ledgerOf(dm);
    return ledger ? QVariant(GetAdresyField(*ledger, firma, field.FieldName())) : QVariant(QString());
}

// Centre, activity and order of the master row.
bool fromMaster(const TDataSet &master, const TField &field, QVariant &value)
{
    for (const char *name : {"Stredisko", "Vykon", "Zakazka"})
        if (is(field, name)) {
            value = textOf(master, name);
            return true;
        }
    return false;
}

// Name, type and rate of the row's wage component, for the fields named.
bool fromSkladba(TdmM &dm, const TDataSet &row, const TField &field, std::initializer_list<const char *> names,
                 QVariant &value)
{
    const QString skladba = textOf(row, "Skladba");
    for (const char *name : names) {
        if (!is(field, name))
            continue;
        if (is(field, "Nazev"))
            value = GetSkladbyNazev(dm, skladba);
        else if (is(field, "TypSkladby"))
            value = GetSkladbyTypSkladby(dm, skladba);
        else if (is(field, "DruhSkladby"))
            value = GetSkladbyDruhSkladby(dm, skladba);
        else if (is(field, "Sazba"))
            value = GetSkladbySazba(dm, skladba);
        return true;
    }
    return false;
}

} // namespace

QVariant GetPlankalDefaultValue(TdmM &, const TField &field)
{
    const TDataSet &row = *field.DataSet();
    const int mesic = static_cast<int>(numberOf(row, "Mesic"));
    const int rok = static_cast<int>(numberOf(row, "Rok"));
    if (mesic < 1 || mesic > 12)
        return field.Value();
    if (is(field, "Nazev"))
        return QLocale::system().standaloneMonthName(mesic, QLocale::LongFormat);
    if (is(field, "KalDny") && rok > 0)
        return GetDaysInMonth(rok, mesic);
    return field.Value();
}

QVariant GetPojistDefaultValue(TdmM &dm, const TField &field)
{
    const TDataSet &row = *field.DataSet();
    if (is(field, "BaUcet") || is(field, "KodBanky") || is(field, "SpecSym"))
        return addressField(dm, textOf(row, "Pojistovna"), field);
    if (is(field, "Misto"))
        return GetObecByPsc(textOf(row, "PSC"));
    return field.Value();
}

QVariant GetSkladbyDefaultValue(TdmM &, const TField &field)
{
    if (is(field, "DruhSkladby"))
        return QStringLiteral("P");
    if (is(field, "TypSkladby")) {
        const std::optional<QString> typ = NavrhTypSkladby(textOf(*field.DataSet(), "DruhSkladby"));
        return typ ? QVariant(*typ) : QVariant();
    }
    return field.Value();
}

QVariant GetZamestDefaultValue(TdmM &dm, const TField &field)
{
    const TDataSet &row = *field.DataSet();
    const QString prac = textOf(row, "Prac");
    for (const char *name : {"Titul", "KrestniJmeno", "Prijmeni", "ZaPrijmenim", "Ulice", "PSC", "Telefon", "Mobil",
                             "Email", "BaUcet", "KodBanky", "SpecSym"})
        if (is(field, name))
            return addressField(dm, prac, field);
    if (is(field, "Misto")) {
        const QString misto = addressField(dm, prac, field).toString();
        return misto.isEmpty() ? GetObecByPsc(textOf(row, "PSC")) : misto;
    }
    if (is(field, "Zamestnanec"))
        return true;
    if (is(field, "PracPravVztah"))
        return QStringLiteral("P");
    if (is(field, "MzdaNaUcet") || is(field, "Vyrazen") || is(field, "PrehlOSSZ"))
        return false;
    if (is(field, "DatumNastupu"))
        return QDate::currentDate();
    if (is(field, "TydUvazDnu") || is(field, "TydUvazHod"))
        return dm.taMParZpr->FieldByName(field.FieldName())->Value();
    if (is(field, "HodTarif"))
        return numberOf(row, "MesTarif") == 0 ? QVariant(GetPlTridyHodTarif(dm, textOf(row, "Trida"))) : field.Value();
    if (is(field, "MesTarif"))
        return numberOf(row, "HodTarif") == 0 ? QVariant(GetPlTridyMesTarif(dm, textOf(row, "Trida"))) : field.Value();
    if (is(field, "RC"))
        return FormatRodneCisloZData(IsFemaleSurname(textOf(row, "Prijmeni")), dateOf(row, "Narozeni"));
    return field.Value();
}

QVariant GetDovolDefaultValue(TdmM &dm, const TField &field)
{
    if (is(field, "Narok"))
        return dm.taMParZpr->FieldByName(QStringLiteral("ZaklDovol"))->Value();
    return field.Value();
}

QVariant GetOpSlozDefaultValue(TdmM &dm, const TField &field)
{
    QVariant value;
    if (fromSkladba(dm, *field.DataSet(), field, {"Nazev", "Sazba", "DruhSkladby", "TypSkladby"}, value)
        || fromMaster(*dm.taZamest, field, value))
        return value;
    return field.Value();
}

QVariant GetOpNezdCDefaultValue(TdmM &, const TField &field)
{
    const TDataSet &row = *field.DataSet();
    if (is(field, "Nazev"))
        return GetNezdCTypNazev(textOf(row, "Typ"));
    if (is(field, "Rok"))
        return QDate::currentDate().year();
    if (is(field, "MesCastka"))
        return LoadMesicniNezdCastka(textOf(row, "Typ"), static_cast<int>(numberOf(row, "Rok")));
    return field.Value();
}

QVariant GetOpSrDefaultValue(TdmM &dm, const TField &field)
{
    QVariant value;
    if (fromMaster(*dm.taZamest, field, value))
        return value;
    if (is(field, "BaUcet") || is(field, "KodBanky") || is(field, "SpecSym"))
        return addressField(dm, textOf(*field.DataSet(), "Firma"), field);
    return field.Value();
}

QVariant GetDetiDefaultValue(TdmM &, const TField &field)
{
    const TDataSet &row = *field.DataSet();
    if (is(field, "RC"))
        return FormatRodneCisloZData(IsFemaleSurname(textOf(row, "Jmeno")), dateOf(row, "Narozeni"));
    return field.Value();
}

QVariant GetMzdyDefaultValue(TdmM &dm, const TField &field)
{
    dm.taMParZpr->First();
    const TDataSet &row = *field.DataSet();
    const QString prac = textOf(row, "Prac");
    if (prac.isEmpty())
        return {};
    const int rok = static_cast<int>(numberOf(row, "Rok"));
    const int mesic = static_cast<int>(numberOf(row, "Mesic"));
    const double denni = GetZamestDenniUvazek(dm, prac);
    if (is(field, "Rok") || is(field, "Mesic"))
        return dm.taMParZpr->FieldByName(field.FieldName())->Value();
    if (is(field, "KrestniJmeno"))
        return LookupZamestKrestniJmeno(dm, prac);
    if (is(field, "Prijmeni"))
        return LookupZamestPrijmeni(dm, prac);
    if (is(field, "Titul"))
        return LookupZamestTitul(dm, prac);
    if (is(field, "DnyVMes"))
        return GetPracDnyMesice(dm, rok, mesic, numberOf(row, "MesTarif") != 0);
    if (is(field, "HodVMes"))
        return numberOf(row, "DnyVMes") * denni;
    if (is(field, "MesTarif"))
        return GetZamestMesTarif(dm, prac);
    if (is(field, "HodTarif"))
        return GetZamestHodTarif(dm, prac);
    if (is(field, "OdpracovaneD"))
        return CalcOdpracovaneD(numberOf(row, "DnyVMes"), numberOf(row, "FillDbl3"), numberOf(row, "NeodprPracDny"));
    if (is(field, "OdpracovaneH"))
        return CalcOdpracovaneH(numberOf(row, "OdpracovaneD"), denni);
    if (is(field, "HodinovaMzdaH"))
        return CalcHodinovaMzdaH(numberOf(row, "MesicniMzdaH"), numberOf(row, "OdpracovaneH"), numberOf(row, "MesTarif"),
                                 numberOf(row, "HodTarif"));
    if (is(field, "MesicniMzdaH"))
        return CalcMesicniMzdaH(numberOf(row, "HodinovaMzdaH"), numberOf(row, "OdpracovaneH"), numberOf(row, "MesTarif"),
                                numberOf(row, "HodTarif"));
    if (is(field, "ZdanitPrijemT"))
        return GetZamestZdanitPrijemT(dm, prac);
    if (is(field, "ZdanitPrijem"))
        return GetZamestZdanitPrijem(dm, prac);
    if (is(field, "NVDny"))
        return SumDnyNeplaceneNeomluvene(dm, static_cast<int>(numberOf(row, "Klic")));
    if (is(field, "Pojistovna"))
        return GetZamestPojistovna(dm, prac);
    if (is(field, "Odvod"))
        return GetZamestOdvod(dm, prac);
    if (is(field, "ZaklDanZv"))
        return GetZamestZaklDanZv(dm, prac);
    if (is(field, "Prohlaseni"))
        return GetZamestProhlaseni(dm, prac);
    if (is(field, "Stredisko"))
        return GetZamestStredisko(dm, prac);
    if (is(field, "Vykon"))
        return GetZamestVykon(dm, prac);
    if (is(field, "Zakazka"))
        return GetZamestZakazka(dm, prac);
    if (is(field, "Zaloha"))
        return GetZamestZaloha(dm, prac);
    if (is(field, "OmluvAbsence"))
        return SumVylDobyOmlAbs(dm, static_cast<int>(numberOf(row, "Klic"))).OmlAbs;
    if (is(field, "VylouceneDoby"))
        return SumVylDobyOmlAbs(dm, static_cast<int>(numberOf(row, "Klic"))).VylDoby;
    static const QStringList calculated = {QStringLiteral("NaUcet"), QStringLiteral("NVZa"), QStringLiteral("ZaklZP"),
                                           QStringLiteral("ZPZa"),   QStringLiteral("ZaklSP"), QStringLiteral("SPZa"),
                                           QStringLiteral("TypDan"), QStringLiteral("Dan")};
    if (!calculated.contains(field.FieldName(), Qt::CaseInsensitive))
        return field.Value();
    const TMzdaVypocet v = VypocetMzdyZaznamu(dm, row);
    const TMzdaNavrhy &p = v.Navrhy;
    // A month the legal figures do not cover has no proposal: the field keeps what it holds.
    if (!v.ChybiParametry.isEmpty())
        return field.Value();
    if (is(field, "NaUcet")) {
        const double kVyplate =
            v.CaCistaMzda - numberOf(row, "Srazky") - numberOf(row, "Zaloha") + numberOf(row, "Neodpr") + numberOf(row, "Davky");
        const std::optional<double> naUcet = NavrhNaUcet(GetZamestMzdaNaUcet(dm, prac), GetZamestNaUcet(dm, prac), kVyplate);
        return naUcet ? QVariant(*naUcet) : field.Value();
    }
    if (is(field, "NVZa"))
        return p.NVZa;
    if (is(field, "ZaklZP"))
        return p.ZaklZP;
    if (is(field, "ZPZa"))
        return p.ZPZa;
    if (is(field, "ZaklSP"))
        return p.ZaklSP;
    if (is(field, "SPZa"))
        return p.SPZa;
    if (is(field, "TypDan"))
        return p.TypDan;
    return p.Dan;
}

QVariant GetNeodprDefaultValue(TdmM &dm, const TField &field)
{
    const TDataSet &row = *field.DataSet();
    const QString prac = textOf(*dm.taMzdy, "Prac");
    QVariant value;
    if (fromSkladba(dm, row, field, {"Nazev"}, value) || fromMaster(*dm.taMzdy, field, value))
        return value;
    if (is(field, "Castka")) {
        const TField *proposal = row.FindField(QStringLiteral("CaCastkaPr"));
        return proposal ? proposal->Value() : field.Value();
    }
    if (is(field, "DnyOCR"))
        return GetStavDnyOCR(dm, GetZamestRodinnyStav(dm, prac));
    if (is(field, "PrumDav"))
        return GetZamestPrumerNemoc(dm, prac);
    if (is(field, "DatumDo"))
        return dateValue(NavrhNeodprDatumDo(dateOf(row, "DatumOd"), numberOf(row, "Dny")), field);
    if (is(field, "Dny")) {
        const std::optional<double> dny = NavrhNeodprDny(dateOf(row, "DatumOd"), dateOf(row, "DatumDo"));
        return dny ? QVariant(*dny) : field.Value();
    }
    return field.Value();
}

QVariant GetDavkyDefaultValue(TdmM &dm, const TField &field)
{
    QVariant value;
    if (fromSkladba(dm, *field.DataSet(), field, {"Nazev"}, value))
        return value;
    return field.Value();
}

QVariant GetSrazkyDefaultValue(TdmM &dm, const TField &field)
{
    const QString firma = textOf(*field.DataSet(), "Firma");
    QVariant value;
    if (fromMaster(*dm.taMzdy, field, value))
        return value;
    if (is(field, "BaUcet"))
        return GetZamestBaUcet(dm, firma);
    if (is(field, "SpecSym"))
        return GetZamestSpecSym(dm, firma);
    return field.Value();
}

QVariant GetNahrDefaultValue(TdmM &dm, const TField &field)
{
    const TDataSet &row = *field.DataSet();
    const QString prac = textOf(*dm.taMzdy, "Prac");
    QVariant value;
    if (fromSkladba(dm, row, field, {"Nazev", "TypSkladby"}, value) || fromMaster(*dm.taMzdy, field, value))
        return value;
    if (is(field, "PrumVydelek"))
        return GetZamestPrumVydelek(dm, prac);
    if (is(field, "Hod"))
        return numberOf(row, "Dny") * GetZamestDenniUvazek(dm, prac);
    if (is(field, "Celkem"))
        return CalcNahradaCastka(numberOf(row, "PrumVydelek"), numberOf(row, "Hod"));
    if (is(field, "DatumDo"))
        return dateValue(NavrhNahrDatumDo(dateOf(row, "DatumOd"), numberOf(row, "Dny")), field);
    return field.Value();
}

QVariant GetPriplDefaultValue(TdmM &dm, const TField &field)
{
    QVariant value;
    if (fromSkladba(dm, *field.DataSet(), field, {"Nazev", "TypSkladby", "Sazba"}, value)
        || fromMaster(*dm.taMzdy, field, value))
        return value;
    if (is(field, "PrumVydelek"))
        return GetZamestPrumVydelek(dm, textOf(*dm.taMzdy, "Prac"));
    return field.Value();
}

QVariant GetSlozkyDefaultValue(TdmM &dm, const TField &field)
{
    const TDataSet &row = *field.DataSet();
    QVariant value;
    if (fromSkladba(dm, row, field, {"Nazev", "TypSkladby", "Sazba"}, value) || fromMaster(*dm.taMzdy, field, value))
        return value;
    if (is(field, "Zaklad")) {
        const TDataSet &mzda = *dm.taMzdy;
        const TDataSet &par = *dm.taMParZpr;
        TZakladPremii zaklad;
        zaklad.HodM = fieldOf(par, "ZaklPremHodM").AsBoolean();
        zaklad.MesM = fieldOf(par, "ZaklPremMesM").AsBoolean();
        zaklad.UkolM = fieldOf(par, "ZaklPremUkolM").AsBoolean();
        zaklad.Pripl = fieldOf(par, "ZaklPremPripl").AsBoolean();
        // The wage's hourly and monthly wage as its calculation shows them.
        const double hodMzda = CalcHodinovaMzda(numberOf(mzda, "HodTarif"), numberOf(mzda, "HodinovaMzdaH"));
        const double mesMzda =
            CalcMesicniMzda(numberOf(mzda, "HodVMes"), numberOf(mzda, "MesTarif"), numberOf(mzda, "MesicniMzdaH"));
        const std::optional<double> base = NavrhSlozkyZaklad(textOf(row, "TypSkladby"), zaklad, hodMzda, mesMzda,
                                                             numberOf(mzda, "UkolovaMzda"), numberOf(mzda, "Priplatky"));
        return base ? QVariant(*base) : field.Value();
    }
    if (is(field, "Celkem"))
        return CalcSlozkaCastka(textOf(row, "TypSkladby"), numberOf(row, "Zaklad"), numberOf(row, "Sazba"));
    return field.Value();
}

QVariant GetNezdCDefaultValue(TdmM &dm, const TField &field)
{
    const TDataSet &row = *field.DataSet();
    if (is(field, "Nazev"))
        return GetNezdCTypNazev(textOf(row, "Typ"));
    if (is(field, "Castka"))
        return LoadMesicniNezdCastka(textOf(row, "Typ"), static_cast<int>(numberOf(*dm.taMzdy, "Rok")));
    return field.Value();
}

QVariant GetVykazDefaultValue(TdmM &dm, const TField &field)
{
    QVariant value;
    if (fromMaster(*dm.taMzdy, field, value))
        return value;
    if (is(field, "Sazba"))
        return GetPraceSazba(dm, textOf(*field.DataSet(), "Prace"));
    return field.Value();
}
