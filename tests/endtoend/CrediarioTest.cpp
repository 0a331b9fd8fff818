// A credit sale finished at the point of sale and settled in the back office: the
// client's available credit goes down with the sale and back up with the settlement,
// and the money reaches the user's till closing once.
#include "../backoffice/BackofficeTestSupport.h"
#include "CrediarioStore.h"
#include "SaleCart.h"
#include "SaleStore.h"

#include <gtest/gtest.h>

namespace {

Money m(const char* texto) { return *Money::fromDecimalString(texto); }

class CrediarioTest : public ::testing::Test {
protected:
    void SetUp() override { limpa(); }
    void TearDown() override { limpa(); }
    void limpa() {
        for (const char* sql : {"delete from vendas", "delete from itens_venda", "delete from produto",
                                "delete from usuario", "delete from contasrecebidas", "delete from cliente where COD_CLI <> 1"})
            db.execute(QString::fromLatin1(sql));
    }
    Money disponivel() {
        return db.select(QStringLiteral("select LIMITE_DISPONIVEL from cliente where COD_CLI = :C"), {{"C", cliente}})
            .rows.at(0)[u"LIMITE_DISPONIVEL"]
            .toMoney();
    }
    // The till closing's sum of what the user received on account today.
    Money recebidoHoje(qint64 usuario) {
        return db.select(QStringLiteral("select sum(contaRecebida) as total from contasrecebidas "
                                        "where idUsuario = :COD and data = curdate()"),
                         {{"COD", usuario}})
            .rows.at(0)[u"total"]
            .toMoney();
    }
    // A sale of `total` to the client with method 2, finished as the sales screen does.
    qint64 vendeNoPdv(Db::Connection& pdv, const char* total) {
        const QDate hoje = db.select(QStringLiteral("select curdate() as D")).rows.at(0)[u"D"].toDate();
        Pellion::SaleStore::SaleClosing venda;
        venda.saleNumber = Pellion::SaleStore::PegaCodVenda(pdv, hoje, QTime(10, 0));
        venda.customer = cliente;
        venda.paymentCode = 2;
        venda.total = m(total);
        venda.date = hoje;
        venda.time = QTime(10, 0);
        venda.daysToReceive = 1;
        venda.lowerCredit = true; // a controlled client, a method that lowers credit
        Pellion::SaleCart carrinho;
        carrinho.add(produto, QStringLiteral("CAFE 500G"), QStringLiteral("789100"), m("2"), m(total).dividedBy(m("2")),
                     m(total));
        Pellion::SaleStore::FinnalizaVenda(pdv, venda, carrinho);
        return venda.saleNumber;
    }

    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    qint64 cliente = 0;
    qint64 produto = 0;
};

TEST_F(CrediarioTest, ACreditSaleLowersTheAvailableCreditAndItsSettlementGivesItBack) {
    db.execute(QStringLiteral("update formas_pagamento set DESCONTAR_CLI = 1 where CODIGO = 2"));
    cliente = static_cast<qint64>(
        db.execute(QStringLiteral("insert into cliente (NOME_CLI, COD_CLA, ATIVO_CLI, DATACADASTRO_CLI, "
                                  "IMP_SALDO_PENDENTE_CLI, CONTROLAR_LIMITE, LIMITE_CLI, LIMITE_DISPONIVEL) "
                                  "values ('ANA', 1, 'S', '2024-01-01', 'N', 'S', 100, 100)"))
            .insertId);
    produto = static_cast<qint64>(
        db.execute(QStringLiteral("insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, "
                                  "COD_SEC, COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, PRECO_PROMOCAO, "
                                  "PRECO_PRAZO, QUANT_ESTOQ, CONTROLA_ESTOQUE_PRO, ATIVO_PRO) values ('789100', '', "
                                  "'CAFE 500G', 'CAFE 500G', 1, 1, 0, 0, 1, 1, 30, 0, 20, 100, 'S', 'S')"))
            .insertId);
    const qint64 maria = static_cast<qint64>(
        db.execute(QStringLiteral("insert into usuario (NOME_USU, SENHA_USU, COD_EMPR, OPERADOR_CAIXA, COD_VEND) "
                                  "values ('MARIA', 'x', 1, 'N', 1)"))
            .insertId);

    Db::Connection pdv(TestDatabase::settings());
    const qint64 venda = vendeNoPdv(pdv, "60");
    EXPECT_EQ(disponivel(), m("40"));

    Kordane::CrediarioStore crediario(db);
    const QDate hoje = db.select(QStringLiteral("select curdate() as D")).rows.at(0)[u"D"].toDate();
    EXPECT_EQ(crediario.totalEmAberto(cliente), m("60"));
    EXPECT_EQ(crediario.baixa({venda}, maria, hoje).baixadas, 1);
    EXPECT_EQ(disponivel(), m("100"));
    EXPECT_EQ(recebidoHoje(maria), m("60"));

    // Settling it twice records nothing more and gives nothing more back.
    EXPECT_EQ(crediario.baixa({venda}, maria, hoje).jaPagas, 1);
    EXPECT_EQ(db.select(QStringLiteral("select id from contasrecebidas")).size(), 1);
    EXPECT_EQ(recebidoHoje(maria), m("60"));
    EXPECT_EQ(disponivel(), m("100"));

    // The available credit raised meanwhile (the client window): the settlement stops at
    // the limit.
    const qint64 outra = vendeNoPdv(pdv, "60");
    EXPECT_EQ(disponivel(), m("40"));
    db.execute(QStringLiteral("update cliente set LIMITE_DISPONIVEL = 80 where COD_CLI = :C"), {{"C", cliente}});
    crediario.baixa({outra}, maria, hoje);
    EXPECT_EQ(disponivel(), m("100"));
    EXPECT_EQ(recebidoHoje(maria), m("120"));
}

} // namespace
