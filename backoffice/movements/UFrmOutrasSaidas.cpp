/*
 * Runs the window that records goods leaving stock for a client, as a header document with lines.
 * Control goes from the header to the lines to the payment: BtnGravarClick stores the header and
 * yields the key that the line handlers need, BtnGravaClick and BtnExcluiClick change the lines,
 * and BtnFinalizaClick registers the payment. The handlers read and check the fields, pass the
 * changes to store_, then re-read the grid. The key is kept as text in EdtCodigo; Tag selects
 * insert or update for the header, tagn with itemEditado_ for a line. A paid document refuses line
 * changes.
 */
#include "UFrmOutrasSaidas.h"

#include "Clock.h"
#include "DbError.h"
#include "EditMoeda.h"
#include "GradeDaJanela.h"
#include "Guarded.h"
#include "MessageBoxes.h"
#include "ModeloDataset.h"
#include "NumberFormat.h"
#include "UClientes.h"
#include "UFrmConsClientes.h"
#include "UFrmConsOutrasSaidas.h"
#include "UFrmConsProduto.h"
#include "UFrmProdutos.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace Kordane {

namespace {

const QString kInformacao = QStringLiteral("Informação");
const QString kSalvo = QStringLiteral("Salvo");
const QString kAviso = QStringLiteral("aviso");
// Written into the client and product name fields in place of a name, not shown as a message, so a
// failed look-up does not interrupt typing.
const QString kNaoEncontrado = QStringLiteral("NÃO ENCONTRADO");
const QString kJaPago = QStringLiteral("Este registro já foi pago!");

// A number field of the line as it reads: ',#0.000' or typed with a decimal comma,
// to three decimals; anything else counts as 0.
Money numeroDoCampo(const QString& texto) {
    // Thousands stops go before the conversion, so "1.234,5" becomes "1234,5" and reads as
    // 1234.500, while "abc" or blank text reads as zero. Zero therefore stands both for a typed 0
    // and for text that is no number; a caller that must tell them apart asks the field itself, as
    // BtnGravaClick does through EditMoeda::confere.
    QString t = Trim(texto);
    // Full stops only as the thousands groups: "1.5" is no number ("1,5" is).
    if (EditMoeda::ehAgrupado(t))
        t.remove(u'.');
    const std::optional<Money> v = parseDecimalBr(t);
    return v ? v->roundedTo(3) : Money();
}

QString tresCasas(Money v) { return formatDecimal(v, 3, true); }
QString duasCasas(Money v) { return formatDecimal(v, 2, true); }

// The document date, typed as dd/mm/yyyy; the conversion's message when it is none.
QDate leData(const QLineEdit* edit, QString* falha) {
    // The format wants all ten characters, so a date left half typed in the mask is invalid, and
    // so is an impossible one such as 31/02/2024. `falha` is written only in that case; the caller
    // tests the returned date.
    const QDate d = QDate::fromString(edit->text(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        *falha = QStringLiteral("'%1' não é uma data válida").arg(edit->displayText());
    // An invalid QDate is returned as it is, never replaced by a default day.
    return d;
}

} // namespace

// Follows the rows of a look-up this window opened.
class TFrmOutrasSaidas::Acompanha : public ChamadorDaConsulta {
public:
    explicit Acompanha(std::function<void(const Db::Row&)> linha) : linha_(std::move(linha)) {}
    // A null row means there is nothing to copy, and the window's fields keep what they held. The
    // caller number and the chosen flag are ignored: the adapter reacts the same way to a row
    // passed over and to a row picked.
    void AcompanhaLinha(int, const Db::Row* linha, bool) override {
        if (linha)
            linha_(*linha);
    }

private:
    std::function<void(const Db::Row&)> linha_;
};

TFrmOutrasSaidas::TFrmOutrasSaidas(TDmDados& dm, int codUsuario, QWidget* parent)
    : TFrmCadastro(dm, Dicas::Padrao, QStringLiteral("btFiltro"), parent), SpCod_Usuario(codUsuario),
      store_(dm.conexaoA) {
    setObjectName(QStringLiteral("FrmOutrasSaidas"));
    setWindowTitle(QStringLiteral("Outras Saídas"));

    // Created before MontaItens runs, because the grid's model is built on *QBuscaItens. Both
    // datasets stay closed here; LeItens and AbreCabecalho set their parameter and open them.
    QBuscaItens = new DatasetDaJanela(this, dm.conexaoA, OutrasSaidasStore::kItens);
    QBuscaItens->setObjectName(QStringLiteral("QBuscaItens"));
    tb_Outras_Saidas = new DatasetDaJanela(this, dm.conexaoA,
                                           QStringLiteral("SELECT * FROM OUTRAS_SAIDAS WHERE COD_OUTRA = :COD"));
    tb_Outras_Saidas->setObjectName(QStringLiteral("tb_Outras_Saidas"));

    auto botao = [this](const char* nome, const QString& dica, QStyle::StandardPixmap figura, void (TFrmOutrasSaidas::*h)()) {
        return BotaoDaBarra(nome, dica, figura, [this, h] { (this->*h)(); });
    };
    BtnFinaliza = botao("BtnFinaliza", QStringLiteral("REGISTRAR PAGAMENTO"), QStyle::SP_DialogApplyButton,
                        &TFrmOutrasSaidas::BtnFinalizaClick);
    btnFinalizar = botao("btnFinalizar", QStringLiteral("SALVAR REGISTRO (F4)"), QStyle::SP_DialogOkButton,
                         &TFrmOutrasSaidas::btnFinalizarClick);
    // Beside the search, before the hidden close button.
    QAction* sair = ToolBar1->actions().constLast();
    // Each insertion lands directly before `sair`, so the order of these calls is the order on the
    // bar: separator, payment, finish.
    ToolBar1->insertSeparator(sair);
    ToolBar1->insertWidget(sair, BtnFinaliza);
    ToolBar1->insertWidget(sair, btnFinalizar);

    auto* coluna = new QVBoxLayout(Corpo);
    coluna->setContentsMargins(8, 8, 8, 8);
    MontaCabecalho(Corpo);
    MontaItens(Corpo);
    coluna->addWidget(Panel3);
    coluna->addWidget(Panel4, 1);

    // Hidden fields that carry state from the product look-up to the save: EdtCodBarraProChange
    // writes the product and its group, BtnGravaClick reads them. "0" in EdtCodPro means the
    // barcode matched no product.
    EdtCodPro = new QLineEdit(Corpo);
    EdtCodPro->setObjectName(QStringLiteral("EdtCodPro"));
    EdtCodPro->hide();
    edtCodGrp = new QLineEdit(Corpo);
    edtCodGrp->setObjectName(QStringLiteral("edtCodGrp"));
    edtCodGrp->hide();

    // Setting the code fires EdtCodcLIChange, which looks the name up in the store; the name of
    // the row is written after it and is the one that stays.
    clientes_ = std::make_unique<Acompanha>([this](const Db::Row& linha) {
        EdtCodcLI->setText(linha[u"COD_CLI"].toString());
        EdtNomecli->setText(linha[u"NOME_CLI"].toString().toUpper());
    });
    // The barcode goes first, since its change handler fills the stock, the unit value, the group
    // and the hidden product code. The quantity then starts at 1, which agrees with the one-unit
    // total that the handler shows.
    produtos_ = std::make_unique<Acompanha>([this](const Db::Row& linha) {
        EdtCodBarraPro->setText(linha[u"CODIGO_BARRA_PRO"].toString());
        EdtNomePro->setText(linha[u"NOME_PRO"].toString());
        EdtQuant->setText(QStringLiteral("1"));
    });

    // Connected after the panels are built, so that filling them during construction starts no
    // look-up. EdtValorUnit has no change handler: a new unit value reaches the line total when
    // the field is left, when the quantity changes or at the save.
    connect(EdtCodBarraPro, &QLineEdit::textChanged, this, [this] { guarded([&] { EdtCodBarraProChange(); }); });
    connect(EdtCodcLI, &QLineEdit::textChanged, this, [this] { guarded([&] { EdtCodcLIChange(); }); });
    connect(EdtQuant, &QLineEdit::textChanged, this, [this] { guarded([&] { EdtQuantChange(); }); });
    foco_.onExit(EdtQuant, [this](QWidget*) { guarded([&] { EdtQuantExit(); }); });
    foco_.onExit(EdtValorUnit, [this](QWidget*) { guarded([&] { EdtValorUnitExit(); }); });
    foco_.onEnter(EdtQuant, [this] { guarded([&] { EdtQuantEnter(); }); });
    // Enter on a line button presses it, so that a line is entered from the keyboard.
    for (QPushButton* b : {BtnGrava, BtnExclui})
        AoTeclar(b, [b](QKeyEvent* e) {
            // Keys other than Return and Enter go on to the button's own handling, so Space and
            // Tab keep working.
            if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
                return false;
            b->click();
            return true;
        });
    AoTeclar(EdtCodcLI, [this](QKeyEvent* e) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
            return false;
        // Enter in the client code offers to save the header. The key counts as handled whatever
        // the answer, so it does not go on to the dialog, where Enter could press a default
        // button.
        if (askYesNo(QStringLiteral("Deseja confirmar a saída?"), QStringLiteral("Atenção"), true))
            BtnGravarClick();
        return true;
    });

    resize(960, 620);
}

// The body runs before the members are destroyed, while QWidget deletes its remaining children
// only after that. A client search left open until then could call an adapter already freed with
// clientes_, so these windows are deleted here by hand.
TFrmOutrasSaidas::~TFrmOutrasSaidas() {
    // The client look-ups still open follow this window's adapters: they go first.
    qDeleteAll(findChildren<TFrmConsClientes*>(Qt::FindDirectChildrenOnly));
}

// Builds the header panel on a grid: labels in row 0, fields in row 1, the state label in row 2,
// and the total box to the right across all three rows. Only the name column stretches with the
// window. The caller puts Panel3 into the window's layout.
void TFrmOutrasSaidas::MontaCabecalho(QWidget* corpo) {
    Panel3 = new QFrame(corpo);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* g = new QGridLayout(Panel3);
    g->setContentsMargins(4, 4, 4, 4);
    auto rotulo = [this, g](const QString& texto, int coluna, QWidget* campo) {
        auto* r = new QLabel(texto, Panel3);
        r->setBuddy(campo);
        g->addWidget(r, 0, coluna);
    };
    auto leitura = [this](const char* nome) {
        auto* e = new QLineEdit(Panel3);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    auto botao = [this](const char* nome, const QString& dica, QStyle::StandardPixmap figura) {
        auto* b = new QPushButton(Panel3);
        b->setObjectName(QString::fromLatin1(nome));
        b->setIcon(style()->standardIcon(figura));
        b->setToolTip(dica);
        b->setStatusTip(dica);
        // Without a focus policy a click leaves the focus in the field being typed, and Tab goes
        // from field to field without stopping on the buttons.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };

    // Read-only because the key comes from the store: BtnGravarClick writes it after an insert and
    // MostraCabecalho after a load. Blank means that no stored document is shown.
    EdtCodigo = leitura("EdtCodigo");
    EdtCodigo->setFixedWidth(90);
    EdtData = new QLineEdit(Panel3);
    EdtData->setObjectName(QStringLiteral("EdtData"));
    EdtData->setInputMask(QStringLiteral("00/00/0000"));
    EdtData->setFixedWidth(100);
    EdtCodcLI = new QLineEdit(Panel3);
    EdtCodcLI->setObjectName(QStringLiteral("EdtCodcLI"));
    // At most nine digits, so the largest typed code is 999999999, which still fits the int that
    // EdtCodcLIChange converts to.
    EdtCodcLI->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), EdtCodcLI));
    EdtCodcLI->setFixedWidth(90);
    BtnConsCli = botao("BtnConsCli", QStringLiteral("Consultar Cliente"), QStyle::SP_FileDialogContentsView);
    BtnAddCli = botao("BtnAddCli", QStringLiteral("Cadastrar Cliente"), QStyle::SP_FileDialogNewFolder);
    EdtNomecli = leitura("EdtNomecli");
    EdtNomecli->setMinimumWidth(280);

