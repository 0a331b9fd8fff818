// The credit control window: a client's open credit sales, their settlement into the
// user's till, and the receipt copy with the open balance.
#include "Clock.h"
#include "CupomRetaguarda.h"
#include "EditMoeda.h"
#include "RecordingPrinter.h"
#include "ScriptedMessageBoxes.h"
#include "UFrmControleCredito.h"
#include "Ubibliotecas.h"
#include "Udm.h"
#include "VendasStore.h"
#include "VendasTestSupport.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <gmock/gmock.h>

namespace {

using Answer = MessageBoxes::Answer;
using ::testing::HasSubstr;

// Drives the real credit window by typing, clicking and keys, then checks its fields, the scripted
// message boxes, the recorded print and the database rows. SetUp stores a client with three sales
// of form 2 and one of form 4 before it opens the window for the user MARIA. A test types the
// client's code to load the list, clicks rows to select sales and presses a button. Answers to
// questions must be queued before the click that asks them. The window works on the shared data
// module, so it is destroyed before the rest is taken down.
class ControleCreditoTest : public VendasBase {
protected:
    // The clock is replaced before the window exists, and the window is built last because it
    // takes the id of the user just stored. The sale dates are deliberately out of number order,
    // so a list sorted by date differs from one sorted by number.
    void SetUp() override {
        VendasBase::SetUp();
        setClock(&relogio);
        maria = usuario(QStringLiteral("MARIA"), 1);
        bia = cliente(QStringLiteral("BIA SOUZA"), "0", false, QStringLiteral("999.888.777-66"));
        cafe = produto(QStringLiteral("CAFE 500G"), "10", "0", "30");
        venda({201, QDate(2024, 3, 12), QTime(9, 0), bia, 2, "10"});
        linha(201, cafe, "1", "10");
        venda({202, QDate(2024, 3, 10), QTime(9, 0), bia, 2, "20"});
        linha(202, cafe, "2", "20");
        venda({203, QDate(2024, 3, 14), QTime(9, 0), bia, 2, "1230"});
        linha(203, cafe, "123", "1230");
        venda({204, QDate(2024, 3, 14), QTime(9, 0), bia, 4, "40"}); // the other credit code
        w = std::make_unique<TFrmControleCredito>(dm, static_cast<int>(maria));
        w->show();
    }
    // The window goes first, while the database and data module it uses are still there. The
    // trigger is dropped here so that a failed test can't leave it to break later settlements; "if
    // exists" covers the tests that never create it. The clock is reset because relogio dies with
    // the fixture.
    void TearDown() override {
        w.reset();
        db.execute(QStringLiteral("drop trigger if exists falha_na_baixa"));
        setClock(nullptr);
        VendasBase::TearDown();
    }
    // Sale numbers in the order of the query. A closed query gives an empty list, so an empty
    // result alone doesn't tell closed from open without rows.
    QList<qint64> lista() const {
        QList<qint64> n;
        if (w->Q_crediario->isActive())
            for (int i = 0; i < w->Q_crediario->recordCount(); ++i)
                n << w->Q_crediario->row(i)[u"cod_vendas"].toInt();
        return n;
    }
    // A click on the row of the sale; with Ctrl it joins the rows selected.
    void clica(qint64 venda, Qt::KeyboardModifiers teclas = {}) {
        // The position in the query is used as the grid row, which holds only while both have the
        // same order. A sale that isn't listed gives -1 and stops here; the assertion leaves this
        // helper, not the calling test.
        const int linha = lista().indexOf(venda);
        ASSERT_GE(linha, 0);
        QTableView* g = w->DBGrid1;
        // visualRect is in viewport coordinates, so the click must go to the viewport and not to
        // the grid itself.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, teclas, g->visualRect(g->model()->index(linha, 0)).center());
    }
    // Sorted by amount, so that tests can index the rows whatever order they were inserted in.
    Db::ResultSet recebidas() {
        return db.select(QStringLiteral("select * from contasrecebidas order by contaRecebida"));
    }

