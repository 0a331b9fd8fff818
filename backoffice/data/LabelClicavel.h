#pragma once

#include <QLabel>
#include <QMouseEvent>

namespace Kordane {

// A label that answers a click, with the hand cursor.
class LabelClicavel : public QLabel {
    Q_OBJECT
public:
    explicit LabelClicavel(QWidget* parent = nullptr) : QLabel(parent) { setCursor(Qt::PointingHandCursor); }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit clicked();
        QLabel::mouseReleaseEvent(event);
    }
};

} // namespace Kordane
