/*
 * Line files are read by splitting the raw bytes into lines and decoding each through Cp950Decode,
 * and written by encoding each line through Cp950Encode, joining them with CR LF and handing the
 * whole buffer to WriteFileAtomically. Every failure goes through Fail, which fills the optional
 * message and returns false, so each function reports only a bool. WriteLineFile checks and
 * encodes every line before it touches the disk.
 */
#include "platform/LineFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/Cp950.h"

namespace {

bool Fail(QString *error, const QString &message)
{
    // A null `error` drops the message; the false result still reports the failure.
    if (error)
        *error = message;
    return false;
}

QString ReadFailure(const QString &path, const QString &reason)
{
    return QStringLiteral("無法讀取檔案「%1」：%2").arg(QDir::toNativeSeparators(path), reason);
}

QString WriteFailure(const QString &path, const QString &reason)
{
    return QStringLiteral("無法寫入檔案「%1」：%2").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

QList<QByteArray> SplitLineBytes(QByteArrayView bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        // CR LF counts as one break, while a lone CR or LF ends a line by itself; "a\r\nb\rc\n"
        // gives "a", "b", "c", and "a\n\nb" gives "a", "", "b".
        lines.append(bytes.sliced(start, i - start).toByteArray());
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // After a final break `start` equals the size, so no empty line is added; an empty input gives
    // an empty list.
    if (start < bytes.size())
        lines.append(bytes.sliced(start).toByteArray());
    return lines;
}

QByteArray JoinLineBytes(const QList<QByteArray> &lines)
{
    // Each line plus its two line-end bytes, so the append loop never reallocates.
    qsizetype size = 0;
    for (const QByteArray &line : lines)
        size += line.size() + 2;
    QByteArray bytes;
    bytes.reserve(size);
    for (const QByteArray &line : lines) {
        bytes.append(line);
        bytes.append("\r\n", 2);
    }
    return bytes;
}

bool ReadLineFile(const QString &path, QStringList &lines, QString *error)
{
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes, error))
        return false;
    // Cleared only after the read succeeded, so a failed read leaves the caller's list as it was.
    lines.clear();
    const QList<QByteArray> byteLines = SplitLineBytes(bytes);
    lines.reserve(byteLines.size());
    for (const QByteArray &line : byteLines)
        lines.append(Cp950Decode(line));
    return true;
}

bool WriteLineFile(const QString &path, const QStringList &lines, QString *error)
{
    QList<QByteArray> byteLines;
    byteLines.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const auto lineFailure = [&](const QString &reason) {
            // Lines are numbered from 1 in the message.
            return Fail(error, WriteFailure(path, QStringLiteral("第 %1 行%2").arg(i + 1).arg(reason)));
        };
        // Such a line would come back as several lines when read.
        if (line.contains(u'\r') || line.contains(u'\n'))
            return lineFailure(QStringLiteral("含有換行字元。"));
        QByteArray bytes;
        QString reason;
        if (!Cp950Encode(line, bytes, &reason))
            return lineFailure(reason);
        byteLines.append(bytes);
    }
    // Reached only when every line encoded, so a refusal at any line leaves the file untouched.
    return WriteFileAtomically(path, JoinLineBytes(byteLines), error);
}

bool ReadFileBytes(const QString &path, QByteArray &bytes, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Fail(error, ReadFailure(path, QStringLiteral("檔案不存在。")));
    if (info.isDir())
        return Fail(error, ReadFailure(path, QStringLiteral("這是資料夾，不是檔案。")));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(error, ReadFailure(path, file.errorString()));
    bytes = file.readAll();
    // readAll does not report failure itself, so the device error is checked afterwards.
    if (file.error() != QFileDevice::NoError)
        return Fail(error, ReadFailure(path, file.errorString()));
    return true;
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    const QFileInfo target(path);
    if (target.isDir())
        return Fail(error, WriteFailure(path, QStringLiteral("這是資料夾，不是檔案。")));
    // An existing file must be writable itself; a new one needs only a writable folder.
    if (target.exists() && !IsWritableLocation(path))
        return Fail(error, WriteFailure(path, QStringLiteral("檔案為唯讀。")));
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        return Fail(error, WriteFailure(path, QStringLiteral("資料夾不存在。")));
    if (!IsWritableLocation(folder))
        return Fail(error, WriteFailure(path, QStringLiteral("資料夾為唯讀。")));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(error, WriteFailure(path, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        // Discards the temporary file so the target keeps its old contents.
        file.cancelWriting();
        return Fail(error, WriteFailure(path, reason));
    }
    // commit puts the new contents in place of the target; until then the old file is intact.
    if (!file.commit())
        return Fail(error, WriteFailure(path, file.errorString()));
    return true;
}

bool IsWritableLocation(const QString &path)
{
    const QFileInfo info(path);
    return info.isWritable()
        && info.permissions().testAnyFlags(QFileDevice::WriteOwner | QFileDevice::WriteGroup
                                           | QFileDevice::WriteOther);
}
