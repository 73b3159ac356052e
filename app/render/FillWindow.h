#pragma once
// Keeping fills bounded by what the page can show. A fill's box may reach far off the
// page (a template column a mile wide, a box corner at -1e308): every fill first cuts
// its box to the page, keeping its pattern anchored where it was, so the work it does
// never exceeds the page's pixels whatever numbers it is handed.

namespace draw {
class DrawingSurface;
}

namespace stratik {

// The smallest step a fill takes between its lines, dots or tiles: one device pixel.
inline constexpr double kMinFillStep = 1.0;

// The surface's page in device pixels, widened by a margin for the pen.
struct PageWindow {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
PageWindow pageWindow(const draw::DrawingSurface& surface);

// Cuts one axis of a box, low..high, to the window's wLow..wHigh. A pattern anchored at
// low with the given period keeps its place: low moves forward only by whole periods
// (period 0: by any amount). False, both left alone, when an edge is not a finite
// number or the span misses the window.
bool cutSpan(double& low, double& high, double wLow, double wHigh, double period = 0);

// cutSpan for both axes of a box in device pixels (x1 <= x2, y1 <= y2) against the page.
bool cutBoxToPage(const draw::DrawingSurface& surface, double& x1, double& y1, double& x2, double& y2,
                  double periodX = 0, double periodY = 0);

// The number of values a, a + step, ... not greater than b (a small tolerance keeps
// the last one when rounding leaves it just past b); 0 when a > b or when a, b or
// step is not finite or step is not above 0. Never above 2^40.
long long stepCount(double a, double b, double step);

// v rounded half to even as a device coordinate, held within +-2^30 (NaN gives 0),
// so that no conversion to int overflows.
int devicePixel(double v);

} // namespace stratik
