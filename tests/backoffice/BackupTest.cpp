/*
 * Drives the back office's backup and restore windows against a real test database server, with
 * the real backup script and the real MariaDB client programs. A fixture gives each test a root
 * folder of its own, and helpers make the restore account, take a backup, write dump files and
 * reduce the database to a text that can be compared. The usual path is a click on the window, an
 * output window that follows the processes, and then a look at the database, the backup folder and
 * the recorded launches. Tests that restore must make the account first, because without its
 * password the window refuses. Failures in the middle of the table swap are provoked on the
 * restore class directly, without windows.
 */
#include "BackofficeTestSupport.h"
#include "DatabaseSetup.h"
#include "RecordingLauncher.h"
#include "RestauracaoBanco.h"
#include "ServerAccounts.h"
#include "SaidaProcesso.h"
#include "ScriptedMessageBoxes.h"
#include "ScriptsInstalacao.h"
#include "UPrincipal.h"
#include "Ubackuo.h"
#include "Udm.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <gtest/gtest.h>

using namespace Kordane;

namespace {

using Answer = MessageBoxes::Answer;

// The restore account of these tests: one per test process, as the server is shared.
// Its password has the characters an option file must quote.
const QString kSenha = QStringLiteral("s3nh@ \"de\" teste\\x");

// Holds what the tests share: the root folder, a connection of their own for checking results, the
// data module the windows work with, and the name of the restore account. The restore runs in
// other connections and processes, so what a test reads through db is what the server really
// holds.
class BackupTest : public ::testing::Test {
protected:
    // The table is dropped before as well as after a test, so that one left by a run that was cut
    // short cannot pass for a restored one. The root folder is new for each test, so the scripts
    // have to be put into it before a backup can run.
    void SetUp() override {
        db.execute(QStringLiteral("drop table if exists restaurada"));
        ScriptsInstalacao::instalaFaltantes();
    }
    // An empty conta means that the test made no account, and then there is no user to drop.
    // Settings need no undoing, since they lie in the root folder that goes with the fixture.
    void TearDown() override {
        db.execute(QStringLiteral("drop table if exists restaurada"));
        if (!conta.isEmpty())
            db.executeText(QStringLiteral("drop user if exists '%1'@'localhost', '%1'@'127.0.0.1'").arg(conta));
    }

    // Makes the restore account on the test server as the installation does, and names
    // it in the installation's settings (one per test process, as the server is shared).
    void contaDeRestauracao(const QString& senha = kSenha) {
        // The process number keeps test processes that run side by side apart: process 4321 uses
        // restaura_4321, and its TearDown drops just that user.
        conta = QStringLiteral("restaura_%1").arg(QCoreApplication::applicationPid());
        // The name and password must be in the settings before ensureRestoreAccount is called, as
        // it gets the settings file and not the values. With an empty senha the file holds a
        // password after the call, which the older installation's test relies on.
        RaizDeTeste::instalacao().writeString(QStringLiteral("restauracao"), QStringLiteral("Usuario"), conta);
        RaizDeTeste::instalacao().writeString(QStringLiteral("restauracao"), QStringLiteral("Senha"), senha);
        Db::Connection root(TestDatabase::serverSettings());
        QString erro;
        // An ASSERT leaves just this helper, which must return void for it. The test that called
        // it goes on, with the failure recorded.
        ASSERT_TRUE(ServerAccounts::ensureRestoreAccount(root, Paths::installationSettingsFile(), TestDatabase::name(),
                                                         &erro))
            << erro.toStdString();
    }

    // The shop's database as its daily backup script saves it.
    QString backupDaLoja() {
        QProcess p;
        p.setWorkingDirectory(Paths::installDir());
        // Program and argument are passed apart, with no command line to split, so a blank in the
        // script's path does no harm. The call waits up to a minute for the script to end, so the
        // file can be read as soon as this helper returns.
        p.start(QStringLiteral("/bin/sh"), {ScriptsInstalacao::caminho(ScriptsInstalacao::FazerBackup)});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // The day is padded to two digits with a zero: on the 5th the file is BBackup_05.sql, and
        // on the 17th BBackup_17.sql.
        return Paths::backupDir() + QStringLiteral("/BBackup_%1.sql").arg(QDate::currentDate().day(), 2, 10, QChar(u'0'));
    }

    // A file that cannot be opened gives empty bytes, the same as an empty file. Callers therefore
    // look for some content in the result and do not take it as proof that the file exists.
    static QByteArray le(const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Every table, view, trigger and routine of the test database with its rows
    // counted and checksummed: two equal texts are the same database.
    QString estado() {
        // Builds one line for each table, view and trigger, sorted by name within its query, so
        // that the same database gives the same text each time. Tests take it before a restore and
        // compare it afterwards; a difference shows in the failure message by object name.
        QStringList linhas;
        const Db::ResultSet objetos = db.select(
            QStringLiteral("select TABLE_NAME as N, TABLE_TYPE as T from information_schema.TABLES where "
                           "TABLE_SCHEMA = DATABASE() order by TABLE_NAME"));
        for (const Db::Row& o : objetos.rows) {
            const QString n = o[u"N"].toString();
            // A view has no rows of its own to checksum, so its definition stands for it. This
            // branch must come before the count and checksum, which are meant for base tables.
            if (o[u"T"].toString() != QLatin1String("BASE TABLE")) {
                const Db::ResultSet v = db.select(QStringLiteral("select VIEW_DEFINITION as D from information_schema.VIEWS "
                                                                 "where TABLE_SCHEMA = DATABASE() and TABLE_NAME = :N"),
                                                  {{QStringLiteral("N"), n}});
                linhas << QStringLiteral("view %1: %2").arg(n, v.rows.at(0)[u"D"].toString());
                continue;
            }
            // The count is redundant beside the checksum but readable: a test can ask for
            // "produto: 3 linhas", and a failure shows at once whether rows were lost or merely
            // changed.
            const qint64 linhasDaTabela = db.select(QStringLiteral("select count(*) as C from `%1`").arg(n)).rows[0][u"C"].toInt();
            const QString soma = db.select(QStringLiteral("checksum table `%1`").arg(n)).rows[0][u"Checksum"].toString();
            linhas << QStringLiteral("%1: %2 linhas, %3").arg(n).arg(linhasDaTabela).arg(soma);
        }
        // Triggers are compared by name and body. They are listed apart from the tables because
        // neither a row count nor a checksum would notice that one had disappeared.
        for (const Db::Row& t : db.select(QStringLiteral("select TRIGGER_NAME as N, ACTION_STATEMENT as S from "
                                                         "information_schema.TRIGGERS where TRIGGER_SCHEMA = DATABASE() "
                                                         "order by TRIGGER_NAME")).rows)
            linhas << QStringLiteral("trigger %1: %2").arg(t[u"N"].toString(), t[u"S"].toString());
        return linhas.join(QLatin1Char('\n'));
    }

    // The restore's work databases are gone once it has ended.
    void semBancosDeTrabalho() {
        for (const QString& b : {ServerAccounts::restoreWorkDatabase(TestDatabase::name()),
                                 ServerAccounts::restorePreviousDatabase(TestDatabase::name())})
            EXPECT_FALSE(DatabaseSetup::databaseExists(db, b)) << b.toStdString();
    }

    // Writes a file, making its folder first, and gives the path back so that the call can stand
    // inside another. A file of the same name is overwritten, and its bytes are on disk when the
    // function returns, because the QFile closes as it goes out of scope.
    static QString dump(const QString& caminho, const QByteArray& sql) {
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sql);
        return caminho;
    }