    auto* grupoTotal = new QGroupBox(QStringLiteral("TOTAL"), Panel3);
    grupoTotal->setObjectName(QStringLiteral("GroupBox1"));
    auto* dentro = new QVBoxLayout(grupoTotal);
    dentro->setContentsMargins(6, 2, 6, 4);
    EdtTotal = new EditMoeda(grupoTotal);
    EdtTotal->setObjectName(QStringLiteral("EdtTotal"));
    EdtTotal->setReadOnly(true);
    EdtTotal->setFocusPolicy(Qt::NoFocus);
    QFont grande = EdtTotal->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.6);
    grande.setBold(true);
    EdtTotal->setFont(grande);
    EdtTotal->setMinimumWidth(160);
    dentro->addWidget(EdtTotal);

    lbStatus = new QLabel(Panel3);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    QFont negrito = lbStatus->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() * 1.3);
    lbStatus->setFont(negrito);

    rotulo(QStringLiteral("Código"), 0, EdtCodigo);
    rotulo(QStringLiteral("Data"), 1, EdtData);
    rotulo(QStringLiteral("Cod.Cliente"), 2, EdtCodcLI);
    rotulo(QStringLiteral("Nome do Cliente"), 5, EdtNomecli);
    g->addWidget(EdtCodigo, 1, 0);
    g->addWidget(EdtData, 1, 1);
    g->addWidget(EdtCodcLI, 1, 2);
    g->addWidget(BtnConsCli, 1, 3);
    g->addWidget(BtnAddCli, 1, 4);
    g->addWidget(EdtNomecli, 1, 5);
    g->addWidget(lbStatus, 2, 0, 1, 6, Qt::AlignLeft);
    g->addWidget(grupoTotal, 0, 6, 3, 1, Qt::AlignRight | Qt::AlignTop);
    g->setColumnStretch(5, 1);

    connect(BtnConsCli, &QPushButton::clicked, this, [this] { guarded([&] { BtnConsCliClick(); }); });
    connect(BtnAddCli, &QPushButton::clicked, this, [this] { guarded([&] { BtnAddCliClick(); }); });
}

