#include "ToolbarImages.h"

#include <QColor>

namespace preview {
namespace {

constexpr int kSize = 16;

// Each image as 16 rows of 16 pixels; the letters name the colours below.
struct Drawn {
    const char* key;
    const char* themeName;
    const char* themeFallback;  // a second theme name, or null
    const char* mirrorOf;       // the key of the image this one mirrors, or null
    const char* rows[kSize];
};

QRgb colourOf(char c) {
    switch (c) {
    case '#': return qRgba(48, 48, 48, 255);     // outline
    case 'w': return qRgba(255, 255, 255, 255);  // paper
    case 'g': return qRgba(150, 150, 150, 255);  // text lines, printer body
    case 'o': return qRgba(32, 96, 192, 255);    // arrows and signs
    case 'l': return qRgba(168, 208, 240, 255);  // sky
    case 'y': return qRgba(240, 192, 32, 255);   // sun
    case 'G': return qRgba(64, 160, 64, 255);    // hills
    default: return qRgba(0, 0, 0, 0);
    }
}

const Drawn kImages[] = {
    // Previous page: an arrow pointing left.
    {"Left", "go-previous", nullptr, nullptr,
     {"................", "................", "......o.........", ".....oo.........",
      "....ooo.........", "...oooooooooooo.", "..ooooooooooooo.", ".oooooooooooooo.",
      ".oooooooooooooo.", "..ooooooooooooo.", "...oooooooooooo.", "....ooo.........",
      ".....oo.........", "......o.........", "................", "................"}},
    // Next page: the same arrow pointing right.
    {"Right", "go-next", nullptr, "Left", {}},
    // Fit the whole page: a page inside the corners of the view.
    {"Pages", "zoom-fit-page", "zoom-fit-best", nullptr,
     {"oo.##########.oo", "o..#wwwwwwww#..o", "...#wggggggw#...", "...#wwwwwwww#...",
      "...#wggggggw#...", "...#wwwwwwww#...", "...#wggggggw#...", "...#wwwwwwww#...",
      "...#wggggggw#...", "...#wwwwwwww#...", "...#wggggggw#...", "...#wwwwwwww#...",
      "...#wggggggw#...", "o..#wwwwwwww#..o", "oo.##########.oo", "................"}},
    // Fit the page width: a page with a double arrow across it.
    {"Width", "zoom-fit-width", nullptr, nullptr,
     {"...##########...", "...#wwwwwwww#...", "...#wggggggw#...", "...#wwwwwwww#...",
      "...#wggggggw#...", ".o.#wwwwwwww#.o.", "oo.#wwwwwwww#.oo", "oooooooooooooooo",
      "oo.#wwwwwwww#.oo", ".o.#wwwwwwww#.o.", "...#wggggggw#...", "...#wwwwwwww#...",
      "...#wggggggw#...", "...#wwwwwwww#...", "...##########...", "................"}},
    // Zoom out: a magnifier with a minus.
    {"ZoomOut", "zoom-out", nullptr, nullptr,
     {"....####........", "..##wwww##......", ".#wwwwwwww#.....", ".#wwwwwwww#.....",
      "#wwwwwwwwww#....", "#wwooooooww#....", "#wwooooooww#....", "#wwwwwwwwww#....",
      ".#wwwwwwww#.....", ".#wwwwwwww#.....", "..##wwww###.....", "....####.###....",
      "..........###...", "...........###..", "............###.", ".............##."}},
    // Zoom in: a magnifier with a plus.
    {"ZoomIn", "zoom-in", nullptr, nullptr,
     {"....####........", "..##wwww##......", ".#wwwwwwww#.....", ".#wwwoowww#.....",
      "#wwwwoowwww#....", "#wwooooooww#....", "#wwooooooww#....", "#wwwwoowwww#....",
      ".#wwwoowww#.....", ".#wwwwwwww#.....", "..##wwww###.....", "....####.###....",
      "..........###...", "...........###..", "............###.", ".............##."}},
    // Zoom choices: a plain magnifier over a page corner.
    {"Zoom", "zoom-original", nullptr, nullptr,
     {"....####........", "..##llll##......", ".#llllllll#.....", ".#llllllll#.....",
      "#llllllllll#....", "#llllllllll#....", "#llllllllll#....", "#llllllllll#....",
      ".#llllllll#.....", ".#llllllll#.....", "..##llll###.....", "....####.###....",
      "..........###...", "...........###..", "............###.", ".............##."}},
    // Print: a printer with a sheet coming out.
    {"Print", "document-print", nullptr, nullptr,
     {"................", "....########....", "....#wwwwww#....", "....#wggggw#....",
      "....#wwwwww#....", ".##############.", "#gggggggggggggg#", "#gggggggggggoog#",
      "#gggggggggggggg#", "#gggggggggggggg#", "#ggg########ggg#", ".##g#wwwwww#g##.",
      "....#wggggw#....", "....#wwwwww#....", "....########....", "................"}},
    // Save as JPEG: a picture of a landscape.
    {"SaveJPG", "image-x-generic", "document-save-as", nullptr,
     {"................", "################", "#llllllllllllll#", "#lllllllllyyyll#",
      "#llllllllyyyyyl#", "#lllllllllyyyll#", "#lllGllllllllll#", "#llGGGlllllllll#",
      "#lGGGGGlllGllll#", "#GGGGGGGlGGGlll#", "#GGGGGGGGGGGGGl#", "#GGGGGGGGGGGGGG#",
      "#GGGGGGGGGGGGGG#", "################", "................", "................"}},
};

const Drawn* find(const QString& key) {
    for (const Drawn& d : kImages)
        if (key == QLatin1String(d.key)) return &d;
    return nullptr;
}

QImage render(const Drawn& d) {
    if (d.mirrorOf) return render(*find(QLatin1String(d.mirrorOf))).mirrored(true, false);
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) image.setPixel(x, y, colourOf(d.rows[y][x]));
    return image;
}

}  // namespace

QImage drawnToolbarImage(const QString& imageKey) {
    const Drawn* d = find(imageKey);
    return d ? render(*d) : QImage();
}

QIcon toolbarIcon(const QString& imageKey) {
    const Drawn* d = find(imageKey);
    if (!d) return {};
    QIcon drawn(QPixmap::fromImage(render(*d)));
    if (d->themeFallback) drawn = QIcon::fromTheme(QString::fromLatin1(d->themeFallback), drawn);
    return QIcon::fromTheme(QString::fromLatin1(d->themeName), drawn);
}

}  // namespace preview