    // The settlement date expected in the tests, 2024-03-15, comes from here and not from the
    // machine's date.
    FixedClock relogio{QDateTime(QDate(2024, 3, 15), QTime(18, 0))};
    ScriptedMessageBoxes boxes;
    TDmDados dm;
    // Declared after dm and boxes, so that even without the reset in TearDown it would be
    // destroyed before them.
    std::unique_ptr<TFrmControleCredito> w;
    qint64 maria = 0, bia = 0, cafe = 0;
};

TEST_F(ControleCreditoTest, AClientsOpenCreditSales) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Controle de Crediário"));
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("0,00"));
    EXPECT_FALSE(w->Q_crediario->isActive());
    digita(w->EdtCodcLI, QString::number(bia));
    EXPECT_EQ(w->EdtNomecli->text(), QStringLiteral("BIA SOUZA"));
    // Oldest sale first: 10, 12 and 14 March.
    EXPECT_EQ(lista(), QList<qint64>({202, 201, 203}));
    // 20 + 10 + 1230 = 1260; the 40 of sale 204 stays out.
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("1.260,00"));
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("20,00")); // the first row's
    clica(203);
    // The amount of one sale has no thousands separator, unlike the total above.
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("1230,00"));
    EXPECT_EQ(w->spCodVenda, 203);

    w->EdtCodcLI->clear();
    digita(w->EdtCodcLI, QStringLiteral("abc"));
    // An unknown code must also forget sale 203, clicked before, or the buttons would still act on
    // the former client's sale.
    EXPECT_EQ(w->EdtNomecli->text(), QStringLiteral("NÃO ENCONTRADO"));
    EXPECT_TRUE(lista().isEmpty());
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->spCodVenda, 0);
    // No client loaded: the buttons do nothing.
    w->BitBtn1->click();
    w->BitBtn2->click();
    w->BitBtn3->click();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(recebidas().size(), 0);
}

TEST_F(ControleCreditoTest, SettlingTheSelectedSalesAndThenAll) {
    digita(w->EdtCodcLI, QString::number(bia));
    // The first row's amount is already shown, but that doesn't count as a selection.
    w->BitBtn1->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Selecione ao menos uma venda!")});
    EXPECT_EQ(recebidas().size(), 0);

    boxes.clear();
    clica(202);
    clica(203, Qt::ControlModifier);
    // The box is answered inside the click, so the answer has to be waiting by then.
    boxes.expectQuestion(QStringLiteral("Deseja realmente realizar a baixa da venda?"), Answer::Yes);
    w->BitBtn1->click();
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Baixa de venda"));
    EXPECT_EQ(boxes.shown()[0].defaultAnswer, Answer::No);
    EXPECT_EQ(boxes.last(), QStringLiteral("A venda foi pagas com sucesso!"));
    EXPECT_EQ(boxes.shown().back().icon, MessageBoxes::Icon::Question);
    Db::ResultSet r = recebidas();
    // Stops the test here if a row is missing, since the rows are indexed next.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.rows[0][u"contaRecebida"].toMoney(), vl("20"));
    EXPECT_EQ(r.rows[1][u"contaRecebida"].toMoney(), vl("1230"));
    EXPECT_EQ(r.rows[0][u"usuario"].toString(), QStringLiteral("MARIA"));
    EXPECT_EQ(r.rows[0][u"idUsuario"].toInt(), maria);
    EXPECT_EQ(r.rows[0][u"data"].toString(), QStringLiteral("2024-03-15"));
    // The list and total are refreshed by the settlement: 1260 - 20 - 1230 = 10.
    EXPECT_EQ(lista(), QList<qint64>({201}));
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("10,00"));
    // The list was run again: nothing is selected any more.
    boxes.clear();
    w->BitBtn1->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Selecione ao menos uma venda!")});

    boxes.clear();
    boxes.expectQuestion(QStringLiteral("Deseja realmente realizar a baixa de todas as venda?"), Answer::Yes);
    // Settling the whole list needs no selected row.
    w->BitBtn2->click();
    EXPECT_EQ(boxes.last(), QStringLiteral("Todas as vendas foram pagas com sucesso!"));
    // The two rows from before plus the 10 of sale 201.
    EXPECT_EQ(recebidas().size(), 3);
    EXPECT_TRUE(lista().isEmpty());
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("0,00"));
    EXPECT_EQ(vendaGravada(204)[u"ESTADO"].toString(), QStringLiteral("L")); // not a sale of this list
}

