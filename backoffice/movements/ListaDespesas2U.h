#pragma once

#include "ComFormShow.h"

#include "DespesasStore.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace Kordane {

class DatasetDaJanela;
class ModeloDataset;
class TDmDados;

// "Lista de Despesas": every expense, or those whose description holds a text, or
// those of a payment date; a click makes the expense the expense window's current
// one (its tb_Despesas), a double click closes the list; "  Apagar" deletes.
class TForm_ListaDespesas2 : public ComFormShow<QDialog> {
    Q_OBJECT
public:
    TForm_ListaDespesas2(TDmDados& dm, Db::Query& tb_Despesas, QWidget* parent = nullptr);
    ~TForm_ListaDespesas2() override;

    void FormShow();
    void BtnPesquisarClick(); // the description search
    void edtDataEnter();      // the payment date search
    void DBGrid1CellClick();
    void BtnApagarClick();

    QLineEdit* edtFiltro = nullptr;
    QPushButton* BtnPesquisar = nullptr;
    QLineEdit* edtData = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel* lblContador = nullptr;
    QPushButton* BtnApagar = nullptr;
    DatasetDaJanela* Q_Despesas = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Abre(DespesasStore::Filtro filtro, const QString& descricao = QString(), QDate dia = QDate());

    TDmDados& dm_;
    Db::Query& tb_Despesas_;
    DespesasStore store_;
    ModeloDataset* modelo_ = nullptr;
    DespesasStore::Filtro filtro_ = DespesasStore::Filtro::Nenhum;
    QString descricao_;
    QDate data_;
};

} // namespace Kordane
