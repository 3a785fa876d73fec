/*
 * Exercises a data form over a small bank table: closing with unsaved changes, templates,
 * calculator, deletion, sorting, menus, view modes and the edit time limit. Each test gets the
 * window and table from the fixture, acts through keys, commands or menu actions, and then reads
 * the table state and the scripted messages. Answers to message questions are set before the
 * action that asks. Modal dialogs are answered by a zero-delay timer queued beforehand, because
 * the call that opens them does not return until they close. Time limits run on clocks fired by
 * hand, so no test waits for real seconds.
 */
#include "DataFormsFixture.h"
#include "SampleAgenda.h"

#include "app/dataforms/DbFormCommands.h"
#include "app/dataforms/QFAbortEdit.h"
#include "app/dataforms/QFUlozJako.h"
#include "app/dialogs/TfmMsgList.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "platform/db/TField.h"
#include "platform/ui/EventPump.h"
#include "platform/ui/TGridColumns.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// A clock the test fires by hand.
class FakeClock : public TEditClock
{
public:
    // Only records the request: the interval is kept for tests to read and the callback waits for
    // Fire. A second Start replaces both, so one clock can be started again after a Stop.
    void Start(int intervalMs, std::function<void()> fire) override
    {
        interval = intervalMs;
        m_fire = std::move(fire);
        running = true;
    }
    void Stop() override { running = false; }
    bool Running() const override { return running; }
    // Does nothing on a stopped clock, so a test may fire it without checking first. Firing does
    // not stop the clock; if it is to run only once, the callback has to call Stop.
    void Fire()
    {
        if (running)
            m_fire();
    }
    int interval = 0;
    bool running = false;

private:
    std::function<void()> m_fire;
};

// The form belongs to the main window, and the clocks belong to whoever asked the factory for
// them. This class holds only a QPointer and raw pointers to them, so a test can see the form
// disappear but must not use a clock whose owner has gone.
class DbFormTest : public DataFormsFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the main window that adopts the form comes from
        // it.
        DataFormsFixture::SetUp();
        banky = makeBanky(2);
        form = main->AddChild(TForm::Create<TfmBanky>(*banky));
        form->show();
    }

    // Call it before the edit that starts the timer, so that the form takes its clocks from here
    // and not from real time. Clocks are listed in the order they are made: the front one is the
    // edit limit's, and the back one, while the question is open, is its countdown.
    void openWithClocks()
    {
        form->SetEditClockFactory([this] {
            auto clock = std::make_unique<FakeClock>();
            // The raw pointer is noted before the move below empties the local owner.
            clocks.push_back(clock.get());
            return std::unique_ptr<TEditClock>(std::move(clock));
        });
        // Reads the member at each call, so a test can still change othersShare after this point.
        form->OtherUsersShareData = [this] { return othersShare; };
    }

    // Leaves the record in edit with a changed name and sends the key release that sets the edit
    // timer going. The change lets a test tell afterwards whether the record was posted (Změněno)
    // or cancelled (Komerční banka).
    void editAndReleaseKey()
    {
        banky->Edit();
        banky->FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("Změněno"));
        form->edNazev->setFocus();
        QTest::keyRelease(form->edNazev, Qt::Key_A);
    }

    // Answers the question of the edit limit once it shows: a button, or the countdown run out.
    void answerAbortEdit(QPushButton *TfmAbortEdit::*button)
    {
        // Queue this before firing the edit clock. Firing opens the modal question and blocks
        // there, and it is the question's own event loop that runs this callback.
        QTimer::singleShot(0, [this, button] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<TfmAbortEdit *>(widget); dialog && dialog->IsModal()) {
                    // A null member pointer stands for a user who does not respond.
                    if (button) {
                        (dialog->*button)->click();
                    } else {
                        // The question's clock is the newest one made, hence back and not front.
                        auto *countdown = clocks.back();
                        // The bound is inclusive, so there is one tick more than the setting: with
                        // TiToAb at 3, i runs from 0 to 3 and the clock is fired four times.
                        for (int i = 0; i <= MainForm()->Settings().TiToAb; ++i)
                            countdown->Fire();
                    }
                }
        });
    }

    TFTable *banky = nullptr;
    // Turns null by itself when the window is freed, which is how the tests tell a closed window
    // from one that stayed open.
    QPointer<TfmBanky> form;
    std::vector<FakeClock *> clocks;
    bool othersShare = true;
};

