#pragma once

#include "ProcessLauncher.h"

#include <QProcess>
#include <QVector>
#include <QWidget>

#include <memory>
#include <vector>

class QCloseEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTemporaryFile;

namespace Kordane {

// One program run by the output window.
struct PassoDoProcesso {
    QString descricao; // the line shown when it starts
    LaunchRequest pedido;
    // When set, the program's standard output is this file: written under a
    // temporary name beside it, which takes this name only when the program
    // succeeds (a failed run leaves no half-written file).
    QString arquivoResultado;
};

// A window of its own that runs programs one after the other (a backup, a safety
// copy and a restore), shows what they write and how each ended, and says at the
// end whether all of them succeeded. The back office goes on meanwhile; a program
// that fails stops the ones after it. The window closes only once they are done.
class TFrmSaidaProcesso : public QWidget {
    Q_OBJECT
public:
    enum class Situacao { Aguardando, Executando, Sucesso, Falha };

    TFrmSaidaProcesso(const QString& titulo, QVector<PassoDoProcesso> passos, QWidget* parent = nullptr);
    ~TFrmSaidaProcesso() override;

    // A file needed while the programs run (an account's option file), removed
    // once the last one has ended.
    void guardaAteOFim(std::unique_ptr<QTemporaryFile> arquivo);
    void inicia();
    Situacao situacao() const { return situacao_; }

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
    void falhaAoIniciar();
    void leSaida();
    void acaba(bool sucesso, const QString& linha);
    void escreve(const QString& texto);

    QVector<PassoDoProcesso> passos_;
    int atual_ = -1;
    std::unique_ptr<QProcess> processo_;
    std::vector<std::unique_ptr<QTemporaryFile>> guardados_;
    Situacao situacao_ = Situacao::Aguardando;
};

} // namespace Kordane
