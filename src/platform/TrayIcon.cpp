/*
 * Hands out tray icons through a replaceable factory. Without one, the Qt-backed icon makes its
 * QSystemTrayIcon on first Add and turns Qt's activation reasons into TrayEvent values.
 * ProgramIcon gives the application's window icon or, lacking one, a drawn colour wheel.
 */
#include "platform/TrayIcon.h"

#include <QConicalGradient>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace {

class QtTrayIcon final : public TrayIcon
{
public:
    using TrayIcon::TrayIcon;

    bool IsAvailable() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }

    void Add(const QIcon &icon, const QString &tip) override
    {
        // Without a tray, no icon is made, so IsAdded stays false and Remove and ShowBalloon do
        // nothing.
        if (!IsAvailable())
            return;
        // Made when first added: making one asks the desktop's message bus
        // for its notification area, which would slow every start.
        if (!icon_) {
            icon_ = new QSystemTrayIcon(this);
            // Connected once, at creation, so repeated Add calls never emit Activated twice.
            connect(icon_, &QSystemTrayIcon::activated, this,
                    [this](QSystemTrayIcon::ActivationReason reason) { Q_EMIT Activated(EventOf(reason)); });
        }
        icon_->setIcon(icon);
        icon_->setToolTip(tip);
        icon_->show();
    }

    void Remove() override
    {
        if (icon_)
            icon_->hide();
    }

    // Remove only hides the icon, so a later Add shows the same object with the new picture and
    // tip.
    bool IsAdded() const override { return icon_ && icon_->isVisible(); }

    void ShowBalloon(const QString &title, const QString &text, int timeoutMs) override
    {
        if (icon_)
            icon_->showMessage(title, text, QSystemTrayIcon::NoIcon, timeoutMs);
    }

private:
    static TrayEvent EventOf(QSystemTrayIcon::ActivationReason reason)
    {
        switch (reason) {
        case QSystemTrayIcon::Trigger: return TrayEvent::LeftButtonUp;
        case QSystemTrayIcon::Context: return TrayEvent::RightButtonUp;
        case QSystemTrayIcon::DoubleClick: return TrayEvent::DoubleClick;
        // Middle clicks and unknown reasons all become Other.
        default: return TrayEvent::Other;
        }
    }

    QSystemTrayIcon *icon_ = nullptr;
};

ServiceSlot<TrayIconFactory> installedFactory;

} // namespace

TrayIconFactory *SetTrayIconFactory(TrayIconFactory *factory)
{
    return installedFactory.Install(factory);
}

TrayIcon *CreateTrayIcon(QObject *parent)
{
    if (TrayIconFactory *factory = installedFactory.Installed())
        return factory->Create(parent);
    return new QtTrayIcon(parent);
}

QIcon ProgramIcon()
{
    const QIcon windowIcon = QGuiApplication::windowIcon();
    if (!windowIcon.isNull())
        return windowIcon;
    // Drawn once and kept in a static, at four sizes.
    static const QIcon drawn = [] {
        QIcon icon;
        for (int size : {16, 22, 32, 48}) {
            QPixmap pixmap(size, size);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            QConicalGradient wheel(size / 2.0, size / 2.0, 0);
            // Seven stops, hues 0 to 300 and then 360 mod 360 = 0, so the wheel ends on red as it
            // began.
            for (int i = 0; i <= 6; ++i)
                wheel.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 255, 255));
            painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
            painter.setBrush(wheel);
            // Insetting by half a pixel puts the one-pixel outline on pixel centres: at size 16 it
            // spans 0.5 to 15.5.
            painter.drawEllipse(QRectF(0.5, 0.5, size - 1.0, size - 1.0));
            icon.addPixmap(pixmap);
        }
        return icon;
    }();
    return drawn;
}
