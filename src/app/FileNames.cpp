/*
 * Checks a name one character at a time and fails on the first character that appears in
 * kForbiddenNameChars.
 */
#include "app/FileNames.h"

#include <QStringView>

bool IsValidFileName(const QString &name)
{
    const QStringView forbidden(kForbiddenNameChars);
    for (const QChar c : name) {
        if (forbidden.contains(c))
            return false;
    }
    return true;
}
