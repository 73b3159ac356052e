#pragma once
// Each test starts without the preview window and leaves none behind.
#include "preview/QV_PageView.h"
#include "preview/frmPrintPreview.h"

#include <draw/DrawingSurface.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QScrollBar>

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override { delete frmPrintPreview::existing(); }
    void TearDown() override { delete frmPrintPreview::existing(); }

    frmPrintPreview& window() { return *frmPrintPreview::instance(); }
    void click(const char* key) {
        QAction* action = window().findChild<QAction*>(QLatin1String(key));
        ASSERT_NE(action, nullptr) << key;
        action->trigger();
    }
    int viewWidth() { return window().picture()->width(); }
    int viewHeight() { return window().picture()->height(); }
    int vscrollWidth() { return window().findChild<QScrollBar*>(QStringLiteral("VScroll1"))->width(); }

    // Stores count pages, page n with a horizontal line at n inches.
    void storePages(QV_PageView& control, int count) {
        draw::DrawingSurface* s = control.initialize();
        for (int n = 1; n <= count; ++n) {
            s->Line(1, n, 7, n);
            control.nextpage();
        }
    }
};
