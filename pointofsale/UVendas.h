#pragma once

#include "CentsEdit.h"
#include "DbQuery.h"
#include "DbTableModel.h"
#include "SaleCart.h"
#include "SaleClosingTotals.h"

#include <QMainWindow>
#include <QPixmap>

#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimer;
class ScanGuard;

namespace Pellion {

class TDmDados;
class TRectangle;

// The point of sale's sales screen, its main window: the sale with its number, the
// entry of items by barcode with the stock tests, the cart, the cancelling of a sale
// and the way out of the program.
class TFrmVendas : public QMainWindow {
    Q_OBJECT
public:
    enum class Criacao {
        ComLogin, // the program's way: the login (and the till check) runs first
        SemLogin, // the bare window, for windows that write into it
    };

    // Creating the window shows the login modally; the program may end there (see
    // programaEncerrado()), since the sales screen is never used without a
    // logged-in user with an open till of the day.
    explicit TFrmVendas(TDmDados& dm, Criacao criacao = Criacao::ComLogin, QWidget* parent = nullptr);

    TDmDados& dm() const { return *dm_; }

    // True when the login, the till check or the exit rule ended the program; it then
    // ends with codigoSaida().
    bool programaEncerrado() const { return encerrado_; }
    int codigoSaida() const { return codigoSaida_; }

    // Header.
    QLabel* Label1 = nullptr;           // "Atendente: " and the user's name
    QLabel* lbCaixa = nullptr;          // "CAIXA: 001"
    QLabel* lbTitulo = nullptr;         // the shop's trade name
    QPushButton* Button1 = nullptr;     // "X": the exit rule
    QPushButton* Button2 = nullptr;     // "-": minimises the window
    QLineEdit* SpCod_Usuario = nullptr; // hidden: COD_USU of the logged-in user
    QSpinBox* Spin = nullptr;           // hidden: the user's seller code

    // The product of the entry, its photo, and the entry fields.
    TRectangle* rectItemNome = nullptr;
    QLabel* lbPRODUTO = nullptr;
    TRectangle* rectLogo = nullptr;
    QLabel* ImgLogo = nullptr;
    QLabel* Label3 = nullptr;
    TRectangle* rectCodB = nullptr;
    QLineEdit* mskCodigo = nullptr;
    QLabel* Label4 = nullptr;
    TRectangle* rectQtd = nullptr;
    QLineEdit* mskQuantidade = nullptr;
    QLabel* Label5 = nullptr;
    TRectangle* rectVlUni = nullptr;
    QLineEdit* edtValorUni = nullptr;
    QLabel* Label6 = nullptr;
    TRectangle* rectTotalItem = nullptr;
    QLineEdit* edtTotalItem = nullptr;

    // Sale total, status text, cart, and the pick grid of a barcode shared by several
    // products.
    TRectangle* Rectangle7 = nullptr;
    QLineEdit* EdtTotal = nullptr;
    TRectangle* Rectangle6 = nullptr;
    QLabel* lbAvisos = nullptr;
    TRectangle* Rectangle5 = nullptr;
    QTableView* grdVendas = nullptr;
    QTableView* grdProduto = nullptr;
    QCheckBox* CB = nullptr; // reader mode

    QPushButton* SpeedButton5 = nullptr; // "F2 - NOVA VENDA"
    QPushButton* SpeedButton3 = nullptr; // "F4 - FINALIZA VENDA"
    QPushButton* SpeedButton4 = nullptr; // "F5 - CANCELA VENDA"
    QPushButton* SpeedButton6 = nullptr; // "F7 - FEC. CAIXA"
    QPushButton* SpeedButton1 = nullptr; // never shown: opens a sale
    QPushButton* SpeedButton2 = nullptr; // never shown: shows or hides the closing panel

    QLineEdit* spCodVenda = nullptr; // hidden: COD_VENDAS of the open (or last) sale

