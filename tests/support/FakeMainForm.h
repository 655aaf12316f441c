#pragma once
#include <QList>
#include <QString>

#include <QRect>

#include "core/ColorDocument.h"
#include "core/Unit_maincolor.h"
#include "platform/core/AppFolder.h"
#include "platform/FileDialogs.h"
#include "tools/ToolHost.h"
#include "ScriptedDialogs.h"
#include "ScriptedFileDialogs.h"

// A stand-in main window for testing controls and tool windows without the
// real one. It registers itself for its lifetime, as the colour controls'
// services and as the tool windows' host. Message and input boxes and the
// file dialogs go to the scripted doubles it holds, so tests script and
// read them.
class FakeMainForm final : public TToolHost, public TSettingsService
{
public:
    FakeMainForm();
    ~FakeMainForm() override;

    // The colour document the windows under test show; `model` is its
    // current colour, the marks are its marks.
    TColorDocument document;
    TColorModel &model = document.Model();
    ScriptedMessageBoxes messages;
    ScriptedInputBoxes inputs;
    bool swatchSelected = true;
    bool &suppressHistory = document.FSuppressHistory;
    bool &historyNavigating = document.FHistoryNavigating;
    bool &colorChangeDone = document.FColorChangeDone;
    TColorList *mainList = nullptr;

    int ShowMessageBox(const QString &text, const QString &caption, int flags) override;
    QString ShowInputBox(const QString &caption, const QString &prompt, const QString &defaultText) override;
    bool HasSwatchSelected() override { return swatchSelected; }
    TColorList *MainSwatchList() override { return mainList; }
    bool IsColorDragSource(const QMimeData *data) override;
    TColor GetDragSourceColor(const QMimeData *data) override;

    // ---- the tool windows' host -----------------------------------------
    // The settings file the tool windows read and write (it is their
    // settings service too).
    QString configFile = AppFolder() + QStringLiteral("configs/config.ini");
    // CreateNewSwatch: how often it was asked, and whether the user gives a
    // name (then a list counts as selected).
    int newSwatchCalls = 0;
    bool newSwatchAccepted = false;
    // When set, an accepted CreateNewSwatch also does what the real one does
    // to the main list: writes this file empty, empties the list and points
    // it there.
    QString newSwatchFile;
    struct PickCall
    {
        QWidget *form;
        TColorPanel *target;
    };
    QList<PickCall> pickCalls;
    QList<QWidget *> leavePickCalls;
    TColor currentPanelColor = 0xFFFFFF, gradientBegin = 0, gradientEnd = 0xFFFFFF;
    bool mainWindowEnabled = true;
    int raiseCalls = 0;
    QRect mainWindowFrame{100, 100, 400, 400};
    QWindow *mainWindowHandle = nullptr;
    int customCodeIndex = 1;
    ScriptedFileDialogs fileDialogs;
    TFileDialog openDialog{TFileDialog::Open}, saveDialog{TFileDialog::Save};

    TSettingsService &Settings() override { return *this; }
    QString FileName() override { return configFile; }
    bool CreateNewSwatch() override;
    void EnterPickMode(QWidget *form, TColorPanel *target) override { pickCalls.append({form, target}); }
    void LeavePickMode(QWidget *caller) override { leavePickCalls.append(caller); }
    TColor CurrentPanelColor() override { return currentPanelColor; }
    TColor GradientBeginColor() override { return gradientBegin; }
    TColor GradientEndColor() override { return gradientEnd; }
    void SetMainWindowEnabled(bool enabled) override { mainWindowEnabled = enabled; }
    void RaiseMainWindow() override { ++raiseCalls; }
    QRect MainWindowFrame() override { return mainWindowFrame; }
    QWindow *MainWindowHandle() override { return mainWindowHandle; }
    int CustomCodeIndex() const override { return customCodeIndex; }
    void SetCustomCodeIndex(int index) override { customCodeIndex = index; }
    TFileDialog &OpenDialog() override { return openDialog; }
    TFileDialog &SaveDialog() override { return saveDialog; }
    TColorDocument &ColorDocument() override { return document; }

    // What the main window does after a new current colour: refreshes the
    // followers in their order.
    void Broadcast();
    bool HasFollower(TFollowerKind kind) const { return document.IsFollowed(kind); }

private:
    TMainFormServices *previous_;
    TToolHost *previousHost_;
};
