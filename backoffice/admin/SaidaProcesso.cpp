/*
 * Runs a list of programs as a chain driven by QProcess signals. inicia() marks the run as started
 * and calls proximo(), which launches the step at atual_; the finished signal brings control to
 * fimDoPasso(), which either calls proximo() again or stops the chain through acaba(). Output
 * reaches Memo1 along the way through leSaida() and escreve(). situacao_ ties it together: the two
 * handlers that can end a step do nothing unless it is Executando, and closeEvent() refuses to
 * close while it is. Files handed to guardaAteOFim() must be given before inicia(), because
 * acaba() drops them.
 */
#include "SaidaProcesso.h"

#include "MessageBoxes.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace Kordane {

namespace {

QString parcial(const QString& arquivo) { return arquivo + QStringLiteral(".parcial"); }

} // namespace

TFrmSaidaProcesso::TFrmSaidaProcesso(const QString& titulo, QVector<PassoDoProcesso> passos, QWidget* parent)
    : QWidget(parent, Qt::Window), passos_(std::move(passos)) {
    setObjectName(QStringLiteral("FrmSaidaProcesso"));
    setWindowTitle(titulo);
    // The window deletes itself once a close is accepted, so its creator must not delete it
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(720, 420);
    auto* coluna = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Past 5000 lines the oldest ones are dropped, which bounds memory for a talkative program.
    Memo1->setMaximumBlockCount(5000);
    QFont fixa(QStringLiteral("Courier New"));
    fixa.setStyleHint(QFont::Monospace);
    Memo1->setFont(fixa);
    coluna->addWidget(Memo1, 1);
    auto* linha = new QHBoxLayout;
    lblSituacao = new QLabel(this);
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    QFont negrito = lblSituacao->font();
    negrito.setBold(true);
    lblSituacao->setFont(negrito);
    lblSituacao->setWordWrap(true);
    linha->addWidget(lblSituacao, 1);
    BtnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    BtnFechar->setAutoDefault(false);
    BtnFechar->setEnabled(false);
    linha->addWidget(BtnFechar);
    coluna->addLayout(linha);
    connect(BtnFechar, &QPushButton::clicked, this, &QWidget::close);
}

TFrmSaidaProcesso::~TFrmSaidaProcesso() {
    if (processo_) {
        // Disconnected first, so that the kill does not come back as fimDoPasso() and emit
        // terminou from a window being destroyed.
        processo_->disconnect(this);
        processo_->kill();
        processo_->waitForFinished(5000);
    }
}

void TFrmSaidaProcesso::guardaAteOFim(std::unique_ptr<QTemporaryFile> arquivo) {
    guardados_.push_back(std::move(arquivo));
}

void TFrmSaidaProcesso::inicia() {
    // Set before proximo(), since a program that fails to start at once is reported only while the
    // state is Executando.
    situacao_ = Situacao::Executando;
    lblSituacao->setText(QStringLiteral("Em andamento..."));
    proximo();
}

void TFrmSaidaProcesso::escreve(const QString& texto) {
    // The user may have clicked elsewhere in the text, and insertPlainText() writes at the cursor;
    // the second move keeps the newest line in view.
    Memo1->moveCursor(QTextCursor::End);
    Memo1->insertPlainText(texto);
    Memo1->moveCursor(QTextCursor::End);
}

