#pragma once
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QAbstractItemDelegate;
class QAbstractItemView;
class QWidget;

// Looks at a shown window as a user does, at the font in use: whether every
// text its controls show fits inside them, and whether two controls that take
// clicks lie over each other (a click on the one would reach the other).
// Each finding is one line of the report, naming the window, the control, the
// text and the room it needs against the room it has.
class WindowFitReport
{
public:
    // Every text of the window's visible controls: captions, labels, button,
    // check-box and radio texts, edit texts, the lines of combo boxes and of
    // lists drawn by Qt; a word-wrapped label by the height its lines take.
    void CheckTexts(QWidget *window, const QString &where);
    // A list that never holds more lines than it shows: each line whole,
    // none scrolled out of sight.
    void CheckAllLinesShown(QAbstractItemView *list, const QString &where);
    // The window's title bar, as the window manager draws it: the caption at
    // the title font, bold, beside the window icon and the title buttons.
    void CheckCaption(QWidget *window, const QString &where);
    // Visible click-taking controls of one window (in window coordinates,
    // clipped by their parents) that intersect. A control inside another
    // click-taking control is a part of it, not an overlap.
    void CheckOverlaps(QWidget *window, const QString &where);

    bool Empty() const { return findings_.isEmpty(); }
    // Distinct findings: the same cut seen in several states of a window
    // counts once.
    int Count() const { return int(findings_.size()); }
    // One finding a line, with the first state it was seen in and how many
    // more showed it.
    QString Text() const;

    // The controls CheckOverlaps looks at: visible, taking clicks, not part
    // of another such control; each with its rectangle in the window.
    static QList<QPair<QWidget *, QRect>> ClickTakingControls(QWidget *window);
    // Lines drawn by Qt, not by the program's own painting.
    static bool StandardDelegate(const QAbstractItemDelegate *delegate);
    // How a control is named in a finding: its object name, or its class and
    // the nearest named parent.
    static QString NameOf(const QWidget *widget);

private:
    void Cut(const QString &where, const QWidget *widget, const QString &what, const QString &text, QSize needed,
             QSize available);
    void Add(const QString &where, const QString &finding);

    // Each finding, in the order found, with the states it was seen in.
    QStringList findings_;
    QList<QStringList> states_;
};

// The width a title bar needs for `caption`: the caption at the application
// font in bold, and room for the window icon and three title buttons.
int TitleBarWidthNeeded(const QString &caption);
