#pragma once

#include <QString>
#include <QStringList>

namespace Kordane {

// The ports a receipt printer may hang on, as the settings window lists them: the
// serial ports this machine has (ttyS0 to ttyS63 with a UART behind them, then the
// USB serial adapters ttyUSB and ttyACM), the USB printer devices (usb/lp), the print
// queues given, and three fixed entries: a network printer, a shared queue and a file.
// Devices are only looked at under `raiz` ("/" on a real machine), never opened:
// opening a serial port can toggle its modem lines.
QStringList PortasImpressora(const QStringList& filas, const QString& raiz = QStringLiteral("/"));

// The print system's queues (CUPS), by name.
QStringList FilasDeImpressao();

} // namespace Kordane
