/*
 * Drives the goods-in window, its search dialog and the main window through their widgets, then
 * reads the database back to see what was stored. The fixture empties the tables, fixes the clock
 * and stores two suppliers and two products; a test may store documents through EntradasStore
 * before it opens the window with abre. From there, a header must be saved before lines can be
 * entered, and lines move the product's stock and the document's total. Message boxes are answered
 * from a script, so an answer has to be queued before the click or key that raises the question.
 */
#include "BackofficeTestSupport.h"
#include "Clock.h"
#include "EditData.h"
#include "EditMoeda.h"
#include "EntradasStore.h"
#include "ModeloDataset.h"
#include "ScriptedMessageBoxes.h"
#include "Teclado.h"
#include "TestDatabase.h"
#include "UFornecedor.h"
#include "UFrmConsFornecedor.h"
#include "UFrmConsOutrasEntradas.h"
#include "UFrmOutrasEntradas.h"
#include "UPrincipal.h"
#include "Udm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Kordane;

namespace {

using Answer = MessageBoxes::Answer;
using Icon = MessageBoxes::Icon;

// The window is created by abre and not in SetUp, so a test can store documents first or use other
// windows. Helpers such as cabecalho, item, botoes and grade work on w, so they need abre to have
// run.
class EntradasTest : public ::testing::Test {
protected:
    // The clock is set before any window exists, because the window shows the current date as soon
    // as it opens. Lines are deleted before the headers whose COD_OUTRA they carry. The same
    // cleaning runs before each test, so a test may count rows from zero.
    void SetUp() override {
        setClock(&relogio);
        for (const char* t : {"itens_entradas", "entradas", "produto", "fornecedor", "unidade_medida"})
            db.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        db.execute(QStringLiteral("insert into unidade_medida (CODIGO, DESCRICAO) values (1, 'UN')"));
        alfa = fornecedor("ALFA DISTRIBUIDORA");
        beta = fornecedor("BETA ALIMENTOS");
        // Later expectations rest on these figures: ARROZ starts with cost 9, stock 5 and group 4,
        // and FEIJAO with cost 3 and stock 0. Receiving 10 of ARROZ must therefore give 15, and
        // 2,5 of FEIJAO must give 2,5.
        arroz = insereProduto(db, {QStringLiteral("111"), QStringLiteral("ARROZ"), "9", "35", "12", "5", 4});
        feijao = insereProduto(db, {QStringLiteral("222"), QStringLiteral("FEIJAO"), "3", "50", "4,5", "0"});
    }
    void TearDown() override {
        // The delete test drops its trigger itself on the normal path, hence "if exists". If that
        // test ended early and the trigger stayed, the next SetUp could not delete the rows of
        // entradas.
        db.execute(QStringLiteral("drop trigger if exists falha_exclusao"));
        // The clock is a member of the fixture and dies with it, so the pointer handed over in
        // SetUp is withdrawn first.
        setClock(nullptr);
    }
    // Runs once, after the last test of the suite. SetUp cleans before a test and not after it, so
    // the last test's rows are still there until this point.
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    // The database hands out the code, so tests use alfa and beta and no literal number. The
    // header test needs these codes to fit in three digits, since typing into the supplier field
    // stops there, and to differ from 987 and 999, which it uses as unknown suppliers.
    int fornecedor(const char* nome) {
        return static_cast<int>(db.execute(QStringLiteral("insert into fornecedor (FJ_FOR, RAZAO_FOR) values ('J', :N)"),
                                           {{"N", nome}})
                                    .insertId);
    }
    // A stored document of user 7 with lines (product, quantity, unit value).
    qint64 documento(int fornecedorDaNota, QDate dia, int numero,
                     std::initializer_list<std::tuple<qint64, const char*, const char*>> itens = {}) {
        // The document goes in through EntradasStore and not by plain SQL, so its lines raise the
        // stock as well: a line of 10 ARROZ takes it from 5 to 15 before the window is even
        // opened.
        EntradasStore::Nota n;
        n.data = dia;
        n.fornecedor = fornecedorDaNota;
        n.numeroNota = numero;
        n.usuario = 7;
        const qint64 cod = EntradasStore::insereNota(db, n);
        for (const auto& [produto, quantidade, valor] : itens) {
            EntradasStore::Item i;
            i.produto = produto;
            i.quantidade = dec(quantidade);
            i.valor = dec(valor);
            // The line total is stored, not worked out on reading, so it has to be filled in here,
            // rounded to two decimals: 10 at 9 gives 90.
            i.total = i.quantidade.timesRoundedTo(i.valor, 2);
            EntradasStore::gravaItem(db, cod, i, {});
        }
        return cod;
    }
    // Reads the stored stock afresh on each call, so it can be compared before and after a step.
    Money estoque(qint64 cod) {
        return db.select(QStringLiteral("select QUANT_ESTOQ from produto where COD_PRO = :C"), {{"C", cod}})
            .rows.at(0)[u"QUANT_ESTOQ"]
            .toMoney();
    }
    // Sorted by ORDEM, so a row's index tells the line's place in the document. Like notas, it
    // queries again on each call; a test that needs one consistent view keeps the result in a
    // variable.
    Db::ResultSet itens() { return db.select(QStringLiteral("select * from itens_entradas order by ORDEM")); }
    Db::ResultSet notas() { return db.select(QStringLiteral("select * from entradas order by COD_OUTRA")); }

