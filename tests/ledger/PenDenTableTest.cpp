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
    struct Row
    {
        const char *name;
        TPenDenLine line;
        // S0105, S0206, S03, S04, S07, S08, then the columns 09 ... 30 that are not 0 as {number, value}
        double money[6];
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
        const double money[] = {a.S0105, a.S0206, a.S03, a.S04, a.S07, a.S08};
        for (int i = 0; i < 6; ++i)
            EXPECT_DOUBLE_EQ(money[i], row.money[i]) << "money column " << i;
        for (int n = 9; n <= 30; ++n) {
            double expected = 0;
            for (const auto &[column, value] : row.columns)
                if (column == n)
                    expected = value;
            EXPECT_DOUBLE_EQ(a.S[n], expected) << "S" << n;
        }
    }
}

// The company's journal, closing operations and code lists, and the work table built from them.
class CashJournalTable : public AccountingFixture
{
protected:
    void SetUp() override
    {
        AccountingFixture::SetUp();
        if (HasFatalFailure())
            return;
        work = QDir(dir.path()).filePath(QStringLiteral("work"));
        ASSERT_TRUE(QDir().mkpath(work));
        storeRow(QStringLiteral("LSLOUPCE.DB"), {{QStringLiteral("Sloupec"), QStringLiteral("09")},
                                                 {QStringLiteral("Typ"), QStringLiteral("P")}});
        storeRow(QStringLiteral("LSLOUPCE.DB"), {{QStringLiteral("Sloupec"), QStringLiteral("11")},
                                                 {QStringLiteral("Typ"), QStringLiteral("P")}});
        storeRow(QStringLiteral("LDRUHY.DB"), {{QStringLiteral("Druh"), QStringLiteral("TRZBA")},
                                               {QStringLiteral("TypPrijmu"), QStringLiteral("P")}});
        storeRow(QStringLiteral("LADRESY.DB"), {{QStringLiteral("Firma"), QStringLiteral("NOVAK")},
                                                {QStringLiteral("Prijmeni"), QStringLiteral("Novák")}});
        addRow(*dmC->taDenik, {{"DoklRada", QStringLiteral("PP")}, {"DoklCislo", QStringLiteral("1")}, {"Klic", 7},
                               {"Doklad", QStringLiteral("PP1")}, {"KdyUcPripad", QDate(2025, 3, 2)},
                               {"Agenda", QStringLiteral("P")}, {"DokladS", QStringLiteral("FV1")},
                               {"Text", QStringLiteral("Tržba")}, {"Druh", QStringLiteral("TRZBA")},
                               {"Sloupec", QStringLiteral("09")}, {"SmerPlatby", QStringLiteral("P")},
                               {"Firma", QStringLiteral("NOVAK")}, {"Celkem", 1210.0}, {"DPH", 210.0}});
        addRow(*dmC->taUzavOp, {{"DoklRada", QStringLiteral("UO")}, {"DoklCislo", QStringLiteral("1")},
                                {"Doklad", QStringLiteral("UO1")}, {"KdyUcPripad", QDate(2025, 12, 31)},
                                {"Text", QStringLiteral("Pohledávky")}, {"TypUzavOp", QStringLiteral("P")},
                                {"Sloupec", QStringLiteral("11")}, {"Castka", 500.0}});
        addRow(*dmC->taUzavOp, {{"DoklRada", QStringLiteral("UO")}, {"DoklCislo", QStringLiteral("2")},
                                {"Doklad", QStringLiteral("UO2")}, {"KdyUcPripad", QDate(2025, 12, 31)},
                                {"Text", QStringLiteral("Úprava základu")}, {"TypUzavOp", QStringLiteral("Z")},
                                {"Sloupec", QStringLiteral("11")}, {"Castka", 800.0}});
    }
    // The rows as "Trideni|KdyUcPripad|Doklad|Klic|DokladS|Agenda|CaFirmaNazev|Druh|TypPrijmu|Sloupec" and the
    // amounts that are not 0.
    QStringList rows(const QString &name)
    {
        TTable table(dm->dbS());
        table.SetDatabaseName(QFileInfo(name).path());
        table.SetTableName(QFileInfo(name).fileName());
        TQuery q(dm->dbS());
        q.SetSQL(QStringLiteral("SELECT * FROM %1 ORDER BY Trideni, Klic").arg(GetSqlTableName(table)));
        q.Open();
        QStringList out;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList values;
            for (const char *f : {"Trideni", "KdyUcPripad", "Doklad", "Klic", "DokladS", "Agenda", "CaFirmaNazev", "Druh",
                                  "TypPrijmu", "Sloupec"})
                values << q.FieldByName(QLatin1String(f))->AsString();
            for (int i = 0; i < q.FieldCount(); ++i) {
                const QString field = q.Fields(i)->FieldName();
                if (field.startsWith(QLatin1Char('S')) && field != u"Sloupec" && q.Fields(i)->AsFloat() != 0)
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
        const char *journalLine;
    } cases[] = {
        {"a VAT payer", true, "0|02.03.2025|PP1|7|FV1|P|Novák|TRZBA|P|09|S0105=1210|S07=1000|S09=1000|S18=210"},
        {"no VAT payer", false, "0|02.03.2025|PP1|7|FV1|P|Novák|TRZBA|P|09|S0105=1210|S07=1210|S09=1210"},
    };
    QStringList names;
    for (const Row &c : cases) {
        SCOPED_TRACE(c.name);
        openFirma(QStringLiteral("J"), c.vatPayer);
        const QString name = PreparePenDenTable(*dmC, {}, work);
        EXPECT_FALSE(names.contains(name)) << "every call builds a table of its own";
        names << name;
        EXPECT_TRUE(name.startsWith(work + QStringLiteral("/_"))) << name.toStdString();
        EXPECT_EQ(rows(name), (QStringList{QString::fromUtf8(c.journalLine),
                                          QString::fromUtf8("1|31.12.2025|UO1|0||UO||P||11|S07=500|S11=500")}));
    }
}

TEST_F(CashJournalTable, AStoppedWalkIsToldAndKeepsTheRowsWritten)
{
    openFirma(QStringLiteral("J"), true);
    const QString name = PreparePenDenTable(
        *dmC, [](int position, int, bool &cancel) { cancel = position >= 1; }, work);
    EXPECT_EQ(rows(name).size(), 1) << "the closing operation written before the stop";
    ASSERT_FALSE(messages->Asked().empty());
    EXPECT_EQ(messages->Last().Text, QString::fromUtf8("Byla přerušena příprava dat"));
}

// A preparation that fails half way leaves no half-filled table behind, and the failure goes on.
TEST_F(CashJournalTable, AFailedPreparationLeavesNoTable)
{
    openFirma(QStringLiteral("J"), true);
    TDatabase &db = *dm->dbS();
    EXPECT_THROW(PreparePenDenTable(
                     *dmC, [](int, int, bool &) { throw Exception(QStringLiteral("Čtení deníku selhalo.")); }, work),
                 Exception);
    EXPECT_EQ(db.TableNames(db.SchemaFor(work)), QStringList());
    PreparePenDenTable(*dmC, {}, work);
    EXPECT_EQ(db.TableNames(db.SchemaFor(work)).size(), 1) << "a finished one stays for its caller";
}

} // namespace
