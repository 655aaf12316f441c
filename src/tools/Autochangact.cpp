#include "tools/Autochangact.h"

#include "core/Hsb_function.h"
#include "core/SwatchLine.h"
#include "core/Unit_blind.h"
#include "core/Unit_maincolor.h"

int WorkH = 0, WorkS = 0, WorkB = 0;
int WorkRed = 0, WorkGreen = 0, WorkBlue = 0;

bool LoadWorkColor(const QString &line)
{
    TColor color = 0;
    const bool isColour = SwatchLineColor(line, color);
    if (!isColour)
        color = 0;
    TColorModel::SplitColor(color, WorkRed, WorkGreen, WorkBlue);
    TColorModel::RgbToHsb(WorkRed, WorkGreen, WorkBlue, WorkH, WorkS, WorkB);
    return isColour;
}

TColor StoreWorkColor()
{
    int r, g, b;
    TColorModel::HsbToRgb(WorkH, WorkS, WorkB, r, g, b);
    return TColorModel::MakeColor(r, g, b);
}

namespace {

// The actions that set hue, saturation or brightness take the colour once
// through the working values (the complement inside the colour model's own
// operation); the others work on the line's own colour, as the main window's
// conversion commands do: a trip through whole-number HSB before them would
// shift the colour first.

// Loads the line, lets `change` set the working hue, saturation and
// brightness, and returns the colour they make.
template <typename Change>
TColor ThroughWork(const QString &line, Change change)
{
    LoadWorkColor(line);
    change();
    return StoreWorkColor();
}

TColor Vivid(const QString &line)
{
    return ThroughWork(line, [] {
        WorkS = ClampPercent(WorkS, 30);
        WorkB = 100;
    });
}

TColor Steady(const QString &line)
{
    return ThroughWork(line, [] { WorkS = 35; });
}

TColor Bright(const QString &line)
{
    return ThroughWork(line, [] {
        WorkS = 30;
        WorkB = ClampPercent(WorkB, 50);
    });
}

TColor Dark(const QString &line)
{
    return ThroughWork(line, [] { WorkB = 35; });
}

TColor Pastel(const QString &line)
{
    return ThroughWork(line, [] {
        WorkS = 20;
        WorkB = 90;
    });
}

// The line's own colour, as the working channels hold it after loading.
TColor OwnColour(const QString &line)
{
    LoadWorkColor(line);
    return TColorModel::MakeColor(WorkRed, WorkGreen, WorkBlue);
}

// Grey (the channels' sum times a third, rounded), inverse, complement (hue
// + 180; a sum of 360 converts as 0) and web-safe: the colour model's own.
template <TColor (*operation)(TColor)>
TColor Converted(const QString &line)
{
    return operation(OwnColour(line));
}

template <TBlindKind kind>
TColor SeenBy(const QString &line)
{
    TColor seen;
    return SimulateColorBlind(seen, OwnColour(line), kind);
}

} // namespace

const TBatchAction BatchActions[kBatchActionCount] = {
    &Vivid,
    &Steady,
    &Bright,
    &Dark,
    &Pastel,
    &Converted<&TColorModel::GreyOf>,
    &Converted<&TColorModel::InvertColor>,
    &Converted<&TColorModel::ComplementOf>,
    &Converted<&TColorModel::WebSafeColor>,
    &SeenBy<1>,  // 紅色盲
    &SeenBy<4>,  // 紅色弱
    &SeenBy<2>,  // 綠色盲
    &SeenBy<5>,  // 綠色弱
    &SeenBy<3>,  // 藍色盲
    &SeenBy<6>,  // 藍色弱
    &SeenBy<7>,  // 典型全色盲
    &SeenBy<8>,  // 非典型全色盲
};

TColor ApplyBatchAction(int index, const QString &line)
{
    TColor color;
    if (!SwatchLineColor(line, color))
        return clNone;
    if (index < 0 || index >= kBatchActionCount)
        return color;
    return BatchActions[index](line);
}
