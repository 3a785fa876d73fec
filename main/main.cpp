#include <QApplication>
#include <QMainWindow>

#include "platform/ui/QtMessageService.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovrel 2006"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tovrel 2006"));

    QtMessageService messages;
    InstalledService<MessageService> messageBoxes(messages);

    QMainWindow window;
    window.setWindowTitle(QApplication::applicationName());
    window.resize(1024, 700);
    window.show();
    return QApplication::exec();
}
