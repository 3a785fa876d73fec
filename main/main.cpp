#include <QApplication>
#include <QMainWindow>

#include "platform/ui/QtDialogService.h"
#include "platform/ui/QtMessageService.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovrel 2006"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tovrel 2006"));

    QtMessageService messages;
    InstalledService<MessageService> messageBoxes(messages);
    QtDialogService dialogs;
    InstalledService<DialogService> standardDialogs(dialogs);

    QMainWindow window;
    window.setWindowTitle(QApplication::applicationName());
    window.resize(1024, 700);
    window.show();
    return QApplication::exec();
}
