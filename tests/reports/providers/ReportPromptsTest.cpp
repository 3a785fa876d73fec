#include "reports/providers/TfmAskInteger.h"
#include "reports/providers/LetterText.h"
#include "reports/providers/TfmAskStrAndMemo.h"

#include "data/ProgramFolders.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FEdit.h"
#include "lib/controls/FSpinEdit.h"
#include "lib/util/ExIniFile.h"
#include "reports/framework/ReportsIni.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/UsersFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class ReportPrompts : public UsersFixture
{
protected:
    void SetUp() override
    {
        UsersFixture::SetUp();
        CurrentUser().SetLoggedOn(true);
        QDir().mkpath(GetDataPrgDir());
    }

    template <class F>
    static void whenShown(std::function<void(F &)> step)
    {
        QTimer::singleShot(0, [step = std::move(step)] {
            auto *dialog = qobject_cast<F *>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no prompt is shown";
                return;
            }
            step(*dialog);
        });
    }

    static QString remembered(const QString &section, const QString &key)
    {
        return TExIniFile(GetReportsIniPath()).ReadString(section, key, QStringLiteral("<nic>"));
    }
};

struct TAskIntegerCase
{
    const char *Name;
    const char *Kept;    // in Reports.Ini before the question; null: nothing kept
    const char *Offered; // what the edit shows first
    const char *Typed;   // what the user types there
    const char *Kept2;   // what Reports.Ini keeps afterwards
    bool Ok;             // OK, else Storno
    int Value;           // the answer
};

const TAskIntegerCase askIntegerCases[] = {
    {"AFirstRunOffersZero", nullptr, "0", "3", "3", true, 3},
    {"TheKeptNumberIsOffered", "5", "5", "5", "5", true, 5},
    {"StornoStillGivesTheTypedNumber", "1", "1", "7", "7", false, 7},
    // The edit holds a number to its range when it is left: a sheet has no 99 positions to skip.
    {"ANumberAboveTheRangeIsHeldToIt", nullptr, "0", "99", "20", true, 20},
    {"ATextThatIsNoNumberGivesTheLowerBound", nullptr, "0", "x", "x", true, 0},
};

class AskIntegerPrompt : public ReportPrompts, public ::testing::WithParamInterface<TAskIntegerCase>
{
};

// The number typed is the answer and is kept for the next question whichever button closed the dialog.
TEST_P(AskIntegerPrompt, AnswersAndKeepsTheTypedNumber)
{
    const TAskIntegerCase &c = GetParam();
    if (c.Kept) {
        TExIniFile ini(GetReportsIniPath());
        ini.WriteString(QStringLiteral("fmAskInteger"), QStringLiteral("seNumber"), QString::fromLatin1(c.Kept));
    }
    QString offered, caption, prompt;
    whenShown<TfmAskInteger>([&](TfmAskInteger &dialog) {
        offered = dialog.seNumber->text();
        caption = dialog.windowTitle();
        prompt = dialog.laAsk->text();
        dialog.seNumber->setText(QString::fromLatin1(c.Typed));
        (c.Ok ? dialog.btOK : dialog.btStorno)->click();
    });
    int value = -1;
    EXPECT_EQ(AskInteger(value, 0, 20, -1, -1, QStringLiteral("Vynechat štítků:"), QStringLiteral("Štítky")), c.Ok);
    EXPECT_EQ(offered, QString::fromLatin1(c.Offered));
    EXPECT_EQ(caption, QStringLiteral("Štítky"));
    EXPECT_EQ(prompt, QStringLiteral("Vynechat štítků:"));
    EXPECT_EQ(value, c.Value);
    EXPECT_EQ(remembered(QStringLiteral("fmAskInteger"), QStringLiteral("seNumber")), QString::fromLatin1(c.Kept2));
}

