// The sales report window: its filters, the till summary, the reports, the deletes of
// a sale and of a line, and the second copy of a receipt.
#include "Clock.h"
#include "EditMoeda.h"
#include "ReportTestSupport.h"
#include "ScriptedMessageBoxes.h"
#include "UFrmConsClientes.h"
#include "UFrmRelVendas.h"
#include "Ubibliotecas.h"
#include "Udm.h"
#include "VendasStore.h"
#include "VendasTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gmock/gmock.h>

namespace {

using Answer = MessageBoxes::Answer;
using ::testing::HasSubstr;
using ::testing::Not;

// Each test opens a new sales report window over the fixture's sales, with today fixed at 15 March
// 2024. The tests press its buttons and then compare three things: the rows in the window's
// datasets, the reports caught by relatorios and the messages caught by boxes. From the expected
// lists, sale 101 is of the 14th, 102, 103, 104 and 106 are of the 15th and 105 is of the 16th.
class RelVendasTest : public VendasFixture {
protected:
    void SetUp() override {
        VendasFixture::SetUp();
        // The clock comes before the window, which takes both its dates from today when it opens.
        setClock(&relogio);
        installShippedTemplates();
        w = std::make_unique<TFrmRelVendas>(dm, 7);
        w->show();
    }
    void TearDown() override {
        // The window goes first, while the data module, the clock and the fixture's data it works
        // with still exist.
        w.reset();
        // relogio is a member of this test, so the global clock must stop pointing at it before it
        // is destroyed.
        setClock(nullptr);
        VendasFixture::TearDown();
    }
    // The sale numbers in the order of the list, so comparisons check sorting as well. A query
    // that is not open gives an empty list, the same as one without rows.
    QList<qint64> vendas() const {
        QList<qint64> n;
        if (w->QRelVendas->isActive())
            for (int i = 0; i < w->QRelVendas->recordCount(); ++i)
                n << w->QRelVendas->row(i)[u"COD_VENDAS"].toInt();
        return n;
    }
    QStringList itens() const {
        QStringList n;
        if (w->Q_Itens_Venda->isActive())
            for (int i = 0; i < w->Q_Itens_Venda->recordCount(); ++i)
                n << w->Q_Itens_Venda->row(i)[u"NOME_PRO"].toString();
        return n;
    }
    void clica(QTableView* g, int linha) {
        // A table view receives its mouse events on the viewport, and visualRect is in viewport
        // coordinates. A real click also sets off what the window does on clicking a row, which
        // setCurrentIndex alone might not.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(linha, 0)).center());
    }
    void clicaVenda(qint64 venda) {
        const int linha = vendas().indexOf(venda);
        // A sale that is not listed gives row -1. The assertion leaves this helper only, so the
        // calling test goes on after the failure.
        ASSERT_GE(linha, 0);
        clica(w->DBGrid1, linha);
    }
    // Both must show: a summary with just one of them visible counts as hidden.
    bool resumoVisivel() const { return w->CurrencyEdit2->isVisible() && w->Label4->isVisible(); }

    FixedClock relogio{QDateTime(QDate(2024, 3, 15), QTime(18, 0))};
    ScriptedMessageBoxes boxes;
    RecordingReports relatorios;
    TDmDados dm;
    // Declared last, so it would be destroyed before the members it uses even without the reset in
    // TearDown.
    std::unique_ptr<TFrmRelVendas> w;
};

TEST_F(RelVendasTest, OpeningShowsTodaysTillSummary) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Relatório de Vendas"));
    EXPECT_EQ(w->EdtDataIni->date(), QDate(2024, 3, 15));
    EXPECT_EQ(w->EdtDataFin->date(), QDate(2024, 3, 15));
    EXPECT_TRUE(w->CheckCli->isChecked());
    EXPECT_FALSE(w->EdtCodCli->isEnabled());
    EXPECT_TRUE(w->CheckTipoVenda->isChecked());
    EXPECT_FALSE(w->GroupTipoVenda->isEnabled());
    // While all sale types are wanted, no type is selected. Unticking the box, at the end of this
    // test, enables the group and selects DINHEIRO.
    EXPECT_EQ(w->ComboTipoVenda->currentIndex(), -1);
    EXPECT_EQ(w->ComboTipoVenda->count(), 4);
    EXPECT_EQ(w->focusWidget(), w->EdtDataIni);
    EXPECT_TRUE(resumoVisivel());
    EXPECT_EQ(w->CurrencyEdit1->text(), QStringLiteral("80,00"));
    EXPECT_EQ(w->CurrencyEdit2->text(), QStringLiteral("75,00"));
    // The sum of the two fields above: 80,00 + 75,00.
    EXPECT_EQ(w->CurrencyEdit3->text(), QStringLiteral("155,00"));
    w->CheckTipoVenda->click();
    EXPECT_TRUE(w->GroupTipoVenda->isEnabled());
    EXPECT_EQ(w->ComboTipoVenda->currentText(), QStringLiteral("DINHEIRO"));
}

