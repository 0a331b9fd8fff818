// orvia-db: makes, starts and stops the local database server of an installation.
//
//   orvia-db start    [--dir DIR] [--settings FILE] [--port N] [--no-database] [--for-tests]
//                     [--supervisor FILE] [--bind ADDRESS]
//                     (--port 0 takes any free port and writes it to DIR/port and to
//                     [banco] Porta of the settings file; --supervisor starts the
//                     server through that watching script)
//   orvia-db stop     [--dir DIR]
//   orvia-db status   [--dir DIR]
//   orvia-db servidor --endereco ADDRESS [--rede MASK] [--dir DIR] [--settings FILE]
//   orvia-db estacao  [--settings FILE]
//
// The settings file is the installation's instalacao.ini unless --settings names
// another; the port is its [banco] Porta (3310 when it has none) unless --port is
// given.
//
// "start" makes the server's data folder when there is none, starts the server when
// it is not running and waits until it answers. Root's password is [banco] Senha of
// the settings file: one is made there (the file readable by its owner only) and set
// on the server when there is none yet. Unless --no-database is given it then
// creates the rovirozur database when it is missing and, when the database has no
// administrator, asks on the terminal for the first administrator's name and
// password (there is no built-in password), and, while the installation has none, for
// the default supervisor password of the withdrawals. It also makes the restore account
// ([restauracao] of the settings file, its password made there the first time).
//
// A server already running on an option file that changed after it started (an
// update brought the file up to date) is restarted by "start", so that it runs on what
// the file holds: through the watching script named, else the installation's own.
//
// "servidor" makes this installation the shop's server: it asks on the terminal for
// the network account's password, makes the account root2 reachable only from the
// addresses of MASK (default: the local network of ADDRESS) and only on the
// installation's database ([banco] Banco, rovirozur),
// makes the server listen on ADDRESS too, and restarts it.
// "estacao" asks on the terminal for that password and keeps it in [rede] Senha of a
// station's settings file, for network mode.

#include "ConfiguracaoCupom.h"
#include "DatabaseSetup.h"
#include "IniFile.h"
#include "LocalDatabaseServer.h"
#include "Passwords.h"
#include "Paths.h"
#include "ServerAccounts.h"
#include "SupervisorPassword.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

void say(const QString& text) { std::cout << text.toStdString() << std::endl; }
void complain(const QString& text) { std::cerr << text.toStdString() << std::endl; }

std::optional<QString> readLine(const QString& prompt, bool secret) {
    std::cout << prompt.toStdString() << std::flush;
    termios old{};
    const bool terminal = secret && isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
    if (terminal) {
        termios quiet = old;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    const bool got = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::cout << std::endl;
    }
    if (!got)
        return std::nullopt;
    return QString::fromStdString(line);
}

void askForAdministrator(Db::Connection& db) {
    DatabaseSetup::askForAdministrator(db, {readLine, say, complain});
}

// A password typed twice on the terminal (never an argument of the command).
QString askNewPassword(const char* prompt) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString password = readLine(QString::fromUtf8(prompt), true).value_or(QString());
        const QString again = readLine(QStringLiteral("Repita a senha: "), true).value_or(QString());
        if (password.size() < 8)
            complain(QStringLiteral("A senha precisa de pelo menos 8 caracteres."));
        else if (password != again)
            complain(QStringLiteral("As senhas não conferem."));
        else
            return password;
    }
    throw Db::Error(QStringLiteral("Senha não informada."));
}

// The withdrawals' supervisor password has no built-in value: while the installation
// has no default, it is asked here. An empty answer, or no input at all, leaves it for
// a later start (withdrawals stay refused until then).
void askForSupervisorPassword() {
    if (!SupervisorPassword::installationDefault().isEmpty())
        return;
    say(QStringLiteral("A senha mestre das sangrias ainda não foi definida. Informe-a, ou deixe em branco para "
                       "definir depois."));
    const QString later = QStringLiteral("Senha mestre não definida: as sangrias ficam bloqueadas até que seja "
                                         "informada em um próximo início.");
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::optional<QString> password = readLine(QStringLiteral("Senha mestre: "), true);
        if (!password)
            break; // the input ended
        if (password->isEmpty()) {
            say(later);
            return;
        }
        const std::optional<QString> again = readLine(QStringLiteral("Repita a senha mestre: "), true);
        if (!again)
            break;
        if (*again != *password) {
            complain(QStringLiteral("As senhas não conferem."));
            continue;
        }
        QString error;
        if (!SupervisorPassword::storeInstallationDefault(*password, &error)) {
            complain(error);
            return;
        }
        say(QStringLiteral("Senha mestre definida."));
        return;
    }
    say(later);
}

int usage() {
    complain(QStringLiteral(
        "uso: orvia-db start|stop|status [--dir PASTA] [--settings ARQUIVO] [--port PORTA] [--no-database] "
        "[--for-tests] [--supervisor ARQUIVO] [--bind ENDERECO]\n"
        "     orvia-db servidor --endereco ENDERECO [--rede MASCARA] [--dir PASTA] [--settings ARQUIVO]\n"
        "     orvia-db estacao [--settings ARQUIVO]"));
    return 2;
}

