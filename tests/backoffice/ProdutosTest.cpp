/*
 * Runs the product window, its price rules and its path helpers against a real test database. The
 * fixture empties and seeds the tables through its own connection, and the window works on the
 * same database through the data module, so a test can drive the window by keys and clicks and
 * then read the stored rows back. Message boxes are scripted: a test queues the answers beforehand
 * and afterwards compares the texts shown. Search dialogs are handled by callbacks registered
 * before the key or click that opens them. Later tests cover refused input, number masks and how
 * many rows the window reads.
 */
#include "BackofficeTestSupport.h"
#include "LabelClicavel.h"
#include "ModeloDataset.h"
#include "NumberFormat.h"
#include "PrecosProduto.h"
#include "ScriptedMessageBoxes.h"
#include "Teclado.h"
#include "UFrmConsGrupo.h"
#include "UFrmConsProduto.h"
#include "UFrmProdutos.h"
#include "TestDatabase.h"
#include "Udm.h"

#include <QCalendarWidget>
#include <QDir>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Kordane;

namespace {

using Answer = MessageBoxes::Answer;
using Icon = MessageBoxes::Icon;

// The price rules, texts in and texts out.
TEST(PrecosProdutoTest, PricesAndMarginRecomputeOneAnother) {
    // One row of the table: the four starting texts, the rule to run on them and the four texts
    // expected afterwards. The rule is a pointer to member, so one loop can run all the rules.
    struct Caso {
        const char* nome;
        const char *custo, *margem, *lucro, *varejo;
        void (TPrecosProduto::*regra)();
        const char *custoFim, *margemFim, *lucroFim, *varejoFim;
    };
    using P = TPrecosProduto;
    // Margin is profit as a percentage of cost: cost 10,00 and retail 12,5 leave 2,50 of profit,
    // so 25,00. A cost of 0 cannot be divided by, and the margin is then 100. The two rows with
    // 1234,56 show why the direction matters: 765,44 / 1234,56 rounds to 62,00, but 1234,56 with
    // 62% added is 1999,9872, so running the cost rules turns 2000,00 into 1999,99 and the profit
    // into 765,43.
    const Caso casos[] = {
        {"cost and margin give the retail price", "10,00", "30,00", "0,00", "0,00", &P::margemAlterada, "10,00", "30,00",
         "0,00", "13,00"},
        {"margin 0: the cost", "10,00", "0", "0,00", "9,00", &P::margemAlterada, "10,00", "0", "0,00", "10,00"},
        {"margin left: the profit", "10,00", "30,00", "0,00", "13,00", &P::margemSaiu, "10,00", "30,00", "3,00",
         "13,00"},
        {"a typed retail price gives the margin", "10,00", "0,00", "0,00", "12,5", &P::varejoSaiu, "10,00", "25,00",
         "2,50", "12,50"},
        {"cost 0: margin 100", "0,00", "0,00", "0,00", "5,00", &P::varejoSaiu, "0,00", "100,00", "5,00", "5,00"},
        {"a typed profit gives retail and margin", "8,00", "0,00", "4,00", "0,00", &P::lucroSaiu, "8,00", "50,00",
         "4,00", "12,00"},
        {"cost left empty", "", "10,00", "0,00", "0,00", &P::custoSaiuVazio, "0", "100,00", "0,00", "0,00"},
        {"odd cost", "1234,56", "0,00", "0,00", "2000,00", &P::varejoSaiu, "1234,56", "62,00", "765,44", "2000,00"},
        {"the promotion reruns the cost rules", "1234,56", "62,00", "765,44", "2000,00", &P::custoAlterado, "1234,56",
         "62,00", "765,43", "1999,99"},
        {"not a number: nothing", "abc", "30,00", "1,00", "2,00", &P::margemAlterada, "abc", "30,00", "1,00", "2,00"},
    };
    // A new price object for each row, so no text is carried from one case to the next.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TPrecosProduto p;
        p.custo = QString::fromUtf8(c.custo);
        p.margem = QString::fromUtf8(c.margem);
        p.lucro = QString::fromUtf8(c.lucro);
        p.varejo = QString::fromUtf8(c.varejo);
        (p.*c.regra)();
        // All four texts are compared, also those the rule should leave alone. With margin "0" the
        // text stays "0" and is not rewritten as "0,00"; with the cost "abc" none of the four
        // changes.
        EXPECT_EQ(p.custo, QString::fromUtf8(c.custoFim));
        EXPECT_EQ(p.margem, QString::fromUtf8(c.margemFim));
        EXPECT_EQ(p.lucro, QString::fromUtf8(c.lucroFim));
        EXPECT_EQ(p.varejo, QString::fromUtf8(c.varejoFim));
    }
}

// A plain test without the fixture, so it makes the connection that CaminhoFoto takes by itself.
TEST(PrecosProdutoTest, ZeroaEsquerdaAndThePhotoPath) {
    const Db::Connection conexao(TestDatabase::settings());
    EXPECT_EQ(TFrmProdutos::ZeroaEsquerda(QString(), 5), QStringLiteral("00000"));
    EXPECT_EQ(TFrmProdutos::ZeroaEsquerda(QStringLiteral("12"), 5), QStringLiteral("00012"));
    // The width is a minimum: a text longer than 5 keeps its digits, because cutting it would turn
    // it into another code.
    EXPECT_EQ(TFrmProdutos::ZeroaEsquerda(QStringLiteral("123456"), 5), QStringLiteral("123456"));
    EXPECT_TRUE(TFrmProdutos::CaminhoFoto(conexao, QStringLiteral("123")).endsWith(QStringLiteral("/TavoryOrvia/imgProdutos/123.jpg")));
    // A barcode becomes a file name, so one holding a slash, a backslash or ".." gets an empty
    // path. ThePhoto checks what the user sees in such a case.
    for (const char* ruim : {"../X", "a/b", "..", "a\\b"})
        EXPECT_TRUE(TFrmProdutos::CaminhoFoto(conexao, QString::fromLatin1(ruim)).isEmpty()) << ruim;
}

