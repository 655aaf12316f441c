#include "core/SwatchDocument.h"

#include <QDir>

#include "core/SwatchLine.h"
#include "core/SwatchLineModel.h"
#include "platform/core/AppFolder.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/LineFile.h"

TSwatchDocument::TSwatchDocument(TSwatchSaving saving, QObject *parent)
    : QObject(parent)
    , FSaving(saving)
    , FLines(new TSwatchLineModel(this))
{
}

TSwatchDocument::~TSwatchDocument() = default;

// ---- the lines ---------------------------------------------------------------

QAbstractItemModel *TSwatchDocument::Model() const
{
    return FLines;
}

int TSwatchDocument::Count() const
{
    return static_cast<int>(FLines->Lines().Count());
}

QString TSwatchDocument::Line(int index) const
{
    return index >= 0 && index < Count() ? FLines->Lines().Text(index) : QString();
}

QStringList TSwatchDocument::Lines() const
{
    return FLines->Lines().ToStringList();
}

const TSwatchLines &TSwatchDocument::StoredLines() const
{
    return FLines->Lines();
}

quint64 TSwatchDocument::Revision() const
{
    return FLines->Revision();
}

// ---- the file ----------------------------------------------------------------

bool TSwatchDocument::LoadFromFile(const QString &path)
{
    // Read first, replace after: a file that cannot be read must not leave
    // an empty list that the next automatic save would write over it.
    QByteArray bytes;
    QString error;
    if (!ReadFileBytes(path, bytes, &error)) {
        Q_EMIT failed(error);
        return false;
    }
    if (!FLines->SetFileBytes(std::move(bytes), &error)) {
        Q_EMIT failed(QStringLiteral("無法讀取檔案「%1」：%2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    return true;
}

bool TSwatchDocument::SaveToFile(const QString &path)
{
    // The bytes of each line as they were read or made, so a long list is
    // written without encoding its lines again; a link in the swatch folder
    // is never followed out of it.
    AtomicFileWriter file(path, SwatchRootFolder());
    if (!file.Open() || !FLines->Lines().WriteTo([&](QByteArrayView piece) { return file.Write(piece); })
        || !file.Commit()) {
        Q_EMIT failed(file.Error());
        return false;
    }
    return true;
}

// ---- automatic saving --------------------------------------------------------

bool TSwatchDocument::AutoSaves() const
{
    return FSaving == TSwatchSaving::AfterEachEdit && FBulkEdits == 0;
}

void TSwatchDocument::AutoSave()
{
    if (!FFileName.isEmpty() && AutoSaves())
        SaveToFile(FFileName);
}

bool TSwatchDocument::EndBulkEdit()
{
    if (--FBulkEdits > 0)
        return true;
    // The one save of all the edits, as the automatic save would make it.
    const bool saved = FFileName.isEmpty() || !AutoSaves() || SaveToFile(FFileName);
    Q_EMIT bulkEditEnded();
    return saved;
}

TSwatchDocument::BulkEdit::BulkEdit(TSwatchDocument &document)
    : document_(&document)
{
    ++document_->FBulkEdits;
}

TSwatchDocument::BulkEdit::~BulkEdit()
{
    Finish();
}

bool TSwatchDocument::BulkEdit::Finish()
{
    if (finished_)
        return true;
    finished_ = true;
    return document_->EndBulkEdit();
}

// ---- edits -------------------------------------------------------------------

bool TSwatchDocument::AddLine(int at, const QString &line)
{
    if (!InsertLine(at, line))
        return false;
    AutoSave();
    return true;
}

void TSwatchDocument::RemoveLine(int line)
{
    FLines->Remove(line);
    AutoSave();
}

void TSwatchDocument::SwapLines(int a, int b)
{
    FLines->Swap(a, b);
    AutoSave();
}

void TSwatchDocument::MoveLine(int line, int before)
{
    FLines->Move(line, before);
    AutoSave();
}

void TSwatchDocument::ClearLines()
{
    FLines->SetLines({});
    AutoSave();
}

void TSwatchDocument::AppendList(const TSwatchLines &from, int selected)
{
    // A copy (it shares the bytes), so that appending a list to itself ends.
    const TSwatchLines lines = from;
    for (qsizetype i = 0; i < lines.Count(); ++i) {
        const QString line = lines.Text(i);
        TColor color;
        if (line.isEmpty())
            continue;
        if (IsSeparatorLine(line))
            AddLine(selected < 0 || selected == Count() - 1 ? -1 : selected + 1, SeparatorLine());
        else if (SwatchLineColor(line, color))
            AddLine(-1, ColorLine(color));
        else if (IsLabelLine(line) || IsDigitsOnly(line))
            AddLine(-1, line);
        else
            AddLine(-1, LabelLine(line));
    }
}

// ---- changes the owner saves -------------------------------------------------

bool TSwatchDocument::InsertLine(int at, const QString &line)
{
    QString error;
    if (!FLines->Insert(at < 0 || at > Count() ? Count() : at, line, &error)) {
        Q_EMIT failed(QStringLiteral("無法加入這一行：%1").arg(error));
        return false;
    }
    return true;
}

bool TSwatchDocument::SetLines(const QStringList &lines)
{
    QString error;
    if (!FLines->SetLines(lines, &error)) {
        Q_EMIT failed(error);
        return false;
    }
    return true;
}

TSwatchLines TSwatchDocument::SetStoredLines(TSwatchLines lines)
{
    return FLines->SetStoredLines(std::move(lines));
}

bool TSwatchDocument::AppendLines(const TSwatchLines &lines)
{
    QString error;
    if (!FLines->Append(lines, &error)) {
        Q_EMIT failed(error);
        return false;
    }
    return true;
}

void TSwatchDocument::TruncateLines(int count)
{
    FLines->Truncate(count);
}
