/*
 * Checks how cash journal lines are spread over the columns of three layouts, and how the work
 * table is built from them. The first two tests call the spreading functions directly with lines
 * made in memory, so they need no database. The CashJournalTable tests store a small journal,
 * closing operations and code lists, let the Prepare functions build a table in a work directory
 * and read it back as text. The same 1210 line with 210 VAT runs through both halves, so its
 * figures can be compared. Stopping and failing are driven through the progress callback.
 */
#include "AccountingFixture.h"

#include "ledger/PenDenTable.h"

#include "lib/util/SqlTables.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFileInfo>

namespace {

TEST(CashJournalSpread, AnAmountGoesIntoItsColumnsByDirectionAgendaAndColumn)
{
    // A line is written by position: income, expense, amount with VAT, VAT, column, column type,
    // agenda, credit note. Direction and agenda choose the money column, while the column type P
    // or V chooses S07 or S08. The two choices are independent, which is why a line can move money
    // without reaching S07 or S08, and the other way round.
    struct Row
    {
        const char *name;
        // For plain cash income, 1210 goes to S0105 with its VAT, 1210 - 210 = 1000 goes to S07
        // and to column 9, and the 210 goes to S18. An expense puts its VAT into S25 instead. A
        // credit note turns the net amount into -(1210 + 210) = -1420 and sends the VAT to the
        // opposite side's column, while the money column keeps the positive 1210.
        TPenDenLine line;
        // S0105, S0206, S03, S04, S07, S08, then the columns 09 ... 30 that are not 0 as {number, value}
        double money[6];
        // When the line's own column is also the VAT column, both values must add up: 1000 + 210 =
        // 1210 in column 18. Without a direction the 50 of VAT is still taken off the 300, but is
        // written to no column.
        std::vector<std::pair<int, double>> columns;
    } rows[] = {
        {"cash income with VAT in an income column", {true, false, 1210, 210, "09", "P", "P", false},
         {1210, 0, 0, 0, 1000, 0}, {{9, 1000}, {18, 210}}},
        {"the same without VAT (no VAT payer)", {true, false, 1210, 0, "09", "P", "P", false},
         {1210, 0, 0, 0, 1210, 0}, {{9, 1210}}},
        {"bank expense", {false, true, 605, 105, "20", "V", "B", false}, {0, 0, 0, 605, 0, 500}, {{20, 500}, {25, 105}}},
        {"a credit note on the income side", {true, false, 1210, 210, "09", "P", "P", true},
         {1210, 0, 0, 0, -1420, 0}, {{9, -1420}, {25, 210}}},
        {"a credit note on the expense side", {false, true, 1210, 210, "21", "V", "P", true},
         {0, 1210, 0, 0, 0, -1420}, {{21, -1420}, {18, 210}}},
        {"column 18 adds to the VAT there", {true, false, 1210, 210, "18", "P", "B", false},
         {0, 0, 1210, 0, 1000, 0}, {{18, 1210}}},
        {"an internal document moves no money", {true, false, 100, 0, "10", "P", "I", false},
         {0, 0, 0, 0, 100, 0}, {{10, 100}}},
        {"no direction: no money and no VAT", {false, false, 300, 50, "30", "V", "UO", false}, {0, 0, 0, 0, 0, 250},
         {{30, 250}}},
        {"a column past 30 takes nothing", {true, false, 100, 0, "31", "", "P", false}, {100, 0, 0, 0, 0, 0}, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TPenDenAmounts a = SpreadPenDenLine(row.line);
        // The order has to follow that of Row::money, because the comparison goes by index.
        const double money[] = {a.S0105, a.S0206, a.S03, a.S04, a.S07, a.S08};
        for (int i = 0; i < 6; ++i)
            EXPECT_DOUBLE_EQ(money[i], row.money[i]) << "money column " << i;
        for (int n = 9; n <= 30; ++n) {
            // A column that the row does not list must be 0, so an amount written to a wrong
            // column fails as surely as a missing one.
            double expected = 0;
            for (const auto &[column, value] : row.columns)
                if (column == n)
                    expected = value;
            EXPECT_DOUBLE_EQ(a.S[n], expected) << "S" << n;
        }
    }
}

// The same lines in the wide and the simplified layout: money by agenda and by the main bank account or
// another, taxable and other income and expense from column 17 on, the journal columns, and in the
// simplified layout the line's amount by direction in Prijem or Vydaj.
TEST(CashJournalSpread, TheWideAndSimplifiedLayoutsSpreadTheSameLinesByTheirOwnColumns)
{
    // The VAT itself has no column in either layout: 1210 with 210 VAT leaves 1210 as money and
    // 1000 as the net amount, and the 210 appears nowhere.
    struct Row
    {
        const char *name;
        TPenDenLine line;
        // The first flag marks the main bank account, the second a taxable line. A bank expense of
        // 300 from another account lands in wide S10 and simplified S06, whereas one of 500 from
        // the main account lands in S08 and S04.
        TPenDenLineKind kind;
        // The line's own column is filled beside the money columns, even where their numbers meet:
        // bank income in column 05 gives S05 and S07. From column 17 on, a second amount goes by
        // direction to S11 or S12 if taxable, or for an untaxed expense to S14. Column 12 lies
        // below that limit, so its 700 is entered once and not doubled to 1400.
        std::vector<std::pair<int, double>> wide;   // S05 ... S42 that are not 0
        // S07 and S08 follow the column type here, not the direction. The line with an empty type
        // therefore fills S01 alone, and the line without a direction still reaches S08.
        std::vector<std::pair<int, double>> simple; // S01 ... S08 that are not 0
        // These follow the direction and take the net amount with its sign, so the credit note
        // gives an income of -1420 rather than an expense.
        double prijem, vydaj;
    } rows[] = {
        {"cash income with VAT in an income column",
         {true, false, 1210, 210, "09", "P", "P", false},
         {false, false},
         {{5, 1210}, {9, 1000}},
         {{1, 1210}, {7, 1000}},
         1000,
         0},
        {"cash expense",
         {false, true, 484, 84, "08", "V", "P", false},
         {false, false},
         {{6, 484}, {8, 400}},
         {{2, 484}, {8, 400}},
         0,
         400},
        {"income on the main bank account",
         {true, false, 2000, 0, "05", "P", "B", false},
         {true, false},
         {{5, 2000}, {7, 2000}},
         {{3, 2000}, {7, 2000}},
         2000,
         0},
        {"expense from another bank account",
         {false, true, 300, 0, "06", "V", "B", false},
         {false, false},
         {{6, 300}, {10, 300}},
         {{6, 300}, {8, 300}},
         0,
         300},
        {"taxable income in column 17",
         {true, false, 1000, 0, "17", "P", "P", false},
         {false, true},
         {{5, 1000}, {11, 1000}, {17, 1000}},
         {{1, 1000}, {7, 1000}},
         1000,
         0},
        {"untaxed expense in column 20",
         {false, true, 500, 0, "20", "V", "B", false},
         {true, false},
         {{8, 500}, {14, 500}, {20, 500}},
         {{4, 500}, {8, 500}},
         0,
         500},
        {"column 12 adds to the taxable expense there",
         {false, true, 700, 0, "12", "V", "P", false},
         {false, true},
         {{6, 700}, {12, 700}},
         {{2, 700}, {8, 700}},
         0,
         700},
        {"a credit note",
         {true, false, 1210, 210, "09", "P", "P", true},
         {false, false},
         {{5, 1210}, {9, -1420}},
         {{1, 1210}, {7, -1420}},
         -1420,
         0},
        {"no direction: no money",
         {false, false, 300, 0, "42", "V", "UO", false},
         {false, false},
         {{42, 300}},
         {{8, 300}},
         0,
         0},
        {"a column past 42 takes nothing",
         {true, false, 100, 0, "43", "", "P", false},
         {false, true},
         {{5, 100}, {11, 100}},
         {{1, 100}},
         100,
         0},
    };
    const auto expected = [](const std::vector<std::pair<int, double>> &columns, int n) {
        for (const auto &[column, value] : columns)
            if (column == n)
                return value;
        // The literal has to be a double: the lambda's return type is deduced, and an int here
        // would disagree with the value returned from the loop.
        return 0.0;
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TPenDenWideAmounts wide = SpreadPenDenWideLine(row.line, row.kind);
        // The wide amounts are indexed by column number from 5, the simplified ones from 1.
        for (int n = 5; n <= 42; ++n)
            EXPECT_DOUBLE_EQ(wide.S[n], expected(row.wide, n)) << "wide S" << n;
        const TPenDenSimpleAmounts simple = SpreadPenDenSimpleLine(row.line, row.kind);
        for (int n = 1; n <= 8; ++n)
            EXPECT_DOUBLE_EQ(simple.S[n], expected(row.simple, n)) << "simplified S0" << n;
        EXPECT_DOUBLE_EQ(simple.Prijem, row.prijem);
        EXPECT_DOUBLE_EQ(simple.Vydaj, row.vydaj);
    }
}

// The company's journal, closing operations and code lists, and the work table built from them.
class CashJournalTable : public AccountingFixture
{
protected:
    void SetUp() override
    {
        AccountingFixture::SetUp();
        // A fatal assertion in the base SetUp leaves that function alone, so without this check
        // the code below would go on with a fixture that is not ready.
        if (HasFatalFailure())
            return;
        work = QDir(dir.path()).filePath(QStringLiteral("work"));
        ASSERT_TRUE(QDir().mkpath(work));
        // The type of the column comes from this list, not from the journal line. Both columns
        // used below are of type P, so their amounts reach S07.
        storeRow(QStringLiteral("LSLOUPCE.DB"), {{QStringLiteral("Sloupec"), QStringLiteral("09")},
                                                 {QStringLiteral("Typ"), QStringLiteral("P")}});
        storeRow(QStringLiteral("LSLOUPCE.DB"), {{QStringLiteral("Sloupec"), QStringLiteral("11")},
                                                 {QStringLiteral("Typ"), QStringLiteral("P")}});
        storeRow(QStringLiteral("LDRUHY.DB"), {{QStringLiteral("Druh"), QStringLiteral("TRZBA")},
                                               {QStringLiteral("TypPrijmu"), QStringLiteral("P")}});
        // The work table shows the partner's name, so the code NOVAK has to come out as Novák.
        storeRow(QStringLiteral("LADRESY.DB"), {{QStringLiteral("Firma"), QStringLiteral("NOVAK")},
                                                {QStringLiteral("Prijmeni"), QStringLiteral("Novák")}});
        // The line all the layouts are checked with: cash income of 1210 including 210 VAT, in
        // column 09. Its key 7 makes it recognisable in the output.
        addRow(*dmC->taDenik, {{"DoklRada", QStringLiteral("PP")}, {"DoklCislo", QStringLiteral("1")}, {"Klic", 7},
                               {"Doklad", QStringLiteral("PP1")}, {"KdyUcPripad", QDate(2025, 3, 2)},
                               {"Agenda", QStringLiteral("P")}, {"DokladS", QStringLiteral("FV1")},
                               {"Text", QStringLiteral("Tržba")}, {"Druh", QStringLiteral("TRZBA")},
                               {"Sloupec", QStringLiteral("09")}, {"SmerPlatby", QStringLiteral("P")},
                               {"Firma", QStringLiteral("NOVAK")}, {"Celkem", 1210.0}, {"DPH", 210.0}});
        // A closing operation has no payment direction, so its 500 shows up in its column and in
        // S07 but moves no money.
        addRow(*dmC->taUzavOp, {{"DoklRada", QStringLiteral("UO")}, {"DoklCislo", QStringLiteral("1")},
                                {"Doklad", QStringLiteral("UO1")}, {"KdyUcPripad", QDate(2025, 12, 31)},
                                {"Text", QStringLiteral("Pohledávky")}, {"TypUzavOp", QStringLiteral("P")},
                                {"Sloupec", QStringLiteral("11")}, {"Castka", 500.0}});
        // Type Z is the tax base adjustment, which must not become a row. It shares column 11 with
        // the operation above, so counting it would also be visible as a wrong amount or an extra
        // row.
        addRow(*dmC->taUzavOp, {{"DoklRada", QStringLiteral("UO")}, {"DoklCislo", QStringLiteral("2")},
                                {"Doklad", QStringLiteral("UO2")}, {"KdyUcPripad", QDate(2025, 12, 31)},
                                {"Text", QStringLiteral("Úprava základu")}, {"TypUzavOp", QStringLiteral("Z")},
                                {"Sloupec", QStringLiteral("11")}, {"Castka", 800.0}});
    }
    // The rows as "Trideni|KdyUcPripad|Doklad|Klic|DokladS|Agenda|CaFirmaNazev|Druh|TypPrijmu|Sloupec" and the
    // amounts that are not 0.
    QStringList rows(const QString &name)
    {
        // The returned name is a path: its directory serves as the database name and its last part
        // as the table name.
        TTable table(dm->dbS());
        table.SetDatabaseName(QFileInfo(name).path());
        table.SetTableName(QFileInfo(name).fileName());
        TQuery q(dm->dbS());
        // Journal lines carry 0 in Trideni and closing operations 1, so the journal line comes out
        // first whatever order the rows were written in.
        q.SetSQL(QStringLiteral("SELECT * FROM %1 ORDER BY Trideni, Klic").arg(GetSqlTableName(table)));
        q.Open();
        QStringList out;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList values;
            for (const char *f : {"Trideni", "KdyUcPripad", "Doklad", "Klic", "DokladS", "Agenda", "CaFirmaNazev",
                                  "Druh", "TypPrijmu", "Sloupec"}) {
                // The layouts differ in their fields. One that a layout lacks gives an empty part,
                // as TypPrijmu does in the wide and simplified tables, so the positions in the
                // text stay the same.
                TField *field = q.FindField(QLatin1String(f));
                values << (field ? field->AsString() : QString());
            }
            for (int i = 0; i < q.FieldCount(); ++i) {
                const QString field = q.Fields(i)->FieldName();
                // Amount columns are recognised by their leading S, and Sloupec has to be excepted
                // because it is text. A new field starting with S would be read as a number here.
                const bool amount = (field.startsWith(QLatin1Char('S')) && field != u"Sloupec") || field == u"Prijem" ||
                                    field == u"Vydaj";
                if (amount && q.Fields(i)->AsFloat() != 0)
                    values << field + QLatin1Char('=') + QString::number(q.Fields(i)->AsFloat());
            }
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }

    QString work;
};

TEST_F(CashJournalTable, EveryLineAndClosingOperationButTaxBaseAdjustmentsIsARow)
{
    struct Row
    {
        const char *name;
        bool vatPayer;
        // With a VAT payer the 210 is split off into S18. Otherwise the 210 stored with the line
        // is ignored and the full 1210 goes to S07 and S09.
        const char *journalLine;
    } cases[] = {
        {"a VAT payer", true, "0|02.03.2025|PP1|7|FV1|P|Novák|TRZBA|P|09|S0105=1210|S07=1000|S09=1000|S18=210"},
        {"no VAT payer", false, "0|02.03.2025|PP1|7|FV1|P|Novák|TRZBA|P|09|S0105=1210|S07=1210|S09=1210"},
    };
    QStringList names;
    for (const Row &c : cases) {
        SCOPED_TRACE(c.name);
        openFirma(QStringLiteral("J"), c.vatPayer);
        // The empty braces pass no progress callback, which the preparation has to accept.
        const QString name = PreparePenDenTable(*dmC, {}, work);
        EXPECT_FALSE(names.contains(name)) << "every call builds a table of its own";
        names << name;
        EXPECT_TRUE(name.startsWith(work + QStringLiteral("/_"))) << name.toStdString();
        // The closing operation has key 0 and an empty partner, kind and paid document. The list
        // has two rows, so the comparison also proves that UO2 was left out.
        EXPECT_EQ(rows(name), (QStringList{QString::fromUtf8(c.journalLine),
                                           QString::fromUtf8("1|31.12.2025|UO1|0||UO||P||11|S07=500|S11=500")}));
    }
}

// Each layout is a table of its own, named after it, with its own columns: one built after another never
// hands out the other's columns.
TEST_F(CashJournalTable, EachLayoutIsATableOfItsOwnWithItsColumns)
{
    openFirma(QStringLiteral("J"), true);
    // The main bank account is known by its document series. The journal line is of series PP and
    // agenda P, so it must stay in the cash columns although a main account exists.
    storeRow(QStringLiteral("LFIRMAUC.DB"), {{QStringLiteral("NazevUctu"), QStringLiteral("KB")},
                                             {QStringLiteral("Hlavni"), true},
                                             {QStringLiteral("DoklRada"), QStringLiteral("BV")}});
    EXPECT_EQ(MainBankSeries(*dmC), QStringLiteral("BV"));
    // Wide is built a second time after the simplified table, so columns remembered from the
    // layout built last would show in the third case.
    struct Row
    {
        const char *name;
        TPenDenLayout layout;
        const char *prefix;
        // The closing operation fills S11 alone in the wide layout, since it has no direction and
        // its column is below 17. In the simplified one it fills S07 by the type of its column.
        const char *journalLine, *closing;
    } cases[] = {
        {"wide", TPenDenLayout::Wide, "_Siroky", "0|02.03.2025|PP1|7|FV1|P|Novák|TRZBA||09|S05=1210|S09=1000",
         "1|31.12.2025|UO1|0||UO||P||11|S11=500"},
        {"simplified", TPenDenLayout::Simple, "_Zjednoduseny",
         "0|02.03.2025|PP1|7|FV1|P|Novák|TRZBA||09|S01=1210|S07=1000|Prijem=1000",
         "1|31.12.2025|UO1|0||UO||P||11|S07=500"},
        {"wide again", TPenDenLayout::Wide, "_Siroky", "0|02.03.2025|PP1|7|FV1|P|Novák|TRZBA||09|S05=1210|S09=1000",
         "1|31.12.2025|UO1|0||UO||P||11|S11=500"},
    };
    for (const Row &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = PreparePenDenLayoutTable(*dmC, c.layout, {}, work);
        EXPECT_TRUE(name.startsWith(work + u'/' + QLatin1String(c.prefix), Qt::CaseInsensitive)) << name.toStdString();
        EXPECT_EQ(rows(name), (QStringList{QString::fromUtf8(c.journalLine), QString::fromUtf8(c.closing)}));
    }
}

TEST_F(CashJournalTable, AStoppedWalkIsToldAndKeepsTheRowsWritten)
{
    openFirma(QStringLiteral("J"), true);
    // The callback sets its third parameter to stop the walk. Stopping once the position reaches 1
    // leaves one of the two rows that a full run writes.
    const QString name = PreparePenDenTable(
        *dmC, [](int position, int, bool &cancel) { cancel = position >= 1; }, work);
    EXPECT_EQ(rows(name).size(), 1) << "the closing operation written before the stop";
    // Asserted first because Last() needs a message to return.
    ASSERT_FALSE(messages->Asked().empty());
    EXPECT_EQ(messages->Last().Text, QString::fromUtf8("Byla přerušena příprava dat"));
}

// A preparation that fails half way leaves no half-filled table behind, and the failure goes on.
TEST_F(CashJournalTable, AFailedPreparationLeavesNoTable)
{
    openFirma(QStringLiteral("J"), true);
    TDatabase &db = *dm->dbS();
    // Throwing from the callback puts the failure into the middle of the walk, when the work table
    // may already exist.
    EXPECT_THROW(PreparePenDenTable(
                     *dmC, [](int, int, bool &) { throw Exception(QStringLiteral("Čtení deníku selhalo.")); }, work),
                 Exception);
    // Both the exception and the empty schema matter: the caller gets no name to delete the table
    // by, so the preparation has to remove it itself.
    EXPECT_EQ(db.TableNames(db.SchemaFor(work)), QStringList());
    PreparePenDenTable(*dmC, {}, work);
    // Finding one table now also shows that the empty list above came from the right schema.
    EXPECT_EQ(db.TableNames(db.SchemaFor(work)).size(), 1) << "a finished one stays for its caller";
}

} // namespace
