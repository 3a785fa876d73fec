/*
 * Types closing operations into their dataset as a user would and checks derived fields, refusals
 * and the rows that reach CUZAVOP. The fixture opens the company, creates the series and links the
 * navigator before a test types anything; tests that post start from typeValid() and, where
 * needed, change a field or two before Post. A refusal arrives as EAbort, and its text is read
 * from the message service or the list of discrepancies. SQL run by the tests goes past the
 * datasets, so they are refreshed where a test relies on their rows afterwards.
 */
#include "AgendaFixture.h"

#include "ledger/DataModL.h"
#include "ledger/UzavOp.h"
#include "tests/support/RefusedWrite.h"
#include "tests/support/TestServer.h"

#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QDate>

#include <functional>
#include <optional>

namespace {

// Closing operations of a single-entry company in the series "UO", typed in their open window whose
// navigator stands on that series.
class UzavOp : public AgendaFixture
{
protected:
    void SetUp() override
    {
        AgendaFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the rest must be
        // skipped here by hand.
        if (HasFatalFailure())
            return;
        openFirma(QStringLiteral("J"), true);
        // The last argument is the next free number: the first operation becomes UO0001. The
        // series must exist before the navigator is linked to it below.
        addRada(QStringLiteral("UO"), QStringLiteral("UO"), QStringLiteral("0001"));
        form = std::make_unique<TForm>();
        dmC->SetAgendaForm(op(), form.get());
        linkNavigator(op(), QStringLiteral("UO"));
    }
    void TearDown() override
    {
        // Pending edits are dropped first; then the form, which was handed over as a raw pointer,
        // is withdrawn while the object still exists.
        cancelPending({dmC->taUzavOp});
        dmC->SetAgendaForm(op(), nullptr);
        AgendaFixture::TearDown();
    }

    TFTable &op() { return *dmC->taUzavOp; }
    TField &f(const char *name) { return *op().FieldByName(name); }

