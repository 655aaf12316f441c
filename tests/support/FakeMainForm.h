#pragma once
#include <QList>
#include <QString>

#include "controls/MainFormServices.h"
#include "core/Unit_maincolor.h"
#include "ScriptedDialogs.h"

// A stand-in main window for testing controls and tool windows without the
// real one. It registers itself for its lifetime. Message and input boxes go
// to the scripted dialog doubles it holds, so tests script and read them.
class FakeMainForm final : public TMainFormServices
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

private:
    TMainFormServices *previous_;
};
