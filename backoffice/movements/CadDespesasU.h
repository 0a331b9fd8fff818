#pragma once

#include "ComFormShow.h"

#include "FieldFocus.h"

#include "DespesasStore.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace Kordane {

class DatasetDaJanela;
class TDmDados;

// "Despesas": enters, edits and deletes the expenses, one at a time, and keeps the
// list of expense types. It shows its current expense (tb_Despesas, one row or
// none) while browsing; "Novo" enters a new one and "Editar" changes the current
// one, "Cadastrar" saves either and returns to browsing. "Lista" opens the expense
// list, which can move the current expense.
class TForm_cadDespesas : public ComFormShow<QDialog> {
    Q_OBJECT
public:
    TForm_cadDespesas(TDmDados& dm, int codUsuario, QWidget* parent = nullptr);
    ~TForm_cadDespesas() override;

    const int SpCod_Usuario;

    enum class Modo { Navegando, Novo, Editando };
    Modo modo() const { return modo_; }

    void FormShow();
    void BtnNovoClick();
    void BtnEditarClick();
    void BtnCadastrarClick();
    void BtnExcluirClick();
    void BtnListaClick();
    void SB1Click();            // "+": the expense types
    void BtnTipoClick();        // "ADICIONAR" / "FECHAR"
    void DBGridTiposDblClick(); // deletes the type under the pointer
    // Shows the current expense of tb_Despesas in the inputs.
    void MostraDespesa();

    QLabel* Titulo = nullptr; // "Cadastro de Despesas"
    QLineEdit* DBEdit1 = nullptr;     // Descricao
    QComboBox* DBComboBox1 = nullptr; // Tipo
    QToolButton* SB1 = nullptr;
    QLineEdit* DBEdit2 = nullptr;     // valor
    QLineEdit* DBEdit3 = nullptr;     // FormaPgto
    QDateEdit* DateTimePicker1 = nullptr;
    QComboBox* ComboBox1 = nullptr;   // Retirar do Caixa: NÃO, SIM
    QPlainTextEdit* DBMemo1 = nullptr; // Fornecedor
    QLabel* LblFornecedor = nullptr;   // the memo's hint
    QPushButton* BtnNovo = nullptr;
    QPushButton* BtnEditar = nullptr;
    QPushButton* BtnCadastrar = nullptr;
    QPushButton* BtnExcluir = nullptr;
    QPushButton* BtnLista = nullptr;

    // The expense types' panel.
    QFrame* pnTipos = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BtnTipo = nullptr;
    QTableView* DBGridTipos = nullptr;

    DatasetDaJanela* tb_Despesas = nullptr;
    DatasetDaJanela* Q_TipoDespesas = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Estado(Modo modo);
    void CarregaTipos();
    void MostraFornecedor();
    void FechaPainelTipos();
    void Marca(QWidget* campo, bool amarelo);
    void DBEdit2Exit();
    qint64 idAtual() const;

    TDmDados& dm_;
    DespesasStore store_;
    Modo modo_ = Modo::Navegando;
    FieldFocus foco_; // the fields' exit handlers
};

} // namespace Kordane
