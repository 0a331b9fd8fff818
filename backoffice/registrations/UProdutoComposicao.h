#pragma once

#include "DbConnection.h"
#include "ModeloDataset.h"
#include "Money.h"
#include "UFrmConsulta.h"

#include <QDialog>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace Kordane {

class DatasetDaJanela;
class EditMoeda;
class TDmDados;
class TFrmProdutos;

// "Composição de Produto e Valores": the products a kit is made of, with their
// quantities, and the kit's cost from them, which goes back to the product window's
// purchase price when the window closes.
class TFrmProdutosComposicao : public QDialog, public ChamadorDaConsulta {
    Q_OBJECT
public:
    // `produtos`: the product window that opened this one, showing the kit.
    TFrmProdutosComposicao(TDmDados& dm, TFrmProdutos& produtos, QWidget* parent = nullptr);

    // The kit's cost: each component's purchase price times its quantity; none when
    // the kit has no component lines.
    static std::optional<Money> CustoDoKit(Db::Connection& conexao, int kit);

    void FormShow() { BuscaProduto(); }
    // Loads the kit's lines and its cost.
    void BuscaProduto();
    void Edit1Change();
    void BtnConsProdClick();
    void BtnGravaClick();
    void BtnExcluiClick();
    void Button1Exit();

    int spCodProdComp = 0; // the kit's code

    QLabel* pnlProduto = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* EdtNomePro = nullptr;
    EditMoeda* EdtQuant = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* BtnConsProd = nullptr;
    QPushButton* BtnGrava = nullptr;
    QPushButton* BtnExclui = nullptr;
    QPushButton* Button1 = nullptr;

    DatasetDaJanela* QProd = nullptr;

protected:
    void done(int r) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LimpaCampos(bool quantidade);

    TDmDados& dm_;
    TFrmProdutos& produtos_;
    std::unique_ptr<GradeDataset> grade_;
    bool mostrado_ = false;
};

} // namespace Kordane