// Builds the line panel: the entry fields in rows 0 and 1, the grid below them across the ten
// columns the fields and buttons occupy. It needs QBuscaItens to exist already.
void TFrmOutrasSaidas::MontaItens(QWidget* corpo) {
    Panel4 = new QGroupBox(QStringLiteral("Itens Outras Saídas"), corpo);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* g = new QGridLayout(Panel4);
    g->setContentsMargins(6, 4, 6, 6);
    auto rotulo = [this, g](const QString& texto, int coluna, QWidget* campo) {
        auto* r = new QLabel(texto, Panel4);
        r->setBuddy(campo);
        g->addWidget(r, 0, coluna);
    };
    auto numero = [this](const char* nome, bool leitura) {
        auto* e = new EditMoeda(Panel4);
        e->setObjectName(QString::fromLatin1(nome));
        e->setFixedWidth(90);
        if (leitura) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        } else {
            // Digits, stops and commas only, so no minus sign can be typed. The pattern does not
            // check the shape of the number: "1.5" or "1,,2" gets through here and is dealt with
            // when the field is read or checked.
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]{0,18}")), e));
        }
        return e;
    };
    auto botao = [this](const char* nome, const QString& texto, const QString& dica, QStyle::StandardPixmap figura) {
        auto* b = new QPushButton(texto, Panel4);
        b->setObjectName(QString::fromLatin1(nome));
        // Buttons with a text take the focus by Tab, which the Enter handling installed in the
        // constructor depends on. Buttons without one get the icon and stay out of the Tab order;
        // `figura` is not used for a text button.
        if (!texto.isEmpty()) {
            b->setFocusPolicy(Qt::TabFocus);
        } else {
            b->setIcon(style()->standardIcon(figura));
            b->setFocusPolicy(Qt::NoFocus);
            b->setStyleSheet(QStringLiteral("QPushButton { padding: 4px 6px; }"));
        }
        b->setToolTip(dica);
        b->setStatusTip(dica);
        return b;
    };

    EdtCodBarraPro = new QLineEdit(Panel4);
    EdtCodBarraPro->setObjectName(QStringLiteral("EdtCodBarraPro"));
    EdtCodBarraPro->setFixedWidth(130);
    BtnConsPro = botao("BtnConsPro", QString(), QStringLiteral("Consultar Produto"), QStyle::SP_FileDialogContentsView);
    BtnAddPro = botao("BtnAddPro", QString(), QStringLiteral("Cadastrar Produto"), QStyle::SP_FileDialogNewFolder);
    EdtNomePro = new QLineEdit(Panel4);
    EdtNomePro->setObjectName(QStringLiteral("EdtNomePro"));
    EdtNomePro->setReadOnly(true);
    EdtNomePro->setFocusPolicy(Qt::NoFocus);
    EdtNomePro->setMinimumWidth(160);
    EdtEstoque = numero("EdtEstoque", true);
    // Named as their labels, within what their columns hold.
    EditMoeda* quantidade = numero("EdtQuant", false);
    quantidade->setNomeCampo(QStringLiteral("Quantidade"));
    quantidade->setColuna(15, 3);
    quantidade->setQuantidade();
    EditMoeda* valorUnit = numero("EdtValorUnit", false);
    valorUnit->setNomeCampo(QStringLiteral("Valor Unit."));
    valorUnit->setColuna(15, 4);
    // The members are used as plain line edits in most places, and the handlers that need
    // EditMoeda's own checks cast them back. That cast holds only while both fields are created by
    // `numero`.
    EdtQuant = quantidade;
    EdtValorUnit = valorUnit;
    EdtTotalProd = numero("EdtTotalProd", true);
    BtnGrava = botao("BtnGrava", QStringLiteral("&Grava"), QString(), QStyle::SP_CustomBase);
    BtnExclui = botao("BtnExclui", QStringLiteral("&Exclui"), QString(), QStyle::SP_CustomBase);

    rotulo(QStringLiteral("Cod.Produto"), 0, EdtCodBarraPro);
    rotulo(QStringLiteral("Descrição do Produto"), 3, EdtNomePro);
    rotulo(QStringLiteral("Estoque"), 4, EdtEstoque);
    rotulo(QStringLiteral("Quantidade"), 5, EdtQuant);
    rotulo(QStringLiteral("Valor Unit."), 6, EdtValorUnit);
    rotulo(QStringLiteral("Total"), 7, EdtTotalProd);
    g->addWidget(EdtCodBarraPro, 1, 0);
    g->addWidget(BtnConsPro, 1, 1);
    g->addWidget(BtnAddPro, 1, 2);
    g->addWidget(EdtNomePro, 1, 3);
    g->addWidget(EdtEstoque, 1, 4);
    g->addWidget(EdtQuant, 1, 5);
    g->addWidget(EdtValorUnit, 1, 6);
    g->addWidget(EdtTotalProd, 1, 7);
    g->addWidget(BtnGrava, 1, 8);
    g->addWidget(BtnExclui, 1, 9);
    g->setColumnStretch(3, 1);

    DBGrid1 = new QTableView(Panel4);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    using F = Db::DisplayFormat;
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    // The model takes its rows from QBuscaItens and does not follow it by itself here: wherever
    // this code closes or reopens the dataset, it calls reload() afterwards so that the grid shows
    // the change.
    modeloItens_ = new ModeloDataset(*QBuscaItens,
                                     {{QStringLiteral("ORDEM"), QStringLiteral("ORD"), F::Plain, direita},
                                      {QStringLiteral("COD_PRO"), QStringLiteral("COD."), F::Plain, direita},
                                      {QStringLiteral("NOME_PRO"), QStringLiteral("DESCRIÇÃO DO PRODUTO")},
                                      {QStringLiteral("QUANT_ITEM"), QStringLiteral("QUANT."), F::Quantity, direita},
                                      {QStringLiteral("DESCRICAO"), QStringLiteral("UND.")},
                                      {QStringLiteral("VALOR_ITEM"), QStringLiteral("VALOR"), F::Money, direita},
                                      {QStringLiteral("VALOR_TOTAL_ITEM"), QStringLiteral("TOTAL"), F::Money, direita}},
                                     this);
    PreparaGrade(DBGrid1, *QBuscaItens, modeloItens_, 2);
    g->addWidget(DBGrid1, 2, 0, 1, 10);
    g->setRowStretch(2, 1);

    // Qt delivers mouse events of a table view to its viewport, so the double-click is watched
    // there and not on DBGrid1.
    CliqueDuplo::em(DBGrid1->viewport(), [this] { guarded([&] { DBGrid1DblClick(); }); });
    connect(BtnConsPro, &QPushButton::clicked, this, [this] { guarded([&] { BtnConsProClick(); }); });
    connect(BtnAddPro, &QPushButton::clicked, this, [this] { guarded([&] { BtnAddProClick(); }); });
    connect(BtnGrava, &QPushButton::clicked, this, [this] { guarded([&] { BtnGravaClick(); }); });
    connect(BtnExclui, &QPushButton::clicked, this, [this] { guarded([&] { BtnExcluiClick(); }); });
}

