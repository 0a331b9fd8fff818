// The sales screen's closing panel (PNL_Fechamento): customer, payment method,
// discount, amount received and change, and the two ways of finishing a sale.
#include "UVendas.h"
#include "UVendasComum.h"

#include "CentsEdit.h"

#include "Clock.h"
#include "Guarded.h"
#include "LookupWindow.h"
#include "MessageBoxes.h"
#include "NumberFormat.h"
#include "Paths.h"
#include "ProductPhoto.h"
#include "SaleStore.h"
#include "TRectangle.h"
#include "UDm.h"
#include "UFrmConsCliente.h"
#include "UFrmConsPagamentos.h"
#include "UFrmConsProduto.h"
#include "UfrmLogin.h"
#include "untImpressao.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFileInfo>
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

using namespace TelaVendas;

// Builds the closing panel once, as a hidden child of central, with every position fixed in a 640
// by 430 area. Qt's parent ownership frees the widgets, so the members are plain pointers and
// nothing here deletes them. The lambdas only shorten the creation of similar fields. Except for
// the discount's acceptor, no handler is attached here.
void TFrmVendas::criaFechamento(QWidget* central) {
    PNL_Fechamento = new TRectangle(central, QColor(Qt::white));
    PNL_Fechamento->setObjectName(QStringLiteral("PNL_Fechamento"));
    PNL_Fechamento->setStrokeColor(QColor(kNavy));
    PNL_Fechamento->setCornerRadius(8);
    PNL_Fechamento->resize(640, 430);

    Label20 = new QLabel(QStringLiteral("   Finalizar Venda"), PNL_Fechamento);
    Label20->setObjectName(QStringLiteral("Label20"));
    Label20->setGeometry(0, 0, 640, 46);
    Label20->setStyleSheet(QStringLiteral("background-color: %1; color: white; font-size: 21px; font-weight: bold;"
                                          " border-top-left-radius: 8px; border-top-right-radius: 8px;")
                               .arg(kNavy));

    // The %1 is the font size in pixels, filled in by each field through estilo.arg(fonte). The
    // readOnly selector greys the computed fields, so they look different from the ones the
    // cashier types in.
    const QString estilo = QStringLiteral("QLineEdit { background: white; border: 1px solid #b8c2d2; border-radius: 6px;"
                                          " color: #1b1b1b; font-size: %1px; font-weight: bold; padding: 0 6px; }"
                                          "QLineEdit:focus { border: 2px solid #1d4a8f; }"
                                          "QLineEdit[readOnly=\"true\"] { background: #f3f6fa; }");
    auto edit = [&](QWidget* parent, const QString& nome, const QString& texto, int fonte, QRect onde) {
        auto* e = new QLineEdit(texto, parent);
        e->setObjectName(nome);
        e->setStyleSheet(estilo.arg(fonte));
        e->setGeometry(onde);
        return e;
    };
    // Fields for computed amounts: they start at kZero and are written by code such as
    // mostraTotais, while the typed amounts come from centavos below.
    auto valor = [&](const QString& nome, int fonte, QRect onde, bool somenteLeitura) {
        QLineEdit* e = edit(PNL_Fechamento, nome, kZero, fonte, onde);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setReadOnly(somenteLeitura);
        return e;
    };
    // The amounts typed as cents.
    auto centavos = [&](const QString& nome, int fonte, QRect onde) {
        auto* e = new CentsEdit(PNL_Fechamento);
        e->setObjectName(nome);
        e->setStyleSheet(estilo.arg(fonte));
        e->setGeometry(onde);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    };
    auto titulo = [&](const QString& texto, const QString& nome, int x, int y, int largura) {
        legenda(texto, PNL_Fechamento, nome)->setGeometry(x, y, largura, 20);
    };
    auto nome = [&](const QString& objeto, int y) {
        auto* l = new QLabel(PNL_Fechamento);
        l->setObjectName(objeto);
        l->setGeometry(150, y, 470, 36);
        l->setStyleSheet(QStringLiteral("background: #f3f6fa; border: 1px solid #d5dbe5; border-radius: 6px; color: %1;"
                                        " font-size: 16px; font-weight: bold; padding: 0 8px;")
                             .arg(kNavy));
        return l;
    };
    auto texto = [&](const QString& t, QRect onde) {
        auto* l = new QLabel(t, PNL_Fechamento);
        l->setGeometry(onde);
        l->setStyleSheet(QStringLiteral("color: #1b1b1b; font-size: 15px; font-weight: bold;"));
        return l;
    };

    titulo(QStringLiteral("Cliente"), QStringLiteral("lbTituloCliente"), 20, 58, 120);
    EDT_Cliente = edit(PNL_Fechamento, QStringLiteral("EDT_Cliente"), QString(), 18, QRect(20, 80, 120, 36));
    EDT_Cliente->setPlaceholderText(QStringLiteral("0"));
    EDT_Cliente->setToolTip(QStringLiteral("F3 - Buscar Cliente"));
    lbCliente = nome(QStringLiteral("lbCliente"), 80);

    titulo(QStringLiteral("Forma Pgto"), QStringLiteral("lbTituloFormaPgto"), 20, 124, 120);
    EDT_CondPagto = edit(PNL_Fechamento, QStringLiteral("EDT_CondPagto"), QString(), 18, QRect(20, 146, 120, 36));
    EDT_CondPagto->setPlaceholderText(QStringLiteral("0"));
    EDT_CondPagto->setToolTip(QStringLiteral("F3 - Buscar Forma de Pagamento"));
    Lbfp = nome(QStringLiteral("Lbfp"), 146);

    titulo(QStringLiteral("Sub. Total"), QStringLiteral("lbTituloSubTotalFechamento"), 20, 192, 200);
    EdtDesconto = centavos(QStringLiteral("EdtDesconto"), 20, QRect(20, 214, 170, 40));
    // A discount that would take the total below zero is not taken.
    EdtDesconto->setAcceptor([this](Money desconto) {
        // The discount is tried on a copy of the totals, so a refused amount leaves fechamento_
        // untouched. The test uses the cart total and surcharge rate last set there, which is why
        // mostraTotais has to run after the cart or the method changes.
        SaleClosingTotals totais = fechamento_;
        totais.setDiscount(desconto);
        return !totais.discountTooLarge();
    });
    texto(QStringLiteral("Total s/ desconto:      "), QRect(210, 214, 210, 40));
    edtSubToltal = valor(QStringLiteral("edtSubToltal"), 20, QRect(420, 214, 200, 40), true);

    titulo(QStringLiteral("Total"), QStringLiteral("lbTituloTotalFechamento"), 20, 264, 200);
    texto(QStringLiteral("Total c/ desconto de: "), QRect(20, 286, 230, 46));
    edtTotalCom = valor(QStringLiteral("edtTotalCom"), 28, QRect(250, 286, 370, 46), true);

    titulo(QStringLiteral("Recebido"), QStringLiteral("lbTituloRecebido"), 20, 344, 200);
    edtRecebido = centavos(QStringLiteral("edtRecebido"), 24, QRect(20, 366, 290, 48));
    // Over the received field, for the sales with a receive date.
    DateRecebimento = new QDateEdit(PNL_Fechamento);
    DateRecebimento->setObjectName(QStringLiteral("DateRecebimento"));
    DateRecebimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DateRecebimento->setCalendarPopup(true);
    // The date box and its OK button together cover exactly the received field: 214 wide from x 20
    // reaches 234, and 76 more reaches 310, the right edge of edtRecebido (20 + 290). Moving one
    // of the three means moving the others.
    DateRecebimento->setGeometry(20, 366, 214, 48);
    DateRecebimento->setStyleSheet(QStringLiteral("QDateEdit { font-size: 20px; font-weight: bold; color: #1b1b1b;"
                                                  " padding-left: 6px; }"));
    DateRecebimento->hide();
    BtnDateRecebimento = botao(QStringLiteral("OK"), PNL_Fechamento, QStringLiteral("BtnDateRecebimento"));
    BtnDateRecebimento->setFocusPolicy(Qt::StrongFocus);
    BtnDateRecebimento->setGeometry(234, 366, 76, 48);
    BtnDateRecebimento->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; border: none;"
                                                     " border-radius: 8px; font-size: 18px; font-weight: bold; }"
                                                     "QPushButton:focus { border: 2px solid #f9a825; }")
                                          .arg(kNavy));
    BtnDateRecebimento->hide();

    Rectangle9 = new TRectangle(PNL_Fechamento, QColor(0xFC, 0xFC, 0xFC));
    Rectangle9->setObjectName(QStringLiteral("Rectangle9"));
    Rectangle9->setGeometry(330, 340, 290, 78);
    Label19 = legenda(QStringLiteral("Troco"), Rectangle9, QStringLiteral("Label19"));
    Label19->setGeometry(12, 4, 120, 20);
    edtTroco = edit(Rectangle9, QStringLiteral("edtTroco"), kZero, 28, QRect(10, 26, 270, 46));
    edtTroco->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtTroco->setReadOnly(true);
    // The added rule has the same selector as the first one, and the later rule wins, so only the
    // text colour changes and the font and border stay.
    edtTroco->setStyleSheet(edtTroco->styleSheet() + QStringLiteral("QLineEdit { color: #E9161D; }"));

    // These two are never shown. They carry the surcharge and the customer's available credit as
    // text, but the credit tests use creditoDisponivel and the stored sale uses fechamento_, not
    // these texts.
    edtAdicional = valor(QStringLiteral("edtAdicional"), 12, QRect(0, 0, 10, 10), true);
    edtAdicional->hide();
    EdtLimitCli = valor(QStringLiteral("EdtLimitCli"), 12, QRect(0, 0, 10, 10), true);
    EdtLimitCli->hide();

    PNL_Fechamento->hide();
}

