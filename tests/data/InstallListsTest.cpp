/*
 * Checks the lists a new installation starts with, and how program data holding other catalogues
 * are brought to the program's own. InstallLists extends makeTables, so the installation rows are
 * in both databases before the module opens its tables, and the cases then only read them through
 * the lookups. OlderCatalogue keeps the base fixture's empty tables, changes the catalogue by SQL
 * behind the open data sets, and closes and opens them, because opening is the step that merges
 * the catalogue rows.
 */
#include "DmgFixture.h"

#include "data/LegalLookups.h"
#include "data/PostingRoutines.h"
#include "data/schema/InstallData.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"

#include <functional>

namespace {

// The program-wide module on program data built with the installation data, as a fresh installation has it.
class InstallLists : public DmgFixture
{
protected:
    // Must differ from the base fixture's key: under a shared key these cases could be handed a
    // copy of the empty tables.
    QString tablesKey() const override { return QStringLiteral("program-wide module's installation data"); }
    void makeTables(TDatabase &local, TDatabase &shared) const override
    {
        // The tables must exist before rows can be loaded into them, so the base call comes first.
        DmgFixture::makeTables(local, shared);
        LoadInstallData(local, QStringLiteral("GDATA/L"));
        LoadInstallData(shared, QStringLiteral("GDATA/S"));
    }
};

TEST_F(InstallLists, VatRatesChangeOnTheFirstOfMay2004)
{
    // For the changes of 1993, 2004 and 2024 the rows hold the last day before and the first day
    // after, so a date comparison that is off by one shows: 30 April 2004 gives 22 and 5, 1 May
    // gives 19 and 5.
    const struct
    {
        const char *name;
        QDate date;
        bool found;
        double standard, reduced;
    } rows[] = {
        {"before the first VAT law", QDate(1992, 12, 31), false, 0, 0},
        {"first day of VAT", QDate(1993, 1, 1), true, 23, 5},
        {"last day of the old law", QDate(2004, 4, 30), true, 22, 5},
        {"first day of the new law", QDate(2004, 5, 1), true, 19, 5},
        {"2008", QDate(2008, 6, 30), true, 19, 9},
        {"2013", QDate(2013, 1, 1), true, 21, 15},
        {"last day of 2023", QDate(2023, 12, 31), true, 21, 15},
        {"2024", QDate(2024, 1, 1), true, 21, 12},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Starting from -1 shows that the lookup sets both rates even when it finds nothing: for
        // 31 December 1992 they must come back as 0.
        double standard = -1, reduced = -1;
        EXPECT_EQ(GetSazbyDph(row.date, standard, reduced), row.found);
        EXPECT_EQ(standard, row.standard);
        EXPECT_EQ(reduced, row.reduced);
    }
    // The lookup of the whole row also returns text columns, which GetSazbyDph does not.
    TDphKDatu values;
    ASSERT_TRUE(FindDphKDatu(QDate(2004, 5, 1), values));
    EXPECT_EQ(values.OznDPHz, QStringLiteral("19%"));
    EXPECT_EQ(values.ZkrDPHs, QStringLiteral("S"));
}

TEST_F(InstallLists, PostcodeBankAndTaxOfficeAreFound)
{
    EXPECT_EQ(GetObecByPsc(QStringLiteral("11000")), QStringLiteral("Praha 1-Josefov"));
    // Blanks around the postcode are ignored, so text typed into a field can be passed as it is.
    EXPECT_EQ(GetObecByPsc(QStringLiteral(" 50002 ")), QStringLiteral("Hradec Králové"));
    EXPECT_EQ(GetOkresByPsc(QStringLiteral("56802")), QStringLiteral("Svitavy"));
    EXPECT_EQ(GetCisloFUByPsc(QStringLiteral("60200")), QStringLiteral("461"));
    // An unknown postcode gives an empty string and not an error. Qt treats a null and an empty
    // QString as equal here.
    EXPECT_EQ(GetObecByPsc(QStringLiteral("00000")), QString());
    // The number is text when found by postcode and an integer when its name is looked up; a
    // caller that chains the two has to convert it.
    EXPECT_EQ(GetFinUradNazev(461), QStringLiteral("Finanční úřad pro Jihomoravský kraj"));
    EXPECT_TRUE(BankaExists(*dm->taBanky, QStringLiteral("0800")));
    EXPECT_TRUE(BankaExists(*dm->taBanky, QStringLiteral("2010")));
    EXPECT_FALSE(BankaExists(*dm->taBanky, QStringLiteral("0999")));
}

TEST_F(InstallLists, HolidaysOfAYearIncludeEasterMonday)
{
    const auto workdayHolidays = [](int year) {
        QList<QDate> days;
        // Running until the year changes covers 365 and 366 days alike.
        for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1)) {
            // Qt numbers the days from Monday as 1, so below 6 means Monday to Friday. Without
            // this condition the weekends would fill the list and hide the holidays.
            if (d.dayOfWeek() < 6 && IsNonWorkingDay(d))
                days << d;
        }
        return days;
    };
    // Easter gives 29 March and 1 April in 2024. Holidays at a weekend drop out of the list: 6
    // July and 28 September are Saturdays that year and 17 November is a Sunday, though all three
    // are listed for 2015.
    EXPECT_EQ(workdayHolidays(2024),
              (QList<QDate>{QDate(2024, 1, 1), QDate(2024, 3, 29), QDate(2024, 4, 1), QDate(2024, 5, 1),
                            QDate(2024, 5, 8), QDate(2024, 7, 5), QDate(2024, 10, 28), QDate(2024, 12, 24),
                            QDate(2024, 12, 25), QDate(2024, 12, 26)}));
    // Before 2016 Good Friday (3 April 2015) was a working day.
    EXPECT_EQ(workdayHolidays(2015),
              (QList<QDate>{QDate(2015, 1, 1), QDate(2015, 4, 6), QDate(2015, 5, 1), QDate(2015, 5, 8),
                            QDate(2015, 7, 6), QDate(2015, 9, 28), QDate(2015, 10, 28), QDate(2015, 11, 17),
                            QDate(2015, 12, 24), QDate(2015, 12, 25)}));
}

