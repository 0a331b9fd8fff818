/*
 * Runs the connection class against a real test database: how values are bound and read back, what
 * errors carry, how transactions end, and what happens when the server drops the session. Each
 * fixture test works on a newly created table through the fixture's own connection, and opens a
 * second connection when it needs an outside view of committed data or a row lock held against the
 * first. In the lost-connection tests the order of steps matters: the session id is read while the
 * connection is idle, then the session is killed, and only then is the next or the waiting
 * statement judged.
 */
#include "DbConnection.h"
#include "DbTableModel.h"
#include "ServerWatch.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// GoogleTest builds a new fixture object for each test, so a killed session or an unfinished
// transaction ends with its test. The table stays behind after a test, which is why SetUp drops it
// before creating it.
class DbConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.execute(QStringLiteral("drop table if exists tipos"));
        // The column sizes matter to the tests: m keeps four decimals, as many as Money's raw
        // unit, q keeps only three, and t holds 20 characters, one fewer than the text that must
        // be refused.
        db.execute(QStringLiteral(
            "create table tipos (id int not null auto_increment primary key, i int, m decimal(15,4), "
            "q decimal(15,3), d double, t varchar(20), dt date, tm time, ts datetime, b mediumblob, "
            "longo text)"));
    }

    Db::Connection db{TestDatabase::settings()};
};

TEST_F(DbConnectionTest, EveryValueTypeRoundTrips) {
    // The byte 0xff never occurs in valid UTF-8, so the photo comes back equal only if it travels
    // as bytes and is not converted as text.
    const QByteArray photo(200010, '\xff');
    // Each ç takes two bytes in UTF-8, so these 300 characters are 600 bytes; a length counted in
    // characters would cut the text in half.
    const QString longText = QString(300, u'ç');
    // Money's raw unit is a ten-thousandth: 123456789 is 12345.6789 and fills the four decimals of
    // m, while 3330 is 0.333 and fits the three of q without rounding.
    const Db::ExecResult r = db.execute(
        QStringLiteral("insert into tipos (i, m, q, d, t, dt, tm, ts, b, longo) "
                       "values (:I, :M, :Q, :D, :T, :DT, :TM, :TS, :B, :LONGO)"),
        {{"I", -42},
         {"M", Money::fromRaw(123456789)},
         {"Q", Money::fromRaw(333 * 10)},
         {"D", 0.25},
         {"T", QStringLiteral("Pão de açúcar")},
         {"DT", QDate(2026, 12, 21)},
         {"TM", QTime(23, 59, 58)},
         {"TS", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))},
         {"B", photo},
         {"LONGO", longText}});
    EXPECT_EQ(r.affectedRows, 1u);
    EXPECT_GT(r.insertId, 0u);

    const Db::ResultSet rows = db.select(QStringLiteral("select * from tipos where id = :ID"),
                                         {{"ID", static_cast<qint64>(r.insertId)}});
    ASSERT_EQ(rows.size(), 1);
    const Db::Row& row = rows.rows[0];
    EXPECT_EQ(row[u"i"].toInt(), -42);
    // The type is checked as well as the value, because a decimal handed over as a double could
    // still compare equal here and lose digits elsewhere.
    EXPECT_EQ(row[u"m"].type(), Db::Type::Decimal);
    EXPECT_EQ(row[u"m"].toMoney(), Money::fromRaw(123456789));
    EXPECT_EQ(row[u"q"].toMoney(), Money::fromRaw(3330));
    EXPECT_DOUBLE_EQ(row[u"d"].toDouble(), 0.25);
    EXPECT_EQ(row[u"t"].toString(), QStringLiteral("Pão de açúcar"));
    EXPECT_EQ(row[u"dt"].toDate(), QDate(2026, 12, 21));
    EXPECT_EQ(row[u"tm"].toTime(), QTime(23, 59, 58));
    EXPECT_EQ(row[u"ts"].toDateTime(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(row[u"b"].toBlob(), photo);
    EXPECT_EQ(row[u"longo"].toString(), longText);
}

TEST_F(DbConnectionTest, NullsFieldNamesAndTextProtocolAgree) {
    db.execute(QStringLiteral("insert into tipos (i, m, t, dt) values (:I, :M, :T, :DT)"),
               {{"I", Db::Value::null()}, {"M", Money::fromInt(5)}, {"T", QString()}, {"DT", QDate()}});
    // Without parameters the statement still returns typed values.
    const Db::ResultSet rows = db.select(QStringLiteral("SELECT I, M AS Valor, T, DT FROM TIPOS"));
    ASSERT_EQ(rows.size(), 1);
    const Db::Row& row = rows.rows[0];
    // Field names are matched without regard to case: the statement says I, Valor and DT, and the
    // row answers to i, VALOR and dt.
    EXPECT_TRUE(row[u"i"].isNull());
    EXPECT_EQ(row[u"VALOR"].toMoney(), Money::fromInt(5));
    EXPECT_EQ(row[u"valor"].toMoney(), Money::fromInt(5));
    EXPECT_FALSE(row[u"t"].isNull()); // an empty text is not NULL
    EXPECT_TRUE(row[u"dt"].isNull()); // an invalid date is bound as NULL
    // A name that is not in the result throws, so a misspelt field cannot pass for a NULL.
    EXPECT_THROW(row[u"nao_existe"], Db::Error);

    const Db::ResultSet text = db.select(QStringLiteral("select 1 as um, cast(2.5 as decimal(5,2)) as dois, "
                                                        "date('2026-03-04') as tres"));
    EXPECT_EQ(text.rows[0][u"um"].toInt(), 1);
    // The cast gives 2.50, which is 25000 in ten-thousandths.
    EXPECT_EQ(text.rows[0][u"dois"].toMoney(), Money::fromRaw(25000));
    EXPECT_EQ(text.rows[0][u"tres"].toDate(), QDate(2026, 3, 4));
}

TEST_F(DbConnectionTest, ParametersAreValuesNeverStatementText) {
    // The text holds a closing quote, a second statement, a comment mark and even the name of its
    // own parameter. If any of it were read as SQL, the row 'keep' would be gone or the stored
    // text would differ.
    const QString hostile = QStringLiteral("x'); delete from tipos; -- :T \"");
    db.execute(QStringLiteral("insert into tipos (t) values ('keep')"));
    db.execute(QStringLiteral("insert into tipos (longo) values (:T)"), {{"T", hostile}});
    const Db::ResultSet rows = db.select(QStringLiteral("select t, longo from tipos order by id"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.rows[0][u"t"].toString(), QStringLiteral("keep"));
    EXPECT_EQ(rows.rows[1][u"longo"].toString(), hostile);
}

TEST_F(DbConnectionTest, AParameterLeftUnsetIsAnErrorAndWritesNothing) {
    try {
        db.execute(QStringLiteral("insert into tipos (i, t) values (:I, :T)"), {{"I", 1}});
        FAIL() << "no error";
    } catch (const Db::Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("T"))) << e.text().toStdString();
    }
    EXPECT_TRUE(db.select(QStringLiteral("select * from tipos")).empty());
}

