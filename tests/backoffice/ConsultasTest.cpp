/*
 * Drives the search dialogs through their own widgets against a test database, then checks the
 * rows listed, the messages shown, the focus and what reaches the window that opened the search.
 * The suite's set-up inserts one set of rows that the tests share, so the expected lists name
 * exactly those rows and a test that adds more must delete them again. A typical test builds a
 * dialog over dm, gives it a Tag and an Abridor, shows it, searches through pesquisa and reads a
 * column back with coluna. Tag and opener have to be in place before the show or the search,
 * because both can read them.
 */
#include "BackofficeTestSupport.h"
#include "ModeloDataset.h"
#include "ScriptedMessageBoxes.h"
#include "UConsFrmMarcas.h"
#include "UFrmConsClassifica.h"
#include "UFrmConsClientes.h"
#include "UFrmConsClientes01.h"
#include "UFrmConsFornecedor.h"
#include "UFrmConsGrupo.h"
#include "UFrmConsProduto.h"
#include "UFrmConsSecao.h"
#include "UFrmConsSubGrupo.h"
#include "UFrmConsUnidMedidas.h"
#include "UFrmConsVendedor.h"
#include "UFrmConsfPagamentos.h"
#include "GrupoDeOpcoes.h"
#include "Udm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Kordane;

namespace {

// An opener standing in for the windows that open the searches: it answers the
// context fields and records what it is handed.
class Abridor : public ChamadorDaConsulta {
public:
    // Keyed by field name, and the key is case-sensitive: edtCodSec and EdtCodSec are two
    // different fields.
    QHash<QString, QString> textos;
    QStringList carregados;
    // The caller number and its fields, in order of arrival, so a test can check the last
    // hand-over or count them.
    QVector<QPair<int, CamposDaConsulta>> recebidos;
    int linhas = 0; // rows followed, "no row" included
    // Part of linhas, not apart from it: a row handed as picked raises both counters.
    int escolhas = 0;

