#pragma once

#include "ComFormShow.h"

#include "DbQuery.h"
#include "DbTableModel.h"

#include <QDialog>
#include <QPair>
#include <QStringList>
#include <QVector>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;

namespace Kordane {

class GrupoDeOpcoes;
class ModeloDataset;
class TDmDados;

// The fields of the opener that a pick fills: the opener's field name and the value
// of the picked row.
using CamposDaConsulta = QVector<QPair<QString, Db::Value>>;

// The opener's side of a search. The search never touches the opener's widgets: by
// its caller number (Tag) it hands the picked row, or its current row, to these
// calls, and the opener does what its window does with it.
class ChamadorDaConsulta {
public:
    virtual ~ChamadorDaConsulta() = default;
    // A registration window shows the record of this key, ready to be changed.
    virtual void CarregaParaAlterar(const QString& codigo);
    // The opener's fields named by the caller number, with the row's values.
    virtual void RecebeCampos(int chamador, const CamposDaConsulta& campos);
    // An opener that follows the search's rows: the current row (nullptr when there
    // is none); `escolhida` when it was picked.
    virtual void AcompanhaLinha(int chamador, const Db::Row* linha, bool escolhida);
    // The text of one of the opener's fields that the search reads (the section of
    // the group search, for instance).
    virtual QString TextoDoCampo(const QString& campo) const;
};

// How one search mode compares the typed text.
enum class Comparacao {
    Contem,    // the column contains the text
    ComecaCom, // the column begins with the text
    Codigo,    // the key equals the text as a whole number; an empty text lists every row
    Igual,     // the column equals the text with blanks removed; an empty text lists every row
    Fixo,      // the column equals a fixed value; the text is not used
    Cpf,       // the column equals the text punctuated by FormataCPF
    Cnpj,      // the column equals the text punctuated by FormataCNPJ
    Nenhuma,   // no condition
};

struct ModoConsulta {
    QString texto; // as the list of modes shows it
    Comparacao comparacao = Comparacao::Contem;
    QString coluna;
    QStringList ordem;         // sort keys (none: no order clause)
    QStringList ordemSemTexto; // Codigo and Igual with an empty text
    bool aparado = false;      // Contem and ComecaCom take the text with blanks removed
    QString valorFixo;         // Fixo
    QString legenda;           // the caption the frame around the text takes (clients)
};

// What a caller number receives, and when.
enum class Entrega {
    CarregaEAltera, // CarregaParaAlterar with the key column's value
    Campos,         // RecebeCampos with the named fields
    Linha,          // AcompanhaLinha with the whole row
};
enum class Quando { NaEscolha, ACadaLinha, Ambos };

struct RegraChamador {
    static constexpr int Qualquer = -1;

    int numero = 0; // the caller number (Tag), or Qualquer
    Entrega entrega = Entrega::CarregaEAltera;
    Quando quando = Quando::NaEscolha;
    QString chave;                           // CarregaEAltera: the key column
    QVector<QPair<QString, QString>> campos; // Campos: the row's field, the opener's field
    QStringList contexto;                    // the opener's fields holding the search's context
};

// One member of the family of searches: everything in which it differs from the
// others. The dialog base does the rest.
struct DescricaoConsulta {
    enum class AoMostrar {
        Nada,      // the grid shows the dataset as it stands
        Pesquisa,  // a search with the preselected mode
        Abre,      // the dataset is opened again with the statement it holds
        VoltaABase // the statement goes back to its base (the grid empties)
    };
    enum class Rotulo {
        Nenhum,
        ModoDoisPontos,     // LTipo: the mode followed by ":"
        ModoDoisPontosFoco, // the same, and the focus to the text
        ConsultaPor,        // LTipo: "Consulta por " and the mode
        SoFoco,             // only the focus to the text
        Moldura,            // GB2 takes the mode's caption; a fixed mode hides the text
    };

