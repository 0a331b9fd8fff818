/*
 * Gives a test a known starting state in a real database and short ways to fill and read it. SetUp
 * empties the tables before each test, then a test inserts rows through helpers that return the
 * new key, and passes that key to the reading helpers. These share the connection `db`; only the
 * thread that cuts a blocked connection off opens one of its own.
 */
#pragma once

// What the goods-out tests share: a clean set of documents, products and clients.

#include "BackofficeTestSupport.h"
#include "DbConnection.h"
#include "NumberFormat.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// The parse result is dereferenced unchecked, so the text must be one that parseDecimalBr accepts.
inline Money valor(const char* texto) { return *parseDecimalBr(QString::fromUtf8(texto)); }

class OutrasSaidasBase : public ::testing::Test {
protected:
    void SetUp() override {
        // A placeholder cannot stand for a table name, so the names are put into the text of the
        // statement.
        for (const char* t : {"produto", "outras_saidas", "itens_outras_saidas"})
            db.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        db.execute(QStringLiteral("delete from cliente where COD_CLI <> 1"));
        // Unit 1 has to stay, because produto() uses it for goods in and, by default, for goods
        // out.
        db.execute(QStringLiteral("delete from unidade_medida where CODIGO <> 1"));
    }
    // Runs once after the last test of the suite; between tests only the deletes in SetUp clean
    // up.
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    // A product with its barcode, stock (NULL when empty), retail and promotional price.
    qint64 produto(const QString& barra, const char* estoque, const char* varejo, const char* promocao = "0",
                   int unidade = 1, int grupo = 0) {
        // Only the stock may be NULL: "" gives NULL while "0" gives a stock of zero. The two
        // prices go straight to valor() and need a number.
        const Db::Value quantidade = *estoque ? Db::Value(valor(estoque)) : Db::Value::null();
        return static_cast<qint64>(
            db.execute(QStringLiteral("insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, "
                                      "COD_SEC, COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, "
                                      "PRECO_PROMOCAO, PRECO_PRAZO, QUANT_ESTOQ, CONTROLA_ESTOQUE_PRO, ATIVO_PRO) "
                                      "values (:B, '', :N, :N, 1, 1, :G, 0, 1, :U, :V, :P, 0, :Q, 'S', 'S')"),
                       {{"B", barra},
                        {"N", QStringLiteral("PRODUTO ") + barra},
                        {"G", grupo},
                        {"U", unidade},
                        {"V", valor(varejo)},
                        {"P", valor(promocao)},
                        {"Q", quantidade}})
                .insertId);
    }
    qint64 cliente(const QString& nome) {
        return static_cast<qint64>(
            db.execute(QStringLiteral("insert into cliente (NOME_CLI, COD_CLA, ATIVO_CLI, DATACADASTRO_CLI, "
                                      "IMP_SALDO_PENDENTE_CLI, CONTROLAR_LIMITE) values (:N, 1, 'S', '2024-01-01', 'N', 'N')"),
                       {{"N", nome}})
                .insertId);
    }
    // Returns the raw value, so a test can tell a NULL stock from zero. The product must exist, as
    // the first row is taken without a check.
    Db::Value estoque(qint64 produto) {
        return db.select(QStringLiteral("select QUANT_ESTOQ from produto where COD_PRO = :C"), {{"C", produto}})
            .rows.at(0)[u"QUANT_ESTOQ"];
    }
    Money estoqueDe(qint64 produto) { return estoque(produto).toMoney(); }
    Db::Row documento(qint64 cod) {
        return db.select(QStringLiteral("select * from outras_saidas where COD_OUTRA = :C"), {{"C", cod}}).rows.at(0);
    }
    Db::ResultSet itens(qint64 cod) {
        return db.select(QStringLiteral("select * from itens_outras_saidas where COD_OUTRA = :C order by ORDEM"),
                         {{"C", cod}});
    }
    int documentos() { return db.select(QStringLiteral("select COD_OUTRA from outras_saidas")).size(); }
    // The till closing's sum of the goods out paid today by the user.
    Money pagasHoje(qint64 usuario) {
        // Without a matching document, sum() still returns one row holding NULL, so at(0) has a
        // row to read.
        return db.select(QStringLiteral("select sum(TOTAL_OUTRA) as total from OUTRAS_SAIDAS where DATA_PGTO = curdate() "
                                        "and CANCELADA = 1 and COD_USU = :COD"),
                         {{"COD", usuario}})
            .rows.at(0)[u"total"]
            .toMoney();
    }
    // Asks the server, so the date agrees with the curdate() that pagasHoje() filters by.
    QDate hojeNoServidor() { return db.select(QStringLiteral("select curdate() as D")).rows.at(0)[u"D"].toDate(); }

    // Cuts the connection `id` off once it waits in the stock update for the product
    // row that another connection holds (the caller's next statement blocks there).
    static std::thread cortaQuandoEsperar(qint64 id) {
        // The caller must join the returned thread, since destroying a joinable std::thread ends
        // the program.
        return std::thread([id] {
            Db::Connection vigia(TestDatabase::settings());
            // 3000 tries with 10 ms between them wait at least 30 seconds. After that the KILL
            // goes out even if the update was never seen.
            for (int i = 0; i < 3000; ++i) {
                const Db::ResultSet r = vigia.select(
                    QStringLiteral("select count(*) as N from information_schema.PROCESSLIST "
                                   "where ID = :ID and INFO like 'UPDATE PRODUTO%'"),
                    {{"ID", id}});
                if (r.rows.at(0)[u"N"].toInt() > 0)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            vigia.execute(QStringLiteral("KILL :ID"), {{"ID", id}});
        });
    }

    // Members are built in this order, so `raiz` exists before `db` connects and is destroyed
    // after it.
    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
};
