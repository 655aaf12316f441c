/*
 * Turns an errno value into a phrase by a linear search of a fixed table.
 */
#include "platform/core/SystemErrors.h"

#include <cerrno>

namespace {

struct TSystemError
{
    int number;
    // A UTF-16 literal ended by its terminating zero, which QString::fromUtf16 reads up to when no
    // length is given.
    const char16_t *text;
};

// What opening, reading, writing, flushing, closing and renaming a file can
// meet, on a local disk, a removable one or a network folder.
constexpr TSystemError kSystemErrors[] = {
    {ENOSPC, u"磁碟空間不足。"},
    {EDQUOT, u"已超過磁碟配額。"},
    {EACCES, u"沒有存取的權限。"},
    {EPERM, u"不允許這項操作。"},
    {EROFS, u"檔案系統為唯讀。"},
    {ENOENT, u"找不到檔案或資料夾。"},
    {ENOTDIR, u"路徑中有一項不是資料夾。"},
    {EISDIR, u"這是資料夾，不是檔案。"},
    {ENAMETOOLONG, u"檔名或路徑太長。"},
    {ELOOP, u"連結的層次太多。"},
    {EMLINK, u"連結的數目太多。"},
    {EIO, u"磁碟讀寫時發生錯誤。"},
    {EFBIG, u"檔案太大。"},
    {EOVERFLOW, u"檔案太大，無法處理。"},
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

} // namespace

QString SystemErrorText(int errorNumber)
{
    // The first matching entry wins, so where two of these macros share one value on a platform,
    // the earlier entry's phrase is given.
    for (const TSystemError &error : kSystemErrors) {
        if (error.number == errorNumber)
            return QString::fromUtf16(error.text);
    }
    // A number with no entry, such as 9999, gets the general phrase with 9999 in place of %1.
    return QStringLiteral("發生系統錯誤（錯誤碼 %1）。").arg(errorNumber);
}
