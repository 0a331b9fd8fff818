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

    // The connection to the server was lost (or was found lost). For a statement that
    // had been sent, whether it took effect is unknown: re-read before acting again.
    bool connectionLost() const;
    // The server rolled the whole transaction back to break a deadlock.
    bool deadlock() const;

private:
    unsigned code_;
    QString sqlState_;
    QString text_;
};

// A statement the user stopped while waiting for it (see waitFor() in DbWait.h): the
// window that ran it shows nothing more, and no message.
class Stopped : public Error {
public:
    Stopped() : Error(QStringLiteral("Leitura interrompida pelo usuário.")) {}
};

// Server error numbers the programs act upon.
namespace ErrorCode {
constexpr unsigned AccessDenied = 1045;    // ER_ACCESS_DENIED_ERROR
constexpr unsigned ServerShutdown = 1053;  // ER_SERVER_SHUTDOWN
constexpr unsigned DuplicateKey = 1062;    // ER_DUP_ENTRY
constexpr unsigned LockWaitTimeout = 1205; // ER_LOCK_WAIT_TIMEOUT
constexpr unsigned Deadlock = 1213;        // ER_LOCK_DEADLOCK
constexpr unsigned ConnectionKilled = 1927; // ER_CONNECTION_KILLED
constexpr unsigned DataTooLong = 1406;     // ER_DATA_TOO_LONG
constexpr unsigned UnsupportedPrepare = 1295;
constexpr unsigned ServerGone = 2006;      // CR_SERVER_GONE_ERROR
constexpr unsigned ServerLost = 2013;      // CR_SERVER_LOST
constexpr unsigned CantConnect = 2002;     // CR_CONNECTION_ERROR
constexpr unsigned CantConnectHost = 2003; // CR_CONN_HOST_ERROR
} // namespace ErrorCode

inline bool Error::connectionLost() const {
    return code_ == ErrorCode::ServerGone || code_ == ErrorCode::ServerLost || code_ == ErrorCode::ServerShutdown ||
           code_ == ErrorCode::ConnectionKilled;
}

inline bool Error::deadlock() const { return code_ == ErrorCode::Deadlock; }

} // namespace Db
