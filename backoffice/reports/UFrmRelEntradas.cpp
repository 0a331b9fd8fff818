#include "UFrmRelEntradas.h"

#include "Clock.h"
#include "Guarded.h"
#include "LetrasMaiusculas.h"
#include "Report.h"
#include "UFrmConsFornecedor.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace Kordane {

const QString TFrmRelEntradas::kNenhumEncontrado = QStringLiteral("Nenhum encontrado...");

TFrmRelEntradas::TFrmRelEntradas(TDmDados& dm, QWidget* parent) : JanelaDeRelatorio(dm, parent) {
    setObjectName(QStringLiteral("FrmRelEntradas"));
    setWindowTitle(QStringLiteral("Relatório de Entradas no Estoque"));
    Q_RelEntradas = new DatasetDaJanela(this, dm_.conexaoA);
    Q_RelEntradas->setObjectName(QStringLiteral("Q_RelEntradas"));
    Entradas = new DatasetDaJanela(this, dm_.conexaoA);
    Entradas->setObjectName(QStringLiteral("Entradas"));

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

    auto* fornecedor = new QGroupBox(QStringLiteral("Fornecedor"), this);
    auto* f = new QVBoxLayout(fornecedor);
    CheckFor = new QCheckBox(QStringLiteral("Todos os Fornecedores"), fornecedor);
    CheckFor->setObjectName(QStringLiteral("CheckFor"));
    f->addWidget(CheckFor);
    auto* linha = new QHBoxLayout;
    EdtCodFor = new QLineEdit(fornecedor);
    EdtCodFor->setObjectName(QStringLiteral("EdtCodFor"));
    EdtCodFor->setMaximumWidth(80);
    BtnConsFor = new QPushButton(QStringLiteral("..."), fornecedor);
    BtnConsFor->setObjectName(QStringLiteral("BtnConsFor"));
    BtnConsFor->setToolTip(QStringLiteral("Consultar Fornecedor"));
    BtnConsFor->setFixedWidth(28);
    EdtNomeFor = new QLineEdit(fornecedor);
    EdtNomeFor->setObjectName(QStringLiteral("EdtNomeFor"));
    EdtNomeFor->setReadOnly(true);
    EdtNomeFor->setFocusPolicy(Qt::NoFocus);
    EdtNomeFor->setValidator(new LetrasMaiusculas(EdtNomeFor));
    EdtNomeFor->setMinimumWidth(300);
    linha->addWidget(EdtCodFor);
    linha->addWidget(BtnConsFor);
    linha->addWidget(EdtNomeFor, 1);
    f->addLayout(linha);
    coluna->addWidget(fornecedor);

    auto* pagamento = new QGroupBox(QStringLiteral("Forma de Pagamento"), this);
    auto* g = new QHBoxLayout(pagamento);
    ComboBox1 = new QComboBox(pagamento);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("TODOS"), QStringLiteral("EM ABERTO"), QStringLiteral("NOTAS PAGAS")});
    ComboBox1->setCurrentIndex(ConsultasMovimento::Todos);
    g->addWidget(ComboBox1);
    g->addStretch(1);
    coluna->addWidget(pagamento);

    auto* botoes = new QHBoxLayout;
    BtnVis = new QPushButton(QStringLiteral("&Relatório de entradas"), this);
    BtnVis->setObjectName(QStringLiteral("BtnVis"));
    BitBtn1 = new QPushButton(QStringLiteral("&Itens de entradas"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BtnSair = new QPushButton(QStringLiteral("&Sair"), this);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    botoes->addStretch(1);
    for (QPushButton* b : {BtnVis, BitBtn1, BtnSair})
        botoes->addWidget(b);
    coluna->addLayout(botoes);

    connect(CheckFor, &QCheckBox::clicked, this, [this] { guarded([&] { CheckForClick(); }); });
    connect(EdtCodFor, &QLineEdit::textChanged, this, [this] { guarded([&] { EdtCodForChange(); }); });
    connect(BtnConsFor, &QPushButton::clicked, this, [this] { guarded([&] { BtnConsForClick(); }); });
    connect(BtnVis, &QPushButton::clicked, this, [this] { guarded([&] { BtnVisClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn1Click(); }); });
    connect(BtnSair, &QPushButton::clicked, this, [this] { guarded([&] { BtnSairClick(); }); });
    resize(560, 300);
}

void TFrmRelEntradas::showEvent(QShowEvent* event) {
    JanelaDeRelatorio::showEvent(event);
    if (!event->spontaneous())
        guarded([&] { FormShow(); });
}

void TFrmRelEntradas::FormShow() {
    EdtDataIni->setDate(today());
    EdtDataFin->setDate(today());
    CheckFor->setChecked(true);
    CheckForClick();
    EdtDataIni->setFocus();
}

void TFrmRelEntradas::CheckForClick() {
    const bool todos = CheckFor->isChecked();
    EdtCodFor->clear();
    EdtNomeFor->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{EdtCodFor, EdtNomeFor, BtnConsFor})
        w->setEnabled(!todos);
    if (!todos)
        EdtCodFor->setFocus();
}

