/*
 * Follows VAT amounts from the books to the lines of the VAT return and to the EC sales list.
 * CollectZazPvDPH fills a work table from the documents, SumRadkyPriznani adds its rows to the
 * line groups made by InitRadkyPriznani, and the writers turn those groups into "item=value"
 * texts. BuildSouhrnneHlaseni reads the same work table but makes its own sheets. Full texts are
 * compared with golden files, while smaller tests feed the line groups or the work table directly
 * to pin down rounding, period, grouping and paging.
 */
#include "VatFixture.h"

#include "ledger/vat/VatRecordRows.h"
#include "ledger/vat/VatReturnLines.h"
#include "ledger/vat/ZazPvDPH.h"

#include "lib/datasets/FDBTable.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/SourceTree.h"

#include <QDir>
#include <QFile>

namespace {

// The company data shared by the return and the sales list. Its values appear literally in
// expected output such as DIC=CZ12345678 and OprOsJmeno=Jana, so a change here also affects those
// expectations and the golden files.
TVatFormCompany pekarna()
{
    TVatFormCompany c;
    c.DIC = QStringLiteral("CZ12345678");
    c.ObchJmeno = QStringLiteral("Pekárna s.r.o.");
    c.Misto = QStringLiteral("Tábor");
    c.PSC = QStringLiteral("39001");
    c.Ulice = QStringLiteral("Pražská");
    c.CisloPopisne = QStringLiteral("12");
    c.Stat = QStringLiteral("CZ");
    c.Telefon = QStringLiteral("381 000 000");
    c.PravnickaOsoba = true;
    c.TskpFU = QStringLiteral("Finanční úřad v Táboře");
    c.ZastupceJmeno = QStringLiteral("Jana");
    c.ZastupcePrijmeni = QStringLiteral("Malá");
    c.ZastupcePostaveni = QStringLiteral("jednatelka");
    c.Sestavil = QStringLiteral("Malá");
    c.SestavilPriznani = QStringLiteral("Jana Malá");
    return c;
}

// A work table of the given rows: RadekZaklad, FirmaDIC, Zaklad.
std::unique_ptr<TFTable> euRows(TDatabase &db, const QString &folder,
                                std::initializer_list<std::tuple<const char *, QString, double>> rows)
{
    // Builds the work table without any documents, so a test controls exactly which line codes and
    // VAT numbers the sales list sees. The table is returned open, and the caller owns it.
    auto work = CreateZazPvDPHTable(db, folder);
    work->Open();
    for (const auto &[radek, dic, zaklad] : rows) {
        TZazPvRow row;
        row.RadekZaklad = QLatin1String(radek);
        row.FirmaDIC = dic;
        row.Zaklad = zaklad;
        AppendZazPvRow(*work, row);
    }
    return work;
}

QStringList valuesOf(const QString &data, const QString &prefix)
{
    QStringList found;
    // Matches by prefix and keeps the order of the text. "DIC" therefore finds both DIC= and
    // DIC1=, while "DIC1=" with its equals sign finds that one item alone.
    for (const QString &line : data.split(u'\n'))
        if (line.startsWith(prefix))
            found << line;
    return found;
}

} // namespace

using VatReturnLines = VatFixture;