// ---- The closing panel ----

const Db::Row* TFrmVendas::cliente() const {
    // Null unless the last lookup is open and found a row. The pointer leads to the query's
    // current row and is no copy, so take it afresh after Q_Clientes is closed or opened again
    // rather than keeping it.
    return Q_Clientes.isActive() && !Q_Clientes.isEmpty() ? &Q_Clientes.current() : nullptr;
}

const Db::Row* TFrmVendas::formaPagamento() const {
    return Q_FPGTO.isActive() && !Q_FPGTO.isEmpty() ? &Q_FPGTO.current() : nullptr;
}

// Empty when no payment method is found. Comparing the result with a number is then simply false,
// so a test such as codigoPagamento() == 4 needs no separate check, but dereferencing it does.
std::optional<qint64> TFrmVendas::codigoPagamento() const {
    const Db::Row* forma = formaPagamento();
    if (!forma)
        return std::nullopt;
    return (*forma)[u"CODIGO"].toInt();
}

// With no customer the credit is zero, not unlimited.
Money TFrmVendas::creditoDisponivel() const {
    const Db::Row* c = cliente();
    return c ? SaleStore::availableCredit(*c) : Money();
}

// Brings fechamento_ up to date with the cart and the payment method, then shows the results. It
// must run after either of them changes and before a total is tested. It writes none of the
// panel's typed fields, so their change handlers can call it without setting themselves off again.
void TFrmVendas::mostraTotais() {
    fechamento_.setCartTotal(cdsitensVendas.total());
    const Db::Row* forma = formaPagamento();
    // The rate is a percentage of the cart total. For a cart of 200.00 and a rate of 2.50,
    // surcharge() multiplies the raw values 2,000,000 and 25,000 and divides by 10^8, giving 500
    // cents, that is 5.00. With no method the rate is set to zero, so the surcharge of the
    // previous one does not linger.
    fechamento_.setSurchargeRate(forma ? (*forma)[u"t_venda"].toMoney() : Money());
    edtAdicional->setText(formatMoney(fechamento_.surcharge()));
    edtSubToltal->setText(formatMoney(fechamento_.subtotal()));
    edtTotalCom->setText(formatMoney(fechamento_.total()));
    EdtTotal->setText(formatMoney(fechamento_.total()));
    // Once an amount was received, the change follows the total.
    if (fechamento_.received() > Money())
        edtTroco->setText(formatMoney(fechamento_.change()));
}

