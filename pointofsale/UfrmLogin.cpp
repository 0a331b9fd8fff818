/*
 * Asks for the operator's name and password over the whole screen and decides whether the program
 * may go on to sales. The first show queues the network check; a login then looks up the user,
 * fills the sales screen's fields and goes on to the till check, which may open the till window.
 * The steps report failure through one shared end flag and exit code rather than by return values,
 * so the caller must read both once the dialog has closed. The user's fields must be filled before
 * the till check, which takes the user code from the sales screen.
 */
#include "UfrmLogin.h"

#include "Clock.h"
#include "Guarded.h"
#include "MessageBoxes.h"
#include "NetworkMode.h"
#include "NumberFormat.h"
#include "Passwords.h"
#include "UDm.h"
#include "UFrmAberturaCaixa.h"
#include "UVendas.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace Pellion {

namespace {

// Has the same value as the kNavy of UVendasComum.h, but is a separate constant: a change of
// colour there does not reach this window.
const QString kNavy = QStringLiteral("#0b2a5b");

// The emblem of the login panel, drawn here so that the window carries it with it.
QPixmap logoPicture() {
    QPixmap pixmap(150, 150);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kNavy));
    p.drawEllipse(QRectF(5, 5, 140, 140));
    p.setBrush(Qt::white);
    // A shopping cart.
    QPainterPath cart;
    // One open stroke: handle, sloping back, bottom, front, and the upper edge back to (54, 62).
    // The back passes about (52.5, 62), so the 6-pixel pen closes the gap.
    cart.moveTo(38, 52);
    cart.lineTo(50, 52);
    cart.lineTo(60, 92);
    cart.lineTo(106, 92);
    cart.lineTo(114, 62);
    cart.lineTo(54, 62);
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // drawPath also fills with the current brush; with the white one the basket would come out
    // solid.
    p.setBrush(Qt::NoBrush);
    p.drawPath(cart);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(66, 104), 6, 6);
    p.drawEllipse(QPointF(100, 104), 6, 6);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(18);
    p.setFont(font);
    // Text is drawn with the pen, which was switched off for the wheels; without this line nothing
    // would be written.
    p.setPen(Qt::white);
    p.drawText(QRectF(5, 28, 140, 22), Qt::AlignCenter, QStringLiteral("PDV"));
    return pixmap;
}

// The radius of 16 goes with the fixed button height of 34 set in the constructor: just under half
// of it, which gives rounded ends. Change the two together.
QString buttonStyle(const QString& colour, const QString& hover) {
    return QStringLiteral("QPushButton { background-color: %1; color: white; border: none; border-radius: 16px;"
                          " font-weight: bold; font-size: 13px; }"
                          "QPushButton:hover { background-color: %2; }")
        .arg(colour, hover);
}

} // namespace

