// SPDX-License-Identifier: MIT
#include "ShutterSound.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Plays the camera sound by starting another program and returning without waiting for it to end.
// playShutterSound first searches PATH for the desktop's event player and, failing that, looks for
// a theme sound file and then for a program to play it. If nothing suitable is found or the start
// fails, there is just no sound: the caller gets no error.
extern char **environ;

namespace orvel {

namespace {

// A null or empty list means the fallback. Empty parts are dropped, so /a::/b gives /a and /b; for
// PATH this means an empty entry does not stand for the current directory.
std::vector<std::string> splitPaths(const char *list, const char *fallback)
{
    std::string_view text = list && *list ? list : fallback;
    std::vector<std::string> out;
    while (!text.empty()) {
        const std::size_t colon = text.find(':');
        std::string_view part = text.substr(0, colon);
        if (!part.empty())
            out.emplace_back(part);
        if (colon == std::string_view::npos)
            break;
        text.remove_prefix(colon + 1);
    }
    return out;
}

std::optional<std::string> findProgram(const char *name)
{
    for (const std::string &dir : splitPaths(std::getenv("PATH"), "/usr/local/bin:/usr/bin:/bin")) {
        std::string candidate = dir + '/' + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

// The freedesktop theme's files, where the XDG data directories keep them.
std::optional<std::string> findThemeSound()
{
    // The user's own directory goes first, so its file wins over a system one of the same name.
    std::vector<std::string> dirs;
    if (const char *home = std::getenv("XDG_DATA_HOME"); home && *home)
        dirs.emplace_back(home);
    else if (const char *user = std::getenv("HOME"); user && *user)
        dirs.push_back(std::string(user) + "/.local/share");
    for (std::string &dir : splitPaths(std::getenv("XDG_DATA_DIRS"), "/usr/local/share:/usr/share"))
        dirs.push_back(std::move(dir));
    // Names outrank directories: a camera-shutter.oga in the last directory is chosen over a
    // screen-capture.oga in the first.
    for (const char *name : {"camera-shutter.oga", "screen-capture.oga"}) {
        for (const std::string &dir : dirs) {
            std::string candidate = dir + "/sounds/freedesktop/stereo/" + name;
            if (::access(candidate.c_str(), R_OK) == 0)
                return candidate;
        }
    }
    return std::nullopt;
}

// In its own session with no inherited output, so the player outlives us
// without holding the pipes of whoever is waiting for this tool to finish.
void spawnDetached(const std::string &program, std::vector<std::string> args)
{
    args.insert(args.begin(), program);
    // Pointers are taken only after the insert above, which may move the strings; args must not
    // change again before posix_spawn has read argv.
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // These opens happen in the child, so this process keeps its own three descriptors.
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

} // namespace

void playShutterSound()
{
    // The desktop's own event sound player follows the user's sound theme.
    if (auto player = findProgram("canberra-gtk-play")) {
        spawnDetached(*player, {"-i", "camera-shutter", "-d", "Screenshot"});
        return;
    }
    auto sound = findThemeSound();
    if (!sound)
        return;
    for (const char *name : {"paplay", "pw-play"}) {
        if (auto player = findProgram(name)) {
            spawnDetached(*player, {*sound});
            return;
        }
    }
}

} // namespace orvel
