/*
 * Carries platform events and due timers to the form and puts the result on the window. Each round
 * empties the event queue before it serves timers and presents, so a burst of events is shown with
 * a single present. A QuitEvent makes dispatch return false, which ends serve whether it came from
 * the queue or from the wait.
 */
#include "forms/event_loop.h"

#include <optional>
#include <type_traits>

namespace forms {

void EventLoop::run()
{
    platform_.showWindow(form_.window());
    present();
    serve();
}

void EventLoop::serve()
{
    for (;;) {
        while (const std::optional<Event> event = platform_.pollEvent())
            if (!dispatch(*event))
                return;
        serveTimers();
        present();
        if (!waitForWork())
            return;
    }
}

bool EventLoop::dispatch(const Event& event)
{
    if (std::holds_alternative<QuitEvent>(event))
        return false;
    std::visit(
        [this](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, MouseDownEvent>) {
                form_.mouseDown(e.x, e.y, e.button, e.shift);
            } else if constexpr (std::is_same_v<E, MouseUpEvent>) {
                form_.mouseUp(e.x, e.y, e.button);
            } else if constexpr (std::is_same_v<E, MouseMoveEvent>) {
                form_.mouseMove(e.x, e.y, e.buttons, e.shift);
            } else if constexpr (std::is_same_v<E, WindowResizedEvent>) {
                form_.resizeClient(e.width, e.height);
                wholeScreenDue_ = true;
            } else if constexpr (std::is_same_v<E, WindowExposedEvent>) {
                wholeScreenDue_ = true;
            }
        },
        event);
    // Whatever the event asked for is drawn before the next present, as
    // after a handler: a resize, for one, uncovers parts to repaint.
    form_.runDeferredWork();
    return true;
}

void EventLoop::serveTimers()
{
    const std::optional<std::int64_t> deadline = form_.nextDeadline();
    if (!deadline)
        return;
    // Both times are in microseconds: a deadline of 1000000 served at 1003000 is reported as 3000
    // late.
    const std::int64_t now = platform_.now();
    if (now < *deadline)
        return;
    platform_.timersServed(*deadline, now - *deadline);
    form_.runDueTimers();
}

void EventLoop::present()
{
    Rect area = form_.takeChangedArea();
    // After a resize or an expose the changed area alone is not enough, since the window may have
    // lost pixels that the form did not change.
    if (wholeScreenDue_)
        area = form_.screen().rect();
    wholeScreenDue_ = false;
    if (!area.isEmpty())
        platform_.present(form_.screen(), area);
}

bool EventLoop::waitForWork()
{
    // Asked for anew, because the handlers that just ran may have started, stopped or changed
    // timers.
    const std::optional<std::int64_t> deadline = form_.nextDeadline();
    // A deadline passed already is served at once, without a wait.
    if (deadline && *deadline <= platform_.now())
        return true;
    const std::optional<Event> event = platform_.waitForEvent(deadline);
    // No event means the wait ended at the deadline; returning true lets the next round serve the
    // timer.
    return !event || dispatch(*event);
}

}  // namespace forms