// Caixa is declared before dm_ and is therefore initialised first, so it takes its connection from
// the parameter dm and not from the member. The query is only set up here; VerificaCaixa gives it
// its parameters and opens it.
TFrrmLogin::TFrrmLogin(TDmDados& dm, TFrmVendas& vendas, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      Caixa(dm.ConexaoA, QStringLiteral("select * from CAIXA where cod_usu = :cod and data_abertura = :dt")),
      dm_(dm), vendas_(vendas) {
    setObjectName(QStringLiteral("FrrmLogin"));
    setWindowTitle(QStringLiteral("Login"));
    // Over the whole screen, also where no window manager carries out the state.
    if (QScreen* tela = screen())
        setGeometry(tela->geometry());
    setWindowState(Qt::WindowFullScreen);

    pn_principal = new QFrame(this);
    pn_principal->setObjectName(QStringLiteral("pn_principal"));
    // The fixed size lets FormResize centre the panel by its width and height alone; no layout of
    // the window places it.
    pn_principal->setFixedSize(545, 289);
    pn_principal->setStyleSheet(QStringLiteral("#pn_principal { background-color: white; border: 1px solid %1; }")
                                    .arg(kNavy));

    auto* titulo = new QLabel(QStringLiteral("PDV Tavory - Login no Sistema"), pn_principal);
    titulo->setObjectName(QStringLiteral("lbTituloLogin"));
    titulo->setFixedHeight(44);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral("background-color: %1; color: white; font-weight: bold; font-size: 16px;")
                              .arg(kNavy));

    imgLogo = new QLabel(pn_principal);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setPixmap(logoPicture());
    imgLogo->setFixedSize(170, 170);
    imgLogo->setAlignment(Qt::AlignCenter);

    const QString labelStyle = QStringLiteral("color: %1; font-weight: bold; font-size: 13px;").arg(kNavy);
    const QString editStyle =
        QStringLiteral("QLineEdit { border: 1px solid #9aa5b8; border-radius: 4px; padding: 4px; font-size: 14px; }");
    auto* lbUsuario = new QLabel(QStringLiteral("Usuário"), pn_principal);
    lbUsuario->setObjectName(QStringLiteral("lbUsuario"));
    lbUsuario->setStyleSheet(labelStyle);
    Edtusu = new QLineEdit(pn_principal);
    Edtusu->setObjectName(QStringLiteral("Edtusu"));
    Edtusu->setStyleSheet(editStyle);
    auto* lbSenha = new QLabel(QStringLiteral("Senha"), pn_principal);
    lbSenha->setObjectName(QStringLiteral("lbSenha"));
    lbSenha->setStyleSheet(labelStyle);
    edtSenha = new QLineEdit(pn_principal);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setStyleSheet(editStyle);

    btn_entrar = new QPushButton(QStringLiteral("Login"), pn_principal);
    btn_entrar->setObjectName(QStringLiteral("btn_entrar"));
    btn_entrar->setStyleSheet(buttonStyle(kNavy, QStringLiteral("#061a3a")));
    btn_cadastro = new QPushButton(QStringLiteral("Sair"), pn_principal);
    btn_cadastro->setObjectName(QStringLiteral("btn_cadastro"));
    btn_cadastro->setStyleSheet(buttonStyle(QStringLiteral("#d32f2f"), QStringLiteral("#8e1c1c")));
    for (QPushButton* b : {btn_entrar, btn_cadastro}) {
        // A QDialog clicks its default button on Enter. With one here, Enter in the name field
        // would try the login as well as move to the password, and Enter in the password field
        // could start it twice.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setFixedHeight(34);
        b->setCursor(Qt::PointingHandCursor);
    }

    auto* campos = new QVBoxLayout;
    campos->setSpacing(4);
    campos->addStretch(1);
    campos->addWidget(lbUsuario);
    campos->addWidget(Edtusu);
    campos->addSpacing(8);
    campos->addWidget(lbSenha);
    campos->addWidget(edtSenha);
    campos->addSpacing(16);
    auto* botoes = new QHBoxLayout;
    botoes->setSpacing(12);
    botoes->addWidget(btn_entrar);
    botoes->addWidget(btn_cadastro);
    campos->addLayout(botoes);
    campos->addStretch(1);

    auto* corpo = new QHBoxLayout;
    corpo->setContentsMargins(16, 8, 24, 8);
    corpo->setSpacing(20);
    corpo->addWidget(imgLogo, 0, Qt::AlignVCenter);
    corpo->addLayout(campos, 1);

    auto* painel = new QVBoxLayout(pn_principal);
    // One pixel on each side keeps the panel's border visible; the title's navy background would
    // otherwise cover it.
    painel->setContentsMargins(1, 1, 1, 1);
    painel->setSpacing(0);
    painel->addWidget(titulo);
    painel->addLayout(corpo, 1);

    connect(Edtusu, &QLineEdit::returnPressed, this, [this] { edtSenha->setFocus(); });
    connect(edtSenha, &QLineEdit::returnPressed, this, [this] { guarded([this] { btn_entrarClick(); }); });
    connect(btn_entrar, &QPushButton::clicked, this, [this] { guarded([this] { btn_entrarClick(); }); });
    connect(btn_cadastro, &QPushButton::clicked, this, [this] { guarded([this] { btn_cadastroClick(); }); });

    FormCreate();
}

