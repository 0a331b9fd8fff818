// The goods-out window and its search, driven as the user does.

#include "Clock.h"
#include "ModeloDataset.h"
#include "OutrasSaidasTestSupport.h"
#include "ScriptedMessageBoxes.h"
#include "Teclado.h"
#include "UFrmConsClientes.h"
#include "UFrmConsOutrasSaidas.h"
#include "UFrmConsProduto.h"
#include "UClientes.h"
#include "UFrmOutrasSaidas.h"
#include "Udm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <memory>

using namespace Kordane;

namespace {

using Answer = MessageBoxes::Answer;
using Icon = MessageBoxes::Icon;

const QDate kHoje(2024, 3, 15);
const QString kPagaAdicionar = QStringLiteral("Você não pode adicionar produtos\n porque esta saida já foi paga!");
const QString kPagaExcluir = QStringLiteral("Você não pode excluir produtos\n porque esta saida já foi paga!");

// A test gets one goods-out window, open and active, on a clock that stands still at 10:00 of
// kHoje. Products, clients and documents are made and read through inherited helpers, so what the
// window wrote is checked in the database and not in its fields alone.
class OutrasSaidasTest : public OutrasSaidasBase {
protected:
    // The order counts: the clock is set before the window is built, because the window shows
    // today's date as it opens. The 7 is the user's code, found again in COD_USU of a saved
    // document. The window must be active before a test starts, since foco() asks the application
    // for its focus.
    void SetUp() override {
        OutrasSaidasBase::SetUp();
        setClock(&relogio);
        dm.QProd.setSql(TDmDados::kQProd);
        w = std::make_unique<TFrmOutrasSaidas>(dm, 7);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // The window goes first, while the data module, the boxes and the clock still exist; then the
    // global clock lets go of relogio, a member that is destroyed soon after.
    void TearDown() override {
        w.reset();
        setClock(nullptr);
    }

    // One digit for each toolbar button, 1 for on, in the order New, Save, Cancel, Change, Delete,
    // Search. So 011001 means that Save, Cancel and Search are on.
    static QString botoes(const TFrmOutrasSaidas& f) {
        QString s;
        for (const QToolButton* b : {f.BtnNovo, f.BtnGravar, f.BtnCancelar, f.BtnAlterar, f.BtnExcluir, f.BtnConsultar})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    }
    bool foco(QWidget* campo) const { return QApplication::focusWidget() == campo; }
    // The header of a new document for the client, saved by Enter in its code.
    void cabecalho(const QString& cliente) {
        // A code left from an earlier try is cleared first. The answer must be waiting before
        // Enter is pressed, because the question is asked and answered inside that key press. With
        // a client that is not found no document is made.
        w->EdtCodcLI->clear();
        digita(w->EdtCodcLI, cliente);
        boxes.expectQuestion(QStringLiteral("Deseja confirmar a saída?"), Answer::Yes);
        QTest::keyClick(w->EdtCodcLI, Qt::Key_Return);
    }
    // A line typed: the barcode, then the quantity over what the field holds.
    void item(const QString& barra, const QString& quantidade) {
        digita(w->EdtCodBarraPro, barra);
        // The text is selected after the field is entered, since entering may rewrite it: 0 or
        // less becomes 1. The keys typed then replace it whole.
        w->EdtQuant->setFocus();
        w->EdtQuant->selectAll();
        QTest::keyClicks(w->EdtQuant, quantidade);
        QTest::mouseClick(w->BtnGrava, Qt::LeftButton);
    }
    QPoint celula(int linha) const {
        return w->DBGrid1->visualRect(w->DBGrid1->model()->index(linha, 2)).center();
    }
    void clica(int linha) { QTest::mouseClick(w->DBGrid1->viewport(), Qt::LeftButton, {}, celula(linha)); }
    // The first click of a double-click makes the row current, as a real one does.
    void duploClique(int linha) {
        clica(linha);
        QTest::mouseDClick(w->DBGrid1->viewport(), Qt::LeftButton, {}, celula(linha));
    }
    int linhasNaGrade() const { return w->DBGrid1->model()->rowCount(); }
    qint64 codigo() const { return w->EdtCodigo->text().toLongLong(); }

    FixedClock relogio{QDateTime(kHoje, QTime(10, 0))};
    ScriptedMessageBoxes boxes;
    TDmDados dm;
    std::unique_ptr<TFrmOutrasSaidas> w;
};

TEST_F(OutrasSaidasTest, ANewDocumentWithItsLinesTakesTheStock) {
    // Three price cases: 111 has stock 10 and a promotional price of 4,5 below its 5; 222 has no
    // stock value and no promotion; 333 is priced 0, so its value has to be typed.
    const qint64 promo = produto("111", "10", "5", "4,5", 1, 3);
    const qint64 varejo = produto("222", "", "5");
    produto("333", "4", "0");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Outras Saídas"));
    EXPECT_EQ(w->EdtData->text(), QStringLiteral("15/03/2024"));
    EXPECT_TRUE(foco(w->EdtData));
    EXPECT_EQ(botoes(*w), QStringLiteral("011001"));
    // Panel3 holds the header and Panel4 the lines. The lines stay off until the header is saved,
    // because a line needs the code of a stored document.
    EXPECT_TRUE(w->Panel3->isEnabled());
    EXPECT_FALSE(w->Panel4->isEnabled());
    EXPECT_EQ(w->BtnFinaliza->toolTip(), QStringLiteral("REGISTRAR PAGAMENTO"));
    EXPECT_EQ(w->btnFinalizar->toolTip(), QStringLiteral("SALVAR REGISTRO (F4)"));

    // The client: required, and one that exists.
    w->BtnGravar->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Digite o Código do Cliente")});
    EXPECT_TRUE(foco(w->EdtCodcLI));
    // The name is looked up as the code is typed, before a save. Saving with the unknown 99 brings
    // the same message as an empty field and writes no document.
    digita(w->EdtCodcLI, QStringLiteral("99"));
    EXPECT_EQ(w->EdtNomecli->text(), QStringLiteral("NÃO ENCONTRADO"));
    boxes.clear();
    cabecalho(QStringLiteral("99"));
    EXPECT_EQ(boxes.last(), QStringLiteral("Digite o Código do Cliente"));
    EXPECT_EQ(documentos(), 0);

    boxes.clear();
    cabecalho(QStringLiteral("1"));
    EXPECT_EQ(w->EdtNomecli->text(), QStringLiteral("CONSUMIDOR FINAL"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Deseja confirmar a saída?")});
    ASSERT_EQ(documentos(), 1);
    const Db::Row d = documento(codigo());
    EXPECT_EQ(d[u"COD_USU"].toInt(), 7);
    EXPECT_EQ(d[u"COD_CLI"].toInt(), 1);
    EXPECT_EQ(d[u"DATA_OUTRA"].toDate(), kHoje);
    EXPECT_EQ(d[u"CANCELADA"].toInt(), 0);
    EXPECT_EQ(d[u"COD_TIPO"].toInt(), 0);
    EXPECT_EQ(d[u"COD_EMP"].toInt(), 1);
    EXPECT_FALSE(w->Panel3->isEnabled());
    EXPECT_TRUE(w->Panel4->isEnabled());
    EXPECT_TRUE(foco(w->EdtCodBarraPro));
    EXPECT_EQ(botoes(*w), QStringLiteral("101111"));

    // A barcode that matches nothing only sends the focus back to it.
    boxes.clear();
    item(QStringLiteral("999"), QStringLiteral("1"));
    EXPECT_EQ(w->EdtNomePro->text(), QStringLiteral("NÃO ENCONTRADO"));
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(foco(w->EdtCodBarraPro));

    // The promotional price by default; the line total follows the quantity.
    w->EdtCodBarraPro->clear();
    digita(w->EdtCodBarraPro, QStringLiteral("111"));
    EXPECT_EQ(w->EdtNomePro->text(), QStringLiteral("PRODUTO 111"));
    EXPECT_EQ(w->EdtEstoque->text(), QStringLiteral("10,000"));
    EXPECT_EQ(w->EdtValorUnit->text(), QStringLiteral("4,500"));
    // The quantity stands at 1 by default, so the total is 4,50 at once. The price shows three
    // decimals, the total two.
    EXPECT_EQ(w->EdtTotalProd->text(), QStringLiteral("4,50"));
    w->EdtQuant->setText(QStringLiteral("0"));
    w->EdtQuant->setFocus();
    EXPECT_EQ(w->EdtQuant->text(), QStringLiteral("1")) << "entering it with 0 or less sets 1";
    w->EdtQuant->selectAll();
    QTest::keyClicks(w->EdtQuant, QStringLiteral("2,5"));
    // 2,5 x 4,5 = 11,25 is there as soon as the keys are typed, before the field is left. The save
    // then takes the quantity from the stock: 10 - 2,5 = 7,5.
    EXPECT_EQ(w->EdtTotalProd->text(), QStringLiteral("11,25"));
    QTest::mouseClick(w->BtnGrava, Qt::LeftButton);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(estoqueDe(promo), valor("7,5"));
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("11,25"));
    EXPECT_TRUE(w->EdtCodBarraPro->text().isEmpty());
    EXPECT_TRUE(w->EdtNomePro->text().isEmpty());
    EXPECT_EQ(w->EdtQuant->text(), QStringLiteral("1,000"));
    EXPECT_TRUE(foco(w->EdtCodBarraPro));
    EXPECT_EQ(linhasNaGrade(), 1);

    // The retail price without a promotion; a NULL stock counts as 0.
    item(QStringLiteral("222"), QStringLiteral("3"));
    // 0 - 3 = -3: a line is accepted even when the stock does not cover it.
    EXPECT_EQ(estoqueDe(varejo), valor("-3"));
    // Quantity and value are required.
    item(QStringLiteral("222"), QStringLiteral("0"));
    // A 0 typed after the field was entered is not turned into 1; it stays until the save, which
    // refuses it.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Digite a quantidade")});
    EXPECT_TRUE(foco(w->EdtQuant));
    boxes.clear();
    w->EdtCodBarraPro->clear();
    item(QStringLiteral("333"), QStringLiteral("1"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Digite o valor")});
    EXPECT_TRUE(foco(w->EdtValorUnit));
    w->EdtValorUnit->selectAll();
    QTest::keyClicks(w->EdtValorUnit, QStringLiteral("1,25"));
    QTest::mouseClick(w->BtnGrava, Qt::LeftButton);

    const Db::ResultSet r = itens(codigo());
    ASSERT_EQ(r.size(), 3);
    const char* const totais[] = {"11,25", "15", "1,25"};
    for (int i = 0; i < 3; ++i) {
        // The refused saves used up no number: the three stored lines are 1, 2 and 3, and their
        // totals make the 27,5 of the document.
        EXPECT_EQ(r.rows[i][u"ORDEM"].toInt(), i + 1);
        EXPECT_EQ(r.rows[i][u"VALOR_TOTAL_ITEM"].toMoney(), valor(totais[i]));
        EXPECT_EQ(r.rows[i][u"CANCELADO"].toInt(), 0);
    }
    // The line keeps the product's group and the price it was sold at, the promotional 4,5 and not
    // the 5.
    EXPECT_EQ(r.rows[0][u"COD_GRP"].toInt(), 3);
    EXPECT_EQ(r.rows[0][u"VALOR_ITEM"].toMoney(), valor("4,5"));
    EXPECT_TRUE(r.rows[0][u"VALOR_CUSTO"].isNull());
    EXPECT_EQ(documento(codigo())[u"TOTAL_OUTRA"].toMoney(), valor("27,5"));
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("27,50"));
    EXPECT_EQ(w->DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ORD"));
    EXPECT_EQ(w->DBGrid1->model()->index(1, 4).data().toString(), QStringLiteral("UN"));

    // After BtnNovo the first line save of the new document adds a line too.
    w->BtnNovo->click();
    EXPECT_EQ(linhasNaGrade(), 0);
    cabecalho(QStringLiteral("1"));
    item(QStringLiteral("111"), QStringLiteral("1"));
    EXPECT_EQ(itens(codigo()).size(), 1);
    EXPECT_EQ(documentos(), 2);
    QTest::keyClick(w->EdtCodBarraPro, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

// Enter goes from field to field and, on "&Grava", saves the line.
TEST_F(OutrasSaidasTest, TheKeyboardAloneEntersALine) {
    const qint64 arroz = produto("111", "10", "5");
    cabecalho(QStringLiteral("1"));
    QTest::keyClicks(w->EdtCodBarraPro, QStringLiteral("111"));
    QTest::keyClick(w->EdtCodBarraPro, Qt::Key_Return);
    ASSERT_TRUE(foco(w->EdtQuant));
    // Nothing is selected by the test here, unlike in item(): coming in by Enter must leave the
    // old quantity selected, or the 4 would join its digits and the field would not read 4,000.
    QTest::keyClicks(w->EdtQuant, QStringLiteral("4"));
    QTest::keyClick(w->EdtQuant, Qt::Key_Return);
    ASSERT_TRUE(foco(w->EdtValorUnit));
    EXPECT_EQ(w->EdtQuant->text(), QStringLiteral("4,000"));
    // Leaving the field puts the quantity in its three decimals. 4 x 5 = 20,00, and once the price
    // is typed over, 4 x 4,5 = 18,00.
    EXPECT_EQ(w->EdtTotalProd->text(), QStringLiteral("20,00"));
    QTest::keyClicks(w->EdtValorUnit, QStringLiteral("4,5"));
    QTest::keyClick(w->EdtValorUnit, Qt::Key_Return);
    ASSERT_TRUE(foco(w->BtnGrava));
    EXPECT_EQ(w->EdtValorUnit->text(), QStringLiteral("4,500"));
    EXPECT_EQ(w->EdtTotalProd->text(), QStringLiteral("18,00"));
    QTest::keyClick(w->BtnGrava, Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Deseja confirmar a saída?")});
    ASSERT_EQ(itens(codigo()).size(), 1);
    EXPECT_EQ(itens(codigo()).rows[0][u"VALOR_TOTAL_ITEM"].toMoney(), valor("18"));
    EXPECT_EQ(estoqueDe(arroz), valor("6"));
    EXPECT_TRUE(foco(w->EdtCodBarraPro));
}

// The quantity takes what a number may hold: a scanned barcode, or a full stop typed
// as the decimal separator, is refused by the field's name and nothing is written.
TEST_F(OutrasSaidasTest, TheQuantityRefusesAScanAndAFullStopByName) {
    const qint64 arroz = produto("111", "10", "5");
    cabecalho(QStringLiteral("1"));
    boxes.clear();
    digita(w->EdtCodBarraPro, QStringLiteral("111"));
    w->EdtQuant->setFocus();
    struct Caso {
        bool leitor; // scanned, else typed by a person
        const char* teclas;
        const char* mensagem;
        const char* fica; // what the field shows afterwards, to be mended
        const char* total;
    };
    // The scan leaves the quantity at 1 and the total at 1 x 5 = 5,00. The typed 1.5 stays in the
    // field and, not being a number here, gives a total of 0,00. Both end with Enter, yet the
    // focus must stay, as the next case types into whatever field has it.
    const Caso casos[] = {
        {true, "7890000001074\r", "Um código de barras foi lido no campo Quantidade!\nDigite a quantidade.", "1",
         "5,00"}, // no total made of the code
        {false, "1.5\r", "No campo Quantidade o separador decimal é a vírgula: digite 1,5.", "1.5", "0,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.teclas);
        boxes.clear();
        w->EdtQuant->selectAll();
        (c.leitor ? Teclado::leitor : Teclado::pessoa)(QString::fromLatin1(c.teclas), nullptr);
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_TRUE(foco(w->EdtQuant));
        EXPECT_EQ(w->EdtQuant->text(), QString::fromLatin1(c.fica));
        EXPECT_EQ(w->EdtTotalProd->text(), QString::fromLatin1(c.total));
    }
    // The field still holds 1.5 from the last case, so the save has to check the quantity again
    // and not rely on the refusal at Enter.
    w->BtnGrava->click();
    EXPECT_TRUE(itens(codigo()).empty()) << "refused at the save too";
    EXPECT_EQ(estoqueDe(arroz), valor("10"));

    // Letters are no number: none is taken.
    boxes.clear();
    w->EdtQuant->selectAll();
    Teclado::pessoa(QStringLiteral("x2y"));
    // The x and the y are dropped and the 2 is kept, so the save passes without a message and the
    // stock goes from 10 to 8.
    EXPECT_EQ(w->EdtQuant->text(), QStringLiteral("2"));
    w->BtnGrava->click();
    EXPECT_TRUE(boxes.shown().empty()) << boxes.last().toStdString();
    ASSERT_EQ(itens(codigo()).size(), 1);
    EXPECT_EQ(itens(codigo()).rows[0][u"QUANT_ITEM"].toMoney(), valor("2"));
    EXPECT_EQ(estoqueDe(arroz), valor("8"));
}

TEST_F(OutrasSaidasTest, ALineEditedOrDeletedGivesItsStockBack) {
    const qint64 arroz = produto("111", "50", "5");
    const qint64 feijao = produto("222", "50", "7");
    cabecalho(QStringLiteral("1"));
    item(QStringLiteral("111"), QStringLiteral("10"));
    item(QStringLiteral("222"), QStringLiteral("1"));
    item(QStringLiteral("111"), QStringLiteral("4"));
    ASSERT_EQ(linhasNaGrade(), 3);
    // 50 - 10 - 4 = 36: two lines of the same product are kept apart, not merged.
    EXPECT_EQ(estoqueDe(arroz), valor("36"));
    boxes.clear();

    // The first line from 10 to 12; another row is selected before the save, and the
    // line double-clicked is still the one saved. The barcode field stays empty.
    duploClique(0);
    // tagn is 1 while a line is being edited and 0 when the next save would add one. The
    // double-click has loaded the line's quantity, price and total into the fields.
    EXPECT_EQ(w->tagn, QStringLiteral("1"));
    EXPECT_EQ(w->EdtQuant->text(), QStringLiteral("10,000"));
    EXPECT_EQ(w->EdtValorUnit->text(), QStringLiteral("5,000"));
    EXPECT_EQ(w->EdtTotalProd->text(), QStringLiteral("50,00"));
    EXPECT_TRUE(foco(w->EdtCodBarraPro));
    clica(2);
    w->EdtQuant->setFocus();
    w->EdtQuant->selectAll();
    QTest::keyClicks(w->EdtQuant, QStringLiteral("12"));
    QTest::mouseClick(w->BtnGrava, Qt::LeftButton);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.last().toStdString();
    EXPECT_EQ(w->tagn, QStringLiteral("0"));
    // The old quantity goes back and the new one is taken: 36 + 10 - 12 = 34. The line clicked in
    // between, with its 4, is not touched.
    EXPECT_EQ(estoqueDe(arroz), valor("34"));
    Db::ResultSet r = itens(codigo());
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r.rows[0][u"QUANT_ITEM"].toMoney(), valor("12"));
    EXPECT_EQ(r.rows[0][u"ORDEM"].toInt(), 1);
    EXPECT_EQ(r.rows[0][u"COD_GRP"].toInt(), 0);
    EXPECT_EQ(r.rows[2][u"QUANT_ITEM"].toMoney(), valor("4"));
    EXPECT_EQ(w->DBGrid1->model()->index(0, 3).data().toString(), QStringLiteral("12,000")) << "in its place";
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("87,00"));

    // The beans line becomes rice, by its barcode.
    duploClique(1);
    EXPECT_EQ(w->tagn, QStringLiteral("1"));
    digita(w->EdtCodBarraPro, QStringLiteral("111"));
    w->EdtQuant->setFocus();
    w->EdtQuant->selectAll();
    QTest::keyClicks(w->EdtQuant, QStringLiteral("2"));
    QTest::mouseClick(w->BtnGrava, Qt::LeftButton);
    // A change of product moves two stocks: the beans get their 1 back, 49 + 1 = 50, and the rice
    // gives 2, 34 - 2 = 32. The line keeps its place and takes the new product's code.
    EXPECT_EQ(estoqueDe(feijao), valor("50"));
    EXPECT_EQ(estoqueDe(arroz), valor("32"));
    EXPECT_EQ(itens(codigo()).rows[1][u"COD_PRO"].toInt(), arroz);

    // Deleting a line: No keeps it; Yes gives its quantity back.
    clica(2);
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão do Item?"), Answer::No);
    QTest::mouseClick(w->BtnExclui, Qt::LeftButton);
    EXPECT_EQ(itens(codigo()).size(), 3);
    clica(2);
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão do Item?"), Answer::Yes);
    QTest::mouseClick(w->BtnExclui, Qt::LeftButton);
    EXPECT_EQ(itens(codigo()).size(), 2);
    // The deleted line returns its 4, so the stock is 32 + 4 = 36. Lines of 12 and 2 remain, which
    // makes 14 x 5 = 70,00 in the total.
    EXPECT_EQ(estoqueDe(arroz), valor("36"));
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("70,00"));
    EXPECT_EQ(documento(codigo())[u"TOTAL_OUTRA"].toMoney(), valor("70"));
    EXPECT_EQ(linhasNaGrade(), 2);

    // Deleting the line being edited: the next save adds a line instead.
    duploClique(1);
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão do Item?"), Answer::Yes);
    QTest::mouseClick(w->BtnExclui, Qt::LeftButton);
    // Were tagn left at 1, the next save would aim at a line that is gone.
    EXPECT_EQ(w->tagn, QStringLiteral("0"));
    item(QStringLiteral("222"), QStringLiteral("1"));
    EXPECT_EQ(itens(codigo()).size(), 2);
    // The list also holds the questions asked, so it is searched for errors and not expected to be
    // empty.
    EXPECT_EQ(boxes.texts().filter(QStringLiteral("Erro")).size(), 0);

    // The document delete: No keeps it; Yes gives back every line's stock.
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão?"), Answer::No);
    w->BtnExcluir->click();
    EXPECT_EQ(documentos(), 1);
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão?"), Answer::Yes);
    w->BtnExcluir->click();
    EXPECT_EQ(documentos(), 0);
    // Before the delete the rice stood at 38 with 12 in its line and the beans at 49 with 1 in
    // theirs, so both return to 50.
    EXPECT_EQ(estoqueDe(arroz), valor("50"));
    EXPECT_EQ(estoqueDe(feijao), valor("50"));
    EXPECT_EQ(linhasNaGrade(), 0);
    EXPECT_EQ(botoes(*w), QStringLiteral("100001"));
    EXPECT_FALSE(w->Panel3->isEnabled());
    EXPECT_FALSE(w->Panel4->isEnabled());
}

TEST_F(OutrasSaidasTest, PayingShowsTheDocumentAndAPaidDocumentRefusesLineChanges) {
    const qint64 arroz = produto("111", "10", "5");
    cabecalho(QStringLiteral("1"));
    item(QStringLiteral("111"), QStringLiteral("2"));
    const qint64 doc = codigo();
    boxes.clear();

    boxes.expectQuestion(QStringLiteral("Deseja adicionar ao caixa este pagamento?"), Answer::No);
    w->BtnFinaliza->click();
    EXPECT_EQ(documento(doc)[u"CANCELADA"].toInt(), 0);
    EXPECT_EQ(w->lbStatus->text(), QStringLiteral("EM ABERTO"));

    boxes.clear();
    boxes.expectQuestion(QStringLiteral("Deseja adicionar ao caixa este pagamento?"), Answer::Yes);
    w->BtnFinaliza->click();
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Confirmação"));
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("Nota salva com sucesso!"));
    EXPECT_EQ(boxes.shown()[2].text, QStringLiteral("Saida registrada com sucesso!"));
    for (int i : {1, 2}) {
        EXPECT_EQ(boxes.shown()[i].caption, QStringLiteral("Salvo"));
        EXPECT_EQ(boxes.shown()[i].icon, Icon::Warning);
    }
    const Db::Row d = documento(doc);
    EXPECT_EQ(d[u"CANCELADA"].toInt(), 1);
    EXPECT_EQ(d[u"DATA_PGTO"].toDate(), kHoje);
    // Shown read-only.
    EXPECT_EQ(w->lbStatus->text(), QStringLiteral("NOTA PAGA"));
    EXPECT_EQ(codigo(), doc);
    EXPECT_EQ(w->EdtNomecli->text(), QStringLiteral("CONSUMIDOR FINAL"));
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("10,00"));
    EXPECT_EQ(linhasNaGrade(), 1);
    EXPECT_FALSE(w->Panel3->isEnabled());
    EXPECT_FALSE(w->Panel4->isEnabled());

    // Paying again, adding or deleting a line: refused.
    boxes.clear();
    w->BtnFinaliza->click();
    // With Panel4 off its buttons would ignore a click, so the two handlers are called directly:
    // they must refuse by themselves, whatever the state of the panel.
    w->BtnGravaClick();
    w->BtnExcluiClick();
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Este registro já foi pago!"));
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("aviso"));
    EXPECT_EQ(boxes.shown()[1].text, kPagaAdicionar);
    EXPECT_EQ(boxes.shown()[2].text, kPagaExcluir);
    EXPECT_EQ(boxes.shown()[2].caption, QStringLiteral("Informação"));
    EXPECT_EQ(boxes.shown()[2].icon, Icon::Information);
    EXPECT_EQ(itens(doc).size(), 1);
    EXPECT_EQ(estoqueDe(arroz), valor("8"));

    // Saving the header of the paid document keeps it paid and on its code.
    w->BtnAlterar->setEnabled(true);
    // click() does nothing on a button that is off, which is why Change is switched on first.
    // Saving the header afterwards must not write CANCELADA back to 0.
    w->BtnAlterar->click();
    EXPECT_TRUE(w->Panel3->isEnabled());
    w->BtnGravar->click();
    EXPECT_EQ(documento(doc)[u"CANCELADA"].toInt(), 1);
    EXPECT_EQ(codigo(), doc);

    // The paid document can still be deleted: its goods go back.
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão?"), Answer::Yes);
    w->BtnExcluir->click();
    EXPECT_EQ(documentos(), 0);
    EXPECT_EQ(estoqueDe(arroz), valor("10"));
}

TEST_F(OutrasSaidasTest, ADocumentPaidAtAnotherStationTakesNoFurtherLines) {
    const qint64 arroz = produto("111", "10", "5");
    cabecalho(QStringLiteral("1"));
    item(QStringLiteral("111"), QStringLiteral("2"));
    const qint64 doc = codigo();
    // The payment is written through the fixture's connection, so the window last knew the
    // document as open. It has to read the state again before a change, or the line below would go
    // in. The update needs no condition, as one document exists.
    db.execute(QStringLiteral("update outras_saidas set CANCELADA = 1, DATA_PGTO = '2024-03-15'"));
    boxes.clear();

    item(QStringLiteral("111"), QStringLiteral("1"));
    clica(0);
    QTest::mouseClick(w->BtnExclui, Qt::LeftButton); // refused before its question
    w->BtnFinaliza->click();
    EXPECT_EQ(boxes.texts(), QStringList({kPagaAdicionar, kPagaExcluir, QStringLiteral("Este registro já foi pago!")}));
    EXPECT_EQ(w->lbStatus->text(), QStringLiteral("NOTA PAGA"));
    EXPECT_EQ(itens(doc).size(), 1);
    EXPECT_EQ(estoqueDe(arroz), valor("8"));
    EXPECT_EQ(documento(doc)[u"TOTAL_OUTRA"].toMoney(), valor("10"));
}

TEST_F(OutrasSaidasTest, ErrorsAreShownAndLeaveNothingHalfWritten) {
    const qint64 arroz = produto("111", "10", "5");
    // A date that is not one.
    w->EdtData->setText(QStringLiteral("31/02/2024"));
    cabecalho(QStringLiteral("1"));
    EXPECT_EQ(boxes.last(), QStringLiteral("Erro ao dar saída no estoque!\n\n'31/02/2024' não é uma data válida"));
    EXPECT_EQ(boxes.shown().back().icon, Icon::Error);
    EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("Informação"));
    // The header stays open so that the date can be mended, and nothing has been stored.
    EXPECT_TRUE(w->Panel3->isEnabled());
    EXPECT_FALSE(w->Panel4->isEnabled());
    EXPECT_EQ(documentos(), 0);

    w->EdtData->setText(QStringLiteral("15/03/2024"));
    boxes.clear();
    cabecalho(QStringLiteral("1"));
    item(QStringLiteral("111"), QStringLiteral("1"));
    const qint64 doc = codigo();

    // The connection is cut while the line save waits for the product's row.
    Db::Connection outra(TestDatabase::settings());
    // A second connection locks the product's row inside an open transaction, so the window's
    // save, which changes that stock, has to wait for it. That wait is the moment at which its
    // connection is cut.
    outra.begin();
    outra.select(QStringLiteral("select QUANT_ESTOQ from produto where COD_PRO = :C for update"), {{"C", arroz}});
    const qint64 id = dm.conexaoA.select(QStringLiteral("select CONNECTION_ID() as id")).rows.at(0)[u"id"].toInt();
    // Started before the save: item() blocks this thread while it waits for the row, so the cut
    // has to come from another one.
    std::thread corte = cortaQuandoEsperar(id);
    boxes.clear();
    item(QStringLiteral("111"), QStringLiteral("2"));
    // Joined before the rollback, so that the lock is held until the cut is done; freed earlier,
    // the save could go through.
    corte.join();
    outra.rollback();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.last().startsWith(QStringLiteral("Erro ao dar entrada no estoque!\n\n")));
    EXPECT_GT(boxes.last().size(), QStringLiteral("Erro ao dar entrada no estoque!\n\n").size());
    // The whole save is undone as one: there is still one line, the stock is 10 - 1 = 9 and the
    // total 1 x 5 = 5.
    EXPECT_EQ(itens(doc).size(), 1);
    EXPECT_EQ(estoqueDe(arroz), valor("9"));
    EXPECT_EQ(documento(doc)[u"TOTAL_OUTRA"].toMoney(), valor("5"));

