#include "reports/providers/payroll/AnnualSettlement.h"

#include "reports/providers/ReportQuestions.h"
#include "lib/datasets/FDBTable.h"
#include "reports/providers/payroll/IncomeTaxCertificate.h"
#include "reports/providers/payroll/PayrollFormQueries.h"

#include "data/LegalLookups.h"
#include "lib/util/NumberText.h"
#include "lib/util/SqlTables.h"
#include "office/tskp/TskpValueWriter.h"
#include "payroll/DataModM.h"
#include "payroll/PayrollLookups.h"
#include "payroll/calc/PayrollFormulas.h"
#include "payroll/calc/PayrollLegal.h"
#include "platform/db/TQuery.h"
#include "reports/framework/ReportProvider.h"
#include "reports/framework/ReportsIni.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

namespace {

QChar kindOf(const QString &typ)
{
    return typ.isEmpty() ? QChar(u' ') : typ.at(0).toUpper();
}

// Adds an item of a kind with a month count to its columns; false for a kind that has none.
bool addKind(TRocniZuctovaniRow &r, QChar kind, double castka, bool countMonth)
{
    const double month = countMonth ? 1 : 0;
    switch (kind.unicode()) {
    case u'N': r.ManzelMes += month; r.ManzelC += castka; return true;
    case u'C': r.CInvMes += month; r.CInvC += castka; return true;
    case u'P': r.PInvMes += month; r.PInvC += castka; return true;
    case u'T': r.ZtppMes += month; r.ZtppC += castka; return true;
    case u'S': r.StudentMes += month; r.StudentC += castka; return true;
    case u'A': r.DarC += castka; return true;
    case u'U': r.UrokUverMes += month; r.UrokUverC += castka; return true;
    case u'E': r.PenzPojMes += month; r.PenzPojC += castka; return true;
    case u'I': r.ZivPojMes += month; r.ZivPojC += castka; return true;
    case u'O': r.OdboryC += castka; return true;
    default: return false;
    }
}

// The ratio's general text reads as a whole number.
bool isNasobekCastky(double mesicni, double castka)
{
    bool whole = false;
    FloatToStr(castka / mesicni).toLongLong(&whole);
    return whole;
}

} // namespace

void CheckNezdCastka(const QString &typ, double mesicni, bool &ok, double castka)
{
    if (!ok || mesicni == 0)
        return;
    ok = kindOf(typ) == u'D' ? isNasobekCastky(mesicni, castka) : castka == mesicni;
}

