#pragma once

#include "DbQuery.h"
#include "DbTableModel.h"

#include <vector>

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

} // namespace Kordane
