#pragma once
#include <QPointer>
#include <QStringList>
#include <QStyle>
#include <QWidget>

#include "core/ColorDocument.h"
#include "core/ColorTypes.h"
#include "core/SwatchDocument.h"
#include "core/SwatchLines.h"

class QAction;
class QMenu;
class QMimeData;
class QPainter;
class QScrollArea;
class TColorBlockView;
class TColorListView;
class TSelectionFrame;

// The display style that shows the list as a grid of colour cells.
inline constexpr int kBlockViewStyle = 4;

// The state a drag is in when it is over the list box.
enum class TDragState
{
    Enter,
    Leave,
    Move
};

// A swatch list on the screen: the lines of its document (TSwatchDocument),
// each a colour, a separator or a text label, shown in one of nine display
// styles (style 4 is the block view), with their selection, drag and drop and
// menus. The document holds the lines and the file and saves after each edit
// (`saving`); what fails there, and the questions before a deletion, are
// told here.
class TColorList : public QWidget
{
    Q_OBJECT
public:
    explicit TColorList(QWidget *parent = nullptr, TSwatchSaving saving = TSwatchSaving::AfterEachEdit);
    ~TColorList() override;

    // Components.
    TColorListView *ListBox;
    QScrollArea *ScrollBox1;
    TColorBlockView *Image1;
    TSelectionFrame *Shape1;
    QMenu *PopupMenu1;
    QAction *N1;
    QAction *N2;
    QAction *N7;
    QAction *N8;
    QAction *N4;
    QAction *N5;
    QAction *N9;
    QMenu *PopupMenu2;
    QAction *Delete1;
    QAction *N12;
    QAction *CtrlUp1;
    QAction *CtrlDown1;
    QAction *N11;

    // The owner's marker (the main swatch list carries 9999, as its list box).
    int Tag = 0;

    // 0..8; 4 is the block view.
    qint16 FDisplayStyle = 1;
    // Colour cells in the block view, counted by PaintBlockView.
    int FCellCount = 0;
    // The line the drop marker was last drawn at (-1 also below the last line).
    int FDropMarkIndex = -1;
    // The selected block-view cell (1-based) and its colour, -1 for none.
    TColor FSelectedCellColor = -1;
    int FSelectedCell = -1;
    bool FHighlightSelection = true;
    // Colours dropped from other controls are taken only while it is set.
    bool FAcceptDrops = false;

    // The document whose custom code templates display styles 6..8 show;
    // without one those styles show no code.
    void SetColorDocument(TColorDocument *document) { FColorDocument = document; }

    // Appends the colour's line at the end, whatever is selected. Values that
    // are not colours (clNone, negative, beyond 0xFFFFFF) are not added.
    void AddColor(TColor color);
    // Inserts "-" after the selected line (at the end without one).
    void AddSeparator();
    // Empty text: asks for a label and inserts it after the selected line;
    // otherwise appends " " + text at the end.
    void AddText(const QString &text);
    // Appends a line exactly as it is given.
    void AppendLine(const QString &line);
    // Appends the lines of `other` as AppendListToMainSwatch describes,
    // each one an edit (TSwatchDocument::AppendList).
    void AppendList(const TColorList &other);
    // Inserts a line before `index`; -1 appends. No save. A line that cannot
    // be stored (a character code page 950 lacks, a line break) is reported
    // and not inserted.
    bool InsertLine(const QString &text, int index);
    // Deletes the line at `index` (block view: the selected cell's line).
    void DeleteSelected(int index, bool ask);
    // The second flag has no effect; it is kept for callers that pass it.
    void ClearAll(bool ask, bool = false);
    // The lines, the file and the automatic save.
    TSwatchDocument &Document() { return *FDocument; }
    const TSwatchDocument &Document() const { return *FDocument; }
    // The file the list saves itself to; the owner sets it.
    const QString &FileName() const { return FDocument->FileName(); }
    void SetFileName(const QString &path) { FDocument->SetFileName(path); }
    // Replaces the lines by the file's; a file that cannot be read leaves the
    // list as it was and is reported. The file name is not changed.
    bool LoadFromFile(const QString &path);
    // Writes all lines; a failure is reported.
    bool SaveToFile(const QString &path);
    void SetDisplayStyle(int style);
    int GetDisplayStyle() const;
    int GetItemIndex() const;
    // Selects the line; an index outside the list clears the selection.
    void SetItemIndex(int index);
    void ClearSelection();
    // Does nothing while a bulk edit of the document holds it off.
    void PaintBlockView();
    // The line of the n-th colour line (1-based); -1 when there is none.
    int CellToLine(int cell) const;
    void PlaceFrame(int cell);
    // Starts dragging the selected line as a colour source.
    void BeginDrag();

    int Count() const;
    QString Line(int index) const;
    QStringList Lines() const;
    // The lines as the list keeps them: the bytes of each, for work on a
    // whole list that needs no line as text.
    const TSwatchLines &StoredLines() const;
    // Grows with every change of the lines: a reader may keep what it read
    // for as long as the revision stays.
    quint64 LinesRevision() const;
    // Appends lines as they are stored (no save; the block view repaints).
    // More lines than a list holds are reported and not appended.
    bool AppendLines(const TSwatchLines &lines);
    // Replaces all lines by lines as they are stored (no save; the block
    // view repaints); returns the lines it had.
    TSwatchLines SetStoredLines(TSwatchLines lines);
    // Keeps the first `count` lines: takes an append back.
    void TruncateLines(int count);
    // Replaces all lines (no save; the block view repaints). Lines that
    // cannot be stored are reported and leave the list as it was.
    bool SetLines(const QStringList &lines);
    // The text drawn for a line in the current display style: the code of a
    // colour, the whole line of a label, nothing for a separator.
    QString LineText(int index) const;

    // Pop-up items.
    void N1Click();
    void N2Click();
    void N7Click();
    void N8Click();
    void N4Click();
    void N5Click();
    void N9Click();
    void N11Click();

    // List box and block view events. A key that is handled is set to 0.
    void ListBoxKeyDown(int &key, Qt::KeyboardModifiers shift);
    void ListBoxContextPopup(const QPoint &mousePos);
    void ListBoxMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &pos);
    // Whether a drop at `pos` would be taken.
    bool ListBoxDragOver(const QMimeData *source, const QPoint &pos, TDragState state, Qt::KeyboardModifiers shift);
    void ListBoxDragDrop(const QMimeData *source, const QPoint &pos, Qt::KeyboardModifiers shift);
    void ListBoxEndDrag();
    void ListBoxDrawItem(QPainter *canvas, int index, const QRect &rect, QStyle::State state);
    void Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

private:
    void BuildMenus();
    QAction *AddItem(QMenu *menu, const QString &caption, void (TColorList::*handler)());
    void RepaintIfBlockView();
    int InsertionPointAfterSelection() const;
    QString ColorCodeText(TColor color) const;
    void Move(bool up);
    bool DropAllowed(const QMimeData *source, Qt::KeyboardModifiers shift) const;
    int LineAt(const QPoint &pos) const;
    void ShowDropMark(int line, const QPoint &pos);
    void HideDropMark();
    void MoveDraggedLine(int line, int target);

    TSwatchDocument *FDocument;
    QPointer<TColorDocument> FColorDocument;
};

// Appends the lines of `list` to `mainList`, the main window's current swatch
// list as AddToCurrentSwatch hands it over: separators after its selected
// line, colours and labels at the end. Lines that already read as labels (a
// leading space) and digit lines that are no colour go in as they stand;
// empty lines are skipped.
void AppendListToMainSwatch(const TColorList *list, TColorList &mainList);
