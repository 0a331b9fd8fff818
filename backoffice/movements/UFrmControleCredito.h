#pragma once

#include "CrediarioStore.h"
#include "JanelaComEnter.h"
#include "UFrmConsulta.h"
#include "VendasStore.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace Kordane {

class DatasetDaJanela;
class EditMoeda;
class ModeloDataset;
class TDmDados;

// "Controle de Crediário": the open credit sales of one client, their total, their
// settlement (the selected ones or all of them) into the logged user's till, and a
// copy of one sale's receipt with the client's open balance. Loading the list again
// (another client, a settlement) clears the selection.
class TFrmControleCredito : public JanelaComEnter, public ChamadorDaConsulta {
    Q_OBJECT
public:
    // `SpCod_Usuario`: the logged-in user, into whose till the money is received.
    TFrmControleCredito(TDmDados& dm, int SpCod_Usuario, QWidget* parent = nullptr);
    ~TFrmControleCredito() override;

    void FormShow() override;
    void EdtCodcLIChange();
    void BtnConsCliClick();
    void DBGrid1CellClick(int linha);
    void BitBtn1Click(); // "Baixar Venda"
    void BitBtn2Click(); // "Baixar Todas Vendas"
    void BitBtn3Click(); // " IMPRIMIR CUPOM"

    void AcompanhaLinha(int chamador, const Db::Row* linha, bool escolhida) override;

    int SpCod_Usuario = 0;
    qint64 spCodVenda = 0; // the sale of the row last clicked; 0 when none

    QLineEdit* EdtCodcLI = nullptr;
    QLineEdit* EdtNomecli = nullptr;
    QPushButton* BtnConsCli = nullptr;
    QTableView* DBGrid1 = nullptr;
    EditMoeda* EdtTotal = nullptr;
    EditMoeda* Edit1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    DatasetDaJanela* Q_crediario = nullptr;

protected:
    void done(int resultado) override;

private:
    // The list and its total for the client loaded; closed without one.
    void AbreLista();
    void FechaLista();
    void Baixa(const std::vector<qint64>& vendas, const QString& sucesso);

    TDmDados& dm_;
    CrediarioStore store_;
    VendasStore vendas_;
    ModeloDataset* modelo_ = nullptr;
    qint64 cliente_ = 0; // the client loaded; 0 when none
};

} // namespace Kordane
