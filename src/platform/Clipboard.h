#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace orvel {

// The desktop clipboard. Orvel stays its owner while it runs and hands the
// contents to a clipboard manager when it quits, so a capture outlives it.
class Clipboard {
public:
    using Formats = std::vector<std::pair<QString, QByteArray>>; // MIME type, bytes
    virtual ~Clipboard() = default;
    // Empties the clipboard: whatever was there is gone.
    virtual void clear() = 0;
    // Replaces the contents with exactly these formats.
    virtual void setFormats(const Formats &formats) = 0;
};

} // namespace orvel