// GoogleTest builds a new fixture object for each test, so connection and data module are not
// shared between tests. The database tables are, which is why SetUp has to empty them.
class ProdutosTest : public ::testing::Test {
protected:
    // Runs before each test. Tests rely on these exact codes: group 7 exists in section 2 alone,
    // and no subgroup exists at all.
    void SetUp() override {
        for (const char* t : {"produto", "marcas", "secao", "secao_grupo", "secao_grupo_subgrupo", "unidade_medida"})
            db.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        db.execute(QStringLiteral("insert into marcas (CODIGO, DESCRICAO) values (1, 'GERAL'), (2, 'NESTLE')"));
        db.execute(QStringLiteral("insert into secao (COD_SEC, NOME_SEC) values (1, 'GERAL'), (2, 'DOCES')"));
        db.execute(QStringLiteral("insert into secao_grupo (COD_SEC, COD_GRUPO, DESCRICAO) values (2, 7, 'BARRAS')"));
        db.execute(QStringLiteral("insert into unidade_medida (CODIGO, DESCRICAO) values (1, 'UN'), (2, 'CX')"));
        // The plain product query is the starting point. A test that wants a filter left behind by
        // a search puts it there itself.
        dm.QProd.setSql(TDmDados::kQProd);
    }
    // Runs once, after the last test of the suite. Between tests the deletes in SetUp do the
    // cleaning.
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    // Inserts a product and returns its generated code. The cost goes to PRECO_PRAZO and the name
    // is used for the coupon text too. The numbers are Brazilian texts such as "1234,56" and must
    // be readable, since the parsed results are dereferenced without a check. Brand, section,
    // group and units name rows from SetUp; subgroup 0 names none.
    qint64 produto(const QString& barra, const QString& nome, const char* custo, const char* margem,
                   const char* varejo, const char* estoque) {
        return static_cast<qint64>(
            db.execute(QStringLiteral(
                           "insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, TP_PRODUCAO, ESTOQUE_MINIMO, NOME_PRO, "
                           "DESC_CUPOM, COD_MARC, COD_SEC, COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, "
                           "PRECO_PROMOCAO, PRECO_PRAZO, MARGEM_LUCRO, QUANT_ESTOQ, DATA_VALIDADE, "
                           "CONTROLA_ESTOQUE_PRO, ATIVO_PRO, COMPLEMENTO) values (:B, 'PRODUTO ACABADO', 'XYZ', 2, :N, "
                           ":N, 2, 2, 7, 0, 1, 2, :V, 0, :C, :M, :Q, '2030-05-06', 'S', 'S', 'N')"),
                       {{"B", barra},
                        {"N", nome},
                        {"C", *parseDecimalBr(QString::fromLatin1(custo))},
                        {"M", *parseDecimalBr(QString::fromLatin1(margem))},
                        {"V", *parseDecimalBr(QString::fromLatin1(varejo))},
                        {"Q", *parseDecimalBr(QString::fromLatin1(estoque))}})
                .insertId);
    }
    // Reads the row afresh through the fixture's connection, so what is compared is what was
    // stored and not what the window shows. The product must exist, as the first row is taken.
    Db::Row linha(qint64 cod) {
        return db.select(QStringLiteral("select * from produto where COD_PRO = :C"), {{"C", cod}}).rows.at(0);
    }
    int quantos() { return db.select(QStringLiteral("select COD_PRO from produto")).size(); }
    // The toolbar as a text of six digits, 1 for enabled, in the order new, save, cancel, edit,
    // delete, search. "011001" means that only save, cancel and search can be used.
    static QString botoes(const TFrmCadastro& f) {
        QString s;
        for (const QToolButton* b : {f.BtnNovo, f.BtnGravar, f.BtnCancelar, f.BtnAlterar, f.BtnExcluir, f.BtnConsultar})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    }
    // Shown and active, so that the focus moves as the user sees it.
    static void mostra(TFrmProdutos& f) {
        f.show();
        f.activateWindow();
        // A failed ASSERT returns from this helper only; the calling test goes on after it. Such
        // an ASSERT also needs a function that returns void.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    // Leaves a field as a user would, so that the rules tied to leaving it run. The window must be
    // active, or Qt moves no focus and nothing is recomputed.
    static void sai(QLineEdit* e, QLineEdit* proximo) {
        e->setFocus();
        proximo->setFocus();
    }

    // Members are built in this order and destroyed in reverse, so the test root exists before the
    // connection and the data module and outlasts both.
    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    TDmDados dm;
};

TEST_F(ProdutosTest, OpensOnTheFirstProductWithItsStoredPrices) {
    // These numbers are chosen so that price and margin disagree by a cent: 62% on 1234,56 gives
    // 1999,99, while 2000,00 is stored. A window that recomputed the price on loading would show
    // the difference.
    const qint64 cod = produto(QStringLiteral("111"), QStringLiteral("CHOCOLATE"), "1234,56", "62", "2000", "10");
    // Declared before the window, so it is destroyed after it and covers the window's whole life.
    ScriptedMessageBoxes boxes;
    TFrmProdutos f(dm);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cadastro de Produtos"));
    EXPECT_EQ(f.Edit1->text(), QString::number(cod));
    EXPECT_EQ(f.EdtNome->text(), QStringLiteral("CHOCOLATE"));
    EXPECT_EQ(f.edtValor->text(), QStringLiteral("2000,00")) << "the stored price, not the margin's";
    EXPECT_EQ(f.EdtMargem->text(), QStringLiteral("62,00"));
    // The profit comes from the stored price: 2000,00 - 1234,56 = 765,44. Taken from the margin it
    // would be 765,43.
    EXPECT_EQ(f.edtLucro->text(), QStringLiteral("765,44"));
    EXPECT_EQ(f.QtdEstoque->text(), QStringLiteral("10,000"));
    EXPECT_EQ(f.EdtDataValidade->text(), QStringLiteral("06/05/2030"));
    // The row holds 'XYZ', which is no choice in the list, and the list falls back to this one.
    // Saving then writes the choice shown over the old value, as checked at the end of the test.
    EXPECT_EQ(f.ComboTipoProducao->currentText(), QStringLiteral("PRÓPRIA")) << "any other value";
    EXPECT_EQ(f.EdtNomeMarca->text(), QStringLiteral("NESTLE"));
    EXPECT_EQ(f.EdtNomeSec->text(), QStringLiteral("DOCES"));
    EXPECT_EQ(f.EdtNomeGrupo->text(), QStringLiteral("BARRAS"));
    // Subgroup 0 has no row, so the name field says that nothing was found; loading still succeeds
    // and shows no message box.
    EXPECT_EQ(f.EdtNomeSubGrupo->text(), QStringLiteral("Nada foi encontrado..."));
    EXPECT_EQ(f.EdtNomeUndSaida->text(), QStringLiteral("CX"));
    EXPECT_TRUE(f.CheckAtivo->isChecked());
    EXPECT_FALSE(f.CheckComplemento->isChecked());
    // While a product is only being looked at, save is off and the fields are disabled. F5 has to
    // come before F3.
    EXPECT_EQ(botoes(f), QStringLiteral("101111"));
    EXPECT_FALSE(f.EdtNome->isEnabled());
    EXPECT_TRUE(boxes.shown().empty());

    // Saved as loaded: the stored price stays.
    QTest::keyClick(f.EdtNome, Qt::Key_F5);
    // This save went through edit and back without a change, so it must not run the price rules:
    // the stored price has to remain 2000 and not become 1999,99.
    QTest::keyClick(f.EdtNome, Qt::Key_F3);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Alteração no cadastro realizado com sucesso!")});
    EXPECT_EQ(linha(cod)[u"PRECO_VAREJO"].toMoney(), Money::fromInt(2000));
    EXPECT_EQ(linha(cod)[u"DATA_VALIDADE"].toDate(), QDate(2030, 5, 6));
    EXPECT_EQ(linha(cod)[u"TP_PRODUCAO"].toString(), QStringLiteral("PRÓPRIA"));
}

TEST_F(ProdutosTest, NewProductSavedWithDefaultsThenChangedAndDeleted) {
    ScriptedMessageBoxes boxes;
    TFrmProdutos f(dm);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(f.EdtNome, Qt::Key_F2);
    // Tag is 0 while a new product is entered and 1 after F5, when an existing one is edited.
    EXPECT_EQ(f.Tag, 0);
    EXPECT_EQ(f.focusWidget(), f.EdtCodBarra);
    EXPECT_EQ(f.ComboTipo->currentIndex(), -1);
    EXPECT_FALSE(f.CheckAtivo->isChecked());

    // A product without a name is refused before anything is written, and the entry goes on: the
    // fields below are filled without a second F2.
    QTest::keyClick(f.EdtCodBarra, Qt::Key_F3);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Digite o Nome do Produto")});
    EXPECT_EQ(quantos(), 0);
    boxes.clear();

    digita(f.EdtCodBarra, QStringLiteral("7891"));
    digita(f.EdtNome, QStringLiteral("bala"));
    EXPECT_EQ(f.EdtDescCupom->text(), QStringLiteral("BALA")) << "the name is copied";
    // The dot groups thousands here and the comma marks decimals, so this must be stored as 1500
    // and not as 1,5.
    f.EdtEstMin->setText(QStringLiteral("1.500,00"));
    // The cost. The text already in the field is selected first so that typing replaces it. Cost
    // 10,00 with margin 30,00 then gives retail 13,00 and profit 3,00.
    f.EdtPrecoPrazo->selectAll();
    digita(f.EdtPrecoPrazo, QStringLiteral("10,00"));
    f.EdtMargem->selectAll();
    digita(f.EdtMargem, QStringLiteral("30,00"));
    sai(f.EdtMargem, f.EdtPromocao);
    EXPECT_EQ(f.edtValor->text(), QStringLiteral("13,00"));
    EXPECT_EQ(f.edtLucro->text(), QStringLiteral("3,00"));
    // A typed retail price gives the margin.
    f.edtValor->selectAll();
    digita(f.edtValor, QStringLiteral("12,5"));
    // Leaving the price turns the calculation round: (12,50 - 10,00) / 10,00 is 25%, and the typed
    // "12,5" is shown with two decimals.
    sai(f.edtValor, f.EdtPromocao);
    EXPECT_EQ(f.EdtMargem->text(), QStringLiteral("25,00"));
    EXPECT_EQ(f.edtValor->text(), QStringLiteral("12,50"));
    // Back to a margin of 30, so the price saved below is 13 again and not the 12,50 typed in
    // between.
    f.EdtMargem->selectAll();
    digita(f.EdtMargem, QStringLiteral("30"));
    sai(f.EdtMargem, f.EdtPromocao);
    f.QtdEstoque->setText(QStringLiteral("5"));
    f.CheckAtivo->setChecked(true);
    QTest::keyClick(f.EdtNome, Qt::Key_F3);
    ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("Cadastro realizado com sucesso!")});
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Informação"));
    ASSERT_EQ(quantos(), 1);
    const qint64 cod = db.select(QStringLiteral("select COD_PRO from produto")).rows[0][u"COD_PRO"].toInt();
    const Db::Row r = linha(cod);
    // Codes that were left unfilled are stored as 1, the general brand, section and unit of SetUp.
    for (const char* coluna : {"COD_MARC", "COD_SEC", "COD_GRUP", "COD_SGRUP", "COD_UNI_ENT", "COD_UNI_SAI"})
        EXPECT_EQ(r[QString::fromLatin1(coluna)].toInt(), 1) << coluna;
    // An empty date is stored as null, although the field's mask still holds its slashes.
    EXPECT_TRUE(r[u"DATA_VALIDADE"].isNull());
    EXPECT_EQ(r[u"ESTOQUE_MINIMO"].toMoney(), Money::fromInt(1500));
    EXPECT_EQ(r[u"PRECO_VAREJO"].toMoney(), Money::fromInt(13));
    EXPECT_EQ(r[u"QUANT_ESTOQ"].toMoney(), Money::fromInt(5));
    EXPECT_EQ(r[u"ATIVO_PRO"].toString(), QStringLiteral("S"));
    EXPECT_EQ(r[u"CONTROLA_ESTOQUE_PRO"].toString(), QStringLiteral("N"));
    EXPECT_EQ(r[u"CAMINHO_FOTO_PRO"].toString(), QString());
    EXPECT_EQ(r[u"DIAS_VALIDADE_PRO"].toInt(), 0);
    EXPECT_EQ(f.Edit1->text(), QString::number(cod));
    // After a save both save and cancel are off, which is what keeps a second F3 from inserting
    // the product again.
    EXPECT_EQ(botoes(f), QStringLiteral("100111"));

    // F3 again while the save is off: no copy.
    QTest::keyClick(f.EdtNome, Qt::Key_F3);
    EXPECT_EQ(quantos(), 1);

    // Edit: the same row.
    boxes.clear();
    QTest::keyClick(f.EdtNome, Qt::Key_F5);
    EXPECT_EQ(f.Tag, 1);
    EXPECT_EQ(f.focusWidget(), f.EdtNome);
    f.EdtNome->setText(QStringLiteral("BALA DE MEL"));
    f.EdtDataValidade->setText(QStringLiteral("31/12/2031"));
    QTest::keyClick(f.EdtNome, Qt::Key_F3);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Alteração no cadastro realizado com sucesso!")});
    EXPECT_EQ(linha(cod)[u"NOME_PRO"].toString(), QStringLiteral("BALA DE MEL"));
    EXPECT_EQ(linha(cod)[u"DATA_VALIDADE"].toDate(), QDate(2031, 12, 31));
    EXPECT_EQ(quantos(), 1);

    // A bad date is the save's failure; nothing changes.
    boxes.clear();
    // February has no 31st day. The date is in the right form, so the failure comes from its
    // value, and the row must keep the date saved before.
    f.BtnAlterarClick();
    f.EdtDataValidade->setText(QStringLiteral("31/02/2031"));
    f.BtnGravarClick();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, Icon::Error);
    // Its text is Portuguese and names the date once.
    EXPECT_EQ(boxes.last(), QStringLiteral("Erro ao gravar o Produto!\n\n'31/02/2031' não é uma data válida"));
    EXPECT_EQ(linha(cod)[u"DATA_VALIDADE"].toDate(), QDate(2031, 12, 31));

    // Delete, then the window is ready for a new product.
    boxes.clear();
    // The answer is queued before F6, because the question is asked while that key press is still
    // being handled.
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão?"), Answer::Yes);
    QTest::keyClick(f.EdtNome, Qt::Key_F6);
    EXPECT_EQ(quantos(), 0);
    EXPECT_EQ(f.Tag, 0);
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    // The empty field still holds the mask's slashes and blanks, so these are taken out before it
    // is compared with nothing.
    EXPECT_TRUE(f.EdtDataValidade->text().remove(u'/').trimmed().isEmpty());
    // Deleting the last product leaves an entry in progress: save and cancel are on, while edit
    // and delete have nothing to work on.
    EXPECT_EQ(botoes(f), QStringLiteral("011001"));
}

