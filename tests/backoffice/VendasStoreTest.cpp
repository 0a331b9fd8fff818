// The statements of the sales history and the sales report: lists, sums, the till
// summary, the sale as its receipt copy reads it, and the deletes with their stock.
#include "VendasStore.h"
#include "VendasTestSupport.h"

#include <QStringList>

namespace {

class VendasStoreTest : public VendasFixture {
protected:
    // The numbers of a list, in its order.
    QList<qint64> numeros(const VendasStore::Consulta& c, const char16_t* campo = u"cod_vendas") {
        QList<qint64> n;
        for (const Db::Row& r : db.select(c.sql, c.params).rows)
            n << r[campo].toInt();
        return n;
    }
    Money soma(const VendasStore::Consulta& c) { return db.select(c.sql, c.params).rows.at(0)[u"Total"].toMoney(); }

    VendasStore store{db};
};

TEST_F(VendasStoreTest, TheHistorysListAndTotalUnderEachFilter) {
    using F = VendasStore::FiltroHistorico;
    const QDate d14(2024, 3, 14), d15(2024, 3, 15), d16(2024, 3, 16);
    struct Caso {
        F filtro;
        QDate inicio, fim;
        QString codigo;
        QList<qint64> lista;
        const char* total;
    };
    const Caso casos[] = {
        // The sale of a seller that is gone is counted but not listed.
        {F::Periodo, d15, d15, {}, {102, 103, 104}, "75"},
        {F::Periodo, d14, d16, {}, {101, 102, 103, 104, 105}, "144,5"},
        {F::Periodo, d16, d14, {}, {}, "0"},
        {F::Cliente, d15, d15, QString::number(ana), {102, 103}, "58"},
        {F::Cliente, d15, d15, QStringLiteral(" 1 "), {101, 104, 105}, "86,5"},
        {F::Venda, d15, d15, QStringLiteral("101"), {101}, "47,5"},
        {F::Venda, d15, d15, QStringLiteral("999"), {}, "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo.toStdString() + " " + c.inicio.toString().toStdString());
        const auto consulta = VendasStore::consultaHistorico(c.filtro, c.inicio, c.fim, c.codigo);
        ASSERT_TRUE(consulta);
        EXPECT_EQ(numeros(consulta->lista), c.lista);
        EXPECT_EQ(soma(consulta->total), vl(c.total));
    }
    // Not a whole number: nothing is found, nothing is asked.
    for (const char* texto : {"12A", "1,5", "", "abc"}) {
        EXPECT_FALSE(VendasStore::consultaHistorico(F::Venda, d15, d15, QString::fromLatin1(texto)));
        EXPECT_FALSE(VendasStore::consultaHistorico(F::Cliente, d15, d15, QString::fromLatin1(texto)));
    }
    // The list's columns as the grid and the report read them.
    const auto c = VendasStore::consultaHistorico(F::Venda, d15, d15, QStringLiteral("101"));
    const Db::Row r = db.select(c->lista.sql, c->lista.params).rows.at(0);
    EXPECT_EQ(r[u"NOME_CLI"].toString(), QStringLiteral("CONSUMIDOR FINAL"));
    EXPECT_EQ(r[u"NOME_VEND"].toString(), QStringLiteral("VENDEDOR PADRAO"));
    EXPECT_EQ(r[u"descricao"].toString(), QStringLiteral("DINHEIRO"));
    EXPECT_EQ(r[u"desconto"].toMoney(), vl("2"));
    EXPECT_EQ(r[u"troco"].toMoney(), vl("2,5"));
    EXPECT_EQ(r[u"data"].toDate(), d14);
}

TEST_F(VendasStoreTest, TheSalesReportsListSumsAndTillSummary) {
    const QDate d14(2024, 3, 14), d15(2024, 3, 15), d16(2024, 3, 16);
    struct Caso {
        QDate inicio, fim;
        std::optional<qint64> cliente, forma;
        QList<qint64> lista;
        const char* soma;
    };
    const Caso casos[] = {
        {d15, d15, {}, {}, {102, 103, 104, 106}, "75"},
        {d14, d16, ana, {}, {102, 103}, "58"},
        {d14, d16, {}, 1, {101, 106, 105}, "74,5"},
        {d15, d15, ana, 2, {102, 103}, "58"},
        {d15, d15, ana, 1, {}, "0"},
    };
    for (const Caso& c : casos) {
        const VendasStore::Consulta q = VendasStore::consultaRelVendas(c.inicio, c.fim, c.cliente, c.forma);
        EXPECT_EQ(numeros(q, u"COD_VENDAS"), c.lista);
        Money total;
        for (const Db::Row& r : db.select(q.sql, q.params).rows)
            total += r[u"TOTAL"].toMoney();
        EXPECT_EQ(total, vl(c.soma));
    }
    // The summary: every till opened on the first day, every sale of the period.
    struct Resumo {
        QDate inicio, fim;
        const char* abertura;
        const char* vendas;
        const char* emCaixa;
    };
    for (const Resumo& r : {Resumo{d15, d15, "80", "75", "155"}, Resumo{d14, d15, "20", "122,5", "142,5"},
                            Resumo{d16, d16, "0", "22", "22"}}) {
        const VendasStore::ResumoCaixa s = store.resumoCaixa(r.inicio, r.fim);
        EXPECT_EQ(s.abertura, vl(r.abertura));
        EXPECT_EQ(s.vendas, vl(r.vendas));
        EXPECT_EQ(s.emCaixa(), vl(r.emCaixa));
    }
}

TEST(VendasStoreRegras, TheTillSummaryIsShownForPeriodsThatDoNotEndAfterToday) {
    const QDate hoje(2026, 3, 10);
    EXPECT_TRUE(VendasStore::mostraResumoCaixa(QDate(2026, 3, 10), hoje));
    EXPECT_FALSE(VendasStore::mostraResumoCaixa(QDate(2026, 3, 11), hoje));
    EXPECT_TRUE(VendasStore::mostraResumoCaixa(QDate(2026, 2, 28), hoje));  // the text rule hid it
    EXPECT_FALSE(VendasStore::mostraResumoCaixa(QDate(2026, 4, 1), hoje));  // the text rule showed it
    EXPECT_TRUE(VendasStore::mostraResumoCaixa(QDate(2025, 3, 9), hoje));
}

// Per product and price: the line's own copy of the product, or the product's row for
// lines stored without it; a product deleted since keeps its line's name.
TEST_F(VendasStoreTest, TheQuantitySoldPerProductLargestFirst) {
    struct Linha {
        qint64 produto;
        const char* nome;
        const char* vendido;
        const char* varejo;
        const char* promocao;
        const char* total;
    };
    auto confere = [&](const VendasStore::Consulta& q, const std::vector<Linha>& esperadas) {
        const Db::ResultSet r = db.select(q.sql, q.params);
        ASSERT_EQ(r.size(), static_cast<int>(esperadas.size()));
        for (size_t i = 0; i < esperadas.size(); ++i) {
            SCOPED_TRACE(esperadas[i].nome);
            const Db::Row& l = r.rows[i];
            EXPECT_EQ(l[u"cod_pro"].toInt(), esperadas[i].produto);
            EXPECT_EQ(l[u"nome_pro"].toString(), QString::fromUtf8(esperadas[i].nome));
            EXPECT_EQ(l[u"total_vendido"].toMoney(), vl(esperadas[i].vendido));
            EXPECT_EQ(l[u"PRECO_VAREJO"].toMoney(), vl(esperadas[i].varejo));
            EXPECT_EQ(l[u"PRECO_PROMOCAO"].toMoney(), vl(esperadas[i].promocao));
            EXPECT_EQ(l[u"Total"].toMoney(), vl(esperadas[i].total));
            EXPECT_EQ(l[u"CODIGO_BARRA_PRO"].toString().left(3), QStringLiteral("789"));
        }
    };
    confere(VendasStore::consultaQtdVendida(QDate(2024, 3, 14), QDate(2024, 3, 16), {}),
            {{sacola, "SACOLA", "13", "0,5", "0", "6,5"},
             {cafe, "CAFE 500G", "4", "10", "8", "32"},
             {arroz, "ARROZ 5KG", "3", "20", "0", "60"},
             {leite, "LEITE 1L", "3", "4", "0", "12"},
             {cafe, "CAFE 500G", "2", "11", "0", "22"},
             {feijao, "FEIJAO 1KG", "2", "7", "0", "14"}});
    confere(VendasStore::consultaQtdVendida(QDate(2024, 3, 14), QDate(2024, 3, 16), ana),
            {{cafe, "CAFE 500G", "3", "10", "8", "24"},
             {feijao, "FEIJAO 1KG", "2", "7", "0", "14"},
             {arroz, "ARROZ 5KG", "1", "20", "0", "20"}});
}

TEST_F(VendasStoreTest, TheSaleAsItsReceiptCopyReadsIt) {
    db.execute(QStringLiteral("update empresa set FANTASIA_EMP = 'LOJA', TEL_EMP = '1133334444', "
                              "CNPJ_EMP = '12345678000195', END_EMP = 'RUA A', MENSAGEM = 'VOLTE SEMPRE'"));
    const EmpresaDoCupom e = store.empresaDoCupom();
    EXPECT_EQ(e.fantasia, QStringLiteral("LOJA"));
    EXPECT_EQ(e.cnpj, QStringLiteral("12345678000195"));
    EXPECT_EQ(e.mensagem, QStringLiteral("VOLTE SEMPRE"));

    const std::optional<VendaDoCupom> v = store.vendaDoCupom(101);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->data, QDate(2024, 3, 14));
    EXPECT_EQ(v->hora, QTime(10, 0));
    EXPECT_EQ(v->codFpgto, 1);
    EXPECT_EQ(v->cliente, QStringLiteral("CONSUMIDOR FINAL"));
    EXPECT_EQ(v->formaPagamento, QStringLiteral("DINHEIRO"));
    EXPECT_EQ(v->total, vl("47,5"));
    EXPECT_EQ(v->desconto, vl("2"));
    EXPECT_EQ(v->troco, vl("2,5"));
    ASSERT_EQ(v->itens.size(), 3u);
    EXPECT_EQ(v->itens[2].nome, QStringLiteral("CAFE 500G"));
    EXPECT_EQ(v->itens[2].unitario(), vl("8")); // the promotion price charged, not the retail price
    EXPECT_EQ(store.vendaDoCupom(102)->cpf, QStringLiteral("123.456.789-09"));
    EXPECT_EQ(store.vendaDoCupom(102)->itens[1].nome, QStringLiteral("FEIJAO 1KG"));
    EXPECT_EQ(store.vendaDoCupom(104)->itens[0].nome, QStringLiteral("LEITE 1L"));
    EXPECT_FALSE(store.vendaDoCupom(999));
}

// Stock comes back exactly, only where it is controlled (a NULL stock counts as 0); a
// sale deleted already is not found and gives nothing back again.
TEST_F(VendasStoreTest, DeletingASaleGivesItsControlledStockBackOnce) {
    using E = VendasStore::Exclusao;
    EXPECT_EQ(store.excluiVenda(101), E::Excluida);
    EXPECT_EQ(estoque(arroz).toMoney(), vl("52"));
    EXPECT_EQ(estoque(cafe).toMoney(), vl("31"));
    EXPECT_EQ(estoque(sacola).toMoney(), vl("0"));
    EXPECT_FALSE(existe(101));
    EXPECT_EQ(linhasDe(101), 0);
    EXPECT_EQ(store.excluiVenda(101), E::NaoEncontrada);
    EXPECT_EQ(estoque(arroz).toMoney(), vl("52"));

    EXPECT_EQ(store.excluiVenda(104), E::Excluida);
    EXPECT_EQ(estoque(leite).toMoney(), vl("3"));
    EXPECT_EQ(store.excluiVenda(102), E::Excluida); // its deleted product is skipped
    EXPECT_EQ(estoque(cafe).toMoney(), vl("34"));
    EXPECT_EQ(contagem(QStringLiteral("produto")), 4);
    // The other sales are untouched.
    EXPECT_EQ(contagem(QStringLiteral("vendas")), 3);
    EXPECT_EQ(contagem(QStringLiteral("itens_venda")), 3);
}

TEST_F(VendasStoreTest, WhatADeleteWarnsAbout) {
    const qint64 maria = usuario(QStringLiteral("MARIA"), 1);
    const qint64 joao = usuario(QStringLiteral("JOAO"), 5);
    caixa(maria, QDate(2024, 3, 15), "10", "F");
    caixa(joao, QDate(2024, 3, 14), "10", "F"); // another seller's till
    struct Caso {
        qint64 venda;
        bool paga, fechado;
    };
    for (const Caso& c : {Caso{101, false, false}, Caso{102, false, true}, Caso{103, true, true}, Caso{105, false, false}}) {
        SCOPED_TRACE(c.venda);
        const auto a = store.avisosDeExclusao(c.venda);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->pagaNoCrediario, c.paga);
        EXPECT_EQ(a->caixaFechado, c.fechado);
    }
    EXPECT_FALSE(store.avisosDeExclusao(999));
}

