/*
 * Builds the label dialog and turns its choices into a preview of a sheet of barcode labels. The
 * constructor lays out the product filter, the label settings and the buttons; three of those
 * buttons lead to BtnImpClick. There the filter becomes a query, the query's rows are split into
 * printable and refused products, the refused ones are reported, and the others are handed to the
 * report. The label settings are read from the controls on each click, so nothing about the sheet
 * is kept between two previews.
 */
#include "UFrmRelProdutos.h"

#include "ConsultasEstoque.h"
#include "Guarded.h"
#include "MessageBoxes.h"
#include "PainelFiltroProdutos.h"
#include "Report.h"
#include "UFrmRelCodBarras.h"
#include "Udm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Kordane {

namespace {

const QString kAvisoNome = QStringLiteral("Por favor insira o nome do produto no campo indicado!");
// Keeps the warning to a size that fits a message box; the products beyond it are only counted.
constexpr int kRecusasListadas = 15;

// The products left out of the sheet, and why.
QString textoDasRecusas(const std::vector<TFrmRelCodBarras::Recusa>& recusas, BarcodeType tipo)
{
    // One heading with the total and the type's name, a blank line, one line per product up to the
    // limit, then the count of the rest. With 18 refusals the heading says 18, 15 are listed and
    // the last line says 3 more.
    QStringList linhas;
    linhas << QStringLiteral("%1 produto(s) ficaram sem etiqueta: o código de barras não pode ser impresso como %2 "
                             "de modo que seja lido exatamente como está cadastrado.")
                  .arg(recusas.size())
                  .arg(barcodeTypeDisplayName(tipo))
           << QString();
    for (size_t i = 0; i < recusas.size() && i < kRecusasListadas; ++i) {
        const TFrmRelCodBarras::Recusa& r = recusas[i];
        // A product without a barcode gets no empty pair of brackets after its name.
        const QString barra = r.barra.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(r.barra);
        // The four texts go in through a single arg() call, which replaces all the markers in one
        // pass: a product name that itself contains "%4" is left as it is.
        linhas << QStringLiteral("%1 - %2%3: %4").arg(r.codigo, r.nome, barra, r.motivo);
    }
    // The size is unsigned, so the subtraction is made only once it is known to be larger than the
    // limit.
    if (recusas.size() > kRecusasListadas)
        linhas << QStringLiteral("... e mais %1 produto(s).").arg(recusas.size() - kRecusasListadas);
    return linhas.join(QLatin1Char('\n'));
}

} // namespace

