#pragma once
#include <QDialog>
#include <QPointer>

#include "platform/Dialogs.h"
#include "tools/ToolWindow.h"

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

// The text input box with a typed history: the texts confirmed with OK, newest
// first, kept in "type_history.ini" beside the program. One instance lives
// from start-up to shut-down and is shown modally on demand.
class TMyInputBox : public TFormEvents<QDialog>
{
    Q_OBJECT
public:
    explicit TMyInputBox(QWidget *parent = nullptr);

    // The history file: plain code page 950 lines, at most kMaxHistory.
    static QString HistoryPath();
    static constexpr int kMaxHistory = 20;

    QLabel *Label1;
    QComboBox *ComboBox1;
    QToolButton *SpeedButton8;
    QPushButton *Button1;
    QPushButton *Button2;

    // What the last showing gave: the text confirmed with OK, else empty.
    QString FInputText;

    void FormShow() override;
    void Button1Click();
    void Button2Click();
    void SpeedButton8Click();

private:
    QStringList HistoryItems() const;
    void SaveHistory();
};

extern QPointer<TMyInputBox> MyInputBox;

// The program's input box: sets the caption, the prompt and the text of
// MyInputBox (created when there is none) and shows it modally.
class MyInputBoxService final : public InputBoxService
{
public:
    QString Ask(const QString &caption, const QString &prompt, const QString &defaultText) override;
};
