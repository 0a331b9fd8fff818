/*
 * Runs plain SQL and the DatabaseSetup functions on a real test database, and checks the tables,
 * defaults, limits, seed rows and indexes, then how the first administrator is made. The
 * SchemaTest suite recreates the database once, before its first test, so rows one test leaves
 * behind are there for the later ones. The two DatabaseSetup tests recreate it themselves, because
 * they start from a usuario table with no rows.
 */
#include "DatabaseSetup.h"
#include "Passwords.h"
#include "DbConnection.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// The tests share one database, so fixed keys must not clash between them: sale 1 stays after its
// test, which is why the upgrade test takes sale 77.
class SchemaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestDatabase::recreate(); }
    // GoogleTest builds a new fixture object for each test, after SetUpTestSuite has run, so each
    // test has its own connection to a database that already exists.
    Db::Connection db{TestDatabase::settings()};
};

TEST_F(SchemaTest, HasTheTwentySixTablesAndCaseInsensitiveNames) {
    const Db::ResultSet tables = db.select(
        QStringLiteral("select TABLE_NAME from information_schema.TABLES where TABLE_SCHEMA = :DB"),
        {{"DB", TestDatabase::name()}});
    // An exact count: a table added to the schema or taken out of it must change this number too.
    EXPECT_EQ(tables.size(), 26);
    // With the value 1 the server keeps table names in lower case and compares them without regard
    // to case. On Linux, the value 0 would make PRODUTO and produto two different names.
    EXPECT_EQ(db.select(QStringLiteral("select @@lower_case_table_names as l")).rows[0][u"l"].toInt(), 1);

    db.execute(QStringLiteral("insert into PRODUTO (CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, "
                              "COD_SEC, COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, CONTROLA_ESTOQUE_PRO, "
                              "ATIVO_PRO) values ('789', '', 'CAFE', 'CAFE', 1, 1, 0, 0, 1, 1, 'S', 'S')"));
    for (const char* name : {"produto", "PRODUTO", "Produto"}) {
        const auto rows = db.select(QStringLiteral("select NOME_PRO from %1 where codigo_barra_pro = '789'")
                                        .arg(QString::fromLatin1(name)));
        EXPECT_EQ(rows.size(), 1) << name;
    }
    EXPECT_EQ(db.select(QStringLiteral("select nome from TipoDespesas")).size(), 0);
}

TEST_F(SchemaTest, DefaultsGiveNewSalesOpenCreditAndClientsUnblocked) {
    // ESTADO is left out of the insert, so the value read back is the column's default.
    db.execute(QStringLiteral("insert into vendas (COD_VENDAS, COD_VENDEDOR, COD_FPGTO, TOTAL, DATA, HORA, "
                              "COD_CLIENTE) values (1, 1, 0, 0, :D, :H, 0)"),
               {{"D", QDate(2026, 12, 21)}, {"H", QTime(10, 0)}});
    EXPECT_EQ(db.select(QStringLiteral("select ESTADO from vendas where COD_VENDAS = 1")).rows[0][u"estado"].toString(),
              QStringLiteral("L"));
    // The number is the key: a second station taking it fails on the key.
    try {
        db.execute(QStringLiteral("insert into vendas (COD_VENDAS, COD_VENDEDOR, COD_FPGTO, COD_CLIENTE) "
                                  "values (1, 1, 0, 0)"));
        FAIL() << "duplicate sale number accepted";
    } catch (const Db::Error& e) {
        // Text too long for its column also arrives as Db::Error, so the exception's type alone
        // would not show that the key refused the row.
        EXPECT_EQ(e.code(), Db::ErrorCode::DuplicateKey);
    }

    // BLOQUEADO_CLI is left out for the same reason as ESTADO above: the default has to supply the
    // N.
    db.execute(QStringLiteral("insert into cliente (NOME_CLI, COD_CLA, ATIVO_CLI, DATACADASTRO_CLI, "
                              "IMP_SALDO_PENDENTE_CLI, CONTROLAR_LIMITE) values ('ANA', 1, 'S', CURDATE(), 'N', 'N')"));
    EXPECT_EQ(db.select(QStringLiteral("select BLOQUEADO_CLI from cliente where NOME_CLI = 'ANA'"))
                  .rows[0][u"BLOQUEADO_CLI"]
                  .toString(),
              QStringLiteral("N"));
}

