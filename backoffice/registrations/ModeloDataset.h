#pragma once

#include "DbQuery.h"
#include "DbTableModel.h"

#include <QAbstractTableModel>
#include <vector>

class QTableView;
class QWidget;

namespace Kordane {

// A read-only grid over the visible rows of a query, in place of a grid bound to a
// dataset through its data source. The query keeps the rows; reload() is called
// after each open, close or filter so that the grid shows them again.
class ModeloDataset : public QAbstractTableModel {
    Q_OBJECT
public:
    ModeloDataset(Db::Query& dados, std::vector<Db::GridColumn> colunas, QObject* parent = nullptr);

    Db::Query& dados() const { return *dados_; }
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Db::Query* dados_;
    std::vector<Db::GridColumn> colunas_;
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

} // namespace Kordane
