#pragma once

#include <QMainWindow>
#include <QString>
#include <initializer_list>
#include <vector>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QStatusBar;
class QThread;
class QToolButton;
class QWidget;

namespace Kordane {

class ImagemAjustada;
class LabelClicavel;
class TDmDados;

// The back office's main window: menu, toolbar, function keys, the stock monitor,
// the status bar, the start of the point of sale, the exit with the daily backup and
// the hidden support panel. Every other window of the back office opens from here.
class TFrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmPrincipal(TDmDados& dm, QWidget* parent = nullptr);
    ~TFrmPrincipal() override;

    // The window's creation: the service check again, the three counters, the login,
    // then the status bar and the style. False when the login was closed without a
    // logged-in user: the program ends and the window is never shown.
    bool FormCreate();

    // COD_USU of the logged-in user, set once by the login.
    int SpCod_Usuario = 0;

    // The stock monitor's counters, counted at once on the window (a click on a
    // counter runs its own again).
    void AbaixodoEstoque();
    void Vencendo();
    void Vencidos();
    // The three counters counted away from the window thread, as the start does: each
    // label fills in when its count is known, and nothing waits for them.
    void ContaContadores();
    // Waits for the counts under way to end (what they find still arrives as events).
    void AguardaContagens();

    static int ServiceGetStatus(const QString& machine, const QString& service);
    static bool ServiceRunning(const QString& machine, const QString& service);

    // Handlers used by the menu, the toolbar and the keys.
    void btn3Click();      // start of the point of sale (F9)
    void btn5Click();      // "Sair - [ESC]": exit with the daily backup
    void Sair1Click();     // menu "&Sair": exit at once
    void Suporte1Click();  // menu "Suporte": the support panel
    void ConectarviaRede1Click();
    void Empresa1Click();       // Cadastros > "&Empresa"
    void Backupdedados1Click(); // Ajuda > "Backup de dados"
    void Atualizar1Click();     // Ajuda > "Atualizar"
    void Marcas1Click();   // Cadastros > Produto > "Marcas"
    void Produto2Click();  // Cadastros > Produto > "&Produto", btn4 and F4
    void SecaoGrupoSubGrupo1Click(); // Cadastros > Produto > "&Seção/Grupo/SubGrupo"
    void UnidadedeMedida1Click();    // Cadastros > Produto > "&Unidade de Medida"
    void Classificacao1Click();  // Cadastros > Cliente > "C&lassificação"
    void Cliente1Click();      // Cadastros > Cliente > "&Cliente", SpeedButton1 and F2
    void Vendedor1Click();     // Cadastros > "&Vendedor"
    void Usuarios1Click();     // Cadastros > "Usuários"
    void Fornecedor1Click();         // Cadastros > "&Fornecedor", btn1 and F3
    void EntradasnoEstoque1Click();  // Controle de Estoque > "&Entradas no Estoque", SpeedButton2 and F5
    void FormasdePagamentos1Click();   // Cadastros > "&Formas de Pagamentos"
    void AdministradorasCartao1Click(); // Cadastros > "&Administradoras Cartão" (hidden)
    void OutrasSaidas1Click();         // Controle de Estoque > "&Outras Saídas", btn2 and F6
    // Relatórios > Cadastro: the registration lists; Relatórios > Movimento: goods in and out.
    void RelCliente1Click();
    void RelFornecedor1Click();
    void RelVendedor1Click();
    void RelProduto1Click();
    void RelClassificacao1Click();
    void RelSecaoGrupo1Click();
    void RelMarcas1Click();
    void RelEntradas1Click();
    void RelOutrasSaidas1Click();
    void Despesas1Click();       // Cadastros > "Despesas"
    void Sangrias1Click();       // Cadastros > "Sangrias": the withdrawal
    void Sangrias2Click();       // Relatórios > "Sangrias": the withdrawal list
    void FecharCaixa1Click();          // Controle de Estoque > "Fechar Caixa"
    void HistricoFechamentos1Click();  // Controle de Estoque > "Histórico Fechamentos"
    void SpeedButton3Click();          // "Configuração - [F7]" and F7
    // Shows images/logo.jpg as the background picture, when it can be read.
    void CarregaLogo();
    void ControledeCrediario1Click();  // Controle de Estoque > "Controle de Crediário"
    void Historicodevendas1Click();    // Controle de Estoque > "Histórico de vendas"
    void Vendas1Click();               // Relatórios > Movimento > "&Vendas"
    void Label2Click();
    void Label4Click();
    void Label6Click();
    void InventariodeEstoque1Click(); // Relatórios > Movimento > Estoque > "&Inventário de Estoque"
    void AbaixodoMinimo1Click();      // Relatórios > Movimento > Estoque > "&Abaixo do Mínimo"
    void ComissaoVendedor1Click();    // Relatórios > Movimento > "Comissão Vendedor"
    void Etiquetas1Click();           // Relatórios > "&Etiquetas"
    void Lucros1Click();              // Relatórios > "Lucros"

    // The program has been told to end (the event loop is asked to stop).
    bool encerrado() const { return encerrado_; }

    QMenuBar* Menu = nullptr;
    QWidget* Panel1 = nullptr;
    QWidget* Pprincipal = nullptr;
    ImagemAjustada* Image2 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    LabelClicavel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    LabelClicavel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    LabelClicavel* Label6 = nullptr;
    QStatusBar* SB = nullptr;
    QLabel* SBPanels[6] = {};
    QFrame* Panel5 = nullptr;
    QLineEdit* Edit16 = nullptr;

    QToolButton* btn4 = nullptr;
    QToolButton* btn1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* btn2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* btn5 = nullptr;
    QToolButton* btn3 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Opens the support console once the access code has been typed.
    virtual void AbreSuporte();

private:
    void MontaMenu();
    void MontaBarraDeBotoes();
    void MontaMonitor();
    void MontaBarraDeStatus();
    void MontaPainelSuporte();
    void FormShow();
    void Edit16Change(const QString& text);
    void FechaPainelSuporte();
    void RetomaTeclado();
    bool ExecutaLogin();
    void PreencheBarraDeStatus();
    bool ConfirmaSaida();
    void BackupDiario();
    void Encerra();
    void PararLaco();
    void ContaVencimentos(LabelClicavel* label, bool vencidos);
    void AbreConsultaEstoque(bool abaixoDoMinimo);
    void AbreVencimentos();
    enum class Contador { AbaixoDoMinimo, Vencendo, Vencidos };
    void ContaEmSegundoPlano(std::initializer_list<Contador> quais);
    void MostraContagem(Contador contador, int geracao, int quantos);
    static void MarcaVencidos(LabelClicavel* label);

    TDmDados& dm_;
    bool primeiraExibicao_ = true;
    bool encerrando_ = false;
    bool encerrado_ = false;
    int geracao_[3] = {}; // per counter: how many times the window counted it itself
    std::vector<QThread*> contagens_;
};

// The one main window, while it exists.
extern TFrmPrincipal* FrmPrincipal;

} // namespace Kordane
