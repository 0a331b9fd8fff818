#pragma once

#include <QString>
#include <optional>

// Section [Cupom] of a Cofiguracao.ini: the receipt's layout and printer. The back
// office's settings window writes it; the receipts of both programs and the closing
// history read it (each program from its own file). A key that is missing, or not a
// whole number where one is expected, reads as none: each reader applies its own
// default, as the original's reads did.
struct ConfiguracaoCupom {
    std::optional<int> Fonte;          // font size (points) of printed receipts
    std::optional<int> EspacoLinha;    // extra space between lines drawn on the printer
    std::optional<int> MargemSuperior; // top margin drawn on the printer
    std::optional<int> MargemEsquerda; // left margin drawn on the printer
    std::optional<int> LarguraCupom;   // width in pixels of the receipt shown on screen
    std::optional<int> TipoCupo;       // 1 drawn on the printer, 2 text to the printer, else none
    std::optional<int> ClienteCupom;   // always written as 0
    std::optional<QString> porta;      // the receipt printer's port or driver
    std::optional<int> colunas;        // characters per receipt line
    std::optional<int> SaltarLinha;    // lines to skip
    std::optional<int> Modelo;         // position in the printer model list (-1 none)

    static ConfiguracaoCupom ler(const QString& arquivo);
    // Writes every key that has a value; the file's other lines are kept. False, with
    // the reason in `erro`, when the file could not be written.
    bool grava(const QString& arquivo, QString* erro = nullptr) const;

    // The columns of a line: `colunas` when it is 1 or more, else the caller's default.
    int colunasOu(int padrao) const { return colunas && *colunas >= 1 ? *colunas : padrao; }

    // The layout a paper width gives ("CUPOM 80mm", "CUPOM 58mm" of the settings
    // window): Fonte, EspacoLinha, MargemSuperior, MargemEsquerda, LarguraCupom and
    // colunas. Any width but 58 is the 80 mm paper.
    static ConfiguracaoCupom predefinida(int larguraPapelMm);
    // The output mode an installation comes with: the receipt sent as text to the
    // default print queue.
    static constexpr int kTipoCupoPadrao = 2;
};

// The point of sale's receipt settings come with its installation: when the file is
// missing, it is made with the 80 mm layout and the receipt sent as text
// (TipoCupo 2) to the default print queue. A file already there is never touched.
// False, with the reason in `erro`, when the file could not be made.
bool InstalaConfiguracaoCupomDoPdv(const QString& arquivo, QString* erro = nullptr);
