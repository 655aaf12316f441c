#pragma once
#include <QString>

// The product name: window titles, message-box captions, generated files.
inline QString ProductName() { return QStringLiteral("綺彩匣"); }

// The program's version text.
inline QString ProductVersion() { return QStringLiteral("4.2"); }
