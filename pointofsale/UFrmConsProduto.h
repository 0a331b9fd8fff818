#pragma once

#include "DbQuery.h"
#include "DbTableModel.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace Pellion {

// The product look-up, opened by F3 in the sales screen's barcode field. It lists the
// sales screen's product query, which stays open on the last search between
// openings; moving through the list makes each row the query's current row, and
// picking a row hands its barcode to the opener.
class TFrmConsProduto : public QDialog {
    Q_OBJECT
public:
    TFrmConsProduto(Db::Query& qprod, QWidget* parent = nullptr);

    QLineEdit* EdtCons = nullptr;
    QRadioButton* RdgAtivo = nullptr;   // "Ativos"
    QRadioButton* RdgInativo = nullptr; // "Desativados"
    QRadioButton* RdgTodos = nullptr;   // "Todos"
    QRadioButton* RdgCresc = nullptr;   // "Crescente"
    QRadioButton* RdgDecresc = nullptr; // "Decrescente"
    QTableView* StringGrid1 = nullptr;
    QPushButton* btnPesquisar = nullptr; // out of sight: Enter in EdtCons presses it

    // The picked barcode is handed over only while this is 0, the value the sales
    // screen sets.
    int Tag = 0;

    // The statement every search starts from: the products with their section, units
    // and brand (a product missing any of them is never listed).
    static QString sqlBase();
    // The search's statement for a state choice ('S', 'N', or empty for every state)
    // and an order; the name goes in :NOME and the state in :ATIVO. Read a page at a
    // time, as the list scrolls.
    static Db::PagedStatement sqlPesquisa(const QString& ativo, bool crescente);

    void FormShow();
    void EdtConsChange();
    void btnPesquisarClick();
    void StringGrid1DblClick();

signals:
    // The barcode of the product picked.
    void produtoEscolhido(const QString& codigoBarra);
    // The query's current row changed (opening it, or moving through the list).
    void registroAtualMudou();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mostraResultado();
    void voltaAoTexto();

    Db::Query& QProd;
    Db::TableModel modelo_;
};

} // namespace Pellion
