// The till closing: the twelve sums of a user's day, the balance, the per-method
// summary, the closing window, and the closing history (closing a past till, the A4
// report and the text summary on the receipt printer).
//
// The day of the fixture has sales of every payment method (discounts, one of them
// NULL, card fees of four decimals, a surcharge included in its total, a method
// without its row), credit settlements and withdrawals as their windows write them,
// expenses from the till and not, goods in and out paid that day through their
// stores, and the same kinds of rows of another user and of the days around it.

#include "BackofficeTestSupport.h"
#include "Clock.h"
#include "EntradasStore.h"
#include "FechamentoCaixa.h"
#include "HistoricoFechamentoU.h"
#include "ModeloDataset.h"
#include "OutrasSaidasStore.h"
#include "Passwords.h"
#include "RecordingPrinter.h"
#include "ReportTestSupport.h"
#include "ScriptedMessageBoxes.h"
#include "UFechamento.h"
#include "Udm.h"
#include "untImpressao.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Kordane;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The till's day, with the fixture's other dates counted from it: the day before, the day after,
// and five days earlier for goods documents. Tests pass their own clock or closing time, so the
// real date of the run does not matter.
const QDate kDia(2026, 3, 10);

// Gives the ISO form, such as 2026-03-10, which the credit and expense inserts bind as text, while
// sales and tills bind the QDate itself.
QString texto(QDate d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
// A null pointer stands for SQL NULL, so a sale can be written with no discount at all, which is a
// different case from a discount of "0".
Db::Value valorOuNulo(const char* v) { return v ? Db::Value(dec(v)) : Db::Value(); }

// What the till row of ANA on kDia holds once closed, by column.
struct Coluna {
    // A column name of `caixa`, also printed when a comparison fails so that the wrong total can
    // be identified.
    const char* nome;
    // A decimal-comma figure parsed by dec() and compared as money, so "485,1" and 485,10 are the
    // same value.
    const char* valor;
};
// Shared by the direct closing, the closing window and the history window, so the three paths are
// held to the same figures. Changing a movement in movimentos() means working these out again. The
// card fee shows that rounding comes after the sum: rounding each 1,2345 first would give 1,23 +
// 1,23 = 2,46 instead of 2,47.
const Coluna kFechado[] = {
    {"VL_FECHAMENTO", "495,35"}, // 485,10 of sales + 10,25 of discounts (the NULL one as 0)
    {"VL_VENDAS", "485,1"},
    {"TAXACARTAO", "2,47"},      // 1,2345 + 1,2345 = 2,469
    {"DESCONTOS", "10,25"},
    {"ENTRADAS", "5"},
    {"RETIRADAS", "113,2"},      // 3 + 20 + 30,20 + 60
    {"SANGRIAS", "30,2"},
    {"CONTAS_PAGAS", "63"},      // 60 + 3
    {"CONTAS_RECEBIDAS", "77,35"}, // 25 + 52,35
    {"DESPESAS", "20"},
    {"SALDO", "169,25"},         // 200,10 + 5 + 52,35 + 25 - 20 - 30,20 - 3 - 60
    {"VL_ABERTURA", "100"},      // left as it was
};

// Builds two users with their tills and a day of movements before each test. Sales are tied to a
// seller code (5 or 6) while the other movements carry the user's id, so a closing needs both, and
// the fixture keeps them different on purpose of the checks. The window fixtures below derive from
// this one and reuse its data and its row checks.
class CaixaDoDia : public ::testing::Test {
protected:
    // The tables are emptied first because rows of the previous test would enter the sums. Users
    // come before their tills, and both before movimentos(), which uses the ids stored here. The
    // tills start open, and ANA's till of the day before shows whether a closing reaches beyond
    // its own day.
    void SetUp() override {
        for (const char* t : {"vendas", "contasrecebidas", "despesas", "caixa", "usuario", "entradas", "itens_entradas",
                              "outras_saidas", "itens_outras_saidas", "produto", "fornecedor", "unidade_medida"})
            db.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        db.execute(QStringLiteral("insert into unidade_medida (CODIGO, DESCRICAO) values (1, 'UN')"));
        ana = usuario("ANA", "1234", 5);
        bia = usuario("BIA", "9999", 6);
        caixaAna = caixa(ana, kDia, "100", "A");
        caixaBia = caixa(bia, kDia, "50", "A");
        caixaAnaOntem = caixa(ana, kDia.addDays(-1), "80", "A");
        movimentos();
    }
    // The window tests install a clock that is a member of the fixture. It is taken out here,
    // before the fixture is destroyed, or the global clock would point at a dead object.
    void TearDown() override { setClock(nullptr); }
    // SetUp empties shared tables and the tests also alter company and printer rows, so the
    // database is built anew before other suites use it. Derived fixtures inherit this and run it
    // for their own suites too.
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    // Returns the new user's id. The seller code is a separate number: ANA sells as 5, whatever id
    // the database gives her.
    qint64 usuario(const char* nome, const char* senha, int vendedor) {
        return insereUsuario(db, QString::fromLatin1(nome), QString::fromLatin1(senha), QStringLiteral("N"), vendedor);
    }
    // As the point of sale opens a till.
    qint64 caixa(qint64 usuario, QDate dia, const char* abertura, const char* status) {
        // SALDO starts equal to the opening amount. The totals and the closing date are not named
        // here, and outrosIntactos() relies on VL_VENDAS and DATA_FECHAMENTO being NULL until a
        // closing writes them.
        return static_cast<qint64>(
            db.execute(QStringLiteral("INSERT INTO CAIXA(COD_USU,DATA_ABERTURA,HORA_ABERTURA,VL_ABERTURA,SALDO,STATUS)\n"
                                      "VALUES(:cod,:dt,:hr,:vl,:sd,:st)"),
                       {{"cod", usuario},
                        {"dt", dia},
                        {"hr", QTime(8, 0)},
                        {"vl", dec(abertura)},
                        {"sd", dec(abertura)},
                        {"st", QString::fromLatin1(status)}})
                .insertId);
    }
    void venda(int vendedor, int forma, const char* total, const char* desconto, const char* taxa, QDate dia) {
        // Sale codes come from a counter that starts at 0 with each test's new fixture object,
        // which works because SetUp has emptied the table. Total, discount and fee each accept a
        // null pointer for NULL.
        db.execute(QStringLiteral("insert into vendas (COD_VENDAS, COD_VENDEDOR, COD_FPGTO, TOTAL, DATA, HORA, DESCONTO, "
                                  "COD_CLIENTE, TAXACARTAO) values (:C, :V, :F, :T, :D, '10:00:00', :DE, 1, :TX)"),
                   {{"C", ++venda_},
                    {"V", vendedor},
                    {"F", forma},
                    {"T", valorOuNulo(total)},
                    {"D", dia},
                    {"DE", valorOuNulo(desconto)},
                    {"TX", valorOuNulo(taxa)}});
    }
    // A credit settlement, as the credit control writes it.
    void recebimento(qint64 usuario, const char* nome, const char* valor, QDate dia) {
        // Settlements and withdrawals share the table `contasrecebidas` and differ by the column
        // they fill: contaRecebida here, Sangria below. A sum therefore has to read its own column
        // across rows that were written for something else.
        db.execute(QStringLiteral("INSERT INTO contasrecebidas (usuario, idUsuario, contaRecebida, data) VALUES (:NOME, "
                                  ":USUARIO, :VALOR, :DIA)"),
                   {{"NOME", QString::fromLatin1(nome)}, {"USUARIO", usuario}, {"VALOR", dec(valor)}, {"DIA", texto(dia)}});
    }
    // A withdrawal, as the withdrawals window writes it.
    void sangria(qint64 usuario, const char* nome, const char* valor, QDate dia) {
        // Fills Sangria and leaves contaRecebida unset, so this row must add to the withdrawals
        // and nothing to the settlements.
        db.execute(QStringLiteral("insert into contasrecebidas (usuario, idUsuario, Sangria, data) values (:N, :U, :V, :D)"),
                   {{"N", QString::fromLatin1(nome)}, {"U", usuario}, {"V", dec(valor)}, {"D", texto(dia)}});
    }
    // An expense, as the expenses window writes it.
    void despesa(qint64 usuario, const char* valor, int retirado, QDate dia) {
        // `retirado` decides whether the expense touches the till: 1 means paid out of it and
        // counted, 0 means left out of DESPESAS. The expense date and the payment date are the
        // same day.
        db.execute(QStringLiteral("insert into despesas (Cod_usu, Descricao, Tipo, valor, FormaPgto, data, RetiradoCaixa, "
                                  "Fornecedor, dataPagamento) values (:U, 'LUZ', 'CONTAS', :V, 'DINHEIRO', :D, :R, '', :D)"),
                   {{"U", usuario}, {"V", dec(valor)}, {"D", texto(dia)}, {"R", retirado}});
    }
    // A goods-out document of the user with one line, paid on `pago` (invalid: open).
    void saida(qint64 usuario, const char* total, QDate pago) {
        // The document is dated five days before kDia and paid later, so a sum that went by the
        // document's date instead of its payment date would miss it.
        OutrasSaidasStore store(db);
        const qint64 doc = store.insereDocumento(kDia.addDays(-5), 1, usuario);
        OutrasSaidasStore::Linha l;
        l.produto = produto_;
        l.quantidade = dec("1");
        l.valor = dec(total);
        l.total = dec(total);
        l.grupo = 1;
        store.gravaItem(doc, l, 0);
        if (pago.isValid()) {
            // A failed ASSERT leaves this helper but not the test that called it; the test goes on
            // and is still reported as failed.
            ASSERT_EQ(store.registraPagamento(doc, pago), OutrasSaidasStore::Pagamento::Registrado);
        }
    }
    // The goods-in counterpart of saida(): a note of one item dated five days before kDia, which
    // counts on the day it is paid. An invalid `pago` leaves it unpaid.
    void entrada(qint64 usuario, const char* total, QDate pago) {
        EntradasStore::Nota n;
        n.data = kDia.addDays(-5);
        n.fornecedor = fornecedor_;
        n.numeroNota = 1;
        n.usuario = static_cast<int>(usuario);
        const qint64 nota = EntradasStore::insereNota(db, n);
        EntradasStore::Item i;
        i.produto = produto_;
        i.quantidade = dec("1");
        i.valor = dec(total);
        i.total = dec(total);
        i.grupo = 1;
        EntradasStore::gravaItem(db, nota, i, {});
        if (pago.isValid()) {
            ASSERT_TRUE(EntradasStore::pagaNota(db, nota, pago));
        }
    }

    // Needs the users to exist already. Beside the rows that count, it places rows that must not:
    // another user's, and those of the day before or after. Their amounts are mostly large or
    // distinctive, so one that slips into a total shows up in the difference.
    void movimentos() {
        const QDate ontem = kDia.addDays(-1), amanha = kDia.addDays(1);
        // ANA sells as seller 5.
        venda(5, 1, "200", "10", "0", kDia);
        // The NULL discount must count as 0. If it turned the whole expression NULL, this sale's
        // 50 would drop out of the gross figure of 495,35.
        venda(5, 2, "50", nullptr, "0", kDia);       // no discount at all
        // With the next sale this makes two card fees of 1,2345, whose sum 2,469 is stored as
        // 2,47. The totals 80,10 and 19,90 make the 100,00 of this method in the summary.
        venda(5, 3, "80,1", "0,2", "1,2345", kDia);
        venda(5, 3, "19,9", "0", "1,2345", kDia);
        venda(5, 1, "0,1", "0,05", nullptr, kDia);
        // The total already holds the surcharge, so 105 is what the sums take and nothing is added
        // on top.
        venda(5, 4, "105", "0", "0", kDia);          // 100 + a 5 % surcharge
        // Counts in VL_VENDAS but not in the per-method summary, which is why the closing holds
        // 485,10 and the summary adds up to 455,10.
        venda(5, 7, "30", "0", "0", kDia);           // a method without its row
        // Adds 0 to the sums, and is also absent from the summary's count of 6 sales.
        venda(5, 0, "0", nullptr, nullptr, kDia);    // a sale's placeholder
        // A fee and a discount of 1 come with it, so a missing seller filter would show in three
        // totals and not just in the sales.
        venda(6, 1, "1000", "1", "1", kDia);         // BIA's
        venda(5, 1, "300", "3", "0", ontem);
        venda(5, 1, "500", "5", "0", amanha);
        recebimento(ana, "ANA", "40", kDia);
        recebimento(ana, "ANA", "12,35", kDia);
        recebimento(bia, "BIA", "11", kDia);
        sangria(ana, "ANA", "30", kDia);
        sangria(ana, "ANA", "0,2", kDia);
        sangria(bia, "BIA", "99", kDia);
        sangria(ana, "ANA", "77", amanha);
        // Columns no window fills, summed all the same.
        db.execute(QStringLiteral("insert into contasrecebidas (usuario, idUsuario, entradas, conta_pagas, data) values "
                                  "('ANA', :U, 5, 3, :D)"),
                   {{"U", ana}, {"D", texto(kDia)}});
        // Of these four expenses just this one counts for ANA's day: the 15 did not come from the
        // till, the 9 is of the next day and the 8 is BIA's.
        despesa(ana, "20", 1, kDia);
        despesa(ana, "15", 0, kDia);
        despesa(ana, "9", 1, amanha);
        despesa(bia, "8", 1, kDia);
        // The product and the supplier must be stored before the goods documents below, whose
        // lines and notes refer to them.
        produto_ = insereProduto(db, {QStringLiteral("789"), QStringLiteral("ARROZ"), "1", "0", "5", "1000"});
        fornecedor_ = static_cast<int>(
            db.execute(QStringLiteral("insert into fornecedor (FJ_FOR, RAZAO_FOR) values ('J', 'ALFA')")).insertId);
        // Goods out paid are money received, so this 25 joins the 52,35 of settlements in
        // CONTAS_RECEBIDAS. The 14 was paid the day before, the 16 is still open and the 33 is
        // BIA's.
        saida(ana, "25", kDia);
        saida(ana, "14", ontem);
        saida(ana, "16", QDate());
        saida(bia, "33", kDia);
        // Goods in paid are money spent: 60 here plus the loose 3 make the 63 of CONTAS_PAGAS. The
        // 44 is paid a day later and the 70 is BIA's.
        entrada(ana, "60", kDia);
        entrada(ana, "44", amanha);
        entrada(bia, "70", kDia);
    }

    // Sets the paper width in the printer row, which SetUp does not reset. A test that changes it
    // has to put 80 back for the next one.
    void largura(int mm) {
        db.execute(QStringLiteral("update impressora set TamanhoImpressao = :T where id = 1"), {{"T", mm}});
    }
    // Reads the row afresh on each call, so a check sees what is stored now. The till must exist,
    // since the first row is taken without looking at the count.
    Db::Row linhaDoCaixa(qint64 codigo) {
        return db.select(QStringLiteral("select * from caixa where COD_CAIXA = :C"), {{"C", codigo}}).rows.at(0);
    }
    // The closing date is a parameter because it can differ from the till's day: a till of kDia
    // closed after midnight keeps the sums of kDia and gets the next day's date.
    void confereFechado(qint64 codigo, QDate fechadoEm) {
        const Db::Row c = linhaDoCaixa(codigo);
        for (const Coluna& col : kFechado)
            EXPECT_EQ(c[QString::fromLatin1(col.nome)].toMoney(), dec(col.valor)) << col.nome;
        EXPECT_EQ(c[u"STATUS"].toString(), QStringLiteral("F"));
        EXPECT_EQ(c[u"DATA_FECHAMENTO"].toDate(), fechadoEm);
    }
    // The other tills of the fixture are never touched.
    void outrosIntactos() {
        // Both tills must still exist, so a test that deletes BIA's till cannot call this. The
        // NULL checks catch totals written to a till whose status was left alone.
        for (qint64 outro : {caixaBia, caixaAnaOntem}) {
            const Db::Row c = linhaDoCaixa(outro);
            EXPECT_EQ(c[u"STATUS"].toString(), QStringLiteral("A"));
            EXPECT_TRUE(c[u"VL_VENDAS"].isNull());
            EXPECT_TRUE(c[u"DATA_FECHAMENTO"].isNull());
        }
    }

    // The tests' own connection, apart from the one the windows use through `dm`. It seeds rows
    // and reads back what the windows have stored.
    Db::Connection db{TestDatabase::settings()};
    qint64 ana = 0, bia = 0;
    qint64 caixaAna = 0, caixaBia = 0, caixaAnaOntem = 0;
    qint64 produto_ = 0;
    int fornecedor_ = 0;
    int venda_ = 0;
};

// Every sum of ANA's day against the hand-computed figures, and the closing writes
// them into her till of that day only, once.
TEST_F(CaixaDoDia, SumsTheUsersDayAndClosesTheTillOnce) {
    // Calls the sums and the closing directly, without a window, so a failure here points at the
    // calculation and not at the interface.
    FechamentoCaixa fechamento(db);
    const TotaisFechamento t = fechamento.soma(ana, 5, kDia);
    const std::pair<Money, const char*> somas[] = {
        {t.recebidoEmConta, "52,35"}, {t.outrasEntradas, "5"},     {t.contasPagasAvulsas, "3"},
        {t.sangrias, "30,2"},         {t.despesas, "20"},          {t.vendasBrutas, "495,35"},
        {t.vendasLiquidas, "485,1"},  {t.saidasPagas, "25"},       {t.entradasPagas, "60"},
        {t.descontos, "10,25"},       {t.taxasCartao, "2,47"},     {t.vendasAVista, "200,1"},
        {t.saldo(), "169,25"},        {t.retiradas(), "113,2"},    {t.contasPagas(), "63"},
        {t.contasRecebidas(), "77,35"}};
    // The index in the message counts the pairs above from 0, left to right and row by row: sum
    // 10, for instance, is the card fees.
    for (size_t i = 0; i < std::size(somas); ++i)
        EXPECT_EQ(somas[i].first, dec(somas[i].second)) << "sum " << i;

    // Twenty past midnight of the next day: the sums must follow the kDia argument and the stored
    // closing date must follow this moment. The 300 milliseconds are not kept, as the time read
    // back is 00:20:05.
    const QDateTime quando(kDia.addDays(1), QTime(0, 20, 5, 300));
    EXPECT_EQ(fechamento.fecha(caixaAna, ana, 5, kDia, quando), FechamentoCaixa::Resultado::Fechado);
    confereFechado(caixaAna, kDia.addDays(1));
    EXPECT_EQ(linhaDoCaixa(caixaAna)[u"HORA_FECHAMENTO"].toTime(), QTime(0, 20, 5));
    outrosIntactos();

    // Closed already (at this or another station): nothing is written again.
    venda(5, 1, "1", "0", "0", kDia);
    // The sale of 1 just added is the probe: a second write would raise VL_VENDAS to 486,10, and
    // the check that follows still expects 485,10.
    EXPECT_EQ(fechamento.fecha(caixaAna, ana, 5, kDia, quando.addSecs(60)), FechamentoCaixa::Resultado::JaFechado);
    confereFechado(caixaAna, kDia.addDays(1));
    // A code with no till behind it has its own result, so a caller can tell a missing till from
    // one that is already closed.
    EXPECT_EQ(fechamento.fecha(999999, ana, 5, kDia, quando), FechamentoCaixa::Resultado::NaoEncontrado);

    // Reopened by the point of sale, it closes again with fresh sums.
    db.execute(QStringLiteral("UPDATE caixa SET status = 'A' where COD_USU = :cod and DATA_ABERTURA = :dt"),
               {{"cod", ana}, {"dt", kDia}});
    EXPECT_EQ(fechamento.fecha(caixaAna, ana, 5, kDia, quando), FechamentoCaixa::Resultado::Fechado);
    // 485,10 plus the 1 sold after the first closing, which proves that the sums are taken again
    // and not carried over.
    EXPECT_EQ(linhaDoCaixa(caixaAna)[u"VL_VENDAS"].toMoney(), dec("486,1"));
}

// A day without any movement writes 0 into every total; a user without a seller code
// has no sales.
TEST_F(CaixaDoDia, ADayWithoutMovementClosesWithZeros) {
    // Ten days on, well past the fixture's last rows, which are of the day after kDia.
    const QDate vazio = kDia.addDays(10);
    const qint64 c = caixa(ana, vazio, "100", "A");
    const qint64 semVendedor = usuario("CIA", "1", 0);
    // The helper takes an int and cannot write NULL, so the seller code is cleared afterwards.
    db.execute(QStringLiteral("update usuario set COD_VEND = NULL where COD_USU = :U"), {{"U", semVendedor}});
    FechamentoCaixa fechamento(db);
    EXPECT_EQ(fechamento.fecha(c, ana, 5, vazio, QDateTime(vazio, QTime(18, 0))), FechamentoCaixa::Resultado::Fechado);
    const Db::Row r = linhaDoCaixa(c);
    for (const Coluna& col : kFechado)
        if (QByteArray(col.nome) != "VL_ABERTURA") {
            // Checked apart from the amount so that a column left NULL, as it is when the till is
            // opened, does not pass for a written 0. The opening amount is skipped because it
            // stays at 100.
            EXPECT_FALSE(r[QString::fromLatin1(col.nome)].isNull()) << col.nome;
            EXPECT_EQ(r[QString::fromLatin1(col.nome)].toMoney(), Money()) << col.nome;
        }
    // Uses kDia, which is full of sales, so zero here means that a NULL seller matches nobody's
    // sales and not that there were none.
    const TotaisFechamento t = fechamento.soma(semVendedor, Db::Value(), kDia);
    EXPECT_EQ(t.vendasLiquidas, Money());
    EXPECT_EQ(t.vendasAVista, Money());
}

// The per-method summary: one row per method used, in the order of their codes;
// sales of a method without its row are left out.
TEST_F(CaixaDoDia, SummaryHasOneRowPerPaymentMethod) {
    // COD is the seller code, not the user's id, and both queries below take the same two
    // parameters.
    const Db::ResultSet r = db.select(FechamentoCaixa::kVendasPorPagamentos, {{"COD", 5}, {"dtFECHA", kDia}});
    QStringList linhas;
    for (const Db::Row& l : r.rows)
        linhas << l[u"DESCRICAO"].toString() + QLatin1Char(' ') + l[u"Nvendas"].toString() + QLatin1Char(' ') +
                      formatMoney(l[u"total"].toMoney());
    // The cash line is 200 + 0,10 and the third is 80,10 + 19,90. The sales with methods 7 and 0
    // have no line.
    EXPECT_EQ(linhas, QStringList({"DINHEIRO 2 200,10", "CREDIARIO 1 50,00", "PRAZO 14 DIAS 2 100,00", "PRAZO DATA 1 105,00"}));
    const Db::Row total = db.select(FechamentoCaixa::kTotalVendas, {{"COD", 5}, {"dtFECHA", kDia}}).rows.at(0);
    // 2 + 1 + 2 + 1 = 6 sales, and 485,10 - 30 = 455,10: the grand total leaves out the same sales
    // as the lines, so the two always agree on this day.
    EXPECT_EQ(total[u"Nvendas"].toInt(), 6);
    EXPECT_EQ(total[u"total"].toMoney(), dec("455,1"));
}

// Adds what a window needs on top of the day's data: the report templates, the company's details
// for the headings, a data module with its own connection and a clock the test can move.
class FechamentoJanela : public CaixaDoDia {
protected:
    void SetUp() override {
        CaixaDoDia::SetUp();
        installShippedTemplates();
        db.execute(QStringLiteral("update empresa set FANTASIA_EMP = 'LOJA DA ANA', END_EMP = 'RUA DAS FLORES 12', "
                                  "TEL_EMP = '1133334444', CNPJ_EMP = '12345678000199'"));
    }
    // The server's date and the workstation's clock.
    void agora(const QDateTime& quando) {
        // SET timestamp changes the current time of this one database session, so the windows'
        // queries see the chosen moment while `db` keeps the real one. The workstation's clock is
        // moved with it, because the two would otherwise disagree about today.
        dm.conexaoA.execute(QStringLiteral("SET timestamp = UNIX_TIMESTAMP(:D)"),
                            {{"D", quando.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
        relogio.set(quando);
        setClock(&relogio);
    }
    // One digit per control, in the order user, password, close, report. "0001" therefore means
    // that just the report button is left.
    static QString habilitados(const TfrmFechamento& f) {
        QString s;
        for (const QWidget* w : {static_cast<const QWidget*>(f.edtUsuario), static_cast<const QWidget*>(f.edtSenha),
                                 static_cast<const QWidget*>(f.BitBtn1), static_cast<const QWidget*>(f.BitBtn3)})
            s += w->isEnabled() ? u'1' : u'0';
        return s;
    }

    // Members are built in this order, so `raiz` exists before the data module and outlives it.
    RaizDeTeste raiz;
    TDmDados dm;
    FixedClock relogio{QDateTime(kDia, QTime(18, 0))};
};

// The closing window: the password, the question, the sums of the till's own day
// even when the closing runs past midnight, and the final report.
TEST_F(FechamentoJanela, ClosesTheLoggedUsersTillAfterThePassword) {
    // Two minutes before midnight, so that the same open window can later close the till on the
    // following date.
    agora(QDateTime(kDia, QTime(23, 58)));
    ScriptedMessageBoxes boxes;
    TfrmFechamento f(dm, static_cast<int>(ana));
    f.show();
    f.activateWindow();
    // The focus check below needs an active window, since Qt reports no focus widget for an
    // application that is not active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Fechamento de caixa"));
    EXPECT_EQ(f.Label3->text(), QStringLiteral("Olá ANA !"));
    EXPECT_EQ(f.edtUsuario->text(), QStringLiteral("ANA"));
    EXPECT_EQ(f.DateEdit1->date(), kDia);
    EXPECT_EQ(habilitados(f), QStringLiteral("1111"));
    EXPECT_FALSE(f.LblSemCaixa->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f.edtSenha);

    {
        // Before the closing the report shows the till as stored, without sales.
        RecordingReports reports;
        f.BitBtn3->click();
        ASSERT_EQ(reports.runs.size(), 1u);
        EXPECT_THAT(reports.runs[0].text().toStdString(), Not(HasSubstr("DINHEIRO")));
    }

    digita(f.edtSenha, QStringLiteral("4321"));
    f.BitBtn1->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Senha Inválida, Confira Seus Dados!")});
    EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("Caixa"));
    EXPECT_EQ(f.edtSenha->text(), QString());
    boxes.clear();

    // The answer is queued before the key press because the question is put and answered while the
    // press is being handled.
    boxes.expectQuestion(QStringLiteral("Deseja fechar o caixa atual?"), MessageBoxes::Answer::No);
    digita(f.edtSenha, QStringLiteral("1234"));
    // Return in the password field takes the same path as the close button, up to the question.
    QTest::keyClick(f.edtSenha, Qt::Key_Return);
    EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("Aviso"));
    EXPECT_EQ(boxes.shown().back().defaultAnswer, MessageBoxes::Answer::No) << "a stray Enter closes nothing";
    EXPECT_EQ(linhaDoCaixa(caixaAna)[u"STATUS"].toString(), QStringLiteral("A"));

    // Past midnight: still the sums of the till's day.
    agora(QDateTime(kDia.addDays(1), QTime(0, 3, 9)));
    boxes.clear();
    boxes.expectQuestion(QStringLiteral("Deseja fechar o caixa atual?"), MessageBoxes::Answer::Yes);
    // The password is not typed again: the one entered before the No is still accepted.
    f.BitBtn1->click();
    EXPECT_EQ(boxes.last(), QStringLiteral("Caixa fechado com sucesso!"));
    EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("Caixa Fechado"));
    confereFechado(caixaAna, kDia.addDays(1));
    EXPECT_EQ(linhaDoCaixa(caixaAna)[u"HORA_FECHAMENTO"].toTime(), QTime(0, 3, 9));
    outrosIntactos();
    // Once closed, the till cannot be closed again from this window, and the report stays
    // available.
    EXPECT_EQ(habilitados(f), QStringLiteral("0001"));

    RecordingReports reports;
    f.BitBtn3->click();
    ASSERT_EQ(reports.runs.size(), 1u);
    EXPECT_EQ(reports.runs[0].templatePath, templateInInstallFolder(QStringLiteral("RelFechamento.fr3")));
    EXPECT_EQ(reports.runs[0].exports, ReportExport::Pdf | ReportExport::Csv);
    const std::string pdf = reports.runs[0].text().toStdString();
    // 269,25 is the balance of 169,25 plus the opening 100. 182,35 is 100 + 5 + 77,35, the money
    // in apart from cash sales.
    for (const char* t : {"RELATÓRIO FINAL DE CAIXA", "LOJA DA ANA", "DINHEIRO", "200,10", "PRAZO DATA", "105,00",
                          "485,10", "495,35", "269,25", "182,35", "113,20", "77,35", "** Saldo:"})
        EXPECT_THAT(pdf, HasSubstr(t));
}

// Nothing to close: no till of today for the user, or it is closed already. The
// window says which, and where a cashier's till is closed.
TEST_F(FechamentoJanela, OffersNothingWithoutAnOpenTillOfToday) {
    agora(QDateTime(kDia, QTime(18, 0)));
    db.execute(QStringLiteral("delete from caixa where COD_CAIXA = :C"), {{"C", caixaBia}});
    // ANA's till of the day before is still open, yet the window must speak of today's closed one.
    db.execute(QStringLiteral("update caixa set STATUS = 'F' where COD_CAIXA = :C"), {{"C", caixaAna}});
    const std::pair<qint64, QString> casos[] = {{ana, QStringLiteral("O seu caixa de hoje já está fechado.")},
                                                {bia, QStringLiteral("Você não tem caixa aberto hoje.")}};
    for (const auto& [u, motivo] : casos) {
        SCOPED_TRACE(u);
        ScriptedMessageBoxes boxes;
        TfrmFechamento f(dm, static_cast<int>(u));
        f.show();
        EXPECT_TRUE(f.LblSemCaixa->isVisible());
        EXPECT_EQ(f.LblSemCaixa->text(), motivo + QStringLiteral(" O caixa de um operador é fechado em Controle de "
                                                                 "Estoque > Histórico Fechamentos."));
        EXPECT_TRUE(boxes.shown().empty()) << "said in the window, without a box";
        // The report button is off as well, unlike after a closing made in this window, because
        // there is no till here to report on.
        EXPECT_EQ(habilitados(f), QStringLiteral("0000"));
        EXPECT_TRUE(f.BitBtn2->isEnabled());
        f.BitBtn2->click();
        EXPECT_FALSE(f.isVisible());
    }
}

class HistoricoJanela : public FechamentoJanela {
protected:
    // Call agora() first: the window takes its starting date from the current day.
    std::unique_ptr<TfrmHfechamento> abre() {
        auto f = std::make_unique<TfrmHfechamento>(dm);
        f->show();
        return f;
    }
    // A search of the user's tills of a day, as the user types it.
    static void pesquisa(TfrmHfechamento& f, const QString& nome, QDate dia) {
        // In this window BitBtn3 runs the search, whereas in the closing window it prints the
        // report. The name must be in the list, or findText gives -1 and no user is selected.
        f.ComboBox->setCurrentIndex(f.ComboBox->findText(nome));
        f.DateEdit1->setDate(dia);
        f.BitBtn3->click();
    }
    static QString status(const TfrmHfechamento& f) {
        // Reads the status text from the third column of the first row, and gives an empty string
        // when the search found nothing.
        const auto* m = f.DBGrid1->modelo();
        return m->rowCount() ? m->data(m->index(0, 2)).toString() : QString();
    }
};

// A till left open on a past day, closed from its row, gets the sums of its own day:
// the same as closing it on that day. The filter changed after the search does not
// change what is summed.
TEST_F(HistoricoJanela, ClosesAPastOpenTillWithTheSumsOfItsDay) {
    agora(QDateTime(kDia.addDays(3), QTime(9, 15)));
    ScriptedMessageBoxes boxes;
    auto f = abre();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Histórico de fechamento"));
    EXPECT_EQ(f->DateEdit1->date(), kDia.addDays(3));
    EXPECT_EQ(f->ComboBox->currentIndex(), 0);
    EXPECT_EQ(f->edtCod_usu->text(), QString::number(ana));
    // Nothing is listed until a search is made, even though a user and a date are already filled
    // in.
    EXPECT_EQ(f->DBGrid1->modelo()->rowCount(), 0);

    pesquisa(*f, QStringLiteral("ANA"), kDia);
    ASSERT_EQ(f->DBGrid1->modelo()->rowCount(), 1);
    EXPECT_EQ(status(*f), QStringLiteral("ABERTO"));
    EXPECT_EQ(f->DBGrid1->modelo()->headerData(18, Qt::Horizontal).toString(), QStringLiteral("Hora fechamento"));

    // An open till prints nothing.
    for (QPushButton* b : {f->BitBtn2, f->BitBtn5}) {
        boxes.clear();
        b->click();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Caixa precisa ser fechado antes de gerar o relatório!")});
        EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("Caixa Aberto"));
    }

    // User and date are changed without searching again. A closing that read the filter would take
    // BIA and the next day, while the listed row is ANA's till of kDia.
    f->ComboBox->setCurrentIndex(f->ComboBox->findText(QStringLiteral("BIA")));
    f->DateEdit1->setDate(kDia.addDays(1));
    boxes.clear();
    boxes.expectQuestion(QStringLiteral("Deseja fechar o caixa atual?"), MessageBoxes::Answer::Yes);
    f->BitBtn1->click();
    EXPECT_EQ(boxes.shown().front().defaultAnswer, MessageBoxes::Answer::No) << "a stray Enter closes nothing";
    EXPECT_EQ(boxes.last(), QStringLiteral("Caixa fechado com sucesso!"));
    confereFechado(caixaAna, kDia.addDays(3));
    outrosIntactos();
    // The list shows the new status without another search, and still holds ANA's row although the
    // filter now names BIA.
    EXPECT_EQ(status(*f), QStringLiteral("FECHADO"));

    boxes.clear();
    f->BitBtn1->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("O caixa selecionado já está fechado!")});
    EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("Caixa Fechado"));

    RecordingReports reports;
    f->BitBtn2->click();
    ASSERT_EQ(reports.runs.size(), 1u);
    const std::string pdf = reports.runs[0].text().toStdString();
    for (const char* t : {"DINHEIRO", "200,10", "CREDIARIO", "269,25", "182,35", "113,20"})
        EXPECT_THAT(pdf, HasSubstr(t));

    // An empty list refuses all three actions.
    pesquisa(*f, QStringLiteral("BIA"), kDia.addDays(2));
    boxes.clear();
    for (QPushButton* b : {f->BitBtn1, f->BitBtn2, f->BitBtn5})
        b->click();
    // With no row selected the window gives the same messages as for a till in the wrong state, in
    // the order of the clicks: close, A4 report, text summary.
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("O caixa selecionado já está fechado!"),
                                          QStringLiteral("Caixa precisa ser fechado antes de gerar o relatório!"),
                                          QStringLiteral("Caixa precisa ser fechado antes de gerar o relatório!")}));
}

