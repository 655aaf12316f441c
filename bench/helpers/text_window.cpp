// A second yardstick for start-up time: the empty window with one line of
// the program's own kind of text in it. The first text a program shows makes
// the toolkit read the system's font configuration and load a font with
// Chinese glyphs; the empty window never pays for that.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(558, 293);
    window.setCentralWidget(new QLabel(QStringLiteral("RGB 調色　HSB 調色　CMYK調色"), &window));
    window.show();
    QTimer::singleShot(0, &app, [&app] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}
