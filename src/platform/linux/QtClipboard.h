#pragma once

#include "../Clipboard.h"

namespace orvel {

// The CLIPBOARD selection through Qt's xcb clipboard, which answers readers
// while the event loop runs and hands the contents to a clipboard manager
// (SAVE_TARGETS) when the application object goes away.
class QtClipboard final : public Clipboard {
public:
    QtClipboard() = default;
    void clear() override;
    void setFormats(const Formats &formats) override;
};

} // namespace orvel
