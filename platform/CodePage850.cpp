/*
 * Turns text into code page 850 through iconv, in chunks of up to 4096 bytes, and puts one '?' in
 * place of a character that cannot be converted.
 */
#include "CodePage850.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

QByteArray toCodePage850(const QString& text) {
    const QByteArray in = text.toUtf8();
    iconv_t cd = iconv_open("CP850", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("Conversão para a página de código 850 indisponível.");
    QByteArray out;
    out.reserve(in.size());
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    char buffer[4096];
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<qsizetype>(dst - buffer));
        if (rc == static_cast<size_t>(-1)) {
            // Only the buffer is full: what was converted is already in out, and src stands at the
            // next character.
            if (errno == E2BIG)
                continue;
            // A character the code page lacks (or a broken sequence): '?' in its place.
            out.append('?');
            int skip = 1;
            // The lead byte gives the character's length, so the euro sign (E2 82 AC) is skipped
            // whole and leaves one '?', not three.
            const auto lead = static_cast<unsigned char>(*src);
            if (lead >= 0xF0)
                skip = 4;
            else if (lead >= 0xE0)
                skip = 3;
            else if (lead >= 0xC0)
                skip = 2;
            skip = static_cast<int>(qMin<size_t>(static_cast<size_t>(skip), srcLeft));
            src += skip;
            srcLeft -= static_cast<size_t>(skip);
        }
    }
    iconv_close(cd);
    return out;
}
