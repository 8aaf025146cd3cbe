#pragma once

#include <QObject>
#include <QTimer>

// The spin timer: a repeating tick with the semantics the game relies on.
// Setting the same interval again, or enabling an enabled timer, changes
// nothing; a new interval while enabled restarts the count from that moment.
class IntervalTimer : public QObject {
    Q_OBJECT

public:
    explicit IntervalTimer(QObject *parent = nullptr);

    int interval() const { return intervalMs; }
    void setInterval(int ms);  // ms >= 1
    bool isEnabled() const { return enabled; }
    // Throws std::runtime_error "Not enough timers available" when the
    // system gives no timer; the timer then stays disabled.
    void setEnabled(bool on);

signals:
    void timeout();

private:
    void start();

    QTimer timer;
    int intervalMs = 300;
    bool enabled = false;
};
