/*
 * Checks how VAT records are collected into a work table, from one stored row up to a whole run,
 * together with the date and line rules for VAT periods. The database tests fill a company with
 * VAT types and documents, create and open a work table, run CollectZazPvDPH over the period from
 * march() and compare the stored rows as text. The types and documents have to be in before the
 * run, whose progress callback can also stop it. The parameterized suites call one function per
 * case and need no company.
 */
#include "VatFixture.h"

#include "tests/support/QueryRows.h"

#include "ledger/vat/VatPeriod.h"
#include "ledger/vat/VatRecordRows.h"
#include "ledger/vat/ZazPvDPH.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"

#include <QDir>

namespace {

// The argument picks the layout whose line numbers the collection reads: with 13 the standard-rate
// part of VF0001 stands on 1/1, with 11 the same amount stands on 201/201.
TZazPvCollection march(const QString &verze = QStringLiteral("13"))
{
    return {verze, {QDate(2026, 3, 1), QDate(2026, 3, 31)}, false};
}

// The row as the work table's dataset stores it: a new record, its fields set, posted.
void postZazPvRow(TFTable &work, const TZazPvRow &row)
{
    work.Append();
    // Values go through the dataset's fields, a path that the writer's prepared statement does not
    // take, and this makes the posted row a yardstick. A date that is not valid is passed as an
    // empty QVariant, so the blank case reaches the date columns without a value.
    const auto set = [&work](const char *name, const QVariant &value) {
        work.FieldByName(QLatin1String(name))->SetValue(value);
    };
    set("Doklad", row.Doklad);
    set("Agenda", row.Agenda);
    set("Text", row.Text);
    set("Firma", row.Firma);
    set("FirmaNazev", row.FirmaNazev);
    set("FirmaDIC", row.FirmaDIC);
    set("DatumDPH", row.DatumDPH.isValid() ? QVariant(row.DatumDPH) : QVariant());
    set("DatumUskutDPH", row.DatumUskutDPH.isValid() ? QVariant(row.DatumUskutDPH) : QVariant());
    set("TypDPH", row.TypDPH);
    set("Plneni", row.Plneni);
    set("TypDokladuDPH", row.TypDokladuDPH);
    set("RadekZaklad", row.RadekZaklad);
    set("RadekDan", row.RadekDan);
    set("Zahranicni", row.Zahranicni);
    set("EU", row.EU);
    set("Kraceni", row.Kraceni);
    set("SazbaDPH", row.SazbaDPH);
    set("Sazba", row.Sazba);
    set("Zaklad", row.Zaklad);
    set("DPH", row.DPH);
    work.Post();
}

// Every row of a work table as stored, each value with its kind, in the order written (it has no index).
QStringList storedZazPvRows(TDatabase &db, TFTable &work)
{
    return StoredRows(db, QStringLiteral("SELECT * FROM %1").arg(GetSqlTableName(work)));
}

struct ZazPvRowCase
{
    const char *name;
    TZazPvRow row;
};

// Baseline for the cases. The two dates differ by a day, so values swapped between their columns
// would show. The three flags keep the defaults of TZazPvRow until the last case sets them.
TZazPvRow zazPvRow(const QString &doklad, const QString &firma, const QString &text, double zaklad, double dph)
{
    TZazPvRow r;
    r.Doklad = doklad;
    r.Agenda = QStringLiteral("VF");
    r.Text = text;
    r.Firma = firma;
    r.FirmaNazev = QStringLiteral("Kovo Brno");
    r.FirmaDIC = QStringLiteral("CZ11111111");
    r.DatumDPH = QDate(2026, 3, 5);
    r.DatumUskutDPH = QDate(2026, 3, 4);
    r.TypDPH = QStringLiteral("U");
    r.Plneni = QStringLiteral("U");
    r.TypDokladuDPH = QStringLiteral("F");
    r.RadekZaklad = QStringLiteral("1");
    r.RadekDan = QStringLiteral("1");
    r.SazbaDPH = 21;
    r.Sazba = QStringLiteral("Z");
    r.Zaklad = zaklad;
    r.DPH = dph;
    return r;
}

// Builds the same list in the same order on every call. The test relies on this when it calls the
// function again to count the cases and to name the one that failed.
std::vector<ZazPvRowCase> zazPvRowCases()
{
    std::vector<ZazPvRowCase> cases;
    cases.push_back({"an invoice's row", zazPvRow("VF0001", "KOVO", "Dodávka", 1000, 210)});
    // The text is 60 times U+017E, which takes two bytes in UTF-8, so cutting by bytes and cutting
    // by characters would leave different texts.
    cases.push_back({"a partner code, number, text and name longer than their columns",
                     zazPvRow("VF2026000000123", "KOVOBRNO", QString(60, QChar(0x017E)), 1, 0.21)});
    cases.back().row.FirmaNazev = QStringLiteral("Strojírny a slévárny Kovo Brno, akciová společnost/ Brno");
    cases.back().row.FirmaDIC = QStringLiteral("DE123456789012345");
    cases.push_back({"blank texts, no dates and no flags", TZazPvRow()});
    cases.push_back({"a credit note's negative amounts to the haléř", zazPvRow("VD0001", "A", "Dobropis", -1234.56, -259.26)});
    // As a double, 0.1 + 0.2 is 0.30000000000000004 and 1.0 / 3.0 is a rounded value, so rounding
    // on one of the two paths would show.
    cases.push_back({"amounts not exact in binary", zazPvRow("VF0002", "B", "x", 0.1 + 0.2, 1.0 / 3.0)});
    cases.push_back({"the flags set", zazPvRow("PF0001", "C", "EU", 500, 105)});
    cases.back().row.Zahranicni = cases.back().row.EU = cases.back().row.Kraceni = true;
    return cases;
}

} // namespace

