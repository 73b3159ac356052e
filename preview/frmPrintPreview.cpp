#include "preview/frmPrintPreview.h"

#include "EmptyTrackScrollBar.h"
#include "PagePicture.h"
#include "PageStore.h"
#include "PreviewLayout.h"
#include "ToolbarImages.h"

#include <draw/FontMap.h>
#include <draw/LargeImage.h>
#include <file/ReplaceFile.h>
#include <ui/Dialogs.h>

#include <QAction>
#include <QBackingStore>
#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <future>
#include <system_error>

#include <dlfcn.h>

namespace {

QPointer<frmPrintPreview> g_window;
// The page surface while anyone holds it: a print job may still draw on the
// surface of a window the user closed, and a window made meanwhile uses it too.
std::weak_ptr<draw::PageImageSurface> g_surface;
// A blank page started ahead of the window (see frmPrintPreview::prepare), taken by
// the next window made.
std::future<QImage> g_blank;

// The page surface, made on blank (see startBlankPage) when there is none.
std::shared_ptr<draw::PageImageSurface> pageSurface(std::future<QImage> blank) {
    std::shared_ptr<draw::PageImageSurface> surface = g_surface.lock();
    if (!surface) {
        surface = std::make_shared<draw::PageImageSurface>(0, blank.valid() ? blank.get() : QImage());
        g_surface = surface;
    }
    return surface;
}

// A blank page for a surface to be made, on a thread of its own: fresh memory costs a
// fault a page on first touch, paid here beside the window's own making.
std::future<QImage> startBlankPage() {
    if (!g_surface.expired()) return {};
    if (g_blank.valid()) return std::move(g_blank);
    try {
        return std::async(std::launch::async, [] { return draw::PageImageSurface::blankPage(0); });
    } catch (const std::system_error&) {
        return {};  // no thread: the surface makes its page itself
    }
}

struct ToolbarButton {
    const char* key;
    const char* caption;
    const char* hint;
    const char* image;
};

const ToolbarButton kButtons[] = {
    {"Previous", "Previous", "", "Left"},
    {"Next", "Next", "", "Right"},
    {"Zoom Page", "Fit Page", "", "Pages"},
    {"Zoom Width", "Fit Width", "Zoom to the Page Width", "Width"},
    {"Zoom Out", "Zoom Out", "Zoom Out 20%", "ZoomOut"},
    {"Zoom In", "Zoom In", "Zoom In 20%", "ZoomIn"},
    {"Zoom_Pulldown", "Zoom", "", "Zoom"},
    {"Print", "Print", "Print Document", "Print"},
    {"SaveJPG", "Save JPG", "Save Page to JPG", "SaveJPG"},
};

// The folder of this library, where the save box starts.
QString libraryFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&libraryFolder), &info) == 0 || !info.dli_fname) return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

// A window's backing store is fresh memory at each new size, which its first paint
// would fault in a page at a time: it is sized and backed here, before that paint
// (unless it lies in memory already touched).
void backStoreNow(QWidget& window, const draw::PageToucher& touched) {
    QBackingStore* store = window.backingStore();
    if (!store || !window.isVisible() || window.size().isEmpty()) return;
    if (store->size() != window.size()) store->resize(window.size());
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image) return;
    const QImage& image = *static_cast<QImage*>(device);
    if (!touched.touched(image)) draw::backNow(image);
}

}  // namespace

frmPrintPreview* frmPrintPreview::instance() {
    if (!g_window) g_window = new frmPrintPreview;
    return g_window;
}

frmPrintPreview* frmPrintPreview::existing() { return g_window; }

void frmPrintPreview::prepare() {
    if (!g_window && !g_blank.valid()) g_blank = startBlankPage();
}

