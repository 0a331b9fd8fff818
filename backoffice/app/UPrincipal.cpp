/*
 * Runs the main window of the back office: menus, button bar, logo, stock monitor, status bar and
 * the support panel. FormCreate starts the counters, runs the login and opens the company and user
 * tables; the first show loads the logo and counts expired products once more. Counting happens in
 * threads with their own connection, and results return to the window thread with a generation
 * number that discards outdated ones. Menu, button and counter clicks lead to member handlers,
 * after which RetomaTeclado gives the keyboard back to the window. Two flags, encerrando_ and
 * encerrado_, steer closing.
 */
#include "UPrincipal.h"

#include "Clock.h"
#include "EstiloMetropolis.h"
#include "Guarded.h"
#include "ImagemAjustada.h"
#include "IniFile.h"
#include "LabelClicavel.h"
#include "LetrasMinusculas.h"
#include "MessageBoxes.h"
#include "NumberFormat.h"
#include "NetworkMode.h"
#include "Passwords.h"
#include "Paths.h"
#include "ProcessLauncher.h"
#include "ScriptsInstalacao.h"
#include "UFrm_Login.h"
#include "Udm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kordane {

// Set by the constructor and cleared by the destructor, so it is null whenever no main window
// exists.
TFrmPrincipal* FrmPrincipal = nullptr;

namespace {

const QString kCaption = QStringLiteral("Sistema de Gerenciamento de Estoque");

// Products at or below their minimum stock, with every joined row present.
const QString kDeAbaixoDoMinimo = QStringLiteral(
    "from produto P "
    "inner join marcas M on (M.CODIGO = P.COD_MARC) "
    "inner join secao S on (S.COD_SEC = P.COD_SEC) "
    "inner join secao_grupo G on (G.COD_GRUPO = P.COD_GRUP) "
    "inner join secao_grupo_subgrupo SG on (SG.COD_SUBGRUPO = P.COD_SGRUP) "
    "inner join unidade_medida U on (U.CODIGO = P.COD_UNI_SAI) "
    "where P.QUANT_ESTOQ <= P.ESTOQUE_MINIMO ");
// Built from kDeAbaixoDoMinimo, which has to stay above it: constants of one source file are
// initialised from top to bottom. The background count uses the same from clause, so number and
// list follow one condition. Stock 5 with minimum 5 is included, 6 is not; a product lacking a
// joined row, such as its brand, appears in neither.
const QString kAbaixoDoMinimo = QStringLiteral(
    "select P.COD_PRO, P.CODIGO_BARRA_PRO, P.ESTOQUE_MINIMO, P.QUANT_ESTOQ, P.NOME_PRO, P.PRECO_VAREJO, "
    "P.PRECO_PROMOCAO, P.DATA_VALIDADE, M.DESCRICAO, S.NOME_SEC, G.DESCRICAO as DESCRICAO_1, "
    "SG.DESCRICAO as DESCRICAO_2, U.DESCRICAO as DESCRICAO_3 ") + kDeAbaixoDoMinimo + QStringLiteral("order by P.NOME_PRO");

// The names after the colons must match the keys that datasDeVencimento returns. Both ends of
// between are included, so a product expiring today counts as expiring; kVencidos takes only dates
// before today, and no product falls into both.
const QString kVencendo = QStringLiteral("P.DATA_VALIDADE between :DATA1 and :DATA2");
const QString kVencidos = QStringLiteral("P.DATA_VALIDADE < :hj");

// Products by expiry date with their sale unit; the condition comes after "where".
QString deVencimentos(const QString& condicao) {
    // Only one of the two fixed conditions above is passed in, never user input; the dates travel
    // separately as parameters.
    return QStringLiteral("from produto P "
                          "inner join unidade_medida U on (U.CODIGO = P.COD_UNI_SAI) "
                          "where %1 ")
        .arg(condicao);
}
QString vencimentos(const QString& condicao) {
    return QStringLiteral("select P.COD_PRO, P.NOME_PRO, P.DATA_VALIDADE, U.DESCRICAO ") + deVencimentos(condicao) +
           QStringLiteral("order by P.NOME_PRO, P.DATA_VALIDADE");
}

// The dates of the expiry counters' statements.
Db::Params datasDeVencimento(bool vencidos, QDate hoje) {
    if (vencidos)
        return {{QStringLiteral("hj"), hoje}};
    // The window is today plus ten days: on the 10th it reaches to the 20th, both days included.
    return {{QStringLiteral("DATA1"), hoje}, {QStringLiteral("DATA2"), hoje.addDays(10)}};
}

// Zero and negative numbers give the same text, "0 Produtos".
QString produtos(int quantos) {
    return quantos > 0 ? QStringLiteral("%1 Produtos").arg(quantos) : QStringLiteral("0 Produtos");
}

// The point of sale: PDV from this program's folder, else by its name from the
// system's search path (never from the working folder).
QString programaPdv() {
    // With an unknown program folder this would name /PDV at the root of the file system, so the
    // path is used only when the folder is known and the file there is executable.
    const QString aqui = Paths::programDir() + QStringLiteral("/PDV");
    const QFileInfo info(aqui);
    if (!Paths::programDir().isEmpty() && info.isFile() && info.isExecutable())
        return aqui;
    return QStringLiteral("PDV");
}

} // namespace

