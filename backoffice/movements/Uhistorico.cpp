/*
 * Shows past sales in a window, filtered by period, client or sale number. A filter edit leads to
 * Consulta, which takes the SQL of the list and of its total from VendasStore, opens Q_Venda with
 * the first and hands the sum to MostraLista for the grid, the count and the total. A click on a
 * row stores its sale number in spCodVenda, and the receipt and delete buttons do nothing while
 * that is 0. After a delete the remembered filter runs again, so the list and total follow the
 * database.
 */
#include "Uhistorico.h"

#include "Clock.h"
#include "CrediarioStore.h"
#include "CupomRetaguarda.h"
#include "ExclusaoDeVenda.h"
#include "GradeDaJanela.h"
#include "LetrasMaiusculas.h"
#include "Guarded.h"
#include "MessageBoxes.h"
#include "ModeloDataset.h"
#include "NumberFormat.h"
#include "Report.h"
#include "UFrmConsClientes.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace Kordane {

Tfrm_Historico::Tfrm_Historico(TDmDados& dm, int codUsuario, QWidget* parent)
    : JanelaComEnter(parent), SpCod_Usuario(codUsuario), dm_(dm), store_(dm.conexaoA) {
    setObjectName(QStringLiteral("frm_Historico"));
    setWindowTitle(QStringLiteral("Historico de vendas"));
    // Made before the grid because the grid's model is built on a reference to it.
    Q_Venda = new DatasetDaJanela(this, dm.conexaoA);
    Q_Venda->setObjectName(QStringLiteral("Q_Venda"));

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(8, 8, 8, 8);

    auto* filtros = new QHBoxLayout();
    auto* periodo = new QGroupBox(QStringLiteral("Período"), this);
    auto* lp = new QHBoxLayout(periodo);
    dt1 = CampoData(periodo, "dt1");
    dt2 = CampoData(periodo, "dt2");
    lp->addWidget(dt1);
    lp->addWidget(new QLabel(QStringLiteral("até"), periodo));
    lp->addWidget(dt2);
    filtros->addWidget(periodo);

    auto* grupoCliente = new QGroupBox(QStringLiteral("Cliente"), this);
    auto* lc = new QHBoxLayout(grupoCliente);
    EdtCodcLI = new QLineEdit(grupoCliente);
    EdtCodcLI->setObjectName(QStringLiteral("EdtCodcLI"));
    EdtCodcLI->setFixedWidth(70);
    EdtNomecli = new QLineEdit(grupoCliente);
    EdtNomecli->setObjectName(QStringLiteral("EdtNomecli"));
    EdtNomecli->setReadOnly(true);
    EdtNomecli->setFocusPolicy(Qt::NoFocus);
    EdtNomecli->setMinimumWidth(220);
    BtnConsCli = BotaoConsultaCliente(grupoCliente);
    lc->addWidget(EdtCodcLI);
    lc->addWidget(EdtNomecli, 1);
    lc->addWidget(BtnConsCli);
    filtros->addWidget(grupoCliente, 1);

    auto* grupoVenda = new QGroupBox(QStringLiteral("N° Venda"), this);
    auto* lv = new QHBoxLayout(grupoVenda);
    edtVenda = new QLineEdit(grupoVenda);
    edtVenda->setObjectName(QStringLiteral("edtVenda"));
    edtVenda->setMaxLength(50);
    edtVenda->setValidator(new LetrasMaiusculas(edtVenda));
    edtVenda->setFixedWidth(100);
    lv->addWidget(edtVenda);
    filtros->addWidget(grupoVenda);
    coluna->addLayout(filtros);

    BG1 = new QTableView(this);
    BG1->setObjectName(QStringLiteral("BG1"));
    using F = Db::DisplayFormat;
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    // Each entry names a field of the history query, its heading and, where needed, a format and
    // alignment. The order counts: MostraLista stretches section 1, which is NOME_CLI here, so a
    // column put before it means changing that index too.
    modelo_ = new ModeloDataset(*Q_Venda,
                                {{QStringLiteral("cod_vendas"), QStringLiteral("N° VENDA"), F::Plain, direita},
                                 {QStringLiteral("NOME_CLI"), QStringLiteral("NOME CLIENTE")},
                                 {QStringLiteral("TAXACARTAO"), QStringLiteral("TAXA CARTÃO"), F::Money, direita},
                                 {QStringLiteral("desconto"), QStringLiteral("DESCONTO"), F::Money, direita},
                                 {QStringLiteral("total"), QStringLiteral("TOTAL"), F::Money, direita},
                                 {QStringLiteral("troco"), QStringLiteral("TROCO"), F::Money, direita},
                                 {QStringLiteral("data"), QStringLiteral("DATA"), F::Date},
                                 {QStringLiteral("descricao"), QStringLiteral("FORMA PGTO")},
                                 {QStringLiteral("NOME_VEND"), QStringLiteral("VENDEDOR")}},
                                this);
    PreparaGrade(BG1, *Q_Venda, modelo_, 1);
    coluna->addWidget(BG1, 1);

    auto* rodape = new QHBoxLayout();
    Panel5 = new QLabel(QStringLiteral("0 VENDAS ENCONTADAS"), this);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setFrameShape(QFrame::StyledPanel);
    Panel5->setMinimumWidth(220);
    Panel5->setAlignment(Qt::AlignCenter);
    lbTotal = new QLabel(QStringLiteral("0,00"), this);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    lbTotal->setFrameShape(QFrame::StyledPanel);
    lbTotal->setMinimumWidth(180);
    lbTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont grande = lbTotal->font();
    grande.setPointSize(grande.pointSize() + 4);
    grande.setBold(true);
    lbTotal->setFont(grande);
    Panel5->setFont(grande);
    auto botao = [this](const char* nome, const QString& texto, QStyle::StandardPixmap figura) {
        auto* b = new QPushButton(style()->standardIcon(figura), texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setMinimumHeight(34);
        return b;
    };
    BitBtn1 = botao("BitBtn1", QStringLiteral(" RELATÓRIO"), QStyle::SP_FileDialogDetailedView);
    BitBtn2 = botao("BitBtn2", QStringLiteral(" CUPOM 58MM/ 80MM"), QStyle::SP_FileIcon);
    BitBtn3 = botao("BitBtn3", QStringLiteral(" EXCLUIR VENDA"), QStyle::SP_TrashIcon);
    rodape->addWidget(Panel5);
    rodape->addStretch(1);
    rodape->addWidget(BitBtn1);
    rodape->addWidget(BitBtn2);
    rodape->addWidget(BitBtn3);
    rodape->addStretch(1);
    rodape->addWidget(lbTotal);
    coluna->addLayout(rodape);

    // Kept hidden from the user; BitBtn2Click passes it to ImprimeCupomHistorico when a receipt is
    // printed.
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->hide();

    SemBotaoPadrao();
    // Connected last, when the widgets the handlers use exist, so building the window runs no
    // query. Only the end date starts a query by period: a new start date counts from the next
    // such query.
    connect(dt2, &QDateEdit::dateChanged, this, [this] { guarded([&] { dt2Change(); }); });
    connect(EdtCodcLI, &QLineEdit::textChanged, this, [this] { guarded([&] { EdtCodcLIChange(); }); });
    connect(edtVenda, &QLineEdit::textChanged, this, [this] { guarded([&] { edtVendaChange(); }); });
    connect(BtnConsCli, &QPushButton::clicked, this, [this] { guarded([&] { BtnConsCliClick(); }); });
    connect(BG1, &QTableView::clicked, this, [this](const QModelIndex& i) { guarded([&] { BG1CellClick(i.row()); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn2Click(); }); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn3Click(); }); });
    resize(1000, 600);
}

