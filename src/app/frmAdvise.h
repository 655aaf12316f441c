#pragma once
#include <QPointer>
#include <QWidget>

class QLabel;
class TColorPanel;
class TShape;

// The advice window: a fixed sample of a base colour and five suggested
// colours. It reacts to nothing; closing only hides it, so the window lives
// until the program ends.
class TAdviseForm : public QWidget
{
    Q_OBJECT
public:
    explicit TAdviseForm(QWidget *parent = nullptr);

    QLabel *Label1;
    TShape *Shape1;
    TShape *Shape2;
    TShape *Shape3;
    TShape *Shape4;
    TShape *Shape5;
    TShape *Shape6;
    TColorPanel *Panel1;
};

extern QPointer<TAdviseForm> AdviseForm;
