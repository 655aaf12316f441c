#pragma once
#include <atomic>

// The program reaches the desktop (dialogs, drags, links, the screen, the
// tray) through replaceable services, so that tests can stand in for it.

// Where a replacement for a service is installed. The function that hands out
// the service gives the replacement when there is one, else the real one.
template <typename Service>
class ServiceSlot
{
public:
    // Returns the replacement that was installed before (nullptr: none).
    Service *Install(Service *service) { return installed_.exchange(service); }
    Service *Installed() const { return installed_.load(); }
    Service &Or(Service &real) const
    {
        Service *service = Installed();
        return service ? *service : real;
    }

private:
    std::atomic<Service *> installed_{nullptr};
};

// Installs a service for the lifetime of the scope, then restores the one
// that was there before.
template <typename Service, Service *(*Install)(Service *)>
class ServiceScope
{
public:
    explicit ServiceScope(Service *service) : previous_(Install(service)) {}
    ~ServiceScope() { Install(previous_); }
    ServiceScope(const ServiceScope &) = delete;
    ServiceScope &operator=(const ServiceScope &) = delete;

private:
    Service *previous_;
};
