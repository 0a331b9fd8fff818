#pragma once

#include "DbConnection.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

namespace Kordane {

// The restore of the shop's database from a dump file, all or nothing.
//
// The dump is first loaded into a work database of its own (the shop's name with
// "_restauracao"), by the MariaDB client as the restore account; the shop's database
// is not touched while it loads. Only when the whole dump went in, holds the shop's
// tables and was brought up to this version's schema are its tables swapped in, in one
// RENAME TABLE, the shop's old ones going to a second work database ("_anterior")
// that is dropped once the views, triggers and routines of the dump stand in the shop's
// database. Any failure before or during the swap leaves, or puts back, the shop's
// database exactly as it was.
//
// Dumps of older installations load as they are (their own character set, CR LF line
// ends): the copy given to the client leaves out what would make it load elsewhere
// than the work database (USE, CREATE/ALTER/DROP DATABASE) and the DEFINER clauses
// (which only an account with global rights may give, and which may name accounts
// this server does not have): what the dump defines belongs to the restore account.
class RestauracaoBanco {
public:
    enum class Desfecho {
        Restaurado,   // the shop's database is now the dump's
        NadaAlterado, // the shop's database is as it was before
        Indefinido,   // a failure while putting the old database back: see the text
    };
    struct Resultado {
        Desfecho desfecho = Desfecho::NadaAlterado;
        QString mensagem; // the last line of the output window
    };

    // Why the file cannot be a dump of a database (empty, binary, no SQL dump at
    // its start); empty when it may be one. Reads only the file's beginning.
    static QString problemaDoArquivo(const QString& arquivo);

    // Writes the copy of the dump that is given to the client (see above) and
    // checks it on the way: a file that is not a dump, holds no table, holds more
    // than one database, or a dump cut before its end (one that names its tool at
    // the top but lacks its closing line) gives the reason; empty when it went well.
    static QString preparaDump(const QString& origem, const QString& destino);
    // One line of a dump without its DEFINER clauses.
    static QByteArray semDefiner(const QByteArray& linha);

    // conta: the restore account on the shop's server, with the shop's database.
    // opcoesDoCliente: an option file of the MariaDB client that reaches the same
    // account (its password stays out of every command line).
    RestauracaoBanco(Db::ConnectionSettings conta, QString cliente, QString opcoesDoCliente);

    // Restores the dump. relata receives the lines to show (from the thread this
    // runs on); cancelado asks the load to stop (the shop's database then stays as
    // it was; once the swap has begun it is finished or undone first).
    Resultado executa(const QString& arquivo, const std::function<void(const QString&)>& relata,
                      const std::atomic<bool>& cancelado);

    // How long the swap waits, in seconds, for the statements of other programs on
    // the shop's tables to end.
    int esperaPelasTabelas = 120;

    // Called at each step of the swap ("antes da troca", "trocadas", "criados"), so
    // that a test can make one fail (by throwing Db::Error).
    std::function<void(const char* passo)> aoPassar;

private:
    Db::ConnectionSettings conta_;
    QString cliente_;
    QString opcoesDoCliente_;
};

} // namespace Kordane
