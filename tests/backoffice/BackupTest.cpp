/*
 * Drives the backup window through its two actions, running a backup script and restoring a chosen
 * dump, mostly with real programs against the test server. A started action opens an output
 * window, and the tests wait on that window and read its state, label and memo. While a
 * RecordingLauncher exists it notes each start and runs the program only if runForReal is set;
 * without one the programs simply run. A restore needs an account, which contaDeRestauracao() must
 * create and write to the settings before the button is pressed.
 */
#include "BackofficeTestSupport.h"
#include "RecordingLauncher.h"
#include "SaidaProcesso.h"
#include "ScriptedMessageBoxes.h"
#include "ScriptsInstalacao.h"
#include "Ubackuo.h"
#include "Udm.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Kordane;

namespace {

using Answer = MessageBoxes::Answer;

// The restore account of these tests: one per test process, as the server is shared.
// Its password has the characters an option file must quote.
const QString kSenha = QStringLiteral("s3nh@ \"de\" teste\\x");

// The table `restaurada` is the mark of a restore: the dumps create it, and its presence tells
// whether one reached the database.
class BackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A table left by an aborted run would make the dump's CREATE fail and would pass for a
        // restore that happened.
        db.execute(QStringLiteral("drop table if exists restaurada"));
        ScriptsInstalacao::instalaFaltantes();
    }
    void TearDown() override {
        db.execute(QStringLiteral("drop table if exists restaurada"));
        // Empty when the test made no account, and then there is no user to drop.
        if (!conta.isEmpty())
            db.executeText(QStringLiteral("drop user if exists '%1'@'%'").arg(conta));
    }

    // Makes the restore account on the test server and names it in the installation's settings.
    void contaDeRestauracao() {
        // The process id keeps the accounts of test processes on the shared server apart.
        conta = QStringLiteral("restaura_%1").arg(QCoreApplication::applicationPid());
        db.executeText(QStringLiteral("drop user if exists '%1'@'%'").arg(conta));
        // Escapes the password for a double-quoted SQL string. Backslashes are doubled first; the
        // other way round, the backslash just put before a quote would be doubled too and the
        // quote would end the string. So a quote becomes \" and \x becomes \\x.
        QString literal = kSenha;
        literal.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        // Both values go in with one arg() call, which does not search the inserted text for
        // further place markers. The lone % is the any-host pattern and is left as it is, having
        // no digit after it.
        db.executeText(QStringLiteral("create user '%1'@'%' identified by \"%2\"").arg(conta, literal));
        db.executeText(QStringLiteral("grant all on %1.* to '%2'@'%'").arg(Db::identifier(TestDatabase::name()), conta));
        // The settings take the password as it is, without the SQL escaping, since quoting it for
        // the option file is left to the program under test.
        RaizDeTeste::instalacao().writeString(QStringLiteral("restauracao"), QStringLiteral("Usuario"), conta);
        RaizDeTeste::instalacao().writeString(QStringLiteral("restauracao"), QStringLiteral("Senha"), kSenha);
    }

    static QString dump(const QString& caminho, const QByteArray& sql) {
        // Creates the missing parent folders, so a test can name any path below its root.
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile f(caminho);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one
        // to return. The file is flushed and closed when f goes out of scope, before the caller
        // uses the path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sql);
        return caminho;
    }

    // Runs the restore of the file as the user does: the pick, Yes to the question.
    TFrmSaidaProcesso* restaura(Tfrm_backup& b, ScriptedMessageBoxes& boxes, const QString& arquivo) {
        // Takes the place of the file dialog, which would otherwise wait for a user.
        b.EscolheArquivo = [arquivo](QWidget*) { return arquivo; };
        // The answer is set before the click, because the question is asked while the click is
        // being handled.
        boxes.expectQuestion(QStringLiteral("Deseja restaura o banco de dados, essa ação é irreversivel!"), Answer::Yes);
        b.SpeedButton1->click();
        return b.saida();
    }

    static bool espera(TFrmSaidaProcesso* saida) {
        // A run that has already ended has sent its signal, and waiting for another would cost the
        // full 60 seconds. A run still going after that time is not a success, so a timeout
        // returns false.
        if (saida->situacao() == TFrmSaidaProcesso::Situacao::Executando) {
            QSignalSpy fim(saida, &TFrmSaidaProcesso::terminou);
            fim.wait(60000);
        }
        return saida->situacao() == TFrmSaidaProcesso::Situacao::Sucesso;
    }

    // Returns the id in the first row, or -1 when the table does not exist. It looks in
    // information_schema first, as selecting from a missing table would be an error; a table that
    // exists must have a row.
    int restaurada() {
        const Db::ResultSet r = db.select(QStringLiteral(
            "select count(*) as N from information_schema.tables where table_schema = DATABASE() and table_name = "
            "'restaurada'"));
        if (r.rows[0][u"N"].toInt() == 0)
            return -1;
        return static_cast<int>(db.select(QStringLiteral("select id from restaurada")).rows[0][u"id"].toInt());
    }

    // Comes first, so that the root folder and its settings are in place before dm is built.
    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    TDmDados dm;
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
    // Only the lines that tell the user where the file goes and what it is called are compared;
    // the folder line must follow the current root.
    const QStringList linhas = b.Memo1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(linhas.size(), 6);
    EXPECT_EQ(linhas[0], QStringLiteral("O sistema criará um arquivo de backup dentro da pasta :"));
    EXPECT_EQ(linhas[1], Paths::backupDir() + QLatin1Char('/'));
    EXPECT_EQ(linhas[3], QStringLiteral("Nome do arquivo : BBackup_Dia"));
}

