// The payment-method window, and the card administrators' window beside it.

#include "BackofficeTestSupport.h"
#include "ModeloDataset.h"
#include "NumberFormat.h"
#include "ScriptedMessageBoxes.h"
#include "TestDatabase.h"
#include "UFrmAdmCartao.h"
#include "UFrmConsfPagamentos.h"
#include "UFrmFPagamentos.h"
#include "Udm.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

using namespace Kordane;

namespace {

using Answer = MessageBoxes::Answer;
using Icon = MessageBoxes::Icon;

// Reads a number with a decimal comma, such as "2,555". The result is dereferenced unchecked, so
// the text must be a valid number.
Money valor(const char* texto) { return *parseDecimalBr(QString::fromUtf8(texto)); }

// Writes the toolbar as six digits, 1 for enabled, in the order new, save, cancel, change, delete,
// search. "011001" is a new record being typed, "100001" nothing in progress, "100111" a record
// just saved and "011011" a picked record being edited. It takes the base class, so it serves both
// windows tested here.
QString botoes(const TFrmCadastro& f) {
    QString s;
    for (const QToolButton* b : {f.BtnNovo, f.BtnGravar, f.BtnCancelar, f.BtnAlterar, f.BtnExcluir, f.BtnConsultar})
        s += b->isEnabled() ? u'1' : u'0';
    return s;
}

// Each test starts with the methods 1 to 4 and no sales. The members are destroyed in reverse
// order, so the window, declared last, goes before the data module it was given.
class FPagamentosTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A sale left by another test would make its payment method count as in use and change
        // what can be deleted.
        db.execute(QStringLiteral("delete from vendas"));
        db.execute(QStringLiteral("delete from formas_pagamento"));
        for (int codigo : {1, 2, 3, 4})
            forma(codigo, QStringLiteral("FORMA %1").arg(codigo));
    }
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    // The rates are texts with a decimal comma. The surcharge comes before the card fee here but
    // after it in the statement; binding by name keeps the two apart. The discount flag is stored
    // as 0, and a test that needs another value updates the row.
    void forma(int codigo, const QString& nome, const char* tVenda = "0", const char* tCartao = "0") {
        db.execute(QStringLiteral("insert into formas_pagamento (CODIGO, DESCRICAO, t_cartao, t_venda, DESCONTAR_CLI) "
                                  "values (:C, :D, :TC, :TV, 0)"),
                   {{"C", codigo}, {"D", nome}, {"TC", valor(tCartao)}, {"TV", valor(tVenda)}});
    }
    // Expects the row to be there; existe is the one to ask when it may be missing.
    Db::Row linha(int codigo) {
        return db.select(QStringLiteral("select * from formas_pagamento where CODIGO = :C"), {{"C", codigo}}).rows.at(0);
    }
    bool existe(int codigo) {
        return !db.select(QStringLiteral("select CODIGO from formas_pagamento where CODIGO = :C"), {{"C", codigo}})
                    .empty();
    }
    void abre() {
        // The new window is built before the previous one is destroyed, and it takes no state over
        // from it.
        w = std::make_unique<TFrmFPagamentos>(dm);
        w->show();
        w->activateWindow();
        // Qt reports a focused widget only while a window of the application is active, and many
        // checks depend on the focus. A failure here leaves just this helper, not the test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // The search with the method picked by a double-click.
    void escolhe(int codigo) {
        // Registered before the click that opens the search, so that it is ready when the window
        // appears.
        quandoAbrir([codigo](QWidget* janela) {
            auto* c = qobject_cast<TFrmConsfPagamentos*>(janela);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->Tag, 0);
            for (int r = 0; r < c->modelo->rowCount(); ++r) {
                // The row is found by its code in column 0, so the test does not depend on how the
                // list is sorted.
                if (c->modelo->index(r, 0).data().toString() != QString::number(codigo))
                    continue;
                // visualRect answers in the coordinates of the viewport, which is why the mouse
                // events go to the viewport and not to the grid itself.
                const QPoint p = c->DBGrid->visualRect(c->modelo->index(r, 1)).center();
                // A plain click on the row comes first, as it does with a real mouse.
                QTest::mouseClick(c->DBGrid->viewport(), Qt::LeftButton, {}, p);
                QTest::mouseDClick(c->DBGrid->viewport(), Qt::LeftButton, {}, p);
                return;
            }
            // Reached when no row has the code. The search is closed all the same, so that it is
            // not left open.
            ADD_FAILURE() << "method not listed";
            c->reject();
        });
        w->BtnConsultar->click();
    }

    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    ScriptedMessageBoxes boxes;
    TDmDados dm;
    std::unique_ptr<TFrmFPagamentos> w;
};

