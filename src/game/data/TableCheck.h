#pragma once

#include <ostream>

namespace fw {

// Loads every balance table from the asset store through its accessor and
// checks that the rows the game relies on are there and make sense. Prints one
// line per table, or one line per problem naming table, row and field; the
// last line is "17 tables ok" when all is well. Returns 0 when all is well,
// 1 otherwise. Empties the table caches first, so it always reads the current
// asset root; it leaves them filled with what it read.
int CheckTables(std::ostream& out);

} // namespace fw
