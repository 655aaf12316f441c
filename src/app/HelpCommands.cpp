/*
 * Opens the help file, the home page and mail links through OpenUrl, with MailLink building the
 * mailto links. Only the help file is checked before opening; when it is missing, an error box
 * names its native path.
 */
#include "app/HelpCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QUrlQuery>

#include "platform/Dialogs.h"
#include "platform/core/Product.h"
#include "platform/UrlOpener.h"

void OpenHelpFile(const QString &appPath)
{
    const QString file = appPath + QStringLiteral("help.chm");
    if (QFileInfo(file).isFile())
        OpenUrl(QUrl::fromLocalFile(file));
    else
        ShowMessageBox(QStringLiteral("找不到說明檔!!\n") + QDir::toNativeSeparators(file), ProductName(),
                       MB_ICONERROR);
}

void OpenHomePage()
{
    OpenUrl(QUrl(HomePageUrl()));
}

void OpenErrorReport()
{
    OpenUrl(MailLink(ErrorReportMailAddress(), ErrorReportSubject()));
}

void OpenMakerMail()
{
    OpenUrl(MailLink(MakerMailAddress()));
}

QUrl MailLink(const QString &address, const QString &subject)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    // Without a subject, the link is just the mailto scheme and the address; with one, a single
    // Subject query item is added.
    if (!subject.isEmpty()) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("Subject"), subject);
        url.setQuery(query);
    }
    return url;
}
