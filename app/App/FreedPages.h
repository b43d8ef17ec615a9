#pragma once

namespace quillfen {

// Hands the pages the allocator keeps free back to the system, on a thread of the pool: a large
// screen that was left, or a large statement booked, leaves hundreds of megabytes of them, and
// handing them back takes tens of milliseconds that the window need not wait for.
void returnFreedPages();

} // namespace quillfen
