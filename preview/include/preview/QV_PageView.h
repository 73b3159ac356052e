#pragma once
// The print-preview control: hands the print job a page surface, stores each finished
// page and shows them. Every instance drives the one frmPrintPreview window.
#include <QFont>
#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
class frmPrintPreview;

namespace draw {
class DrawingSurface;
class PageImageSurface;
}

// The control's identity as its container knows it.
namespace qv_pgviewer {
inline constexpr const char* kTypeLibraryId = "{16A3C9B2-8F2C-4A59-8F19-CFD96FA6B4D4}";
inline constexpr const char* kClassId = "{2F988337-999E-4356-8A30-E3AD735F2204}";
inline constexpr const char* kInterfaceId = "{52370C1E-F6E6-4328-BB38-E9D75323FBA5}";
inline constexpr const char* kEventInterfaceId = "{ED09D99A-A242-47D5-9FCE-422D48E7D3B5}";
inline constexpr const char* kZoomLevelListId = "{014CEADC-FF7B-45E5-9E18-6BCD0EA65909}";
}  // namespace qv_pgviewer

enum zoomLevel_List : int { zPage = 0, zWidth = 1, zHeight = 2 };

class QV_PageView : public QWidget {
    Q_OBJECT
public:
    explicit QV_PageView(QWidget* parent = nullptr);
    ~QV_PageView() override;

    // The three setters below store the value and hand it to the preview window
    // (made when first needed). After the user closed the window of this
    // control's run they create nothing: the next initialize applies the value.

    // Last zoom mode written; zPage at first.
    zoomLevel_List zoomLevel() const { return zoomLevel_; }
    // Stores the mode and has the window apply it.
    void setZoomLevel(zoomLevel_List level);

    // Lays the window out, drops the stored pages, shows it and returns its cleared
    // page surface (inches, 8.5 by 11). The surface stays valid as long as this
    // control, also when the user closes the window while the job still draws.
    draw::DrawingSurface* initialize();
    // Starts making, beside the caller's own work, what initialize would wait on
    // when the window is not made yet; initialize works without it.
    void prepare();
    // Stores what is drawn as the next page and clears the surface. When the user
    // closed the window of this run, the page is dropped (the window stays closed).
    void nextpage();
    // Shows stored page pagenum fitted to the window width; does nothing when the
    // user closed the window of this run.
    void setimage(int pagenum = 1);
    // True once the user closed the window this control's run showed (it may still
    // be on its way out): what the job draws after that is seen by nobody.
    bool runWindowClosed() const;

    // Last grid switch written; false at first.
    bool showgrid() const { return showgrid_; }
    void setShowgrid(bool on);

    // 0 portrait, 1 landscape.
    short orientation() const { return orientation_; }
    // Stores the value and lays the window out for it (stored pages are kept).
    void setOrientation(short value);

    // A new instance: portrait, the container's font.
    void initProperties();
    // Reads "Orientation" and "Font" from the settings store (not passed to the window).
    void readProperties();
    // Writes "Orientation" and "Font" to the settings store; false when it cannot.
    bool writeProperties() const;
    QFont controlFont() const { return controlFont_; }
    void setControlFont(const QFont& font);

signals:
    // A property was changed through its setter ("zoomLevel", "showgrid", "Orientation").
    void propertyChanged(const QString& name);

private:
    QString settingsSection() const;
    enum Pending : unsigned { PendingZoom = 1, PendingGrid = 2, PendingOrientation = 4 };
    // The window a setter hands its value to; null (the setting kept pending) when
    // the user closed the window of this control's run.
    frmPrintPreview* windowForSetting(Pending setting);

    QLabel* label_;
    std::shared_ptr<draw::PageImageSurface> surface_;  // handed out by initialize
    QPointer<frmPrintPreview> runWindow_;              // the window initialize showed
    short orientation_ = 0;
    zoomLevel_List zoomLevel_ = zPage;
    bool showgrid_ = false;
    unsigned pending_ = 0;  // Pending settings written while the window was closed
    QFont controlFont_;
};