// ---- state

// The documents' toolbar: a saved document leaves the search as it was.
void TFrmOutrasSaidas::Botoes(const QString& letra) {
    // Clearing comes before any value is written, so callers fill fields after this call:
    // BtnNovoClick the date, BtnGravarClick the new key. Written earlier, a value would be lost in
    // a state that clears.
    if (LimpaNoEstado(letra))
        Limpaedit(this);
    BotoesDaBarra(letra, false);
}

// Converts the text on each call, as there is no separate member for the key. It needs a stored
// document on the screen; handlers that can run without one test EdtCodigo for blank first or call
// this inside their try block.
qint64 TFrmOutrasSaidas::Documento() const { return StrToInt(Trim(EdtCodigo->text())); }

// Answers from the header row loaded last, without asking the database, and any nonzero CANCELADA
// counts as paid. A document just inserted has no loaded header and so counts as open. A payment
// made elsewhere since the load is not seen here; the store's `paga` result covers that case.
bool TFrmOutrasSaidas::CarregadaPaga() const {
    return tb_Outras_Saidas->isActive() && !tb_Outras_Saidas->eof() &&
           tb_Outras_Saidas->field(u"CANCELADA").toInt() != 0;
}

void TFrmOutrasSaidas::AbreCabecalho(qint64 codigo) {
    // Closed first so that the query runs again with the new key, even when the same document is
    // loaded a second time to pick up changes.
    tb_Outras_Saidas->close();
    tb_Outras_Saidas->param(QStringLiteral("COD"), static_cast<long long>(codigo));
    tb_Outras_Saidas->open();
    MostraCabecalho();
}

void TFrmOutrasSaidas::MostraCabecalho() {
    // With no row the fields are emptied and the total becomes 0,00, so nothing of the former
    // document stays in them. A client code that differs from the one shown fires EdtCodcLIChange,
    // which brings the name.
    const bool tem = tb_Outras_Saidas->isActive() && !tb_Outras_Saidas->eof();
    const Db::Query& t = *tb_Outras_Saidas;
    EdtCodigo->setText(tem ? t.field(u"COD_OUTRA").toString() : QString());
    EdtData->setText(tem ? formatDateBr(t.field(u"DATA_OUTRA").toDate()) : QString());
    EdtCodcLI->setText(tem ? t.field(u"COD_CLI").toString() : QString());
    EdtTotal->setText(duasCasas(tem ? t.field(u"TOTAL_OUTRA").toMoney() : Money()));
}

