#pragma once
#include <QObject>
#include <functional>

class QKeyEvent;
class QLineEdit;

// Holds a line edit to the characters its owner lets through, whichever way
// they arrive: each character of a typed key and each character an input
// method commits goes through `filter`, which may change it or set it to
// null to discard it, and text dragged onto the edit is refused. Editing
// keys and Ctrl combinations stay the edit's own, and so does pasting.
// With `type`, the characters that pass are handed to it instead of being
// inserted by the edit. Lives as long as the edit.
class TypedInputFilter : public QObject
{
public:
    using Filter = std::function<void(QChar &)>;
    using Typer = std::function<void(const QString &)>;

    TypedInputFilter(QLineEdit *edit, Filter filter, Typer type = {});

    // Whether a line edit takes the text of this key as typed characters.
    static bool TypesText(const QKeyEvent *key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString Passed(const QString &text) const;
    bool KeyPress(QKeyEvent *key);
    bool InputMethod(QEvent *event);

    QLineEdit *edit_;
    Filter filter_;
    Typer type_;
};
