// The stock reports: the filter's conditions, the inventory and below-minimum reports
// of the stock window, the expiry report, and the main window's stock counters, which
// open these windows and agree with them.
#include "BackofficeTestSupport.h"
#include "CatalogoDeTeste.h"
#include "Clock.h"
#include "ConsultasEstoque.h"
#include "GrupoDeOpcoes.h"
#include "LabelClicavel.h"
#include "ModeloDataset.h"
#include "PainelFiltroProdutos.h"
#include "ProdVencimentoU.h"
#include "ReportTestSupport.h"
#include "ScriptedMessageBoxes.h"
#include "UFrmConsulta.h"
#include "UFrmConsultaEstoque.h"
#include "UFrmRelProdutos.h"
#include "UPrincipal.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Kordane;
using ::testing::HasSubstr;

namespace {

// A Tuesday; the fixture's clock and the expiry dates in the tests are set from it, so changing it
// also changes the literal dates expected in the printed reports.
const QDate kHoje(2026, 3, 10);

// The filter's conditions as one text: "COD_SEC=3 & COD_GRUP=5", or "-" for none,
// and "incompleto" when the kind lacks what it filters by.
QString descreve(const CondicoesDoFiltro& c) {
    // Checked first, so an incomplete filter never reads as "-", which stands for a filter that
    // restricts nothing.
    if (!c.completo)
        return QStringLiteral("incompleto");
    QStringList partes;
    for (const QString& condicao : c.condicoes) {
        // Takes a condition apart by its punctuation: "PRODUTO.COD_SEC = :CODSEC" gives the column
        // COD_SEC (first word, after the dot) and the parameter CODSEC (after the colon). The
        // parameter runs to the end of the text, so a condition with anything after its
        // placeholder would not find its value.
        const QString t = condicao.trimmed();
        const QString coluna = t.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('.'), 1);
        const QString parametro = t.section(QLatin1Char(':'), 1);
        const Db::Value* v = c.params.find(parametro.toUpper());
        // A placeholder without a bound value shows as "?", so the table row fails with a readable
        // difference instead of dereferencing null.
        partes << coluna + QLatin1Char('=') + (v ? v->toString() : QStringLiteral("?"));
    }
    return partes.isEmpty() ? QStringLiteral("-") : partes.join(QStringLiteral(" & "));
}

TEST(FiltroProdutos, ConditionsOfEachKindAsTable) {
    using T = FiltroProdutos::Tipo;
    struct Caso {
        FiltroProdutos filtro;
        const char* condicoes;
    };
    // The kind is left at its default, which the table expects to filter by section, group and
    // subgroup.
    auto secao = [](bool todas, const char* sec, const char* grupo, const char* sub) {
        FiltroProdutos f;
        f.todasSecoes = todas;
        f.codSec = QString::fromLatin1(sec);
        f.codGrupo = QString::fromLatin1(grupo);
        f.codSub = QString::fromLatin1(sub);
        return f;
    };
    auto marca = [](bool todas, const char* cod) {
        FiltroProdutos f;
        f.tipo = T::Marca;
        f.todasMarcas = todas;
        f.codMarca = QString::fromLatin1(cod);
        return f;
    };
    // Takes a QString, not a char pointer like its neighbours, so that a null string can be passed
    // too, as the last label check does.
    auto nome = [](const QString& n) {
        FiltroProdutos f;
        f.tipo = T::Nome;
        f.nome = n;
        return f;
    };
    // Each row pairs a filter with the text descreve must give. Codes are trimmed (" 3 " gives 3)
    // and empty ones add no condition, so a subgroup alone is enough; a kind with neither its
    // "all" flag nor a code is incomplete. In the name, % and _ get a backslash, since LIKE would
    // otherwise take them as wildcards.
    const Caso casos[] = {
        {secao(true, "3", "5", "9"), "-"}, // the codes typed are ignored
        {secao(false, "", "", ""), "incompleto"},
        {secao(false, "", "", "9"), "COD_SGRUP=9"},
        {secao(false, "3", "5", ""), "COD_SEC=3 & COD_GRUP=5"},
        {secao(false, " 3 ", "5", "9"), "COD_SEC=3 & COD_GRUP=5 & COD_SGRUP=9"},
        {marca(true, "12"), "-"},
        {marca(false, ""), "incompleto"},
        {marca(false, "12"), "COD_MARC=12"},
        {nome(QStringLiteral("   ")), "incompleto"},
        {nome(QStringLiteral("CAFE")), "NOME_PRO=%CAFE%"},
        {nome(QStringLiteral("50%_")), "NOME_PRO=%50\\%\\_%"}, // searched for as typed
    };
    for (const Caso& c : casos)
        EXPECT_EQ(descreve(condicoesDoFiltro(c.filtro)), QString::fromLatin1(c.condicoes));

    // The stock reports do nothing on an incomplete filter; the labels then take
    // every product, except for a blank name.
    EXPECT_FALSE(consultaEstoque(RelatorioEstoque::Inventario, secao(false, "", "", "")));
    EXPECT_FALSE(consultaEstoque(RelatorioEstoque::AbaixoDoMinimo, marca(false, "")));
    // Asserted, not just expected, because the next line dereferences the result.
    ASSERT_TRUE(consultaEtiquetas(secao(false, "", "", "")));
    EXPECT_FALSE(consultaEtiquetas(secao(false, "", "", ""))->sql.contains(QStringLiteral("WHERE")));
    EXPECT_TRUE(consultaEtiquetas(marca(false, "")));
    EXPECT_FALSE(consultaEtiquetas(nome(QString())));

    const auto inventario = consultaEstoque(RelatorioEstoque::Inventario, secao(false, "3", "", ""));
    ASSERT_TRUE(inventario);
    // The filter's condition comes first and the report's own is joined to it with AND. The line
    // breaks and the spaces after them are part of the comparison, so a change in the layout of
    // the SQL fails here as well.
    EXPECT_THAT(inventario->sql.toStdString(),
                HasSubstr("WHERE PRODUTO.COD_SEC = :CODSEC\n AND PRODUTO.QUANT_ESTOQ > 0\n ORDER BY PRODUTO.COD_PRO"));
    // With every section chosen the filter adds nothing, so the report's own condition must open
    // the WHERE itself, with no AND before it.
    FiltroProdutos porNome = secao(true, "", "", "");
    porNome.ordemPorNome = true;
    EXPECT_THAT(consultaEstoque(RelatorioEstoque::AbaixoDoMinimo, porNome)->sql.toStdString(),
                HasSubstr("WHERE PRODUTO.QUANT_ESTOQ <= PRODUTO.ESTOQUE_MINIMO\n ORDER BY PRODUTO.NOME_PRO"));
    // A code that is present but not a number is an error, unlike an empty one, which only makes
    // the filter incomplete.
    EXPECT_THROW(condicoesDoFiltro(marca(false, "12a")), EConvertError);
}

