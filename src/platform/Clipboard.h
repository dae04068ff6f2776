// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace orvel {

// One form of the clipboard's contents, by MIME type.
struct ClipboardFormat {
    QString type;
    // The bytes, or, when `make` is set, what makes them at the first request:
    // a form that is costly to produce and often never asked for is made only
    // when a reader wants it, once.
    QByteArray bytes{};
    std::function<QByteArray()> make{};
    // Offered to a clipboard manager when Orvel quits. A manager copies every
    // form it is offered and some keep only a few kinds; the forms that say
    // the same thing in a kind it cannot keep are left out.
    bool keep = true;
};

// The desktop clipboard. Orvel stays its owner while it runs and hands the
// contents to a clipboard manager when it quits, so a capture outlives it.
// Plain text is given as "text/plain;charset=utf-8"; the backend adds the
// names the desktop's older readers ask for.
class Clipboard {
public:
    using Formats = std::vector<ClipboardFormat>;
    virtual ~Clipboard() = default;
    // Empties the clipboard: whatever was there is gone.
    virtual void clear() = 0;
    // Replaces the contents with exactly these formats.
    virtual void setFormats(Formats formats) = 0;
    // Offers the current contents as the primary selection too (what a middle
    // click pastes, and Shift+Insert in the older terminals). False when
    // there is nothing to offer or the desktop has no such selection.
    virtual bool copyToPrimary() = 0;
    // How many times a program has asked for one of the contents' forms,
    // from either selection, since Orvel started. Asking only which forms
    // there are is not reading, and neither are the clipboard manager's
    // copies: a paste counts as done when this grows after the keystroke.
    virtual std::uint64_t contentReads() const = 0;
};

} // namespace orvel
