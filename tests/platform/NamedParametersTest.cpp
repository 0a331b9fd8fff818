/*
 * SQL text goes in with :name parameters and comes out with ? markers plus the list of names to
 * bind, and scripts are cut into single statements. Both functions have to recognise quoted text
 * and comments, because a colon or semicolon inside them is plain text.
 */
#include "NamedParameters.h"

#include <gtest/gtest.h>

namespace {

// names has one entry per marker, in order of appearance and in upper case. A name used twice is
// listed twice, so that values can be bound by position.
struct ParseCase {
    const char* sql;
    const char* expected;
    QStringList names;
};

TEST(NamedParameters, TurnsNamesIntoMarkersAndLeavesQuotedTextAlone) {
    const ParseCase cases[] = {
        {"select * from produto where COD_PRO = :COD", "select * from produto where COD_PRO = ?", {"COD"}},
        {"where a = :cod or b = :Cod", "where a = ? or b = ?", {"COD", "COD"}},
        {"values (:NOME_PRO1,:x)", "values (?,?)", {"NOME_PRO1", "X"}},
        {"where HORA > '12:30' and b = :B", "where HORA > '12:30' and b = ?", {"B"}},
        {"where a = 'it''s :not' and b = :B", "where a = 'it''s :not' and b = ?", {"B"}},
        {"where a = 'back\\' :not' and b = :B", "where a = 'back\\' :not' and b = ?", {"B"}},
        {"where a = \":not\" and `co:l` = 1", "where a = \":not\" and `co:l` = 1", {}},
        {"set @x := 1", "set @x := 1", {}},
        {"select a::int", "select a::int", {}},
        {"select 1 -- :not\n, :YES", "select 1 -- :not\n, ?", {"YES"}},
        {"select /* :not */ :YES # :not", "select /* :not */ ? # :not", {"YES"}},
        {"select 1 : 2", "select 1 : 2", {}},
        {"where COD_PRO = :1 AND COD_PRO_COMPOSICAO = :2", "where COD_PRO = ? AND COD_PRO_COMPOSICAO = ?", {"1", "2"}},
    };
    for (const ParseCase& c : cases) {
        const Db::ParsedStatement p = Db::parseNamedParameters(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.sql.toStdString(), c.expected) << c.sql;
        EXPECT_EQ(p.parameterNames, c.names) << c.sql;
    }
}

TEST(NamedParameters, SplitsScriptsAtStatementEnds) {
    const QStringList statements = Db::splitStatements(QStringLiteral(
        "-- header; with a semicolon\ncreate table a (x int);\ninsert into a values ('x;y');\n\n/* ; */ select 1;;"));
    // Comments ahead of a statement are dropped, the semicolon within quotes does not split, and
    // the empty statement between the two final semicolons yields no entry.
    EXPECT_EQ(statements, (QStringList{"create table a (x int)", "insert into a values ('x;y')", "select 1"}));
}

} // namespace
