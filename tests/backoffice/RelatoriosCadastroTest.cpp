// The seven registration lists: their statements, their order and name filter, and
// what their previews and prints show.

#include "BackofficeTestSupport.h"
#include "Clock.h"
#include "GrupoDeOpcoes.h"
#include "ReportTestSupport.h"
#include "ScriptedMessageBoxes.h"
#include "UFrmRelClientes.h"
#include "UFrmRelClientesG.h"
#include "UFrmRelForn.h"
#include "UFrmRelMarcas.h"
#include "UFrmRelProduto.h"
#include "UFrmRelSecaoGrupo.h"
#include "UFrmRelVendedores.h"
#include "UFrmVisualizaRelatorio.h"
#include "Udm.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Kordane;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Needs neither a database nor a window: each row gives a list description and a request, and
// MontaLista() has to return the description's own base statement plus the expected ending.
// Comparing against sqlBase lets the base change without touching this table, while an extra blank
// or a clause out of place still fails.
TEST(ListasCadastro, TheStatementFollowsTheOrderAndTheNameFilter) {
    struct Caso {
        const DescricaoLista& lista;
        PedidoLista pedido;
        QString fim;    // how the statement ends after its base
        QString padrao; // the LIKE pattern bound; empty: none
    };
    // A request holds the order index (0 by code, 1 by name), whether the name filter is on, and
    // the text typed. The text counts only when the flag is on and it is not blank: {1, true, "
    // "} and {0, false, "sil"} both end without a WHERE. In a real filter the blanks stay, so "
    // d'a " binds "% d'a %", and its quote needs no escaping because the text travels as a
    // parameter. TFrmRelClassifica ignores the filter even when it is on.
    const Caso casos[] = {
        {TFrmRelForn::Descricao(), {0, false, {}}, QStringLiteral(" ORDER BY COD_FOR"), {}},
        {TFrmRelForn::Descricao(), {1, true, QStringLiteral("sil")},
         QStringLiteral(" WHERE RAZAO_FOR LIKE :NOME ORDER BY RAZAO_FOR"), QStringLiteral("%sil%")},
        {TFrmRelForn::Descricao(), {1, true, QStringLiteral("   ")}, QStringLiteral(" ORDER BY RAZAO_FOR"), {}},
        {TFrmRelForn::Descricao(), {0, false, QStringLiteral("sil")}, QStringLiteral(" ORDER BY COD_FOR"), {}},
        {TFrmRelClientes::Descricao(), {0, true, QStringLiteral(" d'a ")},
         QStringLiteral(" WHERE C.NOME_CLI LIKE :NOME ORDER BY C.COD_CLI"), QStringLiteral("% d'a %")},
        {TFrmRelVendedores::Descricao(), {1, true, QStringLiteral("ZE")},
         QStringLiteral(" WHERE NOME_VEND LIKE :NOME ORDER BY NOME_VEND"), QStringLiteral("%ZE%")},
        {TFrmRelProduto::Descricao(), {0, true, QStringLiteral("ARROZ")},
         QStringLiteral(" WHERE P.NOME_PRO LIKE :NOME ORDER BY P.CODIGO_BARRA_PRO"), QStringLiteral("%ARROZ%")},
        {TFrmRelProduto::Descricao(), {1, false, {}}, QStringLiteral(" ORDER BY P.NOME_PRO"), {}},
        {TFrmRelClassifica::Descricao(), {1, true, QStringLiteral("X")}, QStringLiteral(" ORDER BY NOME_CLA"), {}},
        {TFrmRelSecaoGrupo::Descricao(), {0, false, {}},
         QStringLiteral(" ORDER BY S.COD_SEC, G.COD_GRUPO, SUB.COD_SUBGRUPO"), {}},
        {TFrmRelSecaoGrupo::Descricao(), {1, false, {}}, QStringLiteral(" ORDER BY S.NOME_SEC, G.DESCRICAO, SUB.DESCRICAO"),
         {}},
        {TFrmRelMarcas::Descricao(), {1, false, {}}, QStringLiteral(" ORDER BY DESCRICAO"), {}},
    };
    for (const Caso& c : casos) {
        // Names the failing row by list and expected ending; without it a failure would point at
        // the same line for each case.
        SCOPED_TRACE((c.lista.nome + c.fim).toStdString());
        const ListaMontada l = MontaLista(c.lista, c.pedido);
        EXPECT_EQ(l.sql, c.lista.sqlBase + c.fim);
        // find() gives a null pointer when no parameter has that name, so a statement without the
        // filter must not carry a leftover NOME.
        const Db::Value* padrao = l.params.find(QStringLiteral("NOME"));
        if (c.padrao.isEmpty()) {
            EXPECT_EQ(padrao, nullptr);
        } else {
            // Fatal, because the next line dereferences the pointer.
            ASSERT_NE(padrao, nullptr);
            EXPECT_EQ(padrao->toString(), c.padrao);
        }
    }
    EXPECT_THAT(TFrmRelClientes::Descricao().sqlBase.toStdString(), Not(HasSubstr("FOTO")))
        << "a text list reads no photo";
}

