#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace Kordane {

// Where the second copy of a receipt goes: the receipt printer's port kept in
// [Cupom] porta by the settings window. Only these kinds of value are used, so that a
// setting can never name an arbitrary file to overwrite:
// - a printer device that exists: /dev/usb/lpN, /dev/lpN, /dev/ttySN, /dev/ttyUSBN,
//   /dev/ttyACMN;
// - a print queue of the machine, by its name or as \\host\queue;
// - a network printer, TCP:host:port;
// - a text file (.txt) inside the root folder that stands for drive C:, in its
//   Windows form ("c:\temp\ecf.txt") or as a path, with no hidden folder on the way.
// Anything else is no output.
struct DestinoCupom {
    enum class Tipo { Nenhum, Dispositivo, Fila, Rede, Arquivo };
    Tipo tipo = Tipo::Nenhum;
    QString nome;         // Dispositivo, Arquivo: the path; Fila: the queue; Rede: the host
    quint16 portaTcp = 0; // Rede

    bool operator==(const DestinoCupom&) const = default;
};

// What the choice needs to know of the machine.
struct MaquinaDeImpressao {
    std::function<bool(const QString& caminho)> dispositivoExiste; // a character device
    QStringList filas;                                             // the print queues
};
// This machine.
MaquinaDeImpressao maquinaAtual();

DestinoCupom EscolheDestino(const QString& porta, const MaquinaDeImpressao& maquina);

// Sends the receipt's lines: to a device or a network printer as text in code page 850
// with CR LF line ends (receiptPrinterText, what receipt printers take); to a queue
// through the printer output, which gives a queue without a driver the same; to a
// file in UTF-8 with CR LF, replacing it whole. Throws std::runtime_error
// when it cannot (no output, the device or the printer does not answer, the file's
// folder leads outside the root).
void EnviaCupom(const DestinoCupom& destino, const QStringList& linhas);

} // namespace Kordane
