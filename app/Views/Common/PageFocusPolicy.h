#pragma once

namespace quillfen {

// A page that scrolls (a QScrollArea holding a screen's or a card's page) is a Tab stop only when
// the keyboard needs it: while its page holds a field, a button or any other stop, Tab goes from
// stop to stop and the area scrolls each into view as it takes the focus, so the area itself is
// no stop (it would draw nothing and the user would see no focus at all). A page of text and
// figures only keeps the area as its stop, so the arrow and page keys can scroll it, and the area
// draws a frame in the palette's highlight colour while it has the focus. Lists, tables and text
// editors are not pages: they show their focus themselves. An area made no Tab stop by its own
// screen is left alone. Installed once on the application, before the first window is shown (the
// main window does it); calling again does nothing.
void installPageFocusPolicy();

} // namespace quillfen
