/*
 * Searches other goods-out documents by code, by client and period, or by period alone, and passes
 * the picked one to its caller. ComboCons sets the mode, which modo() translates for the store;
 * ComboConsChange arranges the inputs for it, and BtnOkClick lets the store build the statement
 * and parameters from them. The rows stay in QConsOS, which the model reads for the grid, so
 * opening or closing the query is followed by MostraLista. The client's code may be typed or come
 * from a nested search, and EdtCodCliChange finds the name for both.
 */
#include "UFrmConsOutrasSaidas.h"

#include "Clock.h"
#include "GradeDaJanela.h"
#include "Guarded.h"
#include "MessageBoxes.h"
#include "ModeloDataset.h"
#include "UFrmConsClientes.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace Kordane {

TFrmConsOutrasSaidas::TFrmConsOutrasSaidas(TDmDados& dm, QWidget* parent)
    : QDialog(parent), dm_(dm), store_(dm.conexaoA) {
    setObjectName(QStringLiteral("FrmConsOutrasSaidas"));
    setWindowTitle(QStringLiteral("Consulta de Outras Saídas"));
    // Has no statement yet: BtnOkClick sets one for each search.
    QConsOS = new DatasetDaJanela(this, dm.conexaoA);
    QConsOS->setObjectName(QStringLiteral("QConsOS"));

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(8, 8, 8, 8);
    auto* topo = new QHBoxLayout();

    auto* grupoModo = new QGroupBox(QStringLiteral("Consultar por"), this);
    auto* l1 = new QHBoxLayout(grupoModo);
    ComboCons = new QComboBox(grupoModo);
    ComboCons->setObjectName(QStringLiteral("ComboCons"));
    ComboCons->addItems({QStringLiteral("CÓDIGO"), QStringLiteral("CLIENTE"), QStringLiteral("DATA")});
    // Undoes the first item that addItems selects, so the window opens with no mode and modo()
    // gives Nenhum.
    ComboCons->setCurrentIndex(-1);
    ComboCons->setMinimumWidth(120);
    l1->addWidget(ComboCons);
    topo->addWidget(grupoModo);

    GB2 = new QGroupBox(QStringLiteral("Período"), this);
    GB2->setObjectName(QStringLiteral("GB2"));
    auto* l2 = new QHBoxLayout(GB2);
    auto dataDoPeriodo = [this](const char* nome) {
        auto* d = new QDateEdit(today(), GB2);
        d->setObjectName(QString::fromLatin1(nome));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return d;
    };
    EdtDataIni = dataDoPeriodo("EdtDataIni");
    EdtDataFin = dataDoPeriodo("EdtDataFin");
    l2->addWidget(EdtDataIni);
    l2->addWidget(new QLabel(QStringLiteral("A"), GB2));
    l2->addWidget(EdtDataFin);
    topo->addWidget(GB2);

    GB3 = new QGroupBox(QStringLiteral("Consulta"), this);
    GB3->setObjectName(QStringLiteral("GB3"));
    auto* l3 = new QHBoxLayout(GB3);
    EdtCod = new QLineEdit(GB3);
    EdtCod->setObjectName(QStringLiteral("EdtCod"));
    EdtCodCli = new QLineEdit(GB3);
    EdtCodCli->setObjectName(QStringLiteral("EdtCodCli"));
    EdtCodCli->setFixedWidth(80);
    EdtNomeCli = new QLineEdit(GB3);
    EdtNomeCli->setObjectName(QStringLiteral("EdtNomeCli"));
    EdtNomeCli->setReadOnly(true);
    EdtNomeCli->setFocusPolicy(Qt::NoFocus);
    EdtNomeCli->setMinimumWidth(220);
    BtnConsCli = new QPushButton(GB3);
    BtnConsCli->setObjectName(QStringLiteral("BtnConsCli"));
    BtnConsCli->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    BtnConsCli->setToolTip(QStringLiteral("Consultar Cliente"));
    // Keeps the button out of the Tab order, and a click on it does not take the focus away from
    // the field being typed in.
    BtnConsCli->setFocusPolicy(Qt::NoFocus);
    l3->addWidget(EdtCod, 1);
    l3->addWidget(EdtCodCli);
    l3->addWidget(EdtNomeCli, 1);
    l3->addWidget(BtnConsCli);
    // Only EdtCod is left visible in the group, until ComboConsChange switches between it and the
    // client's fields.
    EdtCodCli->hide();
    EdtNomeCli->hide();
    BtnConsCli->hide();
    topo->addWidget(GB3, 1);

    BtnOk = new QPushButton(QStringLiteral("&Pesquisar"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    topo->addWidget(BtnOk, 0, Qt::AlignBottom);
    coluna->addLayout(topo);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    using F = Db::DisplayFormat;
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    // The order matters beyond the looks: MostraLista stretches column 2, which is NOME_CLI
    // counted from 0. A column put before it shifts that number.
    modelo_ = new ModeloDataset(*QConsOS,
                                {{QStringLiteral("COD_OUTRA"), QStringLiteral("COD."), F::Plain, direita},
                                 {QStringLiteral("DATA_OUTRA"), QStringLiteral("DATA"), F::Date},
                                 {QStringLiteral("NOME_CLI"), QStringLiteral("CLIENTE")},
                                 {QStringLiteral("TOTAL_OUTRA"), QStringLiteral("TOTAL"), F::Money, direita}},
                                this);
    PreparaGrade(DBGrid1, *QConsOS, modelo_, 2);
    coluna->addWidget(DBGrid1, 1);

    // Enter presses no button here.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(ComboCons, &QComboBox::currentIndexChanged, this, [this] { guarded([&] { ComboConsChange(); }); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { guarded([&] { BtnOkClick(); }); });
    connect(EdtCodCli, &QLineEdit::textChanged, this, [this] { guarded([&] { EdtCodCliChange(); }); });
    connect(BtnConsCli, &QPushButton::clicked, this, [this] { guarded([&] { BtnConsCliClick(); }); });
    CliqueDuplo::em(DBGrid1->viewport(), [this] { guarded([&] { DBGrid1DblClick(); }); });
    resize(860, 480);
}

// The grid goes first: its model reads the query, one of the children freed after.
TFrmConsOutrasSaidas::~TFrmConsOutrasSaidas() { delete DBGrid1; }

OutrasSaidasStore::Modo TFrmConsOutrasSaidas::modo() const {
    using M = OutrasSaidasStore::Modo;
    // The cases follow the order in which the constructor adds the items. Any other index, such as
    // the -1 of an empty choice, counts as no mode.
    switch (ComboCons->currentIndex()) {
    case 0: return M::Codigo;
    case 1: return M::Cliente;
    case 2: return M::Data;
    default: return M::Nenhum;
    }
}

void TFrmConsOutrasSaidas::ComboConsChange() {
    using M = OutrasSaidasStore::Modo;
    const M m = modo();
    if (m == M::Nenhum)
        return;
    const bool porCodigo = m == M::Codigo;
    // CÓDIGO leaves only this group enabled, DATA only the period, and CLIENTE both. In the DATA
    // mode the client's fields are shown but greyed.
    GB3->setEnabled(m != M::Data);
    GB2->setEnabled(!porCodigo);
    GB3->setTitle(porCodigo ? QStringLiteral("Código") : QStringLiteral("Cliente"));
    EdtCod->setVisible(porCodigo);
    for (QWidget* w : std::initializer_list<QWidget*>{EdtCodCli, EdtNomeCli, BtnConsCli})
        w->setVisible(!porCodigo);
    if (porCodigo) {
        EdtCod->clear();
        EdtCod->setFocus();
        return;
    }
    // Choosing a mode with a period starts it again at today, so dates set for an earlier search
    // are lost.
    EdtDataIni->setDate(today());
    EdtDataFin->setDate(today());
    EdtCodCli->clear();
    // Needed besides the line above: EdtCodCliChange returns at once on an empty code and would
    // leave the old name standing.
    EdtNomeCli->clear();
    if (m == M::Cliente)
        EdtCodCli->setFocus();
    else
        EdtDataIni->setFocus();
}

void TFrmConsOutrasSaidas::MostraLista() {
    // The model has to take up the query's new state first, since the widths below are measured
    // from its contents.
    modelo_->reload();
    DBGrid1->resizeColumnsToContents();
    DBGrid1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // After a close or an empty search there is no row 0 to select.
    if (QConsOS->isActive() && !QConsOS->isEmpty())
        DBGrid1->setCurrentIndex(modelo_->index(0, 0));
}

void TFrmConsOutrasSaidas::BtnOkClick() {
    if (EdtDataIni->date() > EdtDataFin->date()) {
        showMessage(QStringLiteral("A data final não pode ser menor que a data inicial"));
        EdtDataIni->setFocus();
        return;
    }
    // Empties the grid before the remaining checks, so a missing or refused code does not leave
    // the previous search on the screen.
    QConsOS->close();
    MostraLista();
    const OutrasSaidasStore::Modo m = modo();
    // Only the code mode has its empty input caught here, with a message; the other decisions
    // about the inputs are left to montaPesquisa.
    if (m == OutrasSaidasStore::Modo::Codigo && Trim(EdtCod->text()).isEmpty()) {
        showMessage(QStringLiteral("Digite o Código"));
        EdtCod->setFocus();
        return;
    }
    // The inputs are all handed over, whatever the mode, and m tells the store which kind of
    // search to build.
    const std::optional<OutrasSaidasStore::Pesquisa> p =
        OutrasSaidasStore::montaPesquisa(m, EdtCod->text(), EdtCodCli->text(), EdtDataIni->date(), EdtDataFin->date());
    if (!p)
        return; // not a whole number: nothing is listed
    QConsOS->setSql(p->sql);
    // Replaces the whole set, so a period or client from the last search cannot remain next to the
    // new statement.
    QConsOS->params() = p->params;
    QConsOS->open();
    MostraLista();
}

void TFrmConsOutrasSaidas::EdtCodCliChange() {
    const QString texto = Trim(EdtCodCli->text());
    if (texto.isEmpty())
        return;
    bool ok = false;
    const int codigo = texto.toInt(&ok);
    // The database is asked only for a text that fits an int. Both "12a" and "3000000000" fail in
    // toInt and show the same notice as a code without a client. The lookup repeats at each
    // keystroke, so typing 12 asks for client 1 on the way.
    const std::optional<QString> nome = ok ? store_.nomeCliente(codigo) : std::nullopt;
    EdtNomeCli->setText(nome ? nome->toUpper() : QStringLiteral("NÃO ENCONTRADO"));
}

void TFrmConsOutrasSaidas::BtnConsCliClick() {
    TFrmConsClientes consulta(dm_, this);
    // Set with the caller before exec(), because rows are reported while the search is open. Its
    // return value is not used.
    consulta.Tag = TFrmConsClientes::ConsultaOutrasSaidas;
    consulta.setChamador(this);
    consulta.exec();
    consulta.hide();
}

void TFrmConsOutrasSaidas::AcompanhaLinha(int, const Db::Row* linha, bool) {
    // The caller number is not tested, as the client search is the only one this window opens.
    // Setting the text fires textChanged, which fills in the name.
    if (linha)
        EdtCodCli->setText((*linha)[u"COD_CLI"].toString());
}

void TFrmConsOutrasSaidas::DBGrid1DblClick() {
    // A double-click on an empty grid neither picks a document nor closes the window.
    if (!QConsOS->isActive() || QConsOS->eof())
        return;
    const QString codigo = Trim(QConsOS->field(u"COD_OUTRA").toString());
    // Without a caller, or with another Tag, nothing is loaded and the window still closes as
    // accepted.
    if (Tag == 0 && chamador_)
        chamador_->CarregaParaAlterar(codigo);
    accept();
}

} // namespace Kordane
