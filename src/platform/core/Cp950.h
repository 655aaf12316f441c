#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Code page 950 (Big5, Microsoft's variant): the encoding of every file the
// program reads and writes.
//
// Decoding never fails and encoding gives back the very bytes that were
// decoded: a byte that is not part of a character that maps both ways
// (invalid or truncated codes, the duplicate codes whose character encodes to
// another code) decodes to the lone surrogate U+DC00 + byte, and that
// surrogate encodes back to the byte.

QString Cp950Decode(QByteArrayView bytes);

// Encodes `text`; on a character that code page 950 lacks, returns false with
// `out` empty, a message naming the character and its position in `error`,
// and its UTF-16 index in `errorIndex` (e.g. to select it in an edit).
bool Cp950Encode(QStringView text, QByteArray &out, QString *error = nullptr,
                 qsizetype *errorIndex = nullptr);

bool Cp950CanEncode(QStringView text);
