#include "Seed.h"

#include "IniFile.h"

namespace BenchSeed {

Db::ConnectionSettings settings(const QString& database) {
    Db::ConnectionSettings s;
    s.port = static_cast<unsigned>(qEnvironmentVariableIntValue("ORVIA_BENCH_PORT"));
    s.password = IniFile(qEnvironmentVariable("ORVIA_BENCH_SETTINGS")).readString(QStringLiteral("banco"),
                                                                               QStringLiteral("Senha"));
    s.database = database;
    s.readTimeoutSeconds = 600;
    return s;
}

// Pads n with zeros to ten digits in base 10, so 42 gives 7890000000042. This must stay in step
// with the lpad in the product insert, where a multiple of 500 takes its predecessor's number
// instead.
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
    db.execute(QStringLiteral("delete from vendedor where COD_VEND > 1"));

    // Brands, sections with their groups and subgroups, and units that the products
    // point at.
    db.execute(QStringLiteral(
        "insert ignore into marcas (CODIGO, DESCRICAO) select seq, elt(seq, 'TIO JOAO', 'CAMIL', 'NESTLE', 'SADIA', "
        "'PERDIGAO', 'YPE', 'OMO', 'QUALY', 'PILAO', 'DONA BENTA', 'PREDILECTA', 'ELEGE', 'ITAMBE', 'LIZA', 'SOYA', "
        "'VITARELLA') from seq_1_to_16"));
    db.execute(QStringLiteral("insert ignore into secao (COD_SEC, NOME_SEC) select seq, concat('SECAO ', seq) "
                              "from seq_1_to_10"));
    db.execute(QStringLiteral("insert ignore into secao_grupo (COD_SEC, COD_GRUPO, DESCRICAO) "
                              "select 1 + (seq - 1) div 5, seq, concat('GRUPO ', seq) from seq_1_to_50"));
    db.execute(QStringLiteral("insert ignore into secao_grupo_subgrupo (COD_SEC, COD_GRUPO, COD_SUBGRUPO, DESCRICAO) "
                              "select 1 + (seq - 1) div 10, 1 + (seq - 1) div 2, seq, concat('SUBGRUPO ', seq) "
                              "from seq_1_to_100"));
    db.execute(QStringLiteral("insert ignore into unidade_medida (CODIGO, DESCRICAO) values (2, 'KG'), (3, 'LT')"));

