/*
 * Drives a dialog that fetches the updater and starts it. bDownloadClick reads the settings, asks
 * the provider's database for its version and hands HttpDownload a request that writes to a
 * ".part" file. From then on control comes back through the signals connected, progress and
 * finished, which the constructor ties to Conectado, Progresso and Terminado. Terminado puts the
 * buttons at rest and, for a completed transfer, passes the signature to ExecutaAtualizador, which
 * verifies the file, gives it its final name and launches it. pausado_ carries a pause over to the
 * next click, and g_baixando admits one downloading window at a time.
 */
#include "BaixaAtualizadorU.h"

#include "Atualizacao.h"
#include "DetachedSignature.h"
#include "Guarded.h"
#include "MessageBoxes.h"
#include "Paths.h"
#include "ProcessLauncher.h"
#include "VersaoExe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace Kordane {

namespace {

const QString kCaption = QStringLiteral("Baixar Atualizador");
// Shown when a finished download was not started. The text below, for a folder, a request or a
// transfer that failed, differs only in its two blanks before "tente".
const QString kNaoExecutou = QStringLiteral("Não foi possivel executar a atualização, por favor tente novamente!");
const QString kNaoIniciou = QStringLiteral("Não foi possivel executar a atualização, por favor  tente novamente!");

// The one window whose download runs: they all write the same file.
QPointer<TBaixaAtualizador> g_baixando;

QString pastaDestino() { return Paths::updaterDir(); }

} // namespace