// Gives each test the same small set of registrations, a stopped clock and the shipped report
// templates, so that exact names, totals and dates can be expected whatever day the tests run.
class ListasCadastroTest : public ::testing::Test {
protected:
    // Runs before each test. The clock has to be set before a report is produced, because the
    // dates and the hour expected in the texts come from it.
    void SetUp() override {
        installShippedTemplates();
        setClock(&relogio);
        // Codes run against the alphabet, so that order by code and order by name give different
        // results: suppliers 1, 2, 3 are ZETA, ALFA, BETA by code but ALFA, BETA, ZETA by name. Of
        // the sections, only BEBIDAS has groups, and of its groups only REFRIGERANTES has
        // subgroups, which covers the three depths of the tree. When adding rows, keep the two
        // orders different and bring the names in membros() into line.
        db.executeScript(QStringLiteral(
            "delete from fornecedor; delete from cliente; delete from vendedor; delete from classif_cliente;"
            "delete from marcas; delete from secao; delete from secao_grupo; delete from secao_grupo_subgrupo;"
            "delete from produto; delete from unidade_medida; delete from empresa;"
            "insert into empresa (COD_EMP, RAZAO_EMP, FANTASIA_EMP) values (1, 'MERCADINHO', 'MERCADINHO SÃO JOÃO');"
            "insert into unidade_medida (CODIGO, DESCRICAO) values (1, 'UN');"
            "insert into fornecedor (COD_FOR, FJ_FOR, RAZAO_FOR, CNPJ_FOR, END_FOR, NUM_FOR, BAI_FOR, CID_FOR, TEL_FOR)"
            " values (1, 'J', 'ZETA COMERCIO', '12.345.678/0001-90', 'RUA DAS FLORES', '120', 'CENTRO', 'RECIFE',"
            " '(81)3333-4444'), (2, 'J', 'ALFA DISTRIBUIDORA', NULL, NULL, NULL, NULL, NULL, NULL),"
            " (3, 'J', 'BETA SILVA', NULL, 'AV. BRASIL', NULL, NULL, NULL, NULL);"
            "insert into cliente (COD_CLI, NOME_CLI, COD_CLA, ATIVO_CLI, DATACADASTRO_CLI, IMP_SALDO_PENDENTE_CLI,"
            " CONTROLAR_LIMITE, CPF_CLI, RG_CLI, ENDRES_CLI, BAIRES_CLI, CIDRES_CLI, TELRES_CLI, CELULAR_CLI, EMAIL_CLI)"
            " values (1, 'CONSUMIDOR FINAL', 1, 'S', '2024-01-01', 'N', 'N', NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
            " NULL), (2, 'ZULMIRA SILVA', 1, 'S', '2024-01-01', 'N', 'N', '123.456.789-01', '1234567', 'RUA A, 10',"
            " 'BOA VISTA', 'OLINDA', '(81)3000-0000', '(81)9999-0000', 'zulmira@exemplo.com.br'),"
            " (3, 'ANA SILVA', 1, 'S', '2024-01-01', 'N', 'N', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
            " (4, 'BRUNO', 1, 'S', '2024-01-01', 'N', 'N', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
            "insert into vendedor (COD_VEND, NOME_VEND, ATIVO_VEND, COMISSAO_VEND) values (1, 'VENDEDOR PADRAO', 'S', 0),"
            " (2, 'ZECA', 'S', 5),"
            " (3, 'ANTONIO', 'N', 12.5);"
            "insert into classif_cliente (COD_CLA, NOME_CLA) values (1, 'PADRAO'), (2, 'VAREJO'), (3, 'ATACADO');"
            "insert into marcas (CODIGO, DESCRICAO) values (1, 'GERAL'), (2, 'ZEBRA'), (3, 'ACME');"
            "insert into secao (COD_SEC, NOME_SEC) values (1, 'GERAL'), (2, 'BEBIDAS'), (3, 'ALIMENTOS');"
            "insert into secao_grupo (COD_SEC, COD_GRUPO, DESCRICAO) values (2, 1, 'REFRIGERANTES'), (2, 2, 'SUCOS');"
            "insert into secao_grupo_subgrupo (COD_SEC, COD_GRUPO, COD_SUBGRUPO, DESCRICAO) values (2, 1, 1, 'COLA'),"
            " (2, 1, 2, 'GUARANA');"
            "insert into unidade_medida (CODIGO, DESCRICAO) values (2, 'CX');"));
        // Product codes in the order ARROZ, MACARRAO, CAFE; barcodes in the order
        // MACARRAO, ARROZ, CAFE.
        insereProduto(db, {QStringLiteral("12"), QStringLiteral("ARROZ"), "6", "0", "10", "3", 1, 2});
        // Barcodes sort as text: "0012" comes before "12", and "5" comes last although it is the
        // smallest number. Compared as numbers, "0012" and "12" would tie and the expected order
        // would no longer be certain.
        insereProduto(db, {QStringLiteral("0012"), QStringLiteral("MACARRAO"), "3", "0", "4", "10"});
        // The third, fifth and sixth values are the cost, the sale price and the stock from which
        // the product list's totals follow. This price is written with a decimal comma.
        insereProduto(db, {QStringLiteral("5"), QStringLiteral("CAFE"), "10", "0", "12,5", "2"});
        // No group 99 is inserted, so this product has to be missing from the list and from its
        // totals; counted in, it would raise the stock from 15 to 16 and the sale total from 95,00
        // to 96,00.
        insereProduto(db, {QStringLiteral("77"), QStringLiteral("SEM GRUPO"), "1", "0", "1", "1", 99});
    }
    // The clock is a member of the fixture and is destroyed with it after each test, so the
    // pointer handed out in SetUp() has to be withdrawn first.
    void TearDown() override { setClock(nullptr); }
    // SetUp() replaces the contents of whole tables, so the database is built anew once, after the
    // last test of the suite. Between tests this is not needed, because SetUp() deletes before it
    // inserts.
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    RaizDeTeste raiz;
    // A Monday at five past two in the afternoon. Lists print it as "21 de dezembro de 2026"; the
    // product list adds "segunda-feira" and the hour "02:05 pm". Another date or hour means
    // changing those texts too.
    FixedClock relogio{QDateTime(QDate(2026, 12, 21), QTime(14, 5))};
    Db::Connection db{TestDatabase::settings()};
    // Collects the messages shown during a test, so that a test can require that there were none.
    ScriptedMessageBoxes boxes;
};

