// The yardstick for start-up time: an empty Qt Widgets window that leaves as
// soon as it has been shown, exactly as the program does when timed.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(558, 293);
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
