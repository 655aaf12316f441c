#pragma once
#include <QPaintDevice>
#include <QPaintEngine>
#include <QStringList>
#include <QWidget>

// A paint device that draws nothing and keeps the texts handed to it: what a
// widget's painting costs in text, independent of how fast the machine is.
class PaintRecorder final : public QPaintDevice
{
public:
    explicit PaintRecorder(QSize size) : size_(size) {}

    // Every text item drawn, in order.
    const QStringList &Texts() const { return engine_.texts; }
    // Paints the widget (as a repaint would) into the recorder.
    void Paint(QWidget *widget)
    {
        engine_.texts.clear();
        widget->render(this, QPoint(), QRegion(), QWidget::DrawChildren);
    }

    QPaintEngine *paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7FFFFFFF;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine final : public QPaintEngine
    {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override { texts.append(item.text()); }
        Type type() const override { return QPaintEngine::User; }

        QStringList texts;
    };

    QSize size_;
    mutable Engine engine_;
};
