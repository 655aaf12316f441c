#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Text line files in code page 950: lines end at CR LF, LF or CR; a final
// line break adds no empty line; writing puts CR LF after every line and
// replaces the file atomically, so a failure never leaves half a file.
// Every function that can fail returns false and, when `error` is given,
// a message for the user.

// Calls `line` with the start and length of each line of `bytes`, line ends
// left out.
void ForEachLine(QByteArrayView bytes, const std::function<void(qsizetype start, qsizetype length)> &line);

// Splits raw bytes into lines without their line ends.
QList<QByteArray> SplitLineBytes(QByteArrayView bytes);

// The lines with CR LF after each.
QByteArray JoinLineBytes(const QList<QByteArray> &lines);

bool ReadLineFile(const QString &path, QStringList &lines, QString *error = nullptr);

// Refuses, without touching the file, lines that contain a line break or a
// character code page 950 lacks. `linkRoot` as for AtomicFileWriter.
bool WriteLineFile(const QString &path, const QStringList &lines, QString *error = nullptr,
                   const QString &linkRoot = {});

bool ReadFileBytes(const QString &path, QByteArray &bytes, QString *error = nullptr);

// Reads a file's bytes with the system's own calls, so that a failure comes
// with its error number (SystemErrors.h): 0, or the number. A file longer
// than `limit` bytes gives EFBIG, judged by its size before anything is
// read (and by what was read, should it grow meanwhile); only regular files
// are read (see kNotARegularFile). No memory for the bytes gives ENOMEM.
// `bytes` is empty
// after a failure. A path that starts with ':' names one of the program's
// resources, as for QFile.
int ReadFileBytesWithin(const QString &path, qint64 limit, QByteArray &bytes);

// What ReadFileBytesWithin gives for a pipe, a device or a socket: such a
// file is never read, and never opened where it is seen before (opening a
// pipe nobody writes to would wait for ever). Not a system error number.
inline constexpr int kNotARegularFile = -1;

// Replaces (or creates) the file with `bytes` through AtomicFileWriter: on
// any failure the old file stays as it was. A read-only file or folder is
// refused even where the user could override it (root), as the read-only
// attribute is on the system the program was made for.
bool WriteFileAtomically(const QString &path, QByteArrayView bytes, QString *error = nullptr,
                         const QString &linkRoot = {});

// Whether a file or folder may be read or written: the user's access and a
// read (write) permission bit, so that a file nobody may read counts as
// unreadable even for the administrator.
bool IsReadableLocation(const QString &path);
bool IsWritableLocation(const QString &path);
