#include "untImpressao.h"

#include <stdexcept>

QString PadC(const QString& S, std::uint8_t N) {
    const qsizetype width = N;
    if (width < S.size())
        return QString();
    return QString((width - S.size()) / 2, u' ') + S;
}

namespace {

void checkWidth(int N) {
    if (N < 0)
        throw std::invalid_argument("Format error: negative width");
}

} // namespace

QString Padl(const QString& S, int N) {
    checkWidth(N);
    return S.left(N).leftJustified(N, u' ');
}

QString Padr(const QString& S, int N) {
    checkWidth(N);
    return S.left(N).rightJustified(N, u' ');
}

QString Replicate(const QString& C, int N) {
    return N <= 0 ? QString() : C.repeated(N);
}

QString StrZero(const QString& S, int N) {
    return N > S.size() ? QString(N - S.size(), u'0') + S : S;
}

QString FormataCNPJ(const QString& S) {
    if (S.isEmpty())
        return QString();
    return S.mid(0, 2) + u'.' + S.mid(2, 3) + u'.' + S.mid(5, 3) + u'/' + S.mid(8, 4) + u'-' + S.mid(12, 2);
}
