#include "UFrmCadastro.h"

#include "Guarded.h"
#include "LetrasMaiusculas.h"
#include "MessageBoxes.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kordane {

namespace {

const QString kInformacao = QStringLiteral("Informação");

// The hints of BtnNovo, BtnGravar, BtnCancelar, BtnAlterar, BtnExcluir, BtnConsultar
// and BtnSair.
QStringList dicasDos(TFrmCadastro::Dicas dicas) {
    // The order of each list is fixed: MontaBarra picks a hint by its index, 0 for BtnNovo up to 6
    // for BtnSair. Padrao leaves the switch for the last return, so every path yields seven hints.
    switch (dicas) {
    case TFrmCadastro::Dicas::Clientes:
        return {QStringLiteral("Incluir Registro (F2)"),
                QStringLiteral("Salvar Registro (F3)"),
                QStringLiteral("Cancelar Registro (F4)"),
                QStringLiteral("Alterar Registro (F5)"),
                QStringLiteral("Excluir Registro (F6)"),
                QStringLiteral("Localizar Registro (F7)"),
                QStringLiteral("Sair [ESC]")};
    case TFrmCadastro::Dicas::Produtos:
        return {QStringLiteral("NOVO PRODUTO (F2)"), QStringLiteral("SALVAR (F3)"),  QStringLiteral("CANCELAR (F4)"),
                QStringLiteral("ALTERAR (F5)"),      QStringLiteral("EXCLUIR (F6)"), QStringLiteral("PESQUISAR (F7)"),
                QStringLiteral("SAIR [ESC]")};
    case TFrmCadastro::Dicas::Padrao: break;
    }
    return {QStringLiteral("Incluir Registro (F5)"),
            QStringLiteral("Salvar Registro (F6)"),
            QStringLiteral("Cancelar Registro (F7)"),
            QStringLiteral("Alterar Registro (F8)"),
            QStringLiteral("Excluir Registro (F9)"),
            QStringLiteral("Localizar Registro (F2)"),
            QStringLiteral("Sair [ESC]")};
}

// One line of the table of Botoes: the inputs enabled, the inputs cleared, then
// BtnNovo, BtnGravar, BtnCancelar, BtnAlterar, BtnExcluir and BtnConsultar.
struct EstadoBotoes {
    char letra;
    bool entradas;
    bool limpa;
    bool botoes[6];
};
// After a save ('G') the fields keep their values but are locked, so the record can be changed or
// deleted at once. 'C' and 'E' give the same result: empty, locked fields with only BtnNovo and
// BtnConsultar on. 'A' is the one editing state that allows a delete.
constexpr EstadoBotoes kEstados[] = {
    {'N', true, true, {false, true, true, false, false, false}},
    {'A', true, false, {false, true, true, false, true, false}},
    {'G', false, false, {true, false, false, true, true, true}},
    {'C', false, true, {true, false, false, false, false, true}},
    {'E', false, true, {true, false, false, false, false, true}},
};

// The toolbar's picture, and for the disabled button the same picture grey and
// faint: the pictures of the style look alike in both states.
QIcon IconeComEstados(const QIcon& figura, QSize tamanho) {
    const QPixmap normal = figura.pixmap(tamanho);
    QImage apagada = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < apagada.height(); ++y) {
        auto* linha = reinterpret_cast<QRgb*>(apagada.scanLine(y));
        for (int x = 0; x < apagada.width(); ++x) {
            const int cinza = qGray(linha[x]);
            // Maps grey 0..255 onto 150..255 and cuts the opacity to 35 %. An opaque black pixel
            // becomes grey 150 with alpha 255 * 35 / 100 = 89; a white one stays 255 with the same
            // alpha, and transparent pixels stay transparent.
            const int claro = 150 + cinza * 105 / 255;
            linha[x] = qRgba(claro, claro, claro, qAlpha(linha[x]) * 35 / 100);
        }
    }
    QIcon icone;
    icone.addPixmap(normal, QIcon::Normal);
    icone.addPixmap(QPixmap::fromImage(apagada), QIcon::Disabled);
    return icone;
}

} // namespace

