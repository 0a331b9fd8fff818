// The closing panel of the sales screen driven by its keys: customer, payment method,
// discount, amount received, the two ways of finishing a sale, and its receipt.
#include "ConfiguracaoCupom.h"
#include "DbConnection.h"
#include "FaultProxy.h"
#include "ServerWatch.h"
#include "IniFile.h"
#include "NumberFormat.h"
#include "Paths.h"
#include "PosTestSupport.h"
#include "Teclado.h"
#include "RecordingPrinter.h"
#include "SaleStore.h"
#include "TRectangle.h"
#include "UDm.h"
#include "UFrmConsCliente.h"
#include "UFrmConsPagamentos.h"
#include "UVendas.h"
#include "untImpressao.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>
#include <thread>

using namespace Pellion;

namespace {

using Answer = MessageBoxes::Answer;

// One line of a sale as it is typed at the screen. Quantities are text with a decimal comma, such
// as "2,5", and neither pointer may be null because openSaleWith reads the first character of the
// quantity.
struct Item {
    const char* barcode;
    const char* quantity; // empty: 1
};

// Fixture for the closing panel. It drives a real sales window with keys and clicks, queues the
// answers to its questions in boxes, and then reads the result through db, which is a separate
// connection from the window's own dm. The sale table is emptied before each test, which is why
// the tests can name their sales as 1 and 2.
class FechamentoTest : public PosTest {
protected:
    // The base class comes first because db is used right after it, and the window comes last so
    // that it opens on tables already in their starting state.
    void SetUp() override {
        PosTest::SetUp();
        for (const char* table : {"produto", "vendas", "itens_venda"})
            db.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(table)));
        // Run here as well as in TearDown, so that rows left behind by a run that ended abruptly
        // do not reach this test.
        cleanUp();
        w = std::make_unique<TFrmVendas>(dm, TFrmVendas::Criacao::SemLogin);
    }
    // The reverse of SetUp: the window goes before the rows it may be showing are changed, and the
    // base class goes last because cleanUp still needs db. Products and sales stay in the tables
    // until the next SetUp deletes them.
    void TearDown() override {
        w.reset();
        cleanUp();
        PosTest::TearDown();
    }
    // The seed rows the other tests rely on, as they were.
    void cleanUp() {
        // Customer 1 is the seeded CONSUMIDOR FINAL that most sales here are made to, so it is
        // kept and just has its limits put back to zero.
        db.execute(QStringLiteral("delete from cliente where COD_CLI <> 1"));
        db.execute(QStringLiteral("update cliente set LIMITE_CLI = 0, LIMITE_DISPONIVEL = 0 where COD_CLI = 1"));
        // Codes 1 to 4 are seeded methods. A test that adds a method must give it a code above 4,
        // or it would outlive the test.
        db.execute(QStringLiteral("delete from formas_pagamento where CODIGO > 4"));
        // The receipt test writes its own company name, address and message into this row, and
        // they would otherwise be printed by later tests.
        db.execute(QStringLiteral("update empresa set FANTASIA_EMP = 'MINHA EMPRESA', TEL_EMP = NULL, CNPJ_EMP = NULL, "
                                  "END_EMP = NULL, MENSAGEM = NULL where COD_EMP = 1"));
    }

    // Adds a product and returns its code, the key that stockOf takes. Amounts are text with a
    // decimal comma. A promotion of "0" means that the retail price applies, and controlled "N"
    // means that a sale leaves the stock as it is.
    qint64 product(const QString& barcode, const char* stock, const char* controlled, const char* retail,
                   const char* promotion = "0", const char* cost = "0", const char* active = "S") {
        return insertProduct(db, barcode, stock, controlled, retail, promotion, cost, active);
    }
    // Adds a customer and returns its code. By default the available credit is null, and then the
    // limit itself is what can be spent: with a limit of "100", a credit sale of 80 leaves
    // creditOf at 20. Pass a value for available to start from a balance that differs from the
    // limit.
    qint64 customer(const QString& name, const char* limit, const char* controlled = "S",
                    const Db::Value& available = Db::Value::null()) {
        return static_cast<qint64>(
            db.execute(QStringLiteral("insert into cliente (NOME_CLI, COD_CLA, ATIVO_CLI, DATACADASTRO_CLI, CPF_CLI, "
                                      "IMP_SALDO_PENDENTE_CLI, CONTROLAR_LIMITE, LIMITE_CLI, LIMITE_DISPONIVEL) "
                                      "values (:N, 1, 'S', '2024-01-01', '123.456.789-09', 'N', :C, :L, :D)"),
                       {{"N", name}, {"C", QString::fromLatin1(controlled)}, {"L", m(limit)}, {"D", available}})
                .insertId);
    }
    // Adds a payment method. tVenda is a percentage put on top of the sale, so "5" turns 100,00
    // into 105,00. tCartao decides what lands in TAXACARTAO, as the cases of
    // SurchargeDiscountAndCardFee show.
    void method(int code, const QString& name, const char* tVenda, const char* tCartao, int descontar = 0) {
        db.execute(QStringLiteral("insert into formas_pagamento (CODIGO, DESCRICAO, t_cartao, t_venda, DESCONTAR_CLI) "
                                  "values (:C, :D, :TC, :TV, :DC)"),
                   {{"C", code}, {"D", name}, {"TC", m(tCartao)}, {"TV", m(tVenda)}, {"DC", descontar}});
    }
    // Reads the stored row of a sale. The row exists from the moment the sale is opened, as a
    // placeholder whose COD_FPGTO is 0, so a COD_FPGTO of 0 is how the tests tell that a sale has
    // not been finished. The row must exist, since the first result is taken without a check.
    Db::Row sale(qint64 number) {
        return db.select(QStringLiteral("select * from vendas where COD_VENDAS = :N"), {{"N", number}}).rows.at(0);
    }
    // Reads one amount from one row. The statement has to bind its key as :K and return the column
    // called name.
    Money column(const char* sql, qint64 key, const char16_t* name) {
        return db.select(QString::fromLatin1(sql), {{"K", key}}).rows.at(0)[QStringView(name)].toMoney();
    }
    Money stockOf(qint64 cod) { return column("select QUANT_ESTOQ from produto where COD_PRO = :K", cod, u"QUANT_ESTOQ"); }
    // Goes through the program's own credit rule instead of reading LIMITE_DISPONIVEL, because
    // that column may be null, as customer() leaves it by default.
    Money creditOf(qint64 cod) {
        return SaleStore::availableCredit(
            db.select(QStringLiteral("select * from cliente where COD_CLI = :K"), {{"K", cod}}).rows.at(0));
    }
    // Counts the lines of all sales together, so after two sales of one product each the answer is
    // 2.
    int lines() { return db.select(QStringLiteral("select * from itens_venda")).size(); }
    // Asks the application, not the window, so it can be true just while the window is active.
    // That is why openSaleWith waits for activation first.
    bool focusIn(QWidget* widget) const { return QApplication::focusWidget() == widget; }

    // The checks made when a field is left run once the focus has moved.
    static void settle() {
        // Several passes, so that work queued by a handler during one pass has a chance to run
        // before the test looks at the screen.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Sends the key straight to the widget, whether or not it holds the focus. Message boxes come
    // up while the key is being handled, so the answers have to be queued with expectQuestion
    // before this is called.
    void press(QWidget* widget, Qt::Key key = Qt::Key_Return) {
        QTest::keyClick(widget, key);
        settle();
    }
    // A sale with these items, and the closing panel shown.
    void openSaleWith(std::initializer_list<Item> items) {
        w->show();
        // Focus checks mean nothing in a window that is not active. A failed ASSERT here leaves
        // this helper and not the test that called it, so a test goes on with its own checks after
        // the failure is recorded.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(w.get(), Qt::Key_F2);
        ASSERT_TRUE(w->VendaAberta);
        for (const Item& item : items) {
            // The barcode is typed and confirmed, then the quantity. The Enter on the quantity is
            // what puts the line in the cart, even when the quantity was left at its default.
            QTest::keyClicks(w->mskCodigo, QString::fromLatin1(item.barcode));
            QTest::keyClick(w->mskCodigo, Qt::Key_Return);
            // An empty quantity is not typed at all, which leaves the field's own value of 1,000.
            if (*item.quantity)
                Teclado::pessoa(QString::fromLatin1(item.quantity), w->mskQuantidade);
            QTest::keyClick(w->mskQuantidade, Qt::Key_Return);
        }
        // Each item must have become a line of its own. A barcode that was not accepted stops the
        // helper here, before the panel is opened on a smaller sale.
        ASSERT_EQ(w->cdsitensVendas.size(), static_cast<int>(items.size()));
        press(w->mskCodigo, Qt::Key_F4);
        ASSERT_TRUE(w->PNL_Fechamento->isVisible());
    }
    // Customer and payment method, each with Enter.
    void choose(const QString& cliente, const QString& forma) {
        // Typing adds to what the field already holds. A test that comes back to a field with a
        // code in it has to clear or select it first.
        QTest::keyClicks(w->EDT_Cliente, cliente);
        press(w->EDT_Cliente);
        QTest::keyClicks(w->EDT_CondPagto, forma);
        press(w->EDT_CondPagto);
    }
    // Then the discount, typed as cents, with Enter.
    void fill(const QString& cliente, const QString& forma, const QString& desconto = QString()) {
        choose(cliente, forma);
        // The digits are cents, so "250" is a discount of 2,50. Without a discount the Enter is
        // still sent, because that is what moves on from the field to the amount received, or to
        // the date button for a credit sale.
        if (!desconto.isEmpty())
            QTest::keyClicks(w->EdtDesconto, desconto);
        press(w->EdtDesconto);
    }
    // Pays at once with the amount typed, answering the finishing question and the
    // print question.
    void pay(const QString& recebido, bool imprime = false) {
        // Digits are cents here too: "9500" is 95,00. The amount must cover the total, or the
        // screen shows a refusal and neither of the queued questions is asked.
        QTest::keyClicks(w->edtRecebido, recebido);
        // Both answers are queued in the order of the questions, before the key that raises them,
        // since the Enter below does not come back until the boxes have been answered.
        boxes.expectQuestion(QStringLiteral("Deseja finaliza a venda?"), Answer::Yes);
        boxes.expectQuestion(QStringLiteral("Deseja imprimir o cumpom?"), imprime ? Answer::Yes : Answer::No);
        press(w->edtRecebido);
    }
    // The number as the screen shows it, so "00001" gives 1. Tests that need it after the finish
    // read it beforehand, while the sale is still on the screen.
    qint64 number() const { return w->spCodVenda->text().toLongLong(); }
    // The signs of a free till taken together: no open sale, the free notice, the panel hidden, an
    // empty cart, a zero total and the barcode box disabled. As it gives a single answer, a
    // failure does not say which of them was wrong.
    bool noSale() const {
        return !w->VendaAberta && w->lbAvisos->text() == QStringLiteral("CAIXA LIVRE") && w->PNL_Fechamento->isHidden() &&
               w->cdsitensVendas.isEmpty() && w->EdtTotal->text() == QStringLiteral("0,00") && !w->rectCodB->isEnabled();
    }

    // Declared ahead of dm and w, so it is in place before they are made and is still there while
    // they are destroyed.
    OwnRoot root_;
    // The window's side of the database. Because it has its own connection, a test can cut or
    // redirect dm.ConexaoA and still read what was really stored through db.
    TDmDados dm{TestDatabase::settings()};
    // Held by pointer so that SetUp can build the window after the tables are emptied and TearDown
    // can drop it before they are restored.
    std::unique_ptr<TFrmVendas> w;
};

