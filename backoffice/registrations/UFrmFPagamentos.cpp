/*
 * Maintains the payment methods kept in FORMAS_PAGAMENTO: code, name, two percentages and whether
 * a sale is discounted from the client's limit. A row reaches the fields through DSDataChange,
 * which also keeps the loaded values that the fields may not show in full; BtnGravarClick sends
 * those back when the user left them alone. Tag links the steps: BtnNovoClick sets it to 0 and
 * BtnAlterarClick to 1, and the save reads it to choose between INSERT and UPDATE. Deletion goes
 * through EmUso first.
 */
#include "UFrmFPagamentos.h"

#include "EditMoeda.h"

#include "MessageBoxes.h"
#include "NumberFormat.h"
#include "UFrmConsfPagamentos.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace Kordane {

namespace {

const QString kInformacao = QStringLiteral("Informação");

// The codes the point of sale gives fixed behaviour.
bool codigoFixo(qint64 codigo) { return codigo >= 1 && codigo <= 4; }

} // namespace

QString TFrmFPagamentos::Ajuda() {
    return QStringLiteral("As formas de pagamento a vista sempre deve ter o código 1\n"
                          "As formas de pagamento a prazo ou fiado sempre deve ter o código 2 ou 4\n"
                          "Para adcionar observação ou aviso no final do cupom o código de pagamento deve ser 4\n"
                          "Para que o limite de crédito do cliente seja descontado na venda a froma\n"
                          "de pagamento usada deve ser de código 2 ou 4");
}

TFrmFPagamentos::TFrmFPagamentos(TDmDados& dm, QWidget* parent)
    : TFrmCadastro(dm, Dicas::Padrao, QStringLiteral("btnFiltro"), parent) {
    setObjectName(QStringLiteral("FrmFPagamentos"));
    setWindowTitle(QStringLiteral("Cadastro de Formas de Pagamento"));
    // BtnExcluirClick passes this table and key column on to Excluir, while the statements in this
    // class spell both out again, so a rename has to reach both places.
    cadastro.tabela = QStringLiteral("FORMAS_PAGAMENTO");
    cadastro.colunaChave = QStringLiteral("CODIGO");
    cadastro.msgNomeVazio = QStringLiteral("Digite o Nome da Forma de Pagamento a ser cadastrada!");
    cadastro.enterProximo = false; // Enter does not move between the fields here

    const CodigoENome campos = MontaCodigoENome(20, 24);
    Label1 = campos.Label1;
    Edit1 = campos.Edit1;
    Label2 = campos.Label2;
    EdtNome = campos.EdtNome;
    // A proposed code is never cut: typing is limited instead of the length.
    Edit1->setMaxLength(32767);
    // A validator checks typing but not setText, whereas a maximum length would also truncate text
    // set by the program. Seven digits keep a typed code within an int.
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,7}")), Edit1));
    Edit1->setFocusPolicy(Qt::StrongFocus);

    // The cast relies on Corpo being laid out by a QGridLayout. Each percentage takes two rows,
    // the label on `linha` and the field below it: the calls with 2 and 4 fill rows 2 to 5, so the
    // combo starts at 6 and the memo at 8.
    auto* g = static_cast<QGridLayout*>(Corpo->layout());
    auto percentual = [this, g](int linha, const QString& rotulo, const char* nome) {
        g->addWidget(new QLabel(rotulo, Corpo), linha, 0, 1, 2);
        auto* e = new QLineEdit(QStringLiteral("0"), Corpo);
        e->setObjectName(QString::fromLatin1(nome));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setFixedWidth(Edit1->width());
        auto* linhaCampo = new QHBoxLayout();
        linhaCampo->addWidget(e);
        linhaCampo->addWidget(new QLabel(QStringLiteral("%"), Corpo));
        linhaCampo->addStretch(1);
        g->addLayout(linhaCampo, linha + 1, 0, 1, 2);
        return e;
    };
    t_adicional = percentual(2, QStringLiteral("Taxa adicional para venda"), "t_adicional");
    t_cartao = percentual(4, QStringLiteral("Taxa cobrada pelo cartão"), "t_cartao");
    g->addWidget(new QLabel(QStringLiteral("Descontar limite do cliente"), Corpo), 6, 0, 1, 2);
    cb1 = new QComboBox(Corpo);
    cb1->setObjectName(QStringLiteral("cb1"));
    cb1->addItems({QStringLiteral("NÃO"), QStringLiteral("SIM")});
    g->addWidget(cb1, 7, 0, Qt::AlignLeft);
    Memo1 = new QPlainTextEdit(Corpo);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setMinimumHeight(Memo1->fontMetrics().lineSpacing() * 6 + 12);
    // Wrapping is off, so the width is measured on the help's third line (section counts from 0),
    // its longest. Reordering or lengthening the lines of Ajuda calls for another index here.
    Memo1->setMinimumWidth(Memo1->fontMetrics().horizontalAdvance(Ajuda().section(u'\n', 2, 2)) + 30);
    g->addWidget(Memo1, 8, 0, 1, 2);
    g->setRowStretch(8, 1);

    connect(t_adicional, &QLineEdit::textChanged, this, [this] { t_adicionalChange(); });
    connect(t_cartao, &QLineEdit::textChanged, this, [this] { t_cartaoChange(); });
    // Both fields received their "0" before the signals were connected, so the first formatting
    // has to be asked for directly.
    t_adicionalChange();
    t_cartaoChange();
    EscreveAjuda();
}