    void CarregaParaAlterar(const QString& codigo) override { carregados << codigo; }
    void RecebeCampos(int chamador, const CamposDaConsulta& campos) override { recebidos.append({chamador, campos}); }
    // The row may be null when the grid has none, and it is not looked at here. Since a pick also
    // raises linhas, a test that wants only the rows followed must copy linhas before it
    // double-clicks.
    void AcompanhaLinha(int, const Db::Row*, bool escolhida) override {
        ++linhas;
        escolhas += escolhida ? 1 : 0;
    }
    // A name that was not set answers a null text, so a dialog that asks for the wrong spelling
    // sees an empty field.
    QString TextoDoCampo(const QString& campo) const override { return textos.value(campo); }
};

// The texts of one column of the grid, top to bottom.
QStringList coluna(const TFrmConsulta& c, int col) {
    // Reads only the rows the model holds at this moment. After a search that arrives in pages,
    // this is the part fetched so far and not the whole result.
    QStringList s;
    for (int r = 0; r < c.modelo->rowCount(); ++r)
        s << c.modelo->index(r, col).data().toString();
    return s;
}

// The mode must exist in the list. If it does not, ASSERT_GE records the failure and leaves this
// helper only; the calling test goes on with the mode unchanged.
void escolheModo(TFrmConsulta& c, const QString& modo) {
    const int i = c.ComboCons->findText(modo);
    ASSERT_GE(i, 0) << modo.toStdString();
    c.ComboCons->setCurrentIndex(i);
}

// The user's search: a mode, a text, the button.
void pesquisa(TFrmConsulta& c, const QString& modo, const QString& texto) {
    // The mode goes before the text, because a change of mode can empty the text field, as the
    // client dialog does. In the other order the search could run on an empty text.
    escolheModo(c, modo);
    c.EdtCons->setText(texto);
    c.BtnOK->click();
}

// Clicks once and then double-clicks at the same point, as a real user's double-click does. A
// negative row means "where no row is": the point lies five pixels above the lower edge of the
// viewport, which is free when the grid is empty.
void duploClique(TFrmConsulta& c, int linha) {
    QWidget* v = c.DBGrid->viewport();
    const QPoint p = linha >= 0 ? c.DBGrid->visualRect(c.modelo->index(linha, 0)).center() : QPoint(5, v->height() - 5);
    QTest::mouseClick(v, Qt::LeftButton, {}, p);
    QTest::mouseDClick(v, Qt::LeftButton, {}, p);
}

// The position gives the code, 11 plus the index: CASA is 11, CARRO 12, and O'NEIL 18. The names
// are chosen in contrasts: CA begins CASA and CARRO but lies inside ACAMPAR, and 10% read as a
// pattern would also find 100 X.
const QStringList kNomes = {QStringLiteral("CASA"),    QStringLiteral("CARRO"), QStringLiteral("ACAMPAR"),
                            QStringLiteral("10% OFF"), QStringLiteral("100 X"), QStringLiteral("A_B"),
                            QStringLiteral("AXB"),     QStringLiteral("O'NEIL")};

// The rows belong to the suite and are inserted once, while the members below are built anew for
// each test. What one test leaves in the database is therefore seen by the next; what it leaves in
// dm is not.
class ConsultasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TestDatabase::recreate();
        Db::Connection db(TestDatabase::settings());
        // The same eight names, codes 11 to 18, in each table searched by key word,
        // name and code.
        struct Tabela {
            const char* tabela;
            const char* colunas;
            // Appended as it stands after the name in the values list, for columns beyond the
            // first two. For vendedor the statement ends in "values (:COD, :NOME, 'S')"; the other
            // tables need nothing.
            const char* resto;
        };
        const Tabela tabelas[] = {
            {"secao", "COD_SEC, NOME_SEC", ""},
            {"marcas", "CODIGO, DESCRICAO", ""},
            {"unidade_medida", "CODIGO, DESCRICAO", ""},
            {"formas_pagamento", "CODIGO, DESCRICAO", ""},
            {"vendedor", "COD_VEND, NOME_VEND, ATIVO_VEND", ", 'S'"},
        };
        for (const Tabela& t : tabelas) {
            // Empties the table first, because a code search with no text is expected to list
            // these eight names and nothing else.
            db.execute(QStringLiteral("delete from %1").arg(QLatin1String(t.tabela)));
            // The names are bound as parameters, so O'NEIL needs no escaping. With i = 1 the row
            // is code 12, CARRO.
            for (int i = 0; i < kNomes.size(); ++i)
                db.execute(QStringLiteral("insert into %1 (%2) values (:COD, :NOME%3)")
                               .arg(QLatin1String(t.tabela), QLatin1String(t.colunas), QLatin1String(t.resto)),
                           {{QStringLiteral("COD"), 11 + i}, {QStringLiteral("NOME"), kNomes[i]}});
        }
        // Section 3 owns groups 1, 2 and 4, and section 4 owns group 3. BEBIDAS QUENTES also
        // begins with BEB, so a search that forgot the section would list it beside BEBIDAS.
        db.execute(QStringLiteral("insert into secao_grupo (COD_SEC, COD_GRUPO, DESCRICAO) values (3, 1, 'CARNES'), "
                                  "(3, 2, 'BEBIDAS'), (4, 3, 'BEBIDAS QUENTES'), (3, 4, 'BISCOITOS')"));
        // Only the first two rows belong to section 3, group 2. BOVINA and CAFE also contain an A,
        // so the key word search for "A" would show them if the limit on section or group were
        // lost.
        db.execute(QStringLiteral("insert into secao_grupo_subgrupo (COD_SEC, COD_GRUPO, COD_SUBGRUPO, DESCRICAO) "
                                  "values (3, 2, 1, 'REFRIGERANTE'), (3, 2, 2, 'AGUA'), (3, 1, 3, 'BOVINA'), "
                                  "(4, 3, 4, 'CAFE')"));
        // Products: brand 11, section 11, its groups 21 and 22, units 11 and 12 exist;
        // brand 99 and group 29 do not.
        db.execute(QStringLiteral("insert into secao_grupo (COD_SEC, COD_GRUPO, DESCRICAO) values (11, 21, 'GRAOS'), "
                                  "(11, 22, 'BEBIDAS')"));
        // :NOME is bound once and fills both the name and the coupon text. The fixed price of 10,
        // stock of 5 and expiry date are the values that the check of a complete product row
        // expects later.
        const QString produto = QStringLiteral(
            "insert into produto (COD_PRO, CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, COD_SEC, "
            "COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, PRECO_PRAZO, QUANT_ESTOQ, DATA_VALIDADE, "
            "CONTROLA_ESTOQUE_PRO, ATIVO_PRO) values (:COD, :BARRA, 'PRODUTO', :NOME, :NOME, :MARCA, 11, :GRUPO, 0, "
            "11, 12, 10, :CUSTO, 5, '2024-12-31', 'S', :ATIVO)");
        struct Produto {
            int cod;
            const char* barra;
            const char* nome;
            int marca, grupo;
            // Kept as text and parsed into Money at the insert. The result is dereferenced at
            // once, so it must be a valid decimal with a point.
            const char* custo;
            const char* ativo;
        };
        // FEIJAO is the only inactive product and 100% SUCO the only one with a percent sign. The
        // two ARROZ rows share their beginning, so tests can tell the first row from the last.
        // With product 4 left out, a search for all products lists five.
        const Produto produtos[] = {
            {1, "789001", "ARROZ", 11, 21, "4.5", "S"},
            {2, "789002", "FEIJAO", 11, 21, "6.25", "N"},
            {3, "789003", "ARROZ INTEGRAL", 11, 22, "7", "S"},
            {4, "789004", "MACARRAO", 99, 21, "3", "S"}, // its brand is missing: never listed
            {5, "789005", "ACUCAR", 11, 29, "2.1", "S"}, // its group is missing: still listed
            {6, "789006", "100% SUCO", 11, 21, "1", "S"},
        };
        for (const Produto& p : produtos)
            db.execute(produto, {{QStringLiteral("COD"), p.cod},
                                 {QStringLiteral("BARRA"), QString::fromLatin1(p.barra)},
                                 {QStringLiteral("NOME"), QString::fromLatin1(p.nome)},
                                 {QStringLiteral("MARCA"), p.marca},
                                 {QStringLiteral("GRUPO"), p.grupo},
                                 {QStringLiteral("CUSTO"), *Money::fromDecimalString(p.custo)},
                                 {QStringLiteral("ATIVO"), QString::fromLatin1(p.ativo)}});
        db.execute(QStringLiteral("delete from classif_cliente"));
        // MEDIO and MELHOR begin with ME while SUPREME only contains it, which separates a search
        // at the start of the name from one anywhere in it.
        db.execute(QStringLiteral("insert into classif_cliente (COD_CLA, NOME_CLA) values (1, 'PADRAO'), "
                                  "(2, 'MEDIO'), (3, 'MELHOR'), (4, 'SUPREME')"));
        db.execute(QStringLiteral("delete from cliente"));
        const QString cliente = QStringLiteral(
            "insert into cliente (COD_CLI, NOME_CLI, COD_CLA, CIDRES_CLI, CPF_CLI, ATIVO_CLI, DATACADASTRO_CLI, "
            "IMP_SALDO_PENDENTE_CLI, CONTROLAR_LIMITE, BLOQUEADO_CLI, NASCIMENTO_CLI) values (:COD, :NOME, :CLA, "
            ":CIDADE, :CPF, :ATIVO, '2024-01-01', 'N', 'N', :BLOQ, '1990-05-04')");
        struct Cliente {
            int cod;
            const char* nome;
            int cla;
            const char* cidade;
            const char* cpf;
            const char* ativo;
            const char* bloqueado;
        };
        // SIL begins SILVIO and lies inside ANA SILVA. BRUNO is the only inactive client, SILVIO
        // SANTOS the only blocked one and DORA the only one without a document. CARLOS lives in
        // SAO PAULO too, but his missing class must keep him out of the city search.
        const Cliente clientes[] = {
            {10, "ANA SILVA", 2, "SAO PAULO", "123.456.789-01", "S", "N"},
            {11, "SILVIO SANTOS", 1, "SANTOS", "987.654.321-00", "S", "S"},
            {15, "BRUNO", 1, "OSASCO", "111.222.333-44", "N", "N"},
            {16, "CARLOS", 9, "SAO PAULO", "555.666.777-88", "S", "N"}, // class 9 is missing
            {17, "DORA", 1, "CAMPINAS", "", "S", "N"},
        };
        for (const Cliente& c : clientes)
            db.execute(cliente, {{QStringLiteral("COD"), c.cod},
                                 {QStringLiteral("NOME"), QString::fromLatin1(c.nome)},
                                 {QStringLiteral("CLA"), c.cla},
                                 {QStringLiteral("CIDADE"), QString::fromLatin1(c.cidade)},
                                 {QStringLiteral("CPF"), QString::fromLatin1(c.cpf)},
                                 {QStringLiteral("ATIVO"), QString::fromLatin1(c.ativo)},
                                 {QStringLiteral("BLOQ"), QString::fromLatin1(c.bloqueado)}});
        // Two names begin with ALFA and part at the fifth letter, for the search that runs while
        // typing. The third supplier has an empty document, which is what a text with a wrong
        // count of digits finds.
        db.execute(QStringLiteral(
            "insert into fornecedor (COD_FOR, FJ_FOR, RAZAO_FOR, CNPJ_FOR) values "
            "(1, 'J', 'ALFA DISTRIBUIDORA', '12.345.678/0001-90'), (2, 'F', 'BETA ALIMENTOS', '123.456.789-01'), "
            "(3, 'J', 'ALFAMA LTDA', '')"));
    }
    // Recreates the database once more, so these rows do not reach a suite that runs later.
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    // Declared before dm, so it is built first and destroyed last.
    RaizDeTeste raiz;
    // Its queries and tables are shared by the dialogs of a test. A dialog built later in the same
    // test can meet what an earlier one left open, and some tests rely on that.
    TDmDados dm;
    ScriptedMessageBoxes boxes;
};

