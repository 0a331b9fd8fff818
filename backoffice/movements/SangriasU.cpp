/*
 * Runs the withdrawal window: builds its widgets in code, checks two passwords and an amount, and
 * appends one withdrawal through store_. FormShow loads the user's row and the supervisor hash,
 * and both the exit checks and btnSalvarClick work from these two copies. The exit checks of the
 * password fields just show or hide a label, and that of the amount rewrites its text;
 * btnSalvarClick tests everything again before it writes. The F2 panel is a separate two-step
 * dialogue, checking the current password and then storing a new one, and it reads the stored hash
 * afresh instead of using the window's copy.
 */
#include "SangriasU.h"

#include "Clock.h"
#include "DbError.h"
#include "Guarded.h"
#include "MessageBoxes.h"
#include "Passwords.h"
#include "Paths.h"
#include "SupervisorPassword.h"
#include "TeclasPermitidas.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace Kordane {

namespace {

const QString kSenhaInvalida = QStringLiteral("Senha Invalida");
const QString kSenhaMestre = QStringLiteral("Senha Mestre");
const QString kNaoConfigurada =
    QStringLiteral("Senha mestre não configurada, entre em contato com o administrador!");
// Serves two failures of the save: an amount that is no number, and a database error, whose
// details are added to it.
const QString kErroAoSalvar = QStringLiteral("Erro ao salvar sangria, por favor revise seus dados!");
// The two captions of BitBtn1 are also the state of the password panel: BitBtn1Click compares the
// button's text with kConferir to choose the step, so a caption must be changed here and not where
// it is set.
const QString kConferir = QStringLiteral("CONFERIR");
const QString kSalvar = QStringLiteral("SALVAR");

} // namespace

