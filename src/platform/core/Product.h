#pragma once
#include <QString>

// The product name: window titles, message-box captions, generated files.
inline QString ProductName() { return QStringLiteral("綺彩匣"); }

// The program's version text.
inline QString ProductVersion() { return QStringLiteral("4.2"); }

// The maker's addresses: the home page (also the link in generated colour
// sheets), the mail address on the about box and the address error reports
// go to.
inline QString HomePageUrl() { return QStringLiteral("https://qicaixia.example/"); }
inline QString MakerMailAddress() { return QStringLiteral("author@qicaixia.example"); }
inline QString ErrorReportMailAddress() { return QStringLiteral("bugs@qicaixia.example"); }
// The subject an error report starts with.
inline QString ErrorReportSubject() { return QStringLiteral("綺彩匣錯誤回報"); }
