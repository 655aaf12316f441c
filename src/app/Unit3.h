#pragma once
#include <QDialog>
#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QToolButton;
class TShape;

// The about box: product, version, the maker's links and the terms of use.
// Created anew for each showing; it frees itself when closed.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    // Creates a new about box centred on `owner` and shows it modally.
    static void Execute(QWidget *owner);

    QLabel *img1;
    TShape *shpFormFrame;
    QLabel *Comments;
    QLabel *Label1; // mail link
    QLabel *Version;
    QLabel *Label2; // web-site link
    QLabel *ProgramIcon;
    TShape *shpPhotoFrame;
    QPlainTextEdit *Memo1;
    QToolButton *SpeedButton1;

    void FormCreate();
    void OKButtonClick();
    void Label1Click();
    void Label2Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The about box while it is open.
extern QPointer<TAboutBox> AboutBox;