void TFrmFPagamentos::EscreveAjuda() { Memo1->setPlainText(Ajuda()); }

// Runs on every change of the text and rewrites it in money format. Its own setText fires
// textChanged and enters here again; the comparison ends that recursion, because formatted text
// comes out equal to itself. The cursor goes to the end last, so the next digit is appended.
void TFrmFPagamentos::Percentual(QLineEdit* campo) {
    const QString texto = formatMoney(centsTyped(campo->text()));
    if (campo->text() != texto)
        campo->setText(texto); // the same rule keeps it: no further change
    campo->setCursorPosition(static_cast<int>(texto.size()));
}

void TFrmFPagamentos::t_adicionalChange() { Percentual(t_adicional); }
void TFrmFPagamentos::t_cartaoChange() { Percentual(t_cartao); }

// While the text is still what formatMoney gives for the loaded value, that value itself is
// returned, so saving an untouched field cannot replace it with its displayed form. With nothing
// loaded, or another text, the text is parsed; one that is no number throws, and BtnGravarClick
// reports it.
Money TFrmFPagamentos::ValorPercentual(const QLineEdit* campo, const std::optional<Money>& carregado) const {
    if (carregado && campo->text() == formatMoney(*carregado))
        return *carregado;
    const std::optional<Money> v = parseDecimalBr(campo->text());
    if (!v)
        throw EConvertError(campo->text(), EConvertError::Tipo::Numero);
    return *v;
}

// A null row means there is nothing to show: code and name are emptied, the percentages show zero
// and the combo has no selection.
void TFrmFPagamentos::DSDataChange(const Db::Row* linha) {
    tVendaCarregada_ = linha ? std::optional<Money>((*linha)[u"t_venda"].toMoney()) : std::nullopt;
    tCartaoCarregada_ = linha ? std::optional<Money>((*linha)[u"t_cartao"].toMoney()) : std::nullopt;
    Edit1->setText(linha ? (*linha)[u"CODIGO"].toString() : QString());
    EdtNome->setText(linha ? (*linha)[u"DESCRICAO"].toString() : QString());
    t_adicional->setText(formatMoney(tVendaCarregada_.value_or(Money())));
    t_cartao->setText(formatMoney(tCartaoCarregada_.value_or(Money())));
    descontarForaDaLista_.reset();
    if (!linha) {
        cb1->setCurrentIndex(-1);
        return;
    }
    const Db::Value descontar = (*linha)[u"DESCONTAR_CLI"];
    // The combo's index is the column's value: 0 selects NÃO and 1 selects SIM. NULL or, say, 2
    // leaves the combo unselected, and the value is held so that an UPDATE can write it back. The
    // null test comes first so that toInt is not asked of a NULL.
    const bool naLista = !descontar.isNull() && (descontar.toInt() == 0 || descontar.toInt() == 1);
    cb1->setCurrentIndex(naLista ? static_cast<int>(descontar.toInt()) : -1);
    if (!naLista)
        descontarForaDaLista_ = descontar;
}