// Leaves Corpo empty, without a layout, for the derived constructor to fill. MontaBarra has to run
// before the first addWidget because it creates Panel1.
TFrmCadastro::TFrmCadastro(TDmDados& dm, Dicas dicas, const QString& nomeFiltro, QWidget* parent)
    : QDialog(parent), dm_(dm) {
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    MontaBarra(dicas, nomeFiltro);
    coluna->addWidget(Panel1);
    Corpo = new QWidget(this);
    Corpo->setObjectName(QStringLiteral("Corpo"));
    coluna->addWidget(Corpo, 1);
    SB = new QStatusBar(this);
    SB->setObjectName(QStringLiteral("SB"));
    SB->setSizeGripEnabled(false);
    coluna->addWidget(SB);
}

// A window destroyed while still visible would otherwise remain registered as a filter up to the
// base destructors; after a normal hide this call finds nothing to remove.
TFrmCadastro::~TFrmCadastro() { qApp->removeEventFilter(this); }

void TFrmCadastro::MontaBarra(Dicas dicas, const QString& nomeFiltro) {
    auto* painel = new QFrame(this);
    painel->setFrameShape(QFrame::StyledPanel);
    painel->setAutoFillBackground(true);
    QPalette branco = painel->palette();
    branco.setColor(QPalette::Window, Qt::white);
    painel->setPalette(branco);
    Panel1 = painel;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* linha = new QHBoxLayout(Panel1);
    linha->setContentsMargins(4, 2, 4, 2);
    ToolBar1 = new QToolBar(Panel1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(32, 32));
    ToolBar1->setFocusPolicy(Qt::NoFocus);
    linha->addWidget(ToolBar1, 1);

    const QStringList dica = dicasDos(dicas);
    auto botao = [this, &dica](const char* nome, int indice, QStyle::StandardPixmap figura,
                               void (TFrmCadastro::*handler)()) {
        QToolButton* b = BotaoDaBarra(nome, dica[indice], figura, [this, handler] { (this->*handler)(); });
        ToolBar1->addWidget(b);
        return b;
    };
    BtnNovo = botao("BtnNovo", 0, QStyle::SP_FileIcon, &TFrmCadastro::BtnNovoClick);
    BtnGravar = botao("BtnGravar", 1, QStyle::SP_DialogSaveButton, &TFrmCadastro::BtnGravarClick);
    BtnCancelar = botao("BtnCancelar", 2, QStyle::SP_DialogCancelButton, &TFrmCadastro::BtnCancelarClick);
    BtnAlterar = botao("BtnAlterar", 3, QStyle::SP_FileDialogDetailedView, &TFrmCadastro::BtnAlterarClick);
    BtnExcluir = botao("BtnExcluir", 4, QStyle::SP_TrashIcon, &TFrmCadastro::BtnExcluirClick);
    ToolBar1->addSeparator();
    BtnConsultar = botao("BtnConsultar", 5, QStyle::SP_FileDialogContentsView, &TFrmCadastro::BtnConsultarClick);
    BtnSair = botao("BtnSair", 6, QStyle::SP_DialogCloseButton, &TFrmCadastro::BtnSairClick);
    // The toolbar holds the button as an action's widget: the action hides it.
    for (QAction* a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == BtnSair)
            a->setVisible(false);

    // Only the search uses these two.
    edtCod = new QLineEdit(Panel1);
    edtCod->setObjectName(QStringLiteral("edtCod"));
    edtCod->hide();
    auto* botaoFiltro = new QPushButton(Panel1);
    botaoFiltro->setObjectName(nomeFiltro);
    botaoFiltro->setAutoDefault(false);
    botaoFiltro->hide();
    connect(botaoFiltro, &QPushButton::clicked, this, [this] { guarded([&] { FiltroClick(); }); });
    filtro = botaoFiltro;
}

// Applies one row of kEstados to the inputs and then to the toolbar. An unknown letter stops a
// debug build at the assertion; in a release build it changes nothing.
void TFrmCadastro::Botoes(const QString& letra) {
    for (const EstadoBotoes& e : kEstados) {
        if (letra != QLatin1Char(e.letra))
            continue;
        EDedit(this, e.entradas);
        if (e.limpa)
            Limpaedit(this);
        BotoesDaBarra(letra);
        return;
    }
    Q_ASSERT_X(false, "Botoes", "unknown letter");
}