using ZazPvDPH = VatFixture;

// The collection writes its rows by one prepared statement: each row stores exactly what the table's
// dataset stores for it (texts cut to their columns, blanks as null, the dates, flags and amounts).
TEST_F(ZazPvDPH, TheWrittenRowStoresWhatTheDatasetStores)
{
    inCompany("P", [&] {
        // A second table created in the same folder would replace the first one, so the posted
        // rows get a subfolder of their own, made before the table is created in it.
        const QString postedFolder = workFolder() + QStringLiteral("/posted");
        QDir().mkpath(postedFolder);
        auto written = CreateZazPvDPHTable(db(), workFolder());
        auto posted = CreateZazPvDPHTable(db(), postedFolder);
        ASSERT_TRUE(written && posted);
        written->Open();
        posted->Open();
        {
            TZazPvRowWriter writer(*written);
            // Both tables take the cases in one pass, which keeps row i of one opposite row i of
            // the other and opposite case i.
            for (const ZazPvRowCase &c : zazPvRowCases()) {
                writer.Write(c.row);
                postZazPvRow(*posted, c.row);
            }
        }
        const QStringList expected = storedZazPvRows(db(), *posted);
        // Without the right number of expected rows the loop below could pass on nothing: value()
        // gives an empty string past the end of a list, so two short lists would agree there.
        // Surplus written rows are caught by the count at the end.
        ASSERT_EQ(expected.size(), int(zazPvRowCases().size()));
        const QStringList got = storedZazPvRows(db(), *written);
        for (size_t i = 0; i < zazPvRowCases().size(); ++i)
            EXPECT_EQ(got.value(int(i)), expected.value(int(i))) << zazPvRowCases()[i].name;
        // The open table reads the rows written beside it.
        EXPECT_EQ(workRows(*written).size(), zazPvRowCases().size());
    });
}