TEST_F(DbConnectionTest, ErrorsCarryTheServersCodeAndText) {
    try {
        // 21 characters for a varchar(20). The server refuses this only in strict SQL mode;
        // otherwise it would cut the text and give a mere warning.
        db.execute(QStringLiteral("insert into tipos (t) values (:T)"), {{"T", QString(21, u'x')}});
        FAIL() << "text longer than its column was stored";
    } catch (const Db::Error& e) {
        EXPECT_EQ(e.code(), Db::ErrorCode::DataTooLong);
        EXPECT_FALSE(e.text().isEmpty());
    }
    try {
        db.execute(QStringLiteral("select * from nao_existe"));
        FAIL();
    } catch (const Db::Error& e) {
        // 1146 is the server's code for a table that does not exist.
        EXPECT_EQ(e.code(), 1146u);
    }
    // The connection stays usable after a failed statement.
    EXPECT_EQ(db.select(QStringLiteral("select 1 as x")).rows[0][u"x"].toInt(), 1);
}

TEST_F(DbConnectionTest, UpdatesCountMatchedRows) {
    db.execute(QStringLiteral("insert into tipos (i) values (1), (1), (2)"));
    // Both rows already hold 1, so nothing changes, yet the count is 2. MySQL's default is to
    // count changed rows, which would give 0 here and look the same as a row that was not found.
    EXPECT_EQ(db.execute(QStringLiteral("update tipos set i = :V where i = :W"), {{"V", 1}, {"W", 1}}).affectedRows, 2u);
    EXPECT_EQ(db.execute(QStringLiteral("update tipos set i = 3 where i = 9")).affectedRows, 0u);
}

