/*
 * Gives tests direct SQL access to the sales tables. The base class empties them around the test
 * and offers helpers that insert one row and read rows back, all over the shared connection `db`.
 * Products and clients come first, because their generated keys go into sales and lines, and a
 * line copies name and prices from the product row as it stands at that moment. The derived
 * fixture follows this order and deletes one product at the end. A separate helper watches another
 * connection from a thread, for tests in which two connections compete for a row.
 */
#pragma once

// What the tests of the stored sales share: products, clients, sales and their lines
// as the point of sale leaves them, and a fixture of sales with hand-computed sums.

#include "BackofficeTestSupport.h"
#include "DbConnection.h"
#include "NumberFormat.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

// The text must be a valid number in Brazilian notation, such as "47,5" for forty-seven and a
// half, because the parse result is dereferenced directly.
inline Money vl(const char* texto) { return *parseDecimalBr(QString::fromUtf8(texto)); }

class VendasBase : public ::testing::Test {
protected:
    // Cleaning before the test as well as after it gives a known start even when an earlier run
    // was killed before its TearDown.
    void SetUp() override { limpa(); }
    void TearDown() override { limpa(); }
    void limpa() {
        // The names are joined into the statement because a placeholder cannot stand for a table
        // name; they come from this fixed list.
        for (const char* t : {"vendas", "itens_venda", "produto", "caixa", "contasrecebidas", "usuario"})
            db.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        // Client 1 and seller 1 belong to the seed and must survive: sales use seller 1 by
        // default, and the fixture books its counter sales on client 1.
        db.execute(QStringLiteral("delete from cliente where COD_CLI <> 1"));
        db.execute(QStringLiteral("delete from vendedor where COD_VEND <> 1"));
    }

