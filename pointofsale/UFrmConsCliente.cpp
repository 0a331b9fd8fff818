/*
 * Lets the user find a customer by name and pick one. Showing the window lists every customer
 * through FormShow; after that each change of the text makes EdtConsChange build a new paged
 * statement from the radio buttons and the text. Both end in mostraResultado, which reloads the
 * grid and selects its first row. Grid and query share a row number, kept in step by the selection
 * handler, so a double-click can read the customer from the query's current row.
 */
#include "UFrmConsCliente.h"

#include "Guarded.h"
#include "LookupWindow.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace Pellion {

namespace {

// The inner join leaves out a customer whose COD_CLA has no row in CLASSIF_CLIENTE, in the first
// list and in the searches alike.
const QString kSqlInicial =
    QStringLiteral("SELECT C.*, S.NOME_CLA FROM CLIENTE C INNER JOIN CLASSIF_CLIENTE S ON (C.COD_CLA = S.COD_CLA)");

} // namespace

TFrmConsCliente::TFrmConsCliente(Db::Connection& connection, QWidget* parent)
    : QDialog(parent), QConsCliente(connection, kSqlInicial) {
    setObjectName(QStringLiteral("FrmConsCliente"));
    setWindowTitle(QStringLiteral("LISTA DE CLIENTES"));
    LookupWindow::setUp(*this, 662, 480);

    auto* nome = LookupWindow::searchBox(this, QStringLiteral("Digite o nome do cliente"), EdtCons);
    auto* estado = LookupWindow::radioRow(
        this, {{RdgAtivo, "Ativos", "RdgAtivo"}, {RdgInativo, "Desativados", "RdgInativo"}, {RdgTodos, "Todos", "RdgTodos"}});
    RdgAtivo->setChecked(true);
    auto* ordem = LookupWindow::radioRow(this, {{RdgDecresc, "Decrescente", "RdgDecresc"}, {RdgCresc, "Crescente", "RdgCresc"}});
    RdgDecresc->setChecked(true);

    StringGrid1 = LookupWindow::grid(this, modelo_,
                                     {{QStringLiteral("COD_CLI"), QStringLiteral("CÓDIGO"), Db::DisplayFormat::Plain,
                                       Qt::AlignRight | Qt::AlignVCenter},
                                      {QStringLiteral("NOME_CLI"), QStringLiteral("CLIENTE")},
                                      {QStringLiteral("ATIVO_CLI"), QStringLiteral("ATIVO"), Db::DisplayFormat::Plain,
                                       Qt::AlignCenter},
                                      {QStringLiteral("TELRES_CLI"), QStringLiteral("TELEFONE")}},
                                     {0, 350, 0, 150});
    StringGrid1->setShowGrid(true);

    auto* escolhas = new QHBoxLayout;
    escolhas->addWidget(nome, 1);
    auto* opcoes = new QVBoxLayout;
    opcoes->addWidget(estado);
    opcoes->addWidget(ordem);
    escolhas->addLayout(opcoes);
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(10, 8, 10, 10);
    corpo->addLayout(escolhas);
    corpo->addWidget(StringGrid1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(LookupWindow::header(this, QStringLiteral("LISTA DE CLIENTES")));
    layout->addLayout(corpo, 1);

    connect(EdtCons, &QLineEdit::textChanged, this, [this] { guarded([this] { EdtConsChange(); }); });
    // A click on a radio button runs no search. It only returns to the text, and the new choice is
    // read at the next change of it.
    for (QRadioButton* r : {RdgAtivo, RdgInativo, RdgTodos, RdgCresc, RdgDecresc})
        connect(r, &QRadioButton::clicked, this, [this] { voltaAoTexto(); });
    connect(StringGrid1, &QTableView::doubleClicked, this, [this] { guarded([this] { StringGrid1DblClick(); }); });
    // Connected to the selection model the grid has now; a later setModel() on the grid would
    // replace that object and end this link. The range test skips a grid row the query does not
    // hold.
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() < QConsCliente.recordCount())
                    QConsCliente.setRecNo(current.row());
            });
    modelo_.setQuery(&QConsCliente);
}

// An empty ativo leaves out the state condition, and with it the parameter ATIVO.
Db::PagedStatement TFrmConsCliente::sqlPesquisa(const QString& ativo, bool crescente) {
    return LookupWindow::nameSearch(kSqlInicial, QStringLiteral("C.ATIVO_CLI"), QStringLiteral("C.NOME_CLI"),
                                    QStringLiteral("C.COD_CLI"), !ativo.isEmpty(), crescente);
}

void TFrmConsCliente::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Skipping them keeps the user's search from being replaced by the full list.
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void TFrmConsCliente::FormShow() {
    // Every customer at first, whatever its state, until the name is changed.
    QConsCliente.setPaged(LookupWindow::everyRow(kSqlInicial, QStringLiteral("C.COD_CLI")));
    QConsCliente.open();
    mostraResultado();
    EdtCons->setFocus();
}

// With RdgAtivo checked and ana typed, ATIVO is S and NOME is %ana%, so the text may stand
// anywhere in the name. An empty text gives %%, which puts no limit on the name.
void TFrmConsCliente::EdtConsChange() {
    const QString ativo = RdgAtivo->isChecked() ? QStringLiteral("S") : RdgInativo->isChecked() ? QStringLiteral("N") : QString();
    QConsCliente.setPaged(sqlPesquisa(ativo, RdgCresc->isChecked()));
    // Bound only when sqlPesquisa was asked for the state condition; for RdgTodos the statement
    // has no such parameter.
    if (!ativo.isEmpty())
        QConsCliente.param(QStringLiteral("ATIVO"), ativo);
    QConsCliente.param(QStringLiteral("NOME"), QLatin1Char('%') + EdtCons->text() + QLatin1Char('%'));
    QConsCliente.open();
    mostraResultado();
}

// Does nothing without a valid current row, so a double-click on an empty list leaves the window
// open.
void TFrmConsCliente::StringGrid1DblClick() {
    const QModelIndex atual = StringGrid1->currentIndex();
    if (!atual.isValid() || atual.row() >= QConsCliente.recordCount())
        return;
    QConsCliente.setRecNo(atual.row());
    // With any other Tag the window is accepted without the signal, and the query is left on the
    // picked row.
    if (Tag == 0)
        emit clienteEscolhido(QConsCliente.field(u"COD_CLI").toInt());
    accept();
}

// Selecting the first row also moves the query to record 0 through the selection handler. With no
// rows nothing is selected.
void TFrmConsCliente::mostraResultado() {
    modelo_.reload();
    if (!QConsCliente.isEmpty())
        StringGrid1->setCurrentIndex(modelo_.index(0, 0));
}

// The selection is cleared and the caret put at the end, so the next key adds to the name instead
// of replacing it.
void TFrmConsCliente::voltaAoTexto() {
    EdtCons->setFocus();
    EdtCons->deselect();
    EdtCons->setCursorPosition(static_cast<int>(EdtCons->text().size()));
}

void TFrmConsCliente::keyPressEvent(QKeyEvent* event) {
    // Enter presses nothing; Esc, like the close button, leaves without a pick.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace Pellion
