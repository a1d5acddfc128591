#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestova"));
    QApplication::setOrganizationName(QStringLiteral("Kestova"));
    QApplication::setApplicationVersion(QStringLiteral(KESTOVA_VERSION));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kestova"));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
