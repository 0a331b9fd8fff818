#include "UFornecedor.h"

#include "LetrasMaiusculas.h"
#include "LetrasMinusculas.h"
#include "MessageBoxes.h"
#include "UFrmConsFornecedor.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace Kordane {

namespace {

// The parameter names are shared with the INSERT in the constructor and with ParametrosGravar; a
// new column has to be added in all three. ParametrosGravar binds neither :NOME nor the :COD of
// the UPDATE, which are bound outside it.
const QString kColunas = QStringLiteral(
    "FJ_FOR = :FJ, RAZAO_FOR = :NOME, END_FOR = :ENDE, BAI_FOR = :BAI, CID_FOR = :CID, CEP_FOR = :CEP, "
    "EST_FOR = :EST, CNPJ_FOR = :CNPJ, INSC_FOR = :INSC, TEL_FOR = :TEL, FAX_FOR = :FAX, CONTATO_FOR = :CONTATO, "
    "NUM_FOR = :NUM, EMAIL_FOR = :EMAIL");

// A masked field's text as stored: with its punctuation, blanks where nothing was
// typed, and nothing at all when no digit was typed.
QString comPontuacao(const QLineEdit* e) {
    // text() would drop the mask's blanks and shift what follows them; displayText() keeps each
    // position. A CEP with only 12345 typed reads "12345-___" and is stored as "12345-" and three
    // spaces, while an untouched "_____-___" has no digit and gives a null string.
    QString texto = e->displayText();
    bool digitos = false;
    for (QChar c : texto)
        digitos = digitos || c.isDigit();
    return digitos ? texto.replace(u'_', u' ') : QString();
}

} // namespace

