/*
 * Builds the stock report window and runs its two previews from the product filter. Each button
 * turns the filter into a query, opens a dataset with it and shows a template over that dataset,
 * bound under the name "Produtos". The inventory uses a dataset of the shared data module, so
 * MostraInventario can also be called from elsewhere; the below-minimum report uses the window's
 * own Q_PRODUTO. Closing the window closes the shared product queries.
 */
#include "UFrmConsultaEstoque.h"

#include "ConsultasEstoque.h"
#include "GrupoDeOpcoes.h"
#include "Guarded.h"
#include "PainelFiltroProdutos.h"
#include "Report.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Kordane {

TFrmConsultaEstoque::TFrmConsultaEstoque(TDmDados& dm, QWidget* parent) : JanelaDeRelatorio(dm, parent)
{
    setObjectName(QStringLiteral("FrmConsultaEstoque"));
    setWindowTitle(QStringLiteral("Estoque de Produtos "));
    Q_PRODUTO = new DatasetDaJanela(this, dm.conexaoA);
    Q_PRODUTO->setObjectName(QStringLiteral("Q_PRODUTO"));
    Q_PRODUTO->setStreamed(); // the report reads it as its pages need the rows

    auto* coluna = new QVBoxLayout(this);
    Filtro = new PainelFiltroProdutos(dm, 3, this);
    coluna->addWidget(Filtro);
    auto* botoes = new QHBoxLayout();
    botoes->addStretch(1);
    BtnVis = new QPushButton(QStringLiteral("&Visualizar Invntário"), this);
    BtnVis->setObjectName(QStringLiteral("BtnVis"));
    BtnImp = new QPushButton(QStringLiteral("&Abaixo do Mínimo"), this);
    BtnImp->setObjectName(QStringLiteral("BtnImp"));
    BtnSair = new QPushButton(QStringLiteral("&Sair"), this);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    for (QPushButton* b : {BtnVis, BtnImp, BtnSair}) {
        b->setMinimumWidth(150);
        botoes->addWidget(b);
    }
    coluna->addLayout(botoes);

    connect(BtnVis, &QPushButton::clicked, this, [this] { guarded([&] { BtnVisClick(); }); });
    connect(BtnImp, &QPushButton::clicked, this, [this] { guarded([&] { BtnImpClick(); }); });
    // QDialog handles a close through reject(), which leads to done(), where the shared queries
    // are closed.
    connect(BtnSair, &QPushButton::clicked, this, &QDialog::close);
    resize(640, 330);
}

TFrmConsultaEstoque::~TFrmConsultaEstoque() = default;

// Runs at each showing, so a window shown again starts at the first option with the section panel,
// not at the last choice made.
void TFrmConsultaEstoque::showEvent(QShowEvent* event)
{
    Filtro->RDGSecaoSetorFab->setItemIndex(0);
    Filtro->Paineis->setCurrentWidget(Filtro->PanelSecao);
    JanelaDeRelatorio::showEvent(event);
}

// These datasets belong to the data module and outlive the window, so they would otherwise stay
// open after it.
void TFrmConsultaEstoque::done(int result)
{
    dm_.Q_Produtos_inventario.close();
    dm_.Q_Produtos.close();
    JanelaDeRelatorio::done(result);
}

// Without a query from the filter, or when abreProdutos answers false, no preview is shown. The
// short circuit also keeps *consulta from being read while empty.
void TFrmConsultaEstoque::BtnVisClick()
{
    const std::optional<ConsultaDeProdutos> consulta = consultaEstoque(RelatorioEstoque::Inventario, Filtro->filtro());
    if (consulta && abreProdutos(dm_.Q_Produtos_inventario, *consulta))
        MostraInventario(this, dm_);
}

// The caller must have opened Q_Produtos_inventario already; only the company table is opened here
// and put on its first row.
void MostraInventario(QWidget* janela, TDmDados& dm)
{
    dm.tb_empresa.open();
    dm.tb_empresa.first();
    Report report;
    report.bind(QStringLiteral("Produtos"), dm.Q_Produtos_inventario);
    report.bind(QStringLiteral("empresa"), dm.tb_empresa);
    report.preview(janela, templateInProgramFolder(QStringLiteral("RelProdutosInventario.fr3")), ReportExport::Pdf);
}

// Same steps as BtnVisClick, but over Q_PRODUTO and without binding the company.
void TFrmConsultaEstoque::BtnImpClick()
{
    const std::optional<ConsultaDeProdutos> consulta =
        consultaEstoque(RelatorioEstoque::AbaixoDoMinimo, Filtro->filtro());
    if (!consulta || !abreProdutos(*Q_PRODUTO, *consulta))
        return;
    Report report;
    report.bind(QStringLiteral("Produtos"), *Q_PRODUTO);
    report.preview(this, templateInProgramFolder(QStringLiteral("RelMinimo.fr3")), ReportExport::Pdf);
}

} // namespace Kordane
