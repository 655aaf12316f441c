#pragma once
#include <thread>

// Reading the system's font configuration is the slowest single step of the
// first text layout. FontWarmUp starts it on a thread of its own, so that it
// runs while the application connects to the display; the destructor waits
// for it. Create one before the application object, destroy it (or call
// Finish) before the first window is built.
class FontWarmUp
{
public:
    FontWarmUp();
    ~FontWarmUp() { Finish(); }
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

    void Finish()
    {
        if (worker_.joinable())
            worker_.join();
    }

private:
    std::thread worker_;
};
