/*
 * Runs the product registration window: it shows a row of PRODUTO in edit fields, keeps cost,
 * margin, profit and retail price in step, looks up the names behind the codes, stores the photo
 * and saves the record. Rows come from the window's own query or from the search dialogue, and
 * both go through dsPesquisaDataChange. New and edit set Tag, which tells BtnGravarClick whether
 * to insert or update. The stock loaded with the row is remembered so that an update can write a
 * difference. Price rules run on text copies of the fields, and their results are written back
 * with signals blocked.
 */
#include "UFrmProdutos.h"

#include "EditData.h"
#include "EditMoeda.h"
#include "Guarded.h"
#include "LabelClicavel.h"
#include "MessageBoxes.h"
#include "NumberFormat.h"
#include "Paths.h"
#include "ProductPhoto.h"
#include "UFrmConsProduto.h"
#include "UProdutoComposicao.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

namespace Kordane {

namespace {

const QString kInformacao = QStringLiteral("Informação");
const QString kAviso = QStringLiteral("Aviso");
const QString kNadaEncontrado = QStringLiteral("Nada foi encontrado...");
const QString kFiltroImagem = QStringLiteral("JPEG Image File (*.jpeg)|*.jpg;*.jpeg");


// The update's assignments are split in two so that BtnGravarClick can put the QUANT_ESTOQ
// assignment between them, or leave it out. Neither half ends in a comma: the code that joins them
// adds it.
const QString kColunas = QStringLiteral(
    "CODIGO_BARRA_PRO = :CODIGO_BARRA_PRO, TP_PRODUTO = :TP_PRODUTO, TP_PRODUCAO = :TP_PRODUCAO, "
    "ESTOQUE_MINIMO = :ESTOQUE_MINIMO, NOME_PRO = :NOME_PRO, DESC_CUPOM = :DESC_CUPOM, COD_MARC = :COD_MARC, "
    "COD_SEC = :COD_SEC, COD_GRUP = :COD_GRUP, COD_SGRUP = :COD_SGRUP, COD_UNI_ENT = :COD_UNI_ENT, "
    "COD_UNI_SAI = :COD_UNI_SAI, PRECO_VAREJO = :PRECO_VAREJO, PRECO_PROMOCAO = :PRECO_PROMOCAO, "
    "PRECO_PRAZO = :PRECO_PRAZO, MARGEM_LUCRO = :MARGEM_LUCRO");
const QString kColunasFim = QStringLiteral(
    "DATA_VALIDADE = :DATA_VALIDADE, DIAS_VALIDADE_PRO = :DIAS_VALIDADE_PRO, "
    "CONTROLA_ESTOQUE_PRO = :CONTROLA_ESTOQUE_PRO, ATIVO_PRO = :ATIVO_PRO, CAMINHO_FOTO_PRO = :CAMINHO_FOTO_PRO, "
    "COMPLEMENTO = :COMPLEMENTO");

// A new product takes QUANT_ESTOQ as the full quantity, while the update adds to the stored one. A
// column added here also needs its placeholder in VALUES, a place in kColunas or kColunasFim, and
// a value bound in BtnGravarClick.
const QString kInsert = QStringLiteral(
    "INSERT INTO PRODUTO (CODIGO_BARRA_PRO, TP_PRODUTO, TP_PRODUCAO, ESTOQUE_MINIMO, NOME_PRO, DESC_CUPOM, "
    "COD_MARC, COD_SEC, COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, PRECO_PROMOCAO, PRECO_PRAZO, "
    "MARGEM_LUCRO, QUANT_ESTOQ, DATA_VALIDADE, DIAS_VALIDADE_PRO, CONTROLA_ESTOQUE_PRO, ATIVO_PRO, "
    "CAMINHO_FOTO_PRO, COMPLEMENTO) VALUES (:CODIGO_BARRA_PRO, :TP_PRODUTO, :TP_PRODUCAO, :ESTOQUE_MINIMO, "
    ":NOME_PRO, :DESC_CUPOM, :COD_MARC, :COD_SEC, :COD_GRUP, :COD_SGRUP, :COD_UNI_ENT, :COD_UNI_SAI, "
    ":PRECO_VAREJO, :PRECO_PROMOCAO, :PRECO_PRAZO, :MARGEM_LUCRO, :QUANT_ESTOQ, :DATA_VALIDADE, "
    ":DIAS_VALIDADE_PRO, :CONTROLA_ESTOQUE_PRO, :ATIVO_PRO, :CAMINHO_FOTO_PRO, :COMPLEMENTO)");

// A number field's text for the save; the conversion's message when it is none.
Money numero(const QString& texto, bool agrupado = false) {
    // With agrupado on, "1.234,50" loses its full stop and is parsed as "1234,50". Without it the
    // text goes to the parser as typed, apart from outer blanks.
    QString t = Trim(texto);
    // Full stops only as the thousands groups: "1.5" is no number ("1,5" is).
    if (agrupado && EditMoeda::ehAgrupado(t))
        t.remove(u'.');
    const std::optional<Money> v = parseDecimalBr(t);
    // The exception carries the text as the user typed it, not the copy without full stops.
    // BtnGravarClick catches it before the statement runs, so one bad number stops the whole save.
    if (!v)
        throw EConvertError(texto, EConvertError::Tipo::Numero);
    return *v;
}

// dsPesquisaDataChange ticks a box only for "S", so a column holding anything else shows as
// unticked and is saved as "N".
QString simNao(const QCheckBox* c) { return c->isChecked() ? QStringLiteral("S") : QStringLiteral("N"); }

} // namespace

TFrmProdutos::TFrmProdutos(TDmDados& dm, QWidget* parent)
    : TFrmCadastro(dm, Dicas::Produtos, QStringLiteral("btFiltro"), parent), QProdutos(dm.conexaoA) {
    // The window shows one product: the list is read a product at a time in its order,
    // whatever the size of the catalogue.
    QProdutos.setPaged({TDmDados::kQProd + QStringLiteral(" ORDER BY P.COD_PRO"), TDmDados::kQProd, false,
                        {Db::SortKey::of(QStringLiteral("P.COD_PRO"))}},
                       1);
    setObjectName(QStringLiteral("FrmProdutos"));
    setWindowTitle(QStringLiteral("Cadastro de Produtos"));
    cadastro.tabela = QStringLiteral("PRODUTO");
    cadastro.colunaChave = QStringLiteral("COD_PRO");
    cadastro.msgNomeVazio = QStringLiteral("Digite o Nome do Produto");
    cadastro.nomeVazioCaixaErro = false;
    cadastro.linhaFalha = QStringLiteral("Erro ao gravar o Produto!");
    cadastro.teclasDeFuncao = true;
    // Image2Click gets its file through this member, so another function assigned here replaces
    // the dialogue. An empty string means that nothing was chosen.
    EscolheImagem = [](QWidget* pai) {
        return QFileDialog::getOpenFileName(pai, QString(), QString(), FiltroDoDialogo(kFiltroImagem));
    };

    auto* g = new QGridLayout(Corpo);
    g->setContentsMargins(12, 10, 12, 10);
    // In the order of the tab chain.
    int linha = MontaIdentificacao(g, 0);
    // linha carries the next grid row from one block of fields to the following one, so the Monta
    // calls must stay in this order.
    linha = MontaClassificacao(g, linha);
    MontaPrecos(g, linha);
    LigaCampos();
    LigaBotoes();
}

std::unique_ptr<TFrmConsulta> TFrmProdutos::CriaConsulta() { return std::make_unique<TFrmConsProduto>(dm_, this); }

// QDialog's accept and reject both end in done, so the tables are closed whichever of the two ends
// the window.
void TFrmProdutos::done(int r) {
    FecharTabelas(this);
    QDialog::done(r);
}

// Leaving a field: the exit rules.
bool TFrmProdutos::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Stays null for a field without an exit rule. The expiry date reacts only to Tab: after a
        // mouse click or Shift+Tab the focus must stay where the user sent it.
        void (TFrmProdutos::*saida)() = nullptr;
        if (watched == EdtPrecoPrazo)
            saida = &TFrmProdutos::EdtPrecoPrazoExit;
        else if (watched == EdtMargem)
            saida = &TFrmProdutos::EdtMargemExit;
        else if (watched == edtLucro)
            saida = &TFrmProdutos::edtLucroExit;
        else if (watched == edtValor)
            saida = &TFrmProdutos::edtValorExit;
        else if (watched == EdtNome)
            saida = &TFrmProdutos::EdtNomeChange;
        else if (watched == EdtDataValidade && static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason)
            saida = &TFrmProdutos::EdtDataValidadeExit;
        // The rule runs before the reformatting below, which then works on the text the rule has
        // left in the field.
        if (saida)
            guarded([&] { (this->*saida)(); });
        // A number left is shown as its field's mask says ("30" as 30,00).
        if (watched == EdtEstMin)
            Reformata(EdtEstMin, formatMoneyGrouped, true);
        else if (watched == QtdEstoque)
            Reformata(QtdEstoque, formatQuantity, false);
        else if (watched == EdtPrecoPrazo || watched == EdtMargem || watched == edtLucro || watched == edtValor ||
                 watched == EdtPromocao)
            Reformata(static_cast<QLineEdit*>(watched), formatMoney, false);
    }
    // The event goes on to the base class whatever was done above. Returning true here would keep
    // the FocusOut from the field itself.
    return TFrmCadastro::eventFilter(watched, event);
}