    // Runs the restore of the file as the user does: the pick, Yes to the question.
    TFrmSaidaProcesso* restaura(Tfrm_backup& b, ScriptedMessageBoxes& boxes, const QString& arquivo) {
        // The picker is replaced so that no file dialog opens. The answer has to be queued before
        // the click, since the question is asked while the click is being handled. The window
        // returned may still be running its steps, so callers pass it to espera before they judge
        // the result.
        b.EscolheArquivo = [arquivo](QWidget*) { return arquivo; };
        boxes.expectQuestion(QStringLiteral("Deseja restaura o banco de dados, essa ação é irreversivel!"), Answer::Yes);
        b.SpeedButton1->click();
        return b.saida();
    }

    // Waits up to a minute for the run to end and tells whether it succeeded. The state is looked
    // at first, because a run that has already ended sends no further signal and the wait would
    // last its full minute. False means either a failure or a run still going, so tests of
    // failures also check the status text.
    static bool espera(TFrmSaidaProcesso* saida) {
        if (saida->situacao() == TFrmSaidaProcesso::Situacao::Executando) {
            QSignalSpy fim(saida, &TFrmSaidaProcesso::terminou);
            fim.wait(60000);
        }
        return saida->situacao() == TFrmSaidaProcesso::Situacao::Sucesso;
    }

    // Gives the id in the first row of table restaurada, or -1 when there is no such table. The
    // catalogue is asked first because selecting from a missing table is an error. The table must
    // hold at least one row when it exists.
    int restaurada() {
        const Db::ResultSet r = db.select(QStringLiteral(
            "select count(*) as N from information_schema.tables where table_schema = DATABASE() and table_name = "
            "'restaurada'"));
        if (r.rows[0][u"N"].toInt() == 0)
            return -1;
        return static_cast<int>(db.select(QStringLiteral("select id from restaurada")).rows[0][u"id"].toInt());
    }

    // Must stay the first member: members are built in this order and destroyed in reverse, so the
    // root folder and its settings are there before the connection and the data module are made,
    // and until both have gone.
    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    TDmDados dm;
    // Empty until contaDeRestauracao fills it; TearDown takes that as the sign that there is a
    // user to drop.
    QString conta;
};

TEST_F(BackupTest, TheWindowAndItsMemo) {
    Tfrm_backup b(dm);
    b.show();
    EXPECT_EQ(b.windowTitle(), QStringLiteral("Backup"));
    EXPECT_EQ(b.Label1->text(), QStringLiteral("Backup de dados"));
    EXPECT_EQ(b.SpeedButton2->toolTip(), QStringLiteral("CRIAR UM ARQUIVO DE BACKUP"));
    EXPECT_EQ(b.SpeedButton1->toolTip(), QStringLiteral("RESTAURAR UM ARQUIVO DE BACKUP"));
    EXPECT_TRUE(b.Edit1->isReadOnly());
    EXPECT_TRUE(b.Memo1->isReadOnly());
    // The memo is compared line by line because its second line is no fixed text: it is the backup
    // folder under this test's own root.
    const QStringList linhas = b.Memo1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(linhas.size(), 6);
    EXPECT_EQ(linhas[0], QStringLiteral("O sistema criará um arquivo de backup dentro da pasta :"));
    EXPECT_EQ(linhas[1], Paths::backupDir() + QLatin1Char('/'));
    EXPECT_EQ(linhas[3], QStringLiteral("Nome do arquivo : BBackup_Dia"));
}

// Three runs of the same button: one with the launch merely recorded, one for real, and one that
// fails. The message boxes are scripted over the whole test, so the check at the end shows that
// none of the three runs opened one.
TEST_F(BackupTest, TheBackupRunsTheScriptInAWindowThatShowsHowItEnded) {
    ScriptedMessageBoxes boxes;
    {
        // Launches made while this object lives are noted down and, unless runForReal is set, not
        // carried out. It goes at the end of the block, so the next block starts a real process.
        RecordingLauncher launcher;
        Tfrm_backup b(dm);
        b.show();
        b.SpeedButton2->click();
        ASSERT_EQ(launcher.launched.size(), 1u);
        EXPECT_EQ(launcher.launched[0].program, QStringLiteral("/bin/sh"));
        // The script's path, with the blank in its name, is one argument and carries no quotes.
        EXPECT_EQ(launcher.launched[0].arguments, QStringList{ScriptsInstalacao::caminho(QStringLiteral("Fazer Backup.sh"))});
        EXPECT_FALSE(b.SpeedButton2->isEnabled()) << "once per opening";
        EXPECT_TRUE(b.SpeedButton1->isEnabled());
        // Deleted by hand, because an output window does not have to go with its backup window:
        // one whose run has not ended can outlive it.
        delete b.saida();
    }

    // For real, against the test server: the day's file appears and the window says so.
    {
        Tfrm_backup b(dm);
        b.show();
        b.SpeedButton2->click();
        TFrmSaidaProcesso* saida = b.saida();
        ASSERT_NE(saida, nullptr);
        EXPECT_TRUE(saida->isVisible());
        // On failure the whole output of the script is printed, which is the quickest way to learn
        // why a real backup did not work.
        EXPECT_TRUE(espera(saida)) << saida->Memo1->toPlainText().toStdString();
        EXPECT_EQ(saida->lblSituacao->text(), QStringLiteral("Concluído com sucesso."));
        const QString arquivo =
            Paths::backupDir() + QStringLiteral("/BBackup_") + QDate::currentDate().toString(QStringLiteral("dd")) +
            QStringLiteral(".sql");
        EXPECT_GT(QFileInfo(arquivo).size(), 0);
        EXPECT_TRUE(saida->Memo1->toPlainText().contains(QStringLiteral("gravado em ") + arquivo));
        EXPECT_TRUE(saida->BtnFechar->isEnabled());
        saida->close();
    }

    // A backup that fails (the server is not where the settings say) is shown as failed.
    RaizDeTeste::instalacao().writeInteger(QStringLiteral("banco"), QStringLiteral("Porta"), 1);
    // Just the script is led astray by the changed port. The connection db took its settings from
    // TestDatabase when the fixture was built, so TearDown still reaches the server.
    Tfrm_backup b(dm);
    b.show();
    b.SpeedButton2->click();
    // A run that had merely timed out would also give false here; the status text checked next is
    // what proves that the script itself ended with an error code.
    EXPECT_FALSE(espera(b.saida()));
    EXPECT_TRUE(b.saida()->lblSituacao->text().startsWith(QStringLiteral("Falhou: sh terminou com o código ")))
        << b.saida()->lblSituacao->text().toStdString();
    EXPECT_TRUE(b.saida()->Memo1->toPlainText().contains(QStringLiteral("falha no backup"))) << "the script's own words";
    delete b.saida();
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(BackupTest, TheRestoreIsRefusedInNetworkModeOrWithoutItsAccount) {
    ScriptedMessageBoxes boxes;
    RecordingLauncher launcher;
    bool escolheu = false;
    // The picker notes that it was called, which lets the test show that the refusal comes before
    // a file is asked for, and not just before the restore starts.
    auto escolhe = [&escolheu](QWidget*) {
        escolheu = true;
        return QString();
    };
    {
        // The account is made although the restore will be refused, so that the server's address
        // is the one reason left for the refusal.
        contaDeRestauracao();
        Db::ConnectionSettings rede = dm.conexaoA.settings();
        rede.host = QStringLiteral("192.168.0.10");
        // Changes the settings in the data module's connection alone. The address is not
        // contacted: the window decides by comparing settings, and no launch takes place.
        dm.conexaoA.setSettings(rede);
        Tfrm_backup b(dm);
        b.EscolheArquivo = escolhe;
        b.SpeedButton1->click();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].icon, MessageBoxes::Icon::Warning);
        EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Backup"));
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Esta Ação apenas pode ser realizada na máquina servidor!"));
        EXPECT_FALSE(escolheu) << "no file dialog";
        EXPECT_TRUE(b.SpeedButton1->isEnabled());
        // Nor a backup: the script would save the station's own, empty database.
        b.SpeedButton2->click();
        // The list of shown boxes grows over the block: the restore's refusal is entry 0 and the
        // backup's is entry 1.
        ASSERT_EQ(boxes.shown().size(), 2u);
        EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("Esta Ação apenas pode ser realizada na máquina servidor!"));
        EXPECT_EQ(b.saida(), nullptr);
        EXPECT_TRUE(b.SpeedButton2->isEnabled());
        // The local server is put back so that the second half is refused for the missing password
        // and not for the address again.
        dm.conexaoA.setSettings(TestDatabase::settings());
    }
    boxes.clear();
    // An empty password counts as a restore that was not set up, even though the user name is
    // still in the settings and the account exists on the server.
    RaizDeTeste::instalacao().writeString(QStringLiteral("restauracao"), QStringLiteral("Senha"), QString());
    Tfrm_backup b(dm);
    b.EscolheArquivo = escolhe;
    b.SpeedButton1->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("A restauração não está configurada nesta instalação")));
    EXPECT_FALSE(escolheu);
    EXPECT_TRUE(launcher.launched.empty());
}

