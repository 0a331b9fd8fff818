#pragma once

#include "DbConnection.h"
#include "JanelaDeRelatorio.h"
#include "Report.h"

#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Kordane {

class GrupoDeOpcoes;

// Where a button of a list reads its template.
enum class PastaDoModelo { Programa, Instalacao };

// One of the registration lists: everything in which it differs from the others.
// The window base does the rest.
struct DescricaoLista {
    enum class Filtro {
        Nenhum,   // no name filter
        PorNome,  // Filtro "Todos" / "Por Nome", with Panel3, "Nome:" and edtNome
        Pesquisar // RadioGroup1 "Todos" / "Pesquisar", with Label1 "NOME" and Edit1
    };

    QString nome;   // the window's object name
    QString titulo; // its caption
    QString sqlBase;
    Filtro filtro = Filtro::Nenhum;
    QString colunaNome;       // the column the name filter looks in
    QString ordemCodigo;      // " ORDER BY COD_FOR"
    QString ordemNome;        // " ORDER BY RAZAO_FOR"
    QString modelo;           // the template's file name
    QString dadosLista;       // the dataset name the template reads the list by
    QString dadosEmpresa;     // the company's ("empresa", "Empresa"); empty: none
    PastaDoModelo pastaVisualizar = PastaDoModelo::Programa;
    PastaDoModelo pastaImprimir = PastaDoModelo::Programa;
    ReportExports exportacoes = ReportExport::None;
};

// What the user chose: the order ("Código" 0, "Nome" 1), whether the name filter is
// on, and the text typed.
struct PedidoLista {
    int ordem = 0;
    bool porNome = false;
    QString nome;
};

struct ListaMontada {
    QString sql;
    Db::Params params;
};

// The list's statement: the base, the name filter when it is on and its text is not
// blank (the name contains the text as typed, compared with LIKE), then the order.
ListaMontada MontaLista(const DescricaoLista& descricao, const PedidoLista& pedido);

// The window the seven lists share: "Ordem de Impressão", the name filter of the
// lists that have one, and "&Visualizar", "&Imprimir" and "&Sair". Both report
// buttons build the statement from what is chosen on the window; the report reads
// its rows as its pages need them, so a long list shows its first page at once.
class TFrmRelLista : public JanelaDeRelatorio {
    Q_OBJECT
public:
    const DescricaoLista& descricao() const { return d_; }
    PedidoLista pedido() const;

    void FiltroClick();
    void BtnVisClick();
    void BtnImpClick();
    void BtnSairClick();

    GrupoDeOpcoes* Rdg = nullptr;    // "Ordem de Impressão"
    GrupoDeOpcoes* Filtro = nullptr; // "Filtrar" (RadioGroup1 in the product list)
    QFrame* Panel3 = nullptr;        // the product list has none
    QLabel* LblNome = nullptr;       // "Nome:" (Label1 "NOME" in the product list)
    QLineEdit* edtNome = nullptr;    // (Edit1 in the product list)
    QPushButton* BtnVis = nullptr;
    QPushButton* BtnImp = nullptr;
    QPushButton* BtnSair = nullptr;

protected:
    TFrmRelLista(const DescricaoLista& descricao, TDmDados& dm, QWidget* parent);

private:
    // The report of the current choices, ready to be shown or printed.
    void Prepara(Report& report);
    static QString caminho(const QString& modelo, PastaDoModelo pasta);

    const DescricaoLista& d_;
};

} // namespace Kordane