TBaixaAtualizador::TBaixaAtualizador(QWidget* parent, std::function<void()> encerraPrograma)
    : QDialog(parent), versaoLocal(VersaoExe()), encerraPrograma_(std::move(encerraPrograma)) {
    setObjectName(QStringLiteral("BaixaAtualizador"));
    setWindowTitle(kCaption);
    // close() destroys the window, so whoever opened it must not use a plain pointer to it after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    // Over the main window, whose menu and keys wait while it is open.
    setModal(true);

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(14, 12, 14, 12);
    lbMsg = new QLabel(QStringLiteral("ATUALIZAR O SISTEMA PDV"), this);
    lbMsg->setObjectName(QStringLiteral("lbMsg"));
    QFont titulo = lbMsg->font();
    titulo.setPointSize(titulo.pointSize() + 5);
    titulo.setBold(true);
    lbMsg->setFont(titulo);
    coluna->addWidget(lbMsg);

    auto* g = new QGridLayout;
    auto* rotuloUrl = new QLabel(QStringLiteral("URL Download"), this);
    edURL = new QLineEdit(this);
    edURL->setObjectName(QStringLiteral("edURL"));
    auto* rotuloPasta = new QLabel(QStringLiteral("Pasta Destino"), this);
    // The folder alone, for display: the files are addressed through arquivoFinal() and
    // arquivoParcial(), not through this text.
    edFile = new QLineEdit(QDir::toNativeSeparators(pastaDestino()) + QLatin1Char('/'), this);
    edFile->setObjectName(QStringLiteral("edFile"));
    edFile->setReadOnly(true);
    g->addWidget(rotuloUrl, 0, 0);
    g->addWidget(edURL, 0, 1);
    g->addWidget(rotuloPasta, 1, 0);
    g->addWidget(edFile, 1, 1);
    coluna->addLayout(g);

    auto* botoes = new QHBoxLayout;
    auto botao = [this, botoes](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        botoes->addWidget(b);
        return b;
    };
    bDownload = botao("bDownload", QStringLiteral("Download"));
    bPause = botao("bPause", QStringLiteral("Pause"));
    bStop = botao("bStop", QStringLiteral("Stop"));
    botoes->addStretch(1);
    coluna->addLayout(botoes);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    coluna->addWidget(ProgressBar1);
    lConnectionInfo = new QLabel(this);
    lConnectionInfo->setObjectName(QStringLiteral("lConnectionInfo"));
    coluna->addWidget(lConnectionInfo);

    auto* opcoes = new QHBoxLayout;
    CheckBox1 = new QCheckBox(QStringLiteral("Fechar após download"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    opcoes->addWidget(CheckBox1);
    opcoes->addStretch(1);
    Label1 = new QLabel(QStringLiteral("BufferSize"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    opcoes->addWidget(Label1);
    cbxBufferSize = new QComboBox(this);
    cbxBufferSize->setObjectName(QStringLiteral("cbxBufferSize"));
    // Seven sizes, doubling from 1024 to 65536, each with its number as item data. The last one is
    // selected, which agrees with the initial tamanhoBuffer_; the change signal is connected
    // further down, so this selection does not pass through cbxBufferSizeChange.
    for (int tamanho = 1024; tamanho <= 65536; tamanho *= 2)
        cbxBufferSize->addItem(QString::number(tamanho), tamanho);
    cbxBufferSize->setCurrentIndex(cbxBufferSize->count() - 1);
    opcoes->addWidget(cbxBufferSize);
    Button1 = new QPushButton(QStringLiteral("TXT"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    opcoes->addWidget(Button1);
    coluna->addLayout(opcoes);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral(
        "Infromação:\n"
        "Clique em \"Download\" e aguarde até que o atualizador seja baixado e executado.\n"
        "Feche o programa PDV (tela de vendas) antes de continuar no atualizador."));
    Memo1->setMaximumHeight(Memo1->fontMetrics().lineSpacing() * 5);
    coluna->addWidget(Memo1);
    resize(560, 360);

    auto liga = [this](QPushButton* b, void (TBaixaAtualizador::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
    };
    liga(bDownload, &TBaixaAtualizador::bDownloadClick);
    liga(bPause, &TBaixaAtualizador::bPauseClick);
    liga(bStop, &TBaixaAtualizador::bStopClick);
    liga(Button1, &TBaixaAtualizador::Button1Click);
    connect(cbxBufferSize, &QComboBox::currentIndexChanged, this, [this] { cbxBufferSizeChange(); });
    connect(&download_, &HttpDownload::connected, this, [this] { guarded([&] { Conectado(); }); });
    connect(&download_, &HttpDownload::progress, this,
            [this](qint64 recebidos, qint64 total) { guarded([&] { Progresso(recebidos, total); }); });
    connect(&download_, &HttpDownload::finished, this,
            [this](HttpDownload::Outcome o, const QString& erro, const QByteArray& assinatura) {
                guarded([&] { Terminado(o, erro, assinatura); });
            });
    Ocioso();
}

// download_ is a member, destroyed after this body while the QObject part of the dialog still
// exists. If it were still connected, a signal sent at that moment would run a handler on a
// half-destroyed window. As Terminado does not run then, g_baixando is not reset by it: being a
// QPointer, it turns null by itself and another window can download.
TBaixaAtualizador::~TBaixaAtualizador() {
    // A running transfer ends here and reports nothing more.
    QObject::disconnect(&download_, nullptr, this, nullptr);
}

// The state of rest, set at construction and at the end of each transfer; Conectado sets the
// opposite one.
void TBaixaAtualizador::Ocioso() {
    bDownload->setEnabled(true);
    bPause->setEnabled(false);
    bStop->setEnabled(false);
}

// Both paths depend on arquivo_, which bDownloadClick sets. For a name such as a.bin the transfer
// writes a.bin.part, and only ExecutaAtualizador turns that into a.bin.
QString TBaixaAtualizador::arquivoFinal() const { return pastaDestino() + QLatin1Char('/') + arquivo_; }
QString TBaixaAtualizador::arquivoParcial() const { return arquivoFinal() + QStringLiteral(".part"); }

// Counts from the next Download on, because the request copies the value when it is built.
void TBaixaAtualizador::cbxBufferSizeChange() { tamanhoBuffer_ = cbxBufferSize->currentData().toInt(); }

void TBaixaAtualizador::bDownloadClick() {
    if (download_.running())
        return;
    const Atualizacao::Configuracao cfg = Atualizacao::Configuracao::daInstalacao();
    if (!cfg.faltando.isEmpty()) {
        showWarning(QStringLiteral("A atualização não está configurada nesta instalação: faltam ou estão incorretos %1 "
                                   "na seção [atualizacao] de %2.")
                        .arg(cfg.faltando.join(QStringLiteral(", ")), Paths::installationSettingsFile()),
                    kCaption);
        return;
    }
    if (g_baixando && g_baixando != this) {
        showWarning(QStringLiteral("O atualizador já está sendo baixado em outra janela."), kCaption);
        return;
    }

    // The version question has three outcomes: nothing newer, which ends the click here; a newer
    // version, which is announced and then downloaded; or a Db::Error, which only warns and goes
    // on to the download.
    try {
        Db::Connection versoes(cfg.banco);
        versoes.open();
        const Db::ResultSet r =
            versoes.select(QStringLiteral("select versaoAtual, versaoAtualInt from versao_orvia order by id limit 1"));
        versoes.close();
        // An empty table gives two empty values. They count as version 0, so the user is told that
        // the system is up to date.
        const Db::Value texto = r.empty() ? Db::Value() : r.rows[0][u"versaoAtual"];
        const Db::Value numero = r.empty() ? Db::Value() : r.rows[0][u"versaoAtualInt"];
        if (!Atualizacao::haVersaoNova(versaoLocal, texto, numero)) {
            showMessage(QStringLiteral("O sistema pdv já esta atualizado!"));
            showMessage(QStringLiteral("O SISTEMA PDV JÁ ESTÁ ATUALIZADO"));
            lbMsg->setText(QStringLiteral("O SISTEMA PDV JÁ ESTÁ ATUALIZADO"));
            // Stays off while this window is open, as only the end of a transfer would enable it
            // again.
            bDownload->setEnabled(false);
            return;
        }
        showMessage(QStringLiteral("Uma Nova Versão Está Disponivel E Será Baixada Agora"));
    } catch (const Db::Error&) {
        // Without the provider's database the download is tried all the same.
        Label1->setText(QStringLiteral("SEM CONEXÃO COM O SERVIDOR"));
        messageBoxes().show(MessageBoxes::Icon::Warning, QStringLiteral("SEM CONEXÃO"),
                            QStringLiteral("O sistema não esta conseguindo se conectar ao servidor"));
    }

    lbMsg->setText(QStringLiteral("UMA ATUALIZAÇÃO DISPONIVEL BAIXANDO..."));
    edURL->setText(cfg.endereco);
    // The folder is this user's only: nobody else may put a file there to be started.
    const QString pasta = pastaDestino();
    // mkpath also succeeds when the folder exists already. The permissions are set at each
    // download, so a folder made earlier with wider ones is narrowed too.
    if (!QDir().mkpath(pasta) ||
        !QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        showMessage(kNaoIniciou);
        return;
    }
    // A partial file belongs to one file name: when the settings name another updater, the pause
    // is forgotten and the transfer begins at the first byte.
    if (arquivo_ != cfg.arquivo) {
        arquivo_ = cfg.arquivo;
        pausado_ = false;
    }
    HttpDownload::Request pedido;
    pedido.url = cfg.endereco;
    pedido.file = arquivoParcial();
    // Both conditions are needed: what a stop or a failure left behind must not be continued, and
    // a paused file may have been deleted in the meantime.
    pedido.resume = pausado_ && QFile::exists(pedido.file);
    pedido.bufferSize = tamanhoBuffer_;
    pedido.companionUrl = Atualizacao::enderecoDaAssinatura(cfg.endereco);
    if (!pedido.resume)
        QFile::remove(pedido.file);
    inicioDaSessao_ = pedido.resume ? QFileInfo(pedido.file).size() : 0;
    if (!download_.start(pedido)) {
        showMessage(kNaoIniciou);
        return;
    }
    // Claimed only once the transfer has been accepted, so a refused request does not keep other
    // windows from downloading. Pause and Stop wait for Conectado.
    g_baixando = this;
    relogio_.start();
    bDownload->setEnabled(false);
}

void TBaixaAtualizador::Conectado() {
    // pausado_ stays true during a resumed transfer, until Terminado, and so the bar keeps its
    // position here instead of falling back to 0.
    if (!pausado_)
        ProgressBar1->setValue(0);
    bDownload->setEnabled(false);
    bPause->setEnabled(true);
    bStop->setEnabled(true);
}

void TBaixaAtualizador::Progresso(qint64 recebidos, qint64 total) {
    // A total of 0 or less means that the size is unknown: the bar stands still and the text shows
    // the received amount on both sides of the slash. The bar counts bytes in an int, so both
    // numbers are capped at INT_MAX, about 2 GB.
    if (total > 0) {
        ProgressBar1->setMaximum(static_cast<int>(qMin<qint64>(total, INT_MAX)));
        ProgressBar1->setValue(static_cast<int>(qMin<qint64>(recebidos, INT_MAX)));
    }
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const qint64 segundos = relogio_.isValid() ? relogio_.elapsed() / 1000 : 0;
    // At least 1 ms, so that the speed is never divided by zero; a clock not yet started counts as
    // one second. The speed covers this session only: begun at 2097152 bytes and now at 3145728
    // after 4 s, it is 1048576 / 1024 / 4 = 256 KB/s.
    const double decorrido = relogio_.isValid() ? qMax<qint64>(relogio_.elapsed(), 1) / 1000.0 : 1.0;
    const double velocidade = static_cast<double>(recebidos - qMax<qint64>(inicioDaSessao_, 0)) / 1024.0 / decorrido;
    // The time is split into hours, minutes and seconds: 3725 s gives 3725 / 3600 = 1, 3725 / 60 %
    // 60 = 2 and 3725 % 60 = 5, shown as 01:02:05.
    lConnectionInfo->setText(br.toString(recebidos / 1024) + QStringLiteral(" / ") +
                             br.toString((total > 0 ? total : recebidos) / 1024) + QStringLiteral(" KB  -  ") +
                             br.toString(qMax(velocidade, 0.0), 'f', 2) + QStringLiteral(" KB/s") +
                             QStringLiteral("  -  ") +
                             QString::asprintf("%.2d:%.2d:%.2d", static_cast<int>(segundos / 3600),
                                               static_cast<int>(segundos / 60 % 60), static_cast<int>(segundos % 60)));
}

// Pausing and stopping are only requested here; pausado_, the bar and the buttons change when the
// outcome reaches Terminado.
void TBaixaAtualizador::bPauseClick() { download_.pause(); }

void TBaixaAtualizador::bStopClick() { download_.stop(); }

void TBaixaAtualizador::Terminado(HttpDownload::Outcome outcome, const QString& erro, const QByteArray& assinatura) {
    // Released, with the buttons reset, before a message box below can hold up the rest of the
    // method.
    if (g_baixando == this)
        g_baixando = nullptr;
    Ocioso();
    switch (outcome) {
    case HttpDownload::Outcome::Paused:
        pausado_ = true;
        lConnectionInfo->setText(QStringLiteral("Download Pausado..."));
        break;
    case HttpDownload::Outcome::Stopped:
        pausado_ = false;
        ProgressBar1->setValue(0);
        lConnectionInfo->setText(QStringLiteral("Download Encerrado..."));
        break;
    case HttpDownload::Outcome::Failed:
        // A failed transfer is not resumed: the next Download deletes the partial file and starts
        // over.
        pausado_ = false;
        ProgressBar1->setValue(0);
        lConnectionInfo->clear();
        showMessage(kNaoIniciou + QStringLiteral("\n\n") + erro);
        break;
    case HttpDownload::Outcome::Completed:
        pausado_ = false;
        showMessage(QStringLiteral(
            "Download concluído com sucesso! O sistema pdv irá fechar e o atualizador será executador agora!"));
        ExecutaAtualizador(assinatura);
        // ExecutaAtualizador emits downloadTerminado itself, before the program may end; going on
        // to the emit below would send it twice.
        return;
    }
    emit downloadTerminado();
}

void TBaixaAtualizador::ExecutaAtualizador(const QByteArray& assinatura) {
    // Only bytes that the publisher's key verifies are ever started; the file that
    // is checked is the one that is started, in a folder of this user's only.
    QFile parcial(arquivoParcial());
    // The signature covers the whole file, so all of it is read into memory. readAll gives no sign
    // when an error cuts it short, hence the look at error() before the bytes are used.
    QByteArray bytes;
    bool lido = parcial.open(QIODevice::ReadOnly);
    if (lido) {
        bytes = parcial.readAll();
        lido = parcial.error() == QFileDevice::NoError;
        parcial.close();
    }
    const QString chave = Atualizacao::Configuracao::daInstalacao().chavePublica;
    bool iniciado = false;
    if (lido && DetachedSignature::verify(bytes, assinatura, chave) == DetachedSignature::Outcome::Valid) {
        // QFile::rename does not replace an existing file, so an updater from an earlier run has
        // to go first. It goes only after the new one has verified: a rejected download leaves it
        // in place.
        QFile::remove(arquivoFinal());
        if (QFile::rename(arquivoParcial(), arquivoFinal()) &&
            QFile::setPermissions(arquivoFinal(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
            LaunchRequest atualizador;
            atualizador.program = arquivoFinal();
            atualizador.workingDirectory = pastaDestino();
            atualizador.hidden = false;
            iniciado = processLauncher().startDetached(atualizador);
        }
    }
    // After the rename there is nothing left under this name; in the other cases this throws away
    // a file that was unreadable, rejected or not renamed.
    QFile::remove(arquivoParcial());
    // One message covers an unreadable file, a signature that does not verify, a failed rename and
    // a failed launch. CheckBox1 matters only on this path, since a successful start goes on to
    // encerraPrograma_.
    if (!iniciado) {
        showMessage(kNaoExecutou);
        emit downloadTerminado();
        if (CheckBox1->isChecked())
            close();
        return;
    }
    // Lets pending repaints and posted events through, but no clicks or keys, before the listeners
    // are told and the program is asked to end.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    emit downloadTerminado();
    if (encerraPrograma_)
        encerraPrograma_();
}

void TBaixaAtualizador::Button1Click() {
    // Writes 10240 numbered lines of 96 bytes (6 for "LINHA ", 5 digits, 84 of ruler, the line
    // end), 983040 bytes in all. The ruler's digits 2 to 9 fall on columns 20 to 90. QSaveFile
    // puts the file in place only at commit(), so a failed write leaves an existing BigFile.txt as
    // it was.
    QSaveFile arquivo(QDir::current().filePath(QStringLiteral("BigFile.txt")));
    const QByteArray regua = "...+....2....+....3....+....4....+....5....+....6....+....7....+....8....+....9....0";
    bool ok = arquivo.open(QIODevice::WriteOnly);
    for (int i = 1; ok && i <= 10240; ++i) {
        const QByteArray linha = "LINHA " + QString::asprintf("%.5d", i).toLatin1() + regua + '\n';
        ok = arquivo.write(linha) == linha.size();
    }
    if (!ok || !arquivo.commit())
        showError(QStringLiteral("Não foi possível gravar o arquivo BigFile.txt:\n\n") + arquivo.errorString(), kCaption);
}

void TBaixaAtualizador::keyPressEvent(QKeyEvent* event) {
    // Closing goes through WA_DeleteOnClose, so Esc during a transfer ends the transfer together
    // with the window.
    if (event->key() == Qt::Key_Escape) {
        close();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace Kordane
