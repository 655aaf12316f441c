#include "platform/MenuShortcuts.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

QAction *FindItem(const QList<QAction *> &items, const QKeySequence &key)
{
    for (QAction *item : items) {
        if (!item->isEnabled() || !item->isVisible())
            continue;
        if (QMenu *menu = item->menu()) {
            if (QAction *found = FindItem(menu->actions(), key))
                return found;
        } else if (item->shortcuts().contains(key)) {
            return item;
        }
    }
    return nullptr;
}

} // namespace

MenuShortcutPriority::MenuShortcutPriority(QMenuBar *bar)
    : QObject(bar)
    , bar_(bar)
{
    QCoreApplication::instance()->installEventFilter(this);
}

QAction *MenuShortcutPriority::ItemForKey(const QKeyEvent *event) const
{
    if (!bar_)
        return nullptr;
    // The shortcut system reads a key of the numeric keypad as the same key
    // of the main block when nothing is bound to the keypad's own.
    const QKeySequence key(QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())));
    return FindItem(bar_->actions(), key);
}

bool MenuShortcutPriority::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && ItemForKey(static_cast<QKeyEvent *>(event))) {
        // Refused for the widget and for each parent it would be offered to.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
