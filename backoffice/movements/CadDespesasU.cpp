#include "CadDespesasU.h"

#include "Clock.h"
#include "DbError.h"
#include "GradeDaJanela.h"
#include "Guarded.h"
#include "LetrasMaiusculas.h"
#include "ListaDespesas2U.h"
#include "MessageBoxes.h"
#include "ModeloDataset.h"
#include "NumberFormat.h"
#include "TeclasPermitidas.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kordane {

namespace {

const QString kAviso = QStringLiteral("Aviso");
const QString kExcluir = QStringLiteral("Excluir");

// The validator is a child of the line edit and is destroyed with it. Returning the same pointer
// lets the call wrap a new widget in one expression.
QLineEdit* maiusculas(QLineEdit* e, int largura) {
    e->setValidator(new LetrasMaiusculas(e));
    e->setMaxLength(largura);
    return e;
}

} // namespace

TForm_cadDespesas::TForm_cadDespesas(TDmDados& dm, int codUsuario, QWidget* parent)
    : ComFormShow<QDialog>(parent), SpCod_Usuario(codUsuario), dm_(dm), store_(dm.conexaoA) {
    setObjectName(QStringLiteral("Form_cadDespesas"));
    setWindowTitle(QStringLiteral("Despesas"));
    tb_Despesas = new DatasetDaJanela(this, dm.conexaoA);
    tb_Despesas->setObjectName(QStringLiteral("tb_Despesas"));
    Q_TipoDespesas = new DatasetDaJanela(this, dm.conexaoA, DespesasStore::kTipos);
    Q_TipoDespesas->setObjectName(QStringLiteral("Q_TipoDespesas"));

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(12, 10, 12, 12);
    Titulo = new QLabel(QStringLiteral("Cadastro de Despesas"), this);
    Titulo->setObjectName(QStringLiteral("Titulo"));
    QFont grande = Titulo->font();
    grande.setPointSize(grande.pointSize() + 6);
    grande.setBold(true);
    Titulo->setFont(grande);
    coluna->addWidget(Titulo);

    auto* g = new QGridLayout();
    g->setHorizontalSpacing(10);
    auto rotulo = [this, g](const QString& texto, int linha, int col, QWidget* campo, int largura = 1) {
        auto* r = new QLabel(texto, this);
        r->setBuddy(campo);
        g->addWidget(r, linha, col, 1, largura);
        g->addWidget(campo, linha + 1, col, 1, largura);
    };
    DBEdit1 = maiusculas(new QLineEdit(this), DespesasStore::kDescricao);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    rotulo(QStringLiteral("Descricao"), 0, 0, DBEdit1, 2);

    auto* tipo = new QWidget(this);
    auto* lt = new QHBoxLayout(tipo);
    lt->setContentsMargins(0, 0, 0, 0);
    DBComboBox1 = new QComboBox(tipo);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox1->setEditable(true);
    DBComboBox1->setInsertPolicy(QComboBox::NoInsert);
    maiusculas(DBComboBox1->lineEdit(), DespesasStore::kTipo);
    SB1 = new QToolButton(tipo);
    SB1->setObjectName(QStringLiteral("SB1"));
    SB1->setText(QStringLiteral("+"));
    SB1->setToolTip(QStringLiteral("Tipos de despesa"));
    SB1->setFocusPolicy(Qt::NoFocus);
    lt->addWidget(DBComboBox1, 1);
    lt->addWidget(SB1);
    auto* rotuloTipo = new QLabel(QStringLiteral("Tipo"), this);
    rotuloTipo->setBuddy(DBComboBox1);
    g->addWidget(rotuloTipo, 2, 0);
    g->addWidget(tipo, 3, 0);

    DBEdit2 = new QLineEdit(this);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBEdit2->setMaxLength(18);
    rotulo(QStringLiteral("valor"), 2, 1, DBEdit2);
    DBEdit3 = maiusculas(new QLineEdit(this), DespesasStore::kFormaPgto);
    DBEdit3->setObjectName(QStringLiteral("DBEdit3"));
    rotulo(QStringLiteral("Forma de Pagamento"), 4, 0, DBEdit3);
    DateTimePicker1 = new QDateEdit(today(), this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    rotulo(QStringLiteral("Data do Pagamento"), 4, 1, DateTimePicker1);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("NÃO"), QStringLiteral("SIM")});
    ComboBox1->setCurrentIndex(-1);
    rotulo(QStringLiteral("Retirar do Caixa"), 6, 0, ComboBox1);
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setTabChangesFocus(true);
    DBMemo1->setFixedHeight(52);
    LblFornecedor = new QLabel(QStringLiteral("Descreva sobre o fornecedor ou o produto sendo pago."), this);
    LblFornecedor->setObjectName(QStringLiteral("LblFornecedor"));
    g->addWidget(LblFornecedor, 8, 0, 1, 2);
    g->addWidget(DBMemo1, 9, 0, 1, 2);
    g->setColumnStretch(0, 3);
    g->setColumnStretch(1, 2);
    g->setRowStretch(10, 1);
    coluna->addLayout(g, 1);

    auto* botoes = new QHBoxLayout();
    auto botao = [this, botoes](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        botoes->addWidget(b);
        return b;
    };
    BtnNovo = botao("BtnNovo", QStringLiteral("Novo"));
    BtnEditar = botao("BtnEditar", QStringLiteral("Editar"));
    BtnCadastrar = botao("BtnCadastrar", QStringLiteral("Cadastrar"));
    BtnExcluir = botao("BtnExcluir", QStringLiteral("Excluir"));
    BtnLista = botao("BtnLista", QStringLiteral("Lista"));
    botoes->addStretch(1);
    coluna->addLayout(botoes);

    // The expense types, over the window while they are in view.
    pnTipos = new QFrame(this);
    pnTipos->setObjectName(QStringLiteral("pnTipos"));
    pnTipos->setFrameShape(QFrame::StyledPanel);
    pnTipos->setAutoFillBackground(true);
    pnTipos->setStyleSheet(
        QStringLiteral("QFrame#pnTipos { border: 2px solid #1f4e8c; background-color: palette(window); }"));
    auto* lp = new QVBoxLayout(pnTipos);
    auto* entrada = new QHBoxLayout();
    Edit1 = maiusculas(new QLineEdit(pnTipos), DespesasStore::kTipo);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    BtnTipo = new QPushButton(QStringLiteral("FECHAR"), pnTipos);
    BtnTipo->setObjectName(QStringLiteral("BtnTipo"));
    BtnTipo->setAutoDefault(false);
    BtnTipo->setMinimumWidth(90);
    entrada->addWidget(Edit1, 1);
    entrada->addWidget(BtnTipo);
    lp->addLayout(entrada);
    DBGridTipos = new QTableView(pnTipos);
    DBGridTipos->setObjectName(QStringLiteral("DBGridTipos"));
    auto* modeloTipos = new ModeloDataset(*Q_TipoDespesas, {{QStringLiteral("nome"), QStringLiteral("Tipo")}}, this);
    PreparaGrade(DBGridTipos, *Q_TipoDespesas, modeloTipos, 0);
    lp->addWidget(DBGridTipos, 1);
    pnTipos->setFixedSize(300, 240);
    pnTipos->hide();

    TeclasPermitidas::em(DBEdit2, QStringLiteral("0123456789,."));
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdit1, DBComboBox1, DBComboBox1->lineEdit(), DBEdit2, DBEdit3,
                                                      DateTimePicker1, ComboBox1, DBMemo1, Edit1, DBGridTipos})
        w->installEventFilter(this);
    setTabOrder(DBEdit1, DBComboBox1);
    setTabOrder(DBComboBox1, DBEdit2);
    setTabOrder(DBEdit2, DBEdit3);
    setTabOrder(DBEdit3, DateTimePicker1);
    setTabOrder(DateTimePicker1, ComboBox1);
    setTabOrder(ComboBox1, DBMemo1);
    setTabOrder(DBMemo1, BtnNovo);

    auto liga = [this](QPushButton* b, void (TForm_cadDespesas::*h)()) {
        connect(b, &QPushButton::clicked, this, [this, h] { guarded([&] { (this->*h)(); }); });
    };
    liga(BtnNovo, &TForm_cadDespesas::BtnNovoClick);
    liga(BtnEditar, &TForm_cadDespesas::BtnEditarClick);
    liga(BtnCadastrar, &TForm_cadDespesas::BtnCadastrarClick);
    liga(BtnExcluir, &TForm_cadDespesas::BtnExcluirClick);
    liga(BtnLista, &TForm_cadDespesas::BtnListaClick);
    liga(BtnTipo, &TForm_cadDespesas::BtnTipoClick);
    connect(SB1, &QToolButton::clicked, this, [this] { guarded([&] { SB1Click(); }); });
    connect(DBComboBox1, &QComboBox::currentTextChanged, this, [this] { MostraFornecedor(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& t) {
        BtnTipo->setText(Trim(t).isEmpty() ? QStringLiteral("FECHAR") : QStringLiteral("ADICIONAR"));
    });
    connect(DBMemo1, &QPlainTextEdit::textChanged, this, [this] {
        const QString texto = DBMemo1->toPlainText();
        if (texto.size() > DespesasStore::kFornecedor) {
            DBMemo1->setPlainText(texto.left(DespesasStore::kFornecedor));
            DBMemo1->moveCursor(QTextCursor::End);
        }
    });
    foco_.onExit(DBEdit2, [this](QWidget* agora) {
        if (agora && agora->window() == this)
            QTimer::singleShot(0, this, [this] { guarded([&] { DBEdit2Exit(); }); });
    });
    CliqueDuplo::em(DBGridTipos->viewport(), [this] { guarded([&] { DBGridTiposDblClick(); }); });
    resize(620, 420);
}