// Called at the end of the constructor, when Edtusu exists; the focus takes effect once the window
// is active.
void TFrrmLogin::FormCreate() { Edtusu->setFocus(); }

void TFrrmLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormResize();
    // Network mode is decided once, as soon as the window is up; its messages are not
    // shown from inside the show itself.
    if (!redeVerificada_ && !showPending_) {
        // Keeps a second show, coming before the queued call has run, from queuing another one.
        // The timer is tied to this window, so the call is dropped if the window is destroyed
        // first.
        showPending_ = true;
        QTimer::singleShot(0, this, [this] { guarded([this] { FormShow(); }); });
    }
}

void TFrrmLogin::FormShow() {
    if (redeVerificada_)
        return;
    // Set before the check and not after it: a repeated call returns at once, even while the first
    // is still busy or when it ended in an error.
    redeVerificada_ = true;
    try {
        // None of the three outcomes stops the login, not even a failed network connection, which
        // is only reported. Only a Db::Error ends the program.
        switch (NetworkMode::applyLoginRule(dm_.ConexaoA)) {
        case NetworkMode::LoginOutcome::Local: break;
        case NetworkMode::LoginOutcome::Network:
            showInformation(QStringLiteral("O seu sistema está rodando em rede!"));
            break;
        case NetworkMode::LoginOutcome::NetworkFailed:
            showInformation(QStringLiteral("Erro ao conectar ao servidor em rede!"));
            break;
        }
    } catch (const Db::Error& e) {
        // Not even this station's own server answers: no login can pass.
        showDatabaseError(QStringLiteral("Erro ao conectar ao banco de dados!"), e);
        // The exit code is recorded before the dialog closes, because the caller reads it
        // afterwards. done() does not pass through reject().
        encerrarPrograma(1);
        done(QDialog::Rejected);
    }
}

void TFrrmLogin::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

// Runs on show and on each resize. On a 1920 x 1080 screen the panel goes to (687.5, 395.5),
// rounded to (688, 396). In a window smaller than the panel the position turns negative and both
// sides are cut alike.
void TFrrmLogin::FormResize() {
    pn_principal->move(static_cast<int>(std::lround((width() - pn_principal->width()) / 2.0)),
                       static_cast<int>(std::lround((height() - pn_principal->height()) / 2.0)));
}

void TFrrmLogin::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(1, Qt::white);
    p.fillRect(rect(), gradient);
}

