/*
 * Tries changes on the series list and checks whether its rules refuse them, what the user is
 * shown and which next number is stored afterwards. A row supplies an optional preparation and the
 * action; the parameterized test runs them in that order and then looks at the message boxes, the
 * discrepancies and the counter of P. A refusal is expected as EAbort. The last test closes and
 * reopens the tables to see that a refusal still asks just once.
 */
#include "LedgerFixture.h"

#include "ledger/WhereUsed.h"

#include "data/PostingRoutines.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "platform/sys/Exception.h"

#include <functional>

namespace {

// The series P with the next number 0005, used by nothing.
class DoklRadyRules : public LedgerFixture
{
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        // A lookup that answers false is registered for the slots, so a refusal in these tests
        // cannot come from the series being in use.
        for (const QString &slot : RadaUseSlots()) // the series is used nowhere
            RegisterWhereUsedLookup(slot, [](const QString &, QStringList &) { return false; });
        addRada(QStringLiteral("P"), QStringLiteral("P"), QStringLiteral("0005"));
        // The agenda B is there for the row that changes the series from P to a known agenda.
        ensureRow(*dm->taAgendy, QStringLiteral("Agenda"), QStringLiteral("B"));
        dm->taDoklRady->ConfirmUsrPost = false;
        // The rows edit and delete the current record without locating it, so the cursor is placed
        // here.
        dm->taDoklRady->First();
    }
    void TearDown() override
    {
        // The lookups are taken out slot by slot as they were put in, so their answers do not
        // carry over into later tests.
        for (const QString &slot : RadaUseSlots())
            UnregisterWhereUsedLookup(slot);
        LedgerFixture::TearDown();
    }
};

// Replaces the current user with a new one that has a name but is given no rights here. The
// parameter is unused and only fits the signature of RuleRow::prepare.
void logOnUserWithoutRights(TdmL &)
{
    FreeCurrentUser();
    CreateCurrentUser();
    CurrentUser().SetUserName(QStringLiteral("eva"));
}

void leaveACurrencyUnsaved(TdmL &dm)
{
    // The appended record is neither posted nor cancelled, which leaves the currency table in the
    // unsaved state the rule looks for.
    dm.taMeny->Append();
}

// The two text fields are not treated alike when empty. An empty message is simply not checked,
// while an empty discrepancy demands that none was shown.
struct RuleRow
{
    const char *name;
    std::function<void(TdmL &)> prepare;
    std::function<void(TFTable &)> run;
    bool refused;
    QString message;     // the last message box, when one is expected
    QString discrepancy; // the discrepancy shown under "Dokladové řady", when one is expected
    QString pristiCislo; // the stored next number of P afterwards
};

class DoklRadyRule : public DoklRadyRules, public testing::WithParamInterface<RuleRow>
{};

TEST_P(DoklRadyRule, GuardsTheSeriesList)
{
    const RuleRow &row = GetParam();
    if (row.prepare)
        row.prepare(*dm);
    // Counted after the preparation, so that only a message box raised by the action itself can
    // satisfy the check below.
    const size_t asked = messages->Asked().size();
    TFTable &t = *dm->taDoklRady;
    bool refused = false;
    try {
        row.run(t);
    } catch (const EAbort &) {
        // Only EAbort counts as a refusal. Another Exception fails the row with its text, even in
        // a row that expects to be refused.
        refused = true;
    } catch (const Exception &e) {
        ADD_FAILURE() << "not refused but failed: " << e.Message().toStdString();
    }
    EXPECT_EQ(refused, row.refused);
    if (!row.message.isEmpty()) {
        ASSERT_GT(messages->Asked().size(), asked);
        // Only the beginning is compared, because the message goes on with the names of the lists
        // concerned.
        EXPECT_TRUE(messages->Last().Text.startsWith(row.message)) << messages->Last().Text.toStdString();
    }
    if (row.discrepancy.isEmpty()) {
        EXPECT_TRUE(discrepancies.empty());
    } else {
        ASSERT_EQ(discrepancies.size(), 1u);
        // Exactly one discrepancy is expected, kept as a pair of window caption and text.
        EXPECT_EQ(discrepancies[0], (QStringList{QStringLiteral("Nesrovnalosti - Dokladové řady"), row.discrepancy}));
    }
    // A value refused on entry can leave the record in edit. It is dropped first, so that the
    // number compared next is the stored one.
    if (t.State() != dsBrowse)
        t.Cancel();
    EXPECT_EQ(pristiCislo(QStringLiteral("P")), row.pristiCislo);
}

