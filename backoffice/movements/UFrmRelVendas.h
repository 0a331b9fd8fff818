#pragma once

#include "JanelaComEnter.h"
#include "UFrmConsulta.h"
#include "VendasStore.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace Kordane {

class DatasetDaJanela;
class EditMoeda;
class ModeloDataset;
class TDmDados;
class TFrmConsClientes;

// "Relatório de Vendas": the sales of a period, of one client and one payment method
// or of all, previewed or printed; the quantity sold per product; the till summary of
// a period that does not end after today; and the upkeep of the sales: deleting a
// sale or one of its lines (with the stock given back and the sale's total lowered)
// and the second copy of a sale's receipt.
class TFrmRelVendas : public JanelaComEnter, public ChamadorDaConsulta {
    Q_OBJECT
public:
    TFrmRelVendas(TDmDados& dm, int SpCod_Usuario, QWidget* parent = nullptr);
    ~TFrmRelVendas() override;

    void FormShow() override;
    void CheckCliClick();
    void CheckTipoVendaClick();
    void EdtCodCliChange();
    void BtnConsCliClick();
    void DBGrid1CellClick(int linha);
    void BtnVisClick();
    void Button1Click();
    void Button2Click();
    void BtnSairClick();
    void ExcluirVenda1Click();
    void ExcluirProduto1Click();
    void SegundaVia1Click();

    void AcompanhaLinha(int chamador, const Db::Row* linha, bool escolhida) override;

    int SpCod_Usuario = 0;

    QDateEdit* EdtDataIni = nullptr;
    QDateEdit* EdtDataFin = nullptr;
    QCheckBox* CheckCli = nullptr;
    QLineEdit* EdtCodCli = nullptr;
    QLineEdit* EdtNomeCli = nullptr;
    QPushButton* BtnConsCli = nullptr;
    QGroupBox* GroupTipoVenda = nullptr;
    QComboBox* ComboTipoVenda = nullptr;
    QCheckBox* CheckTipoVenda = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    EditMoeda* CurrencyEdit1 = nullptr;
    EditMoeda* CurrencyEdit2 = nullptr;
    EditMoeda* CurrencyEdit3 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QTableView* DBGrid2 = nullptr;
    QPushButton* BtnVis = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* BtnSair = nullptr;
    DatasetDaJanela* QRelVendas = nullptr;
    DatasetDaJanela* Q_Itens_Venda = nullptr;

protected:
    void done(int resultado) override;

private:
    enum class Saida { Nenhuma, Previa, Impressao };
    // Runs the list and the till summary, then previews or prints the report.
    void RodaLista(Saida saida);
    void MostraResumo();
    void AbreItens(qint64 venda);
    // The client of the filter: none for every client; false when the code typed is
    // no whole number (nothing is found then).
    bool ClienteDoFiltro(std::optional<qint64>& cliente) const;
    std::optional<qint64> VendaAtual() const;
    void ExcluiVenda(qint64 venda);

    TDmDados& dm_;
    VendasStore store_;
    ModeloDataset* modeloVendas_ = nullptr;
    ModeloDataset* modeloItens_ = nullptr;
    qint64 vendaDosItens_ = 0;
    QPointer<TFrmConsClientes> consulta_;
};

} // namespace Kordane
