#pragma once
// The view of one page (objectName "Picture1"): shows an image scaled to the widget's
// size in memory, only where the window shows it.
#include <draw/ScaledImagePainter.h>

#include <QImage>
#include <QWidget>

class PagePicture : public QWidget {
public:
    explicit PagePicture(QWidget* parent);
    // Follows an image someone else draws on (the surface while the job draws).
    void showLive(const QImage* image);
    // Shows its own copy of a stored page (null: blank).
    void showImage(QImage image);
    // The image on show, or a null image.
    const QImage& image() const { return live_ ? *live_ : own_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage* live_ = nullptr;
    QImage own_;
    draw::ScaledImagePainter painter_;
};
