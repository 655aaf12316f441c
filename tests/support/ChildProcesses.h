#pragma once
// Processes as the kernel lists them in /proc: this process's children of
// a name, whether a process is still there (running or not yet reaped),
// and the processor time it has had.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>

namespace child_processes {

struct TStat
{
    QByteArray name;  // the first 15 characters of the program's name
    qint64 parent = 0;
    qint64 ticks = 0;  // user and system time, in clock ticks
};

inline bool ReadStat(qint64 pid, TStat &stat)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // pid (name) state parent ... with the name free to hold spaces and
    // brackets: it ends at the last ')'.
    const QByteArray line = file.readAll();
    const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
    if (open < 0 || close < open)
        return false;
    stat.name = line.mid(open + 1, close - open - 1);
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 13)
        return false;
    stat.parent = fields[1].toLongLong();
    stat.ticks = fields[11].toLongLong() + fields[12].toLongLong();
    return true;
}

// This process's children whose program is `program`.
inline QList<qint64> Children(const QByteArray &program)
{
    QList<qint64> found;
    const qint64 self = QCoreApplication::applicationPid();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        TStat stat;
        if (number && ReadStat(pid, stat) && stat.parent == self && program.startsWith(stat.name))
            found << pid;
    }
    return found;
}

inline bool Exists(qint64 pid)
{
    return QFile::exists(QStringLiteral("/proc/%1").arg(pid));
}

inline qint64 ProcessorTicks(qint64 pid)
{
    TStat stat;
    return ReadStat(pid, stat) ? stat.ticks : -1;
}

} // namespace child_processes
