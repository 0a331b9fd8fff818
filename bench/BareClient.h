/*
 * Sends SQL to MariaDB over one TCP connection and throws std::runtime_error with the client
 * library's message when connecting, preparing or running fails. A statement borrows the
 * connection's handle, so the connection must outlive its use. Callers set parameters by
 * zero-based index and then call run(), which binds, executes and fetches. Values stay set between
 * runs, so only changed ones need setting again.
 */
#pragma once

// The floor of the benchmarks: the same statements sent through the bare MariaDB
// client library with prepared statements, prepared once, and nothing else.

#include <mysql.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

class BareConnection {
public:
    BareConnection(const char* host, unsigned port, const char* db, const char* user, const char* password) {
        mysql_ = mysql_init(nullptr);
        unsigned protocol = MYSQL_PROTOCOL_TCP;
        mysql_optionsv(mysql_, MYSQL_OPT_PROTOCOL, &protocol);
        mysql_optionsv(mysql_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        // CLIENT_FOUND_ROWS makes an UPDATE report the rows it matched, even those whose values
        // stay the same.
        if (!mysql_real_connect(mysql_, host, user, password, db, port, nullptr, CLIENT_FOUND_ROWS))
            throw std::runtime_error(mysql_error(mysql_));
    }
    ~BareConnection() { mysql_close(mysql_); }
    BareConnection(const BareConnection&) = delete;
    BareConnection& operator=(const BareConnection&) = delete;

    MYSQL* handle() { return mysql_; }
    void query(const char* sql) {
        if (mysql_query(mysql_, sql) != 0)
            throw std::runtime_error(mysql_error(mysql_));
        // A pending result set must be taken off the connection before the next command;
        // statements without one give null here.
        if (MYSQL_RES* r = mysql_store_result(mysql_))
            mysql_free_result(r);
    }

private:
    MYSQL* mysql_;
};

// One prepared statement; parameters are bound as text or integers, every result
// column is fetched as text.
class BareStatement {
public:
    BareStatement(BareConnection& c, const char* sql) {
        stmt_ = mysql_stmt_init(c.handle());
        if (mysql_stmt_prepare(stmt_, sql, static_cast<unsigned long>(std::char_traits<char>::length(sql))) != 0)
            throw std::runtime_error(mysql_stmt_error(stmt_));
        params_.resize(mysql_stmt_param_count(stmt_));
        // Sized once and not resized later, because the binds keep pointers into these vectors.
        texts_.resize(params_.size());
        ints_.resize(params_.size());
        lengths_.resize(params_.size());
    }
    ~BareStatement() { mysql_stmt_close(stmt_); }
    BareStatement(const BareStatement&) = delete;
    BareStatement& operator=(const BareStatement&) = delete;

    void text(size_t i, std::string value, enum_field_types type = MYSQL_TYPE_STRING) {
        texts_[i] = std::move(value);
        lengths_[i] = static_cast<unsigned long>(texts_[i].size());
        // The bind is rebuilt after the assignment above, which may have moved the string's
        // buffer. For "789" it points at three bytes, with both lengths 3.
        params_[i] = MYSQL_BIND{};
        params_[i].buffer_type = type;
        params_[i].buffer = texts_[i].data();
        params_[i].buffer_length = lengths_[i];
        params_[i].length = &lengths_[i];
    }
    void integer(size_t i, long long value) {
        ints_[i] = value;
        params_[i] = MYSQL_BIND{};
        params_[i].buffer_type = MYSQL_TYPE_LONGLONG;
        params_[i].buffer = &ints_[i];
    }

    // Runs the statement; gives the rows fetched, or the affected rows of a write.
    unsigned long long run() {
        if (!tryRun())
            fail();
        return fetch();
    }
    // As run(), but a failed execution gives false instead of throwing.
    bool tryRun() {
        // Bound again on each execution, so that the library sees buffer addresses and types
        // changed since the last one.
        if (!params_.empty() && mysql_stmt_bind_param(stmt_, params_.data()) != 0)
            return false;
        return mysql_stmt_execute(stmt_) == 0;
    }
    unsigned long long fetch() {
        MYSQL_RES* meta = mysql_stmt_result_metadata(stmt_);
        // No metadata means the statement yields no result set, as with an INSERT or UPDATE.
        if (!meta)
            return mysql_stmt_affected_rows(stmt_);
        const unsigned n = mysql_num_fields(meta);
        mysql_free_result(meta);
        std::vector<MYSQL_BIND> result(n);
        // Each column gets 256 bytes. A longer value is cut, and its row still counts, since the
        // loop below stops only at MYSQL_NO_DATA.
        std::vector<std::vector<char>> buffers(n, std::vector<char>(256));
        std::vector<unsigned long> lengths(n);
        std::vector<my_bool> nulls(n);
        for (unsigned i = 0; i < n; ++i) {
            result[i].buffer_type = MYSQL_TYPE_STRING;
            result[i].buffer = buffers[i].data();
            result[i].buffer_length = 256;
            result[i].length = &lengths[i];
            result[i].is_null = &nulls[i];
        }
        mysql_stmt_bind_result(stmt_, result.data());
        mysql_stmt_store_result(stmt_);
        unsigned long long rows = 0;
        first_.clear();
        while (mysql_stmt_fetch(stmt_) != MYSQL_NO_DATA) {
            // The reported length is that of the full value, so a 300-byte text must be capped at
            // the 256 bytes held. A NULL leaves the string empty.
            if (rows == 0 && n > 0 && !nulls[0])
                first_.assign(buffers[0].data(), std::min<unsigned long>(lengths[0], 256));
            ++rows;
        }
        mysql_stmt_free_result(stmt_);
        return rows;
    }
    // Read it after tryRun() gives false, for example to tell a duplicate key (1062) from other
    // errors.
    unsigned errorCode() const { return mysql_stmt_errno(stmt_); }
    // The first column of the first row the last run fetched (empty when none).
    const std::string& firstValue() const { return first_; }

private:
    [[noreturn]] void fail() { throw std::runtime_error(mysql_stmt_error(stmt_)); }

    MYSQL_STMT* stmt_;
    std::vector<MYSQL_BIND> params_;
    std::vector<std::string> texts_;
    std::vector<long long> ints_;
    std::vector<unsigned long> lengths_;
    std::string first_;
};
