// How the server reads the statements of the year's reports and of the product search,
// on a small shop seeded as a grown one is shaped (most sales to the walk-in client, a
// few sellers): the reports of a period go through the date's index, the commission
// through the seller's, a search by a word of the name walks the name's index of its
// direction with the word checked on its entries.
#include "BackofficeTestSupport.h"
#include "ConsultasVendas.h"
#include "DbQuery.h"
#include "ServerPlan.h"
#include "UFrmConsProduto.h"
#include "UFrmConsulta.h"
#include "VendasStore.h"

#include <gtest/gtest.h>

namespace {

const QDate kHoje(2026, 3, 10);

class PlanosTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Db::Connection db(TestDatabase::settings());
        for (const char* t : {"produto", "vendas", "itens_venda"})
            db.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        db.execute(QStringLiteral("delete from cliente where COD_CLI > 1"));
        db.execute(QStringLiteral("delete from vendedor where COD_VEND > 1"));
        db.execute(QStringLiteral("insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, "
                                  "COD_SEC, COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, PRECO_PRAZO, "
                                  "QUANT_ESTOQ, CONTROLA_ESTOQUE_PRO, ATIVO_PRO) select seq, 'PRODUTO ACABADO', "
                                  "concat(elt(1 + seq % 4, 'ARROZ', 'CAFE', 'LEITE', 'PAO'), ' ', seq), 'P', 1, 1, 1, 1, "
                                  "1, 1, 3, 2, 10, 'S', if(seq % 10 = 0, 'N', 'S') from seq_1_to_3000"));
        db.execute(QStringLiteral("insert into cliente (COD_CLI, NOME_CLI, COD_CLA, ATIVO_CLI, DATACADASTRO_CLI, "
                                  "IMP_SALDO_PENDENTE_CLI, CONTROLAR_LIMITE) select seq + 1, concat('CLIENTE ', seq), 1, "
                                  "'S', '2025-01-01', 'N', 'N' from seq_1_to_60"));
        db.execute(QStringLiteral("insert into vendedor (COD_VEND, NOME_VEND, ATIVO_VEND, COMISSAO_VEND) select seq + 1, "
                                  "concat('VENDEDOR ', seq), 'S', 2 from seq_1_to_3"));
        // 120 days of 40 sales; four in five to the walk-in client, seller 1 the most.
        db.execute(QStringLiteral(
            "insert into vendas (COD_VENDAS, COD_VENDEDOR, COD_FPGTO, TOTAL, DATA, HORA, COD_CLIENTE, DESCONTO, TAXACARTAO) "
            "select seq, if(seq % 10 < 6, 1, 2 + seq % 3), 1, 10, :FIM - interval ((seq - 1) div 40) day, '10:00:00', "
            "if(seq % 5 = 0, 2 + seq % 60, 1), 0, 0 from seq_1_to_4800"),
            {{QStringLiteral("FIM"), kHoje}});
        db.execute(QStringLiteral("insert into itens_venda (COD_VENDA, COD_PRO, COD_EMP, ORDEM, QUANT_ITEM, VALOR_ITEM, "
                                  "LUCRO) select v.seq, 1 + (v.seq * 7 + n.seq) % 3000, 1, n.seq, 1, 5, 1 from seq_1_to_4800 v "
                                  "join seq_1_to_4 n on n.seq <= 1 + v.seq % 4"));
        db.select(QStringLiteral("analyze table produto, vendas, itens_venda, cliente, vendedor"));
    }
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    Db::Connection db{TestDatabase::settings()};
};

