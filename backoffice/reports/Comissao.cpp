/*
 * Lists the sale lines of one seller with the commission on them and its total, and previews that
 * list as a report. A new code, typed or picked in the seller search, runs Lista for all time; a
 * change of the end date runs it for the period. Lista gives the list query and the total query
 * the same parameters. The list's rows keep arriving after it opens, so leitura_ is stopped before
 * Comissao is closed or the grid deleted, and started only once the grid shows the new rows.
 */
#include "Comissao.h"

#include "Clock.h"
#include "ConsultasVendas.h"
#include "EditMoeda.h"
#include "Guarded.h"
#include "ModeloDataset.h"
#include "Report.h"
#include "UFrmConsVendedor.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace Kordane {

TfrmComissao::TfrmComissao(TDmDados& dm, QWidget* parent) : JanelaDeRelatorio(dm, parent)
{
    setObjectName(QStringLiteral("frmComissao"));
    setWindowTitle(QStringLiteral("Comissão por vendedores"));
    Comissao = new DatasetDaJanela(this, dm.conexaoA);
    Comissao->setObjectName(QStringLiteral("Comissao"));
    // A seller's lines of all time are a long list: it shows as its rows arrive.
    Comissao->setStreamed();
    TotalComissao = new DatasetDaJanela(this, dm.conexaoA);
    TotalComissao->setObjectName(QStringLiteral("TotalComissao"));

    auto* coluna = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout();
    auto* vendedor = new QGridLayout();
    EdtCodcLI = new QLineEdit(this);
    EdtCodcLI->setObjectName(QStringLiteral("EdtCodcLI"));
    // At most nine digits, so the largest code typed, 999999999, still fits the 32-bit integer
    // StrToInt has to produce. Text put in by setText, as RecebeCampos does, does not pass through
    // the validator.
    EdtCodcLI->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), EdtCodcLI));
    EdtCodcLI->setFixedWidth(80);
    EdtNomecli = new QLineEdit(this);
    EdtNomecli->setObjectName(QStringLiteral("EdtNomecli"));
    EdtNomecli->setReadOnly(true);
    EdtNomecli->setMaxLength(50);
    EdtNomecli->setFocusPolicy(Qt::NoFocus);
    EdtNomecli->setMinimumWidth(300);
    BtnConsCli = new QPushButton(this);
    BtnConsCli->setObjectName(QStringLiteral("BtnConsCli"));
    BtnConsCli->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    BtnConsCli->setToolTip(QStringLiteral("Consultar Vendedor"));
    BtnConsCli->setFocusPolicy(Qt::NoFocus);
    vendedor->addWidget(new QLabel(QStringLiteral("Cod.Cliente"), this), 0, 0);
    vendedor->addWidget(new QLabel(QStringLiteral("Descrição do Vendedor"), this), 0, 1);
    vendedor->addWidget(EdtCodcLI, 1, 0);
    vendedor->addWidget(EdtNomecli, 1, 1);
    vendedor->addWidget(BtnConsCli, 1, 2);
    topo->addLayout(vendedor, 1);

    GroupBox1 = new QGroupBox(QStringLiteral("Filtrar por data"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* datas = new QHBoxLayout(GroupBox1);
    dtInicio = campoData(GroupBox1, "dtInicio");
    dtFim = campoData(GroupBox1, "dtFim");
    datas->addWidget(dtInicio);
    datas->addWidget(new QLabel(QStringLiteral("a"), GroupBox1));
    datas->addWidget(dtFim);
    topo->addWidget(GroupBox1);
    coluna->addLayout(topo);

    GroupBox2 = new QGroupBox(QStringLiteral("Lista de Vendas Realizadas"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* lista = new QVBoxLayout(GroupBox2);
    using F = Db::DisplayFormat;
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    grade_ = new GradeDataset(GroupBox2, QStringLiteral("DBGrid1"), *Comissao,
                              {{QStringLiteral("COD_VENDA"), QStringLiteral("Cód venda"), F::Plain, direita},
                               {QStringLiteral("DataVenda"), QStringLiteral("Data Venda")},
                               {QStringLiteral("cod_pro"), QStringLiteral("Cod Produto"), F::Plain, direita},
                               {QStringLiteral("NOME_PRO"), QStringLiteral("Descrição")},
                               {QStringLiteral("VALOR_ITEM"), QStringLiteral("Preço Prod"), F::Money, direita},
                               {QStringLiteral("QUANT_ITEM"), QStringLiteral("Qtde Prod"), F::Quantity, direita},
                               {QStringLiteral("COMISSAO_VEND"), QStringLiteral("Comissão %"), F::Money, direita},
                               {QStringLiteral("TotalComissao"), QStringLiteral("Comissão R$"), F::Money, direita}});
    DBGrid1 = grade_->grade();
    // Column 3, counting from 0, is NOME_PRO. MostraLista sets the same index, so a column added
    // before it changes both places.
    DBGrid1->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    lista->addWidget(DBGrid1);
    leitura_ = new LeituraDaGrade(*grade_->modelo(), {}, this);
    coluna->addWidget(GroupBox2, 1);

    auto* base = new QHBoxLayout();
    GroupBox3 = new QGroupBox(QStringLiteral("Total em Aberto"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    auto* total = new QHBoxLayout(GroupBox3);
    EdtTotal = new EditMoeda(GroupBox3, 2, true);
    EdtTotal->setObjectName(QStringLiteral("EdtTotal"));
    EdtTotal->setReadOnly(true);
    EdtTotal->setFocusPolicy(Qt::NoFocus);
    total->addWidget(EdtTotal);
    base->addWidget(GroupBox3);
    base->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral(" Relatório"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    BitBtn1->setMinimumWidth(130);
    base->addWidget(BitBtn1, 0, Qt::AlignBottom);
    coluna->addLayout(base);

    // Connected after the widgets are built, so nothing set above runs a handler. textChanged also
    // fires for setText, which is how a seller picked in the search window gets listed.
    connect(EdtCodcLI, &QLineEdit::textChanged, this, [this] { guarded([&] { EdtCodcLIChange(); }); });
    connect(BtnConsCli, &QPushButton::clicked, this, [this] { guarded([&] { BtnConsCliClick(); }); });
    connect(dtFim, &QDateEdit::dateChanged, this, [this] { guarded([&] { dtFimChange(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn1Click(); }); });
    resize(900, 520);
}

// The grid goes first: its model reads the list.
TfrmComissao::~TfrmComissao()
{
    // leitura_ works on the grid's model, so it stops while that model still exists.
    leitura_->para();
    delete DBGrid1;
    delete grade_;
}

void TfrmComissao::showEvent(QShowEvent* event)
{
    if (!mostrado_) {
        // Later shows keep the dates the user left.
        mostrado_ = true;
        // The period offered: this month up to today. It applies once the end date
        // is changed.
        const QSignalBlocker b1(dtInicio), b2(dtFim);
        const QDate hoje = today();
        // Opened on the 17th, the window offers the 1st to the 17th. Without the blocker on dtFim,
        // setting its date would call dtFimChange and query at once if a code were already there.
        dtInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
        dtFim->setDate(hoje);
        guarded([&] {
            dm_.Q_Consulta_Vendedor.close();
            dm_.Q_Consulta_Vendedor.open();
        });
    }
    JanelaDeRelatorio::showEvent(event);
}

void TfrmComissao::done(int result)
{
    // The reading stops before its dataset closes, and the grid reloads after the closing so that
    // it does not go on showing the old rows.
    leitura_->para();
    Comissao->close();
    TotalComissao->close();
    dm_.Q_Consulta_Vendedor.close();
    grade_->reload();
    JanelaDeRelatorio::done(result);
}

void TfrmComissao::Lista(bool periodo)
{
    // Converted before anything is closed: a code that is not a whole number throws here and
    // leaves the present list as it was.
    Db::Params params{{QStringLiteral("VENDEDOR"), StrToInt(Trim(EdtCodcLI->text()))}};
    if (periodo) {
        params.set(QStringLiteral("INICIO"), dtInicio->date());
        params.set(QStringLiteral("FIM"), dtFim->date());
    }
    leitura_->para();
    Comissao->close();
    TotalComissao->close();
    // The same flag decides the SQL and the parameters: :INICIO and :FIM appear in the statements
    // only when they were set above.
    Comissao->setSql(sqlComissao(periodo));
    Comissao->params() = params;
    TotalComissao->setSql(sqlTotalComissao(periodo));
    TotalComissao->params() = params;
    try {
        Comissao->open();
        TotalComissao->open();
    } catch (...) {
        // The grid's dataset has been closed and perhaps reopened, so the grid is reloaded even on
        // failure. The exception then goes on, skipping the total and the reading of further rows.
        MostraLista();
        throw;
    }
    MostraLista();
    // The total has its own query because the list may not have all its rows yet. A line of 200.00
    // from a seller at 5 % adds 10.00 to it.
    EdtTotal->setValor(TotalComissao->field(u"TotalComissao").toMoney());
    leitura_->comeca();
}

void TfrmComissao::MostraLista()
{
    grade_->reload();
    // Showing the list again resets the columns: the wide one is set again.
    DBGrid1->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    if (Comissao->isEmpty())
        EdtTotal->setValor(Money());
}

// Runs at each change of the text: typing 125 lists sellers 1, 12 and 125 in turn, for all time
// whatever dates are shown. The name comes from the list's first row, since the query repeats
// NOME_VEND on every line, so no separate seller lookup is made.
void TfrmComissao::EdtCodcLIChange()
{
    if (Trim(EdtCodcLI->text()).isEmpty()) {
        EdtNomecli->clear();
        return;
    }
    Lista(false);
    Comissao->first();
    EdtNomecli->setText(Comissao->field(u"NOME_VEND").toString());
}

void TfrmComissao::dtFimChange()
{
    // A period that ends before it starts, or a blank code, leaves the list as it is. Equal dates
    // pass and give a single day.
    if (dtInicio->date() > dtFim->date() || Trim(EdtCodcLI->text()).isEmpty())
        return;
    Lista(true);
}

void TfrmComissao::BtnConsCliClick()
{
    TFrmConsVendedor consulta(dm_, this);
    consulta.Tag = TFrmConsVendedor::Comissao;
    consulta.setChamador(this);
    consulta.exec();
    consulta.hide();
}

// Only the code is taken from the chosen row; setting it triggers EdtCodcLIChange, which fetches
// the list and the name. Choosing the code already in the field changes no text, so nothing is
// queried again.
void TfrmComissao::RecebeCampos(int, const CamposDaConsulta& campos)
{
    for (const auto& [nome, valor] : campos)
        if (nome == QLatin1String("EdtCodcLI"))
            EdtCodcLI->setText(valor.toString());
}

void TfrmComissao::BitBtn1Click()
{
    // The report prints the whole list: what has not arrived yet comes first.
    leitura_->terminaAgora();
    dm_.tb_empresa.open();
    dm_.tb_empresa.first();
    Report report;
    // The dataset behind the grid is the one bound, so the preview covers the seller and period
    // last listed.
    report.bind(QStringLiteral("Comissao"), *Comissao);
    report.bind(QStringLiteral("Empresa"), dm_.tb_empresa);
    report.preview(this, templateInProgramFolder(QStringLiteral("RelComissao.fr3")));
}

} // namespace Kordane