TEST_F(BackupTest, RestoreAnsweredNoRunsNothing) {
    contaDeRestauracao();
    ScriptedMessageBoxes boxes;
    RecordingLauncher launcher;
    Tfrm_backup b(dm);
    // The file is checked before the question is asked, so it needs a table creation to get that
    // far; plain text would be refused and the answer No would not be reached.
    const QString arquivo = dump(raiz.path() + QStringLiteral("/qualquer.sql"), "CREATE TABLE x (id INT);\n");
    b.EscolheArquivo = [arquivo](QWidget*) { return arquivo; };
    boxes.expectQuestion(QStringLiteral("Deseja restaura o banco de dados"), Answer::No);
    b.SpeedButton1->click();
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Backup"));
    EXPECT_EQ(b.Edit1->text(), arquivo);
    EXPECT_TRUE(launcher.launched.empty());
    EXPECT_EQ(b.saida(), nullptr);
    EXPECT_TRUE(b.SpeedButton1->isEnabled());
}

// A dump whose path holds blanks, quotes and accents is restored into the test
// database, after a safety copy of it; the password is on no command line.
TEST_F(BackupTest, RestoresADumpFromAnyPathAfterASafetyCopy) {
    // The table restaurada with the value 7 exists when the backup is taken and is dropped before
    // the restore. Finding 7 afterwards can therefore only come from the file, and the safety
    // copy, taken in between, must not contain the table.
    contaDeRestauracao();
    db.execute(QStringLiteral("create table restaurada (id int)"));
    db.execute(QStringLiteral("insert into restaurada values (7)"));
    // Quotes, an apostrophe, blanks and $(x) would each be changed or split if the path went
    // through a shell unquoted. An accented folder name also checks the encoding of the path.
    const QString arquivo = dump(raiz.path() + QStringLiteral("/cópias de \"segurança\"/it's a dump $(x).sql"),
                                 le(backupDaLoja()));
    db.execute(QStringLiteral("drop table restaurada"));
    ScriptedMessageBoxes boxes;
    RecordingLauncher launcher;
    // Launches are now carried out as well as noted, so the test can check both the command lines
    // and the effect on the database.
    launcher.runForReal = true;
    Tfrm_backup b(dm);
    b.show();
    TFrmSaidaProcesso* saida = restaura(b, boxes, arquivo);
    ASSERT_NE(saida, nullptr);
    EXPECT_FALSE(b.SpeedButton1->isEnabled()) << "once per opening";
    EXPECT_EQ(b.Edit1->text(), arquivo);
    EXPECT_TRUE(espera(saida)) << saida->Memo1->toPlainText().toStdString();
    EXPECT_EQ(restaurada(), 7);

    // Two programs ran, in this order: the dump that makes the safety copy, then the client that
    // loads the file. The order matters because the copy has to hold the state before the restore.
    ASSERT_EQ(launcher.launched.size(), 2u);
    const LaunchRequest& copia = launcher.launched[0];
    const LaunchRequest& restauracao = launcher.launched[1];
    EXPECT_EQ(QFileInfo(copia.program).fileName(), QStringLiteral("mariadb-dump"));
    EXPECT_EQ(QFileInfo(restauracao.program).fileName(), QStringLiteral("mariadb"));
    EXPECT_EQ(restauracao.arguments.last(), ServerAccounts::restoreWorkDatabase(TestDatabase::name()))
        << "loaded beside the shop's database, not into it";
    EXPECT_FALSE(QFile::exists(restauracao.standardInputFile)) << "the copy the client read is gone";
    semBancosDeTrabalho();
    QString opcoes;
    // The MariaDB programs accept --defaults-file only as their first argument, so its position is
    // checked as well as its presence. The password travels in that file, and each argument is
    // searched for a leading part of it that quoting would leave unchanged.
    for (const LaunchRequest& r : launcher.launched) {
        ASSERT_FALSE(r.arguments.isEmpty());
        EXPECT_TRUE(r.arguments[0].startsWith(QStringLiteral("--defaults-file="))) << "the option file comes first";
        // Cuts off the prefix and keeps the path. After the loop opcoes holds the path from the
        // last launch, the client's, which is then checked to be gone.
        opcoes = r.arguments[0].mid(int(strlen("--defaults-file=")));
        for (const QString& a : r.arguments)
            EXPECT_FALSE(a.contains(QStringLiteral("s3nh@"))) << a.toStdString();
    }
    EXPECT_FALSE(QFile::exists(opcoes)) << "the option file is gone once the restore has ended";
    EXPECT_FALSE(saida->Memo1->toPlainText().contains(QStringLiteral("s3nh@")));

    // The safety copy holds the database as it was, in the backup folder.
    const QStringList copias = QDir(Paths::backupDir()).entryList({QStringLiteral("AntesDaRestauracao_*.sql")});
    ASSERT_EQ(copias.size(), 1);
    QFile f(Paths::backupDir() + QLatin1Char('/') + copias[0]);
    EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0) << "the shop's data, its owner's only";
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    // One of the shop's own tables shows that the copy really holds the database, while the
    // missing restaurada shows that it was taken after the drop and before the load.
    EXPECT_TRUE(conteudo.contains("CREATE TABLE `marcas`"));
    EXPECT_FALSE(conteudo.contains("`restaurada`"));
    saida->close();
}

