#include "LedgerFixture.h"

#include "ledger/EditRoutines.h"

#include "lib/controls/FDBEdit.h"
#include "lib/controls/FEdit.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"

#include <QApplication>
#include <QTest>

#include <functional>

namespace {

// A document being written in an edit of its text, with the standard text "Nákup materiálu".
class EditRoutines : public LedgerFixture
{
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        // The list's own rule for the key of a new text needs the company's system module; here the
        // keys are counted by the test.
        dm->taTexty->OnNewRecord = [this](TDataSet &ds) {
            ds.FieldByName(QStringLiteral("Klic"))->SetAsInteger(++lastKey);
        };
        dm->taTexty->ConfirmUsrPost = true;
        ASSERT_TRUE(AddTextToTexty(*dm, QStringLiteral("Nákup materiálu")));
        documents = documentTable(dm->dbS());
        source = std::make_unique<TDataSource>(documents.get());
        edit.SetDataSource(source.get());
        edit.SetDataField(QStringLiteral("Text"));
        documents->Append();
    }
    void TearDown() override
    {
        edit.SetDataSource(nullptr);
        source.reset();
        documents.reset();
        LedgerFixture::TearDown();
    }
    // What a typed change leaves in the edit: its text and the selected part.
    QString type(const QString &text)
    {
        edit.setText(text);
        AutoCompleteEditText(*dm, edit);
        return edit.text() + QLatin1Char('|') + edit.selectedText();
    }
    int lastKey = 0;
    std::unique_ptr<TFTable> documents;
    std::unique_ptr<TDataSource> source;
    TFDBEdit edit;
};

struct TypingRow
{
    const char *name;
    bool completion; // the company's switch
    std::vector<QString> typed;
    QString shown; // the last text and its selected part, joined by "|"
};

class Typing : public EditRoutines, public testing::WithParamInterface<TypingRow>
{};

TEST_P(Typing, CompletesFromTheStandardTexts)
{
    setFirmaSwitch("DoplnovatText", GetParam().completion);
    QString shown;
    for (const QString &typed : GetParam().typed)
        shown = type(typed);
    EXPECT_EQ(shown, GetParam().shown);
}

const TypingRow typingRows[] = {
    {"FirstLetterKeepsItsCase", true, {QStringLiteral("n")}, QStringLiteral("nákup materiálu|ákup materiálu")},
    {"TypingOverTheSelectionCompletesNoFurther",
     true,
     {QStringLiteral("n"), QStringLiteral("nx")},
     QStringLiteral("nx|")},
    {"PastingSeveralCharactersDoesNotComplete", true, {QStringLiteral("ná")}, QStringLiteral("ná|")},
    {"DeletingDoesNotComplete", true, {QStringLiteral("n"), QString()}, QStringLiteral("|")},
    {"OffInTheCompanySettings", false, {QStringLiteral("n")}, QStringLiteral("n|")},
};

INSTANTIATE_TEST_SUITE_P(Rows, Typing, testing::ValuesIn(typingRows),
                         [](const testing::TestParamInfo<TypingRow> &info) { return std::string(info.param.name); });

TEST_F(EditRoutines, TheDocumentNotBeingWrittenIsNotCompleted)
{
    setFirmaSwitch("DoplnovatText", true);
    documents->Cancel();
    EXPECT_EQ(type(QStringLiteral("n")), QStringLiteral("n|"));
}

TEST_F(EditRoutines, EnterAddsANewTextOnce)
{
    setFirmaSwitch("PridavatTextyDoSez", true);
    edit.setText(QStringLiteral("nákup materiálu")); // the same text in other letters
    AddEditTextToTexty(*dm, edit);
    edit.setText(QStringLiteral("Prodej zboží"));
    AddEditTextToTexty(*dm, edit);
    AddEditTextToTexty(*dm, edit);
    EXPECT_EQ(standardTexts(), (QStringList{QStringLiteral("Nákup materiálu"), QStringLiteral("Prodej zboží")}));

    setFirmaSwitch("PridavatTextyDoSez", false);
    edit.setText(QStringLiteral("Oprava"));
    AddEditTextToTexty(*dm, edit);
    EXPECT_EQ(standardTexts().size(), 2);
    EXPECT_TRUE(messages->Asked().empty()) << "added without asking";
}

// An edit the user works in keeps its look; the others follow the argument.
TEST_F(EditRoutines, ReadOnlyLookSparesTheFocusedEdit)
{
    QWidget window;
    auto *focused = new QLineEdit(&window);
    auto *other = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(TrySetFocus(focused));
    ASSERT_TRUE(focused->hasFocus());
    SetEditEnabled(*focused, false);
    SetEditEnabled(*other, false);
    EXPECT_FALSE(focused->isReadOnly());
    EXPECT_TRUE(other->isReadOnly());
    EXPECT_EQ(other->focusPolicy(), Qt::ClickFocus); // no tab stop
    EXPECT_FALSE(TrySetFocus(nullptr));
    SetFieldReadOnly(*documents->FieldByName(QStringLiteral("Text")), nullptr, other, false);
    EXPECT_FALSE(other->isReadOnly());
    EXPECT_EQ(other->focusPolicy(), Qt::StrongFocus);
}

} // namespace
