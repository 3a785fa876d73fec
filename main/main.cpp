#include "app/ProgramPictures.h"
#include "app/StartUp.h"
#include "data/PrgParam.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/InstanceManager.h"
#include "main/Registrations.h"
#include "platform/sys/Exception.h"
#include "platform/ui/QtDialogService.h"
#include "platform/ui/QtMessageService.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(ProgramIcon());
    // The program speaks Czech whatever the system's language: dates, numbers and Qt's own dialogs.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    QtMessageService messages;
    InstalledService<MessageService> messageBoxes(messages);
    QtDialogService dialogs;
    InstalledService<DialogService> standardDialogs(dialogs);

    // A second start of this version hands its command line to the running one and ends here.
    TInstanceManager instanceGuard;
    instanceGuard.DataRoot =
        TBoPrgParam::ProgramRootOf(QCoreApplication::applicationDirPath(), QCoreApplication::arguments());
    instanceGuard.OnHandOver = [] { BringRunningProgramToFront(); };
    if (!instanceGuard.Start(TInstanceManager::CommandLineText(QApplication::arguments()))) {
        const QString otherRoot = SecondStartOnOtherRootText(instanceGuard.RunningDataRoot(), instanceGuard.DataRoot);
        if (!otherRoot.isEmpty())
            ShowErrorMsg(QStringLiteral("Tovrel"), otherRoot);
        return 0;
    }
    RegisterProgram();
    try {
        return RunProgram(QCoreApplication::applicationDirPath(), QCoreApplication::arguments(),
                          instanceGuard.IsSoleInstance());
    } catch (const Exception &e) {
        // The crash marker stays: the next start offers the data check.
        ShowErrorMsg(QApplication::applicationName(), e.Message());
        return 1;
    }
}
