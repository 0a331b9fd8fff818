/*
 * Decides whether a remote version is newer than the local one and reads the settings that the
 * check and the download need. haVersaoNova compares the parts that partes yields and turns to
 * numeroJunto when the remote text yields none. daInstalacao does not stop at a bad setting: it
 * reads them all and notes the rejected keys in faltando, which a caller has to look at before
 * using the rest.
 */
#include "Atualizacao.h"

#include "InstallationSettings.h"
#include "Paths.h"

#include <QUrl>

namespace Kordane {

namespace Atualizacao {

std::optional<Versao> partes(const QString& texto) {
    const QStringList pedacos = texto.trimmed().split(QLatin1Char('.'));
    // split gives one empty piece for an empty text, so that case is refused inside the loop, not
    // here.
    if (pedacos.isEmpty() || pedacos.size() > 4)
        return std::nullopt;
    Versao v{0, 0, 0, 0};
    for (int i = 0; i < pedacos.size(); ++i) {
        const QString& p = pedacos[i];
        // At most nine digits keep toInt within int: 999999999 fits, while a ten-digit 2147483648
        // would not.
        if (p.isEmpty() || p.size() > 9)
            return std::nullopt;
        for (QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        v[static_cast<size_t>(i)] = p.toInt();
    }
    return v;
}

qint64 numeroJunto(const QString& versao) {
    QString digitos = versao.trimmed();
    digitos.remove(QLatin1Char('.'));
    bool ok = false;
    const qint64 n = digitos.toLongLong(&ok);
    return ok ? n : 0;
}

bool haVersaoNova(const QString& local, const Db::Value& versaoAtual, const Db::Value& versaoAtualInt) {
    // std::array compares from the first part on, so {1,1,0,0} beats {1,0,10,0} at the second
    // part, whatever follows.
    const Versao minha = partes(local).value_or(Versao{0, 0, 0, 0});
    if (!versaoAtual.isNull()) {
        if (const std::optional<Versao> remota = partes(versaoAtual.toString()))
            return *remota > minha;
    }
    const qint64 remota = versaoAtualInt.isNull() ? 0 : versaoAtualInt.toInt();
    return remota > numeroJunto(local);
}

Configuracao Configuracao::daInstalacao() {
    const QString secao = QStringLiteral("atualizacao");
    auto valor = [&secao](const char* chave) { return InstallationSettings::value(secao, QString::fromLatin1(chave)); };
    Configuracao c;
    c.banco.host = valor("Host");
    c.banco.database = valor("Banco");
    c.banco.user = valor("Usuario");
    c.banco.password = valor("Senha");
    c.banco.connectTimeoutSeconds = 5;
    c.banco.readTimeoutSeconds = 10;
    const QString porta = valor("Porta");
    bool portaOk = true;
    // An unset port leaves portaOk true; text that is no number clears it, and Porta is then
    // listed in faltando.
    c.banco.port = porta.isEmpty() ? 3306u : porta.toUInt(&portaOk);
    c.endereco = valor("EnderecoDownload");
    c.arquivo = valor("ArquivoAtualizador");
    c.chavePublica = valor("ChavePublica");
    if (c.banco.host.isEmpty())
        c.faltando << QStringLiteral("Host");
    if (!portaOk || c.banco.port == 0 || c.banco.port > 65535)
        c.faltando << QStringLiteral("Porta");
    if (c.banco.database.isEmpty())
        c.faltando << QStringLiteral("Banco");
    if (c.banco.user.isEmpty())
        c.faltando << QStringLiteral("Usuario");
    const QUrl url(c.endereco, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (esquema != QLatin1String("http") && esquema != QLatin1String("https")))
        c.faltando << QStringLiteral("EnderecoDownload");
    if (!Paths::isPlainFileName(c.arquivo) || c.arquivo.endsWith(QLatin1String(".part")))
        c.faltando << QStringLiteral("ArquivoAtualizador");
    return c;
}

QString enderecoDaAssinatura(const QString& endereco) { return endereco + QStringLiteral(".sig"); }

} // namespace Atualizacao

} // namespace Kordane
