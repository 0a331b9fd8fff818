/*
 * Lets the user choose a period, a supplier and a payment state, and previews the matching stock
 * entries as documents or as their lines. The controls are read by filtro() at the moment a report
 * button is clicked; ConsultasMovimento makes the statement from that, and Visualiza opens it and
 * shows the template. The supplier's code may be typed, which looks up the name at each change, or
 * come from the search window through RecebeCampos.
 */
#include "UFrmRelEntradas.h"

#include "Clock.h"
#include "Guarded.h"
#include "Report.h"
#include "UFrmConsFornecedor.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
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
    coluna->addWidget(grupoPeriodo(EdtDataIni, EdtDataFin));
    // These object names go to the check box, the code, the search button and the name, in this
    // order.
    const QString nomes[4] = {QStringLiteral("CheckFor"), QStringLiteral("EdtCodFor"), QStringLiteral("BtnConsFor"),
                              QStringLiteral("EdtNomeFor")};
    coluna->addWidget(grupoCodigoENome(QStringLiteral("Fornecedor"), QStringLiteral("Todos os Fornecedores"),
                                       QStringLiteral("Consultar Fornecedor"), nomes, fornecedor_));
    // The public pointers are aliases of the controls held in fornecedor_, so they can be taken
    // only after grupoCodigoENome has made them.
    CheckFor = fornecedor_.todos;
    EdtCodFor = fornecedor_.codigo;
    BtnConsFor = fornecedor_.consulta;
    EdtNomeFor = fornecedor_.nome;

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
    // textChanged is also emitted when the program sets the text, so a code that was not typed
    // gets its name looked up too.
    connect(EdtCodFor, &QLineEdit::textChanged, this, [this] { guarded([&] { EdtCodForChange(); }); });
    connect(BtnConsFor, &QPushButton::clicked, this, [this] { guarded([&] { BtnConsForClick(); }); });
    connect(BtnVis, &QPushButton::clicked, this, [this] { guarded([&] { BtnVisClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn1Click(); }); });
    connect(BtnSair, &QPushButton::clicked, this, [this] { guarded([&] { BtnSairClick(); }); });
    resize(560, 300);
}

void TFrmRelEntradas::FormShow() {
    EdtDataIni->setDate(today());
    EdtDataFin->setDate(today());
    CheckFor->setChecked(true);
    // setChecked does not emit clicked, so the handler is called here to bring the supplier fields
    // in line with the box.
    CheckForClick();
    EdtDataIni->setFocus();
}

void TFrmRelEntradas::CheckForClick() { todosClick(fornecedor_); }

void TFrmRelEntradas::EdtCodForChange() {
    // Stays empty when StrToInt refuses the text, so that "abc" ends in the same way as an unknown
    // code: with kNenhumEncontrado as the name. Other errors are not caught here and go on to the
    // guarded call of the connection.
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
    // Tag and caller must be set before exec(), which returns only when the search is over. The
    // number identifies this request when the fields come back to RecebeCampos.
    consulta.Tag = TFrmConsFornecedor::RelatorioEntradas;
    consulta.setChamador(this);
    consulta.exec();
    consulta.hide();
}

void TFrmRelEntradas::RecebeCampos(int chamador, const CamposDaConsulta& campos) {
    // Fields that arrive under another caller number are ignored, so they can't overwrite the
    // supplier.
    if (chamador == TFrmConsFornecedor::RelatorioEntradas)
        escreveCampos(campos);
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
    // The dataset is opened with the new statement before it is bound, so each click shows the
    // choices of that moment. The name given to bind is the one the template knows, not the
    // dataset's object name.
    abre(dados, consulta.sql, consulta.params);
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
    // Mind the names: the member Entradas feeds the template's "ItensEntradas", while the
    // template's "Entradas" is fed by Q_RelEntradas.
    Visualiza(*Entradas, ConsultasMovimento::itensEntradas(filtro()), QStringLiteral("ItensEntradas"),
              QStringLiteral("RelEntradasItens.fr3"));
}

void TFrmRelEntradas::BtnSairClick() { close(); }

} // namespace Kordane
