#pragma once
#include <QMutex>
#include <QQueue>
#include <QStringList>
#include <QThreadPool>
#include <QWaitCondition>

#include "platform/PictureFile.h"

// A test double for reading picture files: installs itself for its
// lifetime, records the paths asked for and answers from a queue of results
// (an empty queue answers "unreadable"). While held, loads wait half-way
// until released, as a large picture keeps its window waiting.
class ScriptedPictureFiles final : public PictureFileService
{
public:
    ScriptedPictureFiles() : scope_(this) {}
    ~ScriptedPictureFiles() override
    {
        Release();
        QThreadPool::globalInstance()->waitForDone();
    }

    void Answer(const TPictureResult &result)
    {
        QMutexLocker lock(&mutex_);
        answers_.enqueue(result);
    }
    void Hold()
    {
        QMutexLocker lock(&mutex_);
        held_ = true;
    }
    void Release()
    {
        QMutexLocker lock(&mutex_);
        held_ = false;
        released_.wakeAll();
    }
    // The loads that have begun (and, while held, wait).
    QStringList Paths() const
    {
        QMutexLocker lock(&mutex_);
        return paths_;
    }

    TPictureResult Load(const QString &path, qint64, const std::atomic<bool> &) override
    {
        QMutexLocker lock(&mutex_);
        paths_ << path;
        while (held_)
            released_.wait(&mutex_);
        return answers_.isEmpty() ? TPictureResult::Refused(TPictureRefusal::Unreadable) : answers_.dequeue();
    }

private:
    PictureFileServiceScope scope_;
    mutable QMutex mutex_;
    QWaitCondition released_;
    bool held_ = false;
    QQueue<TPictureResult> answers_;
    QStringList paths_;
};
