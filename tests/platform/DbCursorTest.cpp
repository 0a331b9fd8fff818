/*
 * Reads a long result through a cursor in batches while the connection whose settings it copied
 * goes on with other statements. It also covers a cursor dropped half read and statements that
 * fail on construction.
 */
#include "DbConnection.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(DbCursor, RowsArriveInBatchesWhileTheOwnConnectionWorks) {
    Db::Connection db(TestDatabase::settings());
    db.execute(QStringLiteral("drop table if exists lista"));
    db.execute(QStringLiteral("create table lista (n int primary key, t text)"));
    // The text length varies with the row: row 110 has 200 + 110 = 310 letters before its number.
    // The table seq_1_to_5000 comes from MariaDB's sequence engine.
    db.execute(QStringLiteral("insert into lista select seq, concat(repeat('ç', 200 + seq % 400), seq) from seq_1_to_5000"));

    Db::Cursor cursor(db.settings(), QStringLiteral("select n, t from lista where n > :DESDE order by n"),
                      {{QStringLiteral("DESDE"), 10}});
    ASSERT_EQ(cursor.columns()->names(), QStringList({QStringLiteral("n"), QStringLiteral("t")}));
    const std::vector<Db::Row> first = cursor.fetch(100);
    ASSERT_EQ(first.size(), 100u);
    EXPECT_EQ(first.front()[u"N"].toInt(), 11);
    EXPECT_EQ(first[99][u"t"].toString(), QString(310, u'ç') + QStringLiteral("110")); // beyond the first buffer
    // The program's own connection is free meanwhile.
    EXPECT_EQ(db.select(QStringLiteral("select count(*) as c from lista")).rows[0][u"c"].toInt(), 5000);
    // Starts with the 100 rows already fetched; rows 11 to 5000 make 4990 in all.
    int total = 100;
    while (!cursor.atEnd())
        total += static_cast<int>(cursor.fetch(1000).size());
    EXPECT_EQ(total, 4990);
    EXPECT_TRUE(cursor.fetch(10).empty());

    // Left half read, it ends without reading the rest.
    {
        Db::Cursor half(db.settings(), QStringLiteral("select n from lista"));
        EXPECT_EQ(half.fetch(10).size(), 10u);
    }
    // The constructor itself throws, so a cursor that exists has a valid statement behind it.
    EXPECT_THROW(Db::Cursor(db.settings(), QStringLiteral("select n from lista where n = :N")), Db::Error);
    EXPECT_THROW(Db::Cursor(db.settings(), QStringLiteral("select nada from lista")), Db::Error);
    db.execute(QStringLiteral("drop table lista"));
}

} // namespace
