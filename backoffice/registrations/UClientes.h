#pragma once

#include "UFrmCadastro.h"

#include <QByteArray>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace Kordane {

class EditData;
class EditMoeda;
class GrupoDeOpcoes;
class LabelClicavel;

// "Cadastro de Cliente": the shop's clients with their class, documents, addresses,
// credit and photo. It opens on the first client of the last client search, shown
// read-only until Edit or New.
//
// Credit: "Limite Crédito" is the client's limit (LIMITE_CLI), "Limite Disponivel"
// what is left of it (LIMITE_DISPONIVEL), which the point of sale lowers. A new
// client starts with the whole limit available; a change of the limit moves the
// available credit by the same amount, relative to what is stored, so that sales
// made meanwhile stay counted.
class TFrmClientes : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmClientes(TDmDados& dm, QWidget* parent = nullptr);

    void Botoes(const QString& letra) override;
    void BtnNovoClick() override;
    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void BtnAlterarClick() override;
    void BtnExcluirClick() override;
    void BtnConsultarClick() override;
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* event) override;
    void FiltroClick() override {}

    // The client of a row of QConsCliente (nullptr: none, the fields stay).
    void dsPesquisaDataChange(const Db::Row* linha);
    void Edit2Change();
    void BtnConsClaClick();
    void BtnAddClaClick();
    void Image1Click();

    // The picture dialog; tests replace it.
    std::function<QString(QWidget*)> EscolheImagem;

    // ChamadorDaConsulta
    void RecebeCampos(int chamador, const CamposDaConsulta& campos) override;
    void AcompanhaLinha(int chamador, const Db::Row* linha, bool escolhida) override;

    static constexpr qint64 kTamanhoMaximoFoto = 200010;

    QComboBox* ComboFJ = nullptr;
    GrupoDeOpcoes* RDGAtivo = nullptr;
    QLineEdit* EdtApelido = nullptr;
    QLineEdit* EdtContato = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* EdtNomeCla = nullptr;
    QPushButton* BtnConsCla = nullptr;
    QPushButton* BtnAddCla = nullptr;
    EditData* EdtDataCadastro = nullptr;
    QTabWidget* PG = nullptr;
    EditData* EdtNasc = nullptr;
    QLineEdit* EdtCNPJ = nullptr;
    QLineEdit* EdtDoc = nullptr;
    QCheckBox* CheckControlarLimite = nullptr;
    QCheckBox* CheckImpSaldo = nullptr;
    EditMoeda* EdtRenda = nullptr;
    EditMoeda* EdtLimiteDisponivel = nullptr; // under "Limite Crédito"
    EditMoeda* EdtLimiteCredito = nullptr;    // under "Limite Disponivel", read-only
    QLineEdit* EdtAtrazoMaximo = nullptr;
    QLineEdit* EdtEndRes = nullptr;
    QLineEdit* EdtBaiRes = nullptr;
    QLineEdit* EdtCidRes = nullptr;
    QComboBox* ComboEstRes = nullptr;
    QLineEdit* EdtCepRes = nullptr;
    QLineEdit* EdtPR = nullptr;
    QLineEdit* EdtTelRes = nullptr;
    QLineEdit* EdtCel = nullptr;
    QLineEdit* EdtEmail = nullptr;
    QPlainTextEdit* MemoObsCliente = nullptr;
    LabelClicavel* Image1 = nullptr;

protected:
    std::unique_ptr<TFrmConsulta> CriaConsulta() override;
    void done(int r) override;

private:
    void MontaCabecalho();
    void MontaDados(QWidget* pagina);
    void MontaEndereco(QWidget* pagina);
    void MontaObservacao(QWidget* pagina);
    // Read-only on the client shown, or with nothing to show.
    void Visualiza();
    // Shows the client of this key as it is stored.
    void MostraCliente(qint64 codigo);
    void MostraFoto(const QByteArray& foto);
};

} // namespace Kordane
