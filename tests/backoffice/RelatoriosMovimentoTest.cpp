// The goods-in and goods-out reports: the documents and lines each choice of the
// windows lists, in their order, with their totals, as the PDF of the report reads.

#include "BackofficeTestSupport.h"
#include "Clock.h"
#include "EntradasStore.h"
#include "OutrasSaidasStore.h"
#include "ReportTestSupport.h"
#include "ScriptedMessageBoxes.h"
#include "UFrmConsClientes01.h"
#include "UFrmConsFornecedor.h"
#include "UFrmRelEntradas.h"
#include "UFrmRelOutrasSaidas1.h"
#include "UFrmVisualizaRelatorio.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Kordane;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Starts each test from empty goods-in and goods-out tables and offers helpers that store
// documents through the same stores the program uses. Totals and states are thus computed by the
// program's code and not written into the tables by hand.
class RelMovimentoTest : public ::testing::Test {
protected:
    void SetUp() override {
        installShippedTemplates();
        setClock(&relogio);
        // Products and suppliers go as well, so that the documents of a test refer only to what
        // the test itself has inserted.
        for (const char* t : {"itens_entradas", "entradas", "itens_outras_saidas", "outras_saidas", "produto",
                              "fornecedor"})
            db.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        // Client 1 stays in the table; the tests insert their own clients beside it.
        db.execute(QStringLiteral("delete from cliente where COD_CLI <> 1"));
        db.execute(QStringLiteral("delete from empresa"));
        // The trade name FANTASIA_EMP, not RAZAO_EMP, is what the reports are expected to print at
        // the top.
        db.execute(QStringLiteral("insert into empresa (COD_EMP, RAZAO_EMP, FANTASIA_EMP) values (1, 'MERCADINHO', "
                                  "'MERCADINHO SÃO JOÃO')"));
    }
    // relogio dies with the fixture, so the clock must stop pointing at it before the next test.
    void TearDown() override { setClock(nullptr); }
    // RelSaidasTest inherits this function, so the database is built anew after its tests too.
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    // Returns the code the database gave to the new row. Tests compare with the returned code
    // instead of a fixed number, because deleting rows need not restart the numbering.
    int fornecedor(const char* razao) {
        return static_cast<int>(db.execute(QStringLiteral("insert into fornecedor (FJ_FOR, RAZAO_FOR) values ('J', :R)"),
                                           {{"R", QString::fromUtf8(razao)}})
                                    .insertId);
    }
    qint64 cliente(const char* nome) {
        return static_cast<qint64>(
            db.execute(QStringLiteral("insert into cliente (NOME_CLI, COD_CLA, ATIVO_CLI, DATACADASTRO_CLI, "
                                      "IMP_SALDO_PENDENTE_CLI, CONTROLAR_LIMITE) values (:N, 1, 'S', '2024-01-01', 'N', 'N')"),
                       {{"N", QString::fromUtf8(nome)}})
                .insertId);
    }
    // The cost 1 and the sale price 5 play no part in the reports tested here; their values come
    // from the quantity and unit value given on each document line.
    qint64 produto(const char* barra, const char* nome, const char* estoque = "100") {
        return insereProduto(db, {QString::fromLatin1(barra), QString::fromUtf8(nome), "1", "0", "5", estoque});
    }
    // A goods-in document with its lines (product, quantity, unit cost), as the
    // goods-in window stores it.
    qint64 entrada(QDate dia, int forn, int nota, QDate vencimento,
                   std::initializer_list<std::tuple<qint64, const char*, const char*>> linhas) {
        // The header is stored first because the lines need the code that insereNota() returns. An
        // invalid QDate() as vencimento stands for a note without a due date.
        EntradasStore::Nota n;
        n.data = dia;
        n.fornecedor = forn;
        n.numeroNota = nota;
        n.vencimento = vencimento;
        n.usuario = 1;
        const qint64 cod = EntradasStore::insereNota(db, n);
        for (const auto& [pro, quant, valor] : linhas) {
            EntradasStore::Item i;
            i.produto = pro;
            i.quantidade = dec(quant);
            i.valor = dec(valor);
            // The line total comes from the same function for goods in and goods out, so both
            // follow one rounding rule: 1 at 3,5 gives 3,50.
            i.total = OutrasSaidasStore::totalDaLinha(i.quantidade, i.valor);
            EntradasStore::gravaItem(db, cod, i, std::nullopt);
        }
        return cod;
    }
    // Stores one goods-out document and returns its code. Each tuple is a product, a quantity and
    // a unit value; the same product may come twice, which gives two separate lines.
    qint64 saida(QDate dia, qint64 cli, std::initializer_list<std::tuple<qint64, const char*, const char*>> linhas) {
        OutrasSaidasStore store(db);
        const qint64 cod = store.insereDocumento(dia, cli, 1);
        for (const auto& [pro, quant, valor] : linhas) {
            OutrasSaidasStore::Linha l;
            l.produto = pro;
            l.quantidade = dec(quant);
            l.valor = dec(valor);
            l.total = OutrasSaidasStore::totalDaLinha(l.quantidade, l.valor);
            store.gravaItem(cod, l, 0);
        }
        return cod;
    }