    // The window belongs to user 7, the number later expected in COD_USU. Waiting until it is
    // active matters because Qt gives keyboard focus to widgets of the active window, and the
    // tests rely on fields being entered and left.
    void abre() {
        w = std::make_unique<TFrmOutrasEntradas>(dm, 7);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // The header as the user fills it in, saved with the toolbar's button.
    void cabecalho(const QString& nota, int pagamento, const QString& codigoFornecedor) {
        // The two dates are not touched: a test that wants another one sets it before this call,
        // since the last step already saves. An index of -1 for pagamento means that no form of
        // payment is chosen.
        w->EdtNunNota->setText(nota);
        w->CbFPgto->setCurrentIndex(pagamento);
        w->EdtCodFor->setText(codigoFornecedor);
        w->BtnGravar->click();
    }
    // A line as the user enters it: the barcode, then the quantity and the value
    // typed into their fields and left.
    void item(const QString& barra, const QString& quantidade, const QString& valor = QString()) {
        // The barcode goes first because finding the product fills in the unit value with its
        // current cost, which would replace a value typed earlier. Moving the focus from field to
        // field makes each one format its text and recalculate the total. Without a valor, the
        // cost stays.
        w->EdtCodProBarras->setText(barra);
        w->EdtQuant->setFocus();
        w->EdtQuant->setText(quantidade);
        w->EdtValorUnit->setFocus();
        if (!valor.isEmpty()) {
            w->EdtValorUnit->setText(valor);
            w->DtVenctoItem->setFocus();
        }
        w->EdtCodProBarras->setFocus();
    }
    // Writes one digit per button, in the order of the list, 1 for enabled. "011001" means that
    // BtnGravar, BtnCancelar and BtnConsultar can be used; "101111" means that only BtnGravar
    // cannot.
    QString botoes() const {
        QString s;
        for (const QToolButton* b : {w->BtnNovo, w->BtnGravar, w->BtnCancelar, w->BtnAlterar, w->BtnExcluir,
                                     w->BtnConsultar})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    }
    // Returns the displayed text of one column, top to bottom, so numbers come formatted as the
    // user sees them. The tests read column 0 for the line number, 2 for the product's name and 5
    // for the line total.
    QStringList grade(int coluna) const {
        QStringList s;
        for (int r = 0; r < w->DBGrid1->model()->rowCount(); ++r)
            s << w->DBGrid1->model()->index(r, coluna).data().toString();
        return s;
    }
    // The events go to the viewport because that is the widget of a table view that receives the
    // mouse. The plain click comes first, as with a real double-click, and makes the row current.
    static void duploClique(QTableView* grade, int linha) {
        QWidget* v = grade->viewport();
        const QPoint p = grade->visualRect(grade->model()->index(linha, 0)).center();
        QTest::mouseClick(v, Qt::LeftButton, {}, p);
        QTest::mouseDClick(v, Qt::LeftButton, {}, p);
    }

    // A fixed moment keeps the expected dates independent of the day the tests run: 10/05/2024 is
    // both the date the window proposes and the payment date.
    FixedClock relogio{QDateTime(QDate(2024, 5, 10), QTime(9, 30))};
    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    TDmDados dm;
    ScriptedMessageBoxes boxes;
    int alfa = 0, beta = 0;
    qint64 arroz = 0, feijao = 0;
    // Declared after dm and boxes, and so destroyed before them: the window is built on dm and its
    // messages go to boxes.
    std::unique_ptr<TFrmOutrasEntradas> w;
};

// Follows a new document from the empty window to the saved header. Panel3 holds the header and
// Panel4 the lines; exactly one of them is enabled at each stage checked here, and a refused save
// must leave that unchanged.
TEST_F(EntradasTest, TheHeaderIsCheckedThenSavedForTheLoggedInUser) {
    abre();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Entradas no Estoque"));
    // Tag is 0 while a new document is entered and 1 when a stored one was loaded for change.
    EXPECT_EQ(w->Tag, 0);
    EXPECT_EQ(w->EdtData->text(), QStringLiteral("10/05/2024"));
    EXPECT_TRUE(w->Panel3->isEnabled());
    EXPECT_FALSE(w->Panel4->isEnabled());
    EXPECT_EQ(botoes(), QStringLiteral("011001"));
    EXPECT_EQ(w->focusWidget(), w->EdtData);
    EXPECT_EQ(w->BtnFinaliza->toolTip(), QStringLiteral("Realizar Baixa da Nota (F3)"));
    EXPECT_EQ(w->BtnNovo->toolTip(), QStringLiteral("Incluir Novo (F5)"));

    // The supplier's name follows its code; typing stops at three characters.
    digita(w->EdtCodFor, QString::number(alfa));
    EXPECT_EQ(w->EdtNomeFor->text(), QStringLiteral("ALFA DISTRIBUIDORA"));
    w->EdtCodFor->clear();
    digita(w->EdtCodFor, QStringLiteral("98765"));
    EXPECT_EQ(w->EdtCodFor->text(), QStringLiteral("987"));
    EXPECT_EQ(w->EdtNomeFor->text(), QStringLiteral("NÃO ENCONTRADO"));
    // The three-character limit applies to keystrokes only. QLineEdit's maxLength would not do
    // here, since it cuts texts given by setText too.
    w->EdtCodFor->setText(QStringLiteral("98765"));
    EXPECT_EQ(w->EdtCodFor->text(), QStringLiteral("98765")) << "a code put there by the search may be longer";

    // One attempt to save the header, with the single message it must produce.
    struct Caso {
        QString nota;
        int pagamento;
        QString fornecedor, data, mensagem;
    };
    const QString codigo = QString::number(alfa);
    // Each row spoils one field and keeps the rest valid, so the message can come only from that
    // field. 99999999999 consists of digits but is beyond a 32-bit integer, and gets the same
    // answer as "12A". The impossible date 31/02/2024 surfaces as an error of the save itself,
    // with the reason after a blank line.
    const Caso casos[] = {
        {QString(), 0, codigo, QStringLiteral("10/05/2024"), QStringLiteral("Digite o Nª da Nota!")},
        {QStringLiteral("123"), 0, QString(), QStringLiteral("10/05/2024"), QStringLiteral("Digite o Código do Fornecedor")},
        {QStringLiteral("123"), -1, codigo, QStringLiteral("10/05/2024"), QStringLiteral("informe a forma de pagamento")},
        {QStringLiteral("12A"), 0, codigo, QStringLiteral("10/05/2024"), QStringLiteral("O Nº da Nota deve ser um número inteiro!")},
        {QStringLiteral("99999999999"), 0, codigo, QStringLiteral("10/05/2024"),
         QStringLiteral("O Nº da Nota deve ser um número inteiro!")},
        {QStringLiteral("123"), 0, QStringLiteral("999"), QStringLiteral("10/05/2024"),
         QStringLiteral("Fornecedor não cadastrado! Verifique o Código do Fornecedor.")},
        {QStringLiteral("123"), 0, codigo, QStringLiteral("31/02/2024"),
         QStringLiteral("Erro ao dar entrada no estoque!\n\n'31/02/2024' não é uma data válida")},
    };
    // The cases share one window, so each sets all four fields again and inherits nothing from the
    // one before. The date comes before cabecalho because that call clicks save.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        boxes.clear();
        w->EdtData->setText(c.data);
        cabecalho(c.nota, c.pagamento, c.fornecedor);
        EXPECT_EQ(boxes.texts(), QStringList{c.mensagem});
        EXPECT_TRUE(notas().empty());
        EXPECT_TRUE(w->Panel3->isEnabled());
        EXPECT_FALSE(w->Panel4->isEnabled());
    }
    // The boxes are cleared for each case, so this looks at the last one, the invalid date. A new
    // row at the end of casos would change what is checked here.
    EXPECT_EQ(boxes.shown().back().icon, Icon::Error) << "a failed save";

