// SPDX-License-Identifier: MIT
#include "CapturePublisher.h"

#include "ClipboardPng.h"

#include "core/Settings.h"
#include "platform/Platform.h"

#include <QFile>

namespace orvel {

namespace {

Clipboard::Formats fileFormats(const QUrl &url)
{
    const QByteArray uri = url.toEncoded();
    // File managers (and the chat programs that mimic them) look for the
    // "copied files" form; everything else reads the standard URI list,
    // whose lines end in CRLF. No text, as a file manager's own copy has
    // none: a file:// address typed into a message means nothing to whoever
    // reads it.
    return {{QStringLiteral("text/uri-list"), uri + "\r\n"},
            {QStringLiteral("x-special/gnome-copied-files"), "copy\n" + uri}};
}

Clipboard::Formats pictureFormats(const QByteArray &jpeg)
{
    // The stored bytes as they are, and the same pixels as PNG for the many
    // readers that take no other image type, made only if one asks: most
    // pastes never do. A clipboard manager keeping the picture past Orvel's
    // exit gets the PNG alone, the one form every reader takes.
    return {{QStringLiteral("image/jpeg"), jpeg, {}, false},
            {QStringLiteral("image/png"), {}, [jpeg] { return pngFromJpeg(jpeg); }, true}};
}

Clipboard::Formats textFormats(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return {{QStringLiteral("text/plain;charset=utf-8"), utf8}, {QStringLiteral("text/plain"), utf8}};
}

} // namespace

void publishCapture(const CaptureResult &result)
{
    Clipboard &clipboard = platform().clipboard();
    clipboard.clear();

    switch (pasteMode()) {
    case PasteMode::fileURL:
        clipboard.setFormats(fileFormats(result.fileURL));
        break;
    case PasteMode::imageJPEG: {
        QFile file(result.fileURL.toLocalFile());
        if (!file.open(QIODevice::ReadOnly))
            return; // the clipboard stays empty: better nothing than the previous contents
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return;
        clipboard.setFormats(pictureFormats(bytes));
        break;
    }
    case PasteMode::path:
        // The trailing space lets the user type on after the pasted path;
        // the path is deliberately not quoted.
        clipboard.setFormats(textFormats(result.fileURL.toLocalFile() + QLatin1Char(' ')));
        break;
    }
}

} // namespace orvel
