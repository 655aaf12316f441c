#pragma once
#include <QMainWindow>
#include <QPointer>

// The main window: the centre of the program that every other window reaches
// through the global `MainForm`.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // Whatever stands in the HTML field, as "#" and six upper-case hex digits.
    static QString ParseHtmlColor(const QString &text);
};

extern QPointer<TMainForm> MainForm;