TEST_F(ProdutosTest, TheSearchShowsTheProductForF5) {
    produto(QStringLiteral("111"), QStringLiteral("AMENDOIM"), "1", "0", "2", "1");
    const qint64 cod = produto(QStringLiteral("222"), QStringLiteral("PACOCA"), "1", "0", "3", "1");
    ScriptedMessageBoxes boxes;
    TFrmProdutos f(dm);
    f.show();
    // Registered before F7, since the search dialog is open while that key press is being handled.
    // A failed ASSERT in here leaves the callback only, not the test.
    quandoAbrir([&](QWidget* w) {
        auto* c = qobject_cast<TFrmConsProduto*>(w);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Tag, 0);
        int linhaP = -1;
        // Looks the row up by its name in column 2, so the test does not depend on the order in
        // which the search lists its products.
        for (int r = 0; r < c->modelo->rowCount(); ++r)
            if (c->modelo->index(r, 2).data().toString() == QStringLiteral("PACOCA"))
                linhaP = r;
        ASSERT_GE(linhaP, 0);
        const QPoint p = c->DBGrid->visualRect(c->modelo->index(linhaP, 2)).center();
        // A single click already shows the row in the window behind the dialog; the double click
        // is what chooses it.
        QTest::mouseClick(c->DBGrid->viewport(), Qt::LeftButton, {}, p);
        EXPECT_EQ(f.EdtNome->text(), QStringLiteral("PACOCA")) << "the window follows the rows";
        QTest::mouseDClick(c->DBGrid->viewport(), Qt::LeftButton, {}, p);
    });
    QTest::keyClick(f.EdtNome, Qt::Key_F7);
    EXPECT_EQ(f.Edit1->text(), QString::number(cod));
    // Choosing a product only shows it. The fields stay disabled until F5, and the save after that
    // changes the chosen row, so the count remains 2.
    EXPECT_EQ(f.Tag, 0);
    EXPECT_FALSE(f.EdtNome->isEnabled());
    EXPECT_FALSE(f.BtnGravar->isEnabled());
    QTest::keyClick(f.EdtNome, Qt::Key_F5);
    f.EdtNome->setText(QStringLiteral("PACOCA ROLHA"));
    QTest::keyClick(f.EdtNome, Qt::Key_F3);
    EXPECT_EQ(linha(cod)[u"NOME_PRO"].toString(), QStringLiteral("PACOCA ROLHA"));
    EXPECT_EQ(quantos(), 2);
}

