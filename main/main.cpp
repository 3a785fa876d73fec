#include "data/PrgParam.h"
#include "data/rights/AccessControl.h"
#include "lib/util/InstanceManager.h"
#include "platform/ui/QtDialogService.h"
#include "platform/ui/QtMessageService.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The program's global objects live from here to the end of main.
    TBoPrgParam prgParam(QCoreApplication::applicationDirPath(), QCoreApplication::arguments());
    QApplication::setApplicationName(prgParam.GetProductTitle());
    QApplication::setApplicationDisplayName(prgParam.GetProductTitle());

    QtMessageService messages;
    InstalledService<MessageService> messageBoxes(messages);
    QtDialogService dialogs;
    InstalledService<DialogService> standardDialogs(dialogs);

    // A second start of this version hands its command line to the running one and ends here.
    TInstanceManager instanceGuard;
    if (!instanceGuard.Start(TInstanceManager::CommandLineText(QApplication::arguments())))
        return 0;

    // The rights vocabulary exists before the first form and before anybody logs on.
    CreateAccessControl(prgParam.GetSubjectKind());

    QMainWindow window;
    window.setWindowTitle(QApplication::applicationName());
    window.resize(1024, 700);
    window.show();
    const int result = QApplication::exec();
    FreeAccessControl();
    return result;
}
