/*
 * Edits the component lines of one kit in a modal dialog and shows what the kit costs. The opener
 * must put the kit's code in spCodProdComp before the window is shown, because the first show
 * event loads the lines through BuscaProduto. An insert or a delete goes straight to the database
 * and is followed by BuscaProduto again, so the grid and the cost shown come from stored rows.
 * When the dialog ends, done works the cost out once more and hands it to the product window,
 * which must outlive this one since it is held by reference.
 */
#include "UProdutoComposicao.h"

#include "EditMoeda.h"
#include "Guarded.h"
#include "MessageBoxes.h"
#include "ModeloDataset.h"
#include "NumberFormat.h"
#include "UFrmConsProduto.h"
#include "UFrmProdutos.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace Kordane {

namespace {

const QString kNadaEncontrado = QStringLiteral("Nada foi encontrado...");

// The kit's lines, each with its component's name, sale unit and purchase price.
const QString kJuncao = QStringLiteral(
    "FROM PRODUTO_COMPOSICAO C INNER JOIN PRODUTO P ON P.COD_PRO = C.COD_PRO "
    "INNER JOIN UNIDADE_MEDIDA U ON U.CODIGO = P.COD_UNI_SAI WHERE C.COD_PRO_COMPOSICAO = :CODPRO");

} // namespace

// SUM without GROUP BY gives one row even when no line matches, with NULL in it, so the null test
// is what tells an empty kit from a kit that costs zero. Two units at 10,00 and half a unit at
// 4,00 give 20,00 + 2,00 = 22,00. The joins are those of the grid's query, so the sum covers the
// same lines the grid lists.
std::optional<Money> TFrmProdutosComposicao::CustoDoKit(Db::Connection& conexao, int kit) {
    const Db::ResultSet r = conexao.select(
        QStringLiteral("SELECT SUM(P.PRECO_PRAZO * C.QUANT) AS PRECO_CUSTO ") + kJuncao, {{QStringLiteral("CODPRO"), kit}});
    if (r.empty() || r.rows[0][u"PRECO_CUSTO"].isNull())
        return std::nullopt;
    return r.rows[0][u"PRECO_CUSTO"].toMoney();
}

