#pragma once

#include <QColor>
#include <QWidget>

namespace Pellion {

// A rounded rectangle with a fill colour, holding other controls: the panels of the
// sales screen are drawn with it.
class TRectangle : public QWidget {
    Q_OBJECT
public:
    explicit TRectangle(QWidget* parent = nullptr, QColor fill = QColor(0xFC, 0xFC, 0xFC));

    QColor fillColor() const { return fill_; }
    void setFillColor(const QColor& colour);
    QColor strokeColor() const { return stroke_; }
    void setStrokeColor(const QColor& colour);
    void setCornerRadius(qreal radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    QColor stroke_{0xC8, 0xCE, 0xD8};
    qreal radius_ = 10;
};

} // namespace Pellion
