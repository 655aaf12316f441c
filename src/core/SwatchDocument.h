#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include "core/SwatchLines.h"

class QAbstractItemModel;
class TSwatchLineModel;

// When a swatch list writes itself to its file.
enum class TSwatchSaving
{
    // After each edit, once it has a file name (the main window's list).
    AfterEachEdit,
    // Only when told to (a tool window's list of results).
    OnlyWhenTold,
};

// A swatch list apart from the widget that shows it: its lines, the file it
// is tied to, reading and writing that file, and the rule that saves the
// list after each edit. Views show Model() and make their edits here; what
// fails is told through failed(), for the view to report.
class TSwatchDocument : public QObject
{
    Q_OBJECT
public:
    explicit TSwatchDocument(TSwatchSaving saving = TSwatchSaving::AfterEachEdit, QObject *parent = nullptr);
    ~TSwatchDocument() override;

    // ---- the lines ----
    // One row a line, its text as the display role.
    QAbstractItemModel *Model() const;
    int Count() const;
    // The line's text; empty outside the list.
    QString Line(int index) const;
    QStringList Lines() const;
    const TSwatchLines &StoredLines() const;
    // Grows with every change of the lines.
    quint64 Revision() const;

    // ---- the file ----
    // The file the list saves itself to; its owner sets it, loading does not.
    const QString &FileName() const { return FFileName; }
    void SetFileName(const QString &path) { FFileName = path; }
    // Replaces the lines by the file's. A file that cannot be read leaves
    // the lines as they were.
    bool LoadFromFile(const QString &path);
    // Writes all lines, replacing the file whole: until the new bytes are
    // on the disk the old ones stay, and a link in the swatch folder is
    // followed only to a place inside it.
    bool SaveToFile(const QString &path);

    // ---- automatic saving ----
    // Whether an edit now saves the list (when it has a file name): for a
    // list that saves after each edit, while no bulk edit is open.
    bool AutoSaves() const;
    // Whether a bulk edit holds the views' block repaint off.
    bool RepaintHeld() const { return FBulkEdits > 0; }

    // Holds the automatic save and the views' block repaint off while a
    // batch of edits goes in, and at its end saves the list once, as the
    // automatic save would, and lets the views repaint (bulkEditEnded):
    // however many entries a window adds, the file is written once. Bulk
    // edits nest; the outermost one ends the hold.
    class BulkEdit
    {
    public:
        explicit BulkEdit(TSwatchDocument &document);
        ~BulkEdit();
        BulkEdit(const BulkEdit &) = delete;
        BulkEdit &operator=(const BulkEdit &) = delete;

        // Ends the bulk edit now. False when the save failed (told).
        bool Finish();

    private:
        TSwatchDocument *document_;
        bool finished_ = false;
    };

    // ---- edits: each is followed by the automatic save ----
    // Inserts a line before `at`; -1 or beyond the end appends. A line that
    // cannot be stored (a character code page 950 lacks, a line break) is
    // refused and told.
    bool AddLine(int at, const QString &line);
    void RemoveLine(int line);
    void SwapLines(int a, int b);
    // Moves a line so that it stands before the line now at `before`
    // (Count() for the end).
    void MoveLine(int line, int before);
    void ClearLines();
    // Appends the lines of `from` as the main list takes another list's
    // lines, each one an edit: separators after the line `selected` (at the
    // end with none, or with the last line selected), colours and labels at
    // the end. Lines that already read as labels (a leading space) and digit
    // lines that are no colour go in as they stand; other text becomes a
    // label; empty lines are skipped.
    void AppendList(const TSwatchLines &from, int selected);

    // ---- changes the owner saves itself (no automatic save) ----
    // As AddLine.
    bool InsertLine(int at, const QString &line);
    // Lines that cannot be stored are told and leave the list as it was.
    bool SetLines(const QStringList &lines);
    // Returns the lines it had.
    TSwatchLines SetStoredLines(TSwatchLines lines);
    // More lines than a list holds are told and not appended.
    bool AppendLines(const TSwatchLines &lines);
    // Keeps the first `count` lines: takes an append back.
    void TruncateLines(int count);

Q_SIGNALS:
    // What could not be done (a file not read or written, a line refused),
    // in words for the user.
    void failed(const QString &message);
    // The outermost bulk edit has ended and the list has been saved.
    void bulkEditEnded();

private:
    void AutoSave();
    bool EndBulkEdit();

    const TSwatchSaving FSaving;
    QString FFileName;
    int FBulkEdits = 0;
    TSwatchLineModel *FLines;
};