TEST_F(ZazPvDPH, CollectsEveryAgendaOfThePeriodIntoNamedRows)
{
    inCompany("P", [&] {
        addVatTypes();
        addDocuments();
        auto work = CreateZazPvDPHTable(db(), workFolder());
        ASSERT_TRUE(work);
        work->Open();
        ASSERT_TRUE(CollectZazPvDPH(db(), *work, march()));
        EXPECT_EQ(workRows(*work), QStringList({
                                       // received invoice: header, then the EU acquisition item on both lines
                                       "PF PF0001 P Z 40/40 1000.00 210.00 21.00 CZ11111111",
                                       "PF PF0001 PE Z 3/3 500.00 105.00 21.00 CZ11111111",
                                       "PF PF0001 PE Z 43/43 500.00 105.00 21.00 CZ11111111",
                                       // issued invoices: both rates, the exempt EU supply
                                       "VF VF0001 U Z 1/1 2000.00 420.00 21.00 CZ11111111",
                                       "VF VF0001 U S 2/2 1000.00 120.00 12.00 CZ11111111",
                                       "VF VF0002 UE 0 20/ 3000.00 0.00 0.00 DE123456789012",
                                       "PZ ZZ0001 P Z 40/40 100.00 21.00 21.00 ",
                                       "P PO0001 P S 41/41 200.00 24.00 12.00 ",
                                       "P PO0004 U Z 1/1 50.00 10.50 21.00 ",
                                       "B BV0001 U Z 1/1 300.00 63.00 21.00 CZ11111111",
                                       "ID ID0001 PE Z 3/3 800.00 168.00 21.00 ",
                                       "ID ID0001 PE Z 43/43 800.00 168.00 21.00 ",
                                       "ID ID0002 PB Z 471/ 40.00 8.40 21.00 ",
                                       "ID ID0003 P Z 40/40 10.00 2.10 21.00 ",
                                   }));
    });
}

TEST_F(ZazPvDPH, PartnerNamesDatesAndFlagsFollowTheirSources)
{
    inCompany("P", [&] {
        addVatTypes();
        addDocuments();
        auto work = CreateZazPvDPHTable(db(), workFolder());
        ASSERT_TRUE(work);
        work->Open();
        ASSERT_TRUE(CollectZazPvDPH(db(), *work, march()));
        QStringList seen;
        for (work->First(); !work->Eof(); work->Next()) {
            const auto text = [&](const char *name) { return work->FieldByName(QLatin1String(name))->AsString(); };
            // An unset EU flag leaves its place empty, hence the double bar in the line of VF0001.
            // Passing the texts in one arg() call keeps a percent sign inside a value from being
            // taken for a place marker.
            seen << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(text("Doklad"), text("FirmaNazev"),
                             work->FieldByName(QStringLiteral("DatumUskutDPH"))
                                 ->AsDateTime()
                                 .date()
                                 .toString(Qt::ISODate),
                             work->FieldByName(QStringLiteral("EU"))->AsBoolean() ? QStringLiteral("EU") : QString(),
                             text("Plneni"));
        }
        // the supply date is the VAT date where the record has none; the bank and internal documents name
        // the partner from the address book, the others carry their own name, a person's with the town
        EXPECT_TRUE(seen.contains(QStringLiteral("VF0001|Kovo Brno|2026-03-30||U")));
        // PF0001 gives three rows, and one of them with the EU flag is enough for contains().
        EXPECT_TRUE(seen.contains(QStringLiteral("PF0001|Kovo Brno|2026-03-05|EU|P")));
        EXPECT_TRUE(seen.contains(QStringLiteral("ZZ0001|Jan Novák/ Tábor|2026-03-15||P")))
            << seen.join(u'\n').toStdString();
        EXPECT_TRUE(seen.contains(QStringLiteral("BV0001|Kovo Brno/ Brno|2026-03-25||U")))
            << seen.join(u'\n').toStdString();
        EXPECT_TRUE(seen.contains(QStringLiteral("ID0001|Ing. Jan Novák/ Tábor|2026-03-31|EU|P")))
            << seen.join(u'\n').toStdString();
    });
}

