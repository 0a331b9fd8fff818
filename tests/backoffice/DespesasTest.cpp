// The expense window, its types and the expense list, driven as the user does.

#include "BackofficeTestSupport.h"
#include "CadDespesasU.h"
#include "Clock.h"
#include "DespesasStore.h"
#include "ListaDespesas2U.h"
#include "ScriptedMessageBoxes.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

using namespace Kordane;

namespace {

using Answer = MessageBoxes::Answer;

// The user the window is opened for. Expenses that must belong to somebody else are inserted with
// 99, so a user overwritten by mistake can be seen.
constexpr int kUsuario = 7;

// Drives the real window against the test database. The fixture's own connection prepares rows and
// reads back what the window saved, so the checks do not rely on what the window shows.
class DespesasTest : public ::testing::Test {
protected:
    // Both tables are emptied because the tests count rows and expect the window to open on the
    // first expense they insert.
    void SetUp() override {
        db.execute(QStringLiteral("delete from despesas"));
        db.execute(QStringLiteral("delete from tipodespesas"));
        // The clock takes its day from the database. The window dates an expense with today(),
        // while despesasDoDia compares with curdate(); if the two days differed, the sum would
        // miss an expense just saved.
        relogio.set(QDateTime(db.select(QStringLiteral("select curdate() as D")).rows.at(0)[u"D"].toDate(),
                              QTime(10, 0)));
        setClock(&relogio);
    }
    void TearDown() override {
        // The window goes first, while the clock and the data module it works with are still in
        // place.
        w.reset();
        setClock(nullptr);
    }
    // Runs once after the last test of the suite and builds the database anew, so the rows left
    // here do not reach other suites.
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    // Inserts an expense without using the window and returns its id. data is the day it was
    // entered, pagamento the day it was paid, and retirado is 1 when the money came from the till.
    // Fornecedor is not set.
    qint64 despesa(const QString& descricao, const char* valor, const char* data, int usuario, int retirado,
                   const char* pagamento = "2024-03-10", const QString& tipo = QString()) {
        return static_cast<qint64>(
            db.execute(QStringLiteral("insert into despesas (Descricao, Tipo, valor, FormaPgto, data, RetiradoCaixa, "
                                      "dataPagamento, Cod_usu) values (:D, :T, :V, 'DINHEIRO', :DT, :R, :P, :U)"),
                       {{"D", descricao},
                        {"T", tipo},
                        {"V", dec(valor)},
                        {"DT", QString::fromLatin1(data)},
                        {"R", retirado},
                        {"P", QString::fromLatin1(pagamento)},
                        {"U", usuario}})
                .insertId);
    }
    // Expenses a test wants to see have to be inserted before this call, since the window places
    // itself on the first one when it opens. A failed assertion here leaves this function but not
    // the test that called it.
    void abre() {
        w = std::make_unique<TForm_cadDespesas>(dm, kUsuario);
        w->show();
        w->activateWindow();
        // Focus checks need the active window: without one QApplication::focusWidget() returns
        // null.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // The till closing's sum of the expenses taken from the user's till today.
    Money despesasDoDia(qint64 cod) {
        // The sum over no rows is null in SQL, and the tests expect it to read as zero Money. The
        // day is the database's own, which is why SetUp matches the clock to it.
        return db.select(QStringLiteral("select sum(valor) as total from despesas where cod_usu = :COD and data = "
                                        "curdate() and RetiradoCaixa = 1"),
                         {{"COD", cod}})
            .rows.at(0)[u"total"]
            .toMoney();
    }
    int linhas() { return db.select(QStringLiteral("select id from despesas")).size(); }
    // One digit for each button in the order Novo, Editar, Cadastrar, Excluir, Lista. "11001"
    // therefore means that new, edit and list can be used while save and delete cannot.
    QString botoes() const {
        QString s;
        for (const QPushButton* b : {w->BtnNovo, w->BtnEditar, w->BtnCadastrar, w->BtnExcluir, w->BtnLista})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    }
    static QString hoje() { return today().toString(QStringLiteral("yyyy-MM-dd")); }

    // Members are destroyed in reverse order, so the window, declared last, ends before the data
    // module it was given.
    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    TDmDados dm;
    // Holds no valid time until SetUp has asked the database for its day.
    FixedClock relogio{QDateTime()};
    std::unique_ptr<TForm_cadDespesas> w;
};

TEST_F(DespesasTest, ANewExpenseTakenFromTheTillCountsInTodaysClosing) {
    abre();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Despesas"));
    EXPECT_EQ(w->Titulo->text(), QStringLiteral("Cadastro de Despesas"));
    // Nothing is being entered yet, so saving is off; the fields and the types button are disabled
    // as well.
    EXPECT_EQ(botoes(), QStringLiteral("11001"));
    EXPECT_FALSE(w->DBEdit1->isEnabled());
    EXPECT_FALSE(w->SB1->isEnabled());

    w->BtnNovo->click();
    // During a new entry saving is the one action left.
    EXPECT_EQ(botoes(), QStringLiteral("00100"));
    EXPECT_EQ(QApplication::focusWidget(), w->DBEdit1);
    EXPECT_EQ(w->DateTimePicker1->date(), today());
    // No choice is preset, so the user has to say whether the money came from the till; saving
    // without it is refused in the next test.
    EXPECT_EQ(w->ComboBox1->currentIndex(), -1);
    // Typed in small letters to show that the field turns them into capitals. Return then leads
    // from description to type to amount.
    digita(w->DBEdit1, QStringLiteral("conta de luz"));
    EXPECT_EQ(w->DBEdit1->text(), QStringLiteral("CONTA DE LUZ"));
    QTest::keyClick(w->DBEdit1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->DBComboBox1);
    QTest::keyClicks(w->DBComboBox1, QStringLiteral("energia eletrica e outras"));
    EXPECT_EQ(w->DBComboBox1->currentText(), QStringLiteral("ENERGIA ELETRICA E O")); // 20 characters
    QTest::keyClick(w->DBComboBox1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->DBEdit2);
    // The letter is dropped while typing, which leaves 15,5.
    QTest::keyClicks(w->DBEdit2, QStringLiteral("1x5,5"));
    QTest::keyClick(w->DBEdit2, Qt::Key_Return);
    // Lets pending events run before the text is read, now completed to two decimals.
    QTest::qWait(0);
    EXPECT_EQ(w->DBEdit2->text(), QStringLiteral("15,50"));
    // A day other than today, so that the payment date and the entry date cannot be confused in
    // the saved row.
    w->DateTimePicker1->setDate(QDate(2024, 3, 20));
    // The index is the stored value: 1 means taken from the till, 0 not.
    w->ComboBox1->setCurrentIndex(1);

    ScriptedMessageBoxes boxes;
    // The answer has to be scripted before the click, because the question comes up while the
    // click is being handled.
    boxes.expectQuestion(QStringLiteral("Deseja Salvar essa Despesa?"), Answer::Yes);
    w->BtnCadastrar->click();
    EXPECT_EQ(boxes.last(), QStringLiteral("Despesa Salva Com Sucesso!"));
    EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("Salvo"));
    // Like the state at the start, but delete is now on: the window stands on the expense just
    // saved.
    EXPECT_EQ(botoes(), QStringLiteral("11011"));
    EXPECT_FALSE(w->DBEdit1->isEnabled());

