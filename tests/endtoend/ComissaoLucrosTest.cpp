// The sales the point of sale finishes, followed in the back office: each seller's
// commission on the lines sold and each sale's profit, against values worked out by
// hand. The sales are finished by the point of sale's own routine.
#include "../backoffice/BackofficeTestSupport.h"
#include "../backoffice/ReportTestSupport.h"
#include "Clock.h"
#include "Comissao.h"
#include "EditMoeda.h"
#include "LucrosU.h"
#include "ModeloDataset.h"
#include "SaleStore.h"
#include "ScriptedMessageBoxes.h"
#include "UFrmConsVendedor.h"
#include "UPrincipal.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;
using Answer = MessageBoxes::Answer;

// The fixed today and the two days with sales. Today itself has no sale, so a window that opens on
// today's date starts with nothing to list, and the dates in the expected rows never depend on the
// day the tests run.
const QDate kHoje(2026, 3, 10);
const QDate kDia2(2026, 3, 2);
const QDate kDia5(2026, 3, 5);

// Fixture with a small, fully worked set of sales. SetUp registers two sellers and three products,
// finishes five sales through the point of sale's own store, then deletes one client and one
// product, so the tests see sales whose master records are gone. The tests open the back office
// windows on dm, which lives as long as the fixture. Changing a price, cost, rate or discount here
// changes the totals expected in three of the tests.
class ComissaoLucrosTest : public ::testing::Test {
protected:
    // The clock is set before anything else, and the rows of an earlier run are cleared before the
    // inserts, because sellers 10 and 11 and client 50 are inserted with fixed codes.
    void SetUp() override {
        setClock(&relogio);
        limpa();
        installShippedTemplates();
        // The two rates are easy to tell apart in the results: 5 % gives Ana amounts with exact
        // cents, while Bruno's 12,5 % of 9,99 leaves a fraction that must be rounded for display.
        db.execute(QStringLiteral("insert into vendedor (COD_VEND, NOME_VEND, ATIVO_VEND, COMISSAO_VEND) values "
                                  "(10, 'ANA VENDEDORA', 'S', 5), (11, 'BRUNO VENDEDOR', 'S', 12.5)"));
        // Client 50 exists only long enough to receive one sale. It is given a fixed code so that
        // the sale and the later delete can name it.
        db.execute(QStringLiteral("insert into cliente (COD_CLI, NOME_CLI, COD_CLA, ATIVO_CLI, DATACADASTRO_CLI, "
                                  "IMP_SALDO_PENDENTE_CLI, CONTROLAR_LIMITE) values (50, 'CLIENTE QUE SAIU', 1, 'S', "
                                  "'2026-01-01', 'N', 'N')"));
        // The arguments after the name are shelf price, promotion price and cost; a promotion
        // price of 0 means the product is not in promotion. Unit profits are therefore 10 - 6 =
        // 4,00 for the coffee, 4 - 2,50 = 1,50 for the chocolate and 20 - 15 = 5,00 for the wine.
        cafe = produto("7891000100103", "CAFE 500G", "10", "0", "6");
        chocolate = produto("7891000200209", "CHOCOLATE", "5", "4", "2,5"); // in promotion at 4,00
        vinho = produto("7891000300305", "VINHO TINTO", "20", "0", "15");

        // Ana, on the 2nd: 3 coffees at 10,00 and 2 chocolates at their promotion
        // price, cash. Profit 3 x 4,00 + 2 x 1,50 = 15,00.
        venda(10, kDia2, 1, 1, "0", "0", {{cafe, "3", "10"}, {chocolate, "2", "4"}});
        // Ana, on the 5th: a wine of 20,00 with a discount of 15,00 and a card fee of
        // 2,00. Profit 5,00 - 15,00 = -10,00; with the fee -8,00.
        venda(10, kDia5, 2, 1, "15", "2", {{vinho, "1", "20"}});
        // Bruno, on the 5th: a chocolate sold at 9,99. Profit 1,50 (the promotion
        // price minus the cost, as the point of sale counts it).
        venda(11, kDia5, 1, 1, "0", "0", {{chocolate, "1", "9,99"}});
        // A sale finished without lines is in neither list.
        venda(10, kDia5, 1, 1, "0", "0", {});
        // A client registered then deleted: the sale leaves the profit list.
        venda(11, kDia5, 1, 50, "0", "0", {{cafe, "1", "10"}});
        // Both deletes must come after the sales: venda reads the product's row to fill the cart,
        // so the wine has to exist until its sale is finished.
        db.execute(QStringLiteral("delete from cliente where COD_CLI = 50"));
        // The wine is no longer sold: its line keeps Ana's commission.
        db.execute(QStringLiteral("delete from produto where COD_PRO = :C"), {{QStringLiteral("C"), vinho}});
    }
    // The clock is a member of the fixture, so the global pointer to it is dropped before the
    // fixture is destroyed.
    void TearDown() override {
        limpa();
        setClock(nullptr);
    }
    // Runs before and after each test. Seller 1 and client 1 are kept because the tests rely on
    // them: most sales go to client 1, and seller 1 serves as the seller with no sales.
    void limpa() {
        for (const char* sql : {"delete from vendas", "delete from itens_venda", "delete from produto",
                                "delete from vendedor where COD_VEND <> 1", "delete from cliente where COD_CLI <> 1"})
            db.execute(QString::fromLatin1(sql));
    }
    // Inserts a product and returns the code the database gave it. The cost goes into PRECO_PRAZO,
    // the column the profit is worked out from, and every product starts with 100 in stock under
    // stock control.
    qint64 produto(const char* barra, const char* nome, const char* varejo, const char* promocao, const char* custo) {
        return static_cast<qint64>(
            db.execute(QStringLiteral("insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, "
                                      "COD_SEC, COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, "
                                      "PRECO_PROMOCAO, PRECO_PRAZO, QUANT_ESTOQ, CONTROLA_ESTOQUE_PRO, ATIVO_PRO) values "
                                      "(:B, 'PRODUTO ACABADO', :N, :N, 1, 1, 1, 1, 1, 1, :V, :P, :C, 100, 'S', 'S')"),
                       {{QStringLiteral("B"), QString::fromLatin1(barra)},
                        {QStringLiteral("N"), QString::fromLatin1(nome)},
                        {QStringLiteral("V"), dec(varejo)},
                        {QStringLiteral("P"), dec(promocao)},
                        {QStringLiteral("C"), dec(custo)}})
                .insertId);
    }
    // One line of a sale. The price is the one charged, which may differ from the product's
    // registered prices, as in Bruno's chocolate at 9,99.
    struct Item {
        qint64 produto;
        const char* quantidade;
        const char* preco;
    };
    // A sale as the point of sale makes it: the number claimed, the cart, the finish.
    void venda(qint64 vendedor, QDate dia, qint64 forma, qint64 cliente, const char* desconto, const char* taxa,
               std::initializer_list<Item> itens) {
        // An empty list leaves the cart empty, and the sale is still finished, with a total of 0.
        // That is how the sale without lines is made.
        Pellion::SaleCart cart;
        for (const Item& i : itens) {
            const Db::Row p = db.select(QStringLiteral("select * from produto where COD_PRO = :C"),
                                        {{QStringLiteral("C"), i.produto}})
                                  .rows.at(0);
            // Name and barcode come from the product's row, but the price comes from the item.
            // VendeItem turns quantity and price into the line's total, for example 3 x 10,00 =
            // 30,00.
            cart.add(i.produto, p[u"NOME_PRO"].toString(), p[u"CODIGO_BARRA_PRO"].toString(), dec(i.quantidade),
                     dec(i.preco), Pellion::VendeItem(dec(i.quantidade), dec(i.preco)));
        }
        Pellion::SaleStore::SaleClosing s;
        // The number is claimed from the database, so the tests can't know it in advance and read
        // it back from the query when they build the expected rows.
        s.saleNumber = Pellion::SaleStore::PegaCodVenda(db, dia, QTime(11, 0));
        s.seller = vendedor;
        s.customer = cliente;
        s.paymentCode = forma;
        s.discount = dec(desconto);
        s.cardFee = dec(taxa);
        // The total is stored net of the discount but without the card fee: the wine of 20,00 less
        // 15,00 is saved as 5,00, with the fee of 2,00 kept apart.
        s.total = cart.total() - s.discount;
        s.date = dia;
        s.time = QTime(11, 0);
        Pellion::SaleStore::FinnalizaVenda(db, s, cart);
    }
    // The grid's text of every row, its columns joined by " | ".
    static QStringList linhas(QTableView* grade) {
        // Cells are read through the model's display text, so dates, decimals and rounding are
        // compared as the user sees them. Only rows already loaded into the model are included.
        QStringList out;
        for (int r = 0; r < grade->model()->rowCount(); ++r) {
            QStringList celulas;
            for (int c = 0; c < grade->model()->columnCount(); ++c)
                celulas << grade->model()->index(r, c).data().toString();
            out << celulas.join(QStringLiteral(" | "));
        }
        return out;
    }

