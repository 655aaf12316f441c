// The colour drag data: what the program writes reads back as it was, and
// data that is cut short or damaged, as another program might drop it, is
// no colour drag at all.
#include <QMimeData>
#include <gtest/gtest.h>
#include <memory>

#include "controls/ColorDrag.h"

namespace {

// The MIME type under which colour drag bytes are stored, built from the Latin-1 constant.
QString MimeType() { return QString::fromLatin1(kColorDragMimeType); }

QByteArray BytesOf(const ColorDragPayload &payload)
{
    // Serialises the payload and keeps only the bytes stored under the colour type; the QMimeData
    // is freed when the unique_ptr goes out of scope.
    const std::unique_ptr<QMimeData> data(CreateColorDragData(payload));
    return data->data(MimeType());
}

std::optional<ColorDragPayload> Read(const QByteArray &bytes, const QString &type = MimeType())
{
    // Wraps raw bytes in a fresh QMimeData under `type` (the colour type by default) and parses
    // them back.
    QMimeData data;
    data.setData(type, bytes);
    return ReadColorDragData(&data);
}

// Fields in order: class name, tag, colour, line, source. The values cover negative tag and line,
// clNone and clMaxColor, the largest int line, a source wider than 32 bits, an all-ones source and
// a class name outside Latin-1.
const ColorDragPayload kPayloads[] = {
    {kDragPanel, 0, 0x3366CC, -1, 0x55D0C0FFEE00},
    {kDragListBox, kMainListTag, clNone, 3, 1},
    {kDragStaticText, -5, 0, 0x7FFFFFFF, ~quintptr(0)},
    {QStringLiteral("彩"), 0, clMaxColor, -1, 0},
};

TEST(ColorDrag, WrittenPayloadsReadBack)
{
    for (const ColorDragPayload &payload : kPayloads) {
        // Every field must survive writing and reading.
        const auto read = Read(BytesOf(payload));
        ASSERT_TRUE(read) << payload.className.toStdString();
        EXPECT_EQ(read->className, payload.className);
        EXPECT_EQ(read->tag, payload.tag);
        EXPECT_EQ(read->color, payload.color);
        EXPECT_EQ(read->line, payload.line);
        EXPECT_EQ(read->source, payload.source);
    }
}

TEST(ColorDrag, DamagedDataIsNoColourDrag)
{
    for (const ColorDragPayload &payload : kPayloads) {
        const QByteArray bytes = BytesOf(payload);
        // Every strict prefix of valid bytes, the empty one included, must be refused by all three
        // readers, and ColorOfDragData must give clNone for it.
        for (qsizetype length = 0; length < bytes.size(); ++length) {
            QMimeData cut;
            cut.setData(MimeType(), bytes.left(length));
            EXPECT_FALSE(ReadColorDragData(&cut)) << length;
            EXPECT_FALSE(IsColorDragData(&cut)) << length;
            EXPECT_EQ(ColorOfDragData(&cut), clNone) << length;
        }
        // Whole valid bytes stored under text/plain are not a colour drag either.
        EXPECT_FALSE(Read(bytes, QStringLiteral("text/plain")));
    }
    // A string length that is odd, or far beyond the data.
    EXPECT_FALSE(Read(QByteArray("\x00\x00\x00\x03" "abc", 7) + QByteArray(20, '\0')));
    EXPECT_FALSE(Read(QByteArray("\x7f\xff\xff\xfe" "ab", 6)));
    // A null QMimeData reads as no payload.
    EXPECT_FALSE(ReadColorDragData(nullptr));
}

TEST(ColorDrag, OnlyTheSourceClassesCarryAColour)
{
    const struct
    {
        QString className;
        bool colourDrag;
    } cases[] = {
        {kDragPanel, true}, {kDragListBox, true}, {kDragShape, true}, {kDragLabel, true},
        {kDragStaticText, true}, {QStringLiteral("TEdit"), false}, {QString(), false},
    };
    for (const auto &c : cases) {
        // Each payload carries the fixed colour 0x123456, so an accepted class must report exactly
        // that colour and any other class must report clNone.
        const ColorDragPayload payload{c.className, 0, 0x123456, -1, 0};
        const std::unique_ptr<QMimeData> data(CreateColorDragData(payload));
        EXPECT_EQ(IsColorDragData(data.get()), c.colourDrag) << c.className.toStdString();
        EXPECT_EQ(ColorOfDragData(data.get()), c.colourDrag ? 0x123456 : clNone) << c.className.toStdString();
    }
}

} // namespace
