// The yardsticks for start-up time: an empty Qt Widgets window that says
// "shown" and leaves as soon as it has been shown, exactly as the program
// does when timed. With --text it holds one line of the program's kind of
// text: the first text a program shows makes the toolkit read the system's
// font configuration and load a font with Chinese glyphs, which the empty
// window never pays for.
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
    if (app.arguments().contains(QStringLiteral("--text")))
        window.setCentralWidget(new QLabel(QStringLiteral("RGB 調色　HSB 調色　CMYK調色"), &window));
    window.show();
    QTimer::singleShot(0, &app, [&app] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}
