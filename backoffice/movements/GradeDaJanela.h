#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>

class QTableView;

namespace Db {
class Query;
}

namespace Kordane {

class ModeloDataset;

// Makes a grid the read-only list of whole rows of a window's query that the
// movement windows show: the model over the query, and the query's current row
// following the grid's. The column given stretches.
void PreparaGrade(QTableView* grade, Db::Query& dados, ModeloDataset* modelo, int colunaLarga);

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
