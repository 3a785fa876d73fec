/*
 * Checks the prompts that ask for report parameters and remember the answers in Reports.Ini. An
 * Ask function returns only after its prompt is answered, so a test first queues a step with
 * whenShown and then calls the function; the step runs while the prompt is open, reads or sets its
 * edits and presses a key. What was remembered is read back through the GetReportsIni functions or
 * from the next prompt. The fixture gives each test a new program root, so no remembered value
 * passes from one test to another.
 */
#include "reports/framework/ReportsIni.h"

#include "app/dialogs/TfmAskValue.h"
#include "data/PrgParam.h"
#include "lib/controls/FEdit.h"
#include "lib/util/ExIniFile.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A program root of its own (the station's program-data folder holds Reports.Ini) and the Czech locale.
class ReportsIniPrompts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // The default locale belongs to the whole process, so the old one is kept here and put
        // back in TearDown; otherwise later tests in the same program would run in Czech.
        savedLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        param = std::make_unique<TBoPrgParam>(root.path(), QStringList{QStringLiteral("tovrel"), root.path()});
        QDir().mkpath(param->GetDataPrgDir());
    }
    void TearDown() override
    {
        param.reset();
        QLocale::setDefault(savedLocale);
    }

    // Answers the prompt once it is shown.
    static void whenShown(std::function<void(TfmAskValue &)> step)
    {
        // A zero timer fires only when an event loop runs, here the one that serves the open
        // prompt. The step must therefore be queued before the Ask function is called.
        QTimer::singleShot(0, [step = std::move(step)] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *form = qobject_cast<TfmAskValue *>(w); form && form->isVisible()) {
                    form->activateWindow();
                    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
                    step(*form);
                    return;
                }
            ADD_FAILURE() << "no prompt is shown";
        });
    }

    // The key goes to the first edit even in a prompt with two dates; Return then answers OK and
    // Escape answers Storno.
    static void press(TfmAskValue &f, Qt::Key key) { QTest::keyClick(f.Edits.first(), key); }

    QLocale savedLocale;
    QTemporaryDir root;
    std::unique_ptr<TBoPrgParam> param;
    ScriptedMessages messages;
};

struct TFirstRunCase
{
    const char *Name;
    std::function<bool()> Ask;
    const char *Caption;
    const char *Prompt;
    QString Offered; // the first edit's text on a first run
};

// Stands before firstRunCases because objects of one source file are initialised in order and the
// table copies this text. The pattern writes no leading zeros: 5 March 2024 gives 5.3.2024.
const QString today = QDate::currentDate().toString(QStringLiteral("d.M.yyyy"));

// The lambdas hide the different parameters of the Ask functions, so one test body can drive them
// all; the year that AskReportRok hands back is dropped.
const TFirstRunCase firstRunCases[] = {
    {"DenPlatby", [] { return AskReportDenPlatby(); }, "Zadejte datum", "Den platby", today},
    {"Rok", [] { int year = 0; return AskReportRok(year); }, "Zadejte rok", "Rok pro zpracování",
     QString::number(QDate::currentDate().year())},
    {"TextPlnaMoc", [] { return AskReportTextPlnaMoc(100); }, "Zadejte předmět plné moci", "Předmět plné moci",
     QString()},
    {"DenOdeslani", [] { return AskReportDenOdeslani(); }, "Parametry pro tisk", "Den platby rozdílu", today},
    {"PrihlaskaParams", [] { return AskReportPrihlaskaParams(); },
     "Parametry pro Přihlášku zaměstnance k sociálnímu pojištění", "Dne", today},
};

class ReportsIniFirstRun : public ReportsIniPrompts, public ::testing::WithParamInterface<TFirstRunCase>
{
};

// Without Reports.Ini a prompt offers today, this year or an empty text; OK writes the file.
TEST_P(ReportsIniFirstRun, OffersTheDefaultsAndCreatesTheFile)
{
    const TFirstRunCase &c = GetParam();
    // With no file there is nothing remembered, so the offered text can only be a default.
    ASSERT_FALSE(QFile::exists(GetReportsIniPath()));
    QString offered, caption, prompt;
    whenShown([&](TfmAskValue &f) {
        caption = f.windowTitle();
        prompt = f.Labels.first()->text();
        offered = f.Edits.first()->text();
        press(f, Qt::Key_Return);
    });
    EXPECT_TRUE(c.Ask());
    EXPECT_EQ(caption, QString::fromUtf8(c.Caption));
    EXPECT_EQ(prompt, QString::fromUtf8(c.Prompt));
    EXPECT_EQ(offered, c.Offered);
    EXPECT_TRUE(QFile::exists(GetReportsIniPath()));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportsIniFirstRun, ::testing::ValuesIn(firstRunCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// A valid date typed before Storno is remembered; the answer is still no.
TEST_F(ReportsIniPrompts, StornoKeepsAValidDate)
{
    whenShown([](TfmAskValue &f) {
        f.Edits.first()->SetAsDate(QDate(2024, 3, 15));
        press(f, Qt::Key_Escape);
    });
    QDate date;
    EXPECT_FALSE(AskReportDatum(QStringLiteral("Datum dokladu"), date));
    EXPECT_EQ(date, QDate(2024, 3, 15));
    EXPECT_EQ(GetReportsIniDatum().date(), QDate(2024, 3, 15));
    // The report functions read the remembered value as a date.
    EXPECT_EQ(TExIniFile(GetReportsIniPath()).ReadDate(QStringLiteral("AskDate"), QStringLiteral("Datum"), QDate()),
              QDate(2024, 3, 15));
}

// The two two-date prompts share the second date: one offers what the other took.
TEST_F(ReportsIniPrompts, TwoDatePromptsShareTheSecondDate)
{
    whenShown([](TfmAskValue &f) {
        f.Edits.at(1)->SetAsDate(QDate(2024, 5, 1));
        press(f, Qt::Key_Return);
    });
    EXPECT_TRUE(AskReportDenOdeslani());
    // Stays a null date if the second prompt never opens, and the comparison below then fails.
    QDate offered;
    whenShown([&](TfmAskValue &f) {
        offered = f.Edits.at(1)->GetAsDate();
        press(f, Qt::Key_Return);
    });
    EXPECT_TRUE(AskReportOznameniMzOb());
    EXPECT_EQ(offered, QDate(2024, 5, 1));
    EXPECT_EQ(GetReportsIniMzOb().date(), QDate(2024, 5, 1));
}

} // namespace