TEST_F(FPagamentosTest, NewProposesTheNextCodeAndKeepsTheHelpText) {
    struct Caso {
        QList<int> codigos;
        const char* proposto;
    };
    // The proposal is the highest code plus one and gaps are not filled: 1, 2 and 7 give 8. With
    // no methods it is 1. The last case gives eight digits, more than can be typed, since the
    // limit on typing does not cut the proposed code.
    const Caso casos[] = {{{}, "1"}, {{1, 2, 7}, "8"}, {{3, 9999999}, "10000000"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.proposto);
        // Removes the methods from SetUp and from the previous case, so that the listed codes are
        // the only ones.
        db.execute(QStringLiteral("delete from formas_pagamento"));
        for (int codigo : c.codigos)
            forma(codigo, QStringLiteral("X"));
        abre();
        EXPECT_EQ(w->Edit1->text(), QString::fromLatin1(c.proposto));
        EXPECT_FALSE(w->Edit1->isReadOnly());
    }
    // From here on the checks use the window of the last case, which still shows a new record.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cadastro de Formas de Pagamento"));
    EXPECT_EQ(botoes(*w), QStringLiteral("011001"));
    EXPECT_EQ(w->cb1->currentText(), QStringLiteral("NÃO"));
    EXPECT_EQ(w->t_adicional->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->t_cartao->text(), QStringLiteral("0,00"));
    EXPECT_EQ(QApplication::focusWidget(), w->EdtNome);
    const QStringList ajuda = w->Memo1->toPlainText().split(u'\n');
    // The lines are indexed next, so the number of lines has to be right first.
    ASSERT_EQ(ajuda.size(), 5);
    EXPECT_EQ(ajuda[0], QStringLiteral("As formas de pagamento a vista sempre deve ter o código 1"));
    EXPECT_EQ(ajuda[2], QStringLiteral("Para adcionar observação ou aviso no final do cupom o código de pagamento deve ser 4"));
    EXPECT_EQ(ajuda[3], QStringLiteral("Para que o limite de crédito do cliente seja descontado na venda a froma"));
    // Enter does not move between the fields; the help text comes back after each action.
    QTest::keyClick(w->EdtNome, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->EdtNome);
    w->BtnCancelar->click();
    EXPECT_EQ(w->Memo1->toPlainText(), TFrmFPagamentos::Ajuda());
    EXPECT_EQ(botoes(*w), QStringLiteral("100001"));
    // Codes are typed as digits only, seven at most.
    w->BtnNovo->click();
    // The proposed code is already in the field and would be counted among the seven digits.
    w->Edit1->clear();
    digita(w->Edit1, QStringLiteral("12a345678"));
    // The letter is dropped and so is the 8, which would be the eighth digit.
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("1234567"));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FPagamentosTest, PercentagesAreTypedAsHundredths) {
    struct Caso {
        const char* teclas;  // typed at the end of the field; "-" erases everything first
        const char* mostrado;
        const char* gravado; // empty: refused before the save, naming the field
    };
    // The digits are read as a count of hundredths: 250 shows 2,50. The largest 32-bit value,
    // 2147483647, is still shown, and one more turns into 0,00. The column is narrower than the
    // field: 99999,99 is stored, while 100000,00 can be typed but is refused on saving.
    const Caso casos[] = {
        {"15", "0,15", "0,15"},         {"1500", "15,00", "15"},  {"250", "2,50", "2,5"},
        {"2147483648", "0,00", "0"},    {"-", "0,00", "0"},       {"2147483647", "21474836,47", ""},
        {"10000000", "100000,00", ""},  {"9999999", "99999,99", "99999,99"},
    };
    abre();
    int codigo = 10;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.teclas);
        // Each case counts its own messages, so those of the previous case must go.
        boxes.clear();
        w->BtnNovo->click();
        // Incremented before use, so the cases take the codes 11, 12 and so on and never meet a
        // stored method.
        w->Edit1->setText(QString::number(++codigo));
        digita(w->EdtNome, QStringLiteral("cartao"));
        // Types something first and then erases it, because an emptied field must show 0,00 and
        // not stay blank.
        if (QByteArray(c.teclas) == "-") {
            digita(w->t_cartao, QStringLiteral("99"));
            w->t_cartao->selectAll();
            QTest::keyClick(w->t_cartao, Qt::Key_Backspace);
        } else {
            digita(w->t_cartao, QString::fromLatin1(c.teclas));
        }
        EXPECT_EQ(w->t_cartao->text(), QString::fromUtf8(c.mostrado));
        w->BtnGravar->click();
        // Looks at the first character, which for an empty text is the terminator.
        if (!*c.gravado) {
            // More than its column holds: said in Portuguese, naming the field to fix.
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].text,
                      QStringLiteral("O campo Taxa cobrada pelo cartão aceita no máximo 99.999,99!"));
            EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Informação"));
            // The focus goes to the field that has to be corrected.
            EXPECT_EQ(QApplication::focusWidget(), w->t_cartao);
            EXPECT_FALSE(existe(codigo));
            EXPECT_TRUE(w->BtnGravar->isEnabled()) << "the state stays";
            // The refused record is still being edited, so it is abandoned before the next case
            // starts a new one.
            w->BtnCancelar->click();
            continue;
        }
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Cadastro realizado com sucesso!")});
        const Db::Row r = linha(codigo);
        EXPECT_EQ(r[u"t_cartao"].toMoney(), valor(c.gravado));
        // A rate that was not touched is stored as zero.
        EXPECT_EQ(r[u"t_venda"].toMoney(), Money());
        // The name was typed in lower case and is stored in capitals.
        EXPECT_EQ(r[u"DESCRICAO"].toString(), QStringLiteral("CARTAO"));
    }
    // The typed text as it changes, and a text set at once.
    w->BtnNovo->click();
    w->t_adicional->setFocus();
    QStringList vistos;
    // Each key pushes the earlier digits one place to the left: 2 is 0,02, then 25 is 0,25, then
    // 250 is 2,50.
    for (const char* tecla : {"2", "5", "0"}) {
        QTest::keyClicks(w->t_adicional, QString::fromLatin1(tecla));
        vistos << w->t_adicional->text();
    }
    EXPECT_EQ(vistos, QStringList({QStringLiteral("0,02"), QStringLiteral("0,25"), QStringLiteral("2,50")}));
    // A text set by code follows the same rule as typing: the comma and the percent sign are
    // dropped, and the digits 15 read as 0,15.
    w->t_adicional->setText(QStringLiteral("1,5%"));
    EXPECT_EQ(w->t_adicional->text(), QStringLiteral("0,15"));
}

