/*
 * Keeps the pixmap at its original size and scales it again at each paint, so repeated resizing
 * does not degrade it; without a pixmap nothing is drawn.
 */
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace Kordane {

// A picture drawn as large as the widget allows, keeping its proportions, centred.
class ImagemAjustada : public QWidget {
    Q_OBJECT
public:
    explicit ImagemAjustada(QWidget* parent = nullptr) : QWidget(parent) {}

    void setPixmap(const QPixmap& pixmap) {
        pixmap_ = pixmap;
        update();
    }
    const QPixmap& pixmap() const { return pixmap_; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (pixmap_.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // A 400 by 200 picture in a 300 by 300 widget becomes 300 by 150, drawn 75 pixels from the
        // top.
        const QSize tamanho = pixmap_.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect area(QPoint((width() - tamanho.width()) / 2, (height() - tamanho.height()) / 2), tamanho);
        painter.drawPixmap(area, pixmap_);
    }

private:
    QPixmap pixmap_;
};

} // namespace Kordane
