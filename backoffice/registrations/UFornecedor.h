#pragma once

#include "UFrmCadastro.h"

class QComboBox;
class QLabel;

namespace Kordane {

// "Cadastro de Fornecedor": the suppliers that goods-in documents name, on the
// registration frame. Its search works on the data module's supplier query, which
// the window follows row by row while the search is open.
class TFrmFornecedor : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmFornecedor(TDmDados& dm, QWidget* parent = nullptr);

    // The company name of the supplier of a typed code, as the windows that name a
    // supplier by its code show it: "NÃO ENCONTRADO" when there is none.
    static QString RazaoSocial(Db::Connection& conexao, const QString& codigo);

    void BtnNovoClick() override;
    void BtnGravarClick() override;
    void BtnExcluirClick() override;
    void Botoes(const QString& letra) override;
    // Shows the supplier whose code is in edtCod.
    void btFiltroClick();
    void FiltroClick() override { btFiltroClick(); }
    // A row of the supplier query became current: the fields show it.
    void dsPesquisaDataChange(const Db::Row& linha);

    // ChamadorDaConsulta
    void AcompanhaLinha(int chamador, const Db::Row* linha, bool escolhida) override;

    // The supplier query (the data module's), as the supplier search leaves it.
    Db::Query& Q_Consulta;

    QComboBox* ComboFJ = nullptr;
    QLineEdit* EdtEnd = nullptr;
    QLineEdit* EdtNum = nullptr;
    QLineEdit* EdtBai = nullptr;
    QLineEdit* EdtCid = nullptr;
    QLineEdit* EdtCNPJ = nullptr;
    QLineEdit* EdtInsc = nullptr;
    QLineEdit* EdtTel = nullptr;
    QLineEdit* EdtContato = nullptr;
    QComboBox* ComboEst = nullptr;
    QLineEdit* EdtCep = nullptr;
    QLineEdit* EdtEmail = nullptr;
    QLineEdit* EdtFax = nullptr;

protected:
    std::unique_ptr<TFrmConsulta> CriaConsulta() override;
    void ParametrosGravar(Db::Query& q) override;

private:
    // A list's choice for the save: the chosen item's text (or its first letter), or
    // the loaded value that is none of the items, kept as it was.
    static QString Escolha(const QComboBox* combo, const QString& foraDaLista, bool primeiraLetra);

    QString fjForaDaLista_;
    QString estForaDaLista_;
    QString ultimaLetra_;
};

} // namespace Kordane
