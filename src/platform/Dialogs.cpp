#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>

#include "platform/core/Product.h"
#include "platform/WaitingWindows.h"

namespace {

QMessageBox::Icon IconFor(int flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons ButtonsFor(int flags)
{
    switch (flags & MB_BUTTONMASK) {
    case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

// Every line of the text stays one line, as the messages were written: Qt
// would wrap anything wider than half the screen, and a Chinese sentence
// breaks anywhere. Only a line wider than the screen is still wrapped.
void KeepLinesWhole(QMessageBox &box, const QString &text)
{
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    box.ensurePolished();
    const QFontMetrics metrics(label->font());
    int widest = 0;
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const QScreen *screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() * 4 / 5 : widest;
    // One pixel more: the advance is rounded, and a line one pixel short wraps.
    label->setMinimumWidth(std::min(widest + 1, room));
}

// The box is at least as wide as its title bar needs. The window manager
// draws the caption in a title font of its own, often bold, beside the
// window icon and its buttons; Qt allows the caption only 50 pixels more,
// and a three-character caption ended in "…". The text's column takes the
// extra room.
void KeepCaptionWhole(QMessageBox &box)
{
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label || !box.layout())
        return;
    QFont title = box.font();
    title.setBold(true);
    const QFontMetrics metrics(title);
    // The caption a quarter wider than the bold text, the icon, three
    // buttons and the margins each about two lines high.
    const int needed = metrics.horizontalAdvance(box.windowTitle()) * 5 / 4 + 10 * metrics.height();
    box.layout()->invalidate();
    const int width = box.layout()->totalMinimumSize().width();
    if (width < needed)
        label->setMinimumWidth(std::max(label->minimumWidth(), label->minimumSizeHint().width()) + needed - width);
}

class QtMessageBoxes final : public MessageBoxService
{
public:
    int Show(const QString &text, const QString &caption, int flags) override
    {
        QMessageBox box(IconFor(flags), MessageBoxCaption(caption), text, ButtonsFor(flags),
                        DialogOwner());
        // Qt's own button texts are English unless translations are loaded.
        const struct
        {
            QMessageBox::StandardButton button;
            const char16_t *label;
            int result;
        } buttons[] = {
            {QMessageBox::Ok, u"確定", IDOK},
            {QMessageBox::Cancel, u"取消", IDCANCEL},
            {QMessageBox::Yes, u"是(&Y)", IDYES},
            {QMessageBox::No, u"否(&N)", IDNO},
        };
        for (const auto &b : buttons) {
            if (QAbstractButton *button = box.button(b.button))
                button->setText(QString::fromUtf16(b.label));
        }
        // The first button is the default one, as on the system the program
        // was made for.
        box.setDefaultButton(box.button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);
        KeepLinesWhole(box, text);
        KeepCaptionWhole(box);
        RaiseAboveProgram(&box);
        box.exec();
        const QMessageBox::StandardButton chosen = box.standardButton(box.clickedButton());
        for (const auto &b : buttons) {
            if (b.button == chosen)
                return b.result;
        }
        return IDCANCEL;
    }
};

class QtInputBoxes final : public InputBoxService
{
public:
    QString Ask(const QString &caption, const QString &prompt, const QString &defaultText) override
    {
        QInputDialog dialog(DialogOwner());
        dialog.setWindowTitle(caption);
        dialog.setLabelText(prompt);
        dialog.setTextValue(defaultText);
        dialog.setOkButtonText(QStringLiteral("確定"));
        dialog.setCancelButtonText(QStringLiteral("取消"));
        RaiseAboveProgram(&dialog);
        return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
    }
};

ServiceSlot<MessageBoxService> installedMessageBoxes;
ServiceSlot<InputBoxService> installedInputBoxes;

} // namespace

MessageBoxService &MessageBoxes()
{
    static QtMessageBoxes qtMessageBoxes;
    return installedMessageBoxes.Or(qtMessageBoxes);
}

InputBoxService &InputBoxes()
{
    static QtInputBoxes qtInputBoxes;
    return installedInputBoxes.Or(qtInputBoxes);
}

MessageBoxService *SetMessageBoxService(MessageBoxService *service)
{
    return installedMessageBoxes.Install(service);
}

InputBoxService *SetInputBoxService(InputBoxService *service) { return installedInputBoxes.Install(service); }

QString MessageBoxCaption(const QString &caption) { return caption.isEmpty() ? ProductName() : caption; }

int ShowMessageBox(const QString &text, const QString &caption, int flags)
{
    return MessageBoxes().Show(text, caption, flags);
}

QString InputBox(const QString &caption, const QString &prompt, const QString &defaultText)
{
    return InputBoxes().Ask(caption, prompt, defaultText);
}