    // Enter in the supplier's code asks before saving.
    boxes.clear();
    // A day other than the clock's, so that finding 09/05/2024 in the row proves the typed date
    // was stored and not today's.
    w->EdtData->setText(QStringLiteral("09/05/2024"));
    w->EdtNunNota->setText(QStringLiteral("123"));
    w->CbFPgto->setCurrentIndex(3);
    w->EdtCodFor->setText(codigo);
    boxes.expectQuestion(QStringLiteral("Confirma a inclusão da nota de entrada"), Answer::No);
    w->EdtCodFor->setFocus();
    QTest::keyClick(w->EdtCodFor, Qt::Key_Return);
    // Answering No leaves the table empty and the typed header in place, so the second Return can
    // save it without filling it in again.
    EXPECT_TRUE(notas().empty());
    boxes.expectQuestion(QStringLiteral("Confirma a inclusão da nota de entrada"), Answer::Yes);
    QTest::keyClick(w->EdtCodFor, Qt::Key_Return);
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Cadastro realizado com sucesso!"));
    ASSERT_EQ(notas().size(), 1);
    const Db::Row n = notas().rows[0];
    EXPECT_EQ(w->EdtCodigo->text(), n[u"COD_OUTRA"].toString());
    EXPECT_EQ(n[u"DATA_OUTRA"].toDate(), QDate(2024, 5, 9));
    EXPECT_EQ(n[u"COD_FOR"].toInt(), alfa);
    EXPECT_EQ(n[u"NUMERO_NOTA_FISCAL"].toInt(), 123);
    EXPECT_EQ(n[u"COD_USU"].toInt(), 7);
    EXPECT_EQ(n[u"CANCELADA"].toInt(), 0);
    // The due date was never filled in. An empty date is stored as 30/12/1899, day zero of
    // Delphi's date type, and not as null; a document loaded with that value shows an empty field.
    EXPECT_EQ(n[u"DATA_VENCTO"].toDate(), QDate(1899, 12, 30));
    EXPECT_FALSE(w->Panel3->isEnabled());
    EXPECT_TRUE(w->Panel4->isEnabled());
    EXPECT_EQ(w->focusWidget(), w->EdtCodProBarras);
    EXPECT_EQ(botoes(), QStringLiteral("101111"));
    EXPECT_EQ(w->Tag, 0) << "the mode stays";
}

// Enters two lines and deletes one, checking after each step that the stock, the grid, the total
// on screen and the stored rows agree.
TEST_F(EntradasTest, LinesRaiseTheStockAndTheDocumentTotalFollowsThem) {
    abre();
    // Set before cabecalho, which saves the header together with this date.
    w->DtVencto->setText(QStringLiteral("10/06/2024"));
    cabecalho(QStringLiteral("55"), 1, QString::number(alfa));
    ASSERT_EQ(notas().size(), 1);
    EXPECT_EQ(notas().rows[0][u"DATA_VENCTO"].toDate(), QDate(2024, 6, 10));
    boxes.clear();

    // A barcode of no product: the line cannot be saved.
    w->EdtCodProBarras->setText(QStringLiteral("999"));
    EXPECT_EQ(w->EdtNomePro->text(), QStringLiteral("NÃO ENCONTRADO"));
    // EdtCodPro is a plain string and not a field on screen. It is "0" for a barcode of no product
    // and empty after a line was saved; with "0" the save does nothing and shows no message.
    EXPECT_EQ(w->EdtCodPro, QStringLiteral("0"));
    w->BtnGrava->click();
    EXPECT_TRUE(itens().empty());
    EXPECT_TRUE(boxes.shown().empty());

    w->EdtCodProBarras->setText(QStringLiteral("111"));
    EXPECT_EQ(w->EdtNomePro->text(), QStringLiteral("ARROZ"));
    EXPECT_EQ(w->EdtValorUnit->text(), QStringLiteral("9,000")) << "the current cost";
    // The total is there as soon as the product is found, from the proposed quantity of 1: 1 x
    // 9,000 = 9,00.
    EXPECT_EQ(w->EdtTotalProd->text(), QStringLiteral("9,00"));
    w->EdtQuant->setFocus();
    EXPECT_EQ(w->EdtQuant->text(), QStringLiteral("1,000"));
    w->EdtQuant->setText(QStringLiteral("10"));
    // The total follows when the quantity is left, not while it is set: 10 x 9,000 = 90,00.
    // Leaving the unit value does the same below, and also formats "10" as "10,000".
    w->EdtValorUnit->setFocus();
    EXPECT_EQ(w->EdtTotalProd->text(), QStringLiteral("90,00"));
    w->EdtValorUnit->setText(QStringLiteral("10"));
    w->DtVenctoItem->setFocus();
    EXPECT_EQ(w->EdtValorUnit->text(), QStringLiteral("10,000"));
    EXPECT_EQ(w->EdtTotalProd->text(), QStringLiteral("100,00"));
    w->DtVenctoItem->setText(QStringLiteral("31/01/2025"));
    w->EdtAliqICMS->setText(QStringLiteral("12"));
    w->BtnGrava->click();
    EXPECT_TRUE(boxes.shown().empty());
    ASSERT_EQ(itens().size(), 1);
    const Db::Row l = itens().rows[0];
    EXPECT_EQ(l[u"COD_PRO"].toInt(), arroz);
    EXPECT_EQ(l[u"QUANT_ITEM"].toMoney(), dec("10"));
    EXPECT_EQ(l[u"VALOR_TOTAL_ITEM"].toMoney(), dec("100"));
    EXPECT_EQ(l[u"COD_GRP"].toInt(), 4) << "the product's group";
    EXPECT_EQ(l[u"ALIQ_ICMS"].toMoney(), dec("12"));
    EXPECT_EQ(l[u"DATA_VENCTO"].toDate(), QDate(2025, 1, 31));
    // The starting 5 plus the 10 received.
    EXPECT_EQ(estoque(arroz), dec("15"));
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("100,00"));
    EXPECT_EQ(grade(2), QStringList{QStringLiteral("ARROZ")});
    EXPECT_EQ(w->EdtQuant->text(), QStringLiteral("1,000"));
    EXPECT_EQ(w->DtVenctoItem->text(), QStringLiteral("31/01/2025")) << "kept for the next line";
    EXPECT_TRUE(w->EdtCodProBarras->text().isEmpty());
    EXPECT_TRUE(w->EdtCodPro.isEmpty());
    EXPECT_EQ(w->focusWidget(), w->EdtCodProBarras);