    // The closing panel, hidden until a sale is being closed: customer, payment
    // method, discount, amount received and change.
    TRectangle* PNL_Fechamento = nullptr;
    QLabel* Label20 = nullptr;          // "   Finalizar Venda"
    QLineEdit* EDT_Cliente = nullptr;   // the customer's code as typed
    QLabel* lbCliente = nullptr;        // the customer's name
    QLineEdit* EDT_CondPagto = nullptr; // the payment method's code as typed
    QLabel* Lbfp = nullptr;             // the method's description
    CentsEdit* EdtDesconto = nullptr;   // the discount, typed as cents
    QLineEdit* edtSubToltal = nullptr;  // the total before the discount
    QLineEdit* edtTotalCom = nullptr;   // the total after the discount
    CentsEdit* edtRecebido = nullptr;   // the amount received, typed as cents
    QDateEdit* DateRecebimento = nullptr;       // the receive date of codes 2, 3 and 4
    QPushButton* BtnDateRecebimento = nullptr;  // "OK": finishes a dated sale
    TRectangle* Rectangle9 = nullptr;   // the change row
    QLabel* Label19 = nullptr;          // "Troco"
    QLineEdit* edtTroco = nullptr;
    QLineEdit* edtAdicional = nullptr;  // never shown: the method's surcharge
    QLineEdit* EdtLimitCli = nullptr;   // never shown: the customer's available credit

    // The customer and the payment method of the sale, read at each change of their codes.
    Db::Query Q_Clientes;
    Db::Query Q_FPGTO;

    // Hidden: the text of the last receipt built.
    QPlainTextEdit* Memo2 = nullptr;

    // A sale is open: its number is claimed and its row is in vendas.
    bool VendaAberta = false;
    // The open sale's items, kept here until the sale is finished.
    SaleCart cdsitensVendas;
    // The active products with the barcode being entered; its current row is the
    // product of the entry. A pick in grdProduto filters it to the picked product.
    Db::Query QProd_CodBarra;
    // The product look-up's list; it stays open on the last search.
    Db::Query QProd;

    // The file shown in ImgLogo (a product photo or the logo); empty when none could
    // be loaded.
    const QString& imagemMostrada() const { return imagemMostrada_; }

