/*
 * Checks an Ed25519 signature with libsodium. The lengths of the key and the signature are settled
 * before the library is called, because it reads fixed sizes through bare pointers, and the
 * outcome names the first step that failed.
 */
#include "DetachedSignature.h"

#include <sodium.h>

namespace DetachedSignature {

namespace {

QByteArray strictBase64(const QByteArray& text) {
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    // Bad base64 gives an empty array, which then fails the caller's length check.
    return decoded ? *decoded : QByteArray();
}

} // namespace

Outcome verify(const QByteArray& data, const QByteArray& signature, const QString& publicKeyBase64) {
    if (publicKeyBase64.trimmed().isEmpty())
        return Outcome::NoKey;
    const QByteArray key = strictBase64(publicKeyBase64.toLatin1());
    if (key.size() != crypto_sign_PUBLICKEYBYTES)
        return Outcome::BadKey;
    QByteArray sig = signature;
    // Exactly 64 bytes are taken as the raw signature; its base64 text has 86 to 88 characters, so
    // the two forms cannot be confused.
    if (sig.size() != crypto_sign_BYTES)
        sig = strictBase64(signature);
    if (sig.size() != crypto_sign_BYTES)
        return Outcome::NoSignature;
    if (sodium_init() < 0)
        return Outcome::Invalid;
    const int r = crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig.constData()),
                                              reinterpret_cast<const unsigned char*>(data.constData()),
                                              static_cast<unsigned long long>(data.size()),
                                              reinterpret_cast<const unsigned char*>(key.constData()));
    return r == 0 ? Outcome::Valid : Outcome::Invalid;
}

} // namespace DetachedSignature