// One row per window: how to create it and what its reports must show. The tests that loop over
// these rows apply the same checks to each window, so a new list is covered by adding its row to
// membros().
struct Membro {
    const char* nome;
    // A factory instead of a ready window, because each test creates a fresh one on its own
    // TDmDados.
    std::function<std::unique_ptr<TFrmRelLista>(TDmDados&)> cria;
    QString titulo, modelo;
    // Concerns the preview alone: with true its template comes from the install folder, with false
    // from the program folder. Printing is expected to use the program folder in both cases.
    bool visualizaNaInstalacao;
    ReportExports exportacoes;
    // The names expected for the two choices of Rdg, index 0 and index 1, in the sequence in which
    // the report must show them.
    QStringList porCodigo, porNome;
};

// Builds the table anew on each call. The names have to agree with the rows that SetUp() inserts.
std::vector<Membro> membros() {
    // Turns a window type into a factory. The argument is a null pointer used for its type alone
    // and never dereferenced: for TFrmRelForn, decltype(tipo) is TFrmRelForn*, remove_pointer_t
    // strips the asterisk, and the new window is handed back as a pointer to the common base
    // TFrmRelLista.
    auto cria = [](auto* tipo) {
        return [](TDmDados& dm) -> std::unique_ptr<TFrmRelLista> {
            return std::make_unique<std::remove_pointer_t<decltype(tipo)>>(dm);
        };
    };
    const QStringList s;
    // Clients, sellers and products are the rows whose preview offers PDF, and TFrmRelMarcas is
    // the one that previews from the install folder. For TFrmRelSecaoGrupo the names are those of
    // the sections, not of their groups.
    return {
        {"TFrmRelForn", cria(static_cast<TFrmRelForn*>(nullptr)), QStringLiteral("LISTA DE FORNECEDORES"),
         QStringLiteral("RelFornecedores.fr3"), false, ReportExport::None,
         {QStringLiteral("ZETA COMERCIO"), QStringLiteral("ALFA DISTRIBUIDORA"), QStringLiteral("BETA SILVA")},
         {QStringLiteral("ALFA DISTRIBUIDORA"), QStringLiteral("BETA SILVA"), QStringLiteral("ZETA COMERCIO")}},
        {"TFrmRelClientes", cria(static_cast<TFrmRelClientes*>(nullptr)), QStringLiteral("LISTA DE CLIENTES"),
         QStringLiteral("RelClientes.fr3"), false, ReportExport::Pdf,
         {QStringLiteral("CONSUMIDOR FINAL"), QStringLiteral("ZULMIRA SILVA"), QStringLiteral("ANA SILVA"),
          QStringLiteral("BRUNO")},
         {QStringLiteral("ANA SILVA"), QStringLiteral("BRUNO"), QStringLiteral("CONSUMIDOR FINAL"),
          QStringLiteral("ZULMIRA SILVA")}},
        {"TFrmRelVendedores", cria(static_cast<TFrmRelVendedores*>(nullptr)), QStringLiteral("LISTA DE VENDEDORES"),
         QStringLiteral("vendedores.fr3"), false, ReportExport::Pdf,
         {QStringLiteral("VENDEDOR PADRAO"), QStringLiteral("ZECA"), QStringLiteral("ANTONIO")},
         {QStringLiteral("ANTONIO"), QStringLiteral("VENDEDOR PADRAO"), QStringLiteral("ZECA")}},
        {"TFrmRelProduto", cria(static_cast<TFrmRelProduto*>(nullptr)), QStringLiteral("Lista de Produtos"),
         QStringLiteral("RelProdutos.fr3"), false, ReportExport::Pdf,
         {QStringLiteral("MACARRAO"), QStringLiteral("ARROZ"), QStringLiteral("CAFE")},
         {QStringLiteral("ARROZ"), QStringLiteral("CAFE"), QStringLiteral("MACARRAO")}},
        {"TFrmRelClassifica", cria(static_cast<TFrmRelClassifica*>(nullptr)),
         QStringLiteral("Lista Classificação de Clientes"), QStringLiteral("RelClassifica.fr3"), false,
         ReportExport::None, {QStringLiteral("PADRAO"), QStringLiteral("VAREJO"), QStringLiteral("ATACADO")},
         {QStringLiteral("ATACADO"), QStringLiteral("PADRAO"), QStringLiteral("VAREJO")}},
        {"TFrmRelSecaoGrupo", cria(static_cast<TFrmRelSecaoGrupo*>(nullptr)),
         QStringLiteral("Lista Seção / Grupos / Subgrupos"), QStringLiteral("RelSecao.fr3"), false, ReportExport::None,
         {QStringLiteral("GERAL"), QStringLiteral("BEBIDAS"), QStringLiteral("ALIMENTOS")},
         {QStringLiteral("ALIMENTOS"), QStringLiteral("BEBIDAS"), QStringLiteral("GERAL")}},
        {"TFrmRelMarcas", cria(static_cast<TFrmRelMarcas*>(nullptr)), QStringLiteral("Lista de Marcas"),
         QStringLiteral("RelMarcas.fr3"), true, ReportExport::None,
         {QStringLiteral("GERAL"), QStringLiteral("ZEBRA"), QStringLiteral("ACME")},
         {QStringLiteral("ACME"), QStringLiteral("GERAL"), QStringLiteral("ZEBRA")}},
    };
}

