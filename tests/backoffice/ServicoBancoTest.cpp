// The local database service with a real server: made and started by the back office
// in a root folder of its own, given its recovery policy once, and restarted by its
// watching script as the policy says.
#include "BackofficeTestSupport.h"
#include "DatabaseSetup.h"
#include "LocalDatabaseServer.h"
#include "RecordingLauncher.h"
#include "ScriptedMessageBoxes.h"
#include "ScriptsInstalacao.h"
#include "ServicoBanco.h"
#include "UPrincipal.h"
#include "Udm.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

using namespace Kordane;

namespace {

// Processes running the watching script for a server folder.
QList<qint64> vigias(const QString& pastaServidor) {
    // /proc holds one directory per process, named by its pid, so the names that do not convert to
    // a number are skipped. A folder without a watcher gives an empty list.
    QList<qint64> pids;
    for (const QString& nome : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numero = false;
        const qint64 pid = nome.toLongLong(&numero);
        if (!numero)
            continue;
        // A process may end between the listing and this open; the open then fails and the process
        // counts as gone.
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        // Linux ends each argument with a zero byte, so "sh", the script and the folder split into
        // parts 0, 1 and 2 plus an empty last one. The size is tested first because parts 1 and 2
        // are read without another check. The folder is compared byte for byte, so it must be
        // spelled as the watcher received it.
        const QList<QByteArray> partes = cmdline.readAll().split('\0');
        if (partes.size() > 2 && partes[1].endsWith("servico-banco.sh") && partes[2] == pastaServidor.toLocal8Bit())
            pids << pid;
    }
    return pids;
}

// Polls the condition until it holds. It is tested before the clock, so one that already holds
// returns at once; a failing wait can overrun ms by one pause of 100 ms plus the time the
// condition itself takes.
template <class F>
bool ate(F condicao, int ms) {
    QElapsedTimer t;
    t.start();
    while (!condicao()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(100);
    }
    return true;
}

// One root folder and one port serve the whole suite, and the server lives on from test to test.
// Tests that depend on its state therefore begin with garanteEmExecucao() or semServico() and do
// not rely on the order they run in.
class ServicoBancoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        raiz = std::make_unique<RaizDeTeste>();
        // A free port keeps this server clear of any other on the machine. It is written to the
        // installation settings because the service object is built from them, not from this
        // field.
        porta = LocalDatabaseServer::freeLoopbackPort();
        RaizDeTeste::instalacao().writeInteger(QStringLiteral("banco"), QStringLiteral("Porta"), static_cast<int>(porta));
        RaizDeTeste::instalacao().writeString(QStringLiteral("banco"), QStringLiteral("Banco"), QStringLiteral("loja"));
        // The service makes a server whose root has no password until the
        // installation tool gives it one.
        RaizDeTeste::instalacao().writeString(QStringLiteral("banco"), QStringLiteral("Senha"), QString());
    }
    static void TearDownTestSuite() {
        // The root is released last, since the server and its folder are still looked up through
        // the settings. Stopping the server comes before the signal to any watcher left over, and
        // the check covers a suite whose setup did not get as far as making the root.
        if (raiz) {
            ServicoBanco servico = ServicoBanco::daInstalacao();
            LocalDatabaseServer servidor = servico.servidor();
            servidor.stop();
            for (qint64 pid : vigias(servidor.options().baseDir))
                ::kill(static_cast<pid_t>(pid), SIGTERM);
        }
        raiz.reset();
    }

    // Built from the settings at each call, so it describes the installation as it is now.
    static LocalDatabaseServer servidor() { return ServicoBanco::daInstalacao().servidor(); }

    // The service running, with the database the settings name, whatever ran before.
    static void garanteEmExecucao() {
        // An ASSERT leaves only this function, not the test that called it. Callers wrap the call
        // in ASSERT_NO_FATAL_FAILURE so that they stop too.
        if (!ServiceRunning(QString(), QStringLiteral("mysql_Orvia"))) {
            ASSERT_TRUE(ServicoBanco::daInstalacao().instalaEInicia());
        }
        QString erro;
        // Starting returns before the server is ready, and a newly made one needs longer, hence up
        // to 120000 ms (two minutes) before root connects.
        ASSERT_TRUE(servidor().waitUntilAnswers(servidor().rootSettings(), 120000, &erro)) << erro.toStdString();
        Db::Connection root(servidor().rootSettings());
        if (!DatabaseSetup::databaseExists(root, QStringLiteral("loja")))
            DatabaseSetup::createDatabase(root, QStringLiteral("loja"));
    }
    // No server, no watcher, no server folder, no settings file.
    static void semServico() {
        // The order matters: the server is stopped, the watcher gets up to 10 seconds to end by
        // itself, and only then is the folder deleted, so that no process is still using it.
        servidor().stop();
        EXPECT_TRUE(ate([] { return vigias(servidor().options().baseDir).isEmpty(); }, 10000));
        QDir(Paths::databaseDir()).removeRecursively();
        QFile::remove(Paths::configIni());
    }

    inline static std::unique_ptr<RaizDeTeste> raiz;
    inline static unsigned porta = 0;
};

