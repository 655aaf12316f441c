// Colour drag data of arbitrary bytes, as any program can drop it with our
// MIME type: reading never fails badly, what is accepted is exactly what the
// program would write for that payload (followed by anything), only the
// known source classes count as colour drags, and any payload written and
// read back is the same payload.
#include <QMimeData>
#include <iterator>
#include <memory>

#include "FuzzCheck.h"
#include "controls/ColorDrag.h"

using namespace fuzz_check;

namespace {

QString MimeType() { return QString::fromLatin1(kColorDragMimeType); }

QByteArray BytesOf(const ColorDragPayload &payload)
{
    const std::unique_ptr<QMimeData> data(CreateColorDragData(payload));
    return data->data(MimeType());
}

bool Same(const ColorDragPayload &a, const ColorDragPayload &b)
{
    return a.className == b.className && a.tag == b.tag && a.color == b.color && a.line == b.line
           && a.source == b.source;
}

bool IsSourceClass(const QString &name)
{
    for (const QString *known : {&kDragPanel, &kDragListBox, &kDragShape, &kDragLabel, &kDragStaticText}) {
        if (name == *known)
            return true;
    }
    return false;
}

int IntAt(QByteArrayView bytes, qsizetype at)
{
    quint32 v = 0;
    for (qsizetype i = 0; i < 4; ++i)
        v = v << 8 | quint8(at + i < bytes.size() ? bytes[at + i] : 0);
    return int(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView input = Bytes(data, size);
    QMimeData dropped;
    dropped.setData(MimeType(), input.toByteArray());
    const std::optional<ColorDragPayload> payload = ReadColorDragData(&dropped);
    if (payload) {
        const QByteArray written = BytesOf(*payload);
        Check(input.startsWith(written));
        QMimeData again;
        again.setData(MimeType(), written);
        const std::optional<ColorDragPayload> reread = ReadColorDragData(&again);
        Check(reread && Same(*reread, *payload));
    }
    const bool isColorDrag = payload && IsSourceClass(payload->className);
    Check(IsColorDragData(&dropped) == isColorDrag);
    Check(ColorOfDragData(&dropped) == (isColorDrag ? payload->color : clNone));

    // The same bytes under another type, or no data, are no colour drag.
    QMimeData other;
    other.setData(QStringLiteral("text/plain"), input.toByteArray());
    Check(!ReadColorDragData(&other) && !IsColorDragData(&other) && ColorOfDragData(&other) == clNone);
    Check(!ReadColorDragData(nullptr) && !IsColorDragData(nullptr) && ColorOfDragData(nullptr) == clNone);

    // A payload made of the bytes comes back as it went.
    const QString classes[] = {kDragPanel, kDragListBox, kDragShape, kDragLabel, kDragStaticText, QString(),
                               QString::fromUtf8(input.sliced(qMin<qsizetype>(size, 20)))};
    ColorDragPayload made;
    made.className = classes[(size ? data[0] : 0) % std::size(classes)];
    made.tag = IntAt(input, 0);
    made.color = IntAt(input, 4);
    made.line = IntAt(input, 8);
    made.source = quintptr(quint64(quint32(IntAt(input, 12))) << 32 | quint32(IntAt(input, 16)));
    QMimeData sent;
    sent.setData(MimeType(), BytesOf(made));
    const std::optional<ColorDragPayload> received = ReadColorDragData(&sent);
    Check(received && Same(*received, made));
    return 0;
}
