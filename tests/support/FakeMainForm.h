#pragma once
#include <QList>
#include <QString>

#include <QRect>
#include <array>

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
class FakeMainForm final : public TToolHost
{
public:
    FakeMainForm();
    ~FakeMainForm() override;

    TColorModel model;
    ScriptedMessageBoxes messages;
    ScriptedInputBoxes inputs;
    bool swatchSelected = true;
    bool suppressHistory = false;
    bool colorChangeDone = true;
    struct HistoryCall
    {
        TColor color;
        bool updateLists, notify;
    };
    QList<HistoryCall> historyCalls;
    TColorList *mainList = nullptr;
    QString customCodes[3] = {QStringLiteral("C{C} , M{M} , Y{Y} , K{K}"), QStringLiteral("R{R} , G{G} , B{B}"),
                              QStringLiteral("H{h} , S{s} , B{b}")};

    TColorModel &ColorModel() override { return model; }
    int ShowMessageBox(const QString &text, const QString &caption, int flags) override;
    QString ShowInputBox(const QString &caption, const QString &prompt, const QString &defaultText) override;
    bool HasSwatchSelected() override { return swatchSelected; }
    TColorList *MainSwatchList() override { return mainList; }
    QString CustomCode(int number) override { return customCodes[number - 1]; }
    // A minimal expansion ("{R}", "{G}", "{B}" and "{hR}{hG}{hB}"), enough to
    // see which template and colour a control asked for.
    QString ExpandCustomCode(TColor color, const QString &pattern) override;
    bool SuppressHistory() override { return suppressHistory; }
    void SetSuppressHistory(bool on) override { suppressHistory = on; }
    void SetColorChangeDone(bool done) override { colorChangeDone = done; }
    // Records each call; the colours in order.
    void AddToHistory(TColor color, bool updateLists, bool notify) override;
    bool IsColorDragSource(const QMimeData *data) override;
    TColor GetDragSourceColor(const QMimeData *data) override;

    // ---- the tool windows' host -----------------------------------------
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
    int randomColorCalls = 0;
    TColor currentPanelColor = 0xFFFFFF, gradientBegin = 0, gradientEnd = 0xFFFFFF;
    bool mainWindowEnabled = true;
    int raiseCalls = 0;
    QRect mainWindowFrame{100, 100, 400, 400};
    QWindow *mainWindowHandle = nullptr;
    int customCodeIndex = 1;
    ScriptedFileDialogs fileDialogs;
    TFileDialog openDialog{TFileDialog::Open}, saveDialog{TFileDialog::Save};

    QString ConfigFile() override { return configFile; }
    bool CreateNewSwatch() override;
    void EnterPickMode(QWidget *form, TColorPanel *target) override { pickCalls.append({form, target}); }
    void LeavePickMode(QWidget *caller) override { leavePickCalls.append(caller); }
    void RandomColor() override { ++randomColorCalls; }
    TColor CurrentPanelColor() override { return currentPanelColor; }
    TColor GradientBeginColor() override { return gradientBegin; }
    TColor GradientEndColor() override { return gradientEnd; }
    void SetMainWindowEnabled(bool enabled) override { mainWindowEnabled = enabled; }
    void RaiseMainWindow() override { ++raiseCalls; }
    QRect MainWindowFrame() override { return mainWindowFrame; }
    QWindow *MainWindowHandle() override { return mainWindowHandle; }
    int CustomCodeIndex() const override { return customCodeIndex; }
    void SetCustomCodeIndex(int index) override { customCodeIndex = index; }
    void SetCustomCode(int number, const QString &code) override { customCodes[number - 1] = code; }
    // Counts the calls and refreshes the colour information window's
    // follower, as the main window does.
    void RefreshColorInfoForm() override;
    int colorInfoRefreshes = 0;
    TFileDialog &OpenDialog() override { return openDialog; }
    TFileDialog &SaveDialog() override { return saveDialog; }
    void SetFollower(TFollowerKind kind, const void *owner, std::function<void()> refresh) override;
    void ClearFollower(TFollowerKind kind, const void *owner) override;

    // The colour history as the history window sees it: the entries live in
    // `historyEntries` while no window list is attached; the history box is
    // `historyBox` with `historyBoxIndex` chosen.
    QStringList historyEntries;
    TColorList *historyWindowList = nullptr;
    int historyMax = 20;
    int historyPosition = -1;
    QStringList historyBox;
    int historyBoxIndex = -1;
    bool historyNavigating = false;

    void AttachHistoryWindow(TColorList *list) override;
    void DetachHistoryWindow(const TColorList *list, const QStringList &entries) override;
    int HistoryMaxCount() override { return historyMax; }
    void SetHistoryMaxCount(int count) override { historyMax = count; }
    int HistoryPosition() override { return historyPosition; }
    void SetHistoryPosition(int position) override { historyPosition = position; }
    void ShowHistoryInBox(int selected) override;
    void SetHistoryNavigating(bool on) override { historyNavigating = on; }

    // What the main window does after a new current colour: refreshes the
    // registered followers in their order.
    void Broadcast();
    bool HasFollower(TFollowerKind kind) const { return bool(followers_[size_t(kind)].refresh); }

private:
    struct Registration
    {
        const void *owner = nullptr;
        std::function<void()> refresh;
    };
    std::array<Registration, kFollowerKinds> followers_;
    TMainFormServices *previous_;
    TToolHost *previousHost_;
};
