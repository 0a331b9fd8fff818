#pragma once

#include "JanelaDeRelatorio.h"
#include "UFrmConsulta.h"

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace Kordane {

class DatasetDaJanela;
class EditMoeda;
class GradeDataset;
class LeituraDaGrade;
class TDmDados;

// "Comissão por vendedores": the lines one seller sold, for all time or, once the
// end date is changed, for a period, with the seller's commission on each line and
// in total, and the preview of that list.
class TfrmComissao : public JanelaDeRelatorio, public ChamadorDaConsulta {
    Q_OBJECT
public:
    explicit TfrmComissao(TDmDados& dm, QWidget* parent = nullptr);
    ~TfrmComissao() override;

    void EdtCodcLIChange();
    void BtnConsCliClick();
    void dtFimChange();
    void BitBtn1Click(); // " Relatório"

    void RecebeCampos(int chamador, const CamposDaConsulta& campos) override;

    QLineEdit* EdtCodcLI = nullptr;  // the seller's code
    QLineEdit* EdtNomecli = nullptr; // the seller's name
    QPushButton* BtnConsCli = nullptr;
    QGroupBox* GroupBox1 = nullptr; // "Filtrar por data"
    QDateEdit* dtInicio = nullptr;
    QDateEdit* dtFim = nullptr;
    QGroupBox* GroupBox2 = nullptr; // "Lista de Vendas Realizadas"
    QTableView* DBGrid1 = nullptr;
    QGroupBox* GroupBox3 = nullptr; // "Total em Aberto"
    EditMoeda* EdtTotal = nullptr;
    QPushButton* BitBtn1 = nullptr;
    DatasetDaJanela* Comissao = nullptr;
    DatasetDaJanela* TotalComissao = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // The list and the total of the seller, in the period when asked.
    void Lista(bool periodo);
    void MostraLista();

    GradeDataset* grade_ = nullptr;
    LeituraDaGrade* leitura_ = nullptr;
    bool mostrado_ = false;
};

} // namespace Kordane
