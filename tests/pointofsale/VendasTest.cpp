// The sales screen driven by its keys: opening a sale, item entry with the stock
// tests, the cart, cancelling and the way out.
#include "DbConnection.h"
#include "IniFile.h"
#include "NumberFormat.h"
#include "Paths.h"
#include "PosTestSupport.h"
#include "Teclado.h"
#include "ServerWatch.h"
#include "ProductPhoto.h"
#include "TRectangle.h"
#include "UDm.h"
#include "UVendas.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>
#include <thread>

using namespace Pellion;

namespace {

using Answer = MessageBoxes::Answer;

// Photos and the logo as small pictures of one colour each.
void savePicture(const QString& path, Qt::GlobalColor colour) {
    // QImage::save writes a file but creates no folders, so the path is made first. The photo
    // folder of a fresh installation may not exist yet when a test stores its first picture.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(colour);
    // A failed ASSERT leaves this helper, not the test that called it, and it can stand here
    // because the function returns void. The path in the message tells which picture could not be
    // written.
    ASSERT_TRUE(picture.save(path, "JPG")) << path.toStdString();
}

// The fixture gives a test an empty product and sales database, an installation folder with a
// logo, and a sales window built without the login. The window is driven by sending keys to its
// widgets, and results are read from its public fields, the cart and the database.
class VendasTest : public PosTest {
protected:
    // The base class goes first, because the deletes right after it already need db. With vendas
    // empty, the first sale a test opens gets number 1, and no barcode left by another test can be
    // found.
    void SetUp() override {
        PosTest::SetUp();
        for (const char* table : {"produto", "vendas", "itens_venda"})
            db.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(table)));
        // The logo has to be on disk before the window is built: StartsFreeWithTheEntryClosed
        // expects the new window to show it without a key being pressed.
        savePicture(Paths::logoFile(), Qt::blue);
        w = std::make_unique<TFrmVendas>(dm, TFrmVendas::Criacao::SemLogin);
    }
    // The window is destroyed before the base class cleans up, so nothing of the screen is alive
    // while its surroundings are taken down. A test that has already replaced or emptied w passes
    // here too, since reset on an empty pointer does nothing.
    void TearDown() override {
        w.reset();
        PosTest::TearDown();
    }

    // Focus checks rely on QApplication::focusWidget, which finds the window's field only while
    // the window is active. Waiting here keeps the tests from racing the window system.
    void show() {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // The window must be new or free, because F2 during a sale opens nothing. If the assertion
    // fails, only this helper ends and the test goes on, so the checks that follow may fail as a
    // result.
    void openSale() {
        show();
        QTest::keyClick(w.get(), Qt::Key_F2);
        ASSERT_TRUE(w->VendaAberta);
    }
    // Numbers are texts with a decimal comma, such as "1,99". Controlled "S" subjects the product
    // to the stock tests and "N" exempts it; promotion "0" means the retail price is charged;
    // active "N" hides the product from the barcode search. The value returned is the product's
    // COD_PRO, which tells products with the same barcode apart.
    qint64 product(const QString& barcode, const QString& name, const char* stock, const char* controlled,
                   const char* retail, const char* promotion = "0", const char* active = "S") {
        return insertProduct(db, barcode, stock, controlled, retail, promotion, "0", active, name);
    }
    // Types (or scans) the barcode with Enter, then the quantity (nothing: the one
    // shown) with Enter.
    void enter(const QString& barcode, const QString& quantity = QString()) {
        // The keys go straight to the named fields, whichever has the focus. The second Enter is
        // therefore sent to the quantity even when the barcode was refused, and a test of a
        // refusal sees the result of both.
        QTest::keyClicks(w->mskCodigo, barcode);
        QTest::keyClick(w->mskCodigo, Qt::Key_Return);
        if (!quantity.isEmpty())
            Teclado::pessoa(quantity, w->mskQuantidade); // over the selected "1,000"
        QTest::keyClick(w->mskQuantidade, Qt::Key_Return);
    }
    // This is the text the cart displays, not the value held, so number columns come with the
    // leading space the model puts there: a total of 5,97 reads " 5,97". Columns count from 0, in
    // the order of the headers checked in the first test.
    QString cell(int row, int column) const {
        return w->grdVendas->model()->index(row, column).data().toString();
    }
    // Counts all rows in vendas, including those a test stored itself or another connection
    // committed, and not just the sale of this window.
    int saleRows() { return db.select(QStringLiteral("select * from vendas")).size(); }
    bool focusIn(QWidget* widget) const { return QApplication::focusWidget() == widget; }
    // Open means that all four rectangles are enabled and have the light fill. This is not the
    // plain opposite of entryClosed: if one rectangle differs from the others, both functions
    // return false, so a half-switched entry passes neither check.
    bool entryOpen() const {
        for (TRectangle* r : {w->rectCodB, w->rectQtd, w->rectVlUni, w->rectTotalItem})
            if (!r->isEnabled() || r->fillColor() != QColor(0xFC, 0xFC, 0xFC))
                return false;
        return true;
    }
    // One rectangle that is still enabled, or that kept the light fill, is enough for false. Tests
    // use it after a cancelled or failed opening, where a partly open entry would let items in
    // without a sale.
    bool entryClosed() const {
        for (TRectangle* r : {w->rectCodB, w->rectQtd, w->rectVlUni, w->rectTotalItem})
            if (r->isEnabled() || r->fillColor() != QColor(0xE0, 0xE0, 0xE0))
                return false;
        return true;
    }

    // Members are built in this order and destroyed in reverse: the folder exists before dm and
    // the window, and outlasts both. The window comes last because it is built on dm. It is a
    // pointer so that SetUp can create it late and a test can swap in a new one.
    OwnRoot root_; // an installation of its own: logo, photos and settings
    TDmDados dm{TestDatabase::settings()};
    std::unique_ptr<TFrmVendas> w;
};

// The window is never shown here, so isVisible would be false for any child. isHidden is asked
// instead, because it is true only for a widget that was itself hidden, which is what the closing
// panel and the pick grid must be.
TEST_F(VendasTest, StartsFreeWithTheEntryClosed) {
    EXPECT_EQ(w->lbAvisos->text(), QStringLiteral("CAIXA LIVRE"));
    EXPECT_FALSE(w->VendaAberta);
    EXPECT_TRUE(entryClosed());
    EXPECT_EQ(w->mskQuantidade->text(), QStringLiteral("1,000"));
    EXPECT_EQ(w->edtValorUni->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(w->PNL_Fechamento->isHidden());
    EXPECT_TRUE(w->grdProduto->isHidden());
    EXPECT_EQ(w->imagemMostrada(), Paths::logoFile());
    // The order matters beyond the titles: other tests read cells by number, with 2 for the
    // quantity, 3 for the unit price and 4 for the line total.
    const QStringList headers = {"Código de Barras", "Nome do Produto", "Qtd.", "Vl. Unit (R$)", "Total Item (R$)"};
    for (int c = 0; c < headers.size(); ++c)
        EXPECT_EQ(w->grdVendas->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
}

// The number claimed is the highest one stored plus one, and its row is in the table as soon as
// the sale opens, before any item is entered. That early row is what keeps another station from
// using the same number.
TEST_F(VendasTest, OpeningClaimsTheNextNumberWithItsRow) {
    struct Case {
        qint64 highest; // 0: no sale stored
        const char* status;
    };
    // The status pads the number to five digits without cutting longer ones: nothing stored gives
    // 00001, 41 gives 00042, and 99999 gives 100000 with six digits. The number field itself shows
    // the plain number, 42 and not 00042.
    const Case cases[] = {{0, "00001 - CAIXA OCUPADO"}, {41, "00042 - CAIXA OCUPADO"}, {99999, "100000 - CAIXA OCUPADO"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highest);
        // Without this the row claimed in the round before would count as well, and the highest
        // number would no longer be the one the case names.
        db.execute(QStringLiteral("delete from vendas"));
        if (c.highest)
            db.execute(QStringLiteral("insert into vendas (COD_VENDAS, COD_VENDEDOR, COD_FPGTO, COD_CLIENTE, TOTAL) "
                                      "values (:N, 1, 1, 1, 10)"),
                       {{"N", c.highest}});
        // A new window per round starts free, whereas the one of the round before still has its
        // sale open and would ignore F2. The fixture's own window stays unused and unshown in this
        // test.
        TFrmVendas vendas(dm, TFrmVendas::Criacao::SemLogin);
        vendas.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&vendas));
        QTest::keyClick(&vendas, Qt::Key_F2);
        EXPECT_EQ(vendas.lbAvisos->text(), QString::fromLatin1(c.status));
        EXPECT_TRUE(vendas.VendaAberta);
        EXPECT_EQ(vendas.spCodVenda->text(), QString::number(c.highest + 1));
        EXPECT_EQ(QApplication::focusWidget(), vendas.mskCodigo);
        const Db::ResultSet row =
            db.select(QStringLiteral("select * from vendas where COD_VENDAS = :N"), {{"N", c.highest + 1}});
        ASSERT_EQ(row.size(), 1);
        EXPECT_EQ(row.rows[0][u"COD_FPGTO"].toInt(), 0);
        EXPECT_EQ(row.rows[0][u"DATA"].toDate(), kDia);

        // F2 again changes nothing in the sale.
        QTest::keyClick(vendas.mskCodigo, Qt::Key_F2);
        EXPECT_EQ(vendas.lbAvisos->text(), QString::fromLatin1(c.status));
        // Two rows are the one the case stored plus the one claimed; with nothing stored there is
        // just the claimed one. A second claim by the repeated F2 would show up here as one row
        // more.
        EXPECT_EQ(saleRows(), c.highest ? 2 : 1);
    }
}

