#pragma once

#include "JanelaComEnter.h"
#include "UFrmConsulta.h"
#include "VendasStore.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace Kordane {

class DatasetDaJanela;
class ModeloDataset;
class TDmDados;

// "Historico de vendas": the sales the point of sale recorded, by period, client or
// sale number (whichever filter changed last), their count and total, a report of
// the list, a copy of one sale's receipt, and the delete of a sale with its stock
// given back. The receipt and the delete act on the sale last clicked in the list as
// it stands: querying the list again clears the choice.
class Tfrm_Historico : public JanelaComEnter, public ChamadorDaConsulta {
    Q_OBJECT
public:
    Tfrm_Historico(TDmDados& dm, int SpCod_Usuario, QWidget* parent = nullptr);
    ~Tfrm_Historico() override;

    void FormShow() override;
    void dt2Change();
    void EdtCodcLIChange();
    void edtVendaChange();
    void BtnConsCliClick();
    void BG1CellClick(int linha);
    void BitBtn1Click(); // the report
    void BitBtn2Click(); // the receipt copy
    void BitBtn3Click(); // the delete

    // The client search's rows.
    void AcompanhaLinha(int chamador, const Db::Row* linha, bool escolhida) override;

    int SpCod_Usuario = 0;
    qint64 spCodVenda = 0; // the sale last clicked; 0 when none

    QDateEdit* dt1 = nullptr;
    QDateEdit* dt2 = nullptr;
    QLineEdit* EdtCodcLI = nullptr;
    QLineEdit* EdtNomecli = nullptr;
    QPushButton* BtnConsCli = nullptr;
    QLineEdit* edtVenda = nullptr;
    QTableView* BG1 = nullptr;
    QLabel* Panel5 = nullptr;
    QLabel* lbTotal = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    DatasetDaJanela* Q_Venda = nullptr;

private:
    // Runs the list and the total under the filter; a filter whose code is not a
    // whole number finds nothing.
    void Consulta(VendasStore::FiltroHistorico filtro);
    void MostraLista(Money total);

    TDmDados& dm_;
    VendasStore store_;
    ModeloDataset* modelo_ = nullptr;
    std::optional<VendasStore::FiltroHistorico> filtro_; // the filter of the list shown
};

} // namespace Kordane