TEST_F(BackupTest, AFailedStepIsShownAndStopsTheSteps) {
    contaDeRestauracao();
    ScriptedMessageBoxes boxes;
    RecordingLauncher launcher;
    launcher.runForReal = true;
    {
        // A dump the server refuses: the restore says so.
        Tfrm_backup b(dm);
        // The text contains a table creation, so it passes the check of the file and the question
        // is asked; the server then rejects its syntax. That places the failure in the loading
        // step, after the safety copy was made.
        TFrmSaidaProcesso* saida = restaura(b, boxes, dump(raiz.path() + QStringLiteral("/ruim.sql"), "CREATE TABLE (;\n"));
        EXPECT_FALSE(espera(saida));
        EXPECT_EQ(saida->lblSituacao->text(),
                  QStringLiteral("Falhou: o arquivo não pôde ser carregado (mariadb terminou com o código 1; veja as "
                                 "mensagens acima). A restauração não foi feita: o banco de dados continua como estava "
                                 "antes."));
        EXPECT_TRUE(saida->Memo1->toPlainText().contains(QStringLiteral("ERROR")));
        delete saida;
    }
    // The safety copy fails (the server refuses the account): the restore never starts.
    launcher.launched.clear();
    // Changes the password in the settings but not on the server, so the login is refused. The
    // dump program is the first to log in and so the first to fail.
    RaizDeTeste::instalacao().writeString(QStringLiteral("restauracao"), QStringLiteral("Senha"), QStringLiteral("errada"));
    // The folder already holds the safety copy of the restore before this one, so the test
    // compares listings and does not expect an empty folder.
    const QStringList copiasAntes = QDir(Paths::backupDir()).entryList(QDir::Files);
    {
        Tfrm_backup b(dm);
        TFrmSaidaProcesso* saida = restaura(
            b, boxes, dump(raiz.path() + QStringLiteral("/bom.sql"), "CREATE TABLE restaurada (id INT);\n"));
        EXPECT_FALSE(espera(saida));
        EXPECT_EQ(saida->lblSituacao->text(), QStringLiteral("Falhou: mariadb-dump terminou com o código 2. A "
                                                             "restauração não começou: o banco de dados continua como "
                                                             "estava."));
        EXPECT_TRUE(saida->Memo1->toPlainText().contains(QStringLiteral("Access denied")));
        ASSERT_EQ(launcher.launched.size(), 1u);
        EXPECT_EQ(QFileInfo(launcher.launched[0].program).fileName(), QStringLiteral("mariadb-dump"));
        EXPECT_EQ(QDir(Paths::backupDir()).entryList(QDir::Files), copiasAntes) << "no half-written copy";
        EXPECT_EQ(restaurada(), -1);
        delete saida;
    }
    RaizDeTeste::instalacao().writeString(QStringLiteral("restauracao"), QStringLiteral("Senha"), kSenha);

    // No safety copy (the backup folder cannot be made): the restore never starts.
    launcher.launched.clear();
    QDir(Paths::backupDir()).removeRecursively();
    // A plain file now bears the folder's name, so the folder cannot be made again. The helper's
    // mkpath concerns just the parent folder, which is there.
    dump(Paths::backupDir(), "a file where the folder should be");
    Tfrm_backup b(dm);
    TFrmSaidaProcesso* saida = restaura(
        b, boxes, dump(raiz.path() + QStringLiteral("/bom.sql"), "CREATE TABLE restaurada (id INT);\n"));
    EXPECT_FALSE(espera(saida));
    EXPECT_TRUE(saida->lblSituacao->text().startsWith(QStringLiteral("Falhou: ")));
    // The test does not say which step has to fail, or whether one was launched at all; it only
    // requires that the loading client was not among them.
    for (const LaunchRequest& r : launcher.launched)
        EXPECT_NE(QFileInfo(r.program).fileName(), QStringLiteral("mariadb")) << "the restore never started";
    EXPECT_EQ(restaurada(), -1);
    delete saida;
}

} // namespace

namespace {

// The option file of the MariaDB client for the restore account, as the window writes it.
QString opcoesDoCliente(QTemporaryFile& arquivo, const QString& usuario, const QString& senha) {
    // The file stays on disk as long as the caller's QTemporaryFile lives, closed or not, so the
    // caller must keep that object until the restore has ended. The same object can be passed
    // again for a later run.
    EXPECT_TRUE(arquivo.open());
    QString s = senha;
    // Backslashes must be doubled before the quotes are escaped. The other way round, a quote
    // would first become \" and then \\", which the client reads as a backslash followed by the
    // end of the password.
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    // User and password are filled in by one call with two arguments, so a percent sign and digit
    // inside the user name would not be taken for the password's place.
    arquivo.write(QStringLiteral("[client]\nhost=127.0.0.1\nprotocol=TCP\nport=%1\nuser=%2\npassword=\"%3\"\n")
                      .arg(TestDatabase::settings().port)
                      .arg(usuario, s)
                      .toUtf8());
    // Closing writes the buffered text out; the client is another process and would otherwise find
    // the file empty or cut short.
    arquivo.close();
    return arquivo.fileName();
}

// The products' table with the columns it always had, in latin1, as MySQL 5 wrote it.
QString produtoEmLatin1() {
    const QString schema = DatabaseSetup::schemaScript();
    const qsizetype inicio = schema.indexOf(QStringLiteral("CREATE TABLE IF NOT EXISTS produto ("));
    // Takes the statement up to its first semicolon, without it, since the dump's template adds
    // its own. The table's definition in the schema must therefore hold no semicolon, not even
    // within a comment or a default value.
    QString tabela = schema.mid(inicio, schema.indexOf(u';', inicio) - inicio);
    tabela.replace(QStringLiteral("CREATE TABLE IF NOT EXISTS produto"), QStringLiteral("CREATE TABLE `produto`"));
    tabela.replace(QStringLiteral("CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci"), QStringLiteral("CHARSET=latin1"));
    // The blanks on both sides restrict the change to the plain type, so that names or types which
    // merely contain these letters stay as they are.
    tabela.replace(QStringLiteral(" INT "), QStringLiteral(" int(11) "));
    return tabela;
}

// A database dump as an older installation of the shop wrote it: MySQL 5's
// mysqldump on Windows, tables in latin1, CR LF line ends, its own CREATE DATABASE and
// USE, a trigger and a view whose DEFINER names accounts this server does not have.
QByteArray dumpDeInstalacaoAntiga() {
    // The %1 is the one place to be filled, with the products' table; the % in the view's DEFINER
    // is followed by a backquote, not a digit, and so stays. The text is turned into Latin-1 bytes
    // to agree with its own SET NAMES latin1: an "Ã" is one byte here, where UTF-8 would have two.
    // Of the shop's tables it brings just usuario, produto and cliente, which leaves others for
    // the restore to add.
    QByteArray sql = QStringLiteral(
        "-- MySQL dump 10.13  Distrib 5.5.62, for Win64 (AMD64)\n"
        "--\n-- Host: localhost    Database: rovirozur\n"
        "-- ------------------------------------------------------\n-- Server version\t5.5.62\n\n"
        "/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;\n"
        "/*!40101 SET NAMES latin1 */;\n"
        "/*!40014 SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0 */;\n"
        "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\n\n"
        "CREATE DATABASE /*!32312 IF NOT EXISTS*/ `rovirozur` /*!40100 DEFAULT CHARACTER SET latin1 */;\n\n"
        "USE `rovirozur`;\n\n"
        "DROP TABLE IF EXISTS `usuario`;\n"
        "CREATE TABLE `usuario` (\n  `COD_USU` int(11) NOT NULL AUTO_INCREMENT,\n  `NOME_USU` varchar(10) NOT NULL,\n"
        "  `SENHA_USU` varchar(100) DEFAULT NULL,\n  `COD_EMPR` int(11) DEFAULT NULL,\n"
        "  `OPERADOR_CAIXA` char(1) DEFAULT NULL,\n  `COD_VEND` int(11) DEFAULT NULL,\n  PRIMARY KEY (`COD_USU`)\n"
        ") ENGINE=InnoDB AUTO_INCREMENT=2 DEFAULT CHARSET=latin1;\n"
        "LOCK TABLES `usuario` WRITE;\n"
        "INSERT INTO `usuario` VALUES (1,'JOÃO','x',1,'N',1);\n"
        "UNLOCK TABLES;\n\n"
        "DROP TABLE IF EXISTS `produto`;\n"
        "%1;\n"
        "LOCK TABLES `produto` WRITE;\n"
        "INSERT INTO `produto` (COD_PRO, CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, COD_SEC, "
        "COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, CONTROLA_ESTOQUE_PRO, ATIVO_PRO) VALUES (1,'789','PRODUTO "
        "ACABADO','PÃO FRANCÊS','PÃO FRANCÊS',1,1,1,1,1,1,'N','S');\n"
        "UNLOCK TABLES;\n\n"
        "DROP TABLE IF EXISTS `cliente`;\n"
        "CREATE TABLE `cliente` (\n  `COD_CLI` int(11) NOT NULL AUTO_INCREMENT,\n  `NOME_CLI` varchar(60) NOT NULL,\n"
        "  PRIMARY KEY (`COD_CLI`)\n) ENGINE=InnoDB AUTO_INCREMENT=3 DEFAULT CHARSET=latin1;\n"
        "LOCK TABLES `cliente` WRITE;\n"
        "INSERT INTO `cliente` VALUES (1,'CONSUMIDOR FINAL'),(2,'JOSÉ DA CONCEIÇÃO SÃO PAULO');\n"
        "UNLOCK TABLES;\n"
        "/*!50003 SET character_set_client  = latin1 */ ;\n"
        "/*!50003 SET @saved_sql_mode       = @@sql_mode */ ;\n"
        "/*!50003 SET sql_mode              = '' */ ;\n"
        "DELIMITER ;;\n"
        "/*!50003 CREATE*/ /*!50017 DEFINER=`root`@`localhost`*/ /*!50003 TRIGGER `tg_cli` BEFORE INSERT ON "
        "`cliente` FOR EACH ROW SET NEW.NOME_CLI = UPPER(NEW.NOME_CLI) */;;\n"
        "DELIMITER ;\n"
        "/*!50003 SET sql_mode              = @saved_sql_mode */ ;\n\n"
        "DROP TABLE IF EXISTS `vw_cli`;\n"
        "/*!50001 DROP VIEW IF EXISTS `vw_cli`*/;\n"
        "/*!50001 CREATE TABLE `vw_cli` (\n  `COD_CLI` int(11),\n  `NOME_CLI` varchar(60)\n) ENGINE=MyISAM */;\n"
        "/*!50001 DROP TABLE IF EXISTS `vw_cli`*/;\n"
        "/*!50001 DROP VIEW IF EXISTS `vw_cli`*/;\n"
        "/*!50001 CREATE ALGORITHM=UNDEFINED */\n"
        "/*!50013 DEFINER=`adm_antigo`@`%` SQL SECURITY DEFINER */\n"
        "/*!50001 VIEW `vw_cli` AS select `cliente`.`COD_CLI` AS `COD_CLI`,`cliente`.`NOME_CLI` AS `NOME_CLI` from "
        "`cliente` */;\n"
        "/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n"
        "/*!40014 SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS */;\n"
        "/*!40101 SET CHARACTER_SET_CLIENT=@OLD_CHARACTER_SET_CLIENT */;\n\n"
        "-- Dump completed on 2019-05-02 18:00:01\n")
                         .arg(produtoEmLatin1())
                         .toLatin1();
    // Done last, on the finished bytes, so that the lines of the inserted table get the same line
    // ends as the rest. The text holds no CR before this, so none is doubled.
    sql.replace("\n", "\r\n");
    return sql;
}

} // namespace

