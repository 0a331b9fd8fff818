// The look-ups of the sales screen: products (F3 in the barcode field), customers and
// payment methods.
#include "NumberFormat.h"
#include "Paths.h"
#include "PosTestSupport.h"
#include "ProductPhoto.h"
#include "ServerPlan.h"
#include "TRectangle.h"
#include "UDm.h"
#include "UFrmConsCliente.h"
#include "UFrmConsPagamentos.h"
#include "UFrmConsProduto.h"
#include "UVendas.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Pellion;

namespace {

// The texts of one column of a grid, top to bottom.
QStringList column(const QTableView* grid, int col) {
    QStringList texts;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        texts << grid->model()->index(r, col).data().toString();
    return texts;
}

// Works on its own copy, for lists whose order is not under test. QString compares by character
// code, so Ç comes after R and "AÇÚCAR" lands behind the ARROZ names, whereas the database's
// ascending order puts it before them.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

// Clicks go to the viewport because visualRect() is in its coordinates, so the row has to be in
// sight. The plain click comes first, as with a real mouse, and a grid that reacts to single
// clicks reacts to that one too.
void doubleClickRow(QTableView* grid, int row) {
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Gives each test the same small catalogue, which the expected lists below spell out: three ARROZ
// products, one of them inactive, two other active ones and one left out for its brand. Of the
// customers only code 1 stays, the one the grids show as CONSUMIDOR FINAL. root_ is declared
// before dm, so it is built first and destroyed last.
class ConsultasTest : public PosTest {
protected:
    void SetUp() override {
        PosTest::SetUp();
        db.execute(QStringLiteral("delete from produto"));
        db.execute(QStringLiteral("delete from cliente where COD_CLI <> 1"));
        db.execute(QStringLiteral("delete from vendas"));
        product("1001", "ARROZ BRANCO", "S");
        product("1002", "ARROZ PARBOILIZADO", "S");
        product("1003", "ARROZ INTEGRAL", "N");
        product("1004", "FEIJAO", "S");
        product("1005", "AÇÚCAR", "S");
        product("1006", "MACARRAO SEM MARCA", "S", 99);
    }
    // Only the customers are removed here; products and sales are cleared when SetUp() runs again.
    // The delete has to come before the base class takes its own things down.
    void TearDown() override {
        db.execute(QStringLiteral("delete from cliente where COD_CLI <> 1"));
        PosTest::TearDown();
    }
    // Name and receipt text are the same, the price is 10 and the stock 5. The tests expect these
    // as "10,00" and "5,000", so a change to the constants changes what they must look for. A
    // brand without a record, such as 99, keeps the product out of the look-up whatever state is
    // chosen.
    void product(const QString& barcode, const QString& name, const char* active, int brand = 1) {
        db.execute(QStringLiteral("insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, "
                                  "COD_SEC, COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, "
                                  "PRECO_PROMOCAO, PRECO_PRAZO, QUANT_ESTOQ, CONTROLA_ESTOQUE_PRO, ATIVO_PRO) "
                                  "values (:B, '', :N, :N, :M, 1, 0, 0, 1, 1, 10, 0, 0, 5, 'S', :A)"),
                   {{"B", barcode}, {"N", name}, {"M", brand}, {"A", QString::fromLatin1(active)}});
    }
    // Returns the key the database gave the new customer, to be compared with the code a pick
    // hands over. A class without a record keeps the customer out of the list.
    qint64 customer(const QString& name, const char* active, int clientClass = 1) {
        return static_cast<qint64>(
            db.execute(QStringLiteral("insert into cliente (NOME_CLI, COD_CLA, ATIVO_CLI, DATACADASTRO_CLI, "
                                      "IMP_SALDO_PENDENTE_CLI, CONTROLAR_LIMITE, TELRES_CLI) "
                                      "values (:N, :C, :A, '2024-01-01', 'N', 'N', '3333-4444')"),
                       {{"N", name}, {"C", clientClass}, {"A", QString::fromLatin1(active)}})
                .insertId);
    }
    // There is a focus widget only while a window of the application is active, which is why the
    // tests wait for activation before they rely on this.
    bool focusIn(QWidget* widget) const { return QApplication::focusWidget() == widget; }

    OwnRoot root_;
    TDmDados dm{TestDatabase::settings()};
};

// Follows one pick the whole way: F3 in the barcode field, a search, a move through the rows,
// Enter, and the product's data back on the sales screen.
TEST_F(ConsultasTest, ProductLookUpFromTheBarcodeField) {
    QDir().mkpath(Paths::productPhotosDir());
    QDir().mkpath(QFileInfo(Paths::logoFile()).absolutePath());
    QImage photo(20, 20, QImage::Format_RGB32);
    photo.fill(Qt::red);
    // Only 1002 gets a photo. 1001 has none, so the sales screen has to fall back to the logo when
    // that row is the current one.
    ASSERT_TRUE(photo.save(ProductPhoto::localPath(QStringLiteral("1002")), "JPG"));
    ASSERT_TRUE(photo.save(Paths::logoFile(), "JPG"));
    TFrmVendas vendas(dm, TFrmVendas::Criacao::SemLogin);
    vendas.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vendas));
    QTest::keyClick(&vendas, Qt::Key_F2);

