/*
 * Checks a name character by character, against the forbidden characters or the control
 * characters, and stops at the first match.
 */
#include "core/FileNames.h"

#include <QStringView>

bool HasControlCharacters(const QString &name)
{
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // 0x7F to 0x9F covers DEL and the C1 controls; 0x2028 and 0x2029 are the Unicode line and
        // paragraph separators.
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029)
            return true;
    }
    return false;
}

bool IsValidFileName(const QString &name)
{
    const QStringView forbidden(kForbiddenNameChars);
    for (const QChar c : name) {
        if (forbidden.contains(c))
            return false;
    }
    return true;
}