// Each list previews in the order chosen and prints what the window shows chosen.
TEST_F(ListasCadastroTest, EachListPreviewsAndPrintsInTheChosenOrder) {
    // One data module serves the windows in turn; each window is destroyed at the end of its pass,
    // before the next is created.
    TDmDados dm;
    for (const Membro& m : membros()) {
        SCOPED_TRACE(m.nome);
        std::unique_ptr<TFrmRelLista> f = m.cria(dm);
        f->show();
        EXPECT_EQ(f->Rdg->title(), QStringLiteral("Ordem de Impressão"));
        EXPECT_EQ(f->Rdg->itemIndex(), 0) << "\"Código\" at first";
        EXPECT_EQ(f->BtnVis->text(), QStringLiteral("&Visualizar"));
        EXPECT_EQ(f->BtnImp->text(), QStringLiteral("&Imprimir"));
        // Created inside the loop so that runs starts empty for each window: element 0 is then its
        // preview and element 1 its print.
        RecordingReports reports;
        // Name order for the preview, then back to code order for the print. The print passes only
        // if it reads the radio group again instead of reusing the rows of the preview.
        f->Rdg->setItemIndex(1);
        f->BtnVis->click();
        f->Rdg->setItemIndex(0);
        f->BtnImp->click();
        // Fatal on any other count, since both elements are taken by index below.
        ASSERT_EQ(reports.runs.size(), 2u);

        const RecordingReports::Run& vis = reports.runs[0];
        EXPECT_FALSE(vis.printed);
        EXPECT_EQ(vis.templatePath, m.visualizaNaInstalacao ? templateInInstallFolder(m.modelo)
                                                           : templateInProgramFolder(m.modelo));
        EXPECT_EQ(vis.exports, m.exportacoes);
        const QString texto = vis.text();
        // The title must come before the names, and the names in alphabetical order. A list still
        // sorted by code fails here, as ZETA COMERCIO would stand before ALFA DISTRIBUIDORA.
        EXPECT_TRUE(emOrdem(texto, QStringList{m.titulo} + m.porNome));
        // The product list is left out; its own date line, with the weekday, is checked in
        // TheProductListShowsItsColumnsAndTotals.
        if (m.modelo != QStringLiteral("RelProdutos.fr3")) {
            EXPECT_TRUE(emOrdem(texto, {QStringLiteral("MERCADINHO SÃO JOÃO"), QStringLiteral("21 de dezembro de 2026")}));
        }

        const RecordingReports::Run& imp = reports.runs[1];
        EXPECT_TRUE(imp.printed);
        EXPECT_EQ(imp.templatePath, templateInProgramFolder(m.modelo));
        EXPECT_TRUE(emOrdem(imp.text(), QStringList{m.titulo} + m.porCodigo));

        f->BtnSair->click();
        EXPECT_FALSE(f->isVisible());
    }
    // Checked once after the loop: neither a preview nor a print may have raised a message in any
    // of the windows.
    EXPECT_TRUE(boxes.shown().empty());
}