// The grid goes first: its model reads the query.
TForm_cadDespesas::~TForm_cadDespesas() { delete DBGridTipos; }


void TForm_cadDespesas::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Keeps the panel 12 pixels from the right edge: with a width of 620 and a panel of 300, x is
    // 308.
    pnTipos->move(width() - pnTipos->width() - 12, 50);
}

void TForm_cadDespesas::FormShow() {
    DespesasStore::primeira(*tb_Despesas);
    CarregaTipos();
    Estado(Modo::Navegando);
    MostraDespesa();
}

// Gives 0 when the dataset is closed or has no current row, and callers take 0 as no expense. The
// order of the tests keeps the field from being read in those cases.
qint64 TForm_cadDespesas::idAtual() const {
    return tb_Despesas->isActive() && !tb_Despesas->eof() ? tb_Despesas->field(u"id").toInt() : 0;
}

void TForm_cadDespesas::Estado(Modo modo) {
    modo_ = modo;
    const bool entrada = modo != Modo::Navegando;
    EDedit(this, entrada);
    DBMemo1->setReadOnly(!entrada);
    DBMemo1->setEnabled(entrada);
    SB1->setEnabled(entrada);
    // The types' panel has inputs of its own that stay usable while it is in view.
    Edit1->setEnabled(true);
    BtnCadastrar->setEnabled(entrada);
    BtnNovo->setEnabled(!entrada);
    BtnEditar->setEnabled(!entrada);
    // The list stays open to an edit, which BtnListaClick abandons, but not to a new expense.
    BtnLista->setEnabled(modo != Modo::Novo);
    // Off in every mode. Saving and returning from the list turn it on, so they must do it after
    // calling Estado.
    BtnExcluir->setEnabled(false);
}

