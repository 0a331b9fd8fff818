/*
 * Lets the user pick a limit date for product expiry and opens the inventory report on the
 * products found. The constructor lays out the window and connects the choice and the button
 * through guarded handlers. The choice decides whether today or the entered date is the limit, and
 * the report is shown when abreProdutos returns true for the data module's Q_Produtos_inventario.
 */
#include "ProdVencimentoU.h"

#include "Clock.h"
#include "ConsultasEstoque.h"
#include "GrupoDeOpcoes.h"
#include "Guarded.h"
#include "UFrmConsultaEstoque.h"
#include "Udm.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Kordane {

TProdVencimento::TProdVencimento(TDmDados& dm, QWidget* parent) : JanelaDeRelatorio(dm, parent)
{
    setObjectName(QStringLiteral("ProdVencimento"));
    setWindowTitle(QStringLiteral("Relatórios"));
    auto* coluna = new QVBoxLayout(this);
    RDGSecaoSetorFab = new GrupoDeOpcoes(
        QString(), {QStringLiteral("Produtos já vencidos"), QStringLiteral("Produtos prox do Vencimento")}, this);
    RDGSecaoSetorFab->setObjectName(QStringLiteral("RDGSecaoSetorFab"));
    RDGSecaoSetorFab->setItemIndex(0);
    coluna->addWidget(RDGSecaoSetorFab);

    Edit1 = campoData(this, "Edit1", today());
    // The first choice is set before its signal is connected below, so RDGSecaoSetorFabClick does
    // not run for it; the field is disabled by hand to match.
    Edit1->setEnabled(false);
    auto* linha = new QHBoxLayout();
    linha->addWidget(Edit1);
    linha->addStretch(1);
    coluna->addLayout(linha);
    Label1 = new QLabel(QStringLiteral("Insira no campo acima a data de vencimento limite dos produtos que deseja "), this);
    Label2 = new QLabel(QStringLiteral("que apareçam no seu relatório."), this);
    coluna->addWidget(Label1);
    coluna->addWidget(Label2);

    BtnGerar = new QPushButton(QStringLiteral("Gerar Relatório"), this);
    BtnGerar->setObjectName(QStringLiteral("BtnGerar"));
    BtnGerar->setMinimumWidth(150);
    auto* botoes = new QHBoxLayout();
    botoes->addStretch(1);
    botoes->addWidget(BtnGerar);
    coluna->addLayout(botoes);

    connect(RDGSecaoSetorFab, &GrupoDeOpcoes::itemIndexChanged, this,
            [this] { guarded([&] { RDGSecaoSetorFabClick(); }); });
    connect(BtnGerar, &QPushButton::clicked, this, [this] { guarded([&] { BtnGerarClick(); }); });
}

void TProdVencimento::RDGSecaoSetorFabClick()
{
    Edit1->setEnabled(RDGSecaoSetorFab->itemIndex() == 1);
}

void TProdVencimento::BtnGerarClick()
{
    // The choice is read again, so a date left in the disabled field has no effect: with 31
    // December entered and the first choice selected again, the limit is today.
    const QDate limite = RDGSecaoSetorFab->itemIndex() == 1 ? Edit1->date() : today();
    if (abreProdutos(dm_.Q_Produtos_inventario, consultaVencimento(limite)))
        MostraInventario(this, dm_);
}

} // namespace Kordane