void TFrmOutrasSaidas::MostraStatus(bool paga) {
    lbStatus->setText(paga ? QStringLiteral("NOTA PAGA") : QStringLiteral("EM ABERTO"));
    // Blue and red read on white, not on the window's blue.
    lbStatus->setStyleSheet(paga ? QStringLiteral("QLabel { color: blue; background-color: white; padding: 2px 8px; }")
                                 : QStringLiteral("QLabel { color: darkred; background-color: white; padding: 2px 8px; }"));
}

void TFrmOutrasSaidas::LeItens() {
    // With a blank key the dataset just stays closed, and the reload below then empties the grid.
    // The key is read from EdtCodigo, so after a load this must follow AbreCabecalho, which fills
    // that field.
    QBuscaItens->close();
    const QString codigo = Trim(EdtCodigo->text());
    if (!codigo.isEmpty()) {
        QBuscaItens->param(QStringLiteral("COD"), StrToInt(codigo));
        QBuscaItens->open();
    }
    modeloItens_->reload();
    if (QBuscaItens->isActive() && !QBuscaItens->isEmpty())
        DBGrid1->setCurrentIndex(modeloItens_->index(0, 0));
}

void TFrmOutrasSaidas::MostraTotal(Money total) { EdtTotal->setText(duasCasas(total)); }

// Gives the dataset's current record, or null when it is closed or has no record there. The
// pointer leads into the dataset's own row, so callers take the values out before LeItens closes
// it.
const Db::Row* TFrmOutrasSaidas::LinhaSelecionada() const {
    return QBuscaItens->isActive() && !QBuscaItens->eof() ? &QBuscaItens->current() : nullptr;
}

// ---- the toolbar

void TFrmOutrasSaidas::FormShow() {
    // The window opens ready for a new document. The search button is enabled after BtnNovoClick,
    // whose Botoes call sets the toolbar's buttons.
    BtnNovoClick();
    BtnConsultar->setEnabled(true);
}

void TFrmOutrasSaidas::BtnNovoClick() {
    // All three go back to insert mode: the next header save creates a document and the next line
    // save adds a line, whatever was being changed before.
    tagn = QStringLiteral("0");
    itemEditado_ = 0;
    Tag = 0;
    tb_Outras_Saidas->close();
    QBuscaItens->close();
    modeloItens_->reload();
    Botoes(QStringLiteral("N"));
    Panel3->setEnabled(true);
    // Lines need the key of a stored header, so their panel stays locked until BtnGravarClick
    // succeeds.
    Panel4->setEnabled(false);
    // A new document has no state until its header is saved.
    lbStatus->clear();
    lbStatus->setStyleSheet(QString());
    EdtData->setText(formatDateBr(today()));
    EdtNomePro->clear();
    EdtData->setFocus();
}

void TFrmOutrasSaidas::BtnGravarClick() {
    if (Trim(EdtCodcLI->text()).isEmpty()) {
        showMessage(QStringLiteral("Digite o Código do Cliente"));
        EdtCodcLI->setFocus();
        return;
    }
    QString falha;
    try {
        const QDate dia = leData(EdtData, &falha);
        // Thrown so that a bad date takes the same way out as a store or conversion error: the
        // catch puts the text back into `falha`, and the code after the try unlocks the header and
        // shows the message.
        if (!dia.isValid())
            throw Db::Error(falha);
        const qint64 cliente = StrToInt(Trim(EdtCodcLI->text()));
        // A document of a client that does not exist would be lost to the search.
        if (!store_.nomeCliente(cliente)) {
            showMessage(QStringLiteral("Digite o Código do Cliente"));
            EdtCodcLI->setFocus();
            return;
        }
        // Tag is 0 after BtnNovoClick and 1 after BtnAlterarClick. The insert returns the new key,
        // which is shown only after Botoes has set the state.
        if (Tag == 1) {
            store_.alteraDocumento(Documento(), dia, cliente);
            Botoes(QStringLiteral("G"));
        } else {
            const qint64 codigo = store_.insereDocumento(dia, cliente, SpCod_Usuario);
            Botoes(QStringLiteral("G"));
            EdtCodigo->setText(QString::number(codigo));
        }
        // The panels change places once the header is stored. Panel4 is enabled before the focus
        // moves, since Qt gives no focus to a field in a disabled panel.
        Panel3->setEnabled(false);
        Panel4->setEnabled(true);
        EdtCodBarraPro->setFocus();
        BtnCancelar->setEnabled(true);
        BtnConsultar->setEnabled(true);
    } catch (const Db::Error& e) {
        falha = e.text();
    } catch (const EConvertError& e) {
        falha = e.text();
    }
    // An empty `falha` means success. On failure the header is open for correction and the lines
    // are locked, with the typed values still there to be corrected.
    if (!falha.isEmpty()) {
        Panel3->setEnabled(true);
        Panel4->setEnabled(false);
        showError(QStringLiteral("Erro ao dar saída no estoque!\n\n") + falha, kInformacao);
    }
    LeItens();
}

// Drops what is on the screen and locks both panels, without touching the database.
// BtnConsultarClick and btnFinalizarClick also call it as their first step, to start from a known
// state.
void TFrmOutrasSaidas::BtnCancelarClick() {
    Botoes(QStringLiteral("C"));
    Panel3->setEnabled(false);
    Panel4->setEnabled(false);
    tb_Outras_Saidas->close();
    QBuscaItens->close();
    modeloItens_->reload();
    BtnConsultar->setEnabled(true);
}

