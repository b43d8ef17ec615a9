#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <optional>

namespace quillfen {

// What the caller of a document extraction steers it with. Every member may stay at its default.
struct ExtractionControl {
    // Pages handled so far and pages to handle in all. Called from worker threads, one call at a
    // time, with `done` growing by one each call.
    std::function<void(int done, int total)> progress;
    // Set (from any thread) to stop the extraction; it then ends with ExtractionCancelled at its
    // next page or, during text recognition, within a few words.
    const std::atomic<bool>* cancelRequested = nullptr;
    // How many pages are recognised at the same time; 0 means one per processor core.
    int maxThreads = 0;
    // The folder holding Tesseract's "eng.traineddata"; none lets Tesseract look where it always
    // does (TESSDATA_PREFIX, then the system's data folder).
    std::optional<QString> tessDataPath;

    [[nodiscard]] bool isCancelled() const { return cancelRequested && cancelRequested->load(); }
};

} // namespace quillfen
