/*
 * Asks for the opening amount of a till and stores it. The constructor builds the window and
 * prepares one insert and two updates; the edit's events keep the amount formatted while it is
 * typed. Enter in the field and the button both lead to btn_entrarClick, which picks the statement
 * from the rows in the caller's query. Tag carries the result out: it becomes 1 only after a
 * statement has succeeded.
 */
#include "UFrmAberturaCaixa.h"

#include "Clock.h"
#include "Guarded.h"
#include "MessageBoxes.h"
#include "NumberFormat.h"
#include "UDm.h"
#include "UVendas.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Pellion {

// The queries are initialised before vendas_, so they take the connection from the parameter and
// not from the member. caixa and vendas are kept as references and must outlive the window.
TFrmAbreCaixa::TFrmAbreCaixa(TFrmVendas& vendas, const Db::Query& caixa, QDate dia, QWidget* parent)
    : QDialog(parent),
      AbreCaixa(vendas.dm().ConexaoA,
                QStringLiteral("INSERT INTO CAIXA(COD_USU,DATA_ABERTURA,HORA_ABERTURA,VL_ABERTURA,SALDO,STATUS)\n"
                               "VALUES(:cod,:dt,:hr,:vl,:sd,:st)")),
      ReabrirCaixa(vendas.dm().ConexaoA,
                   QStringLiteral("UPDATE caixa SET status = 'A' where COD_USU = :cod and DATA_ABERTURA = :dt")),
      ReabrirCaixa1(vendas.dm().ConexaoA,
                    QStringLiteral("UPDATE caixa SET status = 'A', VL_ABERTURA = :ABRE where Cod_caixa = :COD")),
      vendas_(vendas), caixa_(caixa), dia_(dia) {
    setObjectName(QStringLiteral("FrmAbreCaixa"));
    setWindowTitle(QStringLiteral("Abertura de Caixa"));
    setFixedSize(399, 224);

    auto* usuario = new QGroupBox(this);
    auto* usuarioLayout = new QHBoxLayout(usuario);
    auto* lbCaixa = new QLabel(QStringLiteral("Caixa"), usuario);
    lbnome = new QLabel(usuario);
    lbnome->setObjectName(QStringLiteral("lbnome"));
    auto* lbCodigoTitulo = new QLabel(QStringLiteral("Código:"), usuario);
    lbcodigo = new QLabel(usuario);
    lbcodigo->setObjectName(QStringLiteral("lbcodigo"));
    QFont negrito = lbnome->font();
    negrito.setBold(true);
    lbnome->setFont(negrito);
    lbcodigo->setFont(negrito);
    usuarioLayout->addWidget(lbCaixa);
    usuarioLayout->addWidget(lbnome, 1);
    usuarioLayout->addWidget(lbCodigoTitulo);
    usuarioLayout->addWidget(lbcodigo);

    auto* abertura = new QGroupBox(this);
    auto* aberturaLayout = new QGridLayout(abertura);
    aberturaLayout->addWidget(new QLabel(QStringLiteral("Data da Abertura"), abertura), 0, 0);
    aberturaLayout->addWidget(new QLabel(QStringLiteral("Hora da Abertura"), abertura), 0, 1);
    lbdata = new QLabel(abertura);
    lbdata->setObjectName(QStringLiteral("lbdata"));
    lbhora = new QLabel(abertura);
    lbhora->setObjectName(QStringLiteral("lbhora"));
    lbdata->setFont(negrito);
    lbhora->setFont(negrito);
    aberturaLayout->addWidget(lbdata, 1, 0);
    aberturaLayout->addWidget(lbhora, 1, 1);

    auto* valor = new QVBoxLayout;
    valor->setSpacing(2);
    valor->addWidget(new QLabel(QStringLiteral("Valor da abertura"), this));
    EdtTotal = new CentsEdit(this);
    EdtTotal->setObjectName(QStringLiteral("EdtTotal"));
    EdtTotal->setPlaceholderText(QStringLiteral("0,00"));
    EdtTotal->setAlignment(Qt::AlignCenter);
    QFont grande = EdtTotal->font();
    grande.setBold(true);
    grande.setPointSize(16);
    EdtTotal->setFont(grande);
    // Lets eventFilter see the field gaining focus, which is what starts EdtTotalEnter.
    EdtTotal->installEventFilter(this);
    valor->addWidget(EdtTotal);

    btn_entrar = new QPushButton(QStringLiteral("Abrir Caixa"), this);
    btn_entrar->setObjectName(QStringLiteral("btn_entrar"));
    // Enter in the field already runs btn_entrarClick through returnPressed. As a default button
    // this one would be pressed by the dialog for the same key, and the till would be opened
    // twice.
    btn_entrar->setAutoDefault(false);
    btn_entrar->setDefault(false);
    btn_entrar->setMinimumSize(120, 40);

    auto* rodape = new QHBoxLayout;
    rodape->addLayout(valor, 1);
    rodape->addWidget(btn_entrar, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(usuario);
    layout->addWidget(abertura);
    layout->addLayout(rodape);

    connect(EdtTotal, &CentsEdit::typed, this, [this] { EdtTotalKeyUp(); });
    connect(EdtTotal, &QLineEdit::returnPressed, this, [this] { guarded([this] { btn_entrarClick(); }); });
    connect(btn_entrar, &QPushButton::clicked, this, [this] { guarded([this] { btn_entrarClick(); }); });

    EdtTotal->setText(formatMoneyGrouped(Money()));
}

void TFrmAbreCaixa::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    EdtTotal->setFocus();
}

