#pragma once

#include "ModeloDataset.h"
#include "UFrmCadastro.h"

#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;

namespace Kordane {

class DatasetDaJanela;
class EditData;
class EditMoeda;

// "Entradas no Estoque": a document of goods received from a supplier (its header)
// and its lines. Saving a line raises the product's stock and makes the line's unit
// value the product's cost, with the retail price of its margin; the document stays
// open until it is marked paid. The toolbar is the registration frame's, with the
// payment and the finishing buttons beside it.
class TFrmOutrasEntradas : public TFrmCadastro {
    Q_OBJECT
public:
    // `usuario`: the COD_USU of the logged-in user, who creates the documents.
    TFrmOutrasEntradas(TDmDados& dm, int usuario, QWidget* parent = nullptr);

    // The frame's letters without touching the inputs; the search only after "C"
    // and "E" ("G" leaves it as it is).
    void Botoes(const QString& letra) override;
    void BtnNovoClick() override;
    void BtnGravarClick() override;    // the header
    void BtnCancelarClick() override;
    void BtnAlterarClick() override;
    void BtnExcluirClick() override;   // the whole document
    void BtnConsultarClick() override;
    void FormShow() override;
    void BtnFinalizaClick();           // marks the document paid
    void btnFinalizarClick();          // locks the window on the document
    void BtnGravaClick();              // the line
    void BtnExcluiClick();             // the selected line
    void DBGrid1DblClick();            // the line to change
    void btFiltroClick();              // loads the document of edtCod
    void FiltroClick() override { btFiltroClick(); }
    void EdtCodProBarrasChange();
    void EdtCodForChange();
    void EdtQuantEnter();
    void EdtQuantExit();
    void EdtValorUnitExit();
    void BtnConsForClick();
    void BtnAddForClick();
    void BtnConsProClick();
    void BtnAddProClick();
    bool EdtCodForKeyDown(QKeyEvent* event);

    // The search's pick: every input enabled, the document loaded, ready for change.
    void CarregaParaAlterar(const QString& codigo) override;

    // ChamadorDaConsulta: the product and supplier searches.
    void RecebeCampos(int chamador, const CamposDaConsulta& campos) override;
    void AcompanhaLinha(int chamador, const Db::Row* linha, bool escolhida) override;

    // The line mode: "0" the next line save inserts, "1" it overwrites the line
    // double-clicked.
    QString tagn = QStringLiteral("0");
    QString EdtCodPro; // the product of the last barcode look-up ("0": none) or of the line
    QString edtCodGrp; // that product's group

    QFrame* Panel3 = nullptr;
    QLineEdit* EdtCodigo = nullptr;
    QLineEdit* EdtData = nullptr;
    QLineEdit* EdtNunNota = nullptr;
    QComboBox* CbFPgto = nullptr;
    EditData* DtVencto = nullptr;
    QLineEdit* EdtCodFor = nullptr;
    QLineEdit* EdtNomeFor = nullptr;
    EditMoeda* EdtTotal = nullptr;
    QLabel* lbStatus = nullptr;
    QPushButton* BtnConsFor = nullptr;
    QPushButton* BtnAddFor = nullptr;

    QGroupBox* Panel4 = nullptr;
    QLineEdit* EdtCodProBarras = nullptr;
    QLineEdit* EdtNomePro = nullptr;
    EditMoeda* EdtQuant = nullptr;
    EditMoeda* EdtValorUnit = nullptr;
    EditData* DtVenctoItem = nullptr;
    EditMoeda* EdtAliqICMS = nullptr;
    EditMoeda* EdtBCR = nullptr;
    EditMoeda* EdtAliqIPI = nullptr;
    EditMoeda* EdtTotalProd = nullptr;
    QPushButton* BtnConsPro = nullptr;
    QPushButton* BtnAddPro = nullptr;
    QPushButton* BtnGrava = nullptr;
    QPushButton* BtnExclui = nullptr;

    QTableView* DBGrid1 = nullptr;
    QToolButton* BtnFinaliza = nullptr;
    QToolButton* btnFinalizar = nullptr;

    DatasetDaJanela* tb_entradas = nullptr; // the loaded header
    DatasetDaJanela* QBuscaItens = nullptr; // its lines

protected:
    std::unique_ptr<TFrmConsulta> CriaConsulta() override { return nullptr; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    void MontaCabecalho();
    void MontaItens();
    void LimpaItens();
    void BuscaItens();
    void FechaNota();
    void MostraTotal(Money total);
    // The document shown; none when EdtCodigo holds no key.
    std::optional<qint64> CodigoNota() const;

    int usuario_;
    std::unique_ptr<GradeDataset> itens_;
    // The stored line being changed (its key), taken at the double-click.
    std::optional<qint64> itemEditado_;
};

} // namespace Kordane