    QStringList first, typed, found, photos;
    bool focusInText = false, focusInGrid = false;
    // Set up before F3 is pressed, because the look-up is opened, used and closed within that key
    // press. The values gathered in here are compared after it returns.
    whenShown<TFrmConsProduto>([&](TFrmConsProduto& cons) {
        EXPECT_EQ(cons.size(), QSize(845, 480));
        EXPECT_TRUE(cons.windowFlags() & Qt::FramelessWindowHint);
        first = column(cons.StringGrid1, 2);
        focusInText = focusIn(cons.EdtCons);
        // Typed in lower case on purpose: the field turns it into "ARROZ" with the cursor at 5.
        // The grid still has its 5 rows then, since typing alone does not search here; Enter does.
        QTest::keyClicks(cons.EdtCons, QStringLiteral("arroz"));
        typed << cons.EdtCons->text() << QString::number(cons.EdtCons->cursorPosition())
              << QString::number(cons.StringGrid1->model()->rowCount());
        QTest::keyClick(cons.EdtCons, Qt::Key_Return);
        found = column(cons.StringGrid1, 2);
        focusInGrid = focusIn(cons.StringGrid1);
        // The search leaves its first row current, ARROZ PARBOILIZADO (1002), whose photo is
        // shown. Down moves to ARROZ BRANCO (1001), and Enter then picks that one.
        photos << vendas.imagemMostrada();
        QTest::keyClick(cons.StringGrid1, Qt::Key_Down);
        photos << vendas.imagemMostrada();
        QTest::keyClick(cons.StringGrid1, Qt::Key_Return);
    }, [](TFrmConsProduto& cons) { return cons.isActiveWindow(); });
    QTest::keyClick(vendas.mskCodigo, Qt::Key_F3);

    // Every product of every state, but not one without its brand.
    EXPECT_EQ(sorted(first), (QStringList{"ARROZ BRANCO", "ARROZ INTEGRAL", "ARROZ PARBOILIZADO", "AÇÚCAR", "FEIJAO"}));
    EXPECT_TRUE(focusInText);
    EXPECT_EQ(typed, (QStringList{"ARROZ", "5", "5"}));
    // Active ones, Z to A.
    EXPECT_EQ(found, (QStringList{"ARROZ PARBOILIZADO", "ARROZ BRANCO"}));
    EXPECT_TRUE(focusInGrid);
    EXPECT_EQ(photos, (QStringList{ProductPhoto::localPath(QStringLiteral("1002")), Paths::logoFile()}));
    // The pick goes through the barcode field's own look-up.
    EXPECT_EQ(vendas.mskCodigo->text(), QStringLiteral("1001"));
    EXPECT_EQ(vendas.lbPRODUTO->text(), QStringLiteral("ARROZ BRANCO"));
    EXPECT_EQ(vendas.edtValorUni->text(), QStringLiteral("10,00"));