TEST_F(DbFormTest, SmallAgendaShowsItsTableInGridAndDetail)
{
    EXPECT_EQ(form->GetViewMode(), TfmAbsDb::vmCombined);
    EXPECT_EQ(form->FDBGrid1->DataSet(), banky);
    ASSERT_EQ(form->FDBGrid1->Columns().Count(), 3);
    EXPECT_EQ(form->FDBGrid1->DataModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Název banky"));
    EXPECT_EQ(form->edNazev->text(), QStringLiteral("Komerční banka"));
    EXPECT_EQ(form->StatusPanel0Text(), QStringLiteral("Vše"));
    EXPECT_EQ(form->GetRightsHint(), QStringLiteral("Entita nemá definována přístupová práva"));
}

struct CloseRow
{
    const char *name;
    int answer;
    bool closes;
    const char *stored;
};

// Runs the three answers against one table. The saving row comes last because it changes the
// stored name for good, while the rows before it expect Komerční banka to be still there.
TEST_F(DbFormTest, CloseQuestionWithPendingRecord)
{
    const CloseRow rows[] = {
        {"Storno keeps editing", IDCANCEL, false, "Komerční banka"},
        {"Ne cancels the changes", IDNO, true, "Komerční banka"},
        {"Ano saves them", IDYES, true, "KB nová"},
    };
    for (const CloseRow &row : rows) {
        SCOPED_TRACE(row.name);
        // A row that closed the window leaves the pointer null, so the next row needs a new
        // window; after Storno the same window is used again.
        if (!form) {
            form = main->AddChild(TForm::Create<TfmBanky>(*banky));
            form->show();
        }
        banky->First();
        banky->Edit();
        banky->FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("KB nová"));
        messages->Answer(row.answer);
        form->Close();
        // Close leaves the freeing to the event loop, so the pointer can be checked only after the
        // pending events have run.
        ProcessMessages();
        EXPECT_EQ(form.isNull(), row.closes);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Chcete uložit provedené změny?\n\nAno - uložit změny\nNe - "
                                                        "zrušit změny\nStorno - pokračovat v editaci"));
        if (!row.closes) {
            EXPECT_EQ(banky->State(), dsEdit);
            // Storno leaves the record in edit; cancelling drops the change so that the next row
            // starts from the stored name.
            banky->Cancel();
        }
        banky->First();
        EXPECT_EQ(banky->FieldByName(QStringLiteral("Nazev"))->AsString(), QString::fromUtf8(row.stored));
    }
}

// What is typed into a cell of the list counts as a change before the cell is left: the close question
// asks about it, and Ano stores the typed text.
TEST_F(DbFormTest, CloseQuestionWithTextTypedIntoACell)
{
    const CloseRow rows[] = {
        {"Storno keeps editing", IDCANCEL, false, "Komerční banka"},
        {"Ne cancels the typing", IDNO, true, "Komerční banka"},
        {"Ano saves it", IDYES, true, "KB Komerční banka"},
    };
    for (const CloseRow &row : rows) {
        SCOPED_TRACE(row.name);
        if (!form) {
            form = main->AddChild(TForm::Create<TfmBanky>(*banky));
            form->show();
        }
        main->activateWindow();
        // Keyboard focus is given only in an active window, and the cell editor is found below
        // through the focus widget.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        form->ActivateForm();
        banky->First();
        form->FDBGrid1->setFocus();
        form->FDBGrid1->SelectColumn(1);
        QTest::keyClick(form->FDBGrid1, Qt::Key_Insert);
        auto *cell = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        // The focus widget could be a line edit elsewhere in the window, such as the one in the
        // detail, so its ancestry is checked too.
        ASSERT_TRUE(cell && form->FDBGrid1->isAncestorOf(cell));
        QTest::keyClicks(cell, QStringLiteral("KB "));
        // The message log grows over the rows. Comparing with the count before closing shows that
        // this close asked exactly one question.
        const std::size_t asked = messages->Asked().size();
        messages->Answer(row.answer);
        form->Close();
        ProcessMessages();
        EXPECT_EQ(form.isNull(), row.closes);
        ASSERT_EQ(messages->Asked().size(), asked + 1);
        EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Chcete uložit provedené změny?")));
        if (!row.closes) {
            EXPECT_EQ(cell->text(), QStringLiteral("KB Komerční banka"));
            // Escape is sent to the cell editor first, and then the table's own edit is cancelled,
            // so no typed text is carried into the next row.
            QTest::keyClick(cell, Qt::Key_Escape);
            banky->Cancel();
        }
        banky->First();
        EXPECT_EQ(banky->FieldByName(QStringLiteral("Nazev"))->AsString(), QString::fromUtf8(row.stored));
    }
}