void TFrmCadastro::BotoesDaBarra(const QString& letra, bool consultaAoGravar) {
    for (const EstadoBotoes& e : kEstados) {
        if (letra != QLatin1Char(e.letra))
            continue;
        QToolButton* const botoes[6] = {BtnNovo, BtnGravar, BtnCancelar, BtnAlterar, BtnExcluir, BtnConsultar};
        const int quantos = !consultaAoGravar && e.letra == 'G' ? 5 : 6;
        for (int i = 0; i < quantos; ++i)
            botoes[i]->setEnabled(e.botoes[i]);
        return;
    }
    Q_ASSERT_X(false, "BotoesDaBarra", "unknown letter");
}

bool TFrmCadastro::LimpaNoEstado(const QString& letra) {
    for (const EstadoBotoes& e : kEstados)
        if (letra == QLatin1Char(e.letra))
            return e.limpa;
    return false;
}

QToolButton* TFrmCadastro::BotaoDaBarra(const char* nome, const QString& dica, QStyle::StandardPixmap figura,
                                        std::function<void()> acao) {
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(QString::fromLatin1(nome));
    b->setIcon(IconeComEstados(style()->standardIcon(figura), ToolBar1->iconSize()));
    b->setToolTip(dica);
    b->setStatusTip(dica);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [acao = std::move(acao)] { guarded([&] { acao(); }); });
    return b;
}

void TFrmCadastro::BtnNovoClick() {
    // The mode has to be set here, because BtnGravarClick chooses between insert and update by Tag
    // and not by whether Edit1 holds a code.
    Tag = 0;
    Botoes(QStringLiteral("N"));
    EdtNome->setFocus();
}

void TFrmCadastro::BtnAlterarClick() {
    Tag = 1;
    Botoes(QStringLiteral("A"));
    EdtNome->setFocus();
    // The 'A' row has just disabled the search button, so this line must come after Botoes to let
    // the user look up another record while changing one.
    BtnConsultar->setEnabled(true);
}

void TFrmCadastro::BtnCancelarClick() { Botoes(QStringLiteral("C")); }

void TFrmCadastro::ParametrosGravar(Db::Query&) {}

// Runs one insert or update on the shared Q_executa and returns the record's key, or nullopt once
// the failure has been shown. An insert takes the key from insertId; an update takes it from the
// COD parameter that prepara has set, or 0 if there is none. Test the optional itself, as 0 is
// still a success.
std::optional<qint64> TFrmCadastro::ExecutaGravacao(bool alteracao, const std::function<void(Db::Query&)>& prepara,
                                                    const std::function<QString()>& semLinha) {
    Db::Query& q = dm_.Q_executa;
    QString falha;
    qint64 chave = 0;
    try {
        q.close();
        // Runs inside the try so that a number that fails to convert while the parameters are
        // filled is reported like a database error.
        prepara(q);
        if (const Db::Value* cod = q.params().find(QStringLiteral("COD")); alteracao && cod)
            chave = cod->toInt();
        const Db::ExecResult r = q.execSql();
        if (!alteracao)
            chave = r.insertId;
        else if (r.affectedRows == 0)
            falha = semLinha ? semLinha()
                             : QStringLiteral("Registro não encontrado: ele pode ter sido excluído em outra estação.");
    } catch (const Db::Error& e) {
        falha = e.text();
    } catch (const EConvertError& e) {
        falha = e.text();
    }
    // Closes the shared query on success and failure alike, before the message box can keep the
    // user waiting.
    q.close();
    if (falha.isEmpty())
        return chave;
    showError(cadastro.linhaFalha + QStringLiteral("\n\n") + falha, kInformacao);
    return std::nullopt;
}

void TFrmCadastro::MensagemGravado(bool alteracao) {
    showInformation(alteracao ? QStringLiteral("Alteração no cadastro realizado com sucesso!")
                              : QStringLiteral("Cadastro realizado com sucesso!"),
                    kInformacao);
}

