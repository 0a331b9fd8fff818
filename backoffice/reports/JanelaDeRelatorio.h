#pragma once

#include <QDialog>
#include <QString>

namespace Kordane {

class Report;
class TDmDados;

// What the report windows share: Enter moves to the next field and Esc closes the
// window, as in the other windows of the back office (no button takes Enter), and
// the company row heads their reports.
class JanelaDeRelatorio : public QDialog {
    Q_OBJECT
public:
    TDmDados& dm() const { return dm_; }

protected:
    JanelaDeRelatorio(TDmDados& dm, QWidget* parent);

    // Opens the data module's company table on its first row and binds it under the
    // name the template reads it by.
    void bindEmpresa(Report& report, const QString& nome);

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

    TDmDados& dm_;
};

} // namespace Kordane