TEST_F(InstallLists, YearlyParametersAndAdvanceBands)
{
    double rate1 = 0, rate2 = 0;
    // Only the first rate is compared; the second is passed because the function returns both.
    ASSERT_TRUE(GetSazbyDPPO(QDate(2009, 12, 31), rate1, rate2));
    EXPECT_EQ(rate1, 20);
    ASSERT_TRUE(GetSazbyDPPO(QDate(2024, 1, 1), rate1, rate2));
    EXPECT_EQ(rate1, 21);
    // These lookups take a year and a month instead of a date. December 2008 and January 2009 lie
    // on the two sides of a change from 8 to 6.5.
    EXPECT_EQ(GetSazbaSPPrac(2008, 12), 8);
    EXPECT_EQ(GetSazbaSPPrac(2009, 1), 6.5);
    // The 15 % of the withholding tax is the rate up to its monthly limit, kept for the years payroll computes.
    double limit = -1, rateUpTo = -1, rateAbove = -1, maximum = -1;
    ASSERT_TRUE(GetSazbyDane(QDate(2006, 1, 1), limit, rateUpTo, rateAbove, maximum));
    EXPECT_EQ(rateUpTo, 15);
    EXPECT_EQ(limit, 5000);
    EXPECT_EQ(rateAbove, 12);
    EXPECT_EQ(GetSrazkovaDanRok(2006), 5000);
    // A year without such a limit gives 0, so the caller must not read 0 as a limit to compare
    // wages with.
    EXPECT_EQ(GetSrazkovaDanRok(2008), 0);

    TZalDan band;
    // The amount picks the band whose limits enclose it: 150000 lies between 121200 and 218400.
    // Rozdil, 14544, is 12 % of the lower limit.
    ASSERT_TRUE(GetZalDan(2006, 150000, band));
    EXPECT_EQ(band.CastkaOd, 121200);
    EXPECT_EQ(band.CastkaDo, 218400);
    EXPECT_EQ(band.Rozdil, 14544);
    EXPECT_EQ(band.Dan, 19);
    // The same amount in another year gives another band, since the year is matched before the
    // amount.
    ASSERT_TRUE(GetZalDan(2005, 150000, band));
    EXPECT_EQ(band.Dan, 20);
    // A year with no bands is reported by the return value, so callers have to test it before they
    // use the band.
    EXPECT_FALSE(GetZalDan(2008, 150000, band));
}

