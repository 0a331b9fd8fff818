/*
 * Runs the payment-method query whenever the program shows the dialog and lists its rows in a
 * grid. A click emits the code of the row, and a double-click also accepts the dialog. The grid's
 * row number is used as the query's record number, so the model's result and the query must hold
 * the same rows in the same order.
 */
#include "UFrmConsPagamentos.h"

#include "Guarded.h"
#include "LookupWindow.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace Pellion {

TFrmPagamentos::TFrmPagamentos(Db::Connection& connection, QWidget* parent)
    : QDialog(parent), QConsCliente(connection, QStringLiteral("SELECT * FROM formas_pagamento")) {
    setObjectName(QStringLiteral("FrmPagamentos"));
    setWindowTitle(QStringLiteral("LISTA DE PAGAMENTOS"));
    LookupWindow::setUp(*this, 364, 330);

    StringGrid1 = LookupWindow::grid(this, modelo_,
                                     {{QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO"), Db::DisplayFormat::Plain,
                                       Qt::AlignRight | Qt::AlignVCenter},
                                      {QStringLiteral("DESCRICAO"), QStringLiteral("NOME")}},
                                     {0, 300});
    QFont fonte = StringGrid1->font();
    fonte.setPointSize(15);
    StringGrid1->setFont(fonte);
    StringGrid1->verticalHeader()->setDefaultSectionSize(32);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(8);
    layout->addWidget(LookupWindow::header(this, QStringLiteral("LISTA DE PAGAMENTOS")));
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(10, 0, 10, 10);
    corpo->addWidget(StringGrid1, 1);
    layout->addLayout(corpo, 1);

    connect(StringGrid1, &QTableView::clicked, this, [this] { guarded([this] { StringGrid1Click(); }); });
    connect(StringGrid1, &QTableView::doubleClicked, this, [this] { guarded([this] { StringGrid1DblClick(); }); });
}

void TFrmPagamentos::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored; it
    // keeps the rows already loaded.
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void TFrmPagamentos::FormShow() {
    QConsCliente.open();
    modelo_.setResult(LookupWindow::rowsOf(QConsCliente));
}

// Returns true only after a code was emitted. With no current row, or one past the query's last
// record, nothing is emitted and the caller must not close the list.
bool TFrmPagamentos::escolhe() {
    const QModelIndex atual = StringGrid1->currentIndex();
    if (!atual.isValid() || atual.row() >= QConsCliente.recordCount())
        return false;
    QConsCliente.setRecNo(atual.row());
    emit formaEscolhida(QConsCliente.field(u"CODIGO").toInt());
    return true;
}

void TFrmPagamentos::StringGrid1Click() { escolhe(); }

// The first click of the pair has already emitted the code through StringGrid1Click(), so the
// opener has to accept the same code more than once.
void TFrmPagamentos::StringGrid1DblClick() {
    if (escolhe())
        accept();
}

// Accepting, Esc and the close button all end here, so the query is closed on each way out and the
// next FormShow() reads the table again.
void TFrmPagamentos::done(int result) {
    QConsCliente.close();
    QDialog::done(result);
}

void TFrmPagamentos::keyPressEvent(QKeyEvent* event) {
    // Enter presses nothing; Esc, like the close button, leaves without a pick.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace Pellion
