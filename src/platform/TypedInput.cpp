/*
 * Keeps a line edit to filtered characters: this object, installed on the edit as an event filter,
 * catches key presses, input-method commits and drags before the edit sees them. Keys and commits
 * run their characters through Passed(); the result goes either to the typer callback, when one is
 * given, or on to the edit, unchanged or rewritten.
 */
#include "platform/TypedInput.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

// Parented to the edit, so it is deleted together with it.
TypedInputFilter::TypedInputFilter(QLineEdit *edit, Filter filter, Typer type)
    : QObject(edit)
    , edit_(edit)
    , filter_(std::move(filter))
    , type_(std::move(type))
{
    edit->installEventFilter(this);
}

bool TypedInputFilter::TypesText(const QKeyEvent *key)
{
    // The line edit's own reading of a key: formatting characters always
    // type; with Ctrl (and Shift) nothing else does; otherwise printable
    // and private-use characters do. Alt alone does not stop them.
    const QString text = key->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse || c.isHighSurrogate();
}

QString TypedInputFilter::Passed(const QString &text) const
{
    QString passed;
    // Each character is a copy the filter may change or set to null; for "ab" with 'b' nulled, the
    // result is "a".
    for (QChar c : text) {
        filter_(c);
        if (!c.isNull())
            passed += c;
    }
    return passed;
}

bool TypedInputFilter::KeyPress(QKeyEvent *key)
{
    if (!TypesText(key))
        return false;
    const QString text = key->text();
    const QString passed = Passed(text);
    if (type_) {
        if (!passed.isEmpty())
            type_(passed);
        return true;
    }
    // Nothing was changed, so the edit types the key in its usual way.
    if (passed == text)
        return false;
    // Changed text is inserted here and the key consumed, so the original text is not typed as
    // well; when every character was discarded, nothing is inserted.
    if (!passed.isEmpty())
        edit_->insert(passed);
    return true;
}

bool TypedInputFilter::InputMethod(QEvent *event)
{
    auto *input = static_cast<QInputMethodEvent *>(event);
    const QString commit = input->commitString();
    if (commit.isEmpty())
        return false;
    const QString passed = Passed(commit);
    if (!type_) {
        // Without a typer the commit is rewritten in place, and the event still reaches the edit.
        if (passed != commit)
            input->setCommitString(passed, input->replacementStart(), input->replacementLength());
        return false;
    }
    // The edit still ends the composition (its pre-edit text and any
    // replacement) before the characters are typed.
    QInputMethodEvent rest(input->preeditString(), input->attributes());
    rest.setCommitString(QString(), input->replacementStart(), input->replacementLength());
    QCoreApplication::sendEvent(edit_, &rest);
    if (!passed.isEmpty())
        type_(passed);
    return true;
}

bool TypedInputFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit_) {
        switch (event->type()) {
        case QEvent::KeyPress:
            return KeyPress(static_cast<QKeyEvent *>(event));
        case QEvent::InputMethod:
            return InputMethod(event);
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // Ignored and consumed, so the edit never accepts a drop.
            event->ignore();
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