TEST_F(SchemaTest, GroupAndSubgroupNumbersAreUniqueAcrossTheTable) {
    std::vector<qint64> groups;
    // Section 1 comes twice on purpose. Numbers counted within each section would come out as 1,
    // 1, 2; one counter for the whole table gives 1, 2, 3. This also needs a table nothing was
    // inserted into before, or the numbers would start higher.
    for (int section : {1, 2, 1}) {
        groups.push_back(static_cast<qint64>(
            db.execute(QStringLiteral("insert into secao_grupo (COD_SEC, DESCRICAO) values (:S, :D)"),
                       {{"S", section}, {"D", QStringLiteral("G")}})
                .insertId));
    }
    EXPECT_EQ(groups, (std::vector<qint64>{1, 2, 3}));
    std::vector<qint64> subgroups;
    // The same check one level down, with the section fixed at 1 and group 1 repeated.
    for (int group : {1, 2, 1}) {
        subgroups.push_back(static_cast<qint64>(
            db.execute(QStringLiteral("insert into secao_grupo_subgrupo (COD_SEC, COD_GRUPO, DESCRICAO) "
                                      "values (1, :G, 'S')"),
                       {{"G", group}})
                .insertId));
    }
    EXPECT_EQ(subgroups, (std::vector<qint64>{1, 2, 3}));
}

TEST_F(SchemaTest, TextLongerThanItsColumnFailsAndAccentsFit) {
    // One character over the limit of 70. The error depends on the server's strict mode; without
    // it MySQL cuts the text and only warns.
    EXPECT_THROW(db.execute(QStringLiteral("insert into marcas (DESCRICAO) values (:D)"), {{"D", QString(71, u'x')}}),
                 Db::Error);
    // In UTF-8 this letter takes two bytes, so the 70 characters are 140 bytes: the limit has to
    // count characters, not bytes.
    const QString accented = QString(70, u'ã');
    db.execute(QStringLiteral("insert into marcas (DESCRICAO) values (:D)"), {{"D", accented}});
    EXPECT_EQ(db.select(QStringLiteral("select DESCRICAO from marcas where DESCRICAO = :D"), {{"D", accented}})
                  .rows.at(0)[u"descricao"]
                  .toString(),
              accented);
    // A client photo of 200010 bytes fits.
    EXPECT_NO_THROW(db.execute(QStringLiteral("update cliente set FOTO = :F where COD_CLI = 1"),
                               {{"F", QByteArray(200010, 'j')}}));
}

TEST_F(SchemaTest, SeedRowsLetANewShopSellAtOnce) {
    const auto methods = db.select(QStringLiteral("select CODIGO from formas_pagamento order by CODIGO"));
    // An ASSERT, because the loop below reads rows 0 to 3 and must not run on a shorter result.
    ASSERT_EQ(methods.size(), 4);
    // The codes must run from 1 to 4 without a gap: row 0 holds 1 and row 3 holds 4.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(methods.rows[static_cast<size_t>(i)][u"codigo"].toInt(), i + 1);
    EXPECT_EQ(db.select(QStringLiteral("select TamanhoImpressao from impressora where id = 1")).size(), 1);
    EXPECT_EQ(db.select(QStringLiteral("select * from empresa")).size(), 1);
    // The inner join gives no row when client 1 names a class that does not exist, so this checks
    // both seed rows and the link between them.
    EXPECT_EQ(db.select(QStringLiteral("select * from cliente c inner join classif_cliente s on c.COD_CLA = s.COD_CLA "
                                       "where c.COD_CLI = 1"))
                  .rows.at(0)[u"NOME_CLI"]
                  .toString(),
              QStringLiteral("CONSUMIDOR FINAL"));
    // At least one row rather than an exact count, since an earlier test adds a row to marcas.
    for (const char* table : {"vendedor", "marcas", "secao", "unidade_medida"})
        EXPECT_GE(db.select(QStringLiteral("select * from %1").arg(QString::fromLatin1(table))).size(), 1) << table;
    EXPECT_TRUE(db.select(QStringLiteral("select * from usuario")).empty());
}