// The whole collision runs inside one F2: the window tries number 1, waits on the other station's
// uncommitted row, finds the number taken once that is committed, and claims 2. The cashier sees
// no message, only the number that was finally won.
TEST_F(VendasTest, TwoStationsClaimingAtOnceEachGetASaleOfTheirOwn) {
    show();
    // The other station has inserted number 1 and not yet committed: this station
    // computes 1 as well, and its insert waits on that key.
    Db::Connection other(TestDatabase::settings());
    // The row must stay uncommitted until the window is waiting on it. Committed earlier, it would
    // simply be read as the highest number, and the test would never reach the collision.
    other.begin();
    other.execute(QStringLiteral("INSERT INTO VENDAS(COD_VENDAS,COD_VENDEDOR,COD_CLIENTE,COD_FPGTO,TOTAL,DATA,HORA) "
                                 "VALUES(1, 1, 0, 0, 0, '2024-03-15', '10:30:00')"));
    // The F2 key is handled inside keyClick, which does not return while the insert waits, so the
    // commit has to come from a second thread. The wait is checked with EXPECT and not ASSERT: on
    // a failure the commit must still run, or the insert would stay blocked on the key.
    std::thread commitLater([&] {
        // Once this station's insert waits on the other's key.
        EXPECT_TRUE(waitForRunningStatement(QStringLiteral("INSERT INTO VENDAS")));
        other.commit();
    });
    QTest::keyClick(w.get(), Qt::Key_F2);
    // The thread uses this function's locals by reference and must have ended before they go. A
    // std::thread destroyed without a join would also end the whole test program.
    commitLater.join();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(w->lbAvisos->text(), QStringLiteral("00002 - CAIXA OCUPADO"));
    EXPECT_EQ(w->spCodVenda->text(), QStringLiteral("2"));
    EXPECT_EQ(saleRows(), 2);
}

// Renaming the table makes the claim fail with a real database error. The screen must then be as
// it was before the key, with no number, no open sale and a closed entry, so that the next F2
// starts from the beginning.
TEST_F(VendasTest, AFailedClaimOpensNoSale) {
    show();
    db.execute(QStringLiteral("rename table vendas to vendas_fora"));
    QTest::keyClick(w.get(), Qt::Key_F2);
    // The table gets its name back before the first check. An ASSERT that fails ends the test at
    // once, and a later rename would be skipped, leaving the tests that follow without their
    // table.
    db.execute(QStringLiteral("rename table vendas_fora to vendas"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.last().startsWith(QStringLiteral("Erro ao abrir a venda!\n\n")));
    // Being longer than the fixed opening proves that some error text follows it, without tying
    // the test to the database's own wording.
    EXPECT_GT(boxes.last().size(), QStringLiteral("Erro ao abrir a venda!\n\n").size());
    EXPECT_EQ(w->lbAvisos->text(), QStringLiteral("CAIXA LIVRE"));
    EXPECT_FALSE(w->VendaAberta);
    EXPECT_TRUE(entryClosed());

    // The next try claims a number as usual.
    QTest::keyClick(w.get(), Qt::Key_F2);
    EXPECT_EQ(w->lbAvisos->text(), QStringLiteral("00001 - CAIXA OCUPADO"));
    EXPECT_TRUE(entryOpen());
}

// Four items go through one sale, so the running total is tested along with the lines. For each
// item the checks follow the entry: product found while typing, Enter to the quantity, Enter to
// the cart, and the fields ready for the next barcode.
TEST_F(VendasTest, ItemPricesAndLineTotals) {
    struct Case {
        const char* retail;
        const char* promotion;
        const char* quantity;
        const char* price;
        const char* total;
    };
    // The totals are 3 x 1,99 = 5,97, then 0,333 x 3,00 = 0,999 rounded to 1,00, then one unit at
    // the promotion price of 8,00, and 1,5 x 2,50 = 3,75. The sale ends at 18,72. An empty
    // quantity means the field is left at the 1,000 it shows.
    const Case cases[] = {
        {"1,99", "0", "3", "1,99", "5,97"},
        {"3", "0", "0,333", "3,00", "1,00"},
        {"10", "8", "", "8,00", "8,00"},       // the promotion price when there is one
        {"2,5", "0", "1,5", "2,50", "3,75"},
    };
    openSale();
    Money sum;
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.retail);
        // The barcodes run from 789000 to 789003 and have the same length, so none is the
        // beginning of another and typing one cannot find a different product on the way.
        const QString barcode = QStringLiteral("78900%1").arg(row);
        const QString name = QStringLiteral("PRODUTO %1").arg(row);
        product(barcode, name, "100", "S", c.retail, c.promotion);

        // No Enter has been pressed yet when the name and price are checked: the search follows
        // the typing, and Enter only moves on to the quantity.
        QTest::keyClicks(w->mskCodigo, barcode);
        EXPECT_EQ(w->lbPRODUTO->text(), name);
        EXPECT_EQ(w->edtValorUni->text(), QString::fromLatin1(c.price));
        QTest::keyClick(w->mskCodigo, Qt::Key_Return);
        EXPECT_TRUE(focusIn(w->mskQuantidade));
        if (*c.quantity)
            Teclado::pessoa(QString::fromLatin1(c.quantity), w->mskQuantidade);
        QTest::keyClick(w->mskQuantidade, Qt::Key_Return);

        sum += m(c.total);
        ASSERT_EQ(w->cdsitensVendas.size(), row + 1);
        const SaleCartLine& line = w->cdsitensVendas.at(row);
        EXPECT_EQ(line.codBarra, barcode);
        EXPECT_EQ(line.descricao, name);
        EXPECT_EQ(line.qtd, *c.quantity ? m(c.quantity) : m("1"));
        EXPECT_EQ(line.vl_item, m(c.price));
        EXPECT_EQ(line.Total_Item, m(c.total));
        EXPECT_EQ(cell(row, 4), QStringLiteral(" ") + QString::fromLatin1(c.total));
        EXPECT_EQ(w->edtTotalItem->text(), QString::fromLatin1(c.total));
        EXPECT_EQ(w->edtValorUni->text(), QString::fromLatin1(c.price));
        EXPECT_EQ(w->EdtTotal->text(), formatMoney(sum));
        // Ready for the next item.
        EXPECT_TRUE(focusIn(w->mskCodigo));
        // Price and line total keep showing the item just added, while barcode and quantity are
        // reset. A quantity left over from this item would silently apply to the next one.
        EXPECT_TRUE(w->mskCodigo->text().isEmpty());
        EXPECT_EQ(w->mskQuantidade->text(), QStringLiteral("1,000"));
        ++row;
    }
    EXPECT_EQ(cell(1, 2), QStringLiteral(" 0,333"));
    EXPECT_TRUE(boxes.shown().empty());
}

// A line is computed from the price and quantity held as values, never by reading the fields'
// texts back. The cases use numbers where rounding the price first and rounding only the total
// give different results, and one where the texts could not be read as numbers.
TEST_F(VendasTest, TheCartHoldsTheValuesTheEntryShowsNotItsTexts) {
    struct Case {
        const char* retail;
        const char* promotion;
        const char* quantity;   // typed over the "1,000" shown
        bool otherForm;         // the price and total fields show the values in another form
        const char* priceShown; // what the price field shows of it
        const char* price;      // the price charged: the stored one to the cent, as shown
        const char* held;       // the quantity the line holds
        const char* total;      // quantity x price, rounded once to the cent
    };
    // The price is rounded to the cent before it is multiplied. 1,995 becomes 2,00 and three cost
    // 6,00, where 3 x 1,995 = 5,985 would give 5,99. 0,3333 becomes 0,33 and three cost 0,99, not
    // 1,00. The quantity 0,3335 is kept as 0,334, and 0,334 x 3 = 1,002 gives 1,00.
    const Case cases[] = {
        {"1,995", "0", "3", false, "2,00", "2,00", "3", "6,00"},         // 3 x 2,00 as shown
        {"10", "0,3333", "3", false, "0,33", "0,33", "3", "0,99"},       // 3 x 0,33 as shown
        {"3", "0", "0,3335", false, "3,00", "3", "0,334", "1,00"},       // the quantity as its field keeps it
        {"2,5", "0", "2", true, "2,50", "2,5", "2", "5,00"},
    };
    openSale();
    Money sum;
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row);
        const QString barcode = QStringLiteral("78901%1").arg(row);
        product(barcode, QStringLiteral("PRODUTO %1").arg(row), "100", "S", c.retail, c.promotion);
        QTest::keyClicks(w->mskCodigo, barcode);
        QTest::keyClick(w->mskCodigo, Qt::Key_Return);
        EXPECT_EQ(w->edtValorUni->text(), QString::fromLatin1(c.priceShown));
        // The fields are overwritten after the product was found and before the quantity is
        // confirmed. "R$ 2,50" is not a plain number, so an entry that parsed the text would stop
        // with an error or take a wrong price; the line must still hold 2,5.
        if (c.otherForm) {
            w->edtValorUni->setText(QStringLiteral("R$ ") + w->edtValorUni->text());
            w->edtTotalItem->setText(QStringLiteral("R$ 0,00"));
        }
        Teclado::pessoa(QString::fromLatin1(c.quantity), w->mskQuantidade);
        QTest::keyClick(w->mskQuantidade, Qt::Key_Return);

        // The text after << is evaluated only when the check fails, so last() is not asked for a
        // box while there is none.
        EXPECT_TRUE(boxes.shown().empty()) << boxes.last().toStdString();
        ASSERT_EQ(w->cdsitensVendas.size(), row + 1);
        const SaleCartLine& line = w->cdsitensVendas.at(row);
        EXPECT_EQ(line.qtd, m(c.held));
        EXPECT_EQ(line.vl_item, m(c.price));
        EXPECT_EQ(line.Total_Item, m(c.total));
        sum += m(c.total);
        // The sale adds the line totals already rounded: 6,00 + 0,99 + 1,00 + 5,00 = 12,99. Adding
        // unrounded products could end a cent away from the sum of the lines on display.
        EXPECT_EQ(w->cdsitensVendas.total(), sum);
        // The fields show the values the line holds.
        EXPECT_EQ(w->edtValorUni->text(), QString::fromLatin1(c.priceShown));
        EXPECT_EQ(w->edtTotalItem->text(), QString::fromLatin1(c.total));
        EXPECT_EQ(w->EdtTotal->text(), formatMoney(sum));
        EXPECT_EQ(cell(row, 3), QStringLiteral(" ") + QString::fromLatin1(c.priceShown));
        ++row;
    }
}