void TFrmVendas::mostraDataRecebimento(bool visivel) {
    DateRecebimento->setVisible(visivel);
    BtnDateRecebimento->setVisible(visivel);
    if (visivel) {
        // Both share their place with edtRecebido, so they are brought to the front to be seen and
        // clicked.
        DateRecebimento->raise();
        BtnDateRecebimento->raise();
    }
}

void TFrmVendas::mostraTroco(bool visivel) {
    Label19->setVisible(visivel);
    Rectangle9->setVisible(visivel);
}

// Puts the cashier back in a field after a refused check. devolvendoFoco_ is true only while
// setFocus runs, so focus handlers called inside it can tell this return from the cashier's own
// move. The rollback restores the earlier value on every way out.
void TFrmVendas::devolveFoco(QWidget* campo) {
    const QScopedValueRollback<bool> devolvendo(devolvendoFoco_, true);
    campo->setFocus();
}

// Defers a field's exit check to the next turn of the event loop. The list keeps one check per
// field: a second exit before the first has run adds nothing. The timer is bound to this window,
// so nothing runs once the window is destroyed.
void TFrmVendas::aoSairDoCampo(QObject* campo) {
    if (saidasPendentes_.contains(campo))
        return;
    saidasPendentes_.append(campo);
    // Once the focus change is over: a message box must not open inside it.
    QTimer::singleShot(0, this, [this, campo] {
        // Taken off the list before the check runs. The check may open a message box, which runs
        // its own event loop, and an exit from the same field in that time must be able to queue
        // again.
        saidasPendentes_.removeAll(campo);
        guarded([this, campo] {
            // Only while the panel is shown, and not when the cashier is back in the
            // field (the window's own focus: it holds it while it is not active too).
            if (PNL_Fechamento->isHidden() || focusWidget() == campo)
                return;
            // The field is only compared by address here. A field not in this chain has no exit
            // check and passes without effect.
            if (campo == EDT_Cliente)
                EDT_ClienteExit();
            else if (campo == EDT_CondPagto)
                EDT_CondPagtoExit();
            else if (campo == EdtDesconto)
                EdtDescontoExit();
            else if (campo == edtTotalCom)
                edtTotalComExit();
        });
    });
}

