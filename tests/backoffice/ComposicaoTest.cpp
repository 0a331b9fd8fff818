/*
 * Drives the composition window of a kit product against a test database and checks what it
 * stores, refuses, shows and hands back to the product window. Each test starts from one kit and
 * two possible components, with no composition lines yet. Two tests open both windows through a
 * shared helper and work the widgets; the third opens the composition from the product window's
 * own button. Message boxes are scripted, so answers are set before a click and the texts are read
 * after it.
 */
#include "BackofficeTestSupport.h"
#include "EditMoeda.h"
#include "ModeloDataset.h"
#include "ScriptedMessageBoxes.h"
#include "TestDatabase.h"
#include "UFrmProdutos.h"
#include "UProdutoComposicao.h"
#include "Udm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace Kordane;

namespace {

using Answer = MessageBoxes::Answer;

class ComposicaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Composition lines go first, then the products they name, then the units, so no row is
        // deleted while another still points to it.
        for (const char* t : {"produto_composicao", "produto", "unidade_medida"})
            db.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        db.execute(QStringLiteral("insert into unidade_medida (CODIGO, DESCRICAO) values (1, 'UN'), (2, 'KG')"));
        kit = insereProduto(db, {QStringLiteral("100"), QStringLiteral("CESTA"), "1", "50", "1,5", "0"});
        // The cost of 3 and the sale unit 2 (KG) are what the grid and kit-cost checks below rest
        // on.
        chocolate = insereProduto(db, {QStringLiteral("200"), QStringLiteral("CHOCOLATE"), "3", "0", "5", "0", 1, 2});
        vinho = insereProduto(db, {QStringLiteral("300"), QStringLiteral("VINHO"), "4,5", "0", "9", "0"});
        dm.QProd.setSql(TDmDados::kQProd);
    }
    // The tests empty the product and unit tables, so the database is built again once, after the
    // last of them.
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    Db::ResultSet linhas() {
        return db.select(QStringLiteral("select * from produto_composicao order by COD_PRO"));
    }
    // The product window on the kit, and its composition window.
    void abre() {
        // The composition window takes the product window by reference, so that one must exist
        // first.
        produtos = std::make_unique<TFrmProdutos>(dm);
        produtos->show();
        produtos->edtCod->setText(QString::number(kit));
        composicao = std::make_unique<TFrmProdutosComposicao>(dm, *produtos);
        // Filled by hand here; the last test checks that the product window's button sets the same
        // code and name.
        composicao->spCodProdComp = static_cast<int>(kit);
        composicao->pnlProduto->setText(QStringLiteral("CESTA"));
        composicao->show();
    }
    // click() runs the button's handler before it returns, so callers can check the table and the
    // boxes at once.
    void adiciona(const QString& codigo, const QString& quantidade) {
        composicao->Edit1->setText(codigo);
        composicao->EdtQuant->setText(quantidade);
        composicao->BtnGrava->click();
    }

    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    TDmDados dm;
    ScriptedMessageBoxes boxes;
    qint64 kit = 0, chocolate = 0, vinho = 0;
    // Members are destroyed in reverse order: the composition window goes before the product
    // window it was given, and both go before dm.
    std::unique_ptr<TFrmProdutos> produtos;
    std::unique_ptr<TFrmProdutosComposicao> composicao;
};