TEST_F(VendasTest, TheSameProductTwiceMakesOneLine) {
    const qint64 cod = product("789", "ARROZ", "10", "S", "2");
    openSale();
    enter("789", "2");
    // A new price meanwhile: the line keeps the price of its first entry.
    db.execute(QStringLiteral("update produto set PRECO_VAREJO = 3 where COD_PRO = :C"), {{"C", cod}});
    enter("789", "1");
    ASSERT_EQ(w->cdsitensVendas.size(), 1);
    const SaleCartLine& line = w->cdsitensVendas.at(0);
    EXPECT_EQ(line.qtd, m("3"));
    EXPECT_EQ(line.vl_item, m("2"));
    // Each entry adds its own amount at the price valid then: 2 x 2,00 and 1 x 3,00 make 7,00.
    // With the unit price still at 2, the line total is a running sum and not quantity times
    // price, which would be 6,00.
    EXPECT_EQ(line.Total_Item, m("7"));
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("7,00"));
}

// The stock counted against an entry is the product's stock and what the cart already holds of
// that product. Products marked "N" are sold whatever their stock, even below zero. The cases
// share one sale and depend on their order.
TEST_F(VendasTest, StockTests) {
    product("111", "CONTROLADO", "3", "S", "1");
    product("222", "OUTRO", "2", "S", "1");
    product("333", "ZERADO", "0", "S", "1");
    product("444", "NEGATIVO", "-1", "S", "1");
    product("555", "LIVRE ZERADO", "0", "N", "1");
    product("666", "LIVRE NEGATIVO", "-4", "N", "1");
    openSale();
    struct Case {
        const char* barcode;
        const char* quantity;
        const char* message; // nullptr: accepted
    };
    // Product 111 has 3 in stock: 2 are accepted, 2 more would make 4 and are refused, 1 more
    // makes exactly 3 and is accepted, and then even 0,001 is too much. Zero or negative stock
    // gets a message of its own, before any comparison with the quantity.
    const Case cases[] = {
        {"111", "2", nullptr},
        {"111", "2", "O produto com estoque insuficiente!"}, // 2 held + 2 > 3
        {"111", "1", nullptr},                               // 2 held + 1 = 3
        {"111", "0,001", "O produto com estoque insuficiente!"},
        {"222", "2", nullptr}, // tested against its own quantity alone
        {"333", "1", "Produto com estoque zerado!"},
        {"444", "1", "Produto com estoque zerado!"},
        {"555", "5", nullptr},
        {"666", "1", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.barcode) + " " + c.quantity);
        // The boxes are recorded across the whole test. Cleared here, the list holds only what
        // this case showed, and one message must be the complete list.
        boxes.clear();
        const Money before = w->cdsitensVendas.total();
        enter(QString::fromLatin1(c.barcode), QString::fromLatin1(c.quantity));
        if (c.message) {
            EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(w->cdsitensVendas.total(), before);
            // Back in the barcode field, the refused code chosen whole: the next scan
            // replaces it.
            EXPECT_TRUE(focusIn(w->mskCodigo));
            EXPECT_EQ(w->mskCodigo->text(), QString::fromLatin1(c.barcode));
            EXPECT_EQ(w->mskCodigo->selectedText(), QString::fromLatin1(c.barcode));
            w->mskCodigo->clear();
        } else {
            EXPECT_TRUE(boxes.shown().empty());
            // All the products cost 1, so the total grows by exactly the quantity accepted, and
            // one comparison covers both the quantity and the amount.
            EXPECT_EQ(w->cdsitensVendas.total(), before + m(c.quantity));
        }
    }
    // The first line belongs to 111, the first product accepted, and holds 2 + 1 = 3. The four
    // lines are 111, 222, 555 and 666; the refused entries made none.
    EXPECT_EQ(w->cdsitensVendas.quantityOf(QStringLiteral("111"), w->cdsitensVendas.at(0).cod), m("3"));
    EXPECT_EQ(w->cdsitensVendas.size(), 4);
}

TEST_F(VendasTest, QuantityMustBeAboveZeroAndANumber) {
    product("789", "ARROZ", "10", "S", "2");
    openSale();
    enter("789", "0");
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Você deve informar a quantidade.")});
    EXPECT_EQ(w->mskQuantidade->text(), QStringLiteral("1,000"));
    EXPECT_TRUE(w->cdsitensVendas.isEmpty());

    // Zero left in the field is caught already when the barcode is confirmed.
    boxes.clear();
    // The zero is set directly and not typed, because the check under test is the one made by the
    // barcode's Enter. The screen must move to the quantity with 1,000 put back, so a further
    // Enter does not meet the same zero.
    w->mskQuantidade->setText(QStringLiteral("0"));
    QTest::keyClick(w->mskCodigo, Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Você deve informar a quantidade.")});
    EXPECT_EQ(w->mskQuantidade->text(), QStringLiteral("1,000"));
    EXPECT_TRUE(focusIn(w->mskQuantidade));

    // Not a number: the error's text, and nothing added.
    boxes.clear();
    // The decimal sign is the comma. A point must be refused with the text as typed, and not be
    // dropped or read as a comma, which would sell 25 or 2,5 units.
    Teclado::pessoa(QStringLiteral("2.5"), w->mskQuantidade);
    QTest::keyClick(w->mskQuantidade, Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("'2.5' não é um valor válido.")});
    EXPECT_TRUE(w->cdsitensVendas.isEmpty());
}

TEST_F(VendasTest, AnInactiveProductIsNeverFound) {
    // The promotion price is spelled out only because the last argument, the "N" that makes the
    // product inactive, comes after it.
    product("789", "INATIVO", "10", "S", "2", "0", "N");
    openSale();
    QTest::keyClicks(w->mskCodigo, QStringLiteral("789"));
    EXPECT_EQ(w->lbPRODUTO->text(), QStringLiteral("PRODUTO NÃO ENCONTRADO..."));
    QTest::keyClick(w->mskCodigo, Qt::Key_Return);
    EXPECT_EQ(w->edtValorUni->text(), QStringLiteral("0,00"));
    // An Enter on the quantity with no product behind it adds nothing and shows no message; it
    // clears the barcode and returns to it, ready for another try.
    QTest::keyClick(w->mskQuantidade, Qt::Key_Return);
    EXPECT_TRUE(w->mskCodigo->text().isEmpty());
    EXPECT_TRUE(focusIn(w->mskCodigo));
    EXPECT_TRUE(w->cdsitensVendas.isEmpty());
    EXPECT_TRUE(boxes.shown().empty());
}

// F1 switches reader mode on and off. While it is on, the barcode's own Enter adds one unit
// without stopping at the quantity, so a reader that sends Enter after the code can scan item
// after item with no key from the cashier.
TEST_F(VendasTest, ReaderModeAddsOnTheScansEnter) {
    product("7891000", "LEITE", "10", "S", "4,5");
    openSale();
    QTest::keyClick(w->mskCodigo, Qt::Key_F1);
    ASSERT_TRUE(w->CB->isChecked());
    for (int scan = 1; scan <= 2; ++scan) {
        QTest::keyClicks(w->mskCodigo, QStringLiteral("7891000"));
        QTest::keyClick(w->mskCodigo, Qt::Key_Return);
        ASSERT_EQ(w->cdsitensVendas.size(), 1);
        // Both scans go to one line, which counts 1 and then 2; at 4,50 each the sale ends at
        // 9,00. Unlike in normal mode, price and line total return to 0,00 after the item is
        // added.
        EXPECT_EQ(w->cdsitensVendas.at(0).qtd, Money::fromInt(scan));
        EXPECT_EQ(w->edtValorUni->text(), QStringLiteral("0,00"));
        EXPECT_EQ(w->edtTotalItem->text(), QStringLiteral("0,00"));
        EXPECT_EQ(w->mskQuantidade->text(), QStringLiteral("1,000"));
        EXPECT_TRUE(w->mskCodigo->text().isEmpty());
        EXPECT_TRUE(focusIn(w->mskCodigo));
    }
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("9,00"));
    QTest::keyClick(w->mskCodigo, Qt::Key_F1);
    EXPECT_FALSE(w->CB->isChecked());
}

