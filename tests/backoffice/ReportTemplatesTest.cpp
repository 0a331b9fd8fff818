// Every shipped template against the queries its windows bind: each dataset it names
// is one the window binds, and each field it prints is a column of that query, so a
// renamed column cannot silently print blanks.
//
// The table holds, per template and window, the datasets by their user names and the
// statement each is bound to. A window that is built replaces its statement here by the
// one its code runs (its constant or its store's statement).
#include "BackofficeTestSupport.h"
#include "Clock.h"
#include "ConsultasEstoque.h"
#include "NamedParameters.h"
#include "Report.h"
#include "ReportDocument.h"
#include "ReportTemplate.h"
#include "ReportTestSupport.h"
#include "UFrmVisualizaRelatorio.h"
#include "Udm.h"
#include "VendasStore.h"

#include <QDir>
#include <QLabel>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Kordane;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

struct BoundDataset {
    QString name;
    QString sql; // named parameters are given NULL: the columns are what matters
};

struct TemplateUse {
    QString file;
    QString window;
    std::vector<BoundDataset> datasets;
};

const QString kEntradasCampos = QStringLiteral(
    "ENTRADAS.COD_OUTRA, ENTRADAS.DATA_OUTRA, ENTRADAS.COD_FOR, ENTRADAS.COD_EMP, ENTRADAS.TOTAL_OUTRA, "
    "ENTRADAS.NUMERO_NOTA_FISCAL, ENTRADAS.SERIE_NOTA_FISCAL, ENTRADAS.CANCELADA, ENTRADAS.DATA_VENCTO, "
    "FORNECEDOR.RAZAO_FOR");
const QString kEntradasFiltro = QStringLiteral(
    " WHERE ENTRADAS.DATA_OUTRA BETWEEN :DATAINI AND :DATAFIN"
    " ORDER BY ENTRADAS.COD_OUTRA, ENTRADAS.DATA_OUTRA, FORNECEDOR.RAZAO_FOR");

const QString kVendasPorPagamentos = QStringLiteral(
    "select COUNT(*) as Nvendas , COD_VENDAS, formas_pagamento.DESCRICAO, Sum(vendas.total) as total\n"
    "from vendas join formas_pagamento on vendas.cod_fpgto = formas_pagamento.codigo\n"
    "where vendas.cod_vendedor = :COD and vendas.data = :dtFECHA group by formas_pagamento.CODIGO");