// Sections, brands, units, payment methods and sellers search their names the same
// way; the typed '%', '_' and quote are searched for as text.
TEST_F(ConsultasTest, KeyWordNameAndCodeInEveryMemberThatHasThem) {
    using Fabrica = std::function<std::unique_ptr<TFrmConsulta>(TDmDados&)>;
    // Factories instead of dialogs, because each case needs a new one. In these five the name is
    // column 1 of the grid, which lets a single check serve them all.
    const std::pair<const char*, Fabrica> membros[] = {
        {"sections", [](TDmDados& d) { return std::make_unique<TFrmConsSecao>(d); }},
        {"brands", [](TDmDados& d) { return std::make_unique<TFrmConsMarcas>(d); }},
        {"units", [](TDmDados& d) { return std::make_unique<TFrmConsUnidMedidas>(d); }},
        {"payment methods", [](TDmDados& d) { return std::make_unique<TFrmConsfPagamentos>(d); }},
        {"sellers", [](TDmDados& d) { return std::make_unique<TFrmConsVendedor>(d); }},
    };
    struct Caso {
        QString modo, texto;
        QStringList nomes;
    };
    // Names come back in name order and codes in code order. With an empty text the code mode
    // lists everything, " 12 " is trimmed to 12, and the unknown code 99 gives an empty grid
    // without a message. Taken as a wildcard, "%" or "_" would match all eight names instead of
    // one.
    const Caso casos[] = {
        {QStringLiteral("Nome"), QStringLiteral("CA"), {QStringLiteral("CARRO"), QStringLiteral("CASA")}},
        {QStringLiteral("Palavra Chave"),
         QStringLiteral("CA"),
         {QStringLiteral("ACAMPAR"), QStringLiteral("CARRO"), QStringLiteral("CASA")}},
        {QStringLiteral("Código"), QString(), kNomes},
        {QStringLiteral("Código"), QStringLiteral(" 12 "), {QStringLiteral("CARRO")}},
        {QStringLiteral("Código"), QStringLiteral("99"), {}},
        {QStringLiteral("Palavra Chave"), QStringLiteral("%"), {QStringLiteral("10% OFF")}},
        {QStringLiteral("Nome"), QStringLiteral("10%"), {QStringLiteral("10% OFF")}},
        {QStringLiteral("Palavra Chave"), QStringLiteral("_"), {QStringLiteral("A_B")}},
        {QStringLiteral("Palavra Chave"), QStringLiteral("'"), {QStringLiteral("O'NEIL")}},
    };
    for (const auto& [nome, fabrica] : membros) {
        SCOPED_TRACE(nome);
        for (const Caso& c : casos) {
            SCOPED_TRACE((c.modo + u'|' + c.texto).toStdString());
            // The dialog is new for each case but dm is not, so a case also proves that the search
            // does not depend on the state left by the case before.
            std::unique_ptr<TFrmConsulta> dlg = fabrica(dm);
            pesquisa(*dlg, c.modo, c.texto);
            EXPECT_EQ(coluna(*dlg, 1), c.nomes);
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_EQ(dlg->focusWidget(), dlg->DBGrid) << "the focus goes to the grid";
        }
        // A code that is not a whole number finds nothing and says why.
        std::unique_ptr<TFrmConsulta> dlg = fabrica(dm);
        pesquisa(*dlg, QStringLiteral("Código"), QStringLiteral("12A"));
        EXPECT_EQ(dlg->modelo->rowCount(), 0);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("'12A' não é um número inteiro válido"));
        EXPECT_EQ(boxes.shown()[0].icon, MessageBoxes::Icon::Error);
        // The next member's cases expect no message at all, so the error just checked has to be
        // dropped here.
        boxes.clear();
    }
}

