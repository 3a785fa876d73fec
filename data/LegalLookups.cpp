#include "data/LegalLookups.h"

#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/DateRoutines.h"
#include "lib/util/LocateEx.h"
#include "lib/util/NumberText.h"

#include <functional>
#include <memory>

namespace {
const QString kDatumOd = QStringLiteral("DatumOd");
const QString kDphIndex = QStringLiteral("ixRokD");
const QString kParRokIndex = QStringLiteral("IxRokD");

using TRowReader = std::function<bool(TTable &)>; // reads the row it stands on; false when not valid

// Finds the row nearest to Key in Index (the primary one when empty) and lets Read judge and read it.
// The table keeps its index, filter and record; while it is being edited a second cursor searches.
bool readNearest(TFTable &table, const QString &index, const QVariantList &key, bool exact, const TRowReader &read)
{
    auto search = [&](TTable &t) {
        if (exact) {
            if (!t.FindKey(key))
                return false;
        } else {
            t.FindNearest(key);
        }
        return !t.Eof() && read(t);
    };
    if (table.State() == dsEdit || table.State() == dsInsert) {
        std::unique_ptr<TTable> clone = CreateTableClone(table);
        clone->SetIndexName(index);
        clone->Open();
        return search(*clone);
    }
    const QString indexName = table.IndexName();
    const QString indexFields = table.IndexFieldNames();
    const bool filtered = table.Filtered();
    const TBookmark bookmark = table.Active() ? table.GetBookmark() : TBookmark();
    table.DisableControls();
    auto restore = [&] {
        if (indexFields.isEmpty())
            table.SetIndexName(indexName);
        else
            table.SetIndexFieldNames(indexFields);
        table.SetFiltered(filtered);
        if (!bookmark.isEmpty() && table.BookmarkValid(bookmark))
            table.GotoBookmark(bookmark);
        table.EnableControls();
    };
    try {
        if (!table.Active())
            table.Open();
        table.SetFiltered(false);
        table.SetIndexName(index);
        const bool result = search(table);
        restore();
        return result;
    } catch (...) {
        restore();
        throw;
    }
}

bool validOn(TTable &t, const QDate &date)
{
    const QDate from = t.FieldByName(kDatumOd)->AsDateTime().date();
    return from.isValid() && from <= date;
}

double num(TTable &t, const QString &column)
{
    return t.FieldByName(column)->AsFloat();
}

QString text(TTable &t, const QString &column)
{
    return t.FieldByName(column)->AsString();
}

QDate monthStart(int year, int month)
{
    return QDate(year, month, 1);
}
} // namespace

// --- VAT

bool FindDphKDatu(const QDate &date, TDphKDatu &values)
{
    values = TDphKDatu();
    return readNearest(*dmG().taDph, kDphIndex, {date}, false, [&](TTable &t) {
        if (!validOn(t, date))
            return false;
        values.SazbaDPHz = num(t, QStringLiteral("SazbaDPHz"));
        values.SazbaDPHs = num(t, QStringLiteral("SazbaDPHs"));
        values.OznDPHz = text(t, QStringLiteral("OznDPHz"));
        values.OznDPHs = text(t, QStringLiteral("OznDPHs"));
        values.OznDPH0 = text(t, QStringLiteral("OznDPH0"));
        values.ZkrDPHz = text(t, QStringLiteral("ZkrDPHz"));
        values.ZkrDPHs = text(t, QStringLiteral("ZkrDPHs"));
        values.ZkrDPH0 = text(t, QStringLiteral("ZkrDPH0"));
        values.Zmeneno = t.FieldByName(QStringLiteral("Zmeneno"))->AsDateTime();
        values.Vyber = text(t, QStringLiteral("Vyber"));
        values.UID = t.FieldByName(QStringLiteral("UID"))->AsInteger();
        return true;
    });
}

bool GetSazbyDph(const QDate &date, double &sazbaZ, double &sazbaS)
{
    TDphKDatu values;
    const bool found = FindDphKDatu(date, values);
    sazbaZ = values.SazbaDPHz;
    sazbaS = values.SazbaDPHs;
    return found;
}

bool GetSazbyDphKDatu(const QDate &date, double &sazbaZ, double &sazbaS)
{
    return GetSazbyDph(date, sazbaZ, sazbaS);
}

// --- yearly parameters