void TForm_cadDespesas::CarregaTipos() {
    // Closing first makes the open run the statement again, so types added or deleted since then
    // show up; the grid's model is reloaded only after that.
    Q_TipoDespesas->close();
    Q_TipoDespesas->open();
    if (auto* modelo = qobject_cast<ModeloDataset*>(DBGridTipos->model()))
        modelo->reload();
    // The choice's items are the names again, with what is typed kept.
    const QString atual = DBComboBox1->currentText();
    // Refilling changes the current text for a moment, which would call MostraFornecedor and make
    // the memo flicker. The text ends as it began, so nothing is missed.
    const QSignalBlocker calado(DBComboBox1);
    DBComboBox1->clear();
    for (int i = 0; i < Q_TipoDespesas->recordCount(); ++i)
        DBComboBox1->addItem(Q_TipoDespesas->row(i)[u"nome"].toString());
    // Dropping the index can blank the edit text, so the typed text is put back after it. The
    // index stays at -1 even if the text equals an item; saving reads the text, not the index.
    DBComboBox1->setCurrentIndex(-1);
    DBComboBox1->setEditText(atual);
}

void TForm_cadDespesas::MostraFornecedor() {
    // The comparison is exact, case included. Hiding the memo does not empty it.
    const bool fornecedor = DBComboBox1->currentText() == DespesasStore::kPagarFornecedor;
    DBMemo1->setVisible(fornecedor);
    LblFornecedor->setVisible(fornecedor);
}

