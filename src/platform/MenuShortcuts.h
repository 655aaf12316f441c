#pragma once
#include <QObject>
#include <QPointer>

class QAction;
class QKeyEvent;
class QMenuBar;

// Gives the keys of a menu bar's items precedence over the focused widget's
// own editing keys, in every window of the application. Before a key is
// looked up among the shortcuts, the focused widget may claim it: a line
// edit claims Ctrl+Z (its text undo), Shift+Ins (paste), Ctrl+Ins (copy) and
// more. A key that an item of the bar carries is the program's command
// wherever the caret is, so such claims are refused. Whether the item then
// runs stays the shortcut system's decision: where it cannot (disabled,
// hidden, behind a modal window) the widget still receives the key and
// does its own editing.
class MenuShortcutPriority : public QObject
{
public:
    // Lives as long as the bar.
    explicit MenuShortcutPriority(QMenuBar *bar);

    // The enabled, visible item of the bar or of its menus, at any depth,
    // that carries the key of `event`; null when none does.
    QAction *ItemForKey(const QKeyEvent *event) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QMenuBar> bar_;
};
