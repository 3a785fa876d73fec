#include "platform/ui/DialogService.h"

#include "tests/support/ScriptedDialogs.h"

#include <QPrinter>

#include <gtest/gtest.h>

TEST(ScriptedDialogs, AnswersFromItsQueueAndRecordsEachRequest)
{
    ScriptedDialogs dialogs;
    dialogs.Answer(QStringLiteral("/data/banka/vypis.gpc")).Cancel().Answer(QColor(Qt::green)).Cancel().Answer(true);

    EXPECT_EQ(Dialogs().OpenFileName({QStringLiteral("Výpis"), QStringLiteral("/data/banka"), QString(),
                                      QStringLiteral("Výpisy (*.gpc)")}),
              QStringLiteral("/data/banka/vypis.gpc"));
    EXPECT_TRUE(Dialogs().FolderName(QStringLiteral("Záloha"), QStringLiteral("/zaloha")).isEmpty());
    EXPECT_EQ(Dialogs().ChooseColor(Qt::white), QColor(Qt::green));
    EXPECT_FALSE(Dialogs().ChooseFont(QFont()).has_value());
    QPrinter printer;
    EXPECT_TRUE(Dialogs().PrinterSetup(printer));

    ASSERT_EQ(dialogs.Asked().size(), 5u);
    EXPECT_EQ(dialogs.Asked()[0].Kind, DialogKind::OpenFile);
    EXPECT_EQ(dialogs.Asked()[0].Caption, QStringLiteral("Výpis"));
    EXPECT_EQ(dialogs.Asked()[1].Kind, DialogKind::Folder);
    EXPECT_EQ(dialogs.Asked()[1].Initial.toString(), QStringLiteral("/zaloha"));
    EXPECT_EQ(dialogs.Asked()[2].Initial.value<QColor>(), QColor(Qt::white));
}

TEST(ScriptedDialogs, LeavesTheServiceAsItWasWhenItEnds)
{
    EXPECT_FALSE(ServiceSlot<DialogService>::IsInstalled());
    {
        ScriptedDialogs dialogs;
        EXPECT_EQ(&Dialogs(), &dialogs);
    }
    try {
        Dialogs();
        FAIL() << "a service nobody installed was answered";
    } catch (const EUnfilledSlot &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("DialogService"))) << qPrintable(e.Message());
    }
}
