/*
 * Builds the sales window and runs a sale from opening to cancelling, with its layout, keys, cart
 * and photo. The constructor creates the controls and then prepares the desk, after a login if
 * asked. Keys arrive either through eventFilter, for fields with rules of their own, or through
 * keyPressEvent, and both lead to the same click handlers as the buttons. The sale's state is
 * shared by VendaAberta, the number kept as text in spCodVenda, the lines in cdsitensVendas and
 * the notice in lbAvisos, so these have to change together. Code that changes the cart has to
 * refresh its model afterwards, and the total field is written as formatted text that other
 * methods compare.
 */
#include "UVendas.h"
#include "UVendasComum.h"

#include "CentsEdit.h"

#include "Clock.h"
#include "Guarded.h"
#include "KeyBursts.h"
#include "MessageBoxes.h"
#include "NumberFormat.h"
#include "Paths.h"
#include "ProductPhoto.h"
#include "SaleStore.h"
#include "TRectangle.h"
#include "UDm.h"
#include "UFrmConsCliente.h"
#include "UFrmConsPagamentos.h"
#include "UfrmLogin.h"
#include "untImpressao.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

namespace Pellion {

// The helpers this file shares with the closing panel's and the item entry's are in
// UVendasComum.h.
using namespace TelaVendas;

// The look-up queries are bound to the data module's connection here, so dm has to outlive the
// window. With Criacao::ComLogin the constructor does not return until the login dialog closes,
// and the window may come out of it already marked as ended.
TFrmVendas::TFrmVendas(TDmDados& dm, Criacao criacao, QWidget* parent)
    : QMainWindow(parent),
      Q_Clientes(dm.ConexaoA, QStringLiteral("select COD_CLI, NOME_CLI, CPF_CLI, CONTROLAR_LIMITE, LIMITE_CLI, "
                                             "LIMITE_DISPONIVEL from cliente where COD_CLI = :cod")),
      Q_FPGTO(dm.ConexaoA, QStringLiteral("select * from formas_pagamento where CODIGO = :cod")),
      QProd_CodBarra(dm.ConexaoA, SaleStore::productsByBarcodeSql()), QProd(dm.ConexaoA), dm_(&dm) {
    setObjectName(QStringLiteral("FrmVendas"));
    setWindowTitle(QStringLiteral("PDV Tavory"));
    resize(1024, 700);
    // The controls come first because FormCreate writes to the notice, the cart model and the
    // entry fields.
    criaControles();
    FormCreate(criacao);
}

// Creates the controls with their starting texts, then connects the signals near the end, so that
// the starting values do not set off the change handlers. Positions are left to posiciona; a new
// control needs a place there as well.
void TFrmVendas::criaControles() {
    auto* central = new QWidget(this);
    // The style sheet selects by this name, which keeps the background on this widget instead of
    // passing it on to all its children.
    central->setObjectName(QStringLiteral("pnFundo"));
    central->setStyleSheet(QStringLiteral("#pnFundo { background-color: #e9edf3; }"));
    setCentralWidget(central);

    // Header: attendant, cash desk, shop name, minimise and exit.
    auto* cabecalho = new QWidget(central);
    // Besides serving the style sheet, this name is how posiciona finds the header again; it uses
    // the result without a null test, so the two names have to stay equal.
    cabecalho->setObjectName(QStringLiteral("rectCabecalho"));
    cabecalho->setStyleSheet(QStringLiteral("#rectCabecalho { background-color: %1; }"
                                            "#rectCabecalho QLabel { color: white; font-weight: bold; }")
                                 .arg(kNavy));
    Label1 = new QLabel(cabecalho);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("font-size: 15px;"));
    lbCaixa = new QLabel(QStringLiteral("CAIXA: 001"), cabecalho);
    lbCaixa->setObjectName(QStringLiteral("lbCaixa"));
    lbCaixa->setStyleSheet(QStringLiteral("font-size: 15px;"));
    lbTitulo = new QLabel(cabecalho);
    lbTitulo->setObjectName(QStringLiteral("lbTitulo"));
    lbTitulo->setAlignment(Qt::AlignCenter);
    lbTitulo->setStyleSheet(QStringLiteral("font-size: 24px;"));
    const QString redondo = QStringLiteral("QPushButton { background-color: %1; color: white; border: 2px solid white;"
                                           " border-radius: 18px; font-size: 18px; font-weight: bold; }"
                                           "QPushButton:hover { background-color: %2; }");
    Button2 = botao(QStringLiteral("-"), cabecalho, QStringLiteral("Button2"));
    Button2->setStyleSheet(redondo.arg(QStringLiteral("#1d4a8f"), QStringLiteral("#2c63b8")));
    Button1 = botao(QStringLiteral("X"), cabecalho, QStringLiteral("Button1"));
    Button1->setStyleSheet(redondo.arg(QStringLiteral("#d32f2f"), QStringLiteral("#ef5350")));

    SpCod_Usuario = new QLineEdit(central);
    SpCod_Usuario->setObjectName(QStringLiteral("SpCod_Usuario"));
    SpCod_Usuario->setVisible(false);
    Spin = new QSpinBox(central);
    Spin->setObjectName(QStringLiteral("Spin"));
    // Any seller code the table holds.
    Spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    Spin->setVisible(false);
    // Hidden store of the open sale's number: SpeedButton1Click writes it as text, and the
    // finishing and cancelling code reads it back with toLongLong().
    spCodVenda = new QLineEdit(central);
    spCodVenda->setObjectName(QStringLiteral("spCodVenda"));
    spCodVenda->setVisible(false);

    // The product's name across the window.
    rectItemNome = new TRectangle(central, QColor(Qt::white));
    rectItemNome->setObjectName(QStringLiteral("rectItemNome"));
    lbPRODUTO = new QLabel(rectItemNome);
    lbPRODUTO->setObjectName(QStringLiteral("lbPRODUTO"));
    lbPRODUTO->setStyleSheet(QStringLiteral("color: %1; font-size: 30px; font-weight: bold;").arg(kNavy));

    rectLogo = new TRectangle(central, QColor(Qt::white));
    rectLogo->setObjectName(QStringLiteral("rectLogo"));
    ImgLogo = new QLabel(rectLogo);
    ImgLogo->setObjectName(QStringLiteral("ImgLogo"));
    ImgLogo->setAlignment(Qt::AlignCenter);

