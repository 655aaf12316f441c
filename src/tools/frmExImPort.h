#pragma once
#include <QDialog>
#include <QPointer>

#include "tools/ToolWindow.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;

// The export/import wizard: leads the user through a format, a file and, on
// import, the choice between a new swatch list and the current one, then
// writes the current list into the file or reads the file into the list.
// Shown modally.
class TExImPortForm : public TToolWindow<QDialog>
{
    Q_OBJECT
public:
    enum : qint16
    {
        ModeExport = 1,
        ModeImport = 2
    };

    explicit TExImPortForm(qint16 mode);

    // 1 export, 2 import.
    qint16 FMode;

    QStackedWidget *PageControl1;  // pages without tabs: the buttons turn them
    QWidget *TabSheet1, *TabSheet2, *TabSheet3;
    QLabel *Label1, *Label2, *Label3;
    QListWidget *ListBox1;         // the formats
    QLabel *StaticText1;           // the selected format's explanation
    QListWidget *ListExplain;      // hidden: "FORMAT:explanation" lines
    QLineEdit *EditPath;
    QToolButton *SpeedButton1;     // browse
    QRadioButton *RadioButton1;    // a new list
    QRadioButton *RadioButton2;    // append to the current list
    QPushButton *Button1;          // back
    QPushButton *Button2;          // next / finish
    QPushButton *Button3;          // cancel

    void FormShow() override;
    void ListBox1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void SpeedButton1Click();

private:
    QString SelectedFormat() const;
    void NextFromFormatPage();
    void FinishExport();
    void FinishImport();
    // Whether the export may write to `path`; a refusal has been told.
    bool ExportPathAccepted(const QString &path, const QString &listFile);
    void ShowError(const QString &text);

    // The file the save dialog last confirmed: its question about replacing
    // a file covered this path and no other.
    QString FConfirmedPath;
};

// The wizard while it is open.
extern QPointer<TExImPortForm> ExImPortForm;