    // Opened again, it shows the last search.
    QStringList again;
    // This time the window is closed without a pick, so the barcode field must still hold 1001
    // from the first visit.
    whenShown<TFrmConsProduto>([&](TFrmConsProduto& cons) {
        again = column(cons.StringGrid1, 2);
        cons.close();
    });
    QTest::keyClick(vendas.mskCodigo, Qt::Key_F3);
    EXPECT_EQ(again, found);
    EXPECT_EQ(vendas.mskCodigo->text(), QStringLiteral("1001"));
    // Neither visit may have raised a message box.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ConsultasTest, ProductSearchByStateOrderAndName) {
    // The query belongs to the caller and the window only works on it, so it has to outlive the
    // window.
    Db::Query qprod(dm.ConexaoA);
    TFrmConsProduto cons(qprod);
    QSignalSpy picked(&cons, &TFrmConsProduto::produtoEscolhido);
    cons.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&cons));
    struct Case {
        QRadioButton* state;
        QRadioButton* order;
        const char* text;
        QStringList names;
    };
    // An empty text matches every name of the chosen state. The word may stand anywhere in the
    // name: "A_R" finds the "ARR" of ARROZ. MACARRAO holds "ARR" as well and is still missing,
    // even when searched for by name in every state, because its brand has no record.
    const Case cases[] = {
        {cons.RdgTodos, cons.RdgCresc, "ARROZ", {"ARROZ BRANCO", "ARROZ INTEGRAL", "ARROZ PARBOILIZADO"}},
        {cons.RdgInativo, cons.RdgDecresc, "", {"ARROZ INTEGRAL"}},
        {cons.RdgAtivo, cons.RdgCresc, "", {"AÇÚCAR", "ARROZ BRANCO", "ARROZ PARBOILIZADO", "FEIJAO"}},
        {cons.RdgTodos, cons.RdgDecresc, "MACARRAO", {}},
        {cons.RdgAtivo, cons.RdgDecresc, "A_R", {"ARROZ PARBOILIZADO", "ARROZ BRANCO"}}, // '_' keeps its LIKE meaning
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clicking a state or an order hands the focus back to the name field, so the user can go
        // on typing.
        QTest::mouseClick(c.state, Qt::LeftButton);
        QTest::mouseClick(c.order, Qt::LeftButton);
        EXPECT_TRUE(focusIn(cons.EdtCons));
        // The text of the case before is still there and would be joined to the new one.
        cons.EdtCons->clear();
        QTest::keyClicks(cons.EdtCons, QString::fromUtf8(c.text));
        QTest::keyClick(cons.EdtCons, Qt::Key_Return);
        // Compared unsorted, because the order is part of what each case checks.
        EXPECT_EQ(column(cons.StringGrid1, 2), c.names);
        // No match: the focus stays in the name.
        EXPECT_EQ(focusIn(cons.StringGrid1), !c.names.isEmpty());
        EXPECT_EQ(focusIn(cons.EdtCons), c.names.isEmpty());
    }
    // Prices and the quantity in the grid's formats.
    QTest::mouseClick(cons.RdgTodos, Qt::LeftButton);
    cons.EdtCons->setText(QStringLiteral("FEIJAO"));
    QTest::keyClick(cons.EdtCons, Qt::Key_Return);
    // The stock of 5 is written with three decimals and the price of 10 with two; a price of zero
    // is written out as "0,00", not left blank.
    EXPECT_EQ(cons.StringGrid1->model()->index(0, 3).data().toString(), QStringLiteral("5,000"));
    EXPECT_EQ(cons.StringGrid1->model()->index(0, 4).data().toString(), QStringLiteral("10,00"));
    EXPECT_EQ(cons.StringGrid1->model()->index(0, 5).data().toString(), QStringLiteral("0,00"));

    // With another Tag nothing is handed over; the window still closes.
    cons.Tag = 1;
    QTest::keyClick(cons.StringGrid1, Qt::Key_Return);
    EXPECT_FALSE(cons.isVisible());
    // The spy has listened since the window was made, so zero also means that no search above
    // handed anything over.
    EXPECT_EQ(picked.count(), 0);
}

