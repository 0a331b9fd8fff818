// The seller and client-class windows: the two small registrations of the frame.
#include "BackofficeTestSupport.h"
#include "EditMoeda.h"
#include "ModeloDataset.h"
#include "ScriptedMessageBoxes.h"
#include "UFrmClassificaCliente.h"
#include "UFrmConsClassifica.h"
#include "UFrmConsVendedor.h"
#include "UFrmVendedor.h"
#include "Udm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace Kordane;

namespace {

using Answer = MessageBoxes::Answer;
using Icon = MessageBoxes::Icon;

// Picks the grid row whose column 1 shows this text with a double-click.
void escolhe(TFrmConsulta* c, const QString& texto) {
    // The first row with the text wins, and the return ends the search there. The failure below is
    // reached only when no row matches.
    for (int r = 0; r < c->modelo->rowCount(); ++r) {
        if (c->modelo->index(r, 1).data().toString() == texto) {
            // visualRect() answers in the coordinates of the grid's viewport, so both clicks go to
            // the viewport and not to the grid itself.
            const QPoint p = c->DBGrid->visualRect(c->modelo->index(r, 1)).center();
            // A Qt item view takes a double-click as one only on the index that was pressed before
            // it, so a plain click on the same cell goes first.
            QTest::mouseClick(c->DBGrid->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(c->DBGrid->viewport(), Qt::LeftButton, {}, p);
            return;
        }
    }
    // ADD_FAILURE marks the test as failed but carries on, so reject() still closes the search
    // when the text is not in the list.
    ADD_FAILURE() << "not listed: " << texto.toStdString();
    c->reject();
}

// The tests share one database, so the rows are cleared before each test and again after it. A
// test that stops halfway then leaves nothing for the next one to count.
class VendedorTest : public ::testing::Test {
protected:
    void SetUp() override { limpa(); }
    void TearDown() override { limpa(); }
    void limpa() {
        // Seller 1 stays in the table, and vendedores() leaves it out with the same condition. A
        // test therefore starts from 0 listed sellers.
        db.execute(QStringLiteral("delete from vendedor where COD_VEND <> 1"));
        db.execute(QStringLiteral("delete from usuario"));
        db.execute(QStringLiteral("delete from vendas"));
    }
    // The order by code matters: the save test takes rows.back() as the seller it has just saved,
    // which holds while new keys are higher than the old ones.
    Db::ResultSet vendedores() {
        return db.select(QStringLiteral("select * from vendedor where COD_VEND <> 1 order by COD_VEND"));
    }

    // Members are built in this order before SetUp() and destroyed in reverse after TearDown(), so
    // db is open for both calls of limpa().
    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    TDmDados dm;
};

TEST_F(VendedorTest, SellersAreSavedWithTheirFlagAndCommission) {
    ScriptedMessageBoxes boxes;
    TFrmVendedor f(dm);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cadastro de Vendedor"));
    EXPECT_EQ(botoesDe(f), QStringLiteral("011001"));
    EXPECT_EQ(f.focusWidget(), f.EdtNome);
    EXPECT_EQ(f.filtro->objectName(), QStringLiteral("BtnFiltro"));
    EXPECT_EQ(f.BtnNovo->toolTip(), QStringLiteral("Incluir Registro (F5)"));
    EXPECT_EQ(f.EdtNome->maxLength(), 50);
    // Tab order: "Ativo", "Comissão (%)", "Descrição"; Enter moves as Tab does.
    f.ComboAtivo->setFocus();
    QTest::keyClick(f.ComboAtivo, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.EdtComissao);
    QTest::keyClick(f.EdtComissao, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.EdtNome);

    // The first three fields are what is entered in the window, the last two what the row must
    // hold. The entered commission uses the decimal comma, guardadaComissao the decimal point that
    // Money::fromDecimalString() is given.
    struct Caso {
        QString nome, ativo, comissao;
        QString guardadoAtivo;
        const char* guardadaComissao;
    };
    // In "1.234,50" the point groups thousands and the comma starts the decimals, so 1234.5 is
    // stored. The name "joao" comes twice on purpose: equal names are accepted and make two rows.
    const Caso casos[] = {
        {QStringLiteral("joao"), QStringLiteral("SIM"), QStringLiteral("2,50"), QStringLiteral("S"), "2.5"},
        {QStringLiteral("joao"), QStringLiteral("NÃO"), QStringLiteral("1.234,50"), QStringLiteral("N"), "1234.5"},
        {QStringLiteral("maria"), QString(), QStringLiteral("0,00"), QString(), "0"},
    };
    // One window saves all the cases, so BtnNovo has to start a new record each time. Clearing
    // boxes first lets the check demand exactly one message per save.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.comissao.toStdString());
        boxes.clear();
        f.BtnNovo->click();
        digita(f.EdtNome, c.nome);
        // For the empty text, findText() gives a blank entry if the list has one, or else -1,
        // which deselects. Either way the current text is empty, and ATIVO_VEND reads back as an
        // empty string.
        f.ComboAtivo->setCurrentIndex(f.ComboAtivo->findText(c.ativo));
        f.EdtComissao->setText(c.comissao);
        f.BtnGravar->click();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Cadastro realizado com sucesso!")});
        const Db::Row r = vendedores().rows.back();
        EXPECT_EQ(f.Edit1->text(), r[u"COD_VEND"].toString()) << "each seller shows its own new key";
        EXPECT_EQ(r[u"NOME_VEND"].toString(), c.nome.toUpper());
        EXPECT_EQ(r[u"ATIVO_VEND"].toString(), c.guardadoAtivo);
        EXPECT_EQ(r[u"COMISSAO_VEND"].toMoney(), *Money::fromDecimalString(c.guardadaComissao));
        EXPECT_EQ(botoesDe(f), QStringLiteral("100111"));
    }
    // Three saves gave three rows, so the second "joao" did not overwrite the first.
    EXPECT_EQ(vendedores().size(), 3);

    boxes.clear();
    f.BtnNovo->click();
    // A name of two blanks counts as no name: one message is shown, without an icon.
    f.EdtNome->setText(QStringLiteral("  "));
    f.BtnGravar->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Digite o Nome do vendedor"));
    EXPECT_EQ(boxes.shown()[0].icon, Icon::None);

    // What the commission's column cannot hold is refused before the save, naming it.
    const std::pair<QString, QString> recusas[] = {
        {QStringLiteral("2,5,0"), QStringLiteral("O campo Comissão (%) não tem um número válido: '2,5,0'.")},
        {QStringLiteral("2.5"), QStringLiteral("No campo Comissão (%) o separador decimal é a vírgula: digite 2,5.")},
        {QStringLiteral("123456"), QStringLiteral("O campo Comissão (%) aceita no máximo 99.999,99!")}};
    // The cases follow each other without BtnNovo, because a refusal leaves the entry open. The
    // name is filled in so that the blank-name message cannot come instead. "2,5,0" has two
    // commas, "2.5" a point where no thousands are grouped, and 123456 is above 99.999,99.
    for (const auto& [comissao, mensagem] : recusas) {
        SCOPED_TRACE(comissao.toStdString());
        boxes.clear();
        f.EdtNome->setText(QStringLiteral("X"));
        f.EdtComissao->setText(comissao);
        f.BtnGravar->click();
        EXPECT_EQ(boxes.texts(), QStringList{mensagem});
        EXPECT_EQ(f.focusWidget(), f.EdtComissao);
        // The count is still that of the three good saves, so the refused entry wrote no row.
        EXPECT_EQ(vendedores().size(), 3);
    }
}

// Both rows are inserted directly, which gives them known codes and lets CARLOS have the flag 'X'.
// The window shows that flag as "NÃO", and the commission 3 as "3,00".
TEST_F(VendedorTest, TheSearchLoadsASellerForEditingOnlyWhenOneIsPicked) {
    db.execute(QStringLiteral("insert into vendedor (COD_VEND, NOME_VEND, ATIVO_VEND, COMISSAO_VEND) values "
                              "(5, 'CARLOS', 'X', 3), (6, 'DORA', 'S', 1.5)"));
    ScriptedMessageBoxes boxes;
    TFrmVendedor f(dm);
    f.show();
    // An empty escolhido stands for a search closed without a pick; the other fields are what the
    // window must show afterwards.
    struct Caso {
        QString escolhido;
        QString botoes, codigo, nome, ativo, comissao;
    };
    const Caso casos[] = {
        {QStringLiteral("CARLOS"), QStringLiteral("011011"), QStringLiteral("5"), QStringLiteral("CARLOS"),
         QStringLiteral("NÃO"), QStringLiteral("3,00")},
        {QStringLiteral("DORA"), QStringLiteral("011011"), QStringLiteral("6"), QStringLiteral("DORA"),
         QStringLiteral("SIM"), QStringLiteral("1,50")},
        {QString(), QStringLiteral("100001"), QString(), QString(), QString(), QStringLiteral("0,00")},
    };
    // The order of the cases counts, as they share one window. DORA is still loaded when the last
    // search is cancelled, so the empty code and name and the "0,00" show that cancelling clears
    // the seller and disables the name.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.escolhido.toStdString());
        // The handler is set before the click on BtnConsultar, since it has to act on the search
        // while that search is open.
        quandoAbrir([&](QWidget* w) {
            auto* consulta = qobject_cast<TFrmConsVendedor*>(w);
            ASSERT_NE(consulta, nullptr);
            EXPECT_EQ(consulta->Tag, 0);
            consulta->ComboCons->setCurrentIndex(2); // "Código", every seller
            // BtnOK runs the search, and escolhe() needs its rows in the grid.
            consulta->BtnOK->click();
            if (c.escolhido.isEmpty())
                consulta->reject();
            else
                escolhe(consulta, c.escolhido);
        });
        f.BtnConsultar->click();
        EXPECT_EQ(botoesDe(f), c.botoes);
        EXPECT_EQ(f.Edit1->text(), c.codigo);
        EXPECT_EQ(f.EdtNome->text(), c.nome);
        EXPECT_EQ(f.ComboAtivo->currentText(), c.ativo);
        EXPECT_EQ(f.EdtComissao->text(), c.comissao);
        EXPECT_EQ(f.EdtNome->isEnabled(), !c.escolhido.isEmpty());
    }
    // The change of a picked seller.
    quandoAbrir([&](QWidget* w) {
        auto* consulta = qobject_cast<TFrmConsulta*>(w);
        consulta->ComboCons->setCurrentIndex(2);
        consulta->BtnOK->click();
        escolhe(consulta, QStringLiteral("DORA"));
    });
    f.BtnConsultar->click();
    // Only the name is changed. The save must update the row of the picked code, 6, and answer
    // with the message for a change, not the one for a new record.
    f.EdtNome->setText(QStringLiteral("DORALICE"));
    f.BtnGravar->click();
    // This test does not clear boxes, so only the last message is compared.
    EXPECT_EQ(boxes.last(), QStringLiteral("Alteração no cadastro realizado com sucesso!"));
    EXPECT_EQ(db.select(QStringLiteral("select NOME_VEND from vendedor where COD_VEND = 6")).rows[0][u"NOME_VEND"].toString(),
              QStringLiteral("DORALICE"));
}

