#pragma once

#include "ModeloDataset.h"
#include "UFrmConsulta.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace Kordane {

class DatasetDaJanela;
class TDmDados;

// "Estoque Lumbra - Consulta Entradas": goods-in documents by code, by supplier and
// period, by period or by note number. A double-click hands the document to the
// goods-in window (caller number 0), which loads it ready for change.
class TFrmConsOutrasEntradas : public QDialog, public ChamadorDaConsulta {
    Q_OBJECT
public:
    // `entradas`: the goods-in window that opened the search.
    TFrmConsOutrasEntradas(TDmDados& dm, ChamadorDaConsulta* entradas, QWidget* parent = nullptr);

    int Tag = 0; // the caller number

    // The statement before the mode's condition.
    static QString sqlBase();

    void ComboConsChange();
    void BtnOkClick();
    void EdtCodForChange();
    void BtnConsForClick();
    void DBGrid1DblClick();

    // ChamadorDaConsulta: the supplier search (caller number 2).
    void AcompanhaLinha(int chamador, const Db::Row* linha, bool escolhida) override;

    QComboBox* ComboCons = nullptr;
    QGroupBox* GB2 = nullptr;
    QDateEdit* EdtDataIni = nullptr;
    QDateEdit* EdtDataFin = nullptr;
    QGroupBox* GB3 = nullptr;
    QLineEdit* EdtCod = nullptr;
    QLineEdit* EdtCodFor = nullptr;
    QLineEdit* EdtNomeFor = nullptr;
    QPushButton* BtnConsFor = nullptr;
    QPushButton* BtnOk = nullptr;
    QTableView* DBGrid1 = nullptr;
    DatasetDaJanela* QConsOE = nullptr;
    ModeloDataset* modelo = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MostraLista();

    TDmDados& dm_;
    ChamadorDaConsulta* entradas_;
    std::unique_ptr<GradeDataset> grade_;
};

} // namespace Kordane