    // Saved again on a connection made anew, it counts once.
    boxes.clear();
    item(QStringLiteral("111"), QStringLiteral("2"));
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(itens(doc).size(), 2);
    // 9 - 2 = 7 shows that the broken attempt took nothing: counted twice, the stock would be 5.
    // The total is 5 + 10 = 15.
    EXPECT_EQ(estoqueDe(arroz), valor("7"));
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("15,00"));
}

TEST_F(OutrasSaidasTest, TheLookUpsFillTheFields) {
    produto("111", "10", "5");
    produto("222", "3", "7", "6");
    const qint64 ana = cliente(QStringLiteral("ANA"));
    cliente(QStringLiteral("BIA"));

    // The client look-up stays open beside the window; each press opens another.
    w->BtnConsCli->click();
    w->BtnConsCli->click();
    const QList<TFrmConsClientes*> consultas = w->findChildren<TFrmConsClientes*>();
    ASSERT_EQ(consultas.size(), 2);
    TFrmConsClientes* c = consultas[0];
    EXPECT_TRUE(c->isVisible());
    EXPECT_FALSE(c->isModal());
    c->EdtCons->setText(QStringLiteral("ANA"));
    c->BtnOKClick();
    // One row found is enough: its client goes into the window without the test choosing a row.
    ASSERT_EQ(c->modelo->rowCount(), 1);
    EXPECT_EQ(w->EdtCodcLI->text(), QString::number(ana));
    EXPECT_EQ(w->EdtNomecli->text(), QStringLiteral("ANA"));

    // "Cadastrar Cliente" opens the client registration in its insert mode.
    int modo = -1;
    // Arranged before the click, because the result is read right after it. modo starts at -1 so
    // that a registration that did not open cannot pass for the insert mode, 0.
    quandoAbrir([&modo](QWidget* janela) {
        auto* clientes = qobject_cast<TFrmClientes*>(janela);
        ASSERT_NE(clientes, nullptr);
        modo = clientes->Tag;
        clientes->close();
    });
    ASSERT_TRUE(w->BtnAddCli->isEnabled());
    w->BtnAddCli->click();
    EXPECT_EQ(modo, 0);

    cabecalho(w->EdtCodcLI->text());
    // The product look-up: every row it moves to fills the line fields.
    quandoAbrir([this](QWidget* janela) {
        auto* p = qobject_cast<TFrmConsProduto*>(janela);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Tag, TFrmConsProduto::OutrasSaidas);
        ASSERT_EQ(p->modelo->rowCount(), 2);
        for (int linha = 0; linha < 2; ++linha) {
            // Making a row current fills the fields at once, with no confirmation. The barcode is
            // read from the row itself, so the order of the list does not matter.
            p->DBGrid->setCurrentIndex(p->modelo->index(linha, 0));
            const QString barra = p->modelo->index(linha, 1).data().toString();
            EXPECT_EQ(w->EdtCodBarraPro->text(), barra);
            EXPECT_EQ(w->EdtNomePro->text(), QStringLiteral("PRODUTO ") + barra);
            EXPECT_EQ(w->EdtQuant->text(), QStringLiteral("1"));
            // 222 has a promotion, 6 in place of 7; 111 has none and keeps its 5.
            EXPECT_EQ(w->EdtValorUnit->text(), barra == QLatin1String("222") ? QStringLiteral("6,000")
                                                                            : QStringLiteral("5,000"));
        }
        p->reject();
    });
    w->BtnConsPro->click();
    // The look-up was left with reject(), yet the fields keep the last row it passed over, and
    // that row is saved as a line.
    QTest::mouseClick(w->BtnGrava, Qt::LeftButton);
    EXPECT_EQ(itens(codigo()).size(), 1);
}