    // The four entry fields, each in its rounded rectangle under its caption.
    Label3 = legenda(QStringLiteral("Códgo de Barras [F3]"), central, QStringLiteral("Label3"));
    rectCodB = new TRectangle(central);
    rectCodB->setObjectName(QStringLiteral("rectCodB"));
    mskCodigo = campo(rectCodB, QStringLiteral("mskCodigo"), QString(), 24);
    Label4 = legenda(QStringLiteral("Quantidade"), central, QStringLiteral("Label4"));
    rectQtd = new TRectangle(central);
    rectQtd->setObjectName(QStringLiteral("rectQtd"));
    mskQuantidade = campo(rectQtd, QStringLiteral("mskQuantidade"), QStringLiteral("1,000"), 24);
    mskQuantidade->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Each guard watches one field for one use. The quantity's guard is asked on Enter whether the
    // text came from a scan, so that a barcode is not taken for a quantity.
    leitorQuantidade_ = new ScanGuard(mskQuantidade, ScanGuard::Uso::Quantidade);
    leitorCodigo_ = new ScanGuard(mskCodigo, ScanGuard::Uso::CodigoDeBarras);
    Label5 = legenda(QStringLiteral("Preço Unitário"), central, QStringLiteral("Label5"));
    rectVlUni = new TRectangle(central);
    rectVlUni->setObjectName(QStringLiteral("rectVlUni"));
    edtValorUni = campo(rectVlUni, QStringLiteral("edtValorUni"), QStringLiteral("0,00"), 24);
    // The price is filled in by code; read-only still lets the field take the focus, which the
    // Enter handling in eventFilter relies on.
    edtValorUni->setReadOnly(true);
    edtValorUni->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label6 = legenda(QStringLiteral("Preço Total"), central, QStringLiteral("Label6"));
    rectTotalItem = new TRectangle(central);
    rectTotalItem->setObjectName(QStringLiteral("rectTotalItem"));
    edtTotalItem = campo(rectTotalItem, QStringLiteral("edtTotalItem"), QStringLiteral("0,00"), 24);
    edtTotalItem->setReadOnly(true);
    edtTotalItem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Rectangle6 = new TRectangle(central, QColor(Qt::white));
    Rectangle6->setObjectName(QStringLiteral("Rectangle6"));
    legenda(QStringLiteral("Avisos"), Rectangle6, QStringLiteral("lbTituloAvisos"))->move(12, 8);
    lbAvisos = new QLabel(Rectangle6);
    lbAvisos->setObjectName(QStringLiteral("lbAvisos"));
    lbAvisos->setAlignment(Qt::AlignCenter);
    lbAvisos->setWordWrap(true);
    lbAvisos->setStyleSheet(QStringLiteral("color: #c62828; font-size: 22px; font-weight: bold;"));

    Rectangle7 = new TRectangle(central, QColor(Qt::white));
    Rectangle7->setObjectName(QStringLiteral("Rectangle7"));
    legenda(QStringLiteral("SubTotal"), Rectangle7, QStringLiteral("lbTituloSubTotal"))->move(12, 8);
    EdtTotal = campo(Rectangle7, QStringLiteral("EdtTotal"), QStringLiteral("0,00"), 48);
    EdtTotal->setReadOnly(true);
    EdtTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EdtTotal->setStyleSheet(EdtTotal->styleSheet() + QStringLiteral("QLineEdit { color: %1; }").arg(kNavy));

    // The cart.
    Rectangle5 = new TRectangle(central, QColor(Qt::white));
    Rectangle5->setObjectName(QStringLiteral("Rectangle5"));
    Rectangle5->setCornerRadius(6);
    auto* cupom = new QLabel(QStringLiteral("CUPOM"), Rectangle5);
    // posiciona looks this caption up by name to stretch it over the cart's width.
    cupom->setObjectName(QStringLiteral("lbCupom"));
    cupom->setAlignment(Qt::AlignCenter);
    cupom->setStyleSheet(QStringLiteral("background-color: %1; color: white; font-size: 18px; font-weight: bold;"
                                        " border-top-left-radius: 6px; border-top-right-radius: 6px;")
                             .arg(kNavy));
    // The model is built on cdsitensVendas itself, and the list does not announce its changes to
    // the view: after clear() or removeAt() the code here calls refresh().
    modeloVendas_ = new SaleCartModel(cdsitensVendas, this);
    grdVendas = new QTableView(Rectangle5);
    grdVendas->setObjectName(QStringLiteral("grdVendas"));
    grdVendas->setModel(modeloVendas_);
    grdVendas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdVendas->setSelectionMode(QAbstractItemView::SingleSelection);
    grdVendas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // No scroll bars are offered: posiciona shares out the width among the columns, and rows
    // beyond the height are reached by moving the current row or with the wheel.
    grdVendas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdVendas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdVendas->verticalHeader()->setVisible(false);
    grdVendas->verticalHeader()->setDefaultSectionSize(28);
    grdVendas->setAlternatingRowColors(true);
    grdVendas->setFrameShape(QFrame::NoFrame);
    grdVendas->setStyleSheet(QStringLiteral("QTableView { font-size: 13px; gridline-color: #d5dbe5;"
                                            " selection-background-color: #1d4a8f; alternate-background-color: #f3f6fa; }"
                                            "QHeaderView::section { background-color: #dfe6f1; color: %1; font-size: 12px;"
                                            " border: none; border-right: 1px solid #c8cfdb; padding: 3px 1px; }")
                                 .arg(kNavy));
    // A long name takes the lines it needs: the cashier reads every product whole.
    grdVendas->setWordWrap(true);
    // Connected after setModel, so the view has dealt with the reset itself before the row heights
    // are measured again for wrapped names.
    connect(modeloVendas_, &QAbstractItemModel::modelReset, grdVendas, &QTableView::resizeRowsToContents);
    grdVendas->horizontalHeader()->setHighlightSections(false);
    grdVendas->horizontalHeader()->setMinimumSectionSize(40);
    // Column 1, the name, stretches over the space the others leave; posiciona therefore sets
    // widths for columns 0, 2, 3 and 4 alone.
    grdVendas->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    // The active products sharing the barcode, to pick one.
    modeloProduto_ = new Db::TableModel(this);
    modeloProduto_->setColumns({{QStringLiteral("NOME_PRO"), QStringLiteral("Descrição")},
                                {QStringLiteral("PRECO_VAREJO"), QStringLiteral("Preço"), Db::DisplayFormat::Money,
                                 Qt::AlignRight | Qt::AlignVCenter}});
    // A child of the central widget, not of the entry rectangles, so that it can lie over several
    // of them while it is shown.
    grdProduto = new QTableView(central);
    grdProduto->setObjectName(QStringLiteral("grdProduto"));
    grdProduto->setModel(modeloProduto_);
    grdProduto->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdProduto->setSelectionMode(QAbstractItemView::SingleSelection);
    grdProduto->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdProduto->verticalHeader()->setVisible(false);
    grdProduto->setColumnWidth(0, 200);
    grdProduto->setColumnWidth(1, 100);
    grdProduto->setStyleSheet(QStringLiteral("QTableView { border: 2px solid %1; font-size: 14px; }").arg(kNavy));
    grdProduto->hide();

