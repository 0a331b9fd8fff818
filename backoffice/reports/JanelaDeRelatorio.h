#pragma once

#include "DbConnection.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace Kordane {

class DatasetDaJanela;
class Report;
class TDmDados;

// What the report windows share: Enter moves to the next field and Esc closes the
// window, as in the other windows of the back office (no button takes Enter); the
// company row heads their reports; closing the window closes its queries. And the
// pieces of the movement reports: the period, and "all" or one supplier or client.
class JanelaDeRelatorio : public QDialog {
    Q_OBJECT
public:
    TDmDados& dm() const { return dm_; }

    // Runs each time the window is shown.
    virtual void FormShow() {}

    // A date field of these windows: dd/mm/yyyy with a calendar.
    static QDateEdit* campoData(QWidget* pai, const char* nome, QDate data = QDate());

protected:
    JanelaDeRelatorio(TDmDados& dm, QWidget* parent);

    // Opens the data module's company table on its first row and binds it under the
    // name the template reads it by.
    void bindEmpresa(Report& report, const QString& nome);
    // Opens the window's query on a new statement.
    static void abre(DatasetDaJanela& dados, const QString& sql, const Db::Params& params);

    // The group "Período": the two dates with "A" between them.
    QGroupBox* grupoPeriodo(QDateEdit*& inicio, QDateEdit*& fim);

    // A group of "every one" (ticked) or the one whose code is typed or picked through
    // the search button, with its name beside (read-only, upper case).
    struct CodigoENome {
        QCheckBox* todos = nullptr;
        QLineEdit* codigo = nullptr;
        QPushButton* consulta = nullptr;
        QLineEdit* nome = nullptr;
    };
    // `nomes`: the object names of the box, the code, the button and the name.
    QGroupBox* grupoCodigoENome(const QString& titulo, const QString& todos, const QString& dica,
                                const QString (&nomes)[4], CodigoENome& campos);
    // The box's click: ticked, code and name emptied and disabled with the button;
    // unticked, the three enabled, code and name emptied, the focus on the code.
    static void todosClick(const CodigoENome& campos);
    // A search's pick: the named line edits of the window take the row's values.
    void escreveCampos(const QVector<QPair<QString, Db::Value>>& campos);

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int r) override;

    TDmDados& dm_;
};

} // namespace Kordane
