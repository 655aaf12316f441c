#pragma once
#include <QIcon>
#include <QObject>
#include <QString>

#include "platform/Dialogs.h"

// What the user did to the icon in the notification area.
enum class TrayEvent
{
    LeftButtonUp,  // a left click (the first click of a double click too)
    RightButtonUp, // a right click: the place for the icon's menu
    DoubleClick,
    Other,
};

// The program's icon in the desktop's notification area. Desktops without a
// notification area have no place for it: IsAvailable() says so, and Add()
// then leaves the icon absent.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool IsAvailable() const = 0;
    // Puts the icon with its tip text into the notification area.
    virtual void Add(const QIcon &icon, const QString &tip) = 0;
    virtual void Remove() = 0;
    virtual bool IsAdded() const = 0;
    // A balloon beside the icon for `timeoutMs`, without sound.
    virtual void ShowBalloon(const QString &title, const QString &text, int timeoutMs) = 0;

Q_SIGNALS:
    void Activated(TrayEvent event);
};

// Tray icons are made through a replaceable factory, so that tests watch a
// double instead of depending on the desktop's notification area.
class TrayIconFactory
{
public:
    virtual ~TrayIconFactory() = default;
    virtual TrayIcon *Create(QObject *parent) = 0;
};

// Installs a replacement (nullptr: the desktop's tray again); returns the
// previous replacement, nullptr when none was installed.
TrayIconFactory *SetTrayIconFactory(TrayIconFactory *factory);
// A new icon, not yet added, owned by `parent`.
TrayIcon *CreateTrayIcon(QObject *parent);

// The program's icon: the window icon when the application has one, else a
// small hue wheel drawn here.
QIcon ProgramIcon();

using TrayIconFactoryScope = ServiceScope<TrayIconFactory, SetTrayIconFactory>;