TEST_F(SchemaTest, SaleLineProductTextJoinsTheProductCode) {
    const qint64 cod = static_cast<qint64>(
        db.execute(QStringLiteral("insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, "
                                  "COD_SEC, COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, CONTROLA_ESTOQUE_PRO, "
                                  "ATIVO_PRO) values ('1', '', 'PAO', 'PAO', 1, 1, 0, 0, 1, 1, 'N', 'S')"))
            .insertId);
    // The product code is bound as text, while the key of produto came back as a number; the join
    // must still match the two. Sale 99 has no row in vendas, so the insert also relies on
    // itens_venda not demanding one.
    db.execute(QStringLiteral("insert into itens_venda (COD_VENDA, COD_PRO, COD_EMP, ORDEM, QUANT_ITEM, VALOR_ITEM) "
                              "values (99, :P, 1, 0, 1, 2)"),
               {{"P", QString::number(cod)}});
    EXPECT_EQ(db.select(QStringLiteral("select p.NOME_PRO from itens_venda i inner join produto p on "
                                       "i.COD_PRO = p.COD_PRO where i.COD_VENDA = 99"))
                  .size(),
              1);
}

// One name and password pair; accepted means that administratorProblem returns an empty text for
// it.
struct AdministratorCase {
    const char* name;
    const char* password;
    bool accepted;
};

TEST_F(SchemaTest, UpgradeAddsTheIndexesAnOlderDatabaseLacks) {
    // STATISTICS holds one row for each column of an index, so without distinct an index on two
    // columns would be listed twice.
    auto indexes = [&] {
        QStringList names;
        for (const Db::Row& r : db.select(QStringLiteral("select distinct INDEX_NAME as n from information_schema.STATISTICS "
                                                         "where TABLE_SCHEMA = :DB and INDEX_NAME in ('idx_produto_validade', "
                                                         "'idx_vendas_cliente', 'idx_itens_venda_produto', "
                                                         "'idx_vendas_vendedor', 'idx_produto_nome_desc') order by 1"),
                                          {{"DB", TestDatabase::name()}})
                                   .rows)
            names << r[u"n"].toString();
        return names;
    };
    // Kept in alphabetical order, because the query sorts by name and the lists are compared
    // position by position.
    const QStringList all{"idx_itens_venda_produto", "idx_produto_nome_desc", "idx_produto_validade",
                          "idx_vendas_cliente", "idx_vendas_vendedor"};
    EXPECT_EQ(indexes(), all);
    // Four of the five indexes are dropped and idx_itens_venda_produto stays, so the upgrade must
    // add what is missing and also cope with one that is already there.
    db.execute(QStringLiteral("drop index idx_produto_validade on produto"));
    db.execute(QStringLiteral("drop index idx_vendas_cliente on vendas"));
    db.execute(QStringLiteral("drop index idx_vendas_vendedor on vendas"));
    db.execute(QStringLiteral("drop index idx_produto_nome_desc on produto"));
    // A row present during the upgrade, to show that adding indexes keeps the data.
    db.execute(QStringLiteral("insert into vendas (COD_VENDAS, COD_VENDEDOR, COD_FPGTO, COD_CLIENTE) values (77, 1, 1, 1)"));
    DatabaseSetup::upgradeDatabase(db);
    DatabaseSetup::upgradeDatabase(db); // a second time changes nothing
    EXPECT_EQ(indexes(), all);
    EXPECT_EQ(db.select(QStringLiteral("select COD_VENDAS from vendas where COD_VENDAS = 77")).size(), 1);
    db.execute(QStringLiteral("delete from vendas where COD_VENDAS = 77"));
}

