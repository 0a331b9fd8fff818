#pragma once

#include "DbQuery.h"
#include "DbTableModel.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

class QTableView;
class QWidget;

namespace Kordane {

// A read-only grid over the visible rows of a query, in place of a grid bound to a
// dataset through its data source. The query keeps the rows; reload() is called
// after each open, close or filter so that the grid shows them again. A query read a
// page at a time gets its next page as the grid scrolls to its end.
class ModeloDataset : public Db::TableModel {
    Q_OBJECT
public:
    ModeloDataset(Db::Query& dados, std::vector<Db::GridColumn> colunas, QObject* parent = nullptr);

    Db::Query& dados() const { return *query(); }
};

// A read-only grid of whole rows over the dataset's model, in place of a grid bound
// to a dataset: the row the user moves to becomes the dataset's current row, and
// reload() shows the dataset again on its first row.
class GradeDataset {
public:
    GradeDataset(QWidget* pai, const QString& nome, Db::Query& dados, std::vector<Db::GridColumn> colunas);

    QTableView* grade() const { return grade_; }
    ModeloDataset* modelo() const { return modelo_; }
    // The model shows the dataset again; its first row, when it has one, is current.
    void reload();

private:
    QTableView* grade_;
    ModeloDataset* modelo_;
};

// Reads the rest of a query read as its rows arrive (Db::Query::setStreamed) into its
// grid while the window stays usable: a batch at each turn of the event loop, then
// `aCadaLote`, so that the window's counts and totals follow the rows. A streamed
// query is read on to its end: its server waits for the reader.
class LeituraDaGrade : public QObject {
    Q_OBJECT
public:
    LeituraDaGrade(ModeloDataset& modelo, std::function<void()> aCadaLote, QObject* pai);

    // Once the query was opened and the grid shown again.
    void comeca();
    // Reads what is left at once (before a report of the whole list).
    void terminaAgora();
    void para() { timer_.stop(); }
    bool lendo() const { return timer_.isActive(); }

private:
    void lote();

    ModeloDataset& modelo_;
    std::function<void()> aCadaLote_;
    QTimer timer_;
};

} // namespace Kordane