TEST_F(FPagamentosTest, SavingANewMethodAndItsFailures) {
    abre();
    // Saved with the name still blank: one error box and the focus on the missing field.
    w->BtnGravar->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Digite o Nome da Forma de Pagamento a ser cadastrada!"));
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Informação"));
    EXPECT_EQ(boxes.shown()[0].icon, Icon::Error);
    EXPECT_EQ(QApplication::focusWidget(), w->EdtNome);

    // Code 5 (like cash at the point of sale) with a surcharge, a fee and the credit.
    boxes.clear();
    // Proposed because SetUp stored the codes 1 to 4.
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("5"));
    digita(w->EdtNome, QStringLiteral("cartao credito"));
    // Five hundred hundredths, which is 5,00; the 199 below is 1,99 in the same way.
    digita(w->t_adicional, QStringLiteral("500"));
    digita(w->t_cartao, QStringLiteral("199"));
    w->cb1->setCurrentIndex(1);
    w->BtnGravar->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Cadastro realizado com sucesso!")});
    EXPECT_EQ(boxes.shown()[0].icon, Icon::Information);
    const Db::Row r = linha(5);
    EXPECT_EQ(r[u"DESCRICAO"].toString(), QStringLiteral("CARTAO CREDITO"));
    EXPECT_EQ(r[u"t_venda"].toMoney(), valor("5"));
    EXPECT_EQ(r[u"t_cartao"].toMoney(), valor("1,99"));
    EXPECT_EQ(r[u"DESCONTAR_CLI"].toInt(), 1);
    // After a save the record stays on screen and can be changed or deleted at once.
    EXPECT_EQ(botoes(*w), QStringLiteral("100111"));
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("5"));
    EXPECT_EQ(w->Memo1->toPlainText(), TFrmFPagamentos::Ajuda());

    // A code already used: the server's text alone, and the state stays.
    boxes.clear();
    w->BtnNovo->click();
    // Replaces the proposed code with one that SetUp has already stored.
    w->Edit1->setText(QStringLiteral("1"));
    digita(w->EdtNome, QStringLiteral("outra"));
    w->BtnGravar->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The word belongs to the database's own error, so this check depends on the server's messages
    // being in English.
    EXPECT_TRUE(boxes.last().contains(QStringLiteral("Duplicate"))) << boxes.last().toStdString();
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Informação"));
    // The failed insert must leave the stored method as it was.
    EXPECT_EQ(linha(1)[u"DESCRICAO"].toString(), QStringLiteral("FORMA 1"));
    EXPECT_EQ(botoes(*w), QStringLiteral("011001"));
}

