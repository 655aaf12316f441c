#pragma once
#include <QColor>
#include <QObject>
#include <QString>
#include <functional>

#include "platform/Services.h"

// What came of one pick of a colour off the screen.
struct PickedColor
{
    enum Outcome
    {
        Picked,
        // The user backed out.
        Cancelled,
        // The desktop's service did not pick: it failed or did not answer.
        Failed,
        // The desktop offers no such service.
        Unavailable,
    };
    Outcome outcome = Failed;
    // The colour picked (sRGB).
    QColor color;
    // What the user is told when the pick failed or cannot be made.
    QString message;
};

// Picks a colour anywhere on the screen through the desktop itself, on
// desktops that let no program read the screen: the desktop shows its own
// picker, the user clicks a pixel, and its colour comes back.
class ScreenColorPicker
{
public:
    using Done = std::function<void(const PickedColor &result)>;
    virtual ~ScreenColorPicker() = default;
    // Starts a pick; `done` runs once with what came of it, always later,
    // never from within Pick, and not at all when `receiver` is gone by
    // then or the pick was abandoned. A pick under way is abandoned first.
    virtual void Pick(QObject *receiver, Done done) = 0;
    // Ends the pick under way, if any, without an outcome.
    virtual void Abandon() = 0;
};

// The service in use: the desktop portal on the session bus unless a
// replacement is installed.
ScreenColorPicker &ScreenColorPickers();
// Installs a replacement (nullptr: the portal again); returns the previous
// replacement, nullptr when none was installed.
ScreenColorPicker *SetScreenColorPicker(ScreenColorPicker *picker);

using ScreenColorPickerScope = ServiceScope<ScreenColorPicker, SetScreenColorPicker>;

// The message for a desktop without a colour-pick service.
QString NoColorPickServiceText();
// The message for a pick the service did not make, with the reason.
QString ColorPickFailedText(const QString &reason);
