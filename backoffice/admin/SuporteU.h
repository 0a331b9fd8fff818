#pragma once

#include "DbConnection.h"

#include <QDialog>

class QCloseEvent;
class QPlainTextEdit;
class QPushButton;

namespace Kordane {

class TDmDados;

// "Suporte": runs one SQL statement that a support person types, against the
// database the back office works on (the network server's in network mode). It
// works on a connection of its own, opened with the window and closed with it, so
// that what a statement changes in its session (autocommit, the current database,
// table locks) never reaches the connection the other windows use. Opened by the
// main window once the support access code has been typed.
class TFrm_Suporte : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Suporte(TDmDados& dm, QWidget* parent = nullptr);
    ~TFrm_Suporte() override;

    // "EXECUTAR": runs the memo's whole text; "Sucesso" when the server accepted
    // it, its error otherwise.
    void SpeedButton1Click();

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* SpeedButton1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void FormClose();

    Db::Connection Query;
};

} // namespace Kordane