void TFrmAbreCaixa::keyPressEvent(QKeyEvent* event) {
    // Esc has no meaning here; leaving without opening is the close box.
    if (event->key() == Qt::Key_Escape) {
        // Accepted and not passed on, because QDialog would close the window on Esc.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFrmAbreCaixa::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EdtTotal) {
        if (event->type() == QEvent::FocusIn) {
            // Coming back from a message box or a menu is not entering the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                // The edit's own focus handling first, which would undo the selection.
                EdtTotal->event(event);
                EdtTotalEnter();
                // The event was delivered by hand just above. Passing it on would have the edit
                // handle it a second time and lose the selection.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Entering the field starts the amount again from zero, with the text selected so that the first
// key replaces it. Returning from an error message does not come through here, so the typed amount
// is kept for correction.
void TFrmAbreCaixa::EdtTotalEnter() {
    EdtTotal->setText(formatMoneyGrouped(Money()));
    EdtTotal->selectAll();
}

// Reads the whole text back as cents after each key. With 0,12 in the field, typing 3 gives 0,123,
// whose digits are shown as 1,23.
void TFrmAbreCaixa::EdtTotalKeyUp() {
    // Typed from the right as cents: only the digits count.
    EdtTotal->setText(formatMoney(centsTyped(EdtTotal->text())));
    // The caret goes back to the right end, where the next digit has to land.
    EdtTotal->end(false);
}

// Inserts a till when the caller's query has no row, otherwise sets the existing one back to
// status A. A Db::Error shows a message and leaves the window open with Tag still 0, so the user
// can try again.
void TFrmAbreCaixa::btn_entrarClick() {
    try {
        // Text that is not a number is thrown as a Db::Error to share the message and the early
        // return of a failed statement.
        const std::optional<Money> valor = parseDecimalBr(EdtTotal->text());
        if (!valor)
            throw Db::Error(QStringLiteral("'%1' não é um valor válido.").arg(EdtTotal->text()));
        const Money a = *valor;
        // The user's code is taken from the sales window's text; text that is not a number would
        // give 0.
        const qint64 codUsuario = vendas_.SpCod_Usuario->text().toLongLong();

        if (caixa_.isEmpty()) {
            // The opening amount is also the first balance, so vl and sd get the same value.
            AbreCaixa.params()
                .set(QStringLiteral("cod"), codUsuario)
                .set(QStringLiteral("dt"), dia_)
                .set(QStringLiteral("hr"), timeNow())
                .set(QStringLiteral("vl"), a)
                .set(QStringLiteral("sd"), a)
                .set(QStringLiteral("st"), QStringLiteral("A"));
            AbreCaixa.execSql();
        } else {
            // Today's till exists but is not open.
            const Money v = caixa_.field(u"VL_ABERTURA").toMoney();
            // Asks only when a positive amount differs from the stored one. With 100 stored,
            // typing 0 or 100 reopens the till without a question, and typing 150 asks first;
            // answering no keeps the 100.
            const bool novoValor =
                a != v && a > Money() &&
                askYesNo(QStringLiteral("Deseja alterar o valor da abertura deste caixa?"), QString(), true);
            Db::ExecResult reaberto;
            if (novoValor) {
                // The new amount goes to one till by its own code, while the plain reopening finds
                // it by user and day.
                ReabrirCaixa1.params()
                    .set(QStringLiteral("ABRE"), a)
                    .set(QStringLiteral("COD"), caixa_.field(u"COD_CAIXA").toInt());
                reaberto = ReabrirCaixa1.execSql();
            } else {
                ReabrirCaixa.params()
                    .set(QStringLiteral("cod"), codUsuario)
                    .set(QStringLiteral("dt"), dia_.toString(QStringLiteral("yyyy-MM-dd")));
                reaberto = ReabrirCaixa.execSql();
            }
            // An update that matches no row is not an error to the database, so it is turned into
            // one here; otherwise the user would be told that the till is open.
            if (reaberto.affectedRows == 0)
                throw Db::Error(QStringLiteral("O caixa deste usuário não foi encontrado para ser reaberto."));
        }
    } catch (const Db::Error& e) {
        showDatabaseError(QStringLiteral("Erro ao tentar abrir o caixa!"), e);
        return;
    }
    // Set before close(), so that whoever waits for the window finds the result when it ends.
    Tag = 1;
    showInformation(QStringLiteral("Bom trabalho, seu caixa foi aberto!"));
    close();
}

} // namespace Pellion