// Barcode 123 belongs to two products and is also the start of 1234. The grid for choosing between
// them must wait for a pause in the typing, or it would open in the middle of a scan of 1234 and
// swallow the last digit.
TEST_F(VendasTest, ASharedBarcodeOffersAPickWithoutBreakingAScan) {
    product("123", "FEIJAO CARIOCA", "10", "S", "1");
    const qint64 preto = product("123", "FEIJAO PRETO", "10", "S", "2");
    product("1234", "FEIJAO FRADINHO", "10", "S", "5");
    openSale();

    // A scan of the longer barcode passes the shared one without stopping.
    QTest::keyClick(w.get(), Qt::Key_F1);
    QTest::keyClicks(w->mskCodigo, QStringLiteral("1234"));
    QTest::keyClick(w->mskCodigo, Qt::Key_Return);
    // Gives a delayed search left over from passing 123 the time to go off. Checking straight
    // after the scan would pass even if the grid were about to open.
    QTest::qWait(250);
    EXPECT_TRUE(w->grdProduto->isHidden());
    EXPECT_TRUE(boxes.shown().empty());
    ASSERT_EQ(w->cdsitensVendas.size(), 1);
    EXPECT_EQ(w->cdsitensVendas.at(0).descricao, QStringLiteral("FEIJAO FRADINHO"));
    QTest::keyClick(w.get(), Qt::Key_F1);

    // The shared barcode alone: the pick grid once the typing stops.
    QTest::keyClicks(w->mskCodigo, QStringLiteral("123"));
    // The grid is still hidden right after the last key and appears only once the pause has run
    // out, which qWaitFor awaits for up to two seconds while events are being handled.
    EXPECT_TRUE(w->grdProduto->isHidden());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->grdProduto->isVisible(); }, 2000));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("mais de um prduto encontrado")});
    EXPECT_EQ(w->grdProduto->model()->rowCount(), 2);
    EXPECT_EQ(w->grdProduto->pos(), QPoint(w->rectCodB->x(), w->Label4->y() - 7));
    EXPECT_EQ(w->grdProduto->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
    EXPECT_EQ(w->grdProduto->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Preço"));
    EXPECT_TRUE(focusIn(w->grdProduto));

    // Down moves from the first product to the second, FEIJAO PRETO at 2,00. The pick only returns
    // to the barcode; the next Enter must take the product chosen and not open the grid again,
    // although 123 is still shared.
    QTest::keyClick(w->grdProduto, Qt::Key_Down);
    QTest::keyClick(w->grdProduto, Qt::Key_Return);
    EXPECT_TRUE(w->grdProduto->isHidden());
    EXPECT_TRUE(focusIn(w->mskCodigo));
    EXPECT_EQ(w->mskCodigo->text(), QStringLiteral("123"));
    QTest::keyClick(w->mskCodigo, Qt::Key_Return);
    EXPECT_EQ(w->edtValorUni->text(), QStringLiteral("2,00"));
    QTest::keyClick(w->mskQuantidade, Qt::Key_Return);
    ASSERT_EQ(w->cdsitensVendas.size(), 2);
    // Both products carry the barcode 123, so only the product's own code proves that the cart got
    // the one picked.
    EXPECT_EQ(w->cdsitensVendas.at(1).cod, preto);

    // Enter before the pause: the pick grid at once, nothing taken.
    boxes.clear();
    QTest::keyClicks(w->mskCodigo, QStringLiteral("123"));
    QTest::keyClick(w->mskCodigo, Qt::Key_Return);
    EXPECT_TRUE(w->grdProduto->isVisible());
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("mais de um prduto encontrado")});
    EXPECT_EQ(w->cdsitensVendas.size(), 2);
    // Esc hides it, whatever the answer to the question.
    boxes.expectQuestion(QStringLiteral("Deseja fechar a tela de vendas?"), Answer::No);
    QTest::keyClick(w->grdProduto, Qt::Key_Escape);
    EXPECT_TRUE(w->grdProduto->isHidden());
    EXPECT_TRUE(w->VendaAberta);
}

// The photo appears when the barcode is confirmed, and the logo takes its place when the product
// has no picture. A barcode is data and may contain path characters, so it must not lead to a file
// outside the photo folder.
TEST_F(VendasTest, PhotoOfTheConfirmedBarcodeOrTheLogo) {
    product("789", "COM FOTO", "10", "S", "1");
    product("790", "SEM FOTO", "10", "S", "1");
    product("../790", "CAMINHO", "10", "N", "1");
    savePicture(ProductPhoto::localPath(QStringLiteral("789")), Qt::red);
    // This picture lies outside the photo folder. If it were shown for 790 or for ../790, the
    // barcode would have been turned into a path leaving that folder; both cases expect the logo.
    savePicture(Paths::installDir() + QStringLiteral("/790.jpg"), Qt::green);
    openSale();
    struct Case {
        const char* barcode;
        QString shown;
    };
    const Case cases[] = {
        {"789", ProductPhoto::localPath(QStringLiteral("789"))},
        {"790", Paths::logoFile()},
        {"../790", Paths::logoFile()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.barcode);
        w->mskCodigo->clear();
        QTest::keyClicks(w->mskCodigo, QString::fromLatin1(c.barcode));
        QTest::keyClick(w->mskCodigo, Qt::Key_Return);
        EXPECT_EQ(w->imagemMostrada(), c.shown);
        // This Enter adds one unit of the product just shown, so 789 becomes the first cart line,
        // which the click below relies on.
        QTest::keyClick(w->mskQuantidade, Qt::Key_Return);
    }
    EXPECT_FALSE(w->ImgLogo->pixmap().isNull());

    // Clicking a cart line shows its fields and its photo.
    w->grdVendas->resizeRowsToContents();
    // A table gets its mouse events through its viewport, and visualRect gives positions in that
    // same area, so the click lands in the middle of the first line's name.
    const QRect first = w->grdVendas->visualRect(w->grdVendas->model()->index(0, 1));
    QTest::mouseClick(w->grdVendas->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(w->imagemMostrada(), ProductPhoto::localPath(QStringLiteral("789")));
    EXPECT_EQ(w->mskQuantidade->text(), QStringLiteral("1,000"));
    EXPECT_EQ(w->edtValorUni->text(), QStringLiteral("1,00"));
    EXPECT_EQ(w->edtTotalItem->text(), QStringLiteral("1,00"));

    // Without a logo the area stays empty.
    QFile::remove(Paths::logoFile());
    QTest::keyClick(w.get(), Qt::Key_F2);
    QTest::mouseClick(w->SpeedButton5, Qt::LeftButton);
    EXPECT_TRUE(w->imagemMostrada().isEmpty());
    EXPECT_TRUE(w->ImgLogo->pixmap().isNull());
}

// A plain test without the window or the fixture's database: it needs only settings and a folder.
// The folder is passed through an environment variable, which belongs to the whole process and is
// therefore put back at the end.
TEST(ProductPhotoTest, StationOrServerFolder) {
    QTemporaryDir root;
    const QByteArray previousRoot = qgetenv("TAVORY_ROOT");
    qputenv("TAVORY_ROOT", root.path().toLocal8Bit());
    const QString local = root.path() + QStringLiteral("/TavoryOrvia/imgProdutos/789.jpg");
    Db::ConnectionSettings station;
    Db::ConnectionSettings network;
    network.host = QStringLiteral("192.168.0.10");
    struct Case {
        const char* setting; // nullptr: none
        const Db::ConnectionSettings& settings;
        const char* barcode;
        QString expected;
    };
    // The server folder is used only when it is set and the database is on another host; otherwise
    // the station's own folder serves. %1 is replaced by the host, and a closing slash in the
    // setting is not doubled. A barcode that is empty or contains a slash gives no path, with or
    // without a server.
    const Case cases[] = {
        {nullptr, station, "789", local},
        {nullptr, network, "789", local},
        {"/mnt/servidor-%1/imgProdutos", station, "789", local},
        {"/mnt/servidor-%1/imgProdutos", network, "789", "/mnt/servidor-192.168.0.10/imgProdutos/789.jpg"},
        {"/mnt/servidor-%1/imgProdutos/", network, "789", "/mnt/servidor-192.168.0.10/imgProdutos/789.jpg"},
        {"/mnt/servidor-%1/imgProdutos", network, "../789", QString()},
        {nullptr, station, "a/b", QString()},
        {nullptr, station, "", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting ? c.setting : "-") + " " + c.barcode);
        // The settings file stays on disk between rounds. Without removing it, a case meant to
        // have no setting would read the one left by the case before.
        QFile::remove(Paths::installationSettingsFile());
        if (c.setting) {
            EXPECT_TRUE(IniFile(Paths::installationSettingsFile())
                            .writeString(QStringLiteral("rede"), QStringLiteral("PastaFotosServidor"),
                                         QString::fromLatin1(c.setting)));
        }
        const Db::Connection connection(c.settings);
        EXPECT_EQ(ProductPhoto::forEntry(connection, QString::fromLatin1(c.barcode)), c.expected);
    }
    // A host that is not a plain name never becomes part of a path.
    IniFile(Paths::installationSettingsFile())
        .writeString(QStringLiteral("rede"), QStringLiteral("PastaFotosServidor"), QStringLiteral("/mnt/%1"));
    // The host is checked like the barcode: srv simply replaces %1, while ../x would climb out of
    // the configured folder and gives an empty path.
    EXPECT_EQ(ProductPhoto::serverPath(QStringLiteral("srv"), QStringLiteral("789")), QStringLiteral("/mnt/srv/789.jpg"));
    EXPECT_TRUE(ProductPhoto::serverPath(QStringLiteral("../x"), QStringLiteral("789")).isEmpty());
    qputenv("TAVORY_ROOT", previousRoot);
}

