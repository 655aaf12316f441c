#pragma once
#include <QString>
#include <optional>

#include "core/ColorTypes.h"

class QMimeData;

// A colour dragged between the program's own controls travels as private
// MIME data; drops from outside the program never carry it.
inline constexpr char kColorDragMimeType[] = "application/x-qicaixia-color-drag";

// Control classes that may be colour drag sources.
inline const QString kDragPanel = QStringLiteral("TPanel");
inline const QString kDragListBox = QStringLiteral("TListBox");
inline const QString kDragShape = QStringLiteral("TShape");
inline const QString kDragLabel = QStringLiteral("TLabel");
inline const QString kDragStaticText = QStringLiteral("TStaticText");

// The tag of the main swatch list's list box: marks lines dragged from it.
inline constexpr int kMainListTag = 9999;

struct ColorDragPayload
{
    QString className;      // the source control's class, one of the above
    int tag = 0;            // the source control's tag
    TColor color = clNone;  // the colour it carries, clNone for none
    int line = -1;          // list boxes: the dragged (selected) line
    quintptr source = 0;    // identity of the source control
};

QMimeData *CreateColorDragData(const ColorDragPayload &payload);

// Whether the data comes from one of the colour drag sources, and the colour
// it carries (clNone for none or for other data).
bool IsColorDragData(const QMimeData *data);
TColor ColorOfDragData(const QMimeData *data);
// The payload of the program's own colour drags; nothing for other data.
std::optional<ColorDragPayload> ReadColorDragData(const QMimeData *data);
