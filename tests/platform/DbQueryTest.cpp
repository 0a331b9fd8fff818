/*
 * Covers the query object that sits between a connection and the screens: opening with parameters,
 * moving and searching, filtering, and reading a long list page by page. Paged reading is checked
 * against the same statement read whole, over several orders and page sizes. The last test puts a
 * table model on top of a paged query, where the query must be opened before the model is reloaded
 * and each request for more rows passes down to it.
 */
#include "DbQuery.h"
#include "DbTableModel.h"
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
    // The statement says :NOME and the value is given as nome: parameter names ignore case.
    // param() returns the query, so open() can follow it.
    query.param(QStringLiteral("nome"), QStringLiteral("B")).open();
    EXPECT_TRUE(query.isActive());
    EXPECT_EQ(query.recordCount(), 2);
    // Opening places the query on its first record.
    EXPECT_EQ(query.field(u"id").toInt(), 2);

    QList<qint64> ids;
    for (query.first(); !query.eof(); query.next())
        ids << query.field(u"ID").toInt();
    EXPECT_EQ(ids, (QList<qint64>{2, 3}));

    EXPECT_TRUE(query.locate(u"id", 3));
    // Positions count from 0, so the record with id 3, the second of two, is number 1.
    EXPECT_EQ(query.recNo(), 1);
    EXPECT_FALSE(query.locate(u"id", 9));

    // The filter is a function over rows already read, so setting or clearing it changes the count
    // without a new open().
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
    // The new statement replaced the old result, and without a result a field reads as NULL and
    // does not throw.
    EXPECT_TRUE(query.field(u"id").isNull());
}

} // namespace

namespace {

// Reads by index and leaves the current record where it was. It sees only the rows fetched so far.
QList<qint64> ids(const Db::Query& query) {
    QList<qint64> out;
    for (int i = 0; i < query.recordCount(); ++i)
        out << query.row(i)[u"id"].toInt();
    return out;
}

// Opens a paged query and fetches until nothing is left.
QList<qint64> readAll(Db::Query& query) {
    query.open();
    // The break guards against an endless loop should a fetch bring nothing while more rows are
    // still announced.
    while (query.canFetchMore())
        if (query.fetchMore() == 0)
            break;
    return ids(query);
}

} // namespace