// A closed window waits for the next turn of the event loop to be freed; keys and edits that come in
// that while neither reach its table nor get saved with a question as it goes.
TEST_F(DbFormTest, AClosedWindowTakesNoKeysAndSavesNothingAsItIsFreed)
{
    // Each row holds what happens in the gap between Close and the freeing of the window. The
    // callbacks capture the fixture, so they act on the form the loop has just opened.
    struct Row
    {
        const char *name;
        std::function<void()> afterClose;
    };
    const Row rows[] = {
        {"Ctrl+N and typing in its grid", [this] {
             QTest::keyClick(form->FDBGrid1, Qt::Key_N, Qt::ControlModifier);
             QTest::keyClicks(form->FDBGrid1, QStringLiteral("0900"));
         }},
        {"the main window's commands", [this] {
             // A closed window no longer counts as the active one even though its object still
             // exists, so Ctrl+N in the main window has no data form to insert into.
             EXPECT_EQ(main->GetActiveDbForm(), nullptr);
             QTest::keyClick(main.get(), Qt::Key_N, Qt::ControlModifier);
         }},
        {"an edit begun by the program", [this] {
             banky->Edit();
             banky->FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("Nikdo nepotvrdil"));
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (!form) {
            form = main->AddChild(TForm::Create<TfmBanky>(*banky));
            form->show();
        }
        form->ActivateForm();
        form->FDBGrid1->setFocus();
        banky->First();
        const std::size_t asked = messages->Asked().size();
        form->Close();
        // The object must still exist here; otherwise the callback would not be testing the gap at
        // all.
        ASSERT_FALSE(form.isNull());
        row.afterClose();
        // The third row puts the table into edit itself, so the browse state is expected at this
        // point only from the other two.
        if (std::string(row.name) != "an edit begun by the program")
            EXPECT_EQ(banky->State(), dsBrowse);
        ProcessMessages();
        EXPECT_TRUE(form.isNull());
        EXPECT_EQ(messages->Asked().size(), asked);
        // Holds for the third row as well: its unconfirmed edit is dropped when the window goes,
        // without a question and without being stored.
        EXPECT_EQ(banky->State(), dsBrowse);
        EXPECT_EQ(banky->RecordCount(), 2);
        banky->First();
        EXPECT_EQ(banky->FieldByName(QStringLiteral("Nazev"))->AsString(), QStringLiteral("Komerční banka"));
    }
}

// Follows one template from saving to deletion: its name in the list, its file, the menus of both
// windows, a new record filled from it, and the file's removal.
TEST_F(DbFormTest, TemplatesAreSavedPerFormAndApplied)
{
    banky->First();
    form->SaveVzor(QStringLiteral("komerční"), form->GetVzorText());
    EXPECT_EQ(form->VzorNames(), QStringList{QStringLiteral("komerční")});
    EXPECT_TRUE(QFile::exists(form->VzorFileName(QStringLiteral("komerční"))));
    // The file name joins the form's part and the template name with its first letter raised, so
    // komerční ends up in BankyKomerční.txt.
    EXPECT_TRUE(form->VzorFileName(QStringLiteral("komerční")).endsWith(QStringLiteral("BankyKomerční.txt")));
    EXPECT_TRUE(QFile::exists(form->VzorListFileName()));
    form->RebuildVzoryMenu();
    EXPECT_EQ(form->SubMenu(QStringLiteral("miVzory"))->actions().first()->text(), QStringLiteral("&1. komerční"));

    // The main window's drop-down offers the same templates and applies them to this window.
    form->ActivateForm();
    auto *mainPopup = main->findChild<QMenu *>(QStringLiteral("pmVzory"));
    ASSERT_NE(mainPopup, nullptr);
    ASSERT_EQ(mainPopup->actions().size(), 1);
    EXPECT_EQ(mainPopup->actions().first()->text(), QStringLiteral("&1. komerční"));

    mainPopup->actions().first()->trigger();
    EXPECT_EQ(banky->State(), dsInsert);
    EXPECT_TRUE(banky->FieldByName(QStringLiteral("Kod"))->IsNull()) << "the key of the new record stays empty";
    EXPECT_EQ(banky->FieldByName(QStringLiteral("Nazev"))->AsString(), QStringLiteral("Komerční banka"));
    EXPECT_EQ(banky->FieldByName(QStringLiteral("Swift"))->AsString(), QStringLiteral("KOMBCZPP"));
    // Drops the inserted record so that the table is in browse state before the template is
    // deleted.
    banky->Cancel();

    form->DeleteVzor(QStringLiteral("komerční"));
    EXPECT_TRUE(form->VzorNames().isEmpty());
    EXPECT_FALSE(QFile::exists(form->VzorFileName(QStringLiteral("komerční"))));
}

// A form on a table with a date and an amount: its template holds them in the one fixed form.
class Platby : public TfmAbsDb
{
public:
    // The table is only referred to and must outlive the form. The data source is owned here and
    // handed to the base as a plain pointer.
    explicit Platby(TFTable &table)
        : m_source(std::make_unique<TDataSource>(&table))
    {
        setObjectName(QStringLiteral("fmPlatby"));
        AddDataSource(m_source.get());
    }

private:
    std::unique_ptr<TDataSource> m_source;
};

// The calculator answers with a value the test chose.
class CalcPlatby : public Platby
{
public:
    using Platby::Platby;
    double answer = 0;

protected:
    // Stands in for the dialog: notes the starting value it was given, hands back the preset
    // answer and returns 1, on which the caller is expected to take the value.
    int RunCalculator(double &result, double initialValue) override
    {
        started = initialValue;
        result = answer;
        return 1;
    }

public:
    double started = 0;
};

// The field's display format decides the rounding: with #,##0.00 the answer 1234.567 is stored as
// 1234.57, while a field without a format keeps all three decimals.
TEST_F(DbFormTest, CalculatorFillsANumberRoundedAsItShows)
{
    TFTable *platby = makeTable(QStringLiteral("Platby.DB"),
                                {QStringLiteral("Cislo:I"), QStringLiteral("Castka:$"), QStringLiteral("Kurz:N")});
    addRow(*platby, {1, 100.0, 25.0});
    platby->First();
    platby->FieldByName(QStringLiteral("Castka"))->SetDisplayFormat(QStringLiteral("#,##0.00"));
    // This local form hides the fixture's one for the rest of the test.
    auto *form = main->AddChild(TForm::Create<CalcPlatby>(*platby));
    form->answer = 1234.567;
    EXPECT_TRUE(form->EditFieldByKalkulacka(platby->FieldByName(QStringLiteral("Castka"))));
    EXPECT_DOUBLE_EQ(form->started, 100.0);
    EXPECT_EQ(platby->State(), dsEdit);
    EXPECT_DOUBLE_EQ(platby->FieldByName(QStringLiteral("Castka"))->AsFloat(), 1234.57);
    EXPECT_TRUE(form->EditFieldByKalkulacka(platby->FieldByName(QStringLiteral("Kurz"))));
    EXPECT_DOUBLE_EQ(platby->FieldByName(QStringLiteral("Kurz"))->AsFloat(), 1234.567)
        << "no money format, no rounding";
    // Back to browse state, so that the check after the refused change shows that the refusal did
    // not begin an edit.
    platby->Cancel();

    // A locked window keeps its main table as it is.
    new QLabel(QStringLiteral("Částka"), form->DetailPanel());
    form->LockEditControls();
    ASSERT_FALSE(form->CanChangeMainTable());
    EXPECT_FALSE(form->EditFieldByKalkulacka(platby->FieldByName(QStringLiteral("Castka"))));
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Údaj Castka nelze změnit"));
    EXPECT_EQ(platby->State(), dsBrowse);
    form->UnlockEditControls();
    EXPECT_TRUE(form->CanChangeMainTable());
}

// Template text uses a day.month.year date, a decimal comma and a carriage return between fields,
// and it must read back to the same values.
TEST_F(DbFormTest, TemplateTextHasOneFormWhateverTheLocale)
{
    TFTable *platby = makeTable(QStringLiteral("Platby.DB"), {QStringLiteral("Cislo:I"), QStringLiteral("Datum:D"),
                                                              QStringLiteral("Castka:$"), QStringLiteral("Nazev:A30")});
    addRow(*platby, {7, QDate(2026, 3, 15), 1234.5, QStringLiteral("Nájem: březen/duben?")});
    platby->First();
    auto *form = main->AddChild(TForm::Create<Platby>(*platby));
    const QLocale saved;
    // Under US settings the amount would be written with a decimal point, so a comma in the text
    // shows that the default locale was not followed. The old default is put back straight after
    // the call, before any check can fail.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString text = form->GetVzorText();
    QLocale::setDefault(saved);
    EXPECT_EQ(text, QStringLiteral("Cislo=7\rDatum=15.03.2026\rCastka=1234,5\rNazev=Nájem: březen/duben?"));
    // The proposed name comes from the record's text with the characters a file name cannot hold
    // left out: the colon, slash and question mark disappear and the space stays.
    EXPECT_EQ(form->GetDefaultVzorName(), QStringLiteral("Nájem březenduben"));
    form->ApplyVzorText(text);
    // The text carries Cislo=7, yet the key stays empty, so a new record does not repeat the key
    // of the one the template was made from.
    EXPECT_TRUE(platby->FieldByName(QStringLiteral("Cislo"))->IsNull());
    EXPECT_EQ(platby->FieldByName(QStringLiteral("Datum"))->AsDateTime().date(), QDate(2026, 3, 15));
    EXPECT_DOUBLE_EQ(platby->FieldByName(QStringLiteral("Castka"))->AsFloat(), 1234.5);
    platby->Cancel();
}

// With a third record added, two are marked and deleted together; only the unmarked 0600 may
// remain. Marking also moves to the next record, which is why two calls in a row mark two
// different ones.
TEST_F(DbFormTest, DeleteTakesTheMarkedRecords)
{
    addRow(*banky, {QStringLiteral("0600"), QStringLiteral("MONETA"), QStringLiteral("AGBACZPP")});
    banky->First();
    form->FDBGrid1->setFocus();
    form->CmdMark(); // 0100, then on to 0300
    form->CmdMark(); // 0300
    EXPECT_EQ(form->StatusPanel0Text(), QStringLiteral("Vše (2)"));
    form->CmdDelete();
    ASSERT_EQ(banky->RecordCount(), 1);
    banky->First();
    EXPECT_EQ(banky->FieldByName(QStringLiteral("Kod"))->AsString(), QStringLiteral("0600"));
}

// The form and the save dialog each have their own check, and both must give the same verdict;
// otherwise the dialog could accept a name that the form then refuses to save.
TEST_F(DbFormTest, TemplateNameMustBeOneFileName)
{
    const std::pair<const char *, bool> rows[] = {
        {"Vzor 1", true}, {"", false},     {"   ", false}, {"a/b", false}, {"..", false},
        {"../x", false},  {"a\\b", false}, {"a?b", false}, {"C:x", false}, {"Účet'", false},
    };
    for (const auto &[name, valid] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(TfmAbsMdiData::IsValidVzorName(QString::fromUtf8(name)), valid);
        EXPECT_EQ(TfmUlozJako::IsValidName(QString::fromUtf8(name)), valid);
    }
    // Template and view names are kept one a line: a NUL or a line break would cut the list.
    const QStringList broken = {QString(QStringLiteral("Vzor") + QChar(0) + QStringLiteral("1")),
                                QStringLiteral("Vzor\n1"), QStringLiteral("Vzor\r\nDruhy")};
    for (const QString &name : broken) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(TfmAbsMdiData::IsValidVzorName(name));
        EXPECT_FALSE(TfmUlozJako::IsValidName(name));
    }
    EXPECT_THROW(form->SaveVzor(QStringLiteral("../ven"), QStringLiteral("Kod=1")), Exception);
    // The name would lead to a file one level above the template folder, so the refusal has to
    // come before anything is written.
    EXPECT_FALSE(QFile::exists(QDir(GetVzoryDir()).filePath(QStringLiteral("../ven.txt"))));
}