void TFrmVendas::EDT_ClienteChangeTracking() {
    // Closed before the text is looked at, so cliente() is null unless this very text finds
    // somebody. Without this, an unusable code would leave the previous customer in force behind a
    // changed field.
    Q_Clientes.close();
    const QString texto = EDT_Cliente->text();
    if (texto.isEmpty()) {
        // No code, no customer: nothing of the last one stays on the panel.
        lbCliente->clear();
        EdtLimitCli->setText(kZero);
        return;
    }
    // A text that gives no code leaves the query closed, and so ends in the same "nothing found"
    // branch as a code without a customer.
    if (const std::optional<qint64> codigo = codigoDigitado(texto)) {
        Q_Clientes.param(QStringLiteral("cod"), *codigo);
        Q_Clientes.open();
    }
    if (const Db::Row* c = cliente()) {
        lbCliente->setText((*c)[u"NOME_CLI"].toString());
        EdtLimitCli->setText(formatMoney(SaleStore::availableCredit(*c)));
    } else {
        lbCliente->setText(kNadaEncontrado);
        EdtLimitCli->setText(kZero);
    }
}

void TFrmVendas::EDT_ClienteExit() {
    if (PNL_Fechamento->isHidden())
        return;
    // A code with no customer behind it is no customer either.
    if (semCodigo(EDT_Cliente) || !cliente()) {
        showInformation(QStringLiteral("Por favor informe o cliente para a venda!"));
        devolveFoco(EDT_Cliente);
    }
}

void TFrmVendas::EDT_CondPagtoChangeTracking() {
    // Zeroed first because mostraTotais below fills the change in again only when an amount was
    // received. The order matters: the query has to hold the new method before the totals are
    // computed from its rate.
    edtTroco->setText(kZero);
    Q_FPGTO.close();
    const QString texto = EDT_CondPagto->text();
    if (!texto.isEmpty()) {
        if (const std::optional<qint64> codigo = codigoDigitado(texto)) {
            Q_FPGTO.param(QStringLiteral("cod"), *codigo);
            Q_FPGTO.open();
        }
        const Db::Row* forma = formaPagamento();
        Lbfp->setText(forma ? (*forma)[u"DESCRICAO"].toString() : kNadaEncontrado);
    } else {
        Lbfp->clear();
    }
    // Without a method there is no surcharge either.
    mostraTotais();
    // A discount the new total no longer holds (a card's surcharge gone) is given up:
    // no total below zero is ever shown.
    if (fechamento_.discountTooLarge())
        EdtDesconto->setText(kZero);
    // Code 4 has its receive date instead of the change.
    const bool dataEscolhida = codigoPagamento() == 4;
    // For codes 2 and 3 the change box stays and the date box is still hidden at this point. Their
    // date appears when the field is left, in EDT_CondPagtoExit. With no method found the panel
    // also shows the change box.
    mostraTroco(!dataEscolhida);
    mostraDataRecebimento(dataEscolhida);
}