// Walks through the ways of showing and hiding the panel. Hiding drops the discount and puts the
// total back, but keeps the customer and the payment method for the next time it is shown.
TEST_F(FechamentoTest, ThePanelShowsTheSaleAndHidesKeepingWhatWasTyped) {
    product("111", "10", "S", "37,5");
    openSaleWith({{"111", ""}});
    EXPECT_EQ(w->Label20->text(), QStringLiteral("   Finalizar Venda"));
    EXPECT_EQ(w->lbAvisos->text(), QStringLiteral("FINALIZANDO VENDA"));
    EXPECT_EQ(w->edtSubToltal->text(), QStringLiteral("37,50"));
    EXPECT_EQ(w->edtTotalCom->text(), QStringLiteral("37,50"));
    EXPECT_EQ(w->EdtDesconto->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(focusIn(w->EDT_Cliente));
    EXPECT_EQ(w->EDT_Cliente->placeholderText(), QStringLiteral("0"));
    EXPECT_EQ(w->EDT_Cliente->toolTip(), QStringLiteral("F3 - Buscar Cliente"));
    EXPECT_EQ(w->EDT_CondPagto->toolTip(), QStringLiteral("F3 - Buscar Forma de Pagamento"));
    EXPECT_TRUE(w->DateRecebimento->isHidden());
    EXPECT_TRUE(w->BtnDateRecebimento->isHidden());
    EXPECT_EQ(w->DateRecebimento->date(), kDia);
    EXPECT_TRUE(w->edtAdicional->isHidden());
    EXPECT_TRUE(w->EdtLimitCli->isHidden());

    // The discount of 2,50 takes the total from 37,50 to 35,00. The names beside the codes are
    // filled in along the way.
    fill(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("250"));
    EXPECT_EQ(w->lbCliente->text(), QStringLiteral("CONSUMIDOR FINAL"));
    EXPECT_EQ(w->Lbfp->text(), QStringLiteral("DINHEIRO"));
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("35,00"));
    EXPECT_TRUE(focusIn(w->edtRecebido));

    // F4 hides it (here from the received field: the focus goes to the barcode).
    press(w->edtRecebido, Qt::Key_F4);
    EXPECT_TRUE(w->PNL_Fechamento->isHidden());
    // F4 brings back the notice with the sale number, while Esc further down leaves the notice
    // without it.
    EXPECT_EQ(w->lbAvisos->text(), QStringLiteral("00001 - CAIXA OCUPADO"));
    EXPECT_EQ(w->EdtDesconto->text(), QStringLiteral("0,00"));
    // The discount went with the panel, so the total is the full 37,50 again.
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("37,50"));
    EXPECT_TRUE(focusIn(w->mskCodigo));

    // Shown again, the customer and the method are still there.
    press(w->mskCodigo, Qt::Key_F4);
    EXPECT_TRUE(w->PNL_Fechamento->isVisible());
    EXPECT_EQ(w->EDT_Cliente->text(), QStringLiteral("1"));
    EXPECT_EQ(w->Lbfp->text(), QStringLiteral("DINHEIRO"));

    // Esc hides it whatever the answer; a click on the sale total as well.
    boxes.expectQuestion(QStringLiteral("Deseja fechar a tela de vendas?"), Answer::No);
    // The answer is No, so the window stays open, and yet the panel has already been hidden.
    press(w->EDT_Cliente, Qt::Key_Escape);
    EXPECT_TRUE(w->PNL_Fechamento->isHidden());
    EXPECT_EQ(w->lbAvisos->text(), QStringLiteral("CAIXA OCUPADO"));
    QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
    settle();
    EXPECT_TRUE(w->PNL_Fechamento->isVisible());
    QTest::mouseClick(w->EdtTotal, Qt::LeftButton);
    settle();
    EXPECT_TRUE(w->PNL_Fechamento->isHidden());
    EXPECT_TRUE(focusIn(w->mskCodigo));
    // The question raised by Esc is the one box of the whole test: F4 and the clicks hide the
    // panel without asking.
    EXPECT_EQ(boxes.shown().size(), 1u);
}

// Tries the same wrong codes first in the customer field and then in the payment field. Each must
// be refused on Enter with the field's own message, and the focus must stay where it was.
TEST_F(FechamentoTest, CustomerAndMethodMustBeCodesThatExist) {
    product("111", "10", "S", "10");
    openSaleWith({{"111", ""}});
    struct Case {
        const char* typed;
        const char* name; // what the name field shows
    };
    // "0" is looked up like other codes and not found, an empty field shows no name, and "1x"
    // shows that the whole text has to be a code: reading just its leading digit would wrongly
    // find customer 1.
    const Case refused[] = {{"", ""}, {"0", "Nada foi encontrado..."}, {"999", "Nada foi encontrado..."},
                            {"1x", "Nada foi encontrado..."}};
    const QString informeCliente = QStringLiteral("Por favor informe o cliente para a venda!");
    const QString informeForma = QStringLiteral("Por favor informe a forma de pagamento para a venda!");
    for (const Case& c : refused) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        w->EDT_Cliente->clear();
        // The name is cleared by hand so that the text of the previous case cannot pass for this
        // one's.
        w->lbCliente->clear();
        QTest::keyClicks(w->EDT_Cliente, QString::fromLatin1(c.typed));
        // Checked before Enter: the name follows the typing, and the message comes when the field
        // is confirmed.
        EXPECT_EQ(w->lbCliente->text(), QString::fromUtf8(c.name));
        press(w->EDT_Cliente);
        EXPECT_EQ(boxes.texts(), QStringList{informeCliente});
        EXPECT_TRUE(focusIn(w->EDT_Cliente));
    }
    // A valid customer goes in before the payment cases, so that the message they raise can be
    // about the payment method alone.
    w->EDT_Cliente->clear();
    QTest::keyClicks(w->EDT_Cliente, QStringLiteral("1"));
    press(w->EDT_Cliente);
    for (const Case& c : refused) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        w->EDT_CondPagto->clear();
        w->Lbfp->clear();
        QTest::keyClicks(w->EDT_CondPagto, QString::fromLatin1(c.typed));
        EXPECT_EQ(w->Lbfp->text(), QString::fromUtf8(c.name));
        press(w->EDT_CondPagto);
        EXPECT_EQ(boxes.texts(), QStringList{informeForma});
        EXPECT_TRUE(focusIn(w->EDT_CondPagto));
    }
    // A method typed with a leading zero is that method.
    boxes.clear();
    w->EDT_CondPagto->clear();
    QTest::keyClicks(w->EDT_CondPagto, QStringLiteral("01"));
    press(w->EDT_CondPagto);
    EXPECT_EQ(w->Lbfp->text(), QStringLiteral("DINHEIRO"));
    EXPECT_TRUE(focusIn(w->EdtDesconto));
    EXPECT_TRUE(boxes.shown().empty());
    // None of the codes accepted or refused has finished the sale; its row is still the
    // placeholder.
    EXPECT_EQ(sale(number())[u"COD_FPGTO"].toInt(), 0);
}