TEST_F(ConsultasTest, ProductListOfManyRowsArrivesAsTheGridScrolls) {
    // The sequence table yields 250 products. Their numbers are padded to three digits so that the
    // order of the names is that of the numbers: "ITEM 009" stands before "ITEM 010", which an
    // unpadded 9 would not.
    db.execute(QStringLiteral("insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, "
                              "COD_SEC, COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, PRECO_PROMOCAO, "
                              "PRECO_PRAZO, QUANT_ESTOQ, CONTROLA_ESTOQUE_PRO, ATIVO_PRO) "
                              "select concat('77', seq), '', concat('ITEM ', lpad(seq, 3, '0')), 'ITEM', 1, 1, 0, 0, "
                              "1, 1, 1, 0, 0, 1, 'S', 'S' from seq_1_to_250"));
    // Declared outside the block so that it outlives the window and can be looked at after the
    // window is gone.
    Db::Query qprod(dm.ConexaoA);
    {
        TFrmConsProduto cons(qprod);
        cons.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&cons));
        // Opened on every product: the first page only.
        EXPECT_EQ(cons.StringGrid1->model()->rowCount(), Db::Query::kPageSize + 1);
        QTest::keyClicks(cons.EdtCons, QStringLiteral("ITEM"));
        QTest::keyClick(cons.EdtCons, Qt::Key_Return);
        EXPECT_EQ(cons.StringGrid1->model()->rowCount(), Db::Query::kPageSize + 1);
        // The window starts with Z to A, so the highest number comes first.
        EXPECT_EQ(cons.StringGrid1->model()->index(0, 2).data().toString(), QStringLiteral("ITEM 250"));
        // Scrolling to the end brings the next page, in the same order.
        for (int i = 0; i < 10 && cons.StringGrid1->model()->rowCount() < 250; ++i) {
            QCoreApplication::processEvents(); // the grid lays out the rows it was given
            // The maximum is read anew at each turn, as it grows when rows are added. The loop
            // ends at 250 rows or after ten turns, so a list that stops growing fails the checks
            // below instead of hanging the test.
            cons.StringGrid1->verticalScrollBar()->setValue(cons.StringGrid1->verticalScrollBar()->maximum());
        }
        // The names from 250 down to 1 as the database padded them; 7 gives "ITEM 007". Comparing
        // the whole list shows that no row is lost, repeated or out of place where one page meets
        // the next.
        QStringList esperados;
        for (int n = 250; n >= 1; --n)
            esperados << QStringLiteral("ITEM %1").arg(n, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(cons.StringGrid1->model()->rowCount(), 250);
        EXPECT_EQ(column(cons.StringGrid1, 2), esperados);
        // Another search holds only its own first page again.
        QTest::mouseClick(cons.RdgCresc, Qt::LeftButton);
        // "TEM" lies inside each "ITEM", so all 250 match again, and the rows fetched for the
        // search before must not stay in the grid.
        cons.EdtCons->setText(QStringLiteral("TEM"));
        QTest::keyClick(cons.EdtCons, Qt::Key_Return);
        EXPECT_EQ(cons.StringGrid1->model()->rowCount(), Db::Query::kPageSize + 1);
        cons.close();
    }
    // The query the sales screen keeps holds no more than the list showed.
    EXPECT_EQ(qprod.recordCount(), Db::Query::kPageSize + 1);
    // The last search matched 250 products and was read for one page only, so there is still more
    // to fetch.
    EXPECT_TRUE(qprod.canFetchMore());
}

// A word of the name, in either order: each page walks the name's index of its order,
// the word checked on the index entries before a product is read, with no sort.
TEST_F(ConsultasTest, TheWordSearchWalksTheNamesIndexOfItsOrder) {
    // The pattern starts with a wildcard, so the index cannot be entered at a matching name; it
    // can only be walked in order while each entry is checked.
    const Db::Params params{{QStringLiteral("ATIVO"), QStringLiteral("S")}, {QStringLiteral("NOME"), QStringLiteral("%RR%")}};
    for (const bool ascending : {false, true}) {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        // Each direction has its own index on the name. The plan is asked of the server for the
        // statement the window itself builds, so a change to sqlPesquisa() that brings a sort back
        // shows here.
        EXPECT_TRUE(ServerPlan::walksIndex(
            ServerPlan::explain(db, ServerPlan::firstPage(TFrmConsProduto::sqlPesquisa(QStringLiteral("S"), ascending)),
                                params),
            QStringLiteral("P"), ascending ? QStringLiteral("idx_produto_nome") : QStringLiteral("idx_produto_nome_desc")));
    }
}

