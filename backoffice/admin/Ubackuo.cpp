/*
 * Starts a backup or a restore of the MariaDB database, each as a list of external programs run in
 * a TFrmSaidaProcesso window. The backup is one step, a shell script. The restore first settles
 * what can stop it: a server that is not local, a missing password or program, no file chosen, no
 * consent. It then writes an option file with the account and queues two steps, a dump of the
 * present database and the client reading the chosen file.
 */
#include "Ubackuo.h"

#include "Clock.h"
#include "Guarded.h"
#include "InstallationSettings.h"
#include "MessageBoxes.h"
#include "Paths.h"
#include "SaidaProcesso.h"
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
    QByteArray v = valor.toUtf8();
    // Backslashes go first: a"b becomes a\"b. In the other order the backslash added for the quote
    // would itself be doubled, giving a\\"b, where the quote ends the value early.
    v.replace('\\', "\\\\");
    v.replace('"', "\\\"");
    return '"' + v + '"';
}

// Searches the PATH, then two usual directories in case the PATH lacks them; empty when the
// program is in none of these.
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
    EscolheArquivo = [](QWidget* pai) {
        return QFileDialog::getOpenFileName(pai, QString(), QString(), QStringLiteral("arquivo de imagem JPEG  (*.sql)"));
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
    // Room for seven lines: the six above and one more for when a long path wraps.
    Memo1->setFixedHeight(Memo1->fontMetrics().lineSpacing() * 7 + 12);
    coluna->addWidget(Memo1);
    setMinimumWidth(520);
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { guarded([&] { SpeedButton2Click(); }); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { guarded([&] { SpeedButton1Click(); }); });
}

void Tfrm_backup::SpeedButton2Click() {
    ScriptsInstalacao::instalaFaltantes(); // a script removed since the start comes back
    PassoDoProcesso passo;
    passo.descricao = QStringLiteral("Fazendo o backup do banco de dados em %1 ...").arg(Paths::backupDir());
    passo.pedido.program = QStringLiteral("/bin/sh");
    // The script is an argument of sh, so it needs to be readable but not executable.
    passo.pedido.arguments = {ScriptsInstalacao::caminho(ScriptsInstalacao::FazerBackup)};
    passo.pedido.workingDirectory = Paths::installDir();
    passo.pedido.hidden = false;
    // The output window gets this dialog's parent, not the dialog itself, so destroying the dialog
    // does not destroy it as a child.
    saida_ = new TFrmSaidaProcesso(QStringLiteral("Backup de dados"), {passo}, parentWidget());
    saida_->show();
    saida_->inicia();
    SpeedButton2->setEnabled(false);
}

