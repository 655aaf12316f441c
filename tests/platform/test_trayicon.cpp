// The tray icon without a notification area, and the program's icon.
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

#include "platform/TrayIcon.h"

namespace {

TEST(TrayIconTest, WithoutANotificationAreaTheIconStaysAbsent)
{
    if (QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "this X server has a tray host; the case without one cannot be shown here";
    QObject owner;
    TrayIcon *icon = CreateTrayIcon(&owner);
    EXPECT_FALSE(icon->IsAvailable());
    // Nothing to take away or to speak from before the icon was ever added.
    icon->Remove();
    icon->ShowBalloon(QStringLiteral("title"), QStringLiteral("text"), 100);
    EXPECT_FALSE(icon->IsAdded());
    icon->Add(ProgramIcon(), QStringLiteral("tip"));
    EXPECT_FALSE(icon->IsAdded());
}

TEST(TrayIconTest, TheProgramIconIsDrawnWhenTheApplicationHasNone)
{
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(32, 32).toImage();
    // A hue wheel: opaque in the middle, transparent in the corners.
    EXPECT_EQ(qAlpha(image.pixel(16, 16)), 255);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

class CountingFactory final : public TrayIconFactory
{
public:
    TrayIcon *Create(QObject *parent) override
    {
        ++made;
        return CreateTrayIconWithout(parent);
    }
    static TrayIcon *CreateTrayIconWithout(QObject *parent)
    {
        // The desktop's own icon, made while no replacement is installed.
        TrayIconFactory *self = SetTrayIconFactory(nullptr);
        TrayIcon *icon = CreateTrayIcon(parent);
        SetTrayIconFactory(self);
        return icon;
    }
    int made = 0;
};

TEST(TrayIconTest, AnInstalledFactoryMakesTheIcons)
{
    CountingFactory factory;
    QObject owner;
    {
        TrayIconFactoryScope scope(&factory);
        EXPECT_NE(CreateTrayIcon(&owner), nullptr);
    }
    EXPECT_NE(CreateTrayIcon(&owner), nullptr);
    EXPECT_EQ(factory.made, 1);
}

} // namespace
