/*
 * Drives the tax form editors through their widgets, over tables filled for the test, and checks
 * the window, the stored row and the PDF. A test opens a stored or newly inserted form, acts on
 * it, then reads the tables by SQL to see what was saved and not what the window holds. Modal
 * dialogs are worked by a zero timer queued before the call that opens them, because that call
 * returns only after the dialog closes. Message boxes get their answer beforehand through
 * messages, and hooks such as OpenDocument catch what would leave the program.
 */
#include "tests/ledger/ListsFixture.h"

#include "office/DataModK.h"
#include "office/editor/TfmKAbsTskp.h"
#include "office/editor/forms/TskpEditors.h"
#include "office/editor/forms/TfmKZrusRegDph.h"
#include "office/print/TfmPrintTskpDlg.h"
#include "office/tskp/KnownTskps.h"
#include "office/tskp/TskpStore.h"
#include "ledger/forms/CodeListForms.h"
#include "app/QFMain.h"
#include "data/AgendaForms.h"

#include "app/calculator/TfmKalkulacka.h"
#include "lib/controls/FKalendarDlg.h"
#include "data/DataModG.h"
#include "ledger/EditRoutines.h"
#include "data/DataModLsys.h"
#include "data/schema/FolderBuilders.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FCheckBox.h"
#include "lib/controls/FEdit.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"

#include "platform/ui/RtfText.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QCheckBox>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace {

// The company's register with its text store; form 7 is a stored request to cancel the VAT registration,
// filed as corrective, with its number written with a "." and an attachment.
class TaxFormEditor : public ListsFixture
{
protected:
    // The modules are built from the bottom up: the ledger by the base class, then lsys with the
    // text store, then office with the forms. The check after the base call is needed because a
    // fatal failure there does not stop this function.
    void SetUp() override
    {
        ListsFixture::SetUp();
        if (HasFatalFailure())
            return;
        lsys = std::make_unique<TdmLsys>(context);
        QString msg;
        ASSERT_TRUE(lsys->ConnectData(dir.path(), dir.path(), msg, true)) << msg.toStdString();
        lsys->OpenTables();
        // The lambda looks at lsys when it is called, so it gives null once TearDown has freed the
        // module, not a stale pointer.
        context.Company.Lsys = [this] { return lsys.get(); };
        {
            // The tables are created before office connects to the same data, and the inner block
            // ends this separate TDatabase first.
            TDatabase tables(QDir(dir.path()).filePath(QStringLiteral("KDATA/S")));
            CreateKDataSTables(tables);
        }
        office = std::make_unique<TdmK>(context);
        ASSERT_TRUE(office->ConnectData(dir.path(), dir.path(), msg, true)) << msg.toStdString();
        office->OpenTables();
        g->SetCompanyModule(TCompanyModule::K, office.get());
        // Each line of Body is one item of the form, its name before the "=" and
        // semicolon-separated parts after it, of which the third is the value and the fourth the
        // text as shown. "Obrat=1;0;1200.5;1200.5;" is thus the turnover with both alike, and
        // "ckUkonceni=0;1;;ano;" has an empty value and still loads as a checked box. AuxSubTskp 3
        // is read as the corrective filing.
        office->dbS()->ExecSQL(
            QStringLiteral("INSERT INTO KTSKP (Klic, Tskp, UsrLock, RokZdanovaciObdobi, RokPodani, AuxOrder, "
                           "AuxSubTskp, SysPozn, UsrPozn, Body, DobaOtevreni, DobaUprav) "
                           "VALUES (7, 129, 0, 2004, 2005, 129, 3, ?, ?, ?, 0, 0)"),
            {QString::fromUtf8("opravné"), QString::fromUtf8("pro FÚ Brno"),
             QString::fromUtf8("FU=1;0;Brno I;Brno I;\r\nObrat=1;0;1200.5;1200.5;\r\nckUkonceni=0;1;;ano;\r\n"
                               "Nazev=1;0;Pekárna s.r.o.;Pekárna s.r.o.;\r\n")});
        // The row was inserted by SQL, past the open table, so the table has to be read again
        // before Locate can find key 7.
        office->taTskp->Refresh();
        ASSERT_TRUE(office->taTskp->Locate(QStringLiteral("Klic"), 7));
        office->taTskp->ConfirmUsrPost = false;
        // WriteMemo puts the text into LMEMO and its key into PoznKlic, so the row must be in edit
        // mode before the call and posted after it.
        office->taTskp->Edit();
        ASSERT_TRUE(lsys->WriteMemo(*office->taTskp->FieldByName(QStringLiteral("PoznKlic")),
                                    QString::fromUtf8("Příloha žádosti")));
        office->taTskp->Post();
        // Key 7 was given by hand and not by the generator, so the generator is checked against
        // the table before tests insert further forms.
        int before = 0, after = 0;
        lsys->CheckKeyGen(office->taTskp, before, after);
    }
    // Goes backwards through SetUp: the editor uses both modules and goes first, and g gives up
    // its pointer to office before office is freed. GoogleTest runs this after a failed SetUp too,
    // hence the test of g; resetting an empty pointer does nothing.
    void TearDown() override
    {
        editor.reset();
        if (g)
            g->SetCompanyModule(TCompanyModule::K, nullptr);
        office.reset();
        lsys.reset();
        ListsFixture::TearDown();
    }
    // Opens a stored form in a fresh editor held by the fixture. With isNew the key must be that
    // of a row already inserted, as InsertNewTskp returns it; readOnly opens the form for viewing
    // whatever its lock says.
    void open(int klic, bool isNew = false, bool readOnly = false)
    {
        editor = TForm::Create<TfmKZrusRegDph>();
        // Set before the form opens, so that a printed file is noted in opened and no viewer is
        // started; true tells the editor that the document was shown.
        editor->OpenDocument = [this](const QString &path) {
            opened << path;
            return true;
        };
        editor->OpenTskp(isNew, readOnly, ZrusRegDphTskp(), QStringLiteral("Žádost"), klic);
    }
    // Reads one column straight from the database, past the editor and its tables. A column name
    // cannot be a bound parameter, so it is put into the statement itself, while the key is bound.
    QVariant column(int klic, const char *name)
    {
        return office->dbS()->SelectValue(QStringLiteral("SELECT %1 FROM KTSKP WHERE Klic = ?").arg(QLatin1String(name)),
                                          {klic});
    }
    // A text is found in two steps: the KTSKP column holds only a key, and the text is the LMEMO
    // row of that key in the database of lsys.
    QString memo(int klic, const char *key)
    {
        const QVariant memoKey = column(klic, key);
        return lsys->dbS()->SelectValue(QStringLiteral("SELECT Poznamka FROM LMEMO WHERE Klic = ?"), {memoKey}).toString();
    }

    // The text of the PDF as pdftotext reads it.
    static QString pdfText(const QString &path)
    {
        // The last argument "-" sends the text to standard output. The tool ends each page with a
        // form feed, which is how tests count pages. A missing tool would only give an empty text,
        // so the tests that need it look for it first and skip.
        QProcess info;
        info.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
        EXPECT_TRUE(info.waitForFinished(60000));
        return QString::fromUtf8(info.readAllStandardOutput());
    }

