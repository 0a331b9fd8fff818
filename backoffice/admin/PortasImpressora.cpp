#include "PortasImpressora.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>

#include <algorithm>

namespace Kordane {

namespace {

// The entries of a device folder whose names start with `prefixo`, in natural order
// (ttyUSB2 before ttyUSB10).
QStringList dispositivos(const QString& pasta, const QString& prefixo) {
    QStringList nomes = QDir(pasta).entryList({prefixo + QLatin1Char('*')}, QDir::System | QDir::Files);
    QCollator ordem;
    ordem.setNumericMode(true);
    std::sort(nomes.begin(), nomes.end(), [&](const QString& a, const QString& b) { return ordem.compare(a, b) < 0; });
    QStringList caminhos;
    for (const QString& n : nomes)
        caminhos << pasta + QLatin1Char('/') + n;
    return caminhos;
}

} // namespace

QStringList PortasImpressora(const QStringList& filas, const QString& raiz) {
    const QString r = raiz.endsWith(QLatin1Char('/')) ? raiz.chopped(1) : raiz;
    QStringList portas;
    // A serial port device exists for every possible port; only those whose UART the
    // kernel found (type other than 0) are ports of this machine.
    for (int n = 0; n < 64; ++n) {
        const QString nome = QStringLiteral("ttyS%1").arg(n);
        if (!QFileInfo::exists(r + QStringLiteral("/dev/") + nome))
            continue;
        QFile tipo(r + QStringLiteral("/sys/class/tty/") + nome + QStringLiteral("/type"));
        if (tipo.open(QIODevice::ReadOnly) && tipo.readAll().trimmed() == "0")
            continue;
        portas << QStringLiteral("/dev/") + nome;
    }
    for (const QString& prefixo : {QStringLiteral("ttyUSB"), QStringLiteral("ttyACM")})
        for (const QString& d : dispositivos(r + QStringLiteral("/dev"), prefixo))
            portas << d.mid(r.size());
    for (const QString& d : dispositivos(r + QStringLiteral("/dev/usb"), QStringLiteral("lp")))
        portas << d.mid(r.size());
    portas << filas;
    portas << QStringLiteral("TCP:192.168.0.31:9100") << QStringLiteral("\\\\localhost\\Epson")
           << QStringLiteral("c:\\temp\\ecf.txt");
    return portas;
}

QStringList FilasDeImpressao() { return QPrinterInfo::availablePrinterNames(); }

} // namespace Kordane
