/*
 * Closes the user's till of the day after a password and a confirmation, and previews the closing
 * report. FormShow loads the user's row and today's till row and keeps the till's key and day in
 * caixa_ and dia_, which BitBtn1Click hands to FechamentoCaixa. After the closing the till row is
 * read again and the sales by payment are opened; BitBtn3Click binds both to the report. STATUS of
 * the till row decides whether the window can be used.
 */
#include "UFechamento.h"

#include "Clock.h"
#include "FechamentoCaixa.h"
#include "Guarded.h"
#include "MessageBoxes.h"
#include "Passwords.h"
#include "Report.h"
#include "Udm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Kordane {

namespace {

const QString kCaixaFechado = QStringLiteral("Caixa Fechado");

// The closing's sales summary before any closing of this window: no rows.
Db::ResultSet resumoVazio() {
    Db::ResultSet r;
    // These names take the place of the columns of VendasPorPagamentos in the report, so the two
    // sets have to be kept alike.
    r.columns = std::make_shared<Db::Columns>(QStringList{QStringLiteral("Nvendas"), QStringLiteral("COD_VENDAS"),
                                                          QStringLiteral("DESCRICAO"), QStringLiteral("total")});
    return r;
}

} // namespace

// The three queries get their SQL here but are not opened: their parameters are known in FormShow
// or after the closing. The till query asks the database for its own current date with curdate(),
// not the application's clock.
TfrmFechamento::TfrmFechamento(TDmDados& dm, int SpCod_Usuario, QWidget* parent)
    : ComFormShow<QDialog>(parent), usuario(dm.conexaoA, QStringLiteral("SELECT * FROM usuario where COD_USU = :COD")),
      zqrCaixa(dm.conexaoA, QStringLiteral("select * from caixa where DATA_ABERTURA = curdate() and COD_USU = :COD")),
      VendasPorPagamentos(dm.conexaoA, FechamentoCaixa::kVendasPorPagamentos), dm_(dm) {
    setObjectName(QStringLiteral("frmFechamento"));
    setWindowTitle(QStringLiteral("Fechamento de caixa"));

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(24, 16, 24, 16);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont grande = Label3->font();
    grande.setPointSize(15);
    grande.setBold(true);
    Label3->setFont(grande);
    coluna->addWidget(Label3);
    LblSemCaixa = new QLabel(this);
    LblSemCaixa->setObjectName(QStringLiteral("LblSemCaixa"));
    LblSemCaixa->setWordWrap(true);
    QFont negrito = LblSemCaixa->font();
    negrito.setBold(true);
    LblSemCaixa->setFont(negrito);
    LblSemCaixa->hide();
    coluna->addWidget(LblSemCaixa);
    coluna->addSpacing(8);

    // Never shown: it carries the user's code from the constructor to FormShow, which reads it
    // back as a number.
    Edit1 = new QLineEdit(QString::number(SpCod_Usuario), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setVisible(false);

    auto* g = new QGridLayout();
    coluna->addLayout(g);
    edtUsuario = new QLineEdit(this);
    edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
    edtUsuario->setReadOnly(true);
    // Display fields take no focus, so the keyboard goes straight to the password.
    edtUsuario->setFocusPolicy(Qt::NoFocus);
    DateEdit1 = new QDateEdit(this);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DateEdit1->setReadOnly(true);
    DateEdit1->setButtonSymbols(QAbstractSpinBox::NoButtons);
    DateEdit1->setFocusPolicy(Qt::NoFocus);
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->installEventFilter(this);
    auto rotulo = [this, g](int linha, const QString& texto, QWidget* campo) {
        auto* r = new QLabel(texto, this);
        r->setBuddy(campo);
        g->addWidget(r, linha, 0);
        g->addWidget(campo, linha, 1);
    };
    rotulo(0, QStringLiteral("Usuário"), edtUsuario);
    rotulo(1, QStringLiteral("Data"), DateEdit1);
    rotulo(2, QStringLiteral("Senha"), edtSenha);
    g->setColumnStretch(1, 1);
    coluna->addStretch(1);

    auto* botoes = new QHBoxLayout();
    auto botao = [this, botoes](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        // Keeps Enter from pressing a button by itself; in the password input eventFilter handles
        // it.
        b->setAutoDefault(false);
        b->setMinimumHeight(34);
        botoes->addWidget(b);
        return b;
    };
    BitBtn1 = botao("BitBtn1", QStringLiteral("Fechar Caixa"));
    BitBtn3 = botao("BitBtn3", QStringLiteral("Relatório Final"));
    BitBtn2 = botao("BitBtn2", QStringLiteral("Sair"));
    coluna->addLayout(botoes);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn1Click(); }); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn3Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    // Nothing can be closed until FormShow has found an open till.
    Habilita(false);
    resize(460, 280);
}

TfrmFechamento::~TfrmFechamento() = default;


bool TfrmFechamento::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtSenha && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // The handler is called directly and not through click(), which would ignore a
            // disabled button, so the state is tested here. Without it, Enter could start a
            // closing with no open till.
            if (BitBtn1->isEnabled())
                guarded([&] { BitBtn1Click(); });
            // Swallowed even when the button is disabled, so the dialog does not act on the Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Switches the inputs and both till buttons together. BitBtn2 is left out so that the window can
// be left in either state.
void TfrmFechamento::Habilita(bool aberto) {
    for (QWidget* w : {static_cast<QWidget*>(edtUsuario), static_cast<QWidget*>(edtSenha),
                       static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(BitBtn3)})
        w->setEnabled(aberto);
}