TFrmProdutosComposicao::TFrmProdutosComposicao(TDmDados& dm, TFrmProdutos& produtos, QWidget* parent)
    : QDialog(parent), dm_(dm), produtos_(produtos) {
    setObjectName(QStringLiteral("FrmProdutosComposicao"));
    setWindowTitle(QStringLiteral("Composição de Produto e Valores"));
    // Only prepared here: the kit's code is not known yet, so BuscaProduto sets CODPRO and opens
    // it. Being a child of the dialog is what lets FecharTabelas find it.
    QProd = new DatasetDaJanela(this, dm_.conexaoA,
                                QStringLiteral("SELECT C.COD_PRO_COMPOSICAO, C.COD_PRO, C.QUANT, P.NOME_PRO, "
                                               "U.DESCRICAO, P.PRECO_PRAZO ") +
                                    kJuncao + QStringLiteral(" ORDER BY C.COD_PRO"));

    auto* coluna = new QVBoxLayout(this);
    pnlProduto = new QLabel(this);
    pnlProduto->setObjectName(QStringLiteral("pnlProduto"));
    pnlProduto->setAlignment(Qt::AlignCenter);
    pnlProduto->setFrameShape(QFrame::StyledPanel);
    pnlProduto->setMinimumHeight(34);
    QFont titulo = pnlProduto->font();
    titulo.setBold(true);
    titulo.setPointSize(titulo.pointSize() + 3);
    pnlProduto->setFont(titulo);
    coluna->addWidget(pnlProduto);

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Cod.Produto"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Descrição do Produto"), this), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Quant."), this), 0, 3);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaximumWidth(90);
    BtnConsProd = new QPushButton(QStringLiteral("..."), this);
    BtnConsProd->setObjectName(QStringLiteral("BtnConsProd"));
    BtnConsProd->setToolTip(QStringLiteral("Consultar Produto"));
    // Without focus, this button and the name box below are skipped by Tab and Enter, which go
    // from the code straight to the quantity.
    BtnConsProd->setFocusPolicy(Qt::NoFocus);
    BtnConsProd->setFixedWidth(28);
    BtnConsProd->setProperty("pequeno", true);
    EdtNomePro = new QLineEdit(this);
    EdtNomePro->setObjectName(QStringLiteral("EdtNomePro"));
    EdtNomePro->setReadOnly(true);
    EdtNomePro->setFocusPolicy(Qt::NoFocus);
    EdtNomePro->setMinimumWidth(320);
    EdtQuant = new EditMoeda(this, 3, true);
    EdtQuant->setObjectName(QStringLiteral("EdtQuant"));
    EdtQuant->setMaximumWidth(110);
    g->addWidget(Edit1, 1, 0);
    g->addWidget(BtnConsProd, 1, 1);
    g->addWidget(EdtNomePro, 1, 2);
    g->addWidget(EdtQuant, 1, 3);
    g->setColumnStretch(2, 1);
    coluna->addLayout(g);

    auto* botoes = new QHBoxLayout;
    BtnGrava = new QPushButton(QStringLiteral("&Gravar"), this);
    BtnGrava->setObjectName(QStringLiteral("BtnGrava"));
    BtnExclui = new QPushButton(QStringLiteral("&Excluir"), this);
    BtnExclui->setObjectName(QStringLiteral("BtnExclui"));
    Button1 = new QPushButton(QStringLiteral("&Imprimir"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    for (QPushButton* b : {BtnGrava, BtnExclui, Button1}) {
        // A push button in a QDialog is auto-default and Enter would click it. With this off,
        // Enter on a focused button reaches keyPressEvent and moves on; Space and the Alt shortcut
        // still press it.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch(1);
    coluna->addLayout(botoes);

    // The grid is bound to QProd, so the dataset must exist before this point.
    grade_ = std::make_unique<GradeDataset>(
        this, QStringLiteral("DBGrid1"), *QProd,
        std::vector<Db::GridColumn>{{QStringLiteral("COD_PRO"), QStringLiteral("PROD.")},
                                    {QStringLiteral("NOME_PRO"), QStringLiteral("DESCRIÇÃO")},
                                    {QStringLiteral("QUANT"), QStringLiteral("QUANT."), Db::DisplayFormat::Quantity,
                                     Qt::AlignRight | Qt::AlignVCenter},
                                    {QStringLiteral("DESCRICAO"), QStringLiteral("UND")}});
    DBGrid1 = grade_->grade();
    // Section 1 is NOME_PRO; the index follows the column order given above and must change with
    // it.
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    DBGrid1->setMinimumHeight(220);
    coluna->addWidget(DBGrid1, 1);

    auto* custo = new QHBoxLayout;
    custo->addStretch(1);
    auto* rotuloCusto = new QLabel(QStringLiteral("Preço de Custo:"), this);
    Label3 = new QLabel(formatMoney(Money()), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont negrito = Label3->font();
    negrito.setBold(true);
    rotuloCusto->setFont(negrito);
    Label3->setFont(negrito);
    Label3->setMinimumWidth(90);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    custo->addWidget(rotuloCusto);
    custo->addWidget(Label3);
    coluna->addLayout(custo);
    resize(640, 420);

    // textChanged also fires when code changes the text, so the clear in LimpaCampos passes
    // through Edit1Change too.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { guarded([&] { Edit1Change(); }); });
    // Connects a button to a member function inside guarded, so an exception from a handler does
    // not travel from the slot into Qt's event loop unattended.
    auto liga = [this](QPushButton* b, void (TFrmProdutosComposicao::*acao)()) {
        connect(b, &QPushButton::clicked, this, [this, acao] { guarded([&] { (this->*acao)(); }); });
    };
    liga(BtnConsProd, &TFrmProdutosComposicao::BtnConsProdClick);
    liga(BtnGrava, &TFrmProdutosComposicao::BtnGravaClick);
    liga(BtnExclui, &TFrmProdutosComposicao::BtnExcluiClick);
    Button1->installEventFilter(this);
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{Edit1, EdtQuant})
        e->installEventFilter(this);
}

// The query is closed before the parameter is set, so that open runs it afresh and picks up rows
// just written. An empty kit shows a cost of zero here, whereas done leaves the product window's
// price alone in that case.
void TFrmProdutosComposicao::BuscaProduto() {
    QProd->close();
    QProd->param(QStringLiteral("CODPRO"), spCodProdComp);
    QProd->open();
    grade_->reload();
    Label3->setText(formatMoney(CustoDoKit(dm_.conexaoA, spCodProdComp).value_or(Money())));
}

// Runs at each change of the text, so typing 125 looks up 1, 12 and then 125. An empty code
// returns early and leaves the name box as it is; LimpaCampos clears that box itself.
void TFrmProdutosComposicao::Edit1Change() {
    const QString codigo = Trim(Edit1->text());
    if (codigo.isEmpty())
        return;
    // Stays empty when the code cannot be read as a number, which then shows the same text as an
    // unknown code. Database errors are not caught here and go on to the guarded call around the
    // handler.
    Db::ResultSet r;
    try {
        r = dm_.conexaoA.select(QStringLiteral("select * from produto where COD_PRO = :COD"),
                                {{QStringLiteral("COD"), StrToInt(codigo)}});
    } catch (const EConvertError&) {
        // no product has such a code
    }
    EdtNomePro->setText(r.empty() ? kNadaEncontrado : r.rows[0][u"NOME_PRO"].toString());
}

void TFrmProdutosComposicao::BtnConsProdClick() {
    TFrmConsProduto consulta(dm_, this);
    // The tag and the caller must be set before exec, which blocks until the lookup is closed.
    consulta.Tag = TFrmConsProduto::Composicao;
    consulta.setChamador(this);
    consulta.exec();
    consulta.hide();
}

// The quantity is reset after a save but kept after a deletion. The focus ends on the code, ready
// for the next component.
void TFrmProdutosComposicao::LimpaCampos(bool quantidade) {
    Edit1->clear();
    EdtNomePro->clear();
    if (quantidade)
        EdtQuant->setText(QStringLiteral("0,00"));
    Edit1->setFocus();
}

// Each check that fails shows its message, puts the focus on the field concerned and returns, so
// the insert is reached only with a known component and a quantity above zero.
void TFrmProdutosComposicao::BtnGravaClick() {
    const QString codigo = Trim(Edit1->text());
    if (codigo.isEmpty()) {
        showMessage(QStringLiteral("Digite o código do Produto"));
        Edit1->setFocus();
        return;
    }
    // Rounded before the comparison, so that 0,0004 becomes zero and is refused instead of passing
    // as a positive quantity.
    const Money quantidade = EdtQuant->valorOuZero().roundedTo(3);
    if (quantidade <= Money()) {
        showMessage(QStringLiteral("Verifique a quantidade"));
        EdtQuant->setFocus();
        return;
    }
    // A component must be a product of its own: a line of an unknown code would be
    // listed nowhere and could not be removed, and a kit within itself would add its
    // own cost to itself at every close.
    int componente = 0;
    bool existe = false;
    try {
        componente = StrToInt(codigo);
        existe = !dm_.conexaoA
                      .select(QStringLiteral("select COD_PRO from produto where COD_PRO = :COD"),
                              {{QStringLiteral("COD"), componente}})
                      .empty();
    } catch (const EConvertError&) {
        // A text that is no whole number is treated like a code no product has.
        existe = false;
    }
    if (!existe) {
        showMessage(QStringLiteral("Produto não encontrado! Verifique o código do Produto."));
        Edit1->setFocus();
        return;
    }
    // Compared as numbers, not as typed: 007 is still recognised as kit 7.
    if (componente == spCodProdComp) {
        showMessage(QStringLiteral("Um produto não pode fazer parte da sua própria composição!"));
        Edit1->setFocus();
        return;
    }
    // A refused insert is reported and then falls through to the reload, so the grid shows whether
    // the product is already in the kit.
    try {
        dm_.conexaoA.execute(
            QStringLiteral("INSERT INTO PRODUTO_COMPOSICAO (COD_PRO, COD_PRO_COMPOSICAO, QUANT) VALUES (:COD, :KIT, :QUANT)"),
            {{QStringLiteral("COD"), componente},
             {QStringLiteral("KIT"), spCodProdComp},
             {QStringLiteral("QUANT"), quantidade}});
    } catch (const Db::Error&) {
        showMessage(QStringLiteral("Erro ao gravar o Produto \rVerifique se está gravado"));
    }
    BuscaProduto();
    LimpaCampos(true);
}

void TFrmProdutosComposicao::BtnExcluiClick() {
    // With no open query or no current row there is nothing to delete, and the question is not
    // asked.
    if (!QProd->isActive() || QProd->eof())
        return;
    // Read before the question is shown, so the delete uses the row that was current when the
    // button was pressed.
    const Db::Value componente = QProd->field(u"COD_PRO");
    if (askYesNo(QStringLiteral("Confirma a Exclusão do Produto?"), QStringLiteral("Atenção"), true)) {
        try {
            dm_.conexaoA.execute(
                QStringLiteral("DELETE FROM PRODUTO_COMPOSICAO WHERE COD_PRO = :1 AND COD_PRO_COMPOSICAO = :2"),
                {{QStringLiteral("1"), componente}, {QStringLiteral("2"), spCodProdComp}});
        } catch (const Db::Error&) {
            showMessage(QStringLiteral("Erro ao excluir o Produto"));
        }
    }
    // Reached after a No as well as after a failed delete; the grid is read again in each case.
    BuscaProduto();
    LimpaCampos(false);
}

// Leaving "Imprimir" brings the product window's cost up to date with the kit.
void TFrmProdutosComposicao::Button1Exit() { produtos_.Edit1Change(); }

// Escape and the window's close button both arrive here through reject. The cost is handed over
// before the datasets are closed and the dialog ends. A kit without lines yields no cost, so the
// price in the product window stays untouched instead of being set to zero.
void TFrmProdutosComposicao::done(int r) {
    guarded([&] {
        if (const std::optional<Money> custo = CustoDoKit(dm_.conexaoA, spCodProdComp)) {
            produtos_.EdtPrecoPrazo->setText(formatMoney(*custo));
            // Called explicitly so that the product window works from the new price at once.
            produtos_.EdtPrecoPrazoChange();
        }
    });
    FecharTabelas(this);
    QDialog::done(r);
}

// A window can get several show events; the flag limits the load to the first. It is set before
// FormShow, so a show event that arrives during the load does not start a second one.
void TFrmProdutosComposicao::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!mostrado_) {
        mostrado_ = true;
        guarded([&] { FormShow(); });
        Edit1->setFocus();
    }
}

// Enter moves to the next field where QDialog would press its default button, and Escape goes
// through close, hence through done.
void TFrmProdutosComposicao::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextPrevChild(true);
        return;
    default: QDialog::keyPressEvent(event);
    }
}

bool TFrmProdutosComposicao::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Button1 && event->type() == QEvent::FocusOut) {
        // Deferred to the next turn of the event loop, when the focus change has finished. With
        // the dialog as context, the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, this, [this] { guarded([&] { Button1Exit(); }); });
    } else if (event->type() == QEvent::KeyPress && (watched == Edit1 || watched == EdtQuant)) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            focusNextPrevChild(true);
            // Consumes the key; passed on, it could reach keyPressEvent and move the focus a
            // second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace Kordane