// Each dialog lives in its own block and is gone before the next opens. The order of the two
// seller blocks matters: the first finds the shared query closed and searches, and the second must
// show that search again.
TEST_F(ConsultasTest, WhatEachMemberShowsWhenItOpens) {
    {
        TFrmConsMarcas marcas(dm); // a search with "Nome" and no text
        marcas.show();
        EXPECT_EQ(marcas.ComboCons->currentText(), QStringLiteral("Nome"));
        EXPECT_EQ(coluna(marcas, 1).size(), kNomes.size());
        // Name order puts this one first because '%' sorts before '0', so 10% OFF comes ahead of
        // 100 X.
        EXPECT_EQ(coluna(marcas, 1).first(), QStringLiteral("10% OFF"));
    }
    {
        TFrmConsfPagamentos pagamentos(dm); // every method, in no order
        pagamentos.show();
        EXPECT_EQ(coluna(pagamentos, 1).size(), kNomes.size());
        EXPECT_TRUE(dm.tb_fpagamentos.isActive());
    }
    {
        TFrmConsVendedor vendedores(dm); // the shared query as it stands: closed
        vendedores.show();
        EXPECT_EQ(vendedores.modelo->rowCount(), 0);
        pesquisa(vendedores, QStringLiteral("Nome"), QStringLiteral("CA"));
    }
    {
        TFrmConsVendedor deNovo(dm); // ... or as the last search left it
        deNovo.show();
        EXPECT_EQ(coluna(deNovo, 1), QStringList({QStringLiteral("CARRO"), QStringLiteral("CASA")}));
    }
    {
        // Opened here on purpose: the check below that the query is inactive then proves that the
        // dialog closed it, not merely that nobody had opened it.
        dm.QConsCliente.open();
        TFrmConsClientes clientes(dm); // the statement back to its base: an empty grid
        clientes.show();
        EXPECT_EQ(clientes.modelo->rowCount(), 0);
        EXPECT_FALSE(dm.QConsCliente.isActive());
        EXPECT_EQ(clientes.GB2->title(), QStringLiteral("Consultar por"));
    }
    {
        TFrmConsGrupo grupos(dm); // "Palavra Chave", searched within the opener's section
        Abridor abridor;
        abridor.textos[QStringLiteral("edtCodSec")] = QStringLiteral("3");
        // The caller number decides which field name the dialog asks its opener for, here
        // edtCodSec. Number and opener are set before show() because the opening search already
        // needs the section.
        grupos.Tag = TFrmConsGrupo::Produtos;
        grupos.setChamador(&abridor);
        grupos.show();
        EXPECT_EQ(grupos.ComboCons->currentText(), QStringLiteral("Palavra Chave"));
        // The three groups of section 3 by name. Section 11 has a group BEBIDAS as well, and a
        // second BEBIDAS here would mean that the section was ignored.
        EXPECT_EQ(coluna(grupos, 1),
                  QStringList({QStringLiteral("BEBIDAS"), QStringLiteral("BISCOITOS"), QStringLiteral("CARNES")}));
    }
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(ConsultasTest, GroupsAndSubgroupsStayWithinTheOpenersSectionAndGroup) {
    struct Caso {
        const char* nome;
        bool subgrupo;
        QString secao, grupo, modo, texto;
        QStringList nomes;
        // Empty where no message is expected.
        QString mensagem;
    };
    // By code the groups of section 3 are 1, 2 and 4, hence CARNES, BEBIDAS, BISCOITOS. Group 3
    // exists, but in section 4, so asking for it finds nothing and is no error. The two messages
    // come from the opener's fields and not from the text typed by the user: 'X' as section, and
    // an empty group.
    const Caso casos[] = {
        {"groups of section 3 by code",
         false,
         QStringLiteral("3"),
         QString(),
         QStringLiteral("Código"),
         QString(),
         {QStringLiteral("CARNES"), QStringLiteral("BEBIDAS"), QStringLiteral("BISCOITOS")},
         QString()},
        {"begins with, never another section's",
         false,
         QStringLiteral("3"),
         QString(),
         QStringLiteral("Nome"),
         QStringLiteral("BEB"),
         {QStringLiteral("BEBIDAS")},
         QString()},
        {"a code of another section",
         false,
         QStringLiteral("3"),
         QString(),
         QStringLiteral("Código"),
         QStringLiteral("3"),
         {},
         QString()},
        {"a section that is not a number",
         false,
         QStringLiteral("X"),
         QString(),
         QStringLiteral("Palavra Chave"),
         QString(),
         {},
         QStringLiteral("'X' não é um número inteiro válido")},
        {"subgroups of section 3, group 2 by code",
         true,
         QStringLiteral("3"),
         QStringLiteral("2"),
         QStringLiteral("Código"),
         QString(),
         {QStringLiteral("REFRIGERANTE"), QStringLiteral("AGUA")},
         QString()},
        {"subgroups by key word",
         true,
         QStringLiteral("3"),
         QStringLiteral("2"),
         QStringLiteral("Palavra Chave"),
         QStringLiteral("A"),
         {QStringLiteral("AGUA"), QStringLiteral("REFRIGERANTE")},
         QString()},
        {"an empty group field",
         true,
         QStringLiteral("3"),
         QString(),
         QStringLiteral("Código"),
         QString(),
         {},
         QStringLiteral("'' não é um número inteiro válido")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (int chamador : {1, 2}) {
            // A new opener for each pass, holding only the spelling that belongs to this caller
            // number. A dialog that asked for the other spelling would get an empty text and fail
            // the case.
            Abridor abridor;
            // The product window names its fields edtCodSec and edtCodGrupo, the label
            // window EdtCodSec and EdtCodGrupo.
            abridor.textos[chamador == 1 ? QStringLiteral("edtCodSec") : QStringLiteral("EdtCodSec")] = c.secao;
            abridor.textos[chamador == 1 ? QStringLiteral("edtCodGrupo") : QStringLiteral("EdtCodGrupo")] = c.grupo;
            std::unique_ptr<TFrmConsulta> dlg;
            if (c.subgrupo)
                dlg = std::make_unique<TFrmConsSubGrupo>(dm);
            else
                dlg = std::make_unique<TFrmConsGrupo>(dm);
            // The dialog is not shown in this test, so the rows come from the button's search
            // alone and not from a search at the opening.
            dlg->Tag = chamador;
            dlg->setChamador(&abridor);
            pesquisa(*dlg, c.modo, c.texto);
            EXPECT_EQ(coluna(*dlg, 1), c.nomes);
            EXPECT_EQ(boxes.last(), c.mensagem);
            // The next pass compares the last message, so one left from this pass would be taken
            // for its own.
            boxes.clear();
        }
    }
}

// Checks that a long result is fetched page by page as the grid is scrolled, and that no row is
// lost, repeated or out of order on the way.
TEST_F(ConsultasTest, ProductSearchOfManyRowsArrivesAsTheGridScrolls) {
    Db::Connection db(TestDatabase::settings());
    // MariaDB's sequence table seq_1_to_150 yields one row per number, giving codes 1001 to 1150.
    // The number in the name is padded to three digits (LOTE 007), so that name order is also
    // number order. Brand, section, group and units are ones that exist, otherwise the rows might
    // not be listed.
    db.execute(QStringLiteral("insert into produto (COD_PRO, CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, "
                              "COD_MARC, COD_SEC, COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, CONTROLA_ESTOQUE_PRO, "
                              "ATIVO_PRO) select 1000 + seq, seq, 'PRODUTO', concat('LOTE ', lpad(seq, 3, '0')), "
                              "'LOTE', 11, 11, 21, 0, 11, 12, 'S', 'S' from seq_1_to_150"));
    TFrmConsProduto dlg(dm);
    dlg.Tag = TFrmConsProduto::Composicao; // nothing is handed over
    dlg.show();
    dlg.RdgAtivo->setItemIndex(2);
    pesquisa(dlg, QStringLiteral("NOME"), QStringLiteral("LOTE"));
    // The 150 rows must outnumber kPageSize + 1, or everything would be there at once and the
    // scrolling below would prove nothing.
    EXPECT_EQ(dlg.modelo->rowCount(), Db::Query::kPageSize + 1) << "the first page only";
    // Events are processed before each scroll because the bar's maximum grows only once the new
    // rows are laid out. The limit of five rounds turns a grid that stops fetching into a failed
    // check instead of an endless loop.
    for (int i = 0; i < 5 && dlg.modelo->rowCount() < 150; ++i) {
        QCoreApplication::processEvents(); // the grid lays out the rows it was given
        dlg.DBGrid->verticalScrollBar()->setValue(dlg.DBGrid->verticalScrollBar()->maximum());
    }
    QStringList esperados;
    // Counts down from 150 because the direction was left at its default, Decrescente. The padding
    // matches the one in the insert: 7 gives "LOTE 007".
    for (int n = 150; n >= 1; --n)
        esperados << QStringLiteral("LOTE %1").arg(n, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(coluna(dlg, 2), esperados);
    EXPECT_EQ(dm.QProd.recordCount(), 150);
    // Removes codes 1001 to 1150 and keeps products 1 to 6 for the other tests. The checks above
    // are EXPECT and not ASSERT, so a failure there does not skip this line.
    db.execute(QStringLiteral("delete from produto where COD_PRO > 1000"));
}

TEST_F(ConsultasTest, ProductsByModeStatusAndDirection) {
    struct Caso {
        const char* nome;
        QString modo, texto;
        int ativo, ordem; // Ativos, Destivados, Todos; Crescente, Decrescente
        QStringList codigos;
    };
    // By name descending the order is FEIJAO, ARROZ INTEGRAL, ARROZ, ACUCAR, 100% SUCO, that is 2,
    // 3, 1, 5, 6. The direction has no effect on the code mode. "0%" finds only 100% SUCO, and
    // "3A" gives an empty grid without the message that the simpler searches show.
    const Caso casos[] = {
        {"all by name, descending",
         QStringLiteral("NOME"),
         QString(),
         2,
         1,
         {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("6")}},
        {"code order stays ascending",
         QStringLiteral("CÓDIGO"),
         QString(),
         2,
         1,
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("6")}},
        {"active only",
         QStringLiteral("CÓDIGO"),
         QString(),
         0,
         0,
         {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("6")}},
        {"inactive only", QStringLiteral("NOME"), QString(), 1, 0, {QStringLiteral("2")}},
        {"begins with",
         QStringLiteral("NOME"),
         QStringLiteral("ARROZ"),
         0,
         0,
         {QStringLiteral("1"), QStringLiteral("3")}},
        {"key word, descending",
         QStringLiteral("PALAVRA CHAVE"),
         QStringLiteral("ROZ"),
         0,
         1,
         {QStringLiteral("3"), QStringLiteral("1")}},
        {"a percent sign is text", QStringLiteral("PALAVRA CHAVE"), QStringLiteral("0%"), 2, 0, {QStringLiteral("6")}},
        {"barcode, blanks removed",
         QStringLiteral("COD.BARRA"),
         QStringLiteral(" 789003 "),
         0,
         0,
         {QStringLiteral("3")}},
        {"code", QStringLiteral("CÓDIGO"), QStringLiteral("3"), 2, 0, {QStringLiteral("3")}},
        {"a code with a letter: nothing", QStringLiteral("CÓDIGO"), QStringLiteral("3A"), 2, 0, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TFrmConsProduto dlg(dm);
        // Both choices are set in every case, because a new dialog starts with active products in
        // descending order and not with what the case needs.
        dlg.RdgAtivo->setItemIndex(c.ativo);
        dlg.RdOrdem->setItemIndex(c.ordem);
        pesquisa(dlg, c.modo, c.texto);
        EXPECT_EQ(coluna(dlg, 0), c.codigos);
        EXPECT_TRUE(boxes.shown().empty()) << "the product search never shows a message";
        EXPECT_EQ(dlg.focusWidget(), dlg.DBGrid);
    }
    // A dialog nobody has touched, to check the starting choices; its code search then relies on
    // "Ativos" still being set.
    TFrmConsProduto dlg(dm);
    EXPECT_EQ(dlg.RdgAtivo->itemIndex(), 0) << "Ativos";
    EXPECT_EQ(dlg.RdOrdem->itemIndex(), 1) << "Decrescente";
    EXPECT_EQ(dlg.ComboCons->currentText(), QStringLiteral("NOME"));
    pesquisa(dlg, QStringLiteral("CÓDIGO"), QStringLiteral("3"));
    QStringList linha;
    // Joins header and cell as "header=value", so one comparison covers the columns, their order
    // and the format of each value.
    for (int col = 0; col < dlg.modelo->columnCount(); ++col)
        linha << dlg.modelo->headerData(col, Qt::Horizontal).toString() + u'=' +
                     dlg.modelo->index(0, col).data().toString();
    // The stored 10, 7 and 5 appear as 10,00, 7,00 and 5,000, and the date as day/month/year. CASA
    // is section 11, the first of the eight names, and BEBIDAS is group 22. The promotion is empty
    // because the insert gives it no value.
    EXPECT_EQ(linha, QStringList({QStringLiteral("CÓD.=3"), QStringLiteral("COD.BARRA=789003"),
                                  QStringLiteral("DESCRIÇÃO=ARROZ INTEGRAL"), QStringLiteral("PREÇO=10,00"),
                                  QStringLiteral("PROMOÇÃO="), QStringLiteral("PREÇO CUSTO=7,00"),
                                  QStringLiteral("QTD=5,000"), QStringLiteral("VALIDADE=31/12/2024"),
                                  QStringLiteral("SEÇÃO=CASA"), QStringLiteral("GRUPO=BEBIDAS")}));
}

TEST_F(ConsultasTest, ClientsInBothDialogs) {
    struct Caso {
        const char* nome;
        QString modo, texto;
        // 0 lists active clients, 1 inactive ones and 2 both.
        int ativo;
        QStringList primeiro, segundo; // TFrmConsClientes, TFrmConsClientes01
    };
    const QStringList silvio{QStringLiteral("SILVIO SANTOS")};
    // Eleven digits are compared in the stored form, so 12345678901 finds 123.456.789-01. Three
    // digits make neither document, and the search then looks for an empty one and finds DORA.
    // BRUNO shows that the status filter also holds for a search by code: 15 is found among the
    // inactive and not among the active.
    const Caso casos[] = {
        {"name: anywhere in the first, at the start in the second",
         QStringLiteral("NOME"),
         QStringLiteral("SIL"),
         0,
         {QStringLiteral("ANA SILVA"), QStringLiteral("SILVIO SANTOS")},
         silvio},
        {"blocked", QStringLiteral("BLOQUEADOS"), QString(), 0, silvio, silvio},
        {"city begins with",
         QStringLiteral("CIDADE"),
         QStringLiteral("SA"),
         0,
         {QStringLiteral("ANA SILVA"), QStringLiteral("SILVIO SANTOS")},
         {QStringLiteral("ANA SILVA"), QStringLiteral("SILVIO SANTOS")}},
        {"CPF of eleven digits",
         QStringLiteral("CNPJ/CPF"),
         QStringLiteral("12345678901"),
         0,
         {QStringLiteral("ANA SILVA")},
         {QStringLiteral("ANA SILVA")}},
        {"any other count of digits: the document stored empty",
         QStringLiteral("CNPJ/CPF"),
         QStringLiteral("123"),
         0,
         {QStringLiteral("DORA")},
         {QStringLiteral("DORA")}},
        {"inactive, code 15",
         QStringLiteral("CÓDIGO"),
         QStringLiteral("15"),
         1,
         {QStringLiteral("BRUNO")},
         {QStringLiteral("BRUNO")}},
        {"active, code 15", QStringLiteral("CÓDIGO"), QStringLiteral("15"), 0, {}, {}},
        {"all by code; the client of a missing class never",
         QStringLiteral("CÓDIGO"),
         QString(),
         2,
         {QStringLiteral("ANA SILVA"), QStringLiteral("SILVIO SANTOS"), QStringLiteral("BRUNO"),
          QStringLiteral("DORA")},
         {QStringLiteral("ANA SILVA"), QStringLiteral("SILVIO SANTOS"), QStringLiteral("BRUNO"),
          QStringLiteral("DORA")}},
        {"key word with a quote", QStringLiteral("PALAVRA CHAVE"), QStringLiteral("'"), 2, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TFrmConsClientes primeiro(dm);
        TFrmConsClientes01 segundo(dm);
        // The casts give the list a single element type, since the two dialogs are different
        // classes.
        for (TFrmConsulta* dlg : {static_cast<TFrmConsulta*>(&primeiro), static_cast<TFrmConsulta*>(&segundo)}) {
            dlg->RdgAtivo->setItemIndex(c.ativo);
            pesquisa(*dlg, c.modo, c.texto);
        }
        // Read only after both searches have run over the same dm, so the second dialog's search
        // must not have disturbed the rows of the first.
        EXPECT_EQ(coluna(primeiro, 1), c.primeiro);
        EXPECT_EQ(coluna(segundo, 1), c.segundo);
        EXPECT_TRUE(boxes.shown().empty());
    }
    TFrmConsClientes01 segundo(dm);
    // The leading blank must not count towards the eleven digits, or the text would be treated as
    // no document at all.
    pesquisa(segundo, QStringLiteral("CNPJ/CPF"), QStringLiteral(" 12345678901"));
    EXPECT_EQ(segundo.EdtCons->text(), QStringLiteral("123.456.789-01")) << "written back punctuated";
    // Class 2 of ANA SILVA, shown by its name.
    EXPECT_EQ(coluna(segundo, 6), QStringList{QStringLiteral("MEDIO")});
    EXPECT_EQ(coluna(segundo, 4), QStringList{QStringLiteral("04/05/1990")});
}

TEST_F(ConsultasTest, TheClientModeListShapesTheTextField) {
    TFrmConsClientes dlg(dm);
    // Needed for the checks below: isVisible() is false for every child of a window that has not
    // been shown.
    dlg.show();
    // Some text to lose, so the first change of mode already proves that the field is emptied.
    dlg.EdtCons->setText(QStringLiteral("ANA"));
    struct Caso {
        QString modo, legenda;
        bool texto;
    };
    // One dialog goes through the modes in this order. BLOQUEADOS needs no text and hides the
    // field, and PALAVRA CHAVE right after it proves that the field returns, empty and with its
    // caption.
    const Caso casos[] = {
        {QStringLiteral("CÓDIGO"), QStringLiteral("Código"), true},
        {QStringLiteral("BLOQUEADOS"), QString(), false},
        {QStringLiteral("PALAVRA CHAVE"), QStringLiteral("Palavra Chave"), true},
        {QStringLiteral("CIDADE"), QStringLiteral("Cidade"), true},
        {QStringLiteral("CNPJ/CPF"), QStringLiteral("CNPJ/CPF"), true},
        {QStringLiteral("NOME"), QStringLiteral("Nome"), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo.toStdString());
        escolheModo(dlg, c.modo);
        EXPECT_EQ(dlg.GB2->title(), c.legenda);
        EXPECT_EQ(dlg.EdtCons->isVisible(), c.texto);
        if (c.texto) {
            EXPECT_TRUE(dlg.EdtCons->text().isEmpty()) << "shown again, empty";
        }
    }
    TFrmConsClientes01 segundo(dm);
    segundo.show();
    escolheModo(segundo, QStringLiteral("CNPJ/CPF"));
    EXPECT_FALSE(segundo.BtnCons->isVisible());
}

// Three dialogs, three rules for the same mode: the brands show the mode with a colon, the groups
// keep the label they started with, and the client classes put the mode in a phrase.
TEST_F(ConsultasTest, TheModeLabelFollowsTheMode) {
    TFrmConsMarcas marcas(dm);
    marcas.show();
    escolheModo(marcas, QStringLiteral("Código"));
    EXPECT_EQ(marcas.LTipo->text(), QStringLiteral("Código:"));
    EXPECT_EQ(marcas.focusWidget(), marcas.EdtCons);
    TFrmConsGrupo grupos(dm);
    escolheModo(grupos, QStringLiteral("Código"));
    EXPECT_EQ(grupos.LTipo->text(), QStringLiteral("Nome:")) << "the group search has no label rule";
    TFrmConsClassifica classes(dm);
    escolheModo(classes, QStringLiteral("Código"));
    EXPECT_EQ(classes.LTipo->text(), QStringLiteral("Consulta por Código"));
    // Messages are not judged in this test; any that were recorded are dropped.
    boxes.clear();
}

TEST_F(ConsultasTest, SuppliersAreSearchedAsTheTextIsTyped) {
    // Stands in for the query owned by the supplier window. The dialog works on this object
    // itself, so it is declared first and outlives the dialog.
    Db::Query consulta(dm.conexaoA, QStringLiteral("SELECT * FROM FORNECEDOR"));
    TFrmConsFornecedor dlg(dm, consulta);
    dlg.show();
    EXPECT_EQ(dlg.modelo->rowCount(), 3) << "the supplier window's query, opened as it stands";
    EXPECT_EQ(dlg.focusWidget(), dlg.EdtCons);
    // Typed in lower case and expected back in capitals; the rows follow without the button being
    // clicked.
    digita(dlg.EdtCons, QStringLiteral("alfa"));
    EXPECT_EQ(coluna(dlg, 1), QStringList({QStringLiteral("ALFA DISTRIBUIDORA"), QStringLiteral("ALFAMA LTDA")}));
    EXPECT_EQ(dlg.EdtCons->text(), QStringLiteral("ALFA"));
    // Makes the text ALFAM, which rules out ALFA DISTRIBUIDORA and leaves ALFAMA LTDA.
    QTest::keyClick(dlg.EdtCons, 'm');
    EXPECT_EQ(coluna(dlg, 1), QStringList{QStringLiteral("ALFAMA LTDA")});
    // Five keys for the five letters of ALFAM, which brings the field back to empty.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(dlg.EdtCons, Qt::Key_Backspace);
    EXPECT_EQ(coluna(dlg, 1), QStringList({QStringLiteral("ALFA DISTRIBUIDORA"), QStringLiteral("ALFAMA LTDA"),
                                           QStringLiteral("BETA ALIMENTOS")}))
        << "the empty text lists every supplier by name";
    EXPECT_EQ(dlg.focusWidget(), dlg.EdtCons) << "the focus stays in the text";
    struct Caso {
        QString modo, texto;
        QStringList nomes;
    };
    // Fourteen digits are punctuated as 12.345.678/0001-90 before the comparison, and a text
    // already punctuated works as well. "123" is no complete document and finds the supplier whose
    // document is empty.
    const Caso casos[] = {
        {QStringLiteral("CNPJ/CPF"), QStringLiteral("12345678000190"), {QStringLiteral("ALFA DISTRIBUIDORA")}},
        {QStringLiteral("CNPJ/CPF"), QStringLiteral("123.456.789-01"), {QStringLiteral("BETA ALIMENTOS")}},
        {QStringLiteral("CNPJ/CPF"), QStringLiteral("123"), {QStringLiteral("ALFAMA LTDA")}},
        {QStringLiteral("PALAVRA CHAVE"), QStringLiteral(" ALIM "), {QStringLiteral("BETA ALIMENTOS")}},
        {QStringLiteral("CÓDIGO"),
         QString(),
         {QStringLiteral("ALFA DISTRIBUIDORA"), QStringLiteral("BETA ALIMENTOS"), QStringLiteral("ALFAMA LTDA")}},
        {QStringLiteral("CÓDIGO"), QStringLiteral("2"), {QStringLiteral("BETA ALIMENTOS")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.modo + u'|' + c.texto).toStdString());
        pesquisa(dlg, c.modo, c.texto);
        EXPECT_EQ(coluna(dlg, 1), c.nomes);
    }
    EXPECT_TRUE(boxes.shown().empty());
    // The mode changes and the field is cleared before typing. Neither step, nor the "2" typed
    // first, may show a message: the list checked below holds just the one for "2X".
    escolheModo(dlg, QStringLiteral("CÓDIGO"));
    dlg.EdtCons->clear();
    digita(dlg.EdtCons, QStringLiteral("2x"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("'2X' não é um número inteiro válido")});
    EXPECT_EQ(dlg.modelo->rowCount(), 0);
    // The dialog writes its statement into the caller's query and does not put the first one back,
    // so the owner must expect a changed statement after a search.
    EXPECT_EQ(consulta.sql(), QStringLiteral("SELECT * FROM FORNECEDOR where COD_FOR = :COD"))
        << "the supplier window's query keeps the last statement";
}

TEST_F(ConsultasTest, ClientClassesFilterTheSharedTable) {
    dm.tb_classifica_cliente.open(); // the opener opens it
    Abridor abridor;
    TFrmConsClassifica dlg(dm);
    dlg.Tag = TFrmConsClassifica::Clientes;
    dlg.setChamador(&abridor);
    dlg.show();
    EXPECT_EQ(dlg.modelo->rowCount(), 4);
    // Typing filters by the beginning of the name, so SUPREME stays out until the button is
    // clicked.
    digita(dlg.EdtCons, QStringLiteral("me"));
    EXPECT_EQ(coluna(dlg, 1), QStringList({QStringLiteral("MEDIO"), QStringLiteral("MELHOR")}));
    // The button searches the same text anywhere in the name, which adds SUPREME. The focus
    // remains in the text field and does not move to the grid as in the other searches.
    dlg.BtnOK->click();
    EXPECT_EQ(coluna(dlg, 1),
              QStringList({QStringLiteral("MEDIO"), QStringLiteral("MELHOR"), QStringLiteral("SUPREME")}));
    EXPECT_EQ(dlg.focusWidget(), dlg.EdtCons);
    dlg.EdtCons->clear();
    EXPECT_EQ(dlg.modelo->rowCount(), 4);
    escolheModo(dlg, QStringLiteral("Código"));
    digita(dlg.EdtCons, QStringLiteral("3"));
    EXPECT_EQ(coluna(dlg, 1), QStringList{QStringLiteral("MELHOR")});
    EXPECT_TRUE(boxes.shown().empty());
    // The code filter has left only MELHOR, so row 0 is class 3, and 3 is the value the opener
    // must get.
    duploClique(dlg, 0);
    ASSERT_EQ(abridor.recebidos.size(), 1);
    EXPECT_EQ(
        abridor.recebidos[0].second,
        CamposDaConsulta({{QStringLiteral("Edit2"), 3}, {QStringLiteral("EdtNomeCla"), QStringLiteral("MELHOR")}}));
    // The filter sits on the table in dm and not in the dialog. Left on, it would hide the other
    // classes from whoever uses the table next.
    EXPECT_FALSE(dm.tb_classifica_cliente.filtered()) << "a pick switches the filter off";
    EXPECT_EQ(dm.tb_classifica_cliente.recordCount(), 4);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// What each caller number receives, and when: on the pick, or on every row.
TEST_F(ConsultasTest, CallerNumbersDecideWhatTheOpenerReceives) {
    using Fabrica = std::function<std::unique_ptr<TFrmConsulta>(TDmDados&)>;
    struct Caso {
        const char* nome;
        Fabrica cria;
        int chamador;
        QString modo, texto;
        QStringList carregados;  // CarregaParaAlterar
        CamposDaConsulta campos; // the last RecebeCampos
        // For the dialogs that follow rows, 3 is one call at the opening, one for the first row
        // found and one for the move to the last row.
        int linhas;              // rows followed before the pick (the opening's empty one included)
        int escolhas;            // rows handed as picked
    };
    const Fabrica marcas = [](TDmDados& d) { return std::make_unique<TFrmConsMarcas>(d); };
    const Fabrica unidades = [](TDmDados& d) { return std::make_unique<TFrmConsUnidMedidas>(d); };
    const Fabrica secoes = [](TDmDados& d) { return std::make_unique<TFrmConsSecao>(d); };
    const Fabrica produtos = [](TDmDados& d) { return std::make_unique<TFrmConsProduto>(d); };
    const Fabrica clientes = [](TDmDados& d) { return std::make_unique<TFrmConsClientes>(d); };
    const Fabrica vendedores = [](TDmDados& d) { return std::make_unique<TFrmConsVendedor>(d); };
    const QString carro = QStringLiteral("CARRO");
    const Money custo = *Money::fromDecimalString("7");
    // The last row listed is the one picked. "CA" among the sellers gives CARRO and then CASA, so
    // code 11 is handed over; "ARROZ" ascending ends with ARROZ INTEGRAL, barcode 789003 and cost
    // 7. A number the dialog has no rule for, such as brands 7, still closes it but hands over
    // nothing.
    const Caso casos[] = {
        {"brands 0: load and edit", marcas, 0, QStringLiteral("Nome"), carro, {QStringLiteral("12")}, {}, 0, 0},
        {"brands 1: the product window's fields",
         marcas,
         1,
         QStringLiteral("Nome"),
         carro,
         {},
         {{QStringLiteral("EdtCodMarca"), 12}, {QStringLiteral("EdtNomeMarca"), carro}},
         0,
         0},
        {"brands 3: the stock window's fields",
         marcas,
         3,
         QStringLiteral("Nome"),
         carro,
         {},
         {{QStringLiteral("EdtCod"), 12}, {QStringLiteral("EdtNome"), carro}},
         0,
         0},
        {"brands 7: nothing", marcas, 7, QStringLiteral("Nome"), carro, {}, {}, 0, 0},
        {"units 2: the sale unit",
         unidades,
         2,
         QStringLiteral("Nome"),
         carro,
         {},
         {{QStringLiteral("edtCodUniSai"), 12}},
         0,
         0},
        {"sections 1",
         secoes,
         1,
         QStringLiteral("Nome"),
         carro,
         {},
         {{QStringLiteral("edtCodSec"), 12}, {QStringLiteral("EdtNomeSec"), carro}},
         0,
         0},
        {"sellers 0", vendedores, 0, QStringLiteral("Nome"), carro, {QStringLiteral("12")}, {}, 0, 0},
        {"sellers 1: the code, and every row followed",
         vendedores,
         1,
         QStringLiteral("Nome"),
         QStringLiteral("CA"),
         {},
         {{QStringLiteral("EdtCodcLI"), 11}},
         3,
         0},
        {"products 1: barcode and cost",
         produtos,
         1,
         QStringLiteral("NOME"),
         QStringLiteral("ARROZ"),
         {},
         {{QStringLiteral("EdtCodProBarras"), QStringLiteral("789003")},
          {QStringLiteral("EdtValorUnit"), custo},
          {QStringLiteral("EdtTotalProd"), custo}},
         0,
         0},
        {"products 0: the window follows the rows, then the pick",
         produtos,
         0,
         QStringLiteral("NOME"),
         QStringLiteral("ARROZ"),
         {},
         {},
         3,
         1},
        {"products 3: nothing", produtos, 3, QStringLiteral("NOME"), QStringLiteral("ARROZ"), {}, {}, 0, 0},
        {"clients, any number: every row followed, the pick writes nothing",
         clientes,
         9,
         QStringLiteral("NOME"),
         QStringLiteral("SIL"),
         {},
         {},
         3,
         0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Abridor abridor;
        std::unique_ptr<TFrmConsulta> dlg = c.cria(dm);
        dlg->Tag = c.chamador;
        dlg->setChamador(&abridor);
        // Only some dialogs have the choice of direction; in the others the pointer is null.
        // Ascending order is needed for ARROZ INTEGRAL to be the last row.
        if (dlg->RdOrdem)
            dlg->RdOrdem->setItemIndex(0);
        dlg->show();
        pesquisa(*dlg, c.modo, c.texto);
        // The user moves to the last row and double-clicks it.
        const int ultima = dlg->modelo->rowCount() - 1;
        ASSERT_GE(ultima, 0);
        QTest::keyClick(dlg->DBGrid, Qt::Key_End, Qt::ControlModifier);
        // Copied before the double-click, because the pick itself may raise the counter again.
        const int linhas = abridor.linhas;
        duploClique(*dlg, ultima);
        EXPECT_EQ(abridor.carregados, c.carregados);
        // Compares the last hand-over only, since a dialog that follows rows hands over fields for
        // the earlier rows too. An opener that received nothing counts as empty fields.
        EXPECT_EQ(abridor.recebidos.isEmpty() ? CamposDaConsulta() : abridor.recebidos.last().second, c.campos);
        for (const auto& r : abridor.recebidos)
            EXPECT_EQ(r.first, c.chamador);
        EXPECT_EQ(linhas, c.linhas);
        EXPECT_EQ(abridor.escolhas, c.escolhas);
        EXPECT_EQ(dlg->result(), QDialog::Accepted) << "a double-click closes the dialog";
        EXPECT_TRUE(dlg->isHidden());
    }
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join(u'|').toStdString();
}

// With this caller number the fields are handed over each time the current row changes, without
// waiting for a double-click.
TEST_F(ConsultasTest, ProductRowsReachTheGoodsInWindowBeforeAnyPick) {
    Abridor abridor;
    TFrmConsProduto dlg(dm);
    dlg.Tag = TFrmConsProduto::Entradas;
    dlg.setChamador(&abridor);
    // Ascending, so that ARROZ is the first row of the search and the Down key leads to ARROZ
    // INTEGRAL.
    dlg.RdOrdem->setItemIndex(0);
    dlg.show();
    EXPECT_EQ(abridor.recebidos.size(), 1) << "the first row of QProd, opened again at the show";
    // Drops the hand-over of the opening, so the count below covers the search and the key alone.
    abridor.recebidos.clear();
    pesquisa(dlg, QStringLiteral("NOME"), QStringLiteral("ARROZ"));
    QTest::keyClick(dlg.DBGrid, Qt::Key_Down);
    ASSERT_EQ(abridor.recebidos.size(), 2) << "the first row of the search, then the next";
    // Relies on the order of the fields: the barcode first, the cost second. The cost is written
    // with four decimals, so 4.5 gives "789001/4.5000".
    const auto barra = [](const CamposDaConsulta& c) { return c[0].second.toString() + u'/' + c[1].second.toString(); };
    EXPECT_EQ(barra(abridor.recebidos[0].second), QStringLiteral("789001/4.5000"));
    EXPECT_EQ(barra(abridor.recebidos[1].second), QStringLiteral("789003/7.0000"));
    pesquisa(dlg, QStringLiteral("NOME"), QStringLiteral("NADA"));
    // A search without rows still hands over its fields, with null values, so the opener does not
    // keep the product of the search before.
    EXPECT_TRUE(abridor.recebidos.last().second[0].second.isNull()) << "no row: empty fields";
}

TEST_F(ConsultasTest, EscClosesOnlyTwoMembersAndEnterInTheGridPicksNothing) {
    using Fabrica = std::function<std::unique_ptr<TFrmConsulta>(TDmDados&)>;
    // The last value says whether Esc closes the dialog. A plain QDialog closes on Esc, so the
    // members marked false have to hold the key back.
    const std::tuple<const char*, Fabrica, bool> membros[] = {
        {"payment methods", [](TDmDados& d) { return std::make_unique<TFrmConsfPagamentos>(d); }, true},
        {"client classes", [](TDmDados& d) { return std::make_unique<TFrmConsClassifica>(d); }, true},
        {"brands", [](TDmDados& d) { return std::make_unique<TFrmConsMarcas>(d); }, false},
        {"products", [](TDmDados& d) { return std::make_unique<TFrmConsProduto>(d); }, false},
        {"clients", [](TDmDados& d) { return std::make_unique<TFrmConsClientes>(d); }, false},
    };
    for (const auto& [nome, fabrica, fecha] : membros) {
        SCOPED_TRACE(nome);
        Abridor abridor;
        std::unique_ptr<TFrmConsulta> dlg = fabrica(dm);
        dlg->setChamador(&abridor);
        dlg->show();
        // Searches with the mode and text the dialog starts with, before Enter is pressed in the
        // grid.
        dlg->BtnOK->click();
        dlg->DBGrid->setFocus();
        QTest::keyClick(dlg->DBGrid, Qt::Key_Return);
        EXPECT_TRUE(dlg->isVisible()) << "Enter closes nothing";
        EXPECT_TRUE(abridor.carregados.isEmpty() && abridor.recebidos.isEmpty());
        QTest::keyClick(dlg->EdtCons, Qt::Key_Escape);
        EXPECT_EQ(dlg->isHidden(), fecha);
        if (!fecha) {
            dlg->close(); // the close box always closes it
            EXPECT_TRUE(dlg->isHidden());
        }
        // Whether closed by Esc or by the close box, the dialog must not look like a pick to its
        // opener.
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
    }
    boxes.clear();
}

// No Tag is set here, and the brands then behave as for caller 0, load and edit. The opener must
// be ready for the empty code: the double-click closes the dialog as accepted even though no row
// exists.
TEST_F(ConsultasTest, ADoubleClickOnAnEmptyGridHandsAnEmptyKey) {
    Abridor abridor;
    TFrmConsMarcas dlg(dm);
    dlg.setChamador(&abridor);
    dlg.show();
    pesquisa(dlg, QStringLiteral("Nome"), QStringLiteral("NADA"));
    ASSERT_EQ(dlg.modelo->rowCount(), 0);
    // There is no row to aim at, so the click goes to the free area of the grid.
    duploClique(dlg, -1);
    EXPECT_EQ(abridor.carregados, QStringList{QString()});
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// The first dialog is closed and destroyed at the end of its block, so the second can know its
// size only from what was saved.
TEST_F(ConsultasTest, TheProductSearchKeepsItsPlace) {
    {
        TFrmConsProduto dlg(dm);
        dlg.show();
        dlg.setGeometry(40, 50, 700, 450);
        dlg.reject();
    }
    TFrmConsProduto dlg(dm);
    // Checked before any show(), so the size is restored while the dialog is being built.
    EXPECT_EQ(dlg.size(), QSize(700, 450));
    // The entry is stored under the name of the dialog's class. The default of 0 makes a missing
    // entry fail the check.
    EXPECT_EQ(IniFile(Paths::installDir() + QStringLiteral("/Kordane.ini"))
                  .readInteger(QStringLiteral("TFrmConsProduto"), QStringLiteral("Width"), 0),
              700);
}

} // namespace