TEST_F(FPagamentosTest, ThePickIsEditedAndAStoredPrecisionIsKept) {
    // The surcharge has three decimals on purpose, one more than the field can show.
    forma(6, QStringLiteral("BOLETO"), "2,555", "1,5");
    abre();
    // A search closed without a pick shows the first method, cancelled.
    quandoAbrir([](QWidget* janela) { static_cast<QDialog*>(janela)->reject(); });
    w->BtnConsultar->click();
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("1"));
    EXPECT_EQ(w->EdtNome->text(), QStringLiteral("FORMA 1"));
    EXPECT_EQ(botoes(*w), QStringLiteral("100001"));
    EXPECT_EQ(w->Memo1->toPlainText(), TFrmFPagamentos::Ajuda());

    // A pick goes straight into editing: save and cancel are enabled, delete too, and the code is
    // locked.
    escolhe(6);
    EXPECT_EQ(w->Tag, 1);
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("6"));
    EXPECT_TRUE(w->Edit1->isReadOnly());
    EXPECT_EQ(w->EdtNome->text(), QStringLiteral("BOLETO"));
    // The stored 2,555 is rounded for display. Saving the displayed text would turn it into 2,56,
    // which is what the check after the save rules out.
    EXPECT_EQ(w->t_adicional->text(), QStringLiteral("2,56"));
    EXPECT_EQ(w->t_cartao->text(), QStringLiteral("1,50"));
    EXPECT_EQ(w->cb1->currentText(), QStringLiteral("NÃO"));
    EXPECT_EQ(botoes(*w), QStringLiteral("011011"));

    // Only the name changes: the surcharge keeps its four decimals.
    w->EdtNome->selectAll();
    QTest::keyClicks(w->EdtNome, QStringLiteral("boleto 30"));
    w->BtnGravar->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Alteração no cadastro realizado com sucesso!")});
    Db::Row r = linha(6);
    EXPECT_EQ(r[u"DESCRICAO"].toString(), QStringLiteral("BOLETO 30"));
    // The name was changed and the surcharge was not, so the stored figure must survive, not the
    // rounded one on screen.
    EXPECT_EQ(r[u"t_venda"].toMoney(), valor("2,555"));
    EXPECT_EQ(r[u"t_cartao"].toMoney(), valor("1,5"));

    // A typed value replaces it.
    boxes.clear();
    w->BtnAlterar->click();
    digita(w->t_adicional, QStringLiteral("0"));
    // The zero is added after the digits shown, 2,56, which makes 2560 hundredths. The new value
    // therefore starts from the rounded figure, not from the stored one.
    EXPECT_EQ(w->t_adicional->text(), QStringLiteral("25,60"));
    w->BtnGravar->click();
    EXPECT_EQ(linha(6)[u"t_venda"].toMoney(), valor("25,6"));
}

// A stored "Descontar limite do cliente" that the list cannot show (neither 0 nor 1)
// is kept by a plain save; a choice replaces it.
TEST_F(FPagamentosTest, ADiscountFlagTheListCannotShowIsKept) {
    forma(7, QStringLiteral("CONVENIO"));
    // The type of the list is written out because it cannot be deduced from a string and a null
    // pointer together. The null stands for a database NULL.
    for (const char* guardado : std::initializer_list<const char*>{"2", nullptr}) {
        SCOPED_TRACE(guardado ? guardado : "NULL");
        // forma stores 0, so the unusual value is put in afterwards; an empty Db::Value is written
        // as NULL.
        db.execute(QStringLiteral("update formas_pagamento set DESCONTAR_CLI = :D where CODIGO = 7"),
                   {{"D", guardado ? Db::Value(QString::fromLatin1(guardado).toInt()) : Db::Value()}});
        boxes.clear();
        abre();
        escolhe(7);
        // No entry is selected, since neither of the two choices matches the stored value.
        EXPECT_EQ(w->cb1->currentIndex(), -1);
        w->EdtNome->selectAll();
        QTest::keyClicks(w->EdtNome, QStringLiteral("convenio empresa"));
        w->BtnGravar->click();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Alteração no cadastro realizado com sucesso!")});
        const Db::Row r = linha(7);
        EXPECT_EQ(r[u"DESCRICAO"].toString(), QStringLiteral("CONVENIO EMPRESA"));
        // NULL must stay NULL and 2 must stay 2; taking the missing selection for a "no" would
        // store 0 in both rounds.
        EXPECT_EQ(r[u"DESCONTAR_CLI"].isNull(), guardado == nullptr);
        if (guardado) {
            EXPECT_EQ(r[u"DESCONTAR_CLI"].toInt(), 2);
        }
    }
    // The row holds NULL at this point, left by the second round, and an explicit choice replaces
    // it with 1.
    w->BtnAlterar->click();
    w->cb1->setCurrentIndex(1);
    w->BtnGravar->click();
    EXPECT_EQ(linha(7)[u"DESCONTAR_CLI"].toInt(), 1);
}