void Tfrm_backup::SpeedButton1Click() {
    const Db::ConnectionSettings banco = dm_.conexaoA.settings();
    // The option file below names the local machine as host, so from another station the restore
    // would be aimed at that station's own server instead of the shop's.
    if (!banco.isLocal()) {
        messageBoxes().show(MessageBoxes::Icon::Warning, kBackup,
                            QStringLiteral("Esta Ação apenas pode ser realizada na máquina servidor!"));
        return;
    }
    const QString secao = QStringLiteral("restauracao");
    QString usuario = InstallationSettings::value(secao, QStringLiteral("Usuario"));
    if (usuario.isEmpty())
        usuario = QStringLiteral("root3");
    const QString senha = InstallationSettings::value(secao, QStringLiteral("Senha"));
    if (senha.isEmpty()) {
        showWarning(QStringLiteral("A restauração não está configurada nesta instalação: falta a senha da conta de "
                                   "restauração do banco de dados (Senha da seção [restauracao] de %1).")
                        .arg(Paths::installationSettingsFile()),
                    kBackup);
        return;
    }
    const QString cliente = programa(QStringLiteral("mariadb"));
    const QString dump = programa(QStringLiteral("mariadb-dump"));
    // The dump program is required too, since the restore is queued only together with a copy of
    // the present data.
    if (cliente.isEmpty() || dump.isEmpty()) {
        showWarning(QStringLiteral("Os programas mariadb e mariadb-dump não foram encontrados (pacote mariadb-client)."),
                    kBackup);
        return;
    }

    const QString arquivo = EscolheArquivo ? EscolheArquivo(this) : QString();
    if (arquivo.isEmpty())
        return;
    Edit1->setText(arquivo);
    // No is the preset answer, and anything but Yes leaves before a file is written or a program
    // started.
    if (messageBoxes().ask(MessageBoxes::Icon::Question, kBackup,
                           QStringLiteral("Deseja restaura o banco de dados, essa ação é irreversivel!"),
                           MessageBoxes::Buttons::YesNo, MessageBoxes::Answer::No) != MessageBoxes::Answer::Yes)
        return;

    // The account's password goes to the tools in an option file that only this
    // user can read, removed once they have ended.
    auto opcoes = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/restauracao-XXXXXX.cnf"));
    if (!opcoes->open()) {
        showError(QStringLiteral("Não foi possível preparar a restauração:\n\n") + opcoes->errorString(), kBackup);
        return;
    }
    opcoes->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // With TCP and the port of the program's own connection, the tools address the same server
    // instead of going through a local socket.
    const QByteArray conteudo = "[client]\nhost=127.0.0.1\nprotocol=TCP\nport=" + QByteArray::number(banco.port) +
                                "\nuser=" + valorDeOpcao(usuario) + "\npassword=" + valorDeOpcao(senha) + "\n";
    // The tools open the file by name, so the bytes must have left Qt's buffer before they start;
    // flush does that while the file stays open.
    if (opcoes->write(conteudo) != conteudo.size() || !opcoes->flush()) {
        showError(QStringLiteral("Não foi possível preparar a restauração:\n\n") + opcoes->errorString(), kBackup);
        return;
    }
    // The MariaDB tools accept --defaults-file only as the first argument, so it leads both
    // argument lists.
    const QString arquivoOpcoes = QStringLiteral("--defaults-file=") + opcoes->fileName();

    if (!QFileInfo::exists(Paths::backupDir()) && QDir().mkpath(Paths::backupDir()))
        QFile::setPermissions(Paths::backupDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    PassoDoProcesso copia;
    // The time down to the milliseconds keeps the copies of separate restores apart: 14:07:09.045
    // ends the name with 14-07-09-045.sql.
    copia.arquivoResultado = Paths::backupDir() + QStringLiteral("/AntesDaRestauracao_") +
                             appClock().now().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz")) + QStringLiteral(".sql");
    copia.descricao = QStringLiteral("Cópia de segurança do banco de dados atual em %1 ...").arg(copia.arquivoResultado);
    copia.pedido.program = dump;
    // A single transaction gives a consistent copy of InnoDB tables without locking them, and
    // stored routines are left out of a dump unless asked for. A dump of one database named this
    // way holds no USE statement.
    copia.pedido.arguments = {arquivoOpcoes, QStringLiteral("--single-transaction"), QStringLiteral("--routines"),
                              banco.database};
    copia.pedido.hidden = false;

    PassoDoProcesso restaura;
    restaura.descricao = QStringLiteral("Restaurando o banco de dados %1 a partir de %2 ...").arg(banco.database, arquivo);
    restaura.pedido.program = cliente;
    restaura.pedido.arguments = {arquivoOpcoes, banco.database};
    restaura.pedido.standardInputFile = arquivo;
    restaura.pedido.hidden = false;

    // The copy must stand first: once the restore has run, the former data can no longer be
    // dumped.
    saida_ = new TFrmSaidaProcesso(QStringLiteral("Restauração do banco de dados"), {copia, restaura}, parentWidget());
    // The option file is removed when its object is destroyed, which would be at the end of this
    // method, while the tools still need it. The window takes it over instead.
    saida_->guardaAteOFim(std::move(opcoes));
    saida_->show();
    saida_->inicia();
    SpeedButton1->setEnabled(false);
}

} // namespace Kordane