void TFrmCadastro::BtnGravarClick() {
    const QString nome = EdtNome->text();
    // Trim serves only this test: a name of blanks is refused, but a name with blanks around it is
    // saved as typed.
    if (Trim(nome).isEmpty()) {
        if (cadastro.nomeVazioCaixaErro)
            showError(cadastro.msgNomeVazio, kInformacao);
        else
            showMessage(cadastro.msgNomeVazio);
        EdtNome->setFocus();
        return;
    }
    const bool alteracao = Tag == 1;
    const std::optional<qint64> chave = ExecutaGravacao(alteracao, [&](Db::Query& q) {
        q.setSql(alteracao ? cadastro.sqlUpdate : cadastro.sqlInsert);
        q.param(QStringLiteral("NOME"), nome);
        // Derived windows add their own parameters here, after the SQL is set and NOME is bound.
        // COD follows for updates only, and a code in Edit1 that is no number ends in the failure
        // message.
        ParametrosGravar(q);
        if (alteracao)
            q.param(QStringLiteral("COD"), StrToInt(Edit1->text()));
    });
    if (!chave)
        return;
    // Reached only after a successful write, so a failed save leaves the inputs open with what was
    // typed. 'G' does not clear, and Edit1 then receives the key, which for an insert is new.
    Botoes(QStringLiteral("G"));
    Edit1->setText(QString::number(*chave));
    MensagemGravado(alteracao);
}

// The products that still refer to the record: its delete would hide them from
// every search and report.
bool TFrmCadastro::EmUso() {
    // A window that lists no product columns, or shows no numeric code, has nothing to check and
    // reports the record as not in use.
    const QString codigo = Trim(Edit1->text());
    if (cadastro.colunasEmProduto.isEmpty() || codigo.isEmpty())
        return false;
    int chave = 0;
    try {
        chave = StrToInt(codigo);
    } catch (const EConvertError&) {
        return false;
    }
    // One condition per column, joined with "or" and sharing one bound value: columns A and B give
    // A = :COD or B = :COD, so a product counts once even if both match.
    QStringList condicoes;
    for (const QString& coluna : cadastro.colunasEmProduto)
        condicoes << Db::identifier(coluna) + QStringLiteral(" = :COD");
    const Db::ResultSet r = dm_.conexaoA.select(QStringLiteral("select count(*) as TOTAL from produto where ") +
                                                    condicoes.join(QStringLiteral(" or ")),
                                                {{QStringLiteral("COD"), chave}});
    if (r.empty() || r.rows[0][u"TOTAL"].toInt() == 0)
        return false;
    showWarning(cadastro.msgEmUso, kInformacao);
    return true;
}

// Checks the given table and column pairs in order and stops at the first that holds the code, so
// the user sees one message at most. True means that the caller must not delete.
bool TFrmCadastro::Referenciado(const QVector<Referencia>& onde, const QString& mensagem) {
    int chave = 0;
    try {
        chave = StrToInt(Trim(Edit1->text()));
    } catch (const EConvertError&) {
        return false; // no record shown: nothing to guard
    }
    for (const Referencia& r : onde) {
        // Names cannot be bound as parameters, so they pass through Db::identifier while the code
        // is bound. "limit 1" is enough because only the existence of a row matters.
        const Db::ResultSet uso = dm_.conexaoA.select(QStringLiteral("select 1 as USO from ") + Db::identifier(r.tabela) +
                                                          QStringLiteral(" where ") + Db::identifier(r.coluna) +
                                                          QStringLiteral(" = :COD limit 1"),
                                                      {{QStringLiteral("COD"), chave}});
        if (!uso.empty()) {
            showInformation(mensagem, kInformacao);
            return true;
        }
    }
    return false;
}

void TFrmCadastro::BtnExcluirClick() {
    if (EmUso())
        return;
    // The fields are cleared only when Excluir returns true; otherwise the record stays on screen
    // in its present state.
    if (Excluir(cadastro.tabela, cadastro.colunaChave, Edit1->text()))
        Botoes(QStringLiteral("E"));
}

// Opens the search as a modal dialog that lives until this method returns. CriaConsulta must give
// a window here, so a class that returns null has to override this method too. The caller is set
// before exec so that the search knows this window while it runs.
void TFrmCadastro::BtnConsultarClick() {
    if (cadastro.cancelaAntesDaBusca)
        BtnCancelarClick();
    std::unique_ptr<TFrmConsulta> consulta = CriaConsulta();
    consulta->Tag = 0;
    consulta->setChamador(this);
    consulta->exec();
    consulta->hide();
}

