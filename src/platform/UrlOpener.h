#pragma once
#include <QUrl>

#include "platform/Dialogs.h"

// Documents, web pages and mail links open in the desktop's programs through
// a replaceable service, so that tests see what would open and nothing does.
class UrlOpenerService
{
public:
    virtual ~UrlOpenerService() = default;
    // Hands the link to the desktop; whether a program took it is not known.
    virtual void Open(const QUrl &url) = 0;
};

// The service in use: the desktop (QDesktopServices) unless a replacement is
// installed.
UrlOpenerService &UrlOpeners();
// Installs a replacement (nullptr: the desktop again); returns the previous
// replacement, nullptr when none was installed.
UrlOpenerService *SetUrlOpenerService(UrlOpenerService *service);

void OpenUrl(const QUrl &url);

using UrlOpenerServiceScope = ServiceScope<UrlOpenerService, SetUrlOpenerService>;
