#pragma once

#include "ConsultasMovimento.h"
#include "JanelaDeRelatorio.h"
#include "UFrmConsulta.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace Kordane {

class DatasetDaJanela;
class TDmDados;

// "Relatório de Entradas no Estoque": the goods-in documents of a period, of every
// supplier or one, of every payment state or only the open or the paid ones,
// previewed as the list of documents or as the list of their lines.
class TFrmRelEntradas : public JanelaDeRelatorio, public ChamadorDaConsulta {
    Q_OBJECT
public:
    explicit TFrmRelEntradas(TDmDados& dm, QWidget* parent = nullptr);

    // The supplier name shown for a code that no supplier has.
    static const QString kNenhumEncontrado;

    void FormShow() override;
    void CheckForClick();
    void EdtCodForChange();
    void BtnConsForClick();
    void BtnVisClick();  // "&Relatório de entradas"
    void BitBtn1Click(); // "&Itens de entradas"
    void BtnSairClick();

    // What the user chose, as the statements take it.
    ConsultasMovimento::FiltroEntradas filtro() const;

    // ChamadorDaConsulta: the supplier search (caller number 3) writes code and name.
    void RecebeCampos(int chamador, const CamposDaConsulta& campos) override;

    QDateEdit* EdtDataIni = nullptr;
    QDateEdit* EdtDataFin = nullptr;
    QCheckBox* CheckFor = nullptr;
    QLineEdit* EdtCodFor = nullptr;
    QLineEdit* EdtNomeFor = nullptr;
    QPushButton* BtnConsFor = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* BtnVis = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BtnSair = nullptr;

    DatasetDaJanela* Q_RelEntradas = nullptr; // "Entradas"
    DatasetDaJanela* Entradas = nullptr;      // "ItensEntradas"

private:
    void Visualiza(DatasetDaJanela& dados, const ConsultasMovimento::Consulta& consulta, const QString& nome,
                   const QString& modelo);

    CodigoENome fornecedor_;
};

} // namespace Kordane
