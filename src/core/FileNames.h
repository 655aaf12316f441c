#pragma once
#include <QString>

// The characters a swatch list or folder name may not contain, in the order
// they are checked: \ / : * ? " < > |
inline constexpr char16_t kForbiddenNameChars[] = u"\\/:*?\"<>|";

// The refusals of such names in the list-name dialog and the folders window.
inline const QString kControlCharactersInListName = QStringLiteral("色票名稱中不可包含換行、定位字元等控制字元");
inline const QString kControlCharactersInFolderName = QStringLiteral("目錄名稱中不可包含換行、定位字元等控制字元");

// False when `name` contains any forbidden character; an empty name is valid
// (callers test for emptiness themselves, with their own message).
bool IsValidFileName(const QString &name);

// True when `name` holds a control character: a line break, a tab, any other
// C0 or C1 control, or a line or paragraph separator. Such a name makes a
// file that no other program shows well and that the settings file cannot
// remember, so the name dialogs refuse it too.
bool HasControlCharacters(const QString &name);