    // Members are built in this order and before SetUp runs. The windows are created later, in the
    // test bodies, so their default dates come from this clock; its 16:20 is also the time looked
    // for in the profit report.
    FixedClock relogio{QDateTime(kHoje, QTime(16, 20))};
    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    Kordane::TDmDados dm;
    qint64 cafe = 0, chocolate = 0, vinho = 0;
};

TEST_F(ComissaoLucrosTest, CommissionOfEachSellerForAllTimeOrAPeriod) {
    ScriptedMessageBoxes boxes;
    RecordingReports reports;
    Kordane::TfrmComissao f(dm);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Comissão por vendedores"));
    // The period starts out as the first of the current month up to today.
    EXPECT_EQ(f.dtInicio->date(), QDate(2026, 3, 1));
    EXPECT_EQ(f.dtFim->date(), kHoje);
    EXPECT_TRUE(dm.Q_Consulta_Vendedor.isActive()) << "opened for the seller search";

    digita(f.EdtCodcLI, QStringLiteral("1x0")); // digits only
    EXPECT_EQ(f.EdtCodcLI->text(), QStringLiteral("10"));
    EXPECT_EQ(f.EdtNomecli->text(), QStringLiteral("ANA VENDEDORA"));
    const QString codVinho = QString::number(vinho);
    // Columns are sale, date, product code, product name, line value, quantity, rate and
    // commission. The name of the deleted wine is blank, but its line stays. Its commission is 5 %
    // of the full 20,00, so the sale's discount of 15,00 does not lower it.
    EXPECT_EQ(linhas(f.DBGrid1),
              QStringList({QStringLiteral("%1 | 02/03/2026 | %2 | CAFE 500G | 30,00 | 3,000 | 5,00 | 1,50")
                               .arg(f.Comissao->row(0)[u"COD_VENDA"].toString(), QString::number(cafe)),
                           QStringLiteral("%1 | 02/03/2026 | %2 | CHOCOLATE | 8,00 | 2,000 | 5,00 | 0,40")
                               .arg(f.Comissao->row(1)[u"COD_VENDA"].toString(), QString::number(chocolate)),
                           QStringLiteral("%1 | 05/03/2026 | %2 |  | 20,00 | 1,000 | 5,00 | 1,00")
                               .arg(f.Comissao->row(2)[u"COD_VENDA"].toString(), codVinho)}));
    // 1,50 + 0,40 + 1,00.
    EXPECT_EQ(f.EdtTotal->text(), QStringLiteral("2,90"));

    // The report of the list.
    f.BitBtn1->click();
    ASSERT_EQ(reports.runs.size(), 1u);
    EXPECT_EQ(reports.runs[0].templatePath, templateInProgramFolder(QStringLiteral("RelComissao.fr3")));
    const std::string texto = reports.runs[0].text().toStdString();
    EXPECT_THAT(texto, HasSubstr("Comissões por vendedor"));
    EXPECT_THAT(texto, HasSubstr("ANA VENDEDORA"));
    EXPECT_THAT(texto, HasSubstr("MINHA EMPRESA"));
    EXPECT_THAT(texto, HasSubstr("CAFE 500G"));
    EXPECT_THAT(texto, HasSubstr("Total Comissões"));
    EXPECT_THAT(texto, HasSubstr("2,90"));

    // The start date alone changes nothing; the end date applies the period.
    f.dtInicio->setDate(kDia5);
    // Still all three lines, including the two of the 2nd, although the start date is now the 5th.
    EXPECT_EQ(f.Comissao->recordCount(), 3);
    f.dtFim->setDate(kDia5);
    ASSERT_EQ(f.Comissao->recordCount(), 1);
    EXPECT_EQ(f.Comissao->row(0)[u"cod_pro"].toString(), codVinho);
    EXPECT_EQ(f.EdtTotal->text(), QStringLiteral("1,00"));
    // A start after the end: nothing runs.
    f.dtInicio->setDate(kHoje);
    f.dtFim->setDate(kHoje.addDays(-1));
    // The start is the 10th and the end the 9th. The one line of the previous period stays in the
    // list instead of being cleared.
    EXPECT_EQ(f.Comissao->recordCount(), 1);

    // Bruno's 12,5 % of 9,99: 1,24875.
    f.EdtCodcLI->setText(QStringLiteral("11"));
    EXPECT_EQ(f.EdtNomecli->text(), QStringLiteral("BRUNO VENDEDOR"));
    // The reversed dates are still in the two fields, so these two lines show that changing the
    // seller ignores them. The second line is the coffee sold to the deleted client, which still
    // earns commission.
    ASSERT_EQ(f.Comissao->recordCount(), 2) << "a new seller: all time again";
    EXPECT_THAT(linhas(f.DBGrid1)[0].toStdString(), HasSubstr("9,99 | 1,000 | 12,50 | 1,25"));
    EXPECT_EQ(f.EdtTotal->text(), QStringLiteral("2,50")); // 1,24875 + 1,25

    // A seller without lines; no seller.
    f.EdtCodcLI->setText(QStringLiteral("1"));
    // With no lines the name stays blank too, although seller 1 is registered.
    EXPECT_EQ(f.Comissao->recordCount(), 0);
    EXPECT_TRUE(f.EdtNomecli->text().isEmpty());
    EXPECT_EQ(f.EdtTotal->text(), QStringLiteral("0,00"));
    // A seller with a name is loaded first, so that clearing the code has something to empty.
    f.EdtCodcLI->setText(QStringLiteral("10"));
    f.EdtCodcLI->clear();
    EXPECT_TRUE(f.EdtNomecli->text().isEmpty());

    // The seller search writes the code it picks.
    quandoAbrir([&](QWidget* janela) {
        auto* c = qobject_cast<Kordane::TFrmConsVendedor*>(janela);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->Tag, Kordane::TFrmConsVendedor::Comissao);
        c->ComboCons->setCurrentIndex(2); // by code
        c->EdtCons->setText(QStringLiteral("11"));
        c->BtnOKClick();
        c->DBGridDblClick();
    });
    f.BtnConsCli->click();
    EXPECT_EQ(f.EdtCodcLI->text(), QStringLiteral("11"));
    EXPECT_EQ(f.EdtNomecli->text(), QStringLiteral("BRUNO VENDEDOR"));
    EXPECT_TRUE(boxes.shown().empty());

    // Closing the window must also close the seller query, which belongs to the shared data module
    // and would otherwise stay open for the next window.
    f.close();
    EXPECT_FALSE(f.Comissao->isActive());
    EXPECT_FALSE(dm.Q_Consulta_Vendedor.isActive());
}

