#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>

#include "tools/ToolWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The caption that puts the swatch name dialog into rename mode; any other
// caption means a new list.
inline const QString kRenameSwatchCaption = QStringLiteral("重新命名色票");

// The swatch name dialog: asks for the name of a new swatch list, or the new
// name of the current one. It proposes a free name, checks the typed one and
// asks before an existing list would be overwritten; the caller reads
// FCancelled, FName and FOverwrite when the modal loop returns.
class TForm3 : public TFormEvents<QDialog>
{
    Q_OBJECT
public:
    // `swatchPath` is the folder of the lists, with a trailing '/';
    // `swatchName` the name of the current list (what a rename starts from).
    TForm3(const QString &swatchPath, const QString &swatchName, QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *Edit1;
    QPushButton *Button1;
    QPushButton *Button2;

    // The accepted name, without ".color".
    QString FName;
    // Ended without an accepted name.
    bool FCancelled = true;
    // A list of the accepted name existed and the user agreed to replace it.
    bool FOverwrite = false;

    void FormShow() override;
    void Button1Click();
    void Button2Click();

private:
    bool IsRenameMode() const;
    QString ListFile(const QString &name) const;
    QString ProposedName() const;

    QString FSwatchPath;
    QString FSwatchName;
};

// The dialog while it is open.
extern QPointer<TForm3> Form3;
