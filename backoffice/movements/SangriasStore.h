#pragma once

#include "DbConnection.h"
#include "Money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace Kordane {

// The cash withdrawals: one row of contasrecebidas each (its Sangria column), which
// the till closing of the user's day subtracts, found there by the user's code and
// the day; the list finds them by the user's name as stored in the row.
class SangriasStore {
public:
    explicit SangriasStore(Db::Connection& conexao) : c_(conexao) {}

    // The withdrawal list: every movement the till closing counts as a withdrawal
    // (any amount but zero: a negative one puts money into the till), of the user
    // :USUARIO (the name stored in the row), between :INICIO and :FIM ('yyyy-mm-dd',
    // both included).
    static const QString kSangrias;
    static Db::Params parametrosDaLista(const QString& usuario, QDate inicio, QDate fim);
    // Every user's name, for the list's choice.
    static const QString kUsuarios;

    // The amount as typed in the withdrawal window (a decimal comma, an optional
    // minus sign); none when it is no number.
    static std::optional<Money> valorDigitado(const QString& texto);
    // The amount as the window writes it back: '###0.00'.
    static QString valorFormatado(Money valor);

    // Appends one withdrawal of the user on the day; its key.
    qint64 gravaSangria(const QString& usuario, qint64 codUsuario, Money valor, QDate data);

    // The user's row (COD_USU, NOME_USU, SENHA_USU among them); none when it is gone.
    std::optional<Db::Row> usuario(qint64 codUsuario);

private:
    Db::Connection& c_;
};

} // namespace Kordane
