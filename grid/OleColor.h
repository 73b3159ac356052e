#pragma once
// Colour values of the control's interface (0x00BBGGRR, or 0x800000nn for a
// system colour) as Qt colours.
#include <grid/GridTypes.h>
#include <QColor>

QColor colorFromOle(OLE_COLOR value);