void TFrmOutrasSaidas::BtnAlterarClick() {
    Tag = 1;
    Panel3->setEnabled(true);
    Botoes(QStringLiteral("A"));
    EdtData->setFocus();
    // Panel3 was enabled above, so a field that still reports disabled was switched off
    // individually, and in Qt enabling the parent does not undo that. The list names its type
    // because it mixes different widget classes.
    if (!EdtData->isEnabled()) {
        for (QWidget* w : std::initializer_list<QWidget*>{EdtData, EdtCodigo, EdtCodcLI, EdtNomecli, BtnConsCli})
            w->setEnabled(true);
    }
    BtnConsultar->setEnabled(true);
    if (!Trim(EdtCodigo->text()).isEmpty())
        LeItens();
}

void TFrmOutrasSaidas::BtnExcluirClick() {
    if (!askYesNo(QStringLiteral("Confirma a Exclusão?"), QStringLiteral("Exclusão")))
        return;
    const QString codigo = Trim(EdtCodigo->text());
    // With no stored document there is nothing to delete, and only the window is reset. If the
    // store fails, the return leaves the document on the screen with its panels as they were.
    if (!codigo.isEmpty()) {
        try {
            store_.excluiDocumento(StrToInt(codigo));
        } catch (const Db::Error& e) {
            showDatabaseError(QStringLiteral("Erro ao excluir a saída!"), e);
            return;
        }
    }
    Panel3->setEnabled(false);
    Panel4->setEnabled(false);
    Botoes(QStringLiteral("E"));
    tb_Outras_Saidas->close();
    QBuscaItens->close();
    modeloItens_->reload();
}

void TFrmOutrasSaidas::BtnConsultarClick() {
    BtnCancelarClick();
    // Set after BtnCancelarClick, which puts the toolbar in the cancelled state, so that these
    // buttons are available when the search closes.
    BtnAlterar->setEnabled(true);
    BtnExcluir->setEnabled(true);
    BtnCancelar->setEnabled(true);
    TFrmConsOutrasSaidas consulta(dm_, this);
    consulta.Tag = 0;
    consulta.setChamador(this);
    consulta.exec();
    consulta.hide();
}

void TFrmOutrasSaidas::btFiltroClick() {
    // Loading a document ends any line change in progress; otherwise itemEditado_ could still hold
    // a line of the document shown before.
    tagn = QStringLiteral("0");
    itemEditado_ = 0;
    const QString codigo = Trim(edtCod->text());
    if (codigo.isEmpty()) {
        tb_Outras_Saidas->close();
        MostraCabecalho();
        return;
    }
    AbreCabecalho(StrToInt(codigo));
    // No row for the key: the state label is emptied instead of reading as open. EdtCodigo is
    // blank by now, so LeItens leaves the grid empty and the total stays at 0,00.
    if (tb_Outras_Saidas->eof()) {
        lbStatus->clear();
        lbStatus->setStyleSheet(QString());
    } else
        MostraStatus(CarregadaPaga());
    LeItens();
    // The total asked of the store replaces the TOTAL_OUTRA that MostraCabecalho has just shown.
    if (!Trim(EdtCodigo->text()).isEmpty())
        MostraTotal(store_.total(Documento()));
}

void TFrmOutrasSaidas::BtnFinalizaClick() {
    if (Trim(EdtNomecli->text()).isEmpty() || Trim(EdtCodigo->text()).isEmpty())
        return;
    const qint64 codigo = Documento();
    // Read again from the store instead of relying on the loaded header, since another station may
    // have paid or deleted the document. The label is brought up to date before the user is asked
    // anything.
    const std::optional<Db::Row> doc = store_.documento(codigo);
    if (!doc) {
        showWarning(QStringLiteral("Registro não encontrado: ele pode ter sido excluído em outra estação."), kAviso);
        return;
    }
    MostraStatus((*doc)[u"CANCELADA"].toInt() != 0);
    if ((*doc)[u"CANCELADA"].toInt() == 1) {
        showWarning(kJaPago, kAviso);
        return;
    }
    if (!askYesNo(QStringLiteral("Deseja adicionar ao caixa este pagamento?"), QStringLiteral("Confirmação")))
        return;
    // The document can still change while the question is open, so the store's answer decides.
    // Both refusals return before the window is reloaded or success is reported.
    switch (store_.registraPagamento(codigo, today())) {
    case OutrasSaidasStore::Pagamento::JaPaga:
        MostraStatus(true);
        showWarning(kJaPago, kAviso);
        return;
    case OutrasSaidasStore::Pagamento::NaoEncontrado:
        showWarning(QStringLiteral("Registro não encontrado: ele pode ter sido excluído em outra estação."), kAviso);
        return;
    case OutrasSaidasStore::Pagamento::Registrado: break;
    }
    MostraStatus(true);
    // Reloads the document, so that CarregadaPaga sees the payment and the line handlers refuse
    // changes from here on.
    btnFinalizarClick();
    BtnConsultar->setEnabled(true);
    showWarning(QStringLiteral("Saida registrada com sucesso!"), kSalvo);
}

void TFrmOutrasSaidas::btnFinalizarClick() {
    if (Trim(EdtNomecli->text()).isEmpty())
        return;
    // The key is copied before BtnCancelarClick, whose state change may clear the inputs, and then
    // goes through edtCod so that btFiltroClick loads the document again. Both panels stay
    // disabled, which leaves it on view only. Nothing is stored here; the header and the lines
    // were saved by their own buttons.
    const QString codigo = EdtCodigo->text();
    BtnCancelarClick();
    edtCod->setText(codigo);
    btFiltroClick();
    showWarning(QStringLiteral("Nota salva com sucesso!"), kSalvo);
}

// ---- the lines