// The members are built in the order declared and destroyed in reverse: catalogo takes db, so db
// must stay above it. All of them exist before SetUp runs, so their constructors do not yet see
// the fixed clock.
class EstoqueRelatoriosTest : public ::testing::Test {
protected:
    void SetUp() override {
        setClock(&relogio);
        installShippedTemplates();
    }
    // The clock was installed by address, so it is taken out here, before relogio is destroyed
    // with the fixture.
    void TearDown() override { setClock(nullptr); }
    // Runs once, after the last test of the class, not between tests.
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    // NOME_PRO of the query's rows, in order.
    static QStringList nomes(const Db::Query& q) {
        // Reads only the rows the query holds now. A large result is fetched in parts, so for one
        // of those this list would be short until the report has been laid out.
        QStringList out;
        for (int i = 0; i < q.recordCount(); ++i)
            out << q.row(i)[u"NOME_PRO"].toString();
        return out;
    }

    // The time matters too: the inventory prints it as "09:30 am".
    FixedClock relogio{QDateTime(kHoje, QTime(9, 30))};
    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    CatalogoDeTeste catalogo{db};
    TDmDados dm;
};

// Which products the inventory (stock above 0) and the below-minimum report (stock at
// or below the minimum) list.
TEST_F(EstoqueRelatoriosTest, InventoryAndBelowMinimumByStockAsTable) {
    struct Caso {
        const char* nome;
        const char* estoque;
        const char* minimo;
        bool inventario, abaixo;
    };
    // The rows sit on the edges of the two conditions. A has stock above 0 and under its minimum,
    // so both reports list it; B passes 0 <= 0 but not 0 > 0; E passes 5 <= 5. G has no stock
    // value: counted as 0 it would be below its minimum of 5, but a comparison with NULL is not
    // true, so neither report lists it.
    const Caso casos[] = {
        {"A POUCO", "0,001", "5", true, true}, {"B ZERO ZERO", "0", "0", false, true},
        {"C NEGATIVO", "-2", "0", false, true}, {"D SEM MINIMO", "3", nullptr, true, false},
        {"E NO MINIMO", "5", "5", true, true},  {"F ACIMA", "8", "5", true, false},
        {"G SEM ESTOQUE", nullptr, "5", false, false},
    };
    // The expected names are gathered in the order of insertion, which matches the reports'
    // default order by COD_PRO as long as each new product gets a higher code.
    QStringList inventario, abaixo;
    for (const Caso& c : casos) {
        catalogo.produto({QStringLiteral("1"), QString::fromLatin1(c.nome), c.estoque, c.minimo});
        if (c.inventario)
            inventario << QString::fromLatin1(c.nome);
        if (c.abaixo)
            abaixo << QString::fromLatin1(c.nome);
    }
    // Stock 1 with minimum 5 would put this product in both reports, so only the group that does
    // not exist can keep it out.
    ProdutoDoCatalogo semGrupo{QStringLiteral("1"), QStringLiteral("H SEM GRUPO"), "1", "5"};
    semGrupo.grupo = 99; // a product missing a joined row is in no report
    catalogo.produto(semGrupo);

    // Declared before the window so that they outlive it, since locals are destroyed in reverse
    // order.
    ScriptedMessageBoxes boxes;
    RecordingReports reports;
    TFrmConsultaEstoque f(dm);
    f.BtnVis->click();
    // An assertion, because the lines below index the run.
    ASSERT_EQ(reports.runs.size(), 1u);
    EXPECT_EQ(reports.runs[0].templatePath, templateInProgramFolder(QStringLiteral("RelProdutosInventario.fr3")));
    EXPECT_EQ(reports.runs[0].exports, ReportExports(ReportExport::Pdf));
    // The two buttons use different queries: the inventory's rows are in the data module, those
    // below the minimum in the window's own Q_PRODUTO.
    EXPECT_EQ(nomes(dm.Q_Produtos_inventario), inventario);
    f.BtnImp->click();
    ASSERT_EQ(reports.runs.size(), 2u);
    EXPECT_EQ(reports.runs[1].templatePath, templateInProgramFolder(QStringLiteral("RelMinimo.fr3")));
    EXPECT_EQ(nomes(*f.Q_PRODUTO), abaixo);
    EXPECT_TRUE(boxes.shown().empty());
}

