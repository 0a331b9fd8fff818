/*
 * Replaces the shop's database by the content of a dump, in stages that leave the shop's data
 * alone until the last one. preparaDump writes a filtered copy of the file; executa lets the
 * command line client load it into a work database, checks and upgrades it there, and then swaps
 * the tables in a single RENAME TABLE, parking the old ones in a third database. Views, triggers
 * and routines cannot move that way, so objetosDe reads their definitions and cria makes them
 * again. A failed swap is undone from what the server holds at that moment, and the Resultado
 * tells which state was reached.
 */
#include "RestauracaoBanco.h"

#include "DatabaseSetup.h"
#include "ProcessLauncher.h"
#include "ServerAccounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryFile>

#include <optional>
#include <vector>

namespace Kordane {

namespace {

using Desfecho = RestauracaoBanco::Desfecho;
using Resultado = RestauracaoBanco::Resultado;

// A name that comes from the dump or the server, quoted as an identifier.
QString nome(const QString& n) {
    // A backtick inside the name is doubled, so that it cannot end the identifier early: a`b
    // becomes `a``b`.
    QString q = n;
    q.replace(u'`', QStringLiteral("``"));
    return u'`' + q + u'`';
}

bool letraDeNome(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// The words a line begins with, in upper case, past blanks and a versioned comment's
// opening ("/*!40000 ", "/*M!100100 "); at most 80 bytes of them.
QByteArray comeco(const QByteArray& linha) {
    qsizetype i = 0;
    auto brancos = [&] {
        while (i < linha.size() && (linha[i] == ' ' || linha[i] == '\t'))
            ++i;
    };
    brancos();
    if (linha.mid(i, 3) == "/*!" || linha.mid(i, 4) == "/*M!") {
        i += linha[i + 2] == 'M' ? 4 : 3;
        while (i < linha.size() && linha[i] >= '0' && linha[i] <= '9')
            ++i;
        brancos();
    }
    return linha.mid(i, 80).toUpper();
}

bool comecaCom(const QByteArray& comeco, const char* palavras) {
    // The words must end where a name ends: "USE" matches "USE `loja`" but not "USERS". The first
    // argument has to be in upper case already, as comeco() returns it.
    const QByteArray p(palavras);
    return comeco.startsWith(p) && (comeco.size() == p.size() || !letraDeNome(comeco[p.size()]));
}

// One part of an account name ('user', `user`, "user" or a bare word) from i; the
// index after it, or -1.
qsizetype fimDeParteDaConta(const QByteArray& s, qsizetype i) {
    if (i >= s.size())
        return -1;
    const char q = s[i];
    if (q == '`' || q == '\'' || q == '"') {
        // A doubled quote belongs to the name: in 'a''b' the quote at index 2 is followed by
        // another, so both are skipped, and the one at index 5 ends the part, giving 6. A
        // backslash hides the next byte except between backticks. A quote that is never closed
        // gives -1.
        for (qsizetype j = i + 1; j < s.size(); ++j) {
            if (s[j] == '\\' && q != '`') {
                ++j;
            } else if (s[j] == q) {
                if (j + 1 < s.size() && s[j + 1] == q)
                    ++j;
                else
                    return j + 1;
            }
        }
        return -1;
    }
    // A bare word may also hold the characters of a host, as in 10.0.0.%; an empty one gives -1.
    qsizetype j = i;
    while (j < s.size() && (letraDeNome(s[j]) || s[j] == '.' || s[j] == '-' || s[j] == '%' || s[j] == ':'))
        ++j;
    return j > i ? j : -1;
}

qsizetype saltaBrancos(const QByteArray& s, qsizetype i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    return i;
}

struct LinhaDoDump {
    QByteArray texto;
    bool fimDaInstrucao = false;
};

} // namespace

// Takes the DEFINER=account clauses out of a line, so that the connecting account becomes the
// definer; naming another account would need rights beyond those on the database. "CREATE
// DEFINER=`root`@`localhost` VIEW v" becomes "CREATE VIEW v". A clause whose account cannot be
// read is left in place.
QByteArray RestauracaoBanco::semDefiner(const QByteArray& linha) {
    static const QByteArray palavra("DEFINER");
    QByteArray s = linha;
    qsizetype de = 0;
    for (;;) {
        // The search runs on an upper-case copy of the same length, so the index found there holds
        // in s as well.
        const qsizetype achado = s.toUpper().indexOf(palavra, de);
        if (achado < 0)
            return s;
        de = achado + palavra.size();
        // The end of a longer name, such as MYDEFINER, is no clause.
        if (achado > 0 && letraDeNome(s[achado - 1]))
            continue;
        qsizetype j = saltaBrancos(s, achado + palavra.size());
        if (j >= s.size() || s[j] != '=')
            continue; // "SQL SECURITY DEFINER" stays
        j = saltaBrancos(s, j + 1);
        qsizetype fim = -1;
        // CURRENT_USER is no quoted or bare account and may carry "()", which has to go with it.
        if (s.mid(j, 12).toUpper() == "CURRENT_USER") {
            fim = j + 12;
            const qsizetype k = saltaBrancos(s, fim);
            if (s.mid(k, 2) == "()")
                fim = k + 2;
        } else {
            fim = fimDeParteDaConta(s, j);
            if (fim < 0)
                continue;
            // The host part is optional, but once there is an "@" it must be readable; otherwise
            // the whole clause stays.
            const qsizetype arroba = saltaBrancos(s, fim);
            if (arroba < s.size() && s[arroba] == '@') {
                const qsizetype host = fimDeParteDaConta(s, saltaBrancos(s, arroba + 1));
                if (host < 0)
                    continue;
                fim = host;
            }
        }
        // One blank of the two around the clause goes with it.
        if (achado > 0 && s[achado - 1] == ' ' && fim < s.size() && s[fim] == ' ')
            ++fim;
        s.remove(achado, fim - achado);
        // Goes on from where the clause was, as the rest of the line has moved up to that place
        // and may hold another one.
        de = achado;
    }
}

// A quick look that returns an empty text when it finds no problem. It reads at most the first
// 1048576 bytes, so it does not tell whether the dump is complete; preparaDump reads all of it.
QString RestauracaoBanco::problemaDoArquivo(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, f.errorString());
    if (f.size() == 0)
        return QStringLiteral("O arquivo %1 está vazio: não é um backup do banco de dados.").arg(arquivo);
    const QByteArray inicio = f.read(1 << 20);
    // SQL text has no zero bytes, while compressed files and UTF-16 text as a rule do.
    if (inicio.contains('\0'))
        return QStringLiteral("O arquivo %1 não é um backup do banco de dados: não é um arquivo de texto SQL "
                              "(um arquivo compactado precisa ser descompactado antes).")
            .arg(arquivo);
    const QByteArray maiusculas = inicio.toUpper();
    if (!maiusculas.contains("-- MYSQL DUMP") && !maiusculas.contains("-- MARIADB DUMP") &&
        !maiusculas.contains("CREATE TABLE"))
        return QStringLiteral("O arquivo %1 não é um backup do banco de dados: não contém a criação de tabelas.")
            .arg(arquivo);
    return QString();
}

// Copies the dump line by line and returns the problem, or an empty text. Each line read yields
// one line written, left out ones as empty lines, so a line number in the client's messages is
// also that of the original file. The flags below carry the state from line to line, and a
// statement counts as ended when a line ends with the current delimiter. After a problem the copy
// may be half written and is not to be loaded.
QString RestauracaoBanco::preparaDump(const QString& origem, const QString& destino) {
    QFile entrada(origem);
    if (!entrada.open(QIODevice::ReadOnly))
        return QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(origem, entrada.errorString());
    QFile saida(destino);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("Não foi possível preparar a restauração em %1: %2").arg(destino, saida.errorString());

    QByteArray delimitador(";");
    bool inicioDeInstrucao = true; // the next line begins a statement
    bool emDados = false;          // inside an INSERT or REPLACE: its values are left as they are
    bool descartando = false;      // inside a statement left out of the copy
    bool temCabecalho = false;     // the dump names its tool at the top ...
    bool completo = false;         // ... and then must end with its closing line
    int linhas = 0;
    int tabelas = 0;
    QSet<QByteArray> bancos;
    while (!entrada.atEnd()) {
        QByteArray linha = entrada.readLine();
        if (linha.contains('\0'))
            return QStringLiteral("O arquivo %1 não é um backup do banco de dados: não é um arquivo de texto SQL.")
                .arg(origem);
        if (linha.endsWith('\n'))
            linha.chop(1);
        if (linha.endsWith('\r'))
            linha.chop(1);
        ++linhas;
        const QByteArray inicio = comeco(linha);
        // The completeness check applies only to dumps that name their tool within the first five
        // lines; a script written in another way need not have a closing line.
        if (linhas <= 5 && (inicio.startsWith("-- MYSQL DUMP") || inicio.startsWith("-- MARIADB DUMP")))
            temCabecalho = true;
        if (inicio.startsWith("-- DUMP COMPLETED"))
            completo = true;
        // The first line of a newer mariadb-dump is a command of the client, not a statement.
        if (linhas == 1 && linha.startsWith("/*M!999999\\-")) {
            // Passed on without touching inicioDeInstrucao: it need not end with a delimiter, and
            // counted as a statement it would make the next line look like its continuation.
            if (saida.write(linha + '\n') < 0)
                return saida.errorString();
            continue;
        }
        if (inicioDeInstrucao && !descartando) {
            // Blank and comment lines between statements are copied and leave inicioDeInstrucao
            // true.
            if (inicio.isEmpty() || inicio.startsWith("--") || inicio.startsWith('#')) {
                if (saida.write(linha + '\n') < 0)
                    return saida.errorString();
                continue;
            }
            if (comecaCom(inicio, "DELIMITER")) {
                // Bodies of triggers and routines have inner lines ending in ";". After "DELIMITER
                // ;;" the text past the 9 letters, ";;", is what ends a statement, until the next
                // such line sets it back.
                delimitador = linha.trimmed().mid(9).trimmed();
                if (delimitador.isEmpty())
                    delimitador = ";";
                if (saida.write(linha + '\n') < 0)
                    return saida.errorString();
                continue;
            }
            if (comecaCom(inicio, "USE")) {
                // "USE `Loja`;" is reduced to loja, so different spellings of one database count
                // once in the set. The line must not reach the client, which would leave the work
                // database for the one named.
                QByteArray banco = linha.trimmed().mid(3).trimmed();
                while (banco.endsWith(';') || banco.endsWith(' '))
                    banco.chop(1);
                banco.replace('`', "");
                bancos.insert(banco.toLower());
                // A statement of its own line, left out as an empty line: the client's
                // messages keep the line numbers of the file.
                if (saida.write("\n") < 0)
                    return saida.errorString();
                continue;
            }
            // What would touch another database, and what only global rights may do.
            if (comecaCom(inicio, "CREATE DATABASE") || comecaCom(inicio, "CREATE SCHEMA") ||
                comecaCom(inicio, "DROP DATABASE") || comecaCom(inicio, "DROP SCHEMA") ||
                comecaCom(inicio, "ALTER DATABASE") || comecaCom(inicio, "ALTER SCHEMA") ||
                inicio.startsWith("SET @@GLOBAL.GTID_PURGED") || inicio.startsWith("SET @@SESSION.SQL_LOG_BIN"))
                descartando = true;
            else if (comecaCom(inicio, "INSERT") || comecaCom(inicio, "REPLACE"))
                emDados = true;
            else if (comecaCom(inicio, "CREATE TABLE"))
                ++tabelas;
        }
        // Values of an INSERT or REPLACE are data: a text in them that happens to contain DEFINER=
        // has to arrive unchanged.
        const QByteArray texto = emDados || descartando ? linha : semDefiner(linha);
        const bool fim = linha.trimmed().endsWith(delimitador);
        if (saida.write(descartando ? QByteArray("\n") : texto + '\n') < 0)
            return saida.errorString();
        // Both flags last for one statement, however many lines it takes, and fall on the line
        // that ends it.
        inicioDeInstrucao = fim;
        if (fim) {
            emDados = false;
            descartando = false;
        }
    }
    // Writes are buffered, so a full disk may show only here.
    if (!saida.flush())
        return saida.errorString();
    // These checks need the whole file: the number of databases, the closing line and the tables
    // are known only after the last line.
    if (bancos.size() > 1)
        return QStringLiteral("O arquivo %1 contém mais de um banco de dados: restaure o backup de um banco só.")
            .arg(origem);
    if (temCabecalho && !completo)
        return QStringLiteral("O arquivo %1 está incompleto: termina antes do fim do backup.").arg(origem);
    if (tabelas == 0)
        return QStringLiteral("O arquivo %1 não contém nenhuma tabela: não é um backup do banco de dados.").arg(origem);
    return QString();
}

RestauracaoBanco::RestauracaoBanco(Db::ConnectionSettings conta, QString cliente, QString opcoesDoCliente)
    : conta_(std::move(conta)), cliente_(std::move(cliente)), opcoesDoCliente_(std::move(opcoesDoCliente)) {}

namespace {

// A view, trigger or routine of a database, as the server gives it to make again.
struct Objeto {
    QString tipo; // VIEW, TRIGGER, PROCEDURE, FUNCTION
    QString nome;
    QString criacao;
    QString sqlMode;
    // An empty sqlMode is a valid mode, so this flag and not the text tells whether a mode was
    // read. Views have none of their own here and are made in the session's mode.
    bool temSqlMode = false;
};

// Base tables only, as views do not go through RENAME TABLE. A database that does not exist gives
// an empty list and no error, which executa relies on when it asks about the previous database.
QStringList tabelasDe(Db::Connection& c, const QString& banco) {
    QStringList nomes;
    const Db::ResultSet r =
        c.select(QStringLiteral("select TABLE_NAME as NOME from information_schema.TABLES where TABLE_SCHEMA = :B and "
                                "TABLE_TYPE = 'BASE TABLE' order by TABLE_NAME"),
                 {{QStringLiteral("B"), banco}});
    for (const Db::Row& row : r.rows)
        nomes << row[u"NOME"].toString();
    return nomes;
}

// The objects of the connection's own database: shown without the database's name,
// so that they can be made in another one.
std::vector<Objeto> objetosDe(Db::Connection& c, const QString& banco) {
    std::vector<Objeto> objetos;
    const Db::Params b{{QStringLiteral("B"), banco}};
    for (const Db::Row& row :
         c.select(QStringLiteral("select TABLE_NAME as NOME from information_schema.TABLES where TABLE_SCHEMA = :B "
                                 "and TABLE_TYPE = 'VIEW' order by TABLE_NAME"),
                  b)
             .rows) {
        const QString n = row[u"NOME"].toString();
        const Db::ResultSet d = c.select(QStringLiteral("SHOW CREATE VIEW ") + nome(n));
        objetos.push_back({QStringLiteral("VIEW"), n, d.rows.at(0)[u"Create View"].toString(), QString(), false});
    }
    // ACTION_ORDER comes last in the sorting, so that several triggers of one table, time and
    // event are made again in the order in which they fire.
    for (const Db::Row& row :
         c.select(QStringLiteral("select TRIGGER_NAME as NOME from information_schema.TRIGGERS where TRIGGER_SCHEMA = "
                                 ":B order by EVENT_OBJECT_TABLE, ACTION_TIMING, EVENT_MANIPULATION, ACTION_ORDER"),
                  b)
             .rows) {
        const QString n = row[u"NOME"].toString();
        const Db::Row d = c.select(QStringLiteral("SHOW CREATE TRIGGER ") + nome(n)).rows.at(0);
        objetos.push_back({QStringLiteral("TRIGGER"), n, d[u"SQL Original Statement"].toString(),
                           d[u"sql_mode"].toString(), true});
    }
    for (const Db::Row& row : c.select(QStringLiteral("select ROUTINE_NAME as NOME, ROUTINE_TYPE as TIPO from "
                                                      "information_schema.ROUTINES where ROUTINE_SCHEMA = :B order by "
                                                      "ROUTINE_TYPE, ROUTINE_NAME"),
                                       b)
                                  .rows) {
        const QString n = row[u"NOME"].toString();
        const QString tipo = row[u"TIPO"].toString().toUpper() == QLatin1String("FUNCTION") ? QStringLiteral("FUNCTION")
                                                                                          : QStringLiteral("PROCEDURE");
        const Db::Row d = c.select(QStringLiteral("SHOW CREATE %1 %2").arg(tipo, nome(n))).rows.at(0);
        // The server names the result column after the kind of routine.
        const QString coluna = tipo == QLatin1String("FUNCTION") ? QStringLiteral("Create Function")
                                                                 : QStringLiteral("Create Procedure");
        objetos.push_back({tipo, n, d[coluna].toString(), d[u"sql_mode"].toString(), true});
    }
    return objetos;
}

void apaga(Db::Connection& c, const Objeto& o) {
    c.executeText(QStringLiteral("DROP %1 IF EXISTS %2").arg(o.tipo, nome(o.nome)));
}

// Without a type it drops all of the objects. IF EXISTS in apaga() lets a list be applied even
// when some of it is gone already.
void apagaTodos(Db::Connection& c, const std::vector<Objeto>& objetos, const QString& tipo = QString()) {
    for (const Objeto& o : objetos)
        if (tipo.isEmpty() || o.tipo == tipo)
            apaga(c, o);
}

// Makes the objects in the connection's database, each in the SQL mode it was made
// in; a view that needs another view is made after it.
void cria(Db::Connection& c, std::vector<Objeto> objetos) {
    // The session's mode is noted first and put back on both ways out, because the connection goes
    // on being used after this.
    const QString modo = c.select(QStringLiteral("select @@SESSION.sql_mode as M")).rows.at(0)[u"M"].toString();
    auto uma = [&](const Objeto& o) {
        c.execute(QStringLiteral("SET SESSION sql_mode = :M"), {{QStringLiteral("M"), o.temSqlMode ? o.sqlMode : modo}});
        c.executeText(QString::fromUtf8(RestauracaoBanco::semDefiner(o.criacao.toUtf8())));
    };
    try {
        std::vector<Objeto> visoes;
        for (const Objeto& o : objetos)
            if (o.tipo == QLatin1String("VIEW"))
                visoes.push_back(o);
        // Views are made in rounds. If view a needs view b, the first round fails on a and makes
        // b, and the second makes a. A round that makes none would repeat forever, so its last
        // error is thrown.
        while (!visoes.empty()) {
            std::vector<Objeto> faltam;
            std::optional<Db::Error> ultimo;
            for (const Objeto& v : visoes) {
                try {
                    uma(v);
                } catch (const Db::Error& e) {
                    faltam.push_back(v);
                    ultimo = e;
                }
            }
            if (faltam.size() == visoes.size())
                throw *ultimo;
            visoes = std::move(faltam);
        }
        // Triggers and routines follow once all views exist, in the order objetosDe read them.
        for (const Objeto& o : objetos)
            if (o.tipo != QLatin1String("VIEW"))
                uma(o);
    } catch (...) {
        c.execute(QStringLiteral("SET SESSION sql_mode = :M"), {{QStringLiteral("M"), modo}});
        throw;
    }
    c.execute(QStringLiteral("SET SESSION sql_mode = :M"), {{QStringLiteral("M"), modo}});
}

QString pares(const QString& de, const QStringList& tabelas, const QString& para) {
    QStringList p;
    // For a table t from x to y this gives `x`.`t` TO `y`.`t`. The three names go into one arg()
    // call, so a "%1" inside a name is not replaced in turn.
    for (const QString& t : tabelas)
        p << QStringLiteral("%1.%2 TO %3.%2").arg(nome(de), nome(t), nome(para));
    return p.join(QStringLiteral(", "));
}

// To be returned only while, or once again when, the shop's database is as it was: the text
// promises that to the user.
Resultado nadaAlterado(QString motivo) {
    // The reason goes on after "Falhou:", as the rest of the sentence.
    if (motivo.startsWith(QLatin1String("O ")) || motivo.startsWith(QLatin1String("Não ")))
        motivo[0] = motivo[0].toLower();
    return {Desfecho::NadaAlterado,
            QStringLiteral("Falhou: %1 A restauração não foi feita: o banco de dados continua como estava antes.")
                .arg(motivo)};
}

} // namespace

Resultado RestauracaoBanco::executa(const QString& arquivo, const std::function<void(const QString&)>& relata,
                                    const std::atomic<bool>& cancelado) {
    // Three databases take part: the shop's own, the work database that receives the dump, and the
    // one that holds the shop's old tables during the swap. The account's settings without a
    // database serve to create and drop the other two.
    const QString banco = conta_.database;
    const QString trabalho = ServerAccounts::restoreWorkDatabase(banco);
    const QString anterior = ServerAccounts::restorePreviousDatabase(banco);
    Db::ConnectionSettings semBanco = conta_;
    semBanco.database.clear();
    const QString espera = QStringLiteral("SET SESSION lock_wait_timeout = %1").arg(qMax(1, esperaPelasTabelas));

    // The shop's data: the copy the client reads is its owner's only.
    QTemporaryFile copia(QDir::tempPath() + QStringLiteral("/restauracao-XXXXXX.sql"));
    if (!copia.open() || !copia.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return nadaAlterado(QStringLiteral("não foi possível preparar a restauração (%1).").arg(copia.errorString()));
    // Closing keeps the file and its name, so preparaDump and the client can open it by path; it
    // is deleted when copia goes out of scope.
    copia.close();
    relata(QStringLiteral("Conferindo o arquivo %1 ...").arg(arquivo));
    const QString problema = preparaDump(arquivo, copia.fileName());
    if (!problema.isEmpty())
        return nadaAlterado(problema);

    // Failing to drop a database is reported but does not change the outcome: a leftover work
    // database is dropped at the start of the next restore.
    auto descarta = [&](const QString& b) {
        try {
            Db::Connection(semBanco).executeText(QStringLiteral("DROP DATABASE IF EXISTS ") + nome(b));
        } catch (const Db::Error& e) {
            relata(QStringLiteral("Não foi possível apagar o banco de trabalho %1: %2").arg(b, e.text()));
        }
    };

    try {
        Db::Connection servidor(semBanco);
        // The shop's tables are kept there only while they are swapped; a restore whose
        // undo failed left them there, and they must not be lost by the next one.
        if (!tabelasDe(servidor, anterior).isEmpty())
            return nadaAlterado(QStringLiteral("o banco %1 ainda guarda as tabelas de uma restauração anterior que não "
                                               "terminou; peça ao suporte que o confira antes de restaurar de novo.")
                                    .arg(anterior));
        servidor.executeText(QStringLiteral("DROP DATABASE IF EXISTS ") + nome(trabalho));
        servidor.executeText(QStringLiteral("DROP DATABASE IF EXISTS ") + nome(anterior));
        servidor.executeText(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci")
                                 .arg(nome(trabalho)));
    } catch (const Db::Error& e) {
        return nadaAlterado(QStringLiteral("o servidor recusou o banco de trabalho da restauração: %1").arg(e.text()));
    }

    // The load, into the work database only.
    relata(QStringLiteral("Carregando o arquivo no banco de trabalho %1 ...").arg(trabalho));
    {
        LaunchRequest pedido;
        pedido.program = cliente_;
        // --defaults-file has to be the client's first option, or the client refuses it. The
        // database named after it is where statements without a database name go.
        pedido.arguments = {QStringLiteral("--defaults-file=") + opcoesDoCliente_, trabalho};
        pedido.standardInputFile = copia.fileName();
        pedido.hidden = false;
        QProcess cliente;
        cliente.setProcessChannelMode(QProcess::MergedChannels);
        auto leSaida = [&] {
            const QString texto = QString::fromLocal8Bit(cliente.readAll()).trimmed();
            if (!texto.isEmpty())
                relata(texto);
        };
        if (!processLauncher().start(pedido, cliente) || !cliente.waitForStarted(30000)) {
            descarta(trabalho);
            return nadaAlterado(QStringLiteral("não foi possível executar %1.").arg(QFileInfo(cliente_).fileName()));
        }
        // Waits in steps of 200 ms, so output and cancellation are looked at about five times a
        // second. waitForFinished also returns false for a process that has already ended, hence
        // the check of state().
        while (!cliente.waitForFinished(200)) {
            if (cliente.state() == QProcess::NotRunning)
                break;
            leSaida();
            if (cancelado) {
                // The client is killed and waited for before the drop, so that it is not still
                // loading into the database being removed.
                cliente.kill();
                cliente.waitForFinished(10000);
                descarta(trabalho);
                return nadaAlterado(QStringLiteral("a restauração foi interrompida."));
            }
        }
        leSaida();
        // A crash and an exit code other than 0 both count as a failed load; what was loaded up to
        // then goes with the work database.
        if (cliente.exitStatus() != QProcess::NormalExit || cliente.exitCode() != 0) {
            descarta(trabalho);
            return nadaAlterado(
                QStringLiteral("o arquivo não pôde ser carregado (%1 terminou com o código %2; veja as mensagens acima).")
                    .arg(QFileInfo(cliente_).fileName())
                    .arg(cliente.exitCode()));
        }
    }

    // From here two connections are used: novo inside the work database and loja inside the
    // shop's. Each shows and makes objects without a database name, so they must not be exchanged.
    Db::ConnectionSettings noTrabalho = conta_;
    noTrabalho.database = trabalho;
    Db::Connection novo(noTrabalho);
    Db::Connection loja(conta_);
    try {
        // A dump of another database would leave the shop without its users and products.
        const QStringList tabelas = tabelasDe(novo, trabalho);
        QStringList faltam;
        for (const QString& t : {QStringLiteral("usuario"), QStringLiteral("produto")})
            if (!tabelas.contains(t, Qt::CaseInsensitive))
                faltam << t;
        if (!faltam.isEmpty()) {
            novo.close();
            descarta(trabalho);
            return nadaAlterado(QStringLiteral("o arquivo não é um backup do banco de dados da loja (faltam as tabelas "
                                               "%1).")
                                    .arg(faltam.join(QStringLiteral(", "))));
        }
        relata(QStringLiteral("Arquivo carregado. Atualizando as tabelas para esta versão do sistema ..."));
        // The upgrade runs on the loaded copy, so an error in it costs only the work database.
        DatabaseSetup::upgradeDatabase(novo);
    } catch (const Db::Error& e) {
        novo.close();
        descarta(trabalho);
        return nadaAlterado(QStringLiteral("o banco carregado não pôde ser conferido: %1").arg(e.text()));
    }
    // The last point at which a cancellation counts; cancelado is not read again once the swap is
    // being prepared.
    if (cancelado) {
        novo.close();
        descarta(trabalho);
        return nadaAlterado(QStringLiteral("a restauração foi interrompida."));
    }

    // The swap. Views and triggers do not move between databases: they are read,
    // dropped and made again on the other side.
    std::vector<Objeto> daLoja;
    std::vector<Objeto> doDump;
    QStringList tabelasDaLoja;
    QStringList tabelasDoDump;
    try {
        // Everything needed for the swap and for its undoing is read before the shop's database is
        // changed. Only the work database loses objects in this block; its routines can stay, as
        // they are not tied to a table and go when it is dropped.
        daLoja = objetosDe(loja, banco);
        doDump = objetosDe(novo, trabalho);
        tabelasDaLoja = tabelasDe(loja, banco);
        tabelasDoDump = tabelasDe(novo, trabalho);
        apagaTodos(novo, doDump, QStringLiteral("TRIGGER"));
        apagaTodos(novo, doDump, QStringLiteral("VIEW"));
        loja.executeText(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci")
                             .arg(nome(anterior)));
    } catch (const Db::Error& e) {
        novo.close();
        descarta(trabalho);
        descarta(anterior);
        return nadaAlterado(QStringLiteral("o banco carregado não pôde ser preparado: %1").arg(e.text()));
    }
    relata(QStringLiteral("Colocando o banco restaurado no lugar do atual ..."));
    QString falha;
    try {
        // Calls aoPassar, if set, with the name of the point reached. A Db::Error thrown from it
        // is handled like one from the server.
        auto passo = [this](const char* nomeDoPasso) {
            if (aoPassar)
                aoPassar(nomeDoPasso);
        };
        // Limits how long the statements below wait for tables that other programs hold open;
        // running out of time arrives as LockWaitTimeout.
        loja.executeText(espera);
        // The shop's triggers would stop its tables from changing database, and its views and
        // routines would clash with those of the dump. daLoja keeps their definitions for the way
        // back.
        apagaTodos(loja, daLoja);
        passo("antes da troca");
        // One statement moves everything, and the server does all of it or none. Its pairs run
        // from left to right, so the shop's produto goes to the previous database first and frees
        // the name for the loaded produto. A shop without tables has only the second half.
        QStringList renomeia;
        if (!tabelasDaLoja.isEmpty())
            renomeia << pares(banco, tabelasDaLoja, anterior);
        renomeia << pares(trabalho, tabelasDoDump, banco);
        loja.executeText(QStringLiteral("RENAME TABLE ") + renomeia.join(QStringLiteral(", ")));
        passo("trocadas");
        cria(loja, doDump);
        passo("criados");
    } catch (const Db::Error& e) {
        falha = e.code() == Db::ErrorCode::LockWaitTimeout
                    ? QStringLiteral("as tabelas continuaram em uso por outros programas (pontos de venda, outras "
                                     "estações); feche-os e restaure de novo")
                    : e.text();
    }
    // The point of no return: dropping the previous database deletes the shop's old tables, so it
    // happens only after the new views, triggers and routines were made.
    if (falha.isEmpty()) {
        novo.close();
        loja.close();
        descarta(anterior);
        descarta(trabalho);
        return {Desfecho::Restaurado,
                QStringLiteral("Concluído com sucesso: o banco de dados agora é o do arquivo %1.").arg(arquivo)};
    }

    // Putting the shop's database back as it was. Where its tables are is read from
    // the server, not assumed: a swap whose answer was lost may have taken place.
    relata(QStringLiteral("Falha ao colocar o banco restaurado no lugar: %1\nDevolvendo o banco de dados ao estado "
                          "anterior ...")
               .arg(falha));
    try {
        // Set again because it belongs to the session: a connection opened anew would not have it.
        loja.executeText(espera);
        // Drops what is there now, read afresh: depending on where the swap failed, these are
        // leftovers of the shop's objects or some of the dump's.
        apagaTodos(loja, objetosDe(loja, banco));
        const QStringList guardadas = tabelasDe(loja, anterior);
        const QStringList agora = tabelasDe(loja, banco);
        // Tables in the previous database prove that the swap took place. A shop that had none
        // leaves no such trace, so there tables in its own database are the proof. Without either,
        // no table moved and only the objects are made again.
        if (!guardadas.isEmpty() || (tabelasDaLoja.isEmpty() && !agora.isEmpty())) {
            QStringList renomeia;
            // The dump's tables go back to the work database first, which frees their names for
            // the shop's own in the same statement.
            if (!agora.isEmpty())
                renomeia << pares(banco, agora, trabalho);
            if (!guardadas.isEmpty())
                renomeia << pares(anterior, guardadas, banco);
            loja.executeText(QStringLiteral("RENAME TABLE ") + renomeia.join(QStringLiteral(", ")));
        }
        cria(loja, daLoja);
    } catch (const Db::Error& e) {
        // Neither database is dropped here, as the previous one may hold the only copy of the
        // shop's tables in the server. While it holds any, the check at the start of executa
        // refuses another restore.
        return {Desfecho::Indefinido,
                QStringLiteral("Falhou: %1 O banco de dados não pôde ser devolvido ao estado anterior automaticamente "
                               "(%2). As tabelas anteriores estão no banco %3 e a cópia de segurança na pasta de "
                               "backup: chame o suporte antes de usar o sistema.")
                    .arg(falha, e.text(), anterior)};
    }
    // The shop's tables and objects are back, so both helper databases can go and the result may
    // say that nothing was changed.
    novo.close();
    loja.close();
    descarta(anterior);
    descarta(trabalho);
    return nadaAlterado(QStringLiteral("o banco restaurado não pôde ser colocado no lugar (%1).").arg(falha));
}

} // namespace Kordane
