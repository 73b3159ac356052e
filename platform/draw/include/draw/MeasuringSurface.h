#pragma once
// A surface that draws nothing and records nothing: what a layout measures on before
// the page it is for exists. Text measures on it as on every surface (kLayoutDpi).
#include "draw/DrawingSurface.h"

namespace draw {

class MeasuringSurface : public DrawingSurface {
public:
    MeasuringSurface() : DrawingSurface(kLayoutDpi, 8.5, 11.0, kInches) {}

protected:
    QPainter* painter() override { return nullptr; }
};

}  // namespace draw
