#pragma once

#include "ProcessLauncher.h"

#include <QProcess>
#include <QRect>
#include <QVector>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QCloseEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTemporaryFile;
class QThread;

namespace Kordane {

// How a step that is a routine of the program ended, and the line the window ends
// with when it fails or is the last one (empty: the window's own words).
struct FimDaTarefa {
    bool sucesso = false;
    QString linha;
};

// One program run by the output window, or one routine of the program.
struct PassoDoProcesso {
    QString descricao; // the line shown when it starts
    LaunchRequest pedido;
    // When set, the program's standard output is this file: written under a
    // temporary name beside it, which takes this name only when the program
    // succeeds (a failed run leaves no half-written file).
    QString arquivoResultado;
    // When set, the step is this routine instead of a program: it runs on a thread
    // of its own, writes its lines with the function it is given (from that thread)
    // and is asked to stop when the window goes away.
    std::function<FimDaTarefa(const std::function<void(const QString&)>& escreve, const std::atomic<bool>& cancelado)>
        tarefa;
    // Said after the failure line when this step fails: what it means for the data.
    QString seFalhar;
};

// A window of its own that runs programs one after the other (a backup, a safety
// copy and a restore), shows what they write and how each ended, and says at the
// end whether all of them succeeded. The back office goes on meanwhile; a program
// that fails stops the ones after it. The window closes only once they are done;
// destroyed before (the program ends), it stops them and waits for a routine to end.
class TFrmSaidaProcesso : public QWidget {
    Q_OBJECT
public:
    // Where a window and the output window it opens stand on the screen, both whole
    // and neither over the other: side by side when the output has room there, else
    // one above the other (frames included; the window is moved when it must).
    struct Arranjo {
        QRect janela;
        QRect saida;
    };
    static Arranjo arranja(const QRect& janela, const QSize& saidaDesejada, const QRect& tela);
    // Moves the window that opened this one and this one as arranja() says.
    void colocaAoLadoDe(QWidget* janela);

    enum class Situacao { Aguardando, Executando, Sucesso, Falha };

    TFrmSaidaProcesso(const QString& titulo, QVector<PassoDoProcesso> passos, QWidget* parent = nullptr);
    ~TFrmSaidaProcesso() override;

    // A file needed while the programs run (an account's option file), removed
    // once the last one has ended.
    void guardaAteOFim(std::unique_ptr<QTemporaryFile> arquivo);
    void inicia();
    Situacao situacao() const { return situacao_; }
    // The user closed it (it goes away).
    bool fechada() const { return fechada_; }

    QPlainTextEdit* Memo1 = nullptr;
    QLabel* lblSituacao = nullptr;
    QPushButton* BtnFechar = nullptr;

signals:
    void terminou(bool sucesso);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void proximo();
    void fimDoPasso(int codigo, QProcess::ExitStatus status);
    void fimDaTarefa(const FimDaTarefa& fim);
    void falha(const QString& linha);
    void falhaAoIniciar();
    void leSaida();
    void acaba(bool sucesso, const QString& linha);
    void escreve(const QString& texto);

    QVector<PassoDoProcesso> passos_;
    int atual_ = -1;
    std::unique_ptr<QProcess> processo_;
    QThread* tarefa_ = nullptr;
    std::atomic<bool> cancelado_{false};
    std::vector<std::unique_ptr<QTemporaryFile>> guardados_;
    Situacao situacao_ = Situacao::Aguardando;
    bool fechada_ = false;
};

} // namespace Kordane