// Unlike the product look-up, this one searches at each change of the text, with no Enter. The
// test goes through typing, the radio buttons, leaving with Esc and picking with a double-click.
TEST_F(ConsultasTest, CustomerLookUpSearchesAtEveryKey) {
    const qint64 ana = customer(QStringLiteral("ANA SOUZA"), "S");
    customer(QStringLiteral("BRUNO LIMA"), "N");
    customer(QStringLiteral("CARLA DIAS"), "S", 77); // her class is gone
    TFrmConsCliente cons(dm.ConexaoA);
    QSignalSpy picked(&cons, &TFrmConsCliente::clienteEscolhido);
    cons.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&cons));
    EXPECT_EQ(cons.size(), QSize(662, 480));
    EXPECT_TRUE(focusIn(cons.EdtCons));
    // Just opened: every customer with a class, inactive ones too.
    EXPECT_EQ(sorted(column(cons.StringGrid1, 1)), (QStringList{"ANA SOUZA", "BRUNO LIMA", "CONSUMIDOR FINAL"}));

    struct Step {
        Qt::Key key; // Qt::Key_unknown: the letter
        const char* letter;
        QStringList names;
    };
    // The text goes "A", "AN", "A", then empty. "A" also finds the one in FINAL, while "AN" leaves
    // ANA SOUZA alone. BRUNO LIMA stays out even with an empty text, because the search takes
    // active customers only.
    const Step steps[] = {
        {Qt::Key_unknown, "A", {"CONSUMIDOR FINAL", "ANA SOUZA"}}, // active, Z to A
        {Qt::Key_unknown, "N", {"ANA SOUZA"}},
        {Qt::Key_Backspace, "", {"CONSUMIDOR FINAL", "ANA SOUZA"}},
        {Qt::Key_Backspace, "", {"CONSUMIDOR FINAL", "ANA SOUZA"}},
    };
    for (const Step& s : steps) {
        if (s.key == Qt::Key_unknown)
            QTest::keyClicks(cons.EdtCons, QString::fromLatin1(s.letter));
        else
            QTest::keyClick(cons.EdtCons, s.key);
        EXPECT_EQ(column(cons.StringGrid1, 1), s.names) << cons.EdtCons->text().toStdString();
    }
    // The buttons only set what the next search will use. The list keeps its two active names
    // until the "A" below is typed, and then shows inactive ones as well, in ascending order.
    QTest::mouseClick(cons.RdgTodos, Qt::LeftButton);
    QTest::mouseClick(cons.RdgCresc, Qt::LeftButton);
    EXPECT_TRUE(focusIn(cons.EdtCons));
    // The choice applies at the next change.
    EXPECT_EQ(column(cons.StringGrid1, 1), (QStringList{"CONSUMIDOR FINAL", "ANA SOUZA"}));
    QTest::keyClicks(cons.EdtCons, QStringLiteral("A"));
    EXPECT_EQ(column(cons.StringGrid1, 1), (QStringList{"ANA SOUZA", "BRUNO LIMA", "CONSUMIDOR FINAL"}));
    EXPECT_EQ(cons.StringGrid1->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("TELEFONE"));

    // Esc leaves it without a pick; a double-click hands the code over and closes it.
    QTest::keyClick(cons.EdtCons, Qt::Key_Escape);
    EXPECT_FALSE(cons.isVisible());
    EXPECT_EQ(cons.result(), QDialog::Rejected);
    EXPECT_EQ(picked.count(), 0);
    // The same window is shown a second time, with every state and the ascending order still
    // chosen.
    cons.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&cons));
    QTest::keyClick(cons.EdtCons, Qt::Key_Backspace);
    // Stops the test if another customer is in the first row, since the double-click below would
    // then pick the wrong code.
    ASSERT_EQ(column(cons.StringGrid1, 1).value(0), QStringLiteral("ANA SOUZA"));
    doubleClickRow(cons.StringGrid1, 0);
    EXPECT_FALSE(cons.isVisible());
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).toLongLong(), ana);
}

