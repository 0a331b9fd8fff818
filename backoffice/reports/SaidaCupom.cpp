/*
 * Turns the configured receipt port into one destination, then sends the receipt's lines there.
 * EscolheDestino tries the forms of the setting in a fixed order (network, device, queue, text
 * file) and gives Nenhum for what fits none. It learns about devices and queues only through the
 * MaquinaDeImpressao passed in, which maquinaAtual fills from the running system. EnviaCupom then
 * picks the route by the destination's type: raw bytes to a device or socket, lines to the printer
 * output, or a file replaced whole. The senders here report failure by throwing through falha,
 * with a Portuguese text.
 */
#include "SaidaCupom.h"

#include "Paths.h"
#include "PrinterOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTcpSocket>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace Kordane {

namespace {

[[noreturn]] void falha(const QString& texto) { throw std::runtime_error(texto.toStdString()); }

// The root folder with a trailing slash, for prefix tests.
QString raizComBarra(const QString& raiz) { return raiz.endsWith(u'/') ? raiz : raiz + u'/'; }

// Strictly inside: the root itself gives false. The slash added before the comparison keeps a
// sibling out: with root /a/c, the path /a/c2/x.txt does not start with /a/c/.
bool dentroDaRaiz(const QString& caminho, const QString& raiz) {
    return caminho.startsWith(raizComBarra(raiz));
}

// Last resort of EscolheDestino, which gives Nenhum unless the value is a .txt path under the
// root. cleanPath folds ".." and doubled slashes first, so the prefix test sees where the path
// ends up by name. Links are not resolved here; gravaArquivo does that when it writes.
DestinoCupom arquivo(const QString& porta) {
    const QString caminho = QDir::cleanPath(Paths::fromWindows(porta));
    if (!QDir::isAbsolutePath(caminho) || !dentroDaRaiz(caminho, Paths::root()))
        return {};
    if (!caminho.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        return {};
    // No hidden file or folder between the root and the file.
    const QString resto = caminho.mid(raizComBarra(Paths::root()).size());
    // The file name is one of the parts too, so both temp/.x/ecf.txt and a bare .txt are refused.
    for (const QString& parte : resto.split(u'/'))
        if (parte.isEmpty() || parte.startsWith(u'.'))
            return {};
    return {DestinoCupom::Tipo::Arquivo, caminho, 0};
}

// O_NOCTTY keeps a serial port from becoming the process's controlling terminal, and O_CLOEXEC
// keeps child processes from inheriting the descriptor.
void escreveNoDispositivo(const QString& caminho, const QByteArray& bytes) {
    // Never created nor truncated: the device must be there.
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        falha(QStringLiteral("Não foi possível abrir %1: %2").arg(caminho, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st {};
    // Tested on the open descriptor, so the answer is about the very file about to be written,
    // even if the path has come to name something else since EscolheDestino looked.
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
        ::close(fd);
        falha(QStringLiteral("%1 não é uma impressora.").arg(caminho));
    }
    qsizetype feito = 0;
    // write may take only part of the bytes, so the loop goes on from what was taken. An
    // interrupted call (EINTR) took nothing and is simply repeated.
    while (feito < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + feito, static_cast<size_t>(bytes.size() - feito));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // The error text is taken before close, which may change errno.
            const QString erro = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            falha(QStringLiteral("Erro ao enviar o cupom para %1: %2").arg(caminho, erro));
        }
        feito += n;
    }
    ::close(fd);
}

// Blocks the calling thread: up to 3 s to connect, then up to 5 s for each wait on the data, so a
// long receipt may take longer than 5 s in total as long as bytes keep moving.
void enviaPelaRede(const QString& host, quint16 porta, const QByteArray& bytes) {
    QTcpSocket socket;
    socket.connectToHost(host, porta);
    if (!socket.waitForConnected(3000))
        falha(QStringLiteral("A impressora %1:%2 não respondeu: %3").arg(host).arg(porta).arg(socket.errorString()));
    socket.write(bytes);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(5000))
            falha(QStringLiteral("Erro ao enviar o cupom para %1:%2: %3").arg(host).arg(porta).arg(socket.errorString()));
    socket.disconnectFromHost();
    // With nothing left to send, the socket may already be unconnected here, and
    // waitForDisconnected must not be called in that state.
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(3000);
}