// Works on a dialog that is not run modally, so its result is read directly after each click. An
// invalid name disables the button, while a name already in use leaves it enabled and leads to a
// question.
TEST_F(DbFormTest, SaveAsDialogAsksBeforeOverwriting)
{
    auto dialog = TForm::Create<TfmUlozJako>();
    dialog->Init(QStringLiteral("Nový"), QStringLiteral("Vzor"), {QStringLiteral("Starý")}, QStringLiteral("Vzory"));
    EXPECT_EQ(dialog->Caption(), QStringLiteral("Uložit vzor jako"));
    EXPECT_TRUE(dialog->btUlozit->isEnabled());
    dialog->edNazev->setText(QStringLiteral("a/b"));
    EXPECT_FALSE(dialog->btUlozit->isEnabled());
    // The existing template is Starý with a capital; the question below shows that names are
    // compared without regard to case.
    dialog->edNazev->setText(QStringLiteral("starý"));
    messages->Answer(IDNO);
    dialog->btUlozit->click();
    // Answering Ne leaves the result unset, so the dialog stays open for another name.
    EXPECT_EQ(dialog->ModalResult(), mrNone);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Vzor s názvem starý již existuje\nChcete je přepsat?"));
    messages->Answer(IDYES);
    dialog->btUlozit->click();
    EXPECT_EQ(dialog->ModalResult(), mrOk);

    auto second = TForm::Create<TfmUlozJako>();
    second->Init(QStringLiteral("Nový"), QStringLiteral("Vzor"), {}, QStringLiteral("Vzory"));
    QTest::keyClick(second->edNazev, Qt::Key_Return);
    EXPECT_EQ(second->ModalResult(), mrOk) << "Enter in the name saves";
}

