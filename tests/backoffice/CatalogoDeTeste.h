/*
 * Empties the catalogue tables and fills them with a small fixed set of sections, groups, brands
 * and a unit, then inserts products on demand. A test builds the catalogue on an open connection,
 * describes a product as a plain value whose defaults fit the fixed rows, and gets back the key
 * the database gave it. Amounts travel as text and become numbers at the insert, where a null
 * pointer is stored as a database null.
 */
#pragma once

// A small catalogue for the stock reports and the labels: two sections with a group
// and a subgroup each, two brands, one unit, and products put in by the test.

#include "DbConnection.h"
#include "NumberFormat.h"

#include <QDate>
#include <QString>

struct ProdutoDoCatalogo {
    ProdutoDoCatalogo(QString b, QString n, const char* e = "0", const char* m = "0")
        : barra(std::move(b)), nome(std::move(n)), estoque(e), minimo(m) {}

    QString barra;
    QString nome;
    // Only the pointer is kept, so pass a literal or a text that lives until the insert.
    const char* estoque;  // nullptr: no stock stored
    const char* minimo;   // nullptr: no minimum
    QDate validade;              // null: none
    // These keys name rows made by CatalogoDeTeste. A product of the other section needs all three
    // changed together: 2, 20 and 200.
    int secao = 1, grupo = 10, subgrupo = 100, marca = 1, unidade = 1;
    const char* varejo = "10";
    // Goes into the column PRECO_PRAZO.
    const char* custo = "6";
    const char* promocao = "0";
};

// Holds a reference to the connection, which therefore has to outlive it.
class CatalogoDeTeste {
public:
    explicit CatalogoDeTeste(Db::Connection& db) : db_(db) {
        for (const char* t : {"produto", "marcas", "secao", "secao_grupo", "secao_grupo_subgrupo", "unidade_medida"})
            db_.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        db_.execute(QStringLiteral("insert into marcas (CODIGO, DESCRICAO) values (1, 'GERAL'), (2, 'NESTLE')"));
        db_.execute(QStringLiteral("insert into secao (COD_SEC, NOME_SEC) values (1, 'MERCEARIA'), (2, 'DOCES')"));
        db_.execute(QStringLiteral("insert into secao_grupo (COD_SEC, COD_GRUPO, DESCRICAO) values "
                                   "(1, 10, 'GRAOS'), (2, 20, 'CHOCOLATES')"));
        db_.execute(QStringLiteral("insert into secao_grupo_subgrupo (COD_SEC, COD_GRUPO, COD_SUBGRUPO, DESCRICAO) "
                                   "values (1, 10, 100, 'ARROZ'), (2, 20, 200, 'BARRAS')"));
        db_.execute(QStringLiteral("insert into unidade_medida (CODIGO, DESCRICAO) values (1, 'UN')"));
    }

    qint64 produto(const ProdutoDoCatalogo& p) {
        // A text must be a decimal number that parseDecimalBr accepts; a null pointer skips the
        // parsing and gives a null value, which is how a product without stored stock is made.
        auto numero = [](const char* t) { return t ? Db::Value(*parseDecimalBr(QString::fromLatin1(t))) : Db::Value(); };
        return static_cast<qint64>(
            db_.execute(QStringLiteral(
                            "insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, COD_SEC, "
                            "COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, PRECO_PROMOCAO, PRECO_PRAZO, "
                            "QUANT_ESTOQ, ESTOQUE_MINIMO, DATA_VALIDADE, CONTROLA_ESTOQUE_PRO, ATIVO_PRO) values (:B, "
                            "'PRODUTO ACABADO', :N, :N, :MARCA, :SEC, :GRUPO, :SUB, :UN, :UN, :V, :P, :C, :Q, :MIN, :VAL, "
                            "'S', 'S')"),
                        {{"B", p.barra},
                         {"N", p.nome},
                         {"MARCA", p.marca},
                         {"SEC", p.secao},
                         {"GRUPO", p.grupo},
                         {"SUB", p.subgrupo},
                         {"UN", p.unidade},
                         {"V", numero(p.varejo)},
                         {"P", numero(p.promocao)},
                         {"C", numero(p.custo)},
                         {"Q", numero(p.estoque)},
                         {"MIN", numero(p.minimo)},
                         {"VAL", p.validade.isValid() ? Db::Value(p.validade) : Db::Value()}})
                .insertId);
    }

private:
    Db::Connection& db_;
};
