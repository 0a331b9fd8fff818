#include "LookupWindow.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace LookupWindow {

void setUp(QDialog& dialog, int width, int height) {
    dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog.setFixedSize(width, height);
    dialog.setStyleSheet(QStringLiteral("QDialog { background-color: white; border: 1px solid #0b2a5b; }"));
}

QLabel* header(QWidget* parent, const QString& title) {
    auto* label = new QLabel(title, parent);
    label->setObjectName(QStringLiteral("lbCabecalho"));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedHeight(56);
    label->setStyleSheet(
        QStringLiteral("background-color: #0b2a5b; color: white; font-size: 26px; font-weight: bold;"));
    return label;
}

QTableView* grid(QWidget* parent, Db::TableModel& model, std::vector<Db::GridColumn> columns,
                 const std::vector<int>& widths) {
    model.setColumns(std::move(columns));
    auto* view = new QTableView(parent);
    view->setObjectName(QStringLiteral("StringGrid1"));
    view->setModel(&model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setDefaultSectionSize(24);
    view->setAlternatingRowColors(true);
    for (int i = 0; i < static_cast<int>(widths.size()); ++i)
        if (widths[static_cast<size_t>(i)] > 0)
            view->setColumnWidth(i, widths[static_cast<size_t>(i)]);
    return view;
}

Db::ResultSet rowsOf(const Db::Query& query) {
    Db::ResultSet rows;
    rows.rows.reserve(static_cast<size_t>(query.recordCount()));
    for (int i = 0; i < query.recordCount(); ++i)
        rows.rows.push_back(query.row(i));
    return rows;
}

} // namespace LookupWindow