// Sales at another station between load and save stay; a stock the user changed is
// written as the change.
TEST_F(ProdutosTest, SavingKeepsTheStockOtherStationsLeft) {
    const qint64 cod = produto(QStringLiteral("111"), QStringLiteral("CAFE"), "10", "0", "15", "10");
    ScriptedMessageBoxes boxes;
    TFrmProdutos f(dm);
    f.show();
    QTest::keyClick(f.EdtNome, Qt::Key_F5);
    // Plays the other station: a connection of its own that changes the stock while the window
    // still shows what it loaded.
    Db::Connection outra{TestDatabase::settings()};
    outra.execute(QStringLiteral("update produto set QUANT_ESTOQ = QUANT_ESTOQ - 2 where COD_PRO = :C"), {{"C", cod}});
    // Only the price is changed. The stock field still says 10, and writing it back would undo the
    // sale of 2; the row must keep 8.
    f.edtValor->setText(QStringLiteral("16,00"));
    QTest::keyClick(f.EdtNome, Qt::Key_F3);
    EXPECT_EQ(linha(cod)[u"QUANT_ESTOQ"].toMoney(), Money::fromInt(8));
    EXPECT_EQ(linha(cod)[u"PRECO_VAREJO"].toMoney(), Money::fromInt(16));
    EXPECT_EQ(f.QtdEstoque->text(), QStringLiteral("8,000")) << "shown again after the save";

    // The window now works from the 8 it reloaded. One more sale leaves 7 in the row, and typing
    // 20 means 12 more than loaded, so 7 + 12 = 19 is stored. Writing 20 would lose that sale.
    QTest::keyClick(f.EdtNome, Qt::Key_F5);
    outra.execute(QStringLiteral("update produto set QUANT_ESTOQ = QUANT_ESTOQ - 1 where COD_PRO = :C"), {{"C", cod}});
    f.QtdEstoque->setText(QStringLiteral("20,000")); // 12 more than loaded
    QTest::keyClick(f.EdtNome, Qt::Key_F3);
    EXPECT_EQ(linha(cod)[u"QUANT_ESTOQ"].toMoney(), Money::fromInt(19));
}

