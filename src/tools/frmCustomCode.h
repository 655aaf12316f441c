#pragma once
#include <QPointer>
#include <QWidget>

#include "tools/ToolWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TShape;

// The custom colour-code editor: the three templates are edited in working
// copies with a preview for the current colour; confirming stores them in
// the main window and in the settings file. The main window is disabled
// while it is open, as under a modal dialog.
class TCustomCodeForm : public TToolWindow<QWidget>
{
    Q_OBJECT
public:
    TCustomCodeForm();

    QComboBox *ComboBox1;
    QLineEdit *edtCode;
    TShape *Shape1;
    QLabel *Label1;
    QListWidget *ListBox1;
    TShape *shp1;
    QLabel *lbl2, *lbl3;
    QPushButton *btn1, *btn2;

    void ComboBox1Change();
    void edtCodeChange();
    void btn1Click();
    void btn2Click();

protected:
    // Centred on the main window at every show.
    void FormShow() override;
    // However it closes, the main window takes input again.
    void FormClose() override;

private:
    // Writes the working copies to the settings file; false (reported)
    // when they cannot be stored.
    bool SaveTemplates(const QStringList &templates);
};

extern QPointer<TCustomCodeForm> CustomCodeForm;