// Sells the same product of 100,00 with two methods that both add 5%, and differ just in t_cartao,
// to see what reaches the screen and what is stored.
TEST_F(FechamentoTest, SurchargeDiscountAndCardFee) {
    struct Case {
        int code;
        const char* tCartao;
        const char* fee; // TAXACARTAO
    };
    // The stored fee is 5 when t_cartao is 2, and 0 when t_cartao is 0. So the figure kept is the
    // 5 of the surcharge and not the 2, and t_cartao decides whether it is kept.
    const Case cases[] = {{7, "2", "5"}, {8, "0", "0"}};
    product("111", "100", "S", "100");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        method(c.code, QStringLiteral("CARTAO %1").arg(c.code), "5", c.tCartao);
        openSaleWith({{"111", ""}});
        fill(QStringLiteral("1"), QString::number(c.code));
        EXPECT_EQ(w->edtAdicional->text(), QStringLiteral("5,00"));
        for (QLineEdit* e : {w->EdtTotal, w->edtSubToltal, w->edtTotalCom})
            EXPECT_EQ(e->text(), QStringLiteral("105,00")) << e->objectName().toStdString();

        // Back in the discount: a digit that would take the discount above the total
        // before the discount is not taken, so no total below zero is ever shown.
        w->EdtDesconto->setFocus();
        // The total after each digit is collected, and not just the last one, because the rule has
        // to hold at each step of the typing.
        QStringList totais;
        for (const QString& digito : QString::fromLatin1("105011").split(QString(), Qt::SkipEmptyParts)) {
            QTest::keyClicks(w->EdtDesconto, digito);
            totais << w->EdtTotal->text();
        }
        EXPECT_EQ(w->EdtDesconto->text(), QStringLiteral("10,50"));
        // The discount runs 0,01, 0,10, 1,05 and 10,50, giving 104,99 down to 94,50. The fifth
        // digit would make it 105,01, above the 105,00 of the sale, so it is dropped, and so is
        // the sixth.
        EXPECT_EQ(totais, (QStringList{QStringLiteral("104,99"), QStringLiteral("104,90"), QStringLiteral("103,95"),
                                       QStringLiteral("94,50"), QStringLiteral("94,50"), QStringLiteral("94,50")}));
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_TRUE(focusIn(w->EdtDesconto));

        w->EdtDesconto->selectAll();
        // With the text selected the digits start a new amount: 10,00, and not a continuation of
        // 10,50.
        QTest::keyClicks(w->EdtDesconto, QStringLiteral("1000")); // over the selected text
        EXPECT_EQ(w->EdtDesconto->text(), QStringLiteral("10,00"));
        press(w->EdtDesconto);
        EXPECT_TRUE(focusIn(w->edtRecebido));
        EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("95,00"));
        EXPECT_EQ(w->edtTotalCom->text(), QStringLiteral("95,00"));
        // The subtotal keeps the surcharge but not the discount, so it stays at 105,00 while the
        // total goes down to 95,00.
        EXPECT_EQ(w->edtSubToltal->text(), QStringLiteral("105,00"));
        // Above 4: like cash, the change row shown and Enter in the received field.
        EXPECT_TRUE(w->Rectangle9->isVisible());
        const qint64 n = number();
        // Exactly the total, so that the change stored below is zero.
        pay(QStringLiteral("9500"));
        const Db::Row row = sale(n);
        EXPECT_EQ(row[u"TOTAL"].toMoney(), m("95"));
        EXPECT_EQ(row[u"DESCONTO"].toMoney(), m("10"));
        EXPECT_EQ(row[u"TAXACARTAO"].toMoney(), m(c.fee));
        EXPECT_EQ(row[u"COD_FPGTO"].toInt(), c.code);
        // Methods above 4 store no days to receive at all, unlike cash, which stores a zero.
        EXPECT_TRUE(row[u"DIAS_RECEBER"].isNull());
        EXPECT_EQ(row[u"TROCO"].toMoney(), m("0"));
        EXPECT_TRUE(noSale());
        // The next case expects no box before its own questions, so the ones of this sale are
        // forgotten.
        boxes.clear();
    }
}

// Takes one cash sale through a short amount, a No to the finishing question and finally a Yes,
// then checks each stored column and that the screen is ready for the next customer.
TEST_F(FechamentoTest, CashGivesChangeAndResetsTheScreen) {
    const qint64 cod = product("111", "10", "S", "37,5");
    openSaleWith({{"111", ""}});
    // The value of this box is stored as the seller, COD_VENDEDOR.
    w->Spin->setValue(3);
    fill(QStringLiteral("1"), QStringLiteral("1"));
    QTest::keyClicks(w->edtRecebido, QStringLiteral("3000"));
    // 30,00 received for 37,50 shows as a negative change, and the Enter that follows is refused
    // without any question.
    EXPECT_EQ(w->edtTroco->text(), QStringLiteral("-7,50"));
    press(w->edtRecebido);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("O valor recebdo é menor que o valor da venda, Por favor corrigir!")});
    EXPECT_TRUE(focusIn(w->edtRecebido));
    EXPECT_EQ(sale(1)[u"COD_FPGTO"].toInt(), 0);

    // No to the question: nothing either.
    w->edtRecebido->selectAll();
    QTest::keyClicks(w->edtRecebido, QStringLiteral("5000"));
    EXPECT_EQ(w->edtRecebido->text(), QStringLiteral("50,00"));
    EXPECT_EQ(w->edtTroco->text(), QStringLiteral("12,50"));
    // Just one answer is queued: after a No the screen does not go on to ask about printing.
    boxes.expectQuestion(QStringLiteral("Deseja finaliza a venda?"), Answer::No);
    press(w->edtRecebido);
    EXPECT_EQ(sale(1)[u"COD_FPGTO"].toInt(), 0);
    EXPECT_TRUE(w->PNL_Fechamento->isVisible());

    boxes.expectQuestion(QStringLiteral("Deseja finaliza a venda?"), Answer::Yes);
    boxes.expectQuestion(QStringLiteral("Deseja imprimir o cumpom?"), Answer::No);
    press(w->edtRecebido);
    const Db::Row row = sale(1);
    EXPECT_EQ(row[u"COD_FPGTO"].toInt(), 1);
    EXPECT_EQ(row[u"COD_CLIENTE"].toInt(), 1);
    EXPECT_EQ(row[u"COD_VENDEDOR"].toInt(), 3);
    EXPECT_EQ(row[u"TOTAL"].toMoney(), m("37,5"));
    EXPECT_EQ(row[u"DESCONTO"].toMoney(), m("0"));
    EXPECT_EQ(row[u"TAXACARTAO"].toMoney(), m("0"));
    EXPECT_EQ(row[u"DIAS_RECEBER"].toInt(), 0);
    // Checked beside the zero because a null means something else here: it is what the card
    // methods above 4 store.
    EXPECT_FALSE(row[u"DIAS_RECEBER"].isNull());
    // 50,00 received less 37,50.
    EXPECT_EQ(row[u"TROCO"].toMoney(), m("12,5"));
    EXPECT_EQ(row[u"DATA"].toDate(), kDia);
    EXPECT_EQ(row[u"HORA"].toTime(), QTime(10, 30));
    EXPECT_EQ(row[u"OBS"].toString(), QString());
    EXPECT_EQ(row[u"ESTADO"].toString(), QStringLiteral("L"));
    EXPECT_EQ(stockOf(cod), m("9"));

    EXPECT_TRUE(noSale());
    for (QLineEdit* e : {w->EDT_Cliente, w->EDT_CondPagto, w->mskCodigo})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    // The element type is spelled out so that the list does not depend on these members being
    // declared with one and the same class.
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{w->EdtDesconto, w->edtRecebido, w->edtTroco, w->edtValorUni, w->edtTotalItem})
        EXPECT_EQ(e->text(), QStringLiteral("0,00")) << e->objectName().toStdString();
    EXPECT_TRUE(w->lbCliente->text().isEmpty());
    EXPECT_TRUE(w->Lbfp->text().isEmpty());
    EXPECT_EQ(w->mskQuantidade->text(), QStringLiteral("1,000"));

    // The next sale takes the next number.
    QTest::keyClick(w.get(), Qt::Key_F2);
    EXPECT_EQ(w->lbAvisos->text(), QStringLiteral("00002 - CAIXA OCUPADO"));
}