// Builds the whole window; the widgets are its children and are deleted with it. Event filters,
// tab order and exit handlers come last because they need the widgets to exist. Nothing is read
// from the database here: that waits for FormShow.
TForm_Sangria::TForm_Sangria(TDmDados& dm, int codUsuario, QWidget* parent)
    : ComFormShow<QDialog>(parent), SpCod_Usuario(codUsuario), dm_(dm), store_(dm.conexaoA) {
    setObjectName(QStringLiteral("Form_Sangria"));
    setWindowTitle(QStringLiteral("Sangrias"));

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(12, 12, 12, 12);
    auto* topo = new QHBoxLayout();
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(170, 150);
    Image1->setAlignment(Qt::AlignCenter);
    topo->addWidget(Image1, 0, Qt::AlignTop);

    auto* campos = new QGridLayout();
    campos->setHorizontalSpacing(8);
    // Puts a label in column 0 and its input in column 1 of the given row; column 2 is left for
    // the "Senha invalida" marks.
    auto rotulo = [this, campos](const QString& texto, int linha, QWidget* campo) {
        auto* r = new QLabel(texto, this);
        r->setBuddy(campo);
        campos->addWidget(r, linha, 0);
        campos->addWidget(campo, linha, 1);
    };
    auto senha = [this](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    // Makes the red mark beside a password input. It starts hidden, and the exit check of the
    // input in the same row switches it.
    auto invalida = [this, campos](const char* nome, int linha) {
        auto* l = new QLabel(QStringLiteral("Senha invalida"), this);
        l->setObjectName(QString::fromLatin1(nome));
        l->setStyleSheet(
            QStringLiteral("QLabel { color: white; background-color: #c00000; font-weight: bold; padding: 1px 4px; }"));
        l->hide();
        campos->addWidget(l, linha, 2);
        return l;
    };
    DBComboBox1 = new QComboBox(this);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox1->setMinimumWidth(180);
    rotulo(QStringLiteral("Usuário"), 0, DBComboBox1);
    Edit1 = senha("Edit1");
    rotulo(QStringLiteral("Senha do Usuário"), 1, Edit1);
    Label6 = invalida("Label6", 1);
    Edit2 = senha("Edit2");
    rotulo(QStringLiteral("Senha Mestre"), 2, Edit2);
    Label7 = invalida("Label7", 2);
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rotulo(QStringLiteral("Valor (R$)"), 3, Edit3);
    // Keeps the column of the marks open while they are hidden, so the inputs do not jump when one
    // appears.
    campos->setColumnMinimumWidth(2, 110);
    campos->setRowStretch(4, 1);
    topo->addLayout(campos, 1);
    coluna->addLayout(topo, 1);

    auto* baixo = new QHBoxLayout();
    Dica = new QLabel(QStringLiteral("  PARA ALTERAR A SENHA\n  MESTRE PRESSIONE A \n  TECLA - F2"), this);
    Dica->setObjectName(QStringLiteral("Dica"));
    Dica->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    baixo->addWidget(Dica);
    baixo->addStretch(1);
    auto botao = [this, baixo](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        // In a QDialog a push button is an auto-default one unless told otherwise, and Enter in an
        // input could then press it. Here Enter is handled in eventFilter.
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        baixo->addWidget(b, 0, Qt::AlignBottom);
        return b;
    };
    btnSalvar = botao("btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = botao("btnCancelar", QStringLiteral("Cancelar"));
    btnSair = botao("btnSair", QStringLiteral("Sair"));
    coluna->addLayout(baixo);

    // The change panel, over the window while it is in view.
    pnSenhaMestre = new QFrame(this);
    pnSenhaMestre->setObjectName(QStringLiteral("pnSenhaMestre"));
    pnSenhaMestre->setFrameShape(QFrame::StyledPanel);
    pnSenhaMestre->setAutoFillBackground(true);
    pnSenhaMestre->setStyleSheet(
        QStringLiteral("QFrame#pnSenhaMestre { border: 2px solid white; background-color: #174a86; }"));
    auto* painel = new QVBoxLayout(pnSenhaMestre);
    auto* barra = new QHBoxLayout();
    auto* titulo = new QLabel(QStringLiteral("Alterer Senha Mestre"), pnSenhaMestre);
    titulo->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    LabelX = new QLabel(QStringLiteral("X "), pnSenhaMestre);
    LabelX->setObjectName(QStringLiteral("LabelX"));
    LabelX->setCursor(Qt::PointingHandCursor);
    LabelX->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; color: white; background-color: #c00000; }"));
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release on it.
    LabelX->installEventFilter(this);
    barra->addWidget(titulo, 1);
    barra->addWidget(LabelX);
    painel->addLayout(barra);
    Label11 = new QLabel(QStringLiteral("SENHA ATUAL"), pnSenhaMestre);
    Label11->setObjectName(QStringLiteral("Label11"));
    painel->addWidget(Label11);
    Edit4 = new QLineEdit(pnSenhaMestre);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->setEchoMode(QLineEdit::Password);
    painel->addWidget(Edit4);
    BitBtn1 = new QPushButton(kConferir, pnSenhaMestre);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    painel->addWidget(BitBtn1);
    // No layout holds the panel, so it needs a size of its own; resizeEvent centres it from this
    // size.
    pnSenhaMestre->setFixedSize(260, 150);
    pnSenhaMestre->hide();

    // This filter looks at single key presses: pasted text does not pass through it, and "1,,2-"
    // is made of allowed characters. The amount therefore still has to be parsed in Edit3Exit and
    // in btnSalvarClick.
    TeclasPermitidas::em(Edit3, QStringLiteral("0123456789,-"));
    for (QWidget* w : std::initializer_list<QWidget*>{DBComboBox1, Edit1, Edit2, Edit3, Edit4, btnSalvar, btnCancelar,
                                                      btnSair, BitBtn1})
        w->installEventFilter(this);
    // Enter follows this order too, since eventFilter moves on with focusNextChild.
    setTabOrder(DBComboBox1, Edit1);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, btnSalvar);
    setTabOrder(btnSalvar, btnCancelar);
    setTabOrder(btnCancelar, btnSair);

    connect(btnSalvar, &QPushButton::clicked, this, [this] { guarded([&] { btnSalvarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::close);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn1Click(); }); });
    // The exit checks run once the focus has settled in another input of the window.
    for (QLineEdit* campo : {Edit1, Edit2, Edit3})
        foco_.onExit(campo, [this, campo](QWidget* agora) {
            // With the focus gone from the application or in another window, such as a message
            // box, no check runs: the user has not moved on to another input here.
            if (!agora || agora->window() != this)
                return;
            // Set at once, while the check itself is queued below. If Salvar is clicked in
            // between, btnSalvarClick sees the flag and runs the check first; the queued call then
            // finds the flag cleared and does nothing, so the message is not shown twice.
            if (campo == Edit3)
                saidaEdit3_ = true;
            // Waits for the event loop, so the focus change is finished before a check may show a
            // message or move the focus back. With this window as the context, the call is dropped
            // if the window is destroyed first.
            QTimer::singleShot(0, this, [this, campo] {
                guarded([&] {
                    if (campo == Edit1)
                        Edit1Exit();
                    else if (campo == Edit2)
                        Edit2Exit();
                    else if (saidaEdit3_)
                        Edit3Exit();
                });
            });
        });
    resize(600, 250);
}