// Loads a record by code and opens it for change. The order matters: FiltroClick reads edtCod, and
// the 'A' state that follows enables the inputs without clearing what was loaded.
void TFrmCadastro::CarregaParaAlterar(const QString& codigo) {
    edtCod->setText(codigo);
    FiltroClick();
    BtnAlterarClick();
}

void TFrmCadastro::BtnSairClick() { close(); }

// Narrows an open table to the row whose column equals edtCod and shows it. A blank code closes
// the table, and MostraLinha then empties the linked fields.
void TFrmCadastro::FiltraTabela(Db::Query& tabela, const QString& coluna) {
    const QString codigo = Trim(edtCod->text());
    if (codigo.isEmpty()) {
        tabela.close();
        MostraLinha(tabela);
        return;
    }
    tabela.open();
    tabela.clearFilter();
    // The code is captured by value because the filter outlives this call. The comparison is on
    // text, so a typed "07" does not find a key whose text is "7".
    tabela.setFilter([coluna, codigo](const Db::Row& r) { return r[coluna].toString() == codigo; });
    MostraLinha(tabela);
}

// Fills each edit registered through Liga from the current row. A closed query or one at its end
// blanks them, so no values of an earlier record remain.
void TFrmCadastro::MostraLinha(const Db::Query& tabela) {
    const bool temLinha = tabela.isActive() && !tabela.eof();
    for (const auto& [edit, campo] : ligacoes_)
        edit->setText(temLinha ? tabela.field(campo).toString() : QString());
}

// The 'N' state turns the search off, so it is enabled again afterwards: a window just opened
// offers both a new record and a search.
void TFrmCadastro::FormShow() {
    BtnNovoClick();
    BtnConsultar->setEnabled(true);
}

// Returns true when the key is used up. Esc closes the window whatever the settings are, while F2
// to F7 work only where teclasDeFuncao is set.
bool TFrmCadastro::FormKeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (!cadastro.teclasDeFuncao)
        return false;
    // The keys act even while their button is disabled.
    switch (event->key()) {
    case Qt::Key_F2: BtnNovoClick(); return true;
    case Qt::Key_F3: BtnGravarClick(); return true;
    case Qt::Key_F4: BtnCancelarClick(); return true;
    case Qt::Key_F5: BtnAlterarClick(); return true;
    case Qt::Key_F6: BtnExcluirClick(); return true;
    case Qt::Key_F7: BtnConsultarClick(); return true;
    default: return false;
    }
}

bool TFrmCadastro::FormKeyPress(QChar key) {
    if (key == u'\r' && cadastro.enterProximo) {
        // Enter acts like Tab here, moving to the next input in tab order.
        focusNextPrevChild(true);
        return true;
    }
    return false;
}

// Offers a key in three steps and stops at the first taker: the window's key-down, the handler
// registered for this input in aoTeclar_, then the window's key-press. So an input's handler never
// sees Esc or an active function key.
bool TFrmCadastro::TrataTecla(QWidget* alvo, QKeyEvent* event) {
    if (FormKeyDown(event))
        return true;
    if (auto it = aoTeclar_.constFind(alvo); it != aoTeclar_.constEnd() && it.value()(event))
        return true;
    QChar caractere;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: caractere = u'\r'; break;
    case Qt::Key_Escape: caractere = QChar(0x1B); break;
    default:
        if (!event->text().isEmpty())
            caractere = event->text().at(0);
    }
    // Keys without text, such as the arrows, leave the character null and skip the key-press step.
    return !caractere.isNull() && FormKeyPress(caractere);
}

