#include "platform/ImageList.h"

#include <QDir>
#include <QRegularExpression>

#include "platform/Resources.h"

namespace {

const QString kGlyphFolder = QStringLiteral(":/glyphs");
constexpr int kGlyphSize = 16;

} // namespace

TImageList::TImageList()
{
    InitResources();
    static const QRegularExpression name(QStringLiteral("^(\\d+)\\.svg$"));
    const QDir folder(kGlyphFolder);
    for (const QString &file : folder.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = name.match(file);
        if (match.hasMatch())
            FPaths.insert(match.captured(1).toInt(), folder.filePath(file));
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
    if (!Has(index))
        return QPixmap();
    auto cached = FBitmaps.constFind(index);
    if (cached == FBitmaps.constEnd())
        cached = FBitmaps.insert(index, RenderSvgResource(FPaths.value(index), QSize(kGlyphSize, kGlyphSize)));
    return *cached;
}

QIcon TImageList::Icon(int index) const
{
    if (!Has(index))
        return QIcon();
    auto cached = FIcons.constFind(index);
    if (cached == FIcons.constEnd()) {
        QIcon icon;
        icon.addPixmap(GetBitmap(index));
        icon.addPixmap(RenderSvgResource(FPaths.value(index), QSize(2 * kGlyphSize, 2 * kGlyphSize)));
        cached = FIcons.insert(index, icon);
    }
    return *cached;
}

TImageList &ImageList1()
{
    static TImageList list;
    return list;
}
