/*
 * Runs the window that records goods entering the stock: a header (note, supplier, dates) and then
 * its lines. The header must be saved first, because the code it gets in EdtCodigo is what
 * CodigoNota reads and what lines, total, payment and deletion hang on; Panel3 and Panel4 are
 * enabled in turn to keep that order. Two marks decide between insert and update: Tag for the
 * header, and tagn with itemEditado_ for a line. Headers and lines are written through
 * EntradasStore at once, each by its own button, and the grid is then read again. The search
 * windows report back through CarregaParaAlterar, RecebeCampos and AcompanhaLinha.
 */
#include "UFrmOutrasEntradas.h"

#include "Clock.h"
#include "EditData.h"
#include "EditMoeda.h"
#include "EntradasStore.h"
#include "Guarded.h"
#include "MessageBoxes.h"
#include "ModeloDataset.h"
#include "NumberFormat.h"
#include "UFornecedor.h"
#include "UFrmConsFornecedor.h"
#include "UFrmConsOutrasEntradas.h"
#include "UFrmConsProduto.h"
#include "UFrmProdutos.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace Kordane {

namespace {

const QString kInformacao = QStringLiteral("Informação");
const QString kNaoEncontrado = QStringLiteral("NÃO ENCONTRADO");
const QString kErroEntrada = QStringLiteral("Erro ao dar entrada no estoque!");

// Typing stops at three characters; a code written by the supplier search (setText,
// which no validator checks) may be longer.
class TresCaracteres : public QValidator {
public:
    using QValidator::QValidator;
    // Invalid, not Intermediate, makes the line edit refuse the keystroke: "123" is accepted and a
    // fourth character never appears.
    State validate(QString& input, int&) const override { return input.size() <= 3 ? Acceptable : Invalid; }
};

// A field that does not hold what its column takes; the save shows its text.
class CampoInvalido : public std::runtime_error {
public:
    explicit CampoInvalido(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& text() const { return texto_; }

private:
    // Kept beside the base class's text so that messages with accents reach the dialog as a
    // QString, with no conversion back from bytes.
    QString texto_;
};

// The format has to match the mask given to EdtData. A date that does not exist, such as
// 31/02/2024, or a mask left blank parses as invalid and throws; displayText() is quoted because
// it shows the field as the user sees it.
QDate dataDigitada(const QLineEdit* e) {
    const QDate dia = QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
    if (!dia.isValid())
        throw CampoInvalido(QStringLiteral("'%1' não é uma data válida").arg(e->displayText()));
    return dia;
}

// An optional date edit: none when empty, the date when it holds one.
QDate dataOpcional(const EditData* e) {
    // Empty and wrong are kept apart: an empty field returns an invalid QDate, meaning no date,
    // while text that is no date throws.
    if (!e->vazia() && !e->data().isValid())
        throw CampoInvalido(QStringLiteral("'%1' não é uma data válida").arg(e->displayText()));
    return e->data();
}

} // namespace

TFrmOutrasEntradas::TFrmOutrasEntradas(TDmDados& dm, int usuario, QWidget* parent)
    : TFrmCadastro(dm, Dicas::Padrao, QStringLiteral("btFiltro"), parent), usuario_(usuario) {
    setObjectName(QStringLiteral("FrmOutrasEntradas"));
    setWindowTitle(QStringLiteral("Entradas no Estoque"));
    // Opened by btFiltroClick with the code as its parameter; it only feeds the header fields, and
    // writing goes through EntradasStore.
    tb_entradas = new DatasetDaJanela(this, dm_.conexaoA, QStringLiteral("SELECT * FROM ENTRADAS WHERE COD_OUTRA = :COD"));
    QBuscaItens = new DatasetDaJanela(this, dm_.conexaoA, EntradasStore::sqlItens());

    const std::pair<QToolButton*, QString> dicas[] = {
        {BtnNovo, QStringLiteral("Incluir Novo (F5)")},    {BtnGravar, QStringLiteral("Salvar (F6)")},
        {BtnCancelar, QStringLiteral("Cancelar (F7)")},    {BtnAlterar, QStringLiteral("Alterar (F8)")},
        {BtnExcluir, QStringLiteral("Excluir (F9)")},      {BtnConsultar, QStringLiteral("Localizar (F2)")}};
    for (const auto& [botao, dica] : dicas) {
        botao->setToolTip(dica);
        botao->setStatusTip(dica);
    }
    ToolBar1->addSeparator();
    // Takes a pointer to a member function, so each extra toolbar button is tied to its handler in
    // one call.
    auto botao = [this](const char* nome, const QString& dica, QStyle::StandardPixmap figura,
                        void (TFrmOutrasEntradas::*acao)()) {
        QToolButton* b = BotaoDaBarra(nome, dica, figura, [this, acao] { (this->*acao)(); });
        ToolBar1->addWidget(b);
        return b;
    };
    // Two buttons whose names differ by a letter: BtnFinaliza records the payment of the note,
    // while btnFinalizar ends the editing and locks the fields.
    BtnFinaliza = botao("BtnFinaliza", QStringLiteral("Realizar Baixa da Nota (F3)"), QStyle::SP_DialogApplyButton,
                        &TFrmOutrasEntradas::BtnFinalizaClick);
    btnFinalizar = botao("btnFinalizar", QStringLiteral("SALVAR REGISTRO (F4)"), QStyle::SP_DialogOkButton,
                         &TFrmOutrasEntradas::btnFinalizarClick);

    auto* coluna = new QVBoxLayout(Corpo);
    coluna->setContentsMargins(10, 8, 10, 6);
    // These two create Panel3 and Panel4, so they must run before the panels are added to the
    // layout. Header before lines also keeps the tab chain in that order.
    MontaCabecalho();
    MontaItens();
    coluna->addWidget(Panel3);
    coluna->addWidget(Panel4);

    const auto direita = Qt::AlignRight | Qt::AlignVCenter;
    itens_ = std::make_unique<GradeDataset>(
        Corpo, QStringLiteral("DBGrid1"), *QBuscaItens,
        std::vector<Db::GridColumn>{
            {QStringLiteral("ORDEM"), QStringLiteral("ORD"), Db::DisplayFormat::Plain, direita},
            {QStringLiteral("COD_PRO"), QStringLiteral("COD."), Db::DisplayFormat::Plain, direita},
            {QStringLiteral("NOME_PRO"), QStringLiteral("DESCRIÇÃO DO PRODUTO")},
            {QStringLiteral("QUANT_ITEM"), QStringLiteral("QUANT."), Db::DisplayFormat::Quantity, direita},
            {QStringLiteral("VALOR_ITEM"), QStringLiteral("VALOR"), Db::DisplayFormat::Money, direita},
            {QStringLiteral("VALOR_TOTAL_ITEM"), QStringLiteral("TOTAL"), Db::DisplayFormat::Money, direita},
            {QStringLiteral("DATA_VENCTO"), QStringLiteral("VENCIMENTO"), Db::DisplayFormat::Date}});
    DBGrid1 = itens_->grade();
    // Columns count from zero in the list above, so 2 is NOME_PRO. Moving a column means changing
    // this number.
    DBGrid1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    DBGrid1->setMinimumHeight(180);
    coluna->addWidget(DBGrid1, 1);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { guarded([&] { DBGrid1DblClick(); }); });

