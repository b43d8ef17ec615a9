#pragma once

#include <QString>

#include <exception>

namespace quillfen {

// The sentence a failure shows on screen: the core's own sentence for a LedraError, the database's
// or file system's description for a DatabaseError, and what any other standard exception says
// (an overflow's sentence, for instance). Shown unchanged, with no developer detail added.
[[nodiscard]] QString errorDescription(const std::exception& error);

} // namespace quillfen
