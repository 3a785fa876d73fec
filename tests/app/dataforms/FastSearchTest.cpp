/*
 * Checks the search for a record by typed text at two levels. The first tests work on a small
 * table built anew for each test: field and typed text become a condition, the locate runs with
 * it, and the Kod of the record reached is compared with the expected one. The last test types the
 * same kind of text into a real window and ends the search by a key. It then reads the stored
 * search history, so a kept search is followed from the keyboard to the settings.
 */
#include "DataFormsFixture.h"
#include "SampleAgenda.h"

#include "app/dataforms/FastSearch.h"
#include "lib/controls/FDBEdit.h"
#include "lib/search/DataSetSearch.h"
#include "lib/search/QGHledani.h"
#include "platform/db/TField.h"

#include <QDate>
#include <QLineEdit>
#include <QTest>

namespace {

struct FastSearchRow
{
    const char *name;
    const char *field;
    // Read as UTF-8, so it may hold Czech letters, while the field name is read as Latin-1.
    const char *typed;
    int found; // Kod of the located record, 0 for none
};

class FastSearchTest : public DataFormsFixture
{
protected:
    void SetUp() override
    {
        DataFormsFixture::SetUp();
        table = makeTable(QStringLiteral("Firmy.DB"),
                          {QStringLiteral("Kod:I"), QStringLiteral("Nazev:A30"), QStringLiteral("Castka:$"),
                           QStringLiteral("Aktivni:L"), QStringLiteral("Datum:D")});
        // Rows whose texts hold the characters a pasted filter would misread come before the
        // rows they must be told from.
        addRow(*table, {1, QStringLiteral("Alfa s.r.o."), 10.0, true, QDate(2026, 1, 5)});
        // Stands before "Sleva 50%" on purpose: were the percent sign a wildcard, "*50%" would
        // stop here and give 2 instead of 4. This is also the one row with Aktivni false, so "n"
        // can find no other.
        addRow(*table, {2, QStringLiteral("Sleva 50 korun"), 1234.5, false, QDate(2026, 3, 15)});
        addRow(*table, {3, QStringLiteral("O'Brien a spol."), 0.0, true, QDate(2026, 2, 1)});
        addRow(*table, {4, QStringLiteral("Sleva 50%"), 7.0, true, QDate(2026, 4, 1)});
        // With the underscore taken as any one character, "beta_" would match this row and give 5
        // instead of 6.
        addRow(*table, {5, QStringLiteral("betaXtest"), 8.0, true, QDate(2026, 5, 1)});
        addRow(*table, {6, QStringLiteral("beta_test"), 9.0, true, QDate(2026, 6, 1)});
        addRow(*table, {7, QStringLiteral("Nováková Jana"), 11.0, true, QDate(2026, 7, 1)});
        table->First();
    }

    int kodAfter(const FastSearchRow &row)
    {
        // The start on row 7 also shows that the search runs from the beginning of the table: "a"
        // in Aktivni must give 1 although row 7 is true as well.
        table->Last(); // a failed search leaves the table where it was
        const TFastSearchCondition condition =
            FastSearchCondition(*table->FieldByName(QLatin1String(row.field)), QString::fromUtf8(row.typed));
        // Zero can stand for "not found" because the rows use Kod 1 to 7.
        if (!LocateFastSearch(*table, QLatin1String(row.field), condition))
            return 0;
        return table->FieldByName(QStringLiteral("Kod"))->AsInteger();
    }

    TFTable *table = nullptr;
};

TEST_F(FastSearchTest, TypedTextLocatesRecord)
{
    const FastSearchRow rows[] = {
        {"prefix", "Nazev", "Sle", 2},
        {"prefix ignores case", "Nazev", "NOV", 7},
        {"apostrophe is a plain character", "Nazev", "o'b", 3},
        {"star searches anywhere", "Nazev", "*ková", 7},
        {"percent is a plain character", "Nazev", "*50%", 4},
        {"percent does not stand for any text", "Nazev", "Sleva 5%", 0},
        {"underscore is a plain character", "Nazev", "beta_", 6},
        {"injected condition finds nothing", "Nazev", "x' OR 'a'='a", 0},
        {"no such text", "Nazev", "Zeta", 0},
        {"number with spaces and decimal comma", "Castka", "1 234,50", 2},
        {"number that is not a number", "Castka", "abc", 0},
        {"Boolean n is false", "Aktivni", "n", 2},
        {"Boolean a is true", "Aktivni", "a", 1},
        {"Boolean t is true", "Aktivni", "t", 1},
        {"integer key", "Kod", "6", 6},
        {"date", "Datum", "15.3.2026", 2},
        {"invalid date gives no search", "Datum", "32.1.2026", 0},
    };
    for (const FastSearchRow &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(kodAfter(row), row.found);
    }
}

TEST_F(FastSearchTest, EmptyBooleanTextSearchesTrue)
{
    // The text is a single space, so nothing is left of it after trimming, yet the condition must
    // be a whole one: an exact comparison with true.
    const TFastSearchCondition condition =
        FastSearchCondition(*table->FieldByName(QStringLiteral("Aktivni")), QStringLiteral(" "));
    EXPECT_EQ(condition.Match, TFastSearchCondition::Equal);
    EXPECT_TRUE(condition.Value.toBool());
}

// The search typed into the window's status bar: Esc returns to the record it started on, Enter
// keeps the found one.
TEST_F(FastSearchTest, StatusBarSearchReturnsOrKeeps)
{
    TFTable *banky = makeBanky(3);
    auto form = main->AddChild(TForm::Create<TfmBanky>(*banky));
    form->show();
    banky->First();
    form->edNazev->setFocus();

    for (const auto &[key, expected] :
         {std::pair{Qt::Key_Escape, QStringLiteral("0100")}, std::pair{Qt::Key_Return, QStringLiteral("0800")}}) {
        SCOPED_TRACE(expected.toStdString());
        banky->First();
        // The focus has to be set before the search starts, as the search is expected to run on
        // Nazev, the field of this editor.
        form->edNazev->setFocus();
        form->StartFastSearch();
        ASSERT_TRUE(form->FastSearchRunning());
        form->edFastSearch->setText(QStringLiteral("*spoř"));
        // The record moves while the text is being typed, before any closing key. The key only
        // decides whether 0800 stays or the table goes back to 0100.
        EXPECT_EQ(banky->FieldByName(QStringLiteral("Kod"))->AsString(), QStringLiteral("0800"));
        QTest::keyClick(form->edFastSearch, key);
        EXPECT_FALSE(form->FastSearchRunning());
        EXPECT_EQ(banky->FieldByName(QStringLiteral("Kod"))->AsString(), expected);
    }
    // Only the kept search is remembered for the find dialog.
    TDataSourceSearch source(*form->MainDataSource(), form->SearchSourceName(*form->MainDataSource()));
    THledaniHist history(&source, UserIniName());
    history.Load();
    // Two searches ran, but the one ended by Esc must leave no entry. The assertion also guards
    // the reading of entry 0 below.
    ASSERT_EQ(history.Count(), 1);
    const std::unique_ptr<THledani> kept = history.GetSearch(0);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Node(0).FieldName, QStringLiteral("Nazev"));
    // The star is stored as typed, so the search can be repeated with the same meaning.
    EXPECT_EQ(kept->Node(0).Value, QStringLiteral("*spoř"));
}

} // namespace