void TFrmRelEntradas::EdtCodForChange() {
    Db::ResultSet r;
    try {
        r = dm_.conexaoA.select(QStringLiteral("SELECT COD_FOR, RAZAO_FOR FROM FORNECEDOR WHERE COD_FOR = :COD"),
                                {{QStringLiteral("COD"), StrToInt(Trim(EdtCodFor->text()))}});
    } catch (const EConvertError&) {
        // no supplier has such a code
    }
    EdtNomeFor->setText(r.size() == 1 ? r.rows[0][u"RAZAO_FOR"].toString() : kNenhumEncontrado);
}

void TFrmRelEntradas::BtnConsForClick() {
    TFrmConsFornecedor consulta(dm_, dm_.Q_Consulta_Fornecedor, this);
    consulta.Tag = TFrmConsFornecedor::RelatorioEntradas;
    consulta.setChamador(this);
    consulta.exec();
    consulta.hide();
}

void TFrmRelEntradas::RecebeCampos(int chamador, const CamposDaConsulta& campos) {
    if (chamador != TFrmConsFornecedor::RelatorioEntradas)
        return;
    for (const auto& [nome, valor] : campos)
        if (auto* campo = findChild<QLineEdit*>(nome))
            campo->setText(valor.toString());
}

ConsultasMovimento::FiltroEntradas TFrmRelEntradas::filtro() const {
    ConsultasMovimento::FiltroEntradas f;
    f.inicio = EdtDataIni->date();
    f.fim = EdtDataFin->date();
    f.todosFornecedores = CheckFor->isChecked();
    f.fornecedor = EdtCodFor->text();
    f.pagamento = ComboBox1->currentIndex();
    return f;
}

void TFrmRelEntradas::Visualiza(DatasetDaJanela& dados, const ConsultasMovimento::Consulta& consulta,
                                const QString& nome, const QString& modelo) {
    dados.close();
    dados.setSql(consulta.sql);
    dados.params() = consulta.params;
    dados.open();
    Report report;
    bindEmpresa(report, QStringLiteral("Empresa"));
    report.bind(nome, dados);
    report.preview(this, templateInInstallFolder(modelo));
}

void TFrmRelEntradas::BtnVisClick() {
    Visualiza(*Q_RelEntradas, ConsultasMovimento::entradas(filtro()), QStringLiteral("Entradas"),
              QStringLiteral("RelEntradas.fr3"));
}

void TFrmRelEntradas::BitBtn1Click() {
    Visualiza(*Entradas, ConsultasMovimento::itensEntradas(filtro()), QStringLiteral("ItensEntradas"),
              QStringLiteral("RelEntradasItens.fr3"));
}

void TFrmRelEntradas::BtnSairClick() { close(); }

void TFrmRelEntradas::done(int r) {
    FecharTabelas(this);
    JanelaDeRelatorio::done(r);
}

} // namespace Kordane
