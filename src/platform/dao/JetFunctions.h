#pragma once

struct sqlite3;

namespace dao {

// Registers the old engine's SQL functions used by stored queries and formulas on one connection:
// val, sgn, iif, ucase, lcase, instr, len, left, right, mid, trim, nz.
// (IsNull is SQLite's own ISNULL operator: write "x IS NULL".)
void registerJetFunctions(sqlite3* db);

} // namespace dao
