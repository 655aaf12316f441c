#include "FakeMainForm.h"

#include "controls/ColorDrag.h"
#include "controls/ColorList_Frame.h"
#include "platform/Dialogs.h"
#include "platform/core/LineFile.h"

FakeMainForm::FakeMainForm()
    : previous_(MainServices())
    , previousHost_(ToolHost())
{
    SetMainServices(this);
    SetToolHost(this);
}

FakeMainForm::~FakeMainForm()
{
    SetToolHost(previousHost_);
    SetMainServices(previous_);
}

bool FakeMainForm::CreateNewSwatch()
{
    ++newSwatchCalls;
    if (!newSwatchAccepted)
        return false;
    swatchSelected = true;
    if (mainList && !newSwatchFile.isEmpty()) {
        WriteLineFile(newSwatchFile, {});
        mainList->SetLines({});
        mainList->SetFileName(newSwatchFile);
    }
    return true;
}

void FakeMainForm::SetFollower(TFollowerKind kind, const void *owner, std::function<void()> refresh)
{
    followers_[size_t(kind)] = {owner, std::move(refresh)};
}

void FakeMainForm::ClearFollower(TFollowerKind kind, const void *owner)
{
    if (followers_[size_t(kind)].owner == owner)
        followers_[size_t(kind)] = {};
}

void FakeMainForm::RefreshColorInfoForm()
{
    ++colorInfoRefreshes;
    if (const auto refresh = followers_[size_t(TFollowerKind::ColorInfo)].refresh)
        refresh();
}

void FakeMainForm::Broadcast()
{
    const auto followers = followers_;
    for (const Registration &registration : followers)
        if (registration.refresh)
            registration.refresh();
}

int FakeMainForm::ShowMessageBox(const QString &text, const QString &caption, int flags)
{
    return ::ShowMessageBox(text, caption, flags);
}

QString FakeMainForm::ShowInputBox(const QString &caption, const QString &prompt, const QString &defaultText)
{
    return InputBox(caption, prompt, defaultText);
}

QString FakeMainForm::ExpandCustomCode(TColor color, const QString &pattern)
{
    int r, g, b;
    TColorModel::SplitColor(color, r, g, b);
    QString s = pattern;
    s.replace(QStringLiteral("{hR}"), QString::asprintf("%02X", r));
    s.replace(QStringLiteral("{hG}"), QString::asprintf("%02X", g));
    s.replace(QStringLiteral("{hB}"), QString::asprintf("%02X", b));
    s.replace(QStringLiteral("{R}"), QString::number(r));
    s.replace(QStringLiteral("{G}"), QString::number(g));
    s.replace(QStringLiteral("{B}"), QString::number(b));
    return s;
}

bool FakeMainForm::IsColorDragSource(const QMimeData *data)
{
    return IsColorDragData(data);
}

TColor FakeMainForm::GetDragSourceColor(const QMimeData *data)
{
    return ColorOfDragData(data);
}

void FakeMainForm::AddToHistory(TColor color, bool updateLists, bool notify)
{
    historyCalls.append({color, updateLists, notify});
}

void FakeMainForm::AttachHistoryWindow(TColorList *list)
{
    historyWindowList = list;
    list->SetLines(historyEntries);
    historyEntries.clear();
}

void FakeMainForm::DetachHistoryWindow(const TColorList *list, const QStringList &entries)
{
    if (!list || list != historyWindowList)
        return;
    historyEntries = entries;
    historyWindowList = nullptr;
}

void FakeMainForm::ShowHistoryInBox(int selected)
{
    historyBox = historyWindowList ? historyWindowList->Lines() : historyEntries;
    historyBoxIndex = selected >= 0 && selected < historyBox.size() ? selected : -1;
}
