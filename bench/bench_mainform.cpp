// The main window: one colour change through the change handler with each
// colour page shown, and the time from process start to the window shown
// next to an empty Qt Widgets window and to one with a line of text. Needs
// an X server (xvfb-run).
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/Unit1.h"

namespace {

void BM_ColourChange(benchmark::State &state)
{
    TMainForm *form = MainForm;
    form->PageControl1->setCurrentIndex(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        // Alternate between two colours so every call is a real change.
        form->FColor.SetRGB(i & 1 ? 200 : 10, 100, 50);
        ++i;
    }
    state.SetLabel(form->PageControl1->tabText(static_cast<int>(state.range(0))).toStdString());
}
BENCHMARK(BM_ColourChange)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void StartUp(benchmark::State &state, const char *program, const QStringList &arguments = {})
{
    // A home and runtime folder of their own: the benchmark's own window
    // holds the single-instance lock of the default runtime folder.
    QTemporaryDir home, runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QICAIXIA_HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("QICAIXIA_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        process.start(QString::fromUtf8(program), arguments);
        // The clock stops when the program says its window is shown; the
        // time it then takes to tear down is not part of starting up.
        qint64 shownAfter = -1;
        while (shownAfter < 0 && process.waitForReadyRead(30000))
            if (process.readAllStandardOutput().contains("shown"))
                shownAfter = timer.nsecsElapsed();
        if (shownAfter < 0 || !process.waitForFinished(30000) || process.exitCode() != 0) {
            state.SkipWithError("the program did not start, show its window and leave cleanly");
            return;
        }
        state.SetIterationTime(shownAfter / 1e9);
    }
}

void BM_StartUp_Program(benchmark::State &state) { StartUp(state, QICAIXIA_EXE); }
void BM_StartUp_EmptyWindow(benchmark::State &state) { StartUp(state, YARDSTICK_WINDOW_EXE); }
void BM_StartUp_TextWindow(benchmark::State &state) { StartUp(state, YARDSTICK_WINDOW_EXE, {QStringLiteral("--text")}); }
BENCHMARK(BM_StartUp_Program)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp_EmptyWindow)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp_TextWindow)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("QICAIXIA_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    TMainForm form;
    MainForm = &form;
    form.show();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