// Key preview: the window sees each key before the input that has the focus. Each
// key is taken at its first receiver; when the window leaves it, the input gets it
// as usual (and, ignored there, the panels around it).
bool TFrmCadastro::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || despachando_ || !watched->isWidgetType())
        return false;
    auto* alvo = static_cast<QWidget*>(watched);
    // The filter sits on the application and sees the keys of other windows too, such as an open
    // search; those must pass untouched.
    if (alvo->window() != this)
        return false;
    auto* tecla = static_cast<QKeyEvent*>(event);
    bool tratada = false;
    guarded([&] { tratada = TrataTecla(alvo, tecla); });
    if (!tratada) {
        // sendEvent comes back through this same filter. The flag lets that second pass through to
        // the input, and to its parents if the input ignores the key; without it the call would
        // recurse endlessly.
        despachando_ = true;
        QCoreApplication::sendEvent(alvo, event);
        despachando_ = false;
    }
    // The key has been delivered by hand at this point, so returning true keeps Qt from delivering
    // it a second time.
    event->accept();
    return true;
}

void TFrmCadastro::keyPressEvent(QKeyEvent* event) {
    // Esc and Enter are the key preview's; the dialog's own use of them (closing,
    // pressing a default button) does not apply.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: QDialog::keyPressEvent(event);
    }
}

// A QDialog, unlike a QMainWindow, does not show status tips by itself. The tips of the toolbar
// buttons travel up to the window and are put in SB here; an empty tip clears it.
bool TFrmCadastro::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        SB->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

void TFrmCadastro::showEvent(QShowEvent* event) {
    if (!mostrado_) {
        // No button of the window is pressed by Enter.
        for (QPushButton* b : findChildren<QPushButton*>()) {
            b->setAutoDefault(false);
            b->setDefault(false);
        }
    }
    QDialog::showEvent(event);
    qApp->installEventFilter(this);
    if (!mostrado_) {
        mostrado_ = true;
        bool abriu = false;
        guarded([&] {
            FormShow();
            abriu = true;
        });
        // A window that could not read what it shows has told why and goes: it must
        // not stay over the main window with nothing in it.
        if (!abriu)
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

void TFrmCadastro::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

// Builds the code and name inputs in Corpo and returns them; the caller must store them in its
// members, as TFrmAdmCartao does. Call it once per window, since Corpo takes a single layout.
// tamanhoNome limits the characters of the name, and largura is the minimum width counted in
// letters M.
TFrmCadastro::CodigoENome TFrmCadastro::MontaCodigoENome(int tamanhoNome, int largura) {
    auto* grade = new QGridLayout(Corpo);
    grade->setContentsMargins(12, 10, 12, 14);
    grade->setHorizontalSpacing(10);
    CodigoENome c{};
    c.Label1 = new QLabel(QStringLiteral("Código"), Corpo);
    c.Label1->setObjectName(QStringLiteral("Label1"));
    c.Edit1 = new QLineEdit(Corpo);
    c.Edit1->setObjectName(QStringLiteral("Edit1"));
    // The user never types the key: it comes from a loaded row or from a save.
    c.Edit1->setReadOnly(true);
    c.Edit1->setMaxLength(7);
    c.Edit1->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
    c.Edit1->setFixedWidth(c.Edit1->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    c.Label2 = new QLabel(QStringLiteral("Descrição"), Corpo);
    c.Label2->setObjectName(QStringLiteral("Label2"));
    c.EdtNome = new QLineEdit(Corpo);
    c.EdtNome->setObjectName(QStringLiteral("EdtNome"));
    c.EdtNome->setMaxLength(tamanhoNome);
    c.EdtNome->setValidator(new LetrasMaiusculas(c.EdtNome));
    c.EdtNome->setMinimumWidth(c.EdtNome->fontMetrics().horizontalAdvance(QLatin1Char('M')) * largura);
    c.Label1->setBuddy(c.Edit1);
    c.Label2->setBuddy(c.EdtNome);
    grade->addWidget(c.Label1, 0, 0);
    grade->addWidget(c.Label2, 0, 1);
    grade->addWidget(c.Edit1, 1, 0);
    grade->addWidget(c.EdtNome, 1, 1);
    grade->setColumnStretch(1, 1);
    // These links are what MostraLinha walks, so a query shown through it must have the fields
    // CODIGO and DESCRICAO.
    Liga(c.Edit1, QStringLiteral("CODIGO"));
    Liga(c.EdtNome, QStringLiteral("DESCRICAO"));
    return c;
}

} // namespace Kordane
