/*
 * Delays loading the tool-bar extension-button icons. ProgramStyle hands out a QIcon whose
 * LaterIconEngine asks the base style for the real icon only when the icon is first painted,
 * measured or queried, then forwards every call to that cached icon. Other standard icons, and
 * extension icons wherever right to left is in use, go straight to QProxyStyle.
 */
#include "platform/ProgramStyle.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QStyleOption>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {

// An icon that asks the style for the real one at its first use.
class LaterIconEngine final : public QIconEngine
{
public:
    // The style is held by a guarded pointer, so a base style destroyed before first use yields a
    // null icon rather than a call through a dangling pointer.
    LaterIconEngine(QStyle *style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("qicaixia-later"); }
    // A clone copies the loaded flag and any icon already fetched; a clone made before first use
    // fetches its own.
    QIconEngine *clone() const override { return new LaterIconEngine(*this); }

private:
    const QIcon &Icon()
    {
        if (!loaded_) {
            // Set even when the style is gone, so the lookup is tried only once.
            loaded_ = true;
            if (style_)
                icon_ = style_->standardIcon(which_);
        }
        return icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    bool loaded_ = false;
    QIcon icon_;
};

} // namespace

ProgramStyle::ProgramStyle(QStyle *base) : QProxyStyle(base) {}

QIcon ProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                 const QWidget *widget) const
{
    // The direction comes from the option, else the widget, else the application.
    if (standardIcon == SP_ToolBarHorizontalExtensionButton || standardIcon == SP_ToolBarVerticalExtensionButton) {
        // Bars laid out right to left take a mirrored picture; the program's
        // bars are all left to right, and those keep the usual way.
        const Qt::LayoutDirection direction = option ? option->direction
                                              : widget ? widget->layoutDirection()
                                                       : QGuiApplication::layoutDirection();
        // Both the asking bar and the application must be left to right; otherwise the base
        // style's icon, possibly mirrored, is returned at once.
        if (direction == Qt::LeftToRight && QGuiApplication::layoutDirection() == Qt::LeftToRight)
            return QIcon(new LaterIconEngine(baseStyle(), standardIcon));
    }
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}