TEST_F(ProdutosTest, BarcodeProposal) {
    // Barcodes already stored, the user's answer and the code then expected in the field.
    struct Caso {
        std::vector<const char*> guardados;
        Answer resposta;
        const char* proposta;
    };
    // As texts "9" comes after "10", and the proposal would be 10, which is taken; as numbers the
    // next one is 11. With no product stored the numbering starts at 78900000, and after a No the
    // field stays empty.
    const Caso casos[] = {
        // The order takes the computed alias, a number: 10 is the greatest.
        {{"9", "10"}, Answer::Yes, "11"},
        {{"789001", "789002"}, Answer::Yes, "789003"},
        {{}, Answer::Yes, "78900000"},
        {{"5"}, Answer::No, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.proposta);
        // SetUp ran only once for this test, so each case has to remove the products of the one
        // before.
        db.execute(QStringLiteral("delete from produto"));
        for (const char* b : c.guardados)
            produto(QString::fromLatin1(b), QStringLiteral("X"), "1", "0", "1", "0");
        ScriptedMessageBoxes boxes;
        TFrmProdutos f(dm);
        f.show();
        f.BtnNovoClick();
        // Return on an empty barcode field asks this question, so the answer must be queued before
        // the key press.
        boxes.expectQuestion(QStringLiteral("O produto não possui cópdigo de barras deseja gerar?"), c.resposta);
        QTest::keyClick(f.EdtCodBarra, Qt::Key_Return);
        EXPECT_EQ(f.EdtCodBarra->text(), QString::fromLatin1(c.proposta));
    }
}

TEST_F(ProdutosTest, ThePhoto) {
    ScriptedMessageBoxes boxes;
    TFrmProdutos f(dm);
    f.show();
    f.BtnNovoClick();
    // Shows whether the file picker was reached. Without a barcode the photo has no file name, so
    // the warning must come before the user is asked to choose a picture.
    bool perguntou = false;
    f.EscolheImagem = [&](QWidget*) {
        perguntou = true;
        return QString();
    };
    f.Image2Click();
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Antes de inserir a imagem você deve inserir primeiro os dados do produto!")});
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Aviso"));
    EXPECT_FALSE(perguntou);

    const QString foto = raiz.path() + QStringLiteral("/foto.jpg");
    QImage vermelha(20, 20, QImage::Format_RGB32);
    vermelha.fill(Qt::red);
    ASSERT_TRUE(vermelha.save(foto, "JPG"));
    f.EdtCodBarra->setText(QStringLiteral("123"));
    // EscolheImagem stands in for the file dialog: it hands back a path, so no dialog has to be
    // operated.
    f.EscolheImagem = [&](QWidget*) { return foto; };
    boxes.clear();
    f.Image2Click();
    EXPECT_TRUE(boxes.shown().empty());
    const QString destino = Paths::productPhotosDir() + QStringLiteral("/123.jpg");
    QFile guardada(destino);
    ASSERT_TRUE(guardada.open(QIODevice::ReadOnly));
    // The bytes of the stored photo are kept, to prove that the refused file below does not
    // overwrite or shorten it.
    const QByteArray antes = guardada.readAll();
    guardada.close();

    // A file that is no picture: refused, the stored photo untouched.
    const QString texto = raiz.path() + QStringLiteral("/nota.jpg");
    // The name ends in .jpg but the content is text, so the content has to decide and not the
    // extension.
    QFile t(texto);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("not a picture");
    t.close();
    f.EscolheImagem = [&](QWidget*) { return texto; };
    f.Image2Click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("O arquivo escolhido não é uma imagem válida.")});
    ASSERT_TRUE(guardada.open(QIODevice::ReadOnly));
    EXPECT_EQ(guardada.readAll(), antes);
    guardada.close();

    // A barcode that would leave the folder: no file, said so, and the product still saves.
    boxes.clear();
    // The field turns what it is given into capitals, also when set by code, so the message quotes
    // "../FORA".
    f.EdtCodBarra->setText(QStringLiteral("../fora"));
    f.EscolheImagem = [&](QWidget*) { return foto; };
    // The picture on screen is kept for comparison: showing the new one would suggest that it had
    // been stored.
    const QImage mostrada = f.Image2->pixmap().toImage();
    f.Image2Click();
    EXPECT_FALSE(QFile::exists(Paths::installDir() + QStringLiteral("/fora.jpg")));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.last().startsWith(QStringLiteral("A foto não foi gravada: o código de barras \"../FORA\""))) << boxes.last().toStdString();
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Aviso"));
    EXPECT_EQ(f.Image2->pixmap().toImage(), mostrada) << "the picture is not shown as the product's";
    boxes.clear();
    f.EdtNome->setText(QStringLiteral("FORA"));
    f.BtnGravarClick();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Cadastro realizado com sucesso!")});

    // A photo file that cannot be written (a folder stands in its place): said so,
    // with the reason, and the picture is not shown.
    boxes.clear();
    f.EdtCodBarra->setText(QStringLiteral("456"));
    // A folder with the photo's name makes the writing fail whatever rights the test runs with.
    ASSERT_TRUE(QDir().mkpath(Paths::productPhotosDir() + QStringLiteral("/456.jpg")));
    const QImage antesDaFalha = f.Image2->pixmap().toImage();
    f.Image2Click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.last().startsWith(QStringLiteral("A foto não foi gravada em "))) << boxes.last().toStdString();
    // The reason comes after a line break. A message that ended with a break and one more
    // character would be exactly as long as this bound, so a greater length means that text
    // follows.
    EXPECT_GT(boxes.last().size(), boxes.last().indexOf(u'\n') + 2) << "the reason follows";
    EXPECT_EQ(f.Image2->pixmap().toImage(), antesDaFalha);
}

