/*
 * Builds the shared parts of the look-up windows: the frame, the title bar, the grid, the search
 * controls, and the paged statements that feed them. A dialog is sized first, because the title
 * bar measures its text against the parent's width. Widgets are made as children of the given
 * parent and die with it, while the grid's model stays the caller's. The statement builders only
 * put text and sort keys together; they run nothing, and the caller supplies the values of the
 * named parameters.
 */
#include "LookupWindow.h"

#include <algorithm>

#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace Pellion {

namespace LookupWindow {

// Call it before the dialog is shown, since changing the window flags hides a visible window, and
// before header(), which reads the width fixed here.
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
    // The title whole between the window's edges, clear of the close button on the
    // right (and as far from the left edge).
    constexpr int kBotao = 36 + 10 + 8;
    QFont fonte = label->font();
    fonte.setBold(true);
    int tamanho = 26;
    // Sizes 26 down to 15 are measured and the first that fits is kept; 14 is the floor and is
    // used unmeasured. The button's room is 36 + 10 + 8 = 54 on each side, so a parent 800 wide
    // leaves 800 - 108 = 692 for the title. The measuring font is bold because the style sheet
    // below draws the title bold.
    for (; tamanho > 14; --tamanho) {
        fonte.setPixelSize(tamanho);
        if (QFontMetrics(fonte).horizontalAdvance(title) <= parent->width() - 2 * kBotao)
            break;
    }
    label->setStyleSheet(
        QStringLiteral("background-color: #0b2a5b; color: white; font-size: %1px; font-weight: bold;").arg(tamanho));
    // The way back without a pick, as Esc and the system's close command: the screen
    // stays as it was.
    if (auto* dialog = qobject_cast<QDialog*>(parent)) {
        // Only a dialog can be rejected, so a header on another kind of parent gets no button.
        auto* fechar = new QPushButton(QStringLiteral("X"), label);
        fechar->setObjectName(QStringLiteral("btnFechar"));
        fechar->setToolTip(QStringLiteral("Fechar sem escolher [Esc]"));
        fechar->setAutoDefault(false);
        // Keeps the keyboard in the search field: a click here takes no focus, and with
        // auto-default off Enter does not press it.
        fechar->setFocusPolicy(Qt::NoFocus);
        fechar->setCursor(Qt::PointingHandCursor);
        fechar->setFixedSize(36, 36);
        fechar->setStyleSheet(QStringLiteral("QPushButton { background-color: #d32f2f; color: white;"
                                             " border: 2px solid white; border-radius: 18px; font-size: 18px;"
                                             " font-weight: bold; }"
                                             "QPushButton:hover { background-color: #ef5350; }"));
        auto* linha = new QHBoxLayout(label);
        linha->setContentsMargins(0, 0, 10, 0);
        linha->addStretch(1);
        linha->addWidget(fechar);
        QObject::connect(fechar, &QPushButton::clicked, dialog, &QDialog::reject);
    }
    return label;
}

// The view does not take ownership of the model, which must outlive it. The widths go by position,
// entry 0 for column 0, and there must be no more of them than columns.
QTableView* grid(QWidget* parent, Db::TableModel& model, std::vector<Db::GridColumn> columns,
                 const std::vector<int>& widths) {
    model.setColumns(std::move(columns));
    auto* view = new QTableView(parent);
    view->setObjectName(QStringLiteral("StringGrid1"));
    // Has to come before the widths are set: the header has no sections to size, and no captions
    // to measure, until the model is there.
    view->setModel(&model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setDefaultSectionSize(24);
    view->setAlternatingRowColors(true);
    // Every column in sight and its caption whole: the widest column takes what the
    // others leave, a column without a width is as wide as what it shows.
    QHeaderView* cabecalho = view->horizontalHeader();
    // The first of equal maxima is taken, so exactly one column stretches. Widths of 80, 200, 200
    // and 0 give a fixed 80 (or more, if the caption needs it), a stretched column, a fixed 200
    // and one sized to its contents. When all are 0 none stretches.
    const auto maior = std::max_element(widths.begin(), widths.end());
    for (int i = 0; i < static_cast<int>(widths.size()); ++i) {
        const int largura = widths[static_cast<size_t>(i)];
        if (maior != widths.end() && i == maior - widths.begin() && largura > 0)
            cabecalho->setSectionResizeMode(i, QHeaderView::Stretch);
        else if (largura > 0)
            view->setColumnWidth(i, std::max(largura, cabecalho->sectionSizeHint(i)));
        else
            cabecalho->setSectionResizeMode(i, QHeaderView::ResizeToContents);
    }
    return view;
}

// Only the rows are filled in, in the query's own order; a query without records gives an empty
// set.
Db::ResultSet rowsOf(const Db::Query& query) {
    Db::ResultSet rows;
    rows.rows.reserve(static_cast<size_t>(query.recordCount()));
    for (int i = 0; i < query.recordCount(); ++i)
        rows.rows.push_back(query.row(i));
    return rows;
}

} // namespace LookupWindow