TEST(DatabaseSetup, FirstAdministratorIsCheckedAndStoredHashed) {
    TestDatabase::recreate();
    Db::Connection db(TestDatabase::settings());
    // The limits from both sides: a password of 6 characters passes and one of 7 fails, and
    // NOME_LONGO_ has 11 characters where 10 are allowed. A name of spaces alone counts as empty,
    // while spaces around a password are accepted.
    const AdministratorCase cases[] = {
        {"ADMIN", "123456", true}, {"", "123456", false},         {"   ", "1", false},
        {"ADMIN", "", false},      {"ADMIN", "1234567", false},   {"NOME_LONGO_", "1", false},
        {"Maria", " abc ", true},
    };
    for (const AdministratorCase& c : cases)
        EXPECT_EQ(DatabaseSetup::administratorProblem(QString::fromUtf8(c.name), QString::fromUtf8(c.password)).isEmpty(),
                  c.accepted)
            << c.name << "/" << c.password;

    EXPECT_FALSE(DatabaseSetup::hasAdministrator(db));
    // createAdministrator checks its input itself, so a caller that skips administratorProblem
    // still gets an error for an empty name.
    EXPECT_THROW(DatabaseSetup::createAdministrator(db, QString(), QStringLiteral("1")), Db::Error);
    // The spaces around the name are there to be trimmed: the row read below holds ADMIN without
    // them.
    const qint64 cod = DatabaseSetup::createAdministrator(db, QStringLiteral(" ADMIN "), QStringLiteral("123456"));
    EXPECT_GT(cod, 0);
    EXPECT_TRUE(DatabaseSetup::hasAdministrator(db));
    const Db::Row row = db.select(QStringLiteral("select * from usuario")).rows.at(0);
    EXPECT_EQ(row[u"NOME_USU"].toString(), QStringLiteral("ADMIN"));
    EXPECT_EQ(row[u"OPERADOR_CAIXA"].toString(), QStringLiteral("N"));
    // The prefix names the hashing scheme, so the column holds an encoded hash and not the
    // password typed.
    EXPECT_TRUE(row[u"SENHA_USU"].toString().startsWith(QStringLiteral("$argon2id$")));
}

// The installer's questions: the name with its limit, the password case rule said, and
// after a password's fault the password again, not the name.
TEST(DatabaseSetup, FirstAdministratorConversation) {
    TestDatabase::recreate();
    Db::Connection db(TestDatabase::settings());
    // Taken in order: a name of 11 characters is refused, Maria passes, a password of 7 characters
    // is refused, abc and abd differ, then abc and ABC agree because case does not count.
    QStringList answers{"NOME_LONGO_", "Maria", "1234567", "abc", "abd", "abc", "ABC"};
    QStringList conversation;
    // Stands in for the terminal and records everything in one list: "?" marks a question, "?*"
    // one whose answer is secret, "=" a message and "!" a fault. The functions hold answers by
    // reference, so refilling that list later feeds the same object.
    const DatabaseSetup::Conversation c{
        [&](const QString& prompt, bool secret) -> std::optional<QString> {
            conversation << (secret ? QStringLiteral("?* ") : QStringLiteral("? ")) + prompt.trimmed();
            // An empty list plays the part of input that has ended.
            if (answers.isEmpty())
                return std::nullopt;
            return answers.takeFirst();
        },
        [&](const QString& text) { conversation << QStringLiteral("= ") + text; },
        [&](const QString& text) { conversation << QStringLiteral("! ") + text; },
    };
    const qint64 cod = DatabaseSetup::askForAdministrator(db, c);
    // The whole exchange is compared, so a changed wording, order or number of questions fails
    // here.
    EXPECT_EQ(conversation,
              (QStringList{"= O banco de dados ainda não tem administrador. Informe o primeiro administrador.",
                           "= Na senha, letras maiúsculas e minúsculas não se distinguem.",
                           "? Nome do administrador (até 10 caracteres):",
                           "! O nome do administrador deve ter no máximo 10 caracteres.",
                           "? Nome do administrador (até 10 caracteres):",
                           "?* Senha (até 6 caracteres):",
                           "! A senha deve ter no máximo 6 caracteres.",
                           "?* Senha (até 6 caracteres):",
                           "?* Repita a senha:",
                           "! As senhas não conferem. Informe a senha de novo.",
                           "?* Senha (até 6 caracteres):",
                           "?* Repita a senha:",
                           "= Administrador Maria cadastrado."}));
    const Db::Row row = db.select(QStringLiteral("select * from usuario where COD_USU = :C"), {{"C", cod}}).rows.at(0);
    EXPECT_EQ(row[u"NOME_USU"].toString(), QStringLiteral("Maria"));
    // A third spelling, typed in neither answer, must match as well.
    EXPECT_TRUE(Passwords::matches(QStringLiteral("AbC"), row[u"SENHA_USU"].toString()));

    // The input ending: nothing stored, said why.
    TestDatabase::recreate();
    // The name is accepted, then the password question finds no answer left, which must end in an
    // error instead of asking again.
    answers = QStringList{"ana"};
    EXPECT_THROW(DatabaseSetup::askForAdministrator(db, c), Db::Error);
    EXPECT_FALSE(DatabaseSetup::hasAdministrator(db));
}

} // namespace