TEST_F(VendasTest, ShowingAndRemovingLines) {
    product("111", "ARROZ", "10", "S", "2");
    product("222", "FEIJAO", "10", "S", "3");
    openSale();
    enter("111", "2");
    enter("222");
    ASSERT_EQ(w->cdsitensVendas.size(), 2);
    // The line added last is the current one, so an F6 without choosing a line applies to the
    // newest item. That is why the test has to select row 0 to reach ARROZ.
    EXPECT_EQ(w->grdVendas->currentIndex().row(), 1);

    w->grdVendas->setFocus();
    w->grdVendas->selectRow(0);
    // The answer has to be queued before the key is sent, since the question is asked and answered
    // inside keyClick. The wording is part of the check, and the product's name in it shows that
    // the selected line is meant.
    boxes.expectQuestion(QStringLiteral("Deseja realmente excluir o item ARROZ da venda?"), Answer::No);
    QTest::keyClick(w->grdVendas, Qt::Key_F6);
    EXPECT_EQ(w->cdsitensVendas.size(), 2);

    // The line clicked shows its quantity; removed, nothing of it stays on the entry:
    // the next scans count one by one, and its name is gone from the top bar.
    w->grdVendasClick(0);
    EXPECT_EQ(w->mskQuantidade->text(), QStringLiteral("2,000"));
    boxes.expectQuestion(QStringLiteral("Deseja realmente excluir o item ARROZ da venda?"), Answer::Yes);
    QTest::keyClick(w->grdVendas, Qt::Key_F6);
    ASSERT_EQ(w->cdsitensVendas.size(), 1);
    EXPECT_EQ(w->cdsitensVendas.at(0).descricao, QStringLiteral("FEIJAO"));
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("3,00"));
    EXPECT_EQ(w->edtValorUni->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->edtTotalItem->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->mskQuantidade->text(), QStringLiteral("1,000"));
    EXPECT_TRUE(w->lbPRODUTO->text().isEmpty());
    EXPECT_EQ(w->imagemMostrada(), Paths::logoFile());
    EXPECT_TRUE(focusIn(w->mskCodigo));

    // No row is selected this time: once ARROZ is removed, FEIJAO must have become the current
    // line by itself, or F6 would have nothing to remove.
    w->grdVendas->setFocus();
    boxes.expectQuestion(QStringLiteral("Deseja realmente excluir o item FEIJAO da venda?"), Answer::Yes);
    QTest::keyClick(w->grdVendas, Qt::Key_F6);
    EXPECT_TRUE(w->cdsitensVendas.isEmpty());
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->grdVendas->model()->rowCount(), 0);

    // With no line left F6 asks nothing.
    QTest::keyClick(w->grdVendas, Qt::Key_F6);
}

// A sale that is cancelled gives up its row in vendas, since the row was written when the sale
// opened. Number 7, stored here as another sale, must survive, which a delete without the sale's
// number would not allow.
TEST_F(VendasTest, CancellingDeletesOnlyThisSalesRow) {
    product("111", "ARROZ", "10", "S", "2");
    show();
    // F5 with no sale open: nothing at all (no question).
    QTest::keyClick(w.get(), Qt::Key_F5);
    db.execute(QStringLiteral("insert into vendas (COD_VENDAS, COD_VENDEDOR, COD_FPGTO, COD_CLIENTE, TOTAL) "
                              "values (7, 1, 1, 1, 10)"));
    QTest::keyClick(w.get(), Qt::Key_F2);
    ASSERT_EQ(w->spCodVenda->text(), QStringLiteral("8"));
    enter("111", "2");

    boxes.expectQuestion(QStringLiteral("Deseja cancelar esta venda?"), Answer::No);
    // Cancelling is tried by both ways, the key here with "No" and the button further down with
    // "Yes". After the refusal the row, the line and the open sale must all be untouched.
    QTest::keyClick(w->mskCodigo, Qt::Key_F5);
    EXPECT_TRUE(w->VendaAberta);
    EXPECT_EQ(saleRows(), 2);
    EXPECT_EQ(w->cdsitensVendas.size(), 1);

    boxes.expectQuestion(QStringLiteral("Deseja cancelar esta venda?"), Answer::Yes);
    QTest::mouseClick(w->SpeedButton4, Qt::LeftButton);
    const Db::ResultSet left = db.select(QStringLiteral("select COD_VENDAS from vendas"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.rows[0][u"COD_VENDAS"].toInt(), 7);
    EXPECT_FALSE(w->VendaAberta);
    EXPECT_EQ(w->lbAvisos->text(), QStringLiteral("CAIXA LIVRE"));
    EXPECT_TRUE(entryClosed());
    EXPECT_TRUE(w->cdsitensVendas.isEmpty());
    EXPECT_EQ(w->grdVendas->model()->rowCount(), 0);
    EXPECT_TRUE(w->lbPRODUTO->text().isEmpty());
    EXPECT_TRUE(w->mskCodigo->text().isEmpty());
    EXPECT_EQ(w->mskQuantidade->text(), QStringLiteral("1,000"));
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{w->edtValorUni, w->edtTotalItem, w->edtRecebido, w->edtTroco, w->EdtTotal})
        EXPECT_EQ(e->text(), QStringLiteral("0,00")) << e->objectName().toStdString();
    EXPECT_EQ(w->imagemMostrada(), Paths::logoFile());
    // Two questions in the whole test, both asked with a sale open, so the F5 pressed at the
    // start, without one, really asked nothing.
    EXPECT_EQ(boxes.shown().size(), 2u);
}

TEST_F(VendasTest, NoWayOutWhileASaleIsOpen) {
    // The signal is recorded from before the first attempt, so an end announced by any of the ways
    // tried below would be counted.
    QSignalSpy ended(w.get(), &TFrmVendas::programaTerminou);
    openSale();
    const QString refused = QStringLiteral("Antes de sair cancele a venda em aberto ou finalize a venda!");
    QTest::keyClick(w->mskCodigo, Qt::Key_F7);
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    QTest::mouseClick(w->SpeedButton6, Qt::LeftButton);
    boxes.expectQuestion(QStringLiteral("Deseja fechar a tela de vendas?"), Answer::Yes);
    QTest::keyClick(w->mskCodigo, Qt::Key_Escape);
    // The system's close command follows the same rule.
    boxes.expectQuestion(QStringLiteral("Deseja fechar a tela de vendas?"), Answer::Yes);
    // QWidget::close returns false when the close event was refused. The answer was "Yes", so it
    // is the open sale and not the cashier that keeps the window up.
    EXPECT_FALSE(w->close());
    // Seven boxes in order: F7 and the two buttons are refused at once, while Esc and the close
    // command first ask and, after the "Yes", are refused as well.
    EXPECT_EQ(boxes.texts(), (QStringList{refused, refused, refused, QStringLiteral("Deseja fechar a tela de vendas?"),
                                          refused, QStringLiteral("Deseja fechar a tela de vendas?"), refused}));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->programaEncerrado());
    EXPECT_EQ(ended.count(), 0);
    EXPECT_EQ(saleRows(), 1);
}

TEST_F(VendasTest, WayOutWithNoSale) {
    struct Case {
        const char* way;
        Answer answer; // to "Deseja fechar a tela de vendas?", when asked
        bool ends;
    };
    // F7 leaves without a question, so no answer is queued for it and the one in its row is not
    // used. Esc and the close command both ask, and only "Yes" ends the program.
    const Case cases[] = {{"F7", Answer::Ok, true},  {"Esc", Answer::No, false}, {"Esc", Answer::Yes, true},
                          {"close", Answer::No, false}, {"close", Answer::Yes, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.way) + (c.answer == Answer::Yes ? " yes" : " no"));
        TFrmVendas vendas(dm, TFrmVendas::Criacao::SemLogin);
        QSignalSpy ended(&vendas, &TFrmVendas::programaTerminou);
        vendas.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&vendas));
        const QString way = QString::fromLatin1(c.way);
        if (way != QLatin1String("F7"))
            boxes.expectQuestion(QStringLiteral("Deseja fechar a tela de vendas?"), c.answer);
        if (way == QLatin1String("F7"))
            QTest::keyClick(&vendas, Qt::Key_F7);
        else if (way == QLatin1String("Esc"))
            QTest::keyClick(&vendas, Qt::Key_Escape);
        else {
            // Without a sale the result of close follows the answer: accepted after "Yes", refused
            // after "No".
            EXPECT_EQ(vendas.close(), c.ends);
        }
        EXPECT_EQ(vendas.programaEncerrado(), c.ends);
        // The end is announced exactly once, also when the window is closed by the system's
        // command; a second signal would make the count 2.
        EXPECT_EQ(ended.count(), c.ends ? 1 : 0);
        if (c.ends) {
            EXPECT_EQ(vendas.codigoSaida(), 0);
        }
    }
}

