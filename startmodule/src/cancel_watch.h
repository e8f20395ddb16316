#pragma once
// The cancel marker of a pass's work folder as a stop request: the marker is written there by
// whoever wants the pass to stop (the drawings' own failures write theirs too, and are told
// apart by the pass). The watch remembers the marker's state (there or not, its file, size and
// time) and says when it changed.
#include <QString>

#include <sys/types.h>

#include <ctime>

namespace relay {

class CancelWatch {
public:
    explicit CancelWatch(const QString& workFolder);
    // The marker is not as it was when last accepted (or when the watch began).
    bool changed() const;
    // The marker as it is now is the pass's own doing.
    void accept();

private:
    struct State {
        bool exists = false;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        bool operator==(const State& other) const;
    };
    State now() const;

    QByteArray m_path;
    State m_accepted;
};

}  // namespace relay
