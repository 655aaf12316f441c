#pragma once
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

// Helpers for driving the small dialogs as a user would.

// Types `text` into `widget`: ASCII key by key, other characters committed
// through the input method, as a Chinese input method delivers them, and
// control characters (line breaks, tabs...), which no key types, pasted.
inline void TypeText(QWidget *widget, const QString &text)
{
    QString pending;
    const auto commit = [&] {
        if (pending.isEmpty())
            return;
        QInputMethodEvent event;
        event.setCommitString(pending);
        QApplication::sendEvent(widget, &event);
        pending.clear();
    };
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph) {
            commit();
            QGuiApplication::clipboard()->setText(QString(c));
            QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
        } else if (c.unicode() < 0x80) {
            commit();
            QTest::keyClick(widget, c.toLatin1());
        } else {
            pending += c;
        }
    }
    commit();
}

// Replaces the text of a line edit by typing.
inline void ReplaceText(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    TypeText(edit, text);
}

// Runs `act` with the modal dialog once it is up, from inside its modal loop.
inline void WhenModalDialogIsUp(std::function<void(QWidget *)> act)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start(10);
}

inline void Click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}
