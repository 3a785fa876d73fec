/*
 * Sums the rows of the VAT work table and writes the totals as "item=value" text for the return
 * and the EC sales list. InitRadkyPriznani has to run first, because it alone creates the lines;
 * SumRadkyPriznani adds only to lines that exist, and the two WriteData functions then print the
 * rounded totals. BuildSouhrnneHlaseni and SumLinesOfWork do not need those lines: each reads the
 * work table with its own query and grouping.
 */
#include "ledger/vat/VatReturnLines.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/DateRoutines.h"
#include "lib/util/QGGenUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

#include <climits>
#include <cmath>
#include <map>
#include <tuple>

// Looks the code up without creating it, so a code foreign to the layout cannot add a line to the
// form. The match is exact, including case and blanks.
bool TRadkyPriznani::AddHodnota(const QString &radek, double hodnota)
{
    const auto line = m_lines.find(radek);
    if (line == m_lines.end())
        return false;
    line->Hodnota += hodnota;
    return true;
}

namespace {

// Derives the form item from the code: "201" with suffix "z" becomes "R201z". Codes whose item
// breaks this pattern go through linesAddPairs.
void linesAddEach(TRadkyPriznani &list, std::initializer_list<const char *> codes, const char *suffix)
{
    for (const char *code : codes)
        list.AddRadek(QLatin1String(code), QStringLiteral("R") + QLatin1String(code) + QLatin1String(suffix));
}

// Both ends are included and the step is 5: 210 to 275 gives 14 lines, from 210, 215 up to 275.
void linesAddSteps(TRadkyPriznani &list, int from, int to, const char *suffix)
{
    for (int code = from; code <= to; code += 5)
        list.AddRadek(QString::number(code), QStringLiteral("R%1%2").arg(code).arg(QLatin1String(suffix)));
}

void linesAddPairs(TRadkyPriznani &list, std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    for (const auto &[code, item] : pairs)
        list.AddRadek(QLatin1String(code), QLatin1String(item));
}

QString linesShortDate(const QDate &d)
{
    return d.toString(QStringLiteral("d.M.yyyy"));
}

// Whole division groups the months by three: August gives (8 - 1) / 3 + 1 = 3.
int linesQuarterOf(const QDate &d)
{
    return (d.month() - 1) / 3 + 1;
}

} // namespace

// Creates the lines of the layout, all at 0. Bases and taxes are separate lists because one code
// can stand in both: in layout "11" code "444" is item R444z for the base and R444out for the tax.
// Any layout other than "10" and "11" gets the lines of the last branch.
TVatReturnLines InitRadkyPriznani(const QString &verze)
{
    TVatReturnLines l;
    l.Verze = verze;
    if (verze == u"10") {
        linesAddPairs(l.Zaklad, {{"12", "R12"},
                                 {"13", "R13"},
                                 {"14", "R14"},
                                 {"15", "R15"},
                                 {"31", "R31"},
                                 {"32", "R32"},
                                 {"32a", "R32a"},
                                 {"33", "R33"},
                                 {"34", "R34"},
                                 {"35", "R35"},
                                 {"35a", "R35a"},
                                 {"36", "R36"},
                                 {"36a", "R36a"},
                                 {"2", "R2"},
                                 {"11", "R11"},
                                 {"41", "R41"},
                                 {"42", "R42"}});
        linesAddPairs(l.Dan, {{"16", "R16"},
                              {"17", "R17"},
                              {"18", "R18"},
                              {"19", "R19"},
                              {"37", "R37"},
                              {"37a", "R37a"},
                              {"38", "R38"},
                              {"38a", "R38a"}});
    } else if (verze == u"11") {
        linesAddEach(l.Zaklad, {"201", "202", "203", "302", "303", "304", "305", "322", "323", "324", "325", "332",
                                "333", "334", "335", "400", "410", "411", "420", "430", "444", "445", "534", "535"},
                     "z");
        linesAddPairs(l.Zaklad,
                      {{"301", "R301in"}, {"321", "R321in"}, {"331", "R331in"}, {"450", "R450in"}, {"451", "R451out"}});
        linesAddEach(l.Dan,
                     {"201", "202", "203", "204", "302", "303", "304", "305", "322", "323", "324", "325", "332", "333",
                      "334", "335"},
                     "in");
        linesAddPairs(l.Dan, {{"444", "R444out"}, {"445", "R445out"}, {"534", "R534out"}, {"535", "R535out"}});
    } else {
        linesAddSteps(l.Zaklad, 210, 275, "z");
        linesAddSteps(l.Zaklad, 310, 365, "z");
        linesAddPairs(l.Zaklad, {{"410", "R410"},
                                 {"420", "R420"},
                                 {"425", "R425"},
                                 {"430", "R430"},
                                 {"440", "R440"},
                                 {"510", "R510upr"},
                                 {"520", "R520"},
                                 {"530", "R530"},
                                 {"540", "R540"},
                                 {"600", "R600"},
                                 {"710", "R710"},
                                 {"810", "R810"},
                                 {"815", "R815"}});
        linesAddSteps(l.Dan, 210, 275, "out");
        // Codes 310 to 370 exist twice for the tax, as "inP" items in Dan and "inK" items in
        // Kraceni; SumRadkyPriznani chooses between them row by row. Both ranges have to stay in
        // step with the range tested there, or amounts find no line and are dropped.
        linesAddSteps(l.Dan, 310, 370, "inP");
        linesAddSteps(l.Kraceni, 310, 370, "inK");
    }
    return l;
}