// What cannot be a dump is refused before the question, and nothing runs.
TEST_F(BackupTest, AFileThatIsNoDumpIsRefusedBeforeAnythingIsTouched) {
    // With the account in place, the refusals below can be put down to the files alone.
    contaDeRestauracao();
    struct Caso {
        const char* nome;
        QByteArray conteudo;
        const char* motivo;
    };
    // The second case gives its length because the bytes include zeros: built from the pointer
    // alone, the array would end before the first zero and hold 3 bytes instead of 10.
    const Caso casos[] = {
        {"vazio", QByteArray(), "está vazio: não é um backup do banco de dados."},
        {"compactado", QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10), "não é um arquivo de texto SQL"},
        {"texto qualquer", "Lista de compras\nARROZ 5KG\n", "não contém a criação de tabelas."},
    };
    // Taken once before the loop and compared once after it, as these cases must be refused before
    // a process is started.
    const QString antes = estado();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ScriptedMessageBoxes boxes; // no question may be asked
        RecordingLauncher launcher;
        Tfrm_backup b(dm);
        const QString arquivo = dump(raiz.path() + QStringLiteral("/%1.sql").arg(QLatin1String(c.nome)), c.conteudo);
        b.EscolheArquivo = [arquivo](QWidget*) { return arquivo; };
        b.SpeedButton1->click();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].icon, MessageBoxes::Icon::Warning);
        EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Backup"));
        EXPECT_TRUE(boxes.shown()[0].text.contains(QString::fromUtf8(c.motivo))) << boxes.shown()[0].text.toStdString();
        EXPECT_TRUE(boxes.shown()[0].text.endsWith(QStringLiteral("Nada foi alterado.")));
        EXPECT_TRUE(launcher.launched.empty());
        EXPECT_EQ(b.saida(), nullptr);
        EXPECT_TRUE(b.SpeedButton1->isEnabled());
    }
    EXPECT_EQ(estado(), antes);
}