TEST_F(OutrasSaidasTest, TheSearchLoadsADocumentReadyToBeChanged) {
    produto("111", "10", "5");
    const qint64 ana = cliente(QStringLiteral("ANA"));
    cabecalho(QString::number(ana));
    item(QStringLiteral("111"), QStringLiteral("3"));
    const qint64 doc = codigo();
    // Run while the first document is the only one, so the one made next stays open.
    db.execute(QStringLiteral("update outras_saidas set CANCELADA = 1"));
    w->BtnNovo->click();
    cabecalho(QStringLiteral("1"));
    boxes.clear();

    quandoAbrir([&](QWidget* janela) {
        auto* s = qobject_cast<TFrmConsOutrasSaidas*>(janela);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->windowTitle(), QStringLiteral("Consulta de Outras Saídas"));
        EXPECT_EQ(s->Tag, 0);
        s->ComboCons->setCurrentIndex(0); // CÓDIGO
        digita(s->EdtCod, QString::number(doc));
        QTest::keyClick(s->EdtCod, Qt::Key_Return);
        EXPECT_EQ(s->DBGrid1->model()->rowCount(), 0) << "Enter does not search";
        s->BtnOk->click();
        ASSERT_EQ(s->DBGrid1->model()->rowCount(), 1);
        const QPoint p = s->DBGrid1->visualRect(s->DBGrid1->model()->index(0, 2)).center();
        QTest::mouseClick(s->DBGrid1->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(s->DBGrid1->viewport(), Qt::LeftButton, {}, p);
    });
    w->BtnConsultar->click();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(codigo(), doc);
    EXPECT_EQ(w->EdtNomecli->text(), QStringLiteral("ANA"));
    EXPECT_EQ(w->lbStatus->text(), QStringLiteral("NOTA PAGA"));
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("15,00"));
    EXPECT_EQ(linhasNaGrade(), 1);
    EXPECT_EQ(w->Tag, 1);
    EXPECT_TRUE(w->Panel3->isEnabled());
    EXPECT_FALSE(w->Panel4->isEnabled());
    // Save, Cancel, Delete and Search are on. The document comes in ready for its header to be
    // saved, while the lines wait until that is done.
    EXPECT_EQ(botoes(*w), QStringLiteral("011011"));

    // The header saved with another date: the document stays paid and shown.
    w->EdtData->setText(QStringLiteral("16/03/2024"));
    w->BtnGravar->click();
    EXPECT_TRUE(boxes.shown().empty()) << boxes.last().toStdString();
    EXPECT_EQ(codigo(), doc);
    EXPECT_EQ(documento(doc)[u"DATA_OUTRA"].toDate(), QDate(2024, 3, 16));
    EXPECT_EQ(documento(doc)[u"CANCELADA"].toInt(), 1);
    EXPECT_EQ(documentos(), 2);
    EXPECT_TRUE(w->Panel4->isEnabled());
}

