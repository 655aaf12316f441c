#pragma once
#include <QString>

// The characters a swatch list or folder name may not contain, in the order
// they are checked: \ / : * ? " < > |
inline constexpr char16_t kForbiddenNameChars[] = u"\\/:*?\"<>|";

// False when `name` contains any forbidden character; an empty name is valid
// (callers test for emptiness themselves, with their own message).
bool IsValidFileName(const QString &name);