TFrmRelProdutos::TFrmRelProdutos(TDmDados& dm, QWidget* parent) : JanelaDeRelatorio(dm, parent)
{
    setObjectName(QStringLiteral("FrmRelProdutos"));
    setWindowTitle(QStringLiteral("Impressão de Etiquetas"));
    auto* coluna = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout();
    Filtro = new PainelFiltroProdutos(dm, 2, this);
    topo->addWidget(Filtro, 1);

    GrupoEtiquetas = new QGroupBox(QStringLiteral("Etiquetas"), this);
    GrupoEtiquetas->setObjectName(QStringLiteral("GrupoEtiquetas"));
    auto* form = new QFormLayout(GrupoEtiquetas);
    cbxTipoBarras = new QComboBox(GrupoEtiquetas);
    cbxTipoBarras->setObjectName(QStringLiteral("cbxTipoBarras"));
    // The combo holds the type names themselves, because Etiquetas() turns the chosen text back
    // into a type with barcodeTypeFromName.
    cbxTipoBarras->addItems(barcodeTypeNames());
    cbxTipoBarras->setCurrentText(QStringLiteral("bcCode39Extended"));
    auto numero = [this](const char* nome, int minimo, int maximo, int valor) {
        auto* s = new QSpinBox(GrupoEtiquetas);
        s->setObjectName(QString::fromLatin1(nome));
        // The range goes before the value: a QSpinBox cuts a value to its current range, which
        // starts as 0 to 99, so the 268 of spBarras would otherwise become 99.
        s->setRange(minimo, maximo);
        s->setValue(valor);
        return s;
    };
    spColunas = numero("spColunas", 1, 10, 2);
    spLetra = numero("spLetra", 1, 50, 16);
    spBarras = numero("spBarras", 1, 1000, 268);
    cbxPosicao = new QComboBox(GrupoEtiquetas);
    cbxPosicao->setObjectName(QStringLiteral("cbxPosicao"));
    // Etiquetas() compares these very words; a text changed only here would fall through to left
    // alignment.
    cbxPosicao->addItems({QStringLiteral("DIREITA"), QStringLiteral("CENTRO"), QStringLiteral("ESQUERDA")});
    cbxPosicao->setCurrentText(QStringLiteral("ESQUERDA"));
    form->addRow(QStringLiteral("Tipo Codigo Barras"), cbxTipoBarras);
    form->addRow(QStringLiteral("Número de Colunas"), spColunas);
    form->addRow(QStringLiteral("Tamanho da Letra"), spLetra);
    form->addRow(QStringLiteral("Tamanho do Cód. Barras"), spBarras);
    form->addRow(QStringLiteral("Posição do Texto"), cbxPosicao);
    topo->addWidget(GrupoEtiquetas, 0, Qt::AlignTop);
    coluna->addLayout(topo);

    auto* botoes = new QHBoxLayout();
    botoes->addStretch(1);
    auto botao = [this, botoes](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setMinimumWidth(120);
        botoes->addWidget(b);
        return b;
    };
    BtnVis = botao("BtnVis", QStringLiteral("&Visualizar"));
    BtnImp = botao("BtnImp", QStringLiteral("&Etiquetas"));
    BitBtn1 = botao("BitBtn1", QStringLiteral("Cód. Barras"));
    BtnSair = botao("BtnSair", QStringLiteral("&Sair"));
    coluna->addLayout(botoes);

    for (QPushButton* b : {BtnVis, BtnImp, BitBtn1})
        connect(b, &QPushButton::clicked, this, [this] { guarded([&] { BtnImpClick(); }); });
    connect(BtnSair, &QPushButton::clicked, this, &QDialog::close);
    // textEdited comes only from the user's typing, not from setText, so the yellow mark goes away
    // once the user starts to fill in the name.
    connect(Filtro->edtProduto, &QLineEdit::textEdited, this, [this] { PintaNome(false); });
    resize(900, 340);
}

TFrmRelProdutos::~TFrmRelProdutos() = default;

void TFrmRelProdutos::PintaNome(bool faltando)
{
    Filtro->edtProduto->setStyleSheet(faltando ? QStringLiteral("QLineEdit { background-color: yellow; }")
                                               : QStringLiteral("QLineEdit { background-color: white; }"));
}

// Reads the controls into a sheet description. An unknown type name falls back to Code39Extended
// and any position other than the two tested means left, so a sheet always comes out.
TFrmRelCodBarras TFrmRelProdutos::Etiquetas() const
{
    TFrmRelCodBarras folha;
    folha.tipo = barcodeTypeFromName(cbxTipoBarras->currentText()).value_or(BarcodeType::Code39Extended);
    folha.colunas = spColunas->value();
    folha.tamanhoLetra = spLetra->value();
    folha.larguraBarras = spBarras->value();
    const QString posicao = cbxPosicao->currentText();
    folha.alinhamento = posicao == QLatin1String("DIREITA") ? Qt::AlignRight
                        : posicao == QLatin1String("CENTRO") ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
    return folha;
}

void TFrmRelProdutos::BtnImpClick()
{
    // No query means that the filter needs a product name and has none: the user is told, and the
    // field gets the focus and the yellow mark.
    const std::optional<ConsultaDeProdutos> consulta = consultaEtiquetas(Filtro->filtro());
    if (!consulta) {
        showMessage(kAvisoNome);
        Filtro->edtProduto->setFocus();
        PintaNome(true);
        return;
    }
    if (!abreProdutos(dm_.Q_Produtos, *consulta))
        return;
    const TFrmRelCodBarras folha = Etiquetas();
    TFrmRelCodBarras::Separacao s = folha.separa(dm_.Q_Produtos);
    // The warning comes before the test for an empty sheet, so that when every product is refused
    // the user still learns why no preview opens.
    if (!s.recusados.empty())
        showWarning(textoDasRecusas(s.recusados, folha.tipo), QStringLiteral("Etiquetas"));
    if (s.aceitos.empty())
        return;
    Report report;
    // The accepted rows are moved into the report; s.aceitos must not be read after this line.
    report.bind(QStringLiteral("Produtos"), std::move(s.aceitos));
    report.preview(this, folha.modelo(), ReportExport::Pdf);
}

} // namespace Kordane