// The order of the calls matters: MontaBarraDeBotoes creates Panel1 before it enters the layout,
// and both MontaMonitor and MontaPainelSuporte need Pprincipal as parent. No table is read here;
// that begins with FormCreate.
TFrmPrincipal::TFrmPrincipal(TDmDados& dm, QWidget* parent) : QMainWindow(parent), dm_(dm) {
    setObjectName(QStringLiteral("FrmPrincipal"));
    setWindowTitle(kCaption);
    resize(1024, 700);
    FrmPrincipal = this;

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("PrincipalCentral"));
    auto* coluna = new QVBoxLayout(central);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    setCentralWidget(central);

    MontaMenu();
    MontaBarraDeBotoes();
    coluna->addWidget(Panel1);

    Pprincipal = new QWidget(central);
    Pprincipal->setObjectName(QStringLiteral("Pprincipal"));
    auto* grade = new QGridLayout(Pprincipal);
    grade->setContentsMargins(12, 12, 12, 12);
    Image2 = new ImagemAjustada(Pprincipal);
    Image2->setObjectName(QStringLiteral("Image2"));
    grade->addWidget(Image2, 0, 0);
    MontaMonitor();
    // Shares cell 0,0 with the logo, so the monitor lies over the picture's lower right corner and
    // takes no room from it.
    grade->addWidget(GroupBox1, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    coluna->addWidget(Pprincipal, 1);

    MontaPainelSuporte();
    MontaBarraDeStatus();
}

// Waits first, while the window's members still exist, so closing can last as long as a count
// still running. The global pointer is cleared only if it still names this window, since another
// one may have replaced it.
TFrmPrincipal::~TFrmPrincipal() {
    // A count still running ends on its own; what it finds is not delivered.
    AguardaContagens();
    if (FrmPrincipal == this)
        FrmPrincipal = nullptr;
}