void TForm_Sangria::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Done while the panel is hidden too, so F2 has just to show it. In a window of 600 by 250 the
    // panel of 260 by 150 lands at (600 - 260) / 2 = 170 and (250 - 150) / 2 = 50.
    pnSenhaMestre->move((width() - pnSenhaMestre->width()) / 2, (height() - pnSenhaMestre->height()) / 2);
}

// Shows the photo of the first company row, or the logo file when there is no row or its photo is
// empty. A photo that cannot be decoded gives a warning and an empty picture; the file is not
// tried then.
void TForm_Sangria::MostraLogo() {
    dm_.tb_empresa.open();
    dm_.tb_empresa.first();
    const QByteArray foto = dm_.tb_empresa.eof() ? QByteArray() : dm_.tb_empresa.field(u"foto").toBlob();
    QImage imagem;
    if (foto.isEmpty()) {
        imagem = QImage(Paths::logoFile()); // a logo that cannot be read leaves the picture empty
    } else {
        QBuffer dados;
        dados.setData(foto);
        // The buffer need not be opened first: QImageReader opens a closed device for reading.
        QImageReader leitor(&dados, "JPG");
        imagem = leitor.read();
        if (imagem.isNull())
            showWarning(leitor.errorString(), QStringLiteral("Falha ao Carregar Imagem do Produto"));
    }
    // Scaled to fit with its proportions kept: 340 by 150 becomes 170 by 75 in the label of 170 by
    // 150. A null image sets an empty pixmap, which also removes a picture from an earlier
    // showing.
    Image1->setPixmap(imagem.isNull() ? QPixmap()
                                      : QPixmap::fromImage(imagem.scaled(Image1->size(), Qt::KeepAspectRatio,
                                                                         Qt::SmoothTransformation)));
}

// Reads afresh what the checks compare with. When the user's row is gone, usuario_ is empty and
// the list has no name; Edit1Exit and btnSalvarClick then treat whatever is typed as a wrong
// password.
void TForm_Sangria::FormShow() {
    guarded([&] { MostraLogo(); });
    usuario_ = store_.usuario(SpCod_Usuario);
    // Without this, a second showing would add the name again.
    DBComboBox1->clear();
    if (usuario_)
        DBComboBox1->addItem((*usuario_)[u"NOME_USU"].toString());
    senhaMestre_ = SupervisorPassword::current();
    Edit1->setFocus();
}

// Marks the password as a hint and blocks nothing. After a save the field is cleared and disabled,
// and a check still queued must not mark the empty field as wrong, hence the first test.
void TForm_Sangria::Edit1Exit() {
    if (!Edit1->isEnabled())
        return;
    Label6->setVisible(!usuario_ || !Passwords::matches(Edit1->text(), (*usuario_)[u"SENHA_USU"].toString()));
}