INSTANTIATE_TEST_SUITE_P(Cases, AskIntegerPrompt, ::testing::ValuesIn(askIntegerCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// The question is a small window around its prompt and the number, not one of a form's default size.
TEST_F(ReportPrompts, TheNumberIsAskedInASmallWindow)
{
    QSize shown, needed;
    whenShown<TfmAskInteger>([&](TfmAskInteger &dialog) {
        shown = dialog.size();
        needed = dialog.minimumSizeHint();
        dialog.btOK->click();
    });
    int value = -1;
    EXPECT_TRUE(AskInteger(value, 0, 24, -1, -1, QStringLiteral("Vynechat štítků:"), QStringLiteral("Štítky")));
    EXPECT_LE(shown.height(), needed.height() + 20);
    EXPECT_LE(shown.width(), needed.width() + 100);
}

// A first request letter is empty; after OK the subject and the body come back at the next print, the
// body as the text file the letter's template reads.
TEST_F(ReportPrompts, ARequestLetterComesBackAfterOk)
{
    QString firstSubject = QStringLiteral("<nic>"), firstBody = QStringLiteral("<nic>");
    whenShown<TfmAskStrAndMemo>([&](TfmAskStrAndMemo &dialog) {
        firstSubject = dialog.feStr->text();
        firstBody = dialog.Memo->toPlainText();
        dialog.feStr->setText(QStringLiteral("Žádost o přidělení"));
        dialog.Memo->setPlainText(QStringLiteral("Vážení,\nžádáme o přidělení čísla.\nS pozdravem"));
        dialog.btOK->click();
    });
    EXPECT_TRUE(AskReportZadost());
    EXPECT_EQ(firstSubject, QString());
    EXPECT_EQ(firstBody, QString());
    EXPECT_EQ(remembered(QStringLiteral("AskText"), QStringLiteral("Zadost")), QStringLiteral("Žádost o přidělení"));
    QFile body(ZadostBodyPath());
    ASSERT_TRUE(body.open(QIODevice::ReadOnly));
    ExpectGolden(QStringLiteral("tests/reports/providers/golden/zadost.txt"), body.readAll());
    body.close();

    QString subject, text;
    whenShown<TfmAskStrAndMemo>([&](TfmAskStrAndMemo &dialog) {
        subject = dialog.feStr->text();
        text = dialog.Memo->toPlainText();
        dialog.btCancel->click();
    });
    EXPECT_FALSE(AskReportZadost());
    EXPECT_EQ(subject, QStringLiteral("Žádost o přidělení"));
    EXPECT_EQ(text, QStringLiteral("Vážení,\nžádáme o přidělení čísla.\nS pozdravem"));
}

// Storno writes neither the subject nor the body.
TEST_F(ReportPrompts, StornoKeepsNothingOfTheLetter)
{
    whenShown<TfmAskStrAndMemo>([](TfmAskStrAndMemo &dialog) {
        dialog.feStr->setText(QStringLiteral("Věc"));
        dialog.Memo->setPlainText(QStringLiteral("Text"));
        dialog.btCancel->click();
    });
    EXPECT_FALSE(AskReportZadost());
    EXPECT_EQ(remembered(QStringLiteral("AskText"), QStringLiteral("Zadost")), QStringLiteral("<nic>"));
    EXPECT_FALSE(QFileInfo::exists(ZadostBodyPath()));
}

struct TLetterFileCase
{
    const char *Name;
    QByteArray Bytes; // the file the user loads
    const char *Shown;
};

const TLetterFileCase letterFileCases[] = {
    {"Utf8TextGetsAnEmptyLineAfterIt", QByteArray("Dobrý den,\r\nžádáme.\r\n"), "Dobrý den,\nžádáme.\n"},
    // An older letter of the Windows code page: "Žádost" in code page 1250.
    {"AWindowsCodePageLetterIsRead", QByteArray("\x8e\xe1\x64ost"), "Žádost\n"},
};

class LoadedLetter : public ReportPrompts, public ::testing::WithParamInterface<TLetterFileCase>
{
};

TEST_P(LoadedLetter, ReplacesTheBody)
{
    const TLetterFileCase &c = GetParam();
    const QString file = QDir(root.path()).filePath(QStringLiteral("dopis.txt"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.Bytes);
    }
    ScriptedDialogs dialogs;
    dialogs.Answer(file);
    auto dialog = TForm::Create<TfmAskStrAndMemo>();
    dialog->Memo->setPlainText(QStringLiteral("dřívější text"));
    dialog->btLoad->click();
    EXPECT_EQ(dialog->Memo->toPlainText(), QString::fromUtf8(c.Shown));
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadedLetter, ::testing::ValuesIn(letterFileCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// Smazat clears a body and leaves the focus in it; an empty body stays as it is.
TEST_F(ReportPrompts, SmazatClearsTheBody)
{
    auto dialog = TForm::Create<TfmAskStrAndMemo>();
    dialog->Memo->setPlainText(QStringLiteral("něco"));
    dialog->btSmazat->click();
    EXPECT_EQ(dialog->Memo->toPlainText(), QString());
    dialog->btSmazat->click();
    EXPECT_EQ(dialog->Memo->toPlainText(), QString());
}

// Uložit offers the subject as the file name and writes the body there.
TEST_F(ReportPrompts, UlozitWritesTheBodyUnderTheChosenName)
{
    const QString file = QDir(root.path()).filePath(QStringLiteral("zadost-kopie.txt"));
    ScriptedDialogs dialogs;
    dialogs.Answer(file);
    auto dialog = TForm::Create<TfmAskStrAndMemo>();
    dialog->feStr->setText(QStringLiteral("Přidělení"));
    dialog->Memo->setPlainText(QStringLiteral("řádek"));
    dialog->btSave->click();
    ASSERT_EQ(dialogs.Asked().size(), 1u);
    EXPECT_EQ(ReadLetterText(file), QStringLiteral("řádek"));
}

} // namespace
