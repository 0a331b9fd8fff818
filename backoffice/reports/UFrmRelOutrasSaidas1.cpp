/*
 * Previews the other goods-out documents of a period, for one client or for all. The window's
 * fields become one filter, the filter becomes two statements, and the opened datasets are bound
 * by name to the report template. The client search hands its choice back through RecebeCampos,
 * under the caller number this window gave it.
 */
#include "UFrmRelOutrasSaidas1.h"

#include "Clock.h"
#include "Guarded.h"
#include "Report.h"
#include "UFrmConsClientes01.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Kordane {

TFrmRelOutrasSaidas::TFrmRelOutrasSaidas(TDmDados& dm, QWidget* parent) : JanelaDeRelatorio(dm, parent) {
    setObjectName(QStringLiteral("FrmRelOutrasSaidas"));
    setWindowTitle(QStringLiteral("Relatório e Outras Saídas"));
    QRelOS = new DatasetDaJanela(this, dm_.conexaoA);
    QRelOS->setObjectName(QStringLiteral("QRelOS"));
    Item_Saida = new DatasetDaJanela(this, dm_.conexaoA);
    Item_Saida->setObjectName(QStringLiteral("Item_Saida"));
    Total = new DatasetDaJanela(this, dm_.conexaoA);
    Total->setObjectName(QStringLiteral("Total"));

    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(grupoPeriodo(EdtDataIni, EdtDataFin));
    // Object names in the order check box, code, search button, name; the widgets come back in
    // cliente_ and are copied to the public fields below.
    const QString nomes[4] = {QStringLiteral("CheckCliente"), QStringLiteral("EdtCodCli"), QStringLiteral("BtnConsCli"),
                              QStringLiteral("EdtNomeCli")};
    coluna->addWidget(grupoCodigoENome(QStringLiteral("Cliente"), QStringLiteral("Todos os Clientes"),
                                       QStringLiteral("Consultar Cliente"), nomes, cliente_));
    CheckCliente = cliente_.todos;
    EdtCodCli = cliente_.codigo;
    BtnConsCli = cliente_.consulta;
    EdtNomeCli = cliente_.nome;
    // setChecked does not emit clicked, so this line does not run CheckClienteClick; FormShow does
    // that.
    CheckCliente->setChecked(true);

    auto* botoes = new QHBoxLayout;
    BtnVis = new QPushButton(QStringLiteral("&Visualizar"), this);
    BtnVis->setObjectName(QStringLiteral("BtnVis"));
    BtnSair = new QPushButton(QStringLiteral("&Sair"), this);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    botoes->addStretch(1);
    botoes->addWidget(BtnVis);
    botoes->addWidget(BtnSair);
    coluna->addLayout(botoes);

    connect(CheckCliente, &QCheckBox::clicked, this, [this] { guarded([&] { CheckClienteClick(); }); });
    connect(BtnConsCli, &QPushButton::clicked, this, [this] { guarded([&] { BtnConsCliClick(); }); });
    connect(BtnVis, &QPushButton::clicked, this, [this] { guarded([&] { BtnVisClick(); }); });
    connect(BtnSair, &QPushButton::clicked, this, [this] { guarded([&] { BtnSairClick(); }); });
    resize(560, 240);
}

void TFrmRelOutrasSaidas::FormShow() {
    CheckClienteClick();
    EdtDataIni->setDate(today());
    EdtDataFin->setDate(today());
}

void TFrmRelOutrasSaidas::CheckClienteClick() { todosClick(cliente_); }

void TFrmRelOutrasSaidas::BtnConsCliClick() {
    TFrmConsClientes01 consulta(dm_, this);
    // Set before exec, because this is the number RecebeCampos compares to recognise the search.
    consulta.Tag = TFrmConsClientes01::RelatorioOutrasSaidas;
    consulta.setChamador(this);
    consulta.exec();
    consulta.hide();
}

// Takes the fields over only under the number BtnConsCliClick put in Tag; under another number
// nothing is written.
void TFrmRelOutrasSaidas::RecebeCampos(int chamador, const CamposDaConsulta& campos) {
    if (chamador == TFrmConsClientes01::RelatorioOutrasSaidas)
        escreveCampos(campos);
}

ConsultasMovimento::FiltroSaidas TFrmRelOutrasSaidas::filtro() const {
    ConsultasMovimento::FiltroSaidas f;
    f.inicio = EdtDataIni->date();
    f.fim = EdtDataFin->date();
    f.todosClientes = CheckCliente->isChecked();
    f.cliente = EdtCodCli->text();
    return f;
}

void TFrmRelOutrasSaidas::BtnVisClick() {
    // Read once, so the total and the list cannot come from different choices.
    const ConsultasMovimento::FiltroSaidas f = filtro();
    // The footer's total covers the documents listed: the period, and the client
    // when one is chosen.
    const ConsultasMovimento::Consulta total = ConsultasMovimento::totalSaidas(f), lista = ConsultasMovimento::saidas(f);
    abre(*Total, total.sql, total.params);
    abre(*QRelOS, lista.sql, lista.params);
    // The lines only when exactly one document is listed.
    Item_Saida->close();
    Item_Saida->setSql(ConsultasMovimento::sqlItensSaida());
    // QRelOS must already be open here, as its row count and first row decide the key. One
    // document passes its COD_OUTRA; none or several pass a default Db::Value. The dataset is
    // opened in either case, since the report binds it below.
    Item_Saida->param(QStringLiteral("OUTRA"),
                      QRelOS->recordCount() == 1 ? QRelOS->row(0)[u"COD_OUTRA"] : Db::Value());
    Item_Saida->open();

    Report report;
    bindEmpresa(report, QStringLiteral("Empresa"));
    report.bind(QStringLiteral("Saidas"), *QRelOS);
    report.bind(QStringLiteral("Itens"), *Item_Saida);
    report.bind(QStringLiteral("Total"), *Total);
    report.preview(this, templateInInstallFolder(QStringLiteral("RelSaidas.fr3")));
}

void TFrmRelOutrasSaidas::BtnSairClick() { close(); }

} // namespace Kordane