// The grid goes first: its model reads the query, one of the children freed after.
Tfrm_Historico::~Tfrm_Historico() { delete BG1; }

void Tfrm_Historico::FormShow() {
    // Set in code: the list stays closed until the user changes a filter.
    const QSignalBlocker b1(dt1), b2(dt2);
    // Both ends start at today, so moving only dt2 to a later day lists from today up to that day.
    dt1->setDate(today());
    dt2->setDate(today());
}

void Tfrm_Historico::dt2Change() { Consulta(VendasStore::FiltroHistorico::Periodo); }

// Runs on each change of the text, so typing 123 looks up client 1, then 12, then 123, and lists
// the sales of each in turn.
void Tfrm_Historico::EdtCodcLIChange() {
    const QString codigo = Trim(EdtCodcLI->text());
    // An emptied code clears the name but runs no query: the list, its total and the chosen sale
    // stay as they were.
    if (codigo.isEmpty()) {
        EdtNomecli->clear();
        return;
    }
    const std::optional<Db::Row> cliente = CrediarioStore(dm_.conexaoA).cliente(codigo);
    // The name is only a hint for the user. The list is queried even when no client has the code,
    // so that the sales of the previous client do not stay under the new code.
    EdtNomecli->setText(cliente ? (*cliente)[u"NOME_CLI"].toString() : QStringLiteral("Nenhum encontrado..."));
    Consulta(VendasStore::FiltroHistorico::Cliente);
}

// As with the client code, emptying the field leaves the list shown before in place.
void Tfrm_Historico::edtVendaChange() {
    if (Trim(edtVenda->text()).isEmpty())
        return;
    Consulta(VendasStore::FiltroHistorico::Venda);
}