// Types a text into the filter of a window and reads the preview. Rdg is left at its first choice,
// so the expected names come in code order: "RR" gives MACARRAO and then ARROZ, following their
// barcodes.
TEST_F(ListasCadastroTest, TheNameFilterListsTheNamesThatContainTheText) {
    TDmDados dm;
    struct Caso {
        const char* lista;
        QString texto;
        // The first must appear in this sequence, the second must not appear anywhere in the
        // report.
        QStringList listados, fora;
    };
    // "EC" is found inside ZECA, so the text may stand anywhere in the name. Three blanks filter
    // nothing. "XYZ" matches no client and the report is produced all the same: its title is
    // there, but the "Cód: " label of a client's row is not.
    const Caso casos[] = {
        {"TFrmRelForn", QStringLiteral("SIL"), {QStringLiteral("BETA SILVA")},
         {QStringLiteral("ZETA"), QStringLiteral("ALFA")}},
        {"TFrmRelForn", QStringLiteral("   "), {QStringLiteral("ZETA"), QStringLiteral("ALFA"), QStringLiteral("BETA")}, {}},
        {"TFrmRelClientes", QStringLiteral("SIL"), {QStringLiteral("ZULMIRA SILVA"), QStringLiteral("ANA SILVA")},
         {QStringLiteral("BRUNO"), QStringLiteral("CONSUMIDOR")}},
        {"TFrmRelClientes", QStringLiteral("XYZ"), {QStringLiteral("LISTA DE CLIENTES")},
         {QStringLiteral("SILVA"), QStringLiteral("Cód: ")}},
        {"TFrmRelVendedores", QStringLiteral("EC"), {QStringLiteral("ZECA")},
         {QStringLiteral("ANTONIO"), QStringLiteral("PADRAO")}},
        {"TFrmRelProduto", QStringLiteral("RR"), {QStringLiteral("MACARRAO"), QStringLiteral("ARROZ")},
         {QStringLiteral("CAFE")}},
    };
    // Kept in a variable because the reference m below points into it.
    const std::vector<Membro> todos = membros();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.lista) + " " + c.texto.toStdString());
        // The result is dereferenced without a comparison with end(), so a name in casos has to be
        // spelled exactly as in membros(). Wrapping it in std::string makes the comparison one of
        // characters, not of two pointers.
        const Membro& m = *std::find_if(todos.begin(), todos.end(), [&](const Membro& x) { return x.nome == std::string(c.lista); });
        std::unique_ptr<TFrmRelLista> f = m.cria(dm);
        f->show();
        EXPECT_FALSE(f->edtNome->isEnabled()) << "\"Todos\" at first";
        f->Filtro->setItemIndex(1);
        EXPECT_TRUE(f->edtNome->isEnabled());
        // Choosing the filter has to put the focus in the field, so that the user can type at
        // once.
        EXPECT_EQ(f->focusWidget(), f->edtNome);
        QTest::keyClicks(f->edtNome, c.texto);
        RecordingReports reports;
        f->BtnVis->click();
        ASSERT_EQ(reports.runs.size(), 1u);
        const std::string texto = reports.runs[0].text().toStdString();
        EXPECT_TRUE(emOrdem(QString::fromStdString(texto), c.listados));
        for (const QString& fora : c.fora)
            EXPECT_THAT(texto, Not(HasSubstr(fora.toStdString())));
    }
}