// Yearly amounts of allowances and credits, monthly bonus limits and rates in per cent, by the day they apply.
TEST_F(InstallLists, YearlyParametersFollowTheLawByDate)
{
    // Where a value changes inside a year, the days on both sides are listed: 30 June 2006 gives
    // 7570 and 1 July gives 7955. The column is given by name, so checking a further parameter
    // takes one more row and no new code.
    const struct
    {
        const char *name;
        QDate date;
        const char *column;
        double value;
    } rows[] = {
        {"allowance for the taxpayer in 2005", QDate(2005, 12, 31), "NezdanitelneMinimum", 38040},
        {"credit for the taxpayer from 2006", QDate(2006, 1, 1), "NezdanitelneMinimum", 7200},
        {"flood year 2011", QDate(2011, 6, 30), "NezdanitelneMinimum", 23640},
        {"credit for the taxpayer in 2021", QDate(2021, 12, 31), "NezdanitelneMinimum", 27840},
        {"allowance for a child in 2004", QDate(2004, 12, 31), "Dite", 25560},
        {"credit for a child from 2005", QDate(2005, 1, 1), "Dite", 6000},
        {"credit for a child from 2012", QDate(2012, 1, 1), "Dite", 13404},
        {"child credit by order of the child is not kept", QDate(2015, 1, 1), "Dite", 0},
        {"credit for a student in 2008", QDate(2008, 1, 1), "Student", 4020},
        {"student credit abolished in 2024", QDate(2024, 1, 1), "Student", 0},
        {"minimum wage before July 2006", QDate(2006, 6, 30), "ZDRMinZaklad", 7570},
        {"minimum wage from July 2006", QDate(2006, 7, 1), "ZDRMinZaklad", 7955},
        {"minimum wage from August 2013", QDate(2013, 8, 1), "ZDRMinZaklad", 8500},
        {"employer's social rate before July 2019", QDate(2019, 6, 30), "SOCPodnikatel", 25},
        {"employer's social rate from July 2019", QDate(2019, 7, 1), "SOCPodnikatel", 24.8},
        {"employer's social rate in 2008", QDate(2008, 12, 31), "SOCPodnikatel", 26},
        {"employer's health rate", QDate(2010, 1, 1), "ZDRPodnikatel", 9},
        {"gifts up to 30 % in 2020", QDate(2020, 1, 1), "DarMaxProc", 30},
        {"gifts up to 15 % from 2022", QDate(2022, 1, 1), "DarMaxProc", 15},
        {"pension savings from 2017", QDate(2017, 1, 1), "PenzMaxKc", 24000},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TParRok values;
        // The lookup has to succeed for each row, so an expected 0, as for Dite in 2015, is what
        // the found row yields and not the result of a failed search.
        ASSERT_TRUE(GetParRok(row.date, values));
        // The comparison is exact, so a value such as 24.8 must pass through the database without
        // being rounded.
        EXPECT_EQ(values.Value(QLatin1String(row.column)), row.value);
    }
    double minimum = -1, maximum = -1;
    ASSERT_TRUE(GetDanZvyhodneni(QDate(2012, 1, 1), minimum, maximum));
    EXPECT_EQ(minimum, 50);
    EXPECT_EQ(maximum, 5025);
    // The lookup still succeeds for 2021 although the maximum is 0, so 0 must not be taken for
    // missing data.
    ASSERT_TRUE(GetDanZvyhodneni(QDate(2021, 1, 1), minimum, maximum));
    EXPECT_EQ(maximum, 0);
    // The lookup by year and month must agree with the column read by date above: 24.8 for July
    // 2019 in both.
    EXPECT_EQ(GetSazbaSPPod(2019, 7), 24.8);
    EXPECT_EQ(GetSazbaZPPod(2005, 1), 9);
}

} // namespace