// Method 2 sells on credit. The customer's credit is tested in two places, on leaving the payment
// field and again at the finish, and each has a message of its own; the test reaches both.
TEST_F(FechamentoTest, CreditSalesStayWithinTheAvailableCredit) {
    product("111", "100", "S", "80");
    // A limit of 50,00 against a sale of 80,00, so the first attempt has to fail.
    const qint64 ana = customer(QStringLiteral("ANA"), "50");
    const QString refused = QStringLiteral("O limite do cliente é menor do que o valor da venda!");

    openSaleWith({{"111", ""}});
    choose(QString::number(ana), QStringLiteral("2"));
    EXPECT_EQ(boxes.texts(), QStringList{refused});
    EXPECT_TRUE(focusIn(w->EDT_Cliente));

    // With a limit of 100,00 (read again with the code) the sale passes.
    boxes.clear();
    // Changed behind the screen's back. The panel holds the old figure until the code is typed
    // again, which is why the field is cleared and refilled next.
    db.execute(QStringLiteral("update cliente set LIMITE_CLI = 100 where COD_CLI = :C"), {{"C", ana}});
    w->EDT_Cliente->clear();
    QTest::keyClicks(w->EDT_Cliente, QString::number(ana));
    EXPECT_EQ(w->EdtLimitCli->text(), QStringLiteral("100,00"));
    press(w->EDT_Cliente);
    press(w->EDT_CondPagto);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(w->DateRecebimento->isVisible());
    // Method 2 proposes the day after the sale, and this is the 1 found later in DIAS_RECEBER.
    EXPECT_EQ(w->DateRecebimento->date(), kDia.addDays(1));
    EXPECT_TRUE(w->edtRecebido->isHidden());
    EXPECT_TRUE(w->Rectangle9->isVisible());
    press(w->EdtDesconto);
    // The received field is hidden for a credit sale, so Enter in the discount goes to the button
    // beside the date instead.
    EXPECT_TRUE(focusIn(w->BtnDateRecebimento));
    boxes.expectQuestion(QStringLiteral("Deseja finaliza a venda?"), Answer::Yes);
    boxes.expectQuestion(QStringLiteral("Deseja imprimir o cumpom?"), Answer::No);
    press(w->BtnDateRecebimento);
    const Db::Row row = sale(1);
    EXPECT_EQ(row[u"COD_FPGTO"].toInt(), 2);
    EXPECT_EQ(row[u"COD_CLIENTE"].toInt(), ana);
    EXPECT_EQ(row[u"DIAS_RECEBER"].toInt(), 1);
    EXPECT_EQ(row[u"TROCO"].toMoney(), m("0"));
    // The sale has been taken off the credit: 100,00 less 80,00.
    EXPECT_EQ(creditOf(ana), m("20"));
    EXPECT_TRUE(noSale());
    EXPECT_EQ(w->EDT_CondPagto->text(), QStringLiteral("0"));
    EXPECT_EQ(w->EDT_Cliente->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->DateRecebimento->isHidden());

    // What is left of the credit is what counts, on leaving the method...
    boxes.clear();
    openSaleWith({{"111", ""}});
    w->EDT_Cliente->clear();
    w->EDT_CondPagto->clear();
    // The limit is still 100,00, but just 20,00 of it is left, and that is less than the 80,00 of
    // this sale.
    choose(QString::number(ana), QStringLiteral("2"));
    EXPECT_EQ(boxes.texts(), QStringList{refused});
    EXPECT_TRUE(focusIn(w->EDT_Cliente));

    // ...and at "OK", when the customer changed after the method was accepted.
    boxes.clear();
    // This customer has credit enough, so the payment method is accepted; the customer is then
    // swapped without passing through the payment field again.
    const qint64 bia = customer(QStringLiteral("BIA"), "500");
    w->EDT_Cliente->clear();
    QTest::keyClicks(w->EDT_Cliente, QString::number(bia));
    press(w->EDT_Cliente);
    press(w->EDT_CondPagto);
    EXPECT_TRUE(boxes.shown().empty());
    w->EDT_Cliente->setFocus();
    w->EDT_Cliente->clear();
    QTest::keyClicks(w->EDT_Cliente, QString::number(ana));
    // The click goes straight from the customer field to the button, so the test made on leaving
    // the payment field does not run and the finish has to catch the sale.
    QTest::mouseClick(w->BtnDateRecebimento, Qt::LeftButton);
    settle();
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("O valor do limte de crédito do cliente é menor que o valor da venda!")});
    EXPECT_EQ(sale(2)[u"COD_FPGTO"].toInt(), 0);
    // A refused finish takes nothing from the credit.
    EXPECT_EQ(creditOf(ana), m("20"));

}

// Methods 3 and 4 both show a date box but treat it differently, so each has a row in the table
// below and a customer of its own with a credit of 100,00.
TEST_F(FechamentoTest, DatedSalesStoreTheirDaysToReceive) {
    struct Case {
        int code;
        // Typed for both methods, though just one of them keeps it; compare it with stored.
        int daysTyped;        // the date box set by hand to today + this
        Answer yes;           // the finishing question's answer that goes on
        int stored;           // DIAS_RECEBER
        const char* customer; // after the finish
        const char* credit;   // LIMITE_DISPONIVEL after the finish
    };
    // Method 3 stores 14 days even though the date was set to 3 days ahead, and leaves the credit
    // at 100. Method 4 stores the 10 days typed and takes the 30,00 of the sale, leaving 70.
    const Case cases[] = {{3, 3, Answer::Ok, 14, "0", "100"}, {4, 10, Answer::Yes, 10, "", "70"}};
    product("111", "100", "S", "30");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const qint64 cli = customer(QStringLiteral("CLIENTE %1").arg(c.code), "100");
        openSaleWith({{"111", ""}});
        w->EDT_Cliente->clear();
        w->EDT_CondPagto->clear();
        QTest::keyClicks(w->EDT_Cliente, QString::number(cli));
        press(w->EDT_Cliente);
        QTest::keyClicks(w->EDT_CondPagto, QString::number(c.code));
        // Code 4 shows its date box instead of the change as it is typed.
        EXPECT_EQ(w->Rectangle9->isHidden(), c.code == 4);
        EXPECT_EQ(w->Label19->isHidden(), c.code == 4);
        // For method 4 the box is there as soon as the code is typed; for method 3 it appears
        // after the Enter below.
        EXPECT_TRUE(w->DateRecebimento->isHidden() == (c.code != 4));
        press(w->EDT_CondPagto);
        EXPECT_TRUE(w->DateRecebimento->isVisible());
        EXPECT_TRUE(w->BtnDateRecebimento->isVisible());
        if (c.code == 3) {
            EXPECT_EQ(w->DateRecebimento->date(), kDia.addDays(14));
        }

        // Set to something other than the proposed date, so that a date taken from the box can be
        // told from one fixed by the method.
        w->DateRecebimento->setDate(kDia.addDays(c.daysTyped));
        w->DateRecebimento->setFocus();
        // The other answer first: nothing is stored.
        boxes.expectQuestion(QStringLiteral("Deseja finaliza a venda?"), c.yes == Answer::Ok ? Answer::Cancel : Answer::No);
        press(w->DateRecebimento);
        const qint64 n = number();
        EXPECT_EQ(sale(n)[u"COD_FPGTO"].toInt(), 0);

        boxes.expectQuestion(QStringLiteral("Deseja finaliza a venda?"), c.yes);
        boxes.expectQuestion(QStringLiteral("Deseja imprimir o cumpom?"), Answer::No);
        press(w->DateRecebimento);
        const Db::Row row = sale(n);
        EXPECT_EQ(row[u"COD_FPGTO"].toInt(), c.code);
        EXPECT_EQ(row[u"DIAS_RECEBER"].toInt(), c.stored);
        // The customer's credit is judged after the finish: untouched by method 3, lowered by
        // method 4.
        EXPECT_EQ(creditOf(cli), m(c.credit));
        EXPECT_TRUE(noSale());
        EXPECT_EQ(w->EDT_CondPagto->text(), QStringLiteral("0"));
        EXPECT_EQ(w->EDT_Cliente->text(), QString::fromLatin1(c.customer));
        boxes.clear();
    }
}

// Three products that differ in price rule, stock control and quantity, sold together. Each line
// must keep its own value, profit and prices, and each stock must move by its own rule.
TEST_F(FechamentoTest, LinesStockAndProfit) {
    const qint64 promo = product("111", "10", "S", "10", "8", "6");
    const qint64 free = product("222", "5", "N", "10", "0", "6");
    const qint64 loose = product("333", "10", "S", "2", "0", "1");
    openSaleWith({{"111", "3"}, {"222", "3"}, {"333", "2,5"}});
    fill(QStringLiteral("1"), QStringLiteral("1"));
    // 24 + 30 + 5, paid exactly.
    pay(QStringLiteral("5900"));

    // Ordered by the line's key so that the rows can be compared with the table below by position.
    const Db::ResultSet rows = db.select(QStringLiteral("select * from itens_venda where COD_VENDA = 1 order by COD_ITEM"));
    ASSERT_EQ(rows.size(), 3);
    struct Expected {
        qint64 cod;
        const char* quantity;
        const char* value;
        const char* profit;
        const char* retail;
        const char* promotion;
        const char* stock;
    };
    // The first sells at its promotion price: 3 x 8 = 24, less 3 x 6 of cost, is a profit of 6,
    // and 10 - 3 leaves 7. The second has no promotion and no stock control: 3 x 10 = 30, profit
    // 12, stock still 5. The third is sold by fractions: 2,5 x 2 = 5, profit 2,5, and 7,5 left.
    const Expected expected[] = {{promo, "3", "24", "6", "10", "8", "7"},
                                 {free, "3", "30", "12", "10", "0", "5"},
                                 {loose, "2,5", "5", "2,5", "2", "0", "7,5"}};
    for (int i = 0; i < 3; ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.cod);
        const Db::Row& r = rows.rows[static_cast<size_t>(i)];
        EXPECT_EQ(r[u"COD_PRO"].toString(), QString::number(e.cod));
        EXPECT_EQ(r[u"COD_EMP"].toInt(), 1);
        EXPECT_EQ(r[u"ORDEM"].toInt(), 0);
        EXPECT_EQ(r[u"QUANT_ITEM"].toMoney(), m(e.quantity));
        EXPECT_EQ(r[u"VALOR_ITEM"].toMoney(), m(e.value));
        EXPECT_EQ(r[u"LUCRO"].toMoney(), m(e.profit));
        EXPECT_EQ(r[u"PRECO_VAREJO"].toMoney(), m(e.retail));
        EXPECT_EQ(r[u"PRECO_PROMOCAO"].toMoney(), m(e.promotion));
        EXPECT_EQ(stockOf(e.cod), m(e.stock));
    }
    EXPECT_EQ(rows.rows[0][u"NOME_PRO"].toString(), QStringLiteral("PRODUTO 111"));
    EXPECT_EQ(rows.rows[0][u"CODIGO_BARRA_PRO"].toString(), QStringLiteral("111"));
    EXPECT_EQ(sale(1)[u"TOTAL"].toMoney(), m("59"));
}

