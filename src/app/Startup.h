#pragma once

class QiApplication;

// The program's start: prepares its folder, creates the four start-up
// windows (the main window first), shows the main window and runs the event
// loop. An exception while the windows are built is shown in the program's
// message box and the program ends normally. Returns the exit status.
int RunProgram(QiApplication &app);

// The program's end, once RunProgram has returned: when picture loads are
// still running on other threads (a slow disk, a large picture), the process
// ends at once with `result` instead of waiting for them; else returns
// `result` for main to return.
int FinishProgram(int result);