// Menu entries call the same handlers as the buttons. F2 to F6 are shortcuts of entries here,
// while F7, F9 and Escape are handled in keyPressEvent.
void TFrmPrincipal::MontaMenu() {
    Menu = menuBar();
    Menu->setObjectName(QStringLiteral("Menu"));
    // An entry whose window is not part of the program yet stays disabled.
    auto item = [this](QMenu* menu, const QString& caption, void (TFrmPrincipal::*handler)() = nullptr,
                       const QKeySequence& key = QKeySequence()) {
        QAction* a = menu->addAction(caption);
        a->setShortcut(key);
        if (handler)
            connect(a, &QAction::triggered, this, [this, handler] {
                // The keyboard is taken back after the handler has returned, which for a window
                // run modally means after it has closed.
                guarded([&] { (this->*handler)(); });
                RetomaTeclado();
            });
        else
            a->setEnabled(false);
        return a;
    };

    QMenu* cadastros = Menu->addMenu(QStringLiteral("&Cadastros"));
    item(cadastros, QStringLiteral("&Empresa"), &TFrmPrincipal::Empresa1Click);
    QMenu* produto = cadastros->addMenu(QStringLiteral("&Produto"));
    item(produto, QStringLiteral("&Produto"), &TFrmPrincipal::Produto2Click, QKeySequence(Qt::Key_F4));
    item(produto, QStringLiteral("&Seção/Grupo/SubGrupo"), &TFrmPrincipal::SecaoGrupoSubGrupo1Click);
    item(produto, QStringLiteral("&Unidade de Medida"), &TFrmPrincipal::UnidadedeMedida1Click);
    item(produto, QStringLiteral("Marcas"), &TFrmPrincipal::Marcas1Click);
    // This separator and the entry after it are created hidden, so they take their place in the
    // menu without being seen.
    produto->addSeparator()->setVisible(false);
    item(produto, QStringLiteral("&Promoção"))->setVisible(false);
    QMenu* cliente = cadastros->addMenu(QStringLiteral("Cliente"));
    item(cliente, QStringLiteral("C&lassificação"), &TFrmPrincipal::Classificacao1Click);
    item(cliente, QStringLiteral("&Cliente"), &TFrmPrincipal::Cliente1Click, QKeySequence(Qt::Key_F2));
    item(cadastros, QStringLiteral("&Fornecedor"), &TFrmPrincipal::Fornecedor1Click, QKeySequence(Qt::Key_F3));
    item(cadastros, QStringLiteral("&Vendedor"), &TFrmPrincipal::Vendedor1Click);
    item(cadastros, QStringLiteral("Despesas"), &TFrmPrincipal::Despesas1Click);
    item(cadastros, QStringLiteral("Sangrias"), &TFrmPrincipal::Sangrias1Click);
    item(cadastros, QStringLiteral("&Formas de Pagamentos"), &TFrmPrincipal::FormasdePagamentos1Click);
    item(cadastros, QStringLiteral("&Administradoras Cartão"), &TFrmPrincipal::AdministradorasCartao1Click)
        ->setVisible(false);
    item(cadastros, QStringLiteral("Usuários"), &TFrmPrincipal::Usuarios1Click);
    item(cadastros, QStringLiteral("&Sair"), &TFrmPrincipal::Sair1Click);

    QMenu* estoque = Menu->addMenu(QStringLiteral("&Controle de Estoque"));
    item(estoque, QStringLiteral("&Entradas no Estoque"), &TFrmPrincipal::EntradasnoEstoque1Click,
         QKeySequence(Qt::Key_F5));
    item(estoque, QStringLiteral("&Outras Saídas"), &TFrmPrincipal::OutrasSaidas1Click, QKeySequence(Qt::Key_F6));
    item(estoque, QStringLiteral("Controle de Crediário"), &TFrmPrincipal::ControledeCrediario1Click);
    item(estoque, QStringLiteral("Histórico de vendas"), &TFrmPrincipal::Historicodevendas1Click);
    item(estoque, QStringLiteral("Histórico Fechamentos"), &TFrmPrincipal::HistricoFechamentos1Click);
    item(estoque, QStringLiteral("Fechar Caixa"), &TFrmPrincipal::FecharCaixa1Click);
    item(estoque, QStringLiteral("Conectar via rede"), &TFrmPrincipal::ConectarviaRede1Click);

    QMenu* relatorios = Menu->addMenu(QStringLiteral("&Relatórios"));
    QMenu* cadastro = relatorios->addMenu(QStringLiteral("&Cadastro"));
    item(cadastro, QStringLiteral("C&liente"), &TFrmPrincipal::RelCliente1Click);
    item(cadastro, QStringLiteral("&Fornecedor"), &TFrmPrincipal::RelFornecedor1Click);
    item(cadastro, QStringLiteral("Vendedor"), &TFrmPrincipal::RelVendedor1Click);
    item(cadastro, QStringLiteral("&Produto"), &TFrmPrincipal::RelProduto1Click);
    item(cadastro, QStringLiteral("Classificação &de Cliente"), &TFrmPrincipal::RelClassificacao1Click);
    item(cadastro, QStringLiteral("&Seção/Grupo/SubGrupo"), &TFrmPrincipal::RelSecaoGrupo1Click);
    item(cadastro, QStringLiteral("Marcas"), &TFrmPrincipal::RelMarcas1Click);
    QMenu* movimento = relatorios->addMenu(QStringLiteral("&Movimento"));
    item(movimento, QStringLiteral("&Entradas"), &TFrmPrincipal::RelEntradas1Click);
    item(movimento, QStringLiteral("&Vendas"), &TFrmPrincipal::Vendas1Click);
    item(movimento, QStringLiteral("&Outras Saídas"), &TFrmPrincipal::RelOutrasSaidas1Click);
    QMenu* estoqueRel = movimento->addMenu(QStringLiteral("&Estoque"));
    item(estoqueRel, QStringLiteral("&Inventário de Estoque"), &TFrmPrincipal::InventariodeEstoque1Click);
    item(estoqueRel, QStringLiteral("&Abaixo do Mínimo"), &TFrmPrincipal::AbaixodoMinimo1Click);
    item(movimento, QStringLiteral("Comissão Vendedor"), &TFrmPrincipal::ComissaoVendedor1Click);
    item(relatorios, QStringLiteral("&Etiquetas"), &TFrmPrincipal::Etiquetas1Click);
    item(relatorios, QStringLiteral("Sangrias"), &TFrmPrincipal::Sangrias2Click);
    item(relatorios, QStringLiteral("Lucros"), &TFrmPrincipal::Lucros1Click);

    QMenu* ajuda = Menu->addMenu(QStringLiteral("&Ajuda"));
    item(ajuda, QStringLiteral("Backup de dados"), &TFrmPrincipal::Backupdedados1Click);
    item(ajuda, QStringLiteral("Atualizar"), &TFrmPrincipal::Atualizar1Click);
    item(ajuda, QStringLiteral("Suporte"), &TFrmPrincipal::Suporte1Click);
}

