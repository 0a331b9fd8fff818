#pragma once

#include "ComFormShow.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace Kordane {

class TDmDados;

// "Conectar via rede": stores the server's address in the station's table rede and
// switches the connection to that server, or takes the station out of network mode.
class TfrmConfigRede : public ComFormShow<QDialog> {
    Q_OBJECT
public:
    explicit TfrmConfigRede(TDmDados& dm, QWidget* parent = nullptr);

    void FormShow();
    void BitBtn1Click(); // "Confirmar"
    void BitBtn2Click(); // "Sair da rede"

    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TDmDados& dm_;
};

} // namespace Kordane