    auto* dica = new QLabel(QStringLiteral("Use um duplo click para alterar o produto"), SB);
    SB->addWidget(dica, 1);

    AoTeclar(EdtCodFor, [this](QKeyEvent* e) { return EdtCodForKeyDown(e); });
    resize(1000, 640);
}

void TFrmOutrasEntradas::MontaCabecalho() {
    Panel3 = new QFrame(Corpo);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(Panel3);
    g->setHorizontalSpacing(8);
    auto rotulo = [this, g](const QString& texto, int l, int c, int span = 1) {
        g->addWidget(new QLabel(texto, Panel3), l, c, 1, span);
    };
    // The object name matters beyond styling: RecebeCampos finds a field by it when a search
    // window hands over values.
    auto edit = [this](const char* nome) {
        auto* e = new QLineEdit(Panel3);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    // Without focus the field is also left out of the tab chain, so the keyboard goes only through
    // fields that can be filled.
    auto somenteLeitura = [](QLineEdit* e) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    };
    auto pequeno = [this](const char* nome, const QString& texto, const QString& dica) {
        auto* b = new QPushButton(texto, Panel3);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(dica);
        b->setAutoDefault(false);
        // The button does not take the focus when clicked, so the cursor stays in the field it
        // belongs to.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };

    // Made in the order of the tab chain.
    EdtCodigo = edit("EdtCodigo");
    somenteLeitura(EdtCodigo);
    EdtData = edit("EdtData");
    // Each 9 takes one digit and the blank is a space. The slashes stand where the format in
    // dataDigitada expects them.
    EdtData->setInputMask(QStringLiteral("99/99/9999; "));
    EdtNunNota = edit("EdtNunNota");
    EdtNunNota->setMaxLength(11);
    CbFPgto = new QComboBox(Panel3);
    CbFPgto->setObjectName(QStringLiteral("CbFPgto"));
    CbFPgto->addItems({QStringLiteral("AVISTA"), QStringLiteral("APRAZO"), QStringLiteral("BOLETO"),
                       QStringLiteral("PIX"), QStringLiteral("DEPOSITO")});
    // Starts with no choice, which BtnGravarClick refuses, so the user has to pick a form of
    // payment.
    CbFPgto->setCurrentIndex(-1);
    DtVencto = new EditData(Panel3);
    DtVencto->setObjectName(QStringLiteral("DtVencto"));
    EdtCodFor = edit("EdtCodFor");
    EdtCodFor->setValidator(new TresCaracteres(EdtCodFor));
    BtnConsFor = pequeno("BtnConsFor", QStringLiteral("..."), QStringLiteral("Consultar Fornecedor"));
    BtnAddFor = pequeno("BtnAddFor", QStringLiteral("+"), QStringLiteral("Cadastrar Fornecedor"));
    EdtNomeFor = edit("EdtNomeFor");
    somenteLeitura(EdtNomeFor);
    EdtTotal = new EditMoeda(Panel3, 2, true);
    EdtTotal->setObjectName(QStringLiteral("EdtTotal"));
    somenteLeitura(EdtTotal);
    lbStatus = new QLabel(Panel3);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    QFont negrito = lbStatus->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 4);
    lbStatus->setFont(negrito);
    lbStatus->setAlignment(Qt::AlignCenter);

    rotulo(QStringLiteral("Código"), 0, 0);
    rotulo(QStringLiteral("Data"), 0, 1);
    rotulo(QStringLiteral("Nº da Nota *"), 0, 2);
    rotulo(QStringLiteral("Forma de Pgto"), 0, 3);
    rotulo(QStringLiteral("Data de Vencto"), 0, 4);
    g->addWidget(EdtCodigo, 1, 0);
    g->addWidget(EdtData, 1, 1);
    g->addWidget(EdtNunNota, 1, 2);
    g->addWidget(CbFPgto, 1, 3);
    QWidget* vencimento = DtVencto->comCalendario(QStringLiteral("BtnCalendarioVencto"));
    g->addWidget(vencimento, 1, 4, Qt::AlignLeft);
    g->addWidget(lbStatus, 0, 5, 2, 2, Qt::AlignCenter);
    rotulo(QStringLiteral("Cod.Fornecedor *"), 2, 0);
    rotulo(QStringLiteral("Fornecedor"), 2, 1, 4);
    rotulo(QStringLiteral("Total da Nota"), 2, 5);
    auto* fornecedor = new QHBoxLayout;
    fornecedor->setSpacing(2);
    fornecedor->addWidget(EdtCodFor, 1);
    fornecedor->addWidget(BtnConsFor);
    fornecedor->addWidget(BtnAddFor);
    g->addLayout(fornecedor, 3, 0);
    g->addWidget(EdtNomeFor, 3, 1, 1, 4);
    g->addWidget(EdtTotal, 3, 5, 1, 2);
    for (QPushButton* b : {BtnConsFor, BtnAddFor}) {
        b->setFixedWidth(28);
        b->setProperty("pequeno", true);
    }
    g->setColumnStretch(4, 1);
    // Measured from eight digits in the field's own font, so the widths follow the font in use.
    const int largura = EdtCodigo->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 16;
    EdtCodigo->setMaximumWidth(largura);
    EdtCodFor->setMaximumWidth(largura);
    EdtData->setMaximumWidth(largura + 20);
    vencimento->setFixedWidth(largura + 52);

    // textChanged fires on setText too, so a code written by the search or by loading a document
    // brings the supplier's name just as typing does.
    connect(EdtCodFor, &QLineEdit::textChanged, this, [this] { guarded([&] { EdtCodForChange(); }); });
    connect(BtnConsFor, &QPushButton::clicked, this, [this] { guarded([&] { BtnConsForClick(); }); });
    connect(BtnAddFor, &QPushButton::clicked, this, [this] { guarded([&] { BtnAddForClick(); }); });
}