TEST_F(ListasCadastroTest, TheFilterOptionsEnableTheNameField) {
    TDmDados dm;
    TFrmRelForn forn(dm);
    forn.show();
    EXPECT_EQ(forn.Filtro->title(), QStringLiteral("Filtrar"));
    EXPECT_FALSE(forn.Panel3->isEnabled());
    forn.Filtro->setItemIndex(1);
    EXPECT_TRUE(forn.Panel3->isEnabled());
    QTest::keyClicks(forn.edtNome, QStringLiteral("SIL"));
    forn.Filtro->setItemIndex(0);
    EXPECT_FALSE(forn.Panel3->isEnabled());
    EXPECT_TRUE(forn.edtNome->text().isEmpty());
    // Turning the filter on again shows that the text was dropped and not merely hidden while the
    // panel was disabled.
    forn.Filtro->setItemIndex(1);
    EXPECT_TRUE(forn.edtNome->text().isEmpty()) << "emptied again";
    // Enter moves on; Esc closes.
    QTest::keyClick(forn.edtNome, Qt::Key_Return);
    EXPECT_NE(forn.focusWidget(), forn.edtNome);
    QTest::keyClick(&forn, Qt::Key_Escape);
    EXPECT_FALSE(forn.isVisible());

    // The product list's "Pesquisar" keeps the text typed; "Todos" lists everything.
    TFrmRelProduto produtos(dm);
    // Disabled by hand first, as otherwise the check after show() could pass on the button's
    // initial state.
    produtos.BtnImp->setEnabled(false);
    produtos.show();
    EXPECT_TRUE(produtos.BtnImp->isEnabled()) << "enabled when shown";
    EXPECT_EQ(produtos.RadioGroup1->objectName(), QStringLiteral("RadioGroup1"));
    EXPECT_EQ(produtos.Label1->text(), QStringLiteral("NOME"));
    EXPECT_FALSE(produtos.Edit1->isEnabled());
    EXPECT_FALSE(produtos.Label1->isEnabled());
    produtos.RadioGroup1->setItemIndex(1);
    EXPECT_TRUE(produtos.Edit1->isEnabled());
    EXPECT_EQ(produtos.focusWidget(), produtos.Edit1);
    QTest::keyClicks(produtos.Edit1, QStringLiteral("CAFE"));
    produtos.RadioGroup1->setItemIndex(0);
    EXPECT_FALSE(produtos.Edit1->isEnabled());
    EXPECT_EQ(produtos.Edit1->text(), QStringLiteral("CAFE"));
    RecordingReports reports;
    produtos.BtnVis->click();
    ASSERT_EQ(reports.runs.size(), 1u);
    EXPECT_TRUE(emOrdem(reports.runs[0].text(), {QStringLiteral("MACARRAO"), QStringLiteral("ARROZ"),
                                                 QStringLiteral("CAFE")}));
}

