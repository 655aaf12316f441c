#include "app/Unit1.h"

#include "core/Functions.h"
#include "platform/Product.h"

QPointer<TMainForm> MainForm;

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(ProductName());
    resize(640, 480);
}

TMainForm::~TMainForm() = default;

QString TMainForm::ParseHtmlColor(const QString &text)
{
    QString s = AsciiUpperCase(text);
    if (s.isEmpty())
        return QStringLiteral("#000000");
    if (!s.startsWith(u'#'))
        s.prepend(u'#');
    QString result = QStringLiteral("#");
    for (qsizetype i = 1; i < s.size(); ++i) {
        const QChar ch = s.at(i);
        if ((ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'F'))
            result += ch;
    }
    while (result.size() < 7)
        result += u'0';
    return result.left(7);
}
