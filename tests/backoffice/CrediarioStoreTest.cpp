// The open credit sales of a client and their settlement: the money recorded once per
// sale, all or nothing, and the client's available credit given back.
#include "CrediarioStore.h"
#include "VendasTestSupport.h"

namespace {

// Tests the settlement of credit sales directly on the store, without a window. Each test stores
// clients and sales, settles sale numbers through baixa, and reads the result back with plain SQL
// from the sales, the received money and the client's available credit. baixa is given the user
// and the date, so no clock has to be replaced. Some tests change shared tables or add a trigger,
// and these changes are undone so that later tests start from the same state.
class CrediarioStoreTest : public VendasBase {
protected:
    // The trigger is dropped before the base class takes its part down, and also after a test that
    // failed halfway.
    void TearDown() override {
        db.execute(QStringLiteral("drop trigger if exists falha_na_baixa"));
        VendasBase::TearDown();
    }
    // Runs the store's own list query, so the filter and order checked are the ones the program
    // uses.
    QList<qint64> lista(qint64 cliente) {
        QList<qint64> n;
        for (const Db::Row& r : db.select(CrediarioStore::kLista, {{"cod", cliente}}).rows)
            n << r[u"cod_vendas"].toInt();
        return n;
    }
    // Sorted by amount, which makes the row index independent of the settlement order.
    Db::ResultSet recebidas() { return db.select(QStringLiteral("select * from contasrecebidas order by contaRecebida")); }
    // Reads the stored value afresh; at(0) requires that the client exists.
    Money disponivel(qint64 cliente) {
        return db.select(QStringLiteral("select LIMITE_DISPONIVEL from cliente where COD_CLI = :C"), {{"C", cliente}})
            .rows.at(0)[u"LIMITE_DISPONIVEL"]
            .toMoney();
    }

