#pragma once
#include <QList>
#include <QUrl>

#include "platform/UrlOpener.h"

// Test double of the desktop's link opener: installs itself for its lifetime
// and records the links instead of opening them.
class ScriptedUrlOpener final : public UrlOpenerService
{
public:
    ScriptedUrlOpener() : scope_(this) {}

    const QList<QUrl> &Opened() const { return opened_; }

    void Open(const QUrl &url) override { opened_.append(url); }

private:
    UrlOpenerServiceScope scope_;
    QList<QUrl> opened_;
};