    void FormShow();
    void SpeedButton1Click(); // opens a sale
    void SpeedButton2Click(); // shows or hides the closing panel
    void SpeedButton4Click(); // cancels the open sale
    // The closing panel.
    void EDT_ClienteChangeTracking();
    void EDT_ClienteExit();
    void EDT_CondPagtoChangeTracking();
    void EDT_CondPagtoExit();
    void EdtDescontoEnter();
    void EdtDescontoKeyUp();
    void EdtDescontoChangeTracking();
    void EdtDescontoExit();
    void edtRecebidoKeyUp();
    void edtRecebidoChangeTracking();
    void edtRecebidoKeyDown();  // Enter: finishes a sale paid at once
    void BtnDateRecebimentoClick(); // "OK" or Enter in the date box: finishes a dated sale
    void edtTotalComExit();
    // Stores the open sale (its row, its lines, the stock and the customer's credit)
    // with the change given; false, after the error is shown, when nothing was stored.
    bool FinnalizaVenda(qint64 numero, Money troco);
    // After a finish that failed: true (after saying so) when the sale was stored all
    // the same; false (after showing the error) when it is still open.
    bool vendaGravadaApesarDe(qint64 numero, const QString& erro);
    // The customer look-up and the payment-method list (F3 in their fields).
    void abreConsultaCliente();
    void abreConsultaPagamentos();
    void Button1Click();      // the exit rule
    void mskCodigoChangeTracking();
    void mskCodigoKeyDown();
    void mskQuantidadeKeyDown();
    void mskQuantidadeChange();
    // The most one line sells: a quantity above it is refused.
    static Money quantidadeMaxima() { return Money::fromInt(99999); }
    void edtValorUniExit();
    void edtTotalItemExit();
    void AddItemVenda();
    void grdVendasClick(int linha);
    bool grdVendasKeyDown(); // F6; true when the key was consumed
    void grdProdutoDblClick();
    void dsProdutosDataChange();
    // The product look-up (F3 in the barcode field).
    void abreConsultaProduto();
    // The rows of the layout by width; shown: applied by FormShow (else after F2).
    void aplicaLayout(bool aoMostrar);

signals:
    // The exit rule ended the program with this code.
    void programaTerminou(int codigo);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaControles();
    void FormCreate(Criacao criacao);
    void posiciona();
    // Fonts that shrink so that a long name or a large total stays whole.
    static int tamanhoQueCabe(const QWidget* controle, const QString& texto, int maximo, int folga);
    void ajustaFonte(QLabel* rotulo, int maximo);
    void ajustaTotal();
    void mostraProduto(const QString& nome);
    void pintaEntradas(bool venda);
    // The item being entered: its fields show these values, the cart takes them.
    void mostraQuantidade(Money quantidade);
    void mostraPreco(Money preco);
    void mostraTotalItem(Money total);
    // The quantity as typed in its field.
    Money quantidade() const;
    Money precoDoProduto() const;
    // Opens QProd_CodBarra on a barcode; false, after the error is shown, when the
    // database could not answer.
    bool abreProdutos(const QString& codigoBarra);
    void formataPreco();
    void mostraGradeProduto();
    void escondeGradeProduto();
    void mostraImagem(const QString& arquivo);
    void carregaLogo();
    void ajustaImagem();
    void escondeFechamento();
    void criaFechamento(QWidget* central);
    // The totals of the panel from the cart, the method and the discount.
    void mostraTotais();
    void mostraDataRecebimento(bool visivel);
    void mostraTroco(bool visivel);
    // The found customer or method, or nothing (no code, or no row behind it).
    const Db::Row* cliente() const;
    const Db::Row* formaPagamento() const;
    std::optional<qint64> codigoPagamento() const;
    Money creditoDisponivel() const;
    // Checks common to both ways of finishing; false (after the message) stops it.
    bool podeFinalizar();
    // After the sale is stored: the print question, the receipt, and the screen back
    // to no sale.
    void concluiVenda();
    void imprimeCupom();
    void limpaTela(bool zeraDesconto);
    // Puts the focus back in a field whose exit was refused, without that counting
    // as leaving the field the focus had gone to.
    void devolveFoco(QWidget* campo);
    // Runs the exit rules of a field once the focus change is over (once, however it
    // was left).
    void aoSairDoCampo(QObject* campo);
    void teclaEsc();
    void terminaPrograma(int codigo);

    TDmDados* dm_;
    SaleCartModel* modeloVendas_ = nullptr;
    Db::TableModel* modeloProduto_ = nullptr;
    // What the scanner typed: a code in the quantity is no quantity, and each scan
    // stands alone in the barcode field.
    ScanGuard* leitorQuantidade_ = nullptr;
    ScanGuard* leitorCodigo_ = nullptr;
    // A code read into the quantity field: refused, the quantity as it was.
    void recusaLeituraNaQuantidade();
    // The pick grid waits until the scanner has sent the whole barcode.
    QTimer* tmrGradeProduto_ = nullptr;
    QString textoGradeProduto_;
    QPixmap imagem_;
    QString imagemMostrada_;
    SaleClosingTotals fechamento_;
    // The item entry's quantity (as committed), the product's price and the line total.
    Money quantidadeItem_ = Money::fromInt(1);
    Money precoItem_;
    Money totalItem_;
    bool devolvendoFoco_ = false;
    // Fields whose exit rules are waiting for the focus change to end.
    QList<QObject*> saidasPendentes_;
    bool encerrado_ = false;
    int codigoSaida_ = 0;
};

} // namespace Pellion
