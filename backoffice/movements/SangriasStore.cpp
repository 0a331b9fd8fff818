/*
 * Holds the SQL of the cash withdrawals: the two list queries only as text, while the insert and
 * the user lookup also run here on the borrowed connection, with their values bound by name.
 */
#include "SangriasStore.h"

#include "NumberFormat.h"

namespace Kordane {

// The formatted date comes as an extra column beside the raw data: 2024-03-05 also appears as
// data_sangria 05/03/2024. A NULL sangria fails the comparison, so its row stays out.
const QString SangriasStore::kSangrias = QStringLiteral(
    "select *, DATE_FORMAT(data, '%d/%m/%Y') as data_sangria  from contasrecebidas where sangria <> 0 and  usuario = "
    ":USUARIO and data between :INICIO AND :FIM");

const QString SangriasStore::kUsuarios = QStringLiteral("select NOME_USU from usuario order by NOME_USU");

// The keys carry no colon and must match the names in kSangrias; an invalid date becomes empty
// text.
Db::Params SangriasStore::parametrosDaLista(const QString& usuario, QDate inicio, QDate fim) {
    const QString dia = QStringLiteral("yyyy-MM-dd");
    return {{QStringLiteral("USUARIO"), usuario},
            {QStringLiteral("INICIO"), inicio.toString(dia)},
            {QStringLiteral("FIM"), fim.toString(dia)}};
}

std::optional<Money> SangriasStore::valorDigitado(const QString& texto) { return parseDecimalBr(texto); }

QString SangriasStore::valorFormatado(Money valor) { return formatMoney(valor); }

qint64 SangriasStore::gravaSangria(const QString& usuario, qint64 codUsuario, Money valor, QDate data) {
    return static_cast<qint64>(
        c_.execute(QStringLiteral("INSERT INTO contasrecebidas (usuario, idUsuario, Sangria, data) VALUES (:USU, :ID, "
                                  ":VALOR, :DATA)"),
                   {{QStringLiteral("USU"), usuario},
                    {QStringLiteral("ID"), codUsuario},
                    {QStringLiteral("VALOR"), valor},
                    {QStringLiteral("DATA"), data.toString(QStringLiteral("yyyy-MM-dd"))}})
            .insertId);
}

// The row is copied out of the result set, which ends with this call.
std::optional<Db::Row> SangriasStore::usuario(qint64 codUsuario) {
    const Db::ResultSet r = c_.select(QStringLiteral("SELECT * FROM usuario where COD_USU = :COD"),
                                      {{QStringLiteral("COD"), codUsuario}});
    if (r.rows.empty())
        return std::nullopt;
    return r.rows.front();
}

} // namespace Kordane