// Loads the user and the till of today, then opens or locks the window by the till's status. Each
// parameter is set before its query is opened.
void TfrmFechamento::FormShow() {
    const qint64 codigo = Edit1->text().toLongLong();
    usuario.param(QStringLiteral("COD"), codigo);
    usuario.open();
    edtUsuario->setText(usuario.field(u"NOME_USU").toString());
    zqrCaixa.param(QStringLiteral("COD"), codigo);
    zqrCaixa.open();
    caixa_ = zqrCaixa.field(u"COD_CAIXA").toInt();
    // Key and day are kept from the row, so a closing after midnight still belongs to the day of
    // the opening: a till opened on the 10th and closed at 00:05 on the 11th is closed with dia_
    // on the 10th.
    dia_ = zqrCaixa.field(u"DATA_ABERTURA").toDate();
    const QString status = zqrCaixa.field(u"STATUS").toString();
    // "A" alone counts as open. An empty status is reported below as no till today, and any other
    // value as a till already closed.
    const bool aberto = status == QLatin1String("A");
    Habilita(aberto);
    if (aberto)
        edtSenha->setFocus();
    // Nothing to close: the user is told why, and where a cashier's till is closed.
    LblSemCaixa->setVisible(!aberto);
    if (!aberto)
        LblSemCaixa->setText((status.isEmpty() ? QStringLiteral("Você não tem caixa aberto hoje.")
                                               : QStringLiteral("O seu caixa de hoje já está fechado."))
                             + QStringLiteral(" O caixa de um operador é fechado em Controle de Estoque > "
                                              "Histórico Fechamentos."));
    Label3->setText(QStringLiteral("Olá ") + usuario.field(u"NOME_USU").toString() + QStringLiteral(" !"));
    // For display: the closing works with dia_, not with this date.
    DateEdit1->setDate(today());
}

void TfrmFechamento::BitBtn1Click() {
    // The empty test comes first, so current() is not asked for a row that does not exist.
    if (usuario.isEmpty() || !Passwords::check(dm_.conexaoA, edtSenha->text(), usuario.current())) {
        messageBoxes().show(MessageBoxes::Icon::Information, QStringLiteral("Caixa"),
                            QStringLiteral("Senha Inválida, Confira Seus Dados!"));
        edtSenha->clear();
        edtSenha->setFocus();
        return;
    }
    // A closed till cannot be opened again here: a stray Enter must not close it.
    if (messageBoxes().ask(MessageBoxes::Icon::Question, QStringLiteral("Aviso"),
                           QStringLiteral("Deseja fechar o caixa atual?"), MessageBoxes::Buttons::YesNo,
                           MessageBoxes::Answer::No) != MessageBoxes::Answer::Yes)
        return;

    // The same seller goes to the closing and to the sales query below, and so does dia_, so the
    // report's summary covers what was closed.
    const Db::Value vendedor = usuario.field(u"COD_VEND");
    const FechamentoCaixa::Resultado r = FechamentoCaixa(dm_.conexaoA)
                                             .fecha(caixa_, usuario.field(u"COD_USU").toInt(), vendedor, dia_,
                                                    appClock().now());
    // The closed row, found by its key: a closing after midnight still shows it.
    zqrCaixa.setSql(QStringLiteral("select * from caixa where COD_CAIXA = :caixa"));
    // Read again before the result is looked at, because the row loaded by FormShow still has the
    // values from before the closing.
    zqrCaixa.param(QStringLiteral("caixa"), caixa_);
    zqrCaixa.open();
    if (r != FechamentoCaixa::Resultado::Fechado) {
        // Closed at another station meanwhile: nothing is written again.
        Habilita(false);
        messageBoxes().show(MessageBoxes::Icon::Information, kCaixaFechado,
                            QStringLiteral("O caixa selecionado já está fechado!"));
        return;
    }
    // Opened after a successful closing and nowhere else; BitBtn3Click takes the active query as
    // the sign that there is a summary to print.
    VendasPorPagamentos.param(QStringLiteral("COD"), vendedor);
    VendasPorPagamentos.param(QStringLiteral("dtFECHA"), dia_);
    VendasPorPagamentos.open();
    // Set one by one because Habilita would switch the report button off too, and the report is
    // what the user needs next. With BitBtn1 disabled, Enter in the password cannot close again.
    edtUsuario->setEnabled(false);
    edtSenha->setEnabled(false);
    BitBtn1->setEnabled(false);
    BitBtn3->setEnabled(true);
    messageBoxes().show(MessageBoxes::Icon::Information, kCaixaFechado, QStringLiteral("Caixa fechado com sucesso!"));
}

// Can also be pressed before the closing, as Habilita enables the button with the open till; the
// report then shows the till row as FormShow read it.
void TfrmFechamento::BitBtn3Click() {
    dm_.tb_empresa.open();
    dm_.tb_empresa.first();
    Report report;
    report.bind(QStringLiteral("Caixa"), zqrCaixa);
    report.bind(QStringLiteral("Empresa"), dm_.tb_empresa);
    // Either way a dataset is bound under the same name, so one template serves both cases: with
    // the sales after a closing, with no rows before it.
    if (VendasPorPagamentos.isActive())
        report.bind(QStringLiteral("ResulmoVendas"), VendasPorPagamentos);
    else
        report.bind(QStringLiteral("ResulmoVendas"), resumoVazio());
    report.preview(this, templateInInstallFolder(QStringLiteral("RelFechamento.fr3")),
                   ReportExport::Pdf | ReportExport::Csv);
}

} // namespace Kordane