TEST_F(VatReturnLines, TheReturnOfAMonthAsItsValueText)
{
    inCompany("P", [&] {
        addVatTypes();
        // the lines of the current layout for the fixture's types
        db().ExecSQL(
            QStringLiteral("UPDATE LSDPH SET ERadekZakladZ = '210', ERadekDanZ = '210', ERadekZakladS = '220', "
                           "ERadekDanS = '220' WHERE TypDPH = 'U'"));
        db().ExecSQL(
            QStringLiteral("UPDATE LSDPH SET ERadekZakladZ = '310', ERadekDanZ = '310', ERadekZakladS = '320', "
                           "ERadekDanS = '320' WHERE TypDPH = 'P'"));
        // An EU acquisition names two pairs of lines for each rate: 230 and 330 in the Z columns,
        // 240 and 340 in the S columns, the second of each pair in the columns ending in x.
        db().ExecSQL(
            QStringLiteral("UPDATE LSDPH SET ERadekZakladZ = '230', ERadekDanZ = '230', ERadekZakladZx = '330', "
                           "ERadekDanZx = '330', ERadekZakladS = '240', ERadekDanS = '240', "
                           "ERadekZakladSx = '340', ERadekDanSx = '340' WHERE TypDPH = 'PE'"));
        db().ExecSQL(QStringLiteral("UPDATE LSDPH SET ERadekZaklad0 = '410' WHERE TypDPH = 'UE'"));
        db().ExecSQL(QStringLiteral("UPDATE LSDPH SET ERadekZakladZ = '320', ERadekDanZ = '320' WHERE TypDPH = 'PB'"));
        addDocuments();
        auto work = CreateZazPvDPHTable(db(), workFolder());
        work->Open();
        // The LSDPH line codes must be in place before this call. The layout "13" given here has
        // to be the one used for InitRadkyPriznani and the writer below, otherwise the codes would
        // not belong to the same form.
        ASSERT_TRUE(CollectZazPvDPH(db(), *work, {QStringLiteral("13"), {day(1), day(31)}, false}));
        TVatReturnLines lines = InitRadkyPriznani(QStringLiteral("13"));
        ASSERT_TRUE(SumRadkyPriznani(db(), *work, lines));
        const QStringList text = WriteDataPriznani13(lines, pekarna(), {day(1), day(31)}, QDate(2026, 4, 20));
        // Joining puts no newline after the last value, so one is added to match a golden file
        // that ends with a newline.
        ExpectGolden(QStringLiteral("tests/ledger/vat/golden/Priznani13.txt"), text.join(u'\n').toUtf8() + '\n');
    });
}

// A new company's own VAT types, as installed, on the month of documents: the return's lines are those of the
// current form, none empty where the books have amounts, and the EU supply reaches the EC sales list.
TEST_F(VatReturnLines, TheInstalledVatTypesFillTheLinesOfTheCurrentForm)
{
    inCompany("P", [&] {
        // addVatTypes is left out on purpose: the company keeps the types it was installed with,
        // and those must lead the documents to the right lines.
        addDocuments();
        auto work = CreateZazPvDPHTable(db(), workFolder());
        work->Open();
        ASSERT_TRUE(CollectZazPvDPH(db(), *work, {QStringLiteral("13"), {day(1), day(31)}, false}));
        TVatReturnLines lines = InitRadkyPriznani(QStringLiteral("13"));
        ASSERT_TRUE(SumRadkyPriznani(db(), *work, lines));
        const QStringList text = WriteDataPriznani13(lines, pekarna(), {day(1), day(31)}, QDate(2026, 4, 20));
        ExpectGolden(QStringLiteral("tests/ledger/vat/golden/Priznani13Installed.txt"),
                     text.join(u'\n').toUtf8() + '\n');
        // domestic supplies at both rates, the EU acquisition taxed and deducted, domestic purchases, the EU
        // supply
        for (const char *line : {"R210z=2350", "R210out=494", "R220z=1000", "R220out=120", "R230z=1300", "R230out=273",
                                 "R350inP=273", "R310z=1110", "R310inP=233", "R320inP=24", "R410=3000", "R1=FALSE"})
            EXPECT_TRUE(text.contains(QLatin1String(line))) << line;
        // The sales list takes the work table while it is still open; the tests further down close
        // it first, and both ways have to work.
        const auto sheets = BuildSouhrnneHlaseni(db(), *work, pekarna(), {day(1), day(31)}, QDate(2026, 4, 20));
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(valuesOf(sheets[0].Data, QStringLiteral("DIC1=")), QStringList{QStringLiteral("DIC1=123456789012")});
        EXPECT_EQ(valuesOf(sheets[0].Data, QStringLiteral("Hodnota1=")), QStringList{QStringLiteral("Hodnota1=3000")});
    });
}

