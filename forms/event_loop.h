#pragma once

#include "forms/backend.h"
#include "forms/form.h"

namespace forms {

// The program's one event loop. Each event is handled to its end, the work it
// left behind is done, then the timers that are due tick, earliest first, and
// what changed on the screen is presented; then the loop waits, until the next
// timer's deadline or the next event, whichever comes first, and with no timer
// running for the next event alone. It never wakes without work.
class EventLoop {
public:
    EventLoop(Form& form, Platform& platform) : form_(form), platform_(platform) {}

    // Shows the form's window, presents the whole screen and serves events
    // until a QuitEvent. Handlers' errors pass through.
    void run();
    // Serves events until a QuitEvent, on a window that shows already.
    void serve();

private:
    // Returns false for a QuitEvent.
    bool dispatch(const Event& event);
    void serveTimers();
    void present();
    // Waits for the next deadline or event and dispatches the event; returns
    // false for a QuitEvent.
    bool waitForWork();

    Form& form_;
    Platform& platform_;
    bool wholeScreenDue_ = true;
};

}  // namespace forms
