#include "app/InputBoxFrm.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>

#include "platform/core/AppFolder.h"
#include "platform/EscapeKey.h"
#include "platform/core/LineFile.h"
#include "platform/WaitingWindows.h"
#include "platform/WindowBorder.h"

QPointer<TMyInputBox> MyInputBox;

TMyInputBox::TMyInputBox(QWidget *parent)
    : TFormEvents(TFormShow::ProgramShows, parent, BorderFlags(TFormBorderStyle::bsDialog))
    , Label1(new QLabel(this))
    , ComboBox1(new QComboBox(this))
    , SpeedButton8(new QToolButton(this))
    , Button1(new QPushButton(QStringLiteral("確定"), this))
    , Button2(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("MyInputBox"));
    setFixedSize(205, 86);
    Label1->setGeometry(8, 6, 190, 16);
    ComboBox1->setGeometry(8, 25, 164, 22);
    ComboBox1->setEditable(true);
    // The history grows only through OK, and what is typed stays as typed.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setCompleter(nullptr);
    ComboBox1->setMaxVisibleItems(kMaxHistory);
    SpeedButton8->setGeometry(176, 25, 22, 22);
    SpeedButton8->setToolTip(QStringLiteral("清除輸入紀錄"));
    SpeedButton8->setAutoRaise(true);
    Button1->setGeometry(42, 56, 75, 23);
    Button2->setGeometry(123, 56, 75, 23);
    Button1->setDefault(true);
    Button2->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TMyInputBox::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TMyInputBox::Button2Click);
    CancelOnEscape(this, Button2);
    connect(SpeedButton8, &QToolButton::clicked, this, &TMyInputBox::SpeedButton8Click);
}

QString TMyInputBox::HistoryPath()
{
    return AppFolder() + QStringLiteral("type_history.ini");
}

void TMyInputBox::FormShow()
{
    // The style's icon costs a theme lookup of several milliseconds; the box
    // is created at start-up but seldom shown, so it waits until then.
    if (SpeedButton8->icon().isNull())
        SpeedButton8->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    // Closing with the close box or Esc gives nothing, not an older result.
    FInputText.clear();
    QStringList lines;
    // An empty file names no history, so the items in memory stay.
    if (QFileInfo::exists(HistoryPath()) && ReadLineFile(HistoryPath(), lines) && !lines.isEmpty()) {
        // The caller's text stays in the field; only the list is replaced.
        const QString text = ComboBox1->currentText();
        ComboBox1->clear();
        ComboBox1->addItems(lines);
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setEditText(text);
    }
    ComboBox1->setFocus();
}

void TMyInputBox::Button1Click()
{
    const QString text = ComboBox1->currentText();
    if (!text.isEmpty() && !HistoryItems().contains(text)) {
        ComboBox1->insertItem(0, text);
        while (ComboBox1->count() > kMaxHistory)
            ComboBox1->removeItem(ComboBox1->count() - 1);
        SaveHistory();
    }
    FInputText = text;
    ComboBox1->setEditText(QString());
    accept();
}

void TMyInputBox::Button2Click()
{
    FInputText.clear();
    reject();
}

void TMyInputBox::SpeedButton8Click()
{
    const QString text = ComboBox1->currentText();
    ComboBox1->clear();
    ComboBox1->setEditText(text);
    SaveHistory();
}

QStringList TMyInputBox::HistoryItems() const
{
    QStringList items;
    for (int i = 0; i < ComboBox1->count(); ++i)
        items << ComboBox1->itemText(i);
    return items;
}

void TMyInputBox::SaveHistory()
{
    QString error;
    if (!WriteLineFile(HistoryPath(), HistoryItems(), &error, AppFolder()))
        ShowMessageBox(error, QString(), MB_ICONERROR);
}

QString MyInputBoxService::Ask(const QString &caption, const QString &prompt, const QString &defaultText)
{
    if (!MyInputBox)
        MyInputBox = new TMyInputBox;
    MyInputBox->setWindowTitle(caption);
    MyInputBox->Label1->setText(prompt);
    MyInputBox->ComboBox1->setEditText(defaultText);
    RaiseAboveProgram(MyInputBox);
    MyInputBox->exec();
    return MyInputBox->FInputText;
}