// Every line the installed VAT types of every kind of books name is a line of the current form: a base line
// among the bases, a tax line among the taxes.
TEST(InstalledVatTypes, NameOnlyLinesOfTheCurrentForm)
{
    const TVatReturnLines lines = InitRadkyPriznani(QStringLiteral("13"));
    const QDir nova(SourceTreePath(QStringLiteral("data/install/UC/NOVA")));
    int checked = 0;
    for (const QString &kind : nova.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // A kind of books without this file is skipped, so the count at the end is what proves
        // that something was read.
        QFile file(nova.filePath(kind + QStringLiteral("/LDATA/S/Lsdph.tsv")));
        if (!file.exists())
            continue;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        QStringList header;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const QStringList cols = line.split(u'\t');
            // The first line that is neither empty nor a # comment names the columns; the later
            // ones are data.
            if (header.isEmpty()) {
                header = cols;
                continue;
            }
            // A row may have fewer cells than the header, so both lengths bound the loop.
            for (qsizetype i = 0; i < header.size() && i < cols.size(); ++i) {
                const QString &column = header[i];
                if (!column.startsWith(QStringLiteral("ERadek")) || cols[i].isEmpty())
                    continue;
                // The column name picks the group: ERadekDanZ is looked up among the taxes,
                // ERadekZakladZx among the bases. An empty cell names no line and has been skipped
                // above.
                const bool tax = column.startsWith(QStringLiteral("ERadekDan"));
                EXPECT_TRUE((tax ? lines.Dan : lines.Zaklad).Lines().contains(cols[i]))
                    << QString(kind + u' ' + cols[0] + u' ' + column + u'=' + cols[i]).toStdString();
                ++checked;
            }
        }
    }
    // Without this the test would pass when the folder is missing or no column name starts with
    // ERadek.
    EXPECT_GT(checked, 0) << "no installed VAT type names a line";
}

TEST(VatReturnLineSums, RowsAddToTheLinesOfTheirCodes)
{
    TVatReturnLines lines = InitRadkyPriznani(QStringLiteral("13"));
    // An unknown code is refused through the return value, and the lines still count as being
    // without amounts.
    EXPECT_FALSE(lines.Zaklad.AddHodnota(QStringLiteral("999"), 5));
    EXPECT_TRUE(lines.BezCastek);
    EXPECT_TRUE(lines.Kraceni.AddHodnota(QStringLiteral("320"), 5));
    // The item name depends on the group and the layout as well as the code: 320 gives R320inK
    // here, 210 among the taxes gives R210out, and 37a in layout 10 gives plain R37a. Codes are
    // strings because some contain letters.
    EXPECT_EQ(lines.Kraceni.Lines().value(QStringLiteral("320")).Polozka, QStringLiteral("R320inK"));
    EXPECT_EQ(lines.Dan.Lines().value(QStringLiteral("210")).Polozka, QStringLiteral("R210out"));
    EXPECT_EQ(lines.Zaklad.Lines().value(QStringLiteral("510")).Polozka, QStringLiteral("R510upr"));
    EXPECT_EQ(InitRadkyPriznani(QStringLiteral("11")).Zaklad.Lines().value(QStringLiteral("451")).Polozka,
              QStringLiteral("R451out"));
    EXPECT_EQ(InitRadkyPriznani(QStringLiteral("10")).Dan.Lines().value(QStringLiteral("37a")).Polozka,
              QStringLiteral("R37a"));
}

// Whole numbers half away from zero.
struct RoundCase
{
    // Becomes part of the test's name, so only letters, digits and underscores may be used.
    const char *name;
    double value;
    qint64 rounded;
};

class VatValueRounding : public testing::TestWithParam<RoundCase>
{};

TEST_P(VatValueRounding, Rounded)
{
    EXPECT_EQ(RoundVatValue(GetParam().value), GetParam().rounded);
}