// The same documents give fourteen rows under layout 13 and three here. VF0001 keeps its 2000 at
// 21 percent, while its 1000 at 12 percent has no line in this layout and writes no row.
TEST_F(ZazPvDPH, OlderLayoutReadsItsOwnLinesAndNoSecondLines)
{
    inCompany("P", [&] {
        addVatTypes();
        addDocuments();
        auto work = CreateZazPvDPHTable(db(), workFolder());
        ASSERT_TRUE(work);
        work->Open();
        ASSERT_TRUE(CollectZazPvDPH(db(), *work, march(QStringLiteral("11"))));
        // only type U names lines of that layout, and at the standard rate only
        EXPECT_EQ(workRows(*work), QStringList({"VF VF0001 U Z 201/201 2000.00 420.00 21.00 CZ11111111",
                                                "P PO0004 U Z 201/201 50.00 10.50 21.00 ",
                                                "B BV0001 U Z 201/201 300.00 63.00 21.00 CZ11111111"}));
    });
}

TEST_F(ZazPvDPH, AStopEndsTheCollectionAfterTheAgendaThatAskedForIt)
{
    inCompany("P", [&] {
        addVatTypes();
        addDocuments();
        auto work = CreateZazPvDPHTable(db(), workFolder());
        ASSERT_TRUE(work);
        work->Open();
        QStringList calls;
        // Returning false asks for a stop. The lambda does so from the first VF call, at 0/3, yet
        // the positions still run up to 3/3. An agenda reports 0 first, then each position, then
        // the full count once more.
        const bool whole = CollectZazPvDPH(db(), *work, march(), [&](const QString &agenda, int position, int count) {
            calls << QStringLiteral("%1 %2/%3").arg(agenda).arg(position).arg(count);
            return agenda != u"VF";
        });
        EXPECT_FALSE(whole);
        // the issued invoices are walked to their end before the stop takes effect; nothing after them
        EXPECT_EQ(calls, QStringList({"PF 0/1", "PF 1/1", "PF 1/1", "VF 0/3", "VF 1/3", "VF 2/3", "VF 3/3", "VF 3/3"}));
        // Three rows of PF and three of VF: a stopped run keeps what it has collected.
        EXPECT_EQ(workRows(*work).size(), 6);
    });
}

// The rows of a run are one unit of work, not a commit (and a sync) each: another program reading the work
// table while the collection runs sees none of them, and all of them once it has ended.
TEST_F(ZazPvDPH, AnotherProgramSeesTheRowsOnlyWhenTheRunHasEnded)
{
    inCompany("P", [&] {
        addVatTypes();
        addDocuments();
        auto work = CreateZazPvDPHTable(db(), workFolder());
        ASSERT_TRUE(work);
        work->Open();
        // A second connection to the same folder plays the other program. It opens what is already
        // there, so it comes after the work table has been created.
        TDatabase other(workFolder(), TDatabase::OpenMode::Existing);
        const QString count =
            QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(TDatabase::TableIdentifier(ZazPvDPHTableName()));
        QList<int> seen;
        // At the first call for B the run has written nine rows: three PF, three VF, one PZ and
        // two P. The other connection still counts none. The list would differ from {0} if this
        // call never came or came twice, so the test cannot pass without having looked.
        ASSERT_TRUE(CollectZazPvDPH(db(), *work, march(), [&](const QString &agenda, int position, int) {
            if (agenda == u"B" && position == 0) // the invoices and receivables written before it
                seen << other.SelectValue(count).toInt();
            return true;
        }));
        EXPECT_EQ(seen, QList<int>({0}));
        EXPECT_EQ(other.SelectValue(count).toInt(), int(workRows(*work).size()));
        // More than the six rows of PF and VF, so the equality above is not met by a run that
        // ended early.
        EXPECT_GT(other.SelectValue(count).toInt(), 6);
    });
}

TEST_F(ZazPvDPH, ANewTableReplacesTheRowsOfTheLastComputation)
{
    inCompany("P", [&] {
        addVatTypes();
        addDocuments();
        {
            // The block lets go of the first table before another is created with the same name
            // and folder.
            auto work = CreateZazPvDPHTable(db(), workFolder());
            ASSERT_TRUE(work);
            work->Open();
            ASSERT_TRUE(CollectZazPvDPH(db(), *work, march()));
        }
        auto work = CreateZazPvDPHTable(db(), workFolder());
        ASSERT_TRUE(work);
        work->Open();
        EXPECT_TRUE(workRows(*work).isEmpty());
    });
}