// Checks the method when its field is left, in an order that matters: the method has to exist
// before its code can decide on the credit test, and a sale beyond the credit stops before the
// date or received field is arranged.
void TFrmVendas::EDT_CondPagtoExit() {
    if (PNL_Fechamento->isHidden())
        return;
    const std::optional<qint64> codigo = codigoPagamento();
    if (semCodigo(EDT_CondPagto) || !codigo) {
        showInformation(QStringLiteral("Por favor informe a forma de pagamento para a venda!"));
        devolveFoco(EDT_CondPagto);
        return;
    }
    if (SaleClosingTotals::testsCredit(*codigo) &&
        !SaleClosingTotals::withinCredit(creditoDisponivel(), fechamento_.total())) {
        showInformation(QStringLiteral("O limite do cliente é menor do que o valor da venda!"));
        // The focus goes to the customer, not to the method just left, since it is the customer's
        // limit that refuses the sale.
        devolveFoco(EDT_Cliente);
        return;
    }
    if (const std::optional<QDate> dia = SaleClosingTotals::receiveDate(*codigo, today())) {
        // Only codes 2 and 3 come here, with a fixed term: on the 10th, code 2 proposes the 11th
        // and code 3 the 24th. The received field is hidden because the date box takes its place.
        DateRecebimento->setDate(*dia);
        mostraDataRecebimento(true);
        edtRecebido->hide();
    } else if (*codigo != 4) {
        mostraDataRecebimento(false);
        edtRecebido->show();
    }
    // Code 4 keeps the date box and the received field as they are.
}

// Entering the field gives up the discount typed so far. The zero is selected as a whole, ready to
// be replaced.
void TFrmVendas::EdtDescontoEnter() {
    EdtDesconto->setText(kZero);
    EdtDesconto->selectAll();
}

void TFrmVendas::EdtDescontoKeyUp() { EdtDesconto->setValue(EdtDesconto->value()); }

void TFrmVendas::EdtDescontoChangeTracking() {
    // A text that is no amount leaves the totals as they are.
    const std::optional<Money> desconto = parseDecimalBr(EdtDesconto->text());
    if (!desconto)
        return;
    // The discount is taken without a limit check here, so fechamento_ can briefly hold one that
    // is too large. EdtDescontoExit and podeFinalizar are the places that refuse it.
    fechamento_.setDiscount(*desconto);
    mostraTotais();
}

void TFrmVendas::EdtDescontoExit() {
    // The text is read once more before the test, so the test judges what the field shows now.
    EdtDescontoChangeTracking();
    if (fechamento_.discountTooLarge()) {
        showWarning(QStringLiteral("O desconto não pode ser maior que o valor da venda!"));
        devolveFoco(EdtDesconto);
        EdtDesconto->selectAll();
    }
}

void TFrmVendas::edtRecebidoKeyUp() { edtRecebido->setValue(edtRecebido->value()); }

// A text that is no amount keeps the last received amount and its change. Unlike mostraTotais,
// this also refreshes the change when the amount is zero, so clearing the amount back to zero does
// not leave an old change on the panel.
void TFrmVendas::edtRecebidoChangeTracking() {
    const std::optional<Money> recebido = parseDecimalBr(edtRecebido->text());
    if (!recebido)
        return;
    fechamento_.setReceived(*recebido);
    edtTroco->setText(formatMoney(fechamento_.change()));
}

// Sends the cashier on to the OK button when the sale has a receive date. isHidden asks whether
// the button itself was hidden, which mostraDataRecebimento decides.
void TFrmVendas::edtTotalComExit() {
    if (!PNL_Fechamento->isHidden() && !BtnDateRecebimento->isHidden())
        BtnDateRecebimento->setFocus();
}

// The checks shared by both ways of finishing. The first one that fails shows its message, returns
// the focus to the field concerned and ends the attempt. Call mostraTotais before it, because the
// discount test reads fechamento_. After true, a customer and a method are present, and the
// callers rely on that when they dereference the payment code.
bool TFrmVendas::podeFinalizar() {
    if (semCodigo(EDT_Cliente) || !cliente()) {
        showInformation(QStringLiteral("Por favor informe o cliente para a venda!"));
        devolveFoco(EDT_Cliente);
        return false;
    }
    if (semCodigo(EDT_CondPagto) || !formaPagamento()) {
        showInformation(QStringLiteral("Por favor informe a forma de pagamento para a venda!"));
        devolveFoco(EDT_CondPagto);
        return false;
    }
    if (fechamento_.discountTooLarge()) {
        showWarning(QStringLiteral("O desconto não pode ser maior que o valor da venda!"));
        devolveFoco(EdtDesconto);
        EdtDesconto->selectAll();
        return false;
    }
    // A chosen receive date is today or later.
    if (codigoPagamento() == 4 && DateRecebimento->date() < today()) {
        // With today the 10th, choosing the 9th would make daysToReceive give -1. The 10th itself
        // gives 0 and is accepted. Codes 2 and 3 are not tested, since their days do not come from
        // the date box.
        showWarning(QStringLiteral("A data de recebimento não pode ser anterior à data de hoje!"));
        devolveFoco(DateRecebimento);
        return false;
    }
    return true;
}

