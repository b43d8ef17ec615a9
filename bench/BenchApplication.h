#pragma once

#include <QApplication>
#include <QCoreApplication>

namespace quillfen::bench {

// benchmark_main owns main(); fonts, Qt PDF and widgets still need an application object. The one
// of the process is made on first use, offscreen unless told otherwise, and left to its end.
inline void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "quillfen_bench";
    static char* argv[] = {name, nullptr};
    (void)new QApplication(argc, argv);
}

} // namespace quillfen::bench
