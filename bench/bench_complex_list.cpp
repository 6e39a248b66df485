// The complex list with few and with many rows: a full repaint of the same visible area, a
// hot-tracking move, a scroll by one line, and how many widgets the list holds. Counters:
// rows rendered and pixels painted per iteration, widgets in the list.
#include "ComplexList.h"
#include "uItemPanel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

namespace {

constexpr int RowHeight = 40;

// A list that counts what it paints.
class TCountingList : public TOvComplexList {
public:
    using TOvComplexList::TOvComplexList;
    qint64 PaintedPixels = 0;

protected:
    void Paint(QPainter& ACanvas, const QRect& AClipRect) override {
        PaintedPixels += qint64(AClipRect.width()) * AClipRect.height();
        TOvComplexList::Paint(ACanvas, AClipRect);
    }
};

// A row editor like the program's: an item panel with two labels.
QWidget* MakeEditor(TItemPanelState AState) {
    auto* panel = new TItemPanel(nullptr);
    panel->SetState(AState);
    panel->resize(400, RowHeight);
    auto* name = new QLabel(QStringLiteral("Office network"), panel);
    name->setGeometry(48, 5, 300, 18);
    auto* line = new QLabel(QStringLiteral("192.168.1.10 / 255.255.255.0 - eth0"), panel);
    line->setGeometry(48, 23, 300, 14);
    panel->hide();
    return panel;
}

// A shown list of ARows rows, 400 by 300 pixels, with three editors and a selected row.
struct TFixture {
    TCountingList List;
    std::unique_ptr<QWidget> Editors[3];
    qint64 Rendered = 0; // editors asked for while painting

    explicit TFixture(int ARows) {
        Editors[isNormal].reset(MakeEditor(ipsNormal));
        Editors[isHot].reset(MakeEditor(ipsHot));
        Editors[isSelected].reset(MakeEditor(ipsSelected));
        List.OnGetEditor = [this](TObject*, TComplexItem*, TComplexListItemState AState) {
            ++Rendered;
            return Editors[AState].get();
        };
        List.OnGetItemHeight = [](TObject*, TComplexItem*, TComplexListItemState) {
            return RowHeight;
        };
        List.resize(400, 300);
        List.BeginUpdate();
        for (int i = 0; i < ARows; ++i)
            List.Add();
        List.EndUpdate();
        List.SetItemIndex(1);
        List.show();
        QCoreApplication::processEvents();
    }
    ~TFixture() {
        List.Clear(); // gives the live editor back before the editors go
    }

    void Hover(int AY) {
        QMouseEvent event(QEvent::MouseMove, QPointF(100, AY), List.mapToGlobal(QPointF(100, AY)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&List, &event);
        QCoreApplication::processEvents();
    }
    void Reset() {
        Rendered = 0;
        List.PaintedPixels = 0;
    }
    void Report(benchmark::State& AState) {
        AState.counters["rows"] =
            benchmark::Counter(double(Rendered), benchmark::Counter::kAvgIterations);
        AState.counters["pixels"] =
            benchmark::Counter(double(List.PaintedPixels), benchmark::Counter::kAvgIterations);
        AState.counters["widgets"] = double(List.findChildren<QWidget*>().size());
    }
};

void BM_FullRepaint(benchmark::State& AState) {
    TFixture fixture(int(AState.range(0)));
    fixture.Reset();
    for (auto _ : AState)
        fixture.List.repaint();
    fixture.Report(AState);
}
BENCHMARK(BM_FullRepaint)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_HotTrackingMove(benchmark::State& AState) {
    TFixture fixture(int(AState.range(0)));
    fixture.Hover(2 * RowHeight + 10);
    fixture.Reset();
    bool down = true;
    for (auto _ : AState) {
        fixture.Hover((down ? 3 : 2) * RowHeight + 10);
        down = !down;
    }
    fixture.Report(AState);
}
BENCHMARK(BM_HotTrackingMove)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ScrollByALine(benchmark::State& AState) {
    TFixture fixture(int(AState.range(0)));
    TControlScrollBar* bar = fixture.List.VScrollBar();
    fixture.Reset();
    bool down = true;
    for (auto _ : AState) {
        bar->SetPos(bar->Pos() + (down ? bar->LineSize() : -bar->LineSize()));
        QCoreApplication::processEvents();
        down = !down;
    }
    fixture.Report(AState);
}
BENCHMARK(BM_ScrollByALine)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