void TForm_cadDespesas::MostraDespesa() {
    // Without a current row every text below becomes empty, so the same method also clears the
    // form after the last expense is deleted.
    const bool tem = tb_Despesas->isActive() && !tb_Despesas->eof();
    auto texto = [&](const char* campo) { return tem ? tb_Despesas->field(QString::fromLatin1(campo)).toString() : QString(); };
    DBEdit1->setText(texto("Descricao"));
    DBComboBox1->setEditText(texto("Tipo"));
    const Db::Value valor = tem ? tb_Despesas->field(u"valor") : Db::Value();
    // A null value leaves the field empty instead of showing a zero amount.
    DBEdit2->setText(valor.isNull() ? QString() : formatMoney(valor.toMoney()));
    DBEdit3->setText(texto("FormaPgto"));
    DBMemo1->setPlainText(texto("Fornecedor"));
    if (!Trim(texto("data")).isEmpty()) {
        const QDate pagamento = DespesasStore::dia(texto("dataPagamento"));
        if (pagamento.isValid())
            DateTimePicker1->setDate(pagamento);
    }
    const Db::Value retirado = tem ? tb_Despesas->field(u"RetiradoCaixa") : Db::Value();
    // 0 and 1 select NÃO and SIM; null or a number outside the items, such as 2, selects nothing.
    const int posicao = retirado.isNull() ? -1 : retirado.toInt();
    ComboBox1->setCurrentIndex(posicao >= 0 && posicao < ComboBox1->count() ? posicao : -1);
    // Called directly because setEditText sends no signal when the text is unchanged, and the memo
    // may have been hidden after a save.
    MostraFornecedor();
}

void TForm_cadDespesas::Marca(QWidget* campo, bool amarelo) {
    // Replaces the widget's whole style sheet, so a marked field cannot carry another style of its
    // own.
    campo->setStyleSheet(amarelo ? QStringLiteral("background-color: yellow;") : QString());
}

void TForm_cadDespesas::DBEdit2Exit() {
    if (modo_ == Modo::Navegando)
        return;
    // Text that is not a number is left as typed; BtnCadastrarClick reports it on saving.
    if (const std::optional<Money> v = parseDecimalBr(DBEdit2->text()))
        DBEdit2->setText(formatMoney(*v));
}

void TForm_cadDespesas::BtnNovoClick() {
    if (!tb_Despesas->isActive())
        DespesasStore::primeira(*tb_Despesas);
    // The fields have to be enabled before DBEdit1 can take the focus at the end. tb_Despesas
    // still stands on the previous expense, so from here modo_, not idAtual, tells that this is a
    // new one.
    Estado(Modo::Novo);
    for (QLineEdit* e : {DBEdit1, DBEdit2, DBEdit3})
        e->clear();
    DBComboBox1->setEditText(QString());
    DBMemo1->clear();
    Marca(DBEdit2, false);
    Marca(ComboBox1, false);
    DateTimePicker1->setDate(today());
    ComboBox1->setCurrentIndex(-1);
    MostraFornecedor();
    DBEdit1->setFocus();
}