std::vector<TemplateUse> uses()
{
    TDmDados dm; // the data module's own statements, where it holds them
    const QString empresa = dm.tb_empresa.sql();
    const BoundDataset Empresa{QStringLiteral("Empresa"), empresa};
    const BoundDataset empresaMinuscula{QStringLiteral("empresa"), empresa};
    return {
        {QStringLiteral("RelProdutosInventario.fr3"), QStringLiteral("TFrmConsultaEstoque"),
         {empresaMinuscula,
          {QStringLiteral("Produtos"),
           sqlProdutosInventario() + QStringLiteral(" AND PRODUTO.QUANT_ESTOQ > 0 ORDER BY PRODUTO.COD_PRO")}}},
        {QStringLiteral("RelProdutosInventario.fr3"), QStringLiteral("TProdVencimento"),
         {empresaMinuscula,
          {QStringLiteral("Produtos"), sqlProdutosInventario() + QStringLiteral("WHERE PRODUTO.DATA_VALIDADE < :VALIDADE")}}},
        {QStringLiteral("RelMinimo.fr3"), QStringLiteral("TFrmConsultaEstoque"),
         {{QStringLiteral("Produtos"),
           sqlProdutoMinimo() + QStringLiteral(" AND PRODUTO.QUANT_ESTOQ <= PRODUTO.ESTOQUE_MINIMO ORDER BY PRODUTO.COD_PRO")}}},
        {QStringLiteral("RelEntradas.fr3"), QStringLiteral("TFrmRelEntradas"),
         {Empresa,
          {QStringLiteral("Entradas"),
           QStringLiteral("SELECT ") + kEntradasCampos
               + QStringLiteral(" FROM ENTRADAS INNER JOIN FORNECEDOR ON (FORNECEDOR.COD_FOR = ENTRADAS.COD_FOR)")
               + kEntradasFiltro}}},
        {QStringLiteral("RelEntradasItens.fr3"), QStringLiteral("TFrmRelEntradas"),
         {Empresa,
          {QStringLiteral("ItensEntradas"),
           QStringLiteral("SELECT ") + kEntradasCampos
               + QStringLiteral(", ITENS_ENTRADAS.COD_PRO, PRODUTO.NOME_PRO, PRODUTO.CODIGO_BARRA_PRO, "
                                "ITENS_ENTRADAS.QUANT_ITEM, ITENS_ENTRADAS.VALOR_ITEM, ITENS_ENTRADAS.VALOR_TOTAL_ITEM, "
                                "ITENS_ENTRADAS.DATA_VENCTO AS DATA_VENCTO_1 FROM ENTRADAS "
                                "INNER JOIN FORNECEDOR ON (FORNECEDOR.COD_FOR = ENTRADAS.COD_FOR) "
                                "INNER JOIN ITENS_ENTRADAS ON (ITENS_ENTRADAS.COD_OUTRA = ENTRADAS.COD_OUTRA) "
                                "INNER JOIN PRODUTO ON (PRODUTO.COD_PRO = ITENS_ENTRADAS.COD_PRO)")
               + kEntradasFiltro}}},
        {QStringLiteral("RelSaidas.fr3"), QStringLiteral("TFrmRelOutrasSaidas"),
         {Empresa,
          {QStringLiteral("Saidas"),
           QStringLiteral("select c.cod_cli, c.nome_cli, O.* from OUTRAS_SAIDAS O, cliente c where c.cod_cli = "
                          "o.cod_cli and o.DATA_OUTRA between :dt1 and :dt2  ORDER BY O.COD_OUTRA, O.DATA_OUTRA ")},
          {QStringLiteral("Itens"),
           QStringLiteral("SELECT I.COD_OUTRA, I.COD_PRO, P.NOME_PRO, sum(I.QUANT_ITEM) as QUANTIDADE, I.VALOR_ITEM, "
                          "sum(I.VALOR_TOTAL_ITEM) as TOTAL FROM itens_outras_saidas I join produto P on I.COD_PRO = "
                          "P.COD_PRO where COD_OUTRA = :OUTRA group by P.COD_PRO")},
          {QStringLiteral("Total"),
           QStringLiteral("select sum(Total_outra) as Total from OUTRAS_SAIDAS O, cliente c where c.cod_cli = "
                          "o.cod_cli and o.DATA_OUTRA between :dt1 and :dt2 ")}}},
        {QStringLiteral("RelFechamento.fr3"), QStringLiteral("TfrmFechamento"),
         {{QStringLiteral("Caixa"),
           QStringLiteral("select * from caixa where DATA_ABERTURA = curdate() and COD_USU = :COD")},
          Empresa,
          {QStringLiteral("ResulmoVendas"), kVendasPorPagamentos}}},
        {QStringLiteral("RelFechamento.fr3"), QStringLiteral("TfrmHfechamento"),
         {{QStringLiteral("Caixa"),
           QStringLiteral("select usuario.nome_usu,caixa.*, (CASE WHEN STATUS = 'A' THEN 'ABERTO' ELSE 'FECHADO' END) "
                          "as Fechado \nfrom caixa join usuario on caixa.COD_USU = usuario.COD_USU \n"
                          "where caixa.DATA_ABERTURA = :DATA and caixa.COD_USU = :COD")},
          Empresa,
          {QStringLiteral("ResulmoVendas"), kVendasPorPagamentos}}},
        {QStringLiteral("relSangrias.fr3"), QStringLiteral("TfrmListaSangria"),
         {{QStringLiteral("sangrias"),
           QStringLiteral("select *, DATE_FORMAT(data, '%d/%m/%Y') as data_sangria  from contasrecebidas where "
                          "sangria > 0 and  usuario = :USUARIO and data between :INICIO AND :FIM")}}},
        {QStringLiteral("historicoVendas.fr3"), QStringLiteral("Tfrm_Historico"),
         {{QStringLiteral("vendas"),
           VendasStore::consultaHistorico(VendasStore::FiltroHistorico::Periodo, QDate(), QDate(), QString())->lista.sql}}},
        {QStringLiteral("RelVendas.fr3"), QStringLiteral("TFrmRelVendas"),
         {Empresa, {QStringLiteral("Vendas"), VendasStore::consultaRelVendas(QDate(), QDate(), 1, 1).sql}}},
        {QStringLiteral("RelProdutosVendidos.fr3"), QStringLiteral("TFrmRelVendas"),
         {Empresa, {QStringLiteral("ProdutosVendidos"), VendasStore::consultaQtdVendida(QDate(), QDate(), 1).sql}}},
        {QStringLiteral("RelComissao.fr3"), QStringLiteral("TfrmComissao"),
         {{QStringLiteral("Comissao"),
           QStringLiteral("select itens_venda.*, vendas.data, DATE_FORMAT(vendas.data, '%d/%m/%Y') as DataVenda, "
                          "produto.NOME_PRO, vendedor.COMISSAO_VEND, vendedor.NOME_VEND, "
                          "(itens_venda.VALOR_ITEM * vendedor.COMISSAO_VEND / 100) as TotalComissao from vendas "
                          "join itens_venda on itens_venda.COD_VENDA = vendas.COD_VENDAS "
                          "join produto on produto.COD_PRO = itens_venda.cod_pro "
                          "join vendedor on vendedor.COD_VEND = vendas.COD_VENDEDOR "
                          "where vendas.COD_VENDEDOR = :VENDEDOR")},
          Empresa}},
        {QStringLiteral("relLucroVendas.fr3"), QStringLiteral("TfrmLucros"),
         {{QStringLiteral("Lucros"),
           QStringLiteral("select vendas.COD_VENDAS, cliente.NOME_CLI, vendas.total, vendas.DESCONTO, vendas.TAXACARTAO, "
                          "(sum(itens_venda.LUCRO) - vendas.DESCONTO) as SomaLucro, "
                          "(sum(itens_venda.LUCRO) - vendas.DESCONTO + vendas.TAXACARTAO) as LucroTaxa, vendas.DATA, "
                          "vendas.TROCO, vendedor.NOME_VEND, formas_pagamento.DESCRICAO from vendas "
                          "right join itens_venda on vendas.COD_VENDAS = itens_venda.COD_VENDA "
                          "inner join cliente on cliente.cod_cli = vendas.COD_CLIENTE "
                          "inner join formas_pagamento on formas_pagamento.CODIGO = vendas.COD_FPGTO "
                          "inner join vendedor on vendas.COD_VENDEDOR = vendedor.COD_VEND "
                          "where vendas.DATA between :INICIO and :FIM group by vendas.COD_VENDAS "
                          "order by vendas.COD_VENDAS desc")}}},
        {QStringLiteral("RelProdutos.fr3"), QStringLiteral("TFrmRelProduto"),
         {{QStringLiteral("Produtos"),
           QStringLiteral("select p.*, u.DESCRICAO AS UNIDADE, M.DESCRICAO AS MARCA, G.DESCRICAO AS GRUPO, S.DESCRICAO "
                          "AS SUBGRUPO from produto p inner join unidade_medida u on u.codigo = p.COD_UNI_ENT "
                          "inner join MARCAS M on M.CODIGO = P.COD_MARC inner join secao_grupo G on G.COD_GRUPO = "
                          "P.COD_GRUP inner join secao_grupo_subgrupo S on S.COD_SUBGRUPO = P.COD_SGRUP "
                          "ORDER BY P.CODIGO_BARRA_PRO")}}},
        {QStringLiteral("RelFornecedores.fr3"), QStringLiteral("TFrmRelForn"),
         {empresaMinuscula, {QStringLiteral("Fornecedores"), QStringLiteral("SELECT * FROM FORNECEDOR ORDER BY COD_FOR")}}},
        {QStringLiteral("RelClientes.fr3"), QStringLiteral("TFrmRelClientes"),
         {{QStringLiteral("Clientes"), QStringLiteral("SELECT * FROM CLIENTE C ORDER BY C.COD_CLI")}, empresaMinuscula}},
        {QStringLiteral("vendedores.fr3"), QStringLiteral("TFrmRelVendedores"),
         {empresaMinuscula, {QStringLiteral("vendedores"), QStringLiteral("SELECT * FROM VENDEDOR ORDER BY COD_VEND")}}},
        {QStringLiteral("RelClassifica.fr3"), QStringLiteral("TFrmRelClassifica"),
         {{QStringLiteral("Classifica"), QStringLiteral("SELECT * FROM CLASSIF_CLIENTE ORDER BY COD_CLA")}, Empresa}},
        {QStringLiteral("RelSecao.fr3"), QStringLiteral("TFrmRelSecaoGrupo"),
         {Empresa,
          {QStringLiteral("Secao"),
           QStringLiteral("SELECT S.COD_SEC, S.NOME_SEC, G.COD_GRUPO, G.DESCRICAO AS NOME_GRUPO, SUB.COD_SUBGRUPO, "
                          "SUB.DESCRICAO AS NOME_SUBGRUPO FROM SECAO S LEFT JOIN SECAO_GRUPO G ON S.COD_SEC = G.COD_SEC "
                          "LEFT JOIN SECAO_GRUPO_SUBGRUPO SUB ON G.COD_SEC = SUB.COD_SEC AND G.COD_GRUPO = SUB.COD_GRUPO "
                          " ORDER BY S.COD_SEC, G.COD_GRUPO, SUB.COD_SUBGRUPO")}}},
        {QStringLiteral("RelMarcas.fr3"), QStringLiteral("TFrmRelMarcas"),
         {{QStringLiteral("Marcas"), QStringLiteral("SELECT * FROM MARCAS ORDER BY CODIGO")}, Empresa}},
    };
}

