#pragma once

class QAbstractButton;
class QWidget;

// Esc in a dialog does what its way out does, as on any desktop: the key
// clicks `cancel` (the window's "取消", or its "關閉" where closing is the
// way out), so exactly the button's own handler runs, and nothing happens
// while the button is disabled. A control that uses Esc itself (an open
// list, an item being renamed) keeps it.
void CancelOnEscape(QWidget *window, QAbstractButton *cancel);