TEST_F(ProdutosTest, SideSearchesNeedTheirSectionAndGroup) {
    ScriptedMessageBoxes boxes;
    TFrmProdutos f(dm);
    f.show();
    f.BtnNovoClick();
    // Both searches are tried with nothing filled in: the group needs a section first, and the
    // subgroup needs a group. Each shows its own warning, in the order of the clicks.
    f.BtnConsGrupo->click();
    f.BtnConsSubGrupo->click();
    EXPECT_EQ(boxes.texts(),
              QStringList({QStringLiteral("Preencha antes o campo Cod. Seção e depois selecione este campo!"),
                           QStringLiteral("Preencha antes o campo \"Grupo\" e depois selecione este campo!")}));
    boxes.clear();
    f.edtCodSec->setText(QStringLiteral("2"));
    quandoAbrir([](QWidget* w) {
        auto* c = qobject_cast<TFrmConsGrupo*>(w);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Tag, 1);
        // Return runs the search with an empty text. Section 2 has the one group 7, so the first
        // row is the one expected back in the window.
        QTest::keyClick(c->EdtCons, Qt::Key_Return);
        ASSERT_GE(c->modelo->rowCount(), 1);
        const QPoint p = c->DBGrid->visualRect(c->modelo->index(0, 1)).center();
        QTest::mouseClick(c->DBGrid->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(c->DBGrid->viewport(), Qt::LeftButton, {}, p);
    });
    f.BtnConsGrupo->click();
    EXPECT_EQ(f.edtCodGrupo->text(), QStringLiteral("7"));
    EXPECT_EQ(f.EdtNomeGrupo->text(), QStringLiteral("BARRAS"));
    EXPECT_EQ(f.EdtNomeSec->text(), QStringLiteral("DOCES"));
}

} // namespace

namespace {

TEST_F(ProdutosTest, TheExpiryDateHasACalendarAndLeadsToTheToolbar) {
    ScriptedMessageBoxes boxes;
    TFrmProdutos f(dm);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(f.EdtNome, Qt::Key_F2);

    auto* calendario = f.findChild<QToolButton*>(QStringLiteral("BtnCalendarioValidade"));
    ASSERT_TRUE(calendario);
    calendario->click();
    auto* popup = f.findChild<QCalendarWidget*>();
    ASSERT_TRUE(popup);
    // Emits the calendar's own signal instead of clicking a day, so the test does not depend on
    // where the day is drawn.
    emit popup->clicked(QDate(2031, 2, 3));
    EXPECT_EQ(f.EdtDataValidade->text(), QStringLiteral("03/02/2031"));

    // The calendar may have taken the activation. The window needs it back, or Tab would not move
    // the focus.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.EdtDataValidade->setFocus();
    QTest::keyClick(f.EdtDataValidade, Qt::Key_Tab);
    // Lets the event loop run for a moment, so that a focus change put off to it has happened
    // before the check.
    QTest::qWait(20);
    EXPECT_EQ(QApplication::focusWidget(), f.BtnGravar);
}

} // namespace

namespace {

// A product saved with a code that names no record would never be found again: the
// save is refused, naming the field, with the focus there.
TEST_F(ProdutosTest, ACodeThatNamesNoRecordIsRefusedNamingItsField) {
    // The field as a pointer to member, a code that names no record, and the label the message
    // must use for it.
    struct Caso {
        QLineEdit* TFrmProdutos::*campo;
        const char* codigo;
        const char* rotulo;
    };
    // Group 99 and subgroup 5 are tried under the valid section 2. In "1x" the number in front is
    // an existing brand, so reading only the leading digits would wrongly accept it.
    const Caso casos[] = {
        {&TFrmProdutos::EdtCodMarca, "9", "Cod.Marc."},      {&TFrmProdutos::edtCodSec, "9", "Cod.Seção"},
        {&TFrmProdutos::edtCodGrupo, "99", "Grupo"},         {&TFrmProdutos::edtSubCodGrupo, "5", "SubGrupo"},
        {&TFrmProdutos::edtCodUniEnt, "9", "Und.Entrada"},   {&TFrmProdutos::edtCodUniSai, "9", "Und.Saída"},
        {&TFrmProdutos::EdtCodMarca, "1x", "Cod.Marc."},
    };
    ScriptedMessageBoxes boxes;
    TFrmProdutos f(dm);
    mostra(f);
    // Starts a new product whose codes all name rows from SetUp. Each case then spoils a single
    // field, so a refusal can only concern that one. The first pair in the list is written out to
    // give the type; the others convert to it.
    auto preenche = [&] {
        QTest::keyClick(f.EdtNome, Qt::Key_F2);
        digita(f.EdtNome, QStringLiteral("bombom"));
        for (auto [campo, codigo] : {std::pair{f.EdtCodMarca, "2"}, {f.edtCodSec, "2"}, {f.edtCodGrupo, "7"},
                                     {f.edtCodUniEnt, "1"}, {f.edtCodUniSai, "2"}})
            digita(campo, QString::fromLatin1(codigo));
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.rotulo);
        boxes.clear();
        preenche();
        // The member pointer is applied to this window and yields its actual field.
        QLineEdit* campo = f.*c.campo;
        campo->selectAll();
        digita(campo, QString::fromLatin1(c.codigo));
        QTest::keyClick(f.EdtNome, Qt::Key_F3);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("O código informado em \"%1\" não está cadastrado! O "
                                                            "produto não foi gravado.")
                                                 .arg(QString::fromUtf8(c.rotulo))});
        EXPECT_EQ(QApplication::focusWidget(), campo);
        // The refusal comes before anything is written: no row, and save stays on so that the user
        // can correct the code and press F3 again.
        EXPECT_EQ(quantos(), 0);
        EXPECT_TRUE(f.BtnGravar->isEnabled()) << "still being entered";
    }
    // A group of another section is no group of this one.
    boxes.clear();
    // Group 7 belongs to section 2. With section 1, which does exist, it is the group that is
    // refused, so the pair is looked up and not the group code alone.
    preenche();
    f.edtCodSec->selectAll();
    digita(f.edtCodSec, QStringLiteral("1"));
    QTest::keyClick(f.EdtNome, Qt::Key_F3);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("O código informado em \"Grupo\" não está cadastrado! O produto "
                                                        "não foi gravado.")});
    // Codes that name their records (no subgroup: 0) save.
    boxes.clear();
    preenche();
    // 0 stands for no subgroup and passes without a record, while 5 was refused above.
    digita(f.edtSubCodGrupo, QStringLiteral("0"));
    QTest::keyClick(f.EdtNome, Qt::Key_F3);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Cadastro realizado com sucesso!")});
    EXPECT_EQ(quantos(), 1);
}

