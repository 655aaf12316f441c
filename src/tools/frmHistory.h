#pragma once
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QToolButton;
class TColorList;
class TToolHost;

// The history window: the colour history as a swatch list. While it is open
// its list holds the history's entries; a click makes an entry current
// without recording it again.
class THistoryForm : public QWidget
{
    Q_OBJECT
public:
    THistoryForm();
    ~THistoryForm() override;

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

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateList();
    // The main window this window's entries belong to, while it is there.
    TToolHost *Host() const;
    // Makes entry `index` current under the navigation marks: the followers
    // are refreshed, nothing is recorded. False for a line that is no colour.
    bool MakeCurrent(int index);
    void EditAndSync(void (TColorList::*edit)());
    void HandBack();

    TToolHost *FHost;
    bool FHandedBack = false;
};

extern QPointer<THistoryForm> HistoryForm;
