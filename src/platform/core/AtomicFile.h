#pragma once
#include <QByteArrayView>
#include <QString>

// Replaces a file as a whole. The new bytes go to a temporary file in the
// same folder, written without a buffer of our own so that every failing
// write is seen where it happens, then flushed to the disk, closed and
// renamed over the old file. Until Commit() returns true the old file stays
// byte for byte as it was; whatever fails (a full disk, a read-only folder,
// an I/O error at the final flush) leaves no trace but the message in
// Error(). An uncommitted temporary file is removed by Discard() or the
// destructor.
//
// Links: the write lands where a symbolic link (of the file or of a folder
// on its path) leads, keeping the link. With a `linkRoot`, a link is
// followed only to a place inside that folder; a link that leads elsewhere
// is refused, so a file planted as a link in the program's folders cannot
// make the program write over a file outside them.
class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const QString &path, const QString &linkRoot = {});
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    // Names the temporary file "<file name>.<label>.tmp" instead of a hidden
    // name of the program's own: for files written to the user's folders,
    // where a file left by a crash must say what it is. Before Open().
    void SetTemporaryLabel(const QString &label) { temporaryLabel_ = label; }

    bool Open();
    bool Write(QByteArrayView bytes);
    bool Commit();
    void Discard();

    // A message for the user naming the file and the reason.
    const QString &Error() const { return error_; }

private:
    bool Fail(const QString &reason);
    bool FailWithErrno(int errorNumber);

    QString path_;
    QString linkRoot_;
    QString target_;     // the file the new bytes replace, links followed
    QString temporary_;  // the file being written
    QString temporaryLabel_;
    int fd_ = -1;
    qint64 written_ = 0;
    QString error_;
};

// Removes the temporary files of the program's own writer left in `folder`
// (and its sub-folders) by a process that no longer runs: a save that was
// killed leaves its whole temporary file. Those of a running instance stay.
// Returns how many went.
int RemoveLeftTemporaryFiles(const QString &folder, bool withSubfolders);

// Whether a write to `path` would be refused for a link that leads outside
// `root` (or for links that go round in a circle). A path without links
// never is.
bool LinkLeadsOutside(const QString &path, const QString &root);

// The message for a file that could not be written.
QString FileWriteFailure(const QString &path, const QString &reason);

// Faults injected at the lowest layer, for tests of what a failing disk does
// to the program's writers: the step fails with `errorNumber` (for Write,
// once `afterBytes` bytes of the file have been written). Stays in force
// until cleared with FileFault::None.
enum class FileFault
{
    None,
    Write,
    Sync,
    Close,
    Rename
};
void InjectFileFault(FileFault step, int errorNumber = 0, qint64 afterBytes = 0);
