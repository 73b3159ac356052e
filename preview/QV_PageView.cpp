/*
 * A small fixed-size widget through which a print job drives the shared preview window.
 * initialize() readies the window and returns the surface to draw on; nextpage() then stores each
 * drawn page, and setimage() picks the one on show. Setters act on an existing window at once,
 * while those made after the user closed the run's window wait in pending_ for the next
 * initialize().
 */
#include "preview/QV_PageView.h"

#include "PreviewSettings.h"
#include "preview/frmPrintPreview.h"

#include <QApplication>
#include <QLabel>

namespace {
constexpr int kFaceWidth = 1155 / 15;  // twips at 15 per pixel
constexpr int kFaceHeight = 510 / 15;
}  // namespace

QV_PageView::QV_PageView(QWidget* parent) : QWidget(parent) {
    label_ = new QLabel(QStringLiteral("Print Preview"), this);
    label_->setObjectName(QStringLiteral("Label1"));
    setFixedSize(kFaceWidth, kFaceHeight);  // the face cannot be resized
    label_->resize(size());
    // Sets the label's font, so label_ must exist by now.
    initProperties();
}

QV_PageView::~QV_PageView() = default;

// Gives the window to apply a setting to, or null once the setting is marked pending. Callers
// store the value in their member first, because initialize() reads it from there.
frmPrintPreview* QV_PageView::windowForSetting(Pending setting) {
    if (frmPrintPreview* window = frmPrintPreview::existing()) return window;
    if (!runWindowClosed()) return frmPrintPreview::instance();  // made when first needed
    // The user closed the preview of this run: a setter must not bring back a
    // hidden window; the next run applies the setting.
    pending_ |= setting;
    return nullptr;
}

void QV_PageView::setZoomLevel(zoomLevel_List level) {
    zoomLevel_ = level;
    if (frmPrintPreview* window = windowForSetting(PendingZoom)) window->setZoom(level);
    emit propertyChanged(QStringLiteral("zoomLevel"));
}

draw::DrawingSurface* QV_PageView::initialize() {
    frmPrintPreview* window = frmPrintPreview::instance();
    if (pending_ & PendingGrid) window->showgrid(showgrid_);
    // setorientation() runs setupform() itself, so only one branch is needed.
    if (pending_ & PendingOrientation) window->setorientation(orientation_);  // lays it out
    else window->setupform();
    // Must follow the layout, which resets the fit to none.
    if (pending_ & PendingZoom) window->setZoom(zoomLevel_);
    pending_ = 0;
    window->clearPages();
    window->showForJob();
    // Held here so the job can draw on after the window, which is deleted on close, has gone.
    surface_ = window->sharedSurface();
    runWindow_ = window;
    draw::PageImageSurface& surface = *surface_;
    const QFont f = label_->font();
    surface.setFontName(f.family());
    // A font set in pixels has no point size and is converted: 16 pixels at 96 dpi give 12 points.
    surface.setFontSize(f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / logicalDpiY());
    surface.setFontBold(f.bold());
    surface.setFontUnderline(f.underline());
    surface.clear();
    return &surface;
}

void QV_PageView::prepare() { frmPrintPreview::prepare(); }

// False until the first initialize(), as surface_ is still null; a hidden window counts as closed.
bool QV_PageView::runWindowClosed() const { return surface_ && (!runWindow_ || !runWindow_->isVisible()); }

void QV_PageView::nextpage() {
    // Going on to instance() could make a new window in the middle of a closed run.
    if (runWindowClosed()) {
        surface_->clear();  // the job draws on, into a surface nobody shows
        return;
    }
    frmPrintPreview::instance()->nextpage();
}

void QV_PageView::setimage(int pagenum) {
    if (runWindowClosed()) return;
    frmPrintPreview::instance()->setimage(pagenum);
}

void QV_PageView::setShowgrid(bool on) {
    showgrid_ = on;
    if (frmPrintPreview* window = windowForSetting(PendingGrid)) window->showgrid(on);
    emit propertyChanged(QStringLiteral("showgrid"));
}

void QV_PageView::setOrientation(short value) {
    orientation_ = value;
    if (frmPrintPreview* window = windowForSetting(PendingOrientation)) window->setorientation(value);
    emit propertyChanged(QStringLiteral("Orientation"));
}

void QV_PageView::setControlFont(const QFont& font) {
    controlFont_ = font;
    label_->setFont(font);
}

// Controls without an object name share one section, and renaming a control leaves its stored
// values behind.
QString QV_PageView::settingsSection() const {
    return QStringLiteral("QV_PgViewer\\") + (objectName().isEmpty() ? QStringLiteral("QV_PageView") : objectName());
}

void QV_PageView::initProperties() {
    orientation_ = 0;
    setControlFont(parentWidget() ? parentWidget()->font() : QApplication::font());
}

void QV_PageView::readProperties() {
    const QFont ambient = parentWidget() ? parentWidget()->font() : QApplication::font();
    orientation_ = short(preview::readProperty(settingsSection(), QStringLiteral("Orientation"), QStringLiteral("0")).toInt());
    QFont font = ambient;
    const QString stored = preview::readProperty(settingsSection(), QStringLiteral("Font"), QString());
    // Back to the ambient font, so nothing of a failed parse is kept.
    if (stored.isEmpty() || !font.fromString(stored)) font = ambient;
    setControlFont(font);
}

// Stops at the first failure, so the orientation may be stored without the font.
bool QV_PageView::writeProperties() const {
    return preview::writeProperty(settingsSection(), QStringLiteral("Orientation"), QString::number(orientation_)) &&
           preview::writeProperty(settingsSection(), QStringLiteral("Font"), controlFont_.toString());
}
