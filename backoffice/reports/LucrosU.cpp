/*
 * Lists the profit of the sales between two dates and keeps a running count and total while the
 * rows are still arriving. A change of the end date restarts everything: the reader stops, the
 * query closes, the sums go back to zero, the query opens again and the reader resumes. The grid,
 * the reader and the report share one query, so the reader has to be stopped before that query is
 * closed or the grid is destroyed. Printing first waits for the remaining rows.
 */
#include "LucrosU.h"

#include "Clock.h"
#include "ConsultasVendas.h"
#include "Guarded.h"
#include "MessageBoxes.h"
#include "ModeloDataset.h"
#include "NumberFormat.h"
#include "Report.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace Kordane {

TfrmLucros::TfrmLucros(TDmDados& dm, QWidget* parent) : JanelaDeRelatorio(dm, parent)
{
    setObjectName(QStringLiteral("frmLucros"));
    setWindowTitle(QStringLiteral("RELATÓRIO DE LUCROS"));
    Q_Lucros = new DatasetDaJanela(this, dm.conexaoA);
    Q_Lucros->setObjectName(QStringLiteral("Q_Lucros"));
    // A year of sales is a long list: it shows as its rows arrive.
    Q_Lucros->setStreamed();

    auto* coluna = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(QStringLiteral("Filtrar:  "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* datas = new QGridLayout(GroupBox1);
    dt1 = campoData(GroupBox1, "dt1");
    dt2 = campoData(GroupBox1, "dt2");
    datas->addWidget(new QLabel(QStringLiteral("Data Inicio"), GroupBox1), 0, 0);
    datas->addWidget(new QLabel(QStringLiteral("Data Final"), GroupBox1), 0, 1);
    datas->addWidget(dt1, 1, 0);
    datas->addWidget(dt2, 1, 1);
    datas->setColumnStretch(2, 1);
    coluna->addWidget(GroupBox1);

    using F = Db::DisplayFormat;
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    // The section number used for the stretch, here and in MostraLista, is the position in this
    // list: 1 is the client column. Inserting a column before it means changing both places.
    grade_ = new GradeDataset(this, QStringLiteral("DBGrid1"), *Q_Lucros,
                              {{QStringLiteral("COD_VENDAS"), QStringLiteral("N° Venda"), F::Plain, direita},
                               {QStringLiteral("NOME_CLI"), QStringLiteral("Cliente")},
                               {QStringLiteral("DESCRICAO"), QStringLiteral("Forma Pgto")},
                               {QStringLiteral("total"), QStringLiteral("Total"), F::Money, direita},
                               {QStringLiteral("DESCONTO"), QStringLiteral("Desconto"), F::Money, direita},
                               {QStringLiteral("TAXACARTAO"), QStringLiteral("Taxa Cartão"), F::Money, direita},
                               {QStringLiteral("SomaLucro"), QStringLiteral("Lucro"), F::Money, direita},
                               {QStringLiteral("LucroTaxa"), QStringLiteral("Lucro + Taxa"), F::Money, direita},
                               {QStringLiteral("DATA"), QStringLiteral("Data"), F::Date},
                               {QStringLiteral("NOME_VEND"), QStringLiteral("Vendedor")}});
    DBGrid1 = grade_->grade();
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    coluna->addWidget(DBGrid1, 1);
    // The reader gets MostraContagem as its callback, so the count and the total are brought up to
    // date from there as well as from MostraLista.
    leitura_ = new LeituraDaGrade(*grade_->modelo(), [this] { MostraContagem(); }, this);

    auto* base = new QHBoxLayout();
    Panel4 = new QLabel(QStringLiteral("0 VENDAS ENCONTRADAS"), this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFrameShape(QFrame::Panel);
    Panel4->setFrameShadow(QFrame::Sunken);
    Panel4->setMinimumWidth(220);
    Panel4->setAlignment(Qt::AlignCenter);
    QFont negrito = Panel4->font();
    negrito.setBold(true);
    Panel4->setFont(negrito);
    base->addWidget(Panel4);
    auto* rotulo = new QLabel(QStringLiteral("Total Lucro:"), this);
    rotulo->setFont(negrito);
    base->addWidget(rotulo);
    Label9 = new QLabel(QStringLiteral("00,00"), this);
    Label9->setObjectName(QStringLiteral("Label9"));
    QFont grande = negrito;
    grande.setPointSizeF(negrito.pointSizeF() * 1.4);
    Label9->setFont(grande);
    base->addWidget(Label9);
    base->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("  Relatório"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    BitBtn2 = new QPushButton(QStringLiteral("  Voltar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    for (QPushButton* b : {BitBtn1, BitBtn2}) {
        b->setMinimumWidth(130);
        base->addWidget(b);
    }
    coluna->addLayout(base);

    // The end date is the field that starts the query; the start date is read at that moment.
    connect(dt2, &QDateEdit::dateChanged, this, [this] { guarded([&] { dt2Change(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    resize(1000, 520);
}

// The grid goes first: its model reads the list.
TfrmLucros::~TfrmLucros()
{
    // The reader is stopped before the grid and its model are deleted, so that it does not go on
    // working with a model that is gone.
    leitura_->para();
    delete DBGrid1;
    delete grade_;
}

void TfrmLucros::showEvent(QShowEvent* event)
{
    // Only the first showing sets the dates to today; later ones keep what the user chose. The
    // signals are blocked until the end of this block, so setting dt2 does not run the query, and
    // the window opens with an empty list.
    if (!mostrado_) {
        mostrado_ = true;
        const QSignalBlocker b1(dt1), b2(dt2);
        dt1->setDate(today());
        dt2->setDate(today());
    }
    JanelaDeRelatorio::showEvent(event);
}

void TfrmLucros::dt2Change()
{
    leitura_->para();
    Q_Lucros->close();
    // The two sums are reset together: somadas_ says how many rows total_ already holds. Resetting
    // only one would skip rows of the new list or add its profit to that of the old one.
    somadas_ = 0;
    total_ = Money();
    Q_Lucros->setSql(sqlLucros());
    Q_Lucros->params() = {{QStringLiteral("INICIO"), dt1->date()}, {QStringLiteral("FIM"), dt2->date()}};
    try {
        Q_Lucros->open();
    } catch (...) {
        // After a failed open the grid and the labels are still refreshed, so they don't keep
        // showing the previous period; the exception then goes on to the caller.
        MostraLista();
        throw;
    }
    MostraLista();
    // Reading starts only after the grid has been reloaded on the newly opened query.
    leitura_->comeca();
}

Money TfrmLucros::TotalLucro() const
{
    return total_;
}

void TfrmLucros::MostraLista()
{
    grade_->reload();
    // Showing the list again resets the columns: the wide one is set again.
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    MostraContagem();
}

// The count and the total of the rows read so far (the list goes on arriving).
void TfrmLucros::MostraContagem()
{
    // A closed query counts as 0 rows, which gives "0 VENDAS ENCONTRADAS" after a failed open.
    const int linhas = Q_Lucros->isActive() ? Q_Lucros->recordCount() : 0;
    // Only rows not yet summed are added. With 200 rows already in total_ and 500 read, the loop
    // adds rows 200 to 499 and leaves somadas_ at 500, so a call without new rows adds nothing.
    // This relies on the list only growing between two resets in dt2Change.
    for (; somadas_ < linhas; ++somadas_)
        total_ += Q_Lucros->row(somadas_)[u"SomaLucro"].toMoney();
    Panel4->setText(QStringLiteral("%1 VENDAS ENCONTRADAS").arg(linhas));
    Label9->setText(QStringLiteral("R$ ") + formatMoney(total_));
}

void TfrmLucros::BitBtn1Click()
{
    if (!askYesNo(QStringLiteral("Deseja Imprimir O Relatório?"), QStringLiteral("Imprimir Relatorio"), true))
        return;
    // An inactive query is tested first: before the first change of the end date, or after a
    // failed open, there is no list to ask about.
    if (!Q_Lucros->isActive() || Q_Lucros->isEmpty()) {
        showMessage(QStringLiteral("O Relatório está vázio!"));
        return;
    }
    // The report prints the whole list: what has not arrived yet comes first.
    leitura_->terminaAgora();
    Report report;
    report.bind(QStringLiteral("Lucros"), *Q_Lucros);
    report.preview(this, templateInInstallFolder(QStringLiteral("relLucroVendas.fr3")),
                   ReportExport::Pdf | ReportExport::Csv);
}

} // namespace Kordane