// Grids, messages and the new-company wizard name a company table by the catalogue's label for the kind of books.
TEST_F(InstallLists, TableLabelsFollowTheKindOfBooks)
{
    // One table can carry a different label for each kind of books: LSTRED.DB is "Střediska" for N
    // but "Místa" for H. An empty label is expected in two situations, when the kind has no such
    // table and when the catalogue lacks the table altogether.
    const struct
    {
        const char *name;
        const char *table;
        const char *kind;
        const char *label;
    } rows[] = {
        {"posting kinds of a double-entry company", "LDRUHY.DB", "P", "Druhy účtování"},
        {"posting kinds of a household", "LDRUHY.DB", "H", "Druhy příjmů a výdajů"},
        {"cash-book columns of single entry", "LSLOUPCE.DB", "J", "Sloupce peněžního deníku"},
        {"cash-book columns of a household", "LSLOUPCE.DB", "H", "Skupiny příjmů a výdajů"},
        {"cost centres of a non-profit", "LSTRED.DB", "N", "Střediska"},
        {"cost centres of a household", "LSTRED.DB", "H", "Místa"},
        {"chart of accounts of double entry", "LROZVRH.DB", "V", "Účtový rozvrh"},
        {"no chart of accounts in single entry", "LROZVRH.DB", "C", ""},
        {"cash agenda of a household", "CPOKL.DB", "H", "Hotovost"},
        {"receivables of single entry", "CPZ.DB", "J", "Pohledávky a závazky"},
        {"no open company reads the double-entry label", "LSDPH.DB", "", "Typy DPH"},
        {"a table the catalogue lacks", "LKLICE.DB", "P", ""},
        // the items of a stock document caption their own confirmation boxes, not with the program's name
        {"order items", "SOBJP.DB", "P", "Položky objednávek"},
        {"received invoice items", "SPFP.DB", "P", "Položky přijatých faktur"},
        {"issued invoice items of single entry", "SVFP.DB", "J", "Položky vydaných faktur"},
        {"stock operation items", "SKLOPERP.DB", "P", "Položky skladových operací"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The table gets a name and is not opened here; the name and the kind of books are enough
        // to find the label.
        TFTable table;
        table.SetTableName(QLatin1String(row.table));
        const QString kind = QLatin1String(row.kind);
        // The module asks this callback for the kind of books. It captures by value because the
        // callback stays in the module after this pass of the loop has ended and its local string
        // is gone.
        dm->FirmaKind = [kind] { return kind; };
        // The labels hold Czech letters in UTF-8, so they need fromUtf8; read as Latin-1, one such
        // letter would become two characters. The table names and kinds are plain ASCII.
        EXPECT_EQ(dm->GetTableDisplayLabel(table), QString::fromUtf8(row.label));
    }
}

// The refusal "… seznamy nebo agendy [%s] obsahují rozpracované …" names every list its guards look at in
// Czech, for each kind of books that guard the list; a table name such as LFIRMAUC.DB must never reach a user.
TEST_F(InstallLists, EveryGuardedListHasAReadableName)
{
    // LFIRMA.DB is the one table here whose name depends on the kind of books. The others are
    // repeated with H to show that a household finds a label too.
    const struct
    {
        const char *name;
        const char *table;
        const char *kind;
        const char *label;
    } rows[] = {
        {"own bank accounts of a company", "LFIRMAUC.DB", "P", "Bankovní účty vlastní"},
        {"own bank accounts in single entry", "LFIRMAUC.DB", "J", "Bankovní účty vlastní"},
        {"own bank accounts of a household", "LFIRMAUC.DB", "H", "Bankovní účty vlastní"},
        {"company record", "LFIRMA.DB", "P", "Nastavení firmy"},
        {"company record in single entry", "LFIRMA.DB", "J", "Nastavení firmy"},
        {"household record", "LFIRMA.DB", "H", "Nastavení domácnosti"},
        {"further addresses of a partner", "LADRADR.DB", "P", "Adresář - adresy"},
        {"further addresses in a household", "LADRADR.DB", "H", "Adresář - adresy"},
        {"program-wide list of banks", "GBANKY.DB", "P", "Banky"},
        {"program-wide list of banks in a household", "GBANKY.DB", "H", "Banky"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TFTable table;
        table.SetTableName(QLatin1String(row.table));
        const QString kind = QLatin1String(row.kind);
        dm->FirmaKind = [kind] { return kind; };
        // The free function is called and not the module's method, as it answers with the table's
        // file name when there is no label. A missing label therefore fails here with the very
        // text a user would have seen.
        EXPECT_EQ(TableDisplayLabel(table), QString::fromUtf8(row.label));
    }
}

// The wizard offers the code lists (type S), never the documents of the agendas.
// Messages name a table as the program-wide module's catalogue labels it.
TEST_F(InstallLists, MessagesNameATableByItsCatalogueLabel)
{
    TFTable table;
    table.SetTableName(QStringLiteral("LSDPH.DB"));
    EXPECT_EQ(TableDisplayLabel(table), QStringLiteral("Typy DPH"));
    // Renaming the same object shows that the label is worked out for the current name and not
    // remembered from the first call.
    table.SetTableName(QStringLiteral("LKLICE.DB"));
    EXPECT_EQ(TableDisplayLabel(table), QStringLiteral("LKLICE.DB")) << "a table the catalogue lacks";
}

TEST_F(InstallLists, CatalogueListsAreCopyableCodeLists)
{
    TFTable &tables = *dm->taTables;
    // An empty catalogue would pass through this loop unchecked; the FindKey checks after it would
    // then fail.
    for (tables.First(); !tables.Eof(); tables.Next()) {
        const QString name = tables.FieldByName(QStringLiteral("TableName"))->AsString();
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(tables.FieldByName(QStringLiteral("KO"))->AsBoolean());
        // Both the ending and the upper case are required, so "Ldoklady.db" would fail twice over.
        EXPECT_TRUE(name.endsWith(QLatin1String(".DB")) && name == name.toUpper());
    }
    // FindKey moves the table to the row it finds, and the Type read next comes from that row.
    EXPECT_TRUE(tables.FindKey({QStringLiteral("LDOKLADY.DB")}));
    EXPECT_EQ(tables.FieldByName(QStringLiteral("Type"))->AsString(), QStringLiteral("S"));
    EXPECT_TRUE(tables.FindKey({QStringLiteral("CDENIK.DB")}));
    EXPECT_EQ(tables.FieldByName(QStringLiteral("Type"))->AsString(), QStringLiteral("D")); // documents are not offered
}

namespace {

// Program data made by a program that brought its catalogues in another form: the module brings them to
// the program's own when it opens its tables.
class OlderCatalogue : public DmgFixture
{
protected:
    // A row whose ProUcto is NULL counts the same as one with an empty ProUcto. Without COALESCE a
    // comparison with NULL would never be true and such rows would be missed.
    QString label(const char *table, const char *field, const char *proUcto = "")
    {
        return dm->dbL()
            ->SelectValue(QStringLiteral("SELECT DisplayLabel FROM GZFIELDS WHERE TableName = ? AND FieldName = ? "
                                         "AND COALESCE(ProUcto, '') = COALESCE(?, '')"),
                          {QString::fromLatin1(table), QString::fromLatin1(field), QString::fromLatin1(proUcto)})
            .toString();
    }
    int rows(const char *table)
    {
        // SQL cannot bind a table name as a parameter, so it is put into the text; pass fixed
        // names only.
        return dm->dbL()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
    // Plays the next start of the program on the same data: the connections stay, and OpenTables
    // compares the catalogues again.
    void reopen()
    {
        dm->CloseAllDataSets();
        dm->OpenTables();
    }
};

TEST_F(OlderCatalogue, TheProgramsLabelsReachProgramDataMadeBeforeThem)
{
    // The first case can be mended by inserting rows alone. The second needs an update for the
    // changed label and an insert for the deleted row.
    const struct
    {
        const char *name;
        std::function<void(TDatabase &)> older;
    } cases[] = {
        {"an empty catalogue",
         [](TDatabase &db) {
             db.ExecSQL(QStringLiteral("DELETE FROM GZFIELDS"));
             db.ExecSQL(QStringLiteral("DELETE FROM GZTABLES"));
         }},
        {"an older label and a missing row",
         [](TDatabase &db) {
             db.ExecSQL(QStringLiteral("UPDATE GZFIELDS SET DisplayLabel = 'VarSym' WHERE FieldName = 'VarSym'"));
             db.ExecSQL(QStringLiteral("DELETE FROM GZFIELDS WHERE TableName = 'CBANKAP.DB' AND FieldName = "
                                       "'CastkaVlastni'"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below must be those of a complete catalogue, so it is merged before they are
        // taken.
        reopen();
        const int fields = rows("GZFIELDS"), tables = rows("GZTABLES");
        // Guards the comparisons further down: with a catalogue that was never filled, equal
        // counts would prove nothing.
        ASSERT_GT(fields, 1000);
        ASSERT_GT(tables, 0);
        // Has to run before the insert below, since the first case empties GZFIELDS and would take
        // the added row with it.
        c.older(*dm->dbL());
        // A row of the data's own that the program does not bring stays.
        dm->dbL()->ExecSQL(QStringLiteral("INSERT INTO GZFIELDS (TableName, FieldName, DisplayLabel) VALUES "
                                          "('VLASTNI.DB', 'Pole', 'Vlastní pole')"));
        reopen();
        EXPECT_EQ(label("CBANKAP.DB", "VarSym"), QStringLiteral("Var.sym."));
        EXPECT_EQ(label("CBANKAP.DB", "CastkaVlastni"), QStringLiteral("Částka"));
        EXPECT_EQ(label("VLASTNI.DB", "Pole"), QStringLiteral("Vlastní pole"));
        // The one extra row is that of VLASTNI.DB. Any other difference would mean that the merge
        // left a row out or inserted a duplicate beside a changed one.
        EXPECT_EQ(rows("GZFIELDS"), fields + 1);
        EXPECT_EQ(rows("GZTABLES"), tables);
        // The open table reads the labels, as the status bar and the messages do.
        ASSERT_TRUE(dm->taFields->Locate(QStringLiteral("TableName;FieldName"),
                                         QVariantList{QStringLiteral("CBANKAP.DB"), QStringLiteral("VarSym")}));
        EXPECT_EQ(dm->taFields->FieldByName(QStringLiteral("DisplayLabel"))->AsString(), QStringLiteral("Var.sym."));
        // Takes the added row away again, so that the next case starts its count from the
        // program's rows alone.
        dm->dbL()->ExecSQL(QStringLiteral("DELETE FROM GZFIELDS WHERE TableName = 'VLASTNI.DB'"));
    }
    // Data that hold the program's catalogues are not written again.
    EXPECT_EQ(MergeInstallData(*dm->dbL(), QStringLiteral("GDATA/L"),
                               {QStringLiteral("GZTABLES"), QStringLiteral("GZFIELDS")}),
              0);
}

// A start skips the comparison with the program's catalogues only while they hold what the last start left
// there: an edit that keeps the rows' count and their values' lengths is brought back as any other.
TEST_F(OlderCatalogue, ALabelEditedByHandAfterAStartIsBroughtBackByTheNext)
{
    // After the first call the catalogue is merged; the second is a start that finds nothing
    // changed, the state in which a comparison may be skipped.
    reopen();
    reopen();
    // A comma replaces the full stop: the label keeps its eight characters and no row comes or
    // goes, so counts and lengths alone would not reveal the edit.
    dm->dbL()->ExecSQL(QStringLiteral("UPDATE GZFIELDS SET DisplayLabel = 'Var.sym,' WHERE TableName = "
                                      "'CBANKAP.DB' AND FieldName = 'VarSym'"));
    reopen();
    EXPECT_EQ(label("CBANKAP.DB", "VarSym"), QStringLiteral("Var.sym."));
}

} // namespace
