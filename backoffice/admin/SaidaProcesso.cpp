/*
 * Runs a list of steps one after another in a window that shows their output and closes with one
 * line telling success or failure. inicia starts the chain and proximo runs the next step, either
 * a function on a worker thread or an external program. Each kind has its own end handler,
 * fimDaTarefa or fimDoPasso, which goes back to proximo or stops the chain at the first failure
 * through falha. Every ending passes through acaba, which sets situacao_, the state that the end
 * handlers and closeEvent check. Separately, arranja and colocaAoLadoDe place the window next to
 * another one without covering it where the screen allows.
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
#include <QScreen>
#include <QTemporaryFile>
#include <QThread>
#include <QVBoxLayout>

namespace Kordane {

namespace {

// The name a program's output has while it is being written; it takes the final name only once the
// program has ended well.
QString parcial(const QString& arquivo) { return arquivo + QStringLiteral(".parcial"); }

} // namespace

TFrmSaidaProcesso::TFrmSaidaProcesso(const QString& titulo, QVector<PassoDoProcesso> passos, QWidget* parent)
    : QWidget(parent, Qt::Window), passos_(std::move(passos)) {
    setObjectName(QStringLiteral("FrmSaidaProcesso"));
    setWindowTitle(titulo);
    // The window deletes itself once a close is accepted, so a plain pointer to it must not be
    // used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(720, 420);
    auto* coluna = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Beyond 5000 lines the oldest ones are dropped, so a talkative program cannot make the memo
    // grow without end.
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
    // Stays disabled until acaba enables it.
    BtnFechar->setEnabled(false);
    linha->addWidget(BtnFechar);
    coluna->addLayout(linha);
    connect(BtnFechar, &QPushButton::clicked, this, &QWidget::close);
}

// closeEvent refuses while steps run, so a running step is met here only when the window is
// destroyed in another way, such as with its parent. Both branches disconnect first, so that no
// end handler runs on a half-destroyed window.
TFrmSaidaProcesso::~TFrmSaidaProcesso() {
    if (tarefa_) {
        cancelado_ = true;
        tarefa_->disconnect(this);
        // Waits without a limit: the thread's function uses this window and cancelado_, so it must
        // have returned before they go. A task that ignores cancelado_ holds the destructor until
        // it ends by itself.
        tarefa_->wait();
        delete tarefa_;
    }
    if (processo_) {
        processo_->disconnect(this);
        processo_->kill();
        processo_->waitForFinished(5000);
    }
}

// Works on whole frames, in screen coordinates, and touches no widget. Example: on a 1920x1080
// screen, a window of 800x600 at (100,100) and a wanted 720x420 give the same area both ways; the
// tie goes to side by side, the window stays, and the output lands at (908,100).
TFrmSaidaProcesso::Arranjo TFrmSaidaProcesso::arranja(const QRect& janela, const QSize& saidaDesejada,
                                                       const QRect& tela) {
    constexpr int kEspaco = 8;
    const QSize minimo(360, 200);
    // Shrinks before moving, so that the upper bound given to qBound is never below the lower one.
    // The + 1 is there because QRect::right() is left + width - 1.
    auto dentro = [&tela](QRect r) {
        r.setWidth(qMin(r.width(), tela.width()));
        r.setHeight(qMin(r.height(), tela.height()));
        r.moveLeft(qBound(tela.left(), r.left(), tela.right() - r.width() + 1));
        r.moveTop(qBound(tela.top(), r.top(), tela.bottom() - r.height() + 1));
        return r;
    };
    const QRect j = dentro(janela);
    // Side by side: the pair centred across the screen when it must move.
    const int larguraAoLado = qMin(saidaDesejada.width(), tela.width() - j.width() - kEspaco);
    const int alturaAoLado = qMin(saidaDesejada.height(), tela.height());
    // One above the other: the same across the screen's height.
    const int larguraEmBaixo = qMin(saidaDesejada.width(), tela.width());
    const int alturaEmBaixo = qMin(saidaDesejada.height(), tela.height() - j.height() - kEspaco);
    // Beside wins when it is wide enough and either there is too little height below or its area
    // is at least as large. With a window of 800x500 on 1280x1024 and a wanted 720x420, beside
    // leaves 472x420 and below gives 720x420, so below is taken.
    const bool aoLado = larguraAoLado >= minimo.width() &&
                        (alturaEmBaixo < minimo.height() ||
                         qint64(larguraAoLado) * alturaAoLado >= qint64(larguraEmBaixo) * alturaEmBaixo);
    Arranjo a;
    if (aoLado) {
        const QSize s(larguraAoLado, alturaAoLado);
        QRect jj = j;
        if (j.right() + kEspaco + s.width() > tela.right()) // no room on its right: both move
            jj.moveLeft(qMax(tela.left(), tela.left() + (tela.width() - j.width() - kEspaco - s.width()) / 2));
        a.janela = jj;
        a.saida = dentro(QRect(QPoint(jj.right() + 1 + kEspaco, jj.top()), s));
    } else {
        // When neither place has room, the output still gets a usable height and may cover part of
        // the window. On 1024x768 with a window of 1000x700, only 60 rows are left below; the
        // height becomes 200 and dentro lifts the output to row 568.
        const QSize s(larguraEmBaixo, qMax(alturaEmBaixo, qMin(minimo.height(), tela.height() / 2)));
        QRect jj = j;
        if (j.bottom() + kEspaco + s.height() > tela.bottom())
            jj.moveTop(qMax(tela.top(), tela.top() + (tela.height() - j.height() - kEspaco - s.height()) / 2));
        a.janela = jj;
        a.saida = dentro(QRect(QPoint(jj.left(), jj.bottom() + 1 + kEspaco), s));
    }
    return a;
}

void TFrmSaidaProcesso::colocaAoLadoDe(QWidget* janela) {
    QScreen* tela = janela->screen();
    if (!tela)
        return;
    // The frame this window will have is taken to be that of the other one.
    const QRect moldura = janela->frameGeometry();
    // Thickness of the frame on each side. arranja counts in frames while setGeometry takes the
    // inside of the window, so the margins are added to the size before and taken off the result
    // after.
    const QMargins margens(janela->geometry().left() - moldura.left(), janela->geometry().top() - moldura.top(),
                           moldura.right() - janela->geometry().right(), moldura.bottom() - janela->geometry().bottom());
    const Arranjo a = arranja(moldura, size().grownBy(margens), tela->availableGeometry());
    // Only the position is applied; the other window keeps its size even where arranja had to
    // shrink its rectangle to the screen.
    if (a.janela.topLeft() != moldura.topLeft())
        janela->move(a.janela.topLeft());
    setGeometry(a.saida.marginsRemoved(margens));
}

// Keeps temporary files that the steps need; acaba lets go of them, and a QTemporaryFile by
// default removes its file when destroyed.
void TFrmSaidaProcesso::guardaAteOFim(std::unique_ptr<QTemporaryFile> arquivo) {
    guardados_.push_back(std::move(arquivo));
}

void TFrmSaidaProcesso::inicia() {
    situacao_ = Situacao::Executando;
    lblSituacao->setText(QStringLiteral("Em andamento..."));
    proximo();
}

// The cursor goes to the end first because the user may have clicked or selected elsewhere, and
// the text would go in there. No line end is added, since program output arrives in arbitrary
// pieces.
void TFrmSaidaProcesso::escreve(const QString& texto) {
    Memo1->moveCursor(QTextCursor::End);
    Memo1->insertPlainText(texto);
    Memo1->moveCursor(QTextCursor::End);
}

// atual_ moves on before it is used, so until the next call passos_[atual_] is the running step,
// which the end handlers rely on.
void TFrmSaidaProcesso::proximo() {
    ++atual_;
    if (atual_ >= passos_.size()) {
        acaba(true, QStringLiteral("Concluído com sucesso."));
        return;
    }
    const PassoDoProcesso& passo = passos_[atual_];
    escreve(passo.descricao + QLatin1Char('\n'));
    if (passo.tarefa) {
        // Shared by the thread, which fills it, and the finished handler, which reads it after the
        // thread has ended; no lock is needed.
        auto fim = std::make_shared<FimDaTarefa>();
        auto tarefa = passo.tarefa;
        // Lines reach the window through its event queue; the destructor waits for the
        // thread, and what it posted goes with the window.
        auto linha = [this](const QString& texto) {
            QMetaObject::invokeMethod(
                this, [this, texto] { escreve(texto + QLatin1Char('\n')); }, Qt::QueuedConnection);
        };
        tarefa_ = QThread::create([tarefa, fim, linha, this] {
            try {
                *fim = tarefa(linha, cancelado_);
            } catch (const std::exception& e) {
                *fim = {false, QStringLiteral("Falhou: %1").arg(QString::fromLocal8Bit(e.what()))};
            }
        });
        // The signal comes from the worker thread and is therefore queued to this window, behind
        // the lines posted before it: the output is complete when the end is handled.
        connect(tarefa_, &QThread::finished, this, [this, fim] {
            tarefa_->wait();
            tarefa_->deleteLater();
            // Cleared before fimDaTarefa, which may call proximo and store the next step's thread
            // here.
            tarefa_ = nullptr;
            fimDaTarefa(*fim);
        });
        tarefa_->start();
        return;
    }
    LaunchRequest pedido = passo.pedido;
    if (!passo.arquivoResultado.isEmpty()) {
        // Made first, readable by this user only: the output is the shop's data.
        QFile::remove(parcial(passo.arquivoResultado));
        QFile saida(parcial(passo.arquivoResultado));
        if (!saida.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            falha(QStringLiteral("Falhou: não foi possível gravar %1.").arg(passo.arquivoResultado));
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
    // With a result file the channels stay apart, so that error messages show in the window
    // instead of mixing with the data. Otherwise both are shown in the order they were written.
    processo_->setProcessChannelMode(pedido.standardOutputFile.isEmpty() ? QProcess::MergedChannels
                                                                         : QProcess::SeparateChannels);
    connect(processo_.get(), &QProcess::readyReadStandardOutput, this, &TFrmSaidaProcesso::leSaida);
    connect(processo_.get(), &QProcess::readyReadStandardError, this, &TFrmSaidaProcesso::leSaida);
    connect(processo_.get(), &QProcess::finished, this, &TFrmSaidaProcesso::fimDoPasso);
    // Other errors are left to the finished signal; a crash, for one, arrives there as CrashExit.
    connect(processo_.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            falhaAoIniciar();
    });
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

// A failed start can be told twice, by the errorOccurred signal and by the launcher's return
// value; the check of situacao_ lets only the first one count.
void TFrmSaidaProcesso::falhaAoIniciar() {
    if (situacao_ != Situacao::Executando)
        return;
    const PassoDoProcesso& passo = passos_[atual_];
    if (!passo.arquivoResultado.isEmpty())
        QFile::remove(parcial(passo.arquivoResultado));
    falha(QStringLiteral("Falhou: não foi possível executar %1.").arg(QFileInfo(passo.pedido.program).fileName()));
}

// Adds the running step's own seFalhar text, if it has one, to the reason.
void TFrmSaidaProcesso::falha(const QString& linha) {
    const QString seFalhar = atual_ >= 0 && atual_ < passos_.size() ? passos_[atual_].seFalhar : QString();
    acaba(false, seFalhar.isEmpty() ? linha : linha + QLatin1Char(' ') + seFalhar);
}

void TFrmSaidaProcesso::fimDaTarefa(const FimDaTarefa& fim) {
    if (situacao_ != Situacao::Executando)
        return;
    if (!fim.sucesso) {
        falha(fim.linha.isEmpty() ? QStringLiteral("Falhou.") : fim.linha);
        return;
    }
    // Only the last step's line becomes the closing text. With two steps, the line of the first
    // (atual_ 0) is not shown on success, and that of the second (atual_ 1) ends the run.
    if (atual_ + 1 >= passos_.size() && !fim.linha.isEmpty()) {
        acaba(true, fim.linha);
        return;
    }
    escreve(QStringLiteral("Terminado sem erros.\n\n"));
    proximo();
}

void TFrmSaidaProcesso::fimDoPasso(int codigo, QProcess::ExitStatus status) {
    if (situacao_ != Situacao::Executando)
        return;
    // Takes what is still in the pipes, so that the program's last words come before the closing
    // line.
    leSaida();
    const PassoDoProcesso& passo = passos_[atual_];
    const bool ok = status == QProcess::NormalExit && codigo == 0;
    if (!passo.arquivoResultado.isEmpty()) {
        const QString temporario = parcial(passo.arquivoResultado);
        if (ok) {
            // QFile::rename does not overwrite, so an earlier result has to go first. This happens
            // only after a good end; a program that failed leaves the earlier result alone.
            QFile::remove(passo.arquivoResultado);
            if (!QFile::rename(temporario, passo.arquivoResultado)) {
                QFile::remove(temporario);
                falha(QStringLiteral("Falhou: não foi possível gravar %1.").arg(passo.arquivoResultado));
                return;
            }
            escreve(QStringLiteral("Gravado em %1\n").arg(passo.arquivoResultado));
        } else {
            QFile::remove(temporario);
        }
    }
    if (!ok) {
        const QString programa = QFileInfo(passo.pedido.program).fileName();
        falha(status == QProcess::NormalExit ? QStringLiteral("Falhou: %1 terminou com o código %2.").arg(programa).arg(codigo)
                                             : QStringLiteral("Falhou: %1 foi interrompido.").arg(programa));
        return;
    }
    escreve(QStringLiteral("Terminado sem erros.\n\n"));
    proximo();
}

void TFrmSaidaProcesso::acaba(bool sucesso, const QString& linha) {
    // Set before anything else, so that a late signal is ignored and a receiver of terminou,
    // emitted last, can already close the window.
    situacao_ = sucesso ? Situacao::Sucesso : Situacao::Falha;
    guardados_.clear();
    escreve(linha + QLatin1Char('\n'));
    lblSituacao->setText(linha);
    lblSituacao->setStyleSheet(sucesso ? QStringLiteral("color: darkgreen;") : QStringLiteral("color: red;"));
    BtnFechar->setEnabled(true);
    emit terminou(sucesso);
}

void TFrmSaidaProcesso::closeEvent(QCloseEvent* event) {
    // The title bar can ask for a close even while BtnFechar is disabled, so the refusal has to be
    // here.
    if (situacao_ == Situacao::Executando) {
        showWarning(QStringLiteral("Aguarde o fim da operação para fechar esta janela."), windowTitle());
        event->ignore();
        return;
    }
    fechada_ = true;
    QWidget::closeEvent(event);
    // The keys go back to the window that opened this one.
    if (QWidget* dono = parentWidget(); dono && dono->isVisible())
        dono->activateWindow();
}

} // namespace Kordane
