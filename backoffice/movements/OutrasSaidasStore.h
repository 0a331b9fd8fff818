#pragma once

#include "DbConnection.h"
#include "Money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace Kordane {

// What the other goods-out documents store: the document (outras_saidas), its lines
// (itens_outras_saidas) with the stock they take, the payment, and the search of
// the documents. Every change that writes more than one row is one transaction,
// rolled back on any error and run again once when the server breaks a deadlock;
// the document's row is locked first, so that the line changes of one document,
// its payment and its delete, made at several stations, follow one another. Stock
// is changed relative to the stored value, products in the order of their key.
class OutrasSaidasStore {
public:
    explicit OutrasSaidasStore(Db::Connection& conexao) : c_(conexao) {}

    // The lines as the window lists them (QBuscaItens): every column of the line
    // with the product's name and the DESCRICAO of its unit of sale, for :COD, in
    // their order. A line whose product or unit row is gone is not listed.
    static const QString kItens;

    // The product of a barcode for the line fields: COD_PRO, NOME_PRO, PRECO_VAREJO,
    // QUANT_ESTOQ, COD_GRUP, CODIGO_BARRA_PRO, PRECO_PROMOCAO.
    std::optional<Db::Row> produtoPorBarra(const QString& barra);
    // The name of a client; none when there is no such client.
    std::optional<QString> nomeCliente(qint64 codigo);

    // The unit value a line takes by default: the promotional price when it is
    // above 0, else the retail price.
    static Money valorPadrao(const Db::Row& produto);
    // The line total as shown: quantity times unit value, to the cent.
    static Money totalDaLinha(Money quantidade, Money valor);

    // The document's row; none when it does not exist.
    std::optional<Db::Row> documento(qint64 codigo);
    // The sum of the stored lines' totals (0 without lines), lines whose product is
    // gone included.
    Money total(qint64 documento);

    // A new open document of the user; its key.
    qint64 insereDocumento(QDate data, qint64 cliente, qint64 usuario);
    // Date and client of a stored document; its paid state stays as stored and its
    // total is that of its stored lines. Throws when the document is gone.
    void alteraDocumento(qint64 codigo, QDate data, qint64 cliente);

    struct Linha {
        qint64 produto = 0;
        Money quantidade;
        Money valor;
        Money total;
        qint64 grupo = 0;
    };
    // What a line change did: refused because the document is paid, or done, with
    // the document's new total.
    struct Resultado {
        bool paga = false;
        Money total;
    };
    // Adds the line (item 0) or overwrites the stored line `item` of the document,
    // which keeps its place. The new quantity leaves the line's product; an
    // overwritten line first gives its former quantity back to its former product.
    Resultado gravaItem(qint64 documento, const Linha& linha, qint64 item);
    // Deletes the document's line of that order and gives its quantity back.
    Resultado excluiItem(qint64 documento, qint64 ordem);
    // Gives back the stock of every stored line, deletes the lines and the document,
    // paid or not.
    void excluiDocumento(qint64 documento);

    enum class Pagamento { Registrado, JaPaga, NaoEncontrado };
    // Marks the open document paid on that day; a document paid already (here or at
    // another station) stays as it is.
    Pagamento registraPagamento(qint64 documento, QDate dia);

    // The search of the documents: every column of the document with its client's
    // name; documents whose client is gone are never listed.
    enum class Modo { Nenhum, Codigo, Cliente, Data };
    struct Pesquisa {
        QString sql;
        Db::Params params;
    };
    // The statement of a mode; none when the typed code or client code is not a
    // whole number (nothing is listed then). The period counts both of its days.
    static std::optional<Pesquisa> montaPesquisa(Modo modo, const QString& codigo, const QString& cliente,
                                                 QDate inicio, QDate fim);

private:
    // Locks the document's row; false when it is paid. Throws when it is gone.
    bool abertaParaItens(qint64 documento);
    Money reescreveTotal(qint64 documento);
    // Adds each quantity to its product's stock, products in the order of their key.
    void mudaEstoque(std::vector<std::pair<qint64, Money>> mudancas);

    Db::Connection& c_;
};

} // namespace Kordane
