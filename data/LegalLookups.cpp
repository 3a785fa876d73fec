#include "data/LegalLookups.h"

#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/DateRoutines.h"
#include "lib/util/LocateEx.h"
#include "lib/util/NumberText.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TSqlStatement.h"

#include <functional>
#include <memory>

namespace {
const QString kDatumOd = QStringLiteral("DatumOd");
const QString kDphIndex = QStringLiteral("ixRokD");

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

// --- depreciation rates

bool GetOdpSazby(const QString &odpSkupina, int zvyseniSazProc, const QDate &datum, TOdpSazby &sazby)
{
    sazby = TOdpSazby();
    if (!datum.isValid())
        return false;
    TFTable &t = *dmG().taOdpSazby;
    TSqlStatement read(*t.Database(),
                       QStringLiteral("SELECT Nazev, DobaOdepisovani, SazbaPrvniRok, SazbaDalsiRoky, SazbaZvysenaCena, "
                                      "KoefPrvniRok, KoefDalsiRoky, KoefZvysCena FROM %1 "
                                      "WHERE OdpSkupina = ? AND COALESCE(ZvyseniSazProc, 0) = ? AND DatumOd <= ? "
                                      "ORDER BY DatumOd DESC")
                           .arg(GetSqlTableName(t)));
    read.bindAll({odpSkupina, zvyseniSazProc, datum});
    if (!read.step())
        return false;
    sazby.Nazev = read.column(0).toString();
    sazby.DobaOdepisovani = read.column(1).toInt();
    sazby.SazbaPrvniRok = read.column(2).toDouble();
    sazby.SazbaDalsiRoky = read.column(3).toDouble();
    sazby.SazbaZvysenaCena = read.column(4).toDouble();
    sazby.KoefPrvniRok = read.column(5).toDouble();
    sazby.KoefDalsiRoky = read.column(6).toDouble();
    sazby.KoefZvysCena = read.column(7).toDouble();
    return true;
}

QString GetOdpSazbyNazev(const QString &odpSkupina, int zvyseniSazProc, const QDate &datum)
{
    TOdpSazby sazby;
    GetOdpSazby(odpSkupina, zvyseniSazProc, datum, sazby);
    return sazby.Nazev;
}

int GetOdpSazbyDobaOdepisovani(const QString &odpSkupina, int zvyseniSazProc, const QDate &datum)
{
    TOdpSazby sazby;
    GetOdpSazby(odpSkupina, zvyseniSazProc, datum, sazby);
    return sazby.DobaOdepisovani;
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

// Read by a statement, not by moving the shared cursor: the wage calculation asks for the legal rows at
// every change of a wage, and switching the cursor's order each time cost more than the calculation.
bool GetParRok(const QDate &date, TParRok &values)
{
    values.clear();
    if (!date.isValid())
        return false;
    TFTable &t = *dmG().taParRok;
    if (!t.Active())
        t.Open();
    QStringList columns;
    for (int i = 0; i < t.FieldCount(); ++i)
        if (t.Fields(i)->FieldName() != kDatumOd)
            columns << t.Fields(i)->FieldName();
    TSqlStatement read(*t.Database(), QStringLiteral("SELECT %1 FROM %2 WHERE DatumOd <= ? ORDER BY DatumOd DESC")
                                          .arg(columns.join(QStringLiteral(", ")), GetSqlTableName(t)));
    read.bindAll({date});
    if (!read.step())
        return false;
    for (int i = 0; i < columns.size(); ++i)
        values.set(columns[i], read.column(i));
    values.Zmeneno = read.column(columns.indexOf(QStringLiteral("Zmeneno"))).toDateTime();
    return true;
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

// The band of the year whose upper bound is the first at or above the amount (the table's key is the year
// and the upper bound).
bool GetZalDan(int year, double amount, TZalDan &band)
{
    band = TZalDan();
    TFTable &t = *dmG().taZalDan;
    TSqlStatement read(*t.Database(),
                       QStringLiteral("SELECT CastkaOd, CastkaDo, Rozdil, Dan, Poznamka, Zmeneno, Vyber, UID FROM %1 "
                                      "WHERE Rok = ? AND CastkaDo >= ? ORDER BY CastkaDo")
                           .arg(GetSqlTableName(t)));
    read.bindAll({year, amount});
    if (!read.step())
        return false;
    band.CastkaOd = read.column(0).toDouble();
    band.CastkaDo = read.column(1).toDouble();
    band.Rozdil = read.column(2).toDouble();
    band.Dan = read.column(3).toDouble();
    band.Poznamka = read.column(4).toString();
    band.Zmeneno = read.column(5).toDateTime();
    band.Vyber = read.column(6).toString();
    band.UID = read.column(7).toInt();
    return true;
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
