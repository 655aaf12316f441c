#pragma once
#include <QProxyStyle>

// The application's style: the toolkit's own, with one change for start-up.
// Every menu bar and tool bar asks for its overflow button's picture ("»")
// when it is made, though the button shows only when the bar is too narrow
// for its items; the picture is a PNG file, and the first picture read in a
// run makes the toolkit look through all its picture-format plug-ins. Here
// the picture is read the first time it is drawn or measured.
class ProgramStyle final : public QProxyStyle
{
public:
    // Takes `base`, the style it changes.
    explicit ProgramStyle(QStyle *base);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