// The text summary of a closed till, line by line, on 80 and 58 mm paper: the 58 mm
// memo is 25 characters wide, so longer lines come out wrapped.
TEST_F(HistoricoJanela, TextSummaryOnTheReceiptPrinter) {
    agora(QDateTime(kDia.addDays(3), QTime(9, 15)));
    // Closed directly through the class, since this test is about the printed text and needs just
    // a closed till.
    FechamentoCaixa(db).fecha(caixaAna, ana, 5, kDia, QDateTime(kDia, QTime(19, 0)));
    // The rule is 41 dashes on wide paper. On narrow paper it comes out as 25 dashes and then 7,
    // one rule of 32 wrapped by the memo.
    const QString s41 = QString(41, u'-'), s25 = QString(25, u'-');
    // The closing lines can be checked by hand: cash sales 200,10 + Entradas 182,35 - Saidas
    // 113,20 = 269,25. The sales line shows 6 and 455,10, as in the summary, without the method
    // that has no row.
    const QStringList linhas80{
        " LOJA DA ANA", " RUA DAS FLORES 12", " Telefone: 1133334444", " CNPJ: 12345678000199", " Data: 10/03/2026",
        " Usuário: ANA", "", "      FECHAMENTO DE CAIXA", s41, " N° Vendas: 6  Total: 455,10",
        " Vendas a DINHEIRO: 2  Total: 200,10", " Vendas a CREDIARIO: 1  Total: 50,00",
        " Vendas a PRAZO 14 DIAS: 2  Total: 100,00", " Vendas a PRAZO DATA: 1  Total: 105,00", " Total Desconto: 10,25",
        " Valor Inicial: 100,00", s41, " Tota de despesas: 20,00", " Recebimentos \\ Contas: 77,35",
        " Pagamentos Contas \\ Compras: 63,00", " Total Sangrias: 30,20", " Entradas: 182,35", " Taxas Cartão: 2,47",
        " Saidas: 113,20", " Total Geral em Dinheiro: 269,25", s41, ""};
    // " Total Geral em Dinheiro:" is exactly 25 characters and fills its line, so the amount moves
    // down. In the sales lines two spaces precede "Total:"; the break uses up one and the other
    // stays at the end of the first line, which the comparison checks.
    const QStringList linhas58{" LOJA DA ANA", " RUA DAS FLORES 12", " Telefone: 1133334444", " CNPJ: 12345678000199",
                               " Data: 10/03/2026", " Usuário: ANA", "", "      FECHAMENTO DE CAIXA", s25, "-------",
                               " N° Vendas: 6  Total:", "455,10", " Vendas a DINHEIRO: 2 ", "Total: 200,10",
                               " Vendas a CREDIARIO: 1 ", "Total: 50,00", " Vendas a PRAZO 14 DIAS:", "2  Total: 100,00",
                               " Vendas a PRAZO DATA: 1 ", "Total: 105,00", " Total Desconto: 10,25",
                               " Valor Inicial: 100,00", s25, "-------", " Tota de despesas: 20,00",
                               " Recebimentos \\ Contas:", "77,35", " Pagamentos Contas \\", "Compras: 63,00",
                               " Total Sangrias: 30,20", " Entradas: 182,35", " Taxas Cartão: 2,47", " Saidas: 113,20",
                               " Total Geral em Dinheiro:", "269,25", s25, "-------", ""};
    struct Caso {
        int mm;
        const char* fonte; // [Cupom] Fonte, or null for none
        const QStringList* linhas;
        int tamanho;
    };
    // Without a configured font the size follows the paper, 8 for 80 mm and 7 for 58 mm. A
    // configured 9 replaces it and leaves the 80 mm lines as they were.
    const Caso casos[] = {{80, nullptr, &linhas80, 8}, {58, nullptr, &linhas58, 7}, {80, "9", &linhas80, 9}};
    auto f = abre();
    pesquisa(*f, QStringLiteral("ANA"), kDia);
    // The filter moved on after the search: the selected till is what prints.
    f->ComboBox->setCurrentIndex(f->ComboBox->findText(QStringLiteral("BIA")));
    f->DateEdit1->setDate(kDia.addDays(1));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mm);
        largura(c.mm);
        // Writing an empty text for "none" also clears what an earlier case or test may have left
        // in the setting.
        RaizDeTeste::configuracao().writeString(QStringLiteral("Cupom"), QStringLiteral("Fonte"),
                                                c.fonte ? QString::fromLatin1(c.fonte) : QString());
        RecordingPrinter impressora;
        // The boxes and the printer live for one case, so the count of a single print is not mixed
        // with that of the case before.
        ScriptedMessageBoxes boxes;
        boxes.expectQuestion(QStringLiteral("Deseja imprimir fechamento do caixa ?"), MessageBoxes::Answer::Yes);
        f->BitBtn5->click();
        ASSERT_EQ(impressora.prints.size(), 1u);
        EXPECT_FALSE(impressora.prints[0].canvas);
        EXPECT_EQ(impressora.prints[0].fontSize, c.tamanho);
        EXPECT_EQ(impressora.prints[0].lines, *c.linhas);
    }
    {
        // No prints nothing; a width other than 80 or 58 says so.
        RecordingPrinter impressora;
        ScriptedMessageBoxes boxes;
        // The width is still 80 here, so it is the No alone that stops this first print. The width
        // is then made 70 and the answer is Yes.
        boxes.expectQuestion(QStringLiteral("Deseja imprimir fechamento do caixa ?"), MessageBoxes::Answer::No);
        f->BitBtn5->click();
        largura(70);
        boxes.expectQuestion(QStringLiteral("Deseja imprimir fechamento do caixa ?"), MessageBoxes::Answer::Yes);
        f->BitBtn5->click();
        // Covers both attempts: the refused one, and the one that ended in the message about the
        // width.
        EXPECT_TRUE(impressora.prints.empty());
        EXPECT_EQ(boxes.last(), QStringLiteral("Tamanho de impressão não configurado (80mm ou 58mm)!"));
    }
    largura(80);
}

