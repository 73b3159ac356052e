#pragma once
// The peer of the drawing benchmarks: a job's calls, recorded once where the job draws
// them, drawn again with the QPainter calls a plain program would make (a run of filled
// dots as round pen tips in one call), on a QPdfWriter or on an image. What our surfaces
// add beyond these calls is what the benchmarks weigh.
#include <draw/RecordingSurface.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryFile>

#include <cstdint>

namespace bench {

// The surface calls the peer draws; Other is any call it has no drawing for.
enum class CallName : std::uint8_t {
    Other, Line, Print, Circle, Box, Arc, Polygon, Polyline, PaintPicture, RotatedText, FontName, FontSize,
    FontBold, FontUnderline, DrawWidth, DrawStyle, ForeColor, FillStyle, FillColor, SetPolyFillMode, NewPage, EndDoc
};

// A job's calls, recorded where the job draws them (the surface's own units and
// resolution) and kept compact in a temporary file, not as text in memory: the deepest
// job makes tens of millions of calls, which as text took 17 GB. The peer reads them
// back from the mapped file, which costs it far less than its drawing.
class CallRecorder : public draw::RecordingSurface {
public:
    explicit CallRecorder(double dpi = 600.0, double pageWidthInches = 8.5, double pageHeightInches = 11.0,
                          int scaleMode = draw::kInches);
    // Ends the recording and maps it for the peer; false (and a message) when the
    // temporary file cannot be written or mapped.
    bool finish();
    // The calls recorded, and the pages begun (NewPage calls).
    std::int64_t calls() const { return calls_; }
    int newPages() const { return newPages_; }
    // The recorded bytes; empty before finish().
    const uchar* data() const { return data_; }
    qint64 size() const { return size_; }

protected:
    void trace(const QString& line) override;

private:
    bool flush();

    QTemporaryFile file_;
    QByteArray pending_;
    bool failed_ = false;
    std::int64_t calls_ = 0;
    int newPages_ = 0;
    const uchar* data_ = nullptr;
    qint64 size_ = 0;
};

// The recorded calls drawn on a QPdfWriter of dpi on letter pages, written to file.
void drawOnPdfWriter(const CallRecorder& calls, const QString& file, int dpi = 600);
// The same, written as the program finishes a PDF it prints: under another name in
// file's folder, synced to disk, renamed over file, and the folder synced, so that a
// power cut leaves the old file or the new one whole. False when a step fails.
bool drawOnPdfWriterDurably(const CallRecorder& calls, const QString& file, int dpi = 600);

// The recorded calls drawn on a 120-dpi letter-sized image, page by page.
void drawOnImage(const CallRecorder& calls);

} // namespace bench