TEST_F(ComissaoLucrosTest, ProfitOfEachSaleOfThePeriod) {
    ScriptedMessageBoxes boxes;
    RecordingReports reports;
    Kordane::TfrmLucros f(dm);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("RELATÓRIO DE LUCROS"));
    EXPECT_EQ(f.dt1->date(), kHoje);
    EXPECT_EQ(f.dt2->date(), kHoje);
    // Unlike the commission window, nothing is queried on opening; the count reads 0 because no
    // search has run.
    EXPECT_FALSE(f.Q_Lucros->isActive());
    EXPECT_EQ(f.Panel4->text(), QStringLiteral("0 VENDAS ENCONTRADAS"));

    // Never run: nothing to print.
    boxes.expectQuestion(QStringLiteral("Deseja Imprimir O Relatório?"), Answer::Yes);
    // The question comes first, and only after a Yes is the empty list reported, so the answer has
    // to be queued before the click.
    f.BitBtn1->click();
    EXPECT_EQ(boxes.last(), QStringLiteral("O Relatório está vázio!"));
    EXPECT_TRUE(reports.runs.empty());

    f.dt1->setDate(kDia2);
    f.dt2->setDate(kDia5);
    const QStringList grade = linhas(f.DBGrid1);
    ASSERT_EQ(grade.size(), 3) << "the sale of the deleted client and the one without lines are left out";
    // Looks up the sale number shown in a row. Inside this test the name hides the fixture's venda
    // method.
    auto venda = [&](int linha) { return f.Q_Lucros->row(linha)[u"COD_VENDAS"].toString(); };
    EXPECT_GT(venda(0).toInt(), venda(1).toInt()) << "newest first";
    // Columns are sale, client, payment method, total, discount, card fee, profit, profit with the
    // fee, date and seller. The profit stays 1,50 even though 9,99 was charged, because it follows
    // the registered promotion price and not the price of the line.
    EXPECT_EQ(grade[0], venda(0) + QStringLiteral(" | CONSUMIDOR FINAL | DINHEIRO | 9,99 | 0,00 | 0,00 | 1,50 | 1,50 | "
                                                 "05/03/2026 | BRUNO VENDEDOR"));
    // The discount is taken from the profit and the fee added back in the next column: 5,00 -
    // 15,00 = -10,00, then -10,00 + 2,00 = -8,00.
    EXPECT_EQ(grade[1], venda(1) + QStringLiteral(" | CONSUMIDOR FINAL | CREDIARIO | 5,00 | 15,00 | 2,00 | -10,00 | "
                                                 "-8,00 | 05/03/2026 | ANA VENDEDORA"));
    EXPECT_EQ(grade[2], venda(2) + QStringLiteral(" | CONSUMIDOR FINAL | DINHEIRO | 38,00 | 0,00 | 0,00 | 15,00 | "
                                                 "15,00 | 02/03/2026 | ANA VENDEDORA"));
    EXPECT_EQ(f.Panel4->text(), QStringLiteral("3 VENDAS ENCONTRADAS"));
    // Sums the profit column without the fee: 1,50 - 10,00 + 15,00 = 6,50. With the fee it would
    // be 8,50.
    EXPECT_EQ(f.Label9->text(), QStringLiteral("R$ 6,50")) << "the period's profit, as the report's total";

    boxes.expectQuestion(QStringLiteral("Deseja Imprimir O Relatório?"), Answer::No);
    f.BitBtn1->click();
    EXPECT_TRUE(reports.runs.empty());
    boxes.expectQuestion(QStringLiteral("Deseja Imprimir O Relatório?"), Answer::Yes);
    f.BitBtn1->click();
    ASSERT_EQ(reports.runs.size(), 1u);
    // This template is expected in the install folder, while the commission report's is expected
    // in the program folder.
    EXPECT_EQ(reports.runs[0].templatePath, templateInInstallFolder(QStringLiteral("relLucroVendas.fr3")));
    EXPECT_EQ(reports.runs[0].exports, ReportExport::Pdf | ReportExport::Csv);
    const std::string texto = reports.runs[0].text().toStdString();
    EXPECT_THAT(texto, HasSubstr("RELATÓRIO LUCRO DE VENDAS"));
    EXPECT_THAT(texto, HasSubstr("-10,00"));
    EXPECT_THAT(texto, HasSubstr("Total Lucro"));
    EXPECT_THAT(texto, HasSubstr("6,50"));
    EXPECT_THAT(texto, HasSubstr("16:20 hs"));

    // A day without sales: the list empties and nothing is printed.
    f.dt1->setDate(kHoje);
    f.dt2->setDate(kHoje);
    EXPECT_EQ(f.Panel4->text(), QStringLiteral("0 VENDAS ENCONTRADAS"));
    EXPECT_EQ(f.Label9->text(), QStringLiteral("R$ 0,00"));
    boxes.expectQuestion(QStringLiteral("Deseja Imprimir O Relatório?"), Answer::Yes);
    f.BitBtn1->click();
    // A search that ran and found nothing gives the same message as one that never ran. The single
    // run counted below is the earlier print.
    EXPECT_EQ(boxes.last(), QStringLiteral("O Relatório está vázio!"));
    EXPECT_EQ(reports.runs.size(), 1u);
}

