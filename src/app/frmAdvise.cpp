/*
 * Builds the fixed advice window: a black base-colour panel, then five suggestion shapes side by
 * side inside a frame shape. No signals are connected, so the colours stay as set here.
 */
#include "app/frmAdvise.h"

#include <QLabel>

#include "platform/Shape.h"
#include "platform/Widgets.h"
#include "platform/WindowBorder.h"

QPointer<TAdviseForm> AdviseForm;

namespace {

// aqua, yellow, purple, maroon, olive
constexpr TColor kSuggestions[] = {0xFFFF00, 0x00FFFF, 0x800080, 0x000080, 0x008080};

} // namespace

TAdviseForm::TAdviseForm(QWidget *parent)
    : QWidget(parent, BorderFlags(TFormBorderStyle::bsToolWindow) | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("AdviseForm"));
    setWindowTitle(QStringLiteral("建議配色工具"));
    setFixedSize(341, 154);

    Label1 = new QLabel(QStringLiteral("基準色"), this);
    Label1->setGeometry(8, 20, 48, 16);
    Panel1 = new TColorPanel(this);
    Panel1->setGeometry(60, 10, 40, 37);
    Panel1->SetColor(0x000000);
    Panel1->setCursor(Qt::PointingHandCursor);
    Panel1->setToolTip(QStringLiteral("按一下更換顏色"));

    Shape1 = new TShape(this);
    Shape1->setGeometry(6, 80, 329, 65);
    Shape1->SetNoFill();
    // The array of member addresses lets one loop create and store Shape2 to Shape6. Shape i sits
    // at x = 10 + 65i, so the fifth spans 270 to 335 and ends at Shape1's right edge (6 + 329).
    TShape **suggestions[] = {&Shape2, &Shape3, &Shape4, &Shape5, &Shape6};
    for (int i = 0; i < 5; ++i) {
        TShape *shape = *suggestions[i] = new TShape(this);
        shape->setGeometry(10 + i * 65, 84, 65, 57);
        shape->SetPen(0x000000, 1, Qt::DotLine);
        shape->SetBrush(kSuggestions[i]);
    }
}