// The list under each filter, the report of it, and the summary of the till: shown only
// for a period that does not end after today, the same whatever the filters.
TEST_F(RelVendasTest, TheListItsReportsAndTheTillSummary) {
    w->EdtDataIni->setDate(QDate(2024, 3, 14));
    w->EdtDataFin->setDate(QDate(2024, 3, 16));
    w->BtnVis->click();
    // Sorted by day and not by number: 105, of the 16th, comes after 106, of the 15th.
    EXPECT_EQ(vendas(), QList<qint64>({101, 102, 103, 104, 106, 105}));
    // The period ends on the 16th, one day after the fixed today, so there is no till to sum up
    // yet.
    EXPECT_FALSE(resumoVisivel());
    ASSERT_EQ(relatorios.runs.size(), 1u);
    EXPECT_EQ(relatorios.runs[0].templatePath, templateInProgramFolder(QStringLiteral("RelVendas.fr3")));
    // BtnVis fills the list and shows the report; Button1, further down, does the same and prints
    // it.
    EXPECT_FALSE(relatorios.runs[0].printed);
    const std::string texto = relatorios.runs[0].text().toStdString();
    EXPECT_THAT(texto, HasSubstr("MINHA EMPRESA"));
    EXPECT_THAT(texto, HasSubstr("15 de março de 2024"));
    // The whole period: 122,50 up to the 15th, as the summary below shows, and 22,00 of sale 105
    // on the 16th.
    EXPECT_THAT(texto, HasSubstr("144,50"));

    w->EdtDataFin->setDate(QDate(2024, 3, 15));
    // The click unticks the box for all types, which selects the first one.
    w->CheckTipoVenda->click(); // DINHEIRO
    w->Button1->click();
    EXPECT_EQ(vendas(), QList<qint64>({101, 106}));
    ASSERT_EQ(relatorios.runs.size(), 2u);
    EXPECT_TRUE(relatorios.runs[1].printed);
    EXPECT_TRUE(resumoVisivel());
    EXPECT_EQ(w->CurrencyEdit1->text(), QStringLiteral("20,00"));  // the tills of the first day
    EXPECT_EQ(w->CurrencyEdit2->text(), QStringLiteral("122,50")); // every sale, every method
    // 20,00 + 122,50. The list holds just two sales here, yet the sum is that of all five in the
    // period.
    EXPECT_EQ(w->CurrencyEdit3->text(), QStringLiteral("142,50"));

    // Ticked again, so that from here the client alone narrows the list.
    w->CheckTipoVenda->click();
    w->CheckCli->click();
    digita(w->EdtCodCli, QString::number(ana));
    EXPECT_EQ(w->EdtNomeCli->text(), QStringLiteral("ANA SILVA"));
    w->BtnVis->click();
    EXPECT_EQ(vendas(), QList<qint64>({102, 103}));
    EXPECT_EQ(w->CurrencyEdit2->text(), QStringLiteral("122,50"));
    w->EdtCodCli->clear();
    digita(w->EdtCodCli, QStringLiteral("999"));
    // An unknown code puts the text in the name field. The list is then empty, and no message box
    // appears for it.
    EXPECT_EQ(w->EdtNomeCli->text(), QStringLiteral("Nunhum encontrado..."));
    w->BtnVis->click();
    EXPECT_TRUE(vendas().isEmpty());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(RelVendasTest, TheQuantitySoldReport) {
    w->EdtDataIni->setDate(QDate(2024, 3, 14));
    w->EdtDataFin->setDate(QDate(2024, 3, 16));
    w->Button2->click();
    ASSERT_EQ(relatorios.runs.size(), 1u);
    // This template is looked up in the installation folder, while RelVendas.fr3 comes from the
    // program folder.
    EXPECT_EQ(relatorios.runs[0].templatePath, templateInInstallFolder(QStringLiteral("RelProdutosVendidos.fr3")));
    const QString texto = relatorios.runs[0].text();
    // Largest quantity first; a product deleted since keeps its name.
    const QStringList ordem{QStringLiteral("SACOLA"), QStringLiteral("ARROZ 5KG"), QStringLiteral("LEITE 1L"),
                            QStringLiteral("FEIJAO 1KG")};
    // Each name must stand further on in the text than the one before. A missing name gives -1,
    // which is never greater than antes, so it fails as well.
    qsizetype antes = -1;
    for (const QString& nome : ordem) {
        const qsizetype em = texto.indexOf(nome);
        EXPECT_GT(em, antes) << nome.toStdString();
        antes = em;
    }
    EXPECT_THAT(texto.toStdString(), HasSubstr("13,000"));
    // The lines' values added up. It differs from the 144,50 that the sales report gives for the
    // same days, because that one adds up sales and not lines.
    EXPECT_THAT(texto.toStdString(), HasSubstr("146,50")); // 6,50 + 32 + 60 + 12 + 22 + 14

    w->CheckCli->click();
    digita(w->EdtCodCli, QString::number(ana));
    w->Button2->click();
    ASSERT_EQ(relatorios.runs.size(), 2u);
    // The client filter reaches this report too: SACOLA, first in the full report, is not among
    // this client's purchases.
    EXPECT_THAT(relatorios.runs[1].text().toStdString(), Not(HasSubstr("SACOLA")));
    EXPECT_THAT(relatorios.runs[1].text().toStdString(), HasSubstr("58,00"));
}

TEST_F(RelVendasTest, DeletingASaleAndItsLines) {
    // With the dates left at today, the list holds 102, 103, 104 and 106.
    w->BtnVis->click();
    clicaVenda(102);
    EXPECT_EQ(itens(), QStringList({QStringLiteral("CAFE 500G"), QStringLiteral("FEIJAO 1KG")}));

    // The first line; then the same line deleted at another station meanwhile.
    w->DBGrid2->setCurrentIndex(w->DBGrid2->model()->index(0, 0));
    // Taken before the delete, since afterwards the row is gone and the query stands on another
    // line.
    const qint64 doCafe = w->Q_Itens_Venda->field(u"COD_ITEM").toInt();
    // Questions are scripted before the action, because the box is answered while the call is
    // still running.
    boxes.expectQuestion(QStringLiteral("Confirma a exclusão do produto?"), Answer::Yes);
    w->ExcluirProduto1Click();
    // The preset answer is No, so pressing Enter by habit deletes nothing.
    EXPECT_EQ(boxes.shown()[0].defaultAnswer, Answer::No);
    EXPECT_EQ(boxes.last(), QStringLiteral("Produto excluida com sucesso!"));
    EXPECT_EQ(itens(), QStringList({QStringLiteral("FEIJAO 1KG")}));
    // The sale was worth 38,00; the coffee line was 3 x 8,00 = 24,00, which leaves 14,00.
    EXPECT_EQ(vendaGravada(102)[u"TOTAL"].toMoney(), vl("14"));
    // The 3 packs sold return to the stock of 30.
    EXPECT_EQ(estoque(cafe).toMoney(), vl("33"));
    // Deleting a line that is already gone has a result of its own instead of passing for a
    // success.
    EXPECT_EQ(VendasStore(db).excluiItem(doCafe), VendasStore::ExclusaoItem::JaExcluido);

    // The last line: the sale is worth 0 and its delete is offered.
    boxes.clear();
    boxes.expectQuestion(QStringLiteral("Confirma a exclusão do produto?"), Answer::Yes)
        .expectQuestion(QStringLiteral("A venda ficou sem produtos. Excluir a venda?"), Answer::Yes);
    // The list was reloaded after the first delete, so FEIJAO 1KG has moved up to row 0.
    w->DBGrid2->setCurrentIndex(w->DBGrid2->model()->index(0, 0));
    w->ExcluirProduto1Click();
    EXPECT_FALSE(existe(102));
    EXPECT_EQ(boxes.last(), QStringLiteral("Venda excluida com sucesso!"));
    EXPECT_EQ(vendas(), QList<qint64>({103, 104, 106}));

    // A whole sale from the list's pop-up menu.
    boxes.clear();
    // The row is looked up by sale number, since the deletes above have shifted the list.
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(vendas().indexOf(104), 0));
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão?"), Answer::Yes);
    w->ExcluirVenda1Click();
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Exclusão"));
    EXPECT_EQ(boxes.last(), QStringLiteral("Venda excluida com sucesso!"));
    EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("Informação"));
    EXPECT_FALSE(existe(104));
    EXPECT_EQ(estoque(leite).toMoney(), vl("3"));
    EXPECT_EQ(vendas(), QList<qint64>({103, 106}));
    // The summary follows the deletes: 75,00 at opening, now without sales 102 and 104.
    EXPECT_EQ(w->CurrencyEdit2->text(), QStringLiteral("25,00"));

    boxes.clear();
    // Answering No must leave the list as it is.
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão?"), Answer::No);
    w->ExcluirVenda1Click();
    EXPECT_EQ(vendas(), QList<qint64>({103, 106}));
}

