#include "platform/QiApplication.h"

#include <QLibraryInfo>
#include <QTranslator>

#include "platform/Dialogs.h"
#include "platform/Product.h"

namespace {

// The toolkit's own texts (the standard dialogs, their buttons, the edits'
// context menus) in the program's language. Key names stay as printed on
// the keys, "Ctrl+Ins" as the pop-up menus write them beside their items,
// not "Ctrl+插入鍵 (Ins)".
class ToolkitTranslator final : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        if (qstrcmp(context, "QShortcut") == 0)
            return {};
        return QTranslator::translate(context, sourceText, disambiguation, n);
    }
};

} // namespace

QiApplication::QiApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // The name only: a display name would be appended to every window
    // title ("使用小秘訣 — 綺彩匣"), and each caption stands as it is.
    setApplicationName(ProductName());
    setApplicationVersion(ProductVersion());

    auto *toolkit = new ToolkitTranslator(this);
    if (toolkit->load(QStringLiteral("qtbase_zh_TW"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(toolkit);
    else
        delete toolkit;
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
