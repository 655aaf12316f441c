// Large user files: the program's start and close with a 20 MB settings
// file, and a
// 200 MB swatch list (20 million lines): its load time, the memory it takes,
// and the time of adding one colour to it (which saves the list), next to
// writing the same file once with fsync and rename. Each
// figure is taken in a process of its own, so that one measurement's memory
// does not count in another's. Needs an X server (xvfb-run).
//
//   bench_largefiles                  all figures
//   bench_largefiles --settings-mb N  settings file size (default 20)
//   bench_largefiles --swatch-lines N swatch list lines (default 20000000)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "app/Unit1.h"
#include "controls/ColorList_Frame.h"
#include "helpers/ProcessMemory.h"

namespace {

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file written as a plain program writes it to stay: to a temporary file,
// flushed to the disk, renamed over the old one.
void WriteSyncedAndRename(const QString &path, const QByteArray &bytes)
{
    const QByteArray temporary = QFile::encodeName(path + QStringLiteral(".tmp"));
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    ::fsync(fd);
    ::close(fd);
    ::rename(temporary.constData(), QFile::encodeName(path).constData());
}

// A settings file of about `megabytes` MB: the main window's own keys and,
// after them, a section of other keys such as tools and older versions
// leave behind.
QByteArray LargeSettings(int megabytes, const QByteArray &swatchName = {})
{
    QByteArray text = "[config]\r\nTodayTip=0\r\nIsMinimizeToTray=0\r\nCanRunAgain=1\r\n"
                      "[note]\r\nLastColor=255\r\n";
    if (!swatchName.isEmpty())
        text += "LastColorsName=" + swatchName + "\r\n";
    text += "[history]\r\n";
    const qsizetype target = qsizetype(megabytes) * 1024 * 1024;
    text.reserve(target + 64);
    for (int i = 0; text.size() < target; ++i)
        text += "Entry" + QByteArray::number(i) + "=" + QByteArray(40, 'x') + "\r\n";
    return text;
}

QByteArray LargeSwatch(qint64 lines)
{
    QByteArray text;
    text.reserve(lines * 10);
    QRandomGenerator random(7);
    for (qint64 i = 0; i < lines; ++i) {
        text += QByteArray::number(random.bounded(0x1000000));
        text += "\r\n";
    }
    return text;
}

// Start of the program, process start to window shown, with the given
// settings file.
void TimeStartUp(int megabytes)
{
    QTemporaryDir home, runtime;
    QDir(home.path()).mkpath(QStringLiteral("configs"));
    QDir(home.path()).mkpath(QStringLiteral("colors"));
    const QString settings = home.filePath(QStringLiteral("configs/config.ini"));
    if (!WriteBytes(settings, LargeSettings(megabytes))) {
        std::puts("could not write the settings file");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QICAIXIA_HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("QICAIXIA_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    for (int run = 0; run < 3; ++run) {
        QProcess process;
        process.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        process.start(QStringLiteral(QICAIXIA_EXE), {});
        qint64 shownAfter = -1;
        while (shownAfter < 0 && process.waitForReadyRead(120000))
            if (process.readAllStandardOutput().contains("shown"))
                shownAfter = timer.elapsed();
        process.waitForFinished(120000);
        std::printf("start-up with a %d MB settings file: %lld ms\n", megabytes, shownAfter);
    }
}

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// In a process of its own: closing the main window with a settings file of
// `megabytes` MB, from the close to the settings written (three rounds).
int CloseChild(int argc, char **argv, int megabytes)
{
    QTemporaryDir home, runtime;
    qputenv("QICAIXIA_HOME", home.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QDir(home.path()).mkpath(QStringLiteral("configs"));
    QDir(home.path()).mkpath(QStringLiteral("colors"));
    const QString settings = home.filePath(QStringLiteral("configs/config.ini"));
    QApplication app(argc, argv);
    for (int run = 0; run < 3; ++run) {
        if (!WriteBytes(settings, LargeSettings(megabytes))) {
            std::puts("could not write the settings file");
            return 1;
        }
        TMainForm form;
        form.show();
        Settle();
        QElapsedTimer timer;
        timer.start();
        form.close();
        std::printf("close with a %d MB settings file: %lld ms\n", megabytes, timer.elapsed());
    }
    return 0;
}

// In a process of its own: the main window starts with a swatch list of
// `lines` lines, then adds the current colour to it three times.
int SwatchChild(qint64 lines)
{
    QTemporaryDir home, runtime;
    QDir(home.path()).mkpath(QStringLiteral("configs"));
    QDir(home.path()).mkpath(QStringLiteral("colors"));
    const QString swatch = home.filePath(QStringLiteral("colors/big.color"));
    {
        const QByteArray bytes = LargeSwatch(lines);
        if (!WriteBytes(swatch, bytes) || !WriteBytes(home.filePath(QStringLiteral("configs/config.ini")),
                                                      LargeSettings(0, "big"))) {
            std::puts("could not write the files");
            return 1;
        }
    }
    // The user's list was on the disk long before: nothing of it waits to
    // be written when the program starts.
    ::sync();
    const double fileMegabytes = QFileInfo(swatch).size() / (1024.0 * 1024.0);
    qputenv("QICAIXIA_HOME", home.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    int argc = 1;
    char name[] = "bench_largefiles";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    const double baseline = CurrentMegabytes();

    QElapsedTimer timer;
    timer.start();
    TMainForm form;
    MainForm = &form;
    form.show();
    Settle();
    const qint64 loadMs = timer.elapsed();
    std::printf("swatch list: %lld lines, %.0f MB file (%d lines shown)\n", lines, fileMegabytes,
                form.ColorList1->Count());
    std::printf("  start with the list loaded: %lld ms\n", loadMs);
    std::printf("  memory after loading: %.0f MB above the empty process (peak so far %.0f MB in all)\n",
                CurrentMegabytes() - baseline, PeakMegabytes());
    for (int i = 0; i < 5; ++i) {
        timer.restart();
        // What the add command does once it has a list to add to.
        form.ColorList1->AddColor(form.Panel8->Color());
        Settle();
        const qint64 addMs = timer.elapsed();
        // The floor: the same bytes written once, with fsync and rename.
        const QByteArray bytes = ReadBytes(swatch);
        timer.restart();
        WriteSyncedAndRename(home.filePath(QStringLiteral("floor.color")), bytes);
        std::printf("  add one colour (and save): %lld ms; writing the file once: %lld ms\n", addMs,
                    timer.elapsed());
    }
    std::printf("  file now %.0f MB; peak memory %.0f MB in all, %.1f times the file\n",
                QFileInfo(swatch).size() / (1024.0 * 1024.0), PeakMegabytes(), PeakMegabytes() / fileMegabytes);
    form.close();
    MainForm = nullptr;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int settingsMegabytes = 20;
    qint64 swatchLines = 20000000;
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray option = argv[i];
        if (option == "--settings-mb")
            settingsMegabytes = QByteArray(argv[++i]).toInt();
        else if (option == "--swatch-lines")
            swatchLines = QByteArray(argv[++i]).toLongLong();
        else if (option == "--swatch-child")
            return SwatchChild(QByteArray(argv[++i]).toLongLong());
        else if (option == "--close-child")
            return CloseChild(argc, argv, QByteArray(argv[++i]).toInt());
    }
    {
        QCoreApplication app(argc, argv);
        TimeStartUp(settingsMegabytes);
        QProcess close;
        close.setProcessChannelMode(QProcess::ForwardedChannels);
        close.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--close-child"), QString::number(settingsMegabytes)});
        close.waitForFinished(-1);
        // The swatch figures come from a process of their own.
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--swatch-child"), QString::number(swatchLines)});
        child.waitForFinished(-1);
    }
    return 0;
}