// Each report of a period reads the sales of the period through the date's index, and
// the commission a seller's sales through the seller's, whichever client holds most
// sales; the commission's list needs no sort of its own.
TEST_F(PlanosTest, ReportsOfAPeriodUseTheDateAndSellerIndexes) {
    const QDate mes = kHoje.addDays(-30);
    const Db::Params periodo{{QStringLiteral("INICIO"), mes}, {QStringLiteral("FIM"), kHoje}};
    Db::Params vendedor{{QStringLiteral("VENDEDOR"), 1}};
    Db::Params vendedorNoPeriodo = vendedor;
    vendedorNoPeriodo.set(QStringLiteral("INICIO"), mes);
    vendedorNoPeriodo.set(QStringLiteral("FIM"), kHoje);
    const VendasStore::Consulta vendidos = VendasStore::consultaQtdVendida(mes, kHoje, std::nullopt);
    const VendasStore::Consulta doCliente = VendasStore::consultaQtdVendida(mes, kHoje, 1);
    struct Caso {
        const char* nome;
        QString sql;
        Db::Params params;
        const char* indice;
        bool semOrdenacao;
    };
    const Caso casos[] = {
        {"profit", sqlLucros(), periodo, "idx_vendas_data", false},
        {"quantity sold", vendidos.sql, vendidos.params, "idx_vendas_data", false},
        {"quantity sold to the walk-in client", doCliente.sql, doCliente.params, "idx_vendas_data", false},
        {"commission of all time", sqlComissao(false), vendedor, "idx_vendas_vendedor", true},
        {"commission of a period", sqlComissao(true), vendedorNoPeriodo, "idx_vendas_vendedor", true},
        {"commission's total", sqlTotalComissao(true), vendedorNoPeriodo, "idx_vendas_vendedor", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const Db::ResultSet p = ServerPlan::explain(db, c.sql, c.params);
        const Db::Row* vendas = ServerPlan::table(p, QStringLiteral("vendas"));
        ASSERT_NE(vendas, nullptr) << ServerPlan::describe(p);
        EXPECT_EQ((*vendas)[u"key"].toString(), QString::fromLatin1(c.indice)) << ServerPlan::describe(p);
        if (c.semOrdenacao) {
            EXPECT_FALSE(ServerPlan::sorts(p)) << ServerPlan::describe(p);
        }
    }
}

// A word of the name, in either order: the page walks the name's index of its
// direction, the word checked on the index entries, with no sort; and it finds what a
// plain statement finds.
TEST_F(PlanosTest, TheKeyWordSearchWalksTheNamesIndexOfItsDirection) {
    PedidoConsulta palavra;
    palavra.modo = 3; // "PALAVRA CHAVE"
    palavra.texto = QStringLiteral("AFE 1");
    palavra.ativo = 0;
    for (int ordem : {1, 0}) {
        SCOPED_TRACE(ordem ? "descending" : "ascending");
        palavra.ordem = ordem;
        const ConsultaMontada m = MontaConsulta(Kordane::TFrmConsProduto::Descricao(), palavra);
        EXPECT_TRUE(ServerPlan::walksIndex(ServerPlan::explain(db, ServerPlan::firstPage(m.paginada), m.params),
                                           QStringLiteral("P"),
                                           ordem ? QStringLiteral("idx_produto_nome_desc") : QStringLiteral("idx_produto_nome")));

        Db::Connection conexao(TestDatabase::settings());
        Db::Query q(conexao);
        q.setPaged(m.paginada, 10);
        q.params() = m.params;
        q.open();
        while (q.canFetchMore())
            q.fetchMore();
        const Db::ResultSet esperados = db.select(
            QStringLiteral("select COD_PRO from produto where ATIVO_PRO = 'S' and NOME_PRO like :N order by NOME_PRO %1, "
                           "COD_PRO %1")
                .arg(ordem ? QStringLiteral("desc") : QStringLiteral("asc")),
            {{QStringLiteral("N"), QStringLiteral("%AFE 1%")}});
        ASSERT_EQ(q.recordCount(), esperados.size());
        ASSERT_GT(q.recordCount(), 10) << "more than a page";
        for (int i = 0; i < q.recordCount(); ++i)
            EXPECT_EQ(q.row(i)[u"COD_PRO"].toInt(), esperados.rows[static_cast<size_t>(i)][u"COD_PRO"].toInt()) << i;
    }
}

} // namespace
