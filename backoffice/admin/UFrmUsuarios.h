#pragma once

#include "UFrmCadastro.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTableView;

namespace Kordane {

class DatasetDaJanela;
class ModeloDataset;

// The users of both programs: login name, password (kept as its hash), cash operator
// or administrator, and the seller recorded on the user's sales. On the registration
// frame, with the list of users in a grid instead of a search dialog.
//
// The back office never loses its last way in: the last administrator can be neither
// deleted nor made a cash operator, and the logged-in user cannot be deleted.
class TFrmUsuarios : public TFrmCadastro {
    Q_OBJECT
public:
    // `usuarioLogado`: COD_USU of the user logged in to the back office.
    TFrmUsuarios(TDmDados& dm, int usuarioLogado, QWidget* parent = nullptr);

    void FormShow() override;
    void BtnGravarClick() override;
    void BtnExcluirClick() override;
    // Opens the grid's query: every user.
    void BtnConsultarClick() override;
    void FiltroClick() override {}
    // A click on a row of the grid shows that user.
    void DBGrid1CellClick(int linha);

    static const QString kUltimoAdministrador;      // delete refused
    static const QString kUltimoAdministradorCaixa; // "Operador de Caixa" refused
    static const QString kUsuarioLogado;            // delete of oneself refused
    static const QString kSenhaVazia;               // a new user needs a password

    QLineEdit* cod_usu = nullptr; // the user's code (Edit1 of the frame)
    QLineEdit* EdtSenha = nullptr;
    QCheckBox* CheckOperador = nullptr;
    QComboBox* ComboBox1 = nullptr; // the seller list
    QLineEdit* DBEdit1 = nullptr;   // the chosen seller's code
    QTableView* DBGrid1 = nullptr;
    ModeloDataset* modelo = nullptr;

protected:
    std::unique_ptr<TFrmConsulta> CriaConsulta() override { return nullptr; }
    void done(int r) override;

private:
    void AbreVendedores();
    void ReabreUsuarios();
    // Whether another administrator than the user of this code exists.
    bool HaOutroAdministrador(int codigo);

    int usuarioLogado_;
    DatasetDaJanela* zqrVendedor = nullptr;
    // The seller of the user shown when the list lacks it (a seller deleted, or none):
    // a plain save of that user keeps it.
    QString usuarioDoVendedorForaDaLista_;
    Db::Value vendedorForaDaLista_;
};

} // namespace Kordane