// From 1024 pixels wide up the screen fits: every control inside the window, none
// over another, the cart's columns whole and in sight, the header's texts whole.
TEST_F(VendasTest, TheScreenFitsFrom1024Up) {
    // The contents are chosen to be wide: long names, a large quantity, and prices that alternate
    // between 9,99 and 1234,90. At 999,999 units a line of the dearer kind comes to 1234898,77,
    // which its column must show whole.
    for (int i = 0; i < 12; ++i)
        product(QStringLiteral("78910000%1").arg(i, 5, 10, QLatin1Char('0')),
                QStringLiteral("ARROZ TIPO 1 PACOTE 5KG MARCA TIO JOAO PARBOILIZADO %1").arg(i), "100000", "S", i % 2 ? "1234,90" : "9,99");
    for (int largura : {1024, 1100, 1280, 1366}) {
        SCOPED_TRACE(largura);
        db.execute(QStringLiteral("delete from vendas"));
        TFrmVendas vendas(dm, TFrmVendas::Criacao::SemLogin);
        vendas.Label1->setText(QStringLiteral("Atendente: MARIA APARECIDA DA SILVA"));
        vendas.lbTitulo->setText(QStringLiteral("SUPERMERCADO BOM PRECO LTDA"));
        // Shown and laid out as on a screen, though not on this one.
        vendas.setAttribute(Qt::WA_DontShowOnScreen);
        // There is no wait for the window to become active, as it never reaches the screen. The
        // keys below are sent to widgets by name, so they arrive without it.
        vendas.show();
        vendas.resize(largura, 768);
        QTest::keyClick(&vendas, Qt::Key_F2);
        for (int i = 0; i < 12; ++i) {
            QTest::keyClicks(vendas.mskCodigo, QStringLiteral("78910000%1").arg(i, 5, 10, QLatin1Char('0')));
            QTest::keyClick(vendas.mskCodigo, Qt::Key_Return);
            Teclado::pessoa(QStringLiteral("999,999"), vendas.mskQuantidade);
            QTest::keyClick(vendas.mskQuantidade, Qt::Key_Return);
        }
        ASSERT_EQ(vendas.cdsitensVendas.size(), 12);
        QTest::keyClick(&vendas, Qt::Key_F2); // the layout again, the sale as it is
        ASSERT_EQ(vendas.size(), QSize(largura, 768));
        // Fonts and style sheet rules take effect when a widget is polished. Measured before that,
        // size hints and text widths could belong to another font and the comparisons below would
        // mean nothing.
        vendas.ensurePolished();
        for (QWidget* filho : vendas.findChildren<QWidget*>())
            filho->ensurePolished();

        const QRect janela(0, 0, largura, 768);
        // The controls sit in different parents, and their own positions count from those. Mapped
        // to the window, the rectangles can be compared with each other and with its edges.
        auto onde = [&](const QWidget* c) { return QRect(c->mapTo(&vendas, QPoint(0, 0)), c->size()); };
        const std::vector<QWidget*> cabecalho = {vendas.Label1, vendas.lbCaixa, vendas.lbTitulo, vendas.Button2,
                                                 vendas.Button1};
        const std::vector<QWidget*> corpo = {
            vendas.rectItemNome, vendas.rectLogo,  vendas.Label3,     vendas.rectCodB,     vendas.Label4,
            vendas.rectQtd,      vendas.Label5,    vendas.rectVlUni,  vendas.Label6,       vendas.rectTotalItem,
            vendas.Rectangle6,   vendas.Rectangle7, vendas.Rectangle5, vendas.CB,          vendas.SpeedButton5,
            vendas.SpeedButton3, vendas.SpeedButton4, vendas.SpeedButton6};
        // Within a group each pair is compared once, since the inner loop starts after the outer
        // one. Header and body are kept apart, so an overlap between a control of one and a
        // control of the other is not looked for here.
        for (const auto* grupo : {&cabecalho, &corpo})
            for (size_t a = 0; a < grupo->size(); ++a) {
                const QWidget* c = (*grupo)[a];
                EXPECT_TRUE(janela.contains(onde(c))) << c->objectName().toStdString();
                for (size_t b = a + 1; b < grupo->size(); ++b)
                    EXPECT_FALSE(onde(c).intersects(onde((*grupo)[b])))
                        << c->objectName().toStdString() << " over " << (*grupo)[b]->objectName().toStdString();
            }
        // The size hint is the width the label wants for its text; a label narrower than that
        // would cut it.
        for (QLabel* l : {vendas.Label1, vendas.lbCaixa, vendas.lbTitulo, vendas.Label3, vendas.Label4, vendas.Label5,
                          vendas.Label6})
            EXPECT_LE(l->sizeHint().width(), l->width()) << l->objectName().toStdString();

        // The cart: as wide as its rectangle, every column in sight, the numbers whole.
        QTableView* grade = vendas.grdVendas;
        EXPECT_EQ(grade->width(), vendas.Rectangle5->width());
        int soma = 0;
        for (int col = 0; col < 5; ++col)
            soma += grade->columnWidth(col);
        // Compared with the viewport and not with the table, whose width also includes the frame
        // and a vertical scroll bar. A larger sum would push the last column, the line total,
        // partly out of sight.
        EXPECT_LE(soma, grade->viewport()->width());
        EXPECT_GE(grade->columnWidth(1), 120) << "room for the product's name";
        const QFontMetrics letras(grade->font());
        for (int col : {0, 2, 3, 4}) {
            // Number columns must hold both their title and their widest content, with 6 pixels
            // added to the text for the cell's margins. The name column is left out because its
            // text may wrap.
            EXPECT_GE(grade->columnWidth(col), grade->horizontalHeader()->sectionSizeHint(col)) << col;
            for (int row = 0; row < grade->model()->rowCount(); ++row)
                EXPECT_LE(letras.horizontalAdvance(grade->model()->index(row, col).data().toString()) + 6,
                          grade->columnWidth(col))
                    << col << ' ' << row;
        }
        // The sale total, however large, stays whole.
        EXPECT_LE(QFontMetrics(vendas.EdtTotal->font()).horizontalAdvance(vendas.EdtTotal->text()),
                  vendas.EdtTotal->width())
            << vendas.EdtTotal->text().toStdString();

        // Every name whole in the cart, on as many lines as it takes.
        for (int row = 0; row < grade->model()->rowCount(); ++row) {
            const QString nome = grade->model()->index(row, 1).data().toString();
            // The rectangle is narrow but nearly endless in height, so the result is the height
            // the name needs when wrapped at the column's width, less 8 pixels of margin. A row
            // lower than that would hide the last words.
            const QRect caixa = letras.boundingRect(QRect(0, 0, grade->columnWidth(1) - 8, 10000),
                                                    Qt::TextWordWrap, nome);
            EXPECT_LE(caixa.height(), grade->rowHeight(row)) << nome.toStdString();
        }

        // The closing panel inside the window, under the header, and clear of the
        // notices that say the sale is being finished.
        QTest::keyClick(&vendas, Qt::Key_F4);
        ASSERT_FALSE(vendas.PNL_Fechamento->isHidden());
        EXPECT_TRUE(janela.contains(onde(vendas.PNL_Fechamento)));
        EXPECT_GE(vendas.PNL_Fechamento->y(), 56);
        EXPECT_EQ(vendas.lbAvisos->text(), QStringLiteral("FINALIZANDO VENDA"));
        EXPECT_FALSE(onde(vendas.PNL_Fechamento).intersects(onde(vendas.lbAvisos)));
    }
}

// The questions that end the program, cancel the sale or drop a line answer "Não"
// to a plain Enter.
TEST_F(VendasTest, QuestionsThatEndOrDiscardDefaultToNo) {
    // All four questions are answered "No", so the sale stays open and the next question can be
    // reached. The scripted answer says nothing about the default, which is why the recorded
    // buttons and default are checked at the end.
    product("111", "ARROZ", "10", "S", "2");
    openSale();
    enter("111");
    boxes.expectQuestion(QStringLiteral("Deseja realmente excluir o item ARROZ da venda?"), Answer::No);
    w->grdVendas->setFocus();
    QTest::keyClick(w->grdVendas, Qt::Key_F6);
    boxes.expectQuestion(QStringLiteral("Deseja cancelar esta venda?"), Answer::No);
    QTest::keyClick(w->mskCodigo, Qt::Key_F5);
    boxes.expectQuestion(QStringLiteral("Deseja fechar a tela de vendas?"), Answer::No);
    QTest::keyClick(w->mskCodigo, Qt::Key_Escape);
    boxes.expectQuestion(QStringLiteral("Deseja fechar a tela de vendas?"), Answer::No);
    EXPECT_FALSE(w->close());
    ASSERT_EQ(boxes.shown().size(), 4u);
    for (const ScriptedMessageBoxes::Shown& q : boxes.shown()) {
        EXPECT_EQ(q.buttons, MessageBoxes::Buttons::YesNo) << q.text.toStdString();
        EXPECT_EQ(q.defaultAnswer, Answer::No) << q.text.toStdString();
    }
}

