#pragma once

#include "ConsultasMovimento.h"
#include "JanelaDeRelatorio.h"
#include "UFrmConsulta.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace Kordane {

class DatasetDaJanela;
class TDmDados;

// "Relatório e Outras Saídas": the other goods-out documents of a period, of every
// client or one, with the lines of the document when exactly one is listed, and
// their total.
class TFrmRelOutrasSaidas : public JanelaDeRelatorio, public ChamadorDaConsulta {
    Q_OBJECT
public:
    explicit TFrmRelOutrasSaidas(TDmDados& dm, QWidget* parent = nullptr);

    void FormShow() override;
    void CheckClienteClick();
    void BtnConsCliClick();
    void BtnVisClick();
    void BtnSairClick();

    ConsultasMovimento::FiltroSaidas filtro() const;

    // ChamadorDaConsulta: the second client search (caller number 2) writes code and
    // name.
    void RecebeCampos(int chamador, const CamposDaConsulta& campos) override;

    QDateEdit* EdtDataIni = nullptr;
    QDateEdit* EdtDataFin = nullptr;
    QCheckBox* CheckCliente = nullptr;
    QLineEdit* EdtCodCli = nullptr;
    QLineEdit* EdtNomeCli = nullptr;
    QPushButton* BtnConsCli = nullptr;
    QPushButton* BtnVis = nullptr;
    QPushButton* BtnSair = nullptr;

    DatasetDaJanela* QRelOS = nullptr;     // "Saidas"
    DatasetDaJanela* Item_Saida = nullptr; // "Itens"
    DatasetDaJanela* Total = nullptr;      // "Total"

private:
    CodigoENome cliente_;
};

} // namespace Kordane
