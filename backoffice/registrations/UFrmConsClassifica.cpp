/*
 * Searches the client classes by filtering a table of the data module instead of building SQL.
 * Typing filters the open table by the chosen mode, the button closes and reopens it with a filter
 * on any part of the name, and MostraDados follows each change. A double click hands the current
 * row to the caller and ends the dialog, leaving the shared table without a filter.
 */
#include "UFrmConsClassifica.h"

#include "ModeloDataset.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QComboBox>
#include <QLineEdit>

namespace Kordane {

const DescricaoConsulta& TFrmConsClassifica::Descricao() {
    static const DescricaoConsulta descricao = [] {
        DescricaoConsulta d;
        d.nome = QStringLiteral("FrmConsClassifica");
        d.titulo = QStringLiteral("Consulta de Classificação de Cliente");
        d.modos = {
            {QStringLiteral("Nome"), Comparacao::ComecaCom, QStringLiteral("NOME_CLA"), {}, {}, false, {}, {}},
            {QStringLiteral("Código"), Comparacao::Codigo, QStringLiteral("COD_CLA"), {}, {}, false, {}, {}},
        };
        d.modoInicial = 0;
        d.colunas = {{QStringLiteral("COD_CLA"), QStringLiteral("CÓD.")},
                     {QStringLiteral("NOME_CLA"), QStringLiteral("DESCRIÇÃO")}};
        d.aoMostrar = DescricaoConsulta::AoMostrar::Nada;
        d.rotulo = DescricaoConsulta::Rotulo::ConsultaPor;
        d.pesquisaNoEnter = true;
        d.focoNaGrade = false;
        d.escFecha = true;
        // Each pair names a column of the picked row, then the opener's input that receives it.
        d.chamadores = {
            carregaEAltera(Classificacoes, QStringLiteral("COD_CLA")),
            recebeCampos(Clientes, {{QStringLiteral("COD_CLA"), QStringLiteral("Edit2")},
                                    {QStringLiteral("NOME_CLA"), QStringLiteral("EdtNomeCla")}}),
        };
        return d;
    }();
    return descricao;
}

TFrmConsClassifica::TFrmConsClassifica(TDmDados& dm, QWidget* parent)
    : TFrmConsulta(Descricao(), dm, &dm.tb_classifica_cliente, parent) {}

// As the text is typed: "Nome" keeps the classes whose name begins with it, "Código"
// the class of that code; an empty text shows every class.
void TFrmConsClassifica::EdtConsChange() {
    Db::Query& tabela = dados();
    const QString texto = EdtCons->text();
    if (texto.isEmpty()) {
        tabela.clearFilter();
    } else if (ComboCons->currentIndex() == 1) {
        // Index 1 is "Código" by its place in d.modos, so a new order there needs a change here.
        // The whole number must match: "12" shows class 12, not 120.
        int codigo = 0;
        try {
            codigo = StrToInt(Trim(texto));
        } catch (const EConvertError& e) {
            mostraFalha(e.text());
            return; // the filter stays as it was
        }
        // The lambda holds its own copy of the code, as the filter stays in use after this handler
        // returns.
        tabela.setFilter([codigo](const Db::Row& r) { return r[u"COD_CLA"].toInt() == codigo; });
    } else {
        tabela.setFilter(
            [texto](const Db::Row& r) { return r[u"NOME_CLA"].toString().startsWith(texto, Qt::CaseInsensitive); });
    }
    MostraDados();
}

// Whatever the mode: the classes whose name holds the text anywhere, read again.
void TFrmConsClassifica::BtnOKClick() {
    Db::Query& tabela = dados();
    const QString texto = Trim(EdtCons->text());
    try {
        tabela.close();
        if (texto.isEmpty())
            tabela.clearFilter();
        else
            tabela.setFilter(
                [texto](const Db::Row& r) { return r[u"NOME_CLA"].toString().contains(texto, Qt::CaseInsensitive); });
        tabela.open();
    } catch (const Db::Error& e) {
        // Closed again and shown before the message, so no rows of the former search stay in the
        // grid.
        tabela.close();
        MostraDados();
        mostraFalha(e.text());
        return;
    }
    MostraDados();
}

void TFrmConsClassifica::DBGridDblClick() {
    Db::Query& tabela = dados();
    const bool temLinha = tabela.isActive() && !tabela.eof();
    // The row is copied before the filter goes, because that can change which row is current. On
    // an empty list the caller gets a null pointer and the dialog still closes.
    const Db::Row linha = temLinha ? tabela.current() : Db::Row();
    tabela.clearFilter();
    modelo->reload();
    Entrega(Quando::NaEscolha, temLinha ? &linha : nullptr);
    accept();
}

} // namespace Kordane