// The layout by the period's first day; the switch day is a date whatever the system's date format.
struct LayoutCase
{
    const char *name;
    QDate od;
    const char *verze;
};

class VatLayout : public testing::TestWithParam<LayoutCase>
{};

TEST_P(VatLayout, ByThePeriodStart)
{
    // This locale writes the month before the day, so a rule that went through a localized date
    // text could take 1 May for 5 January. EXPECT_EQ does not leave the function when it fails, so
    // the C locale is set again either way.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(GetVerzePriznani(GetParam().od), QString::fromLatin1(GetParam().verze));
    QLocale::setDefault(QLocale::c());
}

// Neighbouring days pin both switches: 31 December 2000 gives 10 and the next day 11, 30 April
// 2004 gives 11 and the next day 13. The names become part of the test names, so they must be
// unique and plain letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, VatLayout,
                         testing::Values(LayoutCase{"LastDayOf2000", QDate(2000, 12, 31), "10"},
                                         LayoutCase{"FirstDayOf2001", QDate(2001, 1, 1), "11"},
                                         LayoutCase{"LastDayOfApril2004", QDate(2004, 4, 30), "11"},
                                         LayoutCase{"FirstOfMay2004", QDate(2004, 5, 1), "13"},
                                         LayoutCase{"TwelfthOfJanuary2005", QDate(2005, 1, 12), "13"}),
                         [](const auto &info) { return std::string(info.param.name); });

// The default period and the next open one.
struct PeriodCase
{
    const char *name;
    // A finished result: the calls stand in the case list and run while the suite is registered,
    // before any test body, so they can depend on their arguments alone.
    TVatPeriod got;
    TVatPeriod expected;
};

class VatPeriods : public testing::TestWithParam<PeriodCase>
{};

TEST_P(VatPeriods, Proposed)
{
    EXPECT_EQ(GetParam().got.Od, GetParam().expected.Od);
    EXPECT_EQ(GetParam().got.Do, GetParam().expected.Do);
}

// The default is the last whole period before the one that holds the given day: 31 March gives
// February up to the 28th. The next period begins the day after the closed one ends. A later open
// start moves its end: April would end on the 30th, but with 1 June as that start it ends on 1
// June.
INSTANTIATE_TEST_SUITE_P(Cases, VatPeriods,
                         testing::Values(PeriodCase{"MonthlyPayerInJanuary",
                                                    GetVychoziObdobiDPH(QDate(2026, 1, 15), false),
                                                    {QDate(2025, 12, 1), QDate(2025, 12, 31)}},
                                         PeriodCase{"MonthlyPayerOnMarch31",
                                                    GetVychoziObdobiDPH(QDate(2026, 3, 31), false),
                                                    {QDate(2026, 2, 1), QDate(2026, 2, 28)}},
                                         PeriodCase{"QuarterlyPayerInJanuary",
                                                    GetVychoziObdobiDPH(QDate(2026, 1, 15), true),
                                                    {QDate(2025, 10, 1), QDate(2025, 12, 31)}},
                                         PeriodCase{"QuarterlyPayerInMay",
                                                    GetVychoziObdobiDPH(QDate(2026, 5, 15), true),
                                                    {QDate(2026, 1, 1), QDate(2026, 3, 31)}},
                                         PeriodCase{"NextMonth",
                                                    GetNoveObdobiDPH(QDate(2026, 3, 31), false, QDate(2026, 1, 1)),
                                                    {QDate(2026, 4, 1), QDate(2026, 4, 30)}},
                                         PeriodCase{"NextQuarter",
                                                    GetNoveObdobiDPH(QDate(2026, 3, 31), true, {}),
                                                    {QDate(2026, 4, 1), QDate(2026, 6, 30)}},
                                         PeriodCase{"OpenPeriodStartingLater",
                                                    GetNoveObdobiDPH(QDate(2026, 3, 31), false, QDate(2026, 6, 1)),
                                                    {QDate(2026, 4, 1), QDate(2026, 6, 1)}}),
                         [](const auto &info) { return std::string(info.param.name); });