TEST_F(FPagamentosTest, TheCodesOfThePointOfSaleAndThoseOfSalesAreNotDeleted) {
    forma(5, QStringLiteral("CARTAO"));
    forma(6, QStringLiteral("CHEQUE"));
    // This sale is what makes code 5 undeletable. Codes 1 to 4 have no sales and are refused
    // because of their number, and code 6 has neither obstacle.
    db.execute(QStringLiteral("insert into vendas (COD_VENDAS, COD_VENDEDOR, COD_FPGTO, COD_CLIENTE, TOTAL) "
                              "values (1, 1, 5, 1, 10)"));
    abre();
    const QString emUso = QStringLiteral("Forma de pagamento em uso! Exclusão não permitida.");
    for (int codigo : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(codigo);
        boxes.clear();
        escolhe(codigo);
        w->BtnExcluir->click();
        // The list holds every box shown, so a confirmation asked before the refusal would appear
        // in it and fail the comparison.
        EXPECT_EQ(boxes.texts(), QStringList{emUso}) << "refused before the question";
        EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Informação"));
        EXPECT_TRUE(existe(codigo));
        EXPECT_EQ(w->Edit1->text(), QString::number(codigo));
    }
    boxes.clear();
    escolhe(6);
    // The answer is scripted before the click. After a No the record stays on screen, so the
    // second attempt needs no new search.
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão?"), Answer::No);
    w->BtnExcluir->click();
    EXPECT_TRUE(existe(6));
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão?"), Answer::Yes);
    w->BtnExcluir->click();
    EXPECT_FALSE(existe(6));
    EXPECT_EQ(botoes(*w), QStringLiteral("100001"));
    // After the deletion the fields are emptied instead of showing another method.
    EXPECT_TRUE(w->Edit1->text().isEmpty());
    EXPECT_EQ(w->Memo1->toPlainText(), TFrmFPagamentos::Ajuda());
}

// This window keeps nothing: saving and searching leave the toolbar as it is, and no message is
// shown at any point. It opens ready for a new record, like the payment-method window.
TEST(AdmCartaoTest, OnlyTheToolbarStatesChange) {
    RaizDeTeste raiz;
    ScriptedMessageBoxes boxes;
    TDmDados dm;
    TFrmAdmCartao w(dm);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Cadastro de Administradora de Cartões"));
    EXPECT_EQ(botoes(w), QStringLiteral("011001"));
    digita(w.EdtNome, QStringLiteral("rede"));
    w.BtnGravar->click();
    EXPECT_EQ(botoes(w), QStringLiteral("011001")) << "the save does nothing";
    EXPECT_EQ(w.EdtNome->text(), QStringLiteral("REDE"));
    w.BtnCancelar->click();
    EXPECT_EQ(botoes(w), QStringLiteral("100001"));
    EXPECT_TRUE(w.EdtNome->text().isEmpty());
    w.BtnConsultar->click();
    EXPECT_EQ(botoes(w), QStringLiteral("100001"));
    w.BtnNovo->click();
    // Called directly because the delete button is disabled while a new record is being typed, and
    // a click on a disabled button does nothing. The handler ends in the same state as cancelling.
    w.BtnExcluirClick();
    EXPECT_EQ(botoes(w), QStringLiteral("100001"));
    EXPECT_TRUE(boxes.shown().empty());
    // Escape closes the window even when the key is pressed inside a field.
    QTest::keyClick(w.EdtNome, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

} // namespace
