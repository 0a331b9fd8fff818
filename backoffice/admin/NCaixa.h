#pragma once

#include <QString>
#include <optional>

namespace Kordane {

// C:\TavoryOrvia\NCaixa.ini, section [NCaixa], key NumeroPC: the station's cash-desk
// number (1 to 5), kept by the settings window.
namespace NCaixa {

// The stored number; none when the file or the key is missing or is no whole number.
std::optional<int> lerNumeroPC(const QString& arquivo);
// False, with the reason in `erro`, when the file could not be written.
bool gravaNumeroPC(const QString& arquivo, int numero, QString* erro = nullptr);

} // namespace NCaixa

} // namespace Kordane