    // A product; an empty stock text stores NULL.
    qint64 produto(const QString& nome, const char* varejo, const char* promocao, const char* estoque,
                   bool controla = true) {
        // The generated key is what `linha` and `estoque` expect. The barcode is 789 plus the
        // first three characters of the name, so ARROZ 5KG gets 789ARR, and two products whose
        // names begin alike share one barcode. The name also serves as the receipt description.
        return static_cast<qint64>(
            db.execute(QStringLiteral("insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, "
                                      "COD_SEC, COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, "
                                      "PRECO_PROMOCAO, PRECO_PRAZO, QUANT_ESTOQ, CONTROLA_ESTOQUE_PRO, ATIVO_PRO) "
                                      "values (:B, '', :N, :N, 1, 1, 0, 0, 1, 1, :V, :P, 0, :Q, :C, 'S')"),
                       {{"B", QStringLiteral("789") + nome.left(3)},
                        {"N", nome},
                        {"V", vl(varejo)},
                        {"P", vl(promocao)},
                        {"Q", *estoque ? Db::Value(vl(estoque)) : Db::Value::null()},
                        {"C", controla ? "S" : "N"}})
                .insertId);
    }
    qint64 cliente(const QString& nome, const char* limite = "0", bool controla = false,
                   const QString& cpf = QString()) {
        // The limit is written to both limit columns, so a new client has all of it available:
        // ANA's "100" gives a limit of 100 and 100 still to spend.
        return static_cast<qint64>(
            db.execute(QStringLiteral("insert into cliente (NOME_CLI, COD_CLA, ATIVO_CLI, DATACADASTRO_CLI, "
                                      "IMP_SALDO_PENDENTE_CLI, CONTROLAR_LIMITE, LIMITE_CLI, LIMITE_DISPONIVEL, CPF_CLI) "
                                      "values (:N, 1, 'S', '2024-01-01', 'N', :C, :L, :L, :CPF)"),
                       {{"N", nome}, {"C", controla ? "S" : "N"}, {"L", vl(limite)}, {"CPF", cpf}})
                .insertId);
    }
    // Filled by position, so the order of the members is part of its use. Sale 104 stops after the
    // total and takes the defaults; sale 106 has to spell out discount, fee, change and state just
    // to reach the seller.
    struct Venda {
        qint64 numero;
        QDate data;
        QTime hora;
        qint64 cliente;
        int fpgto;
        const char* total;
        const char* desconto = "0";
        const char* taxa = "0";
        const char* troco = "0";
        const char* estado = "L";
        int vendedor = 1;
    };
    // Writes the sale as given, without comparing the total with any lines. The payment date
    // follows from the state: "P" stores the day of the sale, as for 103 on 15/03, and another
    // state stores NULL.
    void venda(const Venda& v) {
        db.execute(QStringLiteral("insert into vendas (COD_VENDAS, COD_VENDEDOR, COD_FPGTO, TOTAL, DATA, HORA, ESTADO, "
                                  "DT_PAGTO, DESCONTO, COD_CLIENTE, TAXACARTAO, TROCO) values (:N, :VEND, :FP, :T, :D, "
                                  ":H, :E, :PG, :DESC, :CLI, :TX, :TR)"),
                   {{"N", v.numero},
                    {"VEND", v.vendedor},
                    {"FP", v.fpgto},
                    {"T", vl(v.total)},
                    {"D", v.data},
                    {"H", v.hora},
                    {"E", v.estado},
                    {"PG", QString::fromLatin1(v.estado) == QLatin1String("P") ? Db::Value(v.data) : Db::Value::null()},
                    {"DESC", vl(v.desconto)},
                    {"CLI", v.cliente},
                    {"TX", vl(v.taxa)},
                    {"TR", vl(v.troco)}});
    }
    // A sale line; with `copia` the line keeps the product's name and prices as the
    // point of sale stores them now, without it as older lines were stored. `varejo`:
    // the retail price the product had then, without promotion.
    qint64 linha(qint64 venda, qint64 produto, const char* quantidade, const char* valor, bool copia = true,
                 const char* varejo = nullptr) {
        // Reads the product as it is now, so the line must be inserted while the product still
        // exists if it is to keep a copy.
        const Db::ResultSet p = db.select(
            QStringLiteral("select NOME_PRO, CODIGO_BARRA_PRO, PRECO_VAREJO, PRECO_PROMOCAO from produto where COD_PRO = :C"),
            {{"C", produto}});
        // Yields NULL when no copy is wanted and also when the product was not found, so a line
        // can be stored for a product that is gone.
        auto campo = [&](const char16_t* nome) { return copia && !p.empty() ? p.rows[0][nome] : Db::Value::null(); };
        // `valor` is the amount of the whole line, not a unit price: 3 CAFE at 8,00 are passed as
        // "24". A given `varejo` replaces the copied retail price and sets the promotion price to
        // zero, whatever the product has now.
        return static_cast<qint64>(
            db.execute(QStringLiteral("insert into itens_venda (COD_VENDA, COD_PRO, COD_EMP, ORDEM, QUANT_ITEM, VALOR_ITEM, "
                                      "LUCRO, NOME_PRO, CODIGO_BARRA_PRO, PRECO_VAREJO, PRECO_PROMOCAO) values (:V, :P, 1, "
                                      "0, :Q, :T, 0, :N, :B, :PV, :PP)"),
                       {{"V", venda},
                        {"P", QString::number(produto)},
                        {"Q", vl(quantidade)},
                        {"T", vl(valor)},
                        {"N", campo(u"NOME_PRO")},
                        {"B", campo(u"CODIGO_BARRA_PRO")},
                        {"PV", varejo ? Db::Value(vl(varejo)) : campo(u"PRECO_VAREJO")},
                        {"PP", varejo ? Db::Value(Money()) : campo(u"PRECO_PROMOCAO")}})
                .insertId);
    }
    void caixa(qint64 usuario, QDate dia, const char* abertura, const char* status = "A") {
        db.execute(QStringLiteral("insert into caixa (COD_USU, DATA_ABERTURA, HORA_ABERTURA, VL_ABERTURA, STATUS) "
                                  "values (:U, :D, '08:00:00', :V, :S)"),
                   {{"U", usuario}, {"D", dia}, {"V", vl(abertura)}, {"S", status}});
    }
    qint64 usuario(const QString& nome, int vendedor) {
        return static_cast<qint64>(
            db.execute(QStringLiteral("insert into usuario (NOME_USU, SENHA_USU, COD_EMPR, OPERADOR_CAIXA, COD_VEND) "
                                      "values (:N, 'x', 1, 'N', :V)"),
                       {{"N", nome}, {"V", vendedor}})
                .insertId);
    }

    // Returns the raw value, so a test can tell a NULL stock from a stock of zero. The product
    // must exist.
    Db::Value estoque(qint64 produto) {
        return db.select(QStringLiteral("select QUANT_ESTOQ from produto where COD_PRO = :C"), {{"C", produto}})
            .rows.at(0)[u"QUANT_ESTOQ"];
    }
    // `sql` is the part after "from": a table name, with a condition if needed, whose placeholders
    // are filled from `p`.
    int contagem(const QString& sql, const Db::Params& p = {}) {
        return static_cast<int>(db.select(QStringLiteral("select count(*) as N from ") + sql, p).rows.at(0)[u"N"].toInt());
    }
    int linhasDe(qint64 venda) { return contagem(QStringLiteral("itens_venda where COD_VENDA = :V"), {{"V", venda}}); }
    bool existe(qint64 venda) { return contagem(QStringLiteral("vendas where COD_VENDAS = :V"), {{"V", venda}}) == 1; }
    Db::Row vendaGravada(qint64 venda) {
        return db.select(QStringLiteral("select * from vendas where COD_VENDAS = :V"), {{"V", venda}}).rows.at(0);
    }

