#include "platform/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

// Fontconfig's initialisation is thread-safe: when the toolkit asks for it
// later it finds the configuration loaded (or loads it itself, if this thread
// has not got that far).
FontWarmUp::FontWarmUp()
    : worker_([] { FcInit(); })
{
}