TEST_F(DbConnectionTest, TransactionRollsBackUnlessCommitted) {
    {
        // Leaving the block without commit() makes the destructor roll back, which also covers an
        // exit by exception.
        Db::Transaction t(db);
        db.execute(QStringLiteral("insert into tipos (i) values (1)"));
    }
    EXPECT_TRUE(db.select(QStringLiteral("select * from tipos")).empty());
    EXPECT_FALSE(db.inTransaction());
    {
        Db::Transaction t(db);
        db.execute(QStringLiteral("insert into tipos (i) values (2)"));
        t.commit();
    }
    // The row is looked for from a second connection, since the first would see its own insert
    // even if it had not been committed.
    Db::Connection other(TestDatabase::settings());
    EXPECT_EQ(other.select(QStringLiteral("select i from tipos")).size(), 1);
}

TEST_F(DbConnectionTest, FixedPointComparesExactly) {
    db.execute(QStringLiteral("insert into tipos (q) values (0)"));
    db.execute(QStringLiteral("update tipos set q = q + :A"), {{"A", Money::fromRaw(1000)}});
    db.execute(QStringLiteral("update tipos set q = q + :A"), {{"A", Money::fromRaw(2000)}});
    // 0 + 0.1 + 0.2 must not end up below 0.3. The amounts are raw ten-thousandths, so 1000 + 2000
    // meets the bound of 3000 exactly.
    EXPECT_EQ(db.select(QStringLiteral("select id from tipos where q >= :Q"), {{"Q", Money::fromRaw(3000)}}).size(), 1);
}

TEST_F(DbConnectionTest, ConnectsLazilyAndAfterClose) {
    Db::Connection lazy(TestDatabase::settings());
    EXPECT_FALSE(lazy.isOpen());
    // The first statement opens the connection, and the one after close() opens it again; neither
    // needs a call to open().
    EXPECT_EQ(lazy.select(QStringLiteral("select database() as d")).rows[0][u"d"].toString(), TestDatabase::name());
    lazy.close();
    EXPECT_EQ(lazy.select(QStringLiteral("select 7 as x")).rows[0][u"x"].toInt(), 7);

    Db::ConnectionSettings wrong = TestDatabase::settings();
    wrong.port = 1;
    Db::Connection refused(wrong);
    EXPECT_THROW(refused.open(), Db::Error);
}

TEST(DbIdentifier, AcceptsNamesAndRefusesAnythingElse) {
    EXPECT_EQ(Db::identifier(QStringLiteral("produto")), QStringLiteral("`produto`"));
    EXPECT_EQ(Db::identifier(QStringLiteral("COD_PRO")), QStringLiteral("`COD_PRO`"));
    // Refused are the empty name, a space, a semicolon, a backtick, a leading digit and a dot. A
    // qualified name such as p.q therefore has to be quoted one part at a time.
    for (const char* bad : {"", "a b", "x;drop", "a`b", "1abc", "p.q"})
        EXPECT_THROW(Db::identifier(QString::fromUtf8(bad)), Db::Error) << bad;
}

TEST_F(DbConnectionTest, TableModelShowsFieldsInTheirFormats) {
    db.execute(QStringLiteral("insert into tipos (m, q, t, dt) values (1234.5, 1.5, 'a', '2026-12-21')"));
    Db::TableModel model;
    // Columns are tied to fields by name, so m can appear twice with different formats: 1234.5
    // shows as 1234,50 and, grouped, as 1.234,50. The fields left out, such as id, are not shown.
    model.setColumns({{"t", "NOME"},
                      {"m", "PREÇO", Db::DisplayFormat::Money},
                      {"m", "TOTAL", Db::DisplayFormat::MoneyGrouped},
                      {"q", "QTD", Db::DisplayFormat::Quantity},
                      {"dt", "DATA", Db::DisplayFormat::Date}});
    model.setResult(db.select(QStringLiteral("select * from tipos")));
    ASSERT_EQ(model.rowCount(), 1);
    ASSERT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("PREÇO"));
    const QStringList shown{model.index(0, 0).data().toString(), model.index(0, 1).data().toString(),
                            model.index(0, 2).data().toString(), model.index(0, 3).data().toString(),
                            model.index(0, 4).data().toString()};
    EXPECT_EQ(shown, (QStringList{"a", "1234,50", "1.234,50", "1,500", "21/12/2026"}));
}

} // namespace

namespace {

// Counts the rows on the client, over the connection it is given, so it also proves that this
// connection works again after a loss.
int countOf(Db::Connection& c, int value) {
    return c.select(QStringLiteral("select id from tipos where i = :V"), {{"V", value}}).size();
}

} // namespace