// The real boxes: what a scanner sends while a box is up does not answer it.
class CaixasReais {
public:
    // Puts the real boxes in place of the scripted ones for as long as this object lives. The
    // destructor restores them also when an ASSERT leaves the test early, and it does so before
    // the member caixas is destroyed, so the program is not left with a pointer to boxes that are
    // gone.
    explicit CaixasReais(ScriptedMessageBoxes& roteiro) : roteiro_(roteiro) { setMessageBoxes(&caixas); }
    ~CaixasReais() { setMessageBoxes(&roteiro_); }
    QtMessageBoxes caixas;

private:
    ScriptedMessageBoxes& roteiro_;
};

// The cashier, after reading it, answers the box with Enter; a box that does not
// close fails the test instead of leaving it waiting.
void responde(QMessageBox& caixa) {
    // The pause separates the cashier's Enter from the keys of a scan that came just before; sent
    // too close, it could be taken for the end of that scan.
    Teclado::pausa(1000);
    Teclado::pessoa(QStringLiteral("\r"));
    if (caixa.isVisible()) {
        // Records the failure and goes on, because the box still has to be closed: the code that
        // opened it is waiting for its answer, and an early return would leave the test hanging
        // there.
        ADD_FAILURE() << "Enter did not answer the box";
        caixa.reject();
    }
}

// Condition for whenShown: the box must be the active window before keys are sent, otherwise they
// could go to the window behind it and the test would prove nothing.
bool pronta(QMessageBox& caixa) { return caixa.isActiveWindow(); }

TEST_F(VendasTest, EscThenAScanLeavesTheScreenOpen) {
    CaixasReais reais(boxes);
    QSignalSpy ended(w.get(), &TFrmVendas::programaTerminou);
    show();
    QString pergunta;
    bool abertaDepoisDaLeitura = false;
    // Arranged before Esc is pressed, because keyClick returns only when the box has been answered
    // and the function has to run in the meantime. What it sees is stored in locals and checked
    // after the box is gone.
    whenShown<QMessageBox>(
        [&](QMessageBox& caixa) {
            pergunta = caixa.text();
            Teclado::leitor(QStringLiteral("7891234567895\r"));
            // Noted between the scan and the cashier's Enter: this is the only moment that shows
            // the Enter at the end of the scan did not close the box.
            abertaDepoisDaLeitura = caixa.isVisible();
            // The cashier, later, presses Enter: "Não".
            responde(caixa);
        },
        pronta);
    QTest::keyClick(w->mskCodigo, Qt::Key_Escape);
    EXPECT_EQ(pergunta, QStringLiteral("Deseja fechar a tela de vendas?"));
    EXPECT_TRUE(abertaDepoisDaLeitura);
    EXPECT_FALSE(w->programaEncerrado());
    EXPECT_EQ(ended.count(), 0);
    EXPECT_TRUE(w->isVisible());
}

// A box takes no key of a scan, however long it has been open when the scan comes:
// only the cashier's own key answers it.
TEST_F(VendasTest, ABoxIsNeverAnsweredByAScan) {
    // The first product has no stock, so scanning it raises the box. The second has stock and
    // would land in the cart if any part of its scan got past the box, so an empty cart at the end
    // covers that as well.
    product("7891234567895", "ARROZ", "0", "S", "2");
    product("7890000000017", "FEIJAO", "10", "S", "3");
    openSale();
    QTest::keyClick(w->mskCodigo, Qt::Key_F1); // reader mode: the scan's Enter adds
    CaixasReais reais(boxes);
    // The scan arrives at once, after a short pause and after a long one. A guard that ignored
    // keys only during the first moments of a box would fail in the later rounds.
    for (int aberta : {0, 350, 2000}) {
        SCOPED_TRACE(aberta);
        int caixas = 0;
        bool abertaDepoisDaLeitura = false;
        whenShown<QMessageBox>(
            [&](QMessageBox& caixa) {
                ++caixas;
                EXPECT_EQ(caixa.text(), QStringLiteral("Produto com estoque zerado!"));
                Teclado::pausa(aberta);
                Teclado::rajada(QStringLiteral("7890000000017\r"));
                abertaDepoisDaLeitura = caixa.isVisible();
                responde(caixa);
            },
            pronta);
        // The box took the activation with it when it closed. The window and the barcode field
        // need it back before the reader types again, or the next round would scan into nothing.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->mskCodigo->setFocus();
        Teclado::leitor(QStringLiteral("7891234567895\r"));
        // Exactly one box: the second scan neither answered it nor caused another once it was
        // closed.
        EXPECT_EQ(caixas, 1);
        EXPECT_TRUE(abertaDepoisDaLeitura);
        EXPECT_TRUE(w->cdsitensVendas.isEmpty()) << "nothing of the second scan was taken";
    }
}

// A database error in the middle of a scan says in Portuguese what failed, and waits
// for the cashier to read it.
TEST_F(VendasTest, ADatabaseErrorDuringAScanWaitsToBeRead) {
    product("7891234567895", "ARROZ", "10", "S", "2");
    openSale();
    CaixasReais reais(boxes);
    // Renamed only after the sale is open, so it is the product search that fails, and it does so
    // on the first digit of the scan.
    db.execute(QStringLiteral("rename table produto to produto_fora"));
    QString mensagem;
    bool abertaDepoisDaLeitura = false;
    whenShown<QMessageBox>(
        [&](QMessageBox& caixa) {
            mensagem = caixa.text();
            // The rest of the code, with its Enter, arrives while the error is on show. The digits
            // must be lost, not kept for later: typed on after the box closes, they would form an
            // incomplete or wrong barcode.
            Teclado::rajada(QStringLiteral("891234567895\r"));
            abertaDepoisDaLeitura = caixa.isVisible();
            responde(caixa);
        },
        pronta);
    w->mskCodigo->setFocus();
    Teclado::leitor(QStringLiteral("7"));
    // The table is put back before the checks, so a failing one cannot leave the later tests
    // without it.
    db.execute(QStringLiteral("rename table produto_fora to produto"));
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Erro ao consultar o produto no banco de dados!\n\n")))
        << mensagem.toStdString();
    EXPECT_GT(mensagem.size(), QStringLiteral("Erro ao consultar o produto no banco de dados!\n\n").size());
    EXPECT_TRUE(abertaDepoisDaLeitura);
    EXPECT_EQ(w->mskCodigo->text(), QStringLiteral("7")) << "nothing of the rest was typed anywhere";
    EXPECT_TRUE(w->cdsitensVendas.isEmpty());
    EXPECT_TRUE(w->VendaAberta);
}

// The product's name and price follow the barcode: a pick from the grid names the
// product picked, a barcode erased names none.
TEST_F(VendasTest, TheProductShownFollowsTheBarcode) {
    product("123", "FEIJAO CARIOCA", "10", "S", "1");
    product("123", "FEIJAO PRETO", "10", "S", "2");
    product("555", "ARROZ", "10", "S", "7");
    openSale();
    enter("555");
    EXPECT_EQ(w->lbPRODUTO->text(), QStringLiteral("ARROZ"));
    // The search is for the whole code: 12 is the start of 123 but finds nothing. Name, price and
    // line total of the item added before must go at once, so that they are not taken for those of
    // the code being typed.
    QTest::keyClicks(w->mskCodigo, QStringLiteral("12"));
    EXPECT_EQ(w->lbPRODUTO->text(), QStringLiteral("PRODUTO NÃO ENCONTRADO..."));
    EXPECT_EQ(w->edtValorUni->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->edtTotalItem->text(), QStringLiteral("0,00")) << "the last line's total is gone";
    QTest::keyClicks(w->mskCodigo, QStringLiteral("3"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->grdProduto->isVisible(); }, 2000));
    // With two products under 123, no name is shown until one is picked; naming either would be a
    // guess the cashier might not notice.
    EXPECT_TRUE(w->lbPRODUTO->text().isEmpty());
    QTest::keyClick(w->grdProduto, Qt::Key_Down);
    QTest::keyClick(w->grdProduto, Qt::Key_Return);
    EXPECT_EQ(w->lbPRODUTO->text(), QStringLiteral("FEIJAO PRETO"));
    EXPECT_EQ(w->edtValorUni->text(), QStringLiteral("2,00"));

    // Erased by the cashier: no product.
    w->mskCodigo->setFocus();
    w->mskCodigo->selectAll();
    // Erased with a key, as the cashier does it. An empty field clears the name and does not show
    // the text for a product not found.
    QTest::keyClick(w->mskCodigo, Qt::Key_Backspace);
    EXPECT_TRUE(w->lbPRODUTO->text().isEmpty());
    EXPECT_EQ(w->edtValorUni->text(), QStringLiteral("0,00"));
}

} // namespace

