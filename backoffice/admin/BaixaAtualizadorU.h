#pragma once

#include "HttpDownload.h"

#include <QElapsedTimer>
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace Kordane {

// "Baixar Atualizador": finds out from the provider's version database whether a
// newer version of the system is available and, if so, downloads the provider's
// updater program into the install folder's Atualizador, with progress, pause and
// stop; a completed download whose signature the publisher's key verifies is
// started and the back office ends. Shown without waiting, modal and centred over
// the main window; it frees itself when closed, a running download included.
class TBaixaAtualizador : public QDialog {
    Q_OBJECT
public:
    // `encerraPrograma` ends the back office once the updater has started.
    TBaixaAtualizador(QWidget* parent, std::function<void()> encerraPrograma);
    ~TBaixaAtualizador() override;

    void bDownloadClick();
    void bPauseClick();
    void bStopClick();
    void cbxBufferSizeChange();
    void Button1Click(); // "TXT"

    // The running program's version (VersaoExe); tests put their own.
    QString versaoLocal;

    QLabel* lbMsg = nullptr;
    QLineEdit* edURL = nullptr;
    QLineEdit* edFile = nullptr;
    QPushButton* bDownload = nullptr;
    QPushButton* bPause = nullptr;
    QPushButton* bStop = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lConnectionInfo = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QComboBox* cbxBufferSize = nullptr;
    QLabel* Label1 = nullptr; // "BufferSize"
    QPushButton* Button1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

signals:
    // The download has ended (completed and dealt with, paused, stopped or failed).
    void downloadTerminado();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Conectado();
    void Progresso(qint64 recebidos, qint64 total);
    void Terminado(HttpDownload::Outcome outcome, const QString& erro, const QByteArray& assinatura);
    void ExecutaAtualizador(const QByteArray& assinatura);
    void Ocioso();
    QString arquivoFinal() const;
    QString arquivoParcial() const;

    std::function<void()> encerraPrograma_;
    int tamanhoBuffer_ = 65536;
    QString arquivo_;          // the updater's file name of the running download
    bool pausado_ = false;     // the partial file waits for the next Download
    QElapsedTimer relogio_;
    qint64 inicioDaSessao_ = -1; // bytes in the file when this session began
    HttpDownload download_;
};

} // namespace Kordane
