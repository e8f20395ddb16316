#pragma once
// NormalizeSymbolName: a new layer, linetype, text-style or block name made fit for the
// target version. The version is a release number up to 14 and a year from 2000 on.
// Before release 14 blanks become "_", German umlauts and "ß" are spelt out and the name is
// upper case; before 2000 it is cut to 31 characters. An empty result is "0" up to release 14
// (an empty name is "0" for every version).
#include <QString>

QString NormalizeSymbolName(const QString& name, int version);
