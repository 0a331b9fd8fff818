#include "UFrmRelOutrasSaidas1.h"

#include "Clock.h"
#include "Guarded.h"
#include "LetrasMaiusculas.h"
#include "Report.h"
#include "UFrmConsClientes01.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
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
    auto* periodo = new QGroupBox(QStringLiteral("Período"), this);
    auto* p = new QHBoxLayout(periodo);
    auto campoData = [periodo](const char* nome) {
        auto* d = new QDateEdit(periodo);
        d->setObjectName(QString::fromLatin1(nome));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return d;
    };
    EdtDataIni = campoData("EdtDataIni");
    EdtDataFin = campoData("EdtDataFin");
    p->addWidget(EdtDataIni);
    p->addWidget(new QLabel(QStringLiteral("A"), periodo));
    p->addWidget(EdtDataFin);
    p->addStretch(1);
    coluna->addWidget(periodo);

    auto* cliente = new QGroupBox(QStringLiteral("Cliente"), this);
    auto* c = new QVBoxLayout(cliente);
    CheckCliente = new QCheckBox(QStringLiteral("Todos os Clientes"), cliente);
    CheckCliente->setObjectName(QStringLiteral("CheckCliente"));
    CheckCliente->setChecked(true);
    c->addWidget(CheckCliente);
    auto* linha = new QHBoxLayout;
    EdtCodCli = new QLineEdit(cliente);
    EdtCodCli->setObjectName(QStringLiteral("EdtCodCli"));
    EdtCodCli->setMaximumWidth(80);
    BtnConsCli = new QPushButton(QStringLiteral("..."), cliente);
    BtnConsCli->setObjectName(QStringLiteral("BtnConsCli"));
    BtnConsCli->setToolTip(QStringLiteral("Consultar Cliente"));
    BtnConsCli->setFixedWidth(28);
    EdtNomeCli = new QLineEdit(cliente);
    EdtNomeCli->setObjectName(QStringLiteral("EdtNomeCli"));
    EdtNomeCli->setReadOnly(true);
    EdtNomeCli->setFocusPolicy(Qt::NoFocus);
    EdtNomeCli->setValidator(new LetrasMaiusculas(EdtNomeCli));
    EdtNomeCli->setMinimumWidth(300);
    linha->addWidget(EdtCodCli);
    linha->addWidget(BtnConsCli);
    linha->addWidget(EdtNomeCli, 1);
    c->addLayout(linha);
    coluna->addWidget(cliente);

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

void TFrmRelOutrasSaidas::showEvent(QShowEvent* event) {
    JanelaDeRelatorio::showEvent(event);
    if (!event->spontaneous())
        guarded([&] { FormShow(); });
}

void TFrmRelOutrasSaidas::FormShow() {
    CheckClienteClick();
    EdtDataIni->setDate(today());
    EdtDataFin->setDate(today());
}

void TFrmRelOutrasSaidas::CheckClienteClick() {
    const bool todos = CheckCliente->isChecked();
    EdtCodCli->clear();
    EdtNomeCli->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{EdtCodCli, EdtNomeCli, BtnConsCli})
        w->setEnabled(!todos);
    if (!todos)
        EdtCodCli->setFocus();
}

void TFrmRelOutrasSaidas::BtnConsCliClick() {
    TFrmConsClientes01 consulta(dm_, this);
    consulta.Tag = TFrmConsClientes01::RelatorioOutrasSaidas;
    consulta.setChamador(this);
    consulta.exec();
    consulta.hide();
}

void TFrmRelOutrasSaidas::RecebeCampos(int chamador, const CamposDaConsulta& campos) {
    if (chamador != TFrmConsClientes01::RelatorioOutrasSaidas)
        return;
    for (const auto& [nome, valor] : campos)
        if (auto* campo = findChild<QLineEdit*>(nome))
            campo->setText(valor.toString());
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
    const ConsultasMovimento::FiltroSaidas f = filtro();
    auto abre = [](DatasetDaJanela& dados, const ConsultasMovimento::Consulta& consulta) {
        dados.close();
        dados.setSql(consulta.sql);
        dados.params() = consulta.params;
        dados.open();
    };
    // The footer's total covers the documents listed: the period, and the client
    // when one is chosen.
    abre(*Total, ConsultasMovimento::totalSaidas(f));
    abre(*QRelOS, ConsultasMovimento::saidas(f));
    // The lines only when exactly one document is listed.
    Item_Saida->close();
    Item_Saida->setSql(ConsultasMovimento::sqlItensSaida());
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

void TFrmRelOutrasSaidas::done(int r) {
    FecharTabelas(this);
    JanelaDeRelatorio::done(r);
}

} // namespace Kordane
