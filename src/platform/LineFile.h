#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// Text line files in code page 950: lines end at CR LF, LF or CR; a final
// line break adds no empty line; writing puts CR LF after every line and
// replaces the file atomically, so a failure never leaves half a file.
// Every function that can fail returns false and, when `error` is given,
// a message for the user.

// Splits raw bytes into lines without their line ends.
QList<QByteArray> SplitLineBytes(QByteArrayView bytes);

// The lines with CR LF after each.
QByteArray JoinLineBytes(const QList<QByteArray> &lines);

bool ReadLineFile(const QString &path, QStringList &lines, QString *error = nullptr);

// Refuses, without touching the file, lines that contain a line break or a
// character code page 950 lacks.
bool WriteLineFile(const QString &path, const QStringList &lines, QString *error = nullptr);

bool ReadFileBytes(const QString &path, QByteArray &bytes, QString *error = nullptr);

// Replaces (or creates) the file with `bytes` through QSaveFile. A read-only
// file or folder is refused even where the user could override it (root),
// as the read-only attribute is on the system the program was made for.
bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Whether a file or folder may be written: the user's access and a write
// permission bit.
bool IsWritableLocation(const QString &path);