    CB = new QCheckBox(QStringLiteral("Leitor de Barras Ativo - F1"), central);
    CB->setObjectName(QStringLiteral("CB"));
    // Without a focus policy a click on the box leaves the caret where it was, so the next scan
    // still lands in the entry field. F1 toggles it as well, in keyPressEvent.
    CB->setFocusPolicy(Qt::NoFocus);
    CB->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: bold;").arg(kNavy));

    const QString estiloBotao = QStringLiteral("QPushButton { background-color: %1; color: white; border: none;"
                                               " border-radius: 8px; font-size: 16px; font-weight: bold; }"
                                               "QPushButton:hover { background-color: #1d4a8f; }"
                                               "QPushButton:pressed { background-color: #061a3a; }")
                                    .arg(kNavy);
    SpeedButton5 = botao(QStringLiteral("F2 - NOVA VENDA"), central, QStringLiteral("SpeedButton5"));
    SpeedButton3 = botao(QStringLiteral("F4 - FINALIZA VENDA"), central, QStringLiteral("SpeedButton3"));
    SpeedButton4 = botao(QStringLiteral("F5 - CANCELA VENDA"), central, QStringLiteral("SpeedButton4"));
    SpeedButton6 = botao(QStringLiteral("F7 - FEC. CAIXA"), central, QStringLiteral("SpeedButton6"));
    for (QPushButton* b : {SpeedButton5, SpeedButton3, SpeedButton4, SpeedButton6})
        b->setStyleSheet(estiloBotao);
    // These two buttons stay hidden, yet their handlers are the real ones for opening and
    // finishing: the F2 and F4 buttons and keys call SpeedButton1Click and SpeedButton2Click
    // directly.
    SpeedButton1 = botao(QString(), central, QStringLiteral("SpeedButton1"));
    SpeedButton1->hide();
    SpeedButton2 = botao(QString(), central, QStringLiteral("SpeedButton2"));
    SpeedButton2->hide();

    // Has to run before the connections below, which need the closing panel's fields, and before
    // posiciona, which moves the panel.
    criaFechamento(central);

    Memo2 = new QPlainTextEdit(central);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setFont(QFont(QStringLiteral("Courier New"), 8));
    Memo2->hide();

    tmrGradeProduto_ = new QTimer(this);
    // Single shot: one start leads to one showing of the product list, and starting it again while
    // it runs puts the showing off by a full interval.
    tmrGradeProduto_->setSingleShot(true);
    tmrGradeProduto_->setInterval(kPausaLeitorMs);
    connect(tmrGradeProduto_, &QTimer::timeout, this, [this] { guarded([this] { mostraGradeProduto(); }); });

