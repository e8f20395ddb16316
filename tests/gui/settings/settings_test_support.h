#pragma once
// Shared fixture and helpers of the settings store's tests.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "settings/conversion_settings.h"
#include "settings/program_options.h"
#include "settings/settings_reader.h"
#include "utf16_lines.h"

namespace settingstest {

// Resets the program-wide values the settings store keeps, points the program folder at the
// source tree's data/ and the secret store at its owner-only file.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override;

    QString file(const QString& name) const;
    settings::SettingsTarget document() { return {record, options, settings::SettingsOwner::Document}; }
    settings::SettingsTarget wizard() { return {record, options, settings::SettingsOwner::Wizard}; }

    SConversionSettings record;
    settings::ProgramOptions options;
};

QByteArray readBytes(const QString& path);
// Writes raw bytes (for files the writer would never make).
void writeBytes(const QString& path, const QByteArray& bytes);
// UTF-16LE with a byte-order mark and CR LF, as settings files are.
using testfiles::utf16File;
// The lines of a written settings file (checks the byte-order mark and CR LF line ends).
QStringList fileLines(const QString& path);

// The keys whose members differ between the two records, for readable failures.
QStringList differences(const SConversionSettings& a, const SConversionSettings& b);
QStringList differences(const settings::ProgramOptions& a, const settings::ProgramOptions& b);

}  // namespace settingstest