    const Db::ResultSet r = db.select(QStringLiteral("select * from despesas"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.rows[0][u"Descricao"].toString(), QStringLiteral("CONTA DE LUZ"));
    EXPECT_EQ(r.rows[0][u"Tipo"].toString(), QStringLiteral("ENERGIA ELETRICA E O"));
    EXPECT_EQ(r.rows[0][u"valor"].toMoney(), dec("15,5"));
    // This test fills in no payment form, and the expense is saved all the same with an empty one.
    EXPECT_EQ(r.rows[0][u"FormaPgto"].toString(), QString());
    EXPECT_EQ(r.rows[0][u"dataPagamento"].toString(), QStringLiteral("2024-03-20"));
    EXPECT_EQ(r.rows[0][u"data"].toString(), hoje());
    EXPECT_EQ(r.rows[0][u"Cod_usu"].toInt(), kUsuario);
    EXPECT_EQ(r.rows[0][u"RetiradoCaixa"].toInt(), 1);
    // The sum finds the expense only if user, day and till mark were all saved as the closing
    // expects them.
    EXPECT_EQ(despesasDoDia(kUsuario), dec("15,5"));

    // One not taken from the till is not subtracted.
    w->BtnNovo->click();
    // No description, type or date is entered here: the amount and the till choice are enough to
    // save.
    w->DBEdit2->setText(QStringLiteral("40"));
    w->ComboBox1->setCurrentIndex(0);
    boxes.expectQuestion(QStringLiteral("Deseja Salvar essa Despesa?"), Answer::Yes);
    w->BtnCadastrar->click();
    EXPECT_EQ(linhas(), 2);
    // Still 15,50 and not 55,50, although both expenses have the same user and day.
    EXPECT_EQ(despesasDoDia(kUsuario), dec("15,5"));
}

TEST_F(DespesasTest, AnExpenseWithoutAmountOrTillChoiceIsNotSaved) {
    abre();
    // Gives the text and the till choice entered, the message expected, and which of the two
    // fields must turn yellow.
    struct Caso {
        const char* valor;
        int retirado;
        const char* mensagem;
        bool amareloValor;
        bool amareloCaixa;
    };
    // The first three rows make a valid till choice, so the amount alone can be the reason.
    // "1.500" is refused because of the point, which could mean one and a half or fifteen hundred,
    // and "1,5,0" because of its second comma. The last row has a good amount and no choice.
    const Caso casos[] = {
        {"", 1, "O campo valor esta vazio!", true, false},
        {"1.500", 1, "Confira o valor informado no campo valor!", true, false},
        {"1,5,0", 1, "Confira o valor informado no campo valor!", true, false},
        {"12", -1, "O campo Retirar do Caixa esta vazio!", false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        w->BtnNovo->click();
        w->DBEdit2->setText(QString::fromLatin1(c.valor));
        w->ComboBox1->setCurrentIndex(c.retirado);
        // Created anew for each case, so texts() holds one message. That it is the only one also
        // shows that the fields are checked before the question about saving is asked.
        ScriptedMessageBoxes boxes;
        w->BtnCadastrar->click();
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("Aviso"));
        // The entry stays open from one case to the next. The last row expects the amount without
        // yellow although the case before coloured it, so each attempt to save has to reset the
        // colours first.
        EXPECT_EQ(w->DBEdit2->styleSheet().contains(QStringLiteral("yellow")), c.amareloValor);
        EXPECT_EQ(w->ComboBox1->styleSheet().contains(QStringLiteral("yellow")), c.amareloCaixa);
        // The cast gives both branches a common pointer type, which the conditional operator
        // needs.
        EXPECT_EQ(QApplication::focusWidget(), c.amareloValor ? static_cast<QWidget*>(w->DBEdit2) : w->ComboBox1);
        EXPECT_EQ(w->modo(), TForm_cadDespesas::Modo::Novo);
    }
    // "Não" to the question stays in the entry.
    w->DBEdit2->setText(QStringLiteral("12"));
    w->ComboBox1->setCurrentIndex(1);
    ScriptedMessageBoxes boxes;
    boxes.expectQuestion(QStringLiteral("Deseja Salvar essa Despesa?"), Answer::No);
    w->BtnCadastrar->click();
    EXPECT_EQ(w->modo(), TForm_cadDespesas::Modo::Novo);
    // The colour is gone once the fields pass the check, even though the user then declined to
    // save.
    EXPECT_FALSE(w->DBEdit2->styleSheet().contains(QStringLiteral("yellow")));
    EXPECT_EQ(linhas(), 0);
}

TEST_F(DespesasTest, EditingAnOldExpenseKeepsItsDayAndUser) {
    // Entry day, payment day and user all differ from what a new entry would get, so a value
    // replaced during the edit would show.
    const qint64 antiga = despesa(QStringLiteral("ALUGUEL"), "800", "2024-01-10", 99, 1, "2024-01-09");
    despesa(QStringLiteral("AGUA"), "50", "2024-01-11", 99, 0);
    abre();
    // The window stands on the first expense.
    EXPECT_EQ(w->DBEdit1->text(), QStringLiteral("ALUGUEL"));
    EXPECT_EQ(w->DBEdit2->text(), QStringLiteral("800,00"));
    // The date field shows the payment date, 9 January, not the entry date of the 10th.
    EXPECT_EQ(w->DateTimePicker1->date(), QDate(2024, 1, 9));
    EXPECT_EQ(w->ComboBox1->currentText(), QStringLiteral("SIM"));

    ScriptedMessageBoxes boxes;
    boxes.expectQuestion(QStringLiteral("Deseja Editar o Cadastro?"), Answer::Yes);
    w->BtnEditar->click();
    // While editing, saving and the list are available; new, edit and delete are not.
    EXPECT_EQ(botoes(), QStringLiteral("00101"));
    EXPECT_TRUE(w->SB1->isEnabled());
    w->DBEdit2->setText(QStringLiteral("850"));
    w->ComboBox1->setCurrentIndex(0);
    boxes.expectQuestion(QStringLiteral("Deseja Salvar essa Despesa?"), Answer::Yes);
    w->BtnCadastrar->click();
    EXPECT_EQ(boxes.last(), QStringLiteral("Despesa Salva Com Sucesso!"));
    // Read by its id, so the check is on the expense that was edited and not on the second one.
    const Db::Row r =
        db.select(QStringLiteral("select * from despesas where id = :I"), {{"I", antiga}}).rows.at(0);
    EXPECT_EQ(r[u"valor"].toMoney(), dec("850"));
    EXPECT_EQ(r[u"RetiradoCaixa"].toInt(), 0);
    EXPECT_EQ(r[u"data"].toString(), QStringLiteral("2024-01-10"));
    EXPECT_EQ(r[u"Cod_usu"].toInt(), 99);
    // The edit was made by the window's user, yet nothing counts for that user today: the expense
    // keeps its old day and its own user, and is no longer marked as taken from the till.
    EXPECT_EQ(despesasDoDia(kUsuario), Money());
    // The edit changed the row in place instead of inserting another.
    EXPECT_EQ(linhas(), 2);
}

TEST_F(DespesasTest, EditOnAnEmptyTableDoesNothingAndDeleteMovesToTheNext) {
    abre();
    {
        // Without a current expense not even the question about editing may appear. The block ends
        // these boxes before the test creates its next ones.
        ScriptedMessageBoxes boxes;
        w->BtnEditar->click();
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_EQ(w->modo(), TForm_cadDespesas::Modo::Navegando);
    }
    // The rows are inserted past the window, so it is closed and opened again to start on the
    // first of them.
    w.reset();
    const qint64 primeira = despesa(QStringLiteral("A"), "1", "2024-01-10", 1, 1);
    despesa(QStringLiteral("B"), "2", "2024-01-10", 1, 1);
    abre();
    ScriptedMessageBoxes boxes;
    // "Excluir" comes with a save or with the list.
    w->BtnLista->setEnabled(true);
    // Has to be set up before the click, since the list is handled while the click is still
    // running. Opening and closing it is enough to enable delete.
    quandoAbrir([](QWidget* lista) { lista->close(); });
    w->BtnLista->click();
    ASSERT_TRUE(w->BtnExcluir->isEnabled());
    // After "Não" both rows must still be there, and delete stays usable for the second try.
    boxes.expectQuestion(QStringLiteral("Deseja Excluir essa Despesa?"), Answer::No);
    w->BtnExcluir->click();
    EXPECT_EQ(linhas(), 2);
    boxes.expectQuestion(QStringLiteral("Deseja Excluir essa Despesa?"), Answer::Yes);
    w->BtnExcluir->click();
    EXPECT_EQ(boxes.last(), QStringLiteral("Despesa Excluida Com Sucesso"));
    EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("Excluir"));
    // The row deleted is the first one, where the window stood, and the window then shows the
    // next, "B".
    EXPECT_TRUE(db.select(QStringLiteral("select id from despesas where id = :I"), {{"I", primeira}}).empty());
    EXPECT_EQ(w->DBEdit1->text(), QStringLiteral("B"));
    // Delete switches itself off after use, so a second expense cannot go with another click on
    // the button.
    EXPECT_FALSE(w->BtnExcluir->isEnabled());
}

TEST_F(DespesasTest, TheTypesPanelAddsAndDeletesNamesAndTheSupplierMemoFollowsTheType) {
    db.execute(QStringLiteral("insert into tipodespesas (nome) values ('AGUA')"));
    abre();
    // The type is offered in the list but not chosen for the user.
    EXPECT_EQ(w->DBComboBox1->count(), 1);
    EXPECT_EQ(w->DBComboBox1->currentText(), QString());
    w->BtnNovo->click();
    EXPECT_FALSE(w->DBMemo1->isVisible());
    w->SB1->click();
    ASSERT_TRUE(w->pnTipos->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->Edit1);
    // One button has two uses, and its text follows the field: "FECHAR" while the field is empty,
    // "ADICIONAR" once something is typed.
    EXPECT_EQ(w->BtnTipo->text(), QStringLiteral("FECHAR"));
    ScriptedMessageBoxes boxes;
    for (int vez = 0; vez < 2; ++vez) { // the same name may be added twice
        QTest::keyClicks(w->Edit1, QStringLiteral("pagar fornecedor"));
        EXPECT_EQ(w->BtnTipo->text(), QStringLiteral("ADICIONAR"));
        QTest::keyClick(w->Edit1, Qt::Key_Return);
        EXPECT_EQ(boxes.last(), QStringLiteral("Adicionado com sucesso!"));
        EXPECT_TRUE(w->Edit1->text().isEmpty());
    }
    EXPECT_EQ(db.select(QStringLiteral("select nome from tipodespesas where nome = 'PAGAR FORNECEDOR'")).size(), 2);
    // AGUA and the name added twice. The grid and the combo box of the window must both show the
    // change at once.
    EXPECT_EQ(w->DBGridTipos->model()->rowCount(), 3);
    EXPECT_EQ(w->DBComboBox1->count(), 3);
    // 25 characters are typed and 20 stay, the same limit as for the type of an expense.
    QTest::keyClicks(w->Edit1, QStringLiteral("x123456789012345678901234"));
    EXPECT_EQ(w->Edit1->text().size(), 20);
    // Text left here would keep the button on "ADICIONAR", and the click further down would not
    // close the panel.
    w->Edit1->clear();

    // A double click deletes the name under it, without a question.
    const QModelIndex agua = w->DBGridTipos->model()->index(0, 0);
    ASSERT_EQ(agua.data().toString(), QStringLiteral("AGUA"));
    // visualRect gives coordinates of the viewport, so the mouse events have to be sent to the
    // viewport and not to the grid.
    const QPoint p = w->DBGridTipos->visualRect(agua).center();
    QTest::mouseClick(w->DBGridTipos->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(w->DBGridTipos->viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(boxes.last(), QStringLiteral("Excluido com sucesso!"));
    EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("Excluido"));
    // One of three is gone; the two left are both PAGAR FORNECEDOR.
    EXPECT_EQ(w->DBComboBox1->count(), 2);

    // "FECHAR" hides the panel and goes back to the description.
    w->BtnTipo->click();
    EXPECT_FALSE(w->pnTipos->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->DBEdit1);

    // With AGUA deleted, the first entry is PAGAR FORNECEDOR, the type that brings up the field
    // for the supplier.
    w->DBComboBox1->setCurrentIndex(0);
    EXPECT_TRUE(w->DBMemo1->isVisible());
    EXPECT_TRUE(w->LblFornecedor->isVisible());
    EXPECT_EQ(w->LblFornecedor->text(), QStringLiteral("Descreva sobre o fornecedor ou o produto sendo pago."));
    // 60 characters are typed, 50 are kept, and the same 50 are expected in the saved row.
    QTest::keyClicks(w->DBMemo1, QString(60, u'a'));
    EXPECT_EQ(w->DBMemo1->toPlainText().size(), 50);
    w->DBEdit2->setText(QStringLiteral("5"));
    w->ComboBox1->setCurrentIndex(0);
    boxes.expectQuestion(QStringLiteral("Deseja Salvar essa Despesa?"), Answer::Yes);
    w->BtnCadastrar->click();
    // Saving hides the field again.
    EXPECT_FALSE(w->DBMemo1->isVisible());
    EXPECT_EQ(db.select(QStringLiteral("select Fornecedor from despesas")).rows.at(0)[u"Fornecedor"].toString(),
              QString(50, u'a'));
    w->DBComboBox1->setEditText(QStringLiteral("OUTRO"));
    EXPECT_FALSE(w->DBMemo1->isVisible());
}

// Zero has a sentence of its own. One is singular and the only number here with a leading zero; 2
// is printed without one. The function is static and needs no database.
TEST(DespesasStoreTest, TheCounterReadsAsTheListShows) {
    EXPECT_EQ(DespesasStore::contador(0), QStringLiteral("NENHUMA DESPESA ENCONTRADA"));
    EXPECT_EQ(DespesasStore::contador(1), QStringLiteral("01 DESPESA ENCONTRADA"));
    EXPECT_EQ(DespesasStore::contador(2), QStringLiteral("2 DESPESAS ENCONTRADAS"));
    EXPECT_EQ(DespesasStore::contador(12), QStringLiteral("12 DESPESAS ENCONTRADAS"));
}

// --- the list

TEST_F(DespesasTest, TheListFiltersByTypedTextAndDateAndMovesTheCurrentExpense) {
    // The four rows are chosen for the searches below. Two share the payment date 10/03/2024, and
    // two descriptions differ just in their last character, "10%" and "105": if the percent sign
    // acted as a wildcard, a search for "10%" would find both.
    despesa(QStringLiteral("CONTA D'AGUA"), "50", "2024-03-01", 1, 1, "2024-03-10");
    despesa(QStringLiteral("DESCONTO 10%"), "10", "2024-03-02", 1, 0, "2024-03-11");
    despesa(QStringLiteral("DESCONTO 105"), "20", "2024-03-02", 1, 1, "2024-03-10");
    const qint64 luz = despesa(QStringLiteral("LUZ"), "70", "2024-03-03", 1, 1, "2024-03-12");
    abre();
    TForm_ListaDespesas2* lista = nullptr;
    // Runs while the list is open, during the click at the end of the test. A failed assertion
    // inside leaves this function only, and the test goes on after the click.
    quandoAbrir([&](QWidget* janela) {
        lista = qobject_cast<TForm_ListaDespesas2*>(janela);
        ASSERT_NE(lista, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(lista));
        EXPECT_EQ(lista->windowTitle(), QStringLiteral("Lista de Despesas"));
        EXPECT_EQ(lista->focusWidget(), lista->edtFiltro);
        // Taken once and used through all the searches, so the list has to refill this model and
        // not put another in its place.
        auto* m = lista->DBGrid1->model();
        EXPECT_EQ(lista->lblContador->text(), QStringLiteral("4 DESPESAS ENCONTRADAS"));
        QStringList titulos;
        for (int c = 0; c < m->columnCount(); ++c)
            titulos << m->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titulos, QStringList({"Descrição", "Tipo", "Valor", "Forma Pgto", "Data", "Data Pgto",
                                        "Retirado Caixa", "Fornecedor"}));
        EXPECT_EQ(m->index(0, 4).data().toString(), QStringLiteral("10/03/2024"));
        EXPECT_EQ(m->index(0, 5).data().toString(), QStringLiteral("01/03/2024"));
        // The stored 1 and 0 are shown as words.
        EXPECT_EQ(m->index(0, 6).data().toString(), QStringLiteral("SIM"));
        EXPECT_EQ(m->index(1, 6).data().toString(), QStringLiteral("NÃO"));

        // A quote and a percent sign are plain characters of the search.
        QTest::keyClicks(lista->edtFiltro, QStringLiteral("d'agua"));
        QTest::keyClick(lista->edtFiltro, Qt::Key_Return);
        // Typed in small letters and found in capitals, and in the middle of the description.
        EXPECT_EQ(lista->lblContador->text(), QStringLiteral("01 DESPESA ENCONTRADA"));
        EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("CONTA D'AGUA"));
        lista->edtFiltro->clear();
        // Emptying the field brings the four rows back without Return or the search button.
        EXPECT_EQ(m->rowCount(), 4);
        QTest::keyClicks(lista->edtFiltro, QStringLiteral("10%"));
        lista->BtnPesquisar->click();
        EXPECT_EQ(m->rowCount(), 1);
        EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("DESCONTO 10%"));
        // Added to the "10%" still in the field, so the search is for "10%XYZ".
        QTest::keyClicks(lista->edtFiltro, QStringLiteral("XYZ"));
        lista->BtnPesquisar->click();
        EXPECT_EQ(lista->lblContador->text(), QStringLiteral("NENHUMA DESPESA ENCONTRADA"));
        lista->edtFiltro->clear();

        // The payment date, its slashes typed by the field itself.
        QTest::keyClicks(lista->edtData, QStringLiteral("1003a2024"));
        // The letter is dropped, and the slashes come in after the day and the month: 10032024
        // becomes 10/03/2024.
        EXPECT_EQ(lista->edtData->text(), QStringLiteral("10/03/2024"));
        QTest::keyClick(lista->edtData, Qt::Key_Return);
        // The first and the third expense were paid on that day.
        EXPECT_EQ(lista->lblContador->text(), QStringLiteral("2 DESPESAS ENCONTRADAS"));
        lista->edtData->setText(QStringLiteral("31/02/2024")); // no date: nothing changes
        QTest::keyClick(lista->edtData, Qt::Key_Return);
        EXPECT_EQ(m->rowCount(), 2);
        lista->edtData->clear();
        EXPECT_EQ(m->rowCount(), 4);

        // A click makes the row the window's expense; a double click closes the list.
        const QPoint p = lista->DBGrid1->visualRect(m->index(3, 0)).center();
        QTest::mouseClick(lista->DBGrid1->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(lista->DBGrid1->viewport(), Qt::LeftButton, {}, p);
    });
    w->BtnLista->click();
    EXPECT_EQ(w->DBEdit1->text(), QStringLiteral("LUZ"));
    // The id confirms that the window's table itself has moved, not just the text in its field.
    EXPECT_EQ(w->tb_Despesas->field(u"id").toInt(), luz);
    EXPECT_TRUE(w->BtnExcluir->isEnabled());
}

