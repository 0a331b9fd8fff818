/*
 * Loads and saves the receipt settings held in one INI section, and creates the settings file when
 * there is none. A setting stays empty when its key is missing, and saving skips empty settings,
 * so a load followed by a save adds no keys. The installer starts from the preset for a paper
 * width and saves it through the same writer.
 */
#include "ConfiguracaoCupom.h"

#include "IniFile.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

namespace {

const QString kSecao = QStringLiteral("Cupom");

// Read as the settings file's integer reads do; none when missing or no number.
std::optional<int> inteiro(const IniFile& ini, const char* chave) {
    const QString k = QString::fromLatin1(chave);
    // The smallest int marks "no value". A second read with default 0 tells the cases apart: a
    // missing key gives 0 there, while a stored smallest int comes back unchanged and is kept.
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
        // After the first failure the remaining writes are skipped, so erro keeps that failure's
        // message; keys written before it stay in the file.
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

ConfiguracaoCupom ConfiguracaoCupom::predefinida(int larguraPapelMm) {
    ConfiguracaoCupom c;
    // Only exactly 58 selects the narrow values; any other width, such as 57 or 80, gets the wide
    // ones.
    const bool estreito = larguraPapelMm == 58;
    c.Fonte = estreito ? 7 : 8;
    c.EspacoLinha = 0;
    c.MargemSuperior = 10;
    c.MargemEsquerda = 5;
    c.LarguraCupom = estreito ? 200 : 450;
    c.colunas = estreito ? 29 : 45;
    return c;
}

bool InstalaConfiguracaoCupomDoPdv(const QString& arquivo, QString* erro) {
    const QFileInfo info(arquivo);
    // exists() follows links and is false for a dangling one, so isSymLink() is needed to leave
    // such a link alone.
    if (info.exists() || info.isSymLink())
        return true;
    ConfiguracaoCupom c = ConfiguracaoCupom::predefinida(80);
    c.TipoCupo = ConfiguracaoCupom::kTipoCupoPadrao;
    // Written beside it and then given its name, which fails rather than replace a
    // file made meanwhile: the file is whole or absent.
    const QString novo = arquivo + QStringLiteral(".novo");
    // A leftover from an interrupted run would otherwise keep its old keys, since grava only sets
    // keys.
    QFile::remove(novo);
    if (!c.grava(novo, erro)) {
        QFile::remove(novo);
        return false;
    }
    if (!QFile::rename(novo, arquivo)) {
        QFile::remove(novo);
        // The rename also fails when another process has just created the file; that counts as
        // success and its content stays.
        if (QFileInfo::exists(arquivo))
            return true;
        if (erro)
            *erro = QStringLiteral("Não foi possível criar %1.").arg(arquivo);
        return false;
    }
    return true;
}