TFrmFornecedor::TFrmFornecedor(TDmDados& dm, QWidget* parent)
    : TFrmCadastro(dm, Dicas::Padrao, QStringLiteral("btFiltro"), parent), Q_Consulta(dm.Q_Consulta_Fornecedor) {
    setObjectName(QStringLiteral("FrmFornecedor"));
    setWindowTitle(QStringLiteral("Cadastro de Fornecedor"));
    cadastro.tabela = QStringLiteral("FORNECEDOR");
    cadastro.colunaChave = QStringLiteral("COD_FOR");
    cadastro.sqlInsert = QStringLiteral(
        "INSERT INTO FORNECEDOR (FJ_FOR, RAZAO_FOR, END_FOR, BAI_FOR, CID_FOR, CEP_FOR, EST_FOR, CNPJ_FOR, INSC_FOR, "
        "TEL_FOR, FAX_FOR, CONTATO_FOR, NUM_FOR, EMAIL_FOR) VALUES (:FJ, :NOME, :ENDE, :BAI, :CID, :CEP, :EST, :CNPJ, "
        ":INSC, :TEL, :FAX, :CONTATO, :NUM, :EMAIL)");
    cadastro.sqlUpdate = QStringLiteral("UPDATE FORNECEDOR SET ") + kColunas + QStringLiteral(" WHERE COD_FOR = :COD");
    cadastro.msgNomeVazio = QStringLiteral("Digite o Nome a Razão Social do Fornecedor!");
    cadastro.linhaFalha = QStringLiteral("Erro ao gravar a Fornecedor!");

    auto* g = new QGridLayout(Corpo);
    g->setContentsMargins(12, 10, 12, 14);
    g->setHorizontalSpacing(10);
    auto rotulo = [this, g](const QString& texto, QWidget* campo, int l, int c, int span = 1) {
        auto* r = new QLabel(texto, Corpo);
        r->setBuddy(campo);
        g->addWidget(r, l, c, 1, span);
        g->addWidget(campo, l + 1, c, 1, span);
    };
    // Made in the order of the tab chain.
    auto edit = [this](const char* nome, int tamanho, bool maiusculas = true) {
        auto* e = new QLineEdit(Corpo);
        e->setObjectName(QString::fromLatin1(nome));
        if (tamanho > 0)
            e->setMaxLength(tamanho);
        if (maiusculas)
            e->setValidator(new LetrasMaiusculas(e));
        return e;
    };
    ComboFJ = new QComboBox(Corpo);
    ComboFJ->setObjectName(QStringLiteral("ComboFJ"));
    ComboFJ->addItems({QStringLiteral("Física"), QStringLiteral("Jurídica")});
    EdtNome = edit("EdtNome", 60);
    EdtEnd = edit("EdtEnd", 50);
    EdtNum = edit("EdtNum", 10);
    EdtBai = edit("EdtBai", 30);
    EdtCid = edit("EdtCid", 30);
    EdtCNPJ = edit("EdtCNPJ", 0, false);
    EdtCNPJ->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    EdtInsc = edit("EdtInsc", 20);
    EdtTel = edit("EdtTel", 13);
    EdtContato = edit("EdtContato", 50);
    ComboEst = new QComboBox(Corpo);
    ComboEst->setObjectName(QStringLiteral("ComboEst"));
    ComboEst->addItems(EstadosBrasileiros());
    EdtCep = edit("EdtCep", 0, false);
    EdtCep->setInputMask(QStringLiteral("99999-999;_"));
    EdtEmail = edit("EdtEmail", 100, false);
    EdtEmail->setValidator(new LetrasMinusculas(EdtEmail));
    EdtFax = edit("EdtFax", 13);
    Edit1 = edit("Edit1", 7, false);
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
    Edit1->setMaximumWidth(Edit1->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 24);
    ComboFJ->setCurrentIndex(-1);
    ComboEst->setCurrentIndex(-1);

    rotulo(QStringLiteral("Código"), Edit1, 0, 0);
    rotulo(QStringLiteral("Física/Jurídica"), ComboFJ, 0, 1);
    rotulo(QStringLiteral("Razão Social"), EdtNome, 2, 0, 4);
    rotulo(QStringLiteral("Endereço"), EdtEnd, 4, 0, 3);
    rotulo(QStringLiteral("Número"), EdtNum, 4, 3);
    rotulo(QStringLiteral("Bairro"), EdtBai, 6, 0, 2);
    rotulo(QStringLiteral("Cidade"), EdtCid, 6, 2, 2);
    rotulo(QStringLiteral("CNPJ"), EdtCNPJ, 8, 0);
    rotulo(QStringLiteral("Insc.Estadual"), EdtInsc, 8, 1);
    rotulo(QStringLiteral("Estado"), ComboEst, 8, 2);
    rotulo(QStringLiteral("CEP"), EdtCep, 8, 3);
    rotulo(QStringLiteral("Telefone"), EdtTel, 10, 0);
    rotulo(QStringLiteral("Fax"), EdtFax, 10, 1);
    rotulo(QStringLiteral("Contato"), EdtContato, 10, 2, 2);
    rotulo(QStringLiteral("Email"), EdtEmail, 12, 0, 4);
    for (int c = 0; c < 4; ++c)
        g->setColumnStretch(c, 1);
    EdtNome->setMinimumWidth(EdtNome->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 36);
    EdtCNPJ->setMinimumWidth(EdtCNPJ->fontMetrics().horizontalAdvance(QStringLiteral("99.999.999/9999-99")) + 16);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Looks a supplier's name up by the code as typed. Text that is no number throws before the select
// runs and leaves the result empty, so it ends in the same "NÃO ENCONTRADO" as an unknown code.
QString TFrmFornecedor::RazaoSocial(Db::Connection& conexao, const QString& codigo) {
    Db::ResultSet r;
    try {
        r = conexao.select(QStringLiteral("select RAZAO_FOR from fornecedor where COD_FOR = :COD"),
                           {{QStringLiteral("COD"), StrToInt(Trim(codigo))}});
    } catch (const EConvertError&) {
        // no supplier has such a code
    }
    return r.empty() ? QStringLiteral("NÃO ENCONTRADO") : r.rows[0][u"RAZAO_FOR"].toString();
}

std::unique_ptr<TFrmConsulta> TFrmFornecedor::CriaConsulta() {
    return std::make_unique<TFrmConsFornecedor>(dm_, Q_Consulta, this);
}

void TFrmFornecedor::Botoes(const QString& letra) {
    // Kept for BtnGravarClick, which learns from it how the base class's save ended.
    ultimaLetra_ = letra;
    TFrmCadastro::Botoes(letra);
}

void TFrmFornecedor::BtnNovoClick() {
    // Both go before the base class starts the new record; otherwise a supplier saved with no
    // choice in a combo box would inherit the unlisted value of the one shown before.
    fjForaDaLista_.clear();
    estForaDaLista_.clear();
    TFrmCadastro::BtnNovoClick();
}

// Gives the value to store for a combo box. "Jurídica" becomes "J" with primeiraLetra, a state is
// stored whole, and with nothing selected the remembered value goes back unchanged, so that
// editing another field does not erase it.
QString TFrmFornecedor::Escolha(const QComboBox* combo, const QString& foraDaLista, bool primeiraLetra) {
    if (combo->currentIndex() < 0)
        return foraDaLista;
    return primeiraLetra ? combo->currentText().left(1) : combo->currentText();
}

void TFrmFornecedor::ParametrosGravar(Db::Query& q) {
    q.param(QStringLiteral("FJ"), Escolha(ComboFJ, fjForaDaLista_, true));
    q.param(QStringLiteral("ENDE"), EdtEnd->text());
    q.param(QStringLiteral("BAI"), EdtBai->text());
    q.param(QStringLiteral("CID"), EdtCid->text());
    q.param(QStringLiteral("CEP"), comPontuacao(EdtCep));
    q.param(QStringLiteral("EST"), Escolha(ComboEst, estForaDaLista_, false));
    q.param(QStringLiteral("CNPJ"), comPontuacao(EdtCNPJ));
    q.param(QStringLiteral("INSC"), EdtInsc->text());
    q.param(QStringLiteral("TEL"), EdtTel->text());
    q.param(QStringLiteral("FAX"), EdtFax->text());
    q.param(QStringLiteral("CONTATO"), EdtContato->text());
    q.param(QStringLiteral("NUM"), EdtNum->text());
    q.param(QStringLiteral("EMAIL"), EdtEmail->text());
}

void TFrmFornecedor::BtnGravarClick() {
    // Cleared first, so that a "G" left by an earlier save cannot pass for this one.
    ultimaLetra_.clear();
    TFrmCadastro::BtnGravarClick();
    if (ultimaLetra_ != QLatin1String("G"))
        return; // nothing was saved
    // The window goes on showing the saved supplier; the query is only made current.
    try {
        // Closing and opening runs the query again, so that it includes the saved supplier. A
        // failure here is swallowed because the record is already stored.
        Q_Consulta.close();
        Q_Consulta.open();
    } catch (const Db::Error&) {
        Q_Consulta.close(); // the next search opens it again
    }
}

// Goods-in documents name their supplier: without it they would drop out of every
// list and report that shows the supplier.
void TFrmFornecedor::BtnExcluirClick() {
    int codigo = 0;
    try {
        codigo = StrToInt(Trim(Edit1->text()));
    } catch (const EConvertError&) {
        TFrmCadastro::BtnExcluirClick(); // no supplier shown: the frame's rule
        return;
    }
    // Asked before the base class is allowed to delete; a single document with this code is enough
    // to refuse.
    const Db::ResultSet r = dm_.conexaoA.select(
        QStringLiteral("select count(*) as TOTAL from entradas where COD_FOR = :COD"), {{QStringLiteral("COD"), codigo}});
    if (!r.empty() && r.rows[0][u"TOTAL"].toInt() > 0) {
        showWarning(QStringLiteral("Existem entradas no estoque deste fornecedor! Exclusão não permitida."),
                    QStringLiteral("Informação"));
        return;
    }
    TFrmCadastro::BtnExcluirClick();
}

void TFrmFornecedor::dsPesquisaDataChange(const Db::Row& r) {
    Edit1->setText(r[u"COD_FOR"].toString());
    const QString fj = r[u"FJ_FOR"].toString();
    // The indexes follow the order in which the constructor adds the items: 0 is "Física", 1 is
    // "Jurídica". Any other stored value, say "X", selects nothing and is remembered for Escolha
    // to write back.
    ComboFJ->setCurrentIndex(fj == QLatin1String("F") ? 0 : fj == QLatin1String("J") ? 1 : -1);
    fjForaDaLista_ = ComboFJ->currentIndex() < 0 ? fj : QString();
    const std::pair<QLineEdit*, const char16_t*> campos[] = {
        {EdtNome, u"RAZAO_FOR"}, {EdtEnd, u"END_FOR"},      {EdtBai, u"BAI_FOR"},         {EdtCid, u"CID_FOR"},
        {EdtCNPJ, u"CNPJ_FOR"},  {EdtInsc, u"INSC_FOR"},    {EdtTel, u"TEL_FOR"},         {EdtNum, u"NUM_FOR"},
        {EdtContato, u"CONTATO_FOR"}, {EdtCep, u"CEP_FOR"}, {EdtEmail, u"EMAIL_FOR"},     {EdtFax, u"FAX_FOR"}};
    for (const auto& [campo, coluna] : campos)
        campo->setText(r[QStringView(coluna)].toString());
    const QString estado = r[u"EST_FOR"].toString();
    // findText compares exactly, case included, and gives -1 when there is no match; a stored "sp"
    // therefore leaves the box empty and is kept in estForaDaLista_.
    ComboEst->setCurrentIndex(ComboEst->findText(estado));
    estForaDaLista_ = ComboEst->currentIndex() < 0 ? estado : QString();
}

// Shows the supplier whose code was typed. An empty, non-numeric or unknown code leaves the fields
// as they are.
void TFrmFornecedor::btFiltroClick() {
    const QString codigo = Trim(edtCod->text());
    if (codigo.isEmpty())
        return;
    int chave = 0;
    try {
        chave = StrToInt(codigo);
    } catch (const EConvertError&) {
        return;
    }
    const Db::ResultSet r = dm_.conexaoA.select(QStringLiteral("select * from fornecedor where COD_FOR = :COD"),
                                                {{QStringLiteral("COD"), chave}});
    if (!r.empty())
        dsPesquisaDataChange(r.rows[0]);
}

// While the user only moves through the rows, each one is just shown in the fields; the steps
// after the escolhida test are for the row finally picked.
void TFrmFornecedor::AcompanhaLinha(int chamador, const Db::Row* linha, bool escolhida) {
    if (chamador != TFrmConsFornecedor::Fornecedores)
        return;
    if (linha)
        dsPesquisaDataChange(*linha);
    if (!escolhida)
        return;
    // The code has to be set before btFiltroClick, which reads it from this field and fetches the
    // supplier afresh by its key. With no row the field becomes empty and that call returns at
    // once.
    edtCod->setText(linha ? (*linha)[u"COD_FOR"].toString() : QString());
    btFiltroClick();
    BtnAlterar->setEnabled(true);
    EDedit(this, false);
}

} // namespace Kordane