    // Members are destroyed in reverse order, so even without TearDown the editor would go before
    // office and office before lsys.
    std::unique_ptr<TdmLsys> lsys;
    std::unique_ptr<TdmK> office;
    FormPtr<TfmKZrusRegDph> editor;
    QStringList opened;
};

// Besides the plain items this covers a worked-out one: ObratMesicne is a twelfth of the turnover,
// 1200.5 / 12 = 100.0417, rounded to 100.04.
TEST_F(TaxFormEditor, AStoredFormLoadsItsItemsFilingKindNoteAndAttachment)
{
    open(7);
    EXPECT_EQ(editor->FU->text(), QStringLiteral("Brno I"));
    EXPECT_EQ(editor->Nazev->text(), QString::fromUtf8("Pekárna s.r.o."));
    // stored with "." and shown with the locale's separator
    EXPECT_EQ(editor->Obrat->text(), QStringLiteral("1200") + QLocale().decimalPoint() + QStringLiteral("5"));
    EXPECT_TRUE(editor->ckUkonceni->isChecked());
    EXPECT_EQ(editor->ckUkonceni->text(), QStringLiteral("ano"));
    EXPECT_FALSE(editor->ckObrat->isChecked());
    EXPECT_TRUE(editor->ckOpravne->isChecked());
    EXPECT_FALSE(editor->ckRadne->isChecked());
    EXPECT_EQ(editor->FilingKind(), kOpravne);
    EXPECT_EQ(editor->fedPoznamka->text(), QString::fromUtf8("pro FÚ Brno"));
    EXPECT_EQ(editor->rePrilohy->toPlainText(), QString::fromUtf8("Příloha žádosti"));
    // the calculated item follows the stored turnover
    EXPECT_DOUBLE_EQ(editor->ObratMesicne->GetAsFloat(), 100.04);
    // Filling the boxes, reformatting the number and working out the monthly amount are part of
    // loading and must not count as a change by the user.
    EXPECT_FALSE(editor->HasUnsavedChanges());
}

// Changes one item, the filing kind and the notes, saves through the button and looks at the
// database before reopening. The reopened form must show the same and count as unchanged, or a
// form would ask to be saved each time it is opened.
TEST_F(TaxFormEditor, ASaveWritesItemsColumnsAndTextsAndReadsBackTheSame)
{
    open(7);
    editor->FU->setText(QStringLiteral("Brno II"));
    editor->SetFilingKind(kDodatecne);
    editor->rePoznamky->setPlainText(QString::fromUtf8("Poslat do konce měsíce"));
    ASSERT_TRUE(editor->HasUnsavedChanges());
    editor->sbtSave->click();
    EXPECT_FALSE(editor->HasUnsavedChanges());
    EXPECT_EQ(column(7, "AuxSubTskp").toInt(), kDodatecne);
    // The filing kind is kept twice, as a number in AuxSubTskp and as a word in SysPozn, and a
    // save has to change both.
    EXPECT_EQ(column(7, "SysPozn").toString(), QString::fromUtf8("dodatečné"));
    EXPECT_EQ(column(7, "RokPodani").toInt(), 2005);
    EXPECT_TRUE(column(7, "Body").toString().contains(QStringLiteral("FU=1;0;Brno II;Brno II;")));
    // numbers are stored with a decimal comma
    EXPECT_TRUE(column(7, "Body").toString().contains(QStringLiteral("Obrat=1;0;1200,5;")));
    // the attachment and the notes are stored as the rich edits keep them, in RTF
    const auto storedText = [this](const char *memoField) {
        // The stored RTF is read into a document and compared as plain text, so the test does not
        // depend on the codes the writer chose.
        const QByteArray rtf = memo(7, memoField).toUtf8();
        EXPECT_TRUE(IsRtfText(rtf)) << memoField;
        QTextDocument document;
        ReadRtf(rtf, document);
        return document.toPlainText();
    };
    // The two key columns are easily mixed up: PoznamkaKlic leads to the notes, PoznKlic to the
    // attachment.
    EXPECT_EQ(storedText("PoznamkaKlic"), QString::fromUtf8("Poslat do konce měsíce"));
    // The attachment was not touched here: SetUp stored it as plain text, and the save turns it
    // into RTF with the same words.
    EXPECT_EQ(storedText("PoznKlic"), QString::fromUtf8("Příloha žádosti"));
    editor.reset();
    open(7);
    EXPECT_EQ(editor->FU->text(), QStringLiteral("Brno II"));
    EXPECT_TRUE(editor->ckDodatecne->isChecked());
    EXPECT_EQ(editor->rePoznamky->toPlainText(), QString::fromUtf8("Poslat do konce měsíce"));
    EXPECT_FALSE(editor->HasUnsavedChanges());
}

