/*
 * Reads and writes the expenses and the names of their types, each change a single statement. New
 * and edited expenses take their common fields from one helper, and the list and its count take
 * their condition from another, so each pair stays in step. The methods that choose the current
 * expense reopen the caller's query, which then holds one row or none. Dates are stored and
 * searched as text in one format.
 */
#include "DespesasStore.h"

#include <QStringList>

namespace Kordane {

namespace {

// Must agree with the '%Y-%m-%d' that kDespesas parses. The capitals matter to Qt: "mm" would be
// minutes.
const QString kDia = QStringLiteral("yyyy-MM-dd");

// The filter's condition and its parameter. The typed text is a parameter and is
// looked for as it is: quotes and '%' are plain characters.
QString condicao(DespesasStore::Filtro filtro, const QString& descricao, QDate data, Db::Params& params) {
    switch (filtro) {
    case DespesasStore::Filtro::Descricao:
        params.set(QStringLiteral("F"), descricao);
        return QStringLiteral(" where LOCATE(:F, Descricao) > 0");
    case DespesasStore::Filtro::DataPagamento:
        params.set(QStringLiteral("F"), DespesasStore::diaTexto(data));
        return QStringLiteral(" where LOCATE(:F, dataPagamento) > 0");
    // No condition and no parameter: the caller's SQL then has no :F to fill.
    case DespesasStore::Filtro::Nenhum: break;
    }
    return QString();
}

// The names must match the placeholders of both insere and altera. The recording day and the user
// are left out, so that an edit cannot change them; insere adds them itself.
Db::Params campos(const DespesasStore::Despesa& d) {
    return {{QStringLiteral("DESCRICAO"), d.descricao},
            {QStringLiteral("TIPO"), d.tipo},
            {QStringLiteral("VALOR"), d.valor},
            {QStringLiteral("FORMA"), d.formaPgto},
            {QStringLiteral("PAGAMENTO"), DespesasStore::diaTexto(d.dataPagamento)},
            {QStringLiteral("RETIRADO"), d.retiradoCaixa},
            {QStringLiteral("FORNECEDOR"), d.fornecedor}};
}

// Replaces the whole parameter set, so that no value of the previous statement stays behind in the
// query.
void abre(Db::Query& tb, const QString& sql, Db::Params params = {}) {
    tb.close();
    tb.setSql(sql);
    tb.params() = std::move(params);
    tb.open();
}

} // namespace

const QString DespesasStore::kPagarFornecedor = QStringLiteral("PAGAR FORNECEDOR");

const QString DespesasStore::kTipos = QStringLiteral("select nome from tipoDespesas");

// abreLista appends its condition straight to this text, so it must end at the table name, without
// a WHERE or ORDER BY. A dataPagamento of '2024-03-05' gives NData '05/03/2024'; a retiradocaixa
// other than 1, NULL included, reads 'NÃO'.
const QString DespesasStore::kDespesas = QStringLiteral(
    "select *, DATE_FORMAT(STR_TO_DATE(dataPagamento,'%Y-%m-%d'),'%d/%m/%Y') as NData, "
    "DATE_FORMAT(STR_TO_DATE(data,'%Y-%m-%d'),'%d/%m/%Y') as dtPgto, case retiradocaixa when 1 then 'SIM' else 'NÃO' "
    "END as CaixaRetirar from despesas");

QStringList DespesasStore::tipos() {
    QStringList nomes;
    for (const Db::Row& r : c_.select(kTipos).rows)
        nomes << r[u"nome"].toString();
    return nomes;
}

void DespesasStore::insereTipo(const QString& nome) {
    c_.execute(QStringLiteral("INSERT INTO TipoDespesas (nome) VALUES (:NOME)"), {{QStringLiteral("NOME"), nome}});
}

// LIMIT 1 keeps the other rows when several types carry the same name.
void DespesasStore::excluiTipo(const QString& nome) {
    c_.execute(QStringLiteral("DELETE FROM tipodespesas WHERE nome = :NOME LIMIT 1"), {{QStringLiteral("NOME"), nome}});
}

qint64 DespesasStore::insere(const Despesa& d, QDate dia, qint64 codUsuario) {
    Db::Params p = campos(d);
    p.set(QStringLiteral("DATA"), diaTexto(dia));
    p.set(QStringLiteral("USU"), codUsuario);
    return static_cast<qint64>(
        c_.execute(QStringLiteral("INSERT INTO despesas (Descricao, Tipo, valor, FormaPgto, dataPagamento, "
                                  "RetiradoCaixa, Fornecedor, data, Cod_usu) VALUES (:DESCRICAO, :TIPO, :VALOR, "
                                  ":FORMA, :PAGAMENTO, :RETIRADO, :FORNECEDOR, :DATA, :USU)"),
                   p)
            .insertId);
}

bool DespesasStore::altera(qint64 id, const Despesa& d) {
    Db::Params p = campos(d);
    p.set(QStringLiteral("ID"), id);
    return c_.execute(QStringLiteral("UPDATE despesas SET Descricao = :DESCRICAO, Tipo = :TIPO, valor = :VALOR, "
                                     "FormaPgto = :FORMA, dataPagamento = :PAGAMENTO, RetiradoCaixa = :RETIRADO, "
                                     "Fornecedor = :FORNECEDOR WHERE id = :ID"),
                      p)
               .affectedRows > 0;
}

void DespesasStore::exclui(qint64 id) {
    c_.execute(QStringLiteral("DELETE FROM despesas WHERE id = :ID"), {{QStringLiteral("ID"), id}});
}

void DespesasStore::primeira(Db::Query& tb) { abre(tb, QStringLiteral("select * from despesas order by id limit 1")); }

void DespesasStore::porId(Db::Query& tb, qint64 id) {
    abre(tb, QStringLiteral("select * from despesas where id = :ID"), {{QStringLiteral("ID"), id}});
}

void DespesasStore::primeiraComDescricao(Db::Query& tb, const QString& texto) {
    abre(tb, QStringLiteral("select * from despesas where LOCATE(:F, Descricao) > 0 order by id limit 1"),
         {{QStringLiteral("F"), texto}});
}

// Expects the id of the deleted expense, which need not exist any more, as it is only compared.
// With 3, 5 and 8 stored, deleting 5 moves to 8 and deleting 8 moves to 5; after the last expense
// is deleted the query stays empty.
void DespesasStore::vizinha(Db::Query& tb, qint64 id) {
    abre(tb, QStringLiteral("select * from despesas where id > :ID order by id limit 1"), {{QStringLiteral("ID"), id}});
    if (tb.isEmpty())
        abre(tb, QStringLiteral("select * from despesas where id < :ID order by id desc limit 1"),
             {{QStringLiteral("ID"), id}});
}

void DespesasStore::abreLista(Db::Query& q, Filtro filtro, const QString& descricao, QDate data) {
    Db::Params params;
    // Building the text also fills params, so this comes before they are handed to the query. The
    // order comes from the sort key below, since the text has none.
    const QString texto = kDespesas + condicao(filtro, descricao, data, params);
    q.close();
    q.setPaged({texto, texto, filtro != Filtro::Nenhum, {Db::SortKey::of(QStringLiteral("id"))}});
    q.params() = std::move(params);
    q.open();
}

// Uses the same condition as abreLista, so the number agrees with the list for equal arguments. A
// count gives one row even when nothing matches, which at(0) relies on.
int DespesasStore::conta(Filtro filtro, const QString& descricao, QDate data) {
    Db::Params params;
    const QString sql = QStringLiteral("select count(*) as N from despesas") + condicao(filtro, descricao, data, params);
    return c_.select(sql, params).rows.at(0)[u"N"].toInt();
}

QString DespesasStore::contador(int linhas) {
    if (linhas <= 0)
        return QStringLiteral("NENHUMA DESPESA ENCONTRADA");
    if (linhas == 1)
        return QStringLiteral("01 DESPESA ENCONTRADA");
    return QString::number(linhas) + QStringLiteral(" DESPESAS ENCONTRADAS");
}

// An invalid date gives an empty text, and dia turns a text that does not fit the format back into
// an invalid date, so "no date" survives the round trip.
QString DespesasStore::diaTexto(QDate dia) { return dia.isValid() ? dia.toString(kDia) : QString(); }

QDate DespesasStore::dia(const QString& texto) { return QDate::fromString(texto.trimmed(), kDia); }

} // namespace Kordane