TEST_F(ServicoBancoTest, OnlyThisMachinesDatabaseServiceIsRead) {
    RaizDeTeste outra; // where no server was ever made
    // Status 0 is expected in three situations: another machine's name, another service's name,
    // and the right name with no server made. An empty machine name means this machine.
    EXPECT_EQ(ServiceGetStatus(QStringLiteral("OUTRA-MAQUINA"), QStringLiteral("mysql_Orvia")), 0);
    EXPECT_EQ(ServiceGetStatus(QString(), QStringLiteral("Spooler")), 0);
    EXPECT_EQ(ServiceGetStatus(QString(), QStringLiteral("mysql_Orvia")), 0) << "no server made yet";
    EXPECT_FALSE(ServiceRunning(QString(), QStringLiteral("mysql_Orvia")));
}

TEST_F(ServicoBancoTest, NotRunningIsMadeAndStartedWithoutWaiting) {
    semServico();
    ScriptedMessageBoxes boxes;
    TDmDados dm;
    QElapsedTimer relogio;
    relogio.start();
    dm.DataModuleCreate();
    EXPECT_LT(relogio.elapsed(), 3000) << "the start does not wait for the server";
    // The server is still being made: the connection fails, is shown, and the start goes on.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, MessageBoxes::Icon::Error);
    EXPECT_FALSE(dm.conexaoA.isOpen());
    // The recovery policy is not marked as done on this path; it is left to a later start that
    // finds the service running, as RunningGetsItsRecoveryPolicyOnce shows.
    EXPECT_FALSE(RaizDeTeste::configuracao().valueExists(QStringLiteral("configuracao"), QStringLiteral("DetServico")));
    for (const QString& script : ScriptsInstalacao::nomes())
        EXPECT_TRUE(QFile::exists(ScriptsInstalacao::caminho(script))) << script.toStdString();

    QString erro;
    ASSERT_TRUE(servidor().waitUntilAnswers(servidor().rootSettings(), 120000, &erro)) << erro.toStdString();
    EXPECT_TRUE(ServiceRunning(QString(), QStringLiteral("mysql_Orvia")));
    // 4 is the Windows service status for "running", and the main window's own function must give
    // it as well.
    EXPECT_EQ(TFrmPrincipal::ServiceGetStatus(QString(), QStringLiteral("mysql_Orvia")), 4);
    EXPECT_EQ(vigias(servidor().options().baseDir).size(), 1);

    // Once the database is there, the next statement of the data module connects.
    Db::Connection root(servidor().rootSettings());
    DatabaseSetup::createDatabase(root, QStringLiteral("loja"));
    // No open() is called here: select() connects by itself after the failed start. The one row of
    // empresa comes with the newly created database.
    EXPECT_EQ(dm.conexaoA.select(QStringLiteral("select FANTASIA_EMP from empresa")).size(), 1);
}

TEST_F(ServicoBancoTest, RunningGetsItsRecoveryPolicyOnce) {
    ASSERT_NO_FATAL_FAILURE(garanteEmExecucao());
    // Without the settings file DetServico is missing, so the policy is due again. The policy file
    // goes too, which proves that the values read below were written by this start.
    QFile::remove(Paths::configIni());
    const IniFile politica(ServicoBanco::daInstalacao().arquivoPolitica());
    QFile::remove(politica.path());
    {
        ScriptedMessageBoxes boxes;
        RecordingLauncher launcher;
        TDmDados dm;
        dm.DataModuleCreate();
        EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join(u'|').toStdString();
        // The service was already running, so no program may be launched to make or start it.
        EXPECT_TRUE(launcher.launched.empty());
        EXPECT_TRUE(dm.conexaoA.isOpen());
        EXPECT_EQ(RaizDeTeste::configuracao().readInteger(QStringLiteral("configuracao"), QStringLiteral("DetServico"), 0), 1);
        const QString s = QStringLiteral("servico");
        EXPECT_EQ(politica.readString(s, QStringLiteral("Descricao")), QStringLiteral("Servico do Tavory Orvia"));
        EXPECT_EQ(politica.readString(s, QStringLiteral("Zerar")), QStringLiteral("86400"));
        // Pairs of action and wait in milliseconds, one for each failure in turn: restart after
        // 15000, restart after 30000, then an empty action, which means nothing is done.
        EXPECT_EQ(politica.readString(s, QStringLiteral("Acoes")), QStringLiteral("restart/15000/restart/30000//1000"));
    }
    // DetServico = 1: nothing is done again.
    QFile::remove(politica.path());
    {
        ScriptedMessageBoxes boxes;
        RecordingLauncher launcher;
        TDmDados dm;
        dm.DataModuleCreate();
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_TRUE(launcher.launched.empty());
        EXPECT_TRUE(dm.conexaoA.isOpen());
        // The file was deleted just before this second start, so its absence shows that the policy
        // step was skipped and not merely repeated with the same values.
        EXPECT_FALSE(QFile::exists(politica.path()));
    }
}

