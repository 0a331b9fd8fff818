/*
 * Offers a backup and a restore of the shop's database, each run as a list of steps in an output
 * window, so a click returns while the work goes on. A backup is one step, the installation's
 * shell script. A restore first passes a chain of checks, each of which can end it with nothing
 * started, then queues a safety dump and the restore task, in that order. The connection settings
 * come from the data module, while the restore logs in with an account of its own. When the dialog
 * closes, the output window it holds is handed to the dialog's parent.
 */
#include "Ubackuo.h"

#include "Clock.h"
#include "Guarded.h"
#include "InstallationSettings.h"
#include "MessageBoxes.h"
#include "Paths.h"
#include "RestauracaoBanco.h"
#include "SaidaProcesso.h"
#include "ServerAccounts.h"
#include "ScriptsInstalacao.h"
#include "Udm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace Kordane {

namespace {

const QString kBackup = QStringLiteral("Backup");

// A value for a MariaDB option file: in double quotes, backslashes and quotes escaped.
QByteArray valorDeOpcao(const QString& valor) {
    // Backslashes go first: the other way round, the backslash put before a quote would itself be
    // doubled and the quote would end the value early. For example a"b\c becomes "a\"b\\c", outer
    // quotes included.
    QByteArray v = valor.toUtf8();
    v.replace('\\', "\\\\");
    v.replace('"', "\\\"");
    return '"' + v + '"';
}

// Looks along PATH, then in two usual folders in case PATH lacks them. The result is empty when
// the program is in none of these.
QString programa(const QString& nome) {
    QString achado = QStandardPaths::findExecutable(nome);
    if (achado.isEmpty())
        achado = QStandardPaths::findExecutable(nome, {QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin")});
    return achado;
}

} // namespace

Tfrm_backup::Tfrm_backup(TDmDados& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setObjectName(QStringLiteral("frm_backup"));
    setWindowTitle(kBackup);
    // The dialog opens in the backup folder, where the backups are.
    EscolheArquivo = [](QWidget* pai) {
        QFileDialog dialogo(pai, QString(), Paths::backupDir(), QStringLiteral("arquivo de imagem JPEG  (*.sql)"));
        dialogo.setObjectName(QStringLiteral("OpenDialog1"));
        dialogo.setFileMode(QFileDialog::ExistingFile);
        dialogo.setAcceptMode(QFileDialog::AcceptOpen);
        // Cancelling gives an empty name, which SpeedButton1Click takes as the end of the restore.
        if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
            return QString();
        return dialogo.selectedFiles().constFirst();
    };
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(16, 12, 16, 16);
    coluna->setSpacing(10);
    Label1 = new QLabel(QStringLiteral("Backup de dados"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont titulo = Label1->font();
    titulo.setPointSize(titulo.pointSize() + 6);
    titulo.setBold(true);
    Label1->setFont(titulo);
    coluna->addWidget(Label1);
    // Each call appends to the column, so the order of the calls below is the order on screen:
    // backup above restore.
    auto botao = [this, coluna](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(texto);
        b->setAutoDefault(false);
        b->setMinimumHeight(44);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        coluna->addWidget(b);
        return b;
    };
    SpeedButton2 = botao("SpeedButton2", QStringLiteral("CRIAR UM ARQUIVO DE BACKUP"));
    SpeedButton1 = botao("SpeedButton1", QStringLiteral("RESTAURAR UM ARQUIVO DE BACKUP"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    coluna->addWidget(Edit1);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringList{QStringLiteral("O sistema criará um arquivo de backup dentro da pasta :"),
                                    QDir::toNativeSeparators(Paths::backupDir()) + QLatin1Char('/'),
                                    QString(),
                                    QStringLiteral("Nome do arquivo : BBackup_Dia"),
                                    QStringLiteral("Sempre confira o tamanho, que deve ser maior que zero e a data de "),
                                    QStringLiteral("criação do arquivo")}
                            .join(QLatin1Char('\n')));
    // Room for seven lines, one more than the text has, plus 12 pixels: with a line spacing of 17
    // that is 131.
    Memo1->setFixedHeight(Memo1->fontMetrics().lineSpacing() * 7 + 12);
    coluna->addWidget(Memo1);
    setMinimumWidth(520);
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { guarded([&] { SpeedButton2Click(); }); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { guarded([&] { SpeedButton1Click(); }); });
}

// Runs before QWidget's destructor deletes the children, which is what lets the output window be
// moved out in time. One already closed stays a child and goes with the dialog.
Tfrm_backup::~Tfrm_backup() {
    // The output window outlives this one: it goes on under the main window.
    if (saida_ && !saida_->fechada()) {
        saida_->setParent(parentWidget(), Qt::Window);
        // setParent() hides a widget, so it has to be shown again.
        saida_->show();
    }
}

// The backup and the restore are made on the machine whose server holds the shop's
// data: a station in network mode would save its own, empty database.
bool Tfrm_backup::NaMaquinaServidor() {
    // Judged by the settings of the connection in use. The warning is shown here, so callers just
    // return on false.
    if (dm_.conexaoA.settings().isLocal())
        return true;
    messageBoxes().show(MessageBoxes::Icon::Warning, kBackup,
                        QStringLiteral("Esta Ação apenas pode ser realizada na máquina servidor!"));
    return false;
}

// The output window is this one's own while this one is open (so that it is not
// blocked by it), beside it.
void Tfrm_backup::MostraSaida(TFrmSaidaProcesso* saida) {
    // The pointer is a QPointer and turns null by itself if the output window is destroyed first.
    // The steps start last, once the window is visible.
    saida_ = saida;
    saida->colocaAoLadoDe(this);
    saida->show();
    saida->inicia();
}

void Tfrm_backup::SpeedButton2Click() {
    if (!NaMaquinaServidor())
        return;
    ScriptsInstalacao::instalaFaltantes(); // a script removed since the start comes back
    PassoDoProcesso passo;
    passo.descricao = QStringLiteral("Fazendo o backup do banco de dados em %1 ...").arg(Paths::backupDir());
    passo.pedido.program = QStringLiteral("/bin/sh");
    // Passed to the shell as an argument, so the script needs no execute permission.
    passo.pedido.arguments = {ScriptsInstalacao::caminho(ScriptsInstalacao::FazerBackup)};
    passo.pedido.workingDirectory = Paths::installDir();
    passo.pedido.hidden = false;
    MostraSaida(new TFrmSaidaProcesso(QStringLiteral("Backup de dados"), {passo}, this));
    // Reached only when the backup was started; a refusal on a station leaves the button enabled.
    SpeedButton2->setEnabled(false);
}

// The checks run from cheap to binding: machine, account, tools, file, then the user's consent.
// Each early return leaves the button enabled for another try, and the database is not touched
// before the output window starts its steps.
void Tfrm_backup::SpeedButton1Click() {
    if (!NaMaquinaServidor())
        return;
    const Db::ConnectionSettings banco = dm_.conexaoA.settings();
    const QString usuario = ServerAccounts::restoreUser(Paths::installationSettingsFile());
    const QString senha = InstallationSettings::value(QStringLiteral("restauracao"), QStringLiteral("Senha"));
    if (senha.isEmpty()) {
        showWarning(QStringLiteral("A restauração não está configurada nesta instalação: falta a senha da conta de "
                                   "restauração do banco de dados (Senha da seção [restauracao] de %1). Execute "
                                   "./run.sh (ou build/bin/orvia-db start) nesta máquina: a instalação cria a conta.")
                        .arg(Paths::installationSettingsFile()),
                    kBackup);
        return;
    }
    const QString cliente = programa(QStringLiteral("mariadb"));
    const QString dump = programa(QStringLiteral("mariadb-dump"));
    // Both are needed: mariadb-dump makes the safety copy and mariadb is handed to
    // RestauracaoBanco. Missing tools are reported before a file is asked for.
    if (cliente.isEmpty() || dump.isEmpty()) {
        showWarning(QStringLiteral("Os programas mariadb e mariadb-dump não foram encontrados (pacote mariadb-client)."),
                    kBackup);
        return;
    }

    const QString arquivo = EscolheArquivo ? EscolheArquivo(this) : QString();
    if (arquivo.isEmpty())
        return;
    // Shown before the file is checked, so the name stays visible beside a refusal.
    Edit1->setText(arquivo);
    // A file that cannot be a dump is refused before anything is asked or touched.
    const QString problema = RestauracaoBanco::problemaDoArquivo(arquivo);
    if (!problema.isEmpty()) {
        showWarning(problema + QStringLiteral("\n\nNada foi alterado."), kBackup);
        return;
    }
    // No is the preset answer, and anything but Yes ends the restore.
    if (messageBoxes().ask(MessageBoxes::Icon::Question, kBackup,
                           QStringLiteral("Deseja restaura o banco de dados, essa ação é irreversivel!"),
                           MessageBoxes::Buttons::YesNo, MessageBoxes::Answer::No) != MessageBoxes::Answer::Yes)
        return;

    // The account's password goes to the tools in an option file that only this
    // user can read, removed once they have ended.
    auto opcoes = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/restauracao-XXXXXX.cnf"));
    // Opening is what creates the file and gives it its final name, which fileName() returns
    // below.
    if (!opcoes->open()) {
        showError(QStringLiteral("Não foi possível preparar a restauração:\n\n") + opcoes->errorString(), kBackup);
        return;
    }
    // Set while the file is still empty, before the password goes in.
    opcoes->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // TCP is forced so that the port counts; through a local socket it would be ignored. User and
    // password are quoted, so a space, a # or a quote in them is not misread.
    const QByteArray conteudo = "[client]\nhost=127.0.0.1\nprotocol=TCP\nport=" + QByteArray::number(banco.port) +
                                "\nuser=" + valorDeOpcao(usuario) + "\npassword=" + valorDeOpcao(senha) + "\n";
    // The tools open the file by name, so the text must have left Qt's buffer. A short write
    // counts as a failure too.
    if (opcoes->write(conteudo) != conteudo.size() || !opcoes->flush()) {
        showError(QStringLiteral("Não foi possível preparar a restauração:\n\n") + opcoes->errorString(), kBackup);
        return;
    }
    const QString arquivoOpcoes = QStringLiteral("--defaults-file=") + opcoes->fileName();

    // Only a folder created here is closed to other users; an existing one keeps its permissions.
    if (!QFileInfo::exists(Paths::backupDir()) && QDir().mkpath(Paths::backupDir()))
        QFile::setPermissions(Paths::backupDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    PassoDoProcesso copia;
    // The time goes down to milliseconds, so a later restore does not overwrite an earlier copy:
    // 14:07:09.042 ends the name in 14-07-09-042.
    copia.arquivoResultado = Paths::backupDir() + QStringLiteral("/AntesDaRestauracao_") +
                             appClock().now().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz")) + QStringLiteral(".sql");
    copia.descricao = QStringLiteral("Cópia de segurança do banco de dados atual em %1 ...").arg(copia.arquivoResultado);
    copia.pedido.program = dump;
    // The MariaDB tools accept --defaults-file only as the first argument. --single-transaction
    // reads InnoDB tables from one snapshot without locking out the tills, and --routines adds
    // stored procedures and functions, which a dump otherwise leaves out.
    copia.pedido.arguments = {arquivoOpcoes, QStringLiteral("--single-transaction"), QStringLiteral("--routines"),
                              banco.database};
    copia.pedido.hidden = false;
    copia.seFalhar = QStringLiteral("A restauração não começou: o banco de dados continua como estava.");

    // All or nothing: loaded beside the shop's database, swapped in only when whole.
    PassoDoProcesso restaura;
    restaura.descricao = QStringLiteral("Restaurando o banco de dados %1 a partir de %2 ...").arg(banco.database, arquivo);
    // Same server, port and database as the shop's connection; only the login and the read
    // timeout, 15 minutes here, differ.
    Db::ConnectionSettings conta = banco;
    conta.user = usuario;
    conta.password = senha;
    conta.readTimeoutSeconds = 900;
    // A plain copy of the name, since the unique_ptr cannot be captured by a copyable function and
    // is moved away below.
    const QString opcoesDoCliente = opcoes->fileName();
    // Captures by value and leaves out the dialog, because the task can run after this method has
    // returned and the dialog has closed.
    restaura.tarefa = [conta, cliente, opcoesDoCliente, arquivo](const std::function<void(const QString&)>& escreve,
                                                                 const std::atomic<bool>& cancelado) {
        RestauracaoBanco restauracao(conta, cliente, opcoesDoCliente);
        const RestauracaoBanco::Resultado r = restauracao.executa(arquivo, escreve, cancelado);
        // Only Restaurado counts as success; any other outcome ends the step as failed, with its
        // own message.
        return FimDaTarefa{r.desfecho == RestauracaoBanco::Desfecho::Restaurado, r.mensagem};
    };

    auto* saida = new TFrmSaidaProcesso(QStringLiteral("Restauração do banco de dados"), {copia, restaura}, this);
    // Destroying the QTemporaryFile deletes the file, so the output window takes it over. This
    // must come before MostraSaida, which starts the steps that read it; opcoes is empty from here
    // on.
    saida->guardaAteOFim(std::move(opcoes));
    MostraSaida(saida);
    SpeedButton1->setEnabled(false);
}

} // namespace Kordane
