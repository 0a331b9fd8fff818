/*
 * Supplies the product list's description, with its joined statement and PDF export, to the shared
 * list window. The base adds the name filter and the order to the statement, so sqlProdutos ends
 * after the joins, with no WHERE or ORDER BY.
 */
#include "UFrmRelProduto.h"

#include "GrupoDeOpcoes.h"

#include <QPushButton>

namespace Kordane {

QString TFrmRelProduto::sqlProdutos() {
    return QStringLiteral(
        "SELECT P.COD_PRO, P.CODIGO_BARRA_PRO, P.NOME_PRO, P.PRECO_VAREJO, P.PRECO_PROMOCAO, P.PRECO_PRAZO, "
        "P.QUANT_ESTOQ, P.DATA_VALIDADE, P.ESTOQUE_MINIMO, u.DESCRICAO AS UNIDADE, M.DESCRICAO AS MARCA, "
        "G.DESCRICAO AS GRUPO, S.DESCRICAO AS SUBGRUPO FROM produto p "
        "INNER JOIN unidade_medida u ON u.codigo = p.COD_UNI_ENT "
        "INNER JOIN MARCAS M ON M.CODIGO = P.COD_MARC "
        "INNER JOIN secao_grupo G ON G.COD_GRUPO = P.COD_GRUP "
        "INNER JOIN secao_grupo_subgrupo S ON S.COD_SUBGRUPO = P.COD_SGRUP");
}

const DescricaoLista& TFrmRelProduto::Descricao() {
    static const DescricaoLista descricao = [] {
        DescricaoLista d;
        d.nome = QStringLiteral("FrmRelProduto");
        d.titulo = QStringLiteral("Relatório de Produtos");
        d.sqlBase = sqlProdutos();
        d.filtro = DescricaoLista::Filtro::Pesquisar;
        // Qualified with the alias the statement gives produto, as both orders are.
        d.colunaNome = QStringLiteral("P.NOME_PRO");
        // "Código" is the barcode.
        d.ordemCodigo = QStringLiteral(" ORDER BY P.CODIGO_BARRA_PRO");
        d.ordemNome = QStringLiteral(" ORDER BY P.NOME_PRO");
        d.modelo = QStringLiteral("RelProdutos.fr3");
        d.dadosLista = QStringLiteral("Produtos");
        d.exportacoes = ReportExport::Pdf;
        return d;
    }();
    return descricao;
}

// The base is constructed before these members, so they can copy its pointers; they are second
// names for the same widgets, not new ones.
TFrmRelProduto::TFrmRelProduto(TDmDados& dm, QWidget* parent)
    : TFrmRelLista(Descricao(), dm, parent), RadioGroup1(Filtro), Label1(LblNome), Edit1(edtNome) {}

void TFrmRelProduto::FormShow() { BtnImp->setEnabled(true); }

} // namespace Kordane