TEST_F(RelVendasTest, AFailedLineDeleteChangesNothingAndSaysWhy) {
    w->BtnVis->click();
    clicaVenda(102);
    w->DBGrid2->setCurrentIndex(w->DBGrid2->model()->index(0, 0));
    // The server now refuses to delete a sale line and answers with this text, which the window
    // has to pass on to the user.
    db.execute(QStringLiteral("create trigger falha_na_exclusao before delete on itens_venda for each row "
                              "signal sqlstate '45000' set message_text = 'falha de teste'"));
    boxes.expectQuestion(QStringLiteral("Confirma a exclusão do produto?"), Answer::Yes);
    w->ExcluirProduto1Click();
    // Removed before the checks, so that a failed one cannot leave the table blocked for later
    // tests.
    db.execute(QStringLiteral("drop trigger falha_na_exclusao"));
    EXPECT_THAT(boxes.last().toStdString(), HasSubstr("Erro ao tentar esxluir o produto da venda!\n\nfalha de teste"));
    EXPECT_EQ(boxes.shown().back().icon, MessageBoxes::Icon::Error);
    // Total, lines and stock must all be as before: a delete that stops halfway may not leave one
    // of them changed.
    EXPECT_EQ(vendaGravada(102)[u"TOTAL"].toMoney(), vl("38"));
    EXPECT_EQ(linhasDe(102), 2);
    EXPECT_EQ(estoque(cafe).toMoney(), vl("30"));
}

