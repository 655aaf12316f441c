#pragma once
#include <QString>

// Why a file could not be read or written, in the program's language. The
// system's own texts ("No space left on device") are English whatever the
// program speaks, so every reason a file operation reports comes from this
// table: a Traditional Chinese phrase, ending with "。", for each system
// error number a file can fail with, and for any other number a general
// phrase that carries the number.
QString SystemErrorText(int errorNumber);