// agrupado must match the format passed in: a field written with thousands stops has to lose them
// before the next parse. "1500" in EdtEstMin becomes "1.500,00", and leaving the field again reads
// that back as 1500.
void TFrmProdutos::Reformata(QLineEdit* campo, QString (*formato)(Money), bool agrupado) {
    QString texto = Trim(campo->text());
    if (agrupado && EditMoeda::ehAgrupado(texto))
        texto.remove(u'.');
    const std::optional<Money> valor = parseDecimalBr(texto);
    if (!valor)
        return; // what is no number stays as typed: the save says so
    const QString formatado = formato(*valor);
    // An equal text is not set again, because setText moves the cursor and clears the undo
    // history. The blocker keeps a mere change of format from starting the field's change rules.
    if (formatado != campo->text()) {
        const QSignalBlocker bloqueio(campo);
        campo->setText(formatado);
    }
}

void TFrmProdutos::EdtDataValidadeExit() {
    // Moving on from the expiry date goes to the toolbar: the fields after it (profit
    // and retail price) are reached by hand.
    QTimer::singleShot(0, this, [this] {
        // This runs from the event loop, once the focus change under way is over; a setFocus made
        // during it would be undone by the move to the next field. The first button that is
        // enabled and visible takes the focus, and if there is none the focus stays where it is.
        for (QToolButton* b : {BtnGravar, BtnNovo, BtnSair}) {
            if (b && b->isEnabled() && b->isVisible()) {
                b->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    });
}

// "42" with a tamanho of 5 gives "00042". A text already that long or longer is returned uncut.
QString TFrmProdutos::ZeroaEsquerda(const QString& texto, int tamanho) {
    return texto.size() >= tamanho ? texto : QString(tamanho - texto.size(), u'0') + texto;
}

QString TFrmProdutos::CaminhoFoto(const Db::Connection& conexao, const QString& codigoBarra) {
    return ProductPhoto::forEntry(conexao, codigoBarra);
}

// --- prices

TPrecosProduto TFrmProdutos::LePrecos() const {
    // The price handlers share three steps: copy the fields here, let one rule of TPrecosProduto
    // work on the copy, and write the result back with EscrevePrecos. EdtPrecoPrazo holds the
    // cost, in spite of its name and of its column's name.
    TPrecosProduto p;
    p.custo = EdtPrecoPrazo->text();
    p.margem = EdtMargem->text();
    p.lucro = edtLucro->text();
    p.varejo = edtValor->text();
    p.promocao = EdtPromocao->text();
    return p;
}

void TFrmProdutos::EscrevePrecos(const TPrecosProduto& p) {
    // The promotion price is missing on purpose from this list: LePrecos reads it, but a rule's
    // change to it would not reach the field.
    const std::pair<QLineEdit*, const QString*> campos[] = {
        {EdtPrecoPrazo, &p.custo}, {EdtMargem, &p.margem}, {edtLucro, &p.lucro}, {edtValor, &p.varejo}};
    for (const auto& [campo, texto] : campos) {
        // Setting an equal text would throw the cursor to the end of the field being typed in. The
        // blocker below keeps a price written by one rule from starting another rule in the middle
        // of it.
        if (campo->text() == *texto)
            continue;
        const QSignalBlocker bloqueio(campo);
        campo->setText(*texto);
    }
}

void TFrmProdutos::EdtPrecoPrazoChange() {
    // A cost that is empty for a moment, while the user replaces it, must not recalculate the
    // other prices. EdtPrecoPrazoExit deals with a cost still empty when the field is left.
    if (EdtPrecoPrazo->text().isEmpty())
        return;
    TPrecosProduto p = LePrecos();
    p.custoAlterado();
    EscrevePrecos(p);
}

void TFrmProdutos::EdtPrecoPrazoExit() {
    // Only an empty cost is handled here; one with text has its rule in EdtPrecoPrazoChange.
    if (!EdtPrecoPrazo->text().isEmpty())
        return;
    TPrecosProduto p = LePrecos();
    p.custoSaiuVazio();
    EscrevePrecos(p);
}

void TFrmProdutos::EdtMargemChange() {
    TPrecosProduto p = LePrecos();
    p.margemAlterada();
    EscrevePrecos(p);
}

void TFrmProdutos::EdtMargemExit() {
    TPrecosProduto p = LePrecos();
    p.margemSaiu();
    EscrevePrecos(p);
}

void TFrmProdutos::edtLucroExit() {
    TPrecosProduto p = LePrecos();
    p.lucroSaiu();
    EscrevePrecos(p);
}

void TFrmProdutos::edtValorExit() {
    TPrecosProduto p = LePrecos();
    p.varejoSaiu();
    EscrevePrecos(p);
    edtValor->end(false);
}

// Applies the cost rule even when the cost is empty, which EdtPrecoPrazoChange does not do.
void TFrmProdutos::EdtChange() {
    TPrecosProduto p = LePrecos();
    p.custoAlterado();
    EscrevePrecos(p);
}

// A kit's cost is the sum of its components' costs, each times its quantity.
void TFrmProdutos::Edit1Change() {
    // Edit1 holds the product's code. An empty code, or one that is no integer, leaves the cost as
    // it is.
    const QString codigo = Trim(Edit1->text());
    if (codigo.isEmpty())
        return;
    int chave = 0;
    try {
        chave = StrToInt(codigo);
    } catch (const EConvertError&) {
        return;
    }
    // No value means there is no kit cost to apply, so the cost in the field is kept. This is not
    // the same as a kit whose cost is zero, which would be written.
    const std::optional<Money> custo = TFrmProdutosComposicao::CustoDoKit(dm_.conexaoA, chave);
    if (!custo)
        return;
    {
        // The signal is blocked so that the cost rule runs once, through the explicit call below,
        // and not a second time from the text change.
        const QSignalBlocker bloqueio(EdtPrecoPrazo);
        EdtPrecoPrazo->setText(formatMoney(*custo));
    }
    EdtPrecoPrazoChange();
}

// The composition of the product shown; a product not saved yet has none.
void TFrmProdutos::BitBtn1Click() {
    int chave = 0;
    try {
        chave = StrToInt(Trim(Edit1->text()));
    } catch (const EConvertError&) {
        showWarning(QStringLiteral("Salve o produto antes de informar a sua composição!"), kAviso);
        return;
    }
    TFrmProdutosComposicao composicao(dm_, *this, this);
    composicao.pnlProduto->setText(EdtNome->text());
    // The composition is tied to this code, so it has to be set before exec, which returns only
    // when the dialogue is closed.
    composicao.spCodProdComp = chave;
    composicao.exec();
    composicao.hide();
}

// --- names of the codes

void TFrmProdutos::BuscaNome(QLineEdit* codigo, QLineEdit* nome, const QString& sql, const QString& coluna,
                             const QVector<QPair<QString, QLineEdit*>>& outros) {
    // An empty code ends the lookup without touching the name field. Otherwise the name field
    // receives either the column asked for or the "nothing found" text.
    const QString texto = Trim(codigo->text());
    if (texto.isEmpty())
        return;
    Db::Params params;
    try {
        // The statement must name its own code :cod, and each entry of outros supplies a further
        // placeholder. All codes have to be integers: one bad parent code is enough to skip the
        // query.
        params.set(QStringLiteral("cod"), StrToInt(texto));
        for (const auto& [parametro, campo] : outros)
            params.set(parametro, StrToInt(Trim(campo->text())));
    } catch (const EConvertError&) {
        nome->setText(kNadaEncontrado); // no record has such a code
        return;
    }
    const Db::ResultSet r = dm_.conexaoA.select(sql, params);
    nome->setText(r.empty() ? kNadaEncontrado : r.rows[0][coluna].toString());
}

void TFrmProdutos::EdtCodMarcaChange() {
    BuscaNome(EdtCodMarca, EdtNomeMarca, QStringLiteral("select *  from MARCAS where CODIGO = :cod"),
              QStringLiteral("DESCRICAO"), {});
}

void TFrmProdutos::edtCodSecChange() {
    BuscaNome(edtCodSec, EdtNomeSec, QStringLiteral("select *  from SECAO where COD_SEC = :cod"),
              QStringLiteral("NOME_SEC"), {});
}

// Group codes are looked up within a section, so the same group number can have another name in
// another section. With an empty section the result is "nothing found", even for a group that
// exists.
void TFrmProdutos::edtCodGrupoChange() {
    BuscaNome(edtCodGrupo, EdtNomeGrupo,
              QStringLiteral("select *  from SECAO_GRUPO where COD_GRUPO = :cod and COD_SEC = :cod_sec"),
              QStringLiteral("DESCRICAO"), {{QStringLiteral("cod_sec"), edtCodSec}});
}

// A subgroup is identified by three codes together, so section and group must both be filled in
// for its name to be found.
void TFrmProdutos::edtSubCodGrupoChange() {
    BuscaNome(edtSubCodGrupo, EdtNomeSubGrupo,
              QStringLiteral("select *  from SECAO_GRUPO_SUBGRUPO where COD_SUBGRUPO = :cod and COD_SEC = :cod_sec "
                             "and COD_GRUPO = :cod_grupo"),
              QStringLiteral("DESCRICAO"),
              {{QStringLiteral("cod_sec"), edtCodSec}, {QStringLiteral("cod_grupo"), edtCodGrupo}});
}

void TFrmProdutos::edtCodUniEntChange() {
    BuscaNome(edtCodUniEnt, EdtNomeUndEntrada, QStringLiteral("select *  from UNIDADE_MEDIDA where CODIGO = :cod"),
              QStringLiteral("DESCRICAO"), {});
}

void TFrmProdutos::edtCodUniSaiChange() {
    BuscaNome(edtCodUniSai, EdtNomeUndSaida, QStringLiteral("select *  from UNIDADE_MEDIDA where CODIGO = :cod"),
              QStringLiteral("DESCRICAO"), {});
}

// Leaving the name field runs this, so the receipt description takes the full name and a shorter
// one has to be typed afterwards.
void TFrmProdutos::EdtNomeChange() { EdtDescCupom->setText(EdtNome->text()); }

// --- showing a product

void TFrmProdutos::dsPesquisaDataChange(const Db::Row* linha) {
    if (!linha)
        return; // nothing to show: the fields stay
    const Db::Row& r = *linha;
    // Every widget in Corpo is silenced while the row is copied in. Otherwise each setText could
    // start price rules and lookups on a mix of the old and the new product, such as the new cost
    // with the old margin.
    QList<QWidget*> campos = Corpo->findChildren<QWidget*>();
    std::vector<std::unique_ptr<QSignalBlocker>> bloqueios;
    for (QWidget* w : campos)
        bloqueios.push_back(std::make_unique<QSignalBlocker>(w));
    EdtCodBarra->setText(r[u"CODIGO_BARRA_PRO"].toString());
    Edit1->setText(r[u"COD_PRO"].toString());
    EdtEstMin->setText(formatMoneyGrouped(r[u"ESTOQUE_MINIMO"].toMoney()));
    // A type that the list does not have gives index -1, which shows the box with no choice made.
    ComboTipo->setCurrentIndex(ComboTipo->findText(r[u"TP_PRODUTO"].toString()));
    // Only TERCEIROS selects the second entry; any other stored text, an empty one included, shows
    // the first.
    ComboTipoProducao->setCurrentIndex(r[u"TP_PRODUCAO"].toString() == QStringLiteral("TERCEIROS") ? 1 : 0);
    EdtNome->setText(r[u"NOME_PRO"].toString());
    EdtDescCupom->setText(r[u"DESC_CUPOM"].toString());
    EdtCodMarca->setText(r[u"COD_MARC"].toString());
    edtCodSec->setText(r[u"COD_SEC"].toString());
    edtCodGrupo->setText(r[u"COD_GRUP"].toString());
    edtSubCodGrupo->setText(r[u"COD_SGRUP"].toString());
    edtCodUniEnt->setText(r[u"COD_UNI_ENT"].toString());
    edtCodUniSai->setText(r[u"COD_UNI_SAI"].toString());
    const Money custo = r[u"PRECO_PRAZO"].toMoney();
    const Money varejo = r[u"PRECO_VAREJO"].toMoney();
    EdtPrecoPrazo->setText(formatMoney(custo));
    EdtMargem->setText(formatMoney(r[u"MARGEM_LUCRO"].toMoney()));
    edtValor->setText(formatMoney(varejo));
    EdtPromocao->setText(formatMoney(r[u"PRECO_PROMOCAO"].toMoney()));
    const Money estoque = r[u"QUANT_ESTOQ"].toMoney();
    QtdEstoque->setText(formatQuantity(estoque));
    // BtnGravarClick compares the field with this value to tell whether the user changed the
    // stock, and by how much. It must be renewed with each row shown.
    estoqueCarregado_ = estoque;
    // The profit is not read from the row but worked out: a retail price of 15,00 and a cost of
    // 10,00 show 5,00.
    edtLucro->setText(formatMoney(varejo - custo));
    // This column is the date already written as text, and a row may come without it. The parse
    // below is only a check: a text that is no real date clears the field.
    const QString validade = r.has(u"validade") ? r[u"validade"].toString() : QString();
    const QDate dataValidade = QDate::fromString(validade, QStringLiteral("dd/MM/yyyy"));
    if (dataValidade.isValid())
        EdtDataValidade->setText(validade);
    else
        EdtDataValidade->clear();
    CheckAtivo->setChecked(r[u"ATIVO_PRO"].toString() == QStringLiteral("S"));
    CheckControlaEstoque->setChecked(r[u"CONTROLA_ESTOQUE_PRO"].toString() == QStringLiteral("S"));
    CheckComplemento->setChecked(r[u"COMPLEMENTO"].toString() == QStringLiteral("S"));
    // Signals come back before the lookups, which are called by hand now that all the codes are in
    // place: the group needs the section, and the subgroup needs both. CarregaFoto likewise relies
    // on the barcode set above.
    bloqueios.clear();
    EdtCodMarcaChange();
    edtCodSecChange();
    edtCodGrupoChange();
    edtSubCodGrupoChange();
    edtCodUniEntChange();
    edtCodUniSaiChange();
    CarregaFoto();
}

void TFrmProdutos::MostraLogo() {
    // If this file cannot be loaded, logo.png in the same folder is tried. If that fails too, the
    // picture is emptied, so no earlier product's photo stays on screen.
    QImage logo(Paths::logoFile());
    if (logo.isNull())
        logo = QImage(QFileInfo(Paths::logoFile()).path() + QStringLiteral("/logo.png"));
    Image2->setPixmap(logo.isNull() ? QPixmap() : QPixmap::fromImage(logo.scaled(Image2->size(), Qt::KeepAspectRatio)));
}

void TFrmProdutos::CarregaFoto() {
    const QString caminho = CaminhoFoto(dm_.conexaoA, EdtCodBarra->text());
    QImageReader leitor(caminho);
    const QImage foto = caminho.isEmpty() ? QImage() : leitor.read();
    // A barcode that gives no path, a missing file and a file that cannot be decoded all end here,
    // with the logo in place of a photo.
    if (foto.isNull()) {
        MostraLogo();
        return;
    }
    Image2->setPixmap(QPixmap::fromImage(foto.scaled(Image2->size(), Qt::KeepAspectRatio)));
}

// --- the photo

void TFrmProdutos::Image2Click() {
    // The photo's file name comes from the barcode, so without a barcode there is nowhere to store
    // the picture.
    const QString codigoBarra = EdtCodBarra->text();
    if (Trim(codigoBarra).isEmpty()) {
        showWarning(QStringLiteral("Antes de inserir a imagem você deve inserir primeiro os dados do produto!"),
                    kAviso);
        EdtCodBarra->setFocus();
        return;
    }
    const QString destino = CaminhoFoto(dm_.conexaoA, codigoBarra);
    if (!destino.isEmpty())
        QDir().mkpath(QFileInfo(destino).path());
    const QString escolhido = EscolheImagem ? EscolheImagem(this) : QString();
    if (escolhido.isEmpty())
        return;
    // The file is decoded before anything is copied, so a file that is no picture cannot replace
    // the present photo. The copy below takes the file's bytes as they are, without encoding the
    // picture again.
    QImageReader leitor(escolhido);
    const QImage foto = leitor.read();
    if (foto.isNull()) {
        showWarning(QStringLiteral("O arquivo escolhido não é uma imagem válida."), kAviso);
        return;
    }
    // A barcode that is no plain file name gets no photo file: the picture is not
    // shown as if it were the product's.
    if (destino.isEmpty()) {
        showWarning(QStringLiteral("A foto não foi gravada: o código de barras \"%1\" não pode dar nome a um arquivo "
                                   "(ele tem barras, pontos no início ou caracteres que um nome de arquivo não aceita).")
                        .arg(codigoBarra),
                    kAviso);
        return;
    }
    // Choosing the photo already in place skips the copy, which would otherwise read and replace
    // the same file. canonicalFilePath is empty for a file that does not exist, so a first photo
    // differs from the chosen path and is copied.
    if (QFileInfo::exists(escolhido) &&
        QFileInfo(escolhido).canonicalFilePath() != QFileInfo(destino).canonicalFilePath()) {
        QFile origem(escolhido);
        QSaveFile alvo(destino);
        QString erro;
        if (!origem.open(QIODevice::ReadOnly))
            erro = origem.errorString();
        else if (!alvo.open(QIODevice::WriteOnly) || alvo.write(origem.readAll()) < 0 || !alvo.commit())
            erro = alvo.errorString(); // the old photo is replaced only by a complete copy
        if (!erro.isEmpty()) {
            showWarning(QStringLiteral("A foto não foi gravada em %1.\n\n%2").arg(QDir::toNativeSeparators(destino), erro),
                        kAviso);
            // Returning before the picture is set keeps the old one on screen, which matches what
            // is still stored.
            return;
        }
    }
    Image2->setPixmap(QPixmap::fromImage(foto.scaled(Image2->size(), Qt::KeepAspectRatio)));
}

// --- barcode

bool TFrmProdutos::EdtCodBarraKeyDown(QKeyEvent* event) {
    // The result is false on every path, so Enter keeps its usual effect whether or not a barcode
    // was generated. The question comes up only when the field is quite empty.
    if ((event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) || !EdtCodBarra->text().isEmpty())
        return false;
    if (!askYesNo(QStringLiteral("O produto não possui cópdigo de barras deseja gerar?"), QString(), true))
        return false;
    const Db::ResultSet r = dm_.conexaoA.select(QStringLiteral(
        "select CODIGO_BARRA_PRO +1 as CODIGO_BARRA_PRO from produto order by CODIGO_BARRA_PRO desc limit 1"));
    // With no product to count from, code 12 gives "78900012". Otherwise the query has already
    // added 1, and the 'f' format without decimals writes a long number in plain digits, not with
    // an exponent; a double holds 13 digits exactly.
    if (r.empty())
        EdtCodBarra->setText(QStringLiteral("789") + ZeroaEsquerda(Edit1->text(), 5));
    else
        EdtCodBarra->setText(QString::number(r.rows[0][u"CODIGO_BARRA_PRO"].toDouble(), 'f', 0));
    return false;
}

// --- toolbar

void TFrmProdutos::BtnNovoClick() {
    // Tag chooses the statement in BtnGravarClick: 1 updates the product in Edit1, any other value
    // inserts a new one.
    Tag = 0;
    dm_.tb_produtos.close();
    Botoes(QStringLiteral("N"));
    ComboTipo->setCurrentIndex(-1);
    ComboTipoProducao->setCurrentIndex(-1);
    // Forgets the stock of the product shown before, so that no difference can be counted from it.
    estoqueCarregado_.reset();
    EdtDataValidade->clear();
    EdtDataValidade->setEnabled(true);
    edtValor->setEnabled(true);
    BtnConsultar->setEnabled(true);
    MostraLogo();
    EdtCodBarra->setFocus();
}

void TFrmProdutos::AbreTabela(const QString& codigo) {
    // Closing first means that a code that is no integer leaves the table closed, not open on the
    // previous product.
    dm_.tb_produtos.close();
    int chave = 0;
    try {
        chave = StrToInt(Trim(codigo));
    } catch (const EConvertError&) {
        return; // no product shown: nothing to hold
    }
    dm_.tb_produtos.param(QStringLiteral("COD_PRO"), chave);
    dm_.tb_produtos.open();
}

void TFrmProdutos::BtnAlterarClick() {
    // From here on a save updates the row whose code is in Edit1, so that field must keep the code
    // until the save.
    Tag = 1;
    AbreTabela(Edit1->text());
    Botoes(QStringLiteral("A"));
    EdtDataValidade->setEnabled(true);
    edtValor->setEnabled(true);
    EdtNome->setFocus();
}

void TFrmProdutos::BtnCancelarClick() {
    Botoes(QStringLiteral("C"));
    EdtDataValidade->setEnabled(false);
    dm_.tb_produtos.close();
    BtnConsultar->setEnabled(true);
}

void TFrmProdutos::BtnExcluirClick() {
    // The fields are cleared for a new product only when Excluir reports success; otherwise the
    // product stays on screen.
    if (Excluir(cadastro.tabela, cadastro.colunaChave, Edit1->text())) {
        Botoes(QStringLiteral("E"));
        AbreTabela(Edit1->text());
        BtnNovoClick();
    }
    BtnConsultar->setEnabled(true);
}

void TFrmProdutos::btFiltroClick() {
    const QString codigo = Trim(edtCod->text());
    // Without a code no product is asked for, so the table is closed and not left on the last one.
    if (codigo.isEmpty()) {
        dm_.tb_produtos.close();
        return;
    }
    AbreTabela(codigo);
}

void TFrmProdutos::BtnConsultarClick() {
    AbreTabela(Edit1->text());
    dm_.QProd.close();
    dm_.QProd.open();
    // Tag goes back to 0 and the save is switched off together. A product picked in the search can
    // therefore be updated only after BtnAlterarClick, which sets Tag to 1.
    Tag = 0;
    EDedit(this, false);
    BtnGravar->setEnabled(false);
    BtnAlterar->setEnabled(true);
    BtnExcluir->setEnabled(true);
    AbreConsulta(CriaConsulta(), TFrmConsProduto::Produtos);
}

void TFrmProdutos::AbreConsulta(std::unique_ptr<TFrmConsulta> consulta, int chamador) {
    // Tag and caller are set before exec, because exec returns only when the search is closed. The
    // unique_ptr deletes the dialogue on return, and its destructor also removes it from its
    // parent's children, so it is not deleted twice.
    consulta->Tag = chamador;
    consulta->setChamador(this);
    consulta->exec();
    consulta->hide();
}

void TFrmProdutos::RecebeCampos(int, const CamposDaConsulta& campos) {
    // The names are the object names of the line edits, so renaming a field silently cuts it off
    // from the search; an unknown name is skipped. Signals are not blocked, so a code written here
    // can start its own lookup.
    for (const auto& [nome, valor] : campos)
        if (auto* campo = findChild<QLineEdit*>(nome))
            campo->setText(valor.toString());
}

void TFrmProdutos::AcompanhaLinha(int chamador, const Db::Row* linha, bool escolhida) {
    // A row followed under any other caller code leaves the product shown alone.
    if (chamador != TFrmConsProduto::Produtos)
        return;
    dsPesquisaDataChange(linha);
    // Rows merely passed over only fill the fields; the rest is done once, for the row finally
    // chosen.
    if (escolhida) {
        btFiltroClick();
        edtCodGrupoChange();
        edtSubCodGrupoChange();
        EdtCodBarraExit();
    }
}

QString TFrmProdutos::TextoDoCampo(const QString& campo) const {
    const auto* e = findChild<QLineEdit*>(campo);
    // A name that matches no field gives the same empty text as an empty field.
    return e ? e->text() : QString();
}

void TFrmProdutos::FormShow() {
    // The logo goes up first because MostraPrimeiro leaves the window untouched when there is no
    // product, and the logo then stays.
    MostraLogo();
    EdtPrecoPrazoChange();
    // The window opens for viewing only: the fields are locked and the save is off until the user
    // starts a new product or an edit.
    EDedit(this, false);
    BtnGravar->setEnabled(false);
    MostraPrimeiro();
}

bool TFrmProdutos::FormKeyDown(QKeyEvent* event) {
    // A second F3 after a save would insert a copy: F3 acts only while the save is on.
    if (event->key() == Qt::Key_F3 && !BtnGravar->isEnabled())
        return true;
    return TFrmCadastro::FormKeyDown(event);
}

// --- save

// A product whose brand, section or unit names no record is never listed again by
// any search: each code must name its record, and the first that does not is said.
bool TFrmProdutos::CodigosCadastrados(bool grupoDigitado, bool subGrupoDigitado) {
    // No value stands for a text that is no integer; the loop below treats it as a code without a
    // record.
    auto codigo = [](const QLineEdit* campo) -> std::optional<int> {
        try {
            return StrToInt(Trim(campo->text()));
        } catch (const EConvertError&) {
            return std::nullopt;
        }
    };
    struct Verificacao {
        QLineEdit* campo;
        QString rotulo;
        QString sql;
        std::vector<std::pair<QString, QLineEdit*>> parametros;
        bool verifica;
    };
    // The order here is the order in which a missing record is reported. The section comes before
    // the group and the subgroup because their queries depend on it. Parameter names must match
    // the placeholders in the statement beside them.
    const Verificacao verificacoes[] = {
        {EdtCodMarca, QStringLiteral("Cod.Marc."), QStringLiteral("select CODIGO from MARCAS where CODIGO = :cod"),
         {{QStringLiteral("cod"), EdtCodMarca}}, true},
        {edtCodSec, QStringLiteral("Cod.Seção"), QStringLiteral("select COD_SEC from SECAO where COD_SEC = :cod"),
         {{QStringLiteral("cod"), edtCodSec}}, true},
        {edtCodGrupo, QStringLiteral("Grupo"),
         QStringLiteral("select COD_GRUPO from SECAO_GRUPO where COD_GRUPO = :cod and COD_SEC = :cod_sec"),
         {{QStringLiteral("cod"), edtCodGrupo}, {QStringLiteral("cod_sec"), edtCodSec}}, grupoDigitado},
        {edtSubCodGrupo, QStringLiteral("SubGrupo"),
         QStringLiteral("select COD_SUBGRUPO from SECAO_GRUPO_SUBGRUPO where COD_SUBGRUPO = :cod and COD_SEC = :cod_sec "
                        "and COD_GRUPO = :cod_grupo"),
         {{QStringLiteral("cod"), edtSubCodGrupo}, {QStringLiteral("cod_sec"), edtCodSec},
          {QStringLiteral("cod_grupo"), edtCodGrupo}},
         subGrupoDigitado},
        {edtCodUniEnt, QStringLiteral("Und.Entrada"),
         QStringLiteral("select CODIGO from UNIDADE_MEDIDA where CODIGO = :cod"), {{QStringLiteral("cod"), edtCodUniEnt}},
         true},
        {edtCodUniSai, QStringLiteral("Und.Saída"),
         QStringLiteral("select CODIGO from UNIDADE_MEDIDA where CODIGO = :cod"), {{QStringLiteral("cod"), edtCodUniSai}},
         true},
    };
    for (const Verificacao& v : verificacoes) {
        if (!v.verifica)
            continue;
        // When one of the codes is no integer its parameter is not set, so the query is skipped
        // and the record counts as missing.
        bool existe = true;
        Db::Params params;
        for (const auto& [nome, campo] : v.parametros) {
            const std::optional<int> c = codigo(campo);
            if (!c)
                existe = false;
            else
                params.set(nome, *c);
        }
        if (existe)
            existe = !dm_.conexaoA.select(v.sql, params).empty();
        if (!existe) {
            showWarning(QStringLiteral("O código informado em \"%1\" não está cadastrado! O produto não foi gravado.")
                            .arg(v.rotulo),
                        kAviso);
            // With the text selected, the next key typed replaces the wrong code.
            v.campo->setFocus();
            v.campo->selectAll();
            return false;
        }
    }
    return true;
}

void TFrmProdutos::BtnGravarClick() {
    // Groups are optional: an empty group or subgroup saves as 1 whether or not it
    // exists, and 0 is none; another code must exist.
    auto informado = [this](const QLineEdit* campo) {
        const QString t = Trim(campo->text());
        return !t.isEmpty() && t != QLatin1String("0") && !grupoPadrao_.contains(campo);
    };
    // Both flags must be taken before the loop below fills the empty fields, or its own 1 would
    // look like a code the user typed. A group of "7" is checked, while an empty one or "0" is
    // not.
    const bool grupoDigitado = informado(edtCodGrupo);
    const bool subGrupoDigitado = informado(edtSubCodGrupo);
    // Brand, section and units get the 1 as well, but CodigosCadastrados still requires a record
    // with that code for them.
    for (QLineEdit* codigo : {EdtCodMarca, edtCodGrupo, edtCodUniEnt, edtCodSec, edtSubCodGrupo, edtCodUniSai})
        if (Trim(codigo->text()).isEmpty()) {
            codigo->setText(QStringLiteral("1"));
            // Remembered because this save may yet stop, for instance at an empty name. On the
            // next click the 1 is in the field and would otherwise be taken for typed.
            if (codigo == edtCodGrupo || codigo == edtSubCodGrupo)
                grupoPadrao_.insert(codigo);
        }
    if (Trim(EdtNome->text()).isEmpty()) {
        showMessage(cadastro.msgNomeVazio);
        EdtNome->setFocus();
        return;
    }
    if (!CodigosCadastrados(grupoDigitado, subGrupoDigitado))
        return;
    if (!EditMoeda::confere({static_cast<EditMoeda*>(EdtEstMin)}))
        return;
    const bool alteracao = Tag == 1;
    Db::Query& q = dm_.Q_executa;
    QString falha;
    qint64 codigoGravado = 0;
    try {
        // With 10 loaded and 12 typed, the update adds 2. If sales have meanwhile brought the
        // stored stock down to 7, it becomes 9, not 12.
        const Money estoque = numero(QtdEstoque->text());
        // The stock is written only when the user changed it, and then as the change:
        // what other stations sold meanwhile stays.
        const bool estoqueMudou = !alteracao || !estoqueCarregado_ || *estoqueCarregado_ != estoque;
        q.close();
        if (!alteracao)
            q.setSql(kInsert);
        else if (estoqueMudou)
            q.setSql(QStringLiteral("UPDATE PRODUTO SET ") + kColunas +
                     QStringLiteral(", QUANT_ESTOQ = QUANT_ESTOQ + :QUANT_ESTOQ, ") + kColunasFim +
                     QStringLiteral(" WHERE COD_PRO = :COD"));
        else
            q.setSql(QStringLiteral("UPDATE PRODUTO SET ") + kColunas + QStringLiteral(", ") + kColunasFim +
                     QStringLiteral(" WHERE COD_PRO = :COD"));
        q.param(QStringLiteral("CODIGO_BARRA_PRO"), EdtCodBarra->text());
        q.param(QStringLiteral("TP_PRODUTO"), ComboTipo->currentText());
        q.param(QStringLiteral("TP_PRODUCAO"), ComboTipoProducao->currentText());
        q.param(QStringLiteral("ESTOQUE_MINIMO"), numero(EdtEstMin->text(), true));
        q.param(QStringLiteral("NOME_PRO"), EdtNome->text());
        q.param(QStringLiteral("DESC_CUPOM"), EdtDescCupom->text());
        q.param(QStringLiteral("COD_MARC"), StrToInt(EdtCodMarca->text()));
        q.param(QStringLiteral("COD_SEC"), StrToInt(edtCodSec->text()));
        q.param(QStringLiteral("COD_GRUP"), StrToInt(edtCodGrupo->text()));
        q.param(QStringLiteral("COD_SGRUP"), StrToInt(edtSubCodGrupo->text()));
        q.param(QStringLiteral("COD_UNI_ENT"), StrToInt(edtCodUniEnt->text()));
        q.param(QStringLiteral("COD_UNI_SAI"), StrToInt(edtCodUniSai->text()));
        q.param(QStringLiteral("PRECO_VAREJO"), numero(edtValor->text()));
        q.param(QStringLiteral("PRECO_PROMOCAO"), numero(EdtPromocao->text()));
        q.param(QStringLiteral("PRECO_PRAZO"), numero(EdtPrecoPrazo->text()));
        q.param(QStringLiteral("MARGEM_LUCRO"), numero(EdtMargem->text()));
        // The conditions mirror the choice of statement above: an update with the stock unchanged
        // has no :QUANT_ESTOQ to bind.
        if (!alteracao)
            q.param(QStringLiteral("QUANT_ESTOQ"), estoque);
        else if (estoqueMudou)
            q.param(QStringLiteral("QUANT_ESTOQ"), estoque - estoqueCarregado_.value_or(Money()));
        // A date field left blank may still hold its slashes, as in "//". With them removed
        // nothing is left, and NULL is stored. Any other text must be a real date: 31/02/2025
        // throws, and nothing is saved.
        QString digitosData = EdtDataValidade->text();
        if (digitosData.remove(u'/').trimmed().isEmpty()) {
            q.param(QStringLiteral("DATA_VALIDADE"), Db::Value::null());
        } else {
            const QDate validade = QDate::fromString(EdtDataValidade->text(), QStringLiteral("dd/MM/yyyy"));
            if (!validade.isValid())
                throw EConvertError(EdtDataValidade->displayText(), EConvertError::Tipo::Data);
            q.param(QStringLiteral("DATA_VALIDADE"), validade);
        }
        q.param(QStringLiteral("DIAS_VALIDADE_PRO"), 0);
        q.param(QStringLiteral("CONTROLA_ESTOQUE_PRO"), simNao(CheckControlaEstoque));
        q.param(QStringLiteral("ATIVO_PRO"), simNao(CheckAtivo));
        // CarregaFoto finds the photo from the barcode, through CaminhoFoto, and not from this
        // column.
        q.param(QStringLiteral("CAMINHO_FOTO_PRO"), QString());
        q.param(QStringLiteral("COMPLEMENTO"), simNao(CheckComplemento));
        if (alteracao)
            q.param(QStringLiteral("COD"), StrToInt(Edit1->text()));
        // An update that matches no row is no error to the database, so the row count has to be
        // checked. For an insert, the new product's code comes from insertId.
        const Db::ExecResult r = q.execSql();
        if (alteracao && r.affectedRows == 0)
            falha = QStringLiteral("Registro não encontrado: ele pode ter sido excluído em outra estação.");
        else
            codigoGravado = alteracao ? StrToInt(Edit1->text()) : r.insertId;
    } catch (const Db::Error& e) {
        falha = e.text();
    } catch (const EConvertError& e) {
        falha = e.text();
    }
    // Reached after success and after both caught exceptions, so the shared query is closed before
    // a message box waits for the user.
    q.close();
    // After a failure the fields, Tag and buttons stay as they are, so the user can correct the
    // entry and save again.
    if (!falha.isEmpty()) {
        showError(cadastro.linhaFalha + QStringLiteral("\n\n") + falha, kInformacao);
        return;
    }
    Botoes(QStringLiteral("G"));
    EdtDataValidade->setEnabled(false);
    Edit1->setText(QString::number(codigoGravado));
    showInformation(alteracao ? QStringLiteral("Alteração no cadastro realizado com sucesso!")
                              : QStringLiteral("Cadastro realizado com sucesso!"),
                    kInformacao);
    BtnConsultar->setEnabled(true);
    // The window then goes back to the first product of the list, which need not be the one just
    // saved.
    MostraPrimeiro();
}

// The first product of the window's own list: what the last search of any window
// left in the data module's QProd does not decide what this window shows. Only that
// product is read.
void TFrmProdutos::MostraPrimeiro() {
    // Closing first makes open read the table again, so a product just saved or changed is taken
    // into account.
    QProdutos.close();
    QProdutos.open();
    QProdutos.first();
    // An empty list passes nullptr, which dsPesquisaDataChange ignores; current is not touched
    // when there is no row.
    dsPesquisaDataChange(QProdutos.eof() ? nullptr : &QProdutos.current());
}

} // namespace Kordane