void TFrmSaidaProcesso::proximo() {
    // atual_ starts at -1, so the first call takes step 0. With two steps the third call finds 2
    // >= 2 and ends in success; an empty list succeeds at once.
    ++atual_;
    if (atual_ >= passos_.size()) {
        acaba(true, QStringLiteral("Concluído com sucesso."));
        return;
    }
    const PassoDoProcesso& passo = passos_[atual_];
    escreve(passo.descricao + QLatin1Char('\n'));
    LaunchRequest pedido = passo.pedido;
    if (!passo.arquivoResultado.isEmpty()) {
        // Made first, readable by this user only: the output is the shop's data.
        QFile::remove(parcial(passo.arquivoResultado));
        // The permissions given to open() apply only when it creates the file, so a leftover had
        // to be removed first.
        QFile saida(parcial(passo.arquivoResultado));
        if (!saida.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            acaba(false, QStringLiteral("Falhou: não foi possível gravar %1.").arg(passo.arquivoResultado));
            return;
        }
        saida.close();
        pedido.standardOutputFile = parcial(passo.arquivoResultado);
    }
    if (processo_) {
        // The last one is still inside its own signal: it goes once that returns.
        processo_->disconnect(this);
        processo_.release()->deleteLater();
    }
    processo_ = std::make_unique<QProcess>();
    // With an output file the channels stay apart, so error text goes to Memo1 instead of mixing
    // with the file's data.
    processo_->setProcessChannelMode(pedido.standardOutputFile.isEmpty() ? QProcess::MergedChannels
                                                                         : QProcess::SeparateChannels);
    connect(processo_.get(), &QProcess::readyReadStandardOutput, this, &TFrmSaidaProcesso::leSaida);
    connect(processo_.get(), &QProcess::readyReadStandardError, this, &TFrmSaidaProcesso::leSaida);
    connect(processo_.get(), &QProcess::finished, this, &TFrmSaidaProcesso::fimDoPasso);
    connect(processo_.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        // A crash is also followed by finished, so fimDoPasso() handles it; only a failed start
        // has no such signal.
        if (e == QProcess::FailedToStart)
            falhaAoIniciar();
    });
    // The same failure may arrive both here and through errorOccurred; the state check in
    // falhaAoIniciar() lets only the first one count.
    if (!processLauncher().start(pedido, *processo_))
        falhaAoIniciar();
}

void TFrmSaidaProcesso::leSaida() {
    if (!processo_)
        return;
    const QByteArray saida = processo_->readAllStandardOutput() + processo_->readAllStandardError();
    if (!saida.isEmpty())
        escreve(QString::fromLocal8Bit(saida));
}

void TFrmSaidaProcesso::falhaAoIniciar() {
    if (situacao_ != Situacao::Executando)
        return;
    const PassoDoProcesso& passo = passos_[atual_];
    if (!passo.arquivoResultado.isEmpty())
        QFile::remove(parcial(passo.arquivoResultado));
    acaba(false, QStringLiteral("Falhou: não foi possível executar %1.").arg(QFileInfo(passo.pedido.program).fileName()));
}

void TFrmSaidaProcesso::fimDoPasso(int codigo, QProcess::ExitStatus status) {
    if (situacao_ != Situacao::Executando)
        return;
    // Takes whatever is still buffered, so the program's last lines come before the verdict.
    leSaida();
    const PassoDoProcesso& passo = passos_[atual_];
    // The exit code means something only after a normal exit, so both are checked.
    const bool ok = status == QProcess::NormalExit && codigo == 0;
    if (!passo.arquivoResultado.isEmpty()) {
        const QString temporario = parcial(passo.arquivoResultado);
        if (ok) {
            // QFile::rename() does not overwrite, so an earlier result has to go first; after a
            // failed program this branch is skipped and the earlier result stays.
            QFile::remove(passo.arquivoResultado);
            if (!QFile::rename(temporario, passo.arquivoResultado)) {
                QFile::remove(temporario);
                acaba(false, QStringLiteral("Falhou: não foi possível gravar %1.").arg(passo.arquivoResultado));
                return;
            }
            escreve(QStringLiteral("Gravado em %1\n").arg(passo.arquivoResultado));
        } else {
            QFile::remove(temporario);
        }
    }
    if (!ok) {
        const QString programa = QFileInfo(passo.pedido.program).fileName();
        acaba(false, status == QProcess::NormalExit
                         ? QStringLiteral("Falhou: %1 terminou com o código %2.").arg(programa).arg(codigo)
                         : QStringLiteral("Falhou: %1 foi interrompido.").arg(programa));
        return;
    }
    escreve(QStringLiteral("Terminado sem erros.\n\n"));
    proximo();
}

void TFrmSaidaProcesso::acaba(bool sucesso, const QString& linha) {
    // Changed before anything else, so late signals are ignored and a slot connected to terminou
    // may already close the window.
    situacao_ = sucesso ? Situacao::Sucesso : Situacao::Falha;
    guardados_.clear();
    escreve(linha + QLatin1Char('\n'));
    lblSituacao->setText(linha);
    lblSituacao->setStyleSheet(sucesso ? QStringLiteral("color: darkgreen;") : QStringLiteral("color: red;"));
    BtnFechar->setEnabled(true);
    emit terminou(sucesso);
}

void TFrmSaidaProcesso::closeEvent(QCloseEvent* event) {
    if (situacao_ == Situacao::Executando) {
        showWarning(QStringLiteral("Aguarde o fim da operação para fechar esta janela."), windowTitle());
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace Kordane
