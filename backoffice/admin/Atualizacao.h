#pragma once

#include "DbConnection.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace Kordane {

// The rules of the update check, apart from its window.
namespace Atualizacao {

using Versao = std::array<int, 4>;

// The parts of a dotted version ("1.0.10.0"): one to four whole numbers, the
// missing ones 0; nullopt for anything else (an empty text included).
std::optional<Versao> partes(const QString& texto);

// The version's text with its points removed, read as a whole number ("1.0.2.5"
// gives 1025); 0 when that is no number (an empty version included).
qint64 numeroJunto(const QString& versao);

// Whether the provider's version is newer than the running one. The versions are
// compared part by part as numbers (1.1.0.0 is newer than 1.0.10.0), using the
// provider's dotted versaoAtual when it reads as a version; otherwise its
// versaoAtualInt is compared with the local version's joined number. An empty or
// unreadable local version counts as 0; a remote version missing altogether as 0.
bool haVersaoNova(const QString& local, const Db::Value& versaoAtual, const Db::Value& versaoAtualInt);

// The settings of section [atualizacao] of the installation's settings file: the
// provider's version database (Host, Porta (3306 unless set), Banco, Usuario, Senha),
// the download address (EnderecoDownload, http or https), the updater's file name
// (ArquivoAtualizador) and the publisher's Ed25519 public key (ChavePublica, in
// base64) that the updater's signature must verify against.
struct Configuracao {
    Db::ConnectionSettings banco;
    QString endereco;
    QString arquivo;
    QString chavePublica;
    // The settings that are missing or unusable, by key name: the update check is
    // off while any is.
    QStringList faltando;

    static Configuracao daInstalacao();
};

// The signature's address: the updater's address with ".sig" after it.
QString enderecoDaAssinatura(const QString& endereco);

} // namespace Atualizacao

} // namespace Kordane
