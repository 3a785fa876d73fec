#include "data/rights/AccessControl.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovrel 2006"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tovrel 2006"));

    // The rights vocabulary exists before the first form and before anybody logs on.
    CreateAccessControl(SubjectKind::Firm);

    QMainWindow window;
    window.setWindowTitle(QApplication::applicationName());
    window.resize(1024, 700);
    window.show();
    const int result = QApplication::exec();
    FreeAccessControl();
    return result;
}
