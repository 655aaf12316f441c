#pragma once
// Helpers shared by the swatch list tests: a shown list, its line rectangles
// and pixels read back from what it paints.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QtTest/QTest>
#include <memory>

#include "controls/ColorList_BlockView.h"
#include "controls/ColorList_Frame.h"
#include "controls/ColorList_ListBox.h"
#include "platform/core/ColorConvert.h"

namespace colorlist_testing {

inline std::unique_ptr<TColorList> ShownList(const QStringList &lines, QSize size = QSize(260, 300))
{
    auto list = std::make_unique<TColorList>();
    list->resize(size);
    for (const QString &line : lines)
        list->InsertLine(line, -1);
    list->show();
    if (!QTest::qWaitForWindowExposed(list.get()))
        ADD_FAILURE() << "the list was not shown";
    return list;
}

inline QRect LineRect(const TColorList &list, int line)
{
    return list.ListBox->visualRect(list.ListBox->model()->index(line, 0));
}

inline QPoint LineCentre(const TColorList &list, int line)
{
    return LineRect(list, line).center();
}

// What the list box shows now.
inline QImage ShownLines(const TColorList &list)
{
    return list.ListBox->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline TColor PixelAt(const QImage &image, int x, int y)
{
    return FromQColor(image.pixelColor(x, y));
}

inline TColor PixelAt(const QImage &image, QPoint p)
{
    return PixelAt(image, p.x(), p.y());
}

// `text` drawn as the list draws its lines: top-left corner at `at` (in a
// picture of `size`), in `ink` on `background`.
inline QImage ReferenceText(QSize size, const QFont &font, QPoint at, const QString &text, TColor ink,
                            TColor background)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(ToQColor(background));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(ToQColor(ink));
    painter.drawText(QPoint(at.x(), at.y() + painter.fontMetrics().ascent()), text);
    return image;
}

// Whether the part `area` of a line (in the line's own coordinates) shows
// exactly `text` written at `at` in `ink` on `background`.
inline bool ShowsText(const TColorList &list, int line, const QRect &area, QPoint at, const QString &text, TColor ink,
                      TColor background)
{
    const QRect rect = LineRect(list, line);
    const QImage shown = ShownLines(list).copy(area.translated(rect.topLeft()));
    const QImage reference =
        ReferenceText(rect.size(), list.ListBox->font(), at, text, ink, background).copy(area);
    return !text.isEmpty() && shown == reference;
}

// The first column, from the left of the line, that differs from white.
inline int FirstInkColumn(const TColorList &list, int line)
{
    const QRect rect = LineRect(list, line);
    const QImage shown = ShownLines(list);
    for (int x = rect.left() + 1; x < rect.right(); ++x) {
        for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
            if (PixelAt(shown, x, y) != 0xFFFFFF)
                return x - rect.left();
        }
    }
    return -1;
}

} // namespace colorlist_testing