QList<TRocniZuctovaniRow> RocniZuctovani(const QList<TTskpRecord> &mzdy, const QMap<int, QList<TNezdItem>> &wageItems,
                                         const QList<TTskpRecord> &zamestnanci,
                                         const QMap<QString, QList<TNezdItem>> &yearlyItems, int year,
                                         const TZuctovaniZakon &zakon)
{
    QList<TRocniZuctovaniRow> rows;
    const auto find = [&rows](const QString &prac) {
        return std::find_if(rows.begin(), rows.end(), [&](const TRocniZuctovaniRow &r) { return r.Prac == prac; });
    };
    // Pass 1: the wages and their items.
    for (const TTskpRecord &m : mzdy) {
        const int rok = m.Int(QStringLiteral("Rok")), mesic = m.Int(QStringLiteral("Mesic"));
        const TDanPrijmyRow d = DanPrijmyOfWage(m, zakon.Mzdy(rok, mesic));
        TRocniZuctovaniRow add;
        add.Prac = d.Prac;
        add.UhrnPrijZC = d.UhrnPrijZC;
        add.Pojistne = d.Pojistne;
        add.ZaklDane = d.ZaklDane;
        add.DanZvyh = m.Number(QStringLiteral("DanZvyh")) + m.Number(QStringLiteral("DanSleva"));
        add.DanSlevy = d.DanSlevy;
        add.DanBonusy = d.DanBonusy;
        add.ZalohaNaDan = d.ZalohaNaDan;
        bool ok = true;
        for (const TNezdItem &item : wageItems.value(m.Int(QStringLiteral("Klic")))) {
            CheckNezdCastka(item.Typ, zakon.RocniNezd(item.Typ, rok) / 12, ok, item.Castka);
            const QChar kind = kindOf(item.Typ);
            if (kind == u'Z')
                add.NezdC = zakon.RocniNezd(QStringLiteral("Z"), rok);
            else if (kind == u'M' || kind == u'R')
                ok = false;
            else
                addKind(add, kind, item.Castka, true);
        }
        auto it = find(add.Prac);
        if (it == rows.end()) {
            add.NezdCIsOK = ok;
            rows << add;
            continue;
        }
        // The taxpayer's amount and the pension are set, not added.
        it->NezdC = add.NezdC;
        it->Duchod = 0;
        for (auto [sum, value] : {std::pair{&it->UhrnPrijZC, add.UhrnPrijZC}, {&it->Pojistne, add.Pojistne}, {&it->ZaklDane, add.ZaklDane},
                                  {&it->ManzelMes, add.ManzelMes}, {&it->ManzelC, add.ManzelC}, {&it->CInvMes, add.CInvMes},
                                  {&it->CInvC, add.CInvC}, {&it->PInvMes, add.PInvMes}, {&it->PInvC, add.PInvC},
                                  {&it->ZtppMes, add.ZtppMes}, {&it->ZtppC, add.ZtppC}, {&it->StudentMes, add.StudentMes},
                                  {&it->StudentC, add.StudentC}, {&it->DarC, add.DarC}, {&it->UrokUverMes, add.UrokUverMes},
                                  {&it->UrokUverC, add.UrokUverC}, {&it->PenzPojMes, add.PenzPojMes}, {&it->PenzPojC, add.PenzPojC},
                                  {&it->ZivPojMes, add.ZivPojMes}, {&it->ZivPojC, add.ZivPojC}, {&it->OdboryC, add.OdboryC},
                                  {&it->DanZvyh, add.DanZvyh}, {&it->DanSlevy, add.DanSlevy}, {&it->DanBonusy, add.DanBonusy},
                                  {&it->ZalohaNaDan, add.ZalohaNaDan}})
            *sum += value;
        if (!ok)
            it->NezdCIsOK = false;
    }
    // Pass 2: the cards of employees with a row and their items of the year.
    for (const TTskpRecord &z : zamestnanci) {
        auto it = find(z.Text(QStringLiteral("Prac")));
        if (it == rows.end())
            continue;
        it->ZaklDane += z.Number(QStringLiteral("ZakladDane"));
        it->Duchod = z.Number(QStringLiteral("Duchod"));
        it->ZalohaNaDan += z.Number(QStringLiteral("OdvedUhrn"));
        double nezdC = 0;
        for (const TNezdItem &item : yearlyItems.value(it->Prac)) {
            if (item.Castka == 0)
                continue;
            const QChar kind = kindOf(item.Typ);
            if (kind == u'Z')
                nezdC += item.Castka;
            else if (kind == u'M' || kind == u'R')
                it->NezdCIsOK = false;
            else
                addKind(*it, kind, item.Castka, false);
        }
        it->NezdC = nezdC;
    }
    // Pass 3: the taxpayer's amount of a signed declaration, less the pension, and the total.
    const double z = zakon.RocniNezd(QStringLiteral("Z"), year);
    for (TRocniZuctovaniRow &r : rows) {
        const auto card = std::find_if(zamestnanci.begin(), zamestnanci.end(),
                                       [&](const TTskpRecord &c) { return c.Text(QStringLiteral("Prac")) == r.Prac; });
        if (card != zamestnanci.end() && card->Flag(QStringLiteral("Prohlaseni")))
            r.NezdC = std::max(0.0, z - r.Duchod);
        r.NezdCastkyCelkem = r.NezdC + r.ManzelC + r.CInvC + r.PInvC + r.ZtppC + r.StudentC + r.DarC + r.UrokUverC +
                             r.PenzPojC + r.ZivPojC + r.OdboryC;
    }
    return rows;
}