    // Quantity and value are required.
    item(QStringLiteral("222"), QStringLiteral("0"));
    // A quantity of zero is refused before anything is stored, and the focus goes to the field to
    // correct.
    w->BtnGrava->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Digite a quantidade")});
    EXPECT_EQ(w->focusWidget(), w->EdtQuant);
    boxes.clear();
    item(QStringLiteral("222"), QStringLiteral("2,5"), QStringLiteral("0"));
    w->BtnGrava->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Digite o valor")});
    boxes.clear();
    item(QStringLiteral("222"), QStringLiteral("2,5"), QStringLiteral("3,33"));
    // 2,5 x 3,33 = 8,325, which is rounded to 8,33. The stored total and the document's total of
    // 108,33 build on the rounded figure.
    EXPECT_EQ(w->EdtTotalProd->text(), QStringLiteral("8,33"));
    // The date kept from the ARROZ line would otherwise go into this one. A line may be saved
    // without it.
    w->DtVenctoItem->clear();
    w->BtnGrava->click();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(grade(0), QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(grade(5), QStringList({QStringLiteral("100,00"), QStringLiteral("8,33")}));
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("108,33"));
    EXPECT_EQ(estoque(feijao), dec("2,5"));
    // The total is kept in the header row too, so it has to change with each line that is saved.
    EXPECT_EQ(notas().rows[0][u"TOTAL_OUTRA"].toMoney(), dec("108,33"));

    // The selected line deleted: its stock goes back.
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(0, 0));
    // The current row decides what is deleted, here ARROZ in row 0. After No both lines are still
    // stored; after Yes the stock falls from 15 back to 5 and the total from 108,33 to 8,33.
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão do Item?"), Answer::No);
    w->BtnExclui->click();
    EXPECT_EQ(itens().size(), 2);
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão do Item?"), Answer::Yes);
    w->BtnExclui->click();
    ASSERT_EQ(itens().size(), 1);
    EXPECT_EQ(itens().rows[0][u"COD_PRO"].toInt(), feijao);
    EXPECT_EQ(estoque(arroz), dec("5"));
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("8,33"));
    EXPECT_EQ(grade(2), QStringList{QStringLiteral("FEIJAO")});
}

// A double-click puts the window into changing one line, and tagn tells which mode it is in: "1"
// means that the next save replaces the clicked line, "0" that it adds a new one.
TEST_F(EntradasTest, TheDoubleClickedLineIsTheOneChangedAndGoesToTheEnd) {
    const qint64 doc = documento(alfa, QDate(2024, 5, 10), 1, {{arroz, "10", "9"}, {feijao, "5", "3"}});
    abre();
    w->CarregaParaAlterar(QString::number(doc));
    EXPECT_EQ(w->Tag, 1);
    EXPECT_FALSE(w->Panel4->isEnabled()) << "until the header is saved again";
    // The lines stay locked after loading until the header has been saved, even when nothing in it
    // changed.
    w->BtnGravar->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Alteração no cadastro realizado com sucesso!")});
    ASSERT_TRUE(w->Panel4->isEnabled());
    boxes.clear();

    duploClique(w->DBGrid1, 0);
    EXPECT_EQ(w->tagn, QStringLiteral("1"));
    EXPECT_EQ(w->EdtNomePro->text(), QStringLiteral("ARROZ"));
    EXPECT_EQ(w->EdtQuant->text(), QStringLiteral("10,000"));
    EXPECT_EQ(w->EdtTotalProd->text(), QStringLiteral("90,00"));
    // Another line selected meanwhile does not change which line is saved.
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(1, 0));
    item(QStringLiteral("111"), QStringLiteral("12"), QStringLiteral("9"));
    w->BtnGrava->click();
    EXPECT_TRUE(boxes.shown().empty());
    const Db::ResultSet linhas = itens();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas.rows[0][u"COD_PRO"].toInt(), feijao);
    EXPECT_EQ(linhas.rows[0][u"QUANT_ITEM"].toMoney(), dec("5"));
    EXPECT_EQ(linhas.rows[1][u"COD_PRO"].toInt(), arroz);
    EXPECT_EQ(linhas.rows[1][u"QUANT_ITEM"].toMoney(), dec("12"));
    // The lines had the numbers 1 and 2. The changed one does not keep its 1 but takes the next
    // number, 3, which is why FEIJAO now comes first in the rows and in the grid.
    EXPECT_EQ(linhas.rows[1][u"ORDEM"].toInt(), 3);
    EXPECT_EQ(grade(2), QStringList({QStringLiteral("FEIJAO"), QStringLiteral("ARROZ")}));
    EXPECT_EQ(estoque(arroz), dec("17")) << "5 + 10 became 5 + 12";
    EXPECT_EQ(w->tagn, QStringLiteral("0"));

    // After a new document, the first line save inserts, whatever was clicked.
    duploClique(w->DBGrid1, 0);
    EXPECT_EQ(w->tagn, QStringLiteral("1"));
    // A change is pending at this point, since tagn is "1". Starting a new document must drop it,
    // or the save below would replace a line of the first document.
    w->BtnNovo->click();
    cabecalho(QStringLiteral("2"), 0, QString::number(beta));
    item(QStringLiteral("222"), QStringLiteral("1"), QStringLiteral("3"));
    w->BtnGrava->click();
    // The two lines of the first document and the new one. The FEIJAO stock is 5 from the first
    // document plus 1 from this one.
    EXPECT_EQ(itens().size(), 3);
    EXPECT_EQ(estoque(feijao), dec("6"));
}

