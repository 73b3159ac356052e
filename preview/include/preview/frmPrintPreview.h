#pragma once
// The one preview window behind every QV_PageView: owns the page surface the print job
// draws on, keeps the finished pages and shows one at a time with paging, zoom, a
// half-inch grid and JPEG export.
#include "preview/QV_PageView.h"

#include <draw/LargeImage.h>
#include <draw/PageImageSurface.h>
#include <draw/StoredPage.h>

#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QScrollBar;
class QToolBar;
class PagePicture;
namespace preview {
class PageStore;
}

namespace ui {
struct FileResult;
}

class frmPrintPreview : public QWidget {
    Q_OBJECT
public:
    // The window, created when first needed; null-safe to call again after it closed.
    static frmPrintPreview* instance();
    // The window if it exists, else null.
    static frmPrintPreview* existing();
    // Starts, on a thread of its own, what making the window waits on longest when no
    // window or surface exists yet (a blank page's fresh memory), so that a job can
    // lay out its pages meanwhile. Making the window works without it.
    static void prepare();
    ~frmPrintPreview() override;

    // The page surface the print job draws on.
    draw::PageImageSurface& surface() { return *surface_; }
    // The same surface, shared: it outlives the window for as long as a holder
    // keeps it, and a window made meanwhile draws on it too.
    std::shared_ptr<draw::PageImageSurface> sharedSurface() const { return surface_; }

    // Stores the surface as the page after the last stored one, clears it and
    // draws the grid on it. A stored page on show stays on show.
    void nextpage();
    // Shows stored page pagenum, clamped to the stored pages, fitted to the window
    // width, and keeps it fitted when the window is resized; never fails (with no
    // stored page it shows blank).
    void setimage(int pagenum);
    // Lays the window out for the current orientation and restarts the page numbering.
    void setupform();
    // Discards every stored page.
    void clearPages();
    // Shows the window for a job, and readies the memory its first paint will draw
    // into while the job draws the first page; a window already shown comes to the
    // front with the focus.
    void showForJob();
    void setorientation(int orientval);
    void showgrid(bool on);
    // Applies a zoom mode to the page on show.
    void setZoom(zoomLevel_List level);
    // Writes the current page as a JPEG (quality 100) to result.path when the dialog
    // was completed; false (after telling the user) when the file cannot be written.
    bool savejpeg(const ui::FileResult& result);
    // Runs the toolbar command with this key, as a click does.
    void runCommand(const QString& key);

    int orientation() const { return orientation_; }
    int currentPage() const { return currentPage_; }
    int pageMark() const { return pageMark_; }
    // The stored page on show; 0 while none is (the surface the job draws on, or blank).
    int pageOnShow() const { return pageOnShow_; }
    int storedPages() const;
    // The stored page, or a null page when there is none with that number.
    const draw::StoredPage& page(int pagenum) const;
    // The stored page's pixels, or a null image when there is none with that number.
    QImage pageImage(int pagenum) const;
    // The bytes the stored pages hold in memory. They stay within a bound (32 MB at
    // first): past it, the oldest pages wait in a temporary file until asked for.
    qsizetype storedBytesInMemory() const;
    void setStoredPagesBound(qsizetype bytes);
    // The view of the page on show (objectName "Picture1").
    QWidget* picture() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmPrintPreview();
    void buildToolbar();
    void addPageKeys();
    // Shows stored page pagenum (1 to the last stored page) as Next and Previous do.
    void goToPage(int pagenum);
    void drawgrid();
    void setscrollbars();
    void showwait(bool on);
    void showPage(int pagenum);
    // How the page on show is sized: fitted to the window (kept so on resize) or not.
    enum class Fit { None, Page, WholePage, Width, Height };
    void fit(Fit mode);  // sizes the view and shows the current page
    void applyFit();     // sizes the view for the current fit mode, if any
    void zoomBy(double factor);
    void exportPages();
    // Returns once the backing store is the window's alone again (see showForJob).
    void storeReady();
    int innerWidth() const { return width(); }
    int innerHeight() const { return height(); }

    std::shared_ptr<draw::PageImageSurface> surface_;
    std::unique_ptr<preview::PageStore> pages_;
    int orientation_ = 0;
    int currentPage_ = 1;
    int pageMark_ = 0;
    int pageOnShow_ = 0;
    bool grid_ = false;
    double pageWidth_ = 0, pageHeight_ = 0;  // the page at the screen's resolution
    Fit fit_ = Fit::None;

    PagePicture* picture_;
    int pictureLeft_ = 0;  // the page's left edge when not scrolled
    QScrollBar* hscroll_;
    QScrollBar* vscroll_;
    QToolBar* toolbar_;
    QLabel* waitcaption_;
    bool waitFontSet_ = false;
    draw::PageToucher storeTouch_;  // waits when it goes, before the window's store goes with the base
};