    // A new operation that passes every check: revenues of 1500 on 15 March 2026.
    void typeValid()
    {
        // The record stays in insert state, so a test can still spoil a field before it calls
        // Post.
        op().Append();
        f("KdyUcPripad").SetValue(QDate(2026, 3, 15));
        f("Text").SetAsString(QStringLiteral("Úroky"));
        f("TypUzavOp").SetAsString(QStringLiteral("P"));
        f("Castka").SetAsFloat(1500);
    }
    // Counts by SQL, so a record still being typed is not included.
    int stored() { return value(QStringLiteral("SELECT COUNT(*) FROM CUZAVOP")).toInt(); }
};

TEST_F(UzavOp, ANewOperationTakesTheNextDesignationOfTheNavigatorsSeries)
{
    typeValid();
    // The designation is filled in before the save; the series' stored number is read after Post,
    // when it has moved from 0001 to 0002.
    EXPECT_EQ(f("Doklad").AsString(), QStringLiteral("UO0001"));
    op().Post();
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(pristiCislo(QStringLiteral("UO")), QStringLiteral("0002"));
}

// One case: the type and code to type in, and the journal column expected from them.
struct ColumnRow
{
    const char *name;
    const char *typ;
    const char *kod;
    const char *sloupec;
};

TEST_F(UzavOp, TheJournalColumnFollowsTheType)
{
    const ColumnRow rows[] = {
        {"revenues go to column 11", "P", "", "11"},
        {"depreciation goes to column 16", "H", "", "16"},
        {"other expenses go to column 16", "V", "", "16"},
        {"an empty type with a code goes to column 16", "", "R101", "16"},
    };
    for (const ColumnRow &row : rows) {
        SCOPED_TRACE(row.name);
        op().Append();
        // The code goes in before the type, so the column is read after both are set. In the last
        // row the type stays empty and the code R101 alone leads to column 16.
        f("KodProPriznani").SetAsString(QString::fromLatin1(row.kod));
        f("TypUzavOp").SetAsString(QString::fromLatin1(row.typ));
        EXPECT_EQ(f("Sloupec").AsString(), QString::fromLatin1(row.sloupec));
        op().Cancel();
    }
}

TEST_F(UzavOp, ChangingOnlyTheCodeSetsTheColumnAgainFromTheType)
{
    op().Append();
    f("TypUzavOp").SetAsString(QStringLiteral("P"));
    // Column 16 contradicts type P on purpose; only a fresh derivation from the type can bring
    // back 11 when the code changes.
    f("Sloupec").SetAsString(QStringLiteral("16"));
    f("KodProPriznani").SetAsString(QStringLiteral("R1"));
    EXPECT_EQ(f("Sloupec").AsString(), QStringLiteral("11"));
    op().Cancel();
}

TEST_F(UzavOp, TypeAndCodeAreUpperCasedOnEntry)
{
    op().Append();
    // SetText takes the path of typed text, unlike the SetAsString used in the other tests.
    f("TypUzavOp").SetText(QStringLiteral("p"));
    f("KodProPriznani").SetText(QStringLiteral("r101"));
    EXPECT_EQ(f("TypUzavOp").AsString(), QStringLiteral("P"));
    EXPECT_EQ(f("KodProPriznani").AsString(), QStringLiteral("R101"));
    op().Cancel();
}

struct TypeNameRow
{
    const char *typ;
    const char *nazev;
};

TEST(UzavOpTypes, EachTypeHasItsName)
{
    // The last two rows fix the fallback: an unknown type and an empty one both give an empty
    // name, not an error.
    const TypeNameRow rows[] = {{"P", "Příjmy"},
                                {"H", "Odpisy HIM"},
                                {"N", "Odpisy NIM"},
                                {"V", "Jiné výdaje"},
                                {"Z", "Položky upravující základ daně"},
                                {"X", ""},
                                {"", ""}};
    for (const TypeNameRow &row : rows)
        EXPECT_EQ(GetTypUzavOpNazev(QString::fromLatin1(row.typ)), QString::fromUtf8(row.nazev)) << row.typ;
}

TEST_F(UzavOp, TheCalculatedNameFollowsTheStoredType)
{
    typeValid();
    f("TypUzavOp").SetAsString(QStringLiteral("V"));
    op().Post();
    // Reading the row again makes the calculated name come from the stored type V, not from what
    // was left in the edit buffer.
    op().Refresh();
    op().First();
    EXPECT_EQ(f("CaNazevTypu").AsString(), QStringLiteral("Jiné výdaje"));
}

TEST_F(UzavOp, TheSaveRunsTheChecks)
{
    // Each lambda runs after typeValid() and states only how its case departs from a valid record.
    // A null entry means that no discrepancy text is checked, as for the missing date, which is
    // refused all the same.
    const SaveCheckRow rows[] = {
        {"a zero amount", [this] { f("Castka").SetAsFloat(0); }, "Nulová častka.", false},
        {"neither type nor code",
         [this] { f("TypUzavOp").SetAsString(QString()); },
         "Nevyplněný údaj. Zadejte typ uzávěrkové operace nebo kód.", false},
        {"an unknown type",
         [this] { f("TypUzavOp").SetAsString(QStringLiteral("X")); },
         "Chybný typ uzávěrkové operace X (seznam možných hodnot zobrazíte klávesou F12).", false},
        {"depreciation dated 1 January 2001",
         [this] {
             // Together with the row dated 31 December 2000, this fixes the boundary: depreciation
             // is accepted on the last day of 2000 and refused one day later.
             f("TypUzavOp").SetAsString(QStringLiteral("H"));
             f("KdyUcPripad").SetValue(QDate(2001, 1, 1));
         },
         "Zadána jiná než nepeněžní operace. (V roce 2001 se k peněžnímu deníku připojují pouze kurzové rozdíly.)",
         false},
        {"intangible depreciation in 2026",
         [this] { f("TypUzavOp").SetAsString(QStringLiteral("N")); },
         "Zadána jiná než nepeněžní operace. (V roce 2001 se k peněžnímu deníku připojují pouze kurzové rozdíly.)",
         false},
        {"depreciation dated 31 December 2000",
         [this] {
             f("TypUzavOp").SetAsString(QStringLiteral("H"));
             f("KdyUcPripad").SetValue(QDate(2000, 12, 31));
         },
         nullptr, true},
        {"an empty type with a code",
         [this] {
             // typeValid() has already set type P, so it must be cleared for the code to stand
             // alone.
             f("TypUzavOp").SetAsString(QString());
             f("KodProPriznani").SetAsString(QStringLiteral("R101"));
         },
         nullptr, true},
        {"no date",
         [this] { f("KdyUcPripad").Clear(); },
         nullptr, false},
    };
    for (const SaveCheckRow &row : rows) {
        SCOPED_TRACE(row.name);
        db().ExecSQL(QStringLiteral("DELETE FROM CUZAVOP"));
        op().Refresh();
        // Without this, back() below could return an entry left by an earlier row.
        discrepancies.clear();
        typeValid();
        row.type();
        if (row.saved) {
            EXPECT_NO_THROW(op().Post());
            EXPECT_EQ(stored(), 1);
        } else {
            EXPECT_THROW(op().Post(), EAbort);
            // A refused save keeps the record open for correction, so it has to be cancelled
            // before the next row can start.
            EXPECT_EQ(op().State(), dsInsert);
            EXPECT_EQ(stored(), 0);
            op().Cancel();
        }
        if (row.entry) {
            // back() on an empty list is undefined, so this check has to stop the test.
            ASSERT_FALSE(discrepancies.empty());
            EXPECT_EQ(discrepancies.back().value(0), QStringLiteral("Nesrovnalosti - Uzávěrkové operace"));
            EXPECT_TRUE(discrepancies.back().contains(QString::fromUtf8(row.entry)))
                << discrepancies.back().join(QLatin1Char('\n')).toStdString();
        }
    }
}

TEST_F(UzavOp, InsertingWithoutASelectedSeriesIsRefused)
{
    // the root node "Vše": the table follows no series
    unlinkNavigator();
    // With no master fields the table is not tied to a series, so Append has none to number the
    // record from.
    op().SetMasterFields(QString());
    EXPECT_THROW(op().Append(), EAbort);
    EXPECT_EQ(op().State(), dsBrowse);
    EXPECT_TRUE(messages->Last().Text.startsWith(
        QStringLiteral("Nový záznam nelze pořídit bez výběru dokladové řady.")));
}

TEST_F(UzavOp, ASaveAndADeleteStampTheJournalAsChanged)
{
    db().ExecSQL(QStringLiteral("UPDATE LFIRMA SET DatumCasZmenyDeniku = NULL"));
    dm->taFirma->Refresh();
    typeValid();
    op().Post();
    EXPECT_FALSE(value(QStringLiteral("SELECT DatumCasZmenyDeniku FROM LFIRMA")).isNull());

    // The stamp is emptied again, otherwise the one left by the save would hide a delete that sets
    // none.
    db().ExecSQL(QStringLiteral("UPDATE LFIRMA SET DatumCasZmenyDeniku = NULL"));
    dm->taFirma->Refresh();
    op().Refresh();
    op().First();
    op().Delete();
    EXPECT_EQ(stored(), 0);
    EXPECT_FALSE(value(QStringLiteral("SELECT DatumCasZmenyDeniku FROM LFIRMA")).isNull());
}

// The journal stamp fails half way through the save: nothing of the save stays, neither the operation
// nor the series' number, unless the user saves it without the update.
TEST_F(UzavOp, ASaveFailingHalfWayLeavesNothing)
{
    // An optional lets the refusal be lifted at a chosen point instead of at the end of the scope.
    std::optional<RefusedWrite> refused;
    refused.emplace(db(), QStringLiteral("LFIRMA"), RefusedWrite::Kind::Update);
    typeValid();
    messages->Answer(IDNO);
    EXPECT_THROW(op().Post(), EAbort);
    EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Nelze aktualizovat údaje v tabulce")))
        << messages->Last().Text.toStdString();
    EXPECT_EQ(op().State(), dsInsert);
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(pristiCislo(QStringLiteral("UO")), QStringLiteral("0001"));

    // The same record is posted again while the update of LFIRMA is still refused; the answer Yes
    // accepts the save without it.
    messages->Answer(IDYES);
    op().Post();
    EXPECT_EQ(stored(), 1);
    refused.reset();
}

TEST_F(UzavOp, ANumberTakenMeanwhileAsksToRaiseItAndStaysInInsert)
{
    typeValid();
    f("Doklad").SetAsString(QStringLiteral("UO0007"));
    // Takes UO0007 behind the dataset's back, as another user might while this record is being
    // typed.
    db().ExecSQL(QStringLiteral("INSERT INTO CUZAVOP (DoklRada, DoklCislo, Doklad, KdyUcPripad, TypUzavOp, Castka) "
                                "VALUES ('UO', '0007', 'UO0007', '2026-03-01', 'P', 10)"));
    messages->Answer(IDYES);
    // Yes only raises the number, from UO0007 to UO0008; the save is still aborted, and the user
    // has to post again.
    EXPECT_THROW(op().Post(), EAbort);
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Záznam nelze uložit, číslo dokladu je již použité. Zvýšit číslo dokladu?"));
    EXPECT_EQ(op().State(), dsInsert);
    EXPECT_EQ(f("Doklad").AsString(), QStringLiteral("UO0008"));
    op().Cancel();
}

TEST_F(UzavOp, AUserWithoutTheAgendasRightsCannotInsert)
{
    FreeCurrentUser();
    CreateCurrentUser();
    // The new user is given a name and no rights, so Append is refused before the table leaves
    // browse state.
    CurrentUser().SetUserName(QStringLiteral("eva"));
    EXPECT_THROW(op().Append(), EAbort);
    EXPECT_EQ(op().State(), dsBrowse);
}

} // namespace