// Shows that a finish is a single transaction: when its connection is killed halfway, neither the
// stock already lowered nor the line already written survives, and the cashier can finish the same
// sale again.
TEST_F(FechamentoTest, AFinishCutOffInTheMiddleStoresNothingAndTheNextStoresOnce) {
    const qint64 arroz = product("111", "10", "S", "5");
    const qint64 feijao = product("222", "10", "S", "7");
    openSaleWith({{"111", "2"}, {"222", ""}});
    fill(QStringLiteral("1"), QStringLiteral("1"));
    QTest::keyClicks(w->edtRecebido, QStringLiteral("2000"));

    // Another station holds the second product's row, so the finish waits there,
    // after the first line's stock and line; meanwhile its connection is cut.
    Db::Connection other(TestDatabase::settings());
    // The transaction is what keeps the row locked. It has to stay open until the connection has
    // been cut, or the finish would simply go through.
    other.begin();
    other.select(QStringLiteral("select QUANT_ESTOQ from produto where COD_PRO = :C for update"), {{"C", feijao}});
    // Read now, because once the finish is waiting on the lock this connection can answer nothing
    // else.
    const qint64 id = dm.ConexaoA.select(QStringLiteral("select CONNECTION_ID() as id")).rows.at(0)[u"id"].toInt();
    // The cut has to come from another thread, as the key press below blocks this one for as long
    // as the finish waits. It is made once the stock update is seen running on that connection,
    // and not at all if it never shows up.
    std::thread cut([id] {
        if (waitForRunningStatement(QStringLiteral("UPDATE produto SET QUANT_ESTOQ"), id))
            killConnection(id);
    });
    // No answer for the print question: this finish fails, so the question is not asked.
    boxes.expectQuestion(QStringLiteral("Deseja finaliza a venda?"), Answer::Yes);
    press(w->edtRecebido);
    // Joined before the lock is released, so the thread has done its work by the time the row
    // becomes free.
    cut.join();
    other.rollback();

    ASSERT_EQ(boxes.shown().size(), 2u);
    // The finish failed, and the cashier is told so.
    const QString falhou = QStringLiteral("Erro ao finalizar a venda!\nObs: ");
    EXPECT_TRUE(boxes.last().startsWith(falhou)) << boxes.last().toStdString();
    // Longer than the fixed text, so the database's own reason follows it.
    EXPECT_GT(boxes.last().size(), falhou.size());
    const Db::Row placeholder = sale(1);
    EXPECT_EQ(placeholder[u"COD_FPGTO"].toInt(), 0);
    EXPECT_EQ(placeholder[u"COD_CLIENTE"].toInt(), 0);
    EXPECT_EQ(placeholder[u"TOTAL"].toMoney(), m("0"));
    EXPECT_EQ(lines(), 0);
    // The stock of the first product had already been lowered when the connection went; 10 shows
    // that it was rolled back.
    EXPECT_EQ(stockOf(arroz), m("10"));
    EXPECT_EQ(stockOf(feijao), m("10"));
    // The sale is still open on the screen.
    EXPECT_TRUE(w->VendaAberta);
    EXPECT_TRUE(w->PNL_Fechamento->isVisible());
    EXPECT_EQ(w->cdsitensVendas.size(), 2);

    // Finishing again (the connection made anew) stores it once.
    boxes.clear();
    boxes.expectQuestion(QStringLiteral("Deseja finaliza a venda?"), Answer::Yes);
    boxes.expectQuestion(QStringLiteral("Deseja imprimir o cumpom?"), Answer::No);
    press(w->edtRecebido);
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(sale(1)[u"COD_FPGTO"].toInt(), 1);
    // 2 x 5 + 7. The stocks below go down once, by 2 and by 1, despite the two attempts.
    EXPECT_EQ(sale(1)[u"TOTAL"].toMoney(), m("17"));
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(stockOf(arroz), m("8"));
    EXPECT_EQ(stockOf(feijao), m("9"));
    EXPECT_TRUE(noSale());
}

// Compares a printed receipt line by line with what the sale and the company row hold, then
// repeats the sale with a printer that fails.
TEST_F(FechamentoTest, TheReceiptOfTheStoredSale) {
    db.execute(QStringLiteral("update empresa set FANTASIA_EMP = 'MERCADO BOM', TEL_EMP = '1133334444', "
                              "CNPJ_EMP = '12345678000195', END_EMP = 'RUA A, 10', MENSAGEM = 'VOLTE SEMPRE'"));
    // Must be in the settings file before the sale is finished. With this value the receipt comes
    // out as lines of text, 40 characters wide.
    IniFile(Paths::pointOfSaleConfigIni()).writeInteger(QStringLiteral("Cupom"), QStringLiteral("TipoCupo"), 2);
    RecordingPrinter printer;
    const qint64 cod = product("111", "10", "S", "37,5");
    openSaleWith({{"111", ""}});
    fill(QStringLiteral("1"), QStringLiteral("1"));
    pay(QStringLiteral("5000"), true);

    ASSERT_EQ(printer.prints.size(), 1u);
    EXPECT_FALSE(printer.prints[0].canvas);
    const QStringList& l = printer.prints[0].lines;
    // The screen keeps the same text that went to the printer, so it can be read there as well.
    EXPECT_EQ(w->Memo2->toPlainText(), l.join(u'\n'));
    const QString traco(40, u'-');
    // Headings are centred on the 40 columns: MERCADO BOM has 11 characters and gets 14 spaces
    // before it. The company's CNPJ is printed with its punctuation although it is stored as
    // digits, and customer 1 has no CPF to show.
    const QStringList expected{
        "              MERCADO BOM",
        "            Tel: 1133334444",
        "        CNPJ: 12.345.678/0001-95",
        "               RUA A, 10",
        "15/03/2024, 10:30:00   DOC.000001",
        traco,
        "      COMPROVANTE SEM VALOR FISCAL",
        traco,
        "CLIENTE: CONSUMIDOR FINAL",
        "CPF: ",
        "FORMA DE PGTO: DINHEIRO",
        traco,
        "PRODUTO      \t    QTD  X  VL.UNIT  TOTAL",
        traco,
        "PRODUTO 111",
        QString(17, u' ') + "1,000  X  37,50   37,50",
        traco,
        "TOTAL CUPOM:   R$                  37,50",
        "DESCONTO:      R$                   0,00",
        "ACRÉSCIMO:     R$                   0,00",
        "DINHEIRO:      R$                  50,00",
        "VALOR TROCO:   R$                  12,50",
        "TOTAL A PAGAR: R$                  37,50",
        traco,
        "              VOLTE SEMPRE",
        traco,
        "",
        "",
    };
    EXPECT_EQ(l, expected);
    EXPECT_TRUE(noSale());

    // A printer that fails shows its error; the sale stays stored, once, and the
    // screen is free all the same.
    printer.fail = true;
    boxes.clear();
    openSaleWith({{"111", ""}});
    fill(QStringLiteral("1"), QStringLiteral("1"));
    pay(QStringLiteral("5000"), true);
    // The last box, after the two questions: the error reaches the cashier as the printer worded
    // it.
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("impressora desligada"));
    EXPECT_EQ(boxes.shown().back().icon, MessageBoxes::Icon::Error);
    EXPECT_EQ(sale(2)[u"COD_FPGTO"].toInt(), 1);
    // One line from each of the two sales: printing comes after the sale is stored and cannot undo
    // it.
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(stockOf(cod), m("8"));
    EXPECT_TRUE(noSale());
}

