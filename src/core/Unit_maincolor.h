#pragma once
#include <QString>
#include <functional>

#include "core/ColorTypes.h"

// The current colour held in three colour models at once (RGB, HSB, CMYK),
// plus the stateless colour maths and code-text operations every window uses.
class TColorModel
{
public:
    using ChangeHandler = std::function<void(TColorModel *sender)>;

    TColorModel();

    // Fired once after every effective change.
    ChangeHandler OnChange;

    // Single-component setters: store and notify only when the value differs.
    void SetR(int v);
    void SetG(int v);
    void SetB(int v);
    void SetH(int v);
    void SetS(int v);
    void SetBr(int v);
    void SetC(int v);
    void SetM(int v);
    void SetY(int v);
    void SetK(int v);

    // Whole-colour setters: always store, recompute and notify.
    void SetColor(TColor c);
    void SetRGB(int r, int g, int b);
    void SetHSB(int h, int s, int br);
    void SetHex(const QString &rrggbb);

    int GetR() const { return FRed; }
    int GetG() const { return FGreen; }
    int GetB() const { return FBlue; }
    int GetH() const { return FHue; }
    int GetS() const { return FSaturation; }
    int GetBr() const { return FBrightness; }
    int GetC() const { return FCyan; }
    int GetM() const { return FMagenta; }
    int GetY() const { return FYellow; }
    int GetK() const { return FBlack; }
    TColor GetColor() const;
    QString GetHex() const;

    // Hue + 180 with the current saturation and brightness.
    void Complement();

    // Recognises the notations paste accepts; sets the model (one
    // notification) and returns true, or returns false and changes nothing.
    bool ParseColorCode(const QString &text);

    // Stateless colour maths.
    static void SplitColor(TColor c, int &r, int &g, int &b);
    static TColor MakeColor(int r, int g, int b);
    static void RgbToHsb(int r, int g, int b, int &h, int &s, int &br);
    static void HsbToRgb(int h, int s, int br, int &r, int &g, int &b);
    static void RgbToCmyk(int r, int g, int b, int &c, int &m, int &y, int &k);
    static void CmykToRgb(int c, int m, int y, int k, int &r, int &g, int &b);
    static TColor WebSafeColor(TColor c);
    static TColor InvertColor(TColor c);
    static TColor ComplementOf(TColor c);
    static TColor GreyOf(TColor c);

    // Hex text (RRGGBB, red first).
    static bool IsHexText(const QString &text);
    static QString HexOfRGB(int r, int g, int b);
    static QString HexOfColor(TColor c);

private:
    void SetComponent(int &field, int v, void (TColorModel::*recompute)());
    void FromRgb();
    void FromHsb();
    void FromCmyk();
    void Changed();

    int FRed = 0, FGreen = 0, FBlue = 0;
    int FHue = 0, FSaturation = 0, FBrightness = 0;
    int FCyan = 0, FMagenta = 0, FYellow = 0, FBlack = 0;
};
