#pragma once

#include <QObject>

#include <functional>

namespace tarvik::ui {

// Calls `onNotification` on `owner`'s thread whenever the change notification descriptor `fd`
// may have become readable. POSIX watches the descriptor itself; Windows, whose Qt watches only
// sockets, looks at it on a short timer (the handler drains without blocking and finds nothing
// when nothing came). Whatever it makes is a child of `owner`.
void WakeOnChangeNotification(int fd, QObject* owner, std::function<void()> onNotification);

}  // namespace tarvik::ui
