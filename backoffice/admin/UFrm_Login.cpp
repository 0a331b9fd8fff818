/*
 * Builds a full-screen login dialog and decides whether it ends accepted or rejected. When shown,
 * it first settles through NetworkMode which database connection conexaoA stands for, so that step
 * must come before a login is tried. The button and Enter in the password field both lead to
 * BtnOK1Click, which looks the user up on that same connection. Only a match marked as
 * administrator writes the main window's title and the user's code through the references given at
 * construction, then accepts; a refused login leaves the dialog open for another try.
 */
#include "UFrm_Login.h"

#include "Guarded.h"
#include "LetrasMinusculas.h"
#include "MessageBoxes.h"
#include "NetworkMode.h"
#include "Passwords.h"
#include "Udm.h"
#include "VersaoExe.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace Kordane {

// Builds the widgets and connects them, touching no database. The data module, the main window and
// the code variable are kept as references, so all three must outlive the dialog.
TFrm_Login::TFrm_Login(TDmDados& dm, QMainWindow& principal, int& spCodUsuario, QWidget* parent)
    : ComFormShow<QDialog>(parent), dm_(dm), principal_(principal), spCodUsuario_(spCodUsuario) {
    setObjectName(QStringLiteral("Frm_Login"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("PDV Tavory"));

    // The central panel stays in the middle whatever the window's size.
    auto* fora = new QGridLayout(this);
    fora->setRowStretch(0, 1);
    fora->setRowStretch(2, 1);
    fora->setColumnStretch(0, 1);
    fora->setColumnStretch(2, 1);
    pnl_principal = new QFrame(this);
    pnl_principal->setObjectName(QStringLiteral("pnl_principal"));
    pnl_principal->setFrameShape(QFrame::StyledPanel);
    pnl_principal->setMinimumWidth(380);
    fora->addWidget(pnl_principal, 1, 1);

    auto* coluna = new QVBoxLayout(pnl_principal);
    coluna->setContentsMargins(28, 12, 28, 16);
    coluna->setSpacing(6);

    btn_fechar = new QPushButton(QStringLiteral("X"), pnl_principal);
    btn_fechar->setObjectName(QStringLiteral("btn_fechar"));
    btn_fechar->setToolTip(QStringLiteral("FECHAR"));
    // Off because push buttons in a QDialog are auto-default, and Enter could then press this one
    // and close the login.
    btn_fechar->setAutoDefault(false);
    btn_fechar->setFixedWidth(36);
    coluna->addWidget(btn_fechar, 0, Qt::AlignRight);

    auto* titulo = new QLabel(QStringLiteral("PDV Tavory"), pnl_principal);
    titulo->setObjectName(QStringLiteral("lbTitulo"));
    QFont grande = titulo->font();
    grande.setPointSize(22);
    grande.setBold(true);
    titulo->setFont(grande);
    titulo->setAlignment(Qt::AlignCenter);
    coluna->addWidget(titulo);
    coluna->addSpacing(12);

    auto* rotuloUsuario = new QLabel(QStringLiteral("NOME DO USUÁRIO"), pnl_principal);
    coluna->addWidget(rotuloUsuario);
    Edtusu = new QLineEdit(pnl_principal);
    Edtusu->setObjectName(QStringLiteral("Edtusu"));
    Edtusu->setToolTip(QStringLiteral("DIGITE O NOME DO USUÁRIO"));
    // The field is the validator's parent, so both are destroyed together.
    Edtusu->setValidator(new LetrasMinusculas(Edtusu));
    coluna->addWidget(Edtusu);

    auto* rotuloSenha = new QLabel(QStringLiteral("SENHA"), pnl_principal);
    coluna->addWidget(rotuloSenha);
    // Any of the characters the users window stores, at most 6 of them.
    Edtsenha = new QLineEdit(pnl_principal);
    Edtsenha->setObjectName(QStringLiteral("Edtsenha"));
    Edtsenha->setToolTip(QStringLiteral("DIGITE A SENHA"));
    Edtsenha->setEchoMode(QLineEdit::Password);
    Edtsenha->setMaxLength(6);
    Edtsenha->setValidator(new LetrasMinusculas(Edtsenha));
    coluna->addWidget(Edtsenha);
    coluna->addSpacing(10);

    BtnOK1 = new QPushButton(QStringLiteral("Entrar"), pnl_principal);
    BtnOK1->setObjectName(QStringLiteral("BtnOK1"));
    BtnOK1->setAutoDefault(false);
    coluna->addWidget(BtnOK1);

    lbVersao = new QLabel(pnl_principal);
    lbVersao->setObjectName(QStringLiteral("lbVersao"));
    lbVersao->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    coluna->addWidget(lbVersao);

    // Enter walks through the form: from the name to the password, and from the password to the
    // login itself.
    connect(Edtusu, &QLineEdit::returnPressed, this, [this] { Edtsenha->setFocus(); });
    connect(Edtsenha, &QLineEdit::returnPressed, this, [this] { guarded([&] { BtnOK1Click(); }); });
    connect(BtnOK1, &QPushButton::clicked, this, [this] { guarded([&] { BtnOK1Click(); }); });
    connect(btn_fechar, &QPushButton::clicked, this, [this] { btn_fecharClick(); });

    // Fills the screen, also where no window manager maximizes it.
    if (QScreen* tela = screen())
        setGeometry(tela->availableGeometry());
    // Or-ed in, so that other state flags of the window are kept.
    setWindowState(windowState() | Qt::WindowMaximized);
}


// Before anything is typed: the version, then network mode decides which database
// the login checks the user against.
void TFrm_Login::FormShow() {
    lbVersao->setText(QStringLiteral("Versão: ") + VersaoExe());
    Edtusu->setFocus();
    // Both network outcomes only show a warning and the login stays usable; a local start says
    // nothing.
    switch (NetworkMode::applyLoginRule(dm_.conexaoA)) {
    case NetworkMode::LoginOutcome::Network:
        messageBoxes().show(MessageBoxes::Icon::Warning, QStringLiteral("Login"),
                            QStringLiteral("O seu sistema está rodando em rede!"));
        break;
    case NetworkMode::LoginOutcome::NetworkFailed:
        messageBoxes().show(MessageBoxes::Icon::Warning, QStringLiteral("Login"),
                            QStringLiteral("Erro ao conectar ao servidor em rede!"));
        break;
    case NetworkMode::LoginOutcome::Local: break;
    }
}

// Has three ways out: no user found, a user who is not an administrator, and success. The first
// two show a message and return to the name field, leaving the typed text as it is.
void TFrm_Login::BtnOK1Click() {
    std::optional<Db::Row> usuario;
    try {
        // An empty optional means that name and password matched nobody.
        usuario = Passwords::findUser(dm_.conexaoA, Edtusu->text(), Edtsenha->text());
    } catch (const Db::Error&) {
        // Only database errors are turned into a failed login here; any other exception goes on to
        // the guarded() call around the click.
        usuario.reset(); // shown as a failed login
    }
    if (!usuario) {
        messageBoxes().show(MessageBoxes::Icon::Error, QStringLiteral("Erro de login"),
                            QStringLiteral("Login ou senha inválido, tente nomamente!"));
        Edtusu->setFocus();
        return;
    }
    // Only the exact value "N" is let in: "S", an empty text or a lowercase "n" is refused.
    if ((*usuario)[u"OPERADOR_CAIXA"].toString() != QLatin1String("N")) {
        messageBoxes().show(MessageBoxes::Icon::Warning, QStringLiteral("Informação de login"),
                            QStringLiteral("Você precisa ser uma administrador para acessar este ambiente!!"));
        Edtusu->setFocus();
        return;
    }
    // From here the login is good. Title and code are set before accept(), so whoever waits for
    // the dialog finds them ready.
    principal_.setWindowTitle(QStringLiteral("Tavory PDV - (Sistema de Gerenciamento de Estoque)"));
    spCodUsuario_ = static_cast<int>((*usuario)[u"COD_USU"].toInt());
    accept();
}

// Leaves the title and the user's code untouched, so the caller must go by the dialog's result and
// not by the code.
void TFrm_Login::btn_fecharClick() { reject(); }

void TFrm_Login::keyPressEvent(QKeyEvent* event) {
    // The login has no key of its own: Esc does not close it and Enter presses no
    // button (Enter in the fields is handled by the fields).
    switch (event->key()) {
    // QDialog's own handler would reject on Esc and click a default button on Enter. Accepting the
    // event also keeps it from reaching a parent widget.
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: QDialog::keyPressEvent(event);
    }
}

} // namespace Kordane
