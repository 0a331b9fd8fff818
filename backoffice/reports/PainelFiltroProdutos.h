#pragma once

#include "ConsultasEstoque.h"
#include "UFrmConsulta.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace Kordane {

class GrupoDeOpcoes;
class TDmDados;

// The product filter of the stock reports and of the label sheet: the filter kind
// (section, group and subgroup; brand; name), each kind's panel with its codes,
// names, searches and "Todas" box, and the order. The searches open with the caller
// number the window gives.
class PainelFiltroProdutos : public QWidget, public ChamadorDaConsulta {
    Q_OBJECT
public:
    PainelFiltroProdutos(TDmDados& dm, int chamador, QWidget* parent = nullptr);

    // What the user chose.
    FiltroProdutos filtro() const;

    void RDGSecaoSetorFabClick();
    void CheckSecaoClick();
    void CheckClick();
    void BtnConsSecClick();
    void BtnConsGrupoClick();
    void BtnConsSubClick();
    void BtnConsClick();

    void RecebeCampos(int chamador, const CamposDaConsulta& campos) override;
    QString TextoDoCampo(const QString& campo) const override;

    GrupoDeOpcoes* RDGSecaoSetorFab = nullptr;
    QStackedWidget* Paineis = nullptr; // the kind's panel in front
    QWidget* PanelSecao = nullptr;
    QLineEdit* EdtCodSec = nullptr;
    QLineEdit* EdtNomeSec = nullptr;
    QPushButton* BtnConsSec = nullptr;
    QLineEdit* EdtCodGrupo = nullptr;
    QLineEdit* EdtNomeGrupo = nullptr;
    QPushButton* BtnConsGrupo = nullptr;
    QLineEdit* EdtCodSub = nullptr;
    QLineEdit* EdtNomeSub = nullptr;
    QPushButton* BtnConsSub = nullptr;
    QCheckBox* CheckSecao = nullptr;
    QWidget* PanelMarca = nullptr;
    QLineEdit* EdtCod = nullptr;
    QLineEdit* EdtNome = nullptr;
    QPushButton* BtnCons = nullptr;
    QCheckBox* Check = nullptr;
    QWidget* PanelNome = nullptr;
    QLabel* LblProduto = nullptr;
    QLineEdit* edtProduto = nullptr;
    GrupoDeOpcoes* Rdg = nullptr;

private:
    void AbreConsulta(TFrmConsulta& consulta);
    void HabilitaSecao(bool habilita);
    void HabilitaMarca(bool habilita);

    TDmDados& dm_;
    int chamador_;
};

} // namespace Kordane
