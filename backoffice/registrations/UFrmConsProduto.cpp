/*
 * Describes the product search as data for the base class, which builds the window, the statement
 * and the deliveries to the opener from it. The constructor restores the window's place from
 * Kordane.ini and done() writes it back when the dialog ends, so both have to use the same section
 * and key names. FormShow may run the data module's QProd again before the base takes over. That
 * query belongs to the data module, so its statement and rows outlast the window.
 */
#include "UFrmConsProduto.h"

#include "IniFile.h"
#include "Paths.h"
#include "Udm.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace Kordane {

namespace {

// The form-placement store: the window's place and state, under its class name.
IniFile posicoes() { return IniFile(Paths::installDir() + QStringLiteral("/Kordane.ini")); }
// Read by the constructor and written by done(); under another name the saved places are no longer
// found and the window opens at the base's size.
const QString kSecao = QStringLiteral("TFrmConsProduto");

} // namespace

// The lambda runs once, on the first call, and later calls return the same object, so nothing that
// differs between two windows can be kept in it.
const DescricaoConsulta& TFrmConsProduto::Descricao() {
    static const DescricaoConsulta descricao = [] {
        DescricaoConsulta d;
        d.nome = QStringLiteral("FrmConsProduto");
        d.titulo = QStringLiteral("Consulta de Produtos");
        d.sqlBase = TDmDados::kQProd;
        const QString cod = QStringLiteral("P.COD_PRO"), nome = QStringLiteral("P.NOME_PRO"),
                      barra = QStringLiteral("P.CODIGO_BARRA_PRO");
        // The position in this list is the combo's index and the mode number that MontaConsulta
        // receives. With the text 12, CÓDIGO asks for P.COD_PRO = 12; with no text it sets no
        // condition and sorts by code and name.
        d.modos = {
            {QStringLiteral("CÓDIGO"), Comparacao::Codigo, cod, {}, {cod, nome}, false, {}, {}},
            {QStringLiteral("NOME"), Comparacao::ComecaCom, nome, {nome}, {}, false, {}, {}},
            {QStringLiteral("COD.BARRA"), Comparacao::Igual, barra, {nome}, {barra, nome}, true, {}, {}},
            {QStringLiteral("PALAVRA CHAVE"), Comparacao::Contem, nome, {nome}, {}, false, {}, {}},
        };
        // Counts from 0 in the list above, so 1 is NOME; moving a mode changes which one the
        // window opens on.
        d.modoInicial = 1;
        d.focoNoTextoAoMostrar = true; // what the user types is the search's text
        // Used when the mode number falls outside the list: no text condition, sorted by code.
        d.semModo = {QString(), Comparacao::Nenhuma, QString(), {cod}, {}, false, {}, {}};
        // These names turn on the index path of MontaConsulta for NOME and PALAVRA CHAVE, whose
        // single sort key is the column they search. The sort direction chooses between the two
        // indexes.
        d.tabelaDoNome = QStringLiteral("PRODUTO P");
        d.indiceNome = QStringLiteral("idx_produto_nome");
        d.indiceNomeDecrescente = QStringLiteral("idx_produto_nome_desc");
        d.colunaAtivo = QStringLiteral("P.ATIVO_PRO");
        d.direcao = true;
        using F = Db::DisplayFormat;
        const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
        d.colunas = {{QStringLiteral("COD_PRO"), QStringLiteral("CÓD.")},
                     {QStringLiteral("CODIGO_BARRA_PRO"), QStringLiteral("COD.BARRA")},
                     {QStringLiteral("NOME_PRO"), QStringLiteral("DESCRIÇÃO")},
                     {QStringLiteral("PRECO_VAREJO"), QStringLiteral("PREÇO"), F::Money, direita},
                     {QStringLiteral("PRECO_PROMOCAO"), QStringLiteral("PROMOÇÃO"), F::Money, direita},
                     {QStringLiteral("PRECO_PRAZO"), QStringLiteral("PREÇO CUSTO"), F::Money, direita},
                     {QStringLiteral("QUANT_ESTOQ"), QStringLiteral("QTD"), F::Quantity, direita},
                     {QStringLiteral("validade"), QStringLiteral("VALIDADE")},
                     {QStringLiteral("NOME_SEC"), QStringLiteral("SEÇÃO")},
                     {QStringLiteral("DESCRICAO"), QStringLiteral("GRUPO")}};
        d.nomeBotao = QStringLiteral("BtnOk");
        d.pesquisaNoEnter = true;
        // A failed search empties the grid without a message, and BtnOKClick then goes on as after
        // a success.
        d.falhaSilenciosa = true;
        // Produtos follows both row changes and the pick. Entradas receives named values at both
        // moments, with PRECO_PRAZO filling the unit value and the total alike. OutrasSaidas
        // follows row changes only, so a double-click sends it nothing further. Composicao has no
        // rule, and Entrega makes no call for it.
        d.chamadores = {
            acompanhaLinha(Produtos, Quando::Ambos),
            recebeCampos(Entradas,
                         {{QStringLiteral("CODIGO_BARRA_PRO"), QStringLiteral("EdtCodProBarras")},
                          {QStringLiteral("PRECO_PRAZO"), QStringLiteral("EdtValorUnit")},
                          {QStringLiteral("PRECO_PRAZO"), QStringLiteral("EdtTotalProd")}},
                         Quando::Ambos),
            acompanhaLinha(OutrasSaidas, Quando::ACadaLinha),
        };
        return d;
    }();
    return descricao;
}

