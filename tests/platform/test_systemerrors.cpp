// The reasons a file operation gives, in the program's words: one phrase
// for each system error a file can fail with, a general one with the number
// for the rest, and the readers that pass them on.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

#include "platform/core/LineFile.h"
#include "platform/PictureFile.h"
#include "platform/core/SystemErrors.h"

namespace {

// Pairs an errno value with the exact phrase expected for it.
struct Phrase
{
    int errorNumber;
    const char16_t *text;
};

// Every entry needs its own distinct phrase, a Chinese sentence ending in the ideographic full
// stop, so any errno added here must also be known to SystemErrorText.
const Phrase kPhrases[] = {
    {ENOSPC, u"磁碟空間不足。"},
    {EACCES, u"沒有存取的權限。"},
    {EPERM, u"不允許這項操作。"},
    {EROFS, u"檔案系統為唯讀。"},
    {ENOENT, u"找不到檔案或資料夾。"},
    {ENAMETOOLONG, u"檔名或路徑太長。"},
    {EISDIR, u"這是資料夾，不是檔案。"},
    {ENOTDIR, u"路徑中有一項不是資料夾。"},
    {ELOOP, u"連結的層次太多。"},
    {EDQUOT, u"已超過磁碟配額。"},
    {EIO, u"磁碟讀寫時發生錯誤。"},
    {EFBIG, u"檔案太大。"},
    {EOVERFLOW, u"檔案太大，無法處理。"},
    {EMLINK, u"連結的數目太多。"},
    {ENOMEM, u"記憶體不足。"},
    {EMFILE, u"程式開啟的檔案太多。"},
    {ENFILE, u"系統開啟的檔案太多。"},
    {EEXIST, u"檔案已經存在。"},
    {EXDEV, u"無法在不同的磁碟之間搬移檔案。"},
    {EBUSY, u"檔案或裝置正在使用中。"},
    {ETXTBSY, u"檔案正在被執行，無法寫入。"},
    {ENOTEMPTY, u"資料夾不是空的。"},
    {EINVAL, u"這個磁碟不接受這個檔名或這項操作。"},
    {EOPNOTSUPP, u"檔案系統不支援這項操作。"},
    {EINTR, u"操作被中斷。"},
    {EAGAIN, u"資源暫時無法使用，請稍後再試。"},
    {ENXIO, u"裝置或位址不存在。"},
    {ENODEV, u"找不到裝置。"},
    {ENOMEDIUM, u"磁碟機中沒有媒體。"},
    {ENOTCONN, u"與檔案所在位置的連線已中斷。"},
    {ESTALE, u"網路上的檔案已失效。"},
    {ETIMEDOUT, u"操作逾時。"},
    {ENOLCK, u"無法鎖定檔案。"},
    {EUCLEAN, u"檔案系統已損壞，需要檢查。"},
};

// Counts as Chinese when there are no Latin letters and the text ends with '。'. Digits are
// allowed, so the general phrase with its error number still passes.
bool IsChineseSentence(const QString &text)
{
    return !text.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))) && text.endsWith(u'。');
}

} // namespace

TEST(SystemErrors, EachFileFailureHasItsOwnChinesePhrase)
{
    QStringList seen;
    for (const Phrase &p : kPhrases) {
        const QString text = SystemErrorText(p.errorNumber);
        EXPECT_EQ(text, QString::fromUtf16(p.text)) << "errno " << p.errorNumber;
        EXPECT_TRUE(IsChineseSentence(text)) << text.toStdString();
        // Comparing with Qt's message shows the text comes from the program's own table, not from
        // the system message passed through.
        EXPECT_NE(text, qt_error_string(p.errorNumber));
        // The running list catches two errno values that share a phrase.
        EXPECT_FALSE(seen.contains(text)) << "said twice: " << text.toStdString();
        seen << text;
    }
}

TEST(SystemErrors, AnyOtherNumberGetsTheGeneralPhraseWithTheNumber)
{
    // EPROTO and EHOSTUNREACH are real errno values outside the table, and 4242 is none at all;
    // 4242, for example, gives "發生系統錯誤（錯誤碼 4242）。".
    for (const int number : {EPROTO, EHOSTUNREACH, 4242}) {
        const QString text = SystemErrorText(number);
        EXPECT_EQ(text, QStringLiteral("發生系統錯誤（錯誤碼 %1）。").arg(number));
        EXPECT_TRUE(IsChineseSentence(text)) << text.toStdString();
    }
}

// What reading gives for each kind of place that is no readable file.
TEST(SystemErrors, ReadersPassTheSystemsReasonOn)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.color"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("255\r\n65280\r\n");
    }
    const QString loop = dir.filePath(QStringLiteral("loop"));
    // A symlink that points at itself, so opening it fails with ELOOP.
    ASSERT_TRUE(QFile::link(loop, loop));

    const struct
    {
        const char *what;
        QString path;
        qint64 limit;
        int errorNumber;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("missing.color")), 1000, ENOENT},
        {"folder", dir.path(), 1000, EISDIR},
        {"a file taken for a folder", file + QStringLiteral("/x.color"), 1000, ENOTDIR},
        {"name too long", dir.filePath(QString(300, u'a')), 1000, ENAMETOOLONG},
        {"link to itself", loop, 1000, ELOOP},
        {"file beyond the limit", file, 11, EFBIG},
        {"endless device", QStringLiteral("/dev/zero"), 1 << 20, kNotARegularFile},
        {"file at the limit", file, 12, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes;
        EXPECT_EQ(ReadFileBytesWithin(c.path, c.limit, bytes), c.errorNumber);
        // On any failure the output buffer stays empty.
        EXPECT_EQ(bytes, c.errorNumber == 0 ? QByteArray("255\r\n65280\r\n") : QByteArray());
        // Only the cases that fail on opening or reading are also checked through the picture
        // loader.
        if (c.errorNumber == 0 || c.errorNumber == EFBIG || c.errorNumber == kNotARegularFile)
            continue;
        // A picture that cannot be read says why, in the program's words.
        const TPictureResult picture = LoadPictureFile(c.path);
        EXPECT_EQ(picture.Refusal, TPictureRefusal::Unreadable);
        // A fixed prefix plus the errno phrase; a missing file, for example, gives
        // "無法開啟或讀取這個檔案：找不到檔案或資料夾。".
        EXPECT_EQ(picture.Reason(), QStringLiteral("無法開啟或讀取這個檔案：") + SystemErrorText(c.errorNumber));
    }
}