// Cut off while it gives the stock back (it waits for a product another station holds):
// the sale, its lines and every stock stay as they were.
TEST_F(VendasStoreTest, ADeleteCutOffInTheMiddleLeavesEverything) {
    Db::Connection estacao(TestDatabase::settings());
    VendasStore store2(estacao);
    Db::Connection outra(TestDatabase::settings());
    outra.begin();
    outra.select(QStringLiteral("select QUANT_ESTOQ from produto where COD_PRO = :C for update"), {{"C", cafe}});
    const qint64 id = idDa(estacao);
    std::thread corte = quandoEsperar(id, QStringLiteral("UPDATE produto"), [id](Db::Connection& vigia) {
        vigia.execute(QStringLiteral("KILL :ID"), {{"ID", id}});
    });
    EXPECT_THROW(store2.excluiVenda(101), Db::Error);
    corte.join();
    outra.rollback();

    EXPECT_TRUE(existe(101));
    EXPECT_EQ(linhasDe(101), 3);
    EXPECT_EQ(estoque(arroz).toMoney(), vl("50")); // given back before the cut, rolled back
    EXPECT_EQ(estoque(cafe).toMoney(), vl("30"));
    EXPECT_EQ(store2.excluiVenda(101), VendasStore::Exclusao::Excluida);
    EXPECT_EQ(estoque(arroz).toMoney(), vl("52"));
}

