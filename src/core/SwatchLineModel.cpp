/*
 * Presents a TSwatchLines as a flat Qt list model, one row per line, and shows each line decoded
 * to text. Every edit is wrapped in the begin/end notification that matches it and raises
 * revision_, so a holder of Revision() can tell that the lines changed. Whole replacements go
 * through Reset, which builds the new list first and resets the view only when that succeeds.
 */
#include "core/SwatchLineModel.h"

int TSwatchLineModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent asks for child rows, and a flat list has none.
    return parent.isValid() ? 0 : static_cast<int>(lines_.Count());
}

QVariant TSwatchLineModel::data(const QModelIndex &index, int role) const
{
    // Rows past the end and roles other than display and edit, such as decoration, get an empty
    // variant.
    if (!index.isValid() || index.row() >= lines_.Count() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return lines_.Text(index.row());
}

template <typename Replace>
bool TSwatchLineModel::Reset(Replace replace)
{
    // The view is told only of a change that happens: a refused one keeps
    // its selection and scroll position.
    TSwatchLines replacement;
    // A failed Assign leaves only the local replacement half-built; lines_ and the view are
    // untouched.
    if (!replace(replacement))
        return false;
    beginResetModel();
    lines_ = std::move(replacement);
    ++revision_;
    endResetModel();
    return true;
}

bool TSwatchLineModel::SetLines(const QStringList &lines, QString *error)
{
    return Reset([&](TSwatchLines &replacement) { return replacement.Assign(lines, error); });
}

bool TSwatchLineModel::SetFileBytes(QByteArray bytes, QString *error)
{
    return Reset([&](TSwatchLines &replacement) { return replacement.Assign(std::move(bytes), error); });
}

TSwatchLines TSwatchLineModel::SetStoredLines(TSwatchLines lines)
{
    beginResetModel();
    // The swap hands the previous lines back by moving them, without copying the block, and it
    // cannot be refused.
    std::swap(lines_, lines);
    ++revision_;
    endResetModel();
    return lines;
}

bool TSwatchLineModel::Insert(int row, const QString &line, QString *error)
{
    // Checked before the view hears of a new row.
    QByteArray bytes;
    // Encode refuses a line break or a character outside code page 950, and CanInsert refuses at
    // kMaxLines. Both run before beginInsertRows, because once that is called the view expects the
    // row.
    if (!TSwatchLines::Encode(line, bytes, error) || !lines_.CanInsert(error))
        return false;
    beginInsertRows({}, row, row);
    lines_.InsertBytes(row, bytes);
    ++revision_;
    endInsertRows();
    return true;
}

bool TSwatchLineModel::Append(const TSwatchLines &lines, QString *error)
{
    if (!lines_.CanInsert(error, lines.Count()))
        return false;
    // With nothing to add, the range would be first..first-1, for example 10..9, which is not a
    // valid row range.
    if (lines.Count() == 0)
        return true;
    const int first = static_cast<int>(lines_.Count());
    // Appending 3 lines to 10 announces rows 10..12.
    beginInsertRows({}, first, first + static_cast<int>(lines.Count()) - 1);
    lines_.Append(lines);
    ++revision_;
    endInsertRows();
    return true;
}

void TSwatchLineModel::Truncate(int count)
{
    // For example, with 5 lines, Truncate(3) removes rows 3..4, and Truncate(5) or more does
    // nothing.
    if (count >= lines_.Count())
        return;
    beginRemoveRows({}, count, static_cast<int>(lines_.Count()) - 1);
    lines_.Truncate(count);
    ++revision_;
    endRemoveRows();
}

void TSwatchLineModel::Remove(int row)
{
    beginRemoveRows({}, row, row);
    lines_.Remove(row);
    ++revision_;
    endRemoveRows();
}

void TSwatchLineModel::Swap(int a, int b)
{
    lines_.Swap(a, b);
    ++revision_;
    // The row count and order of other rows stay the same, so two single-row changes are enough.
    // Rows between a and b are not re-read.
    Q_EMIT dataChanged(index(a), index(a));
    Q_EMIT dataChanged(index(b), index(b));
}

void TSwatchLineModel::Move(int row, int before)
{
    // Qt returns false for a move onto itself (before equal to row or row+1); nothing then changes
    // and the revision stays.
    if (!beginMoveRows({}, row, row, {}, before))
        return;
    lines_.Move(row, before);
    ++revision_;
    endMoveRows();
}
