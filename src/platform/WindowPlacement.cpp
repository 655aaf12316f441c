#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/IniFile.h"

namespace {

const QString kSection = QStringLiteral("note");

QSize ScreenSize()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

// The outer size the window has or, before it was ever sized or shown, the
// size its layout asks for.
QSize WindowSize(const QWidget *window)
{
    if (window->isVisible() || window->testAttribute(Qt::WA_Resized))
        return window->frameGeometry().size();
    return window->sizeHint().expandedTo(window->minimumSize());
}

} // namespace

QPoint CentredPosition(const QWidget *window)
{
    const QSize screen = ScreenSize();
    const QSize size = WindowSize(window);
    return {screen.width() / 2 - size.width() / 2, screen.height() / 2 - size.height() / 2};
}

QPoint PulledOntoScreen(const QWidget *window, QPoint position)
{
    const QSize screen = ScreenSize();
    const QSize size = WindowSize(window);
    if (position.x() + size.width() > screen.width())
        position.setX(screen.width() - size.width());
    if (position.y() + size.height() > screen.height())
        position.setY(screen.height() - size.height());
    return position;
}

void LoadWindowPosition(QWidget *window, const QString &formName, const IniText &settings)
{
    const QPoint centred = CentredPosition(window);
    const QPoint stored(settings.ReadInteger(kSection, formName + u'X', centred.x()),
                        settings.ReadInteger(kSection, formName + u'Y', centred.y()));
    window->move(PulledOntoScreen(window, stored));
}

bool SaveWindowPosition(const QWidget *window, const QString &formName, IniFile &settings)
{
    return settings.WriteInteger(kSection, formName + u'X', window->x())
        && settings.WriteInteger(kSection, formName + u'Y', window->y());
}