TEST_F(ControleCreditoTest, AFailedSettlementWritesNothingAndSaysWhy) {
    digita(w->EdtCodcLI, QString::number(bia));
    // Only the 10 of sale 201 is rejected; the 20 and the 1230 would be accepted. Finding no rows
    // afterwards therefore shows that the whole settlement was undone, not just the failing sale.
    db.execute(QStringLiteral("create trigger falha_na_baixa before insert on contasrecebidas for each row "
                              "begin if new.contaRecebida = 10 then signal sqlstate '45000' set message_text = "
                              "'falha de teste'; end if; end"));
    boxes.expectQuestion(QStringLiteral("Deseja realmente realizar a baixa de todas as venda?"), Answer::Yes);
    w->BitBtn2->click();
    // A substring match, because the database layer may put more text around the trigger's
    // message.
    EXPECT_THAT(boxes.last().toStdString(), HasSubstr("Erro ao realizar a baixa da venda!\n\nfalha de teste"));
    EXPECT_EQ(boxes.shown().back().icon, MessageBoxes::Icon::Error);
    EXPECT_EQ(recebidas().size(), 0);
    EXPECT_EQ(lista(), QList<qint64>({202, 201, 203}));
}

// The copy of the sale last clicked, with the client's whole open balance to pay; a
// printer that fails is reported by the window.
TEST_F(ControleCreditoTest, TheReceiptCopyOfTheClickedSale) {
    // Set before the first click on the print button; the print expected below is a canvas one.
    RaizDeTeste::configuracao().writeInteger(QStringLiteral("Cupom"), QStringLiteral("TipoCupo"), 1);
    RecordingPrinter impressora;
    digita(w->EdtCodcLI, QString::number(bia));
    w->BitBtn3->click(); // nothing clicked yet
    EXPECT_TRUE(impressora.prints.empty());
    clica(201);
    w->BitBtn3->click();
    VendasStore store(db);
    // The balance passed is the client's 1.260,00, not the 10 of the clicked sale. Since the
    // expected lines come from the same builder the window should use, the equality checks the
    // data handed over, and the two substring checks below pin the content itself.
    const QStringList esperadas =
        MontaCupomCredito(40, store.empresaDoCupom(), *store.vendaDoCupom(201), QStringLiteral("1.260,00"));
    ASSERT_EQ(impressora.prints.size(), 1u);
    EXPECT_TRUE(impressora.prints[0].canvas);
    EXPECT_EQ(impressora.prints[0].lines, esperadas);
    // The memo holds the same lines as the printed copy.
    EXPECT_EQ(w->Memo2->toPlainText(), esperadas.join(u'\n'));
    EXPECT_THAT(esperadas.join(u'\n').toStdString(), HasSubstr("CPF: 999.888.777-66"));
    EXPECT_THAT(esperadas.join(u'\n').toStdString(), HasSubstr("TOTAL A PAGAR: R$               1.260,00"));
    EXPECT_TRUE(boxes.shown().empty());

    // Sale 201 is still the one clicked, so the same button prints again and only the printer's
    // result differs.
    impressora.fail = true;
    w->BitBtn3->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("impressora desligada")});
    EXPECT_EQ(boxes.shown()[0].icon, MessageBoxes::Icon::Error);
}

TEST_F(ControleCreditoTest, ClosingTheWindowClosesTheSharedClientQuery) {
    // Opened by the test itself, so that finding it closed at the end can only be the window's
    // doing.
    dm.QConsCliente.setSql(TDmDados::kQConsCliente);
    dm.QConsCliente.open();
    digita(w->EdtCodcLI, QString::number(bia));
    // Escape closes the window without deleting it: w still owns the object, which is why it can
    // be questioned afterwards.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(dm.QConsCliente.isActive());
    EXPECT_FALSE(w->Q_crediario->isActive());
}

} // namespace
