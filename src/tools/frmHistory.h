#pragma once
#include <QPointer>
#include <QWidget>

#include "core/ColorDocument.h"
#include "tools/ToolWindow.h"

class QComboBox;
class QLabel;
class QToolButton;
class TColorList;
class TToolHost;

// The history window: the colour history of the main window's colour
// document as a swatch list. It shows the document's entries as they change,
// and its edits (delete, clear, move, a lower maximum) go to the document at
// once; a click makes an entry current without recording it again.
class THistoryForm : public TToolWindow<QWidget>
{
    Q_OBJECT
public:
    THistoryForm();

    QLabel *Label1;       // "總數 "
    QComboBox *ComboBox1; // the maximum count, 10 to 50
    TColorList *ColorList1;
    QToolButton *SpeedButton2, *SpeedButton4; // all to the swatch list, close

    void ColorList1ListBoxClick();
    void ComboBox1Change(int index);
    void ColorList1N1Click();
    void ColorList1N2Click();
    void ColorList1N4Click();
    void ColorList1N5Click();
    // A key that is handled is set to 0.
    void ColorList1ListBoxKeyDown(int &key, Qt::KeyboardModifiers shift);
    void SyncHistoryCombo();
    void SpeedButton2Click();
    void SpeedButton4Click();

private:
    void CreateList();
    // The main window this window was opened for, while it is there.
    TToolHost *Host() const;
    // Shows the document's entries anew, none selected, unless the change
    // was this window's own edit.
    void HistoryChanged();
    void ShowEntries();
    // Hands the list's entries, as edited here, to the document with the
    // navigation position `position`.
    void Commit(int position);
    // Makes entry `index` current under the navigation marks: the followers
    // are refreshed, nothing is recorded. False for an entry that is no
    // colour.
    bool MakeCurrent(int index);
    void EditAndSync(void (TColorList::*edit)());

    TToolHost *FHost;
    // The document whose history this window shows; null once it is gone.
    QPointer<TColorDocument> FDocument;
    // The document's entries this list last showed or handed over.
    quint64 FShownRevision = 0;
    bool FCommitting = false;
};

extern QPointer<THistoryForm> HistoryForm;