// A line edited as the window asks (the barcode typed again, since the field is
// empty after a save) stores its quantity times its unit value, and the document's
// total follows.
TEST_F(EntradasTest, AnEditedLineStoresItsQuantityTimesItsValue) {
    const qint64 doc = documento(alfa, QDate(2024, 5, 10), 1, {{arroz, "10", "9"}});
    abre();
    w->CarregaParaAlterar(QString::number(doc));
    w->BtnGravar->click();
    ASSERT_TRUE(w->Panel4->isEnabled());
    struct Caso {
        const char* quantidade; // typed over the line's; empty: left as it is
        const char* total;
    };
    // Both cases edit the same stored line, so their order matters: the first needs its quantity
    // still to be 10, giving 10 x 9 = 90, and the second turns it into 12, giving 108. If typing
    // the barcode again reset the quantity to 1, the first total would be 9.
    for (const Caso& c : {Caso{"", "90"}, Caso{"12", "108"}}) {
        SCOPED_TRACE(c.quantidade);
        boxes.clear();
        duploClique(w->DBGrid1, 0);
        digita(w->EdtCodProBarras, QStringLiteral("111"));
        if (*c.quantidade) {
            w->EdtQuant->setFocus();
            QCoreApplication::processEvents(); // entering it chose it whole
            QTest::keyClicks(w->EdtQuant, QString::fromLatin1(c.quantidade));
            // Leaving the field applies the typed quantity to the total before the save.
            w->EdtCodProBarras->setFocus();
        }
        w->BtnGrava->click();
        EXPECT_TRUE(boxes.shown().empty()) << boxes.last().toStdString();
        const Db::ResultSet linhas = itens();
        ASSERT_EQ(linhas.size(), 1);
        EXPECT_EQ(linhas.rows[0][u"VALOR_ITEM"].toMoney(), dec("9"));
        EXPECT_EQ(linhas.rows[0][u"VALOR_TOTAL_ITEM"].toMoney(), dec(c.total));
        EXPECT_EQ(notas().rows.at(0)[u"TOTAL_OUTRA"].toMoney(), dec(c.total));
    }
}

// The line's number fields take what a number may hold, and what they cannot store is
// refused by the field's name: a barcode scanned into the quantity, a text that is no
// number, a full stop for the decimal comma, a value beyond its column, a total beyond
// the line's.
TEST_F(EntradasTest, NumberFieldsTakeOnlyNumbersAndRefuseByName) {
    abre();
    cabecalho(QStringLiteral("1"), 0, QString::number(alfa));
    boxes.clear();
    digita(w->EdtCodProBarras, QStringLiteral("111"));
    w->EdtQuant->setFocus();
    QCoreApplication::processEvents(); // entering chose its "1,000" whole
    // The letters are dropped and the digits kept. Because the old "1,000" was selected, they
    // replace it; otherwise they would be added to it.
    Teclado::pessoa(QStringLiteral("x2y4"));
    EXPECT_EQ(w->EdtQuant->text(), QStringLiteral("24"));
    w->EdtAliqICMS->setFocus();
    w->EdtAliqICMS->selectAll();
    Teclado::pessoa(QStringLiteral("12%"));
    EXPECT_EQ(w->EdtAliqICMS->text(), QStringLiteral("12"));

    w->EdtQuant->setFocus();
    QCoreApplication::processEvents();
    // The same field that took digits from pessoa refuses those from leitor. The quantity returns
    // to 1,000, not to the 24 typed before, and the focus stays there so that the user can enter
    // it again.
    Teclado::leitor(QStringLiteral("7890000001074\r"));
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Um código de barras foi lido no campo Quant.!\nDigite a quantidade.")});
    EXPECT_EQ(w->EdtQuant->text(), QStringLiteral("1,000"));
    EXPECT_EQ(w->EdtTotalProd->text(), QStringLiteral("9,00")) << "no total made of the code";
    EXPECT_EQ(w->focusWidget(), w->EdtQuant);

    // One text put into one field, with the full message expected from the save.
    struct Caso {
        EditMoeda* campo;
        const char* texto;
        const char* mensagem;
    };
    const Caso casos[] = {
        {w->EdtBCR, "abc", "O campo Red.(%) não tem um número válido: 'abc'."},
        {w->EdtAliqIPI, "123456", "O campo IPI(%) aceita no máximo 99.999,99!"},
        {w->EdtQuant, "1.5", "No campo Quant. o separador decimal é a vírgula: digite 1,5."},
        {w->EdtValorUnit, "100000000000", "O campo Valor Unit. aceita no máximo 99.999.999.999,999!"},
        {w->EdtQuant, "999999999",
         "O total do item passa do limite de 99.999.999.999,99: confira os campos Quant. e Valor Unit."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        boxes.clear();
        w->EdtQuant->setText(QStringLiteral("24"));
        w->EdtValorUnit->setText(QStringLiteral("1000"));
        for (EditMoeda* e : {w->EdtAliqICMS, w->EdtBCR, w->EdtAliqIPI})
            e->setText(QStringLiteral("12"));
        c.campo->setText(QString::fromLatin1(c.texto));
        w->BtnGrava->click();
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_TRUE(itens().empty());
    }
    // The refused saves must leave the product in place, so correcting the numbers is enough: 24 x
    // 9 = 216. The 12 expected for ICMS is the one set in the last round of the loop.
    boxes.clear();
    w->EdtQuant->setText(QStringLiteral("24"));
    w->EdtValorUnit->setText(QStringLiteral("9"));
    w->BtnGrava->click();
    EXPECT_TRUE(boxes.shown().empty()) << boxes.last().toStdString();
    ASSERT_EQ(itens().size(), 1);
    EXPECT_EQ(itens().rows[0][u"QUANT_ITEM"].toMoney(), dec("24"));
    EXPECT_EQ(itens().rows[0][u"ALIQ_ICMS"].toMoney(), dec("12"));
    EXPECT_EQ(itens().rows[0][u"VALOR_TOTAL_ITEM"].toMoney(), dec("216"));
}

// Deleting a document must remove header and lines and return the stock as one unit, working from
// the stored lines and not from those in the grid.
TEST_F(EntradasTest, ADocumentDeleteAsksFirstAndGivesBackTheStockOfItsStoredLines) {
    const qint64 doc = documento(alfa, QDate(2024, 5, 10), 1, {{arroz, "10", "9"}, {feijao, "5", "3"}});
    abre();
    w->CarregaParaAlterar(QString::number(doc));
    // A line another station added is taken back too, though the list does not show it.
    EntradasStore::Item outro;
    outro.produto = feijao;
    outro.quantidade = dec("2");
    outro.valor = dec("3");
    outro.total = dec("6");
    EntradasStore::gravaItem(db, doc, outro, {});

    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão?"), Answer::No);
    // After No the header is still stored.
    w->BtnExcluir->click();
    EXPECT_EQ(notas().size(), 1);
    EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("Exclusão"));

    // A failure in the middle keeps everything.
    db.execute(QStringLiteral("create trigger falha_exclusao before delete on entradas for each row "
                              "signal sqlstate '45000' set message_text = 'falha de teste'"));
    boxes.clear();
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão?"), Answer::Yes);
    w->BtnExcluir->click();
    // The text given by the trigger reaches the user after a blank line. All three lines and both
    // stocks, 5 + 10 = 15 and 0 + 5 + 2 = 7, are as they were, which shows that nothing done
    // before the failure was kept.
    EXPECT_EQ(boxes.last(), QStringLiteral("Erro ao excluir a nota!\n\nfalha de teste"));
    EXPECT_EQ(notas().size(), 1);
    EXPECT_EQ(itens().size(), 3);
    EXPECT_EQ(estoque(arroz), dec("15"));
    EXPECT_EQ(estoque(feijao), dec("7"));
    db.execute(QStringLiteral("drop trigger falha_exclusao"));

    boxes.clear();
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão?"), Answer::Yes);
    w->BtnExcluir->click();
    // The question is the only box: a successful delete is not announced.
    EXPECT_TRUE(boxes.shown().size() == 1u);
    EXPECT_TRUE(notas().empty());
    EXPECT_TRUE(itens().empty());
    // 15 - 10 = 5 for ARROZ. FEIJAO gives back 5 + 2 = 7 and reaches 0, so the line that was added
    // after loading was counted as well.
    EXPECT_EQ(estoque(arroz), dec("5"));
    EXPECT_EQ(estoque(feijao), dec("0"));
    // Only BtnNovo and BtnConsultar are left, since no document is open any more.
    EXPECT_EQ(botoes(), QStringLiteral("100001"));
    EXPECT_FALSE(w->Panel3->isEnabled());
    EXPECT_FALSE(w->Panel4->isEnabled());
    EXPECT_TRUE(w->EdtCodigo->text().isEmpty());
}

