#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/ColorTypes.h"
#include "core/SwatchLine.h"

// The lines of a swatch list as they are stored: code page 950 bytes, as
// they were read or made. All bytes live in one block; each line is where
// its bytes start and how many there are, packed in eight bytes. A list of
// twenty million lines thus costs its file's bytes and eight bytes a line,
// not a string object apiece, and is saved without encoding a line again.
class TSwatchLines
{
public:
    qsizetype Count() const { return static_cast<qsizetype>(index_.size()); }
    QByteArrayView Bytes(qsizetype line) const;
    // The whole line as text.
    QString Text(qsizetype line) const;
    // At most the first `maxBytes` bytes of the line as text: what a line
    // can show of itself on the screen.
    QString Prefix(qsizetype line, qsizetype maxBytes) const;
    // A colour line and its value, as SwatchLineColor decides on the text.
    bool Color(qsizetype line, TColor &color) const;
    // The line's kind, with its colour for a colour line.
    SwatchLineKind Kind(qsizetype line, TColor &color) const;
    QStringList ToStringList() const;

    // Takes the bytes of a file as the lines (line ends as a line file
    // reads them). False, with the list unchanged, for more lines than a
    // list can show.
    bool Assign(QByteArray bytes, QString *error = nullptr);
    // Refuses, with the list unchanged, lines with a line break or a
    // character code page 950 lacks.
    bool Assign(const QStringList &lines, QString *error = nullptr);
    bool Insert(qsizetype at, const QString &line, QString *error = nullptr);
    // The same in two steps, for a caller that must know before it inserts
    // whether the line can be stored: the line's bytes, then their insertion
    // (refused only when the list is full).
    static bool Encode(const QString &line, QByteArray &bytes, QString *error = nullptr);
    bool CanInsert(QString *error = nullptr, qsizetype lines = 1) const;
    void InsertBytes(qsizetype at, QByteArrayView bytes);
    // Appends a colour's line (its decimal value) at the end, or a line for
    // each of many colours; the caller keeps to kMaxLines.
    void AppendColor(TColor color);
    void AppendColors(const TColor *colors, qsizetype count);
    // Appends the lines of `other`; refused, with the list unchanged, when
    // they would make more lines than a list holds.
    bool Append(const TSwatchLines &other, QString *error = nullptr);
    // The parts' lines one after the other, the block and the index made
    // once at their whole size. The caller keeps to kMaxLines.
    static TSwatchLines Joined(std::vector<TSwatchLines> parts);
    void Remove(qsizetype line);
    // Keeps the first `count` lines.
    void Truncate(qsizetype count);
    void Swap(qsizetype a, qsizetype b);
    // Moves a line so that it stands before the line now at `before`.
    void Move(qsizetype line, qsizetype before);
    void Clear();

    // The lines for which keep(line) holds, in order. They share this list's
    // bytes, so a selection costs eight bytes a line.
    template <typename Keep>
    TSwatchLines Select(Keep keep) const
    {
        TSwatchLines selected;
        selected.bytes_ = bytes_;
        selected.longLengths_ = longLengths_;
        selected.inOrder_ = false;
        for (qsizetype i = 0; i < Count(); ++i) {
            if (keep(i))
                selected.index_.push_back(index_[size_t(i)]);
        }
        return selected;
    }

    // Hands the lines, each followed by CR LF, to `sink` in pieces of about
    // a megabyte; stops at the first piece the sink refuses.
    bool WriteTo(const std::function<bool(QByteArrayView)> &sink) const;

    // The most lines a list holds: what a list box can show.
    static constexpr qsizetype kMaxLines = 0x7FFFFFFF;

private:
    quint64 Append(QByteArrayView bytes);
    qsizetype Length(quint64 entry) const;

    // Offset in the low 40 bits, length in the high 24; a line of
    // kLongLine bytes or more keeps its length in longLengths_.
    static constexpr int kOffsetBits = 40;
    static constexpr quint64 kLongLine = (quint64(1) << (64 - kOffsetBits)) - 1;
    // New entries of a resize are left as they are: a joined list's index
    // is written whole by its parts, each on a thread of its own.
    template <class T>
    struct UninitialisedAllocator : std::allocator<T>
    {
        template <class U>
        struct rebind
        {
            using other = UninitialisedAllocator<U>;
        };
        UninitialisedAllocator() = default;
        template <class U>
        UninitialisedAllocator(const UninitialisedAllocator<U> &) noexcept
        {
        }
        template <class U>
        void construct(U *place) noexcept
        {
            ::new (static_cast<void *>(place)) U;
        }
        template <class U, class... Args>
        void construct(U *place, Args &&...args)
        {
            ::new (static_cast<void *>(place)) U(std::forward<Args>(args)...);
        }
    };
    using Index = std::vector<quint64, UninitialisedAllocator<quint64>>;

    QByteArray bytes_;
    Index index_;
    QHash<quint64, qsizetype> longLengths_;
    // The block holds the lines in their order, each with CR LF after it,
    // and nothing else: the block is the file. Kept by appending; any other
    // edit clears it.
    bool inOrder_ = true;
};
