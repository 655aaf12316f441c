#pragma once
#include <QDialog>
#include <QPointer>

#include "tools/ToolWindow.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The batch change: rewrites every colour of the main window's current
// swatch list with one of the actions of Autochangact, after asking, and
// saves the list once. Shown modally.
class TBatchChangeForm : public TToolWindow<QDialog>
{
    Q_OBJECT
public:
    TBatchChangeForm();

    QLabel *Label7;
    QComboBox *ComboBox1;    // the actions; none chosen at first
    QLabel *Image1;
    QLabel *LabAutoTip;      // what the chosen action does
    QPlainTextEdit *MoTip;   // hidden: one description per action, in order
    QPushButton *BtnOK;
    QPushButton *BtnCancel;

    void FormCreate();
    void ComboBox1Change();
    void BtnOKClick();
    void BtnCancelClick();

protected:
    // Centred on the main window when it is shown.
    void FormShow() override;
};

// The window while it is open.
extern QPointer<TBatchChangeForm> BatchChangeForm;
