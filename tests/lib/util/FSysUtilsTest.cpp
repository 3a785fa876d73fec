#include "lib/util/FSysUtils.h"

#include "tests/support/ScriptedMessages.h"

#include <QCursor>
#include <QGuiApplication>
#include <QObject>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

struct AppTitle
{
    explicit AppTitle(const QString &title)
        : m_before(QGuiApplication::applicationDisplayName())
    {
        QGuiApplication::setApplicationDisplayName(title);
    }
    ~AppTitle() { QGuiApplication::setApplicationDisplayName(m_before); }
    QString m_before;
};

} // namespace

TEST(MessageBoxes, AddTheirIconToTheCallersFlags)
{
    struct Case
    {
        const char *Name;
        int (*Routine)(const QString &, const QString &, int);
        MessageKind Kind;
        int Icon;
    };
    const Case cases[] = {
        {"ShowErrorMsg", ShowErrorMsg, MessageKind::Error, MB_ICONHAND},
        {"ShowWarningMsg", ShowWarningMsg, MessageKind::Warning, MB_ICONEXCLAMATION},
        {"ShowInfoMsg", ShowInfoMsg, MessageKind::Info, MB_ICONASTERISK},
        {"ShowQuestionMsg", ShowQuestionMsg, MessageKind::Question, MB_ICONQUESTION},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedMessages answers;
        answers.Answer(IDNO);
        EXPECT_EQ(c.Routine(QStringLiteral("Pokladna"), QStringLiteral("Smazat doklad?"), MB_YESNO | MB_DEFBUTTON2),
                  IDNO);
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Last().Kind, c.Kind);
        EXPECT_EQ(answers.Last().Caption, QStringLiteral("Pokladna"));
        EXPECT_EQ(answers.Last().Text, QStringLiteral("Smazat doklad?"));
        EXPECT_EQ(answers.Last().Flags, MB_YESNO | MB_DEFBUTTON2 | c.Icon);
    }
}

TEST(MessageBoxes, EmptyCaptionTakesTheApplicationTitle)
{
    AppTitle title(QStringLiteral("Tovrel 2006"));
    ScriptedMessages answers;
    EXPECT_EQ(ShowInfoMsg(QString(), QStringLiteral("Hotovo.")), IDOK);
    EXPECT_EQ(answers.Last().Caption, QStringLiteral("Tovrel 2006"));
    EXPECT_EQ(CaptionOrAppTitle(QStringLiteral("Banka")), QStringLiteral("Banka"));
}

TEST(MessageBoxes, ErrorListShowsEveryEntryOnItsOwnLineAndNothingWhenEmpty)
{
    ScriptedMessages answers;
    ShowErrorListMsg(QStringLiteral("Kontrola"), {});
    EXPECT_TRUE(answers.Asked().empty());

    ShowErrorListMsg(QStringLiteral("Kontrola"), {QStringLiteral("Chybí datum."), QStringLiteral("Chybí částka.")});
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Last().Kind, MessageKind::Error);
    EXPECT_EQ(answers.Last().Text, QStringLiteral("Chybí datum.\nChybí částka.\n"));
    EXPECT_EQ(answers.Last().Flags, MB_OK | MB_ICONERROR);
}

TEST(MessageBoxes, AskSaveWithWarnings)
{
    ScriptedMessages answers;
    EXPECT_EQ(AskSaveWithWarnings(QStringLiteral("Faktura"), {}), IDYES);
    EXPECT_TRUE(answers.Asked().empty());

    answers.Answer(IDNO);
    EXPECT_EQ(AskSaveWithWarnings(QStringLiteral("Faktura"), {QStringLiteral("Neobvyklá splatnost.")}), IDNO);
    EXPECT_EQ(answers.Last().Text, QStringLiteral("Neobvyklá splatnost.\n\nChcete záznam  přesto uložit?"));
    EXPECT_EQ(answers.Last().Flags, MB_YESNO | MB_ICONWARNING);
    EXPECT_EQ(answers.Last().Kind, MessageKind::Warning);
}

TEST(Hourglass, NestedPairsShowItOnceAndRestoreTheEarlierCursorAtTheOutermostEnd)
{
    QGuiApplication::setOverrideCursor(Qt::IBeamCursor);
    for (int i = 0; i < 3; ++i)
        BeginWaitCursor();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EndWaitCursor();
    EndWaitCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EndWaitCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    EndWaitCursor(); // unbalanced: ignored
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(SetUniqueComponentName, TakesTheFirstFreeNumberedName)
{
    QObject owner;
    auto *a = new QObject(&owner);
    auto *b = new QObject(&owner);
    auto *c = new QObject(&owner);
    SetUniqueComponentName(a, QStringLiteral("N"));
    SetUniqueComponentName(b, QStringLiteral("N"));
    SetUniqueComponentName(c, QStringLiteral("N"));
    EXPECT_EQ(a->objectName(), QStringLiteral("N"));
    EXPECT_EQ(b->objectName(), QStringLiteral("N2"));
    EXPECT_EQ(c->objectName(), QStringLiteral("N3"));
}

TEST(AppendRichEditLine, AppendsAtTheEndInTheCurrentFormatAndReturnsTheFormerLineCount)
{
    QTextEdit edit;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    edit.setCurrentCharFormat(bold);
    EXPECT_EQ(AppendRichEditLine(&edit, QStringLiteral("Protokol")), 1);
    edit.moveCursor(QTextCursor::Start);
    EXPECT_EQ(AppendRichEditLine(&edit, QStringLiteral("druhý")), 2);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("Protokol\ndruhý\n"));
    QTextCursor second(edit.document()->findBlockByNumber(1));
    second.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(second.charFormat().fontWeight(), QFont::Bold);
}

TEST(TaskbarArea, TheDockedEdgeDecidesWhichValuesAreSet)
{
    struct Case
    {
        const char *Edge;
        QRect Taskbar;
        int Left, Top, Width, Height;
    };
    const Case cases[] = {
        {"bottom", QRect(0, 740, 1280, 28), 0, 0, 0, 28},
        {"top", QRect(0, 0, 1280, 30), 0, 30, 0, 30},
        {"left", QRect(0, 0, 60, 768), 60, 0, 60, 0},
        {"right", QRect(1220, 0, 60, 768), 0, 0, 60, 0},
    };
    for (const Case &c : cases) {
        const TaskbarArea area = TaskbarAreaOf(c.Taskbar);
        EXPECT_EQ(area.Left, c.Left) << c.Edge;
        EXPECT_EQ(area.Top, c.Top) << c.Edge;
        EXPECT_EQ(area.Width, c.Width) << c.Edge;
        EXPECT_EQ(area.Height, c.Height) << c.Edge;
    }
}

TEST(SystemNames, ComeFromTheOperatingSystem)
{
    EXPECT_FALSE(GetComputerNameStr().isEmpty());
    const passwd *pw = getpwuid(geteuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(GetWinUserName(), QString::fromLocal8Bit(pw->pw_name));
    EXPECT_FALSE(GetWindowsVersionText().isEmpty());
}