bool SumRadkyPriznani(TDatabase &db, TFTable &work, TVatReturnLines &lines, const std::function<bool()> &stop)
{
    TSqlStatement rows(
        db, QStringLiteral("SELECT RadekZaklad, Zaklad, RadekDan, DPH, Kraceni FROM %1").arg(GetSqlTableName(work)));
    const bool layout13 = lines.Verze == u"13";
    while (rows.step()) {
        // One row can feed two lines, its base here and its tax below. BezCastek falls as soon as
        // a code matches, so it stays false even if later amounts bring the line back to 0.
        if (lines.Zaklad.AddHodnota(rows.column(0).toString(), rows.column(1).toDouble()))
            lines.BezCastek = false;
        // The range test compares text, which works here because the codes concerned have three
        // digits; an empty code sorts before "310" and falls out. A row marked Kraceni with tax
        // line "340" goes to the Kraceni list, one with "210" stays in Dan, since Kraceni has no
        // such line.
        const QString radekDan = rows.column(2).toString();
        const bool kraceni = layout13 && rows.column(4).toInt() != 0 && radekDan >= u"310" && radekDan <= u"370";
        if ((kraceni ? lines.Kraceni : lines.Dan).AddHodnota(radekDan, rows.column(3).toDouble()))
            lines.BezCastek = false;
        // Asked only after the row has been added in full, so a stop never leaves a base without
        // its tax.
        if (stop && stop())
            return false;
    }
    return true;
}

qint64 RoundVatValue(double value)
{
    // A half goes away from zero on both sides: 2.5 gives 3 and -2.5 gives -3. The sales list
    // rounds its halves differently.
    return qint64(std::round(value));
}

