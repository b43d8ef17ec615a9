#include "App/FreedPages.h"

#include <QThreadPool>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quillfen {

void returnFreedPages() {
#if defined(__GLIBC__)
    // Each arena is locked only while it is trimmed: the window's own allocations wait at most for
    // its arena, while the pages the workers' arenas hold go back beside it.
    QThreadPool::globalInstance()->start([] { malloc_trim(0); });
#endif
}

} // namespace quillfen