// The negative half tells the rule apart from rounding upwards: -1234.5 must give -1235, where
// rounding up would give -1234. Both halves are exact as doubles, so no binary error blurs the
// case.
INSTANTIATE_TEST_SUITE_P(Cases, VatValueRounding,
                         testing::Values(RoundCase{"HalfUp", 1234.5, 1235}, RoundCase{"NegativeHalf", -1234.5, -1235},
                                         RoundCase{"Below", 1234.49, 1234}),
                         [](const auto &info) { return std::string(info.param.name); });

// The values of an older layout: the taxes before the bases, each rounded, check boxes as 1 and 0.
TEST(VatReturnOlderLayout, ValuesOfTheFormsOwnEditor)
{
    TVatReturnLines lines = InitRadkyPriznani(QStringLiteral("11"));
    lines.Dan.AddHodnota(QStringLiteral("201"), 1234.5);
    lines.Zaklad.AddHodnota(QStringLiteral("201"), 6172.4);
    lines.Zaklad.AddHodnota(QStringLiteral("451"), -10.5);
    // The amounts went straight into the groups without SumRadkyPriznani, so the flag for a return
    // without amounts is cleared by hand.
    lines.BezCastek = false;
    TVatFormCompany c = pekarna();
    c.POBox = QStringLiteral("7");
    const QStringList values =
        WriteDataPriznaniStare(lines, c, {QDate(2003, 3, 1), QDate(2003, 3, 31)}, QDate(2003, 4, 20));
    ExpectGolden(QStringLiteral("tests/ledger/vat/golden/PriznaniStare11.txt"), values.join(u'\n').toUtf8() + '\n');
}

// The period as a quarter or a month.
TEST(VatReturnPeriod, QuarterOrMonth)
{
    TVatReturnLines lines = InitRadkyPriznani(QStringLiteral("13"));
    const QStringList quarter =
        WriteDataPriznani13(lines, {}, {QDate(2026, 4, 1), QDate(2026, 6, 30)}, QDate(2026, 7, 1));
    // April to June is quarter 2, and the month item is still written, only with an empty value.
    // The list compares whole strings, so "Mesic=" would not match "Mesic=4".
    EXPECT_TRUE(quarter.contains(QStringLiteral("Ctvrtleti=2")));
    EXPECT_TRUE(quarter.contains(QStringLiteral("Mesic=")));
    const QStringList month =
        WriteDataPriznani13(lines, {}, {QDate(2026, 4, 1), QDate(2026, 4, 30)}, QDate(2026, 5, 1));
    EXPECT_TRUE(month.contains(QStringLiteral("Ctvrtleti=")));
    EXPECT_TRUE(month.contains(QStringLiteral("Mesic=4")));
    // Nothing was added to the lines after InitRadkyPriznani, so the return is marked as one
    // without amounts.
    EXPECT_TRUE(month.contains(QStringLiteral("R1=TRUE")));
}

using SouhrnneHlaseni = VatFixture;