QString FillDPFOZ54601V10(TdmM &dm, const TTskpRecord &row)
{
    const QString jmeno = LookupZamestCeleJmeno(dm, row.Text(QStringLiteral("Prac")));
    TTskpValues v;
    v.AddTskpValue(QStringLiteral("PoplJmPrijm"), jmeno);
    v.AddTskpValue(QStringLiteral("PoplRodCis"), row.Text(QStringLiteral("RC")));
    v.AddTskpValue(QStringLiteral("PoplAdresa"), row.Text(QStringLiteral("Ulice")) + QStringLiteral(", ") + row.Text(QStringLiteral("Misto")));
    v.AddTskpValue(QStringLiteral("PoplPSC"), row.Text(QStringLiteral("PSC")));
    const char *const keys[][2] = {
        {"R1", "UhrnPrijZC"},  {"R2", "Pojistne"},    {"R3", "ZaklDane"},   {"R4", "NezdC"},     {"R5m", "ManzelMes"},
        {"R5", "ManzelC"},     {"R6m", "CInvMes"},    {"R6", "CInvC"},      {"R7m", "PInvMes"},  {"R7", "PInvC"},
        {"R8m", "ZtppMes"},    {"R8", "ZtppC"},       {"R9m", "StudentMes"}, {"R9", "StudentC"}, {"R10", "DarC"},
        {"R11", "UrokUverC"},  {"R12", "PenzPojC"},   {"R13", "ZivPojC"},   {"R14", "OdboryC"},  {"R18", "ZalohaNaDan"},
        {"R20", "DanZvyh"},    {"R21", "DanSlevy"},   {"R22", "DanBonusy"}, {"R25", "DanBonusy"},
    };
    for (const auto &[key, column] : keys)
        v.AddTskpFloat(QLatin1String(key), row.Number(QLatin1String(column)));
    return TskpValueText(QStringLiteral("df_05DPFOZ54601_10"), v, jmeno);
}

namespace {

TTskpList settlementList(TdmM &dm, const QList<TRocniZuctovaniRow> &rows)
{
    TTskpList list;
    list.Columns = {QStringLiteral("Prac"), QStringLiteral("KrestniJmeno"), QStringLiteral("Prijmeni"), QStringLiteral("RC"),
                    QStringLiteral("Ulice"), QStringLiteral("Misto"), QStringLiteral("PSC")};
    const QStringList amounts{QStringLiteral("UhrnPrijZC"), QStringLiteral("Pojistne"), QStringLiteral("ZaklDane"), QStringLiteral("NezdC"),
                              QStringLiteral("Duchod"), QStringLiteral("ManzelMes"), QStringLiteral("ManzelC"), QStringLiteral("CInvMes"),
                              QStringLiteral("CInvC"), QStringLiteral("PInvMes"), QStringLiteral("PInvC"), QStringLiteral("ZtppMes"),
                              QStringLiteral("ZtppC"), QStringLiteral("StudentMes"), QStringLiteral("StudentC"), QStringLiteral("DarC"),
                              QStringLiteral("UrokUverMes"), QStringLiteral("UrokUverC"), QStringLiteral("PenzPojMes"),
                              QStringLiteral("PenzPojC"), QStringLiteral("ZivPojMes"), QStringLiteral("ZivPojC"), QStringLiteral("OdboryC"),
                              QStringLiteral("NezdCastkyCelkem"), QStringLiteral("DanZvyh"), QStringLiteral("DanSlevy"),
                              QStringLiteral("DanBonusy"), QStringLiteral("ZalohaNaDan"), QStringLiteral("NezdCIsOK")};
    list.Columns << amounts;
    for (const TRocniZuctovaniRow &r : rows) {
        QVariantMap card;
        GetZamestInfo(dm, r.Prac, card);
        QVariantList values{r.Prac, card.value(QStringLiteral("KrestniJmeno")), card.value(QStringLiteral("Prijmeni")),
                            card.value(QStringLiteral("RC")), card.value(QStringLiteral("Ulice")), card.value(QStringLiteral("Misto")),
                            card.value(QStringLiteral("PSC"))};
        values << r.UhrnPrijZC << r.Pojistne << r.ZaklDane << r.NezdC << r.Duchod << r.ManzelMes << r.ManzelC << r.CInvMes << r.CInvC
               << r.PInvMes << r.PInvC << r.ZtppMes << r.ZtppC << r.StudentMes << r.StudentC << r.DarC << r.UrokUverMes << r.UrokUverC
               << r.PenzPojMes << r.PenzPojC << r.ZivPojMes << r.ZivPojC << r.OdboryC << r.NezdCastkyCelkem << r.DanZvyh
               << r.DanSlevy << r.DanBonusy << r.ZalohaNaDan << r.NezdCIsOK;
        list.Rows << TTskpRecord(list.Columns, values);
    }
    return list;
}

QList<TTskpRecord> allRows(TdmM &dm, TFTable &table)
{
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT * FROM ") + GetSqlTableName(table));
    q.Open();
    QList<TTskpRecord> rows = ReadTskpList(q).Rows;
    q.Close();
    return rows;
}

} // namespace