// The statement run with every parameter NULL: its rows (often none) and its columns.
Db::ResultSet columnsOf(Db::Connection& db, const QString& sql)
{
    Db::Params params;
    for (const QString& name : Db::parseNamedParameters(sql).parameterNames)
        params.set(name, Db::Value());
    return db.select(sql, params);
}

TEST(ReportTemplates, EveryFieldIsAColumnOfTheQueryItsWindowBinds)
{
    RaizDeTeste raiz;
    Db::Connection db(TestDatabase::settings());
    QStringList covered;
    for (const TemplateUse& use : uses()) {
        SCOPED_TRACE((use.file + QStringLiteral(" in ") + use.window).toStdString());
        const ReportTemplate t = ReportTemplate::load(shippedTemplate(use.file));
        covered << use.file;
        std::map<QString, Db::ResultSet> bound;
        Report report;
        for (const BoundDataset& d : use.datasets) {
            Db::ResultSet rs;
            ASSERT_NO_THROW(rs = columnsOf(db, d.sql)) << d.name.toStdString() << ": " << d.sql.toStdString();
            bound[d.name] = rs;
            report.bind(d.name, rs);
        }
        for (const QString& name : t.datasets())
            EXPECT_TRUE(bound.count(name)) << "dataset not bound by the window: " << name.toStdString();
        for (const ReportFieldRef& f : t.fields()) {
            const auto it = bound.find(f.dataset);
            if (it == bound.end())
                continue;
            EXPECT_GE(it->second.columns->indexOf(f.field), 0)
                << "no column " << f.field.toStdString() << " in " << f.dataset.toStdString();
        }
        // Laid out and drawn on the (mostly empty) data without a failure.
        auto doc = report.prepare(shippedTemplate(use.file));
        doc->layoutAll();
        for (int p = 0; p < doc->pageCount(); ++p)
            doc->pageItems(p);
    }
    const QStringList shipped = QDir(QStringLiteral(ORVIA_REPORT_TEMPLATES)).entryList({QStringLiteral("*.fr3")}, QDir::Files);
    EXPECT_EQ(shipped.size(), 19);
    for (const QString& file : shipped)
        EXPECT_TRUE(covered.contains(file)) << "template no window uses: " << file.toStdString();
}

