#pragma once

#include "ComFormShow.h"

#include "DbQuery.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace Kordane {

class TDmDados;

// "Configuração": the settings of this station of the back office. The receipt's
// layout and printer ([Cupom] of Cofiguracao.ini), the cash-desk number (NCaixa.ini),
// the receipt paper width (row 1 of impressora), the system's default printer and the
// shop logo of the main window. Every opening reads the files and the table again.
class TForm_Configuracao : public ComFormShow<QDialog> {
    Q_OBJECT
public:
    // `atualizaLogo` shows images/logo.jpg again on the main window.
    TForm_Configuracao(TDmDados& dm, std::function<void()> atualizaLogo, QWidget* parent = nullptr);

    // The values a paper width gives the layout fields.
    struct Preset {
        int Fonte, EspacoLinha, MargemSuperior, MargemEsquerda, LarguraCupom, colunas;
    };
    static Preset PresetDe(int indice); // 0 "CUPOM 80mm", 1 "CUPOM 58mm"
    // The printer models of the model list, in their order.
    static const QStringList kModelos;

    void FormShow();
    void ComboBox3Change(); // the chosen paper width's preset into the fields
    void BitBtn1Click();    // "SALVAR"
    void SpeedButton3Click(); // "Selecionar Impressora"
    void SpeedButton2Click(); // "ALTERAR A IMAGEM DA TELA MENU"

    // The picture file chosen in the open dialog; empty when cancelled. Tests put
    // their own.
    std::function<QString(QWidget*)> EscolheImagem;
    // Shows the print dialog and gives the name of the printer it then holds
    // (cancelling keeps the current default). Tests put their own.
    std::function<QString(QWidget*)> EscolheImpressora;

    QLabel* Label1 = nullptr;          // "CONFIGURAÇÃO"
    QGroupBox* Panel1 = nullptr;       // "CONFIGURAR CUPOM"
    QLineEdit* Edit2 = nullptr;        // "Tamanho da Letra:"
    QLineEdit* Edit3 = nullptr;        // "Espaço Entre Linhas:"
    QLineEdit* Edit4 = nullptr;        // "Margem Superior:"
    QLineEdit* Edit5 = nullptr;        // "Margem Esquerda:"
    QLineEdit* Edit6 = nullptr;        // "Largura do Cupom:"
    QComboBox* ComboBox1 = nullptr;    // "Tipo de Cupom:"
    QComboBox* ComboBox2 = nullptr;    // "Número do Caixa:"
    QComboBox* ComboBox3 = nullptr;    // "Tamanho da Impressão"
    QComboBox* cbxPorta = nullptr;     // "Porta/Driver Impressora"
    QSpinBox* seColunas = nullptr;     // "N° Colunas"
    QSpinBox* seLinhas = nullptr;      // "Saltar Linhas"
    QComboBox* cbxModelo = nullptr;    // "Modelo Impressora"
    QPushButton* SpeedButton3 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QLabel* Image1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool Grava();
    void CopiaLogo();

    TDmDados& dm_;
    std::function<void()> atualizaLogo_;
    Db::Query qryImpressora; // the window's own query for the paper width's update
    QString imagem_;         // the picture chosen (a JPEG), to become the logo
};

} // namespace Kordane