// The server as a restart starts it: the installation's restarts watched, as run.sh
// starts it, also when no watching script was named.
LocalDatabaseServer watchedOnRestart(LocalDatabaseServer::Options options) {
    const QString watcher = Paths::installDir() + QStringLiteral("/servico-banco.sh");
    if (options.supervisor.isEmpty() && options.baseDir == Paths::databaseDir() && QFile::exists(watcher))
        options.supervisor = watcher;
    return LocalDatabaseServer(options);
}

// A server that runs on an option file it has not read (an update brought the file up
// to date under it) is restarted, so that it runs on what the file now holds.
bool restartWhenOptionsChanged(const LocalDatabaseServer::Options& options) {
    LocalDatabaseServer server = watchedOnRestart(options);
    if (!server.runsOnOlderOptions())
        return true;
    say(QStringLiteral("O servidor de banco de dados em execução foi iniciado antes da última mudança de %1: "
                       "reiniciando-o com as configurações atuais.")
            .arg(server.optionFile()));
    QString error;
    if (server.restart(&error))
        return true;
    complain(QStringLiteral("O servidor de banco de dados não reiniciou: %1\n"
                            "Reinicie-o (orvia-db stop, depois orvia-db start) para que use as configurações de %2. "
                            "Veja %3")
                 .arg(error, server.optionFile(), server.errorLog()));
    return false;
}

// Makes the installation the shop's server (see the top of this file).
int makeShopServer(LocalDatabaseServer server, const QString& address, QString network) {
    if (address.isEmpty() || !ServerAccounts::hostMask(address) || address.contains(u'/'))
        return usage();
    if (network.isEmpty())
        network = ServerAccounts::localNetworkOf(address);
    const std::optional<QString> mask = ServerAccounts::hostMask(network);
    if (!mask) {
        complain(network.isEmpty()
                     ? QStringLiteral("O endereço %1 não é de uma interface desta máquina: informe a rede com --rede.")
                           .arg(address)
                     : QStringLiteral("Rede inválida: %1 (use, por exemplo, 192.168.0.0/24).").arg(network));
        return 1;
    }
    QString error;
    if (!server.isRunning() && !server.start(&error)) {
        complain(error);
        return 1;
    }
    if (!server.waitUntilAnswers(server.rootSettings(), 60000, &error)) {
        complain(error);
        return 1;
    }
    // The database of the installation's settings ([banco] Banco, rovirozur unless named).
    const QString database = Db::ConnectionSettings::fromFile(server.settingsFile()).database;
    say(QStringLiteral("Conta de rede root2, aceita só de %1, no banco %2.").arg(*mask, database));
    const QString password = askNewPassword("Senha da conta de rede (as estações usam a mesma): ");
    Db::Connection root(server.rootSettings());
    ServerAccounts::makeNetworkAccount(root, *mask, password, database);
    root.close();
    if (!server.setListenAddress(address, &error)) {
        complain(error);
        return 1;
    }
    // The new address is listened on from the next start.
    if (!server.restart(&error) || !server.waitUntilAnswers(server.rootSettings(), 60000, &error)) {
        complain(QStringLiteral("O servidor não reiniciou: %1\nVeja %2").arg(error, server.errorLog()));
        return 1;
    }
    say(QStringLiteral("Servidor da loja em %1, porta %2. Nas estações: orvia-db estacao.")
            .arg(address)
            .arg(server.options().port));
    return 0;
}