QStringList WriteDataPriznani13(const TVatReturnLines &lines, const TVatFormCompany &c, const TVatPeriod &period,
                                const QDate &today)
{
    QStringList v{QStringLiteral("[FormHead]"), QStringLiteral("DefID=dz_05DPH5401_13"), QStringLiteral("[Values]")};
    const auto add = [&v](const char *key, const QString &value) { v << QLatin1String(key) + u'=' + value; };
    add("feRok", QString::number(period.Od.year()));
    add("PlatceDane", QStringLiteral("TRUE"));
    add("ckRadne", QStringLiteral("TRUE"));
    add("FU", c.TskpFU);
    add("DIC", c.DIC);
    // Just one of quarter and month gets a value; the other is still written, but empty. A quarter
    // that starts in April gives Ctvrtleti=2 and an empty Mesic.
    if (IsAnyQuarterPeriod(period.Od, period.Do)) {
        add("Ctvrtleti", QString::number(linesQuarterOf(period.Od)));
        add("Mesic", QString());
    } else {
        add("Ctvrtleti", QString());
        add("Mesic", QString::number(period.Od.month()));
    }
    add("FOPrijmeni", c.Prijmeni);
    add("FOJmeno", c.Jmeno);
    add("FOTitul", c.Titul);
    add("ckPo", c.PravnickaOsoba ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    add("POObchJmeno", c.ObchJmeno);
    add("PODodatek", c.DodatekObJmena);
    add("Obec", c.Misto);
    add("PSC", c.PSC);
    add("Ulice", c.Ulice);
    add("CisloPop", c.CisloPopisne);
    // The surname alone decides whether a representative signs. First name and surname switch
    // together, so the two persons are never mixed.
    const bool zastupce = !c.ZastupcePrijmeni.isEmpty();
    add("POJmeno", zastupce ? c.ZastupceJmeno : c.Jmeno);
    add("POPrijmeni", zastupce ? c.ZastupcePrijmeni : c.Prijmeni);
    add("POPostaveni", c.ZastupcePostaveni);
    add("Datum", linesShortDate(today));
    add("OKEC", c.OKEC);
    add("OKEC1", c.OKEC1);
    add("HlavniCinnost", c.PredmetPodnikaniHlavni);
    add("HlavniCinnost1", c.PredmetPodnikaniDalsi);
    add("fldSestavil", c.SestavilPriznani);
    add("fldTelefon", c.Telefon);
    add("Telefon", c.Telefon);
    add("Fax", c.Fax);
    // TRUE marks a return in which no row of the work table matched a line.
    add("R1", lines.BezCastek ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    // Every line is written, also those at 0. Rounding comes after summing, so two rows of 0.4 and
    // 0.4 give 1. The item suffixes keep a code that stands in several lists apart.
    for (const TRadkyPriznani *list : {&lines.Zaklad, &lines.Dan, &lines.Kraceni})
        for (const TRadekPriznani &line : list->Lines())
            v << line.Polozka + u'=' + QString::number(RoundVatValue(line.Hodnota));
    return v;
}

QStringList WriteDataPriznaniStare(const TVatReturnLines &lines, const TVatFormCompany &c, const TVatPeriod &period,
                                   const QDate &today)
{
    // Unlike layout "13", this text has no head section and begins with the values.
    QStringList v;
    const auto add = [&v](const char *key, const QString &value) { v << QLatin1String(key) + u'=' + value; };
    add("feRok", QString::number(period.Od.year()));
    add("fckRadne", QStringLiteral("1"));
    add("FU", c.TskpFU);
    add("DIC", c.DIC);
    const bool quarter = IsAnyQuarterPeriod(period.Od, period.Do);
    add("Ctvrtleti", quarter ? QString::number(linesQuarterOf(period.Od)) : QString());
    add("Mesic", quarter ? QString() : QString::number(period.Od.month()));
    add("FOPrijmeni", c.Prijmeni);
    add("FOJmeno", c.Jmeno);
    add("POObchJmeno", c.ObchJmeno);
    add("PODodatek", c.DodatekObJmena);
    add("POAdresa", FormatAddress(c.Ulice, c.CisloPopisne, c.POBox, c.PSC, c.Misto, QString(), QString(), false));
    const bool zastupce = !c.ZastupcePrijmeni.isEmpty();
    add("POJmeno", zastupce ? c.ZastupceJmeno : c.Jmeno);
    add("POPrijmeni", zastupce ? c.ZastupcePrijmeni : c.Prijmeni);
    add("POPostaveni", c.ZastupcePostaveni);
    add("Datum", linesShortDate(today));
    add("Sestavil", c.Sestavil);
    add("Telefon", c.Telefon);
    add("R1", lines.BezCastek ? QStringLiteral("1") : QStringLiteral("0"));
    // Kraceni is left out, as layouts "10" and "11" have no lines in it.
    for (const TRadkyPriznani *list : {&lines.Dan, &lines.Zaklad})
        for (const TRadekPriznani &line : list->Lines())
            v << line.Polozka + u'=' + QString::number(RoundVatValue(line.Hodnota));
    return v;
}

// Groups the rows in a sorted map first and then deals them out to sheets, so the order of the
// list does not depend on the order in which the query returns them.
std::vector<TSouhrnneHlaseniList> BuildSouhrnneHlaseni(TDatabase &db, TFTable &work, const TVatFormCompany &c,
                                                       const TVatPeriod &period, const QDate &today)
{
    struct TSouhrnRow
    {
        int Pocet = 0;
        qint64 Castka = 0;
    };
    // by country, number and kind of supply, as the list is ordered
    std::map<std::tuple<QString, QString, QString>, TSouhrnRow> rows;
    // The codes are compared exactly, which relies on their having been trimmed when the rows were
    // made.
    TSqlStatement q(db,
                    QStringLiteral("SELECT RadekZaklad, FirmaDIC, Zaklad FROM %1 WHERE RadekZaklad IN ('410', '815')")
                        .arg(GetSqlTableName(work)));
    while (q.step()) {
        // The number is split after two characters: "XX12345" gives country "XX" and number
        // "12345". A partner with rows on both "410" and "815" gets two entries, kind "0" before
        // kind "2".
        const QString dic = q.column(1).toString().trimmed();
        // the whole number after the country code: numbers longer than eleven characters stay whole
        TSouhrnRow &row = rows[{dic.left(2), dic.mid(2),
                                q.column(0).toString() == u"815" ? QStringLiteral("2") : QStringLiteral("0")}];
        // Counts rows of the work table, not documents. The amount is rounded row by row before it
        // is added: with the default rounding mode 2.5 and 3.5 add 2 and 4, and three rows of 0.4
        // add 0, not 1.
        ++row.Pocet;
        // halves to the even number, as the list has always summed them
        row.Castka += qint64(std::nearbyint(q.column(2).toDouble()));
    }
    std::vector<TSouhrnneHlaseniList> sheets;
    if (rows.empty())
        return sheets;
    const int count = int(rows.size());
    const int sheetCount = count / 40 + 1;
    const int pageCount = count / 20 + 1;
    // Shared by all sheets and never reset: each sheet goes on where the one before it ended.
    auto row = rows.begin();
    // Runs on across the sheets, since a sheet can take two page numbers: with 45 entries the
    // first sheet has pages 1 and 2, the second has page 3.
    int page = 1;
    for (int sheet = 1; sheet <= sheetCount && row != rows.end(); ++sheet) {
        QStringList v{QStringLiteral("[FormHead]"), QStringLiteral("DefID=dz_05DPH5521_2"), QStringLiteral("[Values]")};
        const auto add = [&v](const QString &key, const QString &value) { v << key + u'=' + value; };
        add(QStringLiteral("DIC"), c.DIC);
        add(QStringLiteral("Rok"), QString::number(period.Od.year()));
        // The list names a quarter even for a period of one month: one in August gives 3.
        add(QStringLiteral("Ctvrtleti"), QString::number(linesQuarterOf(period.Od)));
        add(QStringLiteral("Souhrnne"), QStringLiteral("TRUE"));
        if (c.PravnickaOsoba)
            add(QStringLiteral("ckPo"), QStringLiteral("TRUE"));
        // The filer's name and address go on the first sheet only; number, year and quarter above
        // are repeated on each.
        if (sheet == 1) {
            add(QStringLiteral("FU"), c.TskpFU);
            add(QStringLiteral("FOPrijmeni"), c.Prijmeni);
            add(QStringLiteral("FOJmeno"), c.Jmeno);
            add(QStringLiteral("POObchJm1"), c.ObchJmeno);
            add(QStringLiteral("POObchJm3"), c.DodatekObJmena);
            add(QStringLiteral("FOObec"), c.Misto);
            add(QStringLiteral("FOPSC"), c.PSC);
            add(QStringLiteral("POUlice"), c.Ulice);
            add(QStringLiteral("CisloPop"), c.CisloPopisne);
            add(QStringLiteral("POStat"), c.Stat);
        }
        if (sheet == sheetCount) {
            if (!c.ZastupcePrijmeni.isEmpty()) {
                add(QStringLiteral("OprOsJmeno"), c.ZastupceJmeno);
                add(QStringLiteral("OprOsPrijmeni"), c.ZastupcePrijmeni);
                add(QStringLiteral("OprOsPostaveni"), c.ZastupcePostaveni);
            } else {
                add(QStringLiteral("OprOsJmeno"), c.Jmeno);
                add(QStringLiteral("OprOsPrijmeni"), c.Prijmeni);
            }
            add(QStringLiteral("OprOsDatum"), linesShortDate(today));
            add(QStringLiteral("OprOsSestavil"), c.Sestavil);
            add(QStringLiteral("OprOsTelefon"), c.Telefon);
        }
        // Declared outside the loop because the page numbering below needs the count. The item
        // numbers start again at 1 on each sheet, so entry 41 is written as Kod1 of the second
        // sheet.
        int n = 0;
        for (; n < 40 && row != rows.end(); ++n, ++row) {
            const QString i = QString::number(n + 1);
            add(QStringLiteral("Kod") + i, std::get<0>(row->first));
            add(QStringLiteral("DIC") + i, std::get<1>(row->first));
            add(QStringLiteral("KodPln") + i, std::get<2>(row->first));
            add(QStringLiteral("PocPln") + i, QString::number(row->second.Pocet));
            add(QStringLiteral("Hodnota") + i, QString::number(row->second.Castka));
        }
        add(QStringLiteral("PorCStr1"), QString::number(page));
        add(QStringLiteral("PocetStran1"), QString::number(pageCount));
        ++page;
        if (n >= 20) {
            add(QStringLiteral("PorCStr2"), QString::number(page));
            add(QStringLiteral("PocetStran2"), QString::number(pageCount));
            ++page;
        }
        sheets.push_back({QStringLiteral("List %1").arg(sheet), v.join(u'\n')});
    }
    return sheets;
}

// Takes every code found in the rows, also one the layout's lists do not have, so these totals can
// show lines that SumRadkyPriznani passes over.
std::vector<TLineSum> SumLinesOfWork(TDatabase &db, TFTable &work)
{
    std::map<std::pair<int, QString>, TLineSum> sums;
    // Finds or creates the sum of a code. The number leads the key, so "2" comes before "11",
    // which plain text order would reverse. A code such as "32a" is no number and gets INT_MAX,
    // which puts it after the numeric ones, in text order among its like.
    const auto lineOf = [&sums](const QString &radek) -> TLineSum & {
        bool numeric = false;
        const int number = radek.toInt(&numeric);
        TLineSum &sum = sums[{numeric ? number : INT_MAX, radek}];
        sum.Radek = radek;
        return sum;
    };
    TSqlStatement rows(db,
                       QStringLiteral("SELECT RadekZaklad, Zaklad, RadekDan, DPH FROM %1").arg(GetSqlTableName(work)));
    while (rows.step()) {
        const QString zaklad = rows.column(0).toString().trimmed();
        const QString dan = rows.column(2).toString().trimmed();
        // A row may name only one of its two lines; without this test the empty code would show up
        // as a line of its own. Where base and tax share a code, both end up in the same TLineSum.
        if (!zaklad.isEmpty())
            lineOf(zaklad).Zaklad += rows.column(1).toDouble();
        if (!dan.isEmpty())
            lineOf(dan).Dan += rows.column(3).toDouble();
    }
    std::vector<TLineSum> lines;
    for (const auto &[key, sum] : sums)
        lines.push_back(sum);
    return lines;
}
