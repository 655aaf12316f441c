#pragma once
#include <QApplication>
#include <exception>

// The program's application object: named after the product, and the place
// where an exception that escapes an event handler ends. It is shown in a
// message box and the program goes on, so no exception crosses the Qt event
// loop.
class QiApplication : public QApplication
{
    Q_OBJECT
public:
    QiApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The font every window is laid out for.
    static QFont InterfaceFont();

    // Shows what the exception says (a general text when it says nothing)
    // with the product name as caption.
    static void ReportException(std::exception_ptr exception);
};