    QString nome;   // the window's object name
    QString titulo; // its caption
    QString sqlBase;
    QString nomeDados = QStringLiteral("Q_Consulta"); // the query of its own, when it has one
    QVector<ModoConsulta> modos;
    int modoInicial = 0;
    ModoConsulta semModo;
    // A large table's indexes of the name (one for each direction) and the table as
    // sqlBase names it ("PRODUTO P"): a search by the name's words or start, ordered by
    // the name alone, walks the index of its direction, the text checked on the index.
    QString tabelaDoNome, indiceNome, indiceNomeDecrescente;
    QString colunaAtivo;         // the status options (RdgAtivo) compare this column
    bool direcao = false;        // the direction options (RdOrdem)
    QStringList colunasContexto; // equal to the opener's fields of the caller's rule
    std::vector<Db::GridColumn> colunas;
    QString nomeBotao = QStringLiteral("BtnOK");
    AoMostrar aoMostrar = AoMostrar::Nada;
    bool focoNoTextoAoMostrar = false;
    Rotulo rotulo = Rotulo::Nenhum;
    bool pesquisaNoEnter = false;
    bool pesquisaAoDigitar = false;
    bool focoNaGrade = true; // after a search
    bool escFecha = false;
    bool falhaSilenciosa = false; // a failed search shows no message
    QVector<RegraChamador> chamadores;
};

// The rules of the caller table, one line each.
inline RegraChamador carregaEAltera(int numero, const QString& chave) {
    return {numero, Entrega::CarregaEAltera, Quando::NaEscolha, chave, {}, {}};
}
inline RegraChamador recebeCampos(int numero, QVector<QPair<QString, QString>> campos,
                                  Quando quando = Quando::NaEscolha, QStringList contexto = {}) {
    return {numero, Entrega::Campos, quando, QString(), std::move(campos), std::move(contexto)};
}
inline RegraChamador acompanhaLinha(int numero, Quando quando) {
    return {numero, Entrega::Linha, quando, QString(), {}, {}};
}

// The typed text as a LIKE pattern's own characters: '\', '%' and '_' stand for
// themselves.
QString escapaPadrao(const QString& texto);

// "Palavra Chave", "Nome" and "Código" on a name and a key column, the modes of
// most members.
QVector<ModoConsulta> modosPalavraNomeCodigo(const QString& nome, const QString& chave);

// What the user asked for: the mode's index (-1: none), the text as typed, the
// status and direction options (-1 where the search has none) and the texts of the
// opener's context fields.
struct PedidoConsulta {
    int modo = -1;
    QString texto;
    int ativo = -1;
    int ordem = -1;
    QStringList contexto;
};

struct ConsultaMontada {
    QString sql;
    Db::Params params;
    // The same statement read a page at a time, its ties in the order of the member's
    // key (the column of its "Código" mode); empty for a member without one.
    Db::PagedStatement paginada;
};

// The statement of one search: the base, the status condition, the context, the
// mode's condition and its order. Every typed value is a parameter; a pattern's own
// '%' and '_' are escaped so that they are searched for as text. Throws
// EConvertError when a code or a context field is not a whole number.
ConsultaMontada MontaConsulta(const DescricaoConsulta& descricao, const PedidoConsulta& pedido);

// The dialog the twelve searches share: a list of modes, the text, the search
// button, the grid over the member's dataset and a status bar. The opener makes it,
// sets its caller number in Tag and its ChamadorDaConsulta, shows it modally and
// frees it.
class TFrmConsulta : public ComFormShow<QDialog> {
    Q_OBJECT
public:
    ~TFrmConsulta() override;

    int Tag = 0; // the caller number
    void setChamador(ChamadorDaConsulta* chamador) { chamador_ = chamador; }
    ChamadorDaConsulta* chamador() const { return chamador_; }
    const DescricaoConsulta& descricao() const { return d_; }
    Db::Query& dados() const { return *dados_; }

    // The search: build, open, show the rows, focus.
    virtual void BtnOKClick();
    virtual void EdtConsChange();
    virtual void ComboConsChange();
    virtual void DBGridDblClick();
    virtual void FormShow();

    QComboBox* ComboCons = nullptr;
    QLineEdit* EdtCons = nullptr;
    QPushButton* BtnOK = nullptr;
    QLabel* LTipo = nullptr;
    QGroupBox* GB2 = nullptr;
    GrupoDeOpcoes* RdgAtivo = nullptr;
    GrupoDeOpcoes* RdOrdem = nullptr;
    QTableView* DBGrid = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    ModeloDataset* modelo = nullptr;

protected:
    // `dados`: the dataset the member searches; nullptr gives it a query of its own
    // (Q_Consulta) over the statement base.
    TFrmConsulta(const DescricaoConsulta& descricao, TDmDados& dm, Db::Query* dados, QWidget* parent);

    // Runs the statement built for the current choices into the dataset. False, with
    // the message shown unless the member is silent, when it failed.
    bool Pesquisa();
    // The dataset changed: the grid shows it again on its current row.
    void MostraDados();
    // Hands the row to the opener as the caller's rules say for that moment.
    void Entrega(Quando momento, const Db::Row* linha);
    void EntregaLinhaAtual(Quando momento);
    const ModoConsulta* modoAtual() const;
    QStringList contextoDoChamador() const;
    void mostraFalha(const QString& texto);
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    TDmDados& dm_;

private:
    void MontaJanela();
    void LinhaMudou(int linha);

    const DescricaoConsulta& d_;
    Db::Query* dados_;
    ChamadorDaConsulta* chamador_ = nullptr;
    bool recarregando_ = false;
};

} // namespace Kordane
