#pragma once

#include "SaidaProcesso.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Kordane {

class TDmDados;

// "Backup": a backup of the database on demand, through the installation's backup
// script, and the restore of the database from a dump file, on the server machine
// only. Each runs in an output window of its own that shows how it went, while the
// back office goes on; each button works once per opening of the window.
//
// Both are refused on a station in network mode: they are made on the shop's server.
//
// The restore runs as the installation's restore account ([restauracao] Usuario,
// "root3" unless set, and Senha of the installation's settings, which the
// installation makes), whose password reaches the MariaDB tools in an option file
// readable by this user only, never on a command line. A file that cannot be a dump
// is refused before anything else. Then the current database is dumped to a safety
// copy in the backup folder (the restore does not start when that copy fails), and
// the dump is restored all or nothing (RestauracaoBanco): the output window ends
// saying whether the database is now the dump's or still as it was.
class Tfrm_backup : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_backup(TDmDados& dm, QWidget* parent = nullptr);
    ~Tfrm_backup() override;

    void SpeedButton2Click(); // "CRIAR UM ARQUIVO DE BACKUP"
    void SpeedButton1Click(); // "RESTAURAR UM ARQUIVO DE BACKUP"

    // Asks for the dump file; empty when cancelled. Tests put their own.
    std::function<QString(QWidget*)> EscolheArquivo;

    // The output window of the last backup or restore started here (it outlives
    // this window); null when none.
    TFrmSaidaProcesso* saida() const { return saida_; }

    QLabel* Label1 = nullptr; // "Backup de dados"
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

private:
    bool NaMaquinaServidor();
    void MostraSaida(TFrmSaidaProcesso* saida);

    TDmDados& dm_;
    QPointer<TFrmSaidaProcesso> saida_;
};

} // namespace Kordane
