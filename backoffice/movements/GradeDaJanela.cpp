/*
 * Turns a table view into a row list that drives its query: a move of the grid's current row sets
 * the query's record number.
 */
#include "GradeDaJanela.h"

#include "DbQuery.h"
#include "ModeloDataset.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace Kordane {

void PreparaGrade(QTableView* grade, Db::Query& dados, ModeloDataset* modelo, int colunaLarga) {
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setAlternatingRowColors(true);
    grade->verticalHeader()->hide();
    grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 6);
    grade->horizontalHeader()->setHighlightSections(false);
    // setModel gives the view a new selection model, so the connection below must come after it;
    // the stretched column must exist in the model too.
    grade->setModel(modelo);
    grade->horizontalHeader()->setSectionResizeMode(colunaLarga, QHeaderView::Stretch);
    QObject::connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, grade,
                     [&dados](const QModelIndex& i) {
                         // The row is -1 when nothing is current. The query is held by reference
                         // and must outlive the grid.
                         if (dados.isActive() && i.row() >= 0 && i.row() < dados.recordCount())
                             dados.setRecNo(i.row());
                     });
}

} // namespace Kordane