void TFrrmLogin::keyPressEvent(QKeyEvent* event) {
    // Esc has no meaning here (it would otherwise close the window and end the program).
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Each early return leaves the dialog open with the focus on the name, so the user can try again.
// Tag stays 0 on those paths unless an earlier login passed.
void TFrrmLogin::btn_entrarClick() {
    const QString nome = Edtusu->text().trimmed();
    const QString senha = edtSenha->text().trimmed();
    try {
        Db::Query& login = dm_.QLogin;
        login.params().set(QStringLiteral("NOME"), nome);
        login.open();
        // The name may give several rows, so the password is tried on each until one matches. If
        // the second of three rows matches, usuario becomes 1 and the third is not tested; -1
        // means that none did.
        int usuario = -1;
        for (int i = 0; i < login.recordCount() && usuario < 0; ++i)
            if (Passwords::check(dm_.ConexaoA, senha, login.row(i)))
                usuario = i;
        if (usuario < 0) {
            // A wrong name or password is not told apart from the other.
            Edtusu->setFocus();
            return;
        }
        // The field reads below use the query's current record; without this move, the permission
        // and codes could come from another user with the same name.
        login.setRecNo(usuario);

        // Both "S" and "N" let the user in; any other text, an empty one included, is refused.
        const QString operador = login.field(u"OPERADOR_CAIXA").toString();
        if (operador != QLatin1String("S") && operador != QLatin1String("N")) {
            showMessage(QStringLiteral("Usuário não tem permissão para abrir a tela de vendas!"));
            Edtusu->setFocus();
            return;
        }

        // Opened inside the same try, so a failure to read the company counts as a failed login
        // and the user stays at this window.
        dm_.tb_empresa.open();
        vendas_.Label1->setText(QStringLiteral("Atendente: ") + login.field(u"NOME_USU").toString());
        vendas_.lbTitulo->setText(dm_.tb_empresa.field(u"FANTASIA_EMP").toString());
        vendas_.SpCod_Usuario->setText(QString::number(login.field(u"COD_USU").toInt()));
        vendas_.Spin->setValue(static_cast<int>(login.field(u"COD_VEND").toInt()));
    } catch (const Db::Error& e) {
        showDatabaseError(QStringLiteral("Erro ao tentar fazer o login!"), e);
        Edtusu->setFocus();
        return;
    }

    // Says only that the user was accepted, not that the till is open. It is set before the till
    // check; from then on encerrar_ alone decides between the two ways of closing below.
    Tag = 1;
    VerificaCaixa(vendas_.SpCod_Usuario->text().toInt());
    if (encerrar_)
        done(QDialog::Rejected);
    else
        accept();
}

// Returns without a mark when the till is open. A database error records exit code 1; declining
// the question, or leaving the opening window without a till, records 0. The caller learns of it
// through encerrar_ and closes the dialog itself.
void TFrrmLogin::VerificaCaixa(int codUsuario) {
    // The day is taken once: the till opening writes this same day, even when it is
    // confirmed after midnight.
    const QDate dia = today();
    try {
        Caixa.params().set(QStringLiteral("cod"), codUsuario).set(QStringLiteral("dt"), dia);
        Caixa.open();
    } catch (const Db::Error& e) {
        // The sales screen is never used without this check.
        showDatabaseError(QStringLiteral("Erro ao tentar abrir o caixa!"), e);
        encerrarPrograma(1);
        return;
    }
    // No till for the day and a till with a status other than "A" are treated alike: both lead to
    // the question below.
    if (!Caixa.isEmpty() && Caixa.field(u"STATUS").toString() == QLatin1String("A"))
        return;

    if (!askYesNo(QStringLiteral("Seu caixa aina não foi aberto hoje deseja abrir?"), QString(), true)) {
        encerrarPrograma(0);
        return;
    }
    // The window works on the Caixa query opened above, so that query must stay open until exec()
    // returns.
    TFrmAbreCaixa abreCaixa(vendas_, Caixa, dia, this);
    abreCaixa.lbnome->setText(Edtusu->text());
    abreCaixa.lbcodigo->setText(QString::number(codUsuario));
    abreCaixa.lbdata->setText(formatDateBr(dia));
    // The time is read now, while the day was taken before the question. Asked just before
    // midnight and answered just after, the window shows the earlier day with the new time.
    abreCaixa.lbhora->setText(formatTimeBr(timeNow()));
    abreCaixa.exec();
    abreCaixa.hide();
    // The window is a local object and still exists after exec(), so its Tag can be read here. Any
    // value but 1 counts as no till opened.
    if (abreCaixa.Tag != 1)
        encerrarPrograma(0);
}

void TFrrmLogin::btn_cadastroClick() {
    encerrarPrograma(0);
    done(QDialog::Rejected);
}

void TFrrmLogin::reject() {
    // Closed without a passed login: the sales screen is never used without a user.
    if (Tag != 1)
        encerrarPrograma(0);
    QDialog::reject();
}

// The first call wins. If the network check has recorded 1, a later call with 0 leaves the exit
// code at 1. Nothing is ended here; the flag is only kept for the caller.
void TFrrmLogin::encerrarPrograma(int codigo) {
    if (!encerrar_) {
        encerrar_ = true;
        codigoSaida_ = codigo;
    }
}

} // namespace Pellion
