#include "ModeloDataset.h"

namespace Kordane {

ModeloDataset::ModeloDataset(Db::Query& dados, std::vector<Db::GridColumn> colunas, QObject* parent)
    : Db::TableModel(parent) {
    setColumns(std::move(colunas));
    setQuery(&dados);
}

} // namespace Kordane