// The attachment keeps its letters' formats: a bold word comes back bold, and the page counts as
// changed only when its text or a format changes.
TEST_F(TaxFormEditor, TheAttachmentKeepsItsFormatsAcrossASave)
{
    open(7);
    // The edit goes through a cursor on the document, because setting plain text would replace the
    // whole attachment and lose its formats.
    QTextCursor cursor(editor->rePrilohy->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral(" Důležité"), bold);
    ASSERT_TRUE(editor->HasUnsavedChanges());
    editor->sbtSave->click();
    EXPECT_FALSE(editor->HasUnsavedChanges());
    editor.reset();
    open(7);
    EXPECT_EQ(editor->rePrilohy->toPlainText(), QString::fromUtf8("Příloha žádosti Důležité"));
    QTextCursor read(editor->rePrilohy->document());
    read.movePosition(QTextCursor::End);
    // A cursor reports the format of the character before it, so at the end of the document this
    // is the last letter of the bold word.
    EXPECT_EQ(read.charFormat().fontWeight(), QFont::Bold);
    // Moving one character on puts the first letter before the cursor, and its format is the one
    // compared; that letter must not have become bold with the added word.
    read.movePosition(QTextCursor::Start);
    read.movePosition(QTextCursor::NextCharacter);
    EXPECT_NE(read.charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(editor->HasUnsavedChanges());
    // a format alone is a change
    QTextCursor all(editor->rePrilohy->document());
    // Merging adds italic to the existing formats and leaves the letters as they are, so only a
    // comparison of formats can notice it.
    all.select(QTextCursor::Document);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    all.mergeCharFormat(italic);
    EXPECT_TRUE(editor->HasUnsavedChanges());
}

// The three boxes act like radio buttons. Form 7 is stored as corrective, so the first click hits
// the box already checked, which a plain check box would clear; here one kind must always remain.
// The second click moves the check, and the strike-out with it.
TEST_F(TaxFormEditor, TheCheckedFilingKindStaysCheckedAndTheOthersStruckOut)
{
    open(7);
    editor->ckOpravne->click();
    EXPECT_TRUE(editor->ckOpravne->isChecked());
    EXPECT_FALSE(editor->ckOpravne->font().strikeOut());
    EXPECT_TRUE(editor->ckRadne->font().strikeOut());
    EXPECT_TRUE(editor->ckDodatecne->font().strikeOut());
    editor->ckRadne->click();
    EXPECT_EQ(editor->FilingKind(), kRadne);
    EXPECT_FALSE(editor->ckOpravne->isChecked());
    EXPECT_TRUE(editor->ckOpravne->font().strikeOut());
}

// A new form has its row in the table before the editor opens, so leaving it is a decision about
// that row: No deletes it, Yes keeps it. That is also why it counts as unsaved although nothing
// was typed.
TEST_F(TaxFormEditor, ANewFormClosedUntouchedAsksAndNoDropsItsRow)
{
    struct Row
    {
        const char *name;
        int answer;
        bool kept;
    } rows[] = {{"No drops the row", IDNO, false}, {"Yes stores it as a regular filing", IDYES, true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const int klic = InsertNewTskp(*office, ZrusRegDphTskp(), {}, {}, QDateTime::currentDateTime());
        open(klic, true);
        EXPECT_TRUE(editor->HasUnsavedChanges());
        // The answer has to be queued first, because CloseQuery asks during the call. Both answers
        // let the window close.
        messages->Answer(row.answer);
        EXPECT_TRUE(editor->CloseQuery());
        // A query that finds no row may give an invalid value or a null one; either means that the
        // row is gone.
        EXPECT_EQ(column(klic, "Klic").isValid() && !column(klic, "Klic").isNull(), row.kept);
        if (row.kept)
            EXPECT_EQ(column(klic, "AuxSubTskp").toInt(), kRadne);
        editor.reset();
    }
}

// The editor has to notice that the row is no longer the one it loaded. With No, the other
// writer's text stays in the table and the user's stays in the window; with Yes, the user's text
// replaces it.
TEST_F(TaxFormEditor, ARowChangedMeanwhileIsToldBeforeItIsSavedOver)
{
    struct Row
    {
        const char *name;
        const char *other;
        int answer;
        const char *stored;
    } rows[] = {{"No keeps what the other wrote", "Jihlava", IDNO, "Jihlava"},
                {"Yes saves over it", "Znojmo", IDYES, "Brno II"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The form is loaded before the update below, so the window holds the older state. In the
        // second round it loads "Jihlava", left by the first, and the other writer then stores
        // "Znojmo".
        open(7);
        editor->FU->setText(QStringLiteral("Brno II"));
        // another writer of the same row
        office->dbS()->ExecSQL(QStringLiteral("UPDATE KTSKP SET Body = ? WHERE Klic = 7"),
                               {QStringLiteral("FU=1;0;%1;%1;\r\n").arg(QLatin1String(row.other))});
        messages->Answer(row.answer);
        editor->sbtSave->click();
        ASSERT_FALSE(messages->Asked().empty());
        EXPECT_EQ(messages->Asked().size(), 1u);
        EXPECT_EQ(messages->Last().Kind, MessageKind::Warning);
        EXPECT_TRUE(messages->Last().Text.contains(QStringLiteral("změněn jiným uživatelem")));
        EXPECT_TRUE(column(7, "Body").toString().contains(QString::fromLatin1(row.stored)));
        // a refused save keeps the user's change in the window
        EXPECT_EQ(editor->HasUnsavedChanges(), row.answer == IDNO);
        // A new recorder starts with no messages, so the next round can again expect exactly one.
        messages.emplace();
        editor.reset();
    }
}

// The lock is a column of the row and not an argument of the call, so this goes through
// OpenTskpEditor, which has to read it and open the form for viewing by itself.
TEST_F(TaxFormEditor, ALockedFormOpensOnlyForViewing)
{
    office->dbS()->ExecSQL(QStringLiteral("UPDATE KTSKP SET UsrLock = 1 WHERE Klic = 7"));
    // The call returns a general editor; the cast holds because form 7 is of type 129, the one
    // this editor fills. The fixture takes the window over, so TearDown frees it.
    editor.reset(static_cast<TfmKZrusRegDph *>(OpenTskpEditor(7)));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsReadOnly());
    EXPECT_TRUE(editor->FU->isReadOnly());
    EXPECT_FALSE(editor->ckUkonceni->isEnabled());
    EXPECT_FALSE(editor->ckRadne->isEnabled());
    EXPECT_TRUE(editor->rePrilohy->isReadOnly());
    EXPECT_FALSE(editor->sbtCalculateEnabled->isEnabled());
    EXPECT_FALSE(editor->imZamek->isHidden());
    // A form open for viewing refuses the save command as well, not only the typing.
    EXPECT_FALSE(editor->SaveCommand());
    EXPECT_EQ(FindOpenEditor(7), editor.get());
}

// The panel must not jump as the header text grows and shrinks. The window gets a fixed size, and
// events are processed before each measurement, since a layout sets its widths only then.
TEST_F(TaxFormEditor, TheContentsPanelKeepsItsWidthWhileThePagesChange)
{
    open(7);
    editor->resize(760, 520);
    editor->show();
    QApplication::processEvents();
    const int width = editor->paLeft->width();
    // the second page's title is longer than the first's
    editor->NextPage();
    QApplication::processEvents();
    EXPECT_EQ(editor->laHeader->text(), QString::fromUtf8("Důvod zrušení registrace"));
    EXPECT_EQ(editor->paLeft->width(), width);
    editor->PriorPage();
    QApplication::processEvents();
    EXPECT_EQ(editor->paLeft->width(), width);
}

TEST_F(TaxFormEditor, AWindowDeletedWhileAnItemHasTheFocusGoesWithoutCallingItsItemsBack)
{
    open(7);
    editor->show();
    editor->activateWindow();
    QApplication::processEvents();
    // The focus is what the test is about, so the next line stops if it was not gained: without it
    // the deletion would send no focus-out from the item. The test has no further expectation; it
    // passes when the deletion and the event loop after it go through.
    editor->FU->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), editor->FU);
    // the item loses the focus in the widget's destruction, after the editor's own
    editor.reset();
    QApplication::processEvents();
}

// The list "2,5" names one page the form has and one it lacks; the first is printed and the second
// dropped without a message.
TEST_F(TaxFormEditor, PrintingChosenPagesWritesOnlyPagesTheFormHas)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    open(7);
    // The timer fires inside the dialog's own event loop, started by the click below, and finds
    // the dialog as the active modal window.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TfmPrintTskpDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->rbVse->text(), QStringLiteral("&Všechny strany 1-2"));
        dialog->rbVybrane->setChecked(true);
        // the form has two pages: page 5 is not printed
        dialog->edVybrane->setText(QStringLiteral("2,5"));
        dialog->btTisk->click();
    });
    editor->btTisk->click();
    ASSERT_EQ(opened.size(), 1);
    QProcess info;
    info.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), opened.first(),
                                              QStringLiteral("-")});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QString::fromUtf8("Důvod zrušení registrace"))) << text.toStdString();
    // the stored display, as the form was saved
    EXPECT_TRUE(text.contains(QStringLiteral("1200.5"))) << text.toStdString();
    // The tax office stands on the first page, so its absence shows that page 1 was left out, and
    // the single form feed shows that just one page was written.
    EXPECT_FALSE(text.contains(QStringLiteral("Brno I"))) << text.toStdString();
    EXPECT_EQ(text.count(QLatin1Char('\f')), 1) << text.toStdString();
}