TEST_F(SouhrnneHlaseni, RowsOfOnePartnerAndKindMakeOneDetailRow)
{
    inCompany("P", [&] {
        // Five rows become three details. The two 410 rows of the German partner merge, its 815
        // row stays apart as another kind, the Austrian row stands alone, and the 210 row is not
        // for this list, so its 99 appears nowhere.
        auto work = euRows(db(), workFolder(),
                           {{"410", QStringLiteral("DE123456789"), 1000.5},
                            {"410", QStringLiteral("DE123456789"), 200.5},
                            {"815", QStringLiteral("DE123456789"), 300},
                            {"410", QStringLiteral("ATU12345678901"), 10},
                            {"210", QStringLiteral("DE123456789"), 99}});
        work->Close();
        const auto sheets =
            BuildSouhrnneHlaseni(db(), *work, pekarna(), {QDate(2026, 1, 1), QDate(2026, 3, 31)}, QDate(2026, 4, 20));
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(sheets[0].Text, QStringLiteral("List 1"));
        // halves to the even number, each row rounded first; a long number stays whole after its country code
        EXPECT_EQ(valuesOf(sheets[0].Data, QStringLiteral("Kod")),
                  QStringList({"Kod1=AT", "KodPln1=0", "Kod2=DE", "KodPln2=0", "Kod3=DE", "KodPln3=2"}));
        EXPECT_EQ(valuesOf(sheets[0].Data, QStringLiteral("DIC")),
                  QStringList({"DIC=CZ12345678", "DIC1=U12345678901", "DIC2=123456789", "DIC3=123456789"}));
        EXPECT_EQ(valuesOf(sheets[0].Data, QStringLiteral("PocPln")),
                  QStringList({"PocPln1=1", "PocPln2=2", "PocPln3=1"}));
        // 1000.5 becomes 1000 and 200.5 becomes 200, together 1200; adding before rounding would
        // give 1201. This differs from RoundVatValue, which would turn 1000.5 into 1001.
        EXPECT_EQ(valuesOf(sheets[0].Data, QStringLiteral("Hodnota")),
                  QStringList({"Hodnota1=10", "Hodnota2=1200", "Hodnota3=300"}));
        EXPECT_EQ(valuesOf(sheets[0].Data, QStringLiteral("OprOs")),
                  QStringList({"OprOsJmeno=Jana", "OprOsPrijmeni=Malá", "OprOsPostaveni=jednatelka",
                               "OprOsDatum=20.4.2026", "OprOsSestavil=Malá", "OprOsTelefon=381 000 000"}));
    });
}

// Sheets and page numbers by the number of detail rows.
struct SheetCase
{
    const char *name;
    int rows;
    QStringList pages; // per sheet, its page lines joined by ","
};

// VatFixture already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base a second time.
class SouhrnneHlaseniSheets : public VatFixture, public testing::WithParamInterface<SheetCase>
{};

TEST_P(SouhrnneHlaseniSheets, Paged)
{
    inCompany("P", [&] {
        auto work = CreateZazPvDPHTable(db(), workFolder());
        work->Open();
        for (int i = 0; i < GetParam().rows; ++i) {
            TZazPvRow row;
            row.RadekZaklad = QStringLiteral("410");
            // A different VAT number for each row keeps them from merging, so the number of work
            // rows equals the number of detail rows.
            row.FirmaDIC = QStringLiteral("DE%1").arg(100000000 + i);
            row.Zaklad = 100;
            AppendZazPvRow(*work, row);
        }
        work->Close();
        const auto sheets =
            BuildSouhrnneHlaseni(db(), *work, pekarna(), {QDate(2026, 1, 1), QDate(2026, 3, 31)}, QDate(2026, 4, 20));
        QStringList pages;
        // One entry per sheet, so the length of the list also checks how many sheets there are.
        // The prefix "P" alone would let PocPln items in; the filter on "Str" leaves PorCStr and
        // PocetStran.
        for (const auto &sheet : sheets)
            pages << valuesOf(sheet.Data, QStringLiteral("P")).filter(QStringLiteral("Str")).join(u',');
        EXPECT_EQ(pages, GetParam().pages);
    });
}

// A sheet has two page slots, and page numbers run on across sheets: with 41 rows the second sheet
// uses only its first slot, which carries page 3. The total of 3 is repeated on both sheets, so it
// has to be known before the first one is written out.
INSTANTIATE_TEST_SUITE_P(Cases, SouhrnneHlaseniSheets,
                         testing::Values(SheetCase{"Twenty", 20, {"PorCStr1=1,PocetStran1=2,PorCStr2=2,PocetStran2=2"}},
                                         SheetCase{"FortyOne",
                                                   41,
                                                   {"PorCStr1=1,PocetStran1=3,PorCStr2=2,PocetStran2=3",
                                                    "PorCStr1=3,PocetStran1=3"}}),
                         [](const auto &info) { return std::string(info.param.name); });
