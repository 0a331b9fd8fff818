#pragma once

#include <QByteArray>
#include <QString>

// The check of a file published with a detached Ed25519 signature: the publisher
// signs the file's bytes with its secret key and publishes the 64-byte signature
// beside the file; the installation holds the publisher's public key (32 bytes in
// base64). Only a signature that the key verifies lets the file be used.
namespace DetachedSignature {

enum class Outcome {
    Valid,
    NoKey,       // no public key given
    BadKey,      // the key is not 32 bytes of base64
    NoSignature, // no signature given, or not 64 bytes (raw or in base64)
    Invalid,     // the signature does not match the bytes under this key
};

// `signature`: the 64 bytes as published, or their base64 text.
Outcome verify(const QByteArray& data, const QByteArray& signature, const QString& publicKeyBase64);

} // namespace DetachedSignature
