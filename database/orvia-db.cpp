// orvia-db: makes, starts and stops the local database server of an installation.
//
//   orvia-db start  [--dir DIR] [--port N] [--no-database] [--for-tests] [--supervisor FILE]
//                   [--bind ADDRESS]
//                   (--port 0 takes any free port and writes it to DIR/port;
//                   --supervisor starts the server through that watching script)
//   orvia-db stop   [--dir DIR]
//   orvia-db status [--dir DIR]
//
// "start" makes the server's data folder when there is none, starts the server when
// it is not running and waits until it answers. Unless --no-database is given it
// then creates the rovirozur database when it is missing and, when the database has
// no administrator, asks on the terminal for the first administrator's name and
// password (there is no built-in password), and, while the installation has none, for
// the default supervisor password of the withdrawals.

#include "DatabaseSetup.h"
#include "LocalDatabaseServer.h"
#include "Passwords.h"
#include "Paths.h"
#include "SupervisorPassword.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

void say(const QString& text) { std::cout << text.toStdString() << std::endl; }
void complain(const QString& text) { std::cerr << text.toStdString() << std::endl; }

std::string readLine(const char* prompt, bool secret) {
    std::cout << prompt << std::flush;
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
        throw Db::Error(QStringLiteral("Entrada encerrada antes de informar o administrador."));
    return line;
}

void askForAdministrator(Db::Connection& db) {
    say(QStringLiteral("O banco de dados ainda não tem administrador. Informe o primeiro administrador."));
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QString name = QString::fromStdString(readLine("Nome do administrador: ", false));
        const QString password = QString::fromStdString(readLine("Senha (até 6 caracteres): ", true));
        QString problem = DatabaseSetup::administratorProblem(name, password);
        if (problem.isEmpty()) {
            const QString again = QString::fromStdString(readLine("Repita a senha: ", true));
            if (Passwords::normalized(again) != Passwords::normalized(password))
                problem = QStringLiteral("As senhas não conferem.");
        }
        if (problem.isEmpty()) {
            DatabaseSetup::createAdministrator(db, name, password);
            say(QStringLiteral("Administrador %1 cadastrado.").arg(name.trimmed()));
            return;
        }
        complain(problem);
    }
    throw Db::Error(QStringLiteral("Administrador não cadastrado."));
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
    try {
        for (int attempt = 0; attempt < 5; ++attempt) {
            const QString password = QString::fromStdString(readLine("Senha mestre: ", true));
            if (password.isEmpty()) {
                say(later);
                return;
            }
            if (QString::fromStdString(readLine("Repita a senha mestre: ", true)) != password) {
                complain(QStringLiteral("As senhas não conferem."));
                continue;
            }
            QString error;
            if (!SupervisorPassword::storeInstallationDefault(password, &error)) {
                complain(error);
                return;
            }
            say(QStringLiteral("Senha mestre definida."));
            return;
        }
    } catch (const Db::Error&) {
        // The input ended.
    }
    say(later);
}

int usage() {
    complain(QStringLiteral("uso: orvia-db start|stop|status [--dir PASTA] [--port PORTA] [--no-database] [--for-tests] [--supervisor ARQUIVO] [--bind ENDERECO]"));
    return 2;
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
    bool createDb = true;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--dir") && i + 1 < args.size()) {
            options.baseDir = args[++i];
        } else if (a == QLatin1String("--port") && i + 1 < args.size()) {
            options.port = args[++i].toUInt();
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
    if (options.port == 0) {
        // Any free port on this machine (a throw-away server for the tests).
        if (command != QLatin1String("start"))
            return usage();
        options.port = LocalDatabaseServer::freeLoopbackPort();
        if (options.port == 0) {
            complain(QStringLiteral("Nenhuma porta livre encontrada."));
            return 1;
        }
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
        }
        if (!server.waitUntilAnswers(server.rootSettings(), 60000, &error)) {
            complain(QStringLiteral("O servidor de banco de dados não respondeu: %1\nVeja %2")
                         .arg(error, server.errorLog()));
            return 1;
        }
        say(QStringLiteral("Servidor de banco de dados na porta %1.").arg(options.port));
        // Scripts read the port of a server started on any free port from here.
        QFile portFile(options.baseDir + QStringLiteral("/port"));
        if (portFile.open(QIODevice::WriteOnly))
            portFile.write(QByteArray::number(options.port) + '\n');
        if (!createDb)
            return 0;

        Db::Connection root(server.rootSettings());
        const QString name = QStringLiteral("rovirozur");
        if (!DatabaseSetup::databaseExists(root, name)) {
            say(QStringLiteral("Criando o banco de dados %1.").arg(name));
            DatabaseSetup::createDatabase(root, name);
        }
        Db::ConnectionSettings settings = server.rootSettings();
        settings.database = name;
        Db::Connection db(settings);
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