// A dump that fails anywhere leaves every table, view and trigger of the shop's
// database as it was, and the window says so.
TEST_F(BackupTest, ARestoreThatFailsPartWayLeavesTheDatabaseAsItWas) {
    contaDeRestauracao();
    insereProduto(db, {QStringLiteral("7891000100103"), QStringLiteral("LEITE INTEGRAL"), "3,10", "30", "4,03", "12"});
    insereProduto(db, {QStringLiteral("7891000100110"), QStringLiteral("CAFÉ TORRADO"), "9,00", "40", "12,60", "5"});
    db.executeText(QStringLiteral("create view vw_estoque as select COD_PRO, QUANT_ESTOQ from produto"));
    db.executeText(QStringLiteral("create trigger tg_marca before insert on marcas for each row set NEW.DESCRICAO = "
                                  "upper(NEW.DESCRICAO)"));
    // The backup holds two products, and a third is added after it. The state to be kept therefore
    // has 3 rows, so a restore that wrongly took effect would show in the count as well as in the
    // checksums.
    const QByteArray backup = le(backupDaLoja());
    ASSERT_TRUE(backup.contains("INSERT INTO `produto`"));
    // The shop goes on after its backup: the restore must not bring back less than this.
    insereProduto(db, {QStringLiteral("7891000100127"), QStringLiteral("AÇÚCAR"), "4,00", "25", "5,00", "8"});

    // Cuts the backup halfway through the line that inserts the products: with the statement at
    // byte 1000 and its line end at 1200, the first 1100 bytes remain. With the comment lines
    // kept, the missing end of the dump is noticed in the file. Without them that sign is lost,
    // and it is the server that rejects the broken statement.
    auto cortado = [&backup](bool comComentarios) {
        const qsizetype insert = backup.indexOf("INSERT INTO `produto`");
        QByteArray parte = backup.left(insert + (backup.indexOf('\n', insert) - insert) / 2);
        if (comComentarios)
            return parte;
        QByteArray semComentarios;
        for (const QByteArray& linha : parte.split('\n'))
            if (!linha.startsWith("--"))
                semComentarios += linha + '\n';
        return semComentarios;
    };
    QByteArray comErro = backup;
    {
        // The second search starts one byte after the first hit, so it finds the second table's
        // UNLOCK TABLES. The bad statement goes on the line after it, when two tables have already
        // been loaded.
        qsizetype depois = comErro.indexOf("UNLOCK TABLES;");
        depois = comErro.indexOf("UNLOCK TABLES;", depois + 1);
        comErro.insert(comErro.indexOf('\n', depois) + 1, "INSERT INTO tabela_que_nao_existe VALUES (1);\n");
    }
    struct Caso {
        const char* nome;
        QByteArray conteudo;
        const char* motivo;
    };
    // The cases fail at different points: in the look at the file, while the server loads it, and
    // in the check of which tables arrived. The last column is just the part of the message that
    // tells them apart; the beginning and end are common to all and are checked in the loop.
    const Caso casos[] = {
        {"cortado no meio do INSERT dos produtos", cortado(true), "está incompleto: termina antes do fim do backup."},
        {"cortado e sem os comentários", cortado(false), "o arquivo não pôde ser carregado (mariadb terminou com o código 1"},
        {"instrução ruim depois da segunda tabela", comErro, "o arquivo não pôde ser carregado"},
        {"banco de outro sistema", "CREATE TABLE pedidos (id INT);\nINSERT INTO pedidos VALUES (1);\n",
         "não é um backup do banco de dados da loja (faltam as tabelas usuario, produto)."},
        {"dois bancos", "CREATE DATABASE a;\nUSE a;\nCREATE TABLE x (id INT);\nUSE b;\nCREATE TABLE y (id INT);\n",
         "contém mais de um banco de dados"},
    };
    const QString antes = estado();
    // Guards the comparison itself: the snapshot must include the product added after the backup,
    // or equal texts would prove less than they seem to.
    ASSERT_TRUE(antes.contains(QStringLiteral("produto: 3 linhas"))) << antes.toStdString();
    ScriptedMessageBoxes boxes;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Tfrm_backup b(dm);
        TFrmSaidaProcesso* saida =
            restaura(b, boxes, dump(raiz.path() + QStringLiteral("/%1.sql").arg(QLatin1String(c.nome)), c.conteudo));
        ASSERT_NE(saida, nullptr);
        EXPECT_FALSE(espera(saida));
        const QString fim = saida->lblSituacao->text();
        EXPECT_TRUE(fim.startsWith(QStringLiteral("Falhou: "))) << fim.toStdString();
        EXPECT_TRUE(fim.contains(QString::fromUtf8(c.motivo))) << fim.toStdString();
        EXPECT_TRUE(fim.endsWith(QStringLiteral("A restauração não foi feita: o banco de dados continua como estava "
                                                "antes.")))
            << fim.toStdString();
        // Compared after each case and not just at the end, so that a change is reported under the
        // case that caused it and cannot affect the next one unnoticed.
        EXPECT_EQ(estado(), antes);
        semBancosDeTrabalho();
        delete saida;
    }
    // SetUp and TearDown know only the table restaurada, so the view and the trigger made here are
    // removed by the test that made them.
    db.executeText(QStringLiteral("drop view vw_estoque"));
    db.executeText(QStringLiteral("drop trigger tg_marca"));
}

// A failure after the tables were swapped puts the shop's tables, views and triggers
// back where they were.
TEST_F(BackupTest, AFailureDuringTheSwapPutsTheDatabaseBack) {
    contaDeRestauracao();
    insereProduto(db, {QStringLiteral("7891000100103"), QStringLiteral("LEITE INTEGRAL"), "3,10", "30", "4,03", "12"});
    db.executeText(QStringLiteral("create view vw_estoque as select COD_PRO, QUANT_ESTOQ from produto"));
    db.executeText(QStringLiteral("create trigger tg_marca before insert on marcas for each row set NEW.DESCRICAO = "
                                  "upper(NEW.DESCRICAO)"));
    const QString arquivo = dump(raiz.path() + QStringLiteral("/backup.sql"), le(backupDaLoja()));
    // The data is changed after the backup so that the two states can be told apart: the file
    // holds LEITE INTEGRAL, the live database AÇÚCAR. A swap that was not undone would show the
    // former.
    db.execute(QStringLiteral("delete from produto"));
    insereProduto(db, {QStringLiteral("7891000100127"), QStringLiteral("AÇÚCAR"), "4,00", "25", "5,00", "8"});
    const QString antes = estado();

    // The restore object connects with the restore account, as in real use, so the test also shows
    // that this account's rights are enough to swap the tables and to put them back.
    Db::ConnectionSettings c = TestDatabase::settings();
    c.user = conta;
    c.password = kSenha;
    QTemporaryFile opcoes;
    // The names are steps that the restore announces through its hook. They must match its own
    // words exactly: with a name it does not announce nothing would be thrown, the restore would
    // succeed and the check of the outcome would fail.
    for (const char* onde : {"antes da troca", "trocadas", "criados"}) {
        SCOPED_TRACE(onde);
        RestauracaoBanco r(c, QStringLiteral("/usr/bin/mariadb"), opcoesDoCliente(opcoes, conta, kSenha));
        // Throws the database error type, so the restore meets the simulated failure as it would
        // meet a real one from the server. The text "falha simulada" comes back in the final
        // message, which shows that the reason reaches the user.
        r.aoPassar = [onde](const char* passo) {
            if (QLatin1String(passo) == QLatin1String(onde))
                throw Db::Error(QStringLiteral("falha simulada"));
        };
        QStringList linhas;
        // Stays false: these runs end by an error, not by being cancelled.
        const std::atomic<bool> cancelado{false};
        const RestauracaoBanco::Resultado fim =
            r.executa(arquivo, [&linhas](const QString& l) { linhas << l; }, cancelado);
        EXPECT_EQ(fim.desfecho, RestauracaoBanco::Desfecho::NadaAlterado) << fim.mensagem.toStdString();
        EXPECT_EQ(fim.mensagem, QStringLiteral("Falhou: o banco restaurado não pôde ser colocado no lugar (falha "
                                               "simulada). A restauração não foi feita: o banco de dados continua "
                                               "como estava antes."));
        EXPECT_TRUE(linhas.join(u'\n').contains(QStringLiteral("Devolvendo o banco de dados ao estado anterior")));
        EXPECT_EQ(estado(), antes);
        semBancosDeTrabalho();
    }
    // A program whose transaction keeps using a table: the swap waits, then gives up.
    {
        // A select inside an open transaction keeps the server's metadata lock on the table until
        // the transaction ends, even though the query itself is over. Moving the table has to wait
        // for that lock.
        Db::Connection pdv(TestDatabase::settings());
        Db::Transaction venda(pdv);
        pdv.select(QStringLiteral("select * from produto"));
        RestauracaoBanco r(c, QStringLiteral("/usr/bin/mariadb"), opcoesDoCliente(opcoes, conta, kSenha));
        // Lowered to keep the test short, as the other connection will not let go while this
        // restore is running.
        r.esperaPelasTabelas = 1;
        const std::atomic<bool> cancelado{false};
        const RestauracaoBanco::Resultado fim = r.executa(arquivo, [](const QString&) {}, cancelado);
        EXPECT_EQ(fim.desfecho, RestauracaoBanco::Desfecho::NadaAlterado) << fim.mensagem.toStdString();
        EXPECT_TRUE(fim.mensagem.contains(QStringLiteral("as tabelas continuaram em uso por outros programas")))
            << fim.mensagem.toStdString();
    }
    EXPECT_EQ(estado(), antes);
    semBancosDeTrabalho();

    // The same restore, left alone, brings the backup back.
    RestauracaoBanco r(c, QStringLiteral("/usr/bin/mariadb"), opcoesDoCliente(opcoes, conta, kSenha));
    const std::atomic<bool> cancelado{false};
    EXPECT_EQ(r.executa(arquivo, [](const QString&) {}, cancelado).desfecho, RestauracaoBanco::Desfecho::Restaurado);
    EXPECT_EQ(db.select(QStringLiteral("select NOME_PRO from produto")).rows.at(0)[u"NOME_PRO"].toString(),
              QStringLiteral("LEITE INTEGRAL"));
    // The view must read the restored table: it counts the one product of the backup.
    EXPECT_EQ(db.select(QStringLiteral("select count(*) as N from vw_estoque")).rows.at(0)[u"N"].toInt(), 1);
    semBancosDeTrabalho();
    db.executeText(QStringLiteral("drop view vw_estoque"));
    db.executeText(QStringLiteral("drop trigger tg_marca"));
}

