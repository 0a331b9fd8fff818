/*
 * Empties the product, sale and client tables of an open database and refills them with rows the
 * server computes from its own sequences, all over the caller's connection. Values are arithmetic
 * on the row number, so equal sizes give the same values again, apart from dates counted back or
 * forward from today. Lookup rows go in first, then products and clients, and last the sales and
 * lines that refer to them by number. The brand list stands in both the lookup insert and the
 * product names, and its order must agree, because the brand code is the position in it.
 */
#include "Seed.h"

namespace BenchSeed {

// Pads n with zeros to ten digits in base 10, so 42 gives 7890000000042. This must stay in step
// with the lpad in the product insert, where a multiple of 500 takes its predecessor's number
// instead.
QString barcodeOf(int n) { return QStringLiteral("789%1").arg(n, 10, 10, QLatin1Char('0')); }

namespace {

// A sequence table of the server's sequence engine, 1..n.
QString sequence(int n) { return QStringLiteral("seq_1_to_%1").arg(n); }

} // namespace

void seed(Db::Connection& db, const Sizes& s) {
    // Sales are numbered from 1 again below, so earlier rows have to go first or old and new would
    // mix. Client 1 is kept.
    db.execute(QStringLiteral("delete from produto"));
    db.execute(QStringLiteral("delete from vendas"));
    db.execute(QStringLiteral("delete from itens_venda"));
    db.execute(QStringLiteral("delete from cliente where COD_CLI > 1"));

    // Brands, sections with their groups and subgroups, and units that the products
    // point at.
    db.execute(QStringLiteral(
        "insert ignore into marcas (CODIGO, DESCRICAO) select seq, elt(seq, 'TIO JOAO', 'CAMIL', 'NESTLE', 'SADIA', "
        "'PERDIGAO', 'YPE', 'OMO', 'QUALY', 'PILAO', 'DONA BENTA', 'PREDILECTA', 'ELEGE', 'ITAMBE', 'LIZA', 'SOYA', "
        "'VITARELLA') from seq_1_to_16"));
    // Sections, groups and subgroups are added with "insert ignore", so a second run keeps the
    // rows it finds.
    db.execute(QStringLiteral("insert ignore into secao (COD_SEC, NOME_SEC) select seq, concat('SECAO ', seq) "
                              "from seq_1_to_10"));
    // Five groups to a section: group 19 gives 1 + 18 div 5 = section 4.
    db.execute(QStringLiteral("insert ignore into secao_grupo (COD_SEC, COD_GRUPO, DESCRICAO) "
                              "select 1 + (seq - 1) div 5, seq, concat('GRUPO ', seq) from seq_1_to_50"));
    // Ten subgroups to a section and two to a group, matching the product formulas. Product 137
    // has 137 % 100 = 37, hence section 4, group 19 and subgroup 38; row 38 here gives the same
    // section and group. Change one formula and the others must follow.
    db.execute(QStringLiteral("insert ignore into secao_grupo_subgrupo (COD_SEC, COD_GRUPO, COD_SUBGRUPO, DESCRICAO) "
                              "select 1 + (seq - 1) div 10, 1 + (seq - 1) div 2, seq, concat('SUBGRUPO ', seq) "
                              "from seq_1_to_100"));
    // Products use units 1 to 3 (1 + seq % 3), and unit 1 is expected to be there already.
    db.execute(QStringLiteral("insert ignore into unidade_medida (CODIGO, DESCRICAO) values (2, 'KG'), (3, 'LT')"));

    // Names begin with one of 48 words, then a brand and a size; one product in
    // 50 000 is GOURMET (20 in a million). Every 500th product shares the barcode of
    // the one before it; one in three has uncontrolled stock; one in 40 is inactive;
    // one in 50 is below its minimum; one in 20 has an expiry date between 20 days
    // ago and 39 days ahead.
    if (s.products > 0)
        db.execute(QStringLiteral(
            "insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, TP_PRODUCAO, ESTOQUE_MINIMO, NOME_PRO, DESC_CUPOM, "
            "COD_MARC, COD_SEC, COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, PRECO_PROMOCAO, "
            "PRECO_PRAZO, MARGEM_LUCRO, QUANT_ESTOQ, DATA_VALIDADE, DIAS_VALIDADE_PRO, CONTROLA_ESTOQUE_PRO, ATIVO_PRO, "
            "CAMINHO_FOTO_PRO, COMPLEMENTO) "
            "select concat('789', lpad(if(seq % 500 = 0, seq - 1, seq), 10, '0')), 'PRODUTO ACABADO', '', 5, "
            "concat(elt(1 + seq % 48, 'ABACAXI', 'ACUCAR', 'AGUA', 'ALFACE', 'AMACIANTE', 'ARROZ', 'AZEITE', 'BANANA', "
            "'BATATA', 'BISCOITO', 'BOLACHA', 'CAFE', 'CARNE', 'CEBOLA', 'CERVEJA', 'CHOCOLATE', 'DETERGENTE', 'DOCE', "
            "'ERVILHA', 'ESPONJA', 'FARINHA', 'FEIJAO', 'FERMENTO', 'FRANGO', 'GELATINA', 'GOIABADA', 'IOGURTE', "
            "'KETCHUP', 'LEITE', 'LENTILHA', 'LIMAO', 'MACARRAO', 'MAIONESE', 'MANTEIGA', 'MARGARINA', 'MILHO', 'MOLHO', "
            "'OLEO', 'OVOS', 'PAO', 'PAPEL', 'QUEIJO', 'REFRIGERANTE', 'SABAO', 'SAL', 'SUCO', 'TOMATE', 'VINAGRE'), "
            "if(seq % 50000 = 7, ' GOURMET', ''), ' ', elt(1 + (seq div 48) % 16, 'TIO JOAO', 'CAMIL', 'NESTLE', "
            "'SADIA', 'PERDIGAO', 'YPE', 'OMO', 'QUALY', 'PILAO', 'DONA BENTA', 'PREDILECTA', 'ELEGE', 'ITAMBE', 'LIZA', "
            "'SOYA', 'VITARELLA'), ' ', elt(1 + seq % 7, '1KG', '500G', '2L', '1L', '200G', '5KG', 'UN'), ' ', seq), "
            "concat('PROD ', seq), 1 + (seq div 48) % 16, 1 + (seq % 100) div 10, 1 + (seq % 100) div 2, 1 + seq % 100, "
            "1, 1 + seq % 3, 1 + (seq % 97) + 0.99, if(seq % 10 = 0, 0.5 + (seq % 97), 0), 0.6 + (seq % 97) * 0.7, 40, "
            "if(seq % 50 = 0, 2, 1000000), "
            "if(seq % 20 = 0, curdate() + interval (cast((seq div 20) % 60 as signed) - 20) day, null), 0, "
            "if(seq % 3 = 0, 'N', 'S'), if(seq % 40 = 39, 'N', 'S'), '', 'N' from %1")
                       .arg(sequence(s.products)));

    // The codes are left to the database. Even rows have their credit limit controlled, odd ones
    // do not.
    db.execute(QStringLiteral(
        "insert into cliente (NOME_CLI, COD_CLA, CPF_CLI, LIMITE_CLI, ATIVO_CLI, DATACADASTRO_CLI, "
        "IMP_SALDO_PENDENTE_CLI, CONTROLAR_LIMITE, LIMITE_DISPONIVEL, pessoa) "
        "select concat('CLIENTE ', seq), 1, lpad(seq, 11, '0'), 1000000, 'S', '2025-01-01', 'N', "
        "if(seq % 2 = 0, 'S', 'N'), 1000000, 0 from %1")
                   .arg(sequence(s.clients)));

    // Without products there can be no sales, since the lines take a remainder by the product
    // count. The defaults give 365 * 120 = 43800 sales and 175200 lines; both products must fit in
    // an int.
    const int sales = s.products > 0 ? s.salesDays * s.salesPerDay : 0;
    // Leaving here also avoids a sequence ending at 0, which the server would count down from 1
    // instead of giving no rows.
    if (sales == 0) {
        // Run as a select because "analyze table" answers with a result set.
        db.select(QStringLiteral("analyze table produto, cliente"));
        return;
    }
    // Dates go back from today by seq div PERDAY: at 120 a day, sales 1 to 119 are today's and
    // sale 120 is yesterday's. Hours start at 28800 s (08:00) and stay under 18:00; sale 100 falls
    // at 09:01:40. The table name goes in through arg() because a name cannot be a bound value.
    db.execute(QStringLiteral(
        "insert into vendas (COD_VENDAS, COD_VENDEDOR, COD_FPGTO, TOTAL, DATA, HORA, OBS, DIAS_RECEBER, DESCONTO, "
        "COD_CLIENTE, TAXACARTAO, TROCO) "
        "select seq, 1, 1 + seq % 4, 10 + seq % 300, date_sub(curdate(), interval (seq div :PERDAY) day), "
        "sec_to_time(28800 + (seq * 37) % 36000), '', 0, 0, 1 + seq % :CLIENTS, 0, 0 from %1")
                   .arg(sequence(sales)),
               {{QStringLiteral("PERDAY"), s.salesPerDay}, {QStringLiteral("CLIENTS"), s.clients}});

    // With four lines a sale, rows 1 to 4 belong to sale 1 and row 5 opens sale 2. Multiplying by
    // the prime 7919 scatters neighbouring lines over the catalogue: with 10000 products, row 1
    // takes product 7920 and row 2 product 5839. Name, barcode and prices are constants, not
    // derived from the product or from the sale's TOTAL.
    db.execute(QStringLiteral(
        "insert into itens_venda (COD_VENDA, COD_PRO, COD_EMP, ORDEM, QUANT_ITEM, VALOR_ITEM, LUCRO, NOME_PRO, "
        "CODIGO_BARRA_PRO, PRECO_VAREJO, PRECO_PROMOCAO) "
        "select 1 + (seq - 1) div :LINES, cast(1 + (seq * 7919) % :PRODUCTS as char), 1, 0, 1, 5, 1, 'PRODUTO', "
        "'7890000000001', 5, 0 from %1")
                   .arg(sequence(sales * s.linesPerSale)),
               {{QStringLiteral("LINES"), s.linesPerSale}, {QStringLiteral("PRODUCTS"), s.products}});
    // Refreshes the optimizer's statistics once the tables are full, so that plans are chosen for
    // the new row counts.
    db.select(QStringLiteral("analyze table produto, vendas, itens_venda, cliente"));
}

} // namespace BenchSeed