void TForm_Sangria::Edit2Exit() {
    if (!Edit2->isEnabled())
        return;
    Label7->setVisible(!SupervisorPassword::matches(Edit2->text(), senhaMestre_));
}

// Returns true also when there is nothing to check: window hidden, field disabled or amount blank.
// True therefore does not prove that there is an amount, and btnSalvarClick parses the text again.
bool TForm_Sangria::Edit3Exit() {
    // Cleared before the message can open, so a queued check that arrives meanwhile does not
    // repeat it.
    saidaEdit3_ = false;
    if (!isVisible() || !Edit3->isEnabled() || Trim(Edit3->text()).isEmpty())
        return true;
    const std::optional<Money> valor = SangriasStore::valorDigitado(Edit3->text());
    if (!valor) {
        showWarning(QStringLiteral("Confira o valor informado no campo valor!"), QStringLiteral("Aviso"));
        Edit3->setFocus();
        return false;
    }
    // btnSalvarClick reads this text back with valorDigitado, so the format written here must stay
    // one that it can parse.
    Edit3->setText(SangriasStore::valorFormatado(*valor));
    return true;
}

// Order of the save: pending amount check, question, user's password, supervisor password, amount,
// write. Each failure returns with the fields as they are, so the user can correct one and press
// again.
void TForm_Sangria::btnSalvarClick() {
    // The amount's exit check comes first, as it did when the button took the focus.
    if (saidaEdit3_ && !Edit3Exit())
        return;
    if (!askYesNo(QStringLiteral("Deseja retirar o valor de ") + Edit3->text() + QStringLiteral(" reais do caixa atual?"),
                  QStringLiteral("Sangria")))
        return;
    // The password check is inside as well, since it is handed the connection and may meet a
    // database error.
    try {
        if (!usuario_ || !Passwords::check(dm_.conexaoA, Edit1->text(), *usuario_)) {
            showWarning(QStringLiteral("Senha do usuário está invalida!"), kSenhaInvalida);
            return;
        }
        // Tested before the comparison, so that a missing supervisor password gets its own message
        // and not the one for a wrong password.
        if (senhaMestre_.isEmpty()) {
            showWarning(kNaoConfigurada, kSenhaMestre);
            return;
        }
        if (!SupervisorPassword::matches(Edit2->text(), senhaMestre_)) {
            showWarning(QStringLiteral("Senha mestre está incorreta!"), kSenhaInvalida);
            return;
        }
        const std::optional<Money> valor = SangriasStore::valorDigitado(Edit3->text());
        if (!valor) {
            showWarning(kErroAoSalvar, QStringLiteral("Aviso"));
            return;
        }
        // The row takes both the name, which the list searches by, and the code, which the till
        // closing searches by. The day is that of the save, not of the window's opening, and the
        // amount is rounded to two decimals.
        store_.gravaSangria(DBComboBox1->currentText(), SpCod_Usuario, valor->roundedTo(2), today());
    } catch (const Db::Error& e) {
        showWarning(withDatabaseError(kErroAoSalvar, e), QStringLiteral("Aviso"));
        return;
    }
    showWarning(QStringLiteral("Sangria salva com Sucesso!"), QStringLiteral("Salvo"));
    // The passwords go, while the amount stays in view as a record of what was saved.
    Edit1->clear();
    Edit2->clear();
    // Nothing in this class enables these again, so a second press cannot write the withdrawal
    // twice.
    for (QWidget* w : std::initializer_list<QWidget*>{DBComboBox1, Edit1, Edit2, Edit3, btnSalvar})
        w->setEnabled(false);
    btnSair->setFocus();
}

// --- the change of the supervisor password

void TForm_Sangria::FormKeyDownF2() {
    // Starts again at the first step whatever state the panel was left in. The caption matters
    // most: a leftover kSalvar would let a new password be stored without the current one being
    // checked. The button and the input may be disabled from an earlier change.
    pnSenhaMestre->raise();
    pnSenhaMestre->show();
    BitBtn1->setText(kConferir);
    BitBtn1->setEnabled(true);
    Label11->setText(QStringLiteral("SENHA ATUAL"));
    Edit4->setEnabled(true);
    Edit4->clear();
    Edit4->setFocus();
}