// A record's parts against its VAT type.
struct ExpansionCase
{
    const char *name;
    TVatTypeLines type;
    TVatRecord record;
    QStringList rows; // Sazba base-line/tax-line base tax
};

class VatExpansion : public testing::TestWithParam<ExpansionCase>
{};

TEST_P(VatExpansion, Rows)
{
    QStringList got;
    // The amounts are printed in the short form of arg(double), so the expected texts read 100 and
    // not 100.00.
    for (const TZazPvRow &r : ExpandVatRecord(GetParam().record, GetParam().type))
        got << QStringLiteral("%1 %2/%3 %4 %5").arg(r.Sazba, r.RadekZaklad, r.RadekDan).arg(r.Zaklad).arg(r.DPH);
    EXPECT_EQ(got, GetParam().rows);
}

namespace {

// Names lines for the exempt part and the Z rate and leaves the other rates at their defaults.
TVatTypeLines lines(const char *zaklad0, const char *zakladZ, const char *danZ)
{
    TVatTypeLines t;
    t.Zaklad0 = QString::fromLatin1(zaklad0);
    t.ZakladZ = QString::fromLatin1(zakladZ);
    t.DanZ = QString::fromLatin1(danZ);
    return t;
}

TVatRecord amounts(double bezDane, double zaklZ, double dphZ)
{
    TVatRecord r;
    r.BezDane = bezDane;
    r.ZaklDPHz = zaklZ;
    r.DPHz = dphZ;
    return r;
}

} // namespace

// In these cases a part is written when its base line is named and its base or tax is not zero.
// The exempt 80 without a line is dropped while the 100 and 21 beside it stay, and a base of 0
// with a tax of 5 is written. A missing tax line leaves its place empty but keeps the 21.
INSTANTIATE_TEST_SUITE_P(
    Cases, VatExpansion,
    testing::Values(ExpansionCase{"OnlyTheExemptAmount", lines("50", "1", "1"), amounts(80, 0, 0), {"0 50/ 80 0"}},
                    ExpansionCase{
                        "ExemptPartWithoutALine", lines("", "1", "1"), amounts(80, 100, 21), {"Z 1/1 100 21"}},
                    ExpansionCase{"NoTaxLineKeepsTheTax", lines("", "40", ""), amounts(0, 100, 21), {"Z 40/ 100 21"}},
                    ExpansionCase{"ZeroAmountsWriteNothing", lines("50", "1", "1"), amounts(0, 0, 0), {}},
                    ExpansionCase{"TaxAloneIsWritten", lines("", "1", "1"), amounts(0, 0, 5), {"Z 1/1 0 5"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Which own VAT numbers belong to the administration the company processes.
struct RegistrationCase
{
    const char *name;
    const char *dic;
    bool slovensko;
    bool taken;
};

class OwnVatRegistration : public testing::TestWithParam<RegistrationCase>
{};

TEST_P(OwnVatRegistration, Taken)
{
    EXPECT_EQ(IsOwnVatRegistration(QString::fromLatin1(GetParam().dic), GetParam().slovensko), GetParam().taken);
}

// The country prefix decides, in either letter case. One SK number is refused under the Czech
// rules and taken under the Slovak ones, where a CZ number is refused in turn.
INSTANTIATE_TEST_SUITE_P(Cases, OwnVatRegistration,
                         testing::Values(RegistrationCase{"EmptyCzech", "", false, true},
                                         RegistrationCase{"LowerCaseCzech", "cz12345678", false, true},
                                         RegistrationCase{"SlovakUnderCzechRules", "SK2020202020", false, false},
                                         RegistrationCase{"SlovakUnderSlovakRules", "SK2020202020", true, true},
                                         RegistrationCase{"CzechUnderSlovakRules", "CZ12345678", true, false}),
                         [](const auto &info) { return std::string(info.param.name); });
