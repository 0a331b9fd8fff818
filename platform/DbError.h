#pragma once

#include <QString>
#include <stdexcept>

namespace Db {

// A failed database step: the server's (or the client library's) error number,
// SQLSTATE and text. A window shows text() after its own message.
class Error : public std::runtime_error {
public:
    Error(unsigned code, QString sqlState, QString text)
        : std::runtime_error(text.toStdString()), code_(code), sqlState_(std::move(sqlState)),
          text_(std::move(text)) {}

    explicit Error(QString text) : Error(0, QString(), std::move(text)) {}

    unsigned code() const { return code_; }
    const QString& sqlState() const { return sqlState_; }
    const QString& text() const { return text_; }

private:
    unsigned code_;
    QString sqlState_;
    QString text_;
};

// Server error numbers the programs act upon.
namespace ErrorCode {
constexpr unsigned DuplicateKey = 1062;    // ER_DUP_ENTRY
constexpr unsigned DataTooLong = 1406;     // ER_DATA_TOO_LONG
constexpr unsigned Deadlock = 1213;        // ER_LOCK_DEADLOCK: the transaction was rolled back
constexpr unsigned UnsupportedPrepare = 1295;
constexpr unsigned ServerGone = 2006;      // CR_SERVER_GONE_ERROR
constexpr unsigned ServerLost = 2013;      // CR_SERVER_LOST
} // namespace ErrorCode

} // namespace Db
