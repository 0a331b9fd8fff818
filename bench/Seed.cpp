#include "Seed.h"

namespace BenchSeed {

QString barcodeOf(int n) { return QStringLiteral("789%1").arg(n, 10, 10, QLatin1Char('0')); }

namespace {

// A sequence table of the server's sequence engine, 1..n.
QString sequence(int n) { return QStringLiteral("seq_1_to_%1").arg(n); }

} // namespace

void seed(Db::Connection& db, const Sizes& s) {
    db.execute(QStringLiteral("delete from produto"));
    db.execute(QStringLiteral("delete from vendas"));
    db.execute(QStringLiteral("delete from itens_venda"));
    db.execute(QStringLiteral("delete from cliente where COD_CLI > 1"));

    // Every 500th product shares the barcode of the one before it; one in three
    // products has uncontrolled stock.
    db.execute(QStringLiteral(
        "insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, TP_PRODUCAO, ESTOQUE_MINIMO, NOME_PRO, DESC_CUPOM, "
        "COD_MARC, COD_SEC, COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, PRECO_PROMOCAO, "
        "PRECO_PRAZO, MARGEM_LUCRO, QUANT_ESTOQ, DATA_VALIDADE, DIAS_VALIDADE_PRO, CONTROLA_ESTOQUE_PRO, ATIVO_PRO, "
        "CAMINHO_FOTO_PRO, COMPLEMENTO) "
        "select concat('789', lpad(if(seq % 500 = 0, seq - 1, seq), 10, '0')), 'PRODUTO ACABADO', '', 5, "
        "concat('PRODUTO ', seq, ' ', elt(1 + seq % 5, 'ARROZ', 'FEIJAO', 'CAFE', 'LEITE', 'PAO')), "
        "concat('PROD ', seq), 1, 1, 0, 0, 1, 1, 1 + (seq % 97) + 0.99, if(seq % 10 = 0, 0.5 + (seq % 97), 0), "
        "0.6 + (seq % 97) * 0.7, 40, 1000000, null, 0, if(seq % 3 = 0, 'N', 'S'), 'S', '', 'N' from %1")
                   .arg(sequence(s.products)));

    db.execute(QStringLiteral(
        "insert into cliente (NOME_CLI, COD_CLA, CPF_CLI, LIMITE_CLI, ATIVO_CLI, DATACADASTRO_CLI, "
        "IMP_SALDO_PENDENTE_CLI, CONTROLAR_LIMITE, LIMITE_DISPONIVEL, pessoa) "
        "select concat('CLIENTE ', seq), 1, lpad(seq, 11, '0'), 1000000, 'S', '2025-01-01', 'N', "
        "if(seq % 2 = 0, 'S', 'N'), 1000000, 0 from %1")
                   .arg(sequence(s.clients)));

    const int sales = s.salesDays * s.salesPerDay;
    db.execute(QStringLiteral(
        "insert into vendas (COD_VENDAS, COD_VENDEDOR, COD_FPGTO, TOTAL, DATA, HORA, OBS, DIAS_RECEBER, DESCONTO, "
        "COD_CLIENTE, TAXACARTAO, TROCO) "
        "select seq, 1, 1 + seq % 4, 10 + seq % 300, date_sub(curdate(), interval (seq div :PERDAY) day), "
        "sec_to_time(28800 + (seq * 37) % 36000), '', 0, 0, 1 + seq % :CLIENTS, 0, 0 from %1")
                   .arg(sequence(sales)),
               {{QStringLiteral("PERDAY"), s.salesPerDay}, {QStringLiteral("CLIENTS"), s.clients}});

    db.execute(QStringLiteral(
        "insert into itens_venda (COD_VENDA, COD_PRO, COD_EMP, ORDEM, QUANT_ITEM, VALOR_ITEM, LUCRO, NOME_PRO, "
        "CODIGO_BARRA_PRO, PRECO_VAREJO, PRECO_PROMOCAO) "
        "select 1 + (seq - 1) div :LINES, cast(1 + (seq * 7919) % :PRODUCTS as char), 1, 0, 1, 5, 1, 'PRODUTO', "
        "'7890000000001', 5, 0 from %1")
                   .arg(sequence(sales * s.linesPerSale)),
               {{QStringLiteral("LINES"), s.linesPerSale}, {QStringLiteral("PRODUCTS"), s.products}});
    db.select(QStringLiteral("analyze table produto, vendas, itens_venda, cliente"));
}

} // namespace BenchSeed
