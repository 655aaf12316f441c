#include "core/SwatchLines.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "core/Functions.h"
#include "core/SideBySide.h"
#include "platform/core/Cp950.h"
#include "platform/core/LineFile.h"

namespace {

constexpr qsizetype kPieceSize = 1 << 20;

bool Refuse(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

QString TooManyLines()
{
    return QStringLiteral("色票的行數超過 %1 行，無法開啟。").arg(TSwatchLines::kMaxLines);
}

} // namespace

qsizetype TSwatchLines::Length(quint64 entry) const
{
    const quint64 length = entry >> kOffsetBits;
    const quint64 offset = entry & ((quint64(1) << kOffsetBits) - 1);
    return length == kLongLine ? longLengths_.value(offset) : qsizetype(length);
}

QByteArrayView TSwatchLines::Bytes(qsizetype line) const
{
    const quint64 entry = index_[size_t(line)];
    const quint64 offset = entry & ((quint64(1) << kOffsetBits) - 1);
    return QByteArrayView(bytes_.constData() + offset, Length(entry));
}

QString TSwatchLines::Text(qsizetype line) const
{
    return Cp950Decode(Bytes(line));
}

QString TSwatchLines::Prefix(qsizetype line, qsizetype maxBytes) const
{
    return Cp950Decode(Bytes(line).first(std::min(maxBytes, Length(index_[size_t(line)]))));
}

bool TSwatchLines::Color(qsizetype line, TColor &color) const
{
    // No byte of a double-byte character is an ASCII digit, so the bytes
    // decide as the text would.
    int value;
    if (!DecimalDigitsValue(Bytes(line), clMaxColor, value))
        return false;
    color = value;
    return true;
}

SwatchLineKind TSwatchLines::Kind(qsizetype line, TColor &color) const
{
    if (Color(line, color))
        return SwatchLineKind::Colour;
    return Bytes(line) == QByteArrayView("-") ? SwatchLineKind::Separator : SwatchLineKind::Label;
}

QStringList TSwatchLines::ToStringList() const
{
    QStringList lines;
    lines.reserve(Count());
    for (qsizetype i = 0; i < Count(); ++i)
        lines.append(Text(i));
    return lines;
}

quint64 TSwatchLines::Append(QByteArrayView bytes)
{
    // With its line end, as in a file, so that saving can write runs of
    // lines straight from the block.
    const quint64 offset = quint64(bytes_.size());
    bytes_.append(bytes.data(), bytes.size());
    bytes_.append("\r\n", 2);
    if (quint64(bytes.size()) < kLongLine)
        return offset | (quint64(bytes.size()) << kOffsetBits);
    longLengths_.insert(offset, bytes.size());
    return offset | (kLongLine << kOffsetBits);
}

bool TSwatchLines::Assign(QByteArray bytes, QString *error)
{
    qsizetype count = 0;
    ForEachLine(bytes, [&](qsizetype, qsizetype) { ++count; });
    if (count > kMaxLines)
        return Refuse(error, TooManyLines());
    Index index;
    QHash<quint64, qsizetype> longLengths;
    // Room to grow by an eighth: lines added later do not copy the whole
    // index, and the room costs no memory until it is used.
    index.reserve(size_t(count + count / 8 + 64));
    qsizetype next = 0;
    bool inOrder = true;
    ForEachLine(bytes, [&](qsizetype start, qsizetype length) {
        inOrder = inOrder && start == next && start + length + 2 <= bytes.size() && bytes[start + length] == '\r'
                  && bytes[start + length + 1] == '\n';
        next = start + length + 2;
        if (quint64(length) < kLongLine) {
            index.push_back(quint64(start) | (quint64(length) << kOffsetBits));
        } else {
            longLengths.insert(quint64(start), length);
            index.push_back(quint64(start) | (kLongLine << kOffsetBits));
        }
    });
    bytes_ = std::move(bytes);
    index_ = std::move(index);
    longLengths_ = std::move(longLengths);
    inOrder_ = inOrder && next == bytes_.size();
    return true;
}

bool TSwatchLines::Encode(const QString &line, QByteArray &bytes, QString *error)
{
    if (line.contains(u'\r') || line.contains(u'\n'))
        return Refuse(error, QStringLiteral("一行文字不能含有換行字元。"));
    return Cp950Encode(line, bytes, error);
}

bool TSwatchLines::Assign(const QStringList &lines, QString *error)
{
    if (lines.size() > kMaxLines)
        return Refuse(error, TooManyLines());
    TSwatchLines replacement;
    replacement.index_.reserve(size_t(lines.size()));
    QByteArray bytes;
    for (const QString &line : lines) {
        if (!Encode(line, bytes, error))
            return false;
        replacement.index_.push_back(replacement.Append(bytes));
    }
    *this = std::move(replacement);
    return true;
}

bool TSwatchLines::Insert(qsizetype at, const QString &line, QString *error)
{
    QByteArray bytes;
    if (!Encode(line, bytes, error) || !CanInsert(error))
        return false;
    InsertBytes(at, bytes);
    return true;
}

bool TSwatchLines::CanInsert(QString *error, qsizetype lines) const
{
    return lines <= kMaxLines - Count() || Refuse(error, TooManyLines());
}

void TSwatchLines::InsertBytes(qsizetype at, QByteArrayView bytes)
{
    at = std::clamp<qsizetype>(at, 0, Count());
    inOrder_ = inOrder_ && at == Count();
    index_.insert(index_.begin() + at, Append(bytes));
}

bool TSwatchLines::Append(const TSwatchLines &other, QString *error)
{
    if (!CanInsert(error, other.Count()))
        return false;
    if (Count() == 0 && longLengths_.isEmpty()) {
        *this = other;
        return true;
    }
    inOrder_ = inOrder_ && other.inOrder_;
    // The other block goes whole behind this one, and its lines' offsets
    // move by this block's size: no line is copied on its own.
    const quint64 base = quint64(bytes_.size());
    bytes_.append(other.bytes_);
    index_.reserve(index_.size() + other.index_.size());
    for (const quint64 entry : other.index_) {
        const quint64 length = entry >> kOffsetBits;
        index_.push_back(entry + base);
        if (length == kLongLine)
            longLengths_.insert((entry & ((quint64(1) << kOffsetBits) - 1)) + base, other.Length(entry));
    }
    return true;
}

TSwatchLines TSwatchLines::Joined(std::vector<TSwatchLines> parts)
{
    if (parts.empty())
        return {};
    // Where each part's bytes and lines go in the whole.
    std::vector<qsizetype> byteBase(parts.size());
    std::vector<size_t> lineBase(parts.size());
    qsizetype bytes = 0;
    size_t lines = 0;
    bool inOrder = true;
    for (size_t k = 0; k < parts.size(); ++k) {
        byteBase[k] = bytes;
        lineBase[k] = lines;
        bytes += parts[k].bytes_.size();
        lines += parts[k].index_.size();
        inOrder = inOrder && parts[k].inOrder_;
    }
    if (parts.size() == 1 || lines > size_t(kMaxLines)) {
        TSwatchLines joined = std::move(parts[0]);
        for (size_t k = 1; k < parts.size(); ++k)
            joined.Append(parts[k]);
        return joined;
    }
    // Each part is copied into place on a thread of its own: a million
    // lines make a block of some ten megabytes.
    TSwatchLines joined;
    joined.bytes_.resize(bytes);
    joined.index_.resize(lines);
    joined.inOrder_ = inOrder;
    char *const block = joined.bytes_.data();
    SideBySide(parts.size(), [&](size_t k) {
        const TSwatchLines &part = parts[k];
        std::memcpy(block + byteBase[k], part.bytes_.constData(), size_t(part.bytes_.size()));
        const quint64 base = quint64(byteBase[k]);
        quint64 *const entries = joined.index_.data() + lineBase[k];
        for (size_t i = 0; i < part.index_.size(); ++i)
            entries[i] = part.index_[i] + base;
    });
    // Lines too long for an entry keep their lengths aside (rare).
    for (size_t k = 0; k < parts.size(); ++k) {
        for (auto it = parts[k].longLengths_.cbegin(); it != parts[k].longLengths_.cend(); ++it)
            joined.longLengths_.insert(it.key() + quint64(byteBase[k]), it.value());
    }
    return joined;
}

void TSwatchLines::Truncate(qsizetype count)
{
    if (count >= Count())
        return;
    // Bytes that only the lines that go had at the end of the block go with
    // them: an append taken back leaves the block as it was.
    qsizetype end = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArrayView line = Bytes(i);
        end = std::max(end, qsizetype(line.data() - bytes_.constData()) + line.size() + 2);
    }
    index_.resize(size_t(count));
    if (longLengths_.isEmpty() && end < bytes_.size())
        bytes_.truncate(end);
    else
        inOrder_ = false;
}