// Pays a document, loads it again and tries to pay it a second time. Despite its name, CANCELADA
// is what marks payment here: 0 is open and 1 is paid.
TEST_F(EntradasTest, ADocumentIsPaidOnceAndShowsItsState) {
    // The value of 11 differs from the product's cost of 9, so a total of 110,00 proves that the
    // line's own value is used.
    const qint64 doc = documento(alfa, QDate(2024, 5, 10), 1, {{arroz, "10", "11"}});
    abre();
    w->BtnFinaliza->click(); // no supplier shown: nothing is asked
    EXPECT_TRUE(boxes.shown().empty());

    w->CarregaParaAlterar(QString::number(doc));
    EXPECT_EQ(w->lbStatus->text(), QStringLiteral("EM ABERTO"));
    EXPECT_TRUE(w->lbStatus->styleSheet().contains(QStringLiteral("red")));
    // Nothing in the test chooses a form of payment: the window shows APRAZO for the open document
    // and AVISTA once it is paid.
    EXPECT_EQ(w->CbFPgto->currentText(), QStringLiteral("APRAZO"));
    EXPECT_EQ(w->EdtTotal->text(), QStringLiteral("110,00"));
    EXPECT_EQ(w->EdtNomeFor->text(), QStringLiteral("ALFA DISTRIBUIDORA"));
    EXPECT_TRUE(w->DtVencto->vazia()) << "the stored empty due date";
    boxes.expectQuestion(QStringLiteral("Confirma o pagamento da nota?"), Answer::No);
    w->BtnFinaliza->click();
    EXPECT_EQ(notas().rows[0][u"CANCELADA"].toInt(), 0);
    boxes.expectQuestion(QStringLiteral("Confirma o pagamento da nota?"), Answer::Yes);
    w->BtnFinaliza->click();
    EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("confirmação"));
    EXPECT_EQ(notas().rows[0][u"CANCELADA"].toInt(), 1);
    EXPECT_EQ(notas().rows[0][u"DATA_PGTO"].toDate(), QDate(2024, 5, 10));
    EXPECT_TRUE(w->EdtCodigo->text().isEmpty()) << "the window is cleared";
    EXPECT_FALSE(w->EdtNunNota->isEnabled());
    EXPECT_FALSE(w->DBGrid1->isEnabled());

    // Loaded again the next day: paid, and not paid a second time.
    relogio.set(QDateTime(QDate(2024, 5, 11), QTime(8, 0)));
    boxes.clear();
    w->CarregaParaAlterar(QString::number(doc));
    EXPECT_EQ(w->lbStatus->text(), QStringLiteral("NOTA PAGA"));
    EXPECT_TRUE(w->lbStatus->styleSheet().contains(QStringLiteral("blue")));
    EXPECT_EQ(w->CbFPgto->currentText(), QStringLiteral("AVISTA"));
    // The answer is Yes, so what stops the payment is the document's state and not the user.
    boxes.expectQuestion(QStringLiteral("Confirma o pagamento da nota?"), Answer::Yes);
    w->BtnFinaliza->click();
    EXPECT_EQ(boxes.last(), QStringLiteral("Este registro já foi pago!"));
    EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("aviso"));
    EXPECT_EQ(notas().rows[0][u"DATA_PGTO"].toDate(), QDate(2024, 5, 10));
    // Its header saved again keeps it paid.
    w->BtnGravar->click();
    EXPECT_EQ(notas().rows[0][u"CANCELADA"].toInt(), 1);

    boxes.clear();
    // A different button from BtnFinaliza: it does not pay but ends the entry, confirming with a
    // message and locking the line fields.
    w->btnFinalizar->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Nota salva com sucesso!")});
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Salvo"));
    EXPECT_EQ(boxes.shown()[0].icon, Icon::Warning);
    EXPECT_FALSE(w->Panel4->isEnabled());
    EXPECT_FALSE(w->EdtCodProBarras->isEnabled());
    EXPECT_TRUE(w->BtnConsultar->isEnabled());
}