// Calls the wrapping as a static function with plain values, so it needs neither the database nor
// a window.
TEST(QuebraLinhasTest, WrapsAsAWordWrappingMemoOfThatWidth) {
    struct Caso {
        QString linha;
        int largura;
        int fonte;
        QStringList saida;
    };
    // The cases fix how many characters fit: 53 at width 361 and 10 at width 74 with font 8, and
    // 25 at width 145 with font 7. With room for 10, "AAAA BBBBB" just fits and "AAAA BBBBBB",
    // being 11, breaks at the space. A word longer than the line is cut at 10, a leading space
    // takes up one place, and an empty line stays as one empty line, which keeps the blank rows of
    // the receipt.
    const Caso casos[] = {
        {QString(41, u'-'), 361, 8, {QString(41, u'-')}},
        {QString(53, u'x'), 361, 8, {QString(53, u'x')}},
        {QString(54, u'x'), 361, 8, {QString(53, u'x'), "x"}},
        {QString(32, u'-'), 145, 7, {QString(25, u'-'), QString(7, u'-')}},
        {"AAAA BBBB CCCC", 74, 8, {"AAAA BBBB", "CCCC"}},
        {"AAAA BBBBB CCCC", 74, 8, {"AAAA BBBBB", "CCCC"}},
        {"AAAA BBBBBB CCCC", 74, 8, {"AAAA", "BBBBBB", "CCCC"}},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", 74, 8, {"ABCDEFGHIJ", "KLMNOPQRST", "UVWXY"}},
        {" ABCDEFGHIJKL", 74, 8, {" ABCDEFGHI", "JKL"}},
        {"", 74, 8, {""}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha.toStdString());
        EXPECT_EQ(TfrmHfechamento::QuebraLinhas({c.linha}, c.largura, c.fonte), c.saida);
    }
}

} // namespace