void TFrmVendas::edtRecebidoKeyDown() {
    // Totals first, received amount second: the change must be worked out from the current total.
    // Both are refreshed so that the checks below do not depend on an earlier handler having run.
    mostraTotais();
    edtRecebidoChangeTracking();
    if (!podeFinalizar())
        return;
    if (fechamento_.receivedShort()) {
        showWarning(QStringLiteral("O valor recebdo é menor que o valor da venda, Por favor corrigir!"));
        // The next digits start a new amount.
        foca(edtRecebido);
        return;
    }
    // Code 4 reaches this field too: its total is still taken from the credit.
    if (SaleClosingTotals::testsCredit(*codigoPagamento()) &&
        !SaleClosingTotals::withinCredit(creditoDisponivel(), fechamento_.total())) {
        showWarning(QStringLiteral("O valor do limte de crédito do cliente é menor que o valor da venda!"));
        edtRecebido->setFocus();
        return;
    }
    if (!askYesNo(QStringLiteral("Deseja finaliza a venda?"), QString(), true))
        return;
    // On false the panel, the cart and the typed values are left as they are, so the cashier can
    // try again.
    if (!FinnalizaVenda(spCodVenda->text().toLongLong(), fechamento_.change()))
        return;
    // This has to come before limpaTela: the receipt reads the cart lines, the customer's name and
    // the change, all of which limpaTela clears.
    concluiVenda();
    limpaTela(true);
    // limpaTela leaves the method's code alone, so each way of finishing resets it itself.
    EDT_CondPagto->clear();
}

// Finishes a sale that is paid on a later date. No received amount is demanded, and the sale is
// stored with zero change. Methods that are not dated are ignored here and finish through
// edtRecebidoKeyDown.
void TFrmVendas::BtnDateRecebimentoClick() {
    edtTroco->setText(kZero);
    // Kept as a value, not read again later: the last lines still need the code after the screen
    // was cleared and the method's field overwritten.
    const std::optional<qint64> codigo = codigoPagamento();
    if (!codigo || !SaleClosingTotals::isDated(*codigo))
        return;
    mostraTotais();
    if (!podeFinalizar())
        return;
    if (SaleClosingTotals::testsCredit(*codigo) &&
        !SaleClosingTotals::withinCredit(creditoDisponivel(), fechamento_.total())) {
        showWarning(QStringLiteral("O valor do limte de crédito do cliente é menor que o valor da venda!"));
        edtRecebido->setFocus();
        return;
    }
    const QString pergunta = QStringLiteral("Deseja finaliza a venda?");
    // Code 3 is confirmed with OK and Cancel, the other dated methods with yes and no. Both
    // answers come down to the same bool.
    const bool sim = *codigo == 3 ? messageBoxes().ask(MessageBoxes::Icon::Question, defaultCaption(), pergunta,
                                                       MessageBoxes::Buttons::OkCancel,
                                                       MessageBoxes::Answer::Ok) == MessageBoxes::Answer::Ok
                                  : askYesNo(pergunta, QString(), true);
    if (!sim)
        return;
    if (!FinnalizaVenda(spCodVenda->text().toLongLong(), Money()))
        return;
    concluiVenda();
    // The discount stays as it was: showing the panel again resets it.
    limpaTela(false);
    DateRecebimento->hide();
    EDT_CondPagto->setText(QStringLiteral("0"));
    // limpaTela has already emptied the customer's field. After code 4 it stays empty, after the
    // other dated methods it shows 0.
    if (*codigo != 4)
        EDT_Cliente->setText(QStringLiteral("0"));
}

