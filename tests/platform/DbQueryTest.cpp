#include "DbQuery.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(DbQuery, OpensNavigatesLocatesAndFilters) {
    Db::Connection db(TestDatabase::settings());
    db.execute(QStringLiteral("drop table if exists q"));
    db.execute(QStringLiteral("create table q (id int primary key, nome varchar(10))"));
    db.execute(QStringLiteral("insert into q values (1, 'A'), (2, 'B'), (3, 'B')"));

    Db::Query query(db, QStringLiteral("select * from q where nome = :NOME order by id"));
    EXPECT_THROW(query.open(), Db::Error); // the parameter is not set
    EXPECT_FALSE(query.isActive());
    query.param(QStringLiteral("nome"), QStringLiteral("B")).open();
    EXPECT_TRUE(query.isActive());
    EXPECT_EQ(query.recordCount(), 2);
    EXPECT_EQ(query.field(u"id").toInt(), 2);

    QList<qint64> ids;
    for (query.first(); !query.eof(); query.next())
        ids << query.field(u"ID").toInt();
    EXPECT_EQ(ids, (QList<qint64>{2, 3}));

    EXPECT_TRUE(query.locate(u"id", 3));
    EXPECT_EQ(query.recNo(), 1);
    EXPECT_FALSE(query.locate(u"id", 9));

    query.setFilter([](const Db::Row& r) { return r[u"id"].toInt() == 3; });
    EXPECT_EQ(query.recordCount(), 1);
    EXPECT_EQ(query.field(u"id").toInt(), 3);
    query.refresh(); // a filter stays in force when the query is opened again
    EXPECT_EQ(query.recordCount(), 1);
    query.clearFilter();
    EXPECT_EQ(query.recordCount(), 2);

    query.setSql(QStringLiteral("delete from q where id = :ID"));
    query.param(QStringLiteral("ID"), 1);
    EXPECT_EQ(query.execSql().affectedRows, 1u);
    EXPECT_TRUE(query.field(u"id").isNull());
}

} // namespace
