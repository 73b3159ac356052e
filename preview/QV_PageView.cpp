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
    initProperties();
}

QV_PageView::~QV_PageView() = default;

void QV_PageView::setZoomLevel(zoomLevel_List level) {
    zoomLevel_ = level;
    frmPrintPreview::instance()->setZoom(level);
    emit propertyChanged(QStringLiteral("zoomLevel"));
}

draw::DrawingSurface* QV_PageView::initialize() {
    frmPrintPreview* window = frmPrintPreview::instance();
    window->setupform();
    window->clearPages();
    window->show();
    surface_ = window->sharedSurface();
    runWindow_ = window;
    draw::PageImageSurface& surface = *surface_;
    const QFont f = label_->font();
    surface.setFontName(f.family());
    surface.setFontSize(f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / logicalDpiY());
    surface.setFontBold(f.bold());
    surface.setFontUnderline(f.underline());
    surface.clear();
    return &surface;
}

bool QV_PageView::runWindowClosed() const { return surface_ && !runWindow_; }

void QV_PageView::nextpage() {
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
    frmPrintPreview::instance()->showgrid(on);
    emit propertyChanged(QStringLiteral("showgrid"));
}

void QV_PageView::setOrientation(short value) {
    orientation_ = value;
    frmPrintPreview::instance()->setorientation(value);
    emit propertyChanged(QStringLiteral("Orientation"));
}

void QV_PageView::setControlFont(const QFont& font) {
    controlFont_ = font;
    label_->setFont(font);
}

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
    if (stored.isEmpty() || !font.fromString(stored)) font = ambient;
    setControlFont(font);
}

bool QV_PageView::writeProperties() const {
    return preview::writeProperty(settingsSection(), QStringLiteral("Orientation"), QString::number(orientation_)) &&
           preview::writeProperty(settingsSection(), QStringLiteral("Font"), controlFont_.toString());
}