void TFrmPrincipal::MontaBarraDeBotoes() {
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette branco = Panel1->palette();
    branco.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(branco);
    auto* linha = new QHBoxLayout(Panel1);
    linha->setContentsMargins(6, 4, 6, 4);

    // Mirrors the helper of the menu: with a handler the button is connected, without one it is
    // disabled.
    auto botao = [this, linha](const char* nome, const QString& caption, QStyle::StandardPixmap figura,
                               void (TFrmPrincipal::*handler)() = nullptr) {
        auto* b = new QToolButton(Panel1);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(caption);
        b->setIcon(style()->standardIcon(figura));
        b->setIconSize(QSize(40, 40));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        // A click does not move the focus to the button, so the keys stay with the window and
        // keyPressEvent goes on receiving them.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(120);
        if (handler)
            connect(b, &QToolButton::clicked, this, [this, handler] {
                guarded([&] { (this->*handler)(); });
                RetomaTeclado();
            });
        else
            b->setEnabled(false);
        linha->addWidget(b);
        return b;
    };
    btn4 = botao("btn4", QStringLiteral("Produtos - [F4]"), QStyle::SP_FileDialogDetailedView,
                 &TFrmPrincipal::Produto2Click);
    btn1 = botao("btn1", QStringLiteral("Fornecedor - [F3]"), QStyle::SP_DirHomeIcon, &TFrmPrincipal::Fornecedor1Click);
    SpeedButton1 = botao("SpeedButton1", QStringLiteral("Clientes - [F2]"), QStyle::SP_FileDialogContentsView,
                         &TFrmPrincipal::Cliente1Click);
    SpeedButton2 = botao("SpeedButton2", QStringLiteral("Entrada na Estoque - [F5]"), QStyle::SP_ArrowDown,
                         &TFrmPrincipal::EntradasnoEstoque1Click);
    btn2 = botao("btn2", QStringLiteral("Outras Saídas - [F6]"), QStyle::SP_ArrowUp, &TFrmPrincipal::OutrasSaidas1Click);
    SpeedButton3 = botao("SpeedButton3", QStringLiteral("Configuração - [F7]"), QStyle::SP_FileDialogInfoView,
                         &TFrmPrincipal::SpeedButton3Click);
    btn5 = botao("btn5", QStringLiteral("Sair - [ESC]"), QStyle::SP_DialogCloseButton, &TFrmPrincipal::btn5Click);
    btn3 = botao("btn3", QStringLiteral("Ponto de Vendas- [F9]"), QStyle::SP_ComputerIcon, &TFrmPrincipal::btn3Click);
    // Hidden, but the function stays reachable: F9 calls the same btn3Click.
    btn3->setVisible(false);
    linha->addStretch(1);
}

void TFrmPrincipal::MontaMonitor() {
    GroupBox1 = new QGroupBox(QStringLiteral("Monitor de Estoque"), Pprincipal);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* grade = new QGridLayout(GroupBox1);
    grade->setHorizontalSpacing(16);
    // titulo and valor are references to the window's label members, which the helper fills; the
    // handler is captured by value because it is called long after the helper has returned.
    auto contador = [this, grade](int linha, QLabel*& titulo, LabelClicavel*& valor, const char* nomeTitulo,
                                  const char* nomeValor, const QString& caption, const QString& estilo,
                                  void (TFrmPrincipal::*handler)()) {
        titulo = new QLabel(caption, GroupBox1);
        titulo->setObjectName(QString::fromLatin1(nomeTitulo));
        QFont negrito = titulo->font();
        negrito.setBold(true);
        titulo->setFont(negrito);
        valor = new LabelClicavel(GroupBox1);
        valor->setObjectName(QString::fromLatin1(nomeValor));
        // Shown until the first count arrives, and kept if that count fails. A zero here can
        // therefore also mean that nothing has been counted yet.
        valor->setText(produtos(0));
        valor->setFont(negrito);
        // Set on the label itself, so the colour holds against the white text the application's
        // sheet gives to labels.
        valor->setStyleSheet(estilo);
        valor->setMinimumWidth(110);
        connect(valor, &LabelClicavel::clicked, this, [this, handler] {
            guarded([&] { (this->*handler)(); });
            RetomaTeclado();
        });
        grade->addWidget(titulo, linha, 0);
        grade->addWidget(valor, linha, 1);
    };
    contador(0, Label1, Label2, "Label1", "Label2", QStringLiteral("Produtos abaixo do mínimo"),
             QStringLiteral("QLabel { color: maroon; background-color: white; padding: 1px 4px; }"),
             &TFrmPrincipal::Label2Click);
    contador(1, Label3, Label4, "Label3", "Label4", QStringLiteral("Produtos prox. do Vencimento"),
             QStringLiteral("QLabel { color: green; background-color: white; padding: 1px 4px; }"),
             &TFrmPrincipal::Label4Click);
    // Starts without a background of its own; MarcaVencidos paints it red once a count above zero
    // arrives.
    contador(2, Label5, Label6, "Label5", "Label6", QStringLiteral("Produtos Vencidos"),
             QStringLiteral("QLabel { color: white; padding: 1px 4px; }"), &TFrmPrincipal::Label6Click);
}

void TFrmPrincipal::MontaBarraDeStatus() {
    SB = statusBar();
    SB->setObjectName(QStringLiteral("SB"));
    SB->setSizeGripEnabled(false);
    const int larguras[6] = {200, 500, 200, 410, 70, 50};
    // Those widths where the screen has room for them all (1430 pixels); on a smaller
    // screen each panel gets its share of the bar.
    for (int i = 0; i < 6; ++i) {
        SBPanels[i] = new QLabel(SB);
        SBPanels[i]->setObjectName(QStringLiteral("SBPanel%1").arg(i));
        SBPanels[i]->setMaximumWidth(larguras[i]);
        // The width also serves as stretch factor, so a narrower bar is shared in the same
        // proportions: at about 715 pixels, half the total, the second panel gets near 250.
        SB->addWidget(SBPanels[i], larguras[i]);
    }
}

