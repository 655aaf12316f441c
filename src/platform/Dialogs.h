#pragma once
#include <QString>

#include "platform/Services.h"

// Message boxes and input boxes go through replaceable services, so that
// tests answer them instead of a user and never wait in a modal loop.

// Message-box flags and results, with the values the program's calls use.
inline constexpr int MB_OK = 0x00;
inline constexpr int MB_OKCANCEL = 0x01;
inline constexpr int MB_YESNOCANCEL = 0x03;
inline constexpr int MB_YESNO = 0x04;
inline constexpr int MB_BUTTONMASK = 0x0F;
inline constexpr int MB_ICONERROR = 0x10;
inline constexpr int MB_ICONQUESTION = 0x20;
inline constexpr int MB_ICONWARNING = 0x30;
inline constexpr int MB_ICONINFORMATION = 0x40;
inline constexpr int MB_ICONMASK = 0xF0;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

class MessageBoxService
{
public:
    virtual ~MessageBoxService() = default;
    // Returns the button chosen (IDOK, IDYES, ...). An empty caption stands
    // for the product name (MessageBoxCaption).
    virtual int Show(const QString &text, const QString &caption, int flags) = 0;
};

class InputBoxService
{
public:
    virtual ~InputBoxService() = default;
    // The text typed, empty when cancelled.
    virtual QString Ask(const QString &caption, const QString &prompt, const QString &defaultText) = 0;
};

// The services in use: Qt dialogs unless a replacement is installed.
MessageBoxService &MessageBoxes();
InputBoxService &InputBoxes();
// Install a replacement (nullptr: the Qt dialogs again); return the previous
// replacement, nullptr when none was installed.
MessageBoxService *SetMessageBoxService(MessageBoxService *service);
InputBoxService *SetInputBoxService(InputBoxService *service);

// The caption a message box shows: the product name for an empty one.
QString MessageBoxCaption(const QString &caption);

int ShowMessageBox(const QString &text, const QString &caption = {}, int flags = MB_OK);
QString InputBox(const QString &caption, const QString &prompt, const QString &defaultText = {});

using MessageBoxServiceScope = ServiceScope<MessageBoxService, SetMessageBoxService>;
using InputBoxServiceScope = ServiceScope<InputBoxService, SetInputBoxService>;