// Two stations delete the same sale at once: one deletes it, the other finds it gone;
// the stock comes back once.
TEST_F(VendasStoreTest, TwoStationsDeletingOneSaleGiveTheStockBackOnce) {
    Db::Connection c1(TestDatabase::settings()), c2(TestDatabase::settings());
    VendasStore s1(c1), s2(c2);
    const qint64 id1 = idDa(c1), id2 = idDa(c2);
    Db::Connection trava(TestDatabase::settings());
    trava.begin();
    trava.select(QStringLiteral("select COD_VENDAS from vendas where COD_VENDAS = 101 for update"));

    VendasStore::Exclusao r1{}, r2{};
    std::thread t1([&] { r1 = s1.excluiVenda(101); });
    // Both wait for the sale's row before it is let go.
    const QString trava1 = QStringLiteral("select COD_VENDAS from vendas");
    std::thread vigia = quandoEsperar(id1, trava1, [](Db::Connection&) {});
    vigia.join();
    std::thread t2([&] { r2 = s2.excluiVenda(101); });
    std::thread vigia2 = quandoEsperar(id2, trava1, [](Db::Connection&) {});
    vigia2.join();
    trava.commit();
    t1.join();
    t2.join();

    EXPECT_EQ(QList<int>({static_cast<int>(r1), static_cast<int>(r2)}).count(static_cast<int>(VendasStore::Exclusao::Excluida)), 1);
    EXPECT_EQ(QList<int>({static_cast<int>(r1), static_cast<int>(r2)}).count(static_cast<int>(VendasStore::Exclusao::NaoEncontrada)), 1);
    EXPECT_EQ(estoque(arroz).toMoney(), vl("52"));
    EXPECT_EQ(estoque(cafe).toMoney(), vl("31"));
    EXPECT_FALSE(existe(101));
}

