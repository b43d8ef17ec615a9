#pragma once

#include "Models/Shell/HomeModuleKey.h"

class QFrame;
class QLabel;
class QString;
class QVBoxLayout;
class QWidget;

namespace quillfen {

using ledra::HomeModuleKey;

// A home module's card: a framed box with the module's name in bold over the content the module
// lays into `body`. Named after the module's key, so tests and styles find it.
struct HomeModuleCard {
    QFrame* frame = nullptr;
    QVBoxLayout* body = nullptr;

    [[nodiscard]] static HomeModuleCard make(HomeModuleKey key);
    // The framed box alone, for the other screens' cards and tiles, so that every card looks alike.
    [[nodiscard]] static QFrame* makeFrame(const QString& objectName);
    // A label that shows its text as typed: module content is data, never markup.
    [[nodiscard]] static QLabel* plainLabel(const QString& text, QWidget* parent);
    // Red for an amount below zero.
    static void paintNegative(QLabel& label, bool isNegative);
    // A module whose figures are still being read marks itself pending until they arrive, so that
    // a dashboard can tell when every module is filled.
    static void setPending(QWidget& module, bool pending);
    [[nodiscard]] static bool isPending(const QWidget& module);
};

} // namespace quillfen
