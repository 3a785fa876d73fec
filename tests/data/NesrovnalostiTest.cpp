/*
 * Checks the list of errors and warnings shown before a save, and the helpers that post tables
 * without asking the user. The first tests replace the static hooks of TNesrovnalostiServices: the
 * window callback records what the model holds and returns a prepared answer, and the focus
 * callbacks record which field that answer leads to. The later ones run the posting helpers on a
 * plain struct or the fixture's table and read the resulting messages from ScriptedMessages.
 */
#include "tests/support/PeopleFixture.h"

#include "data/Nesrovnalosti.h"
#include "data/PostingRoutines.h"
#include "platform/sys/Exception.h"
#include "platform/ui/TForm.h"
#include "tests/support/ScriptedMessages.h"

namespace {

// Stands in for the discrepancy window: answers from a script and keeps what it was shown.
class DiscrepancyWindow : public PeopleFixture
{
protected:
    void SetUp() override
    {
        PeopleFixture::SetUp();
        table->Open();
        nazev = table->FieldByName(QStringLiteral("Nazev"));
        kod = table->FieldByName(QStringLiteral("Kod"));
        TNesrovnalostiServices::Window = [this](TNesrovnalostiModel &model) {
            shownCaption = model.Caption();
            shownRows = model.rowCount();
            canIgnore = model.CanIgnore();
            return answer;
        };
        TNesrovnalostiServices::FocusField = [this](TField &field) { focused << field.FieldName(); };
    }
    // The hooks are static and their callbacks capture this fixture or locals of one test, so they
    // must be reset here; otherwise a later call would reach objects already gone.
    void TearDown() override
    {
        TNesrovnalostiServices::Window.Reset();
        TNesrovnalostiServices::FocusField.Reset();
        TNesrovnalostiServices::FocusOnDataForm.Reset();
    }

    TField *nazev = nullptr;
    TField *kod = nullptr;
    // Holds whether the user confirmed, then the index of the row picked. The default acts as a
    // window closed without OK; {true, 1} is OK on the second row.
    TNesrovnalostiAnswer answer;
    QString shownCaption;
    // Stays -1 until the window callback runs, which tells an unshown window from one shown with 0
    // rows.
    int shownRows = -1;
    bool canIgnore = false;
    QStringList focused;
};

TEST_F(DiscrepancyWindow, ErrorsComeFirstAndStopTheSave)
{
    const TCheckList errors{{QStringLiteral("Chybí název"), nazev}};
    const TCheckList warnings{{QStringLiteral("Kód je vysoký"), kod}};
    TNesrovnalostiModel model(QStringLiteral("Adresář"), errors, warnings);
    EXPECT_EQ(model.Caption(), QStringLiteral("Nesrovnalosti - Adresář"));
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0)).toString(), QStringLiteral("Chybí název"));
    EXPECT_FALSE(model.data(model.index(0), TNesrovnalostiModel::IsWarningRole).toBool());
    EXPECT_TRUE(model.data(model.index(1), TNesrovnalostiModel::IsWarningRole).toBool());
    EXPECT_FALSE(model.CanIgnore());

    // Closed without OK: errors still stop the save, and nothing is focused.
    EXPECT_TRUE(ShowNesrovnalosti(QStringLiteral("Adresář"), errors, warnings));
    EXPECT_TRUE(focused.isEmpty());
    answer = {true, 0};
    EXPECT_TRUE(ShowNesrovnalosti(QStringLiteral("Adresář"), errors, warnings));
    EXPECT_EQ(focused, QStringList{"Nazev"});
}

// A true result stops the save. With warnings alone that takes a confirmed pick: the default
// answer gives false, while {true, 1} gives true and focuses Kod, the field of row 1.
TEST_F(DiscrepancyWindow, WarningsOnlyStopOnlyWhenTheUserPicksOne)
{
    const TCheckList warnings{{QStringLiteral("První"), nazev}, {QStringLiteral("Druhé"), kod}};
    EXPECT_FALSE(ShowNesrovnalosti(QStringLiteral("Adresář"), {}, warnings)); // "&Ignorovat"
    EXPECT_TRUE(canIgnore);
    EXPECT_EQ(shownRows, 2);
    answer = {true, 1};
    EXPECT_TRUE(ShowNesrovnalosti(QStringLiteral("Adresář"), {}, warnings));
    EXPECT_EQ(focused, QStringList{"Kod"});
}

// With both lists empty, ShowNesrovnalosti returns false without reaching the window callback, so
// the caption stays empty.
TEST_F(DiscrepancyWindow, NothingToShowShowsNothing)
{
    EXPECT_FALSE(ShowNesrovnalosti(QStringLiteral("Adresář"), {}, {}));
    EXPECT_TRUE(shownCaption.isEmpty());
    ShowNesrovnalostiList(QStringLiteral("Nastavení firmy"), {}); // the list window shows even empty
    EXPECT_EQ(shownCaption, QStringLiteral("Nesrovnalosti - Nastavení firmy"));
    EXPECT_EQ(shownRows, 0);
}

// FocusOnDataForm is tried first. True means the form has placed the focus and FocusField is
// skipped; false makes ShowNesrovnalostiForm fall back to FocusField for the same line.
TEST_F(DiscrepancyWindow, OnADataFormTheFormPlacesTheFocus)
{
    TForm form;
    QList<TField *> placed;
    TNesrovnalostiServices::FocusOnDataForm = [&](TForm &, TField *field) {
        placed << field;
        return true;
    };
    answer = {true, 0};
    EXPECT_TRUE(
        ShowNesrovnalostiForm(form, QStringLiteral("Adresář"), {{QStringLiteral("Chyba záznamu"), nullptr}}, {}));
    EXPECT_EQ(placed, QList<TField *>{nullptr}); // a line without a field: the form's default control
    EXPECT_TRUE(focused.isEmpty());

    TNesrovnalostiServices::FocusOnDataForm = [](TForm &, TField *) { return false; }; // not a data form
    EXPECT_TRUE(ShowNesrovnalostiForm(form, QStringLiteral("Adresář"), {{QStringLiteral("Chybí název"), nazev}}, {}));
    EXPECT_EQ(focused, QStringList{"Nazev"});
}