// The panel is a child of Pprincipal but in no layout, so it floats at a fixed position over the
// logo. It starts hidden; Suporte1Click shows it.
void TFrmPrincipal::MontaPainelSuporte() {
    Panel5 = new QFrame(Pprincipal);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setFrameShape(QFrame::Box);
    Panel5->setAutoFillBackground(true);
    Panel5->setStyleSheet(QStringLiteral("QFrame#Panel5 { background-color: #174a86; border: 1px solid white; }"));
    auto* grade = new QGridLayout(Panel5);
    auto* titulo = new QLabel(QStringLiteral("ABRIR SUPORTE"), Panel5);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    auto* fecharX = new LabelClicavel(Panel5);
    fecharX->setObjectName(QStringLiteral("LabelX"));
    fecharX->setText(QStringLiteral("X"));
    fecharX->setToolTip(QStringLiteral("FECHAR ESTA TELA"));
    Edit16 = new QLineEdit(Panel5);
    Edit16->setObjectName(QStringLiteral("Edit16"));
    Edit16->setEchoMode(QLineEdit::Password);
    Edit16->setValidator(new LetrasMinusculas(Edit16));
    Edit16->setStyleSheet(QStringLiteral("QLineEdit { color: red; font-weight: bold; }"));
    auto* fechar = new LabelClicavel(Panel5);
    fechar->setObjectName(QStringLiteral("LabelFechar"));
    fechar->setText(QStringLiteral("FECHAR"));
    grade->addWidget(titulo, 0, 0);
    grade->addWidget(fecharX, 0, 1, Qt::AlignRight);
    grade->addWidget(Edit16, 1, 0, 1, 2);
    grade->addWidget(fechar, 2, 1, Qt::AlignRight);
    connect(fecharX, &LabelClicavel::clicked, this, &TFrmPrincipal::FechaPainelSuporte);
    connect(fechar, &LabelClicavel::clicked, this, &TFrmPrincipal::FechaPainelSuporte);
    // There is no confirm button: each change of the text is checked, and the panel closes by
    // itself once the code fits.
    connect(Edit16, &QLineEdit::textChanged, this,
            [this](const QString& text) { guarded([&] { Edit16Change(text); }); });
    Panel5->resize(260, 110);
    Panel5->move(500, 40);
    Panel5->hide();
}

// A failed service check is shown but does not stop the start. The counters begin before the
// login, so their results can arrive while the user is still typing. False means that the login
// was not accepted; the tables are then left unopened and the look is not applied.
bool TFrmPrincipal::FormCreate() {
    QString erro;
    if (!VerificaServico(&erro))
        showError(erro);
    ContaContadores();
    if (!ExecutaLogin())
        return false;
    guarded([&] {
        dm_.tb_empresa.open();
        dm_.tb_usuarios.open();
        {
            const QString usuario = QString::number(SpCod_Usuario);
            // The user's code is copied into the filter as text. A later change of SpCod_Usuario
            // would not reach it, so the filter has to be set after the login, as here.
            dm_.tb_usuarios.setFilter([usuario](const Db::Row& r) { return r[u"COD_USU"].toString() == usuario; });
        }
        PreencheBarraDeStatus();
    });
    // Comes after the login, so a refused login never gets this far.
    AplicaEstiloMetropolisUIBlue();
    return true;
}

bool TFrmPrincipal::ExecutaLogin() {
    TFrm_Login login(dm_, *this, SpCod_Usuario);
    return login.exec() == QDialog::Accepted;
}

// Expects both tables open. The user table is filtered to the logged-in user, so its first row is
// that user; the company is simply the first row of its table. Panels 3 to 5 are not written here.
void TFrmPrincipal::PreencheBarraDeStatus() {
    dm_.tb_usuarios.first();
    dm_.tb_empresa.first();
    SBPanels[0]->setText(QStringLiteral("  Usuário: ") + dm_.tb_usuarios.field(u"NOME_USU").toString());
    SBPanels[1]->setText(QStringLiteral("Empresa:  ") + dm_.tb_empresa.field(u"FANTASIA_EMP").toString());
    SBPanels[2]->setText(QStringLiteral("Data:  ") + formatDateBr(today()));
}

// Qt sends this event each time the window is shown, also after hiding. The flag limits the
// loading to the first time and is cleared before FormShow, so a show arriving during the loading
// does not start it again.
void TFrmPrincipal::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (primeiraExibicao_) {
        primeiraExibicao_ = false;
        FormShow();
    }
}

void TFrmPrincipal::CarregaLogo() {
    const QPixmap logo(Paths::logoFile());
    // A missing or undecodable file gives a null pixmap; the picture already on screen then stays.
    if (!logo.isNull())
        Image2->setPixmap(logo);
}

void TFrmPrincipal::FormShow() {
    CarregaLogo();
    // Counts the expired products a second time after FormCreate. Starting a background count does
    // not raise the generation, so both results are accepted and the later arrival stays on the
    // label.
    ContaEmSegundoPlano({Contador::Vencidos});
}