// The reports as printed: their titles, the lines, each product's value and unit
// profit, and the totals.
TEST_F(EstoqueRelatoriosTest, ReportsPrintTheirLinesAndTotals) {
    // Stock 3 under a minimum of 5 puts this product in both reports. The chocolate, 2 in stock
    // with a minimum of 1, is in the inventory only, so the totals of the two reports differ.
    ProdutoDoCatalogo arroz{QStringLiteral("7891000100103"), QStringLiteral("ARROZ TIPO 1"), "3", "5"};
    arroz.varejo = "10";
    arroz.custo = "6";
    arroz.promocao = "9,50";
    arroz.validade = QDate(2026, 4, 1);
    catalogo.produto(arroz);
    ProdutoDoCatalogo chocolate{QStringLiteral("7891000200209"), QStringLiteral("CHOCOLATE AO LEITE"), "2", "1"};
    chocolate.secao = 2;
    chocolate.grupo = 20;
    chocolate.subgrupo = 200;
    chocolate.marca = 2;
    chocolate.varejo = "4,50";
    chocolate.custo = "2";
    catalogo.produto(chocolate);

    ScriptedMessageBoxes boxes;
    RecordingReports reports;
    TFrmConsultaEstoque f(dm);
    f.BtnVis->click();
    f.BtnImp->click();
    ASSERT_EQ(reports.runs.size(), 2u);
    const std::string inventario = reports.runs[0].text().toStdString();
    EXPECT_THAT(inventario, HasSubstr("Lista de Produtos"));
    EXPECT_THAT(inventario, HasSubstr("terça-feira de 10 de março de 2026"));
    EXPECT_THAT(inventario, HasSubstr("7891000100103"));
    EXPECT_THAT(inventario, HasSubstr("CHOCOLATE AO LEITE"));
    EXPECT_THAT(inventario, HasSubstr("ARROZ"));      // the subgroup
    EXPECT_THAT(inventario, HasSubstr("NESTLE"));     // the brand
    EXPECT_THAT(inventario, HasSubstr("01/04/2026")); // the expiry date
    EXPECT_THAT(inventario, HasSubstr("9,50"));       // the promotion price
    EXPECT_THAT(inventario, HasSubstr("Valor em produtos"));
    // The value comes from the retail price: the promotion price of 9,50 would give 28,50.
    EXPECT_THAT(inventario, HasSubstr("30,00")); // 3 x 10,00
    EXPECT_THAT(inventario, HasSubstr("Lucro unitário"));
    EXPECT_THAT(inventario, HasSubstr("5 unid."));      // 3 + 2 in stock
    EXPECT_THAT(inventario, HasSubstr("R$: 17,00"));    // 3 x 4,00 + 2 x 2,50
    // The promotion price stays out of the total as well; with it the sum would be 28,50 + 9,00 =
    // 37,50.
    EXPECT_THAT(inventario, HasSubstr("R$: 39,00"));    // 3 x 10,00 + 2 x 4,50
    EXPECT_THAT(inventario, HasSubstr("09:30 am"));
    const std::string minimo = reports.runs[1].text().toStdString();
    EXPECT_THAT(minimo, HasSubstr("Lista de Produtos Estoque Baixo"));
    EXPECT_THAT(minimo, HasSubstr("ARROZ TIPO 1"));
    EXPECT_THAT(minimo, ::testing::Not(HasSubstr("CHOCOLATE")));
    // With one product listed, the totals are that product's own figures: a unit profit of 4,00
    // three times, and 3 x 10,00 in value.
    EXPECT_THAT(minimo, HasSubstr("R$: 12,00")); // 3 x (10,00 - 6,00)
    EXPECT_THAT(minimo, HasSubstr("R$: 30,00"));
}

