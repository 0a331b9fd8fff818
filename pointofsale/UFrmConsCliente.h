#pragma once

#include "DbQuery.h"
#include "DbTableModel.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;
class QTableView;

namespace Pellion {

// The customer look-up of the closing panel (F3 in the customer field). Each change of
// the typed name searches again; a double-click hands the customer's code to the
// opener and closes the window.
class TFrmConsCliente : public QDialog {
    Q_OBJECT
public:
    explicit TFrmConsCliente(Db::Connection& connection, QWidget* parent = nullptr);

    QLineEdit* EdtCons = nullptr;
    QRadioButton* RdgAtivo = nullptr;   // "Ativos"
    QRadioButton* RdgInativo = nullptr; // "Desativados"
    QRadioButton* RdgTodos = nullptr;   // "Todos"
    QRadioButton* RdgCresc = nullptr;   // "Crescente"
    QRadioButton* RdgDecresc = nullptr; // "Decrescente"
    QTableView* StringGrid1 = nullptr;

    // Every customer whose class exists, with the class name.
    Db::Query QConsCliente;

    // The picked code is handed over only while this is 0, the value the opener sets.
    int Tag = 0;

    // The search's statement for a state choice ('S', 'N', or empty for every state)
    // and an order; the name goes in :NOME and the state in :ATIVO.
    static Db::PagedStatement sqlPesquisa(const QString& ativo, bool crescente);

    void FormShow();
    void EdtConsChange();
    void StringGrid1DblClick();

signals:
    void clienteEscolhido(qint64 codCliente);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void mostraResultado();
    void voltaAoTexto();

    Db::TableModel modelo_;
};

} // namespace Pellion