void TFrmOutrasEntradas::MontaItens() {
    Panel4 = new QGroupBox(QStringLiteral("Itens de Entradas no Estoque"), Corpo);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* g = new QGridLayout(Panel4);
    g->setHorizontalSpacing(8);
    auto rotulo = [this, g](const QString& texto, int l, int c, int span = 1) {
        g->addWidget(new QLabel(texto, Panel4), l, c, 1, span);
    };
    auto moeda = [this](const char* nome, int casas) {
        auto* e = new EditMoeda(Panel4, casas, true);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    auto botao = [this](const char* nome, const QString& texto, const QString& dica) {
        auto* b = new QPushButton(texto, Panel4);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(dica);
        b->setAutoDefault(false);
        return b;
    };

    // Made in the order of the tab chain.
    EdtCodProBarras = new QLineEdit(Panel4);
    EdtCodProBarras->setObjectName(QStringLiteral("EdtCodProBarras"));
    EdtCodProBarras->setMaxLength(14);
    BtnConsPro = botao("BtnConsPro", QStringLiteral("..."), QStringLiteral("Consultar Produto"));
    BtnAddPro = botao("BtnAddPro", QStringLiteral("+"), QStringLiteral("Cadastrar Produto"));
    for (QPushButton* b : {BtnConsPro, BtnAddPro}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(28);
        b->setProperty("pequeno", true);
    }
    EdtNomePro = new QLineEdit(Panel4);
    EdtNomePro->setObjectName(QStringLiteral("EdtNomePro"));
    EdtNomePro->setReadOnly(true);
    EdtNomePro->setFocusPolicy(Qt::NoFocus);
    // Quantity and unit value are typed with three decimals, and their product is shown with two.
    // BtnGravaClick rounds to the same three before it stores them.
    EdtQuant = moeda("EdtQuant", 3);
    EdtValorUnit = moeda("EdtValorUnit", 3);
    DtVenctoItem = new EditData(Panel4);
    DtVenctoItem->setObjectName(QStringLiteral("DtVenctoItem"));
    EdtAliqICMS = moeda("EdtAliqICMS", 2);
    EdtBCR = moeda("EdtBCR", 2);
    EdtAliqIPI = moeda("EdtAliqIPI", 2);
    // Each number named as its label, within what its column holds.
    const std::tuple<EditMoeda*, QString, int, int> numeros[] = {
        {EdtQuant, QStringLiteral("Quant."), 15, 3},        {EdtValorUnit, QStringLiteral("Valor Unit."), 15, 4},
        {EdtAliqICMS, QStringLiteral("ICMS(%)"), 9, 4},     {EdtBCR, QStringLiteral("Red.(%)"), 9, 4},
        {EdtAliqIPI, QStringLiteral("IPI(%)"), 9, 4}};
    // The two numbers are digits in all and digits after the decimal point: 15 and 3 leave twelve
    // before it, 9 and 4 leave five. They have to follow the columns of the table.
    for (const auto& [campo, nome, precisao, escala] : numeros) {
        campo->setNomeCampo(nome);
        campo->setColuna(precisao, escala);
    }
    EdtQuant->setQuantidade();
    // Recomputes the line's total as leaving the field does, so that EdtTotalProd keeps step with
    // the quantity when this signal changes it.
    connect(EdtQuant, &EditMoeda::leituraDesfeita, this, [this] { guarded([&] { EdtQuantExit(); }); });
    EdtTotalProd = moeda("EdtTotalProd", 2);
    EdtTotalProd->setReadOnly(true);
    EdtTotalProd->setFocusPolicy(Qt::NoFocus);
    BtnGrava = botao("BtnGrava", QStringLiteral("&Grava"), QString());
    BtnExclui = botao("BtnExclui", QStringLiteral("&Exclui"), QString());

    rotulo(QStringLiteral("Cod.Produto *"), 0, 0);
    rotulo(QStringLiteral("Descrição do Produto"), 0, 1, 3);
    rotulo(QStringLiteral("Quant."), 0, 4);
    rotulo(QStringLiteral("Valor Unit."), 0, 5);
    rotulo(QStringLiteral("Validade"), 0, 6);
    auto* produto = new QHBoxLayout;
    produto->setSpacing(2);
    produto->addWidget(EdtCodProBarras, 1);
    produto->addWidget(BtnConsPro);
    produto->addWidget(BtnAddPro);
    g->addLayout(produto, 1, 0);
    g->addWidget(EdtNomePro, 1, 1, 1, 3);
    g->addWidget(EdtQuant, 1, 4);
    g->addWidget(EdtValorUnit, 1, 5);
    g->addWidget(DtVenctoItem->comCalendario(QStringLiteral("BtnCalendarioValidade")), 1, 6);
    rotulo(QStringLiteral("ICMS(%)"), 2, 0);
    rotulo(QStringLiteral("Red.(%)"), 2, 1);
    rotulo(QStringLiteral("IPI(%)"), 2, 2);
    rotulo(QStringLiteral("Total"), 2, 4);
    g->addWidget(EdtAliqICMS, 3, 0);
    g->addWidget(EdtBCR, 3, 1);
    g->addWidget(EdtAliqIPI, 3, 2);
    g->addWidget(EdtTotalProd, 3, 4);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtnGrava);
    botoes->addWidget(BtnExclui);
    g->addLayout(botoes, 3, 5, 1, 2);
    g->setColumnStretch(3, 1);
    // Wide enough for the 14 characters that setMaxLength allows above.
    EdtCodProBarras->setMinimumWidth(EdtCodProBarras->fontMetrics().horizontalAdvance(QStringLiteral("00000000000000")) + 12);

    connect(EdtCodProBarras, &QLineEdit::textChanged, this, [this] { guarded([&] { EdtCodProBarrasChange(); }); });
    connect(BtnConsPro, &QPushButton::clicked, this, [this] { guarded([&] { BtnConsProClick(); }); });
    connect(BtnAddPro, &QPushButton::clicked, this, [this] { guarded([&] { BtnAddProClick(); }); });
    connect(BtnGrava, &QPushButton::clicked, this, [this] { guarded([&] { BtnGravaClick(); }); });
    connect(BtnExclui, &QPushButton::clicked, this, [this] { guarded([&] { BtnExcluiClick(); }); });
}

