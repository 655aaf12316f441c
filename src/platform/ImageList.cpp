/*
 * Loads the program's glyphs from a resource folder of SVG files named by their index. Each glyph
 * is rendered at 16 pixels on first request and the pixmap is cached. Icon wraps each glyph in a
 * QIcon whose engine renders only on demand: the 16-pixel size comes from the list's own cache,
 * and the double size is rendered by the engine into a cache its clones share. Disabled and
 * selected modes go through the application style. Each engine keeps a pointer to the list, so the
 * list must outlive its icons; ImageList1 keeps one list for the program's whole life.
 */
#include "platform/ImageList.h"

#include <QApplication>
#include <QDir>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <memory>

#include "platform/Resources.h"

namespace {

const QString kGlyphFolder = QStringLiteral(":/glyphs");
constexpr int kGlyphSize = 16;

// A glyph icon drawn from its SVG only when a size of it is first shown:
// most icons sit in menus that may never open.
class GlyphIconEngine final : public QIconEngine
{
public:
    // The rendered sizes, shared by the copies Qt makes of the engine.
    using Cache = QHash<int, QPixmap>;

    GlyphIconEngine(const TImageList *list, int index, const QString &path)
        : list_(list), index_(index), path_(path), cache_(std::make_shared<Cache>())
    {
    }

    // The copy shares cache_ through the shared_ptr, so clones reuse each other's double-size
    // renderings.
    QIconEngine *clone() const override { return new GlyphIconEngine(*this); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(kGlyphSize, kGlyphSize), QSize(2 * kGlyphSize, 2 * kGlyphSize)};
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = Side(size);
        // Worked cases: a 20x20 request gives 16x16; 40x24 also gives 16x16, since its height is
        // below 32; 10x10 gives 10x10.
        return QSize(side, side).boundedTo(size);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        QPixmap drawn = Rendered(Side(size));
        // Requests smaller than 16 pixels scale the glyph down, keeping its aspect ratio.
        if (drawn.width() > size.width() || drawn.height() > size.height())
            drawn = drawn.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // generatedIconPixmap needs a QApplication style. Under a bare QGuiApplication, every mode
        // gets the plain pixmap.
        if (mode == QIcon::Normal || mode == QIcon::Active || !qobject_cast<QApplication *>(qApp))
            return drawn;
        QStyleOption option;
        option.palette = QApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, drawn, &option);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The pixmap is requested in device pixels: at ratio 2, a 16x16 rect asks for 32x32 and
        // gets the double-size rendering.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, drawn);
    }

private:
    // The glyph's own sizes: double size for requests that can hold it.
    static int Side(const QSize &size)
    {
        return size.width() >= 2 * kGlyphSize && size.height() >= 2 * kGlyphSize ? 2 * kGlyphSize : kGlyphSize;
    }

    QPixmap Rendered(int side) const
    {
        if (side == kGlyphSize)
            return list_->GetBitmap(index_);
        auto cached = cache_->constFind(side);
        if (cached == cache_->constEnd())
            cached = cache_->insert(side, RenderSvgResource(path_, QSize(side, side)));
        return *cached;
    }

    const TImageList *list_;
    int index_;
    QString path_;
    std::shared_ptr<Cache> cache_;
};

} // namespace

TImageList::TImageList()
{
    InitResources();
    // "<digits>.svg"; other names are no glyphs.
    const QDir folder(kGlyphFolder);
    for (const QString &file : folder.entryList(QDir::Files)) {
        if (!file.endsWith(QLatin1String(".svg")))
            continue;
        // chopped(4) drops ".svg": "12.svg" gives index 12, while ".svg" and "a1.svg" are skipped.
        // "07.svg" also maps to 7, and a later file in the listing replaces an earlier one with
        // the same index.
        const QStringView digits = QStringView(file).chopped(4);
        bool number = !digits.isEmpty();
        for (QChar c : digits)
            number = number && c >= u'0' && c <= u'9';
        if (number)
            FPaths.insert(digits.toInt(), folder.filePath(file));
    }
}

bool TImageList::Has(int index) const
{
    return FPaths.contains(index);
}

int TImageList::Count() const
{
    return FPaths.size();
}

QPixmap TImageList::GetBitmap(int index) const
{
    // An unknown index gives a null pixmap and is not cached.
    if (!Has(index))
        return QPixmap();
    auto cached = FBitmaps.constFind(index);
    if (cached == FBitmaps.constEnd())
        cached = FBitmaps.insert(index, RenderSvgResource(FPaths.value(index), QSize(kGlyphSize, kGlyphSize)));
    return *cached;
}

QIcon TImageList::Icon(int index) const
{
    // An unknown index gives a null icon, which is not cached either.
    if (!Has(index))
        return QIcon();
    auto cached = FIcons.constFind(index);
    if (cached == FIcons.constEnd())
        cached = FIcons.insert(index, QIcon(new GlyphIconEngine(this, index, FPaths.value(index))));
    return *cached;
}

TImageList &ImageList1()
{
    static TImageList list;
    return list;
}