// A line goes once: its amount leaves the sale's total and its controlled stock comes
// back; the last line leaves the sale at 0.
TEST_F(VendasStoreTest, DeletingOneLineOfASale) {
    using E = VendasStore::ExclusaoItem;
    const Db::ResultSet linhas =
        db.select(QStringLiteral("select COD_ITEM, COD_PRO from itens_venda where COD_VENDA = 102 order by COD_ITEM"));
    const qint64 doCafe = linhas.rows[0][u"COD_ITEM"].toInt();
    const qint64 doFeijao = linhas.rows[1][u"COD_ITEM"].toInt();

    EXPECT_EQ(store.excluiItem(doCafe), E::Excluido);
    EXPECT_EQ(vendaGravada(102)[u"TOTAL"].toMoney(), vl("14"));
    EXPECT_EQ(estoque(cafe).toMoney(), vl("33"));
    EXPECT_EQ(store.excluiItem(doCafe), E::JaExcluido); // another station, or a second click
    EXPECT_EQ(vendaGravada(102)[u"TOTAL"].toMoney(), vl("14"));
    EXPECT_EQ(estoque(cafe).toMoney(), vl("33"));

    EXPECT_EQ(store.excluiItem(doFeijao), E::VendaSemItens); // a product deleted since: no stock
    EXPECT_EQ(vendaGravada(102)[u"TOTAL"].toMoney(), vl("0"));
    EXPECT_EQ(linhasDe(102), 0);
    // The sale without lines is deleted alone.
    EXPECT_EQ(store.excluiVenda(102), VendasStore::Exclusao::Excluida);
    EXPECT_EQ(estoque(cafe).toMoney(), vl("33"));

    // A surcharge and a discount stay with the total until the last line goes.
    venda({110, QDate(2024, 3, 15), QTime(9, 0), 1, 1, "95", "10"});
    const qint64 so = linha(110, sacola, "200", "100");
    EXPECT_EQ(store.excluiItem(so), E::VendaSemItens);
    EXPECT_EQ(vendaGravada(110)[u"TOTAL"].toMoney(), vl("0"));
    EXPECT_EQ(estoque(sacola).toMoney(), vl("0")); // not controlled
}

} // namespace
