#include "platform/QiApplication.h"

#include "platform/Dialogs.h"
#include "platform/Product.h"

QiApplication::QiApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // The name only: a display name would be appended to every window
    // title ("使用小秘訣 — 綺彩匣"), and each caption stands as it is.
    setApplicationName(ProductName());
    setApplicationVersion(ProductVersion());
}

bool QiApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportException(std::current_exception());
        return false;
    }
}

void QiApplication::ReportException(std::exception_ptr exception)
{
    QString message;
    if (exception) {
        try {
            std::rethrow_exception(exception);
        } catch (const std::exception &e) {
            message = QString::fromUtf8(e.what());
        } catch (...) {
        }
    }
    if (message.isEmpty())
        message = QStringLiteral("發生未預期的錯誤。");
    ShowMessageBox(message, ProductName(), MB_ICONERROR);
}
