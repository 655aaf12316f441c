// The main window: one colour change through the change handler with each
// colour page shown (start-up is bench_startup's). Needs an X server
// (xvfb-run).
#include <QApplication>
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