// --- states

// The documents' toolbar: a saved document leaves the search as it was.
void TFrmOutrasEntradas::Botoes(const QString& letra) {
    // The letter names the state the toolbar goes to. EdtCodPro and edtCodGrp are plain strings,
    // not widgets, so Limpaedit cannot reach them; left filled, they would tie the next line to
    // the product of the last one.
    if (LimpaNoEstado(letra)) {
        Limpaedit(this);
        EdtCodPro.clear();
        edtCodGrp.clear();
    }
    BotoesDaBarra(letra, false);
}

void TFrmOutrasEntradas::FormShow() {
    // The window opens ready for a new document. The search button is enabled afterwards, since
    // BtnNovoClick sets the whole toolbar through Botoes.
    BtnNovoClick();
    BtnConsultar->setEnabled(true);
}

void TFrmOutrasEntradas::FechaNota() {
    // Closing the datasets does not redraw the grid; the reload does, and shows it empty.
    tb_entradas->close();
    QBuscaItens->close();
    itens_->reload();
}

// Tag 0 makes the next header save an insert, and tagn "0" with no itemEditado_ makes the next
// line a new one. Panel4 stays disabled until the header is saved, since a line needs the
// document's code.
void TFrmOutrasEntradas::BtnNovoClick() {
    tagn = QStringLiteral("0");
    itemEditado_.reset();
    Tag = 0;
    FechaNota();
    DtVenctoItem->clear();
    Botoes(QStringLiteral("N"));
    EDedit(this, true);
    DBGrid1->setEnabled(true);
    lbStatus->clear();
    lbStatus->setStyleSheet(QString());
    Panel3->setEnabled(true);
    Panel4->setEnabled(false);
    // Set after Botoes, which can clear the fields and would wipe the date.
    EdtData->setText(formatDateBr(today()));
    DtVencto->clear();
    EdtData->setFocus();
}

// Only the screen is reset. A header or line already saved stays in the database, because each was
// written by its own button.
void TFrmOutrasEntradas::BtnCancelarClick() {
    Botoes(QStringLiteral("C"));
    lbStatus->clear();
    lbStatus->setStyleSheet(QString());
    Panel3->setEnabled(false);
    Panel4->setEnabled(false);
    FechaNota();
}

// Tag 1 makes BtnGravarClick update the document whose code is in EdtCodigo. Panel4 is not opened
// here; saving the header does that.
void TFrmOutrasEntradas::BtnAlterarClick() {
    Tag = 1;
    Panel3->setEnabled(true);
    Botoes(QStringLiteral("A"));
    EdtData->setFocus();
    BtnConsultar->setEnabled(true);
}

