/*
 * Checks the service through which the program asks for files, folders, colours, fonts and printer
 * settings. The first tests install a scripted implementation that answers from a queue, and look
 * at its record of requests and at the slot it fills and empties. The last one runs the Qt save
 * dialog for real, operated from a timer, to see which extension the returned name gets.
 */
#include "platform/ui/DialogService.h"

#include "platform/ui/QtDialogService.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <QPrinter>

#include <gtest/gtest.h>

TEST(ScriptedDialogs, AnswersFromItsQueueAndRecordsEachRequest)
{
    ScriptedDialogs dialogs;
    // Answers are used up in the order of the calls below, one for each. The first Cancel reaches
    // FolderName as an empty string, the second reaches ChooseFont as no value.
    dialogs.Answer(QStringLiteral("/data/banka/vypis.gpc")).Cancel().Answer(QColor(Qt::green)).Cancel().Answer(true);

    EXPECT_EQ(Dialogs().OpenFileName({QStringLiteral("Výpis"), QStringLiteral("/data/banka"), QString(),
                                      QStringLiteral("Výpisy (*.gpc)")}),
              QStringLiteral("/data/banka/vypis.gpc"));
    EXPECT_TRUE(Dialogs().FolderName(QStringLiteral("Záloha"), QStringLiteral("/zaloha")).isEmpty());
    EXPECT_EQ(Dialogs().ChooseColor(Qt::white), QColor(Qt::green));
    EXPECT_FALSE(Dialogs().ChooseFont(QFont()).has_value());
    QPrinter printer;
    EXPECT_TRUE(Dialogs().PrinterSetup(printer));

    // Cancelled requests are recorded too, hence five. Initial holds what the call started from, a
    // path or a colour depending on the kind.
    ASSERT_EQ(dialogs.Asked().size(), 5u);
    EXPECT_EQ(dialogs.Asked()[0].Kind, DialogKind::OpenFile);
    EXPECT_EQ(dialogs.Asked()[0].Caption, QStringLiteral("Výpis"));
    EXPECT_EQ(dialogs.Asked()[1].Kind, DialogKind::Folder);
    EXPECT_EQ(dialogs.Asked()[1].Initial.toString(), QStringLiteral("/zaloha"));
    EXPECT_EQ(dialogs.Asked()[2].Initial.value<QColor>(), QColor(Qt::white));
}

TEST(ScriptedDialogs, LeavesTheServiceAsItWasWhenItEnds)
{
    // The test relies on an empty slot at its start, so no earlier test may leave a service
    // installed.
    EXPECT_FALSE(ServiceSlot<DialogService>::IsInstalled());
    {
        ScriptedDialogs dialogs;
        EXPECT_EQ(&Dialogs(), &dialogs);
    }
    try {
        // With the scripted service gone, the call must throw an error that names the service;
        // FAIL is reached only if it returns.
        Dialogs();
        FAIL() << "a service nobody installed was answered";
    } catch (const EUnfilledSlot &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("DialogService"))) << qPrintable(e.Message());
    }
}

namespace {

struct TSaveTypeCase
{
    const char *Name;
    const char *Filter; // the type the user picks; null: the first
    const char *Typed;
    const char *Expected;
};

// A chosen type supplies its extension only to a bare name: "Deník" under PDF becomes "Deník.pdf",
// while "Deník.txt" stays as typed.
const TSaveTypeCase saveTypeCases[] = {
    {"ChosenTypeGivesItsExtension", "Dokument PDF (*.pdf)", "Deník", "Deník.pdf"},
    {"FirstTypeWhenNoneIsChosen", nullptr, "Deník", "Deník.qrp"},
    {"TypedExtensionStays", "Dokument PDF (*.pdf)", "Deník.txt", "Deník.txt"},
    {"AnyFileGivesNoExtension", "Všechny soubory (*)", "Deník", "Deník"},
};

class SaveFileType : public ::testing::TestWithParam<TSaveTypeCase>
{
};

// The user picks a file type in the save dialog and types a bare name.
TEST_P(SaveFileType, NamesTheFileOfTheChosenType)
{
    const TSaveTypeCase &c = GetParam();
    // A new, empty folder, so no existing file can bring up a question about overwriting.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Queued before SaveFileName is called, because that call blocks in the dialog's own event
    // loop; the timer fires inside that loop, when the dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        if (c.Filter)
            dialog->selectNameFilter(QString::fromUtf8(c.Filter));
        dialog->selectFile(QString::fromUtf8(c.Typed));
        // The dialog's own save button, as the user presses it.
        QMetaObject::invokeMethod(dialog, "accept");
        // If accepting did not close the dialog, this ends it; otherwise SaveFileName would never
        // return and the test would hang.
        if (dialog->isVisible())
            dialog->reject();
    });
    QtDialogService service;
    const QString chosen = service.SaveFileName(
        {QStringLiteral("Uložit sestavu"), dir.path(), QString(),
         QStringLiteral("Sestava (*.qrp);;Dokument PDF (*.pdf);;Všechny soubory (*)")});
    EXPECT_EQ(chosen, QDir(dir.path()).filePath(QString::fromUtf8(c.Expected)));
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFileType, ::testing::ValuesIn(saveTypeCases),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