void TFrmOutrasSaidas::EdtCodBarraProChange() {
    // Runs on each change of the text, so a code typed by hand can show as not found until its
    // last digit. Blank text clears the product's details but leaves EdtCodPro alone:
    // DBGrid1DblClick puts a line's product there and then calls this method.
    const QString barra = EdtCodBarraPro->text();
    auto semProduto = [this](const QString& nome) {
        EdtNomePro->setText(nome);
        EdtEstoque->setText(tresCasas(Money()));
        edtCodGrp->setText(QStringLiteral("0"));
        MostraValorUnit(Money());
    };
    if (barra.isEmpty()) {
        semProduto(QString());
        return;
    }
    const std::optional<Db::Row> produto = store_.produtoPorBarra(barra);
    if (!produto) {
        semProduto(kNaoEncontrado);
        // "0" marks the failed look-up, and BtnGravaClick refuses it. Without it the product found
        // before would stay in EdtCodPro under a name that says otherwise.
        EdtCodPro->setText(QStringLiteral("0"));
        return;
    }
    const Db::Row& p = *produto;
    EdtNomePro->setText(p[u"NOME_PRO"].toString());
    EdtEstoque->setText(tresCasas(p[u"QUANT_ESTOQ"].toMoney()));
    const Money valor = OutrasSaidasStore::valorPadrao(p);
    MostraValorUnit(valor);
    // The total of a single unit, so a product at 12,50 starts with 12,50. The quantity and unit
    // value handlers recompute it afterwards.
    EdtTotalProd->setText(duasCasas(valor));
    edtCodGrp->setText(QString::number(p[u"COD_GRUP"].toInt()));
    EdtCodPro->setText(p[u"COD_PRO"].toString());
}

void TFrmOutrasSaidas::EdtCodcLIChange() {
    const QString texto = Trim(EdtCodcLI->text());
    // A blank code asks the store nothing and leaves the name as it is. Text that does not fit an
    // int is treated like an unknown client, without a query.
    if (texto.isEmpty())
        return;
    bool ok = false;
    const int codigo = texto.toInt(&ok);
    const std::optional<QString> nome = ok ? store_.nomeCliente(codigo) : std::nullopt;
    EdtNomecli->setText(nome ? nome->toUpper() : kNaoEncontrado);
}

void TFrmOutrasSaidas::MostraValorUnit(Money valor) { EdtValorUnit->setText(tresCasas(valor)); }
Money TFrmOutrasSaidas::Quantidade() const { return numeroDoCampo(EdtQuant->text()); }
Money TFrmOutrasSaidas::ValorUnit() const { return numeroDoCampo(EdtValorUnit->text()); }

void TFrmOutrasSaidas::CalculaTotalProd() {
    const Money valor = ValorUnit();
    // A unit value of zero leaves the total as it stands. LimpaItens relies on this when it resets
    // the quantity last.
    if (!valor.isZero())
        EdtTotalProd->setText(duasCasas(OutrasSaidasStore::totalDaLinha(Quantidade(), valor)));
}

void TFrmOutrasSaidas::EdtQuantChange() { CalculaTotalProd(); }

// Offers 1 when the quantity reads as zero or less: "0,000" becomes a selected "1", while "2,000"
// stays for the user to edit.
void TFrmOutrasSaidas::EdtQuantEnter() {
    // A text refused as no number stays, to be mended.
    if (static_cast<EditMoeda*>(EdtQuant)->problema().isEmpty() && Quantidade() <= Money()) {
        EdtQuant->setText(QStringLiteral("1"));
        EdtQuant->selectAll(); // typed over, as a field entered by Enter is
    }
}

void TFrmOutrasSaidas::EdtQuantExit() {
    // Writes back the value as it was understood, to three decimals: "2" becomes "2,000" and
    // "1,23456" becomes "1,235". What is shown is then the quantity that the total and the save
    // use.
    EdtQuant->setText(tresCasas(Quantidade()));
    CalculaTotalProd();
}

void TFrmOutrasSaidas::EdtValorUnitExit() {
    MostraValorUnit(ValorUnit());
    CalculaTotalProd();
}

void TFrmOutrasSaidas::LimpaItens() {
    EdtCodPro->clear();
    EdtNomePro->clear();
    EdtValorUnit->clear();
    EdtTotalProd->setText(duasCasas(Money()));
    edtCodGrp->clear();
    // Last on purpose: a changed quantity fires EdtQuantChange, and with the unit value already
    // blank CalculaTotalProd does nothing, so the total just set to 0,00 is kept.
    EdtQuant->setText(QStringLiteral("1"));
}

