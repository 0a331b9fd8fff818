#pragma once

#include "FieldFocus.h"

#include "DbQuery.h"
#include "Money.h"
#include "OutrasSaidasStore.h"
#include "UFrmCadastro.h"

#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;

namespace Kordane {

class DatasetDaJanela;
class ModeloDataset;

// "Outras Saídas": goods issued to a client outside a sale. One document with its
// lines: saving a line takes its quantity out of stock, deleting it puts it back.
// The document stays open until its payment is registered; the till closing counts
// it then as money received by the user who made it. A paid document takes no
// further line changes.
class TFrmOutrasSaidas : public TFrmCadastro {
    Q_OBJECT
public:
    // `SpCod_Usuario`: the logged-in user, recorded on each new document.
    TFrmOutrasSaidas(TDmDados& dm, int SpCod_Usuario, QWidget* parent = nullptr);
    ~TFrmOutrasSaidas() override;

    void Botoes(const QString& letra) override;
    void BtnNovoClick() override;
    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void BtnAlterarClick() override;
    void BtnExcluirClick() override;
    void BtnConsultarClick() override;
    void FormShow() override;
    // Loads the document whose code is in edtCod.
    void btFiltroClick();
    void FiltroClick() override { btFiltroClick(); }

    void BtnFinalizaClick();   // registers the payment
    void btnFinalizarClick();  // shows the document, read-only
    void BtnGravaClick();      // the line save
    void BtnExcluiClick();     // the line delete
    void DBGrid1DblClick();    // the line edit
    void BtnConsCliClick();
    void BtnAddCliClick();
    void BtnConsProClick();
    void BtnAddProClick();
    void EdtCodBarraProChange();
    void EdtCodcLIChange();
    void EdtQuantChange();
    void EdtQuantEnter();
    void EdtQuantExit();
    void EdtValorUnitExit();
    void LimpaItens();

    int SpCod_Usuario = 0;
    // The line mode: "0" the next line save adds a line, "1" it overwrites the line
    // double-clicked.
    QString tagn = QStringLiteral("0");

    QWidget* Panel3 = nullptr; // the document
    QLineEdit* EdtCodigo = nullptr;
    QLineEdit* EdtData = nullptr;
    QLineEdit* EdtCodcLI = nullptr;
    QLineEdit* EdtNomecli = nullptr;
    QPushButton* BtnConsCli = nullptr;
    QPushButton* BtnAddCli = nullptr;
    QLineEdit* EdtTotal = nullptr;
    QLabel* lbStatus = nullptr;
    QGroupBox* Panel4 = nullptr; // "Itens Outras Saídas"
    QLineEdit* EdtCodBarraPro = nullptr;
    QPushButton* BtnConsPro = nullptr;
    QPushButton* BtnAddPro = nullptr;
    QLineEdit* EdtNomePro = nullptr;
    QLineEdit* EdtEstoque = nullptr;
    QLineEdit* EdtQuant = nullptr;
    QLineEdit* EdtValorUnit = nullptr;
    QLineEdit* EdtTotalProd = nullptr;
    QPushButton* BtnGrava = nullptr;
    QPushButton* BtnExclui = nullptr;
    QTableView* DBGrid1 = nullptr;
    QToolButton* BtnFinaliza = nullptr;
    QToolButton* btnFinalizar = nullptr;
    QLineEdit* EdtCodPro = nullptr; // hidden: the line's product
    QLineEdit* edtCodGrp = nullptr; // hidden: that product's group
    DatasetDaJanela* QBuscaItens = nullptr;
    DatasetDaJanela* tb_Outras_Saidas = nullptr; // the loaded document

protected:
    // The search of this window is not one of the family of search dialogs.
    std::unique_ptr<TFrmConsulta> CriaConsulta() override { return nullptr; }

private:
    void MontaCabecalho(QWidget* corpo);
    void MontaItens(QWidget* corpo);
    void AbreCabecalho(qint64 codigo);
    void MostraCabecalho();
    void MostraStatus(bool paga);
    void LeItens();
    void MostraTotal(Money total);
    bool CarregadaPaga() const;
    qint64 Documento() const;
    void MostraValorUnit(Money valor);
    Money Quantidade() const;
    Money ValorUnit() const;
    void CalculaTotalProd();
    // The selected line of the list; none when the list is empty.
    const Db::Row* LinhaSelecionada() const;

    OutrasSaidasStore store_;
    ModeloDataset* modeloItens_ = nullptr;
    qint64 itemEditado_ = 0; // COD_ITENS_OUTRA of the line double-clicked
    class Acompanha;
    std::unique_ptr<Acompanha> clientes_;
    std::unique_ptr<Acompanha> produtos_;
    FieldFocus foco_; // the fields' exit and entry handlers
};

} // namespace Kordane