TEST_F(ServicoBancoTest, ASettingsFileThatCannotBeWrittenIsShownAndTheConnectionWaits) {
    ASSERT_NO_FATAL_FAILURE(garanteEmExecucao());
    QFile::remove(Paths::configIni());
    // A folder at that path makes the write fail even when the tests run as root, whom file
    // permissions would not stop.
    ASSERT_TRUE(QDir().mkpath(Paths::configIni())); // a folder where the file should be
    ScriptedMessageBoxes boxes;
    TDmDados dm;
    dm.DataModuleCreate();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, MessageBoxes::Icon::Error);
    EXPECT_FALSE(dm.conexaoA.isOpen()) << "the connection step is skipped";
    EXPECT_EQ(dm.conexaoA.select(QStringLiteral("select 1 as um")).size(), 1) << "the first statement connects";
    // QFile::remove() does not delete a folder, so without this line the other tests could not
    // clear the settings file.
    QDir(Paths::configIni()).removeRecursively();
}

TEST_F(ServicoBancoTest, TheWatcherRestartsAFailedServerAsThePolicySays) {
    ASSERT_NO_FATAL_FAILURE(garanteEmExecucao());
    const LocalDatabaseServer s = servidor();
    const IniFile politica(ServicoBanco::daInstalacao().arquivoPolitica());
    // The back office's policy with shorter waits: restart after the first failure,
    // nothing after the second.
    ASSERT_TRUE(ServicoBanco::daInstalacao().configuraRecuperacao());
    // Only the actions are replaced; the description written by configuraRecuperacao() stays and
    // appears in the log line checked below. The watcher is already running, so the 300 ms in that
    // line also shows that it takes up a policy changed after its start.
    politica.writeString(QStringLiteral("servico"), QStringLiteral("Acoes"), QStringLiteral("restart/300//1000"));

    const qint64 primeiro = s.runningPid();
    // The pid must be positive before the signal: kill() with 0 would reach the whole process
    // group, the test program included.
    ASSERT_GT(primeiro, 0);
    ::kill(static_cast<pid_t>(primeiro), SIGKILL);
    // The pid is 0 while no server runs, so both conditions are needed: some server is running,
    // and it is not the one just killed.
    ASSERT_TRUE(ate([&] { return s.runningPid() != 0 && s.runningPid() != primeiro; }, 60000)) << "restarted";
    QString erro;
    // A new pid does not yet mean a working server. Waiting for an answer makes the second kill a
    // failure of a server that had come up.
    ASSERT_TRUE(s.waitUntilAnswers(s.rootSettings(), 60000, &erro)) << erro.toStdString();

    const qint64 segundo = s.runningPid();
    ::kill(static_cast<pid_t>(segundo), SIGKILL);
    // The second failure takes the second pair of "restart/300//1000", whose action is empty, so
    // the watcher ends and the server stays down.
    EXPECT_TRUE(ate([&] { return vigias(s.options().baseDir).isEmpty(); }, 10000)) << "the watcher gave up";
    EXPECT_FALSE(s.isRunning());
    EXPECT_NE(ServiceGetStatus(QString(), QStringLiteral("mysql_Orvia")), 4);

    QFile registro(s.options().baseDir + QStringLiteral("/servico.log"));
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(registro.readAll());
    // 137 is 128 + 9, the shell's exit code for a process ended by signal 9, SIGKILL.
    EXPECT_TRUE(texto.contains(QStringLiteral("Servico do Tavory Orvia: o servidor terminou com falha (137), falha 1; "
                                              "reiniciando em 300 ms")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("falha 2; nenhuma ação"))) << texto.toStdString();
}

} // namespace