// Keeps the network account's password in a station's settings file.
int makeStation(const QString& settingsFile) {
    const QString password = askNewPassword("Senha da conta de rede do servidor da loja: ");
    QString error;
    if (!IniFile(settingsFile).writeString(QStringLiteral("rede"), QStringLiteral("Senha"), password, &error)) {
        complain(error);
        return 1;
    }
    say(QStringLiteral("Senha da rede guardada em %1.").arg(settingsFile));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();

    LocalDatabaseServer::Options options;
    options.baseDir = Paths::databaseDir();
    options.settingsFile = Paths::installationSettingsFile();
    bool createDb = true;
    std::optional<unsigned> port;
    QString address;
    QString network;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--dir") && i + 1 < args.size()) {
            options.baseDir = args[++i];
        } else if (a == QLatin1String("--settings") && i + 1 < args.size()) {
            options.settingsFile = args[++i];
        } else if (a == QLatin1String("--endereco") && i + 1 < args.size()) {
            address = args[++i].trimmed();
        } else if (a == QLatin1String("--rede") && i + 1 < args.size()) {
            network = args[++i].trimmed();
        } else if (a == QLatin1String("--port") && i + 1 < args.size()) {
            port = args[++i].toUInt();
        } else if (a == QLatin1String("--bind") && i + 1 < args.size()) {
            options.bindAddress = args[++i];
        } else if (a == QLatin1String("--supervisor") && i + 1 < args.size()) {
            options.supervisor = args[++i];
        } else if (a == QLatin1String("--no-database")) {
            createDb = false;
        } else if (a == QLatin1String("--for-tests")) {
            // A throw-away server: durability traded for speed.
            options.extraServerOptions << QStringLiteral("innodb_flush_log_at_trx_commit=0")
                                       << QStringLiteral("innodb_doublewrite=0")
                                       << QStringLiteral("max_connections=500");
        } else {
            return usage();
        }
    }
    // The port as every program reads it: [banco] Porta of the settings file.
    const IniFile settings(options.settingsFile);
    options.port = port.value_or(Db::ConnectionSettings::fromFile(options.settingsFile).port);
    if (options.port == 0) {
        // Any free port on this machine (a throw-away server for the tests).
        if (command != QLatin1String("start"))
            return usage();
        options.port = LocalDatabaseServer::freeLoopbackPort();
        if (options.port == 0) {
            complain(QStringLiteral("Nenhuma porta livre encontrada."));
            return 1;
        }
        if (!settings.writeInteger(QStringLiteral("banco"), QStringLiteral("Porta"), static_cast<int>(options.port))) {
            complain(QStringLiteral("Não foi possível gravar %1").arg(options.settingsFile));
            return 1;
        }
    }
    if (!settings.ownerOnly() && command != QLatin1String("stop") && command != QLatin1String("status")) {
        complain(Db::ConnectionSettings::fromFile(options.settingsFile).problem);
        return 1;
    }
    LocalDatabaseServer server(options);

    if (!Passwords::initialize()) {
        complain(QStringLiteral("Falha ao iniciar a biblioteca de senhas."));
        return 1;
    }

    try {
        if (command == QLatin1String("status")) {
            const qint64 pid = server.runningPid();
            say(pid ? QStringLiteral("Servidor em execução (pid %1), pasta %2").arg(pid).arg(options.baseDir)
                    : QStringLiteral("Servidor parado, pasta %1").arg(options.baseDir));
            return pid ? 0 : 3;
        }
        if (command == QLatin1String("stop")) {
            if (!server.stop()) {
                complain(QStringLiteral("O servidor não parou a tempo."));
                return 1;
            }
            say(QStringLiteral("Servidor parado."));
            return 0;
        }
        if (command == QLatin1String("servidor"))
            return makeShopServer(watchedOnRestart(options), address, network);
        if (command == QLatin1String("estacao"))
            return makeStation(options.settingsFile);
        if (command != QLatin1String("start"))
            return usage();

        QString error;
        if (!server.hasDataDir())
            say(QStringLiteral("Criando o servidor de banco de dados local em %1").arg(options.baseDir));
        if (!server.initialize(&error)) {
            complain(error);
            return 1;
        }
        if (!server.isRunning()) {
            if (!server.start(&error)) {
                complain(error);
                return 1;
            }
        } else if (!restartWhenOptionsChanged(options)) {
            // Already running, on settings older than the option file written above,
            // and it did not restart.
            return 1;
        }
        if (!server.waitUntilAnswers(server.rootSettings(), 60000, &error)) {
            complain(QStringLiteral("O servidor de banco de dados não respondeu: %1\nVeja %2")
                         .arg(error, server.errorLog()));
            return 1;
        }
        // Root's password, made and set once (also on an installation made before).
        Db::ConnectionSettings rootAccount = server.rootSettings();
        rootAccount.password.clear();
        if (!ServerAccounts::ensureRootPassword(rootAccount, options.settingsFile, &error)) {
            complain(error);
            return 1;
        }
        say(QStringLiteral("Servidor de banco de dados na porta %1.").arg(options.port));
        // Scripts read the port of a server started on any free port from here.
        QFile portFile(options.baseDir + QStringLiteral("/port"));
        if (portFile.open(QIODevice::WriteOnly))
            portFile.write(QByteArray::number(options.port) + '\n');

        // The point of sale's receipt settings come with the installation.
        if (!InstalaConfiguracaoCupomDoPdv(Paths::pointOfSaleConfigIni(), &error))
            complain(error);

        if (!createDb)
            return 0;

        Db::Connection root(server.rootSettings());
        // The database the programs work on ([banco] Banco, rovirozur unless named).
        const QString name = Db::ConnectionSettings::fromFile(options.settingsFile).database;
        if (!DatabaseSetup::databaseExists(root, name)) {
            say(QStringLiteral("Criando o banco de dados %1.").arg(name));
            DatabaseSetup::createDatabase(root, name);
        }
        // The account the backup window restores a dump with, its password kept in
        // [restauracao] Senha (made the first time, also on an older installation).
        if (!ServerAccounts::ensureRestoreAccount(root, options.settingsFile, name, &error)) {
            complain(QStringLiteral("Não foi possível criar a conta de restauração: %1").arg(error));
            return 1;
        }
        Db::ConnectionSettings shop = server.rootSettings();
        shop.database = name;
        Db::Connection db(shop);
        DatabaseSetup::upgradeDatabase(db);
        if (!DatabaseSetup::hasAdministrator(db))
            askForAdministrator(db);
        askForSupervisorPassword();
        return 0;
    } catch (const Db::Error& e) {
        complain(e.text());
        return 1;
    }
}