// A catalogue longer than the rows the query keeps at first: the report reads the rest
// as its pages need them, and its totals count every product.
TEST_F(EstoqueRelatoriosTest, TheInventoryOfALargeCatalogueReadsEveryProduct) {
    // The sequence table seq_1_to_1300 yields one row per number, so a single statement inserts
    // the whole catalogue. The brand, section, group, subgroup and unit codes must exist, as a
    // product missing a joined row is in no report. Retail price 10 and stock 2 are what the
    // expected total is built on.
    db.execute(QStringLiteral("insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, "
                              "COD_SEC, COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, PRECO_PROMOCAO, "
                              "PRECO_PRAZO, QUANT_ESTOQ, CONTROLA_ESTOQUE_PRO, ATIVO_PRO) select seq, 'PRODUTO ACABADO', "
                              "concat('PRODUTO ', seq), 'P', 1, 1, 10, 100, 1, 1, 10, 0, 6, 2, 'S', 'S' "
                              "from seq_1_to_1300"));
    ScriptedMessageBoxes boxes;
    RecordingReports reports;
    TFrmConsultaEstoque f(dm);
    f.BtnVis->click();
    ASSERT_EQ(reports.runs.size(), 1u);
    // Must be checked before the layout below, which fetches the rest; afterwards the count is
    // 1300 and the partial read can no longer be seen.
    EXPECT_LT(dm.Q_Produtos_inventario.recordCount(), 1300) << "the first rows only, before the pages need more";
    // Lays out every page, which makes the report pull the remaining rows through the query.
    reports.runs[0].document->layoutAll();
    EXPECT_EQ(dm.Q_Produtos_inventario.recordCount(), 1300);
    const std::string totais = reports.runs[0].bands().toStdString();
    EXPECT_THAT(totais, HasSubstr("Total Produtos | 1300"));
    EXPECT_THAT(totais, HasSubstr("R$: 26.000,00")); // 1300 x 2 x 10,00
    EXPECT_TRUE(boxes.shown().empty());
}