    // Goods in: ALFA's notes 9101 (paid, due 20/05) and 9103 (open, due 30/05), BETA's
    // 9102 (open, without a due date, with a line of a product deleted since), and
    // 9104 of a supplier deleted since.
    void documentosDeEntrada() {
        const int alfa = fornecedor("ALFA DISTRIBUIDORA"), beta = fornecedor("BETA ALIMENTOS"),
                  gama = fornecedor("GAMA");
        // Kept for the tests, which need the code as text for the supplier field and for the
        // printed row.
        alfaCod = alfa;
        const qint64 arroz = produto("7890000000011", "ARROZ 5KG"), feijao = produto("7890000000028", "FEIJÃO 1KG"),
                     sumido = produto("7890000000035", "PRODUTO EXCLUIDO");
        // Worth 2 x 5 + 1 x 3,5 = 13,50. It stands alone on 10/05, which lets a test pick out a
        // single document by its date.
        const qint64 d1 = entrada(QDate(2024, 5, 10), alfa, 9101, QDate(2024, 5, 20),
                                  {{arroz, "2", "5"}, {feijao, "1", "3,5"}});
        // The one payment made here. The other notes stay open, which is what the payment filter
        // tells apart.
        EntradasStore::pagaNota(db, d1, QDate(2024, 5, 10));
        // Worth 1 x 5 + 2 x 1 = 7,00. The second line loses its product below: the document keeps
        // its 7,00, while the report of lines shows 5,00 of it.
        entrada(QDate(2024, 5, 11), beta, 9102, QDate(), {{arroz, "1", "5"}, {sumido, "2", "1"}});
        entrada(QDate(2024, 5, 12), alfa, 9103, QDate(2024, 5, 30), {{feijao, "4", "3,5"}});
        // Dated inside the period on purpose, so that only the missing supplier can keep it out of
        // the list. Counted in, it would raise the total of the period from 34,50 to 35,50.
        entrada(QDate(2024, 5, 11), gama, 9104, QDate(), {{arroz, "1", "1"}});
        // Deleted after the documents are stored, so that their lines and headers are left
        // pointing at rows that no longer exist.
        db.execute(QStringLiteral("delete from produto where COD_PRO = :C"), {{"C", sumido}});
        db.execute(QStringLiteral("delete from fornecedor where COD_FOR = :C"), {{"C", gama}});
    }

    RaizDeTeste raiz;
    // The windows open with this day as start and end of the period, and the goods-in report
    // prints it as "12 maio 2024" whatever period is asked for.
    FixedClock relogio{QDateTime(QDate(2024, 5, 12), QTime(9, 30))};
    Db::Connection db{TestDatabase::settings()};
    ScriptedMessageBoxes boxes;
    // Stays 0 until documentosDeEntrada() has run.
    int alfaCod = 0;
};