// The code shown in the read-only field is the document's identity for the whole window. No value
// means that there is no saved header, and callers must test for it before they touch lines or
// totals.
std::optional<qint64> TFrmOutrasEntradas::CodigoNota() const {
    try {
        return StrToInt(Trim(EdtCodigo->text()));
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

void TFrmOutrasEntradas::MostraTotal(Money total) { EdtTotal->setValor(total); }

// --- the header

bool TFrmOutrasEntradas::EdtCodForKeyDown(QKeyEvent* event) {
    // Enter in the supplier's code offers to save the header. True is returned for Enter whether
    // the answer is yes or no; other keys are left to their normal handling.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    if (askYesNo(QStringLiteral("Confirma a inclusão da nota de entrada"), QStringLiteral("Atenção"), true))
        BtnGravarClick();
    return true;
}

// Checks the fields one at a time, and each refusal puts the cursor in the field at fault and
// returns before anything is written. After that, Tag decides between update and insert.
void TFrmOutrasEntradas::BtnGravarClick() {
    if (Trim(EdtNunNota->text()).isEmpty()) {
        showMessage(QStringLiteral("Digite o Nª da Nota!"));
        EdtNunNota->setFocus();
        return;
    }
    if (Trim(EdtCodFor->text()).isEmpty()) {
        showMessage(QStringLiteral("Digite o Código do Fornecedor"));
        EdtCodFor->setFocus();
        return;
    }
    if (CbFPgto->currentIndex() < 0) {
        showMessage(QStringLiteral("informe a forma de pagamento"));
        CbFPgto->setFocus();
        return;
    }
    EntradasStore::Nota nota;
    try {
        nota.numeroNota = StrToInt(Trim(EdtNunNota->text()));
    } catch (const EConvertError&) {
        showMessage(QStringLiteral("O Nº da Nota deve ser um número inteiro!"));
        EdtNunNota->setFocus();
        return;
    }
    // A document of an unknown supplier would be listed by no search and no report.
    bool fornecedorExiste = false;
    try {
        nota.fornecedor = StrToInt(Trim(EdtCodFor->text()));
        fornecedorExiste = !dm_.conexaoA
                                .select(QStringLiteral("select COD_FOR from fornecedor where COD_FOR = :COD"),
                                        {{QStringLiteral("COD"), nota.fornecedor}})
                                .empty();
    } catch (const EConvertError&) {
        // Text that is not a number gets the same message as a code without a row: either way
        // there is no such supplier.
        fornecedorExiste = false;
    }
    if (!fornecedorExiste) {
        showMessage(QStringLiteral("Fornecedor não cadastrado! Verifique o Código do Fornecedor."));
        EdtCodFor->setFocus();
        return;
    }
    const bool alteracao = Tag == 1;
    // The failure's text is collected here and shown after the handlers, so database errors and
    // invalid fields share one way out.
    QString falha;
    try {
        nota.data = dataDigitada(EdtData);
        nota.vencimento = dataOpcional(DtVencto);
        nota.usuario = usuario_;
        if (alteracao) {
            const std::optional<qint64> codigo = CodigoNota();
            if (!codigo)
                throw CampoInvalido(QStringLiteral("'%1' não é um número inteiro válido").arg(EdtCodigo->text()));
            EntradasStore::alteraNota(dm_.conexaoA, *codigo, nota);
        } else {
            // An insert returns the new code. Putting it in EdtCodigo is what lets CodigoNota, and
            // so the lines, find the document.
            EdtCodigo->setText(QString::number(EntradasStore::insereNota(dm_.conexaoA, nota)));
        }
    } catch (const Db::Error& e) {
        falha = e.text();
    } catch (const CampoInvalido& e) {
        falha = e.text();
    }
    if (!falha.isEmpty()) {
        // The typed values stay on screen for another try, and the lines stay closed because the
        // header was not stored.
        Panel3->setEnabled(true);
        Panel4->setEnabled(false);
        showError(kErroEntrada + QStringLiteral("\n\n") + falha, kInformacao);
        return;
    }
    Botoes(QStringLiteral("G"));
    DBGrid1->setEnabled(true);
    // From here the header is locked and the lines are open. The focus call has to follow, since a
    // field in a disabled panel does not take the focus.
    Panel3->setEnabled(false);
    Panel4->setEnabled(true);
    EdtCodProBarras->setFocus();
    showInformation(alteracao ? QStringLiteral("Alteração no cadastro realizado com sucesso!")
                              : QStringLiteral("Cadastro realizado com sucesso!"),
                    kInformacao);
    BtnCancelar->setEnabled(true);
}

void TFrmOutrasEntradas::EdtCodForChange() {
    if (!Trim(EdtCodFor->text()).isEmpty())
        EdtNomeFor->setText(TFrmFornecedor::RazaoSocial(dm_.conexaoA, EdtCodFor->text()));
}

// --- the document

void TFrmOutrasEntradas::btFiltroClick() {
    // Drops a line still being changed: its COD_ITEM belongs to the document shown before, and the
    // next line saved would otherwise be written over it.
    tagn = QStringLiteral("0");
    itemEditado_.reset();
    const QString codigo = Trim(edtCod->text());
    if (codigo.isEmpty()) {
        tb_entradas->close();
        return;
    }
    tb_entradas->close();
    tb_entradas->param(QStringLiteral("COD"), StrToInt(codigo));
    tb_entradas->open();
    tb_entradas->first();
    const bool temNota = !tb_entradas->eof();
    // When no row has the code, the fields get empty values in place of a read past the end.
    // EdtCodigo is then blank, the list stays closed and the total is zero.
    auto campo = [&](QStringView nome) { return temNota ? tb_entradas->field(nome) : Db::Value(); };
    EdtCodigo->setText(campo(u"COD_OUTRA").toString());
    EdtData->setText(formatDateBr(campo(u"DATA_OUTRA").toDate()));
    EdtNunNota->setText(campo(u"NUMERO_NOTA_FISCAL").toString());
    EdtCodFor->setText(campo(u"COD_FOR").toString());
    const QDate vencimento = campo(u"DATA_VENCTO").toDate();
    // The date that stands for none in the column is shown as an empty field, which dataOpcional
    // reads as no date at the next save.
    DtVencto->setData(vencimento == EntradasStore::dataVazia() ? QDate() : vencimento);
    // The paid mark is read from CANCELADA, despite the column's name: a value other than zero
    // shows NOTA PAGA.
    const bool paga = temNota && campo(u"CANCELADA").toInt() != 0;
    lbStatus->setText(paga ? QStringLiteral("NOTA PAGA") : QStringLiteral("EM ABERTO"));
    // Blue and red read on white, not on the window's blue.
    lbStatus->setStyleSheet(paga ? QStringLiteral("QLabel { color: blue; background-color: white; padding: 2px 8px; }")
                                 : QStringLiteral("QLabel { color: darkred; background-color: white; padding: 2px 8px; }"));
    // Needs EdtCodigo filled above, as BuscaItens and the total below take the document from
    // there.
    BuscaItens();
    if (const std::optional<qint64> nota = CodigoNota())
        MostraTotal(EntradasStore::totalNota(dm_.conexaoA, *nota));
    else
        MostraTotal(Money());
    // Chosen from the paid mark, not from a column of its own: AVISTA for a paid note, APRAZO for
    // an open one.
    CbFPgto->setCurrentIndex(CbFPgto->findText(paga ? QStringLiteral("AVISTA") : QStringLiteral("APRAZO")));
}

void TFrmOutrasEntradas::CarregaParaAlterar(const QString& codigo) {
    // Reached from the search window while it is still open. EDedit comes first because finishing
    // a note leaves the fields with EDedit(this, false); loading precedes BtnAlterarClick, which
    // then marks the loaded document as one to be updated.
    EDedit(this, true);
    edtCod->setText(codigo);
    btFiltroClick();
    BtnAlterarClick();
}

void TFrmOutrasEntradas::BuscaItens() {
    QBuscaItens->close();
    // Without a document the dataset stays closed, and the reload below empties the grid.
    if (const std::optional<qint64> nota = CodigoNota()) {
        QBuscaItens->param(QStringLiteral("COD"), *nota);
        QBuscaItens->open();
    }
    itens_->reload();
}

void TFrmOutrasEntradas::BtnExcluirClick() {
    if (!askYesNo(QStringLiteral("Confirma a Exclusão?"), QStringLiteral("Exclusão")))
        return;
    // With no saved header there is nothing to delete and the window is simply reset. If the
    // deletion fails, the return leaves the document on screen as it was.
    if (const std::optional<qint64> nota = CodigoNota()) {
        try {
            EntradasStore::excluiNota(dm_.conexaoA, *nota);
        } catch (const Db::Error& e) {
            showError(QStringLiteral("Erro ao excluir a nota!\n\n") + e.text(), kInformacao);
            return;
        }
    }
    FechaNota();
    Panel3->setEnabled(false);
    Panel4->setEnabled(false);
    Botoes(QStringLiteral("E"));
}

void TFrmOutrasEntradas::BtnConsultarClick() {
    // Whatever is on screen is dropped before the search opens, so leaving it without a pick
    // returns to the cancelled state. A pick calls CarregaParaAlterar on this window before exec()
    // returns.
    BtnCancelarClick();
    TFrmConsOutrasEntradas consulta(dm_, this, this);
    consulta.Tag = 0;
    consulta.exec();
    consulta.hide();
}

void TFrmOutrasEntradas::BtnFinalizaClick() {
    // An empty supplier's name is taken as no document loaded. A supplier typed on an unsaved
    // header passes this test, and the missing code is then reported below.
    if (EdtNomeFor->text().isEmpty())
        return;
    if (!askYesNo(QStringLiteral("Confirma o pagamento da nota?"), QStringLiteral("confirmação")))
        return;
    try {
        const std::optional<qint64> nota = CodigoNota();
        if (!nota)
            throw CampoInvalido(QStringLiteral("'%1' não é um número inteiro válido").arg(EdtCodigo->text()));
        // False means that the note was paid before; the document then stays on screen and nothing
        // else changes.
        if (!EntradasStore::pagaNota(dm_.conexaoA, *nota, today())) {
            showWarning(QStringLiteral("Este registro já foi pago!"), QStringLiteral("aviso"));
            return;
        }
    } catch (const Db::Error& e) {
        showError(QStringLiteral("Erro ao tentar dar baixa na nota: ") + e.text());
        return;
    } catch (const CampoInvalido& e) {
        showError(QStringLiteral("Erro ao tentar dar baixa na nota: ") + e.text());
        return;
    }
    EDedit(this, false);
    DBGrid1->setEnabled(false);
    BtnCancelarClick();
}

void TFrmOutrasEntradas::btnFinalizarClick() {
    if (EdtNomeFor->text().isEmpty())
        return;
    // Nothing is written here: BtnGravarClick and BtnGravaClick store the header and the lines.
    // This locks the fields and leaves the search available for the next document.
    EDedit(this, false);
    DBGrid1->setEnabled(false);
    Panel4->setEnabled(false);
    BtnConsultar->setEnabled(true);
    showWarning(QStringLiteral("Nota salva com sucesso!"), QStringLiteral("Salvo"));
}

// --- the lines

void TFrmOutrasEntradas::EdtCodProBarrasChange() {
    // Runs for each character, so a barcode being typed shows as not found until it is complete.
    // An empty field returns at once, leaving product and values untouched.
    const QString barra = EdtCodProBarras->text();
    if (barra.isEmpty())
        return;
    // When several products share a barcode, the order makes the one with the lowest COD_PRO win
    // each time.
    const Db::ResultSet r = dm_.conexaoA.select(
        QStringLiteral("select COD_PRO, NOME_PRO, PRECO_PRAZO, COD_GRUP from produto where CODIGO_BARRA_PRO = :COD "
                       "order by COD_PRO"),
        {{QStringLiteral("COD"), barra}});
    if (r.empty()) {
        EdtNomePro->setText(kNaoEncontrado);
        edtCodGrp = QStringLiteral("0");
        // "0" marks an unknown product, and BtnGravaClick refuses to save a line with it.
        EdtCodPro = QStringLiteral("0");
        return;
    }
    const Db::Row& p = r.rows[0];
    EdtCodPro = p[u"COD_PRO"].toString();
    EdtNomePro->setText(p[u"NOME_PRO"].toString());
    edtCodGrp = p[u"COD_GRUP"].toString();
    // The product's PRECO_PRAZO is only a proposal for the unit value, which the user can type
    // over; a null price proposes zero.
    const Money custo = p[u"PRECO_PRAZO"].isNull() ? Money() : p[u"PRECO_PRAZO"].toMoney();
    EdtValorUnit->setValor(custo);
    // The line's total is its quantity times the unit value (one unit while no
    // quantity is entered yet: entering the field makes it 1).
    const Money quantidade = EdtQuant->valorOuZero();
    // With a unit value of 7.99, a quantity of 1.250 gives 9.9875, shown as 9.99; a quantity of
    // zero gives 7.99.
    EdtTotalProd->setValor((quantidade > Money() ? quantidade : Money::fromInt(1)).timesRoundedTo(custo, 2));
}

void TFrmOutrasEntradas::EdtQuantEnter() {
    EdtQuant->setValor(Money::fromInt(1));
    // Deferred to the next turn of the event loop, because the mouse press that brings the focus
    // would otherwise undo the selection. With all of it selected, typing replaces the 1.
    QTimer::singleShot(0, EdtQuant, [this] { EdtQuant->selectAll(); });
}

void TFrmOutrasEntradas::EdtQuantExit() {
    const Money quantidade = EdtQuant->valorOuZero();
    const Money valor = EdtValorUnit->valorOuZero();
    // Written back only when the field yields a number. Text that does not is left as typed, so
    // that the check in BtnGravaClick can refuse it by the field's name.
    if (EdtQuant->valor())
        EdtQuant->setValor(quantidade);
    // With no unit value yet, the total is left alone; otherwise 3 times 4.25 shows 12.75.
    if (!valor.isZero())
        EdtTotalProd->setValor(quantidade.timesRoundedTo(valor, 2));
}

void TFrmOutrasEntradas::EdtValorUnitExit() {
    const Money quantidade = EdtQuant->valorOuZero();
    const Money valor = EdtValorUnit->valorOuZero();
    if (EdtValorUnit->valor())
        EdtValorUnit->setValor(valor);
    // Unlike leaving the quantity, this writes the total for a zero unit value too, so clearing
    // the value brings the total to zero.
    EdtTotalProd->setValor(quantidade.timesRoundedTo(valor, 2));
}

// Prepares the fields for a new line, with quantity 1. The barcode is not touched; BtnGravaClick
// clears it itself.
void TFrmOutrasEntradas::LimpaItens() {
    EdtCodPro.clear();
    EdtNomePro->clear();
    edtCodGrp.clear();
    for (EditMoeda* e : {EdtValorUnit, EdtTotalProd, EdtAliqICMS, EdtBCR, EdtAliqIPI})
        e->setValor(Money());
    EdtQuant->setValor(Money::fromInt(1));
}

// Checks the line, stores it as new or over the one being changed, and shows the document's new
// total. The early returns write nothing and keep what was typed.
void TFrmOutrasEntradas::BtnGravaClick() {
    const std::optional<qint64> nota = CodigoNota();
    if (!nota)
        return; // no saved header
    if (EdtCodProBarras->text().isEmpty() || EdtCodPro.isEmpty() || EdtCodPro == QLatin1String("0")) {
        EdtCodProBarras->setFocus();
        return;
    }
    // What a field holds that cannot be stored is refused by its name.
    if (!EditMoeda::confere({EdtQuant, EdtValorUnit, EdtAliqICMS, EdtBCR, EdtAliqIPI}))
        return;
    EntradasStore::Item item;
    // Rounded before the test, so 0.0004 becomes 0.000 and is refused, and is not stored as a line
    // without quantity.
    item.quantidade = EdtQuant->valorOuZero().roundedTo(3);
    if (item.quantidade <= Money()) {
        showMessage(QStringLiteral("Digite a quantidade"));
        EdtQuant->setFocus();
        return;
    }
    item.valor = EdtValorUnit->valorOuZero().roundedTo(3);
    if (item.valor <= Money()) {
        showMessage(QStringLiteral("Digite o valor"));
        EdtValorUnit->setFocus();
        return;
    }
    // The line's total within its column (VALOR_TOTAL_ITEM), and the document's.
    const Money maiorTotal = maiorDaColuna(15, 4);
    // Fifteen digits with four decimals end at 99999999999.9999, so 100000000 units at 1000.00 are
    // refused. A product too large for Money itself throws and counts as not fitting.
    bool cabe = true;
    try {
        const Money total = item.quantidade.timesRoundedTo(item.valor, 2);
        cabe = total <= maiorTotal && EdtTotal->valorOuZero() + total <= maiorTotal;
    } catch (const std::overflow_error&) {
        cabe = false;
    }
    if (!cabe) {
        showWarning(QStringLiteral("O total do item passa do limite de %1: confira os campos Quant. e Valor Unit.")
                        .arg(mostraMaior(maiorTotal, 2)));
        EdtQuant->setFocus();
        return;
    }
    QString falha;
    try {
        item.produto = StrToInt(EdtCodPro);
        // What is stored is what the fields come to, whatever was left last.
        item.total = item.quantidade.timesRoundedTo(item.valor, 2);
        EdtTotalProd->setValor(item.total);
        // A product without a group is stored with group 0, as StrToInt is not given empty text.
        item.grupo = Trim(edtCodGrp).isEmpty() ? 0 : StrToInt(edtCodGrp);
        item.icms = EdtAliqICMS->valorOuZero();
        item.reducao = EdtBCR->valorOuZero();
        item.ipi = EdtAliqIPI->valorOuZero();
        item.validade = dataOpcional(DtVenctoItem);
        // A value here names the stored line to overwrite; none adds a new line. tagn and
        // itemEditado_ are set together in DBGrid1DblClick.
        const std::optional<qint64> sobre = tagn == QLatin1String("1") ? itemEditado_ : std::nullopt;
        const Money total = EntradasStore::gravaItem(dm_.conexaoA, *nota, item, sobre);
        // Reached only when the line was stored. If gravaItem throws, tagn and itemEditado_ keep
        // their values, so another try still changes the same line and does not add a second one.
        Botoes(QStringLiteral("G"));
        tagn = QStringLiteral("0");
        itemEditado_.reset();
        LimpaItens();
        MostraTotal(total);
    } catch (const Db::Error& e) {
        falha = e.text();
    } catch (const EConvertError& e) {
        falha = e.text();
    } catch (const CampoInvalido& e) {
        falha = e.text();
    }
    if (!falha.isEmpty())
        showError(kErroEntrada + QStringLiteral("\n\n") + falha, kInformacao);
    // Done after success and failure alike: the grid shows what the database holds and the cursor
    // waits for the next barcode. Clearing the barcode starts no look-up, as EdtCodProBarrasChange
    // returns on empty text.
    BuscaItens();
    EdtCodProBarras->clear();
    EdtNomePro->clear();
    EdtCodProBarras->setFocus();
}

void TFrmOutrasEntradas::BtnExcluiClick() {
    const std::optional<qint64> nota = CodigoNota();
    if (!nota || !QBuscaItens->isActive() || QBuscaItens->eof())
        return; // no line selected
    // The line's key is taken before the question is shown, so the answer applies to the line that
    // was current at the click.
    const qint64 item = QBuscaItens->field(u"COD_ITEM").toInt();
    if (!askYesNo(QStringLiteral("Confirma a Exclusão do Item?"), QStringLiteral("Atenção"), true))
        return;
    try {
        MostraTotal(EntradasStore::excluiItem(dm_.conexaoA, *nota, item));
    } catch (const Db::Error&) {
        showError(QStringLiteral("Erro ao Excluir o Item"));
    }
    // Runs after a failed deletion too, so the list is read again from the database in both cases.
    LimpaItens();
    BuscaItens();
}

void TFrmOutrasEntradas::DBGrid1DblClick() {
    if (!QBuscaItens->isActive() || QBuscaItens->eof())
        return;
    // Works on a copy of the row, so the look-up and the field changes below cannot alter the
    // values being read.
    const Db::Row linha = QBuscaItens->current();
    tagn = QStringLiteral("1");
    itemEditado_ = linha[u"COD_ITEM"].toInt();
    EdtCodPro = linha[u"COD_PRO"].toString();
    EdtNomePro->setText(linha[u"NOME_PRO"].toString());
    EdtCodProBarrasChange();
    // Must come after EdtCodProBarrasChange, which can write a unit value and a total from the
    // product's price; the figures stored with the line have to prevail.
    EdtQuant->setValor(linha[u"QUANT_ITEM"].toMoney());
    EdtValorUnit->setValor(linha[u"VALOR_ITEM"].toMoney());
    DtVenctoItem->setData(linha[u"DATA_VENCTO"].toDate());
    EdtAliqICMS->setValor(linha[u"ALIQ_ICMS"].toMoney());
    EdtAliqIPI->setValor(linha[u"IPI"].toMoney());
    EdtBCR->setValor(linha[u"REDUCAO_ICMS"].toMoney());
    EdtTotalProd->setValor(linha[u"VALOR_TOTAL_ITEM"].toMoney());
    // Giving the focus to EdtQuant instead would run EdtQuantEnter and replace the line's quantity
    // with 1.
    EdtCodProBarras->setFocus();
}

// --- searches and registrations

void TFrmOutrasEntradas::BtnConsForClick() {
    // Set before the search opens, so that the cursor is in this field again when the dialog
    // closes.
    EdtCodFor->setFocus();
    TFrmConsFornecedor consulta(dm_, dm_.Q_Consulta_Fornecedor, this);
    consulta.Tag = TFrmConsFornecedor::Entradas;
    consulta.setChamador(this);
    consulta.exec();
    consulta.hide();
}

// Nothing is carried back from the registration window; the code of a new supplier still has to be
// typed or searched.
void TFrmOutrasEntradas::BtnAddForClick() {
    TFrmFornecedor fornecedores(dm_, this);
    fornecedores.exec();
    fornecedores.hide();
}

void TFrmOutrasEntradas::BtnConsProClick() {
    EdtCodProBarras->setFocus();
    // QProd belongs to the data module and is shared, so a filter left by another use would hide
    // products. It is closed, cleared and opened again to start from the full list.
    dm_.QProd.close();
    dm_.QProd.clearFilter();
    dm_.QProd.open();
    TFrmConsProduto consulta(dm_, this);
    consulta.Tag = TFrmConsProduto::Entradas;
    consulta.setChamador(this);
    consulta.exec();
    consulta.hide();
}

void TFrmOutrasEntradas::BtnAddProClick() {
    TFrmProdutos produtos(dm_, this);
    produtos.exec();
    produtos.hide();
}

void TFrmOutrasEntradas::RecebeCampos(int, const CamposDaConsulta& campos) {
    for (const auto& [nome, valor] : campos) {
        // EditMoeda is tried first because it is itself a QLineEdit: the second test would match
        // it too and write plain text past setValor. A null becomes zero, and a name that matches
        // no field is skipped.
        if (auto* moeda = findChild<EditMoeda*>(nome))
            moeda->setValor(valor.isNull() ? Money() : valor.toMoney());
        else if (auto* campo = findChild<QLineEdit*>(nome))
            campo->setText(valor.toString());
    }
}

// Follows each row reported by the supplier search, whether or not it is the final choice; setting
// the code also updates the name.
void TFrmOutrasEntradas::AcompanhaLinha(int chamador, const Db::Row* linha, bool) {
    if (chamador == TFrmConsFornecedor::Entradas && linha)
        EdtCodFor->setText((*linha)[u"COD_FOR"].toString());
}

// --- keys and focus

bool TFrmOutrasEntradas::eventFilter(QObject* watched, QEvent* event) {
    const bool foco = event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
    // Entering and leaving a field within the window; a message box or a popup
    // taking the window's focus for a while is neither.
    if (foco && (watched == EdtQuant || watched == EdtValorUnit)) {
        // Without this test, the return from a message box would count as entering EdtQuant and
        // set the quantity back to 1.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            if (event->type() == QEvent::FocusIn && watched == EdtQuant)
                guarded([&] { EdtQuantEnter(); });
            else if (event->type() == QEvent::FocusOut && watched == EdtQuant)
                guarded([&] { EdtQuantExit(); });
            else if (event->type() == QEvent::FocusOut)
                guarded([&] { EdtValorUnitExit(); });
        }
    }
    // The handlers above only observe: the event still goes on to the base class, which decides
    // whether it is consumed.
    return TFrmCadastro::eventFilter(watched, event);
}

// accept() and reject() both end here, so the tables are closed whichever way the window is left.
void TFrmOutrasEntradas::done(int r) {
    FecharTabelas(this);
    QDialog::done(r);
}

} // namespace Kordane