TEST_F(ListasCadastroTest, TheProductListShowsItsColumnsAndTotals) {
    TDmDados dm;
    TFrmRelProduto f(dm);
    f.show();
    RecordingReports reports;
    f.BtnVis->click();
    ASSERT_EQ(reports.runs.size(), 1u);
    const QString texto = reports.runs[0].text();
    // The column titles come first, then the values of the ARROZ row. That product was inserted
    // with 2 as its last value, the code of the unit CX, so codes have to reach the page as
    // descriptions.
    EXPECT_TRUE(emOrdem(texto, {QStringLiteral("Lista de Produtos"),
                                QStringLiteral("segunda-feira de 21 de dezembro de 2026"),
                                QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Unidade"),
                                QStringLiteral("P. Venda"), QStringLiteral("Promoção"), QStringLiteral("Estoque"),
                                QStringLiteral("Grupo"), QStringLiteral("Subgrupo"), QStringLiteral("Marca"),
                                QStringLiteral("Validade"), QStringLiteral("Minimo"),
                                // the entry unit, the brand, group and subgroup names
                                QStringLiteral("12"), QStringLiteral("ARROZ"), QStringLiteral("CX"),
                                QStringLiteral("10,00"), QStringLiteral("REFRIGERANTES"), QStringLiteral("COLA"),
                                QStringLiteral("GERAL")}));
    EXPECT_THAT(texto.toStdString(), Not(HasSubstr("SEM GRUPO"))) << "its group row is gone";
    // Worked from cost, price and stock. Sale: 10 x 3 + 4 x 10 + 12,5 x 2 = 95,00. Profit: (10 -
    // 6) x 3 + (4 - 3) x 10 + (12,5 - 10) x 2 = 27,00. Stock: 3 + 10 + 2 = 15. The count is 3 and
    // not 4 because the product of group 99 is left out.
    EXPECT_TRUE(emOrdem(texto, {QStringLiteral("Valores Totais"), QStringLiteral("Total Produtos"), QStringLiteral("3"),
                                QStringLiteral("Total Venda"), QStringLiteral("95,00"),
                                QStringLiteral("N° Produtos em estoque"), QStringLiteral("15 unid."),
                                QStringLiteral("Total Lucro"), QStringLiteral("27,00"), QStringLiteral("02:05 pm")}));
}

