#include "app/ApplicationHints.h"

#include <QApplication>
#include <QEvent>
#include <QToolTip>

namespace {

// Swallows every tool-tip request while hints are off; installed on the
// application once, the first time hints are switched.
class HintFilter : public QObject
{
public:
    using QObject::QObject;
    bool on = true;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!on && event->type() == QEvent::ToolTip)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

HintFilter *Filter()
{
    static HintFilter *filter = [] {
        auto *f = new HintFilter(qApp);
        qApp->installEventFilter(f);
        return f;
    }();
    return filter;
}

} // namespace

void SetShowHint(bool on)
{
    Filter()->on = on;
    if (!on)
        QToolTip::hideText();
}

bool ShowHint()
{
    return Filter()->on;
}
