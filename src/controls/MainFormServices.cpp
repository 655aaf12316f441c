/*
 * Keeps the registered services in one file-local pointer, replaced on each registration.
 */
#include "controls/MainFormServices.h"

namespace {
TMainFormServices *gServices = nullptr;
}

TMainFormServices *MainServices()
{
    return gServices;
}

void SetMainServices(TMainFormServices *services)
{
    gServices = services;
}
