#pragma once
#include <QString>
#include <QUrl>

// The help menu's commands and the about box's links. Links open in the
// desktop's programs through the replaceable UrlOpener service; whether a
// program took them is not checked.

// The help file "help.chm" in `appPath` (the folder beside the program, with
// a trailing '/'); an error box naming the path when it is missing.
void OpenHelpFile(const QString &appPath);
void OpenHomePage();
// A new mail to the error-report address, with the subject filled in.
void OpenErrorReport();
// A new mail to the maker, without a subject.
void OpenMakerMail();

// The links themselves.
QUrl MailLink(const QString &address, const QString &subject = QString());
