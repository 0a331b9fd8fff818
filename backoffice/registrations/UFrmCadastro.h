#pragma once

#include "DbQuery.h"
#include "UFrmConsulta.h"

#include <QDialog>
#include <QHash>
#include <QPair>
#include <QStyle>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QKeyEvent;
class QLineEdit;
class QStatusBar;
class QToolBar;
class QToolButton;
class QLabel;

namespace Kordane {

class TDmDados;

// The frame of every registration window: the toolbar of six actions, Botoes, the
// mode number in Tag, the save and its messages, the delete through Excluir, the
// search through the window's dialog with caller number 0 and the keys. A window
// fills in its fields, its statements and its texts, and overrides a handler only
// where it does more.
class TFrmCadastro : public QDialog, public ChamadorDaConsulta {
    Q_OBJECT
public:
    // The three sets of button hints.
    enum class Dicas { Padrao, Clientes, Produtos };

    ~TFrmCadastro() override;

    // The mode: 0 the next save inserts a new row, 1 it updates the row of Edit1.
    int Tag = 0;

    // Sets the toolbar and the inputs for the action letter: "N" new, "A" edit,
    // "G" saved, "C" cancelled, "E" deleted.
    virtual void Botoes(const QString& letra);

    virtual void BtnNovoClick();
    virtual void BtnGravarClick();
    virtual void BtnCancelarClick();
    virtual void BtnAlterarClick();
    virtual void BtnExcluirClick();
    virtual void BtnConsultarClick();
    virtual void BtnSairClick();
    // Shows the record whose key is in edtCod (the window's btnFiltroClick).
    virtual void FiltroClick() = 0;
    virtual void FormShow();
    // Key preview: true when the key was dealt with here.
    virtual bool FormKeyDown(QKeyEvent* event);
    virtual bool FormKeyPress(QChar key);

    // The pick of the search with caller number 0: edtCod, the filter, the edit action.
    void CarregaParaAlterar(const QString& codigo) override;

    QWidget* Panel1 = nullptr; // the top panel with the toolbar
    QToolBar* ToolBar1 = nullptr;
    QToolButton* BtnNovo = nullptr;
    QToolButton* BtnGravar = nullptr;
    QToolButton* BtnCancelar = nullptr;
    QToolButton* BtnAlterar = nullptr;
    QToolButton* BtnExcluir = nullptr;
    QToolButton* BtnConsultar = nullptr;
    QToolButton* BtnSair = nullptr;
    QLineEdit* edtCod = nullptr;       // hidden: the key a search picked
    QAbstractButton* filtro = nullptr; // hidden: btnFiltro, BtnFiltro or btFiltro
    QStatusBar* SB = nullptr;          // shows the hints
    QLineEdit* Edit1 = nullptr;        // the record's key, read-only
    QLineEdit* EdtNome = nullptr;      // the record's name

protected:
    // What a window states about itself.
    struct Cadastro {
        QString tabela;      // for Excluir, in capitals ("MARCAS")
        QString colunaChave; // "CODIGO"
        QString sqlInsert;   // without the key column; :NOME and the window's own
        QString sqlUpdate;   // the row whose key is :COD
        QString msgNomeVazio;
        bool nomeVazioCaixaErro = true; // false: a plain message
        QString linhaFalha;             // the save-failure line
        bool cancelaAntesDaBusca = true;
        bool enterProximo = true;    // Enter moves to the next input
        bool teclasDeFuncao = false; // F2 to F7 run the toolbar's actions
        // The products that refer to the record by these columns forbid its delete.
        QStringList colunasEmProduto;
        QString msgEmUso;
    };

    // `nomeFiltro`: the window's name of the hidden filter button.
    TFrmCadastro(TDmDados& dm, Dicas dicas, const QString& nomeFiltro, QWidget* parent);

    // The area below the toolbar where the window lays out its fields.
    QWidget* Corpo = nullptr;
    Cadastro cadastro;

    // Only the toolbar's part of Botoes: the buttons' states for the letter. With
    // `consultaAoGravar` false a saved record leaves the search button as it was (the
    // movement documents' toolbar).
    void BotoesDaBarra(const QString& letra, bool consultaAoGravar = true);
    // Whether the state of the letter clears the window's inputs.
    static bool LimpaNoEstado(const QString& letra);
    // A button made as the toolbar's own ones, for the window to place on it.
    QToolButton* BotaoDaBarra(const char* nome, const QString& dica, QStyle::StandardPixmap figura,
                              std::function<void()> acao);

    // The window's own values for the save, besides :NOME (and :COD in mode 1).
    virtual void ParametrosGravar(Db::Query& q);

    // Runs the save statement that `prepara` sets up in Q_executa. The key of the
    // saved row (the new one after an insert), or none after a failure, which the
    // window's failure box has shown: a database or conversion error, or an update
    // that changed no row, told by `semLinha` (by default: deleted at another station).
    std::optional<qint64> ExecutaGravacao(bool alteracao, const std::function<void(Db::Query&)>& prepara,
                                          const std::function<QString()>& semLinha = {});
    // "Cadastro realizado com sucesso!" or, for a change, "Alteração no cadastro
    // realizado com sucesso!".
    static void MensagemGravado(bool alteracao);
    // Makes the window's search dialog.
    virtual std::unique_ptr<TFrmConsulta> CriaConsulta() = 0;

    // The filter of the simple windows: the table, filtered to the key in edtCod,
    // shows its row in the linked edits; an empty edtCod closes it.
    void FiltraTabela(Db::Query& tabela, const QString& coluna);
    // Links an edit to a field of the window's table: it shows the field of the
    // table's current row (empty when there is none).
    void Liga(QLineEdit* edit, const QString& campo) { ligacoes_.append({edit, campo}); }

    // The body of the windows that register a code and a name (brands, units): "Código"
    // over the read-only code, "Descrição" over the name in capitals, bound to CODIGO
    // and DESCRICAO.
    struct CodigoENome {
        QLabel* Label1;
        QLineEdit* Edit1;
        QLabel* Label2;
        QLineEdit* EdtNome;
    };
    CodigoENome MontaCodigoENome(int tamanhoNome, int largura);
    void MostraLinha(const Db::Query& tabela);

    // A delete guard: true, with the message in an information box, when a row of one
    // of these tables still names the key shown in Edit1 by that column.
    struct Referencia {
        QString tabela;
        QString coluna;
    };
    bool Referenciado(const QVector<Referencia>& onde, const QString& mensagem);

    // A key handler of one input, run after FormKeyDown and before FormKeyPress.
    void AoTeclar(QWidget* campo, std::function<bool(QKeyEvent*)> handler) {
        aoTeclar_.insert(campo, std::move(handler));
    }

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    TDmDados& dm_;

private:
    void MontaBarra(Dicas dicas, const QString& nomeFiltro);
    bool EmUso();
    bool TrataTecla(QWidget* alvo, QKeyEvent* event);

    QVector<QPair<QLineEdit*, QString>> ligacoes_;
    QHash<QWidget*, std::function<bool(QKeyEvent*)>> aoTeclar_;
    bool mostrado_ = false;
    bool despachando_ = false;
};

} // namespace Kordane