// A plain click hands the code over and leaves the list open; a double-click hands it over and
// closes the list.
TEST_F(ConsultasTest, PaymentListHandsTheCodeOverAtEveryClick) {
    TFrmPagamentos lista(dm.ConexaoA);
    QSignalSpy picked(&lista, &TFrmPagamentos::formaEscolhida);
    lista.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lista));
    EXPECT_EQ(lista.size(), QSize(364, 330));
    EXPECT_EQ(column(lista.StringGrid1, 0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(column(lista.StringGrid1, 1), (QStringList{"DINHEIRO", "CREDIARIO", "PRAZO 14 DIAS", "PRAZO DATA"}));

    const QRect second = lista.StringGrid1->visualRect(lista.StringGrid1->model()->index(1, 1));
    QTest::mouseClick(lista.StringGrid1->viewport(), Qt::LeftButton, {}, second.center());
    // Only the last pick counts, so one click may report the code more than once.
    ASSERT_GE(picked.count(), 1);
    EXPECT_EQ(picked.last().at(0).toLongLong(), 2);
    EXPECT_TRUE(lista.isVisible());

    // Row 2 is the third method, code 3. The plain click within doubleClickRow() reports it too,
    // which is another reason to look at the last pick only.
    doubleClickRow(lista.StringGrid1, 2);
    EXPECT_EQ(picked.last().at(0).toLongLong(), 3);
    EXPECT_FALSE(lista.isVisible());
    // Closing the list must close its query as well.
    EXPECT_FALSE(lista.QConsCliente.isActive());
}

// A look-up's title whole, clear of its close button.
void expectTitleClearOfClose(QWidget& lookUp) {
    // Found by object name, which lets one check serve all three look-ups. A failed ASSERT leaves
    // this function only; the test that called it goes on.
    auto* titulo = lookUp.findChild<QLabel*>(QStringLiteral("lbCabecalho"));
    auto* fechar = lookUp.findChild<QPushButton*>(QStringLiteral("btnFechar"));
    ASSERT_NE(titulo, nullptr);
    ASSERT_NE(fechar, nullptr);
    // The style's font has to be in place before the text is measured, or the width would be that
    // of another font.
    titulo->ensurePolished();
    const int largura = QFontMetrics(titulo->font()).horizontalAdvance(titulo->text());
    // Where a centred text starts. In a label 600 wide a title of 200 runs from 200 to 400, so the
    // close button may start at 400 at the earliest. A title wider than its label gives a negative
    // start. The comparison takes the label to begin at the left edge of what holds both.
    const int esquerda = (titulo->width() - largura) / 2;
    EXPECT_GE(esquerda, 0) << titulo->text().toStdString();
    EXPECT_LE(esquerda + largura, fechar->x()) << titulo->text().toStdString();
}

// Every column of a look-up in sight with its caption whole.
void expectColumnsInSight(const QTableView* grid) {
    int total = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        total += grid->columnWidth(c);
        // The size hint is the width the header needs to show the caption uncut.
        EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c))
            << grid->model()->headerData(c, Qt::Horizontal).toString().toStdString();
    }
    // A larger sum would push the last columns out of sight behind a horizontal scroll bar.
    EXPECT_LE(total, grid->viewport()->width()) << grid->window()->objectName().toStdString();
}

