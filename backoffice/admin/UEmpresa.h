#pragma once

#include "UFrmCadastro.h"

#include <QString>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace Kordane {

// "Cadastro de Empresa": the shop's own record, the one row of empresa, whose names,
// address, CNPJ and receipt message head the receipts and reports of both programs,
// and the shop's logo file. On the registration frame, without search: it always
// works on the one row, and its new record replaces the row when saved.
class TFrmEmpresa : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmEmpresa(TDmDados& dm, QWidget* parent = nullptr);

    void Botoes(const QString& letra) override;
    void BtnNovoClick() override;
    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void BtnAlterarClick() override;
    void BtnExcluirClick() override;
    void BtnConsultarClick() override {}
    void FiltroClick() override {}
    void FormShow() override;
    void BtnFotoClick();
    void BtnLimpaClick();
    // Copies the current row of tb_empresa into the fields, and the logo into the pictures.
    void dsEmpresaDataChange();
    void Edit1Change();

    // The text the CEP field stores: its five digits, the hyphen and three digits,
    // a blank for each position not typed ("     -   " when empty).
    QString CepGravado() const;
    // The digits typed in the CNPJ field, without its punctuation.
    QString CnpjGravado() const;

    // Asks for the logo's picture file; empty when cancelled. Tests put their own.
    std::function<QString(QWidget*)> EscolheImagem;

    QTabWidget* PageControl1 = nullptr;
    QLineEdit* EdtFant = nullptr;
    QLineEdit* EdtEnd = nullptr;
    QLineEdit* EdtNumero = nullptr;
    QLineEdit* EdtBai = nullptr;
    QLineEdit* EdtCid = nullptr;
    QComboBox* ComboEst = nullptr;
    QLineEdit* EdtCep = nullptr;
    QLineEdit* EdtCNPJ = nullptr;
    QLineEdit* EdtInsc = nullptr;
    QLineEdit* EdtInscMunicipal = nullptr;
    QLineEdit* EdtTel = nullptr;
    QLineEdit* EdtFax = nullptr;
    QLineEdit* EdtResp = nullptr;
    QLineEdit* edtMsg = nullptr;
    QLabel* Image1 = nullptr;
    QGroupBox* GroupBox1 = nullptr; // "Foto"
    QLabel* ImgLogo = nullptr;
    QPushButton* BtnFoto = nullptr;
    QPushButton* BtnLimpa = nullptr;

protected:
    std::unique_ptr<TFrmConsulta> CriaConsulta() override { return nullptr; }

private:
    void MostraLogo(const QString& arquivo);
    void Grava();

    QString arquivoFoto_; // the picture chosen since the last new, cancel or delete
    // The stored state when the list lacks it: a plain save keeps it.
    QString estForaDaLista_;
    void MostraEstado(const QString& estado);
};

} // namespace Kordane
