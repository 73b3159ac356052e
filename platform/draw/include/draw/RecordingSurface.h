#pragma once
// A surface that draws nothing and writes one line per call, for tests:
// "Name [text] args-in-current-units | args-in-device-pixels".
#include "draw/DrawingSurface.h"

#include <QStringList>

namespace draw {

class RecordingSurface : public DrawingSurface {
public:
    // textDpi: the resolution text is sized and measured at (every surface of the
    // program uses kLayoutDpi).
    explicit RecordingSurface(double dpi = 600.0, double pageWidthInches = 8.5, double pageHeightInches = 11.0,
                              int scaleMode = kInches, double textDpi = kLayoutDpi);
    // Every line recorded so far, oldest first.
    const QStringList& lines() const { return lines_; }
    void clearLines() { lines_.clear(); }

protected:
    QPainter* painter() override { return nullptr; }
    void trace(const QString& line) override { lines_ << line; }

private:
    QStringList lines_;
};

}  // namespace draw