TEST_F(DbFormTest, ACompanyDesignationThatAnotherCompanyHasCannotBeTaken)
{
    // Queued before AskSaveFirmaAs, which blocks in the modal dialog until this callback has
    // accepted a name.
    QTimer::singleShot(0, [] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<TfmUlozJako *>(widget); dialog && dialog->IsModal()) {
                EXPECT_EQ(dialog->Caption(), QStringLiteral("Uložit firmu jako"));
                EXPECT_EQ(dialog->ListBox->count(), 2);
                EXPECT_TRUE(dialog->btUlozit->isEnabled()) << "the proposal is free";
                dialog->edNazev->setText(QStringLiteral("beta"));
                EXPECT_FALSE(dialog->btUlozit->isEnabled()) << "nothing is overwritten, whatever the case";
                dialog->edNazev->setText(QStringLiteral("Beta 2006"));
                dialog->btUlozit->click();
            }
    });
    // Goes in as the proposed name and comes back as the chosen one.
    QString name = QStringLiteral("ALFA v2");
    EXPECT_TRUE(AskSaveFirmaAs(name, {QStringLiteral("ALFA"), QStringLiteral("BETA")}));
    EXPECT_EQ(name, QStringLiteral("Beta 2006"));
    // A taken designation is blocked by the disabled button alone, so no overwrite question may
    // appear.
    EXPECT_TRUE(messages->Asked().empty());
}

