#pragma once

#include <QObject>

class TForm1;

// Ctrl+N (QKeySequence::New) asks the host for another word and hides it
// in form's cells; Cancel leaves the game as it is. A spin is not cut
// short: the key waits for the stop and then asks.
class NewWordKey : public QObject {
    Q_OBJECT

public:
    explicit NewWordKey(TForm1 &form);

private:
    void pressed();
    void ask();

    TForm1 &form;
    bool waitingForStop = false;
    bool asking = false;
};
