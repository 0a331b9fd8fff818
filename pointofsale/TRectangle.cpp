/*
 * Paints a widget as a filled rounded rectangle with an optional outline; the setters store a
 * value and ask for a repaint, and paintEvent reads it.
 */
#include "TRectangle.h"

#include <QPainter>
#include <QPainterPath>

namespace Pellion {

TRectangle::TRectangle(QWidget* parent, QColor fill) : QWidget(parent), fill_(std::move(fill)) {}

void TRectangle::setFillColor(const QColor& colour) {
    if (fill_ == colour)
        return;
    fill_ = colour;
    update();
}

void TRectangle::setStrokeColor(const QColor& colour) {
    stroke_ = colour;
    update();
}

void TRectangle::setCornerRadius(qreal radius) {
    radius_ = radius;
    update();
}

void TRectangle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Pulled in by half a pixel on each side so that the 1-pixel outline is centred on pixels and
    // not cut at the edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
    p.fillPath(path, fill_);
    if (stroke_.isValid() && stroke_.alpha() > 0) {
        p.setPen(QPen(stroke_, 1));
        p.drawPath(path);
    }
}

} // namespace Pellion