void TFrmOutrasSaidas::BtnGravaClick() {
    const QString paga = QStringLiteral("Você não pode adicionar produtos\n porque esta saida já foi paga!");
    // A first check against the loaded header, which spares the user the other messages. The store
    // has the last word through `r.paga` below.
    if (CarregadaPaga()) {
        showInformation(paga, kInformacao);
        return;
    }
    const QString produto = Trim(EdtCodPro->text());
    if (produto.isEmpty() || produto == QLatin1String("0")) {
        EdtCodBarraPro->setFocus();
        return;
    }
    // What a field holds that cannot be stored is refused by its name.
    if (!EditMoeda::confere({static_cast<EditMoeda*>(EdtQuant), static_cast<EditMoeda*>(EdtValorUnit)}))
        return;
    // Tested after rounding to three decimals, so 0,0004 counts as zero and is refused too. The
    // unit value below follows the same rule.
    if (Quantidade().isZero()) {
        showMessage(QStringLiteral("Digite a quantidade"));
        EdtQuant->setFocus();
        return;
    }
    if (ValorUnit().isZero()) {
        showMessage(QStringLiteral("Digite o valor"));
        EdtValorUnit->setFocus();
        return;
    }
    // The line's total within its column (VALOR_TOTAL_ITEM).
    bool cabe = true;
    try {
        cabe = OutrasSaidasStore::totalDaLinha(Quantidade(), ValorUnit()) <= maiorDaColuna(15, 4);
    } catch (const std::overflow_error&) {
        cabe = false;
    }
    if (!cabe) {
        showWarning(QStringLiteral("O total do item passa do limite de %1: confira os campos Quantidade e Valor Unit.")
                        .arg(mostraMaior(maiorDaColuna(15, 4), 2)));
        EdtQuant->setFocus();
        return;
    }
    // What is stored is what the fields come to, whatever was left last.
    CalculaTotalProd();
    QString falha;
    try {
        // Filled from the fields as they read now; the total is calculated again and not taken
        // from the text of EdtTotalProd, which shows only two decimals. A blank group is stored as
        // 0.
        OutrasSaidasStore::Linha linha;
        linha.produto = StrToInt(produto);
        linha.quantidade = Quantidade();
        linha.valor = ValorUnit();
        linha.total = OutrasSaidasStore::totalDaLinha(linha.quantidade, linha.valor);
        const QString grupo = Trim(edtCodGrp->text());
        linha.grupo = grupo.isEmpty() ? 0 : StrToInt(grupo);
        // Zero as the last argument means a new line; the key taken at the double-click is passed
        // only in change mode.
        const OutrasSaidasStore::Resultado r =
            store_.gravaItem(Documento(), linha, tagn == QLatin1String("1") ? itemEditado_ : 0);
        // Reloading the header makes CarregadaPaga true, so the next click already stops at the
        // first check. In the other branch the line mode goes back to insert; otherwise the next
        // product would overwrite the line just changed.
        if (r.paga) {
            // Paid at another station meanwhile.
            AbreCabecalho(Documento());
            MostraStatus(true);
            showInformation(paga, kInformacao);
        } else {
            Botoes(QStringLiteral("G"));
            tagn = QStringLiteral("0");
            itemEditado_ = 0;
            LimpaItens();
            MostraTotal(r.total);
        }
    } catch (const Db::Error& e) {
        falha = e.text();
    } catch (const EConvertError& e) {
        falha = e.text();
    }
    if (!falha.isEmpty())
        showError(QStringLiteral("Erro ao dar entrada no estoque!\n\n") + falha, kInformacao);
    LeItens();
    // Clearing a filled barcode fires EdtCodBarraProChange, which resets the product's details, so
    // it must come after the fields have been read for the save. The cursor then waits for the
    // next product.
    EdtCodBarraPro->clear();
    EdtCodBarraPro->setFocus();
}

void TFrmOutrasSaidas::BtnExcluiClick() {
    const QString paga = QStringLiteral("Você não pode excluir produtos\n porque esta saida já foi paga!");
    if (CarregadaPaga()) {
        showInformation(paga, kInformacao);
        return;
    }
    const Db::Row* selecionada = LinhaSelecionada();
    if (!selecionada)
        return;
    // Both values are taken before the question and before any reload. ORDEM tells the store which
    // line of the document to delete; COD_ITENS_OUTRA is the key compared with itemEditado_.
    const qint64 ordem = (*selecionada)[u"ORDEM"].toInt();
    const qint64 item = (*selecionada)[u"COD_ITENS_OUTRA"].toInt();
    if (!askYesNo(QStringLiteral("Confirma a Exclusão do Item?"), QStringLiteral("Atenção"), true))
        return;
    const qint64 documento = Documento();
    try {
        const OutrasSaidasStore::Resultado r = store_.excluiItem(documento, ordem);
        if (r.paga) {
            AbreCabecalho(documento);
            MostraStatus(true);
            showInformation(paga, kInformacao);
        } else if (item == itemEditado_) {
            // The line being edited is gone: the next save adds a line.
            tagn = QStringLiteral("0");
            itemEditado_ = 0;
        }
    } catch (const Db::Error& e) {
        showDatabaseError(QStringLiteral("Erro ao Excluir o Item"), e);
    }
    LimpaItens();
    LeItens();
    // Asked of the store whatever the outcome, so the total matches the stored lines even after a
    // refusal or a failed deletion.
    MostraTotal(store_.total(documento));
}

void TFrmOutrasSaidas::DBGrid1DblClick() {
    const Db::Row* selecionada = LinhaSelecionada();
    if (!selecionada)
        return;
    // A copy, because the calls below change fields and run their handlers, and the values must
    // not depend on the dataset's current record meanwhile.
    const Db::Row linha = *selecionada;
    tagn = QStringLiteral("1");
    itemEditado_ = linha[u"COD_ITENS_OUTRA"].toInt();
    EdtCodPro->setText(linha[u"COD_PRO"].toString());
    EdtNomePro->setText(linha[u"NOME_PRO"].toString());
    EdtCodBarraProChange();
    // The line's own figures come after EdtCodBarraProChange, which overwrites the unit value. A
    // changed quantity recomputes the total from the unit value then in the field, so the stored
    // value and total are written after it.
    EdtQuant->setText(tresCasas(linha[u"QUANT_ITEM"].toMoney()));
    MostraValorUnit(linha[u"VALOR_ITEM"].toMoney());
    EdtTotalProd->setText(duasCasas(linha[u"VALOR_TOTAL_ITEM"].toMoney()));
    EdtCodBarraPro->setFocus();
}

// ---- the look-ups and registrations

void TFrmOutrasSaidas::BtnConsCliClick() {
    // Shown without blocking, so the user can go on typing here while the rows passed over fill
    // the client fields through clientes_. The window is a child of this one, which is how the
    // destructor finds it.
    auto* consulta = new TFrmConsClientes(dm_, this);
    consulta->setChamador(clientes_.get());
    consulta->show();
}

void TFrmOutrasSaidas::BtnAddCliClick() {
    TFrmClientes clientes(dm_, this);
    clientes.Tag = 0;
    clientes.exec();
    clientes.hide();
}

void TFrmOutrasSaidas::BtnConsProClick() {
    TFrmConsProduto consulta(dm_, this);
    // Tag tells the product search which window opened it. Unlike the client search this one is
    // modal: it lives on the stack and ends with this method, while its rows reach the line fields
    // through produtos_.
    consulta.Tag = TFrmConsProduto::OutrasSaidas;
    consulta.setChamador(produtos_.get());
    consulta.exec();
    consulta.hide();
}

void TFrmOutrasSaidas::BtnAddProClick() {
    TFrmProdutos produtos(dm_, this);
    produtos.exec();
    produtos.hide();
}

} // namespace Kordane