// The counters of the start: counted on a connection of their own, away from the
// window thread, so that the login and the main window come at once whatever the
// size of the catalogue and nothing the user does waits for them. Each count is only
// the number (no rows are fetched); it reaches its label on the window thread when
// it is known, unless the label was counted again since. The first failure of a
// batch is shown, and the labels keep their text.
void TFrmPrincipal::ContaEmSegundoPlano(std::initializer_list<Contador> quais) {
    // What the thread needs for one counter, copied beforehand so that it never reads the window's
    // members. geracao is the counter's generation at the start of the count and decides later
    // whether the result is still wanted.
    struct Pedido {
        Contador contador;
        int geracao;
        QString sql;
        Db::Params params;
    };
    std::vector<Pedido> pedidos;
    // Read once for the batch, so the expiring and the expired count use the same day even when
    // midnight passes in between.
    const QDate hoje = today();
    for (Contador c : quais) {
        const int i = static_cast<int>(c);
        switch (c) {
        case Contador::AbaixoDoMinimo:
            pedidos.push_back({c, geracao_[i], QStringLiteral("select count(*) as n ") + kDeAbaixoDoMinimo, {}});
            break;
        case Contador::Vencendo:
        case Contador::Vencidos: {
            const bool vencidos = c == Contador::Vencidos;
            pedidos.push_back({c, geracao_[i],
                               QStringLiteral("select count(*) as n ") + deVencimentos(vencidos ? kVencidos : kVencendo),
                               datasDeVencimento(vencidos, hoje)});
            break;
        }
        }
    }
    // The connection settings are fetched on the window thread. The thread opens a connection from
    // this copy and does not use dm_, whose queries the window may be running at that moment.
    const Db::ConnectionSettings settings = dm_.conexaoA.settings();
    // Turns null when the window is destroyed, so a result delivered late can test it before
    // touching a label.
    QPointer<TFrmPrincipal> janela(this);
    QThread* contagem = QThread::create([pedidos, settings, janela] {
        auto mostraFalha = [janela](const QString& texto) {
            // Queued, so the message box opens on the window thread; widgets must not be used from
            // the counting thread.
            QMetaObject::invokeMethod(
                janela,
                [texto] { showError(QStringLiteral("Erro ao contar os produtos do estoque!\n\n") + texto); },
                Qt::QueuedConnection);
        };
        // The try encloses the connection and the whole loop: a failure on the second counter
        // skips the third, while the first result, already queued, is still shown. An exception
        // leaving the thread's function would end the program, hence the three handlers.
        try {
            Db::Connection conexao(settings);
            for (const Pedido& p : pedidos) {
                // A count(*) returns one row even when no product matches, so the first row is
                // read directly.
                const qint64 n = conexao.select(p.sql, p.params).rows.at(0)[u"n"].toInt();
                // The result is posted to the window's event queue and the loop goes on to the
                // next counter without waiting for the label.
                QMetaObject::invokeMethod(janela, [janela, p, n] {
                    if (janela)
                        janela->MostraContagem(p.contador, p.geracao, static_cast<int>(n));
                }, Qt::QueuedConnection);
            }
        } catch (const Db::Error& e) {
            mostraFalha(e.text());
        } catch (const std::exception& e) {
            // Whatever else failed is told the same way: the program goes on.
            mostraFalha(QString::fromUtf8(e.what()));
        } catch (...) {
            mostraFalha(QStringLiteral("Erro inesperado."));
        }
    });
    // Kept so that AguardaContagens can wait for the thread and delete it. A finished thread is
    // not removed by itself and stays in the list until then.
    contagens_.push_back(contagem);
    contagem->start();
}

// Blocks until each count has ended. The wait must come before the delete, as destroying a running
// QThread aborts the program; clearing the list makes a second call harmless.
void TFrmPrincipal::AguardaContagens() {
    for (QThread* contagem : contagens_) {
        contagem->wait();
        delete contagem;
    }
    contagens_.clear();
}

void TFrmPrincipal::ContaContadores() {
    ContaEmSegundoPlano({Contador::AbaixoDoMinimo, Contador::Vencendo, Contador::Vencidos});
}

// Runs on the window thread. Example: a count starts at generation 0, the user clicks the label
// and the recount raises it to 1; the older result then arrives carrying 0 and is dropped, so it
// cannot overwrite the newer number.
void TFrmPrincipal::MostraContagem(Contador contador, int geracao, int quantos) {
    if (geracao != geracao_[static_cast<int>(contador)])
        return; // counted again on the window since this count started
    LabelClicavel* label = contador == Contador::AbaixoDoMinimo ? Label2 : contador == Contador::Vencendo ? Label4 : Label6;
    label->setText(produtos(quantos));
    if (contador == Contador::Vencidos && quantos > 0)
        MarcaVencidos(label);
}

void TFrmPrincipal::MarcaVencidos(LabelClicavel* label) {
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: red; padding: 1px 4px; }"));
}

// Counts on the window thread by opening the full list, and leaves Q_Produtos open because
// Label2Click goes on to use that result. The generation rises before the query runs, so a
// background count on its way is discarded even if this query fails; the label then keeps its
// text.
void TFrmPrincipal::AbaixodoEstoque() {
    ++geracao_[static_cast<int>(Contador::AbaixoDoMinimo)];
    try {
        dm_.Q_Produtos.close();
        dm_.Q_Produtos.setSql(kAbaixoDoMinimo);
        dm_.Q_Produtos.open();
        Label2->setText(produtos(dm_.Q_Produtos.recordCount()));
    } catch (const Db::Error& e) {
        showError(e.text());
    }
}