// A dump of an older installation, restored with the account the installation makes:
// accents right, its view and trigger working, the tables it lacks added.
TEST_F(BackupTest, RestoresAnOlderInstallationsDumpWithTheInstallationsAccount) {
    RaizDeTeste::instalacao().writeString(QStringLiteral("restauracao"), QStringLiteral("Senha"), QString());
    contaDeRestauracao(QString()); // the account and its password made as orvia-db start makes them
    // The settings were left with an empty password, so the one found now was made along with the
    // account. Without it the window would refuse the restore as not configured.
    ASSERT_FALSE(RaizDeTeste::instalacao().readString(QStringLiteral("restauracao"), QStringLiteral("Senha")).isEmpty());
    const QString arquivo = dump(raiz.path() + QStringLiteral("/BACKUP ANTIGO.sql"), dumpDeInstalacaoAntiga());
    ScriptedMessageBoxes boxes;
    RecordingLauncher launcher;
    launcher.runForReal = true;
    Tfrm_backup b(dm);
    b.show();
    TFrmSaidaProcesso* saida = restaura(b, boxes, arquivo);
    ASSERT_NE(saida, nullptr);
    // An ASSERT, because the queries below need the restored tables, and their errors would hide
    // the restore's own output.
    ASSERT_TRUE(espera(saida)) << saida->Memo1->toPlainText().toStdString();
    EXPECT_EQ(saida->lblSituacao->text(),
              QStringLiteral("Concluído com sucesso: o banco de dados agora é o do arquivo %1.").arg(arquivo));

    EXPECT_EQ(db.select(QStringLiteral("select NOME_CLI from cliente where COD_CLI = 2")).rows.at(0)[u"NOME_CLI"].toString(),
              QStringLiteral("JOSÉ DA CONCEIÇÃO SÃO PAULO"));
    EXPECT_EQ(db.select(QStringLiteral("select NOME_PRO from produto")).rows.at(0)[u"NOME_PRO"].toString(),
              QStringLiteral("PÃO FRANCÊS"));
    EXPECT_EQ(db.select(QStringLiteral("select NOME_CLI from vw_cli where COD_CLI = 2")).rows.at(0)[u"NOME_CLI"].toString(),
              QStringLiteral("JOSÉ DA CONCEIÇÃO SÃO PAULO"))
        << "the view works: its definer is the restore account";
    // The dump brings customers 1 and 2 and sets the next number to 3, so the new row is number 3.
    // The name is typed in small letters and comes back in capitals only if the trigger ran; the
    // "ç" also tests its handling of accents.
    db.execute(QStringLiteral("insert into cliente (NOME_CLI) values ('maria das graças')"));
    EXPECT_EQ(db.select(QStringLiteral("select NOME_CLI from cliente where COD_CLI = 3")).rows.at(0)[u"NOME_CLI"].toString(),
              QStringLiteral("MARIA DAS GRAÇAS"))
        << "the trigger works";
    // The dump names just the character set latin1, whose default collation is latin1_swedish_ci.
    // Finding it shows that the old table was not converted to utf8mb4 on the way.
    EXPECT_EQ(db.select(QStringLiteral("select TABLE_COLLATION as C from information_schema.TABLES where TABLE_SCHEMA = "
                                       "DATABASE() and TABLE_NAME = 'cliente'"))
                  .rows.at(0)[u"C"]
                  .toString(),
              QStringLiteral("latin1_swedish_ci"))
        << "its tables as they were";
    // The dump has no table vendas. The query would fail if it were missing, so an empty answer
    // means that it exists and has no rows.
    EXPECT_TRUE(db.select(QStringLiteral("select COD_VENDAS from vendas")).empty()) << "the tables it lacked added";
    semBancosDeTrabalho();
    delete saida;
}

