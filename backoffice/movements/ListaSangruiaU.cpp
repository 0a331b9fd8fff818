/*
 * Lists the withdrawals of one user over a period and previews them as a report. FormShow fills
 * the user box, BitBtn2Click turns the box and the two dates into the parameters of the Sangrias
 * query, and BitBtn1Click passes that same query to the report. Grid and report therefore share
 * one result, and the query is opened only by a search.
 */
#include "ListaSangruiaU.h"

#include "Clock.h"
#include "GradeDaJanela.h"
#include "Guarded.h"
#include "MessageBoxes.h"
#include "ModeloDataset.h"
#include "SangriasStore.h"
#include "TeclasPermitidas.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace Kordane {

TfrmListaSangria::TfrmListaSangria(TDmDados& dm, QWidget* parent) : ComFormShow<QDialog>(parent), dm_(dm) {
    setObjectName(QStringLiteral("frmListaSangria"));
    setWindowTitle(QStringLiteral("Lista de Sangria"));
    Sangrias = new DatasetDaJanela(this, dm.conexaoA, SangriasStore::kSangrias);
    Sangrias->setObjectName(QStringLiteral("Sangrias"));

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(8, 8, 8, 8);
    auto* filtros = new QGridLayout();
    // Puts the label in row 0 and its field in row 1 of the same column, and makes the field the
    // label's buddy.
    auto titulo = [this, filtros](const QString& texto, int col, QWidget* campo) {
        auto* r = new QLabel(texto, this);
        r->setBuddy(campo);
        filtros->addWidget(r, 0, col);
        filtros->addWidget(campo, 1, col);
    };
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(200);
    titulo(QStringLiteral("Usuário"), 0, ComboBox1);
    // Both dates start at today, so an untouched period runs from today to today.
    auto dataDoPeriodo = [this](const char* nome) {
        auto* d = new QDateEdit(today(), this);
        d->setObjectName(QString::fromLatin1(nome));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return d;
    };
    DateEdit1 = dataDoPeriodo("DateEdit1");
    titulo(QStringLiteral("Data Inicio"), 1, DateEdit1);
    DateEdit2 = dataDoPeriodo("DateEdit2");
    titulo(QStringLiteral("Data Final"), 2, DateEdit2);
    BitBtn2 = new QPushButton(QStringLiteral("Pesquisar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    filtros->addWidget(BitBtn2, 1, 3);
    BitBtn1 = new QPushButton(QStringLiteral("Relatório "), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    filtros->addWidget(BitBtn1, 1, 4);
    // Column 5 holds no widget; it takes the spare width and keeps the fields together on the
    // left.
    filtros->setColumnStretch(5, 1);
    coluna->addLayout(filtros);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    using F = Db::DisplayFormat;
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    // The field name serves as the column heading too, so renaming a field here also changes what
    // the user reads.
    auto campo = [](const char* nome, F formato = F::Plain, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
        return Db::GridColumn{QString::fromLatin1(nome), QString::fromLatin1(nome), formato, a};
    };
    modelo_ = new ModeloDataset(*Sangrias,
                                {campo("id", F::Plain, direita), campo("usuario"), campo("idUsuario", F::Plain, direita),
                                 campo("contaRecebida", F::Plain, direita), campo("entradas", F::Plain, direita),
                                 campo("Sangria", F::Money, direita), campo("data"), campo("data_sangria")},
                                this);
    PreparaGrade(DBGrid1, *Sangrias, modelo_, 1);
    coluna->addWidget(DBGrid1, 1);

    // Turns off the dialog's habit of pressing a button on Enter, so a search or report starts
    // only from its own button. It must follow the creation of both buttons.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(BitBtn2, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn2Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn1Click(); }); });
    resize(820, 460);
}

// The grid goes first: its model reads the query.
TfrmListaSangria::~TfrmListaSangria() { delete DBGrid1; }


// The box is cleared first, so showing the window again does not double the names.
void TfrmListaSangria::FormShow() {
    ComboBox1->clear();
    for (const Db::Row& r : dm_.conexaoA.select(SangriasStore::kUsuarios).rows)
        ComboBox1->addItem(r[u"NOME_USU"].toString());
    // QComboBox selects the first item added to an empty box. Going back to -1 makes the user
    // choose, and BitBtn2Click tests for exactly that value.
    ComboBox1->setCurrentIndex(-1);
}

void TfrmListaSangria::BitBtn2Click() {
    if (ComboBox1->currentIndex() < 0) {
        showWarning(QStringLiteral("Você deve informar um usuário!"), QStringLiteral("Aviso"));
        return;
    }
    // The query is closed before its parameters change and then opened with them; the model is
    // reloaded before its first index is used below.
    Sangrias->close();
    // The user is passed by the name shown in the box, not by a key.
    Sangrias->params() = SangriasStore::parametrosDaLista(ComboBox1->currentText(), DateEdit1->date(), DateEdit2->date());
    Sangrias->open();
    modelo_->reload();
    DBGrid1->resizeColumnsToContents();
    if (Sangrias->isEmpty())
        showWarning(QStringLiteral("Nenhuma sangria foi encontrada!"), QStringLiteral("Sangria"));
    else
        DBGrid1->setCurrentIndex(modelo_->index(0, 0));
}

void TfrmListaSangria::BitBtn1Click() {
    // Drops the binding of an earlier preview before binding again. The report takes the rows of
    // the last search: a user or date changed since then has no effect until Pesquisar is pressed.
    relatorio_.clear();
    relatorio_.bind(QStringLiteral("sangrias"), *Sangrias);
    relatorio_.preview(this, templateInInstallFolder(QStringLiteral("relSangrias.fr3")));
}

void TfrmListaSangria::keyPressEvent(QKeyEvent* event) {
    if (!EscFechaAJanela(this, event))
        QDialog::keyPressEvent(event);
}

} // namespace Kordane