double TParRok::Value(const QString &column) const
{
    const QVariant value = m_values.value(column);
    return value.isNull() ? 0.0 : value.toDouble();
}

QString TParRok::Text(const QString &column) const
{
    return m_values.value(column).toString();
}

bool GetParRok(const QDate &date, TParRok &values)
{
    values.clear();
    return readNearest(*dmG().taParRok, kParRokIndex, {date}, false, [&](TTable &t) {
        if (!validOn(t, date))
            return false;
        for (int i = 0; i < t.FieldCount(); ++i) {
            const TField *field = t.Fields(i);
            if (field->FieldName() != kDatumOd)
                values.set(field->FieldName(), field->Value());
        }
        values.Zmeneno = t.FieldByName(QStringLiteral("Zmeneno"))->AsDateTime();
        return true;
    });
}

bool GetOdpocty(const QDate &date, TParRok &values)
{
    return GetParRok(date, values);
}
bool GetOdpoctyRok(int year, TParRok &values)
{
    return GetParRok(QDate(year, 1, 1), values);
}
bool GetNemocenskeParam(const QDate &date, TParRok &values)
{
    return GetParRok(date, values);
}
bool GetSazbyPojisteni(const QDate &date, TParRok &values)
{
    return GetParRok(date, values);
}
bool GetSazbyZP(const QDate &date, TParRok &values)
{
    return GetParRok(date, values);
}
bool GetSazbyZPMesic(int year, int month, TParRok &values)
{
    return GetParRok(monthStart(year, month), values);
}
bool GetSazbyZPMesicNP(int year, int month, TParRok &values)
{
    return GetParRok(monthStart(year, month), values);
}
bool GetSazbySP(const QDate &date, TParRok &values)
{
    return GetParRok(date, values);
}
bool GetSazbySPMesic(int year, int month, TParRok &values)
{
    return GetParRok(monthStart(year, month), values);
}

bool GetSazbyDane(const QDate &date, double &srazkovaDan, double &sazDoSD, double &sazNadSD, double &maxCastkaM)
{
    TParRok values;
    const bool found = GetParRok(date, values);
    srazkovaDan = values.Value(QStringLiteral("SrazkovaDan"));
    sazDoSD = values.Value(QStringLiteral("SazZDanDoSD"));
    sazNadSD = values.Value(QStringLiteral("SazZDanNadSD"));
    maxCastkaM = values.Value(QStringLiteral("MaxCastkaM"));
    return found;
}

bool GetSazbyDaneMesic(int year, int month, double &srazkovaDan, double &sazDoSD, double &sazNadSD, double &maxCastkaM)
{
    return GetSazbyDane(monthStart(year, month), srazkovaDan, sazDoSD, sazNadSD, maxCastkaM);
}

bool GetSazbyDPPO(const QDate &date, double &sazba1, double &sazba2)
{
    TParRok values;
    const bool found = GetParRok(date, values);
    sazba1 = values.Value(QStringLiteral("DPPOSazba1"));
    sazba2 = values.Value(QStringLiteral("DPPOSazba2"));
    return found;
}

bool GetDanZvyhodneni(const QDate &date, double &minimum, double &maximum)
{
    TParRok values;
    const bool found = GetParRok(date, values);
    minimum = values.Value(QStringLiteral("DanZvyhMin"));
    maximum = values.Value(QStringLiteral("DanZvyhMax"));
    return found;
}

namespace {
double parRokValue(const QDate &date, const char *column)
{
    TParRok values;
    GetParRok(date, values);
    return values.Value(QLatin1String(column));
}
} // namespace

double GetSrazkovaDan(const QDate &date)
{
    return parRokValue(date, "SrazkovaDan");
}
double GetSrazkovaDanRok(int year)
{
    return parRokValue(QDate(year, 1, 1), "SrazkovaDan");
}
double GetSazbaZPPod(int year, int month)
{
    return parRokValue(monthStart(year, month), "ZDRPodnikatel");
}
double GetSazbaZPPrac(int year, int month)
{
    return parRokValue(monthStart(year, month), "ZDRPojistneP");
}
double GetSazbaSPPod(int year, int month)
{
    return parRokValue(monthStart(year, month), "SOCPodnikatel");
}
double GetSazbaSPPrac(int year, int month)
{
    return parRokValue(monthStart(year, month), "SOCPojistneP");
}

