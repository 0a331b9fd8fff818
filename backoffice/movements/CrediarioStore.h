#pragma once

#include "DbConnection.h"
#include "Money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace Kordane {

// The open credit sales of a client (payment method 2, estado 'L') and their
// settlement: a settled sale is marked paid on the day, its total is recorded as
// received into the user's till (a contasrecebidas row, which the till closing adds
// up) and given back to the client's available credit where the point of sale took
// it from there.
class CrediarioStore {
public:
    explicit CrediarioStore(Db::Connection& conexao) : c_(conexao) {}

    // The list (Q_crediario) and its total (Q_Total, field total) for :cod.
    static const QString kLista;
    static const QString kTotal;

    // The client of a typed code (COD_CLI, NOME_CLI, CPF_CLI); none when the text is
    // not a whole number or there is no such client.
    std::optional<Db::Row> cliente(const QString& codigo);
    // The sum of the client's open credit sales (0 without any).
    Money totalEmAberto(qint64 cliente);

    struct Baixa {
        int baixadas = 0; // settled now
        int jaPagas = 0;  // found settled already (at another station, or by a second click)
    };
    // Settles the sales in one transaction, all or none: each only while it is still
    // open, so that its money is never recorded twice. For each: estado 'P' and
    // dt_pagto `hoje`, the contasrecebidas row of the user (name, code, the sale's
    // total, `hoje` as yyyy-mm-dd) and, when the client's limit is controlled and the
    // sale's method lowers it, the total given back to LIMITE_DISPONIVEL, never above
    // LIMITE_CLI. Throws Db::Error when the database fails (nothing is written then).
    Baixa baixa(std::vector<qint64> vendas, qint64 usuario, QDate hoje);

private:
    Db::Connection& c_;
};

} // namespace Kordane
