#pragma once
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QList>
#include <QStringList>
#include <array>
#include <optional>

#include "PrivateBus.h"

// A stand-in for the desktop portal's colour picking on a private bus: the
// Screenshot interface with its "version" property and, unless left out,
// PickColor, which answers from a script by the Response signal of the
// request object that the caller's handle token names.
class FakePortal final : public QDBusVirtualObject
{
public:
    // What one PickColor call gets.
    struct Answer
    {
        // No Response at all: the call returns its handle, and nothing more
        // comes.
        bool respond = true;
        uint response = 0;
        // The "color" result (red, green, blue 0..1); none: no result.
        std::optional<std::array<double, 3>> color;
    };
    static Answer Colour(double red, double green, double blue) { return {true, 0, {{red, green, blue}}}; }
    static Answer Response(uint code) { return {true, code, std::nullopt}; }
    static Answer NoAnswer() { return {false, 0, std::nullopt}; }

    // Registers on `bus` as org.freedesktop.portal.Desktop.
    FakePortal(PrivateBus &bus, uint version = 2, bool offersPickColor = true);
    ~FakePortal() override;

    // The answers, in order, for the calls to come; when they run out, a
    // call is cancelled (response 1).
    QList<Answer> answers;

    // What callers asked.
    int versionReads = 0;
    QStringList parentWindows;
    QStringList handleTokens;
    // The request objects callers closed.
    QStringList closedRequests;

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;
    QString introspect(const QString &path) const override;

private:
    QDBusConnection connection_;
    uint version_;
    bool offersPickColor_;
};
