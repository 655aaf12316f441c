#include "platform/Cursors.h"

#include <optional>

#include "platform/Resources.h"

namespace {

// The dropper's tip in resources/cursors/newcursor.svg.
constexpr int kHotX = 1;
constexpr int kHotY = 30;

} // namespace

QCursor PickCursor()
{
    // Loaded once, like the screen cursor slot it stands in for.
    static const std::optional<QCursor> loaded = []() -> std::optional<QCursor> {
        const QPixmap image = RenderSvgResource(QStringLiteral(":/cursors/newcursor.svg"), QSize(32, 32));
        if (image.isNull())
            return std::nullopt;
        return QCursor(image, kHotX, kHotY);
    }();
    return loaded.value_or(QCursor(Qt::CrossCursor));
}
