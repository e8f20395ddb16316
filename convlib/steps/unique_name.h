#pragma once
// Numbered names a symbol table does not hold yet ("DIMENSION-1", "DIMENSION-2", ...).
#include <QString>

class ZelTheigaConversion;
namespace kit {
class SymbolTable;
}

// The highest running number a name gets.
inline constexpr int kLastUniqueNameNumber = 1000000;

// The prefix followed by the job's running number m_nNameCounter, counted up while the table
// holds that name. The counter stays at the free number (two calls without adding the name give
// the same name) and never goes back. When every number up to kLastUniqueNameNumber is taken it
// throws kit::Error (LimitExceeded) naming the prefix, instead of handing out a taken name.
QString MakeUniqueName(ZelTheigaConversion& job, const kit::SymbolTable& table, const QString& prefix);