TEST_F(ListasCadastroTest, TheSectionTreeListsSectionsWithoutGroupsOnce) {
    TDmDados dm;
    TFrmRelSecaoGrupo f(dm);
    f.show();
    RecordingReports reports;
    f.BtnVis->click();
    ASSERT_EQ(reports.runs.size(), 1u);
    // Each band reads as one line with its fields joined by " | ". The line break in the expected
    // texts matters: "1 | GERAL" followed at once by it proves that no empty group or subgroup is
    // printed behind the name.
    const QString bandas = reports.runs[0].bands();
    EXPECT_TRUE(emOrdem(bandas, {QStringLiteral("1 | GERAL\n"), QStringLiteral("2 | BEBIDAS | 1 - REFRIGERANTES | 1 - COLA\n"),
                                 QStringLiteral("2 | BEBIDAS | 1 - REFRIGERANTES | 2 - GUARANA\n"),
                                 QStringLiteral("2 | BEBIDAS | 2 - SUCOS\n"), QStringLiteral("3 | ALIMENTOS\n")}));
    // emOrdem() alone would not notice a repeated row, so the sections without groups are counted
    // as well.
    EXPECT_EQ(bandas.count(QStringLiteral("GERAL")), 1);
    EXPECT_EQ(bandas.count(QStringLiteral("ALIMENTOS")), 1);
}

TEST_F(ListasCadastroTest, TheSellerListShowsTheStateAndCommission) {
    TDmDados dm;
    TFrmRelVendedores f(dm);
    f.show();
    RecordingReports reports;
    f.BtnVis->click();
    ASSERT_EQ(reports.runs.size(), 1u);
    // The stored state 'S' prints as ATIVO and 'N' as DESATIVADO. The commission gets two decimals
    // and a comma: 5 becomes "5,00 %" and 12.5 becomes "12,50 %". ZECA is seller 2 and ANTONIO
    // seller 3, hence this sequence in code order.
    EXPECT_TRUE(emOrdem(reports.runs[0].text(),
                        {QStringLiteral("Código:"), QStringLiteral("2"), QStringLiteral("Nome:"), QStringLiteral("ZECA"),
                         QStringLiteral("ATIVO:"), QStringLiteral("ATIVO"), QStringLiteral("Comissão:"),
                         QStringLiteral("5,00 %"), QStringLiteral("ANTONIO"), QStringLiteral("DESATIVADO"),
                         QStringLiteral("12,50 %")}));
}

// Each window and the preview of its list, at the shop's two screen sizes.
TEST_F(ListasCadastroTest, AsTheUserSeesThem) {
    TDmDados dm;
    // Images are written to disk only when this variable names a folder; without it the test still
    // checks that windows and pages are drawn.
    const QString pasta = qEnvironmentVariable("ORVIA_SCREENSHOTS");
    for (const Membro& m : membros()) {
        SCOPED_TRACE(m.nome);
        std::unique_ptr<TFrmRelLista> f = m.cria(dm);
        f->show();
        // Filtro can be null, as not each window has this group. Where it exists, the window is
        // pictured with its name field enabled.
        if (f->Filtro)
            f->Filtro->setItemIndex(1);
        QApplication::processEvents();
        const QImage janela = f->grab().toImage();
        EXPECT_FALSE(janela.isNull());
        if (!pasta.isEmpty())
            janela.save(QStringLiteral("%1/%2.png").arg(pasta, f->objectName()));
        if (f->Filtro)
            f->Filtro->setItemIndex(0);
        RecordingReports reports;
        f->BtnVis->click();
        ASSERT_EQ(reports.runs.size(), 1u);
        for (const QSize tamanho : {QSize(1024, 768), QSize(1366, 768)}) {
            // Built directly from the recorded document, with the exports the list allows; the
            // window f stays alive meanwhile.
            TFrmVisualizaRelatorio v(reports.runs[0].document, m.exportacoes);
            v.resize(tamanho);
            v.show();
            QApplication::processEvents();
            // A null pixmap would mean that no page was drawn at this size.
            ASSERT_FALSE(v.Pagina->pixmap().isNull());
            // The width is part of the file name, so the two sizes do not overwrite each other.
            if (!pasta.isEmpty())
                v.grab().save(QStringLiteral("%1/%2-%3.png").arg(pasta, f->objectName()).arg(tamanho.width()));
        }
    }
}

} // namespace