// "Estoque Mín." takes what a number may hold, and what it cannot read is refused by
// its name when it is left, and again at the save.
TEST_F(ProdutosTest, TheMinimumStockTakesOnlyANumberAndSaysSoByName) {
    ScriptedMessageBoxes boxes;
    TFrmProdutos f(dm);
    mostra(f);
    QTest::keyClick(f.EdtNome, Qt::Key_F2);
    digita(f.EdtNome, QStringLiteral("bala"));
    // Teclado::pessoa is given only the text and not a field, so the focus has to be set first.
    f.EdtEstMin->setFocus();
    f.EdtEstMin->selectAll();
    // The letters are dropped as they are typed and the rest is kept: "0,00abc5" becomes "0,005".
    Teclado::pessoa(QStringLiteral("0,00abc5"));
    EXPECT_EQ(f.EdtEstMin->text(), QStringLiteral("0,005"));

    f.EdtEstMin->selectAll();
    // A dot groups thousands, so "1.5" is not read as a number; the message offers 1,5 instead.
    // The text is left as typed, for the user to correct.
    Teclado::pessoa(QStringLiteral("1.5"));
    f.EdtNome->setFocus();
    // Runs the pending events, so that the message and the return of the focus to the field have
    // taken place before they are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("No campo Estoque Mín. o separador decimal é a vírgula: digite 1,5.")});
    EXPECT_EQ(f.focusWidget(), f.EdtEstMin);
    EXPECT_EQ(f.EdtEstMin->text(), QStringLiteral("1.5"));
    boxes.clear();
    // The save checks the number again, so F3 without leaving the field does not get past the
    // rule.
    QTest::keyClick(f.EdtEstMin, Qt::Key_F3);
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("No campo Estoque Mín. o separador decimal é a vírgula: digite 1,5.")});
    EXPECT_EQ(quantos(), 0);

    boxes.clear();
    f.EdtEstMin->setText(QStringLiteral("1000000000000"));
    QTest::keyClick(f.EdtEstMin, Qt::Key_F3);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("O campo Estoque Mín. aceita no máximo 999.999.999.999,99!")});
    EXPECT_EQ(quantos(), 0);

    boxes.clear();
    f.EdtEstMin->selectAll();
    Teclado::pessoa(QStringLiteral("1,5"));
    QTest::keyClick(f.EdtEstMin, Qt::Key_F3);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Cadastro realizado com sucesso!")});
    ASSERT_EQ(quantos(), 1);
    EXPECT_EQ(db.select(QStringLiteral("select ESTOQUE_MINIMO from produto")).rows.at(0)[u"ESTOQUE_MINIMO"].toMoney(),
              *parseDecimalBr(QStringLiteral("1,5")));
}

// A number left is shown as its mask says.
TEST_F(ProdutosTest, NumbersAreShownAsTheirMasksOnLeaving) {
    // The field, what is typed into it and what it shows once the focus has left it.
    struct Caso {
        QLineEdit* TFrmProdutos::*campo;
        const char* digitado;
        const char* mostrado;
    };
    // The masks differ: the minimum stock groups thousands, so 1500 becomes 1.500,00, and the
    // stock quantity has three decimals, so 2,5 becomes 2,500. The order counts for the last row:
    // letters typed over the selected text change nothing, so the 2,500 of the earlier row must
    // still be there.
    const Caso casos[] = {
        {&TFrmProdutos::EdtEstMin, "1500", "1.500,00"}, {&TFrmProdutos::EdtPrecoPrazo, "30", "30,00"},
        {&TFrmProdutos::EdtMargem, "2,5", "2,50"},       {&TFrmProdutos::EdtPromocao, "7", "7,00"},
        {&TFrmProdutos::QtdEstoque, "2,5", "2,500"},     {&TFrmProdutos::edtLucro, "4", "4,00"},
        {&TFrmProdutos::edtValor, "12", "12,00"},
        {&TFrmProdutos::QtdEstoque, "abc", "2,500"}, // letters are no number: none is taken
    };
    ScriptedMessageBoxes boxes;
    TFrmProdutos f(dm);
    mostra(f);
    QTest::keyClick(f.EdtNome, Qt::Key_F2);
    for (const Caso& c : casos) {
        QLineEdit* campo = f.*c.campo;
        SCOPED_TRACE(campo->objectName().toStdString());
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, QString::fromLatin1(c.digitado));
        f.EdtNome->setFocus();
        // Only the field just left is compared, as leaving a price field may recompute the others.
        EXPECT_EQ(campo->text(), QString::fromUtf8(c.mostrado));
    }
    EXPECT_TRUE(boxes.shown().empty());
}

} // namespace

