#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovrel 2006"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tovrel 2006"));

    QMainWindow window;
    window.setWindowTitle(QApplication::applicationName());
    window.resize(1024, 700);
    window.show();
    return QApplication::exec();
}