// Two windows with their own data modules and users take turns: both headers are saved before
// either line. A window that looked up the newest document when saving a line, instead of keeping
// its own code, would put the ARROZ line under the other's header.
TEST_F(EntradasTest, StationsEnteringDocumentsAtOnceKeepTheirLinesApart) {
    TDmDados outraEstacao;
    abre();
    TFrmOutrasEntradas outra(outraEstacao, 8);
    outra.show();
    cabecalho(QStringLiteral("1"), 0, QString::number(alfa));
    outra.EdtNunNota->setText(QStringLiteral("2"));
    outra.CbFPgto->setCurrentIndex(0);
    outra.EdtCodFor->setText(QString::number(beta));
    outra.BtnGravar->click();
    item(QStringLiteral("111"), QStringLiteral("3"), QStringLiteral("9"));
    w->BtnGrava->click();
    // The helpers work on w only, so the fields of the second window are filled in directly.
    outra.EdtCodProBarras->setText(QStringLiteral("222"));
    outra.EdtQuant->setText(QStringLiteral("4"));
    outra.BtnGrava->click();
    ASSERT_NE(w->EdtCodigo->text(), outra.EdtCodigo->text());
    // The join gives one row per line, so two rows with different codes mean one line in each
    // document. The document of w comes first because its header was saved first.
    const Db::ResultSet porNota = db.select(QStringLiteral(
        "select E.COD_OUTRA, E.COD_USU, I.COD_PRO from entradas E join itens_entradas I on I.COD_OUTRA = E.COD_OUTRA "
        "order by E.COD_OUTRA"));
    ASSERT_EQ(porNota.size(), 2);
    EXPECT_EQ(porNota.rows[0][u"COD_OUTRA"].toString(), w->EdtCodigo->text());
    EXPECT_EQ(porNota.rows[0][u"COD_USU"].toInt(), 7);
    EXPECT_EQ(porNota.rows[0][u"COD_PRO"].toInt(), arroz);
    EXPECT_EQ(porNota.rows[1][u"COD_OUTRA"].toString(), outra.EdtCodigo->text());
    EXPECT_EQ(porNota.rows[1][u"COD_USU"].toInt(), 8);
    EXPECT_EQ(porNota.rows[1][u"COD_PRO"].toInt(), feijao);
}

