#pragma once
// The peer of the drawing benchmarks: a job's calls, recorded once on a
// draw::RecordingSurface, drawn again with the QPainter calls a plain program would
// make (a run of filled dots as round pen tips in one call), on a QPdfWriter or on an
// image. What our surfaces add beyond these calls is what the benchmarks weigh.
#include <QPoint>
#include <QString>
#include <QStringList>

#include <vector>

namespace bench {

// One recorded surface call, in device pixels.
struct RecordedCall {
    QString name;
    QString text;           // Print, RotatedText, PaintPicture, FontName
    std::vector<double> v;  // the values after the name (device pixels where given)
    bool flag = false;      // Box filled with the fore colour; Print that stays on its line
    std::vector<QPoint> points;
};

std::vector<RecordedCall> parseRecording(const QStringList& lines);

// The calls drawn on a QPdfWriter of dpi on letter pages, written to file.
void drawOnPdfWriter(const std::vector<RecordedCall>& calls, const QString& file, int dpi = 600);

// The calls drawn on a 120-dpi letter-sized image, page by page.
void drawOnImage(const std::vector<RecordedCall>& calls);

} // namespace bench
