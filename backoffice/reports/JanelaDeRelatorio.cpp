/*
 * Gives the report windows their shared behaviour: the layout pieces they are built from, the way
 * they load data, and the keys, showing and closing they have in common. A derived window builds
 * its groups with the helpers here, loads its query through abre and heads its report through
 * bindEmpresa. Each showing by the program ends in FormShow, run inside guarded, and closing
 * passes through done, which closes the tables before the dialog ends.
 */
#include "JanelaDeRelatorio.h"

#include "Guarded.h"
#include "LetrasMaiusculas.h"
#include "Report.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace Kordane {

JanelaDeRelatorio::JanelaDeRelatorio(TDmDados& dm, QWidget* parent) : QDialog(parent), dm_(dm) {}

QDateEdit* JanelaDeRelatorio::campoData(QWidget* pai, const char* nome, QDate data) {
    auto* d = new QDateEdit(pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // Without a valid date the field keeps the date QDateEdit starts with; it is not left empty.
    if (data.isValid())
        d->setDate(data);
    return d;
}

void JanelaDeRelatorio::bindEmpresa(Report& report, const QString& nome) {
    dm_.tb_empresa.open();
    // The table may already be open and standing on another row, so it is moved back to the first.
    dm_.tb_empresa.first();
    report.bind(nome, dm_.tb_empresa);
}

void JanelaDeRelatorio::abre(DatasetDaJanela& dados, const QString& sql, const Db::Params& params) {
    // The old result is closed before the statement changes, and the parameters are replaced as a
    // whole, so no value of an earlier filter stays behind.
    dados.close();
    dados.setSql(sql);
    dados.params() = params;
    dados.open();
}

QGroupBox* JanelaDeRelatorio::grupoPeriodo(QDateEdit*& inicio, QDateEdit*& fim) {
    auto* periodo = new QGroupBox(QStringLiteral("Período"), this);
    auto* linha = new QHBoxLayout(periodo);
    inicio = campoData(periodo, "EdtDataIni");
    fim = campoData(periodo, "EdtDataFin");
    linha->addWidget(inicio);
    linha->addWidget(new QLabel(QStringLiteral("A"), periodo));
    linha->addWidget(fim);
    linha->addStretch(1);
    return periodo;
}

QGroupBox* JanelaDeRelatorio::grupoCodigoENome(const QString& titulo, const QString& todos, const QString& dica,
                                               const QString (&nomes)[4], CodigoENome& campos) {
    auto* grupo = new QGroupBox(titulo, this);
    auto* coluna = new QVBoxLayout(grupo);
    campos.todos = new QCheckBox(todos, grupo);
    campos.todos->setObjectName(nomes[0]);
    coluna->addWidget(campos.todos);
    auto* linha = new QHBoxLayout;
    campos.codigo = new QLineEdit(grupo);
    campos.codigo->setObjectName(nomes[1]);
    campos.codigo->setMaximumWidth(80);
    campos.consulta = new QPushButton(QStringLiteral("..."), grupo);
    campos.consulta->setObjectName(nomes[2]);
    campos.consulta->setToolTip(dica);
    campos.consulta->setFixedWidth(28);
    campos.consulta->setProperty("pequeno", true);
    campos.nome = new QLineEdit(grupo);
    campos.nome->setObjectName(nomes[3]);
    campos.nome->setReadOnly(true);
    campos.nome->setFocusPolicy(Qt::NoFocus);
    campos.nome->setValidator(new LetrasMaiusculas(campos.nome));
    campos.nome->setMinimumWidth(300);
    linha->addWidget(campos.codigo);
    linha->addWidget(campos.consulta);
    linha->addWidget(campos.nome, 1);
    coluna->addLayout(linha);
    return grupo;
}

void JanelaDeRelatorio::todosClick(const CodigoENome& campos) {
    const bool todos = campos.todos->isChecked();
    campos.codigo->clear();
    campos.nome->clear();
    // The enabling comes before the focus call below, because Qt gives no focus to a disabled
    // widget.
    for (QWidget* w : std::initializer_list<QWidget*>{campos.codigo, campos.nome, campos.consulta})
        w->setEnabled(!todos);
    if (!todos)
        campos.codigo->setFocus();
}

// Fields are found by object name among all descendants of the window; a name that matches no line
// edit is skipped without an error.
void JanelaDeRelatorio::escreveCampos(const QVector<QPair<QString, Db::Value>>& campos) {
    for (const auto& [nome, valor] : campos)
        if (auto* campo = findChild<QLineEdit*>(nome))
            campo->setText(valor.toString());
}

void JanelaDeRelatorio::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        event->accept();
        return;
    default: QDialog::keyPressEvent(event); // Esc closes
    }
}

void JanelaDeRelatorio::showEvent(QShowEvent* event) {
    // No button is pressed by Enter.
    for (QPushButton* p : findChildren<QPushButton*>()) {
        p->setAutoDefault(false);
        p->setDefault(false);
    }
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored; FormShow is not run again then.
    if (!event->spontaneous())
        guarded([&] { FormShow(); });
}

void JanelaDeRelatorio::done(int r) {
    FecharTabelas(this);
    QDialog::done(r);
}

} // namespace Kordane