class ClassificaTest : public ::testing::Test {
protected:
    void SetUp() override { limpa(); }
    // The rename has to come before limpa(), whose delete names classif_cliente and would fail
    // while the table has its other name. When no test renamed it, the query is empty and the step
    // is skipped.
    void TearDown() override {
        // The table back in place after a forced failure.
        if (!db.select(QStringLiteral("show tables like 'classif_velha'")).empty())
            db.execute(QStringLiteral("rename table classif_velha to classif_cliente"));
        limpa();
    }
    // Class 1 is kept, which is why classes() has one entry before the first save and a new class
    // appears at index 1.
    void limpa() {
        db.execute(QStringLiteral("delete from cliente where COD_CLI <> 1"));
        db.execute(QStringLiteral("delete from classif_cliente where COD_CLA <> 1"));
    }
    // Each class becomes one text of code and name, so a class VIP with the code 7 would read
    // "7=VIP". One comparison then checks both.
    QStringList classes() {
        QStringList c;
        for (const Db::Row& r : db.select(QStringLiteral("select * from classif_cliente order by COD_CLA")).rows)
            c << r[u"COD_CLA"].toString() + u'=' + r[u"NOME_CLA"].toString();
        return c;
    }

    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    TDmDados dm;
};

// The steps build on each other in one window: the class saved as VIP is the one searched, renamed
// to OURO and checked again under the same code.
TEST_F(ClassificaTest, ClassesAreSavedSearchedAndChanged) {
    ScriptedMessageBoxes boxes;
    TFrmClassificaCliente f(dm);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cadastro de Classificação"));
    EXPECT_EQ(botoesDe(f), QStringLiteral("011001"));
    EXPECT_EQ(f.EdtNome->maxLength(), 30);
    EXPECT_EQ(f.BtnConsultar->toolTip(), QStringLiteral("Localizar Registro (F2)"));

    // A name of blanks, Enter, the keys of the hints: nothing happens.
    digita(f.EdtNome, QStringLiteral("  "));
    QTest::keyClick(f.EdtNome, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.EdtNome) << "Enter does nothing here";
    for (Qt::Key k : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F9})
        QTest::keyClick(f.EdtNome, k);
    f.BtnGravar->click();
    // boxes has not been cleared since the start, so a single message also proves that Enter and
    // the function keys raised none.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Digite o Nome da Classificação!"));
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Informação"));
    EXPECT_EQ(boxes.shown()[0].icon, Icon::Error);
    EXPECT_EQ(classes().size(), 1);

    boxes.clear();
    // The blanks of the refused save are still in the field and are removed before the real name
    // is typed.
    f.EdtNome->clear();
    digita(f.EdtNome, QStringLiteral("vip"));
    f.BtnGravar->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Cadastro realizado com sucesso!")});
    ASSERT_EQ(classes().size(), 2);
    EXPECT_EQ(classes()[1], f.Edit1->text() + QStringLiteral("=VIP")) << "the new class shows its code";

    // The search lists the class saved a moment ago; the pick is ready to change.
    quandoAbrir([&](QWidget* w) {
        auto* c = qobject_cast<TFrmConsClassifica*>(w);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Tag, 0);
        // Unlike in the seller's search, BtnOK is not pressed here: the row must be listed as soon
        // as the window opens.
        escolhe(c, QStringLiteral("VIP"));
    });
    f.BtnConsultar->click();
    EXPECT_EQ(botoesDe(f), QStringLiteral("011011"));
    EXPECT_EQ(f.EdtNome->text(), QStringLiteral("VIP"));
    f.EdtNome->setText(QStringLiteral("OURO"));
    boxes.clear();
    f.BtnGravar->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Alteração no cadastro realizado com sucesso!")});
    EXPECT_EQ(classes()[1], f.Edit1->text() + QStringLiteral("=OURO"));
    EXPECT_FALSE(dm.tb_classifica_cliente.filtered()) << "the pick leaves the shared table unfiltered";

    // A server that refuses the statement.
    db.execute(QStringLiteral("rename table classif_cliente to classif_velha"));
    boxes.clear();
    f.BtnNovo->click();
    digita(f.EdtNome, QStringLiteral("prata"));
    f.BtnGravar->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    // Only the fixed beginning is compared, so the test does not depend on the wording of the
    // error that follows.
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("Erro ao gravar a Classificação!\n\n")));
    EXPECT_EQ(botoesDe(f), QStringLiteral("011000")) << "the state stays, to save again";
}

} // namespace