TEST_F(TaxFormEditor, ChosenPagesNoneOfWhichTheFormHasAreToldAndNothingIsWritten)
{
    // Both lists are accepted by the dialog: "3,5-7" is well formed but names pages 3, 5, 6 and 7
    // of a form with two. The refusal comes later, from the editor, as a message.
    struct Row
    {
        const char *name;
        const char *pages;
    } rows[] = {{"pages beyond the form's two", "3,5-7"}, {"an empty list", ""}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        open(7);
        QTimer::singleShot(0, [&row] {
            auto *dialog = qobject_cast<TfmPrintTskpDlg *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->rbVybrane->setChecked(true);
            dialog->edVybrane->setText(QString::fromLatin1(row.pages));
            dialog->btTisk->click();
        });
        editor->btTisk->click();
        // No file may be made at all, so the hook that would open it must not have been called.
        EXPECT_TRUE(opened.isEmpty());
        ASSERT_EQ(messages->Asked().size(), 1u);
        EXPECT_EQ(messages->Last().Kind, MessageKind::Info);
        EXPECT_EQ(messages->Last().Text,
                  QString::fromUtf8("Tiskopis má strany 1-2, žádnou z nich jste nevybrali.\nNic nebylo vytištěno."));
        // the window is free for the next print
        EXPECT_TRUE(editor->btTisk->isEnabled());
        // Clears the messages, as each round counts exactly one.
        messages.emplace();
        editor.reset();
    }
}

// The menu item opens the same dialog as the print button; the flag proves that the dialog came
// up, since a cancelled one leaves no other trace.
TEST_F(TaxFormEditor, TheFunctionsMenuPrintsThroughTheDialogOnlyWithTheRightToPrint)
{
    open(7);
    ASSERT_TRUE(editor->miTisk->isVisible());
    bool asked = false;
    QTimer::singleShot(0, [&asked] {
        auto *dialog = qobject_cast<TfmPrintTskpDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        asked = true;
        dialog->btStorno->click();
    });
    editor->miTisk->trigger();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(opened.isEmpty());
    // a user without the right to print is offered neither the button nor the item
    FreeCurrentUser();
    // The new user gets a name and no rights. The editor is already open, so its rights have to be
    // applied again before the button and the item disappear.
    CreateCurrentUser();
    CurrentUser().SetUserName(QStringLiteral("eva"));
    static_cast<TfmAbs *>(editor.get())->ApplyFormAccess();
    EXPECT_TRUE(editor->btTisk->isHidden());
    EXPECT_FALSE(editor->miTisk->isVisible());
}

// The dialogs are not run modally here: the button is clicked and ModalResult is read, where
// mrNone means that the dialog would stay open and mrYes that it would close and print.
TEST_F(TaxFormEditor, ThePrintDialogKeepsAnInvalidPageListOpenAndItsRangePerFormType)
{
    // the user's settings are written for a user logged on
    CurrentUser().SetLoggedOn(true);
    {
        FormPtr<TfmPrintTskpDlg> dialog = TForm::Create<TfmPrintTskpDlg>(ZrusRegDphTskp());
        // The form has 9 pages and 2 copies are offered, as the next two checks show.
        dialog->Setup(9, true, 2, false, false, true, false);
        EXPECT_EQ(dialog->rbVse->text(), QStringLiteral("&Všechny strany 1-9"));
        EXPECT_EQ(dialog->fseKopii->value(), 2);
        EXPECT_TRUE(dialog->fckColorPrint->isHidden());
        dialog->rbVybrane->setChecked(true);
        dialog->edVybrane->setText(QStringLiteral("1,a"));
        dialog->btTisk->click();
        EXPECT_EQ(dialog->ModalResult(), mrNone);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Chyba v seznamu stran."));
        // An open range runs to the last page, so "3-" of 9 pages gives 3 to 9. The accepted text
        // itself is remembered, not the pages, as the next dialog shows.
        dialog->edVybrane->setText(QStringLiteral("3-"));
        dialog->btTisk->click();
        EXPECT_EQ(dialog->ModalResult(), mrYes);
        EXPECT_EQ(dialog->GetPageList(), (QList<int>{3, 4, 5, 6, 7, 8, 9}));
    }
    // the next dialog of the same form type starts on the chosen pages
    FormPtr<TfmPrintTskpDlg> again = TForm::Create<TfmPrintTskpDlg>(ZrusRegDphTskp());
    EXPECT_TRUE(again->rbVybrane->isChecked());
    EXPECT_EQ(again->edVybrane->text(), QStringLiteral("3-"));
    // A copy with another type number is enough to get a dialog with its own settings, which
    // starts on all pages.
    TTskp other = ZrusRegDphTskp();
    other.Tskp = 128;
    FormPtr<TfmPrintTskpDlg> otherType = TForm::Create<TfmPrintTskpDlg>(other);
    EXPECT_TRUE(otherType->rbVse->isChecked());
}