// The filter panel as the user drives it, and what each filter finds.
TEST_F(EstoqueRelatoriosTest, FiltersByKindAndOrder) {
    // The order of insertion (ZZ, BARRA, AA) is neither the order by name nor its reverse, so the
    // lists below show which order was applied. The two products without explicit codes belong to
    // brand 1.
    catalogo.produto({QStringLiteral("2"), QStringLiteral("ZZ ARROZ"), "1"});
    ProdutoDoCatalogo barra{QStringLiteral("3"), QStringLiteral("BARRA DE CEREAL"), "1"};
    barra.secao = 2;
    barra.grupo = 20;
    barra.subgrupo = 200;
    barra.marca = 2;
    catalogo.produto(barra);
    catalogo.produto({QStringLiteral("4"), QStringLiteral("AA FEIJAO"), "1"});

    ScriptedMessageBoxes boxes;
    RecordingReports reports;
    TFrmConsultaEstoque f(dm);
    f.show();
    f.activateWindow();
    // The focus checks below need an active window: without one QApplication::focusWidget() can be
    // null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    PainelFiltroProdutos& p = *f.Filtro;
    EXPECT_EQ(p.Paineis->currentWidget(), p.PanelSecao);
    EXPECT_TRUE(p.CheckSecao->isChecked());
    EXPECT_FALSE(p.EdtCodSec->isEnabled());
    EXPECT_FALSE(p.BtnConsSec->isEnabled());
    // Clicks the inventory button and gives the names listed, or "(nada)" when no new report ran.
    // The runs are compared before and after the click because the query may still hold the rows
    // of an earlier report, which would pass for a result.
    auto lista = [&] {
        const size_t antes = reports.runs.size();
        f.BtnVis->click();
        return reports.runs.size() == antes ? QStringList{QStringLiteral("(nada)")} : nomes(dm.Q_Produtos_inventario);
    };
    EXPECT_EQ(lista(), QStringList({QStringLiteral("ZZ ARROZ"), QStringLiteral("BARRA DE CEREAL"),
                                    QStringLiteral("AA FEIJAO")}));

    // "Todas as Seções" unticked: the fields open, empty, the focus on the section.
    p.CheckSecao->click();
    EXPECT_TRUE(p.EdtCodSec->isEnabled());
    EXPECT_TRUE(p.BtnConsGrupo->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), p.EdtCodSec);
    EXPECT_EQ(lista(), QStringList{QStringLiteral("(nada)")}) << "no code: nothing happens";
    digita(p.EdtCodSub, QStringLiteral("2x00")); // digits only
    EXPECT_EQ(p.EdtCodSub->text(), QStringLiteral("200"));
    // The subgroup alone selects the product; section and group are still empty.
    EXPECT_EQ(lista(), QStringList{QStringLiteral("BARRA DE CEREAL")});
    p.CheckSecao->click(); // ticked again: the codes cleared and ignored
    EXPECT_TRUE(p.EdtCodSub->text().isEmpty());
    EXPECT_FALSE(p.EdtCodSub->isEnabled());
    EXPECT_EQ(lista().size(), 3);

    // The buttons of the group choose the kind by position: 0 section, 1 brand, 2 name. Each one
    // brings its own panel to the front.
    p.RDGSecaoSetorFab->botao(1)->click();
    EXPECT_EQ(p.Paineis->currentWidget(), p.PanelMarca);
    p.Check->click();
    EXPECT_EQ(QApplication::focusWidget(), p.EdtCod);
    EXPECT_EQ(lista(), QStringList{QStringLiteral("(nada)")});
    digita(p.EdtCod, QStringLiteral("1"));
    p.Rdg->botao(1)->click(); // by name
    // Brand 1 leaves out BARRA DE CEREAL, which is brand 2; the other two now come by name, the
    // reverse of their order by code.
    EXPECT_EQ(lista(), QStringList({QStringLiteral("AA FEIJAO"), QStringLiteral("ZZ ARROZ")}));

    p.RDGSecaoSetorFab->botao(2)->click();
    EXPECT_EQ(p.Paineis->currentWidget(), p.PanelNome);
    EXPECT_EQ(QApplication::focusWidget(), p.edtProduto);
    EXPECT_EQ(lista(), QStringList{QStringLiteral("(nada)")}) << "a blank name does nothing";
    digita(p.edtProduto, QStringLiteral("arroz"));
    // The field turns what is typed into capitals, so a name typed in lower case finds the
    // product.
    EXPECT_EQ(p.edtProduto->text(), QStringLiteral("ARROZ"));
    EXPECT_EQ(lista(), QStringList{QStringLiteral("ZZ ARROZ")});
    EXPECT_TRUE(boxes.shown().empty());

    // A filter that finds nothing says so; no report.
    p.edtProduto->setText(QStringLiteral("NADA DISSO"));
    EXPECT_EQ(lista(), QStringList{QStringLiteral("(nada)")});
    // A complete filter with no result gives a message, while an incomplete one, as in the cases
    // above, does nothing and stays silent.
    EXPECT_EQ(boxes.last(), QStringLiteral("Nenhum produto encontrado!"));

    // Kind chosen again: the name is cleared.
    p.RDGSecaoSetorFab->botao(0)->click();
    // The kind has to change and come back: it is choosing the kind that clears the name, not
    // searching.
    p.RDGSecaoSetorFab->botao(2)->click();
    EXPECT_TRUE(p.edtProduto->text().isEmpty());
}

// Enter moves to the next field and starts no report; Esc closes the window, which
// closes the reports' queries.
TEST_F(EstoqueRelatoriosTest, EnterMovesOnAndEscCloses) {
    catalogo.produto({QStringLiteral("1"), QStringLiteral("ARROZ"), "1"});
    ScriptedMessageBoxes boxes;
    RecordingReports reports;
    TFrmConsultaEstoque f(dm);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Unticked first, because the section and group fields are disabled while every section is
    // chosen, and a disabled field cannot take the focus.
    f.Filtro->CheckSecao->click();
    f.Filtro->EdtCodSec->setFocus();
    QTest::keyClick(f.Filtro->EdtCodSec, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.Filtro->EdtCodGrupo);
    f.Filtro->CheckSecao->click(); // every section: the button would list ARROZ
    f.BtnVis->setFocus();
    QTest::keyClick(f.BtnVis, Qt::Key_Return);
    EXPECT_TRUE(reports.runs.empty()) << "a stray Enter starts no report";
    // The same button with the same filter does run when clicked, so the missing report above was
    // due to the Enter key and not to an incomplete filter.
    f.BtnVis->click();
    ASSERT_EQ(reports.runs.size(), 1u);
    EXPECT_TRUE(dm.Q_Produtos_inventario.isActive());
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    // The queries belong to the data module, which outlives the window, so the window has to close
    // them itself for them not to stay open.
    EXPECT_FALSE(dm.Q_Produtos_inventario.isActive());
    EXPECT_FALSE(dm.Q_Produtos.isActive());
}

