#pragma once

#include "ComFormShow.h"

#include "Report.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QPushButton;
class QTableView;

namespace Kordane {

class DatasetDaJanela;
class ModeloDataset;
class TDmDados;

// "Lista de Sangria": the withdrawals of a user (by the name stored in the row)
// between two dates, and their report.
class TfrmListaSangria : public ComFormShow<QDialog> {
    Q_OBJECT
public:
    explicit TfrmListaSangria(TDmDados& dm, QWidget* parent = nullptr);
    ~TfrmListaSangria() override;

    void FormShow();
    void BitBtn2Click(); // "Pesquisar"
    void BitBtn1Click(); // "Relatório "

    QComboBox* ComboBox1 = nullptr;
    QDateEdit* DateEdit1 = nullptr;
    QDateEdit* DateEdit2 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    DatasetDaJanela* Sangrias = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TDmDados& dm_;
    ModeloDataset* modelo_ = nullptr;
    Report relatorio_;
};

} // namespace Kordane