// The new field is handed back through edit; the box owns it, so the caller's pointer is good only
// while the box lives.
QGroupBox* LookupWindow::searchBox(QWidget* parent, const QString& caption, QLineEdit*& edit) {
    auto* box = new QGroupBox(caption, parent);
    edit = new QLineEdit(box);
    edit->setObjectName(QStringLiteral("EdtCons"));
    edit->setStyleSheet(QStringLiteral("font-size: 16px; padding: 3px;"));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(edit);
    return box;
}

QGroupBox* LookupWindow::radioRow(QWidget* parent, std::initializer_list<Radio> radios) {
    auto* box = new QGroupBox(parent);
    auto* layout = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (const Radio& r : radios) {
        // button is a reference to the caller's pointer, so it can be set even though r is const.
        // As none starts checked, the caller must check one if it needs a choice from the start.
        r.button = new QRadioButton(QString::fromUtf8(r.caption), box);
        r.button->setObjectName(QString::fromLatin1(r.name));
        layout->addWidget(r.button);
        group->addButton(r.button);
    }
    return box;
}

// The base must have no WHERE or ORDER BY of its own, since both are appended here. With the name
// column P.NOME, no state and ascending order, the base gets " WHERE P.NOME LIKE :NOME" and then "
// ORDER BY P.NOME ASC". The caller binds :NOME in both cases, but :ATIVO only when byState is
// true, as the text has no such parameter otherwise. Rows with a null name never match LIKE.
Db::PagedStatement LookupWindow::nameSearch(const QString& base, const QString& stateColumn, const QString& nameColumn,
                                            const QString& keyColumn, bool byState, bool ascending,
                                            const NameIndexes& indexes) {
    Db::PagedStatement s;
    // The table name alone decides whether an index is used, so a caller that fills it must give
    // the index names for both directions too.
    s.alongIndex = !indexes.table.isEmpty();
    s.unordered = s.alongIndex
                      ? Db::throughIndex(base, indexes.table, ascending ? indexes.ascending : indexes.descending)
                      : base;
    s.unordered += byState ? QStringLiteral(" WHERE %1 = :ATIVO AND %2 LIKE :NOME").arg(stateColumn, nameColumn)
                           : QStringLiteral(" WHERE %1 LIKE :NOME").arg(nameColumn);
    // A range over every name, so that the first page walks the index too.
    if (s.alongIndex)
        s.unordered += QStringLiteral(" AND %1 >= ''").arg(nameColumn);
    // True with or without a state, because both forms above begin a WHERE.
    s.hasWhere = true;
    s.text = s.unordered + QStringLiteral(" ORDER BY %1 %2").arg(nameColumn, ascending ? QStringLiteral("ASC")
                                                                                        : QStringLiteral("DESC"));
    // Ties go the name's way, so that the server walks the name's index one way.
    s.order = {Db::SortKey::of(nameColumn, !ascending), Db::SortKey::of(keyColumn, !ascending)};
    return s;
}

// The base serves unchanged as both texts. The key column is the only sort key, so its values
// should be unique: nothing else settles a tie between rows.
Db::PagedStatement LookupWindow::everyRow(const QString& base, const QString& keyColumn) {
    return {base, base, false, {Db::SortKey::of(keyColumn)}};
}

} // namespace Pellion
