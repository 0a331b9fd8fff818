#include "ModeloDataset.h"

#include <QHeaderView>
#include <QTableView>

namespace Kordane {

ModeloDataset::ModeloDataset(Db::Query& dados, std::vector<Db::GridColumn> colunas, QObject* parent)
    : QAbstractTableModel(parent), dados_(&dados), colunas_(std::move(colunas)) {}

void ModeloDataset::reload() {
    beginResetModel();
    endResetModel();
}

int ModeloDataset::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !dados_->isActive() ? 0 : dados_->recordCount();
}

int ModeloDataset::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(colunas_.size());
}

QVariant ModeloDataset::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    const Db::GridColumn& c = colunas_[static_cast<size_t>(index.column())];
    if (role == Qt::DisplayRole) {
        const Db::Row& linha = dados_->row(index.row());
        return linha.has(c.field) ? Db::TableModel::formatted(linha[c.field], c.format) : QString();
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.alignment);
    return QVariant();
}

QVariant ModeloDataset::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= columnCount())
        return QVariant();
    return colunas_[static_cast<size_t>(section)].title;
}

GradeDataset::GradeDataset(QWidget* pai, const QString& nome, Db::Query& dados, std::vector<Db::GridColumn> colunas)
    : grade_(new QTableView(pai)), modelo_(new ModeloDataset(dados, std::move(colunas), grade_)) {
    grade_->setObjectName(nome);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->verticalHeader()->hide();
    grade_->setModel(modelo_);
    Db::Query* q = &dados;
    QObject::connect(grade_->selectionModel(), &QItemSelectionModel::currentRowChanged, grade_,
                     [q](const QModelIndex& i) {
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

} // namespace Kordane
