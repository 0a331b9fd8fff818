// A query read as its rows arrive, and the wait for a statement whose server reads
// every row before its first: the wait window and its "Parar".
#include "DbQuery.h"
#include "DbWait.h"
#include "TestDatabase.h"
#include "WaitDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Puts a waiter in place while it lives.
class Waiter {
public:
    explicit Waiter(Db::Waiter waiter) { Db::setWaiter(std::move(waiter)); }
    ~Waiter() { Db::setWaiter({}); }
};

class DbWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.execute(QStringLiteral("drop table if exists chegada"));
        db.execute(QStringLiteral("create table chegada (n int primary key)"));
        db.execute(QStringLiteral("insert into chegada select seq from seq_1_to_1200"));
    }
    void TearDown() override { db.execute(QStringLiteral("drop table if exists chegada")); }

    // Statements of this test that still run on the server.
    int running(const QString& text) {
        return db.select(QStringLiteral("select count(*) as n from information_schema.PROCESSLIST where INFO like :T"),
                         {{QStringLiteral("T"), QStringLiteral("%") + text + QStringLiteral("%")}})
            .rows[0][u"n"]
            .toInt();
    }

    Db::Connection db{TestDatabase::settings()};
};

TEST_F(DbWaitTest, AStreamedQueryKeepsItsFirstRowsAndBringsTheNextOnes) {
    int waits = 0;
    Waiter waiter([&](const Db::SlowStatement& s) {
        ++waits;
        EXPECT_NE(s.connectionId, 0u);
        s.run();
    });
    Db::Query q(db, QStringLiteral("select n from chegada where n > :DESDE order by n"));
    q.setStreamed(500);
    q.param(QStringLiteral("DESDE"), 100);
    q.open();
    EXPECT_EQ(waits, 1) << "its first rows are waited for";
    EXPECT_EQ(q.recordCount(), 500);
    EXPECT_EQ(q.field(u"n").toInt(), 101);
    EXPECT_TRUE(q.canFetchMore());
    // The program's own connection is free meanwhile.
    EXPECT_EQ(db.select(QStringLiteral("select count(*) as c from chegada")).rows[0][u"c"].toInt(), 1200);
    EXPECT_EQ(q.fetchMore(), 500);
    EXPECT_EQ(q.fetchMore(), 100);
    EXPECT_FALSE(q.canFetchMore());
    EXPECT_EQ(q.row(1099)[u"n"].toInt(), 1200);

    // A new statement keeps the way of reading; closed half read, it reads no more.
    q.setSql(QStringLiteral("select n from chegada order by n desc"));
    q.open();
    EXPECT_EQ(q.recordCount(), 500);
    EXPECT_EQ(q.field(u"n").toInt(), 1200);
    q.close();
    EXPECT_FALSE(q.canFetchMore());
    EXPECT_EQ(waits, 2);

    // A statement that fails says so; one the user stopped leaves the query closed.
    q.setSql(QStringLiteral("select nada from chegada"));
    EXPECT_THROW(q.open(), Db::Error);
    EXPECT_FALSE(q.isActive());
    Waiter stopping([](const Db::SlowStatement&) { throw Db::Stopped(); });
    q.setSql(QStringLiteral("select n from chegada"));
    EXPECT_THROW(q.open(), Db::Stopped);
    EXPECT_FALSE(q.isActive());
}

// The wait window: a statement that keeps the user waiting shows it, and "Parar" ends
// the statement on the server; the others read on as before.
TEST_F(DbWaitTest, TheWaitWindowStopsAStatementOnTheServer) {
    Waiter waiter(waitWithDialog);
    Db::Query rapida(db, QStringLiteral("select n from chegada where n <= 3"));
    rapida.setStreamed();
    rapida.open();
    EXPECT_EQ(rapida.recordCount(), 3);
    Db::Query falha(db, QStringLiteral("select nada from chegada"));
    falha.setStreamed();
    EXPECT_THROW(falha.open(), Db::Error) << "its error reaches the window that ran it";

    Db::Query lenta(db, QStringLiteral("select sleep(30) as espera, n from chegada where n = 1"));
    lenta.setStreamed();
    QString titulo, botao;
    QTimer::singleShot(kWaitDialogDelayMs + 300, [&] {
        auto* dialogo = qobject_cast<WaitDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        titulo = dialogo->windowTitle();
        botao = dialogo->BtnParar->text();
        QTest::mouseClick(dialogo->BtnParar, Qt::LeftButton);
    });
    EXPECT_THROW(lenta.open(), Db::Stopped);
    EXPECT_EQ(titulo, QStringLiteral("Aguarde"));
    EXPECT_EQ(botao, QStringLiteral("Parar"));
    EXPECT_FALSE(lenta.isActive());
    EXPECT_EQ(running(QStringLiteral("sleep(30)")), 0) << "the statement ended on the server";
    Db::Query outra(db, QStringLiteral("select n from chegada where n = 2"));
    outra.setStreamed();
    outra.open();
    EXPECT_EQ(outra.field(u"n").toInt(), 2);
}

} // namespace
