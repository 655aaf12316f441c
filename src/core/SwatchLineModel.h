#pragma once
#include <QAbstractListModel>
#include <QStringList>

#include "core/SwatchLines.h"

// The lines of a swatch list, as they were read or made; nothing is parsed
// here, the line kinds are decided where a line is drawn or used.
class TSwatchLineModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const TSwatchLines &Lines() const { return lines_; }
    // Grows with every change of the lines.
    quint64 Revision() const { return revision_; }
    // Each refuses, with the lines unchanged, what TSwatchLines refuses.
    bool SetLines(const QStringList &lines, QString *error = nullptr);
    bool SetFileBytes(QByteArray bytes, QString *error = nullptr);
    // Returns the lines it had.
    TSwatchLines SetStoredLines(TSwatchLines lines);
    bool Insert(int row, const QString &line, QString *error = nullptr);
    bool Append(const TSwatchLines &lines, QString *error = nullptr);
    void Remove(int row);
    // Keeps the first `count` lines.
    void Truncate(int count);
    void Swap(int a, int b);
    // Moves a line so that it stands before the line now at `before`
    // (Count() for the end).
    void Move(int row, int before);

private:
    template <typename Replace>
    bool Reset(Replace replace);

    TSwatchLines lines_;
    quint64 revision_ = 0;
};
