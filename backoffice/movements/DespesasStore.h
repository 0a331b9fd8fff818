#pragma once

#include "DbConnection.h"
#include "DbQuery.h"
#include "Money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace Kordane {

// What the expense windows store: the expenses (despesas, each a statement of its
// own) and the names of the expense types (tipodespesas). An expense taken from the
// till (RetiradoCaixa 1) counts in the till closing of the user who recorded it, on
// the day it was recorded (data and Cod_usu, set once when it is first saved).
class DespesasStore {
public:
    explicit DespesasStore(Db::Connection& conexao) : c_(conexao) {}

    // An expense as the window edits it. The texts go as they are (an empty one is
    // stored empty).
    struct Despesa {
        QString descricao;
        QString tipo;
        Money valor;
        QString formaPgto;
        QDate dataPagamento;
        int retiradoCaixa = 0; // 0 not from the till, 1 taken from the till
        QString fornecedor;
    };

    // The type that shows the supplier memo.
    static const QString kPagarFornecedor;
    // Text widths of the columns the window edits.
    static constexpr int kDescricao = 50;
    static constexpr int kTipo = 20;
    static constexpr int kFormaPgto = 20;
    static constexpr int kFornecedor = 50;

    // The type names, as the type list and the type choice show them.
    static const QString kTipos;
    QStringList tipos();
    void insereTipo(const QString& nome);
    // Removes one row of that name (the same name may be there more than once).
    void excluiTipo(const QString& nome);

    // A new expense of the user, recorded on the day; its key.
    qint64 insere(const Despesa& d, QDate dia, qint64 codUsuario);
    // The edited expense; its day and user stay as first recorded. False when the
    // expense is gone.
    bool altera(qint64 id, const Despesa& d);
    void exclui(qint64 id);

    // The expense window's current expense (tb_Despesas holds one row, or none):
    static void primeira(Db::Query& tb);                          // the first expense
    static void porId(Db::Query& tb, qint64 id);                  // that expense
    static void primeiraComDescricao(Db::Query& tb, const QString& texto); // the first whose Descricao contains it
    // After a delete, the expense after it, else the one before it.
    static void vizinha(Db::Query& tb, qint64 id);

    // The list (Q_Despesas): every expense with the payment date (NData) and the day
    // it was recorded (dtPgto) as dd/mm/yyyy and CaixaRetirar 'SIM' or 'NÃO'; read a
    // page at a time in the order of id. Filtered by a text that Descricao contains,
    // by a payment date, or not at all.
    static const QString kDespesas;
    enum class Filtro { Nenhum, Descricao, DataPagamento };
    static void abreLista(Db::Query& q, Filtro filtro, const QString& descricao = QString(), QDate data = QDate());
    // How many expenses the list holds with that filter.
    int conta(Filtro filtro, const QString& descricao = QString(), QDate data = QDate());

    // The list's counter: "NENHUMA DESPESA ENCONTRADA", "01 DESPESA ENCONTRADA",
    // "2 DESPESAS ENCONTRADAS".
    static QString contador(int linhas);

    // The date text of the text columns: 'yyyy-mm-dd'; a text that is none gives none.
    static QString diaTexto(QDate dia);
    static QDate dia(const QString& texto);

private:
    Db::Connection& c_;
};

} // namespace Kordane
