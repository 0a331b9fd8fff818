/*
 * Shows a query's rows in a read-only grid and reads the rows still waiting in the background.
 * Moving through the grid sets the query's current record, while reload() takes both back to the
 * first row. The timed reader works on the same model, fetching a batch per timer shot until
 * nothing is left or a batch fails.
 */
#include "ModeloDataset.h"

#include "Guarded.h"

#include <QHeaderView>
#include <QTableView>

namespace Kordane {

ModeloDataset::ModeloDataset(Db::Query& dados, std::vector<Db::GridColumn> colunas, QObject* parent)
    : Db::TableModel(parent) {
    setColumns(std::move(colunas));
    setQuery(&dados);
}

GradeDataset::GradeDataset(QWidget* pai, const QString& nome, Db::Query& dados, std::vector<Db::GridColumn> colunas)
    : grade_(new QTableView(pai)), modelo_(new ModeloDataset(dados, std::move(colunas), grade_)) {
    grade_->setObjectName(nome);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->verticalHeader()->hide();
    grade_->setModel(modelo_);
    grade_->resizeColumnsToContents(); // the titles whole while the list is empty
    Db::Query* q = &dados;
    QObject::connect(grade_->selectionModel(), &QItemSelectionModel::currentRowChanged, grade_,
                     [q](const QModelIndex& i) {
                         // An invalid index means no current row, as with an empty list; the
                         // query's record then stays where it was.
                         if (i.isValid() && i.row() < q->recordCount())
                             q->setRecNo(i.row());
                     });
}

void GradeDataset::reload() {
    Db::Query& q = modelo_->dados();
    if (q.isActive())
        q.first();
    modelo_->reload();
    grade_->resizeColumnsToContents();
    if (q.isActive() && q.recordCount() > 0)
        grade_->setCurrentIndex(modelo_->index(0, 0));
}

LeituraDaGrade::LeituraDaGrade(ModeloDataset& modelo, std::function<void()> aCadaLote, QObject* pai)
    : QObject(pai), modelo_(modelo), aCadaLote_(std::move(aCadaLote)) {
    // A zero interval fires once pending events are handled, so the window repaints and takes
    // input between batches.
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] { lote(); });
}

void LeituraDaGrade::comeca() {
    if (modelo_.canFetchMore(QModelIndex()))
        timer_.start();
    else
        timer_.stop();
}

void LeituraDaGrade::terminaAgora() {
    timer_.stop();
    while (modelo_.canFetchMore(QModelIndex()))
        modelo_.fetchMore(QModelIndex());
    if (aCadaLote_)
        aCadaLote_();
}

void LeituraDaGrade::lote() {
    // Cleared only as the batch's last step: an error that guarded() catches leaves it true, and
    // the timer stops instead of repeating the failure.
    bool falhou = true;
    guarded([&] {
        modelo_.fetchMore(QModelIndex());
        if (aCadaLote_)
            aCadaLote_();
        falhou = false;
    });
    if (falhou || !modelo_.canFetchMore(QModelIndex()))
        timer_.stop();
}

} // namespace Kordane
