#include "platform/FontWarmUp.h"

#include <fontconfig/fontconfig.h>
#include <thread>

struct FontWarmUp::Thread
{
    std::thread worker;
};

FontWarmUp::FontWarmUp()
    : thread_(new Thread)
{
    // Fontconfig's initialisation is thread-safe: when the toolkit asks for
    // it later it finds the configuration loaded (or loads it itself, if
    // this thread has not got that far).
    thread_->worker = std::thread([] { FcInit(); });
}

FontWarmUp::~FontWarmUp()
{
    Finish();
    delete thread_;
}

void FontWarmUp::Finish()
{
    if (thread_->worker.joinable())
        thread_->worker.join();
}