TEST_F(BackupTest, TheBackupRunsTheScriptInAWindowThatShowsHowItEnded) {
    ScriptedMessageBoxes boxes;
    {
        // Notes the start without running it, so the exact command can be checked. It ends with
        // this block, and the next one runs the script for real.
        RecordingLauncher launcher;
        Tfrm_backup b(dm);
        b.show();
        b.SpeedButton2->click();
        ASSERT_EQ(launcher.launched.size(), 1u);
        EXPECT_EQ(launcher.launched[0].program, QStringLiteral("/bin/sh"));
        // The script's path holds a blank and is passed as one argument, so the shell receives it
        // whole.
        EXPECT_EQ(launcher.launched[0].arguments, QStringList{ScriptsInstalacao::caminho(QStringLiteral("Fazer Backup.sh"))});
        EXPECT_FALSE(b.SpeedButton2->isEnabled()) << "once per opening";
        EXPECT_TRUE(b.SpeedButton1->isEnabled());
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
        EXPECT_TRUE(espera(saida)) << saida->Memo1->toPlainText().toStdString();
        EXPECT_EQ(saida->lblSituacao->text(), QStringLiteral("Concluído com sucesso."));
        // Named after the day of the month with two digits, BBackup_05.sql on the 5th for example,
        // so a month later the same name comes round again.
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
    // A new window, because the backup button works once per opening.
    Tfrm_backup b(dm);
    b.show();
    b.SpeedButton2->click();
    EXPECT_FALSE(espera(b.saida()));
    // Only the beginning is compared, as the exit code of the failed script is not fixed here.
    EXPECT_TRUE(b.saida()->lblSituacao->text().startsWith(QStringLiteral("Falhou: sh terminou com o código ")))
        << b.saida()->lblSituacao->text().toStdString();
    EXPECT_TRUE(b.saida()->Memo1->toPlainText().contains(QStringLiteral("falha no backup"))) << "the script's own words";
    delete b.saida();
    // Holds for all three runs: the result is told in the output window, not in a message box.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(BackupTest, TheRestoreIsRefusedInNetworkModeOrWithoutItsAccount) {
    ScriptedMessageBoxes boxes;
    RecordingLauncher launcher;
    // Set if the file choice is ever reached. A refusal must come before it, so that no one picks
    // a file in vain.
    bool escolheu = false;
    auto escolhe = [&escolheu](QWidget*) {
        escolheu = true;
        return QString();
    };
    {
        // With a working account in the settings, only the host can be the reason for the refusal.
        contaDeRestauracao();
        Db::ConnectionSettings rede = dm.conexaoA.settings();
        rede.host = QStringLiteral("192.168.0.10");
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
        // The second half uses the same dm and must be refused for its settings alone.
        dm.conexaoA.setSettings(TestDatabase::settings());
    }
    // Lets the size check below count only the message of the second refusal.
    boxes.clear();
    // Only the password is emptied. The user name is still there, which shows that half an account
    // is not enough.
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
    b.EscolheArquivo = [](QWidget*) { return QStringLiteral("/tmp/qualquer.sql"); };
    // The text is only the beginning of the question that restaura() gives in full.
    boxes.expectQuestion(QStringLiteral("Deseja restaura o banco de dados"), Answer::No);
    b.SpeedButton1->click();
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Backup"));
    // The choice is shown even though the restore was declined; no output window was made, and the
    // button stays usable for another try.
    EXPECT_EQ(b.Edit1->text(), QStringLiteral("/tmp/qualquer.sql"));
    EXPECT_TRUE(launcher.launched.empty());
    EXPECT_EQ(b.saida(), nullptr);
    EXPECT_TRUE(b.SpeedButton1->isEnabled());
}

// A dump whose path holds blanks, quotes and accents is restored into the test
// database, after a safety copy of it; the password is on no command line.
TEST_F(BackupTest, RestoresADumpFromAnyPathAfterASafetyCopy) {
    contaDeRestauracao();
    // A shell would split this path at the blanks, end strings at its quotes and run the $(x). The
    // restore works only if the path reaches the program untouched.
    const QString arquivo = dump(raiz.path() + QStringLiteral("/cópias de \"segurança\"/it's a dump $(x).sql"),
                                 "CREATE TABLE restaurada (id INT);\nINSERT INTO restaurada VALUES (7);\n");
    ScriptedMessageBoxes boxes;
    RecordingLauncher launcher;
    // The launcher now runs each program as well as noting it, so the command lines and their
    // effect can both be checked.
    launcher.runForReal = true;
    Tfrm_backup b(dm);
    b.show();
    TFrmSaidaProcesso* saida = restaura(b, boxes, arquivo);
    ASSERT_NE(saida, nullptr);
    EXPECT_FALSE(b.SpeedButton1->isEnabled()) << "once per opening";
    EXPECT_EQ(b.Edit1->text(), arquivo);
    EXPECT_TRUE(espera(saida)) << saida->Memo1->toPlainText().toStdString();
    // 7 is the id that the dump inserts, so both of its statements were carried out.
    EXPECT_EQ(restaurada(), 7);

    // Exactly two starts in this order: the copy of the present data, then the restore that
    // overwrites it.
    ASSERT_EQ(launcher.launched.size(), 2u);
    const LaunchRequest& copia = launcher.launched[0];
    const LaunchRequest& restauracao = launcher.launched[1];
    EXPECT_EQ(QFileInfo(copia.program).fileName(), QStringLiteral("mariadb-dump"));
    EXPECT_EQ(QFileInfo(restauracao.program).fileName(), QStringLiteral("mariadb"));
    EXPECT_EQ(restauracao.standardInputFile, arquivo) << "the file as picked, through no shell";
    EXPECT_EQ(restauracao.arguments.last(), TestDatabase::name());
    QString opcoes;
    for (const LaunchRequest& r : launcher.launched) {
        ASSERT_FALSE(r.arguments.isEmpty());
        EXPECT_TRUE(r.arguments[0].startsWith(QStringLiteral("--defaults-file="))) << "the option file comes first";
        // Overwritten on each turn, so after the loop it names the option file of the last start,
        // the restore.
        opcoes = r.arguments[0].mid(int(strlen("--defaults-file=")));
        // The password may travel only inside the option file, since command lines can be read by
        // other users of the machine.
        for (const QString& a : r.arguments)
            EXPECT_FALSE(a.contains(QStringLiteral("s3nh@"))) << a.toStdString();
    }
    EXPECT_FALSE(QFile::exists(opcoes)) << "the option file is gone once the restore has ended";
    EXPECT_FALSE(saida->Memo1->toPlainText().contains(QStringLiteral("s3nh@")));

    // The safety copy holds the database as it was, in the backup folder.
    const QStringList copias = QDir(Paths::backupDir()).entryList({QStringLiteral("AntesDaRestauracao_*.sql")});
    ASSERT_EQ(copias.size(), 1);
    QFile f(Paths::backupDir() + QLatin1Char('/') + copias[0]);
    // Zero means that neither the group nor others can read the copy.
    EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0) << "the shop's data, its owner's only";
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    // A table the test database already has must be in the copy, while the one the dump creates
    // must not, which proves that the copy was made before the restore.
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
        // The safety copy succeeds here and the server then rejects the SQL, so the failure
        // reported is that of the second step.
        TFrmSaidaProcesso* saida = restaura(b, boxes, dump(raiz.path() + QStringLiteral("/ruim.sql"), "CREATE TABLE (;\n"));
        EXPECT_FALSE(espera(saida));
        EXPECT_EQ(saida->lblSituacao->text(), QStringLiteral("Falhou: mariadb terminou com o código 1."));
        EXPECT_TRUE(saida->Memo1->toPlainText().contains(QStringLiteral("ERROR")));
        delete saida;
    }
    // The safety copy fails (the server refuses the account): the restore never starts.
    launcher.launched.clear();
    // The account exists but its password is now wrong, so the first step already fails at login.
    RaizDeTeste::instalacao().writeString(QStringLiteral("restauracao"), QStringLiteral("Senha"), QStringLiteral("errada"));
    // Taken now because the block above left a safety copy behind; the folder is compared with
    // this list, not with an empty one.
    const QStringList copiasAntes = QDir(Paths::backupDir()).entryList(QDir::Files);
    {
        Tfrm_backup b(dm);
        TFrmSaidaProcesso* saida = restaura(
            b, boxes, dump(raiz.path() + QStringLiteral("/bom.sql"), "CREATE TABLE restaurada (id INT);\n"));
        EXPECT_FALSE(espera(saida));
        EXPECT_EQ(saida->lblSituacao->text(), QStringLiteral("Falhou: mariadb-dump terminou com o código 2."));
        EXPECT_TRUE(saida->Memo1->toPlainText().contains(QStringLiteral("Access denied")));
        // One start only: the failed copy kept the restore from following it.
        ASSERT_EQ(launcher.launched.size(), 1u);
        EXPECT_EQ(QFileInfo(launcher.launched[0].program).fileName(), QStringLiteral("mariadb-dump"));
        EXPECT_EQ(QDir(Paths::backupDir()).entryList(QDir::Files), copiasAntes) << "no half-written copy";
        EXPECT_EQ(restaurada(), -1);
        delete saida;
    }
    // The right password again, so that what fails next is the folder alone.
    RaizDeTeste::instalacao().writeString(QStringLiteral("restauracao"), QStringLiteral("Senha"), kSenha);

    // No safety copy (the backup folder cannot be made): the restore never starts.
    launcher.launched.clear();
    // A plain file takes the folder's name, so the folder cannot be created again and the copy has
    // nowhere to go.
    QDir(Paths::backupDir()).removeRecursively();
    dump(Paths::backupDir(), "a file where the folder should be");
    Tfrm_backup b(dm);
    TFrmSaidaProcesso* saida = restaura(
        b, boxes, dump(raiz.path() + QStringLiteral("/bom.sql"), "CREATE TABLE restaurada (id INT);\n"));
    EXPECT_FALSE(espera(saida));
    EXPECT_TRUE(saida->lblSituacao->text().startsWith(QStringLiteral("Falhou: ")));
    // Whether the dump program was started is left open; what counts is that the restoring client
    // was not.
    for (const LaunchRequest& r : launcher.launched)
        EXPECT_NE(QFileInfo(r.program).fileName(), QStringLiteral("mariadb")) << "the restore never started";
    // The database itself confirms it: the dump's table was not created.
    EXPECT_EQ(restaurada(), -1);
    delete saida;
}

} // namespace