// Runs the search in its modes, checks what each mode enables, then picks a document. Three
// documents can be found; the fourth, whose supplier does not exist, is expected in no list.
TEST_F(EntradasTest, TheSearchListsByModeAndLoadsThePickForChange) {
    const qint64 d1 = documento(alfa, QDate(2024, 5, 8), 10);
    const qint64 d2 = documento(beta, QDate(2024, 5, 10), 20);
    const qint64 d3 = documento(alfa, QDate(2024, 5, 10), 30, {{arroz, "1", "9"}});
    documento(999, QDate(2024, 5, 10), 40); // its supplier is gone
    abre();
    TFrmConsOutrasEntradas dlg(dm, w.get());
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Estoque Lumbra - Consulta Entradas"));
    EXPECT_EQ(dlg.ComboCons->currentIndex(), -1);
    EXPECT_EQ(dlg.EdtDataIni->date(), QDate(2024, 5, 10));
    // Reads the codes in the order shown, so the comparisons with lista check sorting as well as
    // content.
    auto codigos = [&dlg] {
        QStringList s;
        for (int r = 0; r < dlg.modelo->rowCount(); ++r)
            s << dlg.modelo->index(r, 0).data().toString();
        return s;
    };
    auto lista = [](std::initializer_list<qint64> cods) {
        QStringList s;
        for (qint64 c : cods)
            s << QString::number(c);
        return s;
    };
    // With no mode chosen, the search brings every document that has a supplier.
    dlg.BtnOk->click();
    EXPECT_EQ(codigos(), lista({d3, d2, d1})) << "every document, newest first";
    EXPECT_EQ(dlg.modelo->index(0, 3).data().toString(), QStringLiteral("ALFA DISTRIBUIDORA"));

    struct Caso {
        int modo;
        QString texto, fornecedor;
        QDate inicio, fim;
        QStringList esperado; // the list after the search
        QString mensagem;
    };
    // What the unfiltered search left in the list. The first two cases expect it unchanged, so
    // they have to run before a case that replaces the list.
    const QStringList todos = lista({d3, d2, d1});
    const QDate d8(2024, 5, 8), d10(2024, 5, 10);
    // Both ends of the period count: 08/05 to 10/05 finds d1 and d3, and 08/05 to 08/05 finds d1.
    // These lists run from the oldest code up, unlike the unfiltered one. A code such as "abc"
    // finds nothing and says nothing, while a supplier or document number that is no integer is
    // refused with a message. Number 40 exists, but its supplier does not, so the list is empty.
    const Caso casos[] = {
        // A period that ends before it begins is refused in every mode; the list stays.
        {-1, {}, {}, d10, d8, todos, QStringLiteral("A data final não pode ser menor que a data inicial!")},
        {0, QString::number(d2), {}, d10, d8, todos, QStringLiteral("A data final não pode ser menor que a data inicial!")},
        {0, QString(), {}, d10, d10, {}, QStringLiteral("Digite o Código!")},
        {0, QStringLiteral("abc"), {}, d10, d10, {}, QString()},
        {0, QString::number(d2), {}, d10, d10, lista({d2}), QString()},
        {1, {}, QString::number(alfa), d8, d10, lista({d1, d3}), QString()},
        {1, {}, QString::number(alfa), d10, d10, lista({d3}), QString()},
        {1, {}, QStringLiteral("x"), d8, d10, {}, QStringLiteral("O Código do Fornecedor deve ser um número inteiro!")},
        {2, {}, {}, d10, d10, lista({d2, d3}), QString()},
        {2, {}, {}, d8, d8, lista({d1}), QString()},
        {3, QStringLiteral("20"), {}, d10, d10, lista({d2}), QString()},
        {3, QStringLiteral("40"), {}, d10, d10, {}, QString()},
        {3, QStringLiteral("2a"), {}, d10, d10, {}, QStringLiteral("O Nº da Nota deve ser um número inteiro!")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2%3").arg(c.modo).arg(c.texto, c.fornecedor).toStdString());
        boxes.clear();
        // The mode is set before the texts because changing it can empty the code field.
        dlg.ComboCons->setCurrentIndex(c.modo);
        dlg.EdtCod->setText(c.texto);
        dlg.EdtCodFor->setText(c.fornecedor);
        dlg.EdtDataIni->setDate(c.inicio);
        dlg.EdtDataFin->setDate(c.fim);
        dlg.BtnOk->click();
        EXPECT_EQ(codigos(), c.esperado);
        EXPECT_EQ(boxes.texts(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
    }

    // What each mode shows.
    struct Aspecto {
        // What the dialog must look like in one mode. The flag codigo tells which of two fields is
        // visible: the code when true, the supplier when false, never both. GB2 is enabled in
        // modes 1 and 2, whose results depend on the period.
        int modo;
        bool gb3, gb2;
        QString legenda;
        bool codigo;
    };
    const Aspecto aspectos[] = {{0, true, false, QStringLiteral("Código"), true},
                                {1, true, true, QStringLiteral("Fornecedor"), false},
                                {2, false, true, QStringLiteral("Fornecedor"), false},
                                {3, true, false, QStringLiteral("N° DA NOTA"), true}};
    for (const Aspecto& a : aspectos) {
        SCOPED_TRACE(a.modo);
        // Going through -1 makes the next choice a real change, since a combo box reports nothing
        // when its index stays the same. The "5" is there to be wiped by that change.
        dlg.ComboCons->setCurrentIndex(-1);
        dlg.EdtCod->setText(QStringLiteral("5"));
        dlg.ComboCons->setCurrentIndex(a.modo);
        EXPECT_EQ(dlg.GB3->isEnabled(), a.gb3);
        EXPECT_EQ(dlg.GB2->isEnabled(), a.gb2);
        EXPECT_EQ(dlg.GB3->title(), a.legenda);
        EXPECT_EQ(dlg.EdtCod->isVisible(), a.codigo);
        EXPECT_EQ(dlg.EdtCodFor->isVisible(), !a.codigo);
        EXPECT_TRUE(dlg.BtnOk->isEnabled()) << "every mode can search";
        if (a.codigo)
            EXPECT_TRUE(dlg.EdtCod->text().isEmpty());
        else
            EXPECT_EQ(dlg.EdtDataIni->date(), QDate(2024, 5, 10));
    }

    // The supplier search fills the supplier's code and name.
    dlg.ComboCons->setCurrentIndex(1);
    // Registered before the click because the supplier window is handled while the click is still
    // being processed. No row is picked in it: typing BETA and closing is enough for the caller to
    // take over that supplier.
    quandoAbrir([&](QWidget* janela) {
        auto* f = qobject_cast<TFrmConsFornecedor*>(janela);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->Tag, TFrmConsFornecedor::ConsultaEntradas);
        f->EdtCons->setText(QStringLiteral("BETA"));
        f->close();
    });
    dlg.BtnConsFor->click();
    EXPECT_EQ(dlg.EdtCodFor->text(), QString::number(beta));
    EXPECT_EQ(dlg.EdtNomeFor->text(), QStringLiteral("BETA ALIMENTOS"));

    // Esc does not close it; a double-click loads the document into the goods-in window.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    dlg.ComboCons->setCurrentIndex(0);
    dlg.EdtCod->setText(QString::number(d3));
    // Return in the code field searches just as BtnOk does.
    QTest::keyClick(dlg.EdtCod, Qt::Key_Return);
    ASSERT_EQ(codigos(), lista({d3}));
    // The pick goes to w, which was given to the dialog when it was created. It arrives in change
    // mode, with Tag 1 and the header open for editing.
    duploClique(dlg.DBGrid1, 0);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(w->EdtCodigo->text(), QString::number(d3));
    EXPECT_EQ(w->Tag, 1);
    EXPECT_TRUE(w->Panel3->isEnabled());
    EXPECT_TRUE(w->EdtNunNota->isEnabled());
    EXPECT_EQ(w->EdtNunNota->text(), QStringLiteral("30"));
    EXPECT_EQ(grade(2), QStringList{QStringLiteral("ARROZ")});
}

// Opens both windows by key and then by button. The user's code is set on the main window first,
// because the goods-in window has to save its documents under it.
TEST_F(EntradasTest, TheMainWindowOpensSuppliersWithF3AndGoodsInWithF5) {
    TFrmPrincipal principal(dm);
    principal.SpCod_Usuario = 9;
    principal.show();
    QStringList abertas;
    int usuario = 0;
    // Handles either window: it notes the title and, in the goods-in window, also saves a header,
    // since the stored COD_USU is what shows which user was passed on. It must close the window,
    // or the key press or click that opened it would not finish.
    auto fecha = [&](QWidget* janela) {
        ASSERT_TRUE(janela);
        abertas << janela->windowTitle();
        if (auto* e = qobject_cast<TFrmOutrasEntradas*>(janela)) {
            e->EdtNunNota->setText(QStringLiteral("1"));
            e->CbFPgto->setCurrentIndex(0);
            e->EdtCodFor->setText(QString::number(alfa));
            e->BtnGravar->click();
            usuario = static_cast<int>(
                db.select(QStringLiteral("select COD_USU from entradas")).rows.at(0)[u"COD_USU"].toInt());
        }
        janela->close();
    };
    for (Qt::Key tecla : {Qt::Key_F3, Qt::Key_F5}) {
        // The main window is made active again for each key, because the window opened by the
        // previous one has taken the focus. The key goes to the window handle, so it passes
        // through Qt's shortcut handling like a real one.
        principal.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
        quandoAbrir(fecha);
        QTest::keyClick(principal.windowHandle(), tecla);
    }
    quandoAbrir(fecha);
    principal.btn1->click();
    quandoAbrir(fecha);
    principal.SpeedButton2->click();
    // F3 and btn1 open the suppliers, F5 and SpeedButton2 the goods-in window. The titles are
    // noted in the order of opening, so the list also shows that each action opened one window.
    EXPECT_EQ(abertas, QStringList({QStringLiteral("Cadastro de Fornecedor"), QStringLiteral("Entradas no Estoque"),
                                    QStringLiteral("Cadastro de Fornecedor"), QStringLiteral("Entradas no Estoque")}));
    EXPECT_EQ(usuario, 9) << "the document is the logged-in user's";
}

} // namespace