namespace {

// Two limits apart from the stock: one on the quantity of a line, one on what the sale's total can
// hold. A refused entry leaves the cart empty and the total at 0,00.
TEST_F(VendasTest, QuantitiesAndTotalsStayWithinWhatTheSaleCanStore) {
    struct Case {
        const char* retail;
        const char* quantity;
        const char* message; // nullptr: accepted
        const char* total;   // the sale's total afterwards
    };
    const char* linha = "A quantidade de um item não pode passar de 99.999!";
    // The second case comes to only 10000,00, so it is the quantity that is refused and not the
    // value. 99999 is the largest quantity accepted, 999990,00 at a price of 10, and 100000 is the
    // first refused. In the last case the quantity is allowed but the amount is not.
    const Case cases[] = {
        {"10", "999999999999", linha, "0,00"},
        {"0,01", "1000000", linha, "0,00"},
        {"10", "100000", linha, "0,00"},
        {"10", "99999", nullptr, "999990,00"},
        {"10000000", "99999", "Quantidade ou valor acima do limite aceito!", "0,00"}, // its total would not fit the sale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        db.execute(QStringLiteral("delete from produto"));
        // The old window is destroyed before the new one is built, so two never exist at once, and
        // its cart goes with it. The new window starts with an empty sale and the total at 0,00.
        w.reset();
        w = std::make_unique<TFrmVendas>(dm, TFrmVendas::Criacao::SemLogin);
        // Marked "N", so that the stock of 0 does not matter and the limits alone decide.
        product("111", "ARROZ", "0", "N", c.retail);
        openSale();
        enter("111", QString::fromLatin1(c.quantity));
        if (!c.message) {
            EXPECT_TRUE(boxes.shown().empty()) << boxes.last().toStdString();
            EXPECT_EQ(w->cdsitensVendas.size(), 1);
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_TRUE(w->cdsitensVendas.isEmpty());
            // This compares pointers, not texts. It works because the cases store the pointer
            // linha itself; a case with the same words written out again would not be sure to
            // match.
            if (c.message == linha) {
                EXPECT_EQ(w->mskQuantidade->text(), QStringLiteral("1,000"));
            }
        }
        EXPECT_EQ(w->EdtTotal->text(), QString::fromLatin1(c.total));
        boxes.clear();
    }
}

} // namespace

namespace {

// With reader mode off, a scan that arrives while the quantity has the focus is no
// quantity: it is refused with a message, the quantity stays as it was, and the
// product waiting for its quantity is still the one entered.
TEST_F(VendasTest, AScanIntoTheQuantityIsNoQuantity) {
    product("78912345", "ARROZ", "100", "S", "1,99");
    product("78900017", "FEIJAO", "100", "S", "3");
    openSale();
    w->mskCodigo->setFocus();
    // Normal mode: the scan's Enter confirms the product and moves to the quantity. The next scan
    // therefore falls into the quantity field, where its digits would otherwise mean millions of
    // units.
    Teclado::leitor(QStringLiteral("78912345\r"));
    ASSERT_TRUE(focusIn(w->mskQuantidade));
    Teclado::leitor(QStringLiteral("78900017\r"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral(
                                 "Um código de barras foi lido no campo Quantidade!\nDigite a quantidade e tecle Enter.")});
    EXPECT_TRUE(w->cdsitensVendas.isEmpty());
    EXPECT_EQ(w->mskQuantidade->text(), QStringLiteral("1,000"));
    EXPECT_TRUE(focusIn(w->mskQuantidade));

    // A scan without its Enter, and the field left: no quantity either.
    Teclado::leitor(QStringLiteral("78900017"));
    w->mskCodigo->setFocus();
    // Lets whatever was queued by the change of focus run, so that the field is read in its final
    // state.
    QCoreApplication::processEvents();
    EXPECT_EQ(w->mskQuantidade->text(), QStringLiteral("1,000"));

    // The cashier's own quantity is taken.
    w->mskQuantidade->setFocus();
    w->mskQuantidade->selectAll();
    // ARROZ is still the product waiting, in spite of the two scans of FEIJAO: 2 x 1,99 = 3,98.
    Teclado::pessoa(QStringLiteral("2\r"));
    ASSERT_EQ(w->cdsitensVendas.size(), 1);
    EXPECT_EQ(w->cdsitensVendas.at(0).descricao, QStringLiteral("ARROZ"));
    EXPECT_EQ(w->cdsitensVendas.at(0).qtd, m("2"));
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("3,98"));
    // Still the one box from the scan that ended in Enter. The scan without Enter was dropped in
    // silence, and the valid quantity raised nothing.
    EXPECT_EQ(boxes.shown().size(), 1u);
}

// After a refusal the next scan stands alone: nothing of the refused code, nor of
// what was typed by hand before it, is read with it.
TEST_F(VendasTest, ARefusedScanLeavesTheNextOneAlone) {
    product("78912345", "ARROZ", "100", "S", "2");
    product("78900017", "SEM ESTOQUE", "0", "S", "3");
    openSale();
    struct Case {
        const char* nome;
        const char* antes;     // what reaches the barcode field before the scan
        bool escaneado;        // ...scanned with its Enter, else typed by hand
        const char* mensagem;  // what the refusal says, when there is a box
    };
    // One case finds no product, one is refused for its stock, and one is not a scan at all. In
    // the last, the scan must replace the 12 typed by hand; joined to it, the code would read
    // 1278912345 and find nothing.
    const Case cases[] = {
        {"a code that finds nothing", "7890000099999", true, nullptr},
        {"a product without stock", "78900017", true, "Produto com estoque zerado!"},
        {"digits typed by hand", "12", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        boxes.clear();
        w->mskCodigo->setFocus();
        if (c.escaneado) {
            // F1 turns reader mode on for the refused scan and off again afterwards, so that the
            // good scan below runs in normal mode and stops at the quantity.
            QTest::keyClick(w->mskCodigo, Qt::Key_F1); // reader mode: a refusal at the scan's Enter
            Teclado::leitor(QString::fromLatin1(c.antes) + QStringLiteral("\r"));
            QTest::keyClick(w->mskCodigo, Qt::Key_F1);
            EXPECT_EQ(boxes.texts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList());
        } else {
            Teclado::pessoa(QString::fromLatin1(c.antes));
        }
        ASSERT_TRUE(focusIn(w->mskCodigo));
        Teclado::leitor(QStringLiteral("78912345\r"));
        EXPECT_EQ(w->lbPRODUTO->text(), QStringLiteral("ARROZ"));
        EXPECT_TRUE(focusIn(w->mskQuantidade));
        QTest::keyClick(w->mskQuantidade, Qt::Key_Return);
        // Each round adds one unit of the same product to the same sale. c refers to an element of
        // cases, so the subtraction gives its index, and the cart must hold 1, 2 and 3 after the
        // three rounds.
        EXPECT_EQ(w->cdsitensVendas.quantityOf(QStringLiteral("78912345"), w->cdsitensVendas.at(0).cod),
                  Money::fromInt(static_cast<int>(&c - cases) + 1));
    }
    // In normal mode a code that finds nothing stays where it was read, chosen whole.
    Teclado::leitor(QStringLiteral("7890000099999\r"));
    EXPECT_EQ(w->lbPRODUTO->text(), QStringLiteral("PRODUTO NÃO ENCONTRADO..."));
    EXPECT_TRUE(focusIn(w->mskCodigo));
    EXPECT_EQ(w->mskCodigo->selectedText(), QStringLiteral("7890000099999"));
    Teclado::leitor(QStringLiteral("78912345\r"));
    EXPECT_EQ(w->lbPRODUTO->text(), QStringLiteral("ARROZ"));
    EXPECT_TRUE(focusIn(w->mskQuantidade));
}

// A click in the quantity field: what is typed next replaces the quantity.
TEST_F(VendasTest, AClickInTheQuantityTypesOverIt) {
    product("111", "ARROZ", "100", "S", "2");
    openSale();
    QTest::keyClicks(w->mskCodigo, QStringLiteral("111"));
    QTest::keyClick(w->mskCodigo, Qt::Key_Return);
    // Takes the focus away first, so that it is the click that brings it back and not the Enter
    // before.
    w->mskCodigo->setFocus();
    // In a plain line edit a click only places the cursor and drops the selection, and typing 0,5
    // would then mix with the 1,000 shown. The quantity of exactly 0,5 proves that the click
    // leaves the whole text selected.
    QTest::mouseClick(w->mskQuantidade, Qt::LeftButton, Qt::NoModifier,
                      QPoint(w->mskQuantidade->width() - 20, w->mskQuantidade->height() / 2));
    ASSERT_TRUE(focusIn(w->mskQuantidade));
    Teclado::pessoa(QStringLiteral("0,5\r"));
    ASSERT_EQ(w->cdsitensVendas.size(), 1);
    EXPECT_EQ(w->cdsitensVendas.at(0).qtd, m("0,5"));
    EXPECT_TRUE(boxes.shown().empty()) << boxes.last().toStdString();
}

} // namespace