TEST(ReportTemplates, ShippedTemplatesFollowTheirPages)
{
    struct Page {
        const char* file;
        bool letter, landscape;
        double left, top;
        bool printIfEmpty;
    };
    const Page pages[] = {
        {"RelProdutosInventario.fr3", true, true, 5, 10, true}, {"RelMinimo.fr3", true, true, 5, 10, true},
        {"RelEntradas.fr3", false, false, 10, 10, true},        {"RelEntradasItens.fr3", false, true, 10, 10, true},
        {"RelSaidas.fr3", false, false, 10, 10, true},          {"RelFechamento.fr3", false, false, 10, 10, true},
        {"relSangrias.fr3", false, false, 10, 10, true},        {"historicoVendas.fr3", false, true, 10, 10, false},
        {"RelVendas.fr3", false, false, 10, 10, true},          {"RelProdutosVendidos.fr3", false, true, 10, 10, true},
        {"RelComissao.fr3", false, true, 10, 10, true},         {"relLucroVendas.fr3", false, true, 10, 10, false},
        {"RelProdutos.fr3", true, true, 5, 10, true},           {"RelFornecedores.fr3", true, false, 10, 10, true},
        {"RelClientes.fr3", true, false, 10, 10, true},         {"vendedores.fr3", true, false, 10, 10, true},
        {"RelClassifica.fr3", false, false, 10, 10, true},      {"RelSecao.fr3", false, false, 10, 10, true},
        {"RelMarcas.fr3", false, false, 10, 10, true},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.file);
        const ReportTemplate t = ReportTemplate::load(shippedTemplate(QString::fromUtf8(p.file)));
        EXPECT_EQ(t.letter, p.letter);
        EXPECT_EQ(t.landscape, p.landscape);
        EXPECT_EQ(t.marginLeft, p.left);
        EXPECT_EQ(t.marginRight, p.left);
        EXPECT_EQ(t.marginTop, p.top);
        EXPECT_EQ(t.marginBottom, p.top);
        EXPECT_EQ(t.printIfEmpty, p.printIfEmpty);
        // Nothing reaches past the right margin.
        const double width = t.pageWidth() - t.marginLeft - t.marginRight;
        for (const ReportBand& b : t.bands)
            for (const ReportItem& it : b.items)
                EXPECT_LE(it.x + it.w, width + 0.01) << "line " << it.fileLine;
    }
}