// A point of sale just installed has receipt settings of its own: the receipt comes
// out as text in the 80 mm layout, with nothing to configure first.
TEST_F(FechamentoTest, AfterTheInstallationTheReceiptPrints) {
    // The test has to start without a settings file, or it would prove nothing about the one
    // installed below.
    ASSERT_FALSE(QFile::exists(Paths::pointOfSaleConfigIni()));
    QString erro;
    ASSERT_TRUE(InstalaConfiguracaoCupomDoPdv(Paths::pointOfSaleConfigIni(), &erro)) << erro.toStdString();
    RecordingPrinter printer;
    product("111", "10", "S", "37,5");
    openSaleWith({{"111", ""}});
    fill(QStringLiteral("1"), QStringLiteral("1"));
    pay(QStringLiteral("5000"), true);

    ASSERT_EQ(printer.prints.size(), 1u);
    EXPECT_FALSE(printer.prints[0].canvas);
    EXPECT_EQ(printer.prints[0].fontSize, 8);
    // The installed layout is 45 characters wide. The rule is sixth here as in the full receipt,
    // although cleanUp left the phone, the CNPJ and the address null, so the heading keeps its
    // number of lines.
    EXPECT_EQ(printer.prints[0].lines.at(5), QString(45, u'-'));
    EXPECT_TRUE(printer.prints[0].lines.contains(QStringLiteral("CLIENTE: CONSUMIDOR FINAL")));
    EXPECT_EQ(boxes.shown().size(), 2u) << "the two questions, no message";
}

// Without its settings the point of sale builds the receipt but cannot print it, and
// says so instead of printing nothing in silence.
TEST_F(FechamentoTest, WithoutReceiptSettingsThePointOfSaleSaysSo) {
    {
        // The mode of an earlier receipt of this run prints nothing.
        QTemporaryDir dir;
        // A throwaway settings file whose mode is 0. Building a receipt from it makes that the
        // mode in force, so the outcome does not depend on which tests ran earlier.
        IniFile(dir.filePath(QStringLiteral("Cofiguracao.ini"))).writeInteger(QStringLiteral("Cupom"),
                                                                            QStringLiteral("TipoCupo"), 0);
        CupomVenda vazia;
        vazia.desconto = QStringLiteral("0");
        ImprimeCupom(40, {}, vazia, dir.filePath(QStringLiteral("Cofiguracao.ini")));
    }
    RecordingPrinter printer;
    product("111", "10", "S", "37,5");
    openSaleWith({{"111", ""}});
    fill(QStringLiteral("1"), QStringLiteral("1"));
    pay(QStringLiteral("5000"), true);

    EXPECT_TRUE(printer.prints.empty());
    // The two questions and then the warning. The print question was answered Yes, which is why
    // the screen owes the cashier an explanation.
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown().back().icon, MessageBoxes::Icon::Warning);
    // The message names the settings file that was looked for, so that the one who reads it knows
    // where it belongs.
    EXPECT_EQ(boxes.last(), QStringLiteral("O cupom não foi impresso: este PDV não tem a configuração do cupom (%1), "
                                           "que vem com a instalação (run.sh).")
                                .arg(Paths::pointOfSaleConfigIni()));
    EXPECT_TRUE(w->Memo2->toPlainText().contains(QStringLiteral("COMPROVANTE SEM VALOR FISCAL")));
    // The sale is stored just the same; the receipt has no say in it.
    EXPECT_EQ(sale(1)[u"COD_FPGTO"].toInt(), 1);
}

// F3 opens a list over the sales screen, and the code field follows the row chosen there while the
// list is still open. The double click closes the list with that choice.
TEST_F(FechamentoTest, LookUpsWriteTheCodeOnF3) {
    const qint64 ana = customer(QStringLiteral("ANA SOUZA"), "0");
    product("111", "10", "S", "100");
    method(7, QStringLiteral("CARTAO"), "5", "2");
    openSaleWith({{"111", ""}});

    QString before;
    // Registered before the key press, because F3 does not return until the list is closed and
    // this has to run while it is open.
    whenShown<TFrmConsCliente>([&](TFrmConsCliente& cons) {
        before = w->EDT_Cliente->text();
        QTest::keyClicks(cons.EdtCons, QStringLiteral("ANA"));
        const QRect cell = cons.StringGrid1->visualRect(cons.StringGrid1->model()->index(0, 1));
        // A single click first, to make the row current, and then the double click that accepts
        // it.
        QTest::mouseClick(cons.StringGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(cons.StringGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    });
    press(w->EDT_Cliente, Qt::Key_F3);
    // The field was empty before F3, so the code of the list's current row had already been
    // written when the list came up.
    EXPECT_EQ(before, QStringLiteral("1"));
    EXPECT_EQ(w->EDT_Cliente->text(), QString::number(ana));
    EXPECT_EQ(w->lbCliente->text(), QStringLiteral("ANA SOUZA"));
    // Back in the window (which the offscreen platform leaves to the test), the
    // focus is where it was, and the field was not left.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    settle();
    EXPECT_TRUE(focusIn(w->EDT_Cliente));

    w->EDT_CondPagto->setFocus();
    QStringList whileOpen;
    whenShown<TFrmPagamentos>([&](TFrmPagamentos& lista) {
        whileOpen << w->EDT_CondPagto->text();
        // The fifth row: the four seeded methods come first, then the one added above.
        const QRect last = lista.StringGrid1->visualRect(lista.StringGrid1->model()->index(4, 1));
        QTest::mouseClick(lista.StringGrid1->viewport(), Qt::LeftButton, {}, last.center());
        whileOpen << w->EDT_CondPagto->text() << w->EdtTotal->text();
        QTest::mouseDClick(lista.StringGrid1->viewport(), Qt::LeftButton, {}, last.center());
    });
    press(w->EDT_CondPagto, Qt::Key_F3);
    // Code 1 on opening, then code 7 after one click, with its 5% already in the total: 100,00
    // became 105,00 before the list was closed.
    EXPECT_EQ(whileOpen, (QStringList{"1", "7", "105,00"}));
    EXPECT_EQ(w->EDT_CondPagto->text(), QStringLiteral("7"));
    EXPECT_EQ(w->Lbfp->text(), QStringLiteral("CARTAO"));
    EXPECT_TRUE(boxes.shown().empty());
}

// Each name and amount of the panel follows what it stands for, at every change.
TEST_F(FechamentoTest, FiguresFollowEveryChange) {
    product("111", "10", "S", "100");
    product("222", "10", "S", "50");
    method(7, QStringLiteral("CARTAO"), "5", "0");
    openSaleWith({{"111", ""}, {"222", ""}});

    // Codes erased: their names and the method's surcharge go with them.
    choose(QStringLiteral("1"), QStringLiteral("7"));
    // 100,00 + 50,00, plus 5% of 150,00.
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("157,50"));
    w->EDT_Cliente->setFocus();
    w->EDT_Cliente->selectAll();
    // Erased by key and not with clear(), as a cashier would do it.
    QTest::keyClick(w->EDT_Cliente, Qt::Key_Backspace);
    EXPECT_TRUE(w->lbCliente->text().isEmpty());
    EXPECT_EQ(w->EdtLimitCli->text(), QStringLiteral("0,00"));
    w->EDT_CondPagto->setFocus();
    w->EDT_CondPagto->selectAll();
    QTest::keyClick(w->EDT_CondPagto, Qt::Key_Backspace);
    EXPECT_TRUE(w->Lbfp->text().isEmpty());
    // Without a method there is no surcharge, so the three totals are back to the sum of the cart.
    for (QLineEdit* e : {w->EdtTotal, w->edtSubToltal, w->edtTotalCom})
        EXPECT_EQ(e->text(), QStringLiteral("150,00")) << e->objectName().toStdString();
    // Leaving the emptied fields may have raised messages. They are not the subject here and would
    // spoil the check at the end.
    boxes.clear();

    // The change follows the total when the discount changes after the amount received.
    w->EDT_Cliente->setFocus();
    QTest::keyClicks(w->EDT_Cliente, QStringLiteral("1"));
    press(w->EDT_Cliente);
    QTest::keyClicks(w->EDT_CondPagto, QStringLiteral("1"));
    press(w->EDT_CondPagto);
    press(w->EdtDesconto);
    QTest::keyClicks(w->edtRecebido, QStringLiteral("20000"));
    EXPECT_EQ(w->edtTroco->text(), QStringLiteral("50,00"));
    w->EdtDesconto->setFocus();
    // The field reacts to being entered, so this has to be over before the first digit is typed.
    settle();
    QTest::keyClicks(w->EdtDesconto, QStringLiteral("1000"));
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("140,00"));
    // 200,00 less the new total of 140,00. The amount received was not touched; the discount alone
    // moved the change.
    EXPECT_EQ(w->edtTroco->text(), QStringLiteral("60,00"));

    // Hidden by a click on a cart line, the sale is no longer being finished.
    EXPECT_EQ(w->lbAvisos->text(), QStringLiteral("FINALIZANDO VENDA"));
    const QPoint linha = w->grdVendas->visualRect(w->grdVendas->model()->index(0, 1)).center();
    // Mouse events of a table belong to its viewport; sent to the table itself they would not
    // select a line.
    QTest::mouseClick(w->grdVendas->viewport(), Qt::LeftButton, {}, linha);
    settle();
    EXPECT_TRUE(w->PNL_Fechamento->isHidden());
    EXPECT_EQ(w->lbAvisos->text(), QStringLiteral("00001 - CAIXA OCUPADO"));
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join(u'|').toStdString();
}

