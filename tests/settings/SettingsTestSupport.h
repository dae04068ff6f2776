// SPDX-License-Identifier: MIT
#pragma once

#include "core/Localization.h"
#include "core/ModifierFlags.h"
#include "core/Shortcut.h"
#include "platform/fake/FakePlatform.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

// One in-memory platform per test program: its manual clock carries the
// recorder's error timings and its registrar answers the hotkeys. The fake
// layout prints the keys the tests press, so shortcuts read as on a US keyboard.
inline orvel::FakePlatform &fakePlatform()
{
    static orvel::FakePlatform *fake = [] {
        auto owned = std::make_unique<orvel::FakePlatform>();
        orvel::FakePlatform *raw = owned.get();
        raw->layout.labels = {{5, QStringLiteral("4")}, {6, QStringLiteral("5")}, {7, QStringLiteral("6")},
                              {8, QStringLiteral("7")}, {30, QStringLiteral("a")}};
        orvel::installPlatform(std::move(owned));
        return raw;
    }();
    return *fake;
}

// The expected text in the language of the run.
inline QString fr(const char *french, const char *english)
{
    return orvel::uiLanguage() == QLatin1String("fr") ? QString::fromUtf8(french) : QString::fromUtf8(english);
}

inline const QString addModifierText() { return fr("Ajoutez Ctrl, Alt ou Super", "Add Ctrl, Alt or Super"); }
inline const QString unavailableText() { return fr("Combinaison indisponible", "Shortcut unavailable"); }

inline constexpr std::uint32_t controlOptionCommand =
    orvel::carbon::control | orvel::carbon::option | orvel::carbon::command;
inline constexpr Qt::KeyboardModifiers controlOptionCommandKeys =
    Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Key events go to the window as the windowing system delivers them, so they
// reach whichever widget has the focus, through Qt's shortcut handling.
inline void typeKey(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

Q_DECLARE_METATYPE(orvel::Shortcut)
