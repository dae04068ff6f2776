// SPDX-License-Identifier: MIT
#pragma once

#include "platform/ScreenChanges.h"

#include <QObject>

#include <map>

class QScreen;

namespace orvel {

// Screen changes as the Qt platform reports them (on X11 it follows RandR).
class QtScreenChanges final : public ScreenChanges {
public:
    QtScreenChanges();
    ~QtScreenChanges() override;
    Token observe(std::function<void()> handler) override;
    void remove(Token token) override;

private:
    void watch(QScreen *screen);
    void notify();
    QObject context_;
    std::map<Token, std::function<void()>> handlers_;
    Token next_ = 1;
};

} // namespace orvel