// The mail takes the form from the table, so the change typed here neither gets into the PDF nor
// is saved or lost by sending.
TEST_F(TaxFormEditor, TheFormGoesByEmailAsStoredAndAFailedHandOverIsTold)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    open(7);
    editor->btFunkce->click();
    EXPECT_TRUE(editor->miSendViaEmailWithPDF->isVisible());
    editor->pmFunkce->close();
    editor->FU->setText(QStringLiteral("Praha 9"));
    QStringList sent;
    // The hook stands in for the mail program: true means handed over, and then nothing is said to
    // the user.
    editor->SendMail = [&](const QString &path, QString &) {
        sent << path;
        return true;
    };
    editor->miSendViaEmailWithPDF->trigger();
    ASSERT_EQ(sent.size(), 1);
    const QString text = pdfText(sent.first());
    // the stored values; the change stays in the window, unsaved
    EXPECT_TRUE(text.contains(QStringLiteral("Brno I"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Praha 9"))) << text.toStdString();
    EXPECT_TRUE(editor->HasUnsavedChanges());
    EXPECT_TRUE(column(7, "Body").toString().contains(QStringLiteral("FU=1;0;Brno I;")));
    EXPECT_TRUE(messages->Asked().empty());

    const QString clientError = QString::fromUtf8("Nelze spustit poštovního klienta (xdg-email).");
    // On failure the hook gives the reason through its second argument, and the editor must show
    // that very text as an error.
    editor->SendMail = [&](const QString &, QString &error) {
        error = clientError;
        return false;
    };
    editor->miSendViaEmailWithPDF->trigger();
    ASSERT_FALSE(messages->Asked().empty());
    EXPECT_EQ(messages->Last().Kind, MessageKind::Error);
    EXPECT_EQ(messages->Last().Text, clientError);
}

// Unlike the mailed form, the texts are printed from the window: the notes typed here have not
// been saved and still come out.
TEST_F(TaxFormEditor, TheAttachmentAndTheNotesPrintUnderTheFormsName)
{
    open(7);
    editor->rePoznamky->setPlainText(QString::fromUtf8("Poslat do konce měsíce"));
    QStringList printed;
    // Title and text go into one list, so the final comparison also checks the order: attachment
    // first, then notes.
    editor->PrintText = [&](const QTextDocument &document, const QString &title, QString &) {
        printed << title << document.toPlainText();
        return true;
    };
    editor->btTiskPrilohy->click();
    editor->btTiskPoznamky->click();
    const QString name = ZrusRegDphTskp().Nazev;
    EXPECT_EQ(printed, (QStringList{name + QString::fromUtf8(" - textová příloha"), QString::fromUtf8("Příloha žádosti"),
                                    name + QString::fromUtf8(" - poznámky"),
                                    QString::fromUtf8("Poslat do konce měsíce")}));
    EXPECT_TRUE(messages->Asked().empty());
    editor->PrintText = [](const QTextDocument &, const QString &, QString &error) {
        error = QString::fromUtf8("Není nainstalována žádná tiskárna.");
        return false;
    };
    editor->btTiskPrilohy->click();
    ASSERT_FALSE(messages->Asked().empty());
    EXPECT_EQ(messages->Last().Text, QString::fromUtf8("Není nainstalována žádná tiskárna."));
}

// F12 opens the calculator in a locked form too, since the timer finds it in both rounds; what the
// lock stops is taking over the result. So 1234 lands in the editable box, and the locked one
// keeps 1200.5.
TEST_F(TaxFormEditor, TheCalculatorFillsTheActiveNumberBoxOfAnEditableFormOnly)
{
    struct Row
    {
        const char *name;
        bool locked;
    } rows[] = {{"editable", false}, {"locked", true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        open(7, false, row.locked);
        editor->show();
        editor->activateWindow();
        QApplication::processEvents();
        // The turnover box is on the second page, and a box on a hidden page cannot take the
        // focus.
        editor->NextPage();
        editor->Obrat->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), editor->Obrat);
        // The start value is compared without spaces and cut to four characters, so that "1 200,5"
        // and "1200.5" both give "1200" whatever separators are in use.
        QTimer::singleShot(0, [] {
            auto *calculator = qobject_cast<TfmKalkulacka *>(QApplication::activeModalWidget());
            ASSERT_NE(calculator, nullptr);
            // the calculator starts at the box's value
            EXPECT_EQ(calculator->cbExpr->currentText().remove(QLatin1Char(' ')).left(4), QStringLiteral("1200"));
            calculator->cbExpr->setEditText(QStringLiteral("1234"));
            calculator->btOK->click();
        });
        QTest::keyClick(editor->Obrat, Qt::Key_F12);
        EXPECT_DOUBLE_EQ(editor->Obrat->GetAsFloat(), row.locked ? 1200.5 : 1234);

        editor.reset();
    }
}

// An editor whose items are named after the rows of a statement.
class StatementFormEditor : public TfmKAbsTskp
{
public:
    // The names follow the pattern the editor looks for: R with a row number, and letters that
    // choose a part of the row. The test below shows each kind with its figures.
    StatementFormEditor()
    {
        for (const char *name : {"R1", "R2s", "R2m", "R3T", "R3Z", "RB4", "RK4", "RM4", "R6", "R7", "RB8", "RK8", "RM8"})
            addBox(name, kInput, evtFloat);
        addBox("R5", kCalculated, evtFloat);
        // Two of the boxes take words, so their type is changed after the loop made every box a
        // number.
        for (QWidget *text : {static_cast<QWidget *>(box("R3T")), static_cast<QWidget *>(box("R3Z"))})
            static_cast<TFEdit *>(text)->SetEditValueType(evtText);
    }
    // Boxes are found by object name; a name not added in the constructor gives null, so callers
    // may use only the names listed there.
    TFEdit *box(const char *name) const { return findChild<TFEdit *>(QLatin1String(name)); }

protected:
    // A base constructor cannot reach this override, so the boxes of the constructor above exist
    // by the time it looks for R1.
    void CreatePages() override
    {
        AddPage(new QTreeWidgetItem(twNavig, {QStringLiteral("Rozvaha")}), FirstPageContent(), box("R1"), 1);
    }

private:
    // The page content becomes the parent of the box and deletes it with the page. The object name
    // is what ties the box to a statement row, and the tag tells entered boxes from calculated
    // ones.
    void addBox(const char *name, int tag, TEditValueType type)
    {
        auto *item = new TFEdit(FirstPageContent());
        item->setObjectName(QLatin1String(name));
        item->setProperty("tag", tag);
        item->SetEditValueType(type);
        FirstPageContent()->layout()->addWidget(item);
    }
};

// Shows which part of a row each name takes: R1 and R2s the value, R2m the previous value, R3Z the
// mark, R3T the text, RB4 and RK4 the value of the B and the K row of the same number.
TEST_F(TaxFormEditor, ItemsNamedAfterStatementRowsTakeTheRowsStoredValues)
{
    g->SetCompanyModule(TCompanyModule::L, dm.get());
    // An empty letter stands for a row without one. Row 6 is left out on purpose, row 7 has no
    // value, and the B row of 8 has no previous value, so each is a different case of nothing to
    // fill in.
    struct Row
    {
        int radek;
        const char *letter;
        const char *oznaceni;
        const char *text;
        QVariant hodnota;
        QVariant minula;
    } rows[] = {{1, "", "A.", "Aktiva", 100.5, 90},
                {2, "", "B.", "Pasiva", 200, 150},
                {3, "", "C.I.", "Výsledek hospodaření", 7, 6},
                {4, "B", "", "", 1000, 800},
                {4, "K", "", "", -300, -250},
                {5, "", "", "", 55, 44},
                {7, "", "", "", QVariant(), 1},
                {8, "B", "", "", 500, QVariant()},
                {8, "K", "", "", -100, -50}};
    // An empty letter is stored as NULL and not as an empty text, so that the row counts as one
    // without a letter.
    for (const Row &r : rows)
        dm->dbS()->ExecSQL(QStringLiteral("INSERT INTO LALGORIT (VykazId, Radek, Spec, Oznaceni, Text, Vzorec, Hodnota, "
                                          "MinulaHodnota) VALUES ('RZ', ?, ?, ?, ?, '', ?, ?)"),
                           {r.radek, *r.letter ? QVariant(QString::fromLatin1(r.letter)) : QVariant(),
                            QString::fromUtf8(r.oznaceni), QString::fromUtf8(r.text), r.hodnota, r.minula});
    const int klic = InsertNewTskp(*office, ZrusRegDphTskp(), {}, {}, QDateTime::currentDateTime());
    FormPtr<StatementFormEditor> form = TForm::Create<StatementFormEditor>();
    form->OpenTskp(true, false, ZrusRegDphTskp(), QStringLiteral("Rozvaha"), klic);
    // These two are filled beforehand so that an untouched box can be told from one overwritten
    // with nothing or with 0.
    form->box("R6")->setText(QStringLiteral("6"));
    form->box("R7")->setText(QStringLiteral("7"));
    form->FillFromVykaz(QStringLiteral("RZ"), false);
    const auto value = [&](const char *name) { return form->box(name)->GetAsFloat(); };
    EXPECT_DOUBLE_EQ(value("R1"), 100.5);
    EXPECT_DOUBLE_EQ(value("R2s"), 200);
    EXPECT_DOUBLE_EQ(value("R2m"), 150);
    EXPECT_EQ(form->box("R3Z")->text(), QStringLiteral("C.I."));
    EXPECT_EQ(form->box("R3T")->text(), QString::fromUtf8("Výsledek hospodaření"));
    EXPECT_DOUBLE_EQ(value("RB4"), 1000);
    EXPECT_DOUBLE_EQ(value("RK4"), -300);
    // RM4 is the sum of the previous values of both rows, 800 + (-250) = 550; the K row is stored
    // negative, so adding it subtracts.
    EXPECT_DOUBLE_EQ(value("RM4"), 550);
    // a calculated item is not filled, nor one whose row is missing or empty
    EXPECT_TRUE(form->box("R5")->text().isEmpty());
    EXPECT_EQ(form->box("R6")->text(), QStringLiteral("6"));
    EXPECT_EQ(form->box("R7")->text(), QStringLiteral("7"));
    // the previous net figure needs both previous values
    EXPECT_DOUBLE_EQ(value("RB8"), 500);
    EXPECT_DOUBLE_EQ(value("RK8"), -100);
    // For row 8 only the K row has a previous value, -50. Showing that alone would be a wrong net
    // figure, so the box stays empty.
    EXPECT_TRUE(form->box("RM8")->text().isEmpty());
    // without templates the form has no PDF to show or send
    form->btFunkce->click();
    EXPECT_EQ(form->pmFunkce->activeAction(), form->miInformace) << "the menu opens on its first item";
    EXPECT_FALSE(form->miSendViaEmailWithPDF->isVisible());
    EXPECT_FALSE(form->miOpenPDF->isVisible());
    form->pmFunkce->close();
    form.reset();
    // TaxFormEditor::TearDown takes back only the K module, so a test that registers the ledger
    // has to remove it itself, after the form that uses it is gone.
    g->SetCompanyModule(TCompanyModule::L, nullptr);
}

// An editor with one date item, as the forms with a day to fill have.
class DatedFormEditor : public TfmKAbsTskp
{
public:
    DatedFormEditor()
    {
        Den = new TFEdit(FirstPageContent());
        Den->setObjectName(QStringLiteral("Den"));
        Den->setProperty("tag", 0);
        Den->SetEditValueType(evtDate);
        FirstPageContent()->layout()->addWidget(Den);
    }
    // Owned by the page content it was created in; the pointer is only a shortcut for the tests.
    TFEdit *Den = nullptr;

protected:
    void CreatePages() override
    {
        AddPage(new QTreeWidgetItem(twNavig, {QStringLiteral("Datum")}), FirstPageContent(), Den, 1);
    }
};

// The calendar opens in the locked round as well and is confirmed there too, so the unchanged date
// shows that the result was refused. A null expected value marks the round whose result depends on
// today.
TEST_F(TaxFormEditor, TheCalendarFillsTheActiveDateItemOfAnEditableFormOnly)
{
    struct Row
    {
        const char *name;
        bool locked;
        const char *typed;
        const char *expected;
    } rows[] = {{"a date confirmed in the calendar", false, "15.06.2003", "31.12.2003"},
                {"an empty item starts at today", false, "", nullptr},
                {"a locked form keeps its date", true, "15.06.2003", "15.06.2003"}};
    // dates are written as the user's system writes them: here a Czech one
    const QLocale saved;
    // The default locale is shared by the whole process, so the copy made before this line is put
    // back at the end of the test.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const int klic = InsertNewTskp(*office, ZrusRegDphTskp(), {}, {}, QDateTime::currentDateTime());
        FormPtr<DatedFormEditor> form = TForm::Create<DatedFormEditor>();
        form->OpenTskp(true, row.locked, ZrusRegDphTskp(), QStringLiteral("Datum"), klic);
        form->show();
        form->activateWindow();
        QApplication::processEvents();
        form->Den->setText(QString::fromLatin1(row.typed));
        form->Den->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), form->Den);
        QDate shown;
        // The date is noted before any key is sent, so shown is the day the calendar opened on.
        // Ctrl+End then goes to the last day of that year, 15.06.2003 to 31.12.2003, and OK takes
        // it over.
        QTimer::singleShot(0, [&shown] {
            auto *calendar = qobject_cast<TfmKalendar *>(QApplication::activeModalWidget());
            ASSERT_NE(calendar, nullptr);
            shown = calendar->Kalendar()->selectedDate();
            QTest::keyClick(calendar->Kalendar()->DayView(), Qt::Key_End, Qt::ControlModifier);
            QTest::mouseClick(calendar->btOK(), Qt::LeftButton);
        });
        QTest::keyClick(form->Den, Qt::Key_F12);
        if (row.expected) {
            EXPECT_EQ(form->Den->text(), QString::fromLatin1(row.expected));
        } else {
            EXPECT_EQ(shown, QDate::currentDate());
            EXPECT_EQ(form->Den->GetAsDate(), QDate(QDate::currentDate().year(), 12, 31));
        }
        form.reset();
    }
    QLocale::setDefault(saved);
}