// --- income-tax advances

bool GetZalDan(int year, double amount, TZalDan &band)
{
    band = TZalDan();
    return readNearest(*dmG().taZalDan, QString(), {year, amount}, false, [&](TTable &t) {
        if (t.FieldByName(QStringLiteral("Rok"))->AsInteger() != year)
            return false;
        band.CastkaOd = num(t, QStringLiteral("CastkaOd"));
        band.CastkaDo = num(t, QStringLiteral("CastkaDo"));
        band.Rozdil = num(t, QStringLiteral("Rozdil"));
        band.Dan = num(t, QStringLiteral("Dan"));
        band.Poznamka = text(t, QStringLiteral("Poznamka"));
        band.Zmeneno = t.FieldByName(QStringLiteral("Zmeneno"))->AsDateTime();
        band.Vyber = text(t, QStringLiteral("Vyber"));
        band.UID = t.FieldByName(QStringLiteral("UID"))->AsInteger();
        return true;
    });
}

bool GetZalDanMesic(int year, double amount, TZalDan &band)
{
    const bool found = GetZalDan(year, amount, band);
    band.CastkaOd /= 12;
    band.CastkaDo /= 12;
    band.Rozdil /= 12;
    return found;
}

// --- code lists

bool GetFinUrad(int cisloFU, TFinUrad &office)
{
    office = TFinUrad();
    return readNearest(*dmG().taFinUrad, QString(), {cisloFU}, true, [&](TTable &t) {
        office.Nazev = text(t, QStringLiteral("Nazev"));
        office.Ulice = text(t, QStringLiteral("Ulice"));
        office.PSC = text(t, QStringLiteral("PSC"));
        office.Misto = text(t, QStringLiteral("Misto"));
        office.Telefon = text(t, QStringLiteral("Telefon"));
        office.Fax = text(t, QStringLiteral("Fax"));
        office.Matrika = text(t, QStringLiteral("Matrika"));
        office.UID = t.FieldByName(QStringLiteral("UID"))->AsInteger();
        return true;
    });
}

QString GetFinUradNazev(int cisloFU)
{
    TFinUrad office;
    GetFinUrad(cisloFU, office);
    return office.Nazev;
}

namespace {
QString obecField(QString psc, const QString &fieldName)
{
    QString value;
    if (TdmG::TrimPsc(psc))
        dmG().GetObecField(psc, fieldName, value);
    return value;
}
} // namespace

QString GetObecByPsc(const QString &psc)
{
    return obecField(psc, QStringLiteral("Obec"));
}
QString GetOkresByPsc(const QString &psc)
{
    return obecField(psc, QStringLiteral("Okres"));
}
QString GetCisloFUByPsc(const QString &psc)
{
    return obecField(psc, QStringLiteral("CisloFU"));
}

bool BankaExists(TFTable &banky, const QString &kod)
{
    return !LookupEx(banky, QStringLiteral("Kod"), kod, QStringLiteral("Kod"), QVariant(), true, true).isNull();
}

QString FormatPercent(double value)
{
    return value == 0 ? QString() : FloatToStr(value) + QLatin1Char('%');
}

// --- working days

bool IsNonWorkingDay(const QDate &date)
{
    const QDate easterMonday = GetEasterMonday(date.year());
    if (date.dayOfWeek() >= 6 || date == easterMonday)
        return true;
    // Good Friday is a day of rest from 2016 (zákon č. 359/2015 Sb.); without a fixed date the yearly
    // pattern cannot hold it.
    if (date.year() >= 2016 && date == easterMonday.addDays(-3))
        return true;
    const QVariant svatek =
        LookupEx(*dmG().taSvatky, QStringLiteral("Mesic;Den"), QVariantList{date.month(), date.day()},
                 QStringLiteral("Svatek"), false, true, true);
    return !svatek.isNull() && svatek.toBool();
}

bool IsSvatek(const QDate &date)
{
    const QVariant svatek = LookupEx(*dmG().taKalendar, QStringLiteral("Datum"), QVariant(date),
                                     QStringLiteral("Svatek"), false, true, true);
    return !svatek.isNull() && svatek.toBool();
}

QDate GetNextWorkDay(const QDate &date)
{
    QDate day = date;
    while (IsNonWorkingDay(day))
        day = day.addDays(1);
    return day;
}