void TSwatchLines::AppendColor(TColor color)
{
    AppendColors(&color, 1);
}

void TSwatchLines::AppendColors(const TColor *colors, qsizetype count)
{
    // Made in a buffer on the stack and added to the block a run at a time:
    // a reader appends a million such short lines.
    constexpr qsizetype kRun = 1 << 16;
    constexpr qsizetype kLongest = 16;  // ten digits and CR LF, with room
    char run[kRun];
    qsizetype used = 0;
    index_.reserve(index_.size() + size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        if (used > kRun - kLongest) {
            bytes_.append(run, used);
            used = 0;
        }
        char *const start = run + used;
        char *end = std::to_chars(start, start + kLongest, colors[i]).ptr;
        index_.push_back(quint64(bytes_.size() + used) | (quint64(end - start) << kOffsetBits));
        *end++ = '\r';
        *end++ = '\n';
        used = end - run;
    }
    bytes_.append(run, used);
}

void TSwatchLines::Remove(qsizetype line)
{
    // The bytes stay in the block until the list is replaced or cleared.
    index_.erase(index_.begin() + line);
    inOrder_ = false;
}

void TSwatchLines::Swap(qsizetype a, qsizetype b)
{
    std::swap(index_[size_t(a)], index_[size_t(b)]);
    inOrder_ = inOrder_ && a == b;
}