// Ends at the opening bracket on purpose, as it is used as a prefix of the message.
const QString kUnsaved = QStringLiteral("Požadovanou operaci nelze provést, protože potřebné seznamy nebo agendy [");
const QString kDigits = QStringLiteral("Chybný nenumerický znak. Zadejte pouze číslice (0..9).");

const RuleRow ruleRows[] = {
    {"InsertWithoutTheRight", logOnUserWithoutRights, [](TFTable &t) { t.Append(); }, true, {}, {}, "0005"},
    {"EditWithoutTheRight", logOnUserWithoutRights, [](TFTable &t) { t.Edit(); }, true, {}, {}, "0005"},
    {"DeleteWithoutTheRight", logOnUserWithoutRights, [](TFTable &t) { t.Delete(); }, true, {}, {}, "0005"},
    {"InsertWhileTheCurrenciesHoldAnUnsavedOne",
     leaveACurrencyUnsaved,
     [](TFTable &t) { t.Append(); },
     true,
     kUnsaved,
     {},
     "0005"},
    {"EditWhileTheCurrenciesHoldAnUnsavedOne",
     leaveACurrencyUnsaved,
     [](TFTable &t) { t.Edit(); },
     true,
     kUnsaved,
     {},
     "0005"},
    {"DeleteWhileTheCurrenciesHoldAnUnsavedOne",
     leaveACurrencyUnsaved,
     [](TFTable &t) { t.Delete(); },
     true,
     kUnsaved,
     {},
     "0005"},
    {"LettersInTheNextNumberAreRefusedOnEntry",
     {},
     [](TFTable &t) {
         // There is no Post in this row, so the refusal has to come from setting the field itself.
         t.Edit();
         t.FieldByName(QStringLiteral("PristiCislo"))->SetAsString(QStringLiteral("10a"));
     },
     true,
     {},
     kDigits,
     "0005"},
    {"AnUnknownAgendaIsRefusedOnEntry",
     {},
     [](TFTable &t) {
         t.Edit();
         t.FieldByName(QStringLiteral("Agenda"))->SetAsString(QStringLiteral("XX"));
     },
     true,
     {},
     QStringLiteral("Chybný typ agendy XX (seznam možných hodnot zobrazíte klávesou F12)."),
     "0005"},
    {"AnEmptiedFieldIsLeftToTheSave",
     {},
     [](TFTable &t) {
         // Emptying the currency raises nothing on entry. The row does not post, and the test
         // cancels the edit afterwards.
         t.Edit();
         t.FieldByName(QStringLiteral("Mena"))->SetAsString(QString());
     },
     false,
     {},
     {},
     "0005"},
    {"AKnownAgendaIsTaken",
     {},
     [](TFTable &t) {
         t.Edit();
         t.FieldByName(QStringLiteral("Agenda"))->SetAsString(QStringLiteral("B"));
         t.Post();
     },
     false,
     {},
     {},
     "0005"},
    // With neither the series list nor the company settings open there is no one to show warnings to.
    {"AShortNumberIsSavedWhenNoFormShowsTheFindings",
     {},
     [](TFTable &t) {
         // "100" has fewer than the four digits the record check asks for, but that finding is a
         // warning, so the post goes through and 100 is stored.
         t.Edit();
         t.FieldByName(QStringLiteral("PristiCislo"))->SetAsString(QStringLiteral("100"));
         t.Post();
     },
     false,
     {},
     {},
     "100"},
};

// The row name becomes part of the test name, so it has to be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Rows, DoklRadyRule, testing::ValuesIn(ruleRows),
                         [](const testing::TestParamInfo<RuleRow> &info) { return std::string(info.param.name); });

// The tables are hooked at every opening of the company; the rules then still run once.
TEST_F(DoklRadyRules, ReopeningDoesNotRunTheRulesTwice)
{
    // Two full rounds of closing and opening give a repeated hook the chance to show up. The
    // unsaved currency then makes the append fail, and exactly one more message box is allowed.
    dm->CloseTables();
    dm->OpenTables();
    dm->CloseTables();
    dm->OpenTables();
    dm->taMeny->Append();
    const size_t asked = messages->Asked().size();
    EXPECT_THROW(dm->taDoklRady->Append(), EAbort);
    EXPECT_EQ(messages->Asked().size(), asked + 1);
}

} // namespace
