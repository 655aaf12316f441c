#include "platform/QiApplication.h"

#include <QFont>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>
#include <fontconfig/fontconfig.h>

#include "platform/Dialogs.h"
#include "platform/ProgramStyle.h"
#include "platform/core/Product.h"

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

// Whether a face is installed, by any of its names (fontconfig matches the
// English one whatever the desktop's language). Asked of fontconfig itself:
// the toolkit would first read the whole list of faces.
bool FaceInstalled(const QString &family)
{
    FcPattern *pattern = FcPatternCreate();
    if (!pattern)
        return false;
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
    FcObjectSet *properties = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *fonts = properties ? FcFontList(nullptr, pattern, properties) : nullptr;
    const bool installed = fonts && fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    if (properties)
        FcObjectSetDestroy(properties);
    FcPatternDestroy(pattern);
    return installed;
}

} // namespace

// The windows are laid out for a Traditional Chinese face at 9 points (12
// pixels, a line as tall as its characters): a bitmap face with all of Big5,
// else an outline one. Left to fontconfig, "Sans Serif" sets Latin text in a
// wider face and lines higher, and texts no longer fit their controls.
QFont QiApplication::InterfaceFont()
{
    const QString bitmapFace = QStringLiteral("WenQuanYi Zen Hei Sharp");
    QFont font(bitmapFace, 9);
    font.setFamilies({bitmapFace, QStringLiteral("Noto Sans CJK TC")});
    font.setStyleHint(QFont::SansSerif);
    // Its hand-drawn glyphs, Chinese 12 pixels wide and Latin about half
    // that, show only unsmoothed and fully hinted: smoothing draws the
    // outlines instead, grey and blurred at this size, and lighter hinting
    // spaces the Latin glyphs unevenly.
    if (FaceInstalled(bitmapFace)) {
        font.setStyleStrategy(QFont::NoAntialias);
        font.setHintingPreference(QFont::PreferFullHinting);
    }
    return font;
}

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

    setFont(InterfaceFont());
    // The style the toolkit chose (the desktop's or the one asked for).
    if (QStyle *base = QStyleFactory::create(style()->name()))
        setStyle(new ProgramStyle(base));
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