    // Waits until the connection `id` runs a statement that begins with `inicio` (one
    // that waits for a row another connection holds), then runs `acao` on the watching
    // thread, with a connection of its own.
    static std::thread quandoEsperar(qint64 id, const QString& inicio, std::function<void(Db::Connection&)> acao) {
        // The captures are copies because this method returns before the thread is done. The
        // caller must join the thread, since destroying a joinable std::thread ends the program,
        // and whatever `acao` refers to must live until then.
        return std::thread([id, inicio, acao] {
            Db::Connection vigia(TestDatabase::settings());
            // 3000 rounds with pauses of 10 ms give about 30 seconds. After that `acao` runs even
            // if the statement was not seen, so the waiting connection is not left blocked for
            // want of it.
            for (int i = 0; i < 3000; ++i) {
                // INFO holds the text of the running statement and is NULL for an idle connection,
                // which therefore does not match. `inicio` becomes a LIKE pattern, so an
                // underscore in a table name matches any one character.
                const Db::ResultSet r = vigia.select(
                    QStringLiteral("select count(*) as N from information_schema.PROCESSLIST "
                                   "where ID = :ID and INFO like concat(:INICIO, '%')"),
                    {{"ID", id}, {"INICIO", inicio}});
                if (r.rows.at(0)[u"N"].toInt() > 0)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            acao(vigia);
        });
    }
    // The server lists its connections under this same number, which makes it the `id` to hand to
    // `quandoEsperar`.
    static qint64 idDa(Db::Connection& c) {
        return c.select(QStringLiteral("select CONNECTION_ID() as id")).rows.at(0)[u"id"].toInt();
    }

    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
};

// The fixture of sales, 14 to 16 March 2024 (the seed's client 1 and seller 1):
// - 101, 14/03, cash with change: 2 ARROZ (40,00), 3 SACOLA (stock not controlled,
//   1,50), 1 CAFE at its promotion price (8,00); discount 2,00: 47,50, change 2,50;
// - 102, 15/03, ANA on credit, open: 3 CAFE at promotion (24,00), 2 FEIJAO (14,00),
//   a product deleted since: 38,00;
// - 103, 15/03, ANA on credit, settled: 1 ARROZ: 20,00;
// - 104, 15/03, method 3: 3 LEITE (stock NULL), stored before lines kept the
//   product's name: 12,00;
// - 105, 16/03, cash: 2 CAFE after its retail price became 11,00: 22,00;
// - 106, 15/03, cash, of a seller that is gone: 10 SACOLA: 5,00.
// Tills of 15/03 opened with 50,00 and 30,00, of 14/03 with 20,00.
class VendasFixture : public VendasBase {
protected:
    void SetUp() override {
        // Has to come first, as it empties the tables that are filled next.
        VendasBase::SetUp();
        arroz = produto(QStringLiteral("ARROZ 5KG"), "20", "0", "50");
        cafe = produto(QStringLiteral("CAFE 500G"), "10", "8", "30");
        sacola = produto(QStringLiteral("SACOLA"), "0,5", "0", "0", false);
        feijao = produto(QStringLiteral("FEIJAO 1KG"), "7", "0", "10");
        leite = produto(QStringLiteral("LEITE 1L"), "4", "0", "");
        ana = cliente(QStringLiteral("ANA SILVA"), "100", true, QStringLiteral("123.456.789-09"));
        const QDate d14(2024, 3, 14), d15(2024, 3, 15), d16(2024, 3, 16);
        // The lines sum to 40,00 + 1,50 + 8,00 = 49,50; less the discount of 2,00 that is 47,50.
        venda({101, d14, QTime(10, 0), 1, 1, "47,5", "2", "0", "2,5"});
        linha(101, arroz, "2", "40");
        linha(101, sacola, "3", "1,5");
        linha(101, cafe, "1", "8");
        venda({102, d15, QTime(9, 30), ana, 2, "38"});
        linha(102, cafe, "3", "24");
        linha(102, feijao, "2", "14");
        venda({103, d15, QTime(11, 0), ana, 2, "20", "0", "0", "0", "P"});
        linha(103, arroz, "1", "20");
        venda({104, d15, QTime(16, 45), 1, 3, "12"});
        linha(104, leite, "3", "12", false);
        venda({105, d16, QTime(8, 5), 1, 1, "22"});
        // Only the line holds 11,00; the product row still says 10,00 with a promotion of 8,00. A
        // sum that took its price from the product would differ from 2 x 11,00 = 22,00.
        linha(105, cafe, "2", "22", true, "11");
        // Seller 9 has no row, because the cleaning keeps seller 1 alone.
        venda({106, d15, QTime(12, 0), 1, 1, "5", "0", "0", "0", "L", 9});
        linha(106, sacola, "10", "5");
        // Comes after the lines, so that the line of 102 keeps the name and prices copied from it.
        // `feijao` still holds the old key.
        db.execute(QStringLiteral("delete from produto where COD_PRO = :C"), {{"C", feijao}});
        caixa(7, d15, "50");
        caixa(8, d15, "30");
        caixa(7, d14, "20");
    }

    // Keys given by the server in SetUp. Deleting rows does not restart the numbering, so tests
    // should use these members and not fixed numbers.
    qint64 arroz = 0, cafe = 0, sacola = 0, feijao = 0, leite = 0, ana = 0;
};