// The folder is created first because canonicalFilePath gives an empty string for a path that does
// not exist, which the test below would take as a failure.
void gravaArquivo(const QString& caminho, const QStringList& linhas) {
    const QFileInfo info(caminho);
    if (!QDir().mkpath(info.absolutePath()))
        falha(QStringLiteral("Não foi possível criar a pasta %1.").arg(info.absolutePath()));
    // A folder on the way may be a link: where it really leads must still be inside.
    const QString pasta = QFileInfo(info.absolutePath()).canonicalFilePath();
    // The root is resolved as well, since it may itself be reached through a link and the two real
    // paths would then not share a prefix. A file directly in the root has pasta == raiz, which
    // dentroDaRaiz alone would refuse.
    const QString raiz = QFileInfo(Paths::root()).canonicalFilePath();
    if (pasta.isEmpty() || raiz.isEmpty() || (pasta != raiz && !dentroDaRaiz(pasta, raiz)))
        falha(QStringLiteral("A pasta de %1 fica fora da pasta do sistema.").arg(caminho));
    // isSymLink is asked separately because exists() follows links and is false for one whose
    // target is gone.
    if (info.isSymLink() || (info.exists() && !info.isFile()))
        falha(QStringLiteral("%1 não é um arquivo de texto.").arg(caminho));
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        falha(QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, f.errorString()));
    // The last line gets its CR LF too. A failed write also makes commit fail, so its result is
    // tested there; until commit succeeds, a file already at the path keeps its content.
    f.write((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    if (!f.commit())
        falha(QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, f.errorString()));
}

} // namespace

MaquinaDeImpressao maquinaAtual() {
    MaquinaDeImpressao m;
    m.dispositivoExiste = [](const QString& caminho) {
        struct stat st {};
        return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 && S_ISCHR(st.st_mode);
    };
    m.filas = QPrinterInfo::availablePrinterNames();
    return m;
}

// The order matters: a value starting with TCP: or /dev/ is settled by its own branch and never
// falls through to the queues or the file, and a queue's name wins over a file path.
DestinoCupom EscolheDestino(const QString& porta, const MaquinaDeImpressao& maquina) {
    const QString t = porta.trimmed();
    if (t.isEmpty())
        return {};

    static const QRegularExpression rede(QStringLiteral("^TCP:([A-Za-z0-9.-]+):([0-9]{1,5})$"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (t.startsWith(QLatin1String("TCP:"), Qt::CaseInsensitive)) {
        const QRegularExpressionMatch m = rede.match(t);
        const int numero = m.hasMatch() ? m.captured(2).toInt() : 0;
        // The pattern lets five digits through, so TCP:host:70000 matches and is refused here;
        // TCP:host:9100 gives Rede with host and 9100. No match leaves 0, refused by the same
        // test.
        if (numero < 1 || numero > 65535)
            return {};
        return {DestinoCupom::Tipo::Rede, m.captured(1), static_cast<quint16>(numero)};
    }

    static const QRegularExpression dispositivo(
        QStringLiteral("^/dev/(usb/lp[0-9]+|lp[0-9]+|ttyS[0-9]+|ttyUSB[0-9]+|ttyACM[0-9]+)$"));
    if (t.startsWith(QLatin1String("/dev/"))) {
        // The pattern comes first, so only the listed device names reach the callback. An empty
        // callback counts as no device, since calling it would throw.
        if (dispositivo.match(t).hasMatch() && maquina.dispositivoExiste && maquina.dispositivoExiste(t))
            return {DestinoCupom::Tipo::Dispositivo, t, 0};
        return {};
    }

    // A queue shared by a machine, \\host\queue: the queue of that name here.
    static const QRegularExpression compartilhada(QStringLiteral(R"(^\\\\[^\\/]+\\([^\\/]+)$)"));
    const QRegularExpressionMatch c = compartilhada.match(t);
    const QString fila = c.hasMatch() ? c.captured(1) : t;
    // Case is ignored in the comparison, but the destination carries the name as the machine
    // spells it.
    for (const QString& nome : maquina.filas)
        if (nome.compare(fila, Qt::CaseInsensitive) == 0)
            return {DestinoCupom::Tipo::Fila, nome, 0};
    if (c.hasMatch())
        return {};

    return arquivo(t);
}

void EnviaCupom(const DestinoCupom& destino, const QStringList& linhas) {
    using T = DestinoCupom::Tipo;
    switch (destino.tipo) {
    case T::Dispositivo:
        escreveNoDispositivo(destino.nome, receiptPrinterText(linhas));
        return;
    case T::Rede:
        enviaPelaRede(destino.nome, destino.portaTcp, receiptPrinterText(linhas));
        return;
    case T::Fila:
        printerOutput().printTextToQueue(destino.nome, linhas, 0);
        return;
    case T::Arquivo:
        gravaArquivo(destino.nome, linhas);
        return;
    case T::Nenhum:
        break;
    }
    // Reached for Nenhum, which breaks out of the switch; the other cases return.
    falha(QStringLiteral("Nenhuma impressora de cupom configurada."));
}

} // namespace Kordane