    // A longer total may no longer fit at the present size, so the font is chosen again at each
    // change of the text.
    connect(EdtTotal, &QLineEdit::textChanged, this, [this] { ajustaTotal(); });
    // The handlers run inside guarded() because Qt does not support an exception leaving a slot
    // and passing through its event loop.
    connect(mskCodigo, &QLineEdit::textChanged, this, [this] { guarded([this] { mskCodigoChangeTracking(); }); });
    // The cashier erasing the barcode: no product is shown any more.
    connect(mskCodigo, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // textEdited comes from the user's editing and not from setText() or clear(), so when code
        // empties the field the name and prices stay on show.
        if (texto.isEmpty()) {
            lbPRODUTO->clear();
            mostraPreco(Money());
            mostraTotalItem(Money());
        }
    });
    connect(grdVendas, &QTableView::clicked, this,
            [this](const QModelIndex& index) { guarded([this, index] { grdVendasClick(index.row()); }); });
    connect(grdProduto, &QTableView::doubleClicked, this, [this] { guarded([this] { grdProdutoDblClick(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { showMinimized(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { guarded([this] { SpeedButton1Click(); }); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { guarded([this] { SpeedButton2Click(); }); });
    // Pressed while a sale is open, SpeedButton1Click returns at once and the button merely brings
    // the logo back. The F2 key differs: it also closes the product list and lays the window out
    // again.
    connect(SpeedButton5, &QPushButton::clicked, this, [this] {
        guarded([this] {
            SpeedButton1Click();
            carregaLogo();
        });
    });
    // Unlike the F4 key, the button does not look at the cart first; the test for a zero total at
    // the start of SpeedButton2Click covers it.
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { guarded([this] { SpeedButton2Click(); }); });
    connect(SpeedButton4, &QPushButton::clicked, this, [this] { guarded([this] { SpeedButton4Click(); }); });
    // Closing the cash desk shares the exit button's handler, so it is refused in the same way
    // while a sale is open.
    connect(SpeedButton6, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });

    // textChanged also answers to setText() and clear(), so these handlers run when code resets
    // the panel, not just when the cashier types.
    connect(EDT_Cliente, &QLineEdit::textChanged, this, [this] { guarded([this] { EDT_ClienteChangeTracking(); }); });
    connect(EDT_CondPagto, &QLineEdit::textChanged, this, [this] { guarded([this] { EDT_CondPagtoChangeTracking(); }); });
    connect(EdtDesconto, &QLineEdit::textChanged, this, [this] { guarded([this] { EdtDescontoChangeTracking(); }); });
    connect(edtRecebido, &QLineEdit::textChanged, this, [this] { guarded([this] { edtRecebidoChangeTracking(); }); });
    // Typed from the right as cents, after every key.
    connect(EdtDesconto, &CentsEdit::typed, this, [this] { guarded([this] { EdtDescontoKeyUp(); }); });
    connect(edtRecebido, &CentsEdit::typed, this, [this] { guarded([this] { edtRecebidoKeyUp(); }); });
    connect(BtnDateRecebimento, &QPushButton::clicked, this, [this] { guarded([this] { BtnDateRecebimentoClick(); }); });

    for (QWidget* w : std::initializer_list<QWidget*>{mskCodigo, mskQuantidade, edtValorUni, edtTotalItem, grdVendas,
                                                     grdProduto, ImgLogo, lbAvisos, EdtTotal, EDT_Cliente, EDT_CondPagto,
                                                     EdtDesconto, edtTotalCom, edtRecebido, DateRecebimento,
                                                     BtnDateRecebimento})
        w->installEventFilter(this);

    // Comes last because it places nearly all the controls made above and the closing panel.
    posiciona();
}

// Brings the desk to its idle state: empty cart, free notice, closed entry fields, hidden panel.
// If the program is ended from the login, it returns before any of that and leaves only encerrado_
// and codigoSaida_ set, which whoever created the window has to look at before showing it.
void TFrmVendas::FormCreate(Criacao criacao) {
    if (criacao == Criacao::ComLogin) {
        TFrrmLogin login(*dm_, *this);
        login.exec();
        login.hide();
        if (login.programaEncerrado()) {
            encerrado_ = true;
            codigoSaida_ = login.codigoSaida();
            return;
        }
    }
    carregaLogo();
    // A restart from nothing: the model is refreshed right after the list is emptied, or the grid
    // would go on reading rows that are gone.
    cdsitensVendas.clear();
    modeloVendas_->refresh();
    // This text is state as well as a caption: Button1Click lets the program end only while the
    // notice equals kCaixaLivre.
    lbAvisos->setText(kCaixaLivre);
    mskCodigo->setFocus();
    edtValorUniExit();
    mskQuantidadeChange();
    edtTotalItemExit();
    pintaEntradas(false);
    PNL_Fechamento->hide();
}

// ---- Layout ----

void TFrmVendas::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; the opening steps must not run again for those.
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void TFrmVendas::FormShow() {
    aplicaLayout(true);
    PNL_Fechamento->hide();
    // Lets the window paint before control goes back. User input is held out, so no key or click
    // can start a handler in the middle of the opening.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The change of state is put off to the next turn of the event loop, so that it does not happen
// inside the activation being handled.
void TFrmVendas::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Activated, the window takes the whole screen.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !(windowState() & Qt::WindowMaximized))
        QTimer::singleShot(0, this, [this] {
            // By the time the timer fires another window may have become active, so the condition
            // is tested again. The other state flags are kept; just the minimised one is dropped.
            if (isActiveWindow())
                setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        });
}

// On showing, a screen of 1370 pixels or more gets a 1366 x 768 window: a 1920 screen does, a 1366
// one keeps the size it has. F2 passes false and so only has the controls placed again. Without a
// screen the window's own width is used.
void TFrmVendas::aplicaLayout(bool aoMostrar) {
    const int larguraTela = screen() ? screen()->geometry().width() : width();
    if (aoMostrar && larguraTela >= 1370)
        resize(1366, 768);
    // The rest follows the window's width at every change of it.
    posiciona();
}

void TFrmVendas::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    posiciona();
}

// The screen from 1024 pixels wide up: the photo and notices on the left, the entry
// fields and the sale total in the middle, the cart on the rest of the width, with
// every column of the cart in sight.
void TFrmVendas::posiciona() {
    // Until the controls exist there is nothing to place. One label is tested for all of them,
    // since criaControles makes them in one go before calling this method.
    if (!lbPRODUTO)
        return;
    const int w = width();
    const int h = height();
    // Below 1280 the narrow measures apply. At 1024 the fields start at 5 + 220 + 10 = 235 and the
    // cart at 235 + 230 + 10 = 475, leaving it 1024 - 475 - 5 = 544 pixels. At 1366 the wide
    // measures put them at 380 and 692, with 666 pixels for the cart.
    const bool compacto = w < 1280;
    const int margem = compacto ? 5 : 8;
    const int espaco = compacto ? 10 : 12;
    const int logoW = compacto ? 220 : 360;
    const int entradaW = compacto ? 230 : 300;
    const int logoX = margem;
    const int entradaX = logoX + logoW + espaco;
    const int cupomX = entradaX + entradaW + espaco;
    const int cupomW = std::max(100, w - cupomX - margem);

    // Header: the attendant, the cash desk after it, the shop's name in the space left
    // (centred on the window when it fits), minimise and exit.
    auto* cabecalho = centralWidget()->findChild<QWidget*>(QStringLiteral("rectCabecalho"));
    cabecalho->setGeometry(0, 0, w, 56);
    Button1->setGeometry(w - 56, 10, 36, 36);
    Button2->setGeometry(w - 104, 10, 36, 36);
    // A long attendant's name is cut at a third of the window, so that the cash desk and the
    // shop's name keep some room.
    const int atendenteW = std::min(Label1->sizeHint().width(), w / 3);
    Label1->setGeometry(16, 0, atendenteW, 56);
    lbCaixa->setGeometry(Label1->geometry().right() + 24, 0, lbCaixa->sizeHint().width(), 56);
    const int livreX = lbCaixa->geometry().right() + 24;
    const int livreW = std::max(0, Button2->x() - 24 - livreX);
    // The label first takes the whole free space because tamanhoQueCabe measures against the
    // control's present width; it is narrowed to its text afterwards.
    lbTitulo->setGeometry(livreX, 0, livreW, 56);
    const int tituloPx = tamanhoQueCabe(lbTitulo, lbTitulo->text(), 24, 4);
    lbTitulo->setStyleSheet(QStringLiteral("font-size: %1px;").arg(tituloPx));
    // The bold weight and the size come from style sheets, so the text is measured with a copy of
    // the font that has both set explicitly.
    QFont fonteTitulo = lbTitulo->font();
    fonteTitulo.setBold(true);
    fonteTitulo.setPixelSize(tituloPx);
    const int tituloW = std::min(QFontMetrics(fonteTitulo).horizontalAdvance(lbTitulo->text()) + 8, livreW);
    // Centred on the window, then pushed inside the free space. With a window of 1366, free space
    // from 500 of width 738 and a title of 300, the centre gives 683 - 150 = 533, which fits; were
    // the space to start at 600, the title would start at 600. tituloW never exceeds livreW, which
    // keeps the upper bound from falling below the lower one, as std::clamp requires.
    const int tituloX = std::clamp(w / 2 - tituloW / 2, livreX, livreX + livreW - tituloW);
    lbTitulo->setGeometry(tituloX, 0, tituloW, 56);

    rectItemNome->setGeometry(margem, 64, w - 2 * margem, 62);
    lbPRODUTO->setGeometry(18, 0, rectItemNome->width() - 36, 62);
    // The geometry has to be set before this call, since the font is chosen by the label's width.
    ajustaFonte(lbPRODUTO, 30);

    const int topo = 136;
    const int alturaEntrada = 52;
    const int passo = 80;
    // The height, 3 * 80 + 22 + 52 = 314, ends the photo level with the fourth entry field, at 136
    // + 314 = 450.
    rectLogo->setGeometry(logoX, topo, logoW, 3 * passo + 22 + alturaEntrada);
    ImgLogo->setGeometry(8, 8, rectLogo->width() - 16, rectLogo->height() - 16);
    QLabel* legendas[] = {Label3, Label4, Label5, Label6};
    TRectangle* retangulos[] = {rectCodB, rectQtd, rectVlUni, rectTotalItem};
    QLineEdit* campos[] = {mskCodigo, mskQuantidade, edtValorUni, edtTotalItem};
    // Each step of 80 pixels holds a caption of 20 and, 22 below the caption's top, the field's
    // rectangle: the second caption is at 216 and its rectangle at 238. The three arrays must stay
    // in the same order.
    for (int i = 0; i < 4; ++i) {
        legendas[i]->setGeometry(entradaX + 2, topo + i * passo, entradaW - 2, 20);
        retangulos[i]->setGeometry(entradaX, topo + i * passo + 22, entradaW, alturaEntrada);
        campos[i]->setGeometry(8, 6, entradaW - 16, alturaEntrada - 12);
    }

    const int rodape = h - 60;
    // QRect::bottom() is the last row inside the rectangle, 449 here, so adding 11 gives 460 and a
    // gap of 10 pixels.
    const int linha2 = rectLogo->geometry().bottom() + 11;
    // What is left above the scanner box and the buttons: with a height of 700, rodape is 640 and
    // the row gets 640 - 40 - 460 = 140. On a very low window it stays at 80 and may reach over
    // what lies below.
    const int alturaLinha2 = std::max(80, rodape - 40 - linha2);
    Rectangle6->setGeometry(logoX, linha2, logoW, alturaLinha2);
    lbAvisos->setGeometry(10, 34, Rectangle6->width() - 20, alturaLinha2 - 44);
    Rectangle7->setGeometry(entradaX, linha2, entradaW, alturaLinha2);
    EdtTotal->setGeometry(12, 34, Rectangle7->width() - 24, alturaLinha2 - 44);
    ajustaTotal();
    CB->setGeometry(logoX + 4, rodape - 32, std::min(300, logoW + entradaW), 24);

    // The cart: the columns of numbers as wide as their caption and a long value, the
    // name takes what is left.
    Rectangle5->setGeometry(cupomX, topo, cupomW, rodape - 8 - topo);
    auto* cupom = Rectangle5->findChild<QLabel*>(QStringLiteral("lbCupom"));
    cupom->setGeometry(0, 0, cupomW, 34);
    grdVendas->setGeometry(0, 34, cupomW, Rectangle5->height() - 40);
    const QFontMetrics letras(grdVendas->font());
    // The largest quantity a line takes (99.999), prices and totals of shops' sizes.
    const QString exemplos[] = {QStringLiteral("7891234567895"), QString(), QStringLiteral(" 99.999,999"),
                                QStringLiteral(" 99.999,99"), QStringLiteral(" 9.999.999,99")};
    // Each number column takes the wider of its caption and its sample value plus 12 pixels of
    // padding. The sample of column 1 is empty because that column is not measured. A new column
    // needs an entry in both lists.
    for (int c : {0, 2, 3, 4})
        grdVendas->setColumnWidth(c, std::max(grdVendas->horizontalHeader()->sectionSizeHint(c),
                                              letras.horizontalAdvance(exemplos[c]) + 12));
    // A new width wraps the names differently, so the row heights are worked out again after the
    // columns.
    grdVendas->resizeRowsToContents();

    QPushButton* botoes[] = {SpeedButton5, SpeedButton3, SpeedButton4, SpeedButton6};
    // Four equal buttons with three gaps: at 1024 this is (1024 - 10 - 30) / 4 = 246, so they
    // start 256 pixels apart.
    const int botaoW = (w - 2 * margem - 3 * espaco) / 4;
    for (int i = 0; i < 4; ++i)
        botoes[i]->setGeometry(margem + i * (botaoW + espaco), rodape + 4, botaoW, 48);

    // The closing panel in the middle, but never over the notices ("FINALIZANDO
    // VENDA"), while the window is wide enough for both.
    const int painelX = std::max(w / 2 - PNL_Fechamento->width() / 2, Rectangle6->geometry().right() + espaco);
    // When the two wishes conflict, the window's edge wins over the notices: the panel is pulled
    // back to the right margin and then never left of 0. The top stays at 60 or below, clear of
    // the header's 56 pixels.
    PNL_Fechamento->move(std::max(0, std::min(painelX, w - margem - PNL_Fechamento->width())),
                         std::max(60, h / 2 - PNL_Fechamento->height() / 2));
    // While shown, the list covers the fields from the quantity down and has to follow them when
    // the window changes.
    if (grdProduto->isVisible())
        grdProduto->move(rectCodB->x(), Label4->y() - 7);
    // The width is that of the two columns, 200 and 100, plus the border of 2 pixels on either
    // side.
    grdProduto->resize(304, 160);
    // The photo's label has a new size by now, so the picture is scaled to it again.
    ajustaImagem();
}

// The largest font, up to `maximo` pixels, in which the text fits its control.
int TFrmVendas::tamanhoQueCabe(const QWidget* controle, const QString& texto, int maximo, int folga) {
    QFont fonte = controle->font();
    fonte.setBold(true);
    for (int tamanho = maximo; tamanho > 12; tamanho -= 2) {
        fonte.setPixelSize(tamanho);
        if (QFontMetrics(fonte).horizontalAdvance(texto) + folga <= controle->width())
            return tamanho;
    }
    return 12;
}

void TFrmVendas::ajustaFonte(QLabel* rotulo, int maximo) {
    const int tamanho = tamanhoQueCabe(rotulo, rotulo->text(), maximo, 4);
    const QString estilo = QStringLiteral("color: %1; font-size: %2px; font-weight: bold;").arg(kNavy).arg(tamanho);
    // Setting a style sheet makes Qt work out the widget's style again, and this runs at each
    // resize, so an unchanged sheet is not set twice.
    if (rotulo->styleSheet() != estilo)
        rotulo->setStyleSheet(estilo);
}

// Names go through here instead of setText() so that the font is fitted again: a short name after
// a long one gets its large letters back.
void TFrmVendas::mostraProduto(const QString& nome) {
    lbPRODUTO->setText(nome);
    ajustaFonte(lbPRODUTO, 30);
}

// Runs at each change of the total and each layout. The sheet is replaced as a whole, so whatever
// look the field needs, including its disabled colour, has to be written here.
void TFrmVendas::ajustaTotal() {
    const int tamanho = tamanhoQueCabe(EdtTotal, EdtTotal->text(), 48, 12);
    const QString estilo = QStringLiteral("QLineEdit { background: transparent; border: none; color: %1;"
                                          " font-size: %2px; font-weight: bold; }"
                                          "QLineEdit:disabled { color: #8a8a8a; }")
                               .arg(kNavy)
                               .arg(tamanho);
    if (EdtTotal->styleSheet() != estilo)
        EdtTotal->setStyleSheet(estilo);
}

// Colour and enabled state change together. Disabling a rectangle also disables the field inside
// it, so nothing can be typed or scanned there while no sale is open.
void TFrmVendas::pintaEntradas(bool venda) {
    for (TRectangle* r : {rectCodB, rectQtd, rectVlUni, rectTotalItem}) {
        r->setFillColor(venda ? kEntradaAberta : kEntradaFechada);
        r->setEnabled(venda);
    }
}

// ---- Opening, cancelling and leaving ----

void TFrmVendas::SpeedButton1Click() {
    // A second F2 during a sale has no effect, so the open sale keeps its number and its cart.
    if (VendaAberta)
        return;
    // The sale opens only once its number is claimed by its row.
    qint64 numero = 0;
    try {
        numero = SaleStore::PegaCodVenda(dm_->ConexaoA, today(), timeNow());
    } catch (const Db::Error& e) {
        showDatabaseError(QStringLiteral("Erro ao abrir a venda!"), e);
        // Nothing on the screen has changed yet, so the desk stays free and F2 can be pressed
        // again.
        return;
    }
    VendaAberta = true;
    // The finishing and cancelling code reads the number back from here.
    spCodVenda->setText(QString::number(numero));
    // Each sale's receive date starts at today, its customer and method empty.
    DateRecebimento->setDate(today());
    EDT_Cliente->clear();
    EDT_CondPagto->clear();
    // From here on the notice differs from kCaixaLivre, which makes Button1Click refuse to end the
    // program.
    lbAvisos->setText(numeroVenda(numero) + QStringLiteral(" - CAIXA OCUPADO"));
    cdsitensVendas.clear();
    modeloVendas_->refresh();
    // Has to come before the focus change: a disabled field cannot take the focus.
    pintaEntradas(true);
    mskCodigo->setFocus();
}

// Works as a switch: the first call opens the closing panel, the next one closes it, drops the
// discount and returns to selling with the cart untouched. It stores nothing of the sale.
void TFrmVendas::SpeedButton2Click() {
    // The comparison is between formatted texts, so the total has to be written in the same format
    // as kZero.
    if (EdtTotal->text() == kZero)
        return;
    // isHidden() tells whether the panel itself was hidden, whatever the state of the window
    // around it; isVisible() would also be false while the window is not shown.
    if (!PNL_Fechamento->isHidden()) {
        PNL_Fechamento->hide();
        EdtDesconto->setText(kZero);
        lbAvisos->setText(numeroVenda(spCodVenda->text().toLongLong()) + QStringLiteral(" - CAIXA OCUPADO"));
        mskCodigo->setFocus();
        return;
    }
    PNL_Fechamento->show();
    PNL_Fechamento->raise();
    EdtDesconto->setText(kZero);
    lbAvisos->setText(QStringLiteral("FINALIZANDO VENDA"));
    // The panel is painted before the totals and the credit test are worked out; keys pressed
    // meanwhile wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The totals of the cart as it is now, with the method already chosen.
    mostraTotais();
    // What the field holds is typed over.
    foca(EDT_Cliente);
    // A credit method chosen before more items came in: its test again, on the total
    // as it is now (the payment field may not be left again before the finish).
    const std::optional<qint64> codigo = codigoPagamento();
    // With no method chosen the test is skipped. The message is only information here: the panel
    // stays open and the sale can go on being edited.
    if (codigo && SaleClosingTotals::testsCredit(*codigo) &&
        !SaleClosingTotals::withinCredit(creditoDisponivel(), fechamento_.total()))
        showInformation(QStringLiteral("O limite do cliente é menor do que o valor da venda!"));
}

// Cancels in the database first and clears the screen only if that worked. The state is asked for
// only when cancelSale reports false; a sale found finished gets a message and a cleared screen,
// and any other state goes on to the ordinary reset.
void TFrmVendas::SpeedButton4Click() {
    if (!VendaAberta)
        return;
    if (!askYesNo(QStringLiteral("Deseja cancelar esta venda?")))
        return;
    const qint64 numero = spCodVenda->text().toLongLong();
    try {
        // Only the placeholder of the open sale is deleted: a sale whose finish was
        // stored although the screen heard no answer stays as it is.
        if (!SaleStore::cancelSale(dm_->ConexaoA, numero) &&
            SaleStore::saleState(dm_->ConexaoA, numero) == SaleStore::SaleState::Finished) {
            showInformation(QStringLiteral("A venda %1 já estava finalizada e gravada: ela não foi cancelada.")
                                .arg(numeroVenda(numero)));
            // The finished sale stays stored; the screen is cleared so that its lines are not
            // taken for an open sale.
            pintaEntradas(false);
            limpaTela(true);
            EDT_CondPagto->clear();
            return;
        }
    } catch (const Db::Error& e) {
        showDatabaseError(QStringLiteral("Erro ao cancelar a venda!"), e);
        // After a database error the sale, its number and its cart stay on the screen, so the
        // cancel can be tried again.
        return;
    }
    pintaEntradas(false);
    lbPRODUTO->clear();
    // Emptying a field that held text emits textChanged, so the change handlers run during this
    // reset, with VendaAberta still true and the cart still filled.
    mskCodigo->clear();
    EDT_Cliente->clear();
    EDT_CondPagto->clear();
    lbCliente->clear();
    Lbfp->clear();
    // Back to one, the quantity the next sale's first scan counts with.
    mostraQuantidade(Money::fromInt(1));
    mostraPreco(Money());
    mostraTotalItem(Money());
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{edtRecebido, edtTroco, EdtTotal})
        e->setText(QStringLiteral("0,00"));
    cdsitensVendas.clear();
    modeloVendas_->refresh();
    VendaAberta = false;
    // This text is what frees the exit again.
    lbAvisos->setText(kCaixaLivre);
    PNL_Fechamento->hide();
    carregaLogo();
}

void TFrmVendas::Button1Click() {
    // The notice decides, not VendaAberta: any text other than kCaixaLivre counts as a sale in
    // progress. Code that changes the wording elsewhere changes this rule too.
    if (lbAvisos->text() != kCaixaLivre) {
        showMessage(QStringLiteral("Antes de sair cancele a venda em aberto ou finalize a venda!"));
        return;
    }
    terminaPrograma(0);
}

// The flag and the code are stored before the signal goes out, so a receiver that closes the
// window finds closeEvent already willing to accept.
void TFrmVendas::terminaPrograma(int codigo) {
    encerrado_ = true;
    codigoSaida_ = codigo;
    emit programaTerminou(codigo);
}

// Once the program has ended, the close is accepted without a question. Otherwise a "yes" goes
// through the exit button's rule, and the result is read from encerrado_: with a sale open,
// Button1Click shows its message, the flag stays false and the window remains.
void TFrmVendas::closeEvent(QCloseEvent* event) {
    if (encerrado_) {
        event->accept();
        return;
    }
    // Starts as false so that the window stays open if the steps below do not reach their end.
    bool sair = false;
    guarded([&] {
        // A sale still open keeps the window, as the exit rule says.
        if (askYesNo(QStringLiteral("Deseja fechar a tela de vendas?"))) {
            Button1Click();
            sair = encerrado_;
        }
    });
    if (sair)
        event->accept();
    else
        event->ignore();
}

// ---- The cart ----

void TFrmVendas::grdVendasClick(int linha) {
    // An invalid index gives row -1, and the row may also lie past the end of the cart; neither
    // may reach at().
    if (linha < 0 || linha >= cdsitensVendas.size())
        return;
    const SaleCartLine& item = cdsitensVendas.at(linha);
    mostraQuantidade(item.qtd);
    mostraPreco(item.vl_item);
    mostraTotalItem(item.Total_Item);
    mostraImagem(ProductPhoto::localPath(item.codBarra));
    // Looking at a line means going back to the cart, so the closing panel is put away.
    escondeFechamento();
}

// Returns whether the key was used up: false for an empty cart, true once the question was asked,
// even if the answer was no.
bool TFrmVendas::grdVendasKeyDown() {
    if (cdsitensVendas.isEmpty())
        return false;
    const int atual = grdVendas->currentIndex().isValid() ? grdVendas->currentIndex().row() : 0;
    const int linha = atual < cdsitensVendas.size() ? atual : 0;
    if (askYesNo(QStringLiteral("Deseja realmente excluir o item ") + cdsitensVendas.at(linha).descricao +
                 QStringLiteral(" da venda?"))) {
        cdsitensVendas.removeAt(linha);
        modeloVendas_->refresh();
        // Taken from the cart after the removal, so the total matches the lines that remain; the
        // new text also makes ajustaTotal fit the font.
        EdtTotal->setText(formatMoney(cdsitensVendas.total()));
        // Nothing of the removed line stays on the entry: the next scans count one by
        // one again.
        mostraPreco(Money());
        mostraTotalItem(Money());
        mostraQuantidade(Money::fromInt(1));
        lbPRODUTO->clear();
        carregaLogo();
        mskCodigo->setFocus();
    }
    return true;
}

// ---- Photos ----

void TFrmVendas::dsProdutosDataChange() {
    mostraImagem(ProductPhoto::localPath(QProd.field(u"CODIGO_BARRA_PRO").toString()));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Tries the given file, then the logo, then leaves the area empty. An empty name goes straight to
// the logo, and a file that cannot be read ends there too. imagemMostrada_ records the file really
// shown, not the one asked for.
void TFrmVendas::mostraImagem(const QString& arquivo) {
    QPixmap imagem;
    if (!arquivo.isEmpty() && imagem.load(arquivo)) {
        imagemMostrada_ = arquivo;
    } else if (imagem.load(Paths::logoFile())) {
        imagemMostrada_ = Paths::logoFile();
    } else {
        // Not even the logo: the area stays empty.
        imagem = QPixmap();
        imagemMostrada_.clear();
    }
    // The picture is kept at full size and scaled for each layout; scaling the already reduced one
    // again would lose sharpness each time.
    imagem_ = imagem;
    ajustaImagem();
}

// An empty name makes mostraImagem fall through to the logo.
void TFrmVendas::carregaLogo() { mostraImagem(QString()); }

void TFrmVendas::ajustaImagem() {
    if (imagem_.isNull())
        ImgLogo->clear();
    else
        ImgLogo->setPixmap(imagem_.scaled(ImgLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// ---- Keys and clicks ----

void TFrmVendas::teclaEsc() {
    // "Não" unless answered on purpose: a scanner's Enter must not close the till.
    if (askYesNo(QStringLiteral("Deseja fechar a tela de vendas?"))) {
        escondeGradeProduto();
        Button1Click();
    }
    escondeGradeProduto();
    if (!PNL_Fechamento->isHidden()) {
        escondeFechamento();
        lbAvisos->setText(QStringLiteral("CAIXA OCUPADO"));
    }
}

// Receives keys that the focused field and eventFilter did not use up. The actions first put the
// product list away, so it does not stay over a screen whose sale has changed.
void TFrmVendas::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F1: CB->toggle(); break;
    case Qt::Key_F2:
        guarded([this] {
            escondeGradeProduto();
            SpeedButton1Click();
            aplicaLayout(false);
        });
        break;
    case Qt::Key_F4:
        // Once per key press, however long the key is held.
        if (!event->isAutoRepeat())
            guarded([this] {
                // SpeedButton2Click opens and closes the panel by turns, so the repeats of a held
                // key would make it flicker.
                escondeGradeProduto();
                if (!cdsitensVendas.isEmpty())
                    SpeedButton2Click();
            });
        break;
    case Qt::Key_F5:
        guarded([this] {
            escondeGradeProduto();
            SpeedButton4Click();
        });
        break;
    case Qt::Key_F7:
        guarded([this] {
            escondeGradeProduto();
            Button1Click();
        });
        break;
    case Qt::Key_Escape: guarded([this] { teclaEsc(); }); break;
    // The base class decides whether an unknown key is accepted; returning here avoids the
    // accept() below, which would swallow it.
    default: QMainWindow::keyPressEvent(event); return;
    }
    event->accept();
}

// Returning true ends the event's delivery, so the field never sees it; a break hands it to the
// base class and from there to the field. A widget reaches this code only if criaControles
// installed the filter on it.
bool TFrmVendas::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(event);
        if (watched == mskCodigo) {
            if (ehEnter(tecla)) {
                guarded([this] { mskCodigoKeyDown(); });
                return true;
            }
            if (tecla->key() == Qt::Key_F3) {
                guarded([this] { abreConsultaProduto(); });
                return true;
            }
        } else if (watched == mskQuantidade && ehEnter(tecla)) {
            // guarded() runs the lambda before returning, so the captured event pointer is still
            // valid inside it.
            guarded([this, tecla] {
                if (leitorQuantidade_->lido(tecla))
                    recusaLeituraNaQuantidade();
                else
                    mskQuantidadeKeyDown();
            });
            return true;
        } else if (watched == edtValorUni && ehEnter(tecla)) {
            EdtTotal->setFocus();
            return true;
        } else if (watched == edtTotalItem && ehEnter(tecla)) {
            mskCodigo->setFocus();
            return true;
        } else if (watched == grdVendas && tecla->key() == Qt::Key_F6) {
            bool consumida = false;
            guarded([&] { consumida = grdVendasKeyDown(); });
            // On an empty cart F6 is not used up and goes on to the grid.
            return consumida;
        } else if (watched == grdProduto && ehEnter(tecla)) {
            guarded([this] { grdProdutoDblClick(); });
            return true;
        } else if (watched == EDT_Cliente || watched == EDT_CondPagto) {
            const bool cliente = watched == EDT_Cliente;
            // The focus moves first and the rules of the field left behind run after it. When the
            // focus change does arrive, FocusOut calls aoSairDoCampo too, so that method has to
            // bear two calls for one Enter.
            if (ehEnter(tecla)) {
                (cliente ? static_cast<QWidget*>(EDT_CondPagto) : EdtDesconto)->setFocus();
                // Left by Enter: its rules run even when no focus change reached the
                // field (a window the window system does not hold active gets none).
                aoSairDoCampo(watched);
                return true;
            }
            if (tecla->key() == Qt::Key_F3) {
                guarded([this, cliente] { cliente ? abreConsultaCliente() : abreConsultaPagamentos(); });
                return true;
            }
        } else if (watched == EdtDesconto && ehEnter(tecla)) {
            (edtRecebido->isHidden() ? static_cast<QWidget*>(BtnDateRecebimento) : edtRecebido)->setFocus();
            // The focus has gone to the received amount or, while that field is hidden, to the
            // date's button. Here too the rules may run a second time through FocusOut.
            aoSairDoCampo(watched);
            return true;
        } else if (watched == edtRecebido) {
            if (ehEnter(tecla)) {
                guarded([this] { edtRecebidoKeyDown(); });
                return true;
            }
            // In this field F4 closes the panel and returns to the barcode. Repeats of a held key
            // are swallowed as well; passed on, they would reach the window's own F4.
            if (tecla->key() == Qt::Key_F4) {
                if (!tecla->isAutoRepeat())
                    guarded([this] {
                        SpeedButton2Click();
                        mskCodigo->setFocus();
                    });
                return true;
            }
        } else if (watched == DateRecebimento || watched == BtnDateRecebimento) {
            if (ehEnter(tecla)) {
                guarded([this] { BtnDateRecebimentoClick(); });
                return true;
            }
            // The date box would open its calendar: F4 is the window's.
            if (tecla->key() == Qt::Key_F4) {
                // Called directly so that the window's F4 rules, including the one on repeats,
                // apply unchanged.
                keyPressEvent(tecla);
                return true;
            }
        }
        break;
    }
    case QEvent::FocusIn: {
        // Coming back from a message box, a look-up or a refused exit is not entering
        // the field.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        if (watched == EdtDesconto && !devolvendoFoco_ && motivo != Qt::ActiveWindowFocusReason &&
            motivo != Qt::PopupFocusReason) {
            // The edit's own handling first, which would undo the selection.
            EdtDesconto->event(event);
            guarded([this] { EdtDescontoEnter(); });
            return true;
        }
        break;
    }
    case QEvent::FocusOut: {
        // Leaving a field reformats it, once the focus change is over (a message box
        // taking the focus is not leaving the field).
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // devolvendoFoco_ marks a focus change that is not the cashier's leaving the field. The
        // break still lets the field handle the event; only the exit rules are skipped.
        if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason || devolvendoFoco_)
            break;
        if (watched == EDT_Cliente || watched == EDT_CondPagto || watched == EdtDesconto || watched == edtTotalCom) {
            aoSairDoCampo(watched);
            break;
        }
        if (watched == mskQuantidade) {
            mskQuantidade->deselect();
            // The zero timer runs the rule once the new field has the focus, so a message it shows
            // or a text it sets does not interfere with the change in progress.
            QTimer::singleShot(0, this, [this] { guarded([this] { mskQuantidadeChange(); }); });
        }
        else if (watched == edtValorUni)
            QTimer::singleShot(0, this, [this] { guarded([this] { edtValorUniExit(); }); });
        else if (watched == edtTotalItem)
            QTimer::singleShot(0, this, [this] { guarded([this] { edtTotalItemExit(); }); });
        break;
    }
    case QEvent::MouseButtonRelease:
        // A click in the quantity: what is typed next replaces it, as when Enter
        // brought the caret there (unless the mouse chose part of it).
        if (watched == mskQuantidade && !mskQuantidade->isReadOnly()) {
            // The field places its caret first; selecting before that would be undone by the
            // click. The event is then reported as used, so it is not delivered twice.
            mskQuantidade->event(event);
            if (!mskQuantidade->hasSelectedText())
                mskQuantidade->selectAll();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        // A click on the photo, the notices or the total means going on selling: the panel closes
        // and the next scan finds the barcode field ready. The press itself still reaches the
        // widget.
        if (watched == ImgLogo || watched == lbAvisos || watched == EdtTotal) {
            escondeFechamento();
            mskCodigo->setFocus();
        }
        break;
    default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace Pellion