TEST(ReportTemplates, InventoryOfTheShopsProductsAsTheUserSeesIt)
{
    RaizDeTeste raiz;
    installShippedTemplates();
    FixedClock clock(QDateTime(QDate(2026, 12, 21), QTime(14, 5)));
    setClock(&clock);
    Db::Connection db(TestDatabase::settings());
    db.executeScript(QStringLiteral(
        "delete from produto; delete from secao_grupo; delete from secao_grupo_subgrupo;"
        "update empresa set FANTASIA_EMP = 'MERCADINHO SÃO JOÃO';"
        "insert into secao_grupo (COD_SEC, COD_GRUPO, DESCRICAO) values (1, 1, 'BEBIDAS');"
        "insert into secao_grupo_subgrupo (COD_SEC, COD_GRUPO, COD_SUBGRUPO, DESCRICAO) values (1, 1, 1, 'REFRIGERANTES');"
        "insert into produto (COD_PRO, CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, COD_SEC, COD_GRUP,"
        " COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, PRECO_PROMOCAO, PRECO_PRAZO, QUANT_ESTOQ, ESTOQUE_MINIMO,"
        " DATA_VALIDADE, CONTROLA_ESTOQUE_PRO, ATIVO_PRO) values"
        " (1, '7891000100103', 'REVENDA', 'REFRIGERANTE COLA 2L', 'REFRI COLA', 1, 1, 1, 1, 1, 1, 9.90, 8.99, 6.50,"
        "  120, 24, '2027-03-01', 'S', 'S'),"
        " (2, '7891000200200', 'REVENDA', 'ÁGUA MINERAL 500ML', 'AGUA', 1, 1, 1, 1, 1, 1, 2.50, 0, 1.10, 480.5, 100,"
        "  NULL, 'S', 'S'),"
        " (3, '7891000300307', 'REVENDA', 'SUCO DE UVA 1L', 'SUCO', 1, 1, 1, 1, 1, 1, 7.00, 0, 4.00, 0, 10, NULL, 'S', 'S')"));
    TDmDados dm;
    Db::Query empresa(db, dm.tb_empresa.sql());
    empresa.open();
    Db::Query produtos(db, sqlProdutosInventario() + QStringLiteral(" AND PRODUTO.QUANT_ESTOQ > 0 ORDER BY PRODUTO.COD_PRO"));
    produtos.open();

    Report report;
    report.bind(QStringLiteral("empresa"), empresa);
    report.bind(QStringLiteral("Produtos"), produtos);
    {
        RecordingReports reports;
        ASSERT_TRUE(report.preview(nullptr, templateInProgramFolder(QStringLiteral("RelProdutosInventario.fr3")),
                                   ReportExport::Pdf));
        ASSERT_EQ(reports.runs.size(), 1u);
        const std::string pdf = reports.runs[0].text().toStdString();
        EXPECT_THAT(pdf, HasSubstr("segunda-feira de 21 de dezembro de 2026"));
        EXPECT_THAT(pdf, HasSubstr("Lista de Produtos"));
        EXPECT_THAT(pdf, HasSubstr("7891000100103"));
        EXPECT_THAT(pdf, HasSubstr("ÁGUA MINERAL 500ML"));
        EXPECT_THAT(pdf, Not(HasSubstr("SUCO DE UVA"))); // no stock, not in the inventory
        EXPECT_THAT(pdf, HasSubstr("01/03/2027"));
        EXPECT_THAT(pdf, HasSubstr("1.188,00")); // 9,90 x 120 in products
        EXPECT_THAT(pdf, HasSubstr("600,5 unid."));
        EXPECT_THAT(pdf, HasSubstr("R$: 1.080,70")); // 3,40 x 120 + 1,40 x 480,5
        EXPECT_THAT(pdf, HasSubstr("R$: 2.389,25")); // 9,90 x 120 + 2,50 x 480,5
        EXPECT_THAT(pdf, HasSubstr("02:05 pm"));
    }

    // The preview as the user sees it, at the two screen sizes of the shop.
    auto doc = report.prepare(templateInProgramFolder(QStringLiteral("RelProdutosInventario.fr3")));
    for (const QSize size : {QSize(1024, 768), QSize(1366, 768)}) {
        TFrmVisualizaRelatorio f(doc, ReportExport::Pdf);
        f.resize(size);
        f.show();
        QApplication::processEvents();
        const QImage shot = f.grab().toImage();
        ASSERT_FALSE(f.Pagina->pixmap().isNull());
        EXPECT_EQ(f.Pagina->pixmap().width(), qRound(279.4 / 25.4 * f.logicalDpiX()));
        if (const QString folder = qEnvironmentVariable("ORVIA_SCREENSHOTS"); !folder.isEmpty())
            shot.save(QStringLiteral("%1/visualizar-inventario-%2.png").arg(folder).arg(size.width()));
    }
    setClock(nullptr);
    TestDatabase::recreate();
}

} // namespace