// A digit typed in an amount always goes to its end, whatever the mouse or a
// refusal left in the field.
TEST_F(FechamentoTest, AmountsTakeEachDigitAtTheirEnd) {
    product("111", "10", "S", "2000");
    openSaleWith({{"111", ""}});
    fill(QStringLiteral("1"), QStringLiteral("1"));
    ASSERT_TRUE(focusIn(w->edtRecebido));

    // A click in the middle of the amount.
    QTest::keyClicks(w->edtRecebido, QStringLiteral("999"));
    EXPECT_EQ(w->edtRecebido->text(), QStringLiteral("9,99"));
    // Puts the caret somewhere inside the amount. If the next digits were inserted there, the
    // result would not be 999,99.
    QTest::mouseClick(w->edtRecebido, Qt::LeftButton, {}, QPoint(w->edtRecebido->width() - 40, 20));
    QTest::keyClicks(w->edtRecebido, QStringLiteral("99"));
    EXPECT_EQ(w->edtRecebido->text(), QStringLiteral("999,99"));
    EXPECT_EQ(w->edtRecebido->cursorPosition(), w->edtRecebido->text().size());
    QTest::keyClick(w->edtRecebido, Qt::Key_Backspace);
    // Backspace takes the last digit and the rest moves down: 999,99 becomes 99,99.
    EXPECT_EQ(w->edtRecebido->text(), QStringLiteral("99,99"));
    QTest::keyClick(w->edtRecebido, Qt::Key_Left);
    // The caret is moved away and a letter is typed. The letter is ignored and the 7 still goes to
    // the end: 99,99 becomes 999,97.
    QTest::keyClicks(w->edtRecebido, QStringLiteral("x7"));
    EXPECT_EQ(w->edtRecebido->text(), QStringLiteral("999,97"));

    // Refused as short: the next digits are a new amount.
    press(w->edtRecebido);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("O valor recebdo é menor que o valor da venda, Por favor corrigir!")});
    QTest::keyClicks(w->edtRecebido, QStringLiteral("250000"));
    // Had the digits been added to the refused 999,97, the amount would be far larger. 2500,00
    // shows that it was replaced.
    EXPECT_EQ(w->edtRecebido->text(), QStringLiteral("2500,00"));
    EXPECT_EQ(w->edtTroco->text(), QStringLiteral("500,00"));

    // Entering the discount selects it; the release of the key that came in keeps
    // the selection, so the first digit starts the amount.
    QTest::keyClick(w->EDT_CondPagto, Qt::Key_Return);
    settle();
    ASSERT_TRUE(focusIn(w->EdtDesconto));
    // In real use the Enter is pressed in one field and released in the next, so the release
    // reaches the discount after it has been entered.
    QTest::keyRelease(w->EdtDesconto, Qt::Key_Return);
    EXPECT_EQ(w->EdtDesconto->selectedText(), QStringLiteral("0,00"));
    QTest::keyClicks(w->EdtDesconto, QStringLiteral("5"));
    EXPECT_EQ(w->EdtDesconto->text(), QStringLiteral("0,05"));
}

// Method 4 takes its date from the cashier. Yesterday is refused from both fields that can finish
// the sale, and the day of the sale itself is accepted.
TEST_F(FechamentoTest, AReceiveDateBeforeTodayIsRefused) {
    product("111", "100", "S", "30");
    const qint64 cli = customer(QStringLiteral("CLIENTE"), "100");
    openSaleWith({{"111", ""}});
    choose(QString::number(cli), QStringLiteral("4"));
    w->DateRecebimento->setDate(kDia.addDays(-1));
    w->DateRecebimento->setFocus();
    press(w->DateRecebimento);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("A data de recebimento não pode ser anterior à data de hoje!")});
    // The cashier is left on the field to correct, with the sale still open.
    EXPECT_TRUE(focusIn(w->DateRecebimento));
    EXPECT_EQ(sale(number())[u"COD_FPGTO"].toInt(), 0);
    // Enter in the received field under the date box takes the same date.
    boxes.clear();
    w->edtRecebido->setFocus();
    press(w->edtRecebido);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("A data de recebimento não pode ser anterior à data de hoje!")});
    EXPECT_EQ(sale(number())[u"COD_FPGTO"].toInt(), 0);

    // Today is a date to receive on.
    w->DateRecebimento->setDate(kDia);
    boxes.expectQuestion(QStringLiteral("Deseja finaliza a venda?"), Answer::Yes);
    boxes.expectQuestion(QStringLiteral("Deseja imprimir o cumpom?"), Answer::No);
    press(w->DateRecebimento);
    // Zero days, since the date to receive on is the day of the sale.
    EXPECT_EQ(sale(1)[u"DIAS_RECEBER"].toInt(), 0);
    EXPECT_EQ(sale(1)[u"COD_FPGTO"].toInt(), 4);
}

// After a dated sale the next one starts with empty codes: typing gives the code typed.
TEST_F(FechamentoTest, TheCodesStartEmptyAtEachSale) {
    product("111", "100", "S", "30");
    openSaleWith({{"111", ""}});
    choose(QStringLiteral("1"), QStringLiteral("3"));
    // Method 3 asks its finishing question with an OK button, so the answer is Ok and not Yes.
    boxes.expectQuestion(QStringLiteral("Deseja finaliza a venda?"), Answer::Ok);
    boxes.expectQuestion(QStringLiteral("Deseja imprimir o cumpom?"), Answer::No);
    press(w->EdtDesconto);
    press(w->BtnDateRecebimento);
    ASSERT_TRUE(noSale());

    openSaleWith({{"111", ""}});
    // After a dated sale these fields show "0". If that stayed, typing 1 would give a code made of
    // both digits.
    EXPECT_TRUE(w->EDT_Cliente->text().isEmpty());
    EXPECT_TRUE(w->EDT_CondPagto->text().isEmpty());
    EXPECT_TRUE(w->lbCliente->text().isEmpty());
    EXPECT_TRUE(w->Lbfp->text().isEmpty());
    choose(QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(w->EDT_Cliente->text(), QStringLiteral("1"));
    EXPECT_EQ(w->EDT_CondPagto->text(), QStringLiteral("1"));
    EXPECT_EQ(w->Lbfp->text(), QStringLiteral("DINHEIRO"));
    // The two questions of the first sale. The boxes were not cleared in between, so this also
    // shows that the second one raised no message.
    EXPECT_TRUE(boxes.shown().size() == 2u) << boxes.texts().join(u'|').toStdString();
}

} // namespace