// Each look-up can be left without a pick, by its close button or Esc, and the sales
// screen is then as it was.
TEST_F(ConsultasTest, EachLookUpHasAWayBackThatLeavesTheScreenAsItWas) {
    QDir().mkpath(Paths::productPhotosDir());
    QDir().mkpath(QFileInfo(Paths::logoFile()).absolutePath());
    QImage photo(20, 20, QImage::Format_RGB32);
    photo.fill(Qt::red);
    // Here 1001 has the photo, so that the product's picture and the logo shown after closing can
    // be told apart.
    ASSERT_TRUE(photo.save(ProductPhoto::localPath(QStringLiteral("1001")), "JPG"));
    ASSERT_TRUE(photo.save(Paths::logoFile(), "JPG"));
    TFrmVendas vendas(dm, TFrmVendas::Criacao::SemLogin);
    vendas.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vendas));
    QTest::keyClick(&vendas, Qt::Key_F2);

    // Products: moving through the list shows their photos; closed, the logo again.
    QStringList whileOpen;
    whenShown<TFrmConsProduto>([&](TFrmConsProduto& cons) {
        expectColumnsInSight(cons.StringGrid1);
        expectTitleClearOfClose(cons);
        auto* fechar = cons.findChild<QPushButton*>(QStringLiteral("btnFechar"));
        ASSERT_NE(fechar, nullptr);
        EXPECT_TRUE(fechar->isVisible());
        // The full name leaves a single row. Enter makes it current, and the sales screen shows
        // its photo while the list is still open.
        QTest::keyClicks(cons.EdtCons, QStringLiteral("ARROZ BRANCO"));
        QTest::keyClick(cons.EdtCons, Qt::Key_Return);
        whileOpen << vendas.imagemMostrada();
        QTest::mouseClick(fechar, Qt::LeftButton);
    }, [](TFrmConsProduto& cons) { return cons.isActiveWindow(); });
    QTest::keyClick(vendas.mskCodigo, Qt::Key_F3);
    EXPECT_EQ(whileOpen, QStringList{ProductPhoto::localPath(QStringLiteral("1001"))});
    EXPECT_EQ(vendas.imagemMostrada(), Paths::logoFile());
    EXPECT_TRUE(vendas.mskCodigo->text().isEmpty());

    // The closing panel, with a customer and a method typed.
    QTest::keyClicks(vendas.mskCodigo, QStringLiteral("1004"));
    QTest::keyClick(vendas.mskCodigo, Qt::Key_Return);
    QTest::keyClick(vendas.mskQuantidade, Qt::Key_Return);
    QTest::keyClick(vendas.mskCodigo, Qt::Key_F4);
    ASSERT_TRUE(vendas.PNL_Fechamento->isVisible());
    vendas.EDT_Cliente->setText(QStringLiteral("7"));
    vendas.EDT_CondPagto->setText(QStringLiteral("3"));

    // Customers: Esc.
    whenShown<TFrmConsCliente>([&](TFrmConsCliente& cons) {
        // These checks run while the window is open, because widths and positions are final only
        // once it is shown.
        expectColumnsInSight(cons.StringGrid1);
        expectTitleClearOfClose(cons);
        EXPECT_NE(cons.findChild<QPushButton*>(QStringLiteral("btnFechar")), nullptr);
        QTest::keyClick(cons.EdtCons, Qt::Key_Escape);
    }, [](TFrmConsCliente& cons) { return cons.isActiveWindow(); });
    QTest::keyClick(vendas.EDT_Cliente, Qt::Key_F3);
    EXPECT_EQ(vendas.EDT_Cliente->text(), QStringLiteral("7"));

    // Payment methods: a click writes its code at once; closed, the method typed before.
    QString clicked;
    whenShown<TFrmPagamentos>([&](TFrmPagamentos& lista) {
        expectColumnsInSight(lista.StringGrid1);
        expectTitleClearOfClose(lista);
        const QRect first = lista.StringGrid1->visualRect(lista.StringGrid1->model()->index(0, 1));
        QTest::mouseClick(lista.StringGrid1->viewport(), Qt::LeftButton, {}, first.center());
        // Read before the list is closed: the click has already replaced the "3" with code 1, and
        // closing has to bring the "3" back.
        clicked = vendas.EDT_CondPagto->text();
        QTest::mouseClick(lista.findChild<QPushButton*>(QStringLiteral("btnFechar")), Qt::LeftButton);
    }, [](TFrmPagamentos& lista) { return lista.isActiveWindow(); });
    QTest::keyClick(vendas.EDT_CondPagto, Qt::Key_F3);
    EXPECT_EQ(clicked, QStringLiteral("1"));
    EXPECT_EQ(vendas.EDT_CondPagto->text(), QStringLiteral("3"));
    // The method's name has to go back along with its code: 3 is PRAZO 14 DIAS, not the DINHEIRO
    // that was clicked.
    EXPECT_EQ(vendas.Lbfp->text(), QStringLiteral("PRAZO 14 DIAS"));
}

} // namespace