void TFrmFPagamentos::btnFiltroClick() {
    Db::Query& tabela = dm_.tb_fpagamentos;
    FiltraTabela(tabela, QStringLiteral("CODIGO"));
    DSDataChange(tabela.isActive() && !tabela.eof() ? &tabela.current() : nullptr);
}

void TFrmFPagamentos::BtnNovoClick() {
    Tag = 0;
    Botoes(QStringLiteral("N"));
    // Values of the row shown before must not survive into a new record: ValorPercentual would
    // return the old percentage whenever the text happened to match it.
    tVendaCarregada_.reset();
    tCartaoCarregada_.reset();
    descontarForaDaLista_.reset();
    // Proposes the highest code plus one: with 3 and 7 in the table it gives 8, leaving the gaps
    // alone, and an empty table gives 1. The number is not reserved, and the field stays editable.
    const Db::ResultSet r = dm_.conexaoA.select(
        QStringLiteral("select codigo + 1 as ultimo from formas_pagamento order by CODIGO desc limit 1"));
    Edit1->setText(r.empty() ? QStringLiteral("1") : r.rows[0][u"ultimo"].toString());
    Edit1->setReadOnly(false);
    // Follows Botoes so that the search stays available whatever state that call leaves the button
    // in; the other handlers do the same.
    BtnConsultar->setEnabled(true);
    EdtNome->clear();
    EdtNome->setFocus();
    cb1->setCurrentIndex(0);
    EscreveAjuda();
}

void TFrmFPagamentos::BtnAlterarClick() {
    Tag = 1;
    Botoes(QStringLiteral("A"));
    EdtNome->setFocus();
    BtnConsultar->setEnabled(true);
    // The code is the UPDATE's WHERE key, so editing it here would direct the change at another
    // record.
    Edit1->setReadOnly(true);
    EscreveAjuda();
}

void TFrmFPagamentos::BtnCancelarClick() {
    Botoes(QStringLiteral("C"));
    BtnConsultar->setEnabled(true);
    EscreveAjuda();
}

void TFrmFPagamentos::BtnConsultarClick() {
    TFrmCadastro::BtnConsultarClick();
    // The search opened tb_fpagamentos anew: the fields show its current row.
    const Db::Query& tabela = dm_.tb_fpagamentos;
    DSDataChange(tabela.isActive() && !tabela.eof() ? &tabela.current() : nullptr);
    EscreveAjuda();
}