TEST_F(DbConnectionTest, AConnectionFoundLostIsReopenedBeforeTheStatementIsSent) {
    // One statement prepared and kept, one never prepared on this connection.
    db.execute(QStringLiteral("insert into tipos (i) values (:V)"), {{"V", 1}});
    // The insert prepared above belonged to the session that ends here. Running the same text
    // again succeeds only if it is prepared anew on the new session.
    killConnection(connectionIdOf(db));
    db.execute(QStringLiteral("insert into tipos (i) values (:V)"), {{"V", 2}});
    EXPECT_EQ(db.select(QStringLiteral("select i from tipos where i = :V and id > 0"), {{"V", 2}}).size(), 1);

    killConnection(connectionIdOf(db));
    db.execute(QStringLiteral("insert into tipos (i) values (:V)"), {{"V", 1}});
    // Two rows with 1 and one with 2: no insert was lost with its session and none ran twice.
    EXPECT_EQ(countOf(db, 1), 2);
    EXPECT_EQ(countOf(db, 2), 1);
}

TEST_F(DbConnectionTest, InsideATransactionALostConnectionFailsUntilRolledBack) {
    db.begin();
    db.execute(QStringLiteral("insert into tipos (i) values (:V)"), {{"V", 5}});
    // The server undoes the insert of 5 when the session ends. Reconnecting silently would then
    // store 6 alone, outside the transaction the caller believes is open.
    killConnection(connectionIdOf(db));
    try {
        db.execute(QStringLiteral("insert into tipos (i) values (:V)"), {{"V", 6}});
        FAIL() << "a statement ran on a new connection as if the transaction were still there";
    } catch (const Db::Error& e) {
        EXPECT_TRUE(e.connectionLost());
        EXPECT_FALSE(e.text().isEmpty());
    }
    // Even a plain read is refused until the caller has acknowledged the loss with rollback().
    EXPECT_THROW(db.select(QStringLiteral("select 1 as x")), Db::Error);
    // Must not throw although the session is gone, and makes the connection usable for the counts
    // below.
    db.rollback();
    EXPECT_EQ(countOf(db, 5), 0);
    EXPECT_EQ(countOf(db, 6), 0);
}

TEST_F(DbConnectionTest, AWriteLostAfterItWasSentIsNotRunAgain) {
    db.execute(QStringLiteral("insert into tipos (id, i) values (1, 0)"));
    Db::Connection locker(TestDatabase::settings());
    locker.begin();
    // The row lock makes the update below wait in the server, which leaves time to kill its
    // session while the statement is running.
    locker.select(QStringLiteral("select i from tipos where id = 1 for update"));
    // Read before the thread starts, because db is busy with the blocked update afterwards.
    const qint64 id = connectionIdOf(db);
    std::thread cut([id] {
        if (waitForRunningStatement(QStringLiteral("update tipos"), id))
            killConnection(id);
    });
    try {
        db.execute(QStringLiteral("update tipos set i = i + 1 where id = 1"));
        // ADD_FAILURE lets the test go on to the join. FAIL would return at once and destroy a
        // thread not yet joined, which terminates the program.
        ADD_FAILURE() << "the update went through its connection's end";
    } catch (const Db::Error& e) {
        EXPECT_TRUE(e.connectionLost()) << e.text().toStdString();
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("A conexão com o servidor de banco de dados caiu"))) << e.text().toStdString();
    }
    // The lock is released only after the thread is done; committed earlier, the update could
    // finish before the kill.
    cut.join();
    locker.commit();
    // Still 0: the update that was cut off left nothing, and no second run added 1. The client
    // cannot tell whether a lost write took effect, so it must report the loss and not repeat it.
    EXPECT_EQ(db.select(QStringLiteral("select i from tipos where id = 1")).rows.at(0)[u"i"].toInt(), 0);
}

TEST_F(DbConnectionTest, AReadLostOnTheWayRunsAgain) {
    db.execute(QStringLiteral("insert into tipos (id, i) values (1, 7)"));
    Db::Connection locker(TestDatabase::settings());
    locker.begin();
    locker.select(QStringLiteral("select i from tipos where id = 1 for update"));
    const qint64 id = connectionIdOf(db);
    std::thread cut([&] {
        if (waitForRunningStatement(QStringLiteral("select i from tipos"), id))
            killConnection(id);
        // Releases the row so that the repeated read can finish. It stands outside the if, so the
        // main thread is not left waiting for the lock when the running statement was not found.
        locker.commit();
    });
    // The share lock makes the read wait for the locker. A plain select would read a snapshot and
    // return before it could be interrupted.
    const Db::ResultSet rows = db.select(QStringLiteral("select i from tipos where id = 1 lock in share mode"));
    cut.join();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.rows[0][u"i"].toInt(), 7);
}