TFrmConsProduto::TFrmConsProduto(TDmDados& dm, QWidget* parent) : TFrmConsulta(Descricao(), dm, &dm.QProd, parent) {
    const IniFile ini = posicoes();
    const int largura = ini.readInteger(kSecao, QStringLiteral("Width"), 0);
    const int altura = ini.readInteger(kSecao, QStringLiteral("Height"), 0);
    // Both sizes read as 0 until a place has been saved; the base's size and position then stand.
    if (largura > 0 && altura > 0) {
        // A place remembered on a larger screen is brought within this one, the
        // title bar included.
        QRect lugar(ini.readInteger(kSecao, QStringLiteral("Left"), x()), ini.readInteger(kSecao, QStringLiteral("Top"), y()),
                    largura, altura);
        if (const QScreen* tela = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen()) {
            const QRect area = tela->availableGeometry();
            constexpr int kMoldura = 32;
            // On a 1280 by 720 area a saved 1500 by 800 becomes 1280 by 688, and both its offsets
            // are then clamped to the area's corner. A larger minimumSizeHint wins over the
            // screen.
            lugar.setSize(lugar.size().boundedTo(area.size() - QSize(0, kMoldura)).expandedTo(minimumSizeHint()));
            // The inner max keeps the upper bound from dropping below the lower one when the
            // window is wider than the area; std::clamp is undefined for crossed bounds.
            lugar.moveLeft(std::clamp(lugar.left(), area.left(), std::max(area.left(), area.right() + 1 - lugar.width())));
            lugar.moveTop(std::clamp(lugar.top(), area.top(),
                                     std::max(area.top(), area.bottom() + 1 - kMoldura - lugar.height())));
        }
        resize(lugar.size());
        move(lugar.topLeft());
    }
    // 2 is what done() writes for a maximized window. The normal size and position are applied
    // first, so that leaving the maximized state has a place to return to.
    if (ini.readInteger(kSecao, QStringLiteral("State"), 0) == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// Callers 1 and 2 have just cleared or set up QProd: it opens again with the
// statement it holds. The others see it as it stands.
void TFrmConsProduto::FormShow() {
    // A database error ends here, so the base's part of the showing runs either way.
    if (Tag == Entradas || Tag == OutrasSaidas) {
        try {
            dm_.QProd.close();
            dm_.QProd.open();
        } catch (const Db::Error&) {
            dm_.QProd.close(); // as every failure of this search: no message, an empty grid
        }
    }
    TFrmConsulta::FormShow();
}

// QDialog comes through here for accept(), reject() and the close box, so the place is saved
// whichever way the window ends.
void TFrmConsProduto::done(int result) {
    const IniFile ini = posicoes();
    const bool maximizada = isMaximized();
    ini.writeInteger(kSecao, QStringLiteral("State"), maximizada ? 2 : 0);
    // A maximized window's measures are those of the screen; skipping them leaves the last normal
    // place in the file.
    if (!maximizada) {
        ini.writeInteger(kSecao, QStringLiteral("Left"), x());
        ini.writeInteger(kSecao, QStringLiteral("Top"), y());
        ini.writeInteger(kSecao, QStringLiteral("Width"), width());
        ini.writeInteger(kSecao, QStringLiteral("Height"), height());
    }
    TFrmConsulta::done(result);
}

} // namespace Kordane