TEST_F(DbFormTest, TemplateChosenForDeletionIsDeleted)
{
    form->SaveVzor(QStringLiteral("první"), form->GetVzorText());
    form->SaveVzor(QStringLiteral("druhý"), form->GetVzorText());
    QTimer::singleShot(0, [] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<TfmMsgList *>(widget); dialog && dialog->IsModal()) {
                EXPECT_EQ(dialog->Caption(), QStringLiteral("Smazat vzor"));
                EXPECT_EQ(dialog->btOpravit->text(), QStringLiteral("S&mazat"));
                // Row 1 is the second entry, druhý. The list keeps the order of saving here, since
                // sorting by name would put druhý first.
                dialog->lbMsgs->setCurrentRow(1);
                dialog->btOpravit->click();
            }
    });
    form->ChooseVzorToDelete();
    EXPECT_EQ(form->VzorNames(), QStringList{QStringLiteral("první")});
}

TEST_F(DbFormTest, FunctionsMenuShowsTheAgendasOwnItems)
{
    form->edNazev->setFocus();
    // Visibility is worked out when the menu is updated, so a change in the functions shows only
    // after another call.
    form->UpdateMenuItems();
    EXPECT_FALSE(form->MenuItem(QStringLiteral("miFunkce"))->isVisible()) << "no functions, no menu";
    int run = 0;
    QAction *function = form->AddFunction(QStringLiteral("&Přepočítat"), [&] { ++run; });
    form->UpdateMenuItems();
    EXPECT_TRUE(form->MenuItem(QStringLiteral("miFunkce"))->isVisible());
    EXPECT_TRUE(form->MenuItem(QStringLiteral("miFunkce"))->isEnabled());
    function->trigger();
    EXPECT_EQ(run, 1);
}

// Ctrl+P belongs to the main window, which opens the report manager at this window's group; the same key
// registered by the data window made it ambiguous, and the key did nothing.
TEST_F(DbFormTest, ReportManagerKeyIsTheMainWindowsOnly)
{
    QAction *manager = form->MenuItem(QStringLiteral("miSpravceSestav"));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P)) << "the menu still shows the key";
    EXPECT_FALSE(form->actions().contains(manager));
    // With the widget context, Qt fires a shortcut only through a focused widget that holds the
    // action. As the form does not hold it, the key is shown in the menu but left to the main
    // window.
    EXPECT_EQ(manager->shortcutContext(), Qt::WidgetShortcut);
}

// Positions count from zero. The first nine get the digits 1 to 9, and from position 9 on letters
// follow, beginning with K and not A.
TEST_F(DbFormTest, AcceleratorsOfTemplateItems)
{
    EXPECT_EQ(TfmAbsDb::AcceleratorPrefix(0), QStringLiteral("&1. "));
    EXPECT_EQ(TfmAbsDb::AcceleratorPrefix(8), QStringLiteral("&9. "));
    EXPECT_EQ(TfmAbsDb::AcceleratorPrefix(9), QStringLiteral("&K. "));
    EXPECT_EQ(TfmAbsDb::AcceleratorPrefix(10), QStringLiteral("&L. "));
}

