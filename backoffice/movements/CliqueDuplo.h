#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>

namespace Kordane {

// Runs an action on each double-click of a widget (a grid's viewport, where the
// first click has made the row under it current), as the original grids' double
// click did.
class CliqueDuplo : public QObject {
public:
    static void em(QWidget* alvo, std::function<void()> acao) {
        alvo->installEventFilter(new CliqueDuplo(alvo, std::move(acao)));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonDblClick)
            return QObject::eventFilter(watched, event);
        acao_();
        return true;
    }

private:
    CliqueDuplo(QObject* dono, std::function<void()> acao) : QObject(dono), acao_(std::move(acao)) {}
    std::function<void()> acao_;
};

} // namespace Kordane
