#pragma once
#include <functional>

class QWidget;

// Runs `work` on a thread of its own and returns when it is done, as if it
// had run here: a long export or import does not freeze the window that
// waits for it. Meanwhile the GUI thread goes on painting and handling
// timers, the pointer shows the busy cursor, and no input is taken (what
// the user types or clicks meanwhile waits until the work is done, as it
// would while the GUI thread worked), so nothing can change what the work
// reads; `window`, the one that waits, is not closed meanwhile either.
// `work` must not touch a widget. An exception it throws is thrown here
// again.
void RunBusy(QWidget *window, const std::function<void()> &work);

// For tests: `gate` runs on the work's thread before the work, so a test
// can hold the work there and look at the windows meanwhile. Empty: none.
void SetBusyWorkGate(std::function<void()> gate);