TEST(DbRow, KeepsEveryKindOfValue) {
    auto columns = std::make_shared<Db::Columns>(
        QStringList{"i", "m", "d", "t", "dt", "txt", "b", "n", "x", "e"});
    const QDateTime quando(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
    // The values include the awkward cases: a negative number, milliseconds, accented text, bytes
    // that begin with a zero and so need their length given, a NULL and an empty text.
    const std::vector<Db::Value> values{qint64(-7),
                                        Money::fromRaw(123456789),
                                        QDate(1999, 12, 31),
                                        QTime(8, 5, 3),
                                        quando,
                                        QStringLiteral("João ção"),
                                        QByteArray("\0\1\2", 3),
                                        Db::Value(),
                                        2.5,
                                        QString()};
    Db::Row row(columns, values);
    ASSERT_EQ(row.size(), 10);
    for (int i = 0; i < row.size(); ++i)
        EXPECT_EQ(row.at(i), values[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(row[u"TXT"].toString(), QStringLiteral("João ção"));
    row.set(u"txt", QStringLiteral("outro"));
    EXPECT_EQ(row[u"txt"].toString(), QStringLiteral("outro"));
    // Replacing the text with a shorter one must leave the neighbouring fields as they were.
    EXPECT_EQ(row[u"dt"].toDateTime(), quando);
    EXPECT_THROW(row[u"nada"], Db::Error);
}

TEST(DbQuery, PagedStatementReadsEveryRowOnceInItsOrder) {
    Db::Connection db(TestDatabase::settings());
    db.execute(QStringLiteral("drop table if exists pg"));
    db.execute(QStringLiteral("create table pg (id int primary key, nome varchar(10) null, preco decimal(15,4), "
                              "key (nome))"));
    // Names repeat, differ only in case or are NULL, and prices repeat too, so page boundaries
    // fall between rows that tie on the leading keys.
    db.execute(QStringLiteral("insert into pg values (1, 'B', 2), (2, 'A', 1), (3, 'b', 2), (4, null, 3), "
                              "(5, 'C', 1), (6, 'B', 3), (7, null, 1), (8, 'A', 2), (9, 'c', 3), (10, 'B', 1), "
                              "(11, 'D', 2)"));
    using K = Db::SortKey;
    // The keys must repeat the order by text column for column, direction included. Those that do
    // not sort by id alone end with it: being unique, it settles ties that could otherwise skip or
    // repeat a row between pages.
    struct Caso {
        const char* ordem;
        std::vector<K> chaves;
        bool comCondicao;
    };
    const Caso casos[] = {
        {"nome, id", {K::of("nome"), K::of("id")}, false},
        {"nome desc, id desc", {K::of("nome", true), K::of("id", true)}, false},
        {"preco desc, nome, id", {K::of("preco", true), K::of("nome"), K::of("id")}, false},
        {"nome desc, id desc", {K::of("nome", true), K::of("id", true)}, true},
        {"id", {K::of("id")}, true},
    };
    for (const Caso& c : casos) {
        // A page of 1 puts a boundary after every row, and 20 is more than the 11 rows of the
        // table.
        for (int pagina : {1, 3, 4, 20}) {
            SCOPED_TRACE(std::string(c.ordem) + (c.comCondicao ? " where" : "") + " / " + std::to_string(pagina));
            const QString semOrdem = c.comCondicao ? QStringLiteral("select * from pg where preco > :P")
                                                   : QStringLiteral("select * from pg");
            const QString texto = semOrdem + QStringLiteral(" order by ") + QString::fromLatin1(c.ordem);
            Db::Query inteira(db, texto);
            Db::Query paginada(db);
            paginada.setPaged({texto, semOrdem, c.comCondicao, c.chaves}, pagina);
            if (c.comCondicao) {
                inteira.param(QStringLiteral("P"), Money::fromInt(1));
                paginada.param(QStringLiteral("P"), Money::fromInt(1));
            }
            EXPECT_EQ(paginada.sql(), texto);
            const QList<qint64> esperadas = readAll(inteira);
            paginada.open();
            // The first page holds a page and one more row, so that it knows more follow.
            EXPECT_EQ(paginada.recordCount(), std::min<int>(pagina + 1, esperadas.size()));
            // With pages of 3 and no condition, 4 of the 11 rows are held and more follow. With
            // pages of 20 all 11 are there at once and nothing is left to fetch.
            EXPECT_EQ(paginada.canFetchMore(), pagina + 1 < esperadas.size());
            // readAll opens the query again, so this also shows that paging restarts from the
            // first page.
            EXPECT_EQ(readAll(paginada), esperadas);
            EXPECT_FALSE(paginada.canFetchMore());
            paginada.close();
            EXPECT_FALSE(paginada.canFetchMore());
        }
    }
}

TEST(DbQuery, SparseRowsOfALongListAreFoundPageByPage) {
    // Few rows match among many, and the others come first in the order: past its
    // budget of rows examined the page is read by a scan,
    // and still comes out whole and in order.
    Db::Connection db(TestDatabase::settings());
    db.execute(QStringLiteral("drop table if exists esparsa"));
    db.execute(QStringLiteral("create table esparsa (id int primary key, nome varchar(20) not null, key (nome))"));
    // Only 1, 9001, 18001 and 27001 are named RARO. In descending order the 29996 ZUM names come
    // before them.
    db.execute(QStringLiteral("insert into esparsa select seq, concat(if(seq % 9000 = 1, 'RARO ', 'ZUM '), seq) "
                              "from seq_1_to_30000"));
    const QString semOrdem = QStringLiteral("select * from esparsa where nome like :N");
    Db::Query q(db);
    q.setPaged({semOrdem + QStringLiteral(" order by nome desc"), semOrdem, true,
                {Db::SortKey::of(QStringLiteral("nome"), true), Db::SortKey::of(QStringLiteral("id"), true)}},
               1);
    q.param(QStringLiteral("N"), QStringLiteral("%RARO%"));
    // Names sort as text, so RARO 9001 comes before RARO 27001 in descending order.
    EXPECT_EQ(readAll(q), (QList<qint64>{9001, 27001, 18001, 1}));
}

TEST(DbTableModel, ShowsAQueryAndFetchesItsNextPageWhenAsked) {
    Db::Connection db(TestDatabase::settings());
    db.execute(QStringLiteral("drop table if exists mp"));
    db.execute(QStringLiteral("create table mp (id int primary key, nome varchar(10))"));
    db.execute(QStringLiteral("insert into mp select seq, concat('N', seq) from seq_1_to_7"));
    Db::Query q(db);
    q.setPaged({QStringLiteral("select * from mp"), QStringLiteral("select * from mp"), false,
                {Db::SortKey::of(QStringLiteral("id"))}},
               2);
    Db::TableModel model;
    model.setColumns({{QStringLiteral("nome"), QStringLiteral("Nome")}});
    // The model keeps a pointer to the query, which is declared first and so outlives it.
    model.setQuery(&q);
    EXPECT_EQ(model.rowCount(), 0); // closed
    q.open();
    model.reload();
    // A page of 2 and the extra row that shows more follow.
    EXPECT_EQ(model.rowCount(), 3);
    int inseridas = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        // Both ends of the range are inclusive, hence the + 1.
        inseridas += last - first + 1;
    });
    while (model.canFetchMore({}))
        model.fetchMore({});
    // 3 rows were there after reload(), so the remaining 4 of 7 must each be announced once for a
    // view to stay in step.
    EXPECT_EQ(inseridas, 4);
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_EQ(model.data(model.index(6, 0)).toString(), QStringLiteral("N7"));
}