// Collects the closing data and has SaleStore store the sale with the cart's lines. True means the
// sale is stored, including the case where an error was reported but the database has it as
// finished. On false the caller must not clear the screen.
bool TFrmVendas::FinnalizaVenda(qint64 numero, Money troco) {
    try {
        const Db::Row* c = cliente();
        const Db::Row* forma = formaPagamento();
        // Thrown inside the try on purpose of the flow below: it ends in the std::exception
        // handler and is reported like any other failure, so callers only ever deal with true or
        // false.
        if (!c || !forma)
            throw std::invalid_argument("Cliente ou forma de pagamento não encontrados.");
        // A sale is never stored with seller 0: the box is set to 1, and the cashier sees the
        // seller that was used.
        if (Spin->value() == 0)
            Spin->setValue(1);
        // The clock is read once for date, time and days to receive. Two readings around midnight
        // could pair the old day with the new time.
        const QDateTime agora = appClock().now();
        const qint64 codigo = (*forma)[u"CODIGO"].toInt();

        SaleStore::SaleClosing venda;
        venda.saleNumber = numero;
        venda.seller = Spin->value();
        // The amounts the panel computed and shows, never its texts read back. The
        // card fee is the surcharge amount itself.
        venda.cardFee = (*forma)[u"t_cartao"].toMoney() > Money() ? fechamento_.surcharge() : Money();
        venda.customer = (*c)[u"COD_CLI"].toInt();
        venda.discount = fechamento_.discount();
        venda.paymentCode = codigo;
        venda.total = fechamento_.total();
        venda.date = agora.date();
        venda.time = agora.time();
        // Codes 1, 2 and 3 give 0, 1 and 14 days whatever the date box holds. Code 4 counts from
        // the sale's date: sold on the 10th and due on the 25th gives 15. Other codes give no
        // value at all.
        venda.daysToReceive = SaleClosingTotals::daysToReceive(codigo, DateRecebimento->date(), venda.date);
        venda.change = troco;
        // The credit is lowered only when both sides ask for it: the customer is marked "S" and
        // the method has DESCONTAR_CLI 1. This is separate from testsCredit, which goes by the
        // payment code.
        venda.lowerCredit = (*c)[u"CONTROLAR_LIMITE"].toString() == QLatin1String("S") &&
                            (*forma)[u"DESCONTAR_CLI"].toInt() == 1;
        SaleStore::FinnalizaVenda(dm_->ConexaoA, venda, cdsitensVendas);
        return true;
    } catch (const SaleStore::CreditExceeded& e) {
        // Another station sold to the customer meanwhile: nothing was stored.
        showWarning(e.text());
        // The outcome is certain in this case, so the database is not asked again as it is for the
        // errors below.
        edtRecebido->setFocus();
        return false;
    } catch (const Db::Error& e) {
        return vendaGravadaApesarDe(numero, e.text());
    } catch (const std::exception& e) {
        return vendaGravadaApesarDe(numero, QString::fromUtf8(e.what()));
    }
}

bool TFrmVendas::vendaGravadaApesarDe(qint64 numero, const QString& erro) {
    // A finish that heard no answer (the connection fell while it committed) may
    // have been stored all the same: what the database holds decides, read again on
    // a new connection. Stored: the sale is finished and the screen goes on as after
    // a finish. Still the placeholder, or no answer: it stays open, to be finished
    // again (which stores it once) or cancelled.
    std::optional<SaleStore::SaleState> estado;
    try {
        estado = SaleStore::saleState(dm_->ConexaoA, numero);
    } catch (const Db::Error&) {
    }
    // If the state could not be read, estado is still empty and this comparison is false, so an
    // unknown outcome is treated as not finished. Returning true sends the caller on to the
    // receipt and the clearing, as after an ordinary finish.
    if (estado == SaleStore::SaleState::Finished) {
        showInformation(QStringLiteral("A venda %1 foi gravada, apesar do erro ao finalizá-la:\n\n%2")
                            .arg(numeroVenda(numero), erro));
        return true;
    }
    showError(QStringLiteral("Erro ao finalizar a venda!\nObs: ") + erro);
    return false;
}

// Runs once the sale is stored and while cart and panel are still filled, since the receipt is
// built from them. Declining the receipt has no effect on the sale.
void TFrmVendas::concluiVenda() {
    pintaEntradas(false);
    if (askYesNo(QStringLiteral("Deseja imprimir o cumpom?"), QString(), true)) {
        if (edtTroco->text().trimmed().isEmpty())
            edtTroco->setText(QStringLiteral("0"));
        // The sale is stored: a receipt that fails is shown and changes nothing of it.
        guarded([this] { imprimeCupom(); });
    }
}

