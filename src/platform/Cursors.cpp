/*
 * Draws the colour-picking cursor from its SVG resource and builds the QCursor once, on the first
 * PickCursor call. The shared future links the three functions: PreparePickCursor may start the
 * drawing on a thread of its own, and PickCursor then takes that image; when nothing was started,
 * PickCursor draws the image itself.
 */
#include "platform/Cursors.h"

#include <future>
#include <optional>

#include "platform/Resources.h"

namespace {

// The dropper's tip in resources/cursors/newcursor.svg.
constexpr int kHotX = 1;
constexpr int kHotY = 30;

QImage DrawPickCursor()
{
    return RenderSvgResourceImage(QStringLiteral(":/cursors/newcursor.svg"), QSize(32, 32));
}

std::future<QImage> &PendingPickCursor()
{
    static std::future<QImage> pending;
    return pending;
}

} // namespace

void PreparePickCursor()
{
    if (!PendingPickCursor().valid())
        PendingPickCursor() = std::async(std::launch::async, DrawPickCursor);
}

void FinishPickCursor()
{
    if (PendingPickCursor().valid())
        PendingPickCursor().wait();
}

QCursor PickCursor()
{
    // Loaded once, like the screen cursor slot it stands in for.
    static const std::optional<QCursor> loaded = []() -> std::optional<QCursor> {
        std::future<QImage> &pending = PendingPickCursor();
        // After get() the future is no longer valid, so a later FinishPickCursor returns at once
        // and PreparePickCursor would start a drawing that nothing reads.
        const QImage image = pending.valid() ? pending.get() : DrawPickCursor();
        if (image.isNull())
            return std::nullopt;
        return QCursor(QPixmap::fromImage(image), kHotX, kHotY);
    }();
    return loaded.value_or(QCursor(Qt::CrossCursor));
}
