// The desktop entry the install target puts into share/applications starts the installed
// command and names the icon that is installed beside it.
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>

#include "test_env.h"

namespace {

QMap<QString, QString> desktopEntry(const QString& path, bool* grouped)
{
    QMap<QString, QString> keys;
    QFile file(path);
    *grouped = false;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    *grouped = lines.value(0) == "[Desktop Entry]";
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

TEST(DesktopEntry, StartsTheInstalledCommandWithItsIcon)
{
    bool grouped = false;
    const auto keys = desktopEntry(testenv::sourceDir() + "/gui/res/norvane.desktop", &grouped);
    EXPECT_TRUE(grouped);
    EXPECT_EQ(keys.value("Type"), "Application");
    EXPECT_EQ(keys.value("Exec"), "norvane");  // the link the install target makes in bin/
    EXPECT_FALSE(keys.value("Name").isEmpty());
    EXPECT_TRUE(keys.value("Categories").endsWith(';'));
    QFile icon(testenv::sourceDir() + "/gui/res/" + keys.value("Icon") + ".svg");
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    EXPECT_TRUE(icon.readAll().contains("<svg"));
}

}  // namespace
