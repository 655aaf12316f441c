#include "tools/Autochangact.h"

#include "core/Hsb_function.h"
#include "core/SwatchLine.h"
#include "core/Unit_blind.h"
#include "core/Unit_maincolor.h"

int WorkH = 0, WorkS = 0, WorkB = 0;
int WorkRed = 0, WorkGreen = 0, WorkBlue = 0;

namespace {

void Load(TWorkColor &work, TColor color)
{
    TColorModel::SplitColor(color, work.Red, work.Green, work.Blue);
    TColorModel::RgbToHsb(work.Red, work.Green, work.Blue, work.H, work.S, work.B);
}

TColor Store(const TWorkColor &work)
{
    int r, g, b;
    TColorModel::HsbToRgb(work.H, work.S, work.B, r, g, b);
    return TColorModel::MakeColor(r, g, b);
}

// The actions that set hue, saturation or brightness take the colour once
// through the working values (the complement inside the colour model's own
// operation); the others work on the line's own colour, as the main window's
// conversion commands do: a trip through whole-number HSB before them would
// shift the colour first. Each gets the working values loaded with the
// colour.
using TColorAction = TColor (*)(TWorkColor &work);

TColor Vivid(TWorkColor &work)
{
    work.S = ClampPercent(work.S, 30);
    work.B = 100;
    return Store(work);
}

TColor Steady(TWorkColor &work)
{
    work.S = 35;
    return Store(work);
}

TColor Bright(TWorkColor &work)
{
    work.S = 30;
    work.B = ClampPercent(work.B, 50);
    return Store(work);
}

TColor Dark(TWorkColor &work)
{
    work.B = 35;
    return Store(work);
}

TColor Pastel(TWorkColor &work)
{
    work.S = 20;
    work.B = 90;
    return Store(work);
}

// The colour's own channels, as the working values hold them.
TColor OwnColour(const TWorkColor &work)
{
    return TColorModel::MakeColor(work.Red, work.Green, work.Blue);
}

// Grey (the channels' sum times a third, rounded), inverse, complement (hue
// + 180; a sum of 360 converts as 0) and web-safe: the colour model's own.
template <TColor (*operation)(TColor)>
TColor Converted(TWorkColor &work)
{
    return operation(OwnColour(work));
}

template <TBlindKind kind>
TColor SeenBy(TWorkColor &work)
{
    TColor seen;
    return SimulateColorBlind(seen, OwnColour(work), kind);
}

const TColorAction ColorActions[kBatchActionCount] = {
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

// An action on a line: the line's colour (0 for a line that is no colour)
// through the working values everybody sees.
template <int index>
TColor OnLine(const QString &line)
{
    TColor color = 0;
    if (!SwatchLineColor(line, color))
        color = 0;
    TWorkColor work;
    Load(work, color);
    const TColor result = ColorActions[index](work);
    WorkH = work.H;
    WorkS = work.S;
    WorkB = work.B;
    WorkRed = work.Red;
    WorkGreen = work.Green;
    WorkBlue = work.Blue;
    return result;
}

} // namespace

bool LoadWorkColor(const QString &line)
{
    TColor color = 0;
    const bool isColour = SwatchLineColor(line, color);
    if (!isColour)
        color = 0;
    TWorkColor work;
    Load(work, color);
    WorkRed = work.Red;
    WorkGreen = work.Green;
    WorkBlue = work.Blue;
    WorkH = work.H;
    WorkS = work.S;
    WorkB = work.B;
    return isColour;
}

TColor StoreWorkColor()
{
    TWorkColor work;
    work.H = WorkH;
    work.S = WorkS;
    work.B = WorkB;
    return Store(work);
}

const TBatchAction BatchActions[kBatchActionCount] = {
    &OnLine<0>,  &OnLine<1>,  &OnLine<2>,  &OnLine<3>,  &OnLine<4>,  &OnLine<5>,
    &OnLine<6>,  &OnLine<7>,  &OnLine<8>,  &OnLine<9>,  &OnLine<10>, &OnLine<11>,
    &OnLine<12>, &OnLine<13>, &OnLine<14>, &OnLine<15>, &OnLine<16>,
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

TColor ApplyBatchActionToColor(int index, TColor color, TWorkColor &work)
{
    Load(work, color);
    if (index < 0 || index >= kBatchActionCount)
        return color;
    return ColorActions[index](work);
}
