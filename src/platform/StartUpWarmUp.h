#pragma once
#include <thread>

// Start-up work the main thread would otherwise meet one piece at a time,
// done beforehand on threads of their own while the main thread connects to
// the display and builds the first window:
// - the code of the libraries loaded with the program: the first run of
//   each part of the toolkit costs the main thread a page fault; its pages
//   are touched here;
// - the system's font configuration, which the first text layout reads;
//   then, as soon as the application object is connected to the display,
//   a line laid out in the interface font: the list of installed faces and
//   the faces fontconfig falls back on are shared by all threads (each
//   thread opens its own copies of the faces);
// - the connection to the session bus, which the accessibility bridge asks
//   for while the first widgets are made;
// - the colour-picking cursor, drawn from its SVG, which the main window's
//   colour sliders ask for.
// Sanitizer builds do the code pages and the font configuration only (see
// the source for why).
// Create one before the application object (as the first thing the program
// does, and only one), call AfterApplication once the application object is
// there, and Finish before it goes.
class StartUpWarmUp
{
public:
    StartUpWarmUp();
    ~StartUpWarmUp() { Finish(); }
    StartUpWarmUp(const StartUpWarmUp &) = delete;
    StartUpWarmUp &operator=(const StartUpWarmUp &) = delete;

    void AfterApplication();
    void Finish();

private:
    // Run by the application object's constructor once it is connected.
    static void OnceConnected();
    static StartUpWarmUp *current_;

    std::thread code_, fonts_, bus_;
};