// Both expiry lists share Q_RelVencidos, so it holds whichever was asked for last. Callers must
// use the result before the other list is requested.
void TFrmPrincipal::ContaVencimentos(LabelClicavel* label, bool vencidos) {
    ++geracao_[static_cast<int>(vencidos ? Contador::Vencidos : Contador::Vencendo)];
    try {
        Db::Query& q = dm_.Q_RelVencidos;
        q.close();
        q.setSql(vencimentos(vencidos ? kVencidos : kVencendo));
        // The parameters belong to the statement just set: hj alone for the expired products,
        // DATA1 and DATA2 for the expiring ones. The flag passed must therefore be the same in
        // both calls.
        q.params() = datasDeVencimento(vencidos, today());
        q.open();
        label->setText(produtos(q.recordCount()));
        if (vencidos && q.recordCount() > 0)
            MarcaVencidos(label);
    } catch (const Db::Error& e) {
        showError(e.text());
    }
}

void TFrmPrincipal::Vencendo() { ContaVencimentos(Label4, false); }

void TFrmPrincipal::Vencidos() { ContaVencimentos(Label6, true); }

// Counts again before opening anything, because the number on the label may date from the start of
// the program. The window opened next finds the rows just read.
void TFrmPrincipal::Label2Click() {
    AbaixodoEstoque();
    if (dm_.Q_Produtos.recordCount() == 0) {
        messageBoxes().show(MessageBoxes::Icon::Warning, QStringLiteral("Informação"),
                            QStringLiteral("Não existem produtos abaixo do mínimo!"));
        return;
    }
    AbreConsultaEstoque(true);
}

void TFrmPrincipal::Label4Click() {
    Vencendo();
    if (dm_.Q_RelVencidos.recordCount() == 0) {
        messageBoxes().show(MessageBoxes::Icon::Warning, QStringLiteral("Informação"),
                            QStringLiteral("Não existem produtos vencendo ainda!"));
        return;
    }
    AbreVencimentos();
}

// Unlike the other two counters, an empty result here gives no message; the label just shows the
// new count.
void TFrmPrincipal::Label6Click() {
    Vencidos();
    if (dm_.Q_RelVencidos.recordCount() > 0)
        AbreVencimentos();
}

int TFrmPrincipal::ServiceGetStatus(const QString& machine, const QString& service) {
    // The namespace prefix is needed: without it the name would find this member first, and the
    // function would call itself without end.
    return Kordane::ServiceGetStatus(machine, service);
}

bool TFrmPrincipal::ServiceRunning(const QString& machine, const QString& service) {
    return Kordane::ServiceRunning(machine, service);
}

// Reached from F9 as well as from the button. The question has No as its default answer, so an
// accidental Enter starts nothing.
void TFrmPrincipal::btn3Click() {
    if (messageBoxes().ask(MessageBoxes::Icon::Question, QStringLiteral("PDV"),
                           QStringLiteral("Deseja abrir a tela de vendas"), MessageBoxes::Buttons::YesNo,
                           MessageBoxes::Answer::No) != MessageBoxes::Answer::Yes)
        return;
    LaunchRequest pdv;
    pdv.program = programaPdv();
    pdv.hidden = false;
    processLauncher().startDetached(pdv); // a missing program shows nothing
}

// Asks and reports only; it changes no state. No is the default answer, so pressing Enter by
// mistake keeps the program open.
bool TFrmPrincipal::ConfirmaSaida() {
    return messageBoxes().ask(MessageBoxes::Icon::Question, QStringLiteral("Fechar"),
                              QStringLiteral("Deseja fechar o sistema pdv?"), MessageBoxes::Buttons::YesNo,
                              MessageBoxes::Answer::No) == MessageBoxes::Answer::Yes;
}

// The first confirmed exit of each day of the month runs the backup script, hidden
// and not awaited. Every failure here is silent. A station in network mode has no
// backup of its own to make: the script would save its own, empty database.
void TFrmPrincipal::BackupDiario() {
    if (NetworkMode::isActive(dm_.conexaoA))
        return;
    const IniFile ini(Paths::configIni());
    const QString secao = QStringLiteral("backup");
    const int hoje = today().day();
    // Only the day's number is kept. With 5 stored, an exit on the 5th does nothing more, and one
    // on the 6th stores 6 and goes on. The default 0 matches no day, so the first exit without an
    // entry runs the script.
    if (ini.readInteger(secao, QStringLiteral("Dia"), 0) == hoje)
        return;
    // The day is stored before the script starts, so a second exit on the same day does not run it
    // again, even when the script itself failed. If the day cannot be stored, no backup is
    // started.
    if (!ini.writeInteger(secao, QStringLiteral("Dia"), hoje))
        return;
    LaunchRequest backup;
    backup.program = QStringLiteral("/bin/sh");
    backup.arguments = {ScriptsInstalacao::caminho(ScriptsInstalacao::FazerBackup)};
    backup.workingDirectory = Paths::installDir();
    backup.hidden = true;
    processLauncher().startDetached(backup);
}

