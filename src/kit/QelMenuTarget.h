// SPDX-License-Identifier: MIT
#pragma once

namespace orvel {

// The one receiver of the kit's menu entries, made on first use and kept for
// the life of the program.
class QelMenuTarget {
public:
    static QelMenuTarget &shared();

    // The About panel.
    void about();
    // The manual update check, always on the main thread: a call from another
    // thread waits there until the check has been started.
    void updates();
    // The program's settings window, when the program gave one.
    void settings();
    // Ends the program.
    void quit();

private:
    QelMenuTarget() = default;
};

} // namespace orvel