void TForm_cadDespesas::BtnEditarClick() {
    if (idAtual() == 0)
        return; // no expense to edit
    if (!askYesNo(QStringLiteral("Deseja Editar o Cadastro?"), QStringLiteral("Editar")))
        return;
    Estado(Modo::Editando);
    Marca(DBEdit2, false);
    Marca(ComboBox1, false);
    DBEdit1->setFocus();
}

void TForm_cadDespesas::BtnCadastrarClick() {
    if (modo_ == Modo::Navegando)
        return;
    // Marks from an earlier attempt go first, so only the field that fails now is yellow. The
    // checks stop at the first failure: empty value, unreadable value, then no choice for the cash
    // register.
    Marca(DBEdit2, false);
    Marca(ComboBox1, false);
    if (Trim(DBEdit2->text()).isEmpty()) {
        showWarning(QStringLiteral("O campo valor esta vazio!"), kAviso);
        Marca(DBEdit2, true);
        DBEdit2->setFocus();
        return;
    }
    const std::optional<Money> valor = parseDecimalBr(DBEdit2->text());
    if (!valor) {
        showWarning(QStringLiteral("Confira o valor informado no campo valor!"), kAviso);
        Marca(DBEdit2, true);
        DBEdit2->setFocus();
        return;
    }
    if (ComboBox1->currentIndex() < 0) {
        showWarning(QStringLiteral("O campo Retirar do Caixa esta vazio!"), kAviso);
        Marca(ComboBox1, true);
        ComboBox1->setFocus();
        return;
    }
    if (!askYesNo(QStringLiteral("Deseja Salvar essa Despesa?"), QStringLiteral("Salvar")))
        return;
    DespesasStore::Despesa d;
    d.descricao = DBEdit1->text();
    d.tipo = DBComboBox1->currentText();
    // The value is stored with two decimals: 12,346 becomes 12,35.
    d.valor = valor->roundedTo(2);
    d.formaPgto = DBEdit3->text();
    d.dataPagamento = DateTimePicker1->date();
    d.retiradoCaixa = ComboBox1->currentIndex();
    d.fornecedor = DBMemo1->toPlainText();
    // For an edit this is the row to alter; for a new expense it is replaced by the id that insere
    // returns.
    qint64 id = idAtual();
    try {
        if (modo_ == Modo::Novo) {
            id = store_.insere(d, today(), SpCod_Usuario);
        } else if (!store_.altera(id, d)) {
            // altera gives false when the row is gone. There is nothing left to save to, so the
            // form returns to browsing and shows the first expense in place of what was typed.
            showWarning(QStringLiteral("Esta despesa não existe mais: ela foi excluída por outra estação."), kAviso);
            DespesasStore::primeira(*tb_Despesas);
            Estado(Modo::Navegando);
            MostraDespesa();
            return;
        }
    } catch (const Db::Error& e) {
        // The mode and the fields stay as they are, so the user can try again without typing anew.
        showDatabaseError(QStringLiteral("Não foi possível salvar a despesa."), e);
        return;
    }
    // Reads the row back by id, so the form shows what was stored and a new expense becomes the
    // current one.
    DespesasStore::porId(*tb_Despesas, id);
    Estado(Modo::Navegando);
    BtnExcluir->setEnabled(true);
    MostraDespesa();
    // After MostraDespesa, which would show both again for a supplier payment.
    DBMemo1->hide();
    LblFornecedor->hide();
    showWarning(QStringLiteral("Despesa Salva Com Sucesso!"), QStringLiteral("Salvo"));
}

void TForm_cadDespesas::BtnExcluirClick() {
    const qint64 id = idAtual();
    if (id == 0 || modo_ != Modo::Navegando)
        return;
    if (!askYesNo(QStringLiteral("Deseja Excluir essa Despesa?"), kExcluir))
        return;
    try {
        store_.exclui(id);
    } catch (const Db::Error& e) {
        showDatabaseError(QStringLiteral("Não foi possível excluir a despesa."), e);
        return;
    }
    // The deleted id is passed on because it is the only trace of where the row stood; the form
    // then shows a neighbour.
    DespesasStore::vizinha(*tb_Despesas, id);
    MostraDespesa();
    // One deletion per choice: the neighbour now shown can be deleted only after it is saved or
    // picked through the list.
    BtnExcluir->setEnabled(false);
    showWarning(QStringLiteral("Despesa Excluida Com Sucesso"), kExcluir);
}