// Runs one window through a table of choices without reopening it, so each case also shows that
// nothing of the previous choice remains in the result.
TEST_F(RelMovimentoTest, GoodsInDocumentsOfThePeriodSupplierAndPaymentState) {
    documentosDeEntrada();
    TDmDados dm;
    TFrmRelEntradas f(dm);
    f.show();
    EXPECT_EQ(f.EdtDataIni->date(), QDate(2024, 5, 12));
    EXPECT_EQ(f.EdtDataFin->date(), QDate(2024, 5, 12));
    EXPECT_TRUE(f.CheckFor->isChecked());
    EXPECT_FALSE(f.EdtCodFor->isEnabled());
    EXPECT_EQ(f.ComboBox1->currentText(), QStringLiteral("TODOS"));

    struct Caso {
        const char* nome;
        QDate inicio, fim;
        QString fornecedor; // empty: "Todos os Fornecedores"; "-": unticked, no code
        // The index in ComboBox1: 0 lists all documents, 1 the open ones, 2 the paid ones.
        int pagamento;
        QStringList notas;
        const char* total;
    };
    const QDate d10(2024, 5, 10), d11(2024, 5, 11), d12(2024, 5, 12);
    const QString alfa = QString::number(alfaCod);
    // The totals come from 9101 = 13,50, 9102 = 7,00 and 9103 = 4 x 3,5 = 14,00. All three give
    // 34,50, the open ones 21,00, and ALFA's two 27,50. A period that starts after its end, or a
    // missing supplier code, gives an empty report with 0,00 and no message.
    const Caso casos[] = {
        {"every document of the period", d10, d12, {}, 0, {"9101", "9102", "9103"}, "34,50"},
        {"one day", d11, d11, {}, 0, {"9102"}, "7,00"},
        {"open ones", d10, d12, {}, 1, {"9102", "9103"}, "21,00"},
        {"paid ones", d10, d12, {}, 2, {"9101"}, "13,50"},
        {"one supplier", d10, d12, alfa, 0, {"9101", "9103"}, "27,50"},
        {"one supplier, paid", d10, d12, alfa, 2, {"9101"}, "13,50"},
        {"no supplier code", d10, d12, QStringLiteral("-"), 0, {}, "0,00"},
        {"start after end", d12, d10, {}, 0, {}, "0,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        f.EdtDataIni->setDate(c.inicio);
        f.EdtDataFin->setDate(c.fim);
        f.CheckFor->setChecked(c.fornecedor.isEmpty());
        // setChecked() does not emit clicked(), so the handler is called directly to bring the
        // supplier fields into line with the box.
        f.CheckForClick();
        // For "-" nothing is written. The case before it used ALFA's code, so it passes only if
        // CheckForClick() has left the field empty.
        if (c.fornecedor != QStringLiteral("-"))
            f.EdtCodFor->setText(c.fornecedor);
        f.ComboBox1->setCurrentIndex(c.pagamento);
        RecordingReports reports;
        f.BtnVis->click();
        ASSERT_EQ(reports.runs.size(), 1u);
        EXPECT_EQ(reports.runs[0].templatePath, templateInInstallFolder(QStringLiteral("RelEntradas.fr3")));
        EXPECT_EQ(reports.runs[0].exports, ReportExports(ReportExport::None));
        const QString pdf = reports.runs[0].text();
        EXPECT_TRUE(emOrdem(pdf, {QStringLiteral("MERCADINHO SÃO JOÃO"), QStringLiteral("12 maio 2024")}));
        // The notes must come in this order and the grand total after them. With no notes, the
        // total line alone is expected.
        QStringList esperado = c.notas;
        esperado << QStringLiteral("Total Geral") << QString::fromLatin1(c.total);
        EXPECT_TRUE(emOrdem(pdf, esperado));
        // emOrdem() looks for what must be there; this loop makes sure that the notes outside the
        // case are absent.
        for (const char* n : {"9101", "9102", "9103"}) {
            if (!c.notas.contains(QString::fromLatin1(n))) {
                EXPECT_THAT(pdf.toStdString(), Not(HasSubstr(n)));
            }
        }
        EXPECT_THAT(pdf.toStdString(), Not(HasSubstr("9104"))) << "its supplier was deleted";
        EXPECT_THAT(pdf.toStdString(), Not(HasSubstr("1899"))) << "no due date prints none";
    }

    // One document's row in full: supplier, due date, note, state and value.
    f.EdtDataIni->setDate(d10);
    // With both ends on 10/05 the report holds note 9101 alone, so the values found belong to that
    // row.
    f.EdtDataFin->setDate(d10);
    f.CheckFor->setChecked(true);
    f.CheckForClick();
    f.ComboBox1->setCurrentIndex(0);
    RecordingReports reports;
    f.BtnVis->click();
    ASSERT_EQ(reports.runs.size(), 1u);
    EXPECT_TRUE(emOrdem(reports.runs[0].text(),
                        {QStringLiteral("Código:"), alfa, QStringLiteral("Razão Social:"),
                         QStringLiteral("ALFA DISTRIBUIDORA"), QStringLiteral("Data"), QStringLiteral("20/05/2024"),
                         QStringLiteral("Nota Fiscal"), QStringLiteral("9101"), QStringLiteral("Status"),
                         QStringLiteral("NOTA PAGA"), QStringLiteral("Valor"), QStringLiteral("13,50")}));
    // Covers the whole test, including the empty supplier code and the reversed period.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(RelMovimentoTest, GoodsInLinesLeaveOutTheLinesOfDeletedProducts) {
    documentosDeEntrada();
    TDmDados dm;
    TFrmRelEntradas f(dm);
    f.show();
    // The end of the period stays at the clock's date, 12/05, so the three days with documents are
    // covered.
    f.EdtDataIni->setDate(QDate(2024, 5, 10));
    RecordingReports reports;
    f.BitBtn1->click();
    ASSERT_EQ(reports.runs.size(), 1u);
    EXPECT_EQ(reports.runs[0].templatePath, templateInInstallFolder(QStringLiteral("RelEntradasItens.fr3")));
    const QString pdf = reports.runs[0].text();
    // Quantities print with three decimals and money with two. The lines add up to 10,00 + 3,50 +
    // 5,00 + 14,00 = 32,50, which is 2,00 less than the 34,50 of the document list: the line of
    // the deleted product.
    EXPECT_TRUE(emOrdem(pdf, {QStringLiteral("Cód Barras"), QStringLiteral("Descrição"), QStringLiteral("Quantidade"),
                              QStringLiteral("Preço de Compra"), QStringLiteral("Total"),
                              // 9101: rice and beans; 9102: rice; 9103: beans
                              QStringLiteral("9101"), QStringLiteral("7890000000011"), QStringLiteral("ARROZ 5KG"),
                              QStringLiteral("2,000"), QStringLiteral("5,00"), QStringLiteral("10,00"),
                              QStringLiteral("FEIJÃO 1KG"), QStringLiteral("3,50"), QStringLiteral("9102"),
                              QStringLiteral("ARROZ 5KG"), QStringLiteral("9103"), QStringLiteral("FEIJÃO 1KG"),
                              QStringLiteral("14,00"), QStringLiteral("Total Geral"), QStringLiteral("32,50")}));
    EXPECT_THAT(pdf.toStdString(), Not(HasSubstr("PRODUTO EXCLUIDO")));
    // The document list still counts that line in its document's value.
    f.BtnVis->click();
    // The same recorder goes on counting, so this preview is element 1 and the empty one further
    // down element 2.
    ASSERT_EQ(reports.runs.size(), 2u);
    EXPECT_TRUE(emOrdem(reports.runs[1].text(), {QStringLiteral("9102"), QStringLiteral("7,00")}));

    // Nothing in the period: the titles and headers print all the same.
    f.EdtDataIni->setDate(QDate(2024, 6, 1));
    f.EdtDataFin->setDate(QDate(2024, 6, 1));
    f.BitBtn1->click();
    ASSERT_EQ(reports.runs.size(), 3u);
    EXPECT_EQ(reports.runs[2].pages(), 1);
    EXPECT_TRUE(emOrdem(reports.runs[2].text(), {QStringLiteral("Relatório de Entradas no Estoque"),
                                                 QStringLiteral("Cód Barras"), QStringLiteral("Total Geral"),
                                                 QStringLiteral("0,00")}));
}

// Follows the supplier field through both ways of filling it, then through ticking the box again,
// moving with the keyboard and closing.
TEST_F(RelMovimentoTest, GoodsInSupplierIsTypedOrPicked) {
    const int alfa = fornecedor("ALFA DISTRIBUIDORA");
    const int beta = fornecedor("BETA ALIMENTOS");
    TDmDados dm;
    TFrmRelEntradas f(dm);
    f.show();
    EXPECT_EQ(f.focusWidget(), f.EdtDataIni);
    EXPECT_EQ(f.BtnConsFor->toolTip(), QStringLiteral("Consultar Fornecedor"));
    // click() is used here because it toggles the box and emits clicked(), as a user's click does.
    f.CheckFor->click();
    EXPECT_TRUE(f.EdtCodFor->isEnabled());
    EXPECT_TRUE(f.BtnConsFor->isEnabled());
    EXPECT_EQ(f.focusWidget(), f.EdtCodFor);
    struct Caso {
        QString codigo, nome;
    };
    // The code beta + 100 lies well beyond the two suppliers inserted, so it exists nowhere.
    // Letters and an empty field must give the same text as an unknown code, not an error.
    const Caso casos[] = {
        {QString::number(alfa), QStringLiteral("ALFA DISTRIBUIDORA")},
        {QString::number(beta + 100), TFrmRelEntradas::kNenhumEncontrado},
        {QStringLiteral("abc"), TFrmRelEntradas::kNenhumEncontrado},
        {QString(), TFrmRelEntradas::kNenhumEncontrado},
    };
    for (const Caso& c : casos) {
        // Emptied first, because typing would otherwise add to the code of the previous case.
        f.EdtCodFor->clear();
        digita(f.EdtCodFor, c.codigo);
        // The name field is an upper-case one.
        EXPECT_EQ(f.EdtNomeFor->text(), c.nome.toUpper()) << c.codigo.toStdString();
    }

    // The supplier search (caller number 3) writes code and name.
    quandoAbrir([&](QWidget* janela) {
        // This runs when the search window opens, which is why it is registered before the button
        // is clicked. The cast also checks that the button opens the right kind of window.
        auto* consulta = qobject_cast<TFrmConsFornecedor*>(janela);
        ASSERT_TRUE(consulta);
        // The tag tells the search which window called it, and so where the chosen supplier has to
        // be written.
        EXPECT_EQ(consulta->Tag, TFrmConsFornecedor::RelatorioEntradas);
        consulta->EdtCons->setText(QStringLiteral("BETA"));
        consulta->DBGridDblClick();
        // Closes the search only if choosing the row has not done so already.
        if (consulta->isVisible())
            consulta->close();
    });
    f.BtnConsFor->click();
    EXPECT_EQ(f.EdtCodFor->text(), QString::number(beta));
    EXPECT_EQ(f.EdtNomeFor->text(), QStringLiteral("BETA ALIMENTOS"));

    // Ticked again: code and name emptied and disabled.
    f.CheckFor->click();
    // Both fields must be empty, so that a supplier chosen earlier is not left in view beside "all
    // suppliers".
    EXPECT_TRUE(f.EdtCodFor->text().isEmpty());
    EXPECT_TRUE(f.EdtNomeFor->text().isEmpty());
    EXPECT_FALSE(f.BtnConsFor->isEnabled());

    // Enter moves on; Esc closes the window.
    f.EdtDataIni->setFocus();
    QTest::keyClick(f.EdtDataIni, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.EdtDataFin);
    QTest::keyClick(f.EdtDataFin, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    // Closing the window has to close its query too.
    EXPECT_FALSE(f.Q_RelEntradas->isActive());
}

// Adds goods-out documents to the fixture above. The helpers and the clock are inherited, and so
// are the tables emptied at the start.
class RelSaidasTest : public RelMovimentoTest {
protected:
    // ANA's documents A (10/05: rice on two lines and beans) and C (11/05: rice),
    // BRUNO's B (11/05: beans), and D (11/05) of a client deleted since.
    void SetUp() override {
        // Has to come first: it empties the tables that the lines below fill.
        RelMovimentoTest::SetUp();
        ana = cliente("ANA SILVA");
        bruno = cliente("BRUNO");
        const qint64 carla = cliente("CARLA");
        arroz = produto("7890000000011", "ARROZ 5KG");
        feijao = produto("7890000000028", "FEIJÃO 1KG");
        // Worth 2 x 5 + 3 x 5 + 1 x 4 = 29,00. Rice comes on two lines so that a test can see them
        // merged into one.
        a = saida(QDate(2024, 5, 10), ana, {{arroz, "2", "5"}, {arroz, "3", "5"}, {feijao, "1", "4"}});
        // Worth 8,00, and the document after it 5,00, so the three together make 42,00.
        b = saida(QDate(2024, 5, 11), bruno, {{feijao, "2", "4"}});
        c = saida(QDate(2024, 5, 11), ana, {{arroz, "1", "5"}});
        // Its 45,00 would stand out in any total of 11/05 if the document of the deleted client
        // were counted.
        saida(QDate(2024, 5, 11), carla, {{arroz, "9", "5"}});
        db.execute(QStringLiteral("delete from cliente where COD_CLI = :C"), {{"C", carla}});
    }
    qint64 ana = 0, bruno = 0, arroz = 0, feijao = 0, a = 0, b = 0, c = 0;
};

// Covers the periods that give several documents or none. In both cases the report shows documents
// and a grand total but no product lines.
TEST_F(RelSaidasTest, DocumentsOfThePeriodAndClientWithTheirTotal) {
    TDmDados dm;
    TFrmRelOutrasSaidas f(dm);
    f.show();
    EXPECT_TRUE(f.CheckCliente->isChecked());
    EXPECT_FALSE(f.EdtCodCli->isEnabled());
    EXPECT_FALSE(f.BtnConsCli->isEnabled());
    EXPECT_EQ(f.EdtDataIni->date(), QDate(2024, 5, 12));
    EXPECT_EQ(f.BtnConsCli->toolTip(), QStringLiteral("Consultar Cliente"));

    struct Caso {
        const char* nome;
        QDate inicio, fim;
        // The tests' own clients have nonzero codes from the database, so 0 is free to mean that
        // no client is chosen.
        qint64 cliente; // 0: "Todos os Clientes"
        std::vector<qint64> documentos;
        const char* total; // nullptr: no footer (one document)
    };
    const QDate d10(2024, 5, 10), d11(2024, 5, 11), d12(2024, 5, 12);
    // From 29,00 for a, 8,00 for b and 5,00 for c: 11/05 alone gives 13,00, and ANA's two
    // documents 34,00. BRUNO has a document, but not on 10/05, so his case checks that client and
    // period apply together.
    const Caso casos[] = {
        {"every client", d10, d11, 0, {a, b, c}, "42,00"},
        {"one day, every client", d11, d11, 0, {b, c}, "13,00"},
        {"one client", d10, d11, ana, {a, c}, "34,00"},
        {"nothing", d12, d12, 0, {}, "0,00"},
        {"a client without documents then", d10, d10, bruno, {}, "0,00"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        f.EdtDataIni->setDate(k.inicio);
        f.EdtDataFin->setDate(k.fim);
        f.CheckCliente->setChecked(k.cliente == 0);
        // As in the goods-in test, setChecked() does not emit clicked(), so the handler is called
        // directly.
        f.CheckClienteClick();
        if (k.cliente)
            f.EdtCodCli->setText(QString::number(k.cliente));
        RecordingReports reports;
        f.BtnVis->click();
        ASSERT_EQ(reports.runs.size(), 1u);
        EXPECT_EQ(reports.runs[0].templatePath, templateInInstallFolder(QStringLiteral("RelSaidas.fr3")));
        const QString pdf = reports.runs[0].text();
        QStringList esperado{QStringLiteral("MERCADINHO SÃO JOÃO"), QStringLiteral("Relatório e Outras Saídas")};
        // Each code is looked for behind its own label, so that a number printed elsewhere is less
        // likely to be taken for it.
        for (qint64 d : k.documentos)
            esperado << QStringLiteral("Cód Saida:") << QString::number(d);
        esperado << QStringLiteral("Total Geral") << QString::fromLatin1(k.total);
        EXPECT_TRUE(emOrdem(pdf, esperado));
        EXPECT_THAT(pdf.toStdString(), Not(HasSubstr("CARLA")));
        EXPECT_THAT(pdf.toStdString(), Not(HasSubstr("Cod Produto"))) << "lines only for exactly one document";
        // The lines are not even loaded, so their absence from the page is not just a matter of
        // the template.
        EXPECT_EQ(f.Item_Saida->recordCount(), 0);
        // Compares the amount held by the query itself, so that a wrong sum and a wrong print
        // format can be told apart.
        EXPECT_EQ(f.Total->field(u"Total").toMoney(), dec(k.total)) << "the footer's total covers the list";
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// A period or client that leaves exactly one document changes the report: the lines appear and the
// grand total goes.
TEST_F(RelSaidasTest, OneDocumentShowsItsLinesOnePerProduct) {
    TDmDados dm;
    TFrmRelOutrasSaidas f(dm);
    f.show();
    f.EdtDataIni->setDate(QDate(2024, 5, 10));
    f.EdtDataFin->setDate(QDate(2024, 5, 10));
    RecordingReports reports;
    f.BtnVis->click();
    ASSERT_EQ(reports.runs.size(), 1u);
    const QString pdf = reports.runs[0].text();
    // The two rice lines, 2 and 3 at 5,00, appear as one row of 25,00; with 4,00 for the beans
    // this makes the 29,00 printed above them.
    EXPECT_TRUE(emOrdem(pdf, {QStringLiteral("Cód Cliente:"), QString::number(ana), QStringLiteral("Nome Cliente:"),
                              QStringLiteral("ANA SILVA"), QStringLiteral("Data"), QStringLiteral("10/05/2024"),
                              QStringLiteral("Cód Saida:"), QString::number(a), QStringLiteral("Valor Total"),
                              QStringLiteral("29,00"), QStringLiteral("Cod Produto"), QStringLiteral("Descrição"),
                              QStringLiteral("Valor Unit"), QStringLiteral("Total"), QString::number(arroz),
                              QStringLiteral("ARROZ 5KG"), QStringLiteral("5,00"), QStringLiteral("25,00"),
                              QString::number(feijao), QStringLiteral("FEIJÃO 1KG"), QStringLiteral("4,00")}));
    EXPECT_THAT(pdf.toStdString(), Not(HasSubstr("Total Geral"))) << "no footer for one document";
    // Three lines were stored and two rows are expected, one per product. Fatal, because row 0 is
    // read next.
    ASSERT_EQ(f.Item_Saida->recordCount(), 2);
    EXPECT_EQ(f.Item_Saida->row(0)[u"QUANTIDADE"].toMoney(), dec("5"));
    EXPECT_EQ(f.Item_Saida->row(0)[u"TOTAL"].toMoney(), dec("25"));

    // BRUNO, picked through the second client search (caller number 2).
    f.EdtDataFin->setDate(QDate(2024, 5, 11));
    // The period now holds three documents, so only the choice of client can bring the report back
    // to a single one.
    f.CheckCliente->click();
    EXPECT_EQ(f.focusWidget(), f.EdtCodCli);
    quandoAbrir([&](QWidget* janela) {
        auto* consulta = qobject_cast<TFrmConsClientes01*>(janela);
        ASSERT_TRUE(consulta);
        EXPECT_EQ(consulta->Tag, TFrmConsClientes01::RelatorioOutrasSaidas);
        // Looked up by its text, so the test does not depend on the position of the entry in the
        // list.
        consulta->ComboCons->setCurrentIndex(consulta->ComboCons->findText(QStringLiteral("NOME")));
        consulta->EdtCons->setText(QStringLiteral("BRU"));
        // Runs the search; the double click after it takes the row found.
        consulta->BtnOKClick();
        consulta->DBGridDblClick();
        if (consulta->isVisible())
            consulta->close();
    });
    f.BtnConsCli->click();
    EXPECT_EQ(f.EdtCodCli->text(), QString::number(bruno));
    EXPECT_EQ(f.EdtNomeCli->text(), QStringLiteral("BRUNO"));
    f.BtnVis->click();
    ASSERT_EQ(reports.runs.size(), 2u);
    // BRUNO's one document is worth 2 x 4 = 8,00, and the product lines are back.
    EXPECT_TRUE(emOrdem(reports.runs[1].text(), {QStringLiteral("BRUNO"), QString::number(b),
                                                 QStringLiteral("Cod Produto"), QStringLiteral("FEIJÃO 1KG"),
                                                 QStringLiteral("8,00")}));
    f.BtnSair->click();
    EXPECT_FALSE(f.isVisible());
    // Both queries, documents and lines, have to be closed together with the window.
    EXPECT_FALSE(f.QRelOS->isActive());
    EXPECT_FALSE(f.Item_Saida->isActive());
}

// The two windows and their previews at the shop's two screen sizes.
TEST_F(RelSaidasTest, AsTheUserSeesThem) {
    // SetUp() has stored goods-out documents only; the goods-in window needs its own.
    documentosDeEntrada();
    TDmDados dm;
    const QString pasta = qEnvironmentVariable("ORVIA_SCREENSHOTS");
    TFrmRelEntradas entradas(dm);
    TFrmRelOutrasSaidas saidas(dm);
    entradas.show();
    saidas.show();
    // Only the start is moved. The end stays at 12/05, so both windows cover several documents.
    entradas.EdtDataIni->setDate(QDate(2024, 5, 10));
    saidas.EdtDataIni->setDate(QDate(2024, 5, 10));
    // The casts give the two windows one common type, which the braced list needs.
    for (QDialog* janela : {static_cast<QDialog*>(&entradas), static_cast<QDialog*>(&saidas)}) {
        const QImage shot = janela->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        if (!pasta.isEmpty())
            shot.save(QStringLiteral("%1/%2.png").arg(pasta, janela->objectName()));
    }
    // Each preview looked at while its window's queries hold its rows, as the modal
    // preview is.
    RecordingReports reports;
    // Clicks a preview button and opens the newest recorded document at both sizes. The recorder
    // is shared by the calls, hence back() and not a fixed index. A failed ASSERT leaves this
    // lambda only, and the calls after it still run.
    auto mostra = [&](QPushButton* botao, const char* nome) {
        botao->click();
        ASSERT_FALSE(reports.runs.empty());
        for (const QSize tamanho : {QSize(1024, 768), QSize(1366, 768)}) {
            TFrmVisualizaRelatorio v(reports.runs.back().document, ReportExport::None);
            v.resize(tamanho);
            v.show();
            QApplication::processEvents();
            ASSERT_FALSE(v.Pagina->pixmap().isNull());
            if (!pasta.isEmpty())
                v.grab().save(QStringLiteral("%1/%2-%3.png").arg(pasta, QString::fromLatin1(nome)).arg(tamanho.width()));
        }
    };
    mostra(entradas.BtnVis, "rel-entradas");
    mostra(entradas.BitBtn1, "rel-entradas-itens");
    mostra(saidas.BtnVis, "rel-saidas");
    // With the period cut to 10/05 one document is left, so the same button now gives the form
    // with product lines, saved under a name of its own.
    saidas.EdtDataFin->setDate(QDate(2024, 5, 10));
    mostra(saidas.BtnVis, "rel-saidas-um-documento");
}

} // namespace