// Two settings are switched on, one for completing the text while typing and one for adding a new
// text on Enter. The ledger holds the list of texts, so its module is registered for the length of
// the test.
TEST_F(TaxFormEditor, ATextItemIsCompletedFromTheStandardTextsAndEnterAddsANewOne)
{
    g->SetCompanyModule(TCompanyModule::L, dm.get());
    setFirmaSwitch("DoplnovatText", true);
    setFirmaSwitch("PridavatTextyDoSez", true);
    int before = 0, after = 0;
    lsys->CheckKeyGen(dm->taTexty, before, after);
    ASSERT_TRUE(AddTextToTexty(*dm, QString::fromUtf8("Ukončení činnosti")));
    open(7);
    editor->show();
    editor->activateWindow();
    QApplication::processEvents();
    editor->NextPage();
    editor->Oduvodneni->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), editor->Oduvodneni);
    // The letters typed stay and the rest of the stored text is added as a selection, so the next
    // key would replace it and a user can go on writing something else.
    QTest::keyClicks(editor->Oduvodneni, QStringLiteral("Uko"));
    EXPECT_EQ(editor->Oduvodneni->text(), QString::fromUtf8("Ukončení činnosti"));
    EXPECT_EQ(editor->Oduvodneni->selectedText(), QString::fromUtf8("nčení činnosti"));
    editor->Oduvodneni->clear();
    QTest::keyClicks(editor->Oduvodneni, QStringLiteral("Prodej podniku"));
    // This text is not in the list and nothing completes it; Enter stores it, and the list is read
    // again to prove it.
    QTest::keyClick(editor->Oduvodneni, Qt::Key_Return);
    EXPECT_TRUE(standardTexts().contains(QStringLiteral("Prodej podniku"))) << standardTexts().join(u'|').toStdString();
    editor.reset();
    g->SetCompanyModule(TCompanyModule::L, nullptr);
}

} // namespace

// The editor as the program shows it: inside the main window, with the ledger's lists registered.
class TaxFormEditorInMainWindow : public TaxFormEditor
{
protected:
    // The code lists are registered before the main window is created, and both need the ledger
    // module, so it is given to g first.
    void SetUp() override
    {
        TaxFormEditor::SetUp();
        if (HasFatalFailure())
            return;
        g->SetCompanyModule(TCompanyModule::L, dm.get());
        RegisterCodeListForms();
        main = TForm::Create<TfmMain>();
        main->show();
    }
    // The main window goes first, with the editors and lists still inside it, then the
    // registration, then the ledger module, and only then the modules of the base fixture that
    // those windows work on.
    void TearDown() override
    {
        main.reset();
        // Closing the main window ends the application's loop; a loop started and ended here spends it.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        UnregisterCodeListForms();
        if (g)
            g->SetCompanyModule(TCompanyModule::L, nullptr);
        TaxFormEditor::TearDown();
    }
    // The stored form 7 in its editor, a window of the main window.
    TfmKZrusRegDph *openInMainWindow(bool readOnly)
    {
        // The main window takes the form over, so it is not held in editor; a test ends it with
        // Close and must not use the pointer afterwards.
        auto *form = main->AddChild(TForm::Create<TfmKZrusRegDph>());
        form->OpenTskp(false, readOnly, ZrusRegDphTskp(), QStringLiteral("Žádost"), 7);
        form->show();
        form->ActivateForm();
        QApplication::processEvents();
        return form;
    }
    // Asks for the window of standard texts without opening one, so null means that none is open.
    // The two flags are filled by the call and not needed here.
    static TForm *textsWindow()
    {
        bool activated = false;
        bool known = false;
        return GetAgendaForm(QStringLiteral("TfmLTexty"), activated, false, known);
    }