TEST_F(DbFormTest, SortingFromTheFieldMenu)
{
    form->FDBGrid1->setFocus();
    // The sort commands act on the selected column, so it has to be chosen before the menu is
    // updated or a sort is run.
    form->FDBGrid1->SelectColumn(1); // Název banky
    form->UpdateMenuItems();
    const auto item = [&](const char *name) { return form->MenuItem(QLatin1String(name)); };
    EXPECT_TRUE(item("miTriditVzestupne")->isEnabled());
    EXPECT_FALSE(item("miTriditVzestupne")->isChecked());
    EXPECT_TRUE(item("miNetridit")->isChecked());

    form->CmdSort(1);
    banky->First();
    EXPECT_EQ(banky->FieldByName(QStringLiteral("Kod"))->AsString(), QStringLiteral("0300")) << "ČSOB before Komerční";
    form->UpdateMenuItems();
    EXPECT_TRUE(item("miTriditVzestupne")->isChecked());
    EXPECT_TRUE(item("miTriditSestupne")->isEnabled());

    // 1 sorts upwards and 2 downwards, so the record that came second after the first sort now
    // leads.
    form->CmdSort(2);
    banky->First();
    EXPECT_EQ(banky->FieldByName(QStringLiteral("Kod"))->AsString(), QStringLiteral("0100"));
}

TEST_F(DbFormTest, CommandsOfLaterModulesAreDisabledUntilRegistered)
{
    form->FDBGrid1->setFocus();
    form->UpdateMenuItems();
    EXPECT_FALSE(form->MenuItem(QStringLiteral("miUpravaPohledu"))->isEnabled());
    EXPECT_FALSE(form->MenuItem(QStringLiteral("miDataExport"))->isEnabled());
    // Running a command that has no handler is an error and not a silent no-op, which is why the
    // menu items must be disabled until one is registered.
    EXPECT_THROW(RunDbFormCommand(DbFormCommand::RunExportCSVPruv, *form), Exception);
    int exported = 0;
    RegisterDbFormCommand(DbFormCommand::RunExportCSVPruv, [&](TfmAbsDb &, const QString &) { ++exported; });
    form->UpdateMenuItems();
    EXPECT_TRUE(form->MenuItem(QStringLiteral("miDataExport"))->isEnabled());
    form->ExportData();
    EXPECT_EQ(exported, 1);
    // The registration outlives the form and its handler refers to the local counter, so it has to
    // be removed before the test ends.
    UnregisterDbFormCommand(DbFormCommand::RunExportCSVPruv);
}

// The command of a name no module registered is disabled from the window's start, so its shortcut does
// nothing even before the menu was first shown: the user never meets the internal error naming it.
TEST_F(DbFormTest, AnUnregisteredCommandIsDisabledBeforeItsMenuIsShown)
{
    // Registrations are shared by the whole program, so this makes sure that no other code has
    // already supplied the command.
    ASSERT_FALSE(IsDbFormCommandRegistered(DbFormCommand::ReportManager));
    // Hides the fixture's messages, so the log checked at the end starts empty.
    ScriptedMessages messages;
    QAction *manager = form->MenuItem(QStringLiteral("miSpravceSestav"));
    // UpdateMenuItems is deliberately not called beforehand: the item must be disabled from the
    // moment the window is created.
    EXPECT_FALSE(manager->isEnabled());
    manager->trigger();
    EXPECT_TRUE(messages.Asked().empty());
}

TEST_F(DbFormTest, ViewModes)
{
    form->SetViewMode(TfmAbsDb::vmList);
    EXPECT_TRUE(form->IsListView());
    form->SetViewMode(TfmAbsDb::vmCombined);
    EXPECT_EQ(form->DetailHeight(), form->DefaultDetailHeight());
    form->SetViewMode(TfmAbsDb::vmDetail);
    // Asks whether the panel would show within the form, so the answer does not depend on whether
    // the form itself is on the screen.
    EXPECT_FALSE(form->paGrid->isVisibleTo(form));
    form->SetViewMode(TfmAbsDb::vmCombined);
    EXPECT_TRUE(form->paGrid->isVisibleTo(form));
}

// ---- the edit time limit, on a clock the test fires