TEST_F(RelVendasTest, TheSecondCopyOfAReceipt) {
    w->BtnVis->click();
    // The first of today's sales, 102, as the number on the receipt confirms.
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(0, 0));
    w->SegundaVia1Click();
    // No printer port is set yet, so nothing is printed and the message says so.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("IMPRESSORA NÃO ESTA ATIVA")});

    boxes.clear();
    // Set while the window is open: the port is read at each copy, not once when the window opens.
    RaizDeTeste::configuracao().writeString(QStringLiteral("Cupom"), QStringLiteral("porta"),
                                            QStringLiteral("c:\\temp\\ecf.txt"));
    w->SegundaVia1Click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("O cupom foi impresso com sucesso!")});
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("2ª via de cupom"));
    QFile ecf(raiz.path() + QStringLiteral("/temp/ecf.txt"));
    ASSERT_TRUE(ecf.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(ecf.readAll());
    EXPECT_THAT(texto.toStdString(), HasSubstr("15/03/2024, 18:00:00   DOC.000102"));
    EXPECT_THAT(texto.toStdString(), HasSubstr("3,000  X  8,00     24,00"));
    // 24,00 for the coffee and 14,00 for the beans.
    EXPECT_THAT(texto.toStdString(), HasSubstr("TOTAL CUPOM: R$ 38,00"));
}

// The client search stays open beside the window; its rows reach the client filter.
TEST_F(RelVendasTest, TheClientSearchIsNotWaitedFor) {
    // Unticking the box for all clients opens the client filter.
    w->CheckCli->click();
    w->BtnConsCli->click();
    // The search is a child of the report window, so it can be found and counted there without a
    // pointer to it.
    auto consultas = w->findChildren<TFrmConsClientes*>();
    ASSERT_EQ(consultas.size(), 1);
    EXPECT_TRUE(consultas[0]->isVisible());
    EXPECT_FALSE(consultas[0]->isModal());
    w->BtnConsCli->click(); // the same search comes forward
    EXPECT_EQ(w->findChildren<TFrmConsClientes*>().size(), 1);
    consultas[0]->ComboCons->setCurrentIndex(consultas[0]->ComboCons->findText(QStringLiteral("NOME")));
    consultas[0]->EdtCons->setText(QStringLiteral("ANA SILVA"));
    consultas[0]->BtnOK->click();
    // The result of the search goes straight into the filter, and the name is looked up from the
    // code.
    EXPECT_EQ(w->EdtCodCli->text(), QString::number(ana));
    EXPECT_EQ(w->EdtNomeCli->text(), QStringLiteral("ANA SILVA"));
    consultas[0]->EdtCons->setText(QStringLiteral("NINGUEM"));
    consultas[0]->BtnOK->click();
    // When nothing is found, the text lands in the code field, where a number is expected. The
    // filter must take that as no client and give an empty list, not the sales of all clients.
    EXPECT_EQ(w->EdtCodCli->text(), QStringLiteral("Nunhum encontrado..."));
    w->BtnVis->click();
    EXPECT_TRUE(vendas().isEmpty());
}

} // namespace
