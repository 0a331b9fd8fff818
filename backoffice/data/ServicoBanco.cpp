#include "ServicoBanco.h"

#include "DbConnection.h"
#include "IniFile.h"
#include "Paths.h"
#include "ScriptsInstalacao.h"

#include <QFileInfo>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Kordane {

namespace {

// Something accepts TCP connections at the address and port.
bool aceitaConexoes(const QString& endereco, unsigned porta, int esperaMs) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(porta));
    if (porta == 0 || porta > 65535 || ::inet_pton(AF_INET, endereco.toLatin1().constData(), &addr.sin_addr) != 1)
        return false;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool aceita = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        aceita = true;
    } else if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int erro = 0;
        socklen_t tamanho = sizeof erro;
        aceita = ::poll(&p, 1, esperaMs) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &tamanho) == 0 &&
                 erro == 0;
    }
    ::close(fd);
    return aceita;
}

} // namespace

ServicoBanco::ServicoBanco(LocalDatabaseServer servidor) : servidor_(std::move(servidor)) {}

ServicoBanco ServicoBanco::daInstalacao() {
    LocalDatabaseServer::Options o;
    o.baseDir = Paths::databaseDir();
    o.port = Db::ConnectionSettings::fromInstallation().port;
    o.supervisor = ScriptsInstalacao::caminho(ScriptsInstalacao::ServicoBanco);
    return ServicoBanco(LocalDatabaseServer(o));
}

QString ServicoBanco::arquivoPolitica() const { return servidor_.options().baseDir + QStringLiteral("/servico.ini"); }

ServicoBanco::Estado ServicoBanco::estado() const {
    if (!QFileInfo::exists(servidor_.optionFile()))
        return Desconhecido;
    if (!servidor_.isRunning())
        return Parado;
    return aceitaConexoes(servidor_.options().bindAddress, servidor_.options().port, 1000) ? EmExecucao
                                                                                             : IniciandoSe;
}

bool ServicoBanco::instalaEInicia() {
    ScriptsInstalacao::instalaFaltantes();
    if (!QFileInfo::exists(servidor_.options().supervisor) || !servidor_.writeOptionFile())
        return false;
    return servidor_.start();
}

bool ServicoBanco::configuraRecuperacao() {
    const IniFile politica(arquivoPolitica());
    const QString secao = QStringLiteral("servico");
    return politica.writeString(secao, QStringLiteral("Descricao"), Descricao) &&
           politica.writeInteger(secao, QStringLiteral("Zerar"), ZerarSegundos) &&
           politica.writeString(secao, QStringLiteral("Acoes"), Acoes);
}

} // namespace Kordane