// The confirmation helpers are templates over the table's type, so the two flags and Post are
// enough to take the place of a real table.
struct ConfirmTable
{
    bool ConfirmUsrDelete = true;
    bool ConfirmUsrPost = false;
    // Starts true, so a false value afterwards proves that Post ran, and ran with the confirmation
    // off.
    bool postConfirmSeen = true;
    bool failPost = false;
    void Post()
    {
        postConfirmSeen = ConfirmUsrPost;
        if (failPost)
            throw Exception(QStringLiteral("Klíč již existuje"));
    }
};

// The suspended state is a bit mask: 1 for ConfirmUsrDelete, 256 for ConfirmUsrPost. Delete is on
// and post off, so suspending returns 1; restoring 256 leaves delete off and turns post on.
TEST(Confirmations, SuspendRestoreAndPostWithoutConfirm)
{
    ConfirmTable t;
    EXPECT_EQ(SuspendConfirmUsr(t), 1);
    EXPECT_FALSE(t.ConfirmUsrDelete);
    RestoreConfirmUsr(t, 256);
    EXPECT_FALSE(t.ConfirmUsrDelete);
    EXPECT_TRUE(t.ConfirmUsrPost);

    PostWithoutConfirm(t);
    EXPECT_FALSE(t.postConfirmSeen);
    EXPECT_TRUE(t.ConfirmUsrPost);
    // The flag must come back when Post throws too, or one failed save would leave the
    // confirmation switched off for later ones.
    t.failPost = true;
    EXPECT_THROW(PostWithoutConfirm(t), Exception);
    EXPECT_TRUE(t.ConfirmUsrPost);
}

class Posting : public PeopleFixture
{
protected:
    void SetUp() override
    {
        PeopleFixture::SetUp();
        table->Open();
    }
    ScriptedMessages messages;
};

TEST_F(Posting, UnsavedTablesAreNamed)
{
    QString text = QStringLiteral("Účtový rozvrh");
    EXPECT_FALSE(CollectUnsavedTable(*table, text));
    EXPECT_FALSE(CheckUnsavedTable(*table));
    table->Edit();
    // No program-wide module, so no catalogue label: the file name stands in.
    EXPECT_TRUE(CollectUnsavedTable(*table, text));
    EXPECT_EQ(text, QStringLiteral("Účtový rozvrh, Osoby.DB"));
    EXPECT_TRUE(CheckUnsavedTable(*table));
    ASSERT_EQ(messages.Asked().size(), 1u);
    EXPECT_TRUE(messages.Last().Text.contains(QStringLiteral("agendy [Osoby.DB] obsahují")));
    table->Cancel();
}

TEST_F(Posting, TryPostDataSetSkipsValidationsAndReportsErrors)
{
    EXPECT_TRUE(TryPostDataSet(*table)); // browsing: nothing to post

    TField *nazev = table->FieldByName(QStringLiteral("Nazev"));
    int validations = 0;
    nazev->OnValidate = [&](TField &) { ++validations; };
    table->Edit();
    nazev->SetAsString(QStringLiteral("Nový"));
    // Setting the text may itself validate, so the count is taken here; the post that follows must
    // add nothing to it.
    const int whileEditing = validations;
    EXPECT_TRUE(TryPostDataSet(*table));
    EXPECT_EQ(validations, whileEditing);
    EXPECT_TRUE(nazev->OnValidate); // attached again

    // Abort raises the silent exception: the post returns false without a message. An ordinary
    // Exception also gives false, but its text is shown after a fixed prefix.
    table->BeforePost = [](TDataSet &) { Abort(); };
    table->Edit();
    EXPECT_FALSE(TryPostDataSet(*table));
    EXPECT_TRUE(messages.Asked().empty());
    table->BeforePost = [](TDataSet &) { throw Exception(QStringLiteral("Záznam nelze uložit")); };
    EXPECT_FALSE(TryPostDataSet(*table));
    EXPECT_EQ(messages.Last().Text, QStringLiteral("Nastala chyba: \nZáznam nelze uložit"));
    table->BeforePost = nullptr;
    table->Cancel();
}

// Fields are paired by position. Kod holds 1 and is copied; Nazev is cleared and therefore null,
// so the target keeps its own text instead of being emptied.
TEST_F(Posting, CopyFieldValuesLeavesNullSourcesAlone)
{
    table->First();
    TField *kod = table->FieldByName(QStringLiteral("Kod"));
    TField *nazev = table->FieldByName(QStringLiteral("Nazev"));
    TTable target(db.get());
    target.SetTableName(QStringLiteral("Osoby.DB"));
    target.Open();
    target.Append();
    target.FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("Původní"));
    table->Edit();
    nazev->Clear();
    CopyFieldValues({kod, nazev},
                    {target.FieldByName(QStringLiteral("Kod")), target.FieldByName(QStringLiteral("Nazev"))});
    EXPECT_EQ(target.FieldByName(QStringLiteral("Kod"))->AsInteger(), 1);
    EXPECT_EQ(target.FieldByName(QStringLiteral("Nazev"))->AsString(), QStringLiteral("Původní"));
    target.Cancel();
    table->Cancel();
}

} // namespace