void TSwatchLines::Move(qsizetype line, qsizetype before)
{
    const quint64 entry = index_[size_t(line)];
    inOrder_ = inOrder_ && (before == line || before == line + 1);
    if (before > line) {
        std::move(index_.begin() + line + 1, index_.begin() + before, index_.begin() + line);
        index_[size_t(before - 1)] = entry;
    } else {
        std::move_backward(index_.begin() + before, index_.begin() + line, index_.begin() + line + 1);
        index_[size_t(before)] = entry;
    }
}

void TSwatchLines::Clear()
{
    *this = TSwatchLines();
}

bool TSwatchLines::WriteTo(const std::function<bool(QByteArrayView)> &sink) const
{
    // The block is the file: it goes as it is, a piece at a time.
    if (inOrder_) {
        for (qsizetype at = 0; at < bytes_.size(); at += kPieceSize) {
            if (!sink(QByteArrayView(bytes_).sliced(at, std::min(kPieceSize, bytes_.size() - at))))
                return false;
        }
        return true;
    }
    // Lines that follow each other in the block, each with CR LF after it
    // (a file as it was read, and lines appended since), are handed over as
    // one run straight from the block; any other line is copied into a
    // piece with its CR LF.
    const char *const block = bytes_.constData();
    const qsizetype blockSize = bytes_.size();
    qsizetype runStart = 0, runEnd = 0;
    QByteArray piece;
    const auto flushRun = [&] {
        const bool ok = runEnd == runStart || sink(QByteArrayView(block + runStart, runEnd - runStart));
        runStart = runEnd = 0;
        return ok;
    };
    const auto flushPiece = [&] {
        const bool ok = piece.isEmpty() || sink(piece);
        piece.resize(0);
        return ok;
    };
    for (qsizetype i = 0; i < Count(); ++i) {
        const QByteArrayView line = Bytes(i);
        const qsizetype start = line.data() - block;
        const qsizetype end = start + line.size();
        const bool ended = end + 2 <= blockSize && block[end] == '\r' && block[end + 1] == '\n';
        if (ended && runEnd > runStart && start == runEnd) {
            runEnd = end + 2;
            continue;
        }
        if (ended) {
            if (!flushRun() || !flushPiece())
                return false;
            runStart = start;
            runEnd = end + 2;
            continue;
        }
        if (!flushRun())
            return false;
        if (piece.size() + line.size() + 2 > kPieceSize && !flushPiece())
            return false;
        // A line longer than a piece goes as it is.
        if (line.size() + 2 > kPieceSize) {
            if (!sink(line) || !sink("\r\n"))
                return false;
            continue;
        }
        piece.append(line.data(), line.size());
        piece.append("\r\n", 2);
    }
    return flushRun() && flushPiece();
}
