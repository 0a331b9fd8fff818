/*
 * Reads and writes one whole number in an ini file, telling a missing value from a stored one.
 */
#include "NCaixa.h"

#include "IniFile.h"

#include <limits>

namespace Kordane {

namespace NCaixa {

namespace {
const QString kSecao = QStringLiteral("NCaixa");
const QString kChave = QStringLiteral("NumeroPC");
} // namespace

std::optional<int> lerNumeroPC(const QString& arquivo) {
    const IniFile ini(arquivo);
    const int v = ini.readInteger(kSecao, kChave, std::numeric_limits<int>::min());
    // The smallest int may be the default or a stored value. Asking again with default 0 decides:
    // a missing key now gives 0, a stored minimum comes back unchanged.
    if (v == std::numeric_limits<int>::min() && ini.readInteger(kSecao, kChave, 0) == 0)
        return std::nullopt;
    return v;
}

bool gravaNumeroPC(const QString& arquivo, int numero, QString* erro) {
    return IniFile(arquivo).writeInteger(kSecao, kChave, numero, erro);
}

} // namespace NCaixa

} // namespace Kordane