void TFrmVendas::imprimeCupom() {
    // The shop's details come from the first row of the company table, opened here for each
    // receipt.
    dm_->tb_empresa.open();
    dm_->tb_empresa.first();
    const Db::Query& empresa = dm_->tb_empresa;
    CupomCabecalho cabecalho;
    cabecalho.fantasia = empresa.field(u"FANTASIA_EMP").toString();
    cabecalho.telefone = empresa.field(u"TEL_EMP").toString();
    cabecalho.cnpj = empresa.field(u"CNPJ_EMP").toString();
    cabecalho.endereco = empresa.field(u"END_EMP").toString();
    cabecalho.numeroVenda = spCodVenda->text();
    cabecalho.cliente = lbCliente->text();
    // The customer row is asked for again and may be null, in which case the receipt carries an
    // empty CPF.
    cabecalho.cpf = cliente() ? (*cliente())[u"CPF_CLI"].toString() : QString();
    cabecalho.formaPagamento = Lbfp->text();

    CupomVenda venda;
    // The amounts as the panel computed them, in the form the panel shows them.
    venda.subTotal = formatMoney(fechamento_.subtotal());
    venda.desconto = formatMoney(fechamento_.discount());
    venda.adicional = formatMoney(fechamento_.surcharge());
    venda.recebido = formatMoney(fechamento_.received());
    venda.condPagto = EDT_CondPagto->text();
    venda.troco = edtTroco->text();
    venda.total = formatMoney(fechamento_.total());
    venda.mensagem = empresa.field(u"MENSAGEM").toString();
    for (const SaleCartLine& linha : cdsitensVendas.lines())
        venda.itens.push_back({linha.descricao, linha.qtd, linha.vl_item, linha.Total_Item});
    // The receipt settings come with the installation: without them the receipt is
    // only built, and the cashier is told why nothing comes out.
    const QString configuracao = Paths::pointOfSaleConfigIni();
    const bool configurado = QFileInfo::exists(configuracao);
    // Called even without the settings file. Whether that file exists was noted beforehand, so the
    // warning afterwards tells of the state the receipt was built in.
    ImprimeCupom(40, cabecalho, venda, configuracao, Memo2);
    if (!configurado)
        showWarning(QStringLiteral("O cupom não foi impresso: este PDV não tem a configuração do cupom (%1), que "
                                   "vem com a instalação (run.sh).")
                        .arg(configuracao));
}

// Returns the screen to a free till after a stored sale. Everything still needed from the sale has
// to be read before this call. The sale's number and the payment code are not touched here.
void TFrmVendas::limpaTela(bool zeraDesconto) {
    cdsitensVendas.clear();
    // The grid's model reads the same cart and has to be told after each change, or it would go on
    // showing rows that no longer exist.
    modeloVendas_->refresh();
    lbPRODUTO->clear();
    mskCodigo->clear();
    EDT_Cliente->clear();
    lbCliente->clear();
    Lbfp->clear();
    mostraQuantidade(Money::fromInt(1));
    mostraPreco(Money());
    mostraTotalItem(Money());
    if (zeraDesconto)
        EdtDesconto->setText(kZero);
    edtRecebido->setText(kZero);
    edtTroco->setText(kZero);
    EdtTotal->setText(kZero);
    PNL_Fechamento->hide();
    VendaAberta = false;
    lbAvisos->setText(kCaixaLivre);
    carregaLogo();
}

void TFrmVendas::abreConsultaCliente() {
    const QString antes = EDT_Cliente->text();
    // The field holds "1" while the lookup is open, and the earlier text is kept in antes. A pick
    // overwrites the field through the signal, and any result other than Accepted puts the earlier
    // text back. The dialog is local, so its connection ends with this method.
    EDT_Cliente->setText(QStringLiteral("1"));
    TFrmConsCliente consulta(dm_->ConexaoA, this);
    consulta.Tag = 0;
    connect(&consulta, &TFrmConsCliente::clienteEscolhido, this,
            [this](qint64 codigo) { EDT_Cliente->setText(QString::number(codigo)); });
    // Left without a pick: the field as it was.
    if (consulta.exec() != QDialog::Accepted)
        EDT_Cliente->setText(antes);
    consulta.hide();
}

// Works like abreConsultaCliente, with the method's field: the remembered text returns unless the
// list is accepted.
void TFrmVendas::abreConsultaPagamentos() {
    const QString antes = EDT_CondPagto->text();
    EDT_CondPagto->setText(QStringLiteral("1"));
    TFrmPagamentos lista(dm_->ConexaoA, this);
    lista.Tag = 0;
    connect(&lista, &TFrmPagamentos::formaEscolhida, this,
            [this](qint64 codigo) { EDT_CondPagto->setText(QString::number(codigo)); });
    // Left without a double-click: the method (and its totals) as they were.
    if (lista.exec() != QDialog::Accepted)
        EDT_CondPagto->setText(antes);
    lista.hide();
}

// Leaves the closing without finishing the sale. The cart stays, and so do the customer, method
// and received fields, but the discount is dropped. When the panel is already hidden nothing
// happens, so a repeated call changes neither the discount nor the notice.
void TFrmVendas::escondeFechamento() {
    if (PNL_Fechamento->isHidden())
        return;
    PNL_Fechamento->hide();
    EdtDesconto->setText(kZero);
    // The sale is no longer being closed.
    if (VendaAberta)
        lbAvisos->setText(numeroVenda(spCodVenda->text().toLongLong()) + QStringLiteral(" - CAIXA OCUPADO"));
}

} // namespace Pellion
