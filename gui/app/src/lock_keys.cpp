// The state of the Caps Lock and Num Lock keys for the status bar's indicators.
#include "app/lock_keys.h"

#include <QDir>
#include <QFile>

namespace {

// Any keyboard's light of that key that is lit counts; no light at all means unknown.
std::optional<bool> fromKeyboardLights(LockKey key)
{
    const QString suffix = key == LockKey::Caps ? QStringLiteral("::capslock") : QStringLiteral("::numlock");
    const QDir leds(QStringLiteral("/sys/class/leds"));
    std::optional<bool> on;
    for (const QString& name : leds.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!name.endsWith(suffix))
            continue;
        QFile brightness(leds.filePath(name + QStringLiteral("/brightness")));
        if (!brightness.open(QIODevice::ReadOnly))
            continue;
        on = on.value_or(false) || brightness.readAll().trimmed().toInt() > 0;
    }
    return on;
}

LockKeySource& source()
{
    static LockKeySource current = fromKeyboardLights;
    return current;
}

}  // namespace

std::optional<bool> LockKeyOn(LockKey key) { return source()(key); }

LockKeySource SetLockKeySource(LockKeySource replacement)
{
    LockKeySource previous = std::move(source());
    source() = std::move(replacement);
    return previous;
}