// Every filter comes through here. The filter is remembered so that BitBtn3Click can run it again,
// and the values are read from the fields at the time of the call, not kept with it.
void Tfrm_Historico::Consulta(VendasStore::FiltroHistorico filtro) {
    filtro_ = filtro;
    spCodVenda = 0; // a sale of the list shown before is no longer chosen
    // For the period filter this picks the text of edtVenda, which does no harm: consultaHistorico
    // reads the code only for the client and sale filters.
    const QString codigo = filtro == VendasStore::FiltroHistorico::Cliente ? EdtCodcLI->text() : edtVenda->text();
    const auto consulta = VendasStore::consultaHistorico(filtro, dt1->date(), dt2->date(), codigo);
    // Closed before the code is checked, so a code that is not a whole number leaves no old rows
    // open behind the grid; BG1CellClick then ignores clicks through its isActive test.
    Q_Venda->close();
    if (!consulta) {
        MostraLista(Money()); // not a whole number: nothing is found
        return;
    }
    Q_Venda->setSql(consulta->lista.sql);
    Q_Venda->params() = consulta->lista.params;
    Q_Venda->open();
    // The sum comes from its own query with the same condition and parameters, not from adding up
    // the rows of the grid.
    const Db::ResultSet total = dm_.conexaoA.select(consulta->total.sql, consulta->total.params);
    MostraLista(total.empty() ? Money() : total.rows[0][u"Total"].toMoney());
}

// Must run after Q_Venda was opened or closed, since the model reload and the count both read it
// as it is at that moment.
void Tfrm_Historico::MostraLista(Money total) {
    modelo_->reload();
    // The grid loses its selection and current row because Consulta has set spCodVenda to 0: a row
    // still highlighted would look chosen while the buttons did nothing.
    BG1->clearSelection();
    BG1->setCurrentIndex(QModelIndex());
    BG1->resizeColumnsToContents();
    // Set after the columns were fitted to their contents, so the client name takes the width left
    // over.
    BG1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    Panel5->setText(QString::number(Q_Venda->recordCount()) + QStringLiteral(" VENDAS ENCONTRADAS"));
    lbTotal->setText(QStringLiteral("R$ ") + formatMoney(total));
}

// setChamador comes before exec because exec returns only when the search is closed, and the rows
// have to reach AcompanhaLinha while it is open.
void Tfrm_Historico::BtnConsCliClick() {
    TFrmConsClientes consulta(dm_, this);
    consulta.setChamador(this);
    consulta.exec();
    consulta.hide();
}

// Setting the text fires textChanged, so EdtCodcLIChange fills the name and runs the list without
// a call from here. No row empties the code, which clears the name and keeps the list. The same
// code again changes nothing and fires nothing.
void Tfrm_Historico::AcompanhaLinha(int, const Db::Row* linha, bool) {
    EdtCodcLI->setText(linha ? (*linha)[u"COD_CLI"].toString() : QString());
}

// The row of the grid is used directly as the row of the query, so a sorting layer between the two
// would make this pick the wrong sale. The checks come first because the query may be closed or
// shorter than the row asked for.
void Tfrm_Historico::BG1CellClick(int linha) {
    if (!Q_Venda->isActive() || linha < 0 || linha >= Q_Venda->recordCount())
        return;
    spCodVenda = Q_Venda->row(linha)[u"cod_vendas"].toInt();
}

void Tfrm_Historico::BitBtn1Click() {
    if (!askYesNo(QStringLiteral("Deseja Imprimir O Relatório?"), QStringLiteral("Imprimir")))
        return;
    Report report;
    // The report reads the open list as it stands, under the name vendas, and runs no query of its
    // own.
    report.bind(QStringLiteral("vendas"), *Q_Venda);
    report.preview(this, templateInInstallFolder(QStringLiteral("historicoVendas.fr3")),
                   ReportExport::Pdf | ReportExport::Csv);
}

void Tfrm_Historico::BitBtn2Click() {
    if (spCodVenda == 0)
        return;
    // Copied so that the question, the lookup and the warning all speak of the same sale, whatever
    // happens to spCodVenda while the question is open.
    const qint64 venda = spCodVenda;
    if (!askYesNo(QStringLiteral("DESEJA IMPRIMIR O CUPOM REFERENTE A VENDA DE N° %1?").arg(venda),
                  QStringLiteral("Imprimir Cupom")))
        return;
    // Read again from the database rather than from the list, so a sale deleted since the list was
    // opened ends in the warning and not in a receipt.
    const std::optional<VendaDoCupom> v = store_.vendaDoCupom(venda);
    if (!v) {
        showWarning(QStringLiteral("A venda N° %1 não foi encontrada!").arg(venda));
        return;
    }
    ImprimeCupomHistorico(40, store_.empresaDoCupom(), *v, Memo1);
}

void Tfrm_Historico::BitBtn3Click() {
    if (spCodVenda == 0)
        return;
    const qint64 venda = spCodVenda;
    if (!askYesNo(QStringLiteral("Você Deseja Excluir a Venda N° %1 ?").arg(venda), QStringLiteral("Excluir venda")))
        return;
    // On false the method stops with the list and the chosen sale unchanged.
    if (!ExcluiVendaConfirmada(store_, venda))
        return;
    // The number no longer stands for a sale, so it is cleared here and does not depend on the
    // list being run again.
    spCodVenda = 0;
    if (filtro_)
        Consulta(*filtro_);
    // Shown after the new query, so the list behind the message no longer holds the sale.
    messageBoxes().show(MessageBoxes::Icon::Warning, QStringLiteral("venda excluida"),
                        QStringLiteral("A venda N° %1 foi excluida!").arg(venda));
}

} // namespace Kordane