// Ends the program: the window closes without asking again and the event loop stops.
void TFrmPrincipal::Encerra() {
    // Both flags must be set before close(): the first makes closeEvent accept without a question,
    // the second keeps RetomaTeclado from taking the focus back in a window that has ended.
    encerrando_ = true;
    encerrado_ = true;
    close();
    PararLaco();
}

// Stops the running event loop. With none running there is nothing to stop, and
// asking anyway would make every later loop (a modal window's) end at once.
void TFrmPrincipal::PararLaco() {
    // The loop level is above zero only while an event loop of this thread is running.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

void TFrmPrincipal::btn5Click() {
    if (!ConfirmaSaida())
        return;
    BackupDiario();
    Encerra();
}

// Ends at once: this entry asks no question and does not call BackupDiario.
void TFrmPrincipal::Sair1Click() { Encerra(); }

// Entered through Encerra, the question has been dealt with and the event is accepted directly.
// Entered through the window's own close button, it asks, runs the daily backup, and does the rest
// of Encerra's work itself.
void TFrmPrincipal::closeEvent(QCloseEvent* event) {
    if (encerrando_) {
        event->accept();
        return;
    }
    // Starts as false, so the window stays open unless ConfirmaSaida has actually returned yes.
    bool sai = false;
    guarded([&] {
        sai = ConfirmaSaida();
        if (sai)
            BackupDiario();
    });
    if (!sai) {
        event->ignore();
        return;
    }
    // Encerra did not run on this path, so its flags are set here; a further close event is then
    // accepted without a second question.
    encerrando_ = true;
    encerrado_ = true;
    event->accept();
    PararLaco();
}

void TFrmPrincipal::keyPressEvent(QKeyEvent* event) {
    // The window's keys act while no input of the window holds the focus.
    if (auto* campo = qobject_cast<QLineEdit*>(focusWidget()); campo && campo->isVisible()) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_F9:
        guarded([&] { btn3Click(); });
        break;
    case Qt::Key_Escape:
        guarded([&] {
            if (ConfirmaSaida())
                Encerra();
        });
        break;
    case Qt::Key_F7:
        guarded([&] { SpeedButton3Click(); });
        break;
    // Keys without a meaning here go to the base class and return early, so they neither count as
    // handled nor move the focus.
    default:
        QMainWindow::keyPressEvent(event);
        return;
    }
    event->accept();
    // Also runs after a confirmed Escape; encerrado_ is set by then, and the call returns without
    // effect.
    RetomaTeclado();
}

// Once a window opened from here has closed (or failed to open), the keys are the
// main window's again: the menu bar leaves the keyboard mode a menu opened by its
// keys left it in, and no hidden input keeps them.
void TFrmPrincipal::RetomaTeclado() {
    if (encerrado_ || !isVisible() || Panel5->isVisible())
        return; // ended, or the support panel's field has them
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this)
        return; // a window shown without waiting (the updater) has them
    activateWindow();
    // Pprincipal is not an input field, so with the focus there keyPressEvent treats F7, F9 and
    // Escape as the window's keys.
    Pprincipal->setFocus(Qt::OtherFocusReason);
}

void TFrmPrincipal::FechaPainelSuporte() {
    // Must come before the next call, which does nothing while the panel is visible.
    Panel5->hide();
    RetomaTeclado();
}

// The support access code is a setting of the installation ([suporte] CodigoAcesso
// of instalacao.ini, the code itself or its password hash); without it the support
// console cannot be opened.
void TFrmPrincipal::Suporte1Click() {
    // The file is read at each request, so a code entered in the settings counts without a
    // restart. A value of blanks is treated like a missing one.
    const IniFile instalacao(Paths::installationSettingsFile());
    if (instalacao.readString(QStringLiteral("suporte"), QStringLiteral("CodigoAcesso")).trimmed().isEmpty()) {
        showWarning(QStringLiteral("O código de acesso do suporte não está configurado nesta instalação."),
                    QStringLiteral("Suporte"));
        return;
    }
    Panel5->move(500, Panel5->y());
    // Removes what an earlier opening left in the field. The change signal this may send carries
    // an empty text, which Edit16Change ignores.
    Edit16->clear();
    Panel5->show();
    Panel5->raise();
    Edit16->setFocus();
}

// Called for each typed character, so a partly typed code normally just fails the comparison and
// nothing is shown. The settings are read again each time.
void TFrmPrincipal::Edit16Change(const QString& text) {
    if (text.isEmpty())
        return;
    const QString codigo = IniFile(Paths::installationSettingsFile())
                               .readString(QStringLiteral("suporte"), QStringLiteral("CodigoAcesso"))
                               .trimmed();
    // An empty stored code ends here before the comparison, so without a configured code no typed
    // text opens the support window.
    if (codigo.isEmpty() || !Passwords::matches(text, codigo))
        return;
    AbreSuporte();
    FechaPainelSuporte();
}

} // namespace Kordane