void TForm_cadDespesas::BtnListaClick() {
    // An edit not saved yet is left: the list moves the current expense.
    if (modo_ != Modo::Navegando)
        Estado(Modo::Navegando);
    // Loads the current expense alone, or the first one when there is none, so the list opens on a
    // known row.
    const qint64 id = idAtual();
    if (id != 0)
        DespesasStore::porId(*tb_Despesas, id);
    else
        DespesasStore::primeira(*tb_Despesas);
    {
        // The list works on this same dataset, so the row it leaves current is the user's pick.
        // The inner block destroys it before the refresh below.
        TForm_ListaDespesas2 lista(dm_, *tb_Despesas, this);
        lista.exec();
    }
    // The list may have deleted the expense it left current.
    tb_Despesas->refresh();
    // An empty result means the picked expense was deleted in the list, so the first one takes its
    // place.
    if (tb_Despesas->isEmpty())
        DespesasStore::primeira(*tb_Despesas);
    MostraDespesa();
    BtnExcluir->setEnabled(idAtual() != 0);
}

// --- the expense types

void TForm_cadDespesas::SB1Click() {
    // Read again at each opening, so types added at another station appear too.
    CarregaTipos();
    Edit1->clear();
    pnTipos->raise();
    pnTipos->show();
    Edit1->setFocus();
}

void TForm_cadDespesas::FechaPainelTipos() {
    pnTipos->hide();
    // A disabled widget cannot take the focus. The panel does not block the form, so a save may
    // already have returned it to browsing by the time the panel closes; Novo is enabled then.
    if (DBEdit1->isEnabled())
        DBEdit1->setFocus();
    else
        BtnNovo->setFocus();
}

void TForm_cadDespesas::BtnTipoClick() {
    if (Trim(Edit1->text()).isEmpty()) {
        FechaPainelTipos();
        return;
    }
    try {
        store_.insereTipo(Edit1->text());
    } catch (const Db::Error& e) {
        // The typed name stays in Edit1, so it can be corrected or sent again.
        showDatabaseError(QStringLiteral("Não foi possível adicionar o tipo de despesa."), e);
        return;
    }
    CarregaTipos();
    Edit1->clear();
    showWarning(QStringLiteral("Adicionado com sucesso!"), QStringLiteral("Salvo"));
    Edit1->setFocus();
}

void TForm_cadDespesas::DBGridTiposDblClick() {
    if (!Q_TipoDespesas->isActive() || Q_TipoDespesas->eof())
        return;
    try {
        // Types are deleted by name. An expense being edited keeps a deleted type as its text,
        // since CarregaTipos restores what was typed.
        store_.excluiTipo(Q_TipoDespesas->field(u"nome").toString());
    } catch (const Db::Error& e) {
        showDatabaseError(QStringLiteral("Não foi possível excluir o tipo de despesa."), e);
        return;
    }
    CarregaTipos();
    showWarning(QStringLiteral("Excluido com sucesso!"), QStringLiteral("Excluido"));
}

// --- keys

void TForm_cadDespesas::keyPressEvent(QKeyEvent* event) {
    // Only keys that EscFechaAJanela does not take reach QDialog's own handling.
    if (!EscFechaAJanela(this, event))
        QDialog::keyPressEvent(event);
}

bool TForm_cadDespesas::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !ehEnter(static_cast<QKeyEvent*>(event)))
        return QDialog::eventFilter(watched, event);
    // Enter acts by place: in Edit1 it adds the type or, when empty, closes the panel; in the grid
    // it closes the panel; elsewhere it moves on like Tab, even in the memo, where it starts no
    // new line.
    if (watched == Edit1)
        guarded([&] { BtnTipoClick(); });
    else if (watched == DBGridTipos)
        FechaPainelTipos();
    else
        focusNextChild();
    // Swallows the key, so neither the widget nor the dialog acts on the same Enter.
    return true;
}

} // namespace Kordane