    FormPtr<TfmMain> main;
};

// The list is a window of the main window and not a modal dialog, so no timer is needed: the test
// goes on while the list is open and confirms the choice itself.
TEST_F(TaxFormEditorInMainWindow, AStandardTextChosenFromTheListFillsTheTextItemOfAnEditableFormOnly)
{
    int before = 0, after = 0;
    lsys->CheckKeyGen(dm->taTexty, before, after);
    for (const char *text : {"Ukončení činnosti", "Prodej podniku", "Přeměna společnosti"})
        ASSERT_TRUE(AddTextToTexty(*dm, QString::fromUtf8(text)));
    struct Row
    {
        const char *name;
        bool locked;
        const char *typed;
        const char *expected;
    } rows[] = {{"an editable form takes the chosen text", false, "Prod", "Ukončení činnosti"},
                {"a locked form keeps its text", true, "", ""}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TfmKZrusRegDph *form = openInMainWindow(row.locked);
        form->NextPage();
        // Keys are sent to the box directly, so it need not have the focus yet; F12 below acts on
        // the focused item, which is why the focus is set and checked first.
        QTest::keyClicks(form->Oduvodneni, QString::fromUtf8(row.typed));
        form->Oduvodneni->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), form->Oduvodneni);
        QTest::keyClick(form->Oduvodneni, Qt::Key_F12);
        QApplication::processEvents();
        TfmAbsMdiData *texts = form->ChosenForm();
        ASSERT_NE(texts, nullptr);
        EXPECT_EQ(texts, textsWindow());
        TDataSet &list = *texts->MainDataSet();
        // the list starts on the text the item begins with
        if (*row.typed)
            EXPECT_EQ(list.FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("Prodej podniku"));
        // Moves to a text other than the one the list started on, so that the box can only show it
        // if the confirmed row was taken.
        ASSERT_TRUE(list.Locate(QStringLiteral("Text"), QString::fromUtf8("Ukončení činnosti")));
        texts->ConfirmChoice();
        QApplication::processEvents();
        // processEvents leaves deferred deletions waiting, so they are sent by hand; otherwise the
        // closed list would still be found below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(form->Oduvodneni->text(), QString::fromUtf8(row.expected));
        // the list opened for the choice closes with it
        EXPECT_EQ(textsWindow(), nullptr);
        EXPECT_EQ(form->HasUnsavedChanges(), !row.locked);
        // the chosen text counts as a change to save; leaving without saving keeps the stored form
        if (!row.locked)
            messages->Answer(IDNO);
        form->Close();
        // Only the editable round has a change, so only there does closing ask; the answer No
        // leaves Body without the item.
        EXPECT_EQ(messages->Asked().size(), row.locked ? 0u : 1u);
        EXPECT_FALSE(column(7, "Body").toString().contains(QStringLiteral("Oduvodneni=")));
        messages.emplace();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Shift+F6 is a key of the main window too; in the editor it shows the form as a PDF, saved first.
TEST_F(TaxFormEditorInMainWindow, ShiftF6InAnItemShowsTheSavedFormAsAPdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    // the main window's command on the same key
    QAction *reports = main->addAction(QStringLiteral("Sestavy"));
    reports->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
    int reportsRun = 0;
    QObject::connect(reports, &QAction::triggered, [&reportsRun] { ++reportsRun; });
    TfmKZrusRegDph *form = openInMainWindow(false);
    QStringList shown;
    // Forms opened in the main window do not get the fixture's hook, so the test sets its own
    // before the key is pressed.
    form->OpenDocument = [&shown](const QString &path) {
        shown << path;
        return true;
    };
    form->FU->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->FU);
    form->FU->setText(QStringLiteral("Brno II"));
    QTest::keyClick(form->FU, Qt::Key_F6, Qt::ShiftModifier);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(pdfText(shown.first()).contains(QStringLiteral("Brno II")));
    EXPECT_TRUE(column(7, "Body").toString().contains(QStringLiteral("FU=1;0;Brno II;")));
    EXPECT_FALSE(form->HasUnsavedChanges());
    // Both commands wait for the same key; the one in the editor must take it, and the main
    // window's must not run as well.
    EXPECT_EQ(reportsRun, 0);
    form->Close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

// An editor with amounts in whole units, an amount with its own format and one the space bar fills.
class WholeUnitsFormEditor : public TfmKAbsTskp
{
public:
    // Each box is one case for the display settings: an entered and a calculated whole amount, one
    // with a format of its own, one with a handler for the space bar and a plain calculated one.
    WholeUnitsFormEditor()
    {
        addBox("Zaklad", kInputWhole);
        addBox("Dan", kCalculatedWhole);
        addBox("Koeficient", kInput)->SetDisplayFormat(QStringLiteral("0.0000"));
        // The handler does nothing; that it is set at all is enough for the box to get the longer
        // hint.
        addBox("Prevzato", kInput)->OnDefaultValue = [](QObject *) {};
        addBox("Vypocet", kCalculated);
    }
    TFEdit *box(const char *name) const { return findChild<TFEdit *>(QLatin1String(name)); }

protected:
    void CreatePages() override
    {
        AddPage(new QTreeWidgetItem(twNavig, {QStringLiteral("Částky")}), FirstPageContent(), box("Zaklad"), 1);
    }

private:
    // Returns the box so that the constructor can give it a format or a handler in the same
    // statement.
    TFEdit *addBox(const char *name, int tag)
    {
        auto *item = new TFEdit(FirstPageContent());
        item->setObjectName(QLatin1String(name));
        item->setProperty("tag", tag);
        item->SetEditValueType(evtFloat);
        FirstPageContent()->layout()->addWidget(item);
        return item;
    }
};

} // namespace