    const QDate hoje{2024, 3, 15};
    CrediarioStore store{db};
};

TEST_F(CrediarioStoreTest, SettlingRecordsEachSalesMoneyOnce) {
    const qint64 maria = usuario(QStringLiteral("MARIA"), 1);
    const qint64 ana = cliente(QStringLiteral("ANA"));
    const qint64 bia = cliente(QStringLiteral("BIA"));
    venda({201, QDate(2024, 3, 12), QTime(9, 0), ana, 2, "10"});
    venda({202, QDate(2024, 3, 10), QTime(9, 0), ana, 2, "20"});
    venda({203, QDate(2024, 3, 14), QTime(9, 0), ana, 2, "30"});
    venda({204, QDate(2024, 3, 14), QTime(9, 0), ana, 4, "40"}); // the other credit code is not listed
    // Already paid when stored, so it is neither listed nor counted as open.
    venda({205, QDate(2024, 3, 14), QTime(9, 0), ana, 2, "50", "0", "0", "0", "P"});
    venda({206, QDate(2024, 3, 14), QTime(9, 0), bia, 2, "60"});
    EXPECT_EQ(lista(ana), QList<qint64>({202, 201, 203}));
    // 20 + 10 + 30 = 60, without the 40, the paid 50 or the other client's sale.
    EXPECT_EQ(store.totalEmAberto(ana), vl("60"));

    // The numbers are given in another order than the list's; the outcome doesn't depend on it.
    const CrediarioStore::Baixa b = store.baixa({203, 201, 202}, maria, hoje);
    EXPECT_EQ(b.baixadas, 3);
    EXPECT_EQ(b.jaPagas, 0);
    const Db::ResultSet r = recebidas();
    ASSERT_EQ(r.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Amounts 10, 20 and 30 for i = 0, 1 and 2.
        EXPECT_EQ(r.rows[i][u"contaRecebida"].toMoney(), Money::fromInt(10 * (i + 1)));
        EXPECT_EQ(r.rows[i][u"usuario"].toString(), QStringLiteral("MARIA"));
        EXPECT_EQ(r.rows[i][u"idUsuario"].toInt(), maria);
        EXPECT_EQ(r.rows[i][u"data"].toString(), QStringLiteral("2024-03-15"));
        // The row records money received and nothing else: the columns for other movements stay
        // NULL, not zero.
        for (const char16_t* vazio : {u"entradas", u"Sangria", u"conta_pagas"})
            EXPECT_TRUE(r.rows[i][vazio].isNull());
    }
    for (qint64 v : {201, 202, 203}) {
        EXPECT_EQ(vendaGravada(v)[u"ESTADO"].toString(), QStringLiteral("P"));
        EXPECT_EQ(vendaGravada(v)[u"DT_PAGTO"].toDate(), hoje);
    }
    EXPECT_TRUE(lista(ana).isEmpty());
    EXPECT_EQ(store.totalEmAberto(ana), Money());
    // Another client's open sale is untouched.
    EXPECT_EQ(lista(bia), QList<qint64>({206}));

    // A second click, or a station whose list was old: nothing is recorded again.
    const CrediarioStore::Baixa de_novo = store.baixa({201, 202, 203, 205}, maria, hoje);
    EXPECT_EQ(de_novo.baixadas, 0);
    EXPECT_EQ(de_novo.jaPagas, 4);
    EXPECT_EQ(recebidas().size(), 3);
}

// A failure on the second sale of a click writes nothing at all.
TEST_F(CrediarioStoreTest, ASettlementIsAllOrNothing) {
    const qint64 ana = cliente(QStringLiteral("ANA"), "100", true);
    // Sales 301 to 303 of 10, 20 and 30. The temporary byte array lives until the end of the full
    // statement, so its pointer is valid throughout the call.
    for (int i = 1; i <= 3; ++i)
        venda({300 + i, QDate(2024, 3, 14), QTime(9, i), ana, 2, QByteArray::number(10 * i).constData()});
    // 100 - (10 + 20 + 30) = 40, as if the three sales had been taken from the limit.
    db.execute(QStringLiteral("update cliente set LIMITE_DISPONIVEL = 40 where COD_CLI = :C"), {{"C", ana}});
    // Rejects only the 20 of sale 302, so 301 comes before the failure in the order given.
    db.execute(QStringLiteral("create trigger falha_na_baixa before insert on contasrecebidas for each row "
                              "begin if new.contaRecebida = 20 then signal sqlstate '45000' set message_text = "
                              "'falha de teste'; end if; end"));
    EXPECT_THROW(store.baixa({301, 302, 303}, 1, hoje), Db::Error);
    EXPECT_EQ(recebidas().size(), 0);
    EXPECT_EQ(lista(ana), QList<qint64>({301, 302, 303}));
    // Had the credit of sale 301 been kept, this would be 50.
    EXPECT_EQ(disponivel(ana), vl("40"));
}

// What the point of sale took from the available credit comes back, never above the
// limit, and only where it was taken; the registered limit never changes.
TEST_F(CrediarioStoreTest, TheAvailableCreditComesBackUpToTheLimit) {
    // One client and one sale: whether the client's credit is controlled, whether the payment form
    // takes from it, and the available credit before and after.
    struct Caso {
        bool controla;
        int descontaCli;
        const char* disponivel; // empty: NULL
        const char* venda;
        const char* depois;
    };
    // With a limit of 100: 20 + 50 gives 70; 20 + 90 would be 110 and stops at 100; NULL becomes
    // the full limit; 120 is already above it and is neither raised nor cut. In the last two cases
    // the 20 stays, because the client isn't controlled or the form takes nothing.
    const Caso casos[] = {
        {true, 1, "20", "50", "70"}, {true, 1, "20", "90", "100"},  {true, 1, "", "50", "100"},
        {true, 1, "120", "10", "120"}, {false, 1, "20", "50", "20"}, {true, 0, "20", "50", "20"},
    };
    int n = 400;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.disponivel) + " + " + c.venda);
        // Changes the shared row of form 2, which the sale below uses, so it must be set before
        // the settlement.
        db.execute(QStringLiteral("update formas_pagamento set DESCONTAR_CLI = :D where CODIGO = 2"), {{"D", c.descontaCli}});
        const qint64 cli = cliente(QStringLiteral("CLIENTE"), "100", c.controla);
        // An empty text is recognised by its first character being the terminator, and is stored
        // as NULL.
        db.execute(QStringLiteral("update cliente set LIMITE_DISPONIVEL = :V where COD_CLI = :C"),
                   {{"V", *c.disponivel ? Db::Value(vl(c.disponivel)) : Db::Value::null()}, {"C", cli}});
        // A new client and a new number each time, from 401 on, keep the cases apart.
        venda({++n, QDate(2024, 3, 14), QTime(9, 0), cli, 2, c.venda});
        EXPECT_EQ(store.baixa({n}, 1, hoje).baixadas, 1);
        EXPECT_EQ(disponivel(cli), vl(c.depois));
        EXPECT_EQ(db.select(QStringLiteral("select LIMITE_CLI from cliente where COD_CLI = :C"), {{"C", cli}})
                      .rows.at(0)[u"LIMITE_CLI"]
                      .toMoney(),
                  vl("100"));
    }
    // The last case leaves 0 in this shared row, so it is put back to 1 for other tests.
    db.execute(QStringLiteral("update formas_pagamento set DESCONTAR_CLI = 1 where CODIGO = 2"));
}

TEST_F(CrediarioStoreTest, TheClientOfATypedCode) {
    const qint64 ana = cliente(QStringLiteral("ANA"), "0", false, QStringLiteral("111.222.333-44"));
    // Spaces around the code don't prevent the match.
    const std::optional<Db::Row> r = store.cliente(QStringLiteral(" %1 ").arg(ana));
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[u"NOME_CLI"].toString(), QStringLiteral("ANA"));
    EXPECT_EQ((*r)[u"CPF_CLI"].toString(), QStringLiteral("111.222.333-44"));
    // Letters, nothing, a number no client has and a decimal all give no client instead of an
    // error.
    for (const char* t : {"abc", "", "999999", "1,5"})
        EXPECT_FALSE(store.cliente(QString::fromLatin1(t))) << t;
}

} // namespace