void TForm_Sangria::EscondePainel() {
    pnSenhaMestre->hide();
    Edit1->setFocus();
}

void TForm_Sangria::LabelXClick() {
    Edit4->clear();
    EscondePainel();
}

void TForm_Sangria::BitBtn1Click() {
    const QString digitada = Edit4->text();
    if (digitada.isEmpty())
        EscondePainel();
    // The caption tells the step: kConferir means that the text is the current password, kSalvar
    // that it is the new one.
    if (BitBtn1->text() == kConferir)
        Conferir(digitada);
    else
        SalvarNova(digitada);
}

void TForm_Sangria::Conferir(const QString& digitada) {
    // Read now and not taken from senhaMestre_, which would still hold the old hash after a change
    // made during the same showing.
    const QString guardada = SupervisorPassword::current();
    if (guardada.isEmpty()) {
        showWarning(kNaoConfigurada, kSenhaMestre);
    } else if (!SupervisorPassword::matches(digitada, guardada)) {
        showWarning(QStringLiteral("A senha inserida é invalida, entre em contato com o administrador!"), kSenhaMestre);
    } else {
        showWarning(QStringLiteral("A senha inserida esta Correta, insira uma nova senha para confirmar a alteração!"),
                    kSenhaMestre);
        // From here the next press goes to SalvarNova. On the two failures above the caption stays
        // kConferir, so the new password cannot be reached.
        BitBtn1->setText(kSalvar);
        Label11->setText(QStringLiteral("INSIRA UMA NOVA SENHA"));
    }
    // Needed after a success above all: the current password left in the input would be stored as
    // the new one by the next press.
    Edit4->clear();
    Edit4->setFocus();
}

void TForm_Sangria::SalvarNova(const QString& nova) {
    if (nova.isEmpty()) {
        showMessage(QStringLiteral("O campo senha esta vázio!"));
        return;
    }
    // On failure the caption stays kSalvar, so another password can be tried without confirming
    // the current one again.
    if (!SupervisorPassword::store(nova)) {
        showWarning(QStringLiteral("A senha inserida não pode ser salva, entre em contato com o administrador!"),
                    kSenhaMestre);
        Edit4->clear();
        Edit4->setFocus();
        return;
    }
    Edit4->clear();
    showWarning(QStringLiteral("A senha mestre foi salva com sucesso!"), kSenhaMestre);
    // The change is done: the panel stays in view with its input closed, until the X hides it or
    // F2 starts over.
    BitBtn1->setEnabled(false);
    Edit4->setEnabled(false);
}

// --- keys

void TForm_Sangria::keyPressEvent(QKeyEvent* event) {
    // Keys that the focused input does not use come up to the window. Esc closes the whole window
    // even with the panel in view, and Enter is swallowed before QDialog could look for a default
    // button.
    if (event->key() == Qt::Key_F2)
        guarded([&] { FormKeyDownF2(); });
    else if (!EscFechaAJanela(this, event))
        QDialog::keyPressEvent(event);
}

bool TForm_Sangria::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LabelX && event->type() == QEvent::MouseButtonRelease) {
        guarded([&] { LabelXClick(); });
        return true;
    }
    // The event type is tested first, because the cast to QKeyEvent is valid for key events alone.
    if (event->type() != QEvent::KeyPress || !ehEnter(static_cast<QKeyEvent*>(event)))
        return QDialog::eventFilter(watched, event);
    // Enter on a button presses it; on the new password's entry it presses the panel's
    // button; on the other inputs it moves on.
    if (auto* botao = qobject_cast<QPushButton*>(watched))
        botao->click();
    else if (watched == Edit4)
        BitBtn1->click();
    else
        focusNextChild();
    // Stops the Enter here; passed on, it would reach the input and then the window as well.
    return true;
}

} // namespace Kordane