// Lists longer than the rows the windows keep at first: the grid, the count and the
// totals follow the rows as they arrive, and the reports print the whole lists.
TEST_F(ComissaoLucrosTest, LongListsArriveWhileTheWindowStaysUsable) {
    // 700 more sales of Ana on the 3rd, one line of 5,00 each, profit 1,00.
    const qint64 primeira = db.select(QStringLiteral("select max(COD_VENDAS) as c from vendas")).rows[0][u"c"].toInt() + 1;
    // seq_0_to_699 is a table of MariaDB's sequence engine that yields the numbers 0 to 699. Sales
    // and lines are written directly, using the same :P + seq in both inserts so that each line
    // matches its sale.
    db.execute(QStringLiteral("insert into vendas (COD_VENDAS, COD_VENDEDOR, COD_FPGTO, TOTAL, DATA, HORA, COD_CLIENTE, "
                              "DESCONTO, TAXACARTAO) select :P + seq, 10, 1, 5, '2026-03-03', '10:00:00', 1, 0, 0 "
                              "from seq_0_to_699"),
               {{QStringLiteral("P"), primeira}});
    db.execute(QStringLiteral("insert into itens_venda (COD_VENDA, COD_PRO, COD_EMP, ORDEM, QUANT_ITEM, VALOR_ITEM, LUCRO) "
                              "select :P + seq, :C, 1, 1, 1, 5, 1 from seq_0_to_699"),
               {{QStringLiteral("P"), primeira}, {QStringLiteral("C"), QString::number(cafe)}});
    ScriptedMessageBoxes boxes;
    RecordingReports reports;
    // Lets the event loop run until the query has no more rows to fetch. The limit of 1000 waits
    // makes a stalled list fail the test instead of hanging it.
    auto terminaDeChegar = [](Db::Query& q) {
        for (int i = 0; i < 1000 && q.canFetchMore(); ++i)
            QTest::qWait(1);
        return !q.canFetchMore();
    };

    Kordane::TfrmLucros lucros(dm);
    lucros.show();
    lucros.dt1->setDate(kDia2);
    lucros.dt2->setDate(kDia5);
    EXPECT_LT(lucros.Q_Lucros->recordCount(), 703) << "the first rows at once";
    ASSERT_TRUE(terminaDeChegar(*lucros.Q_Lucros));
    // The 700 new sales plus the 3 of the short list.
    EXPECT_EQ(lucros.DBGrid1->model()->rowCount(), 703);
    EXPECT_EQ(lucros.Panel4->text(), QStringLiteral("703 VENDAS ENCONTRADAS"));
    // 700 x 1,00 plus the 6,50 of the short list.
    EXPECT_EQ(lucros.Label9->text(), QStringLiteral("R$ 706,50"));
    boxes.expectQuestion(QStringLiteral("Deseja Imprimir O Relatório?"), Answer::Yes);
    lucros.BitBtn1->click();
    ASSERT_EQ(reports.runs.size(), 1u);
    EXPECT_THAT(reports.runs[0].bands().toStdString(), HasSubstr("706,50"));

    Kordane::TfrmComissao comissao(dm);
    comissao.show();
    comissao.EdtCodcLI->setText(QStringLiteral("10"));
    // 700 x 0,25 = 175,00, plus 2,90. The total is already complete while the next check shows
    // that the grid is not, so it can't be a sum over the loaded rows.
    EXPECT_EQ(comissao.EdtTotal->text(), QStringLiteral("177,90")) << "2,90 and 700 x 5 % of 5,00";
    EXPECT_LT(comissao.Comissao->recordCount(), 703);
    // The report prints the whole list even before it has all arrived in the grid.
    comissao.BitBtn1->click();
    ASSERT_EQ(reports.runs.size(), 2u);
    // Printing loads the remaining rows, and the grid's model has to follow. The 703 here are
    // Ana's 3 lines and the 700 new ones.
    EXPECT_EQ(comissao.Comissao->recordCount(), 703);
    EXPECT_EQ(comissao.DBGrid1->model()->rowCount(), 703);
    EXPECT_THAT(reports.runs[1].bands().toStdString(), HasSubstr("177,90"));
    // The one question comes from the profit window; the commission report prints without asking.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Deseja Imprimir O Relatório?")}) << "no other message";
}

// The menu entries open the two windows.
TEST_F(ComissaoLucrosTest, TheMenuOpensCommissionAndProfit) {
    ScriptedMessageBoxes boxes;
    Kordane::TFrmPrincipal principal(dm);
    QStringList abertas;
    for (const QString& texto : {QStringLiteral("Comissão Vendedor"), QStringLiteral("Lucros")}) {
        // The entry is found by its visible text, so renaming it in the menu fails the ASSERT
        // below instead of passing unnoticed.
        QAction* entrada = nullptr;
        for (QAction* a : principal.Menu->findChildren<QAction*>())
            if (a->text() == texto)
                entrada = a;
        ASSERT_TRUE(entrada) << texto.toStdString();
        // Registered anew for each entry, before the trigger. If no window appears, an empty title
        // is recorded and the final comparison fails; otherwise the window is closed here so that
        // the loop can go on.
        quandoAbrir([&](QWidget* janela) {
            abertas << (janela ? janela->windowTitle() : QString());
            if (janela)
                janela->close();
        });
        entrada->trigger();
    }
    EXPECT_EQ(abertas, QStringList({QStringLiteral("Comissão por vendedores"), QStringLiteral("RELATÓRIO DE LUCROS")}));
}

} // namespace