TEST_F(OutrasSaidasTest, TheSearchModesAndItsChecks) {
    const qint64 ana = cliente(QStringLiteral("ANA"));
    // The search is a local, so it goes at the end of the test, before TearDown frees the window
    // it was given.
    TFrmConsOutrasSaidas s(dm, w.get());
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    EXPECT_EQ(s.ComboCons->currentIndex(), -1);
    EXPECT_EQ(s.GB3->title(), QStringLiteral("Consulta"));
    EXPECT_EQ(s.EdtDataIni->date(), kHoje);
    EXPECT_EQ(s.EdtDataFin->date(), kHoje);

    struct Caso {
        int modo;
        bool gb3, gb2;
        const char* legenda;
        bool codigoVisivel;
    };
    // GB3 holds the code or the client, GB2 the period. Mode 0 searches by code, 1 by client and
    // period, 2 by period alone, with the client fields visible but off.
    const Caso casos[] = {{0, true, false, "Código", true}, {1, true, true, "Cliente", false},
                          {2, false, true, "Cliente", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        // An old date is set before the mode changes, to see that modes 1 and 2 bring the start of
        // the period back to today.
        s.EdtDataIni->setDate(QDate(2024, 1, 1));
        s.ComboCons->setCurrentIndex(c.modo);
        EXPECT_EQ(s.GB3->isEnabled(), c.gb3);
        EXPECT_EQ(s.GB2->isEnabled(), c.gb2);
        EXPECT_EQ(s.GB3->title(), QString::fromUtf8(c.legenda));
        EXPECT_EQ(s.EdtCod->isVisible(), c.codigoVisivel);
        EXPECT_EQ(s.EdtCodCli->isVisible(), !c.codigoVisivel);
        EXPECT_EQ(s.BtnConsCli->isVisible(), !c.codigoVisivel);
        if (c.modo > 0) {
            EXPECT_EQ(s.EdtDataIni->date(), kHoje);
        }
        // The period is checked in every mode, by code too.
        s.EdtDataIni->setDate(QDate(2024, 3, 16));
        boxes.clear();
        s.BtnOk->click();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("A data final não pode ser menor que a data inicial")});
        // The focus is expected on the start date just where its group is on, since a field that
        // is off cannot take it.
        if (c.gb2) {
            EXPECT_EQ(QApplication::focusWidget(), s.EdtDataIni);
        }
        // Back to a valid period, or the check for an empty code after the loop would meet the
        // message about the dates.
        s.EdtDataIni->setDate(kHoje);
    }
    boxes.clear();
    s.ComboCons->setCurrentIndex(0);
    s.BtnOk->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Digite o Código")});
    EXPECT_EQ(QApplication::focusWidget(), s.EdtCod);

    // The client look-up fills the client's code and name.
    s.ComboCons->setCurrentIndex(1);
    quandoAbrir([&](QWidget* janela) {
        auto* c = qobject_cast<TFrmConsClientes*>(janela);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Tag, TFrmConsClientes::ConsultaOutrasSaidas);
        c->EdtCons->setText(QStringLiteral("ANA"));
        c->BtnOKClick();
        c->reject();
    });
    s.BtnConsCli->click();
    EXPECT_EQ(s.EdtCodCli->text(), QString::number(ana));
    EXPECT_EQ(s.EdtNomeCli->text(), QStringLiteral("ANA"));
    // The name follows the code as it is set, without a search; 999 belongs to no client here.
    s.EdtCodCli->setText(QStringLiteral("999"));
    EXPECT_EQ(s.EdtNomeCli->text(), QStringLiteral("NÃO ENCONTRADO"));
}

} // namespace