namespace {

// The settlement list of the report's wages and the cards; none when the wages cannot be read.
std::optional<TTskpList> settlementOfReport(TrppInfo &info, const QString &queryName)
{
    SaveReportObdobiToIni(info);
    TdmM &dm = PayrollFormModule();
    std::optional<TTskpList> wages = ReadPayrollFormList(
        info,
        Sql(QStringLiteral("SELECT * FROM ") + PayrollFormTable(info, QStringLiteral("MMZDY")) + QStringLiteral(" tM")),
        QStringLiteral("Prac, Rok, Mesic"), queryName);
    if (!wages)
        return std::nullopt;
    const int year = info.DatumOd.isValid() ? info.DatumOd.year() : QDate::currentDate().year();
    QList<TTskpRecord> advance;
    for (const TTskpRecord &m : wages->Rows)
        if (m.Text(QStringLiteral("TypDan")) == u"Z")
            advance << m;
    QMap<int, QList<TNezdItem>> wageItems;
    for (const TTskpRecord &i : allRows(dm, *dm.taMz2NezdC))
        wageItems[i.Int(QStringLiteral("KlicMzdy"))] << TNezdItem{i.Text(QStringLiteral("Typ")), i.Number(QStringLiteral("Castka"))};
    QMap<QString, QList<TNezdItem>> yearlyItems;
    for (const TTskpRecord &i : allRows(dm, *dm.taZa2OpNezdC))
        if (i.Int(QStringLiteral("Rok")) == year)
            yearlyItems[i.Text(QStringLiteral("Prac"))] << TNezdItem{i.Text(QStringLiteral("Typ")), i.Number(QStringLiteral("RocCastka"))};
    TZuctovaniZakon zakon;
    zakon.Mzdy = [](int rok, int mesic) { return LoadMzdyZakon(rok, mesic); };
    zakon.RocniNezd = [](const QString &typ, int rok) {
        TParRok leden;
        if (rok < 1 || !GetParRok(QDate(rok, 1, 1), leden))
            return 0.0;
        return GetRocniSlevaCastka(typ.left(1), rok, leden);
    };
    return settlementList(dm, RocniZuctovani(advance, wageItems, allRows(dm, *dm.taZamest), yearlyItems, year, zakon));
}

} // namespace

bool PrepareRocniZuctovaniList(TrppInfo &info)
{
    if (!CheckRokObdobi(info.DatumOd, info.DatumDo))
        return false;
    const std::optional<TTskpList> list = settlementOfReport(info, QStringLiteral("MzdyZuctovani"));
    return list && OpenTskpListReport(info, *list, QStringLiteral("Zuctovani"));
}

bool PrepareRocniZuctovaniForm(TrppInfo &info)
{
    if (!CheckRokObdobi(info.DatumOd, info.DatumDo))
        return false;
    std::optional<TTskpList> list = settlementOfReport(info, {});
    if (!list)
        return false;
    TdmM &dm = PayrollFormModule();
    TTskpWindowSetup setup;
    setup.Kind = TTskpListKind::List;
    setup.Master = std::move(*list);
    setup.Fill = [&dm](const TTskpRecord &row, const QList<TTskpRecord> &) { return FillDPFOZ54601V10(dm, row); };
    TReportQuestions::ShowTskpWindow(std::move(setup));
    return false;
}