TEST_F(ComposicaoTest, ComponentsAreAddedWithTheirQuantitiesAndRefusedWhenTheyCannotBe) {
    abre();
    EXPECT_EQ(composicao->windowTitle(), QStringLiteral("Composição de Produto e Valores"));
    EXPECT_EQ(composicao->Label3->text(), QStringLiteral("0,00"));
    // Changing the text is enough to look the name up; no button is pressed.
    composicao->Edit1->setText(QString::number(chocolate));
    EXPECT_EQ(composicao->EdtNomePro->text(), QStringLiteral("CHOCOLATE"));
    composicao->Edit1->setText(QStringLiteral("99999"));
    EXPECT_EQ(composicao->EdtNomePro->text(), QStringLiteral("Nada foi encontrado..."));

    adiciona(QString::number(chocolate), QStringLiteral("2,500"));
    ASSERT_EQ(linhas().size(), 1);
    // The kit's code goes into COD_PRO_COMPOSICAO.
    EXPECT_EQ(linhas().rows[0][u"COD_PRO_COMPOSICAO"].toInt(), kit);
    EXPECT_EQ(linhas().rows[0][u"QUANT"].toMoney(), dec("2,5"));
    ASSERT_EQ(composicao->DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(composicao->DBGrid1->model()->index(0, 3).data().toString(), QStringLiteral("KG")) << "its sale unit";
    EXPECT_EQ(composicao->DBGrid1->model()->index(0, 2).data().toString(), QStringLiteral("2,500"));
    EXPECT_TRUE(composicao->Edit1->text().isEmpty());
    EXPECT_EQ(composicao->EdtQuant->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(boxes.shown().empty());

    struct Caso {
        QString codigo, quantidade, mensagem;
    };
    // The chocolate line stored above stays in place for all the cases: it makes the first one a
    // duplicate, and it is the one row that must remain after each. "abc" is refused with the same
    // message as a zero quantity, and "1x" with the same message as an unknown code.
    const Caso casos[] = {
        {QString::number(chocolate), QStringLiteral("1"),
         QStringLiteral("Erro ao gravar o Produto \rVerifique se está gravado")},
        {QString(), QStringLiteral("1"), QStringLiteral("Digite o código do Produto")},
        {QString::number(vinho), QStringLiteral("0"), QStringLiteral("Verifique a quantidade")},
        {QString::number(vinho), QStringLiteral("abc"), QStringLiteral("Verifique a quantidade")},
        {QStringLiteral("99999"), QStringLiteral("1"), QStringLiteral("Produto não encontrado! Verifique o código do Produto.")},
        {QStringLiteral("1x"), QStringLiteral("1"), QStringLiteral("Produto não encontrado! Verifique o código do Produto.")},
        {QString::number(kit), QStringLiteral("1"),
         QStringLiteral("Um produto não pode fazer parte da sua própria composição!")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        boxes.clear();
        adiciona(c.codigo, c.quantidade);
        EXPECT_EQ(boxes.texts(), QStringList{c.mensagem});
        EXPECT_EQ(linhas().size(), 1) << "nothing more stored";
    }

    // Removing: No keeps it, Yes removes the current line.
    boxes.clear();
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão do Produto?"), Answer::No);
    composicao->BtnExclui->click();
    EXPECT_EQ(linhas().size(), 1);
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão do Produto?"), Answer::Yes);
    composicao->BtnExclui->click();
    EXPECT_EQ(linhas().size(), 0);
    EXPECT_EQ(composicao->DBGrid1->model()->rowCount(), 0);
    composicao->BtnExclui->click(); // no line: nothing asked
}

TEST_F(ComposicaoTest, TheKitCostsItsComponentsTimesTheirQuantitiesAndTheProductWindowFollows) {
    abre();
    const QString custoAntes = produtos->EdtPrecoPrazo->text();
    composicao->close();
    EXPECT_EQ(produtos->EdtPrecoPrazo->text(), custoAntes) << "a kit without lines leaves the cost";

    abre();
    adiciona(QString::number(chocolate), QStringLiteral("2"));
    adiciona(QString::number(vinho), QStringLiteral("1"));
    EXPECT_EQ(composicao->Label3->text(), QStringLiteral("10,50")) << "3,00 x 2 + 4,50";
    ASSERT_EQ(TFrmProdutosComposicao::CustoDoKit(db, static_cast<int>(kit)), dec("10,5"));
    // The margin has to be in the product window before the close, because closing passes the cost
    // on and the price is worked out from it: 10,50 x 1,5 = 15,75.
    produtos->EdtMargem->setText(QStringLiteral("50,00"));
    composicao->close();
    EXPECT_EQ(produtos->EdtPrecoPrazo->text(), QStringLiteral("10,50"));
    EXPECT_EQ(produtos->edtValor->text(), QStringLiteral("15,75")) << "the retail price follows the margin";

    // The product window's own kit-cost rule agrees.
    produtos->EdtPrecoPrazo->setText(QStringLiteral("1,00"));
    // Qt signals a text change only when the text differs, so the field is emptied first in case
    // it already holds the kit's code.
    produtos->Edit1->clear();
    produtos->Edit1->setText(QString::number(kit));
    EXPECT_EQ(produtos->EdtPrecoPrazo->text(), QStringLiteral("10,50"));
}

TEST_F(ComposicaoTest, TheProductWindowOpensTheCompositionOfASavedProductOnly) {
    produtos = std::make_unique<TFrmProdutos>(dm);
    produtos->show();
    EXPECT_FALSE(produtos->BitBtn1->isHidden());
    produtos->BtnNovoClick();
    produtos->BitBtn1->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Salve o produto antes de informar a sua composição!")});

    boxes.clear();
    produtos->edtCod->setText(QString::number(vinho));
    produtos->btFiltroClick();
    // edtCod was set to the other product, so the check on spCodProdComp shows that the code comes
    // from Edit1.
    produtos->Edit1->setText(QString::number(kit));
    produtos->EdtNome->setText(QStringLiteral("CESTA"));
    bool aberta = false;
    // The callback must be in place before the click that opens the window. A failed ASSERT leaves
    // only the lambda, and aberta then stays false and fails the test below.
    quandoAbrir([&](QWidget* janela) {
        auto* c = qobject_cast<TFrmProdutosComposicao*>(janela);
        ASSERT_TRUE(c);
        aberta = true;
        EXPECT_EQ(c->spCodProdComp, kit);
        EXPECT_EQ(c->pnlProduto->text(), QStringLiteral("CESTA"));
        c->close();
    });
    produtos->BitBtn1->click();
    EXPECT_TRUE(aberta);
    EXPECT_TRUE(boxes.shown().empty());
}

} // namespace