// The searches of the filter write the code and the name they pick, with the caller
// number of the window (3 the stock window, 2 the labels); the group search needs a
// section first.
TEST_F(EstoqueRelatoriosTest, SearchesOfTheFilterWriteCodeAndName) {
    ScriptedMessageBoxes boxes;
    TFrmConsultaEstoque estoque(dm);
    TFrmRelProdutos etiquetas(dm);
    // The same steps run on both windows, as they hold the same filter panel; only the expected
    // caller number differs.
    for (auto [p, chamador] : {std::pair{estoque.Filtro, 3}, std::pair{etiquetas.Filtro, 2}}) {
        SCOPED_TRACE(chamador);
        QStringList abertas;
        // Picks the search's row with this name.
        auto escolhe = [&](QPushButton* botao, const QString& nome) {
            // The callback is registered before the click, so that it is in place when the search
            // window appears. It receives the window, picks the row and confirms it as a double
            // click would.
            quandoAbrir([&abertas, nome](QWidget* janela) {
                auto* c = qobject_cast<TFrmConsulta*>(janela);
                // qobject_cast gives null for another kind of window and for a null pointer alike,
                // so when no search opens nothing is recorded.
                if (!c)
                    return;
                abertas << QStringLiteral("%1:%2").arg(QString::fromLatin1(c->metaObject()->className())).arg(c->Tag);
                // The name is looked up in column 1. If no row has it, the current row stays as it
                // was and the checks on code and name further down fail.
                for (int i = 0; i < c->modelo->rowCount(); ++i)
                    if (c->modelo->index(i, 1).data().toString() == nome)
                        c->DBGrid->setCurrentIndex(c->modelo->index(i, 0));
                c->DBGridDblClick();
            });
            botao->click();
            // Lets pending events run before the caller looks at abertas or starts the next
            // search.
            QApplication::processEvents();
        };
        p->CheckSecao->click();
        escolhe(p->BtnConsGrupo, QStringLiteral("CHOCOLATES")); // no section yet: nothing opens
        EXPECT_TRUE(abertas.isEmpty());
        // Section, group, subgroup: the group search opens now only because this step has filled
        // in the section.
        escolhe(p->BtnConsSec, QStringLiteral("DOCES"));
        escolhe(p->BtnConsGrupo, QStringLiteral("CHOCOLATES"));
        escolhe(p->BtnConsSub, QStringLiteral("BARRAS"));
        p->RDGSecaoSetorFab->botao(1)->click();
        p->Check->click();
        escolhe(p->BtnCons, QStringLiteral("NESTLE"));
        const QString n = QString::number(chamador);
        // The list must match exactly, so it also shows that the group search tried without a
        // section left no entry.
        EXPECT_EQ(abertas, QStringList({QStringLiteral("Kordane::TFrmConsSecao:") + n,
                                        QStringLiteral("Kordane::TFrmConsGrupo:") + n,
                                        QStringLiteral("Kordane::TFrmConsSubGrupo:") + n,
                                        QStringLiteral("Kordane::TFrmConsMarcas:") + n}));
        // Code and name are joined so that one comparison covers both fields: 2 and DOCES give
        // "2DOCES".
        EXPECT_EQ(p->EdtCodSec->text() + p->EdtNomeSec->text(), QStringLiteral("2DOCES"));
        EXPECT_EQ(p->EdtCodGrupo->text() + p->EdtNomeGrupo->text(), QStringLiteral("20CHOCOLATES"));
        EXPECT_EQ(p->EdtCodSub->text() + p->EdtNomeSub->text(), QStringLiteral("200BARRAS"));
        EXPECT_EQ(p->EdtCod->text() + p->EdtNome->text(), QStringLiteral("2NESTLE"));
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// The expiry report: products dated before today, or before the chosen date (the
// expired ones too), whatever their stock; those without a date never.
TEST_F(EstoqueRelatoriosTest, ExpiryReportBeforeTodayOrTheChosenDate) {
    // The stock defaults to 1; the cases that pass 0 or a negative number show that the stock
    // plays no part in this report.
    auto vence = [&](const char* nome, QDate data, const char* estoque = "1") {
        ProdutoDoCatalogo p{QStringLiteral("5"), QString::fromLatin1(nome), estoque};
        p.validade = data;
        catalogo.produto(p);
    };
    vence("VENCEU ONTEM", kHoje.addDays(-1), "0");
    vence("VENCE HOJE", kHoje);
    vence("VENCE DIA 19", kHoje.addDays(9), "-3");
    vence("VENCE DIA 20", kHoje.addDays(10));
    // A default QDate is invalid and stands here for a product without an expiry date.
    vence("SEM DATA", QDate());

    ScriptedMessageBoxes boxes;
    RecordingReports reports;
    TProdVencimento f(dm);
    f.show();
    EXPECT_EQ(f.RDGSecaoSetorFab->itemIndex(), 0);
    EXPECT_FALSE(f.Edit1->isEnabled());
    EXPECT_EQ(f.Edit1->date(), kHoje);
    f.BtnGerar->click();
    ASSERT_EQ(reports.runs.size(), 1u);
    EXPECT_EQ(reports.runs[0].templatePath, templateInProgramFolder(QStringLiteral("RelProdutosInventario.fr3")));
    // The limit is exclusive: VENCE HOJE is dated 10 March, which is not before 10 March.
    EXPECT_EQ(nomes(dm.Q_Produtos_inventario), QStringList{QStringLiteral("VENCEU ONTEM")});
    EXPECT_THAT(reports.runs[0].text().toStdString(), HasSubstr("VENCEU ONTEM"));

    f.RDGSecaoSetorFab->botao(1)->click();
    EXPECT_TRUE(f.Edit1->isEnabled());
    EXPECT_TRUE(f.BtnGerar->isEnabled());
    // The chosen date is exclusive too: with 20 March the product of the 19th is listed and that
    // of the 20th is not.
    f.Edit1->setDate(kHoje.addDays(10));
    f.BtnGerar->click();
    ASSERT_EQ(reports.runs.size(), 2u);
    QStringList listados = nomes(dm.Q_Produtos_inventario);
    // Sorted because the order is not under test here; the space sorts before the U, so VENCE HOJE
    // comes before VENCEU ONTEM.
    listados.sort();
    EXPECT_EQ(listados, QStringList({QStringLiteral("VENCE DIA 19"), QStringLiteral("VENCE HOJE"),
                                     QStringLiteral("VENCEU ONTEM")}));

    f.RDGSecaoSetorFab->botao(0)->click();
    EXPECT_FALSE(f.Edit1->isEnabled());
    EXPECT_TRUE(boxes.shown().empty());

    // Nothing expired: said, no report.
    db.execute(QStringLiteral("delete from produto where DATA_VALIDADE < :D"), {{QStringLiteral("D"), kHoje}});
    // The first option is selected again, so the limit is today. The products dated today or later
    // remain, so it is the date condition that finds nothing, not an empty table.
    f.BtnGerar->click();
    EXPECT_EQ(reports.runs.size(), 2u);
    EXPECT_EQ(boxes.last(), QStringLiteral("Nenhum produto encontrado!"));
}

// The main window's counters open the stock windows as their products are found, and
// they count what those windows list; the menu opens the two stock reports.
TEST_F(EstoqueRelatoriosTest, CountersOpenTheReportsAndAgreeWithThem) {
    auto produto = [&](const char* nome, const char* estoque, const char* minimo, QDate validade) {
        ProdutoDoCatalogo p{QStringLiteral("6"), QString::fromLatin1(nome), estoque, minimo};
        p.validade = validade;
        catalogo.produto(p);
    };
    // ABAIXO (1 <= 5) and NO MINIMO (5 <= 5) make 2 at or below the minimum; ACIMA and VENCEU make
    // 2 expired; NO MINIMO and VENCE EM 10 make 2 expiring within ten days. VENCE EM 11 falls just
    // outside, and ABAIXO has no date.
    produto("ABAIXO", "1", "5", QDate());
    produto("NO MINIMO", "5", "5", kHoje.addDays(3));
    produto("ACIMA", "9", "5", kHoje.addDays(-4));
    produto("VENCEU", "9", "1", kHoje.addDays(-1));
    produto("VENCE EM 10", "9", "1", kHoje.addDays(10));
    produto("VENCE EM 11", "9", "1", kHoje.addDays(11));

    ScriptedMessageBoxes boxes;
    RecordingReports reports;
    TFrmPrincipal principal(dm);
    struct Aberta {
        QString classe, titulo;
        bool vis, imp;
        int opcao = -1;
        QString relatorio; // the text of the report it previewed
    };
    std::vector<Aberta> abertas;
    // Each window opened: what it shows, then its report, then closed.
    auto gera = [&](const std::function<void()> abre) {
        quandoAbrir([&](QWidget* janela) {
            // A failed assertion in here leaves only the callback, not the test; the entry is then
            // missing and the size checks after the calls stop the test.
            ASSERT_TRUE(janela);
            Aberta a{QString::fromLatin1(janela->metaObject()->className()), janela->windowTitle(), false, false, -1, {}};
            if (auto* e = qobject_cast<TFrmConsultaEstoque*>(janela)) {
                // isHidden() tells whether the button itself was hidden, whatever the state of its
                // window, which isVisible() would mix in.
                a.vis = !e->BtnVis->isHidden();
                a.imp = !e->BtnImp->isHidden();
                (a.vis ? e->BtnVis : e->BtnImp)->click();
            } else if (auto* v = qobject_cast<TProdVencimento*>(janela)) {
                // Read before the next line selects the other option, since the test needs the one
                // the window opened with.
                a.opcao = v->RDGSecaoSetorFab->itemIndex();
                v->RDGSecaoSetorFab->botao(1)->click();
                // The limit is exclusive, so day 11 takes in everything up to the tenth day, the
                // range the two expiry counters cover together.
                v->Edit1->setDate(kHoje.addDays(11));
                v->BtnGerar->click();
            }
            if (!reports.runs.empty())
                a.relatorio = reports.runs.back().text(); // while its data is there
            abertas.push_back(a);
            janela->close();
        });
        abre();
    };
    gera([&] { QTest::mouseClick(principal.Label2, Qt::LeftButton); });
    // The label starts with its number, so the first word is the count; a text without one would
    // give 0 and fail the comparison with 2.
    const int abaixo = principal.Label2->text().section(QLatin1Char(' '), 0, 0).toInt();
    gera([&] { QTest::mouseClick(principal.Label4, Qt::LeftButton); });
    const int vencendo = principal.Label4->text().section(QLatin1Char(' '), 0, 0).toInt();
    gera([&] { QTest::mouseClick(principal.Label6, Qt::LeftButton); });
    const int vencidos = principal.Label6->text().section(QLatin1Char(' '), 0, 0).toInt();
    ASSERT_EQ(abertas.size(), 3u);
    ASSERT_EQ(reports.runs.size(), 3u);
    EXPECT_EQ(abertas[0].classe, QStringLiteral("Kordane::TFrmConsultaEstoque"));
    EXPECT_EQ(abertas[0].titulo, QStringLiteral("Produtos Abaixo do Mínimo"));
    EXPECT_TRUE(abertas[0].imp);
    // Opened from the counter, the window offers only the button of the report that was asked for.
    EXPECT_FALSE(abertas[0].vis);
    EXPECT_EQ(abaixo, 2);
    EXPECT_EQ(reports.runs[0].document->reportTemplate().name(), QStringLiteral("RelMinimo"));
    EXPECT_THAT(abertas[0].relatorio.toStdString(), HasSubstr("ABAIXO"));
    EXPECT_THAT(abertas[0].relatorio.toStdString(), HasSubstr("NO MINIMO"));
    for (int i : {1, 2}) {
        EXPECT_EQ(abertas[size_t(i)].classe, QStringLiteral("Kordane::TProdVencimento"));
        EXPECT_EQ(abertas[size_t(i)].opcao, 0) << "both counters open on the expired products";
    }
    // Expired or expiring in the next ten days: what the report lists before day 11.
    EXPECT_EQ(vencendo, 2);
    EXPECT_EQ(vencidos, 2);
    // No product is in both expiry counters, so their sum must equal the rows of the last report:
    // NO MINIMO, ACIMA, VENCEU and VENCE EM 10, 4 in all.
    EXPECT_EQ(dm.Q_Produtos_inventario.recordCount(), vencendo + vencidos);
    EXPECT_TRUE(boxes.shown().empty());

    // The menu: inventory and below minimum.
    auto entrada = [&](const QString& texto) -> QAction* {
        // findChildren also goes down into the submenus. The text is compared with its & mnemonic,
        // and null is returned when no entry matches.
        for (QAction* a : principal.Menu->findChildren<QAction*>())
            if (a->text() == texto)
                return a;
        return nullptr;
    };
    // Checked first, because the callback below calls trigger() on the result without looking at
    // it.
    ASSERT_TRUE(entrada(QStringLiteral("&Inventário de Estoque")));
    gera([&] { entrada(QStringLiteral("&Inventário de Estoque"))->trigger(); });
    gera([&] { entrada(QStringLiteral("&Abaixo do Mínimo"))->trigger(); });
    // The three windows opened by the counters come first in abertas, so the two from the menu are
    // entries 3 and 4.
    ASSERT_EQ(abertas.size(), 5u);
    // The window's title has no accent, unlike the menu entry that opens it.
    EXPECT_EQ(abertas[3].titulo, QStringLiteral("Inventario de Estoque"));
    EXPECT_TRUE(abertas[3].vis);
    EXPECT_FALSE(abertas[3].imp);
    EXPECT_EQ(abertas[4].titulo, QStringLiteral("Produtos Abaixo do Mínimo"));
    EXPECT_EQ(reports.runs.back().document->reportTemplate().name(), QStringLiteral("RelMinimo"));
}

} // namespace
