#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
class SingleInstance;

// The single-instance guard while this process holds it.
extern QPointer<SingleInstance> gInstanceMutex;

// One running instance of the program per user: the first start holds the
// guard and brings its window to the front when a later start asks; a later
// start hands over to it and ends as soon as its event loop runs, without a
// window.
class TSingleInstanceRule : public QObject
{
    Q_OBJECT
public:
    // `window` is the window a later start brings to the front.
    explicit TSingleInstanceRule(QWidget *window);

    // Begins taking the guard named `name` in the background, for the
    // Check of the same name to come.
    void Prepare(const QString &name);
    // Takes the guard named `name`, or hands over to its holder. A holder
    // that does not answer is told of in a message box.
    void Check(const QString &name);
    // This process found a running instance and handed over to it.
    bool IsSecondInstance() const { return FSecondInstance; }
    // Gives the guard up, when this process holds it.
    void Release();

private:
    QWidget *const FWindow;
    QPointer<SingleInstance> FGuard;
    bool FSecondInstance = false;
};