// Amounts in whole units follow the setting for two decimal places, every formatted amount the thousands
// separator; a changed setting reaches the open form.
TEST_F(TaxFormEditor, AmountsFollowTheSettingsForDecimalsAndThousands)
{
    const int klic = InsertNewTskp(*office, ZrusRegDphTskp(), {}, {}, QDateTime::currentDateTime());
    FormPtr<WholeUnitsFormEditor> form = TForm::Create<WholeUnitsFormEditor>();
    form->OpenTskp(true, false, ZrusRegDphTskp(), QStringLiteral("Částky"), klic);
    const auto format = [&](const char *name) { return form->box(name)->DisplayFormat(); };
    // the program's settings: two decimal places and separated thousands
    EXPECT_EQ(format("Zaklad"), QStringLiteral(",0.00"));
    EXPECT_EQ(form->box("Zaklad")->DecimalPlaces(), 2u);
    EXPECT_EQ(format("Dan"), QStringLiteral(",0.00"));
    EXPECT_EQ(format("Koeficient"), QStringLiteral(",0.0000"));
    EXPECT_TRUE(format("Vypocet").startsWith(u',')) << "a number box's own format separates thousands too";

    // The format is built from both settings, the leading comma for thousands and ".00" for
    // decimals. Zaklad goes from ",0.00" to ",0" and then to "0"; Dan comes back over "0.00" to
    // ",0.00". Koeficient keeps its four decimals throughout, since only the comma applies to it.
    form->SetTwoDecimals(false);
    EXPECT_EQ(format("Zaklad"), QStringLiteral(",0"));
    EXPECT_EQ(form->box("Zaklad")->DecimalPlaces(), 0u);
    EXPECT_EQ(format("Koeficient"), QStringLiteral(",0.0000")) << "only amounts in whole units";
    form->SetSepThousand(false);
    EXPECT_EQ(format("Zaklad"), QStringLiteral("0"));
    form->SetTwoDecimals(true);
    EXPECT_EQ(format("Dan"), QStringLiteral("0.00"));
    form->SetSepThousand(true);
    EXPECT_EQ(format("Dan"), QStringLiteral(",0.00"));
    EXPECT_EQ(format("Koeficient"), QStringLiteral(",0.0000")) << "never prefixed twice";

    // the hints say which boxes the space bar fills and which are worked out
    EXPECT_EQ(form->box("Prevzato")->toolTip(),
              QString::fromUtf8("Zadejte hodnotu.\r\nPokyny k vyplnění zobrazíte klávesou F1.\r\nÚdaj umožňuje naplnit "
                                "nebo vypočítat podle jiných údajů (mezerníkem)."));
    EXPECT_EQ(form->box("Zaklad")->toolTip(), QString::fromUtf8("Zadejte hodnotu.\r\nPokyny k vyplnění zobrazíte "
                                                                 "klávesou F1."));
    EXPECT_TRUE(form->box("Vypocet")->toolTip().startsWith(QString::fromUtf8("Vypočtený údaj")));
    form.reset();
}

// A stored date keeps dots and colons; the form shows it with the separators of the user's system.
TEST_F(TaxFormEditor, DatesAreShownWithTheSystemsSeparatorsAndStoredWithDots)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The row is stored with dots, as the program writes dates, under key 8 next to the fixture's
    // form 7.
    office->dbS()->ExecSQL(
        QStringLiteral("INSERT INTO KTSKP (Klic, Tskp, UsrLock, RokZdanovaciObdobi, RokPodani, AuxOrder, AuxSubTskp, "
                       "Body, DobaOtevreni, DobaUprav) VALUES (8, 129, 0, 2004, 2005, 129, 2, ?, 0, 0)"),
        {QStringLiteral("Den=1;0;15.06.2003;15.06.2003;\r\n")});
    office->taTskp->Refresh();
    FormPtr<DatedFormEditor> form = TForm::Create<DatedFormEditor>();
    form->OpenTskp(false, false, ZrusRegDphTskp(), QStringLiteral("Datum"), 8);
    // Only the separator follows the locale; the order stays day, month, year even where the
    // system would put the month first.
    EXPECT_EQ(form->Den->text(), QStringLiteral("15/06/2003"));
    form->Den->setText(QStringLiteral("16/06/2003"));
    ASSERT_TRUE(form->SaveCommand());
    EXPECT_TRUE(column(8, "Body").toString().contains(QStringLiteral("Den=1;0;16.06.2003;")))
        << column(8, "Body").toString().toStdString();
    form.reset();
    QLocale::setDefault(saved);
}

// Enter on the contents shows the page of an entry; forms are imported by whichever type shares the editor.
TEST_F(TaxFormEditor, EnterOnTheContentsShowsThePage)
{
    open(7);
    editor->show();
    QApplication::processEvents();
    QTreeWidgetItem *notes = nullptr;
    // The entry is looked for by its caption, so the test does not depend on how many pages come
    // before the notes.
    for (int i = 0; i < editor->twNavig->topLevelItemCount(); ++i)
        if (editor->twNavig->topLevelItem(i)->text(0) == QString::fromUtf8("Poznámky"))
            notes = editor->twNavig->topLevelItem(i);
    ASSERT_TRUE(notes);
    editor->twNavig->setFocus();
    {
        const QSignalBlocker quiet(editor->twNavig); // the choice alone, not its page yet
        editor->twNavig->setCurrentItem(notes);
    }
    QTest::keyClick(editor->twNavig, Qt::Key_Return);
    EXPECT_EQ(editor->paMain->currentWidget(), editor->FScrollBoxPoznamky);

    // Types are compared by the editor that fills them and not by number: 4711 and 4712 count as
    // equal because neither has one.
    EXPECT_TRUE(SameTskpEditor(129, 129));
    EXPECT_FALSE(SameTskpEditor(129, 4711)) << "a type no editor fills";
    EXPECT_TRUE(SameTskpEditor(4711, 4712)) << "two types no editor fills";
}

// "Tisknout prázdný tiskopis" prints the form's pages without its values, this once only.
TEST_F(TaxFormEditor, AnEmptyFormPrintsThePagesWithoutTheValues)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    open(7);
    // Each PDF is read as soon as it is made, before the next one is written. The first call takes
    // the defaults and must contain the values, so that their absence from the empty form means
    // something.
    const QString filled = pdfText(editor->MakePdf());
    const QString empty = pdfText(editor->MakePdf(std::nullopt, 1, true));
    EXPECT_TRUE(filled.contains(QStringLiteral("1200.5"))) << filled.toStdString();
    EXPECT_FALSE(empty.contains(QStringLiteral("1200.5"))) << empty.toStdString();
    EXPECT_TRUE(empty.contains(QString::fromUtf8("Důvod zrušení registrace"))) << empty.toStdString();
    // Leaving out the values must not leave out pages, so both files have the same number of form
    // feeds.
    EXPECT_EQ(empty.count(QLatin1Char('\f')), filled.count(QLatin1Char('\f')));
}

// Printing directly asks nothing: a changed form is saved first, then every page of it comes out once.
TEST_F(TaxFormEditor, PrintingDirectlySavesFirstAndPrintsEveryPageWithoutTheDialog)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    open(7);
    editor->FU->setText(QStringLiteral("Brno II"));
    ASSERT_TRUE(editor->HasUnsavedChanges());
    bool dialogShown = false;
    // No dialog is expected; should one open, the timer notes it and cancels it, so that the test
    // fails instead of waiting for a user.
    QTimer::singleShot(0, [&dialogShown] {
        if (auto *dialog = qobject_cast<TfmPrintTskpDlg *>(QApplication::activeModalWidget())) {
            dialogShown = true;
            dialog->btStorno->click();
        }
    });
    editor->PrintDirect();
    EXPECT_FALSE(dialogShown);
    EXPECT_FALSE(editor->HasUnsavedChanges());
    EXPECT_TRUE(column(7, "Body").toString().contains(QStringLiteral("FU=1;0;Brno II;Brno II;")));
    ASSERT_EQ(opened.size(), 1);
    const QString text = pdfText(opened.first());
    EXPECT_TRUE(text.contains(QStringLiteral("Brno II"))) << text.toStdString();
    // The form has two pages, so two form feeds mean that each came out once. Afterwards the print
    // button is free again and the progress bar hidden.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 2) << text.toStdString();
    EXPECT_TRUE(editor->btTisk->isEnabled());
    EXPECT_TRUE(editor->pbPages->isHidden());
}
