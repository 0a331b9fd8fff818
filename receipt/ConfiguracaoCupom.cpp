/*
 * Reads and writes the receipt settings of one ini file, keeping "no value" apart from 0 in both
 * directions. Reading turns an unusable key into none, and writing passes over none, so reading
 * and saving again does not add keys that were missing.
 */
#include "ConfiguracaoCupom.h"

#include "IniFile.h"

#include <limits>

namespace {

const QString kSecao = QStringLiteral("Cupom");

// Read as the settings file's integer reads do; none when missing or no number.
std::optional<int> inteiro(const IniFile& ini, const char* chave) {
    const QString k = QString::fromLatin1(chave);
    // Two reads with different defaults tell a missing value from a real one. A missing key gives
    // the minimum, then 0, and so none; a stored minimum gives itself both times and is returned;
    // a stored 0 already differs at the first read.
    const int v = ini.readInteger(kSecao, k, std::numeric_limits<int>::min());
    if (v == std::numeric_limits<int>::min() && ini.readInteger(kSecao, k, 0) == 0)
        return std::nullopt;
    return v;
}

} // namespace

ConfiguracaoCupom ConfiguracaoCupom::ler(const QString& arquivo) {
    const IniFile ini(arquivo);
    ConfiguracaoCupom c;
    c.Fonte = inteiro(ini, "Fonte");
    c.EspacoLinha = inteiro(ini, "EspacoLinha");
    c.MargemSuperior = inteiro(ini, "MargemSuperior");
    c.MargemEsquerda = inteiro(ini, "MargemEsquerda");
    c.LarguraCupom = inteiro(ini, "LarguraCupom");
    c.TipoCupo = inteiro(ini, "TipoCupo");
    c.ClienteCupom = inteiro(ini, "ClienteCupom");
    // An empty port that is present in the file stays different from a missing one.
    if (ini.valueExists(kSecao, QStringLiteral("porta")))
        c.porta = ini.readString(kSecao, QStringLiteral("porta"));
    c.colunas = inteiro(ini, "colunas");
    c.SaltarLinha = inteiro(ini, "SaltarLinha");
    c.Modelo = inteiro(ini, "Modelo");
    return c;
}

bool ConfiguracaoCupom::grava(const QString& arquivo, QString* erro) const {
    const IniFile ini(arquivo);
    bool ok = true;
    auto numero = [&](const char* chave, const std::optional<int>& v) {
        // After the first failure nothing more is written, so `erro` keeps its reason; keys
        // written before it stay written.
        if (ok && v)
            ok = ini.writeInteger(kSecao, QString::fromLatin1(chave), *v, erro);
    };
    numero("Fonte", Fonte);
    numero("EspacoLinha", EspacoLinha);
    numero("MargemSuperior", MargemSuperior);
    numero("MargemEsquerda", MargemEsquerda);
    numero("LarguraCupom", LarguraCupom);
    numero("TipoCupo", TipoCupo);
    numero("ClienteCupom", ClienteCupom);
    if (ok && porta)
        ok = ini.writeString(kSecao, QStringLiteral("porta"), *porta, erro);
    numero("colunas", colunas);
    numero("SaltarLinha", SaltarLinha);
    numero("Modelo", Modelo);
    return ok;
}
