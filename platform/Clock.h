#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// The date and time the programs see; tests fix it where a date matters.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime at) : at_(std::move(at)) {}
    QDateTime now() const override { return at_; }
    void set(const QDateTime& at) { at_ = at; }

private:
    QDateTime at_;
};

const Clock& appClock();
// nullptr puts the system clock back. The caller keeps ownership.
void setClock(const Clock* clock);

inline QDate today() { return appClock().now().date(); }
inline QTime timeNow() { return appClock().now().time(); }