frmPrintPreview::frmPrintPreview() : pages_(std::make_unique<preview::PageStore>()) {
    std::future<QImage> blank = startBlankPage();
    setObjectName(QStringLiteral("frmPrintPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setAttribute(Qt::WA_DeleteOnClose);  // the stored pages end with the window
    // Esc closes the window, as its close box does (wherever the focus is in it).
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    escape->setContext(Qt::WindowShortcut);
    addPageKeys();

    picture_ = new PagePicture(this);
    picture_->setObjectName(QStringLiteral("Picture1"));
    hscroll_ = new EmptyTrackScrollBar(Qt::Horizontal, this);
    hscroll_->setObjectName(QStringLiteral("HScroll1"));
    vscroll_ = new EmptyTrackScrollBar(Qt::Vertical, this);
    vscroll_->setObjectName(QStringLiteral("VScroll1"));
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setIconSize(QSize(16, 16));
    toolbar_->setAutoFillBackground(true);  // the page scrolls up under it
    buildToolbar();
    waitcaption_ = new QLabel(QStringLiteral("Please wait - preparing preview"), this);
    waitcaption_->setObjectName(QStringLiteral("waitcaption"));
    waitcaption_->hide();  // its font is found when first shown: a wait before the first page

    connect(hscroll_, &QScrollBar::valueChanged, this,
            [this](int pos) { picture_->move(pictureLeft_ - pos, picture_->y()); });
    connect(vscroll_, &QScrollBar::valueChanged, this, [this](int pos) {
        picture_->move(picture_->x(), toolbar_->height() - pos);
        toolbar_->setFocus();
    });
    picture_->lower();
    toolbar_->setGeometry(0, 0, width(), toolbar_->sizeHint().height());
    // A portrait page until the first layout, so zoom commands before it have a shape.
    pageWidth_ = 8.5 * logicalDpiX();
    pageHeight_ = 11.0 * logicalDpiY();
    picture_->resize(int(pageWidth_), int(pageHeight_));
    surface_ = pageSurface(std::move(blank));
}

frmPrintPreview::~frmPrintPreview() { storeReady(); }

// The pages by keyboard: Page Down and Page Up step as Next and Previous do, Home and
// End go to the first and last page, + and - zoom as the toolbar does, the arrows
// scroll the page (Left and Right step through the pages while the page fits the
// window's width).
void frmPrintPreview::addPageKeys() {
    const auto scrollBy = [](QScrollBar* bar, int steps) {
        bar->setValue(bar->value() + steps * std::max(1, bar->pageStep() / 4));
    };
    const std::pair<QList<QKeySequence>, std::function<void()>> keys[] = {
        {{Qt::Key_PageDown}, [this] { runCommand(QStringLiteral("Next")); }},
        {{Qt::Key_PageUp}, [this] { runCommand(QStringLiteral("Previous")); }},
        {{Qt::Key_Home}, [this] { goToPage(1); }},
        {{Qt::Key_End}, [this] { goToPage(pageMark_ - 1); }},
        {{Qt::Key_Plus, Qt::ShiftModifier | Qt::Key_Plus, Qt::Key_Equal, Qt::KeypadModifier | Qt::Key_Plus},
         [this] { runCommand(QStringLiteral("Zoom In")); }},
        {{Qt::Key_Minus, Qt::KeypadModifier | Qt::Key_Minus}, [this] { runCommand(QStringLiteral("Zoom Out")); }},
        {{Qt::Key_Down}, [this, scrollBy] { scrollBy(vscroll_, 1); }},
        {{Qt::Key_Up}, [this, scrollBy] { scrollBy(vscroll_, -1); }},
        {{Qt::Key_Right},
         [this, scrollBy] {
             if (hscroll_->maximum() > 0) scrollBy(hscroll_, 1);
             else runCommand(QStringLiteral("Next"));
         }},
        {{Qt::Key_Left},
         [this, scrollBy] {
             if (hscroll_->maximum() > 0) scrollBy(hscroll_, -1);
             else runCommand(QStringLiteral("Previous"));
         }},
    };
    for (const auto& [sequences, act] : keys)
        for (const QKeySequence& sequence : sequences) {
            auto* shortcut = new QShortcut(sequence, this);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, act);
            // "+" typed with Shift matches two of them: either does the same.
            connect(shortcut, &QShortcut::activatedAmbiguously, this, act);
        }
}

void frmPrintPreview::goToPage(int pagenum) {
    storeReady();
    if (pagenum < 1 || pagenum > pageMark_ - 1 || pagenum == currentPage_) return;
    showwait(true);
    currentPage_ = pagenum;
    showPage(currentPage_);
    setscrollbars();
    showwait(false);
}

void frmPrintPreview::buildToolbar() {
    for (const ToolbarButton& b : kButtons) {
        const QString key = QString::fromLatin1(b.key);
        auto* action = new QAction(preview::toolbarIcon(QString::fromLatin1(b.image)), QString::fromLatin1(b.caption), this);
        action->setObjectName(key);
        action->setToolTip(*b.hint ? QString::fromLatin1(b.hint) : QString::fromLatin1(b.caption));
        action->setProperty("imageKey", QString::fromLatin1(b.image));
        connect(action, &QAction::triggered, this, [this, key] { runCommand(key); });
        if (key == QLatin1String("Zoom_Pulldown")) {
            auto* menu = new QMenu(this);
            const struct {
                const char* key;
                const char* text;
            } items[] = {{"Zoom_Page", "Whole Page"}, {"Zoom_Width", "Fit Page Width"}};
            for (const auto& item : items) {
                QAction* entry = menu->addAction(QString::fromLatin1(item.text));
                const QString itemKey = QString::fromLatin1(item.key);
                entry->setObjectName(itemKey);
                // Drop-down items neither show the wait message nor lay out the scroll bars.
                connect(entry, &QAction::triggered, this, [this, itemKey] {
                    if (itemKey == QLatin1String("Zoom_Page")) fit(Fit::WholePage);
                    if (itemKey == QLatin1String("Zoom_Width")) fit(Fit::Width);
                });
            }
            action->setMenu(menu);
        }
        toolbar_->addAction(action);
        if (action->menu())
            if (auto* button = qobject_cast<QToolButton*>(toolbar_->widgetForAction(action)))
                button->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

int frmPrintPreview::storedPages() const { return pages_->size(); }

const draw::StoredPage& frmPrintPreview::page(int pagenum) const { return pages_->page(pagenum); }

QImage frmPrintPreview::pageImage(int pagenum) const { return pages_->image(pagenum); }

qsizetype frmPrintPreview::storedBytesInMemory() const { return pages_->bytesInMemory(); }

void frmPrintPreview::setStoredPagesBound(qsizetype bytes) { pages_->setMemoryBound(bytes); }

QWidget* frmPrintPreview::picture() const { return picture_; }

void frmPrintPreview::setupform() {
    storeReady();
    pageMark_ = 0;
    currentPage_ = 1;
    fit_ = Fit::None;  // the surface is shown at the page's size while the job draws
    // Sized to the page in its normal state, then maximised (and shown by showForJob). On
    // screen, the window manager answers each change of state in its own time, and its
    // answers to "normal" and "maximised" asked at once can leave the window laid out at
    // the page's size in a maximised frame: a window maximised on screen stays as it is,
    // and a minimised one is taken off the screen, to be shown again as when first shown.
    if (isVisible() && windowState().testFlag(Qt::WindowMinimized)) {
        hide();
        destroy();  // with the state the display keeps of it
    }
    const bool maximisedOnScreen = isVisible() && windowState().testFlag(Qt::WindowMaximized);
    if (!maximisedOnScreen) setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    const double wInches = orientation_ ? 11.0 : 8.5, hInches = orientation_ ? 8.5 : 11.0;
    // Sized by computation: the page at the screen's resolution plus the scroll bar.
    pageWidth_ = wInches * logicalDpiX();
    pageHeight_ = hInches * logicalDpiY();
    // A window on screen in its normal state keeps the size the user gave it: some window
    // managers (icewm) answer a resize and a maximise asked at once with the maximised
    // frame while Qt keeps the page's size.
    if (!isVisible()) resize(int(pageWidth_) + vscroll_->sizeHint().width(), int(pageHeight_));
    // A new page image only for a new shape: its fresh memory is a wait before the
    // first page of a first preview.
    if (surface_->orientation() != (orientation_ ? 1 : 0)) surface_->setOrientation(orientation_);
    else surface_->clear();
    surface_->setScaleMode(draw::kInches);
    picture_->showLive(&surface_->image());
    pageOnShow_ = 0;
    picture_->resize(int(pageWidth_), int(pageHeight_));
    picture_->move(0, toolbar_->height());
    setscrollbars();
    if (!maximisedOnScreen) setWindowState(windowState() | Qt::WindowMaximized);
    drawgrid();
}

void frmPrintPreview::showForJob() {
    storeReady();
    if (isVisible()) {  // painted before: its store is ready
        // Shown again as when first shown: in front, with the focus.
        raise();
        activateWindow();
        return;
    }
    // The window manager maximises the window a little after it is shown, and the first
    // paint then writes a screenful of fresh memory, which on some (virtual) machines
    // costs several microseconds a 4 kB page. The store is made for the whole screen
    // before the window is mapped, while the display answers at once (a store keeps its
    // memory when it shrinks by less than half, as to the maximised window), and its
    // memory is touched while the job draws; the first event waits for the touch.
    const QSize room = screen() ? screen()->availableGeometry().size() : QSize();
    QBackingStore* store = nullptr;
    if (!room.isEmpty()) {
        create();
        store = backingStore();
        if (store && store->size() != room) store->resize(room);
    }
    show();
    QPaintDevice* device = store && store->size() == room ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return;
    storeTouch_.start(*static_cast<QImage*>(device));
    if (storeTouch_.running()) QCoreApplication::instance()->installEventFilter(this);
}

void frmPrintPreview::storeReady() {
    if (!storeTouch_.running()) return;
    storeTouch_.wait();
    QCoreApplication::instance()->removeEventFilter(this);
}

bool frmPrintPreview::eventFilter(QObject* watched, QEvent* event) {
    // Any event may paint, scroll, resize or close this window.
    storeReady();
    return QWidget::eventFilter(watched, event);
}

void frmPrintPreview::clearPages() {
    pages_->clear();
    pageOnShow_ = 0;
}

void frmPrintPreview::nextpage() {
    // Pages are only those drawn: each one is added after the last, whatever
    // page is on show, so no empty page is kept and none is overwritten.
    pages_->add(*surface_);
    pageMark_ = storedPages() + 1;
    // The first page is shown while the later ones are drawn: the page on show stays.
    if (pageOnShow_ == 0) currentPage_ = pageMark_;
    drawgrid();
    if (pageOnShow_ == 0) picture_->update();
}

void frmPrintPreview::showPage(int pagenum) {
    if (pagenum == pageOnShow_) return;  // a stored page never changes
    picture_->showImage(pageImage(pagenum));
    pageOnShow_ = pagenum >= 1 && pagenum <= storedPages() ? pagenum : 0;
}

void frmPrintPreview::setimage(int pagenum) {
    storeReady();
    currentPage_ = std::clamp(pagenum, 1, std::max(1, storedPages()));
    fit(Fit::Width);
    setscrollbars();
}

void frmPrintPreview::setorientation(int orientval) {
    orientation_ = orientval;
    setupform();
}

void frmPrintPreview::showgrid(bool on) {
    grid_ = on;
    drawgrid();
}

void frmPrintPreview::drawgrid() {
    if (!grid_) return;
    draw::PageImageSurface& s = *surface_;
    const int mode = s.ScaleMode();
    s.setScaleMode(draw::kInches);
    const double x0 = s.CurrentX(), y0 = s.CurrentY();
    const double w = s.ScaleWidth(), h = s.ScaleHeight();
    for (double x = 1.0; x <= w + 1e-9; x += 0.5) s.Line(x, 0, x, h);
    for (double y = 0.0; y <= h + 1e-9; y += 0.5) s.Line(0, y, w, y);
    s.setCurrentX(x0);
    s.setCurrentY(y0);
    s.setScaleMode(mode);
    picture_->update();
}

void frmPrintPreview::fit(Fit mode) {
    fit_ = mode;
    applyFit();
    showPage(currentPage_);
}

void frmPrintPreview::applyFit() {
    const double aspect = pageWidth_ / pageHeight_;
    const double areaWidth = innerWidth() - vscroll_->width();
    const double areaHeight = innerHeight() - toolbar_->height();
    QSizeF size;
    switch (fit_) {
    case Fit::None: return;
    case Fit::Page: size = preview::fitPage(aspect, areaWidth, areaHeight - hscroll_->height()); break;
    case Fit::WholePage: size = preview::fitPage(aspect, areaWidth, areaHeight); break;
    case Fit::Width: size = preview::fitWidth(aspect, areaWidth); break;
    case Fit::Height: size = preview::fitHeight(aspect, areaHeight - hscroll_->height()); break;
    }
    picture_->resize(size.toSize());
}

void frmPrintPreview::zoomBy(double factor) {
    fit_ = Fit::None;  // a chosen size stays when the window is resized
    picture_->resize(preview::zoomed(QSizeF(picture_->size()), factor, pageWidth_).toSize());
}

void frmPrintPreview::setZoom(zoomLevel_List level) {
    storeReady();
    switch (level) {
    case zPage: fit(Fit::Page); break;
    case zWidth: fit(Fit::Width); break;
    case zHeight: fit(Fit::Height); break;
    default: return;
    }
    setscrollbars();  // so the whole zoomed page can be reached
}

void frmPrintPreview::setscrollbars() {
    const int top = toolbar_->y() + toolbar_->height();
    const int hh = hscroll_->sizeHint().height(), vw = vscroll_->sizeHint().width();
    // A page narrower than the window stands in its middle.
    pictureLeft_ = std::max(0, (innerWidth() - vw - picture_->width()) / 2);
    picture_->move(pictureLeft_, top);
    hscroll_->setGeometry(0, innerHeight() - hh, innerWidth() - vw, hh);
    vscroll_->setGeometry(innerWidth() - vw, top, vw, std::max(0, innerHeight() - toolbar_->height() - hh));
    hscroll_->setValue(0);
    vscroll_->setValue(0);
    hscroll_->setMaximum(preview::scrollMaximum(picture_->width(), innerWidth()));
    vscroll_->setMaximum(picture_->height() < innerHeight()
                             ? 0
                             : preview::scrollMaximum(picture_->height() * 1.1, innerHeight()));
    if (hscroll_->maximum() > 10) hscroll_->setPageStep(hscroll_->maximum() / 10);
    if (vscroll_->maximum() > 10) vscroll_->setPageStep(vscroll_->maximum() / 10);
}

void frmPrintPreview::showwait(bool on) {
    if (on && !waitFontSet_) {
        QFont waitFont(draw::fontFamilyFor(QStringLiteral("MS Sans Serif")), 12);
        waitFont.setBold(true);
        waitcaption_->setFont(waitFont);
        waitcaption_->adjustSize();
        waitFontSet_ = true;
    }
    waitcaption_->move(innerWidth() / 2 - waitcaption_->width() / 2, innerHeight() / 2 - waitcaption_->height() / 2);
    if (on) {
        picture_->hide();
        waitcaption_->show();
        if (isVisible()) waitcaption_->repaint();
    } else {
        waitcaption_->hide();
        picture_->show();
    }
}

void frmPrintPreview::runCommand(const QString& key) {
    storeReady();
    const bool wait = key != QLatin1String("SaveJPG");
    if (wait) showwait(true);
    if (key == QLatin1String("Zoom In")) {
        zoomBy(preview::kZoomStep);
    } else if (key == QLatin1String("Zoom Out")) {
        zoomBy(1.0 / preview::kZoomStep);
    } else if (key == QLatin1String("Previous")) {
        if (currentPage_ >= 2) showPage(--currentPage_);
    } else if (key == QLatin1String("Next")) {
        if (currentPage_ < pageMark_ - 1) showPage(++currentPage_);
    } else if (key == QLatin1String("Zoom Page") || key == QLatin1String("Zoom_Page")) {
        fit(Fit::Page);
    } else if (key == QLatin1String("Zoom Width") || key == QLatin1String("Zoom_Width")) {
        fit(Fit::Width);
    } else if (key == QLatin1String("SaveJPG")) {
        exportPages();
    }
    setscrollbars();
    if (wait) showwait(false);
}

bool frmPrintPreview::savejpeg(const ui::FileResult& result) {
    if (!result.accepted) return false;
    const QImage image = pageImage(currentPage_);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    bool ok = !image.isNull() && buffer.open(QIODevice::WriteOnly) && writer.write(image);
    // Through the program's writer: a failed write leaves an older file whole,
    // and a file replaced keeps its owner, permissions and links.
    platform::file::Failure why;
    platform::file::Options options;
    options.inPlace = true;
    ok = ok && platform::file::replaceFile(QFile::encodeName(result.path).toStdString(), bytes.constData(),
                                           size_t(bytes.size()), &why, options);
    if (!ok)
        ui::messageBox(QStringLiteral("Could not save page %1 as \"%2\"%3.")
                           .arg(currentPage_)
                           .arg(result.path, why.text.empty() ? QString()
                                                               : QStringLiteral(": ") + QString::fromLocal8Bit(why.text.c_str())),
                       ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Print Preview"));
    return ok;
}

void frmPrintPreview::exportPages() {
    ui::FileRequest request;
    request.filter = QStringLiteral("*.jpg|*.jpg");
    request.initialDir = libraryFolder();
    ui::FileResult result = ui::saveFileDialog(request);
    if (!result.accepted || result.path.isEmpty()) return;  // cancelled: nothing is written
    const QString base = preview::exportBaseName(result.path);
    for (int i = 1; i <= std::min(pageMark_ - 1, storedPages()); ++i) {
        if (page(i).isNull()) continue;  // only drawn pages are written
        result.path = preview::exportFileName(base, i);
        currentPage_ = i;
        savejpeg(result);
    }
    currentPage_ = 1;
}

void frmPrintPreview::resizeEvent(QResizeEvent* event) {
    storeReady();
    QWidget::resizeEvent(event);
    backStoreNow(*this, storeTouch_);
    toolbar_->setGeometry(0, 0, width(), toolbar_->sizeHint().height());
    // The window reaches its final (maximised) size only after it is shown:
    // a fitted page follows every change of size.
    setscrollbars();
    applyFit();
    setscrollbars();
}
