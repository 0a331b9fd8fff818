#pragma once

#include "JanelaDeRelatorio.h"
#include "Money.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;

namespace Kordane {

class DatasetDaJanela;
class GradeDataset;
class LeituraDaGrade;
class TDmDados;

// "RELATÓRIO DE LUCROS": the profit of each sale of a period, with and without the
// card fee, the period's total profit, and the preview of that list.
class TfrmLucros : public JanelaDeRelatorio {
    Q_OBJECT
public:
    explicit TfrmLucros(TDmDados& dm, QWidget* parent = nullptr);
    ~TfrmLucros() override;

    void dt2Change();
    void BitBtn1Click(); // "  Relatório"

    // The sum of SomaLucro over the rows of the list read so far (once it is whole,
    // what the report's footer prints).
    Money TotalLucro() const;

    QGroupBox* GroupBox1 = nullptr; // "Filtrar:  "
    QDateEdit* dt1 = nullptr;
    QDateEdit* dt2 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel* Panel4 = nullptr; // "<n> VENDAS ENCONTRADAS"
    QLabel* Label9 = nullptr; // the total profit
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr; // "  Voltar"
    DatasetDaJanela* Q_Lucros = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void MostraLista();
    void MostraContagem();

    GradeDataset* grade_ = nullptr;
    LeituraDaGrade* leitura_ = nullptr;
    int somadas_ = 0; // rows of the list in total_
    Money total_;
    bool mostrado_ = false;
};

} // namespace Kordane
