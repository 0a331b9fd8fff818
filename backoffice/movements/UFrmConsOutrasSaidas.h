#pragma once

#include "OutrasSaidasStore.h"
#include "UFrmConsulta.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace Kordane {

class DatasetDaJanela;
class ModeloDataset;
class TDmDados;

// "Consulta de Outras Saídas": the goods-out documents by code, by client and
// period, or by period; the one picked is loaded into the goods-out window, ready
// to be changed. The goods-out window opens it with caller number 0.
class TFrmConsOutrasSaidas : public QDialog, public ChamadorDaConsulta {
    Q_OBJECT
public:
    explicit TFrmConsOutrasSaidas(TDmDados& dm, QWidget* parent = nullptr);
    ~TFrmConsOutrasSaidas() override;

    int Tag = 0; // the caller number
    // The window a pick is loaded into.
    void setChamador(ChamadorDaConsulta* chamador) { chamador_ = chamador; }

    void ComboConsChange();
    void BtnOkClick();
    void EdtCodCliChange();
    void BtnConsCliClick();
    void DBGrid1DblClick();

    // The client look-up's rows.
    void AcompanhaLinha(int chamador, const Db::Row* linha, bool escolhida) override;

    QComboBox* ComboCons = nullptr;
    QGroupBox* GB2 = nullptr;
    QDateEdit* EdtDataIni = nullptr;
    QDateEdit* EdtDataFin = nullptr;
    QGroupBox* GB3 = nullptr;
    QLineEdit* EdtCod = nullptr;
    QLineEdit* EdtCodCli = nullptr;
    QLineEdit* EdtNomeCli = nullptr;
    QPushButton* BtnConsCli = nullptr;
    QPushButton* BtnOk = nullptr;
    QTableView* DBGrid1 = nullptr;
    DatasetDaJanela* QConsOS = nullptr;

private:
    OutrasSaidasStore::Modo modo() const;
    void MostraLista();

    TDmDados& dm_;
    OutrasSaidasStore store_;
    ModeloDataset* modelo_ = nullptr;
    ChamadorDaConsulta* chamador_ = nullptr;
};

} // namespace Kordane
