#include "platform/UrlOpener.h"

#include <QDesktopServices>
#include <atomic>

namespace {

class DesktopUrlOpener final : public UrlOpenerService
{
public:
    void Open(const QUrl &url) override { QDesktopServices::openUrl(url); }
};

std::atomic<UrlOpenerService *> installedUrlOpener{nullptr};

} // namespace

UrlOpenerService &UrlOpeners()
{
    static DesktopUrlOpener desktop;
    UrlOpenerService *service = installedUrlOpener.load();
    return service ? *service : desktop;
}

UrlOpenerService *SetUrlOpenerService(UrlOpenerService *service)
{
    return installedUrlOpener.exchange(service);
}

void OpenUrl(const QUrl &url)
{
    UrlOpeners().Open(url);
}
