#pragma once

#include "DbQuery.h"
#include "DbTableModel.h"

#include <QString>
#include <vector>

class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class QWidget;

namespace Pellion {

// What the point of sale's look-up windows have in common: borderless and of a fixed
// size, centred over the sales screen, a navy header with the title in large white
// letters, and a grid of whole rows over a query.
namespace LookupWindow {

// Makes the dialog borderless and of the given size.
void setUp(QDialog& dialog, int width, int height);
QLabel* header(QWidget* parent, const QString& title);
// A read-only grid that selects whole rows, with the given columns and widths (a
// width of 0 keeps the grid's default).
QTableView* grid(QWidget* parent, Db::TableModel& model, std::vector<Db::GridColumn> columns,
                 const std::vector<int>& widths);

// The search field in a box with its caption.
QGroupBox* searchBox(QWidget* parent, const QString& caption, QLineEdit*& edit);

struct Radio {
    QRadioButton*& button;
    const char* caption;
    const char* name;
};
// A row of radio buttons in a box of their own, one group; none is checked.
QGroupBox* radioRow(QWidget* parent, std::initializer_list<Radio> radios);

// The indexes of a large table's name column, one for each direction of the order
// (name, then key), and the table as the base statement names it ("PRODUTO P").
struct NameIndexes {
    QString table;
    QString ascending;
    QString descending;
};

// A search by name on a base statement: the rows whose name column is LIKE :NOME,
// only those whose state column is :ATIVO when a state is chosen, ordered by name,
// read a page at a time (names that tie come in the key column's order, the same way).
// With the name's indexes each page walks the one of its direction, the typed word
// checked on the index entries: a word that few names have costs one walk of the
// index, not a read of the table.
Db::PagedStatement nameSearch(const QString& base, const QString& stateColumn, const QString& nameColumn,
                              const QString& keyColumn, bool byState, bool ascending,
                              const NameIndexes& indexes = {});
// Every row of a base statement, in no order of its own, read a page at a time in
// the order of the key column.
Db::PagedStatement everyRow(const QString& base, const QString& keyColumn);

// The rows the query shows, for a grid's model.
Db::ResultSet rowsOf(const Db::Query& query);

} // namespace LookupWindow

} // namespace Pellion