namespace {

// What the last search of any window left in the data module's product query does not
// decide which product this window opens on, nor which it shows after a save.
TEST_F(ProdutosTest, TheWindowsOwnListWhateverTheLastSearchLeft) {
    const qint64 primeiro = produto(QStringLiteral("111"), QStringLiteral("AMENDOIM"), "1", "0", "2", "1");
    produto(QStringLiteral("222"), QStringLiteral("PACOCA"), "1", "0", "3", "1");
    // Leaves a search for "PAC%" behind, which finds PACOCA alone. A window that read this query
    // would open on PACOCA and not on AMENDOIM.
    dm.QProd.setSql(TDmDados::kQProd + QStringLiteral(" WHERE P.NOME_PRO LIKE :NOME"));
    dm.QProd.param(QStringLiteral("NOME"), QStringLiteral("PAC%"));
    dm.QProd.open();
    ScriptedMessageBoxes boxes;
    TFrmProdutos f(dm);
    f.show();
    EXPECT_EQ(f.Edit1->text(), QString::number(primeiro));
    EXPECT_EQ(f.EdtNome->text(), QStringLiteral("AMENDOIM"));
    QTest::keyClick(f.EdtNome, Qt::Key_F2);
    digita(f.EdtNome, QStringLiteral("cocada"));
    QTest::keyClick(f.EdtNome, Qt::Key_F3);
    ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("Cadastro realizado com sucesso!")});
    // The product just saved is not the one shown: the window goes back to the first of its list,
    // and the filter would not have found AMENDOIM.
    EXPECT_EQ(f.EdtNome->text(), QStringLiteral("AMENDOIM")) << "the first of the window's own list";
    // The window must not put its own query here, or an open search would lose its filter.
    EXPECT_EQ(dm.QProd.sql(), TDmDados::kQProd + QStringLiteral(" WHERE P.NOME_PRO LIKE :NOME"))
        << "the searches' query is theirs";
}

} // namespace

namespace {

// The rows the server read and sent on this connection so far.
qint64 linhasLidas(Db::Connection& conexao) {
    // Adds up the session's counters of rows read and rows sent. They only grow, so a single
    // reading says little; callers take the difference of two. Other connections, such as the
    // fixture's, are not counted.
    qint64 n = 0;
    for (const Db::Row& r :
         conexao.select(QStringLiteral("show session status where Variable_name in ('Rows_read', 'Rows_sent')")).rows)
        n += r[u"Value"].toInt();
    return n;
}

// On a large catalogue the window reads the product it shows, not the catalogue: its
// opening, F5, F4, a save and the search moving over the rows read a few rows each.
TEST_F(ProdutosTest, ALargeCatalogueIsNotReadToShowOneProduct) {
    // Must agree with the 20000 in the insert below, which draws its numbers from a sequence table
    // so that a single statement writes the whole catalogue.
    constexpr int kProdutos = 20000;
    db.execute(QStringLiteral("insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, "
                              "COD_SEC, COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, PRECO_PROMOCAO, "
                              "PRECO_PRAZO, MARGEM_LUCRO, QUANT_ESTOQ, CONTROLA_ESTOQUE_PRO, ATIVO_PRO, COMPLEMENTO) "
                              "select seq, 'PRODUTO ACABADO', concat('PRODUTO ', seq), 'P', 2, 2, 7, 0, 1, 2, 3, 0, 2, "
                              "50, 10, 'S', 'S', 'N' from seq_1_to_20000"));
    const qint64 primeiro = db.select(QStringLiteral("select min(COD_PRO) as c from produto")).rows[0][u"c"].toInt();
    ScriptedMessageBoxes boxes;
    TFrmProdutos f(dm);
    // Opened here so that the counters can be read before the window is shown. What showing it,
    // F5, the save and F4 read is then counted; the test's own checks use the fixture's connection
    // and are not.
    dm.conexaoA.open();
    const qint64 antes = linhasLidas(dm.conexaoA);
    f.show();
    EXPECT_EQ(f.Edit1->text(), QString::number(primeiro));
    QTest::keyClick(f.EdtNome, Qt::Key_F5);
    f.EdtNome->setText(QStringLiteral("PRODUTO UM"));
    QTest::keyClick(f.EdtNome, Qt::Key_F3);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Alteração no cadastro realizado com sucesso!")});
    EXPECT_EQ(linha(primeiro)[u"NOME_PRO"].toString(), QStringLiteral("PRODUTO UM"));
    QTest::keyClick(f.EdtNome, Qt::Key_F5);
    QTest::keyClick(f.EdtNome, Qt::Key_F4);
    const qint64 janela = linhasLidas(dm.conexaoA) - antes;
    // The search moving over its rows shows each in the window.
    dm.QProd.setPaged({TDmDados::kQProd, TDmDados::kQProd, false, {Db::SortKey::of(QStringLiteral("P.COD_PRO"))}});
    dm.QProd.open();
    // Read after the query is open, so only the moves from row to row are counted.
    const qint64 antesDaConsulta = linhasLidas(dm.conexaoA);
    // Calls what the search calls when its row changes, without opening the dialog. The window
    // must end on the row moved to last.
    for (int i = 1; i <= 3; ++i) {
        dm.QProd.setRecNo(i);
        f.AcompanhaLinha(TFrmConsProduto::Produtos, &dm.QProd.current(), false);
    }
    EXPECT_EQ(f.Edit1->text(), dm.QProd.field(u"COD_PRO").toString());
    // The limits leave room for the window's small lookups, but one reading of the whole catalogue
    // would add 20000 and go far past them.
    EXPECT_LT(janela, 200) << "rows read for a catalogue of " << kProdutos;
    EXPECT_LT(linhasLidas(dm.conexaoA) - antesDaConsulta, 100) << "rows read while the search moved";
}

} // namespace
