#include "QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace orvel {

void QtClipboard::clear()
{
    // Emptied by owning it with nothing to offer rather than by giving it up:
    // a selection without owner is what clipboard managers refill with their
    // last saved contents, and the old contents must not come back.
    setFormats({});
}

void QtClipboard::setFormats(const Formats &formats)
{
    auto *data = new QMimeData;
    for (const auto &[type, bytes] : formats)
        data->setData(type, bytes);
    QGuiApplication::clipboard()->setMimeData(data); // Qt takes ownership
}

} // namespace orvel
