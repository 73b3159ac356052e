// Stores 100 pages of a dense drawing (text and hatch-like line fills) in the preview,
// then pages through them and zooms in five steps. Prints the memory the stored pages
// take against a plain ARGB image per page, and the time per page change and zoom step.
#include "preview/QV_PageView.h"
#include "preview/frmPrintPreview.h"

#include <draw/DrawingSurface.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int kPages = 100;

void drawDensePage(draw::DrawingSurface& s, int page) {
    s.setScaleMode(draw::kInches);
    s.setFontName(QStringLiteral("Arial"));
    s.setFontSize(8);
    s.Box(0.5, 0.5, 8, 10.5);
    for (int row = 0; row < 60; ++row) {
        s.setCurrentX(4.2);
        s.setCurrentY(1 + row * 0.15);
        s.Print(QStringLiteral("Page %1 row %2: silty SAND, fine to medium grained, moist, brown").arg(page).arg(row));
    }
    // Hatch fills: diagonal lines every 5 device pixels over a column of boxes.
    s.setScaleMode(draw::kPixels);
    for (int box = 0; box < 8; ++box) {
        const int top = 120 + box * 140, left = 120, right = 480, bottom = top + 120;
        std::vector<QPoint> outline{{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
        s.Polyline(outline);
        for (int d = 0; d < (right - left) + (bottom - top); d += 5) {
            const int x1 = left + std::max(0, d - (bottom - top)), y1 = bottom - std::min(d, bottom - top);
            const int x2 = left + std::min(d, right - left), y2 = bottom - std::max(0, d - (right - left));
            s.Polyline({{x1, y1}, {x2, y2}});
        }
    }
}

double msPer(QElapsedTimer& t, int count) { return t.nsecsElapsed() / 1e6 / count; }

void trigger(frmPrintPreview& window, const char* key) {
    window.findChild<QAction*>(QLatin1String(key))->trigger();
    window.picture()->repaint();  // paint what the user would see
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QV_PageView control;
    draw::DrawingSurface* surface = control.initialize();
    frmPrintPreview& window = *frmPrintPreview::existing();
    window.resize(1280, 1000);
    QApplication::processEvents();  // the window is exposed, so repaints really paint

    QElapsedTimer t;
    t.start();
    for (int page = 1; page <= kPages; ++page) {
        drawDensePage(*surface, page);
        control.nextpage();
    }
    const double storeMs = msPer(t, kPages);

    qint64 stored = 0;
    for (int page = 1; page <= kPages; ++page) stored += window.page(page).byteSize();
    const double plain = 1020.0 * 1320 * 4 * kPages;

    t.restart();
    for (int page = 1; page <= kPages; ++page) (void)window.page(page).image();
    const double decodeMs = msPer(t, kPages);
    control.setimage();
    window.picture()->repaint();
    t.restart();
    for (int page = 2; page <= kPages; ++page) trigger(window, "Next");
    const double pageMs = msPer(t, kPages - 1);

    t.restart();
    for (int step = 0; step < 5; ++step) trigger(window, "Zoom In");
    const double zoomMs = msPer(t, 5);

    std::printf("stored pages:   %d, %.1f MB (plain ARGB images: %.1f MB, ratio %.3f; target <= 300 MB)\n", kPages,
                stored / 1e6, plain / 1e6, stored / plain);
    std::printf("draw + store:   %.2f ms per page\n", storeMs);
    std::printf("page decode:    %.2f ms\n", decodeMs);
    std::printf("page change:    %.2f ms (target < 50 ms)\n", pageMs);
    std::printf("zoom step:      %.2f ms (target < 50 ms)\n", zoomMs);
    return stored <= 300e6 && pageMs < 50 && zoomMs < 50 ? 0 : 1;
}