// The output window stands beside the backup window on the screens a shop has, and
// the modal backup window does not keep it from being used and closed.
TEST_F(BackupTest, TheOutputWindowStandsBesideTheBackupWindowAndCanBeClosed) {
    // The placing is tested first as plain geometry, without showing a window, so that several
    // screen sizes can be tried whatever the size of the real one.
    Tfrm_backup medida(dm);
    const QSize backup = medida.sizeHint() + QSize(0, 30); // with its title bar
    for (const QSize tela : {QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(tela.width());
        // A 1024 x 768 screen leaves an area of 1024 x 728. The backup window starts in its
        // centre, and 720 x 450 is the size wanted for the output window.
        const QRect area(QPoint(0, 0), tela - QSize(0, 40)); // less a panel
        QRect janela(QPoint(0, 0), backup);
        janela.moveCenter(area.center());
        const TFrmSaidaProcesso::Arranjo a = TFrmSaidaProcesso::arranja(janela, QSize(720, 450), area);
        EXPECT_TRUE(area.contains(a.janela)) << a.janela.x() << ',' << a.janela.y();
        EXPECT_TRUE(area.contains(a.saida)) << a.saida.x() << ',' << a.saida.y();
        EXPECT_FALSE(a.janela.intersects(a.saida));
        // The backup window may be moved to make room but must keep its size. The output window is
        // the one that may shrink, though not below 360 x 200.
        EXPECT_EQ(a.janela.size(), janela.size());
        EXPECT_GE(a.saida.width(), 360);
        EXPECT_GE(a.saida.height(), 200);
    }

    // As the user meets it: the backup window open, modal; the backup's window is
    // used and closed while it stays open.
    Tfrm_backup b(dm);
    // The starting values of fechou and sobrepoe are the opposite of what is expected at the end,
    // so a handler that did not run cannot pass for a success.
    bool bloqueada = false, fechou = false, sobrepoe = true;
    // Queued before exec(), which does not return until the window is closed. The timer fires
    // inside exec()'s own event loop, when the window is up.
    quandoAbrir([&](QWidget* janela) {
        ASSERT_EQ(janela, &b);
        b.SpeedButton2->click();
        TFrmSaidaProcesso* saida = b.saida();
        ASSERT_NE(saida, nullptr);
        EXPECT_TRUE(espera(saida)) << saida->Memo1->toPlainText().toStdString();
        // A window is kept from input by the modal one unless it is one of its own.
        bloqueada = QApplication::activeModalWidget() == &b;
        // Climbs from the output window through its parents. Meeting the backup window clears the
        // flag, because a modal window lets its own child windows be used; if the climb ends
        // without it, the output window would be blocked.
        for (QWidget* w = saida; w; w = w->parentWidget())
            bloqueada = bloqueada && w != &b;
        // Measured before the click that closes the output window, while both windows are still in
        // their places.
        sobrepoe = saida->frameGeometry().intersects(b.frameGeometry());
        QTest::mouseClick(saida->BtnFechar, Qt::LeftButton);
        fechou = saida->fechada();
        // Ends exec() below, so that the test can go on to its checks.
        b.reject();
    });
    b.exec();
    EXPECT_FALSE(bloqueada);
    EXPECT_TRUE(fechou);
    EXPECT_FALSE(sobrepoe);

    // The backup window closed while its backup runs: the output window goes on under
    // the main window.
    QWidget principal;
    // A QPointer turns null when its object is destroyed, so the test can ask after the block
    // whether the output window survived without touching freed memory.
    QPointer<TFrmSaidaProcesso> saida;
    {
        // Destroyed at the end of this block while its backup is still running, which the check of
        // the state makes sure of. The main window is declared outside and outlives it.
        Tfrm_backup outro(dm, &principal);
        outro.SpeedButton2->click();
        saida = outro.saida();
        ASSERT_EQ(saida->situacao(), TFrmSaidaProcesso::Situacao::Executando);
    }
    ASSERT_FALSE(saida.isNull());
    // The new parent keeps the window alive and also owns it, so it is deleted with principal and
    // not by hand.
    EXPECT_EQ(saida->parentWidget(), &principal);
    EXPECT_TRUE(saida->isVisible());
    EXPECT_TRUE(espera(saida)) << saida->Memo1->toPlainText().toStdString();
}

// The restore's file dialog opens in the backup folder.
TEST_F(BackupTest, TheRestoresFileDialogOpensInTheBackupFolder) {
    contaDeRestauracao();
    // The folder is made first so that the dialog has a place to open in.
    QDir().mkpath(Paths::backupDir());
    ScriptedMessageBoxes boxes;
    Tfrm_backup b(dm);
    QString pasta;
    // No picker is set in this test, so the click opens the program's real dialog, which blocks
    // until it is closed. The handler has to be queued before the click, and it leaves the dialog
    // by cancelling it.
    quandoAbrir([&pasta](QWidget* janela) {
        auto* dialogo = qobject_cast<QFileDialog*>(janela);
        ASSERT_NE(dialogo, nullptr);
        pasta = dialogo->directory().absolutePath();
        dialogo->reject();
    });
    b.SpeedButton1->click();
    EXPECT_EQ(pasta, QDir(Paths::backupDir()).absolutePath());
    EXPECT_TRUE(boxes.shown().empty()) << "cancelled: nothing asked";
}

// The whole road as an owner takes it: the backup made from the backup window, the
// shop's data changed since, the backup window opened from the menu again, the day's
// file picked in its dialog, the question answered, the output window read and
// closed: the data is the backup's again, and what it replaced is in the safety copy.
TEST_F(BackupTest, EndToEndBackupAndRestoreThroughTheWindows) {
    contaDeRestauracao();
    insereProduto(db, {QStringLiteral("7891000100103"), QStringLiteral("LEITE INTEGRAL"), "3,10", "30", "4,03", "12"});
    ScriptedMessageBoxes boxes;
    TFrmPrincipal principal(dm);
    principal.show();
    QAction* menu = acaoDoMenu(principal.Menu, QStringLiteral("Backup de dados"));
    ASSERT_NE(menu, nullptr);
    QString fimDoBackup;
    // Choosing the menu entry opens the backup window modally and returns when it closes, so the
    // whole visit is queued beforehand. If the handler did not run, fimDoBackup would stay empty
    // and the check after the menu call would stop the test.
    quandoAbrir([&](QWidget* janela) {
        auto* b = qobject_cast<Tfrm_backup*>(janela);
        ASSERT_NE(b, nullptr);
        b->SpeedButton2->click();
        espera(b->saida());
        fimDoBackup = b->saida()->lblSituacao->text();
        QTest::mouseClick(b->saida()->BtnFechar, Qt::LeftButton);
        b->reject();
    });
    menu->trigger();
    ASSERT_EQ(fimDoBackup, QStringLiteral("Concluído com sucesso."));
    const QString diaria =
        Paths::backupDir() + QStringLiteral("/BBackup_%1.sql").arg(QDate::currentDate().day(), 2, 10, QChar(u'0'));
    ASSERT_TRUE(QFileInfo::exists(diaria));

    // Replaces the one product by another, so that the name alone tells afterwards whether the
    // backup's data or the later data is in the database.
    db.execute(QStringLiteral("delete from produto"));
    insereProduto(db, {QStringLiteral("7891000100127"), QStringLiteral("AÇÚCAR"), "4,00", "25", "5,00", "8"});

    QString fimDaRestauracao;
    quandoAbrir([&](QWidget* janela) {
        auto* b = qobject_cast<Tfrm_backup*>(janela);
        ASSERT_NE(b, nullptr);
        // Queued from within the first handler and just before the click: the zero timer then
        // fires in the file dialog's loop, when the dialog is the active modal window. Queued
        // earlier, it would find the backup window there.
        quandoAbrir([&diaria](QWidget* dialogo) {
            auto* d = qobject_cast<QFileDialog*>(dialogo);
            ASSERT_NE(d, nullptr);
            // The bare file name is enough because the dialog opens in the backup folder.
            d->selectFile(QFileInfo(diaria).fileName());
            // QFileDialog declares accept() protected, while QDialog has it public. Calling
            // through the base class is allowed and, as the method is virtual, still runs the file
            // dialog's own version.
            static_cast<QDialog*>(d)->accept(); // as its Open button does
        });
        boxes.expectQuestion(QStringLiteral("Deseja restaura o banco de dados, essa ação é irreversivel!"), Answer::Yes);
        b->SpeedButton1->click();
        ASSERT_NE(b->saida(), nullptr);
        espera(b->saida());
        fimDaRestauracao = b->saida()->lblSituacao->text();
        QTest::mouseClick(b->saida()->BtnFechar, Qt::LeftButton);
        b->reject();
    });
    menu->trigger();
    EXPECT_EQ(fimDaRestauracao,
              QStringLiteral("Concluído com sucesso: o banco de dados agora é o do arquivo %1.").arg(diaria));
    // The one box is the restore's question. The backup and both results were shown without a
    // message box.
    EXPECT_TRUE(boxes.shown().size() == 1u) << boxes.texts().join(u'|').toStdString();
    const Db::ResultSet produtos = db.select(QStringLiteral("select NOME_PRO from produto"));
    ASSERT_EQ(produtos.size(), 1);
    EXPECT_EQ(produtos.rows[0][u"NOME_PRO"].toString(), QStringLiteral("LEITE INTEGRAL"));
    const QStringList copias = QDir(Paths::backupDir()).entryList({QStringLiteral("AntesDaRestauracao_*.sql")});
    ASSERT_EQ(copias.size(), 1);
    // The safety copy was taken just before the load, so it holds the product that the restore
    // replaced; that is what lets an owner go back.
    EXPECT_TRUE(le(Paths::backupDir() + QLatin1Char('/') + copias[0]).contains("AÇÚCAR"));
    semBancosDeTrabalho();
}