    // Names begin with one of 48 words, then a brand and a size; one product in a
    // hundred is INTEGRAL, one in 50 000 GOURMET (20 in a million). Every 500th
    // product shares the barcode of the one before it; one in three has uncontrolled
    // stock; one in 40 is inactive; one in 50 is below its minimum; one in 20 has an
    // expiry date between 20 days ago and 39 days ahead.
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
            "if(seq % 100 = 37, ' INTEGRAL', ''), if(seq % 50000 = 7, ' GOURMET', ''), ' ', "
            "elt(1 + (seq div 48) % 16, 'TIO JOAO', 'CAMIL', 'NESTLE', "
            "'SADIA', 'PERDIGAO', 'YPE', 'OMO', 'QUALY', 'PILAO', 'DONA BENTA', 'PREDILECTA', 'ELEGE', 'ITAMBE', 'LIZA', "
            "'SOYA', 'VITARELLA'), ' ', elt(1 + seq % 7, '1KG', '500G', '2L', '1L', '200G', '5KG', 'UN'), ' ', seq), "
            "concat('PROD ', seq), 1 + (seq div 48) % 16, 1 + (seq % 100) div 10, 1 + (seq % 100) div 2, 1 + seq % 100, "
            "1, 1 + seq % 3, 1 + (seq % 97) + 0.99, if(seq % 10 = 0, 0.5 + (seq % 97), 0), 0.6 + (seq % 97) * 0.7, 40, "
            "if(seq % 50 = 0, 2, 1000000), "
            "if(seq % 20 = 0, curdate() + interval (cast((seq div 20) % 60 as signed) - 20) day, null), 0, "
            "if(seq % 3 = 0, 'N', 'S'), if(seq % 40 = 39, 'N', 'S'), '', 'N' from %1")
                       .arg(sequence(s.products)));

    // Client 1 is the walk-in client of the seed; the others get names of people.
    if (s.clients > 1)
        db.execute(QStringLiteral(
            "insert into cliente (COD_CLI, NOME_CLI, COD_CLA, CPF_CLI, LIMITE_CLI, ATIVO_CLI, DATACADASTRO_CLI, "
            "IMP_SALDO_PENDENTE_CLI, CONTROLAR_LIMITE, LIMITE_DISPONIVEL, pessoa) "
            "select seq + 1, concat(elt(1 + seq % 20, 'ANA', 'BRUNO', 'CARLA', 'DANIEL', 'EDUARDA', 'FABIO', 'GABRIELA', "
            "'HUGO', 'ISABEL', 'JOSE', 'KARINA', 'LUCAS', 'MARIANA', 'NELSON', 'OLIVIA', 'PAULO', 'RAQUEL', 'SERGIO', "
            "'TATIANA', 'VITOR'), ' ', elt(1 + (seq div 20) % 20, 'SILVA', 'SANTOS', 'OLIVEIRA', 'SOUZA', 'RODRIGUES', "
            "'FERREIRA', 'ALVES', 'PEREIRA', 'LIMA', 'GOMES', 'COSTA', 'RIBEIRO', 'MARTINS', 'CARVALHO', 'ALMEIDA', "
            "'LOPES', 'SOARES', 'FERNANDES', 'VIEIRA', 'BARBOSA'), ' ', elt(1 + (seq div 400) % 5, 'DA ROCHA', 'DE MELO', "
            "'NUNES', 'DIAS', 'MOREIRA'), ' ', seq + 1), 1, lpad(seq + 1, 11, '0'), 1000000, 'S', '2025-01-01', 'N', "
            "if(seq % 2 = 0, 'S', 'N'), 1000000, 0 from %1")
                       .arg(sequence(s.clients - 1)));

    const int sales = s.products > 0 ? s.salesDays * s.salesPerDay : 0;
    if (sales == 0) {
        db.select(QStringLiteral("analyze table produto, cliente"));
        return;
    }
    // The sellers (seller 1 is the seed's) and a card method with its fee (codes
    // above 4 are sold as cash).
    db.execute(QStringLiteral(
        "insert ignore into vendedor (COD_VEND, NOME_VEND, ATIVO_VEND, COMISSAO_VEND) select seq, elt(seq, "
        "'VENDEDOR PADRAO', 'MARIA APARECIDA', 'JOAO BATISTA', 'ANA PAULA', 'CARLOS EDUARDO', 'FERNANDA LIMA'), 'S', "
        "elt(seq, 0, 3, 2.5, 2, 1.5, 1) from %1")
                   .arg(sequence(kSellers)));
    db.execute(QStringLiteral("insert ignore into formas_pagamento (CODIGO, DESCRICAO, t_cartao, t_venda, DESCONTAR_CLI) "
                              "values (5, 'CARTAO', 3, 0, 0)"));

    // A sale a day's salesPerDay-th apart, the last day today. Seven in ten go to the
    // walk-in client (cash or card); the others to clients whose codes come up the
    // more often the lower they are, a third of theirs on credit (settled when more
    // than a month old). Seller 1 makes four in ten.
    db.execute(QStringLiteral(
        "insert into vendas (COD_VENDAS, COD_VENDEDOR, COD_FPGTO, TOTAL, DATA, HORA, OBS, DIAS_RECEBER, ESTADO, "
        "DT_PAGTO, DESCONTO, COD_CLIENTE, TAXACARTAO, TROCO) "
        "select seq, case when h3 < 40 then 1 when h3 < 60 then 2 when h3 < 75 then 3 when h3 < 87 then 4 "
        "when h3 < 95 then 5 else 6 end, fpgto, 0, dia, sec_to_time(28800 + ((seq - 1) % :PERDAY) * 36000 div :PERDAY), "
        "'', case fpgto when 2 then 1 when 3 then 14 when 4 then 30 else 0 end, "
        "if(fpgto in (2, 3, 4) and dia < curdate() - interval 30 day, 'P', 'L'), "
        "if(fpgto in (2, 3, 4) and dia < curdate() - interval 30 day, dia + interval 30 day, null), "
        "if(h3 % 50 = 7, 1, 0), cliente, 0, 0 "
        "from (select seq, h3, cliente, dia, "
        "if(cliente = 1, if(h2 < 75, 1, 5), case when h2 < 35 then 1 when h2 < 60 then 2 when h2 < 70 then 3 "
        "when h2 < 80 then 4 else 5 end) as fpgto "
        "from (select seq, conv(substr(md5(seq), 9, 8), 16, 10) % 100 as h2, "
        "conv(substr(md5(seq), 17, 8), 16, 10) % 100 as h3, "
        "if(conv(substr(md5(seq), 1, 8), 16, 10) % 100 < 70, 1, 2 + floor(pow((conv(substr(md5(seq), 1, 8), 16, 10) "
        "div 100) % 10007 / 10007, 3) * (:CLIENTS - 1))) as cliente, "
        "curdate() - interval (:DAYS - 1 - (seq - 1) div :PERDAY) day as dia from %1) as h) as v")
                   .arg(sequence(sales)),
               {{QStringLiteral("PERDAY"), s.salesPerDay},
                {QStringLiteral("CLIENTS"), s.clients},
                {QStringLiteral("DAYS"), s.salesDays}});

    // 1 to maxLinesPerSale lines a sale, one unit mostly; the products sold come up
    // the more often the lower their codes (a few sell every day, most seldom). The
    // lines keep the product's name, barcode and prices, as the point of sale stores
    // them.
    db.execute(QStringLiteral(
        "insert into itens_venda (COD_VENDA, COD_PRO, COD_EMP, ORDEM, QUANT_ITEM, VALOR_ITEM, LUCRO, NOME_PRO, "
        "CODIGO_BARRA_PRO, PRECO_VAREJO, PRECO_PROMOCAO) "
        "select l.venda, cast(p.COD_PRO as char), 1, l.ordem, l.quant, l.quant * p.PRECO_VAREJO, "
        "l.quant * (p.PRECO_VAREJO - p.PRECO_PRAZO), p.NOME_PRO, p.CODIGO_BARRA_PRO, p.PRECO_VAREJO, p.PRECO_PROMOCAO "
        "from (select v.seq as venda, n.seq as ordem, "
        "1 + floor(pow(conv(substr(md5(concat(v.seq, ':', n.seq)), 1, 8), 16, 10) / 4294967296, 2) * :PRODUCTS) "
        "as produto, if(crc32(concat(n.seq, ':', v.seq)) % 10 < 8, 1, 2 + crc32(concat(v.seq, '/', n.seq)) % 4) "
        "as quant from %1 v join %2 n on n.seq <= 1 + conv(substr(md5(v.seq), 25, 8), 16, 10) % :LINES) as l "
        "join produto p on p.COD_PRO = l.produto order by l.venda, l.ordem")
                   .arg(sequence(sales), sequence(s.maxLinesPerSale)),
               {{QStringLiteral("LINES"), s.maxLinesPerSale}, {QStringLiteral("PRODUCTS"), s.products}});

    // Each sale's total is its lines' less its discount; a card sale carries its fee.
    db.execute(QStringLiteral(
        "update vendas v join (select COD_VENDA, sum(VALOR_ITEM) as t from itens_venda group by COD_VENDA) x "
        "on x.COD_VENDA = v.COD_VENDAS set v.TOTAL = x.t - v.DESCONTO, "
        "v.TAXACARTAO = if(v.COD_FPGTO = 5, round((x.t - v.DESCONTO) * 0.03, 2), 0)"));
    db.select(QStringLiteral("analyze table produto, vendas, itens_venda, cliente"));
}

} // namespace BenchSeed