TEST_F(DespesasTest, TheDescriptionSearchMovesTheWindowAndApagarDeletesTheRow) {
    // AGUA comes first, so the window opens on it; the two others share the word searched for.
    despesa(QStringLiteral("AGUA"), "50", "2024-03-01", 1, 1);
    despesa(QStringLiteral("LUZ"), "70", "2024-03-03", 1, 1);
    despesa(QStringLiteral("LUZ 2"), "80", "2024-03-03", 1, 1);
    abre();
    ScriptedMessageBoxes boxes;
    quandoAbrir([&](QWidget* janela) {
        auto* lista = qobject_cast<TForm_ListaDespesas2*>(janela);
        ASSERT_NE(lista, nullptr);
        QTest::keyClicks(lista->edtFiltro, QStringLiteral("luz"));
        QTest::keyClick(lista->edtFiltro, Qt::Key_Return);
        auto* m = lista->DBGrid1->model();
        // The index used next exists only with two rows, so the function ends here if the search
        // found fewer.
        ASSERT_EQ(m->rowCount(), 2);
        // Apagar works on the current row. This one is LUZ 2, the second match.
        lista->DBGrid1->setCurrentIndex(m->index(1, 0));
        boxes.expectQuestion(QStringLiteral("Deseja Excluir essa Despesa?"), Answer::Yes);
        lista->BtnApagar->click();
        EXPECT_EQ(boxes.last(), QStringLiteral("Despesa Excluida Com Sucesso"));
        // The search stays in force after the deletion: one row is listed although two expenses
        // remain in the table.
        EXPECT_EQ(m->rowCount(), 1);
        EXPECT_EQ(lista->lblContador->text(), QStringLiteral("01 DESPESA ENCONTRADA"));
        // Escape closes the list, and the click that opened it can return.
        QTest::keyClick(lista, Qt::Key_Escape);
    });
    w->BtnLista->click();
    // The window is left on the remaining match and not on AGUA, where it opened.
    EXPECT_EQ(w->DBEdit1->text(), QStringLiteral("LUZ"));
    EXPECT_EQ(linhas(), 2);
    EXPECT_TRUE(db.select(QStringLiteral("select id from despesas where Descricao = 'LUZ 2'")).empty());
}

} // namespace
