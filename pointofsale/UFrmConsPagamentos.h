#pragma once

#include "DbQuery.h"
#include "DbTableModel.h"

#include <QDialog>

class QTableView;

namespace Pellion {

// The payment-method list of the closing panel (F3 in the payment field). A click on
// a row hands its code to the opener at once, while the list stays open; a
// double-click hands it over and closes the list.
class TFrmPagamentos : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPagamentos(Db::Connection& connection, QWidget* parent = nullptr);

    QTableView* StringGrid1 = nullptr;
    // Every payment method, in the table's order.
    Db::Query QConsCliente;

    int Tag = 0;

    void FormShow();
    void StringGrid1Click();
    void StringGrid1DblClick();

    void done(int result) override;

signals:
    void formaEscolhida(qint64 codigo);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool escolhe();

    Db::TableModel modelo_;
};

} // namespace Pellion
