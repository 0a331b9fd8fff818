#pragma once

#include "DbConnection.h"
#include "DbQuery.h"
#include "EditData.h"
#include "Money.h"
#include "PrecosProduto.h"
#include "UFrmCadastro.h"

#include <QDate>
#include <QSet>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace Kordane {

class EditMoeda;
class LabelClicavel;

// "Cadastro de Produtos": the goods the shop sells, shown from the current row of the
// data module's QProd, with prices that recompute one another, the barcode proposal
// and the product's photo file.
class TFrmProdutos : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmProdutos(TDmDados& dm, QWidget* parent = nullptr);

    void BtnNovoClick() override;
    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void BtnAlterarClick() override;
    void BtnExcluirClick() override;
    void BtnConsultarClick() override;
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* event) override;
    void btFiltroClick();
    void FiltroClick() override { btFiltroClick(); }

    // A row of QProd became current (nullptr: none).
    void dsPesquisaDataChange(const Db::Row* linha);
    // Enter in an empty barcode: the proposal.
    bool EdtCodBarraKeyDown(QKeyEvent* event);
    void EdtCodBarraExit() {}
    void EdtCodMarcaChange();
    void edtCodSecChange();
    void edtCodGrupoChange();
    void edtSubCodGrupoChange();
    void edtCodUniEntChange();
    void edtCodUniSaiChange();
    void EdtNomeChange();
    void EdtPrecoPrazoChange();
    void EdtPrecoPrazoExit();
    void EdtMargemChange();
    void EdtMargemExit();
    void edtLucroExit();
    void edtValorExit();
    void EdtChange(); // the promotion price
    void Edit1Change();
    void BitBtn1Click(); // the composition of the product shown
    void Image2Click();
    void EdtDataValidadeExit();

    // The text preceded by as many "0" as make it `tamanho` characters long.
    static QString ZeroaEsquerda(const QString& texto, int tamanho);
    // The file of the product's photo for a barcode; empty when the barcode cannot
    // name a file inside the photo folder.
    // The photo of a barcode: on this station, or on the shop's server in network mode.
    static QString CaminhoFoto(const Db::Connection& conexao, const QString& codigoBarra);

    // The products the window opens on and shows again after a save: every product
    // the searches can list, in the table's order, read a product at a time; the
    // searches keep QProd.
    Db::Query QProdutos;

    // The picture dialog; tests replace it.
    std::function<QString(QWidget*)> EscolheImagem;

    // ChamadorDaConsulta
    void RecebeCampos(int chamador, const CamposDaConsulta& campos) override;
    void AcompanhaLinha(int chamador, const Db::Row* linha, bool escolhida) override;
    QString TextoDoCampo(const QString& campo) const override;

    QLineEdit* EdtCodBarra = nullptr;
    QLineEdit* EdtEstMin = nullptr;
    QComboBox* ComboTipo = nullptr;
    QComboBox* ComboTipoProducao = nullptr;
    QCheckBox* CheckAtivo = nullptr;
    QCheckBox* CheckComplemento = nullptr;
    QCheckBox* CheckControlaEstoque = nullptr;
    QLineEdit* EdtDescCupom = nullptr;
    QLineEdit* EdtCodMarca = nullptr;
    QLineEdit* EdtNomeMarca = nullptr;
    QLineEdit* edtCodSec = nullptr;
    QLineEdit* EdtNomeSec = nullptr;
    QLineEdit* edtCodGrupo = nullptr;
    QLineEdit* EdtNomeGrupo = nullptr;
    QLineEdit* edtSubCodGrupo = nullptr;
    QLineEdit* EdtNomeSubGrupo = nullptr;
    QLineEdit* edtCodUniEnt = nullptr;
    QLineEdit* EdtNomeUndEntrada = nullptr;
    QLineEdit* edtCodUniSai = nullptr;
    QLineEdit* EdtNomeUndSaida = nullptr;
    QLineEdit* EdtPrecoPrazo = nullptr;
    QLineEdit* EdtMargem = nullptr;
    QLineEdit* edtLucro = nullptr;
    QLineEdit* edtValor = nullptr;
    QLineEdit* EdtPromocao = nullptr;
    QLineEdit* QtdEstoque = nullptr;
    EditData* EdtDataValidade = nullptr;
    LabelClicavel* Image2 = nullptr;
    QPushButton* BtnConsLab = nullptr;
    QPushButton* BtnAddLab = nullptr;
    QPushButton* BtnConsSec = nullptr;
    QPushButton* BtnAddSec = nullptr;
    QPushButton* BtnConsGrupo = nullptr;
    QPushButton* BtnConsSubGrupo = nullptr;
    QPushButton* BtnConsUndEntrada = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* BtnConsUndSaida = nullptr;
    QPushButton* BitBtn1 = nullptr;

protected:
    std::unique_ptr<TFrmConsulta> CriaConsulta() override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's fields, built in the order of the tab chain (UFrmProdutosCampos.cpp);
    // each part gives the grid's next free row.
    int MontaIdentificacao(QGridLayout* g, int linha);
    int MontaClassificacao(QGridLayout* g, int linha);
    void MontaPrecos(QGridLayout* g, int linha);
    void LigaCampos();
    void LigaBotoes();
    QLabel* Rotulo(QGridLayout* g, const QString& texto, int l, int c, int span = 1);
    QLineEdit* Campo(const char* nome, int tamanho);
    EditMoeda* CampoMoeda(const char* nome);
    QPushButton* BotaoDoCampo(const char* nome, const QString& texto);

    // Looks a code up and writes the name, or "Nada foi encontrado...".
    void BuscaNome(QLineEdit* codigo, QLineEdit* nome, const QString& sql, const QString& coluna,
                   const QVector<QPair<QString, QLineEdit*>>& outros);
    void CarregaFoto();
    void MostraLogo();
    // Writes the price texts back without running their change handlers.
    void EscrevePrecos(const TPrecosProduto& p);
    TPrecosProduto LePrecos() const;
    void AbreConsulta(std::unique_ptr<TFrmConsulta> consulta, int chamador);
    // The six codes name their records (the group and subgroup only when typed); the
    // first that does not is said and gets the focus.
    bool CodigosCadastrados(bool grupoDigitado, bool subGrupoDigitado);
    void MostraPrimeiro();
    // The data module's tb_produtos holds the product of that code (closed for none).
    void AbreTabela(const QString& codigo);
    // Writes a number field's value as its mask says; what is no number stays.
    static void Reformata(QLineEdit* campo, QString (*formato)(Money), bool agrupado);
    // The group and subgroup fields the save wrote as 1 because they were empty.
    QSet<const QLineEdit*> grupoPadrao_;
    // The stock quantity shown when the product was loaded (none for a new one).
    std::optional<Money> estoqueCarregado_;
};

} // namespace Kordane
