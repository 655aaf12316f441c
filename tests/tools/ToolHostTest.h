#pragma once
// The ground every tool window's test stands on: the stand-in main window
// with a settings file and a current swatch list of the test's own in a
// temporary folder, and colours written the way the tests think of them.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "FakeMainForm.h"
#include "controls/ColorList_Frame.h"
#include "core/Unit_maincolor.h"

class ToolHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.configFile = dir.filePath(QStringLiteral("config.ini"));
        list.SetFileName(dir.filePath(QStringLiteral("list.color")));
        host.mainList = &list;
    }

    QTemporaryDir dir;
    FakeMainForm host;
    TColorList list;
};

inline TColor Rgb(int r, int g, int b)
{
    return TColorModel::MakeColor(r, g, b);
}

inline TColor Hsb(int h, int s, int br)
{
    int r, g, b;
    TColorModel::HsbToRgb(h, s, br, r, g, b);
    return TColorModel::MakeColor(r, g, b);
}