namespace {

// The same fixture with the window's connection led through a proxy that can lose answers and turn
// connections away. db still goes straight to the server, so the tests can see what was stored
// while the window is cut off.
class FechamentoFalhaTest : public FechamentoTest {
protected:
    void SetUp() override {
        FechamentoTest::SetUp();
        // Just the port changes; host, user and database remain those of the test server.
        Db::ConnectionSettings s = TestDatabase::settings();
        s.port = proxy.port();
        // Done after the window exists: it is the window's connection that has to go through the
        // proxy from here on.
        dm.ConexaoA.setSettings(s);
    }
    // Passes the traffic on to the real server port. As a member of the derived class it is made
    // after dm, so dm starts with the direct settings and is redirected in SetUp.
    FaultProxy proxy{TestDatabase::settings().port};
};

// When the answer to a commit is lost, the station sees an error for a sale that was in fact
// stored. The screen has to look at the database, tell the cashier that the sale was recorded, and
// carry on as after a normal finish.
TEST_F(FechamentoFalhaTest, AFinishStoredWhoseAnswerWasLostIsFinishedOnTheScreen) {
    const qint64 cod = product("111", "10", "S", "5");
    openSaleWith({{"111", "2"}});
    fill(QStringLiteral("1"), QStringLiteral("1"));
    QTest::keyClicks(w->edtRecebido, QStringLiteral("1000"));

    // The commit reaches the server; its answer never reaches the station.
    proxy.dropAfterCommit();
    boxes.expectQuestion(QStringLiteral("Deseja finaliza a venda?"), Answer::Yes);
    // The print question is expected too, because the sale counts as finished in spite of the
    // error.
    boxes.expectQuestion(QStringLiteral("Deseja imprimir o cumpom?"), Answer::No);
    press(w->edtRecebido);
    // Proves that the answer of a commit was really cut; without this, an ordinary finish could be
    // taken for the case under test.
    EXPECT_EQ(proxy.commitsCut(), 1);

    // The finishing question, the notice that the sale was recorded, and the print question, in
    // that order.
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_TRUE(boxes.shown()[1].text.startsWith(QStringLiteral("A venda 00001 foi gravada, apesar do erro ao "
                                                                "finalizá-la:\n\nA conexão com o servidor de banco de dados caiu")))
        << boxes.shown()[1].text.toStdString();
    EXPECT_EQ(boxes.shown()[1].icon, MessageBoxes::Icon::Information);
    EXPECT_TRUE(noSale());
    // Stored once: the row, its line and the stock.
    EXPECT_EQ(sale(1)[u"COD_FPGTO"].toInt(), 1);
    EXPECT_EQ(sale(1)[u"TOTAL"].toMoney(), m("10"));
    EXPECT_EQ(lines(), 1);
    // 10 less 2, once. A repeated finish would have left 6.
    EXPECT_EQ(stockOf(cod), m("8"));

    // The next sale opens and finishes as usual.
    openSaleWith({{"111", ""}});
    fill(QStringLiteral("1"), QStringLiteral("1"));
    boxes.clear();
    pay(QStringLiteral("500"));
    EXPECT_EQ(sale(2)[u"COD_FPGTO"].toInt(), 1);
    EXPECT_EQ(stockOf(cod), m("7"));
}

// As above, but the screen cannot even ask what became of the sale, so it keeps it open. The
// cancel that the cashier then tries must find the sale finished and leave it alone.
TEST_F(FechamentoFalhaTest, ACancelAfterAFinishThatWasStoredDeletesNothing) {
    const qint64 cod = product("111", "10", "S", "5");
    openSaleWith({{"111", "2"}});
    fill(QStringLiteral("1"), QStringLiteral("1"));
    QTest::keyClicks(w->edtRecebido, QStringLiteral("1000"));

    // The answer of the commit is lost and the server then answers nobody: the
    // screen cannot know, and keeps the sale open.
    proxy.dropAfterCommit();
    // Set before the finish, so that the screen finds nobody when it tries to ask. The commit
    // itself still gets through, as the stored sale at the end shows.
    proxy.refuse(true);
    boxes.expectQuestion(QStringLiteral("Deseja finaliza a venda?"), Answer::Yes);
    press(w->edtRecebido);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(boxes.last().startsWith(QStringLiteral("Erro ao finalizar a venda!\nObs: A conexão")))
        << boxes.last().toStdString();
    // With no answer from the server the screen does not assume either outcome.
    EXPECT_TRUE(w->VendaAberta);

    // The cashier cancels once the server answers again: the stored sale stays,
    // and the screen says so and is free.
    proxy.refuse(false);
    boxes.clear();
    // The panel is put away first; the cancel key is then pressed in the barcode field.
    press(w->edtRecebido, Qt::Key_F4);
    boxes.expectQuestion(QStringLiteral("Deseja cancelar esta venda?"), Answer::Yes);
    press(w->mskCodigo, Qt::Key_F5);
    ASSERT_EQ(boxes.shown().size(), 2u);
    // Not an error: the cashier learns that the sale stands, and the till is freed for the next
    // one.
    EXPECT_EQ(boxes.last(), QStringLiteral("A venda 00001 já estava finalizada e gravada: ela não foi cancelada."));
    EXPECT_FALSE(w->VendaAberta);
    EXPECT_EQ(w->lbAvisos->text(), QStringLiteral("CAIXA LIVRE"));
    // The row, its line and the lowered stock are as the finish left them.
    EXPECT_EQ(sale(1)[u"COD_FPGTO"].toInt(), 1);
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(stockOf(cod), m("8"));
    EXPECT_TRUE(noSale());
}

// The credit is read when the customer is typed, and another station may spend it before the
// finish. The finish has to judge by what the database holds at that moment, 40, and not by the
// 100 on the screen.
TEST_F(FechamentoTest, ACreditSaleThatAnotherStationOutranIsRefusedAtTheFinish) {
    // The available credit is given explicitly here, because the other station's sale is imitated
    // by changing this very column.
    const qint64 ana = customer(QStringLiteral("ANA"), "100", "S", Db::Value(m("100")));
    const qint64 cod = product("111", "10", "S", "60");
    openSaleWith({{"111", ""}});
    fill(QString::number(ana), QStringLiteral("2"));
    // 60,00 was within the 100,00 known at this point, so the payment field accepted it.
    EXPECT_TRUE(boxes.shown().empty());
    // Another station stores a credit sale of 60 to the same customer meanwhile.
    db.execute(QStringLiteral("update cliente set LIMITE_DISPONIVEL = 40 where COD_CLI = :C"), {{"C", ana}});

    // The print question is not queued: the refusal comes between the two.
    boxes.expectQuestion(QStringLiteral("Deseja finaliza a venda?"), Answer::Yes);
    press(w->BtnDateRecebimento);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.last(), QStringLiteral("O valor do limte de crédito do cliente é menor que o valor da venda!"));
    EXPECT_EQ(boxes.shown().back().icon, MessageBoxes::Icon::Warning);
    // Nothing stored; the sale is still open on the screen.
    EXPECT_EQ(sale(1)[u"COD_FPGTO"].toInt(), 0);
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(stockOf(cod), m("10"));
    // Still what the other station left; the refused sale took nothing.
    EXPECT_EQ(creditOf(ana), m("40"));
    EXPECT_TRUE(w->VendaAberta);
    EXPECT_TRUE(w->PNL_Fechamento->isVisible());
}

} // namespace

namespace {

// Every figure shown follows what it stands for: a discount that the method chosen
// afterwards no longer leaves room for is given up, and no total below zero is shown.
TEST_F(FechamentoTest, ADiscountNeverTakesTheTotalBelowZero) {
    product("111", "10", "S", "25,90");
    method(5, QStringLiteral("CARTAO"), "10", "2");
    openSaleWith({{"111", ""}});
    fill(QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("2700"));
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("1,49")); // 25,90 + 2,59 - 27,00
    // Back to the method: cash, without the card's surcharge.
    w->EDT_CondPagto->setFocus();
    w->EDT_CondPagto->selectAll();
    QTest::keyClicks(w->EDT_CondPagto, QStringLiteral("1"));
    // 27,00 no longer fits in 25,90. The discount is dropped altogether, not trimmed to the
    // largest that would fit.
    EXPECT_EQ(w->EdtDesconto->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("25,90"));
    EXPECT_EQ(w->edtTotalCom->text(), QStringLiteral("25,90"));
    EXPECT_EQ(w->edtTroco->text(), QStringLiteral("0,00"));
    press(w->EDT_CondPagto);
    pay(QStringLiteral("3000"));
    EXPECT_EQ(sale(1)[u"TOTAL"].toMoney(), m("25,90"));
    EXPECT_EQ(sale(1)[u"DESCONTO"].toMoney(), m("0"));
    EXPECT_TRUE(noSale());
}

// The credit test of the payment field is made again when the panel comes back on a
// larger sale: the field holding the method is not left again before the finish.
TEST_F(FechamentoTest, TheCreditTestFollowsTheSaleWhenThePanelComesBack) {
    product("111", "100", "S", "30");
    product("222", "100", "S", "41,92");
    // Enough for the first product alone, but not for both.
    const qint64 joana = customer(QStringLiteral("JOANA"), "41,32");
    openSaleWith({{"111", ""}});
    fill(QString::number(joana), QStringLiteral("2"));
    EXPECT_TRUE(boxes.shown().empty()) << boxes.last().toStdString(); // 30,00 within 41,32
    press(w->EdtDesconto, Qt::Key_F4); // the panel goes, and one more item comes in
    ASSERT_TRUE(w->PNL_Fechamento->isHidden());
    // Typed by hand, because openSaleWith would try to open a new sale and this one has to grow.
    QTest::keyClicks(w->mskCodigo, QStringLiteral("222"));
    QTest::keyClick(w->mskCodigo, Qt::Key_Return);
    QTest::keyClick(w->mskQuantidade, Qt::Key_Return);
    // 30,00 + 41,92, now above the 41,32 of credit.
    ASSERT_EQ(w->EdtTotal->text(), QStringLiteral("71,92"));
    press(w->mskCodigo, Qt::Key_F4);
    ASSERT_TRUE(w->PNL_Fechamento->isVisible());
    // Raised by showing the panel: no key was pressed in the payment field this time.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("O limite do cliente é menor do que o valor da venda!")});
    EXPECT_TRUE(focusIn(w->EDT_Cliente));
    // Lines live on the screen until the finish, so none is in the table yet.
    EXPECT_EQ(lines(), 0);
}

// Leaving the payment field by Enter tests the credit also when the window system
// sends the window no focus change (it does not hold it active).
TEST_F(FechamentoTest, LeavingThePaymentFieldTestsTheCreditInAnInactiveWindowToo) {
    product("111", "100", "S", "71,92");
    const qint64 joana = customer(QStringLiteral("JOANA"), "41,32");
    openSaleWith({{"111", ""}});
    // A second window takes the activation away, so that the sales window gets no focus events of
    // its own while the codes are typed.
    QWidget outra;
    outra.show();
    outra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
    // The condition under test; with the window active this would repeat the ordinary case.
    ASSERT_FALSE(w->isActiveWindow());
    QTest::keyClicks(w->EDT_Cliente, QString::number(joana));
    press(w->EDT_Cliente);
    QTest::keyClicks(w->EDT_CondPagto, QStringLiteral("2"));
    press(w->EDT_CondPagto);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("O limite do cliente é menor do que o valor da venda!")});
    // Asked of the window and not through focusIn: the application's focus is in the other window,
    // while this tells which field would have it once this window is active again.
    EXPECT_EQ(w->focusWidget(), w->EDT_Cliente);
}

} // namespace
