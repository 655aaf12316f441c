#pragma once
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "ScriptedDialogs.h"
#include "app/TodayTipForm.h"
#include "app/Unit1.h"
#include "controls/ColorComboBox_Frame.h"
#include "platform/Widgets.h"

// A shown main window with a fresh application folder, and a counter of the
// colour model's notifications.
class MainFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<TMainForm>();
        MainForm = form.get();
        form->show();
        // The first showing opens the tip of the day; tests start without it,
        // and it goes before it can take the focus.
        delete TodayTip.data();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        auto handler = form->FColor.OnChange;
        form->FColor.OnChange = [this, handler](TColorModel *model) {
            ++notifications;
            handler(model);
        };
    }

    void TearDown() override
    {
        form.reset();
    }

    // Replaces the field's text by typing, key by key, as a user does.
    void Type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    QStringList HistoryBox() const
    {
        QStringList items;
        for (int i = 0; i < form->ColorCmbHistory->cmbBox->count(); ++i)
            items << form->ColorCmbHistory->cmbBox->itemText(i);
        return items;
    }

    static QString Dec(TColor c) { return QString::number(c); }

    ScriptedMessageBoxes messages;
    ScriptedInputBoxes inputs;
    std::unique_ptr<TMainForm> form;
    int notifications = 0;
};
