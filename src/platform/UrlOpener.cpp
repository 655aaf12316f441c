/*
 * Sends links to the installed replacement service when there is one, else to a desktop opener
 * that hands them to QDesktopServices.
 */
#include "platform/UrlOpener.h"

#include <QDesktopServices>

namespace {

class DesktopUrlOpener final : public UrlOpenerService
{
public:
    void Open(const QUrl &url) override { QDesktopServices::openUrl(url); }
};

ServiceSlot<UrlOpenerService> installedUrlOpener;

} // namespace

UrlOpenerService &UrlOpeners()
{
    // Built on first use and kept for the program's life.
    static DesktopUrlOpener desktop;
    return installedUrlOpener.Or(desktop);
}

UrlOpenerService *SetUrlOpenerService(UrlOpenerService *service)
{
    return installedUrlOpener.Install(service);
}

void OpenUrl(const QUrl &url)
{
    UrlOpeners().Open(url);
}