TEST_F(DbFormTest, EditTimerStartsOnKeysInEditOnly)
{
    openWithClocks();
    MainForm()->Settings().TiToEd = 30;
    editAndReleaseKey();
    ASSERT_FALSE(clocks.empty());
    EXPECT_TRUE(form->EditTimerRunning());
    // The setting is in seconds and the clock takes milliseconds: 30 becomes 30000.
    EXPECT_EQ(clocks.front()->interval, 30000);
    banky->Post();
    EXPECT_FALSE(form->EditTimerRunning()) << "leaving edit state stops the timer";

    MainForm()->Settings().TiToEd = 0;
    editAndReleaseKey();
    EXPECT_FALSE(form->EditTimerRunning()) << "a limit of 0 seconds switches it off";
    banky->Cancel();
}

// When nobody else shares the data, the limit runs out without a question: the record stays in
// edit and the timer stops. No answer is queued here, so a question would block the test.
TEST_F(DbFormTest, SingleStationNeverSeesTheQuestion)
{
    openWithClocks();
    othersShare = false;
    editAndReleaseKey();
    clocks.front()->Fire();
    EXPECT_EQ(banky->State(), dsEdit);
    EXPECT_FALSE(form->EditTimerRunning());
    banky->Cancel();
}

struct AbortRow
{
    const char *name;
    QPushButton *TfmAbortEdit::*button; // null: nobody answers
    TDataSetState state;
    bool timerAgain;
    bool warning;
    const char *stored;
};

// Takes the three buttons and the silent user through the same steps. Only Pokračovat starts the
// timer again, and only the countdown adds a warning message, since nobody chose to lose those
// changes.
TEST_F(DbFormTest, QuestionAfterTheLimit)
{
    const AbortRow rows[] = {
        {"Pokračovat keeps editing", &TfmAbortEdit::btDaleEditovat, dsEdit, true, false, "Komerční banka"},
        {"Uložit posts", &TfmAbortEdit::btUlozit, dsBrowse, false, false, "Změněno"},
        {"Zrušit cancels", &TfmAbortEdit::btZrusit, dsBrowse, false, false, "Komerční banka"},
        {"countdown cancels and warns", nullptr, dsBrowse, false, true, "Komerční banka"},
    };
    openWithClocks();
    MainForm()->Settings().TiToAb = 3;
    for (const AbortRow &row : rows) {
        SCOPED_TRACE(row.name);
        banky->First();
        editAndReleaseKey();
        const size_t asked = messages->Asked().size();
        answerAbortEdit(row.button);
        // Returns only after the question has closed, so the checks below see its final outcome.
        clocks.front()->Fire();
        EXPECT_EQ(banky->State(), row.state);
        EXPECT_EQ(form->EditTimerRunning(), row.timerAgain);
        EXPECT_EQ(messages->Asked().size() > asked, row.warning);
        if (row.warning)
            EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Program automaticky zrušil změny")));
        if (banky->State() == dsEdit)
            banky->Cancel();
        banky->First();
        EXPECT_EQ(banky->FieldByName(QStringLiteral("Nazev"))->AsString(), QString::fromUtf8(row.stored));
        // The row that posts leaves Změněno in the table; the original name is written back
        // because the later rows expect it.
        if (banky->FieldByName(QStringLiteral("Nazev"))->AsString() != QStringLiteral("Komerční banka")) {
            banky->Edit();
            banky->FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("Komerční banka"));
            banky->Post();
        }
    }
}

// The factory supplies the first clock and then nothing, so the limit runs out but the question
// cannot count down. The form must report this and leave the record in edit rather than cancel it
// unasked.
TEST_F(DbFormTest, QuestionWithoutItsTimerLeavesTheRecordInEdit)
{
    FakeClock *wait = nullptr;
    // The return type is spelled out because the two returns, a null pointer and a FakeClock
    // owner, would not deduce to one type.
    form->SetEditClockFactory([&]() -> std::unique_ptr<TEditClock> {
        if (wait)
            return nullptr; // no timer left for the question's countdown
        auto clock = std::make_unique<FakeClock>();
        wait = clock.get();
        return clock;
    });
    form->OtherUsersShareData = [] { return true; };
    banky->Edit();
    form->StartEditTimer();
    ASSERT_NE(wait, nullptr);
    wait->Fire();
    EXPECT_EQ(banky->State(), dsEdit);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Nedostatek zdroju pro vytvoreni Casovace"));
    banky->Cancel();
}

TEST_F(DbFormTest, InsertedRecordIsNeverCancelledByTheLimit)
{
    openWithClocks();
    banky->Insert();
    form->StartEditTimer();
    // Either behaviour passes: no clock made for an inserted record, or a clock whose firing
    // leaves the record alone.
    if (!clocks.empty())
        clocks.front()->Fire();
    EXPECT_EQ(banky->State(), dsInsert);
    banky->Cancel();
}

} // namespace