void TFrmFPagamentos::BtnGravarClick() {
    if (Trim(EdtNome->text()).isEmpty()) {
        showError(cadastro.msgNomeVazio, kInformacao);
        EdtNome->setFocus();
        return;
    }
    for (QLineEdit* p : {t_adicional, t_cartao})
        if (Trim(p->text()).isEmpty())
            p->setText(QStringLiteral("0"));
    // A percentage its column cannot hold is refused by the field's name.
    const std::pair<QLineEdit*, QString> percentuais[] = {{t_adicional, QStringLiteral("Taxa adicional para venda")},
                                                          {t_cartao, QStringLiteral("Taxa cobrada pelo cartão")}};
    const Money maior = maiorDaColuna(9, 4);
    for (const auto& [campo, nome] : percentuais) {
        // Text that does not parse passes this loop unrefused; ValorPercentual throws on it below
        // and the message comes from there. The absolute value applies the same limit to negative
        // percentages.
        const std::optional<Money> v = parseDecimalBr(campo->text());
        if (v && v->abs() > maior) {
            showWarning(QStringLiteral("O campo %1 aceita no máximo %2!").arg(nome, mostraMaior(maior, 2)), kInformacao);
            campo->setFocus();
            return;
        }
    }
    // Read once, so that the statement, the DC value and the closing message agree.
    const bool alteracao = Tag == 1;
    QString falha;
    try {
        const int codigo = StrToInt(Edit1->text());
        // Conversions happen while this list is built, so a bad percentage stops the save before
        // any statement runs. DC is the held value only when changing a row whose combo is still
        // unselected; otherwise it is the index, with -1 raised to 0 (NÃO).
        const Db::Params valores{{QStringLiteral("COD"), codigo},
                                 {QStringLiteral("DESC"), EdtNome->text()},
                                 {QStringLiteral("TC"), ValorPercentual(t_cartao, tCartaoCarregada_)},
                                 {QStringLiteral("TV"), ValorPercentual(t_adicional, tVendaCarregada_)},
                                 {QStringLiteral("DC"), cb1->currentIndex() < 0 && alteracao && descontarForaDaLista_
                                                            ? *descontarForaDaLista_
                                                            : Db::Value(std::max(0, cb1->currentIndex()))}};
        if (alteracao) {
            const Db::ExecResult r =
                dm_.conexaoA.execute(QStringLiteral("UPDATE FORMAS_PAGAMENTO SET DESCRICAO = :DESC, t_cartao = :TC, "
                                                    "DESCONTAR_CLI = :DC, t_venda = :TV WHERE CODIGO = :COD"),
                                     valores);
            // An UPDATE that matches nothing is no database error by itself; throwing here sends
            // it down the same path as a failed statement.
            if (r.affectedRows == 0)
                throw Db::Error(QStringLiteral("Registro não encontrado: ele pode ter sido excluído em outra estação."));
        } else {
            dm_.conexaoA.execute(QStringLiteral("INSERT INTO FORMAS_PAGAMENTO (CODIGO, DESCRICAO, t_cartao, t_venda, "
                                                "DESCONTAR_CLI) VALUES (:COD, :DESC, :TC, :TV, :DC)"),
                                 valores);
        }
        // Reached only after the statement succeeded. On failure the buttons and fields stay as
        // they were, so the user can correct and save again.
        Botoes(QStringLiteral("G"));
        // Shows the code as stored: one typed as 007 is saved as 7.
        Edit1->setText(QString::number(codigo));
    } catch (const Db::Error& e) {
        falha = e.text();
    } catch (const EConvertError& e) {
        falha = e.text();
    }
    if (!falha.isEmpty()) {
        showError(falha, kInformacao);
        return;
    }
    showInformation(alteracao ? QStringLiteral("Alteração no cadastro realizado com sucesso!")
                              : QStringLiteral("Cadastro realizado com sucesso!"),
                    kInformacao);
    BtnConsultar->setEnabled(true);
    EscreveAjuda();
}

// Codes 1 to 4 are the point of sale's; a code used by sales keeps them in the till
// closing, the sales history, the credit control and the sales report.
bool TFrmFPagamentos::EmUso(const QString& texto) {
    int codigo = 0;
    try {
        codigo = StrToInt(Trim(texto));
    } catch (const EConvertError&) {
        // An empty or non-numeric code can match no sale, so it gives no warning and the decision
        // passes to Excluir.
        return false;
    }
    // Codes 1 to 4 are refused without a query; from 5 on, a single sale with the code is enough.
    bool usado = codigoFixo(codigo);
    if (!usado)
        usado = !dm_.conexaoA
                     .select(QStringLiteral("SELECT 1 AS USADO FROM VENDAS WHERE COD_FPGTO = :COD LIMIT 1"),
                             {{QStringLiteral("COD"), codigo}})
                     .empty();
    if (usado)
        showWarning(QStringLiteral("Forma de pagamento em uso! Exclusão não permitida."), kInformacao);
    return usado;
}

void TFrmFPagamentos::BtnExcluirClick() {
    // The order matters: EmUso shows its own warning and stops the deletion before Excluir is
    // called. The buttons change only when Excluir returns true.
    if (!EmUso(Edit1->text()) && Excluir(cadastro.tabela, cadastro.colunaChave, Edit1->text())) {
        Botoes(QStringLiteral("E"));
        BtnConsultar->setEnabled(true);
    }
    EscreveAjuda();
}

// The dialog has both a Qt parent and a unique_ptr. That works as long as the pointer releases it
// before this form is destroyed, since a deleted child removes itself from its parent.
std::unique_ptr<TFrmConsulta> TFrmFPagamentos::CriaConsulta() { return std::make_unique<TFrmConsfPagamentos>(dm_, this); }

} // namespace Kordane
