#pragma once
// The process's memory, for benchmarks that report what an operation takes.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <sys/resource.h>

// The most resident memory the process has had, in MB.
inline double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The resident memory now, in MB.
inline double CurrentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096.0 / (1024 * 1024) : 0;
}
